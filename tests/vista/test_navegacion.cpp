// Camera navigation through real mouse, wheel and key events on the GL view, and its resize.
#include "vista/TolveaPanelesView.h"

#include <QApplication>
#include <QEvent>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// One user action on the view.
struct Paso {
    enum Tipo { Pulsar, Soltar, Mover, Rueda, Tecla } tipo;
    Qt::MouseButton boton = Qt::NoButton;
    QPoint punto;
    int valor = 0; // wheel delta or key code
};

Paso Pulsar(Qt::MouseButton boton, int x, int y) {
    return {Paso::Pulsar, boton, {x, y}};
}
Paso Soltar(Qt::MouseButton boton, int x, int y) {
    return {Paso::Soltar, boton, {x, y}};
}
Paso Mover(int x, int y) {
    return {Paso::Mover, Qt::NoButton, {x, y}};
}
Paso Rueda(int delta) {
    return {Paso::Rueda, Qt::NoButton, {320, 240}, delta};
}
Paso Tecla(Qt::Key tecla) {
    return {Paso::Tecla, Qt::NoButton, {}, tecla};
}

using Gesto = std::vector<Paso>;

// The default camera, and a scene radius that makes the wheel's numbers round.
constexpr double kRadio = 20.0;
constexpr double kAzimut = -45.0;
constexpr double kElevacion = 45.0;
constexpr double kDistancia = 3.0 * kRadio;

// Counts the frames the view is asked to draw.
class ContadorPintadas : public QObject {
public:
    int pintadas = 0;
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::Paint) {
            ++pintadas;
        }
        return false;
    }
};

// Exposes the resize hook, for the size a minimised window reports.
class VistaPrueba : public CTolveaPanelesView {
public:
    using CTolveaPanelesView::resizeGL;
};

} // namespace

Q_DECLARE_METATYPE(Gesto)

class PruebaNavegacion : public QObject {
    Q_OBJECT

public:
    static void initMain() {
        QSurfaceFormat::setDefaultFormat(CTolveaPanelesView::FormatoSuperficie());
    }

private slots:
    void init();
    void cleanup();

    void gestos_data();
    void gestos();
    void ruedaSoloAcercaYAleja();
    void repintado_data();
    void repintado();
    void redimensionar();

private:
    void Ejecutar(const Gesto& gesto);

    std::unique_ptr<modelo::CEscenario> escenario_;
    std::unique_ptr<VistaPrueba> vista_;
    modelo::CObservador solInicial_;
};

void PruebaNavegacion::init() {
    escenario_ = std::make_unique<modelo::CEscenario>();
    vista_ = std::make_unique<VistaPrueba>();
    vista_->Prestar(escenario_.get());
    vista_->resize(640, 480);
    vista_->show();
    QVERIFY(QTest::qWaitForWindowExposed(vista_.get()));
    QVERIFY2(vista_->isValid(), "the view has no GL context");
    escenario_->buffers.radio = kRadio;
    escenario_->camara.distancia = kDistancia;
    QCOMPARE(escenario_->camara.azimut, kAzimut);
    QCOMPARE(escenario_->camara.elevacion, kElevacion);
    solInicial_ = escenario_->sol;
}

void PruebaNavegacion::cleanup() {
    vista_.reset();
    escenario_.reset();
}

