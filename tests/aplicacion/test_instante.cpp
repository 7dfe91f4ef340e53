// The shading of the instant in the background: a burst of slider moves gives one result, of the
// last sun, equal to the synchronous one; a sun replaced mid-way or already handed back is never
// shown after the newer one; the dock says it is computing over the numbers of the sun before;
// the window closes cleanly while the worker computes.
#include "aplicacion/Aplicacion.h"
#include "aplicacion/MainFrm.h"
#include "aplicacion/PanelHora.h"
#include "aplicacion/PanelSombras.h"
#include "aplicacion/SombrasEscenario.h"
#include "aplicacion/TolveaPanelesDoc.h"
#include "modelo/sombreado/Sombreado.h"
#include "tests/comun/AyudasPrueba.h"

#include "VigiaModales.h"

#include <QLabel>
#include <QSignalSpy>
#include <QSize>
#include <QSlider>
#include <QTest>

#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using Paso = CSombrasEscenario::PasoInstante;

constexpr int kEspera = 60000; // ms: a slow machine under a parallel test run

// The instant's worker held where a test wants it: each start waits for a permit, until opened;
// it counts the starts and the results handed back, and lets the test wait for either.
class Compuerta {
public:
    void operator()(Paso paso) {
        std::unique_lock<std::mutex> cerrojo(mutex_);
        if (paso == Paso::Entregado) {
            ++entregados_;
        } else {
            ++empezados_;
            cambio_.notify_all();
            cambio_.wait(cerrojo, [this] { return abierta_ || permisos_ > 0; });
            if (!abierta_) {
                --permisos_;
            }
        }
        cambio_.notify_all();
    }
    void Permitir(int n) {
        const std::lock_guard<std::mutex> cerrojo(mutex_);
        permisos_ += n;
        cambio_.notify_all();
    }
    // From now on nothing waits.
    void Abrir() {
        const std::lock_guard<std::mutex> cerrojo(mutex_);
        abierta_ = true;
        cambio_.notify_all();
    }
    void EsperarEmpezados(int n) {
        std::unique_lock<std::mutex> cerrojo(mutex_);
        cambio_.wait(cerrojo, [&] { return empezados_ >= n; });
    }
    void EsperarEntregados(int n) {
        std::unique_lock<std::mutex> cerrojo(mutex_);
        cambio_.wait(cerrojo, [&] { return entregados_ >= n; });
    }
    int empezados() {
        const std::lock_guard<std::mutex> cerrojo(mutex_);
        return empezados_;
    }
    int entregados() {
        const std::lock_guard<std::mutex> cerrojo(mutex_);
        return entregados_;
    }

private:
    std::mutex mutex_;
    std::condition_variable cambio_;
    int permisos_ = 0;
    int empezados_ = 0;
    int entregados_ = 0;
    bool abierta_ = false;
};

} // namespace

class PruebaInstante : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rafagaDaUnResultado_data();
    void rafagaDaUnResultado();
    void respuestaEntregadaNoPisaLaNueva();
    void escenaNuevaSinColoresViejos();
    void cerrarCalculando_data();
    void cerrarCalculando();

private:
    CTolveaPanelesDoc& Doc() const { return *marco_->documento(); }
    CSombrasEscenario& Sombras() const { return *marco_->sombras(); }
    QSlider* Deslizador() const {
        return marco_->panelHora()->findChild<QSlider*>(QStringLiteral("deslizadorHora"));
    }
    QLabel* Etiqueta(const char* nombre) const {
        auto* etiqueta = marco_->panelSombras()->findChild<QLabel*>(QString::fromLatin1(nombre));
        if (etiqueta == nullptr) {
            qFatal("no label %s", nombre);
        }
        return etiqueta;
    }
    bool DiceCalculando() const {
        return Etiqueta("estadoInstante")->isVisibleTo(marco_->panelSombras()) &&
               Etiqueta("estadoInstante")->text() == QStringLiteral("Calculando…");
    }
    // The suns of the results taken in, by azimuth, from now on.
    void AnotarResultados() {
        connect(&Sombras(), &CSombrasEscenario::InstanteCambiado, this,
                [this] { azimutes_.push_back(Sombras().solSombras().azimut); });
    }
    // Whether the results shown are the synchronous shading of the scenario's sun, numbers and
    // labels too.
    void ComprobarComoElModelo() const;

    std::unique_ptr<CMainFrame> marco_;
    std::unique_ptr<VigiaModales> vigia_;
    std::shared_ptr<Compuerta> compuerta_;
    std::vector<double> azimutes_;
};

