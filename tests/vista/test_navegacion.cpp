// Camera navigation through real mouse, wheel and key events on the GL view, its resize, panning
// and framing, the wheel towards the cursor and close to one panel of a 1000 m hall, picking
// panels by click, the colour legend and the captured image with what the view shows over it.
#include "vista/TolveaPanelesView.h"

#include "modelo/geometria/Angulos.h"
#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/texto/SeisDecimales.h"
#include "tests/comun/AyudasPrueba.h"
#include "tests/vista/bordes_intermedios.h"
#include "vista/Brujula.h"
#include "vista/CamaraVista.h"
#include "vista/LeyendaColores.h"
#include "vista/Lienzo.h"
#include "vista/Renderizador.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// One user action on the view.
struct Paso {
    // Being enumerators of Paso, these names do not clash with the free functions of the same
    // names below, which write them as Paso::Pulsar and so on. Ejecutar switches on the kind, and
    // the kind decides which of the other fields mean something.
    enum Tipo { Pulsar, Soltar, Mover, Rueda, Tecla } tipo;
    Qt::MouseButton boton = Qt::NoButton;
    QPoint punto;
    int valor = 0; // wheel delta or key code
    // Ejecutar hands these to the press only. A release is sent with no modifier, so a drag begun
    // with Shift ends here with Shift already up.
    Qt::KeyboardModifiers teclas = Qt::NoModifier;
};

Paso Pulsar(Qt::MouseButton boton, int x, int y) {
    return {Paso::Pulsar, boton, {x, y}};
}
Paso PulsarConMayusculas(Qt::MouseButton boton, int x, int y) {
    return {Paso::Pulsar, boton, {x, y}, 0, Qt::ShiftModifier};
}
Paso Soltar(Qt::MouseButton boton, int x, int y) {
    return {Paso::Soltar, boton, {x, y}};
}
Paso Mover(int x, int y) {
    return {Paso::Mover, Qt::NoButton, {x, y}};
}
Paso Rueda(int delta) {
    // The point is the middle of the 640 × 480 view that init opens, so the cursor lies on the
    // line of sight. Rows that need the wheel away from the middle use RuedaEn.
    return {Paso::Rueda, Qt::NoButton, {320, 240}, delta};
}
Paso RuedaEn(const QPoint& punto, int delta) {
    return {Paso::Rueda, Qt::NoButton, punto, delta};
}
Paso Tecla(Qt::Key tecla) {
    return {Paso::Tecla, Qt::NoButton, {}, tecla};
}

using Gesto = std::vector<Paso>;

// The default camera, and a scene radius of round numbers.
constexpr double kRadio = 20.0;
// The two angles are not set by the tests: they repeat what a new scenario brings, and init
// compares them before each row. If those defaults change, every test stops in init instead of
// failing with puzzling numbers.
constexpr double kAzimut = -45.0;
constexpr double kElevacion = 45.0;
// With the radius of 20 this is 60, which init writes into the camera. One notch inwards then
// gives 54, and the farthest distance allowed, ten radii, is 200.
constexpr double kDistancia = 3.0 * kRadio;

// Counts the frames the view is asked to draw.
class ContadorPintadas : public QObject {
public:
    // Starts at zero with each object, so a test makes a new counter for each stretch it wants to
    // count.
    int pintadas = 0;
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::Paint) {
            ++pintadas;
        }
        // False lets the event go on to the view. Returning true would swallow the paint, and
        // counting frames would stop them being drawn.
        return false;
    }
};

// Exposes the resize hook, for the size a minimised window reports.
class VistaPrueba : public CTolveaPanelesView {
public:
    using CTolveaPanelesView::resizeGL;
};

} // namespace

// Needed for a Gesto to travel as a column of test data, through addColumn and QFETCH. The macro
// has to stand outside any namespace, so it comes after the unnamed one is closed.
Q_DECLARE_METATYPE(Gesto)

class PruebaNavegacion : public QObject {
    Q_OBJECT

public:
    // QTEST_MAIN calls this static hook before it builds the QApplication. The default surface
    // format has to be in place by then, so init would be too late for it.
    static void initMain() {
        QSurfaceFormat::setDefaultFormat(CTolveaPanelesView::FormatoSuperficie());
    }

private slots:
    // QTest runs init and cleanup around every row of every test, so each row starts from a new
    // scenario and a new view, and no camera position or selection passes from one row to the
    // next.
    void init();
    void cleanup();

    void gestos_data();
    void gestos();
    void ruedaSoloAcercaYAleja();
    void ruedaHaciaElCursor_data();
    void ruedaHaciaElCursor();
    void ruedaSeDetieneATresPaneles();
    void naveGrandeUnPanelLlenaLaVista();
    void naveGrandeDesplazarLlegaAlFinal();
    void desplazar_data();
    void desplazar();
    void ajustarVista_data();
    void ajustarVista();
    void ajustarVistaEncuadraUnaNaveGrande();
    void pulsarPanel_data();
    void pulsarPanel();
    void arrastrarNoEligePanel();
    void leyenda_data();
    void leyenda();
    void capturarImagen();
    void capturarImagenEsLoQueSeVe();
    void repintado_data();
    void repintado();
    void redimensionar();
    void bordesSuavesComoFueraDePantalla();

private:
    // Kept out of the private slots, because QTest would otherwise take it for a test and try to
    // run it.
    void Ejecutar(const Gesto& gesto);

    // The test owns the scenario and the view works on a plain pointer to it, lent through
    // Prestar. Declared before vista_, it is also destroyed after it should the members ever be
    // destroyed without cleanup.
    std::unique_ptr<modelo::CEscenario> escenario_;
    std::unique_ptr<VistaPrueba> vista_;
    // A copy taken at the end of init, not a reference, so that a change to the scenario's sun
    // shows up in the comparison.
    modelo::CObservador solInicial_;
};