void PruebaNavegacion::Ejecutar(const Gesto& gesto) {
    VistaPrueba* v = vista_.get();
    for (const Paso& paso : gesto) {
        switch (paso.tipo) {
        case Paso::Pulsar:
            QTest::mousePress(v, paso.boton, Qt::NoModifier, paso.punto);
            break;
        case Paso::Soltar:
            QTest::mouseRelease(v, paso.boton, Qt::NoModifier, paso.punto);
            break;
        case Paso::Mover:
            QTest::mouseMove(v, paso.punto);
            break;
        case Paso::Rueda: {
            QWheelEvent rueda(QPointF(paso.punto), QPointF(v->mapToGlobal(paso.punto)), QPoint(),
                              QPoint(0, paso.valor), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(v, &rueda);
            break;
        }
        case Paso::Tecla:
            QTest::keyClick(v, static_cast<Qt::Key>(paso.valor));
            break;
        }
    }
}

void PruebaNavegacion::gestos_data() {
    QTest::addColumn<Gesto>("gesto");
    QTest::addColumn<double>("azimut");
    QTest::addColumn<double>("elevacion");
    QTest::addColumn<double>("distancia");
    QTest::addColumn<int>("modo");
    QTest::addColumn<QPoint>("ultimo");

    using V = CTolveaPanelesView;
    const auto L = Qt::LeftButton;
    const auto R = Qt::RightButton;
    // clang-format off
    QTest::newRow("40 px a la derecha: +10°")
        << Gesto{Pulsar(L, 100, 100), Mover(140, 100), Soltar(L, 140, 100)}
        << kAzimut + 10.0 << kElevacion << kDistancia << int(V::kNinguno) << QPoint(140, 100);
    QTest::newRow("en dos tramos se suman desde el último punto")
        << Gesto{Pulsar(L, 100, 100), Mover(120, 100), Mover(140, 100)}
        << kAzimut + 10.0 << kElevacion << kDistancia << int(V::kIzquierdo) << QPoint(140, 100);
    QTest::newRow("a la izquierda, sin vuelta del azimut")
        << Gesto{Pulsar(L, 600, 100), Mover(10, 100), Soltar(L, 10, 100),
                 Pulsar(L, 600, 100), Mover(10, 100)}
        << kAzimut - 295.0 << kElevacion << kDistancia << int(V::kIzquierdo) << QPoint(10, 100);
    QTest::newRow("40 px arriba: +10° de elevación")
        << Gesto{Pulsar(L, 100, 300), Mover(100, 260)}
        << kAzimut << kElevacion + 10.0 << kDistancia << int(V::kIzquierdo) << QPoint(100, 260);
    QTest::newRow("400 px arriba se detiene en 90")
        << Gesto{Pulsar(L, 100, 450), Mover(100, 50)}
        << kAzimut << 90.0 << kDistancia << int(V::kIzquierdo) << QPoint(100, 50);
    QTest::newRow("hacia abajo se detiene en 5")
        << Gesto{Pulsar(L, 100, 50), Mover(100, 450)}
        << kAzimut << 5.0 << kDistancia << int(V::kIzquierdo) << QPoint(100, 450);
    QTest::newRow("en el cenit, bajar vuelve desde 90")
        << Gesto{Pulsar(L, 100, 450), Mover(100, 50), Mover(100, 90)}
        << kAzimut << 80.0 << kDistancia << int(V::kIzquierdo) << QPoint(100, 90);
    QTest::newRow("el botón derecho no mueve nada")
        << Gesto{Pulsar(R, 100, 100), Mover(180, 20), Mover(10, 400)}
        << kAzimut << kElevacion << kDistancia << int(V::kDerecho) << QPoint(10, 400);
    QTest::newRow("izquierdo y derecho: modo 3, sin órbita")
        << Gesto{Pulsar(L, 100, 100), Pulsar(R, 100, 100), Mover(140, 60)}
        << kAzimut << kElevacion << kDistancia << int(V::kAmbos) << QPoint(140, 60);
    QTest::newRow("derecho y luego izquierdo: modo 3")
        << Gesto{Pulsar(R, 100, 100), Pulsar(L, 100, 100), Mover(140, 60)}
        << kAzimut << kElevacion << kDistancia << int(V::kAmbos) << QPoint(140, 60);
    QTest::newRow("soltar uno en modo 3 acaba el arrastre aunque el otro siga")
        << Gesto{Pulsar(L, 100, 100), Pulsar(R, 100, 100), Soltar(R, 100, 100), Mover(140, 60)}
        << kAzimut << kElevacion << kDistancia << int(V::kNinguno) << QPoint(140, 60);
    QTest::newRow("soltar el izquierdo en modo 3")
        << Gesto{Pulsar(R, 100, 100), Pulsar(L, 100, 100), Soltar(L, 100, 100)}
        << kAzimut << kElevacion << kDistancia << int(V::kNinguno) << QPoint(100, 100);
    QTest::newRow("sin botón el ratón no orbita")
        << Gesto{Pulsar(L, 100, 100), Soltar(L, 100, 100), Mover(140, 60)}
        << kAzimut << kElevacion << kDistancia << int(V::kNinguno) << QPoint(140, 60);
    QTest::newRow("una muesca hacia fuera acerca 1.2")
        << Gesto{Rueda(120)}
        << kAzimut << kElevacion << kDistancia - 1.2 << int(V::kNinguno) << QPoint();
    QTest::newRow("una muesca hacia dentro aleja 1.2")
        << Gesto{Rueda(-120)}
        << kAzimut << kElevacion << kDistancia + 1.2 << int(V::kNinguno) << QPoint();
    QTest::newRow("nunca más cerca de 1.25 R")
        << Gesto(100, Rueda(120))
        << kAzimut << kElevacion << 1.25 * kRadio << int(V::kNinguno) << QPoint();
    QTest::newRow("nunca más lejos de 10 R")
        << Gesto(200, Rueda(-120))
        << kAzimut << kElevacion << 10.0 * kRadio << int(V::kNinguno) << QPoint();
    QTest::newRow("desde el límite, una muesca vuelve")
        << [] { Gesto g(100, Rueda(120)); g.push_back(Rueda(-120)); return g; }()
        << kAzimut << kElevacion << 1.25 * kRadio + 1.2 << int(V::kNinguno) << QPoint();
    QTest::newRow("las teclas no mueven la cámara")
        << Gesto{Tecla(Qt::Key_Left), Tecla(Qt::Key_Up), Tecla(Qt::Key_Plus),
                 Tecla(Qt::Key_PageDown), Tecla(Qt::Key_Home)}
        << kAzimut << kElevacion << kDistancia << int(V::kNinguno) << QPoint();
    // clang-format on
}

void PruebaNavegacion::gestos() {
    QFETCH(Gesto, gesto);
    QFETCH(double, azimut);
    QFETCH(double, elevacion);
    QFETCH(double, distancia);
    QFETCH(int, modo);
    QFETCH(QPoint, ultimo);

    Ejecutar(gesto);

    const modelo::CEscenario& escena = *escenario_;
    QCOMPARE(escena.camara.azimut, azimut);
    QCOMPARE(escena.camara.elevacion, elevacion);
    QCOMPARE(escena.camara.distancia, distancia);
    QCOMPARE(vista_->modoRaton(), modo);
    QCOMPARE(vista_->ultimoPunto(), ultimo);
    // The sun stays where it was whatever the mouse does.
    QCOMPARE(escena.sol.azimut, solInicial_.azimut);
    QCOMPARE(escena.sol.elevacion, solInicial_.elevacion);
    QCOMPARE(escena.sol.distancia, solInicial_.distancia);
}

void PruebaNavegacion::ruedaSoloAcercaYAleja() {
    const modelo::CObservador& camara = escenario_->camara;
    const modelo::Vector3 direccion = modelo::DireccionEsferica(camara.azimut, camara.elevacion);
    QSignalSpy movida(vista_.get(), &CTolveaPanelesView::CamaraMovida);
    Ejecutar({Rueda(120), Rueda(120)});
    QCOMPARE(movida.count(), 2);
    // Along the same line of sight, nearer: 60 − 2 · 120 / (5 · 20).
    QCOMPARE(camara.distancia, 57.6);
    const modelo::Vector3 posicion = camara.Posicion();
    for (int i = 0; i < 3; ++i) {
        QVERIFY(std::abs(posicion[i] - 57.6 * direccion[i]) < 1e-12);
    }
}

void PruebaNavegacion::repintado_data() {
    QTest::addColumn<Gesto>("preparacion");
    QTest::addColumn<Gesto>("gesto");
    QTest::addColumn<bool>("repinta");

    const auto L = Qt::LeftButton;
    const auto R = Qt::RightButton;
    // clang-format off
    QTest::newRow("pulsar") << Gesto{} << Gesto{Pulsar(L, 10, 10)} << true;
    QTest::newRow("soltar") << Gesto{Pulsar(R, 10, 10)} << Gesto{Soltar(R, 10, 10)} << true;
    QTest::newRow("orbitar") << Gesto{Pulsar(L, 10, 10)} << Gesto{Mover(50, 10)} << true;
    QTest::newRow("mover con el derecho") << Gesto{Pulsar(R, 10, 10)} << Gesto{Mover(50, 10)} << true;
    QTest::newRow("mover en modo 3")
        << Gesto{Pulsar(L, 10, 10), Pulsar(R, 10, 10)} << Gesto{Mover(50, 10)} << true;
    QTest::newRow("mover sin botón") << Gesto{} << Gesto{Mover(50, 10), Mover(90, 30)} << false;
    QTest::newRow("mover tras soltar")
        << Gesto{Pulsar(L, 10, 10), Soltar(L, 10, 10)} << Gesto{Mover(50, 10)} << false;
    QTest::newRow("rueda") << Gesto{} << Gesto{Rueda(120)} << true;
    QTest::newRow("teclas") << Gesto{} << Gesto{Tecla(Qt::Key_Left), Tecla(Qt::Key_A)} << false;
    // clang-format on
}

void PruebaNavegacion::repintado() {
    QFETCH(Gesto, preparacion);
    QFETCH(Gesto, gesto);
    QFETCH(bool, repinta);

    Ejecutar(preparacion);
    QTest::qWait(50); // the frames asked for so far are drawn
    ContadorPintadas contador;
    vista_->installEventFilter(&contador);
    Ejecutar(gesto);
    QTest::qWait(50);
    vista_->removeEventFilter(&contador);
    QCOMPARE(contador.pintadas > 0, repinta);
}

void PruebaNavegacion::redimensionar() {
    vista_->resize(800, 400);
    const int escala = qRound(vista_->devicePixelRatio());
    QTRY_COMPARE(vista_->anchoVentana(), 800 * escala);
    QCOMPARE(vista_->altoVentana(), 400 * escala);
    QCOMPARE(vista_->aspecto(), 2.0);

    // A minimised window reports an empty size: nothing changes.
    vista_->makeCurrent();
    vista_->resizeGL(0, 0);
    vista_->resizeGL(300, 0);
    vista_->doneCurrent();
    QCOMPARE(vista_->anchoVentana(), 800 * escala);
    QCOMPARE(vista_->aspecto(), 2.0);
}

QTEST_MAIN(PruebaNavegacion)
#include "test_navegacion.moc"