void PruebaInstante::init() {
    vigia_ = std::make_unique<VigiaModales>();
    marco_ = IniciarVentanaPrincipal(QString(), prueba::RelojFijo());
    QTRY_COMPARE(vigia_->vistos, QStringList({"Error Creating RC"})); // no GL here
    QCOMPARE(Doc().AplicarPaneles(Doc().escenario().Paneles()),
             modelo::ResultadoDistribucion::Correcta);
    Doc().AplicarFechaHora(40.4, {2009, 12, 21}, {2009, 12, 21, 9, 30, 0});
    Sombras().EsperarInstante();
    QVERIFY(!Sombras().CalculandoInstante());
    QVERIFY(!DiceCalculando());
    compuerta_ = std::make_shared<Compuerta>();
    Sombras().PonerVigiaInstante([c = compuerta_](Paso paso) { (*c)(paso); });
    azimutes_.clear();
}

void PruebaInstante::cleanup() {
    // A test that failed half-way must not leave the worker waiting: closing would wait for it.
    if (compuerta_) {
        compuerta_->Abrir();
    }
    marco_.reset();
    vigia_.reset();
    compuerta_.reset();
}

void PruebaInstante::ComprobarComoElModelo() const {
    const modelo::CEscenario& e = Doc().escenario();
    QCOMPARE(Sombras().solSombras().azimut, e.sol.azimut);
    QCOMPARE(Sombras().solSombras().elevacion, e.sol.elevacion);
    const std::vector<modelo::SombraPanel> esperadas =
        modelo::CalcularSombreado(Sombras().geometria(), e.sol.azimut, e.sol.elevacion);
    QCOMPARE(Sombras().sombras().size(), esperadas.size());
    for (std::size_t k = 0; k < esperadas.size(); ++k) {
        QCOMPARE(Sombras().sombras()[k].fraccion, esperadas[k].fraccion);
        QCOMPARE(Sombras().sombras()[k].estado, esperadas[k].estado);
    }
    const auto totales = modelo::FraccionesSombreadas(Sombras().geometria(), esperadas);
    QCOMPARE(Etiqueta("fraccionTotal")->text(), CPanelSombras::Porcentaje(totales[2]));
    QCOMPARE(Etiqueta("fraccionDerecha")->text(), CPanelSombras::Porcentaje(totales[0]));
    QVERIFY(!DiceCalculando());
}

void PruebaInstante::rafagaDaUnResultado_data() {
    QTest::addColumn<QList<int>>("minutos");
    QTest::newRow("dos") << QList<int>{10 * 60, 14 * 60};
    QTest::newRow("una tarde, minuto a minuto") << [] {
        QList<int> m;
        for (int minuto = 12 * 60; minuto <= 15 * 60; minuto += 7) {
            m << minuto;
        }
        return m;
    }();
    QTest::newRow("vuelta al sol de antes") << QList<int>{11 * 60, 9 * 60 + 30};
}

// The first move is held mid-way in the worker while the others come: only the last is computed
// after it, and only the last is shown.
void PruebaInstante::rafagaDaUnResultado() {
    QFETCH(QList<int>, minutos);
    const QString antes = Etiqueta("fraccionTotal")->text();
    const double solAntes = Sombras().solSombras().azimut;
    marco_->panelSombras()->MostrarPanel(3);
    AnotarResultados();
    // The group of the numbers "now", which the words "Calculando…" belong to.
    const auto ahora = [this] { return Etiqueta("estadoInstante")->parentWidget()->sizeHint(); };
    const QSize ahoraAntes = ahora();

    Deslizador()->setValue(minutos.front());
    compuerta_->EsperarEmpezados(1);
    for (int k = 1; k < minutos.size(); ++k) {
        Deslizador()->setValue(minutos[k]);
    }
    // Meanwhile the dock keeps the sun before and says so; so do the view's colours.
    QVERIFY(Sombras().CalculandoInstante());
    QVERIFY(DiceCalculando());
    QCOMPARE(Etiqueta("fraccionTotal")->text(), antes);
    QVERIFY2(Etiqueta("datosPanel")->text().contains(QStringLiteral("(calculando…)")),
             qPrintable(Etiqueta("datosPanel")->text()));
    QCOMPARE(Sombras().solSombras().azimut, solAntes);
    QCOMPARE(ahora(), ahoraAntes); // saying so moves nothing in the dock

    compuerta_->Permitir(2);
    QTRY_COMPARE_WITH_TIMEOUT(azimutes_.size(), std::size_t{1}, kEspera);
    QCOMPARE(azimutes_.front(), Doc().escenario().sol.azimut);
    ComprobarComoElModelo();
    QVERIFY(!Etiqueta("datosPanel")->text().contains(QStringLiteral("(calculando…)")));
    // The held sun and the last one; those between were replaced before the worker took them.
    QCOMPARE(compuerta_->empezados(), minutos.size() > 1 ? 2 : 1);
    QCOMPARE(compuerta_->entregados(), 1);
    // Nothing of the replaced sun comes after.
    QCoreApplication::processEvents();
    QCOMPARE(azimutes_.size(), std::size_t{1});
}