// Lends a new scenario to a new view, waits until the window is really exposed with a valid
// context, and only then puts in the round radius and distance. A failed check here makes QTest
// skip the body of that test, so the tests may count on a live GL view.
void PruebaNavegacion::init() {
    // A fixed daytime moment: the captured ground must be lit, whatever the clock says.
    escenario_ =
        std::make_unique<modelo::CEscenario>(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    vista_ = std::make_unique<VistaPrueba>();
    vista_->Prestar(escenario_.get());
    vista_->resize(640, 480);
    vista_->show();
    QVERIFY(QTest::qWaitForWindowExposed(vista_.get()));
    QVERIFY2(vista_->isValid(), "the view has no GL context");
    // Radius and distance are written straight into the lent scenario, past the view, so no signal
    // or repaint is asked for by these lines. The expected values of the tables rest on them.
    escenario_->buffers.radio = kRadio;
    escenario_->camara.distancia = kDistancia;
    QCOMPARE(escenario_->camara.azimut, kAzimut);
    QCOMPARE(escenario_->camara.elevacion, kElevacion);
    solInicial_ = escenario_->sol;
}

void PruebaNavegacion::cleanup() {
    // The view goes first because it holds the plain pointer to the scenario; in the other order
    // it would be left for a moment with a dangling one.
    vista_.reset();
    escenario_.reset();
}

// Replays the steps one after another as events on the widget. They are delivered before each call
// returns, so a test can read the camera straight afterwards; the repaint they ask for comes
// later, from the event loop, and tests that read drawn matrices must wait for it.
void PruebaNavegacion::Ejecutar(const Gesto& gesto) {
    VistaPrueba* v = vista_.get();
    for (const Paso& paso : gesto) {
        switch (paso.tipo) {
        case Paso::Pulsar:
            QTest::mousePress(v, paso.boton, paso.teclas, paso.punto);
            break;
        case Paso::Soltar:
            QTest::mouseRelease(v, paso.boton, Qt::NoModifier, paso.punto);
            break;
        case Paso::Mover:
            QTest::mouseMove(v, paso.punto);
            break;
        case Paso::Rueda: {
            // The event is put together by hand: only the vertical angle delta is filled in, the
            // pixel delta stays empty, and the global position is derived from the local one so
            // that both name the same spot. It can live on the stack because sendEvent delivers it
            // at once and does not take ownership.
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

// Each row gives the gesture and the whole state expected after it: angles, distance, the view's
// mouse mode and its last point. The drag scale shows in the first row, 4 pixels to a degree. Rows
// with only wheel or keys expect a null last point, since neither may touch it.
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
    // Each move must count from the point of the previous one: 20 px and 20 px give 5° + 5° = 10°.
    // Counted from the press both times, they would give 5° + 10° = 15°. With no release, the mode
    // stays on the left button.
    QTest::newRow("en dos tramos se suman desde el último punto")
        << Gesto{Pulsar(L, 100, 100), Mover(120, 100), Mover(140, 100)}
        << kAzimut + 10.0 << kElevacion << kDistancia << int(V::kIzquierdo) << QPoint(140, 100);
    // Each drag runs 590 px to the left, which is 147.5°, and two make 295°. The azimuth ends at
    // −340 and must not be brought back to 20. The jump from x = 10 to the second press at x = 600
    // must not turn the camera either.
    QTest::newRow("a la izquierda, sin vuelta del azimut")
        << Gesto{Pulsar(L, 600, 100), Mover(10, 100), Soltar(L, 10, 100),
                 Pulsar(L, 600, 100), Mover(10, 100)}
        << kAzimut - 295.0 << kElevacion << kDistancia << int(V::kIzquierdo) << QPoint(10, 100);
    // Widget y grows downwards, so going from 300 to 260 is a move up and raises the elevation: 40
    // / 4 = 10°.
    QTest::newRow("40 px arriba: +10° de elevación")
        << Gesto{Pulsar(L, 100, 300), Mover(100, 260)}
        << kAzimut << kElevacion + 10.0 << kDistancia << int(V::kIzquierdo) << QPoint(100, 260);
    // 400 px are 100°, which would take 45° to 145°; the limit is the zenith, 90°.
    QTest::newRow("400 px arriba se detiene en 90")
        << Gesto{Pulsar(L, 100, 450), Mover(100, 50)}
        << kAzimut << 90.0 << kDistancia << int(V::kIzquierdo) << QPoint(100, 50);
    // The same 100° downwards would reach −55°. The camera stops at 5°, so it stays above the
    // horizon.
    QTest::newRow("hacia abajo se detiene en 5")
        << Gesto{Pulsar(L, 100, 50), Mover(100, 450)}
        << kAzimut << 5.0 << kDistancia << int(V::kIzquierdo) << QPoint(100, 450);
    // The surplus beyond the limit must be dropped, not saved up. After stopping at 90°, 40 px
    // down give 80° at once; a remembered 145° would give 135°, still held at 90°.
    QTest::newRow("en el cenit, bajar vuelve desde 90")
        << Gesto{Pulsar(L, 100, 450), Mover(100, 50), Mover(100, 90)}
        << kAzimut << 80.0 << kDistancia << int(V::kIzquierdo) << QPoint(100, 90);
    // The right button has a mode of its own and the last point still follows the mouse, but
    // neither angles nor distance react, however far it goes.
    QTest::newRow("el botón derecho no mueve nada")
        << Gesto{Pulsar(R, 100, 100), Mover(180, 20), Mover(10, 400)}
        << kAzimut << kElevacion << kDistancia << int(V::kDerecho) << QPoint(10, 400);
    // The second button pressed turns the orbit into the mode of both, in whichever order they
    // come. If the orbit went on, this move would add 10° to each angle.
    QTest::newRow("izquierdo y derecho: modo 3, sin órbita")
        << Gesto{Pulsar(L, 100, 100), Pulsar(R, 100, 100), Mover(140, 60)}
        << kAzimut << kElevacion << kDistancia << int(V::kAmbos) << QPoint(140, 60);
    QTest::newRow("derecho y luego izquierdo: modo 3")
        << Gesto{Pulsar(R, 100, 100), Pulsar(L, 100, 100), Mover(140, 60)}
        << kAzimut << kElevacion << kDistancia << int(V::kAmbos) << QPoint(140, 60);
    // Releasing one of the two goes to no mode at all, not back to that of the button still held.
    // The left one is still down here, yet the move after it must not orbit; it only updates the
    // last point.
    QTest::newRow("soltar uno en modo 3 acaba el arrastre aunque el otro siga")
        << Gesto{Pulsar(L, 100, 100), Pulsar(R, 100, 100), Soltar(R, 100, 100), Mover(140, 60)}
        << kAzimut << kElevacion << kDistancia << int(V::kNinguno) << QPoint(140, 60);
    QTest::newRow("soltar el izquierdo en modo 3")
        << Gesto{Pulsar(R, 100, 100), Pulsar(L, 100, 100), Soltar(L, 100, 100)}
        << kAzimut << kElevacion << kDistancia << int(V::kNinguno) << QPoint(100, 100);
    // Moves without a button are still recorded as the last point, although they change nothing in
    // the camera and, as repintado checks, ask for no frame.
    QTest::newRow("sin botón el ratón no orbita")
        << Gesto{Pulsar(L, 100, 100), Soltar(L, 100, 100), Mover(140, 60)}
        << kAzimut << kElevacion << kDistancia << int(V::kNinguno) << QPoint(140, 60);
    QTest::newRow("una muesca hacia fuera acerca un 10 %")
        << Gesto{Rueda(120)}
        << kAzimut << kElevacion << 0.9 * kDistancia << int(V::kNinguno) << QPoint();
    // The way out divides by 0.9 instead of multiplying by 1.1: 60 / 0.9 = 66.666667, not 66. Only
    // so does a notch in each direction lead back to where it began, as the next row demands.
    QTest::newRow("una muesca hacia dentro deshace la de fuera")
        << Gesto{Rueda(-120)}
        << kAzimut << kElevacion << kDistancia / 0.9 << int(V::kNinguno) << QPoint();
    QTest::newRow("una y otra se anulan")
        << Gesto{Rueda(120), Rueda(-120)}
        << kAzimut << kElevacion << kDistancia << int(V::kNinguno) << QPoint();
    // The ratio goes with the delta as a power, 0.9 raised to delta / 120. Two halves of 60 each
    // scale by about 0.9487, so 60 passes through 56.920998 and ends at 54, the same as one whole
    // notch.
    QTest::newRow("media muesca de un panel táctil, media razón")
        << Gesto{Rueda(60), Rueda(60)}
        << kAzimut << kElevacion << 0.9 * kDistancia << int(V::kNinguno) << QPoint();
    // The limit of 200 is met at the twelfth notch, since 60 / 0.9¹¹ is about 191 and the next
    // would give 212. The other 188 notches check that the distance stays there.
    QTest::newRow("nunca más lejos de 10 R")
        << Gesto(200, Rueda(-120))
        << kAzimut << kElevacion << 10.0 * kRadio << int(V::kNinguno) << QPoint();
    // The middle button pans, so the mode is kDesplazar and the angles and distance stay. Where
    // the point looked at goes is checked in desplazar.
    QTest::newRow("el botón central no orbita")
        << Gesto{Pulsar(Qt::MiddleButton, 100, 100), Mover(180, 20)}
        << kAzimut << kElevacion << kDistancia << int(V::kDesplazar) << QPoint(180, 20);
    QTest::newRow("mayúsculas e izquierdo no orbitan")
        << Gesto{PulsarConMayusculas(L, 100, 100), Mover(180, 20)}
        << kAzimut << kElevacion << kDistancia << int(V::kDesplazar) << QPoint(180, 20);
    QTest::newRow("soltar el central acaba el desplazamiento")
        << Gesto{Pulsar(Qt::MiddleButton, 100, 100), Soltar(Qt::MiddleButton, 100, 100),
                 Mover(180, 20)}
        << kAzimut << kElevacion << kDistancia << int(V::kNinguno) << QPoint(180, 20);
    // Arrows, plus, page and home keys reach the view but must leave camera, mode and last point
    // as they were.
    QTest::newRow("las teclas no mueven la cámara")
        << Gesto{Tecla(Qt::Key_Left), Tecla(Qt::Key_Up), Tecla(Qt::Key_Plus),
                 Tecla(Qt::Key_PageDown), Tecla(Qt::Key_Home)}
        << kAzimut << kElevacion << kDistancia << int(V::kNinguno) << QPoint();
    // clang-format on
}

// Plays the row's gesture and compares the whole state, not just the value the gesture aims at, so
// that a side effect on another angle or on the sun also fails.
void PruebaNavegacion::gestos() {
    QFETCH(Gesto, gesto);
    QFETCH(double, azimut);
    QFETCH(double, elevacion);
    QFETCH(double, distancia);
    QFETCH(int, modo);
    QFETCH(QPoint, ultimo);

    Ejecutar(gesto);

    const modelo::CEscenario& escena = *escenario_;
    // QCOMPARE on doubles accepts a relative difference of about 1e-12, which absorbs the rounding
    // of adding up several small moves.
    QCOMPARE(escena.camara.azimut, azimut);
    QCOMPARE(escena.camara.elevacion, elevacion);
    // The wheel holds the distance at the file's six decimals.
    QCOMPARE(escena.camara.distancia, modelo::RedondearComoFichero(distancia));
    QCOMPARE(vista_->modoRaton(), modo);
    QCOMPARE(vista_->ultimoPunto(), ultimo);
    // The sun stays where it was whatever the mouse does.
    QCOMPARE(escena.sol.azimut, solInicial_.azimut);
    QCOMPARE(escena.sol.elevacion, solInicial_.elevacion);
    QCOMPARE(escena.sol.distancia, solInicial_.distancia);
}

void PruebaNavegacion::ruedaSoloAcercaYAleja() {
    const modelo::CObservador& camara = escenario_->camara;
    // Taken by value before the wheel turns, whereas camara is a reference that follows the
    // scenario. The check at the end thus sets the new position against the old direction, and a
    // change of angle would show.
    const modelo::Vector3 direccion = modelo::DireccionEsferica(camara.azimut, camara.elevacion);
    QSignalSpy movida(vista_.get(), &CTolveaPanelesView::CamaraMovida);
    Ejecutar({Rueda(120), Rueda(120)});
    // One signal for each notch, so whoever listens hears about every step and not only the last.
    QCOMPARE(movida.count(), 2);
    // Along the same line of sight, nearer: 60 · 0.9².
    QCOMPARE(camara.distancia, 48.6);
    const modelo::Vector3 posicion = camara.Posicion();
    for (int i = 0; i < 3; ++i) {
        QVERIFY(std::abs(posicion[i] - 48.6 * direccion[i]) < 1e-12);
    }
}

// The preparation brings the view into a state whose frames are not counted; only what the second
// gesture asks for is. The rows with false guard against drawing on every mouse move or key press
// that changes nothing.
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
    // Two different points, so that the second move really is a move; neither may cost a frame
    // while no button is down.
    QTest::newRow("mover sin botón") << Gesto{} << Gesto{Mover(50, 10), Mover(90, 30)} << false;
    QTest::newRow("mover tras soltar")
        << Gesto{Pulsar(L, 10, 10), Soltar(L, 10, 10)} << Gesto{Mover(50, 10)} << false;
    QTest::newRow("rueda") << Gesto{} << Gesto{Rueda(120)} << true;
    QTest::newRow("desplazar")
        << Gesto{Pulsar(Qt::MiddleButton, 10, 10)} << Gesto{Mover(50, 10)} << true;
    QTest::newRow("teclas") << Gesto{} << Gesto{Tecla(Qt::Key_Left), Tecla(Qt::Key_A)} << false;
    // clang-format on
}

void PruebaNavegacion::repintado() {
    QFETCH(Gesto, preparacion);
    QFETCH(Gesto, gesto);
    QFETCH(bool, repinta);

    Ejecutar(preparacion);
    // Turning the event loop lets the frames of the show and of the preparation be drawn before
    // the counter is installed. Without this they would be counted as the gesture's own, and the
    // rows that expect none would fail.
    QTest::qWait(50); // the frames asked for so far are drawn
    ContadorPintadas contador;
    vista_->installEventFilter(&contador);
    Ejecutar(gesto);
    QTest::qWait(50);
    vista_->removeEventFilter(&contador);
    // Only whether there was a frame is compared, not how many: Qt may join several update
    // requests into a single paint.
    QCOMPARE(contador.pintadas > 0, repinta);
}

// The view keeps its size in device pixels, so the expected figures are multiplied by the pixel
// ratio; the aspect, 800 / 400 = 2, does not depend on it.
void PruebaNavegacion::redimensionar() {
    vista_->resize(800, 400);
    const int escala = qRound(vista_->devicePixelRatio());
    // The resize reaches the GL side through the event loop, hence the comparison that retries.
    // Once the width is right the height can be compared directly, as both come with the same
    // resize.
    QTRY_COMPARE(vista_->anchoVentana(), 800 * escala);
    QCOMPARE(vista_->altoVentana(), 400 * escala);
    QCOMPARE(vista_->aspecto(), 2.0);

    // A minimised window reports an empty size: nothing changes.
    vista_->makeCurrent();
    // Qt makes the context current before its own calls to resizeGL; here it is called by hand, so
    // the test does that itself. The second size has a width but no height, for which no aspect
    // ratio exists, so it must be ignored as well.
    vista_->resizeGL(0, 0);
    vista_->resizeGL(300, 0);
    vista_->doneCurrent();
    QCOMPARE(vista_->anchoVentana(), 800 * escala);
    QCOMPARE(vista_->aspecto(), 2.0);
}

namespace {

// The default camera's axes on the ground (azimuth −45°, elevation 45°), written out: right on
// the screen, and ahead, where the camera looks.
const modelo::Vector3 kDerecha{std::sqrt(0.5), std::sqrt(0.5), 0.0};
// At azimuth −45° the camera stands towards (√½, −√½) and looks the opposite way. A quarter turn
// clockwise, seen from above, takes this axis to kDerecha. Both are written as numbers so that the
// expectation does not lean on the code under test.
const modelo::Vector3 kAdelante{-std::sqrt(0.5), std::sqrt(0.5), 0.0};

// The arrays' box, read from the corners.
std::pair<modelo::Vector3, modelo::Vector3> Caja(const modelo::CBuffersRender& b) {
    // The buffer holds x, y, z in a row for each vertex. Its first vertex starts both ends of the
    // box, so there must be at least one.
    const std::vector<double>& v = b.bufferVertices;
    modelo::Vector3 minimo{v[0], v[1], v[2]};
    modelo::Vector3 maximo = minimo;
    for (std::size_t i = 0; i < v.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            minimo[k] = std::min(minimo[k], v[i + k]);
            maximo[k] = std::max(maximo[k], v[i + k]);
        }
    }
    return {minimo, maximo};
}

} // namespace

// Each row gives the gesture and the total pixels it drags; desplazar turns these into metres on
// the ground by itself. The last column tells whether the limit around the scene comes into play.
void PruebaNavegacion::desplazar_data() {
    QTest::addColumn<Gesto>("gesto");
    QTest::addColumn<QPoint>("arrastre"); // pixels the ground must have followed the mouse
    QTest::addColumn<bool>("alBorde");    // pushed beyond the scene

    const auto M = Qt::MiddleButton;
    // clang-format off
    QTest::newRow("central a la derecha")
        << Gesto{Pulsar(M, 100, 100), Mover(140, 100)} << QPoint(40, 0) << false;
    // Steps of 10 and 20 px must add up to 30, each counted from the last point.
    QTest::newRow("central hacia abajo en dos tramos")
        << Gesto{Pulsar(M, 100, 100), Mover(100, 110), Mover(100, 130)} << QPoint(0, 30) << false;
    QTest::newRow("mayúsculas e izquierdo")
        << Gesto{PulsarConMayusculas(Qt::LeftButton, 100, 100), Mover(140, 80)}
        << QPoint(40, -20) << false;
    // The window is only 640 px wide, so the long way is made of three drags of 600. At about
    // 0.0554 m per pixel the 1800 px are close to 100 m, some 70 m along each ground axis.
    QTest::newRow("sin salir de la escena")
        << Gesto{Pulsar(M, 1, 1), Mover(601, 1), Soltar(M, 601, 1), Pulsar(M, 1, 1),
                 Mover(601, 1), Soltar(M, 601, 1), Pulsar(M, 1, 1), Mover(601, 1)}
        << QPoint(1800, 0) << true;
    // clang-format on
}

// The point looked at slides over the ground, at its own height, so that the scene follows the
// mouse at its depth (a step ahead shows foreshortened by the sine of the elevation), and no
// farther than a quarter of the radius beyond the arrays' box; the camera's angles and distance
// and the sun stay.
void PruebaNavegacion::desplazar() {
    QFETCH(Gesto, gesto);
    QFETCH(QPoint, arrastre);
    QFETCH(bool, alBorde);

    QSignalSpy movida(vista_.get(), &CTolveaPanelesView::CamaraMovida);
    Ejecutar(gesto);
    QVERIFY(movida.count() > 0);
    // The view is 25° high, so at the distance of the point looked at it spans 2 · 60 · tan 12.5°
    // = 26.6 m over 480 px, about 0.0554 m per pixel. Dragging 40 px to the right must move that
    // point about 2.22 m to the left.
    const double metrosPorPixel =
        2.0 * kDistancia * std::tan(modelo::GradosARadianes(12.5)) / vista_->height();
    modelo::Vector3 esperado{};
    for (int k = 0; k < 3; ++k) {
        // The scene follows the mouse, so the point looked at goes the other way: left when
        // dragging right, ahead when dragging down. A step ahead is divided by the sine of 45°: 30
        // px are 1.66 m on the screen but 2.35 m on the ground.
        esperado[k] = metrosPorPixel *
                      (-arrastre.x() * kDerecha[k] +
                       arrastre.y() / std::sin(modelo::GradosARadianes(kElevacion)) * kAdelante[k]);
    }
    if (alBorde) {
        const auto [minimo, maximo] = Caja(escenario_->buffers);
        for (int k = 0; k < 2; ++k) {
            // Each ground axis is limited by itself and the height is left alone. Limiting the sum
            // once gives the same point as limiting after every move, because the three drags all
            // go in the same direction.
            esperado[k] =
                std::clamp(esperado[k], minimo[k] - 0.25 * kRadio, maximo[k] + 0.25 * kRadio);
        }
        // Makes sure the row really goes past the limit; if the box were large enough for the
        // whole drag, the test would pass without trying it.
        QVERIFY(esperado[0] != metrosPorPixel * -arrastre.x() * kDerecha[0]);
    }
    const modelo::Vector3& objetivo = vista_->objetivo();
    for (int k = 0; k < 3; ++k) {
        QVERIFY2(std::abs(objetivo[k] - esperado[k]) < 1e-9,
                 qPrintable(QStringLiteral("componente %1: %2 en lugar de %3")
                                .arg(k)
                                .arg(objetivo[k])
                                .arg(esperado[k])));
    }
    QCOMPARE(escenario_->camara.azimut, kAzimut);
    QCOMPARE(escenario_->camara.elevacion, kElevacion);
    QCOMPARE(escenario_->camara.distancia, kDistancia);
    QCOMPARE(escenario_->sol, solInicial_);
}

void PruebaNavegacion::ajustarVista_data() {
    QTest::addColumn<QSize>("tamano");
    QTest::addColumn<double>("distancia");

    // R / sin of the narrower half-angle: 12.5° upright, atan(aspect · tan 12.5°) across.
    const double vertical = modelo::GradosARadianes(12.5);
    // 20 / sin 12.5° is about 92.4. As long as the window is at least as wide as it is high, the
    // upright half-angle is the narrower one, so the square window expects the same distance.
    QTest::newRow("ventana ancha") << QSize(640, 480) << kRadio / std::sin(vertical);
    QTest::newRow("ventana cuadrada") << QSize(500, 500) << kRadio / std::sin(vertical);
    // At 300 × 400 the aspect is 0.75 and the half-angle across is only about 9.4°, so the sphere
    // needs about 121.9 to fit between the sides.
    QTest::newRow("ventana alta") << QSize(300, 400)
                                  << kRadio / std::sin(std::atan(0.75 * std::tan(vertical)));
    // With an aspect of 1/6 the formula would ask for about 542, beyond the ten radii the wheel is
    // also held to, so 200 is expected.
    QTest::newRow("muy alta: no más lejos de 10 R") << QSize(100, 600) << 10.0 * kRadio;
}

void PruebaNavegacion::ajustarVista() {
    QFETCH(QSize, tamano);
    QFETCH(double, distancia);

    vista_->resize(tamano);
    QTRY_COMPARE(vista_->size(), tamano);
    // A pan first, so that bringing the point looked at back to the origin is something that can
    // be seen; the next line checks that it did move. The drag fits even in the window 100 px
    // wide.
    Ejecutar({Pulsar(Qt::MiddleButton, 10, 10), Mover(80, 60), Soltar(Qt::MiddleButton, 80, 60)});
    QVERIFY(modelo::Modulo(vista_->objetivo()) > 0.0);
    QSignalSpy movida(vista_.get(), &CTolveaPanelesView::CamaraMovida);
    vista_->AjustarVista();
    // Framing changes both the distance and the point looked at, yet it must be announced once.
    QCOMPARE(movida.count(), 1);
    QCOMPARE(escenario_->camara.distancia, modelo::RedondearComoFichero(distancia));
    QCOMPARE(vista_->objetivo(), (modelo::Vector3{0.0, 0.0, 0.0}));
    QCOMPARE(escenario_->camara.azimut, kAzimut);
    QCOMPARE(escenario_->camara.elevacion, kElevacion);
}

// A 1000 m × 400 m hall, which the wheel of old could not bring into view: framed, every
// corner of its arrays falls inside the frame drawn.
void PruebaNavegacion::ajustarVistaEncuadraUnaNaveGrande() {
    modelo::CNave nave = escenario_->nave;
    nave.largo = 1000.0;
    nave.ancho = 400.0;
    nave.alto = 60.0; // eaves above the ground at this width and pitch
    QCOMPARE(escenario_->AplicarNave(nave), modelo::ResultadoDistribucion::Correcta);
    vista_->Prestar(escenario_.get());
    vista_->AjustarVista();
    // A copy of the matrices of the last frame drawn. AjustarVista moves the camera, but
    // matrices() changes only when the next frame is drawn, so the test waits until they differ;
    // read at once, they would still be those of the old view.
    const vista::MatricesFotograma antes = vista_->matrices();
    QTRY_VERIFY(vista_->matrices().vistaCamara.elementos != antes.vistaCamara.elementos);
    const modelo::CMatriz m = vista_->matrices().proyeccionCamara * vista_->matrices().vistaCamara;
    const std::vector<double>& v = escenario_->buffers.bufferVertices;
    double mayor = 0.0;
    for (std::size_t i = 0; i < v.size(); i += 3) {
        const auto& e = m.elementos;
        double recorte[4];
        for (int f = 0; f < 4; ++f) {
            // The matrix is stored by columns, so row f takes elements f, 4 + f, 8 + f and 12 + f,
            // the last being the translation.
            recorte[f] = e[f] * v[i] + e[4 + f] * v[i + 1] + e[8 + f] * v[i + 2] + e[12 + f];
        }
        // Divided by the fourth component, the frame runs from −1 to 1 on both axes. Keeping the
        // largest absolute value over all the corners turns the check into one comparison: up to 1
        // every corner is inside.
        mayor =
            std::max({mayor, std::abs(recorte[0] / recorte[3]), std::abs(recorte[1] / recorte[3])});
    }
    QVERIFY2(mayor <= 1.0, qPrintable(QStringLiteral("una esquina en %1").arg(mayor)));
    // And not lost in the middle: the sphere touches the frame's sides.
    QVERIFY2(mayor > 0.5, qPrintable(QStringLiteral("la nave solo llega a %1").arg(mayor)));
}

namespace {

// Where the last frame drew a scene-centred point, in the widget's coordinates.
QPoint EnVentana(const CTolveaPanelesView& vista, const modelo::Vector3& p) {
    // Works from the matrices of the last frame drawn, so after moving the camera a caller has to
    // wait for a new frame. EnPantalla, further down, takes the camera as it stands instead.
    const modelo::CMatriz m = vista.matrices().proyeccionCamara * vista.matrices().vistaCamara;
    const auto& e = m.elementos;
    double r[4];
    for (int f = 0; f < 4; ++f) {
        r[f] = e[f] * p[0] + e[4 + f] * p[1] + e[8 + f] * p[2] + e[12 + f];
    }
    // Takes −1 to 1 to the widget's size and turns y over, since it grows upwards in the frame and
    // downwards in the widget. A point in the middle, (0, 0), gives (320, 240) at 640 × 480.
    return QPoint(static_cast<int>(std::floor((r[0] / r[3] + 1.0) / 2.0 * vista.width())),
                  static_cast<int>(std::floor((1.0 - r[1] / r[3]) / 2.0 * vista.height())));
}

modelo::Vector3 Centro(const modelo::PanelSombreado& p) {
    // Halfway between two opposite corners, which is the centre of a rectangle however it is
    // tilted.
    return {0.5 * (p.esquinas[0][0] + p.esquinas[2][0]),
            0.5 * (p.esquinas[0][1] + p.esquinas[2][1]),
            0.5 * (p.esquinas[0][2] + p.esquinas[2][2])};
}

// What to click: a panel's centre, the sky in a corner, or a wall of the hall.
enum class Blanco { Primero, Ultimo, PrimeroIzquierda, DeCara, Cielo, Pared };

} // namespace

Q_DECLARE_METATYPE(Blanco)

void PruebaNavegacion::pulsarPanel_data() {
    // The angles are chosen for the target: from the zenith both slopes show, from the sides at
    // 40° one slope faces the camera, and low down there is sky in the corner and a wall seen
    // almost straight on.
    QTest::addColumn<double>("azimut");
    QTest::addColumn<double>("elevacion");
    QTest::addColumn<Blanco>("blanco");

    QTest::newRow("desde arriba, el primero") << 0.0 << 90.0 << Blanco::Primero;
    QTest::newRow("desde arriba, el último") << 0.0 << 90.0 << Blanco::Ultimo;
    QTest::newRow("desde arriba, el primero de la izquierda")
        << 30.0 << 90.0 << Blanco::PrimeroIzquierda;
    QTest::newRow("de lado, uno de cara al norte") << 90.0 << 40.0 << Blanco::DeCara;
    QTest::newRow("de lado, uno de cara al sur") << -90.0 << 40.0 << Blanco::DeCara;
    QTest::newRow("el cielo") << 0.0 << 10.0 << Blanco::Cielo;
    QTest::newRow("una pared") << 0.0 << 5.0 << Blanco::Pared;
}

// A click without drag gives the panel under it, selected, or -1; the camera stays.
void PruebaNavegacion::pulsarPanel() {
    QFETCH(double, azimut);
    QFETCH(double, elevacion);
    QFETCH(Blanco, blanco);

    QCOMPARE(escenario_->AplicarPaneles(escenario_->Paneles()),
             modelo::ResultadoDistribucion::Correcta);
    vista_->Prestar(escenario_.get());
    escenario_->camara.azimut = azimut;
    escenario_->camara.elevacion = elevacion;
    vista_->AjustarVista();
    const vista::MatricesFotograma antes = vista_->matrices();
    QTRY_VERIFY(vista_->matrices().vistaCamara.elementos != antes.vistaCamara.elementos);

    const modelo::CGeometriaSombreado g = escenario_->GeometriaSombreado();
    // Points from the scene towards the camera, so a face whose normal has a large product with it
    // is turned to the viewer.
    const modelo::Vector3 atras = modelo::DireccionEsferica(azimut, elevacion);
    // The starting values are those of the sky row: no panel, and a point near the top left
    // corner. The other targets replace one or both.
    int esperado = -1;
    QPoint punto(3, 3);
    switch (blanco) {
    case Blanco::Primero:
        esperado = 0;
        break;
    case Blanco::Ultimo:
        esperado = g.NumPaneles() - 1;
        break;
    case Blanco::PrimeroIzquierda:
        // Panels are numbered with the right slope first, so the count of that slope is also the
        // index of the first panel on the left: with 40 on the right, 0 to 39 are theirs and 40
        // begins the left.
        esperado = g.numPanelesDerecha;
        break;
    case Blanco::DeCara:
        // The middle one of those that face the camera.
        for (int i = g.NumPaneles() / 2, paso = 1; i >= 0 && i < g.NumPaneles();
             i += (paso % 2 ? paso : -paso), ++paso) {
            // The search goes outwards from the middle, to one side and the other: with 10 panels
            // it looks at 5, 6, 4, 7, 3 and so on. A product above 0.5 means the panel is turned
            // less than 60° away from the camera.
            if (modelo::ProductoEscalar(g.paneles[i].normal, atras) > 0.5) {
                esperado = i;
                break;
            }
        }
        QVERIFY(esperado >= 0);
        break;
    case Blanco::Cielo:
        break;
    case Blanco::Pared: {
        // The centre of the wall triangle that faces the camera most.
        double mejor = 0.0;
        for (const modelo::TrianguloSombreado& t : g.nave) {
            const double cara = modelo::ProductoEscalar(t.normal, atras);
            // An almost level normal picks out the walls and leaves aside the roof. Among them the
            // one turned most to the camera wins, and the click point follows it.
            if (std::abs(t.normal[2]) < 0.1 && cara > mejor) {
                mejor = cara;
                modelo::Vector3 c{};
                for (int k = 0; k < 3; ++k) {
                    c[k] = (t.esquinas[0][k] + t.esquinas[1][k] + t.esquinas[2][k]) / 3.0;
                }
                punto = EnVentana(*vista_, c);
            }
        }
        // Without a wall found, the point would still be the one in the sky, and the -1 expected
        // would come out right for the wrong reason.
        QVERIFY(mejor > 0.5);
        break;
    }
    }
    if (esperado >= 0) {
        punto = EnVentana(*vista_, Centro(g.paneles[esperado]));
    }
    // A target outside the widget would make the click meaningless, so the test stops here instead
    // of blaming the picking.
    QVERIFY(vista_->rect().contains(punto));

    // A copy, so that the last comparison shows any change the click makes to the camera.
    const modelo::CObservador camara = escenario_->camara;
    QSignalSpy pulsado(vista_.get(), &CTolveaPanelesView::PanelPulsado);
    QTest::mouseClick(vista_.get(), Qt::LeftButton, Qt::NoModifier, punto);
    // The signal must come also when nothing is hit, carrying -1, so that a click on the sky or a
    // wall clears the selection.
    QCOMPARE(pulsado.count(), 1);
    QCOMPARE(pulsado.at(0).at(0).toInt(), esperado);
    QCOMPARE(vista_->PanelSeleccionado(), esperado);
    QCOMPARE(escenario_->camara, camara);
}

// An orbit or a pan is no click, and the right button never picks.
void PruebaNavegacion::arrastrarNoEligePanel() {
    QCOMPARE(escenario_->AplicarPaneles(escenario_->Paneles()),
             modelo::ResultadoDistribucion::Correcta);
    vista_->Prestar(escenario_.get());
    // A selection made beforehand lets the end of the test notice both faults: a panel picked by
    // mistake and a selection cleared by mistake.
    vista_->SeleccionarPanel(5);
    QSignalSpy pulsado(vista_.get(), &CTolveaPanelesView::PanelPulsado);
    Ejecutar({Pulsar(Qt::LeftButton, 300, 200), Mover(330, 200), Soltar(Qt::LeftButton, 330, 200)});
    // The mouse returns to where it was pressed before the release. Comparing only those two
    // points would take this for a click, so the moves in between have to count.
    Ejecutar({Pulsar(Qt::LeftButton, 300, 200), Mover(330, 200), Mover(300, 200),
              Soltar(Qt::LeftButton, 300, 200)});
    // No move at all here, but with Shift the left button belongs to panning, so it must not pick
    // either.
    Ejecutar({PulsarConMayusculas(Qt::LeftButton, 300, 200), Soltar(Qt::LeftButton, 300, 200)});
    Ejecutar({Pulsar(Qt::RightButton, 300, 200), Soltar(Qt::RightButton, 300, 200)});
    Ejecutar({Pulsar(Qt::MiddleButton, 300, 200), Soltar(Qt::MiddleButton, 300, 200)});
    QCOMPARE(pulsado.count(), 0);
    QCOMPARE(vista_->PanelSeleccionado(), 5);
}

void PruebaNavegacion::leyenda_data() {
    // The mode travels as an int, which QTest already knows, so ModoColor needs no declaration as
    // a metatype.
    QTest::addColumn<int>("modo");
    QTest::addColumn<bool>("conValores");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("gris");

    using M = vista::ModoColor;
    QTest::newRow("sombras: sin leyenda")
        << int(M::Sombras) << true << false << QString() << QString();
    // The text for grey depends on the mode and on having values: with them, grey in this mode
    // stands for panels turned away from the sun; without them, as in the next row, for missing
    // data.
    QTest::newRow("fracción") << int(M::FraccionInstante) << true << true
                              << QStringLiteral("Fracción sombreada")
                              << QStringLiteral("De espaldas al sol");
    QTest::newRow("fracción sin valores")
        << int(M::FraccionInstante) << false << true << QStringLiteral("Fracción sombreada")
        << QStringLiteral("Sin datos");
    QTest::newRow("pérdida") << int(M::PerdidaPeriodo) << true << true
                             << QStringLiteral("Pérdida en el periodo")
                             << QStringLiteral("Sin datos");
}

void PruebaNavegacion::leyenda() {
    QFETCH(int, modo);
    QFETCH(bool, conValores);
    QFETCH(bool, visible);
    QFETCH(QString, titulo);
    QFETCH(QString, gris);

    QCOMPARE(escenario_->AplicarPaneles(escenario_->Paneles()),
             modelo::ResultadoDistribucion::Correcta);
    // One value for each panel of both slopes. An empty vector stands for a mode that has no
    // values yet.
    const int n = escenario_->vertientes[0].numPaneles + escenario_->vertientes[1].numPaneles;
    vista_->MostrarColores(static_cast<vista::ModoColor>(modo),
                           conValores ? std::vector<double>(n, 0.25) : std::vector<double>{});
    QCOMPARE(int(vista_->Modo()), modo);
    QCOMPARE(vista_->Valores().size(), conValores ? std::size_t(n) : std::size_t(0));
    const auto* leyenda = vista_->findChild<CLeyendaColores*>(QStringLiteral("leyenda"));
    QVERIFY(leyenda != nullptr);
    QCOMPARE(leyenda->isVisible(), visible);
    if (visible) {
        QCOMPARE(leyenda->titulo(), titulo);
        QCOMPARE(leyenda->textoGris(), gris);
        // It names the range the frame's colours run over: one point about a flat 25 %.
        const vista::RangoEscala esperado =
            conValores ? vista::RangoEscala{0.245, 0.255} : vista::RangoEscala{};
        QVERIFY(std::abs(leyenda->rango().minimo - esperado.minimo) < 1e-12);
        QVERIFY(std::abs(leyenda->rango().maximo - esperado.maximo) < 1e-12);
        // In the upper right corner, whole.
        QVERIFY(vista_->rect().contains(leyenda->geometry()));
        // The legend's right edge has to fall in the right half; together with the check before
        // it, that places the legend whole inside the view without fixing its margins.
        QVERIFY(leyenda->geometry().right() > vista_->width() / 2);
    }
}

void PruebaNavegacion::capturarImagen() {
    vista_->resize(500, 300);
    QTRY_COMPARE(vista_->size(), QSize(500, 300));
    // Low, so that the top of the frame is sky.
    escenario_->camara.elevacion = 5.0;
    const QImage imagen = vista_->CapturarImagen();
    // The image comes in device pixels, so on a screen of ratio 2 it measures 1000 × 600.
    QCOMPARE(imagen.size(), QSize(500, 300) * vista_->devicePixelRatio());
    // The frame itself, not an empty image: the sky in the top corner, the ground at the foot.
    const QColor cielo(imagen.pixel(2, 2));
    QCOMPARE(cielo.red(), 0);
    QCOMPARE(cielo.blue(), 255);
    const QColor suelo(imagen.pixel(2, imagen.height() - 3));
    // Green above 100 needs the ground to be lit, which is why init fixes a daytime moment.
    QCOMPARE(suelo.blue(), 0);
    QVERIFY(suelo.green() > 100);
}

namespace {

// A fixed moment in the morning, so that the frame's colours owe nothing to the clock.
bool PonerManana(modelo::CEscenario& e) {
    return e.AplicarFechaHora(40.4, modelo::FechaHora{2024, 6, 21, 0, 0, 0},
                              modelo::FechaHora{2024, 6, 21, 10, 0, 0});
}

// Where a scene-centred point shows in the widget, in pixels with fractions, under the camera
// and objetivo as they stand now (no frame needs drawing first).
QPointF EnPantalla(const CTolveaPanelesView& v, const modelo::CObservador& camara,
                   const modelo::Vector3& p) {
    const vista::EjesCamara e = vista::EjesDe(camara, v.objetivo());
    const modelo::Vector3 d = modelo::Resta(p, e.ojo);
    // The axis atras points from the scene to the eye, so the sign is turned to get the depth in
    // front of it. The depth must be positive: for a point behind the eye the division would
    // mirror it into the view, and callers that may meet one have to discard it.
    const double z = -modelo::ProductoEscalar(d, e.atras);
    const double t = std::tan(modelo::GradosARadianes(12.5));
    const double aspecto = static_cast<double>(v.width()) / v.height();
    const double u = modelo::ProductoEscalar(d, e.derecha) / (z * t * aspecto);
    const double w = modelo::ProductoEscalar(d, e.arriba) / (z * t);
    // u and w run from −1 to 1 across the frame, as in the drawn one. A point on the line of sight
    // has both at 0 and lands at (320, 240) in a 640 × 480 view; w = 1 is the top edge, y = 0.
    return {(u + 1.0) / 2.0 * v.width(), (1.0 - w) / 2.0 * v.height()};
}

// The pixel whose middle shows the point.
QPoint PixelDe(const QPointF& p) {
    // Rounded down, not to the nearest: x = 320.7 lies in pixel 320, whose middle is 320.5, while
    // rounding would give its neighbour.
    return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

// The box a panel's four corners take on the screen.
QRectF CajaEnPantalla(const CTolveaPanelesView& v, const modelo::CObservador& camara,
                      const modelo::PanelSombreado& panel) {
    // The ends start crossed over, so the first corner sets them all. The box is the upright one
    // around the four points, larger than the panel itself when that shows turned.
    double minimo[2] = {1e300, 1e300};
    double maximo[2] = {-1e300, -1e300};
    for (const modelo::Vector3& esquina : panel.esquinas) {
        const QPointF p = EnPantalla(v, camara, esquina);
        minimo[0] = std::min(minimo[0], p.x());
        minimo[1] = std::min(minimo[1], p.y());
        maximo[0] = std::max(maximo[0], p.x());
        maximo[1] = std::max(maximo[1], p.y());
    }
    return {QPointF(minimo[0], minimo[1]), QPointF(maximo[0], maximo[1])};
}

// A hall of 1000 m with the default panels laid out on both slopes.
bool NaveDeMilMetros(modelo::CEscenario& e) {
    modelo::CNave nave = e.nave;
    // The hall is applied before the panels, since these are laid out on its slopes; if it is
    // refused, the second call is not made and the test sees false.
    nave.largo = 1000.0;
    return e.AplicarNave(nave) == modelo::ResultadoDistribucion::Correcta &&
           e.AplicarPaneles(e.Paneles()) == modelo::ResultadoDistribucion::Correcta;
}

// Panels of the frame's colour, lit or dim.
double ParteDePanel(const QImage& imagen) {
    int n = 0;
    for (int y = 0; y < imagen.height(); ++y) {
        for (int x = 0; x < imagen.width(); ++x) {
            const QColor c = imagen.pixelColor(x, y);
            // The comparison adds 1 for each pixel with strong blue and hardly any red or green.
            // For a 640 × 480 image, 30720 such pixels give a share of 0.1.
            n += c.red() < 30 && c.green() < 30 && c.blue() > 90;
        }
    }
    return static_cast<double>(n) / (imagen.width() * imagen.height());
}

// What to put the cursor on.
enum class Cursor { Panel, UltimoPanel, Suelo };

} // namespace

Q_DECLARE_METATYPE(Cursor)

void PruebaNavegacion::ruedaHaciaElCursor_data() {
    QTest::addColumn<Cursor>("cursor");
    QTest::addColumn<int>("delta");
    // Between them the rows cover both directions of the wheel and two kinds of thing under the
    // cursor, a panel and the bare ground.
    QTest::newRow("un panel, acercando") << Cursor::Panel << 120;
    QTest::newRow("el último panel, alejando") << Cursor::UltimoPanel << -120;
    QTest::newRow("el suelo de la esquina, acercando") << Cursor::Suelo << 120;
}

// A notch moves the camera by the fixed ratio towards, or away from, what lies under the cursor,
// which stays under it; the angles stay.
void PruebaNavegacion::ruedaHaciaElCursor() {
    QFETCH(Cursor, cursor);
    QFETCH(int, delta);

    QVERIFY(PonerManana(*escenario_));
    QCOMPARE(escenario_->AplicarPaneles(escenario_->Paneles()),
             modelo::ResultadoDistribucion::Correcta);
    vista_->Prestar(escenario_.get());
    vista_->AjustarVista();
    const modelo::CGeometriaSombreado g = escenario_->GeometriaSombreado();
    modelo::CObservador& camara = escenario_->camara;
    modelo::Vector3 punto{};
    switch (cursor) {
    case Cursor::Panel:
        punto = Centro(g.paneles[g.NumPaneles() / 3]);
        break;
    case Cursor::UltimoPanel:
        punto = Centro(g.paneles[g.NumPaneles() - 1]);
        break;
    case Cursor::Suelo: {
        // The ground under the middle of the pixel (20, 460).
        const vista::Rayo r = vista::RayoPorPunto(vista::EjesDe(camara, vista_->objetivo()), 20.5,
                                                  460.5, vista_->width(), vista_->height());
        // The scene is centred, so the ground lies below the origin by the height of the centre:
        // with a centre 4 m up it is the plane z = −4. The line solves for how far along the ray
        // that height is reached.
        const double t = (-escenario_->buffers.centro[2] - r.origen[2]) / r.direccion[2];
        punto = modelo::SumaEscalada(r.origen, r.direccion, t);
        break;
    }
    }
    const QPointF antes = EnPantalla(*vista_, camara, punto);
    const QPoint pixel = PixelDe(antes);
    QVERIFY(vista_->rect().contains(pixel));
    // Close to the middle, a plain zoom along the line of sight would pass as well. A point 60 px
    // away would be carried to about 67 px by it, far more than the pixel allowed below.
    QVERIFY((pixel - vista_->rect().center()).manhattanLength() > 50);
    const modelo::CObservador inicial = camara;
    const modelo::Vector3 objetivoInicial = vista_->objetivo();

    Ejecutar({RuedaEn(pixel, delta)});

    QCOMPARE(camara.distancia,
             modelo::RedondearComoFichero(inicial.distancia * (delta > 0 ? 0.9 : 1.0 / 0.9)));
    QCOMPARE(camara.azimut, inicial.azimut);
    QCOMPARE(camara.elevacion, inicial.elevacion);
    // With the angles fixed, the point under the cursor can only stay in place if the point looked
    // at moves.
    QVERIFY(vista_->objetivo() != objetivoInicial);
    const QPointF despues = EnPantalla(*vista_, camara, punto);
    // The wheel works from a whole pixel while the point followed lies somewhere inside it, so a
    // small shift remains; it has to stay under one pixel.
    QVERIFY2(std::hypot(despues.x() - antes.x(), despues.y() - antes.y()) < 1.0,
             qPrintable(QStringLiteral("de (%1, %2) a (%3, %4)")
                            .arg(antes.x())
                            .arg(antes.y())
                            .arg(despues.x())
                            .arg(despues.y())));
}

// Followed notch after notch, a panel comes no nearer than where three panels span the view's
// height; then the wheel holds.
void PruebaNavegacion::ruedaSeDetieneATresPaneles() {
    QVERIFY(PonerManana(*escenario_));
    QCOMPARE(escenario_->AplicarPaneles(escenario_->Paneles()),
             modelo::ResultadoDistribucion::Correcta);
    vista_->Prestar(escenario_.get());
    vista_->AjustarVista();
    const modelo::CGeometriaSombreado g = escenario_->GeometriaSombreado();
    const modelo::Vector3 centro = Centro(g.paneles[g.NumPaneles() / 2]);
    modelo::CObservador& camara = escenario_->camara;
    // The centre is projected anew before each notch, so the cursor keeps to the panel as it
    // drifts within its pixel. Eighty notches scale by about 0.0002: without a stop, 100 m would
    // shrink to some 2 cm, so the limit is certain to be reached.
    for (int i = 0; i < 80; ++i) {
        Ejecutar({RuedaEn(PixelDe(EnPantalla(*vista_, camara, centro)), 120)});
    }
    const modelo::CObservador quieta = camara;
    // One more notch at the limit must leave distance and angles exactly as they were.
    Ejecutar({RuedaEn(PixelDe(EnPantalla(*vista_, camara, centro)), 120)});
    QCOMPARE(camara, quieta);
    // Panels of 1 m × 0.5 m: three of their larger side across the 480 pixels.
    const double ojoAlPanel =
        modelo::Distancia(vista::EjesDe(camara, vista_->objetivo()).ojo, centro);
    // Three metres have to fill a view 25° high: 3 / (2 · tan 12.5°) is about 6.77 m. It is
    // measured from the eye to the panel, not as the camera's distance, because the point looked
    // at need not lie on the panel.
    const double minima = 3.0 / (2.0 * std::tan(modelo::GradosARadianes(12.5)));
    QVERIFY2(std::abs(ojoAlPanel - minima) < 0.02 * minima,
             qPrintable(QStringLiteral("a %1 m en lugar de %2 m").arg(ojoAlPanel).arg(minima)));
}

// On a hall of 1000 m, whose panels are under a pixel when framed, the wheel followed on one panel
// at the far end brings it to fill a good part of the view, the click picks it there, and the
// frame draws it.
void PruebaNavegacion::naveGrandeUnPanelLlenaLaVista() {
    QVERIFY(PonerManana(*escenario_));
    QVERIFY(NaveDeMilMetros(*escenario_));
    vista_->Prestar(escenario_.get());
    vista_->AjustarVista();
    const modelo::CGeometriaSombreado g = escenario_->GeometriaSombreado();
    // The panel whose centre has the largest x, found by going through all of them, so the test
    // does not rely on how they are numbered.
    int extremo = 0;
    for (int i = 0; i < g.NumPaneles(); ++i) {
        if (Centro(g.paneles[i])[0] > Centro(g.paneles[extremo])[0]) {
            extremo = i;
        }
    }
    const modelo::CObservador& camara = escenario_->camara;
    // Confirms the starting point, a panel less than 2 px high, so that the wheel really has to
    // find it from the framed view.
    QVERIFY(CajaEnPantalla(*vista_, camara, g.paneles[extremo]).height() < 2.0);
    // Going from about 2300 m to about 7 m takes some 55 notches, so 120 leave plenty to spare.
    // The cursor is placed anew each time, because at first the panel is smaller than the pixel
    // that aims at it.
    for (int i = 0; i < 120; ++i) {
        Ejecutar({RuedaEn(PixelDe(EnPantalla(*vista_, camara, Centro(g.paneles[extremo]))), 120)});
    }
    const QRectF caja = CajaEnPantalla(*vista_, camara, g.paneles[extremo]);
    // More than a fifth of the height, 96 px out of 480, and entirely inside the view.
    QVERIFY2(caja.height() > 0.2 * vista_->height() && QRectF(vista_->rect()).contains(caja),
             qPrintable(QStringLiteral("el panel ocupa %1 × %2 en (%3, %4)")
                            .arg(caja.width())
                            .arg(caja.height())
                            .arg(caja.x())
                            .arg(caja.y())));
    QSignalSpy pulsado(vista_.get(), &CTolveaPanelesView::PanelPulsado);
    QTest::mouseClick(vista_.get(), Qt::LeftButton, Qt::NoModifier,
                      PixelDe(EnPantalla(*vista_, camara, Centro(g.paneles[extremo]))));
    QCOMPARE(pulsado.count(), 1);
    QCOMPARE(pulsado.at(0).at(0).toInt(), extremo);
    // Drawn too: the near plane and the depth buffer hold it.
    const double parte = ParteDePanel(vista_->CapturarImagen());
    // The box above is only worked out from the camera. The share of panel pixels in the image
    // shows that the frame really contains the panel at this short distance.
    QVERIFY2(parte > 0.1, qPrintable(QStringLiteral("paneles en %1 de la imagen").arg(parte)));
}

// Looking along the 1000 m hall, the middle button drags its far end to the middle of the view;
// the wheel there then shows panels of the far end, one of them large.
void PruebaNavegacion::naveGrandeDesplazarLlegaAlFinal() {
    QVERIFY(PonerManana(*escenario_));
    QVERIFY(NaveDeMilMetros(*escenario_));
    escenario_->camara.azimut = 0.0; // from the +x end, the hall running up the view
    vista_->Prestar(escenario_.get());
    vista_->AjustarVista();
    const modelo::CGeometriaSombreado g = escenario_->GeometriaSombreado();
    const auto [minimo, maximo] = Caja(escenario_->buffers);
    // A point 5 m in from the end with the lowest x, the far one from here, halfway across and at
    // the top of the arrays' box.
    const modelo::Vector3 fondo{minimo[0] + 5.0, 0.5 * (minimo[1] + maximo[1]), maximo[2]};
    const modelo::CObservador& camara = escenario_->camara;
    const QPoint medio(vista_->width() / 2, vista_->height() / 2);
    // A drag moves the scene with the mouse only at the depth of the point looked at. The far end
    // lies deeper and moves less than the mouse, so one drag falls short and each further one
    // closes most of what is left.
    for (int i = 0; i < 6; ++i) {
        const QPoint desde = PixelDe(EnPantalla(*vista_, camara, fondo));
        Ejecutar({Pulsar(Qt::MiddleButton, desde.x(), desde.y()), Mover(medio.x(), medio.y()),
                  Soltar(Qt::MiddleButton, medio.x(), medio.y())});
    }
    const QPointF llegado = EnPantalla(*vista_, camara, fondo);
    QVERIFY2(std::hypot(llegado.x() - medio.x(), llegado.y() - medio.y()) < 3.0,
             qPrintable(QStringLiteral("el fondo en (%1, %2)").arg(llegado.x()).arg(llegado.y())));

    for (int i = 0; i < 120; ++i) {
        Ejecutar({RuedaEn(medio, 120)});
    }
    double mayor = 0.0;
    int enVista = 0;
    for (const modelo::PanelSombreado& p : g.paneles) {
        const QRectF caja = CajaEnPantalla(*vista_, camara, p);
        // EnPantalla mirrors points behind the eye into the view, so being inside the rectangle is
        // not enough. The product with the direction back to the camera is positive for those, and
        // they are left out.
        if (!QRectF(vista_->rect()).contains(caja.center()) ||
            modelo::ProductoEscalar(
                modelo::Resta(Centro(p), vista::EjesDe(camara, vista_->objetivo()).ojo),
                modelo::DireccionEsferica(camara.azimut, camara.elevacion)) > 0.0) {
            continue; // out of the frame, or behind the eye
        }
        ++enVista;
        mayor = std::max(mayor, caja.height());
        // Everything in view must belong to the last 30 m of the hall. If the wheel had gone
        // towards some other part, panels with a larger x would show.
        QVERIFY2(Centro(p)[0] < minimo[0] + 30.0,
                 qPrintable(QStringLiteral("un panel a x = %1").arg(Centro(p)[0])));
    }
    // With no panel in view the check inside the loop would never have run, and the test would
    // pass without having looked at anything.
    QVERIFY(enVista > 0);
    QVERIFY2(mayor > 0.2 * vista_->height(),
             qPrintable(QStringLiteral("el mayor panel de %1 píxeles").arg(mayor)));
}

// The captured image, which "Exportar imagen..." writes, is what the window shows: the frame
// with its compass, the situation line and, in a colour mode, the legend.
void PruebaNavegacion::capturarImagenEsLoQueSeVe() {
    QVERIFY(PonerManana(*escenario_));
    QCOMPARE(escenario_->AplicarPaneles(escenario_->Paneles()),
             modelo::ResultadoDistribucion::Correcta);
    vista_->Prestar(escenario_.get());
    vista_->AjustarVista();
    const int n = escenario_->vertientes[0].numPaneles + escenario_->vertientes[1].numPaneles;
    // The same value for all the panels is enough: it brings up the legend, which is one of the
    // things the image has to contain.
    vista_->MostrarColores(vista::ModoColor::FraccionInstante, std::vector<double>(n, 0.3));
    const auto* situacion = vista_->findChild<QLabel*>(QStringLiteral("situacion"));
    const auto* leyenda = vista_->findChild<CLeyendaColores*>(QStringLiteral("leyenda"));
    QVERIFY(situacion != nullptr && situacion->isVisible());
    QVERIFY(leyenda != nullptr && leyenda->isVisible());

    // All the images compared here are brought to one format without transparency, so that only
    // visible colour counts.
    const QImage imagen = vista_->CapturarImagen().convertToFormat(QImage::Format_RGB32);
    // A function and not an image, because the comparison below is retried and has to look at the
    // screen again each time.
    const auto pantalla = [this] {
        return vista_->screen()
            ->grabWindow(vista_->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    QCOMPARE(imagen.size(), pantalla().size());
    // The GL frame alone, without the widgets laid over it: the counterpart that shows where the
    // overlays are.
    const QImage marco = vista_->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    // Where the overlays stand the image is the screen's, not the bare frame's.
    const auto distintos = [](const QImage& a, const QImage& b, const QRect& zona) {
        int n = 0;
        for (int y = zona.top(); y <= zona.bottom(); ++y) {
            for (int x = zona.left(); x <= zona.right(); ++x) {
                const QColor p(a.pixel(x, y));
                const QColor q(b.pixel(x, y));
                // A pixel counts as different when any one channel is off by more than 2 levels
                // out of 255, which leaves room for rounding between the two paths.
                n += std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                               std::abs(p.blue() - q.blue())}) > 2;
            }
        }
        return n;
    };
    // Once the window shows its latest frame.
    QTRY_COMPARE(distintos(imagen, pantalla(), imagen.rect()), 0);
    for (const QWidget* rotulo :
         {static_cast<const QWidget*>(situacion), static_cast<const QWidget*>(leyenda)}) {
        // More than a quarter of each label's area must differ from the bare frame. That the image
        // equals the screen would not prove it alone, as both could lack the label.
        QVERIFY2(distintos(imagen, marco, rotulo->geometry()) >
                     rotulo->width() * rotulo->height() / 4,
                 qPrintable(rotulo->objectName()));
    }
    // The compass in its corner: its red north arrow.
    const vista::Brujula b = vista::ColocarBrujula(imagen.width(), imagen.height());
    int rojos = 0;
    for (int y = 0; y < imagen.height(); ++y) {
        for (int x = 0; x < imagen.width(); ++x) {
            const QColor c(imagen.pixel(x, y));
            // The compass is placed with y growing from the bottom, so the row is turned over, and
            // 0.5 takes each pixel at its middle. Only strongly red pixels inside its circle are
            // added.
            rojos += std::hypot(x + 0.5 - b.x, imagen.height() - y - 0.5 - b.y) < b.radio &&
                     c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    }
    QVERIFY2(rojos > 20, qPrintable(QString::number(rojos)));
}

// The window smooths its edges by the renderer's one rule, as "--render" does: its frame is the
// one drawn offscreen with smooth edges in its own context, and blends far more edge pixels
// than the plain one.
void PruebaNavegacion::bordesSuavesComoFueraDePantalla() {
    QVERIFY(PonerManana(*escenario_));
    QCOMPARE(escenario_->AplicarPaneles(escenario_->Paneles()),
             modelo::ResultadoDistribucion::Correcta);
    vista_->Prestar(escenario_.get());
    vista_->AjustarVista();
    const QImage ventana = vista_->grabFramebuffer().convertToFormat(QImage::Format_RGB888);
    // The size comes from the grabbed frame, so the offscreen one has the same device pixels and
    // the two can be compared one by one.
    const int ancho = ventana.width();
    const int alto = ventana.height();

    vista_->makeCurrent();
    vista::CRenderizador renderizador;
    std::string error;
    // The view's context has been made current just before: the renderer and the canvas create
    // their GL objects in it, and the drawing and reading below need it too.
    QVERIFY2(renderizador.Inicializar(error), error.c_str());
    const auto lienzo = vista::CLienzo::Crear(ancho, alto, error, 0);
    QVERIFY2(lienzo, error.c_str());
    vista::OpcionesFotograma opciones;
    opciones.numPaneles =
        escenario_->vertientes[0].numPaneles + escenario_->vertientes[1].numPaneles;
    // Rows from the bottom up, as the GL reads them, turned to the picture's.
    const auto dibujar = [&](bool suaves) {
        // The options are shared by both calls and only this one changes, so any difference
        // between the two images comes from the smoothing.
        opciones.bordesSuaves = suaves;
        renderizador.DibujarEscena(escenario_->buffers, escenario_->camara, escenario_->sol, ancho,
                                   alto, lienzo->Framebuffer(), opciones);
        const std::vector<std::uint8_t> rgba = lienzo->LeerColor();
        QImage imagen(ancho, alto, QImage::Format_RGB888);
        for (int y = 0; y < alto; ++y) {
            for (int x = 0; x < ancho; ++x) {
                // GL gives the bottom row first: for y = 0 in a picture 480 high, row 479 is read.
                // Each pixel takes 4 bytes, of which the alpha is dropped.
                const std::uint8_t* p =
                    &rgba[4 * (static_cast<std::size_t>(alto - 1 - y) * ancho + x)];
                imagen.setPixel(x, y, qRgb(p[0], p[1], p[2]));
            }
        }
        return imagen;
    };
    const QImage suave = dibujar(true);
    const QImage plano = dibujar(false);
    // The GL objects have to be released while the context is still current, so this comes before
    // doneCurrent.
    renderizador.Liberar();
    vista_->doneCurrent();

    int distintos = 0;
    for (int y = 0; y < alto; ++y) {
        for (int x = 0; x < ancho; ++x) {
            const QColor p(ventana.pixel(x, y));
            const QColor q(suave.pixel(x, y));
            distintos += std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                                   std::abs(p.blue() - q.blue())}) > 2;
        }
    }
    // Not one pixel may be off by more than 2 levels: the window and the offscreen drawing must
    // follow the same smoothing rule, not merely look alike.
    QCOMPARE(distintos, 0);
    const auto intermedios = [](const QImage& i) {
        // The images are RGB888, 3 bytes to a pixel. Each row is asked for by itself because
        // QImage pads rows to multiples of 4 bytes, so the data cannot be walked as one block.
        return prueba::PixelesIntermedios(i.width(), i.height(), [&](int x, int y) {
            return i.constScanLine(y) + 3 * static_cast<std::size_t>(x);
        });
    };
    const int enVentana = intermedios(ventana);
    const int enPlano = intermedios(plano);
    // Equality with the smooth drawing would also hold if neither were smoothed. Four times as
    // many blended pixels as in the plain one shows that the smoothing is at work.
    QVERIFY2(enVentana > 4 * enPlano,
             qPrintable(QString("%1 frente a %2").arg(enVentana).arg(enPlano)));
}

// Builds the application, after initMain, and runs the slots. The .moc file is included after it
// because a class with Q_OBJECT declared in a source file needs moc's output compiled where the
// class is visible.
QTEST_MAIN(PruebaNavegacion)
#include "test_navegacion.moc"