// A result already handed back, its reply still in the queue, when a newer sun is asked for:
// the reply is not taken in, the newer one is.
void PruebaInstante::respuestaEntregadaNoPisaLaNueva() {
    compuerta_->Permitir(2);
    AnotarResultados();
    Deslizador()->setValue(10 * 60);
    compuerta_->EsperarEntregados(1); // no event handled: its reply waits
    const double primero = Doc().escenario().sol.azimut;
    Deslizador()->setValue(13 * 60);
    QVERIFY(Doc().escenario().sol.azimut != primero);
    QVERIFY(DiceCalculando());
    QTRY_COMPARE_WITH_TIMEOUT(azimutes_.size(), std::size_t{1}, kEspera);
    QCOMPARE(azimutes_.front(), Doc().escenario().sol.azimut);
    ComprobarComoElModelo();
    QCoreApplication::processEvents();
    QCOMPARE(azimutes_.size(), std::size_t{1});
}

// After a rebuild the last sun's numbers are of panels that are gone: the dock keeps its totals
// saying it computes, the colours show nothing until the new scene's shading comes.
void PruebaInstante::escenaNuevaSinColoresViejos() {
    modelo::DefinicionPaneles otros = Doc().escenario().Paneles();
    otros.anchoPanel = 0.7;
    QCOMPARE(Doc().AplicarPaneles(otros), modelo::ResultadoDistribucion::Correcta);
    compuerta_->EsperarEmpezados(1);
    QVERIFY(DiceCalculando());
    const std::vector<double> valores = Sombras().ValoresColor(vista::ModoColor::FraccionInstante);
    QCOMPARE(static_cast<int>(valores.size()), Sombras().geometria().NumPaneles());
    for (const double v : valores) {
        QVERIFY(std::isnan(v));
    }
    QVERIFY(Sombras().SombraDe(0) == nullptr);
    compuerta_->Permitir(1);
    Sombras().EsperarInstante();
    ComprobarComoElModelo();
    QVERIFY(Sombras().SombraDe(0) != nullptr);
    // The export of the instant is of the scenario's sun even while a newer one is computed.
    Deslizador()->setValue(14 * 60);
    compuerta_->EsperarEmpezados(2);
    const std::vector<modelo::SombraPanel> alSol = Sombras().SombrasAlSol();
    const modelo::CObservador& sol = Doc().escenario().sol;
    const std::vector<modelo::SombraPanel> esperadas =
        modelo::CalcularSombreado(Sombras().geometria(), sol.azimut, sol.elevacion);
    QCOMPARE(alSol.size(), esperadas.size());
    for (std::size_t k = 0; k < esperadas.size(); ++k) {
        QCOMPARE(alSol[k].fraccion, esperadas[k].fraccion);
    }
    compuerta_->Permitir(1);
}

void PruebaInstante::cerrarCalculando_data() {
    QTest::addColumn<int>("permisos"); // given just before the window goes
    QTest::addColumn<bool>("otroPendiente");
    QTest::addColumn<bool>("entregado"); // its reply waiting in the queue
    QTest::newRow("sujeto a medio cálculo") << 1 << false << false;
    QTest::newRow("con otro sol esperando") << 2 << true << false;
    QTest::newRow("respuesta sin recoger") << 1 << false << true;
}

// The window closes while the worker computes, or with its reply still queued: nothing reaches
// the gone window (the sanitizers' build tells), and closing waits for no more than the sun under
// way.
void PruebaInstante::cerrarCalculando() {
    QFETCH(int, permisos);
    QFETCH(bool, otroPendiente);
    QFETCH(bool, entregado);
    Deslizador()->setValue(11 * 60);
    compuerta_->EsperarEmpezados(1);
    if (otroPendiente) {
        Deslizador()->setValue(12 * 60);
    }
    compuerta_->Permitir(permisos);
    if (entregado) {
        compuerta_->EsperarEntregados(1);
    }
    marco_.reset();
    QCoreApplication::processEvents(); // a queued reply, if any, went with the window
    QVERIFY(compuerta_->entregados() <= 1);
    QVERIFY(compuerta_->empezados() <= 2);
}

QTEST_MAIN(PruebaInstante)
#include "test_instante.moc"
