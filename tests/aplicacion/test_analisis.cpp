// The shading in the window, without GL: the "Hora" dock moving the sun, its animation and its
// polar days; the "Sombras" dock against the model, the period computed, cancelled, gone stale
// and forgotten with its scenario; the heat map and its pointer; the picked panel by row; the
// colour values; the exports against "--sombras" and the choice between instant and period; the
// busy cue; the slider on a zone's legal clock; a weather file weighing the period, refused or
// far away.
#include "aplicacion/Aplicacion.h"
#include "aplicacion/ClimaCargado.h"
#include "aplicacion/Comandos.h"
#include "aplicacion/Exportaciones.h"
#include "aplicacion/GraficoMeses.h"
#include "aplicacion/MainFrm.h"
#include "aplicacion/MapaCalor.h"
#include "aplicacion/PanelHora.h"
#include "aplicacion/PanelSombras.h"
#include "aplicacion/SombrasEscenario.h"
#include "aplicacion/TolveaPanelesDoc.h"
#include "aplicacion/VisionCieloEscenario.h"
#include "modelo/clima/MuestrasClima.h"
#include "modelo/energia/FactoresVisionCielo.h"
#include "modelo/energia/MuestrasEnergia.h"
#include "modelo/ficheros/FicheroEscenario.h"
#include "modelo/ficheros/InformeSombras.h"
#include "modelo/sol/Lugar.h"
#include "modelo/sol/Sol.h"
#include "modelo/sombreado/PerdidasSombra.h"
#include "tests/comun/AyudasPrueba.h"

#include "VigiaModales.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QUndoStack>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace {

using Estado = CSombrasEscenario::EstadoPeriodo;
using modelo::FechaHora;
using modelo::TipoPeriodo;

constexpr int kEsperaPeriodo = 60000; // ms: a slow machine under a parallel test run

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no se puede leer)");
}

int Minuto(const FechaHora& h) {
    return h.hora * 60 + h.minuto;
}

QString Fixture(const char* nombre) {
    return QStringLiteral(TOLVEA_FICHEROS_PRUEBA "/") + QLatin1String(nombre);
}

modelo::Lugar LugarDe(double longitud, const char* huso, modelo::ModoHora modo) {
    modelo::Lugar l;
    l.longitud = longitud;
    l.huso = modelo::HusoHorario::Leer(huso).Valor();
    l.modo = modo;
    return l;
}

// An edit of the scenario, and whether a loss computed before it still describes it.
struct Cambio {
    const char* nombre;
    std::function<void(CTolveaPanelesDoc&)> aplicar;
};

} // namespace

Q_DECLARE_METATYPE(TipoPeriodo)

class PruebaAnalisis : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void deslizadorMueveElSol_data();
    void deslizadorMueveElSol();
    void jornadasPolares_data();
    void jornadasPolares();
    void deslizadorCuentaParaGuardar();
    void panelHoraSigueAlDocumento();
    void reproducirAvanzaYPara();
    void reproducirTerminaEnLaPuesta();
    void fraccionesComoElModelo_data();
    void fraccionesComoElModelo();
    void periodoComoElModelo_data();
    void periodoComoElModelo();
    void energiaComoElModelo_data();
    void energiaComoElModelo();
    void cancelarNoDejaResultado_data();
    void cancelarNoDejaResultado();
    void cancelarDuranteLaIrradiacion();
    void cambioDesactualiza_data();
    void cambioDesactualiza();
    void otroEscenarioOlvidaElPeriodo_data();
    void otroEscenarioOlvidaElPeriodo();
    void mapaDeCalor();
    void panelSeleccionado();
    void vertientesPorDondeMiran();
    void valoresDeColor();
    void modosDeColor();
    void exportarSombras_data();
    void exportarSombras();
    void elegirQueSombrasExportar_data();
    void elegirQueSombrasExportar();
    void exportarImagen();
    void indicadorOcupado();
    void indicadorOcupadoAlDeshacer_data();
    void indicadorOcupadoAlDeshacer();
    void deslizadorHoraOficial_data();
    void deslizadorHoraOficial();
    void periodoConClima();
    void periodoConClimaSinLugar();
    void climaRechazadoOAlejado_data();
    void climaRechazadoOAlejado();
    void visionDelCieloEnSegundoPlano();
    void horizonteEnElPeriodo();

private:
    CTolveaPanelesDoc& Doc() const { return *marco_->documento(); }
    const modelo::CEscenario& Escenario() const { return Doc().escenario(); }
    CSombrasEscenario& Sombras() const { return *marco_->sombras(); }
    template <class T> T* Hijo(const QWidget* donde, const char* nombre) const {
        auto* hijo = donde->findChild<T*>(QString::fromLatin1(nombre));
        if (hijo == nullptr) {
            qFatal("no child %s", nombre);
        }
        return hijo;
    }
    QString Texto(const QWidget* donde, const char* nombre) const {
        return Hijo<QLabel>(donde, nombre)->text();
    }
    // The default panels on both slopes at the given moment.
    void Preparar(double latitud, const FechaHora& fecha, const FechaHora& hora);
    // "Calcular" in the dock for that period; waits for the end.
    void CalcularPeriodo(TipoPeriodo tipo, int paso);
    QSlider* Deslizador() const { return Hijo<QSlider>(marco_->panelHora(), "deslizadorHora"); }

    std::unique_ptr<CMainFrame> marco_;
    std::unique_ptr<VigiaModales> vigia_;
    QTemporaryDir carpeta_;
};

void PruebaAnalisis::initTestCase() {
    QCoreApplication::setApplicationName(QStringLiteral("TolveaPaneles"));
    QVERIFY(InstalarTraduccionesQt(*QCoreApplication::instance()));
    QVERIFY(carpeta_.isValid());
}

void PruebaAnalisis::init() {
    vigia_ = std::make_unique<VigiaModales>();
    marco_ = IniciarVentanaPrincipal(QString(), prueba::RelojFijo());
    QTRY_COMPARE(vigia_->vistos, QStringList({"Error Creating RC"})); // no GL here
    vigia_->vistos.clear();
    QVERIFY(marco_->vista() == nullptr);
}

void PruebaAnalisis::cleanup() {
    marco_.reset();
    vigia_.reset();
}

void PruebaAnalisis::Preparar(double latitud, const FechaHora& fecha, const FechaHora& hora) {
    QCOMPARE(Doc().AplicarPaneles(Escenario().Paneles()), modelo::ResultadoDistribucion::Correcta);
    Doc().AplicarFechaHora(latitud, fecha, hora);
    QCOMPARE(Sombras().geometria().NumPaneles(), 216);
    Sombras().EsperarInstante(); // the instant is computed in the background
}

void PruebaAnalisis::CalcularPeriodo(TipoPeriodo tipo, int paso) {
    CPanelSombras* panel = marco_->panelSombras();
    auto* tipos = Hijo<QComboBox>(panel, "tipoPeriodo");
    tipos->setCurrentIndex(tipos->findData(static_cast<int>(tipo)));
    Hijo<QSpinBox>(panel, "pasoMinutos")->setValue(paso);
    QTest::mouseClick(Hijo<QPushButton>(panel, "calcular"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(Sombras().estadoPeriodo() != Estado::Calculando, kEsperaPeriodo);
    QCOMPARE(Sombras().estadoPeriodo(), Estado::Completo);
}

void PruebaAnalisis::deslizadorMueveElSol_data() {
    QTest::addColumn<double>("latitud");
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<int>("minuto");
    QTest::newRow("junio, media mañana") << 40.4 << QDate(2023, 6, 21) << 8 * 60 + 30;
    QTest::newRow("diciembre, tarde") << 40.4 << QDate(2023, 12, 21) << 15 * 60 + 10;
    QTest::newRow("hemisferio sur, junio") << -33.0 << QDate(2024, 6, 21) << 11 * 60 + 59;
    QTest::newRow("sol de medianoche") << 75.0 << QDate(2024, 6, 21) << 1 * 60 + 5;
}

void PruebaAnalisis::deslizadorMueveElSol() {
    QFETCH(double, latitud);
    QFETCH(QDate, fecha);
    QFETCH(int, minuto);

    Preparar(latitud, {fecha.year(), fecha.month(), fecha.day()}, {2000, 1, 1, 12, 0, 0});
    const modelo::CEscena* escena = Escenario().escena.get();
    const std::uint64_t generacion = Escenario().buffers.generacion;
    const modelo::CObservador camara = Escenario().camara;

    Deslizador()->setValue(minuto); // as a drag does, step by step
    Sombras().EsperarInstante();
    const modelo::CEscenario& e = Escenario();
    QCOMPARE(Minuto(e.hora), minuto);
    QCOMPARE(e.hora.segundo, 0);
    QCOMPARE(e.latitud, latitud);
    QCOMPARE(e.fecha.dia, fecha.day());
    // The sun exactly where "Fecha y hora" puts it for that moment.
    const modelo::PosicionSolar sol =
        modelo::PosicionSol(latitud, e.fecha.DiaDelAnio(), minuto / 60.0);
    QCOMPARE(e.sol.azimut, sol.azimut);
    QCOMPARE(e.sol.elevacion, sol.elevacion);
    // Only the sun moved.
    QCOMPARE(e.escena.get(), escena);
    QCOMPARE(e.buffers.generacion, generacion);
    QCOMPARE(e.camara.azimut, camara.azimut);
    QCOMPARE(e.camara.distancia, camara.distancia);
    // The shading followed, and the readouts with it.
    const std::vector<modelo::SombraPanel> esperadas =
        modelo::CalcularSombreado(Sombras().geometria(), sol.azimut, sol.elevacion);
    QCOMPARE(Sombras().sombras().size(), esperadas.size());
    for (std::size_t k = 0; k < esperadas.size(); ++k) {
        QCOMPARE(Sombras().sombras()[k].fraccion, esperadas[k].fraccion);
    }
    const auto totales = modelo::FraccionesSombreadas(Sombras().geometria(), esperadas);
    QCOMPARE(Texto(marco_->panelSombras(), "fraccionTotal"), CPanelSombras::Porcentaje(totales[2]));
    QCOMPARE(Texto(marco_->panelHora(), "hora"), QStringLiteral("%1:%2")
                                                     .arg(minuto / 60, 2, 10, QLatin1Char('0'))
                                                     .arg(minuto % 60, 2, 10, QLatin1Char('0')));
}

void PruebaAnalisis::jornadasPolares_data() {
    QTest::addColumn<double>("latitud");
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<bool>("conSol");
    QTest::addColumn<QString>("nota");
    QTest::newRow("día corriente") << 40.4 << QDate(2023, 3, 22) << true << "Salida ";
    QTest::newRow("sol de medianoche") << 75.0 << QDate(2023, 6, 21) << true << "Sol de medianoche";
    QTest::newRow("noche polar") << 75.0 << QDate(2023, 12, 21) << false << "Noche polar";
    QTest::newRow("polo sur en junio") << -90.0 << QDate(2023, 6, 21) << false << "Noche polar";
}

void PruebaAnalisis::jornadasPolares() {
    QFETCH(double, latitud);
    QFETCH(QDate, fecha);
    QFETCH(bool, conSol);
    QFETCH(QString, nota);

    Doc().AplicarFechaHora(latitud, {fecha.year(), fecha.month(), fecha.day()},
                           {2000, 1, 1, 12, 0, 0});
    CPanelHora* panel = marco_->panelHora();
    QVERIFY2(Texto(panel, "notaJornada").startsWith(nota), qPrintable(Texto(panel, "notaJornada")));
    QCOMPARE(Deslizador()->isEnabled(), conSol);
    QCOMPARE(Hijo<QToolButton>(panel, "reproducir")->isEnabled(), conSol);
    if (!conSol) {
        const FechaHora antes = Escenario().hora;
        panel->Reproducir(true);
        QVERIFY(!panel->Reproduciendo());
        panel->IrAMinuto(600);
        QVERIFY(Escenario().hora == antes);
        return;
    }
    // The ends of the slider are the first and last minutes with the sun up.
    const double dia = Escenario().fecha.DiaDelAnio();
    const int primero = Deslizador()->minimum();
    const int ultimo = Deslizador()->maximum();
    QVERIFY(modelo::PosicionSol(latitud, dia, primero / 60.0).elevacion >= 0.0);
    QVERIFY(modelo::PosicionSol(latitud, dia, ultimo / 60.0).elevacion >= 0.0);
    if (primero > 0) {
        QVERIFY(modelo::PosicionSol(latitud, dia, (primero - 1) / 60.0).elevacion < 0.0);
        QVERIFY(modelo::PosicionSol(latitud, dia, (ultimo + 1) / 60.0).elevacion < 0.0);
    } else {
        QCOMPARE(ultimo, 24 * 60 - 1);
    }
}

void PruebaAnalisis::deslizadorCuentaParaGuardar() {
    Preparar(40.4, {2023, 6, 21}, {2023, 6, 21, 12, 0, 0});
    QCOMPARE(Doc().Guardar(carpeta_.filePath(QStringLiteral("guardado.esc"))),
             modelo::ResultadoFichero::Correcto);
    QVERIFY(!Doc().Modificado());
    Deslizador()->setValue(Deslizador()->value() - 90);
    QVERIFY(Doc().Modificado());
    // Closing asks first; the answer here is Cancel, so the window stays.
    marco_->close();
    QCOMPARE(vigia_->vistos,
             QStringList({"El escenario ha cambiado. ¿Desea guardar los cambios?"}));
    QVERIFY(marco_->isVisible());
}

void PruebaAnalisis::panelHoraSigueAlDocumento() {
    CPanelHora* panel = marco_->panelHora();
    Doc().AplicarFechaHora(40.4, {2023, 12, 21}, {2023, 12, 21, 10, 45, 0});
    QVERIFY2(Texto(panel, "fecha").contains(QStringLiteral("diciembre")),
             qPrintable(Texto(panel, "fecha")));
    QCOMPARE(Deslizador()->value(), 10 * 60 + 45);
    const int inviernoMin = Deslizador()->minimum();
    Doc().AplicarFechaHora(40.4, {2023, 6, 21}, {2023, 6, 21, 10, 45, 0});
    QVERIFY(Deslizador()->minimum() < inviernoMin - 120); // summer mornings are longer
    // Nothing of that was a move of the slider: the time is the one given.
    QCOMPARE(Escenario().hora.minuto, 45);
    QTest::mouseClick(marco_->panelHora(), Qt::LeftButton); // harmless
    Doc().Nuevo();
    const FechaHora ahora = Escenario().fecha;
    QVERIFY(Texto(panel, "fecha").contains(QString::number(ahora.anio)));
}

void PruebaAnalisis::reproducirAvanzaYPara() {
    Preparar(40.4, {2023, 6, 21}, {2023, 6, 21, 9, 0, 0});
    CPanelHora* panel = marco_->panelHora();
    auto* velocidad = Hijo<QComboBox>(panel, "velocidad");
    velocidad->setCurrentIndex(velocidad->findData(15));
    auto* boton = Hijo<QToolButton>(panel, "reproducir");
    QTest::mouseClick(boton, Qt::LeftButton);
    QVERIFY(panel->Reproduciendo());
    QCOMPARE(boton->text(), QStringLiteral("Pausa"));
    QTRY_VERIFY(Minuto(Escenario().hora) >= 9 * 60 + 45);
    QCOMPARE((Minuto(Escenario().hora) - 9 * 60) % 15, 0);
    QTest::mouseClick(boton, Qt::LeftButton);
    QVERIFY(!panel->Reproduciendo());
    QCOMPARE(boton->text(), QStringLiteral("Reproducir"));
    const FechaHora parada = Escenario().hora;
    QTest::qWait(3 * CPanelHora::kIntervaloMs);
    QVERIFY(Escenario().hora == parada);
}

void PruebaAnalisis::reproducirTerminaEnLaPuesta() {
    Preparar(40.4, {2023, 6, 21}, {2023, 6, 21, 12, 0, 0});
    CPanelHora* panel = marco_->panelHora();
    auto* velocidad = Hijo<QComboBox>(panel, "velocidad");
    velocidad->setCurrentIndex(velocidad->findData(60));
    panel->IrAMinuto(panel->ultimoMinuto() - 100);
    panel->Reproducir(true);
    QTRY_VERIFY(!panel->Reproduciendo());
    QCOMPARE(Minuto(Escenario().hora), panel->ultimoMinuto());
    // Played again at sunset, the day starts over at sunrise.
    panel->Reproducir(true);
    QCOMPARE(Minuto(Escenario().hora), panel->primerMinuto());
    panel->Reproducir(false);
}

void PruebaAnalisis::fraccionesComoElModelo_data() {
    QTest::addColumn<QTime>("hora");
    QTest::newRow("mañana de invierno") << QTime(9, 30);
    QTest::newRow("mediodía") << QTime(12, 0);
    QTest::newRow("noche") << QTime(23, 0);
}

// The dock's numbers are --sombras's totals for the same sun.
void PruebaAnalisis::fraccionesComoElModelo() {
    QFETCH(QTime, hora);
    Preparar(40.4, {2009, 12, 21}, {2009, 12, 21, hora.hour(), hora.minute(), 0});
    const modelo::CEscenario& e = Escenario();
    const modelo::CGeometriaSombreado g = e.GeometriaSombreado();
    const std::string csv = modelo::CsvSombreadoInstante(
        e, g, modelo::CalcularSombreado(g, e.sol.azimut, e.sol.elevacion));
    // The rows; the closing comment lines ("# ...") are none.
    QStringList filas = QString::fromStdString(csv).split(QLatin1Char('\n'));
    filas.removeIf([](const QString& fila) { return fila.startsWith(QLatin1Char('#')); });
    const char* nombres[] = {"fraccionDerecha", "fraccionIzquierda", "fraccionTotal"};
    for (int t = 0; t < 3; ++t) {
        const QString columna = filas[filas.size() - 4 + t].split(QLatin1Char(','))[7];
        QCOMPARE(Texto(marco_->panelSombras(), nombres[t]),
                 CPanelSombras::Porcentaje(columna.toDouble()));
    }
    const bool noche = e.sol.elevacion <= 0.0;
    QCOMPARE(Texto(marco_->panelSombras(), "notaSol").isEmpty(), !noche);
}

void PruebaAnalisis::periodoComoElModelo_data() {
    QTest::addColumn<TipoPeriodo>("tipo");
    QTest::addColumn<int>("paso");
    QTest::newRow("día") << TipoPeriodo::Dia << 15;
    QTest::newRow("año, día 15") << TipoPeriodo::AnioDia15 << 30;
}

void PruebaAnalisis::periodoComoElModelo() {
    QFETCH(TipoPeriodo, tipo);
    QFETCH(int, paso);
    Preparar(40.4, {2009, 12, 21}, {2009, 12, 21, 12, 0, 0});
    CalcularPeriodo(tipo, paso);
    const ResultadoPeriodo* r = Sombras().resultado();
    QVERIFY(r != nullptr);
    QVERIFY(!Sombras().Desactualizado());
    const modelo::CEscenario& e = Escenario();
    const modelo::PerdidasSombra esperadas = modelo::CalcularPerdidasSombra(
        e.GeometriaSombreado(), modelo::MuestrasPeriodo({tipo, 2009, 12, 21, paso}, 40.4));
    QCOMPARE(r->perdidas.total.sombreada, esperadas.total.sombreada);
    QCOMPARE(r->perdidas.total.disponible, esperadas.total.disponible);
    QVERIFY(*esperadas.total.Perdida() > 0.0);
    CPanelSombras* panel = marco_->panelSombras();
    QCOMPARE(Texto(panel, "perdidaDerecha"),
             CPanelSombras::Porcentaje(esperadas.vertientes[0].Perdida()));
    QCOMPARE(Texto(panel, "perdidaIzquierda"),
             CPanelSombras::Porcentaje(esperadas.vertientes[1].Perdida()));
    QCOMPARE(Texto(panel, "perdidaTotal"), CPanelSombras::Porcentaje(esperadas.total.Perdida()));
    QVERIFY(!Texto(panel, "estadoPeriodo").contains(QStringLiteral("desactualizado")));
    auto* avance = Hijo<QProgressBar>(panel, "avance");
    QCOMPARE(avance->value(), avance->maximum());
    QVERIFY(Hijo<QPushButton>(panel, "calcular")->isEnabled());
    QVERIFY(!Hijo<QPushButton>(panel, "cancelar")->isEnabled());
}

void PruebaAnalisis::energiaComoElModelo_data() {
    QTest::addColumn<TipoPeriodo>("tipo");
    QTest::addColumn<int>("paso");
    QTest::newRow("día") << TipoPeriodo::Dia << 20;
    QTest::newRow("año, día 15") << TipoPeriodo::AnioDia15 << 60;
}

// The dock's irradiation is the model's for the scenario's settings over the same clear sky: each
// slope's and the total's row, the monthly bars, the colours and the picked panel; the diffuse
// shaded by each panel's view of the sky is said; other settings make it stale, and their undo
// fits it again.
void PruebaAnalisis::energiaComoElModelo() {
    QFETCH(TipoPeriodo, tipo);
    QFETCH(int, paso);
    Preparar(40.4, {2009, 12, 21}, {2009, 12, 21, 12, 0, 0});
    modelo::AjustesEnergia ajustes;
    ajustes.transposicion = modelo::ModeloTransposicion::HayDavies;
    ajustes.iam = modelo::ModeloIam::Ashrae;
    ajustes.parametroIam = 0.05;
    ajustes.albedo = modelo::AlbedoSuelo::Anual(0.3).Valor();
    ajustes.linke = 4.0;
    QCOMPARE(Doc().AplicarAjustesEnergia(ajustes), std::string());
    CalcularPeriodo(tipo, paso);
    const ResultadoPeriodo* r = Sombras().resultado();
    QVERIFY(r != nullptr && r->energia != nullptr);

    modelo::OpcionesIrradiacion opciones = modelo::OpcionesDeAjustes(ajustes);
    opciones.horasPorInstante = paso / 60.0;
    opciones.vision =
        modelo::CalcularFactoresVisionCielo(Escenario().GeometriaSombreado(), Escenario().horizonte)
            .paneles;
    const modelo::IrradiacionPeriodo esperada = modelo::CalcularIrradiacionPeriodo(
        Escenario().GeometriaSombreado(),
        modelo::MuestrasCieloClaro(modelo::MuestrasPeriodo({tipo, 2009, 12, 21, paso}, 40.4), 4.0,
                                   0.0),
        opciones);
    QVERIFY(esperada.total.kwh.Perdida().Total() > 0.0);
    QCOMPARE(r->energia->total.kwh.conSombra.Total(), esperada.total.kwh.conSombra.Total());
    CPanelSombras* panel = marco_->panelSombras();
    const char* filas[] = {"energiaDerecha", "energiaIzquierda", "energiaTotal"};
    const QLocale local;
    for (int t = 0; t < 3; ++t) {
        const modelo::IrradiacionSuperficie& s = t < 2 ? esperada.vertientes[t] : esperada.total;
        const QString texto = Texto(panel, filas[t]);
        QCOMPARE(texto, CPanelSombras::Energia(&s));
        for (const double v :
             {s.kwhM2.sinSombra.Total(), s.kwhM2.conSombra.Total(), s.kwh.conSombra.Total(),
              s.kwh.Perdida().directa, 100.0 * s.kwh.PerdidaRelativaTotal()}) {
            QVERIFY2(texto.contains(local.toString(v, 'f', 2)), qPrintable(texto));
        }
    }
    QVERIFY(Texto(panel, "visionEnergia").contains(QStringLiteral("factor de visión del cielo")));
    auto* grafico = Hijo<CGraficoMeses>(panel, "graficoMeses");
    QVERIFY(grafico->ConValores());
    for (std::size_t m = 0; m < 12; ++m) {
        QCOMPARE(grafico->meses()[m].conSombra.Total(), esperada.meses[m].conSombra.Total());
    }
    QVERIFY(grafico->TextoMes(11).startsWith(QStringLiteral("Diciembre: ")));

    const std::vector<double> colores =
        Sombras().ValoresColor(vista::ModoColor::IrradiacionPeriodo);
    QCOMPARE(colores.size(), esperada.paneles.size());
    for (std::size_t k = 0; k < colores.size(); ++k) {
        QCOMPARE(colores[k], -esperada.paneles[k].kwhM2.conSombra.Total());
    }
    panel->MostrarPanel(7);
    QVERIFY(Texto(panel, "datosPanel")
                .endsWith(QStringLiteral("Irradiación en el periodo: ") +
                          CPanelSombras::EnergiaPanel(&esperada.paneles[7])));

    ajustes.linke = 5.0;
    QCOMPARE(Doc().AplicarAjustesEnergia(ajustes), std::string());
    QVERIFY(Sombras().Desactualizado());
    QVERIFY(Texto(panel, "estadoPeriodo").contains(QStringLiteral("desactualizado")));
    Doc().historial().undo();
    QVERIFY(!Sombras().Desactualizado());
    // Other sky view factors: the result was computed with others.
    Sombras().PonerVisionCielo(std::make_shared<const std::vector<modelo::VisionCielo>>(3));
    QVERIFY(Sombras().Desactualizado());
}

void PruebaAnalisis::cancelarNoDejaResultado_data() {
    QTest::addColumn<bool>("conResultadoAnterior");
    QTest::addColumn<double>("latitudDurante"); // set while the run goes on
    QTest::addColumn<bool>("siguePrevio");      // the earlier result comes back
    QTest::newRow("primer cálculo") << false << 40.4 << false;
    QTest::newRow("tras un resultado que sigue valiendo") << true << 40.4 << true;
    QTest::newRow("tras un resultado que deja de valer") << true << 41.0 << false;
}

// A cancelled run leaves nothing partial; the result from before it comes back while it still
// describes the scenario, and the dock says so.
void PruebaAnalisis::cancelarNoDejaResultado() {
    QFETCH(bool, conResultadoAnterior);
    QFETCH(double, latitudDurante);
    QFETCH(bool, siguePrevio);
    Preparar(40.4, {2009, 12, 21}, {2009, 12, 21, 12, 0, 0});
    CPanelSombras* panel = marco_->panelSombras();
    QString perdidaAntes;
    if (conResultadoAnterior) {
        CalcularPeriodo(TipoPeriodo::Dia, 60);
        perdidaAntes = Texto(panel, "perdidaTotal");
    }
    auto* tipos = Hijo<QComboBox>(panel, "tipoPeriodo");
    tipos->setCurrentIndex(tipos->findData(static_cast<int>(TipoPeriodo::Anio)));
    Hijo<QSpinBox>(panel, "pasoMinutos")->setValue(1); // far too long to end by itself here
    QTest::mouseClick(Hijo<QPushButton>(panel, "calcular"), Qt::LeftButton);
    QCOMPARE(Sombras().estadoPeriodo(), Estado::Calculando);
    QVERIFY(Sombras().resultado() == nullptr); // not shown while the new one runs
    QCOMPARE(Texto(panel, "perdidaTotal"), QStringLiteral("—"));
    QVERIFY(!Hijo<QPushButton>(panel, "calcular")->isEnabled());
    // The window goes on meanwhile: the slider still moves the sun (the day's result does not
    // mind the time).
    Deslizador()->setValue(Deslizador()->value() + 30);
    QCOMPARE(Minuto(Escenario().hora), 12 * 60 + 30);
    if (latitudDurante != Escenario().latitud) {
        QVERIFY(Doc().AplicarFechaHora(latitudDurante, Escenario().fecha, Escenario().hora));
    }

    QTest::mouseClick(Hijo<QPushButton>(panel, "cancelar"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(Sombras().estadoPeriodo(), Estado::Cancelado, kEsperaPeriodo);
    QCOMPARE(Hijo<QProgressBar>(panel, "avance")->value(), 0);
    QVERIFY(Hijo<QPushButton>(panel, "calcular")->isEnabled());
    const auto ficheros = FicherosSombras(Escenario(), Sombras(), "x.csv");
    if (siguePrevio) {
        const ResultadoPeriodo* r = Sombras().resultado();
        QVERIFY(r != nullptr);
        QCOMPARE(r->periodo.tipo, TipoPeriodo::Dia);
        QCOMPARE(r->periodo.pasoMinutos, 60);
        QVERIFY(!Sombras().Desactualizado());
        QCOMPARE(Texto(panel, "perdidaTotal"), perdidaAntes);
        const QString estado = Texto(panel, "estadoPeriodo");
        QVERIFY2(estado.startsWith(QStringLiteral("Cancelado; sigue el resultado anterior. "
                                                  "Pérdida del día ")),
                 qPrintable(estado));
        QVERIFY(Hijo<CMapaCalor>(panel, "mapaCalor")->ConValores());
        // The earlier result is the scenario's period still, and is exported as such, with
        // the light on its planes.
        QCOMPARE(ficheros.size(), std::size_t{4});
        return;
    }
    QVERIFY(Sombras().resultado() == nullptr);
    QCOMPARE(Texto(panel, "estadoPeriodo"), QStringLiteral("Cancelado: sin resultado."));
    for (const char* nombre : {"perdidaDerecha", "perdidaIzquierda", "perdidaTotal"}) {
        QCOMPARE(Texto(panel, nombre), QStringLiteral("—"));
    }
    QVERIFY(!Hijo<CMapaCalor>(panel, "mapaCalor")->ConValores());
    // Nothing partial is exported as a period either: the instant is.
    QCOMPARE(ficheros.size(), std::size_t{1});
    QVERIFY(ficheros[0].second.find("fraccionSombra") != std::string::npos);
}

// The bar's second half is the light on the planes: a cancel then keeps nothing either, neither
// the loss computed in the first half.
void PruebaAnalisis::cancelarDuranteLaIrradiacion() {
    Preparar(40.4, {2009, 12, 21}, {2009, 12, 21, 12, 0, 0});
    CPanelSombras* panel = marco_->panelSombras();
    auto* tipos = Hijo<QComboBox>(panel, "tipoPeriodo");
    tipos->setCurrentIndex(tipos->findData(static_cast<int>(TipoPeriodo::Anio)));
    Hijo<QSpinBox>(panel, "pasoMinutos")->setValue(1);
    QTest::mouseClick(Hijo<QPushButton>(panel, "calcular"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(Sombras().avance() > 0.5, 4 * kEsperaPeriodo);
    QCOMPARE(Sombras().estadoPeriodo(), Estado::Calculando);
    QTest::mouseClick(Hijo<QPushButton>(panel, "cancelar"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(Sombras().estadoPeriodo(), Estado::Cancelado, kEsperaPeriodo);
    QVERIFY(Sombras().resultado() == nullptr);
    QCOMPARE(Texto(panel, "energiaTotal"), QStringLiteral("—"));
    QCOMPARE(Texto(panel, "perdidaTotal"), QStringLiteral("—"));
    QVERIFY(!Hijo<CGraficoMeses>(panel, "graficoMeses")->ConValores());
}

void PruebaAnalisis::cambioDesactualiza_data() {
    QTest::addColumn<TipoPeriodo>("tipo");
    QTest::addColumn<int>("cambio");
    QTest::addColumn<bool>("desactualizado");

    // Each edit by its index in Cambios().
    QTest::newRow("día: otra hora") << TipoPeriodo::Dia << 0 << false;
    QTest::newRow("día: otra latitud") << TipoPeriodo::Dia << 1 << true;
    QTest::newRow("día: otro día") << TipoPeriodo::Dia << 2 << true;
    QTest::newRow("año: otro día del año") << TipoPeriodo::AnioDia15 << 2 << false;
    QTest::newRow("año: otro año") << TipoPeriodo::AnioDia15 << 3 << true;
    QTest::newRow("día: otros paneles") << TipoPeriodo::Dia << 4 << true;
    QTest::newRow("día: otra hora y vuelta") << TipoPeriodo::Dia << 5 << false;
}

void PruebaAnalisis::cambioDesactualiza() {
    QFETCH(TipoPeriodo, tipo);
    QFETCH(int, cambio);
    QFETCH(bool, desactualizado);

    const Cambio cambios[] = {
        {"hora",
         [](CTolveaPanelesDoc& d) {
             d.AplicarFechaHora(40.4, d.escenario().fecha, {2009, 12, 21, 15, 0, 0});
         }},
        {"latitud",
         [](CTolveaPanelesDoc& d) {
             d.AplicarFechaHora(41.0, d.escenario().fecha, d.escenario().hora);
         }},
        {"día",
         [](CTolveaPanelesDoc& d) {
             d.AplicarFechaHora(40.4, {2009, 12, 22}, d.escenario().hora);
         }},
        {"año",
         [](CTolveaPanelesDoc& d) {
             d.AplicarFechaHora(40.4, {2010, 12, 21}, d.escenario().hora);
         }},
        {"paneles",
         [](CTolveaPanelesDoc& d) {
             modelo::DefinicionPaneles p = d.escenario().Paneles();
             p.anchoPanel = 0.8;
             QCOMPARE(d.AplicarPaneles(p), modelo::ResultadoDistribucion::Correcta);
         }},
        {"ida y vuelta",
         [](CTolveaPanelesDoc& d) {
             d.AplicarFechaHora(42.0, d.escenario().fecha, d.escenario().hora);
             d.AplicarFechaHora(40.4, d.escenario().fecha, d.escenario().hora);
         }},
    };
    Preparar(40.4, {2009, 12, 21}, {2009, 12, 21, 12, 0, 0});
    CalcularPeriodo(tipo, 60);
    const QString antes = Texto(marco_->panelSombras(), "perdidaTotal");
    cambios[cambio].aplicar(Doc());
    QCOMPARE(Sombras().Desactualizado(), desactualizado);
    const QString estado = Texto(marco_->panelSombras(), "estadoPeriodo");
    QVERIFY2(estado.contains(QStringLiteral("desactualizado")) == desactualizado,
             qPrintable(estado));
    // The numbers stay, marked, until computed again; a stale result is not exported.
    QCOMPARE(Texto(marco_->panelSombras(), "perdidaTotal"), antes);
    QCOMPARE(FicherosSombras(Escenario(), Sombras(), "x.csv").size(),
             std::size_t{desactualizado ? 1u : 4u});
}

void PruebaAnalisis::otroEscenarioOlvidaElPeriodo_data() {
    QTest::addColumn<bool>("abrir");      // "Abrir" a saved scenario, or "Nuevo"
    QTest::addColumn<bool>("calculando"); // with a run under way
    QTest::newRow("Nuevo") << false << false;
    QTest::newRow("Abrir") << true << false;
    QTest::newRow("Nuevo durante un cálculo") << false << true;
    QTest::newRow("Abrir durante un cálculo") << true << true;
}

// The period belongs to the scenario it was computed for: "Nuevo" and "Abrir" leave no result,
// no colours and no heat map of the one before, and a run under way never lands.
void PruebaAnalisis::otroEscenarioOlvidaElPeriodo() {
    QFETCH(bool, abrir);
    QFETCH(bool, calculando);
    Preparar(40.4, {2009, 12, 21}, {2009, 12, 21, 12, 0, 0});
    const QString fichero = carpeta_.filePath(QStringLiteral("olvidar.esc"));
    QCOMPARE(Doc().Guardar(fichero), modelo::ResultadoFichero::Correcto);
    CalcularPeriodo(TipoPeriodo::Dia, 60);
    CPanelSombras* panel = marco_->panelSombras();
    auto* mapa = Hijo<CMapaCalor>(panel, "mapaCalor");
    QVERIFY(mapa->ConValores());
    if (calculando) {
        Sombras().CalcularPeriodo(TipoPeriodo::Anio, 1);
        QCOMPARE(Sombras().estadoPeriodo(), Estado::Calculando);
    }
    if (abrir) {
        // The very file the result was computed from: still another scenario's result.
        QVERIFY(marco_->comandos()->AbrirFichero(fichero));
    } else {
        Doc().Nuevo();
    }
    const auto olvidado = [&] {
        QCOMPARE(Sombras().estadoPeriodo(), Estado::SinCalcular);
        QVERIFY(Sombras().resultado() == nullptr);
        QVERIFY(!Sombras().Desactualizado());
        QCOMPARE(Texto(panel, "estadoPeriodo"), QStringLiteral("Sin calcular."));
        for (const char* nombre : {"perdidaDerecha", "perdidaIzquierda", "perdidaTotal"}) {
            QCOMPARE(Texto(panel, nombre), QStringLiteral("—"));
        }
        QVERIFY(!mapa->ConValores());
        for (const double v : Sombras().ValoresColor(vista::ModoColor::PerdidaPeriodo)) {
            QVERIFY(std::isnan(v));
        }
        QCOMPARE(FicherosSombras(Escenario(), Sombras(), "x.csv").size(), std::size_t{1});
        QVERIFY(Hijo<QPushButton>(panel, "calcular")->isEnabled());
        QVERIFY(!Hijo<QPushButton>(panel, "cancelar")->isEnabled());
    };
    olvidado();
    // Whatever the stopped run had queued before it was joined changes nothing.
    QCoreApplication::processEvents();
    olvidado();
}

// The month × hour table in the view's own colours, stretched over the table's values, and the
// value of the cell under the pointer.
void PruebaAnalisis::mapaDeCalor() {
    Preparar(40.4, {2009, 12, 21}, {2009, 12, 21, 12, 0, 0});
    CalcularPeriodo(TipoPeriodo::AnioDia15, 60);
    auto* mapa = Hijo<CMapaCalor>(marco_->panelSombras(), "mapaCalor");
    const modelo::PerdidasSombra& p = Sombras().resultado()->perdidas;
    std::vector<double> valores;
    std::optional<CMapaCalor::Celda> llena;
    std::optional<CMapaCalor::Celda> vacia;
    for (int m = 0; m < modelo::kMesesTabla; ++m) {
        for (int h = 0; h < modelo::kHorasTabla; ++h) {
            QCOMPARE(mapa->tabla()[m][h], p.tabla[m][h].Perdida());
            if (const std::optional<double> v = p.tabla[m][h].Perdida()) {
                valores.push_back(*v);
                if (m == 5 && h == 10) {
                    llena = CMapaCalor::Celda{m, h};
                }
            } else if (m == 5 && h == 2) {
                vacia = CMapaCalor::Celda{m, h};
            }
        }
    }
    QVERIFY(llena && vacia); // June, mid-morning and the night
    const vista::RangoEscala rango = vista::RangoDeValores(valores);
    QCOMPARE(mapa->rango(), rango);
    // A winter year of rows shading each other loses well below 100 % at its worst hour.
    QVERIFY(rango.maximo < 0.9);

    // Each filled cell in the scale's colour for its value.
    mapa->resize(24 * 12 + 100, 12 * 10 + 20);
    const QImage imagen = mapa->grab().toImage();
    const qreal escala = imagen.devicePixelRatio();
    for (int m = 0; m < modelo::kMesesTabla; ++m) {
        for (int h = 0; h < modelo::kHorasTabla; ++h) {
            const QPointF centro = mapa->RectanguloDe({m, h}).center();
            QCOMPARE(mapa->CeldaEn(centro), std::optional<CMapaCalor::Celda>({m, h}));
            const std::optional<double>& v = mapa->tabla()[m][h];
            if (!v) {
                continue;
            }
            const QColor leido = imagen.pixelColor((centro * escala).toPoint());
            const QColor esperado = CMapaCalor::ColorDe(*v, rango);
            // Within the rounding of sixteen bits a channel to eight.
            QVERIFY2(std::abs(leido.red() - esperado.red()) <= 1 &&
                         std::abs(leido.green() - esperado.green()) <= 1 &&
                         std::abs(leido.blue() - esperado.blue()) <= 1,
                     qPrintable(QStringLiteral("%1 %2: %3 en lugar de %4")
                                    .arg(m)
                                    .arg(h)
                                    .arg(leido.name(), esperado.name())));
        }
    }
    QVERIFY(!mapa->CeldaEn(QPointF(2.0, 2.0))); // over the month labels

    // The pointer: a help event over a cell shows its value; moving to another cell while it
    // shows follows it; away from the cells, what the table is.
    const QPoint sobreLlena = mapa->RectanguloDe(*llena).center().toPoint();
    QHelpEvent ayuda(QEvent::ToolTip, sobreLlena, mapa->mapToGlobal(sobreLlena));
    QApplication::sendEvent(mapa, &ayuda);
    QTRY_VERIFY(QToolTip::isVisible());
    const QString esperado = QStringLiteral("Junio, de 10:00 a 11:00: %1 %")
                                 .arg(QLocale().toString(100.0 * *mapa->tabla()[5][10], 'f', 2));
    QCOMPARE(mapa->TextoCelda(*llena), esperado);
    QCOMPARE(QToolTip::text(), esperado);
    // The move sent to the map itself, not through the platform's cursor as QTest::mouseMove
    // does: on a loaded machine that path lost the tip in about a third of the runs.
    const QPoint sobreVacia = mapa->RectanguloDe(*vacia).center().toPoint();
    QMouseEvent movimiento(QEvent::MouseMove, QPointF(sobreVacia),
                           QPointF(mapa->mapToGlobal(sobreVacia)), Qt::NoButton, Qt::NoButton,
                           Qt::NoModifier);
    QApplication::sendEvent(mapa, &movimiento);
    QTRY_COMPARE(QToolTip::text(),
                 QStringLiteral("Junio, de 02:00 a 03:00: sin luz directa en el periodo"));
    const QPoint fuera(2, 2);
    QHelpEvent lejos(QEvent::ToolTip, fuera, mapa->mapToGlobal(fuera));
    QApplication::sendEvent(mapa, &lejos);
    QTRY_VERIFY(QToolTip::text().startsWith(QStringLiteral("Pérdida por sombras por mes")));
    QToolTip::hideText();
}

void PruebaAnalisis::panelSeleccionado() {
    Preparar(40.4, {2009, 12, 21}, {2009, 12, 21, 9, 30, 0});
    CPanelSombras* panel = marco_->panelSombras();
    QVERIFY(Texto(panel, "datosPanel").startsWith(QStringLiteral("Ninguno")));
    const int derecha = Sombras().geometria().numPanelesDerecha;
    panel->MostrarPanel(derecha + 3);
    QString texto = Texto(panel, "datosPanel");
    // The default rows hold four panels each: the fourth of the first row.
    QVERIFY2(texto.startsWith(
                 QStringLiteral("Vertiente Izquierda (oeste, azimut 90°), fila 1, número 4 en "
                                "la fila (índice 3)\n")),
             qPrintable(texto));
    QVERIFY(texto.contains(CPanelSombras::Porcentaje(Sombras().sombras()[derecha + 3].fraccion)));
    QVERIFY(texto.endsWith(QStringLiteral("periodo: —")));

    CalcularPeriodo(TipoPeriodo::Dia, 60);
    panel->MostrarPanel(5);
    texto = Texto(panel, "datosPanel");
    QVERIFY2(texto.startsWith(
                 QStringLiteral("Vertiente Derecha (este, azimut −90°), fila 2, número 2 en la "
                                "fila (índice 5)\n")),
             qPrintable(texto));
    // The loss, then the panel's irradiation on its plane over the same period.
    QVERIFY2(texto.contains(QStringLiteral("\nPérdida en el periodo: %1\n")
                                .arg(CPanelSombras::Porcentaje(
                                    Sombras().resultado()->perdidas.paneles[5].Perdida()))),
             qPrintable(texto));
    QVERIFY2(
        texto.endsWith(QStringLiteral("\nIrradiación en el periodo: ") +
                       CPanelSombras::EnergiaPanel(&Sombras().resultado()->energia->paneles[5])),
        qPrintable(texto));
    // A click beside every panel, and a new scene, leave nothing picked.
    panel->MostrarPanel(-1);
    QCOMPARE(panel->panel(), -1);
    panel->MostrarPanel(7);
    modelo::DefinicionPaneles otros = Escenario().Paneles();
    otros.anchoPanel = 0.7;
    QCOMPARE(Doc().AplicarPaneles(otros), modelo::ResultadoDistribucion::Correcta);
    QCOMPARE(panel->panel(), -1);
    // The old result is not this scene's: no panel takes its numbers.
    QVERIFY(!Sombras().PerdidaPanel(5));
    panel->MostrarPanel(100000);
    QCOMPARE(panel->panel(), -1);
}

// Every row of the dock and the picked panel name the slopes by where the hall makes them face,
// and follow "Nave"; the southern hemisphere names them alike.
void PruebaAnalisis::vertientesPorDondeMiran() {
    Preparar(-33.9, {2009, 12, 21}, {2009, 12, 21, 11, 0, 0});
    CPanelSombras* panel = marco_->panelSombras();
    const auto rotulos = [this, panel] {
        QStringList textos;
        for (const char* nombre : {"fraccionDerecha", "perdidaIzquierda", "irradiacionDerecha"}) {
            auto* valor = Hijo<QLabel>(panel, nombre);
            auto* forma = static_cast<QFormLayout*>(valor->parentWidget()->layout());
            textos << qobject_cast<QLabel*>(forma->labelForField(valor))->text();
        }
        return textos;
    };
    QCOMPARE(rotulos(), (QStringList{QStringLiteral("Vertiente Derecha (este, azimut −90°)"),
                                     QStringLiteral("Vertiente Izquierda (oeste, azimut 90°)"),
                                     QStringLiteral("Directa perdida, Vertiente Derecha (este, "
                                                    "azimut −90°)")}));
    modelo::CNave nave = Escenario().nave;
    nave.orientacion = 45.0;
    QCOMPARE(Doc().AplicarNave(nave), modelo::ResultadoDistribucion::Correcta);
    QCOMPARE(rotulos(), (QStringList{QStringLiteral("Vertiente Derecha (sureste, azimut −45°)"),
                                     QStringLiteral("Vertiente Izquierda (noroeste, azimut 135°)"),
                                     QStringLiteral("Directa perdida, Vertiente Derecha (sureste, "
                                                    "azimut −45°)")}));
    panel->MostrarPanel(0);
    QVERIFY2(Texto(panel, "datosPanel")
                 .startsWith(QStringLiteral("Vertiente Derecha (sureste, azimut −45°), fila 1")),
             qPrintable(Texto(panel, "datosPanel")));
}

void PruebaAnalisis::valoresDeColor() {
    Preparar(40.4, {2009, 12, 21}, {2009, 12, 21, 9, 30, 0});
    const auto& s = Sombras().sombras();
    const std::vector<double> fraccion = Sombras().ValoresColor(vista::ModoColor::FraccionInstante);
    QCOMPARE(fraccion.size(), s.size());
    for (std::size_t k = 0; k < s.size(); ++k) {
        QCOMPARE(fraccion[k], s[k].fraccion);
    }
    for (const double v : Sombras().ValoresColor(vista::ModoColor::PerdidaPeriodo)) {
        QVERIFY(std::isnan(v)); // nothing computed yet
    }
    // The sun in the north: every panel turned away, no colour of a fraction.
    Doc().AplicarFechaHora(40.4, {2009, 6, 21}, {2009, 6, 21, 5, 0, 0});
    Sombras().EsperarInstante();
    for (const double v : Sombras().ValoresColor(vista::ModoColor::FraccionInstante)) {
        QVERIFY(std::isnan(v));
    }
    CalcularPeriodo(TipoPeriodo::Dia, 30);
    const std::vector<double> perdida = Sombras().ValoresColor(vista::ModoColor::PerdidaPeriodo);
    for (std::size_t k = 0; k < perdida.size(); ++k) {
        QCOMPARE(perdida[k], *Sombras().resultado()->perdidas.paneles[k].Perdida());
    }
}

void PruebaAnalisis::modosDeColor() {
    QAction* sombras = marco_->findChild<QAction*>(QStringLiteral("accionColorSombras"));
    QAction* fraccion = marco_->findChild<QAction*>(QStringLiteral("accionColorFraccion"));
    QAction* perdida = marco_->findChild<QAction*>(QStringLiteral("accionColorPerdida"));
    QAction* mapa = marco_->findChild<QAction*>(QStringLiteral("accionMapaColor"));
    QVERIFY(sombras && fraccion && perdida && mapa);
    QCOMPARE(marco_->modoColor(), vista::ModoColor::Sombras);
    QVERIFY(sombras->isChecked());
    QVERIFY(!mapa->isChecked());
    perdida->trigger();
    QCOMPARE(marco_->modoColor(), vista::ModoColor::PerdidaPeriodo);
    QVERIFY(!sombras->isChecked());
    QVERIFY(mapa->isChecked());
    mapa->trigger(); // off: back to the shadows
    QCOMPARE(marco_->modoColor(), vista::ModoColor::Sombras);
    QVERIFY(sombras->isChecked());
    mapa->trigger();
    QCOMPARE(marco_->modoColor(), vista::ModoColor::FraccionInstante);
    QVERIFY(fraccion->isChecked());
    // Without GL there is no picture to export or frame; nothing breaks when asked.
    QVERIFY(!marco_->findChild<QAction*>(QStringLiteral("accionExportarImagen"))->isEnabled());
    QVERIFY(!marco_->findChild<QAction*>(QStringLiteral("accionAjustarVista"))->isEnabled());
    QVERIFY(!marco_->exportaciones()->ExportarImagen(carpeta_.filePath(QStringLiteral("v.png"))));
    QVERIFY(!QFile::exists(carpeta_.filePath(QStringLiteral("v.png"))));
}

void PruebaAnalisis::exportarSombras_data() {
    QTest::addColumn<bool>("periodo");
    QTest::addColumn<TipoPeriodo>("tipo");
    QTest::addColumn<int>("paso");
    QTest::addColumn<QString>("nombrePeriodo"); // as --periodo takes it
    QTest::newRow("instante") << false << TipoPeriodo::Dia << 15 << "";
    QTest::newRow("día") << true << TipoPeriodo::Dia << 15 << "dia";
    QTest::newRow("año, día 15") << true << TipoPeriodo::AnioDia15 << 60 << "anio-dia-15";
}

// The same bytes as the model functions that --sombras uses, and as the program itself writes.
void PruebaAnalisis::exportarSombras() {
    QFETCH(bool, periodo);
    QFETCH(TipoPeriodo, tipo);
    QFETCH(int, paso);
    QFETCH(QString, nombrePeriodo);

    Preparar(37.25, {2011, 2, 3}, {2011, 2, 3, 10, 20, 0});
    const QString escenario = carpeta_.filePath(QStringLiteral("exportado.esc"));
    QCOMPARE(Doc().Guardar(escenario), modelo::ResultadoFichero::Correcto);
    // Opened, so that the sun is the file's, as --sombras reads it.
    QVERIFY(marco_->comandos()->AbrirFichero(escenario));
    if (periodo) {
        CalcularPeriodo(tipo, paso);
    }
    const QString salida = carpeta_.filePath(QStringLiteral("ventana.csv"));
    QFile::remove(salida);
    QFile::remove(carpeta_.filePath(QStringLiteral("ventana-tabla.csv")));
    QVERIFY(marco_->exportaciones()->ExportarSombras(salida));
    QVERIFY(marco_->statusBar()->currentMessage().contains(QStringLiteral("ventana.csv")));

    modelo::CEscenario leido(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    QCOMPARE(modelo::AbrirEscenario(leido, escenario.toStdString()),
             modelo::ResultadoFichero::Correcto);
    const modelo::CGeometriaSombreado g = leido.GeometriaSombreado();
    if (!periodo) {
        QCOMPARE(
            Leer(salida),
            QByteArray::fromStdString(modelo::CsvSombreadoInstante(
                leido, g, modelo::CalcularSombreado(g, leido.sol.azimut, leido.sol.elevacion))));
        QVERIFY(!QFile::exists(carpeta_.filePath(QStringLiteral("ventana-tabla.csv"))));
    } else {
        const modelo::PerdidasSombra p = modelo::CalcularPerdidasSombra(
            g, modelo::MuestrasPeriodo({tipo, 2011, 2, 3, paso}, leido.latitud));
        QCOMPARE(Leer(salida), QByteArray::fromStdString(modelo::CsvPerdidasPaneles(leido, g, p)));
        QCOMPARE(Leer(carpeta_.filePath(QStringLiteral("ventana-tabla.csv"))),
                 QByteArray::fromStdString(modelo::CsvTablaPerdidas(p)));
    }

    if (!QFile::exists(QStringLiteral(TOLVEA_PROGRAMA))) {
        QSKIP("the program is not built");
    }
    const QString salidaPrograma = carpeta_.filePath(QStringLiteral("programa.csv"));
    QStringList argumentos{"--sombras", "--escenario", escenario, "--salida", salidaPrograma};
    if (periodo) {
        argumentos << "--periodo" << nombrePeriodo << "--paso" << QString::number(paso) << "--fecha"
                   << QStringLiteral("2011-02-03");
    }
    QProcess programa;
    programa.start(QStringLiteral(TOLVEA_PROGRAMA), argumentos);
    QVERIFY(programa.waitForFinished(kEsperaPeriodo));
    QCOMPARE(programa.exitCode(), 0);
    QCOMPARE(Leer(salida), Leer(salidaPrograma));
    if (periodo) {
        QCOMPARE(Leer(carpeta_.filePath(QStringLiteral("ventana-tabla.csv"))),
                 Leer(carpeta_.filePath(QStringLiteral("programa-tabla.csv"))));
        // The light on the planes: the dock's computation is the command line's.
        for (const char* sufijo : {"-energia.csv", "-energia-meses.csv"}) {
            QCOMPARE(Leer(carpeta_.filePath(QStringLiteral("ventana") + QLatin1String(sufijo))),
                     Leer(carpeta_.filePath(QStringLiteral("programa") + QLatin1String(sufijo))));
        }
    }
}

void PruebaAnalisis::elegirQueSombrasExportar_data() {
    QTest::addColumn<bool>("periodo");       // a period computed first
    QTest::addColumn<bool>("desactualizar"); // and then gone stale
    QTest::addColumn<QString>("boton");      // the answer to the question; empty: cancel
    QTest::addColumn<bool>("pregunta");      // whether it is asked
    // Files written: 0 none, 1 the instant, 4 the period (loss, table, irradiation, its months).
    QTest::addColumn<int>("escritos");
    QTest::newRow("sin periodo, el instante sin preguntar") << false << false << "" << false << 1;
    QTest::newRow("con periodo, el instante") << true << false << "exportarInstante" << true << 1;
    QTest::newRow("con periodo, el periodo") << true << false << "exportarPeriodo" << true << 4;
    QTest::newRow("con periodo, cancelado") << true << false << "" << true << 0;
    QTest::newRow("periodo desactualizado, el instante sin preguntar")
        << true << true << "" << false << 1;
}

// "Exportar sombras..." asks for the instant or the period when both can be written, and writes
// the one chosen; with only the instant valid it asks nothing.
void PruebaAnalisis::elegirQueSombrasExportar() {
    QFETCH(bool, periodo);
    QFETCH(bool, desactualizar);
    QFETCH(QString, boton);
    QFETCH(bool, pregunta);
    QFETCH(int, escritos);

    Preparar(40.4, {2009, 12, 21}, {2009, 12, 21, 10, 0, 0});
    if (periodo) {
        CalcularPeriodo(TipoPeriodo::Dia, 60);
    }
    if (desactualizar) {
        QVERIFY(Doc().AplicarFechaHora(41.0, Escenario().fecha, Escenario().hora));
    }
    const QString salida = carpeta_.filePath(QStringLiteral("elegido.csv"));
    const QString tabla = carpeta_.filePath(QStringLiteral("elegido-tabla.csv"));
    QFile::remove(salida);
    QFile::remove(tabla);

    vigia_.reset(); // the question and the file dialog are answered here
    QStringList preguntas;
    int dialogosFichero = 0;
    QTimer responder;
    connect(&responder, &QTimer::timeout, [&] {
        QWidget* activo = QApplication::activeModalWidget();
        if (auto* caja = qobject_cast<QMessageBox*>(activo)) {
            preguntas << caja->text();
            QVERIFY(caja->findChild<QPushButton*>(QStringLiteral("exportarInstante")));
            QVERIFY(caja->findChild<QPushButton*>(QStringLiteral("exportarPeriodo")));
            if (boton.isEmpty()) {
                caja->reject();
            } else {
                caja->findChild<QPushButton*>(boton)->click();
            }
        } else if (auto* dialogo = qobject_cast<QFileDialog*>(activo)) {
            ++dialogosFichero;
            // As typed: the folder, then the name in its box (selectFile leaves a box with the
            // focus alone).
            dialogo->setDirectory(carpeta_.path());
            auto* nombre = dialogo->findChild<QLineEdit*>();
            QVERIFY(nombre != nullptr);
            nombre->setText(QStringLiteral("elegido.csv"));
            static_cast<QDialog*>(dialogo)->accept(); // its own accept, as its button does
        }
    });
    responder.start(10);
    marco_->findChild<QAction*>(QStringLiteral("accionExportarSombras"))->trigger();
    responder.stop();

    QCOMPARE(preguntas, pregunta ? QStringList{"¿Qué sombras desea exportar?"} : QStringList{});
    QCOMPARE(dialogosFichero, escritos > 0 ? 1 : 0);
    QCOMPARE(QFile::exists(salida), escritos > 0);
    QCOMPARE(QFile::exists(tabla), escritos == 4);
    if (escritos == 0) {
        return;
    }
    const auto esperados =
        FicherosSombras(Escenario(), Sombras(), salida.toStdString(),
                        escritos == 4 ? SombrasExportadas::Periodo : SombrasExportadas::Instante);
    QCOMPARE(esperados.size(), std::size_t(escritos));
    QCOMPARE(Leer(salida), QByteArray::fromStdString(esperados[0].second));
    QCOMPARE(Leer(salida).startsWith("vertiente,indice,posicionX,posicionY,centroX,centroY,"
                                     "centroZ,fraccionSombra,"),
             escritos == 1);
    if (escritos == 4) {
        QCOMPARE(Leer(tabla), QByteArray::fromStdString(esperados[1].second));
        QCOMPARE(Leer(carpeta_.filePath(QStringLiteral("elegido-energia-meses.csv"))),
                 QByteArray::fromStdString(esperados[3].second));
    }
}

void PruebaAnalisis::exportarImagen() {
    QImage imagen(321, 123, QImage::Format_RGB32);
    imagen.fill(QColor(10, 200, 30));
    const QString ruta = carpeta_.filePath(QStringLiteral("imagen.png"));
    QVERIFY(EscribirPng(imagen, ruta));
    const QImage leida(ruta);
    QCOMPARE(leida.size(), imagen.size());
    QCOMPARE(leida.pixelColor(5, 5), QColor(10, 200, 30));
    // Nothing to write, or nowhere to write it: refused, the old file intact.
    QVERIFY(!EscribirPng(QImage(), ruta));
    QVERIFY(!EscribirPng(imagen, carpeta_.path()));
    QVERIFY(!EscribirPng(imagen, carpeta_.filePath(QStringLiteral("no/existe.png"))));
    QCOMPARE(QImage(ruta).size(), imagen.size());
}

// A rebuild runs with the wait cursor and the status line up; both go once it is done.
void PruebaAnalisis::indicadorOcupado() {
    QStringList mensajes;
    QList<bool> cursores;
    connect(&Doc(), &CTolveaPanelesDoc::Cambiado, this, [&] {
        mensajes << marco_->statusBar()->currentMessage();
        const QCursor* cursor = QGuiApplication::overrideCursor();
        cursores << (cursor != nullptr && cursor->shape() == Qt::WaitCursor);
    });
    vigia_.reset(); // it would refuse the dialog
    QTimer aceptar; // the "Paneles" dialog, accepted as it comes
    connect(&aceptar, &QTimer::timeout, [] {
        if (auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialogo->accept();
        }
    });
    aceptar.start(10);
    QAction* paneles = marco_->findChild<QAction*>(QStringLiteral("accionPaneles"));
    paneles->trigger();
    QCOMPARE(mensajes, QStringList({"Reconstruyendo la escena…"}));
    QCOMPARE(cursores, QList<bool>({true}));
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QVERIFY(marco_->statusBar()->currentMessage().isEmpty());
}

void PruebaAnalisis::indicadorOcupadoAlDeshacer_data() {
    QTest::addColumn<bool>("escena"); // the step rebuilds the scene
    QTest::newRow("Paneles") << true;
    QTest::newRow("Fecha y hora") << false;
}

// Undoing and redoing a step that rebuilds the scene shows the busy cue as the edit did; a move of
// the sun, which rebuilds nothing, shows none. Each takes one step.
void PruebaAnalisis::indicadorOcupadoAlDeshacer() {
    QFETCH(bool, escena);
    if (escena) {
        QCOMPARE(Doc().AplicarPaneles(Escenario().Paneles()),
                 modelo::ResultadoDistribucion::Correcta);
    } else {
        QVERIFY(Doc().AplicarFechaHora(40.4, {2009, 12, 21}, {2009, 12, 21, 9, 30, 0}));
    }
    QStringList mensajes;
    connect(&Doc(), &CTolveaPanelesDoc::Cambiado, this, [&] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        mensajes << (cursor != nullptr && cursor->shape() == Qt::WaitCursor
                         ? marco_->statusBar()->currentMessage()
                         : QStringLiteral("(sin aviso)"));
    });
    const QString aviso =
        escena ? QStringLiteral("Reconstruyendo la escena…") : QStringLiteral("(sin aviso)");
    QUndoStack& historial = Doc().historial();
    QCOMPARE(historial.index(), 1);
    marco_->findChild<QAction*>(QStringLiteral("accionDeshacer"))->trigger();
    QCOMPARE(historial.index(), 0);
    marco_->findChild<QAction*>(QStringLiteral("accionRehacer"))->trigger();
    QCOMPARE(historial.index(), 1);
    QCOMPARE(mensajes, QStringList({aviso, aviso}));
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QVERIFY(marco_->statusBar()->currentMessage().isEmpty());
}

void PruebaAnalisis::deslizadorHoraOficial_data() {
    QTest::addColumn<double>("latitud");
    QTest::addColumn<double>("longitud");
    QTest::addColumn<QString>("huso");
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<int>("salidaDespuesDe"); // a minute of the legal clock the sunrise is after
    QTest::newRow("Madrid en verano")
        << 40.4 << -3.7 << "Europe/Madrid" << QDate(2023, 6, 21) << 6 * 60 + 30;
    QTest::newRow("Sídney en invierno austral")
        << -33.87 << 151.21 << "Australia/Sydney" << QDate(2023, 6, 21) << 6 * 60 + 45;
    QTest::newRow("media hora de desfase")
        << 28.6 << 77.2 << "UTC+05:30" << QDate(2023, 12, 21) << 6 * 60 + 50;
}

// On the legal clock the slider runs from the zone's sunrise to its sunset, and each step is
// the moment "Fecha y hora" would give, the place kept.
void PruebaAnalisis::deslizadorHoraOficial() {
    QFETCH(double, latitud);
    QFETCH(double, longitud);
    QFETCH(QString, huso);
    QFETCH(QDate, fecha);
    QFETCH(int, salidaDespuesDe);
    if (!huso.startsWith(QLatin1String("UTC")) && modelo::NombresHusos().empty()) {
        QSKIP("no tz database on this machine");
    }
    const modelo::Lugar lugar =
        LugarDe(longitud, huso.toLatin1().constData(), modelo::ModoHora::Oficial);
    const FechaHora dia{fecha.year(), fecha.month(), fecha.day()};
    QCOMPARE(Doc().AplicarMomento(latitud, dia, {2000, 1, 1, 12, 0, 0}, lugar,
                                  modelo::Ocurrencia::Primera),
             std::string());

    const auto orto = modelo::OrtoYOcaso(latitud, dia, lugar);
    QVERIFY(orto && orto->salida && orto->puesta);
    const auto segundos = [](const FechaHora& f) {
        return f.hora * 3600 + f.minuto * 60 + f.segundo;
    };
    QCOMPARE(Deslizador()->minimum(), (segundos(*orto->salida) + 59) / 60);
    QCOMPARE(Deslizador()->maximum(), segundos(*orto->puesta) / 60);
    // The zone's clock, not the sun's: solar time would rise hours earlier in Madrid's summer.
    QVERIFY2(Deslizador()->minimum() > salidaDespuesDe,
             qPrintable(QString::number(Deslizador()->minimum())));
    QVERIFY(Texto(marco_->panelHora(), "fecha").contains(huso));

    const int minuto = (Deslizador()->minimum() + Deslizador()->maximum()) / 2;
    Deslizador()->setValue(minuto);
    const modelo::CEscenario& e = Escenario();
    QCOMPARE(Minuto(e.hora), minuto);
    QVERIFY(e.lugar == lugar);
    const auto sol = modelo::SolDelMomento(latitud, modelo::MomentoDe(e.fecha, e.hora), lugar);
    QVERIFY(sol);
    QCOMPARE(e.sol.azimut, sol->azimut);
    QCOMPARE(e.sol.elevacion, sol->elevacion);
    QVERIFY(e.sol.elevacion > 0.0);
}

// The period over the file's hours, weighted by its beam with the sun at the scenario's place,
// against the model's own computation; the lost beam in the dock and in the export.
void PruebaAnalisis::periodoConClima() {
    Preparar(40.4, {2023, 12, 21}, {2023, 12, 21, 12, 0, 0});
    modelo::Lugar lugar = LugarDe(-3.7, "UTC+01:00", modelo::ModoHora::Solar);
    lugar.elevacion = 650.0;
    QCOMPARE(Doc().AplicarMomento(40.4, Escenario().fecha, Escenario().hora, lugar,
                                  modelo::Ocurrencia::Primera),
             std::string());
    CPanelSombras* panel = marco_->panelSombras();
    QCOMPARE(Texto(panel, "clima"), QStringLiteral("Clima: (cielo despejado)"));
    QVERIFY(!Hijo<QPushButton>(panel, "quitarClima")->isEnabled());

    const QString ruta = Fixture("clima_madrid.epw");
    QVERIFY(panel->ElegirClima(ruta));
    QCOMPARE(vigia_->vistos, QStringList()); // the file's place is the scenario's
    QCOMPARE(Texto(panel, "clima"), QStringLiteral("Clima: clima_madrid.epw"));
    QVERIFY(Hijo<QPushButton>(panel, "quitarClima")->isEnabled());
    QVERIFY(!Hijo<QComboBox>(panel, "tipoPeriodo")->isEnabled());
    QTest::mouseClick(Hijo<QPushButton>(panel, "calcular"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(Sombras().estadoPeriodo() != Estado::Calculando, kEsperaPeriodo);
    QCOMPARE(Sombras().estadoPeriodo(), Estado::Completo);

    const auto datos = modelo::AbrirClima(ruta.toStdString());
    QVERIFY(datos);
    const modelo::CGeometriaSombreado& g = Sombras().geometria();
    const modelo::PerdidasSombra p = modelo::CalcularPerdidasSombra(
        g, modelo::MuestrasClima(*datos, modelo::CondicionesDeLugar(40.4, lugar)));
    const modelo::IrradiacionPerdida e =
        modelo::CalcularIrradiacionPerdida(p, g, modelo::kHorasPorRegistroClima);
    QVERIFY(e.total.kwh > 0.0); // winter rows shade each other
    QCOMPARE(p.instantes, datos->registros.size());
    QCOMPARE(Texto(panel, "perdidaTotal"), CPanelSombras::Porcentaje(p.total.Perdida()));
    QCOMPARE(Texto(panel, "irradiacionDerecha"), CPanelSombras::Irradiacion(&e.vertientes[0]));
    QCOMPARE(Texto(panel, "irradiacionIzquierda"), CPanelSombras::Irradiacion(&e.vertientes[1]));
    QCOMPARE(Texto(panel, "irradiacionTotal"), CPanelSombras::Irradiacion(&e.total));
    QVERIFY2(Texto(panel, "estadoPeriodo").contains(QStringLiteral("clima_madrid.epw")),
             qPrintable(Texto(panel, "estadoPeriodo")));
    panel->MostrarPanel(0);
    QVERIFY2(Texto(panel, "datosPanel").contains(CPanelSombras::Irradiacion(&e.paneles[0])),
             qPrintable(Texto(panel, "datosPanel")));

    const auto ficheros =
        FicherosSombras(Escenario(), Sombras(), carpeta_.filePath("clima.csv").toStdString());
    QCOMPARE(ficheros.size(), std::size_t{4});
    QCOMPARE(ficheros[0].second, modelo::CsvPerdidasPanelesConClima(Escenario(), g, p, e));
    QCOMPARE(ficheros[1].second, modelo::CsvTablaPerdidas(p));

    // The date is not the file's period; the place is, and so is the file.
    Doc().AplicarFechaHora(40.4, {2024, 7, 1}, Escenario().hora);
    QVERIFY(!Sombras().Desactualizado());
    lugar.longitud = -3.5;
    QCOMPARE(Doc().AplicarMomento(40.4, Escenario().fecha, Escenario().hora, lugar,
                                  modelo::Ocurrencia::Primera),
             std::string());
    QVERIFY(Sombras().Desactualizado());
    lugar.longitud = -3.7;
    Doc().AplicarMomento(40.4, Escenario().fecha, Escenario().hora, lugar,
                         modelo::Ocurrencia::Primera);
    QVERIFY(!Sombras().Desactualizado());
    QTest::mouseClick(Hijo<QPushButton>(panel, "quitarClima"), Qt::LeftButton);
    QCOMPARE(Texto(panel, "clima"), QStringLiteral("Clima: (cielo despejado)"));
    QVERIFY(Sombras().Desactualizado());
    QVERIFY(Hijo<QComboBox>(panel, "tipoPeriodo")->isEnabled());
    // Stale results are not exported as the scenario's loss.
    QCOMPARE(
        FicherosSombras(Escenario(), Sombras(), carpeta_.filePath("x.csv").toStdString()).size(),
        std::size_t{1});
}

// A scenario without a place takes the file's longitude and elevation for the suns of its
// hours, as "--sombras --clima" does, not longitude 0.
void PruebaAnalisis::periodoConClimaSinLugar() {
    Preparar(40.4, {2023, 12, 21}, {2023, 12, 21, 12, 0, 0});
    QVERIFY(!Escenario().lugar);
    const QString ruta = Fixture("clima_madrid.epw");
    CPanelSombras* panel = marco_->panelSombras();
    QVERIFY(panel->ElegirClima(ruta));
    QTest::mouseClick(Hijo<QPushButton>(panel, "calcular"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(Sombras().estadoPeriodo() != Estado::Calculando, kEsperaPeriodo);
    QCOMPARE(Sombras().estadoPeriodo(), Estado::Completo);

    const auto datos = modelo::AbrirClima(ruta.toStdString());
    QVERIFY(datos);
    const modelo::CGeometriaSombreado& g = Sombras().geometria();
    const auto perdida = [&](const modelo::Lugar& lugar) {
        return modelo::CalcularPerdidasSombra(
                   g, modelo::MuestrasClima(*datos, modelo::CondicionesDeLugar(40.4, lugar)))
            .total.Perdida();
    };
    const std::optional<double> delFichero = perdida(modelo::LugarConClima(std::nullopt, *datos));
    QCOMPARE(Texto(panel, "perdidaTotal"), CPanelSombras::Porcentaje(delFichero));
    QVERIFY(CPanelSombras::Porcentaje(perdida(modelo::Lugar{})) !=
            CPanelSombras::Porcentaje(delFichero));
    QVERIFY(!Sombras().Desactualizado());
}

void PruebaAnalisis::climaRechazadoOAlejado_data() {
    QTest::addColumn<QString>("fichero"); // a fixture, or one written from `contenido`
    QTest::addColumn<QByteArray>("contenido");
    QTest::addColumn<bool>("conLugar"); // the scenario at Madrid's longitude, or without place
    QTest::addColumn<bool>("usado");
    QTest::addColumn<QString>("aviso"); // how the box starts; empty: no box

    QByteArray lineaMala = Leer(Fixture("clima_madrid.epw"));
    // The DNI of the 100th record, line 108 of the file.
    int inicio = 0;
    for (int n = 1; n < 108; ++n) {
        inicio = lineaMala.indexOf('\n', inicio) + 1;
    }
    const int fin = lineaMala.indexOf('\n', inicio);
    QByteArray linea = lineaMala.mid(inicio, fin - inicio);
    QList<QByteArray> campos = linea.split(',');
    campos[14] = "mucho";
    lineaMala.replace(inicio, fin - inicio, campos.join(','));

    QTest::newRow("formato desconocido") << "clima_desconocido.txt" << QByteArray() << true << false
                                         << "No se puede usar el fichero de clima";
    QTest::newRow("un valor que no es número")
        << "linea_mala.epw" << lineaMala << true << false << "No se puede usar el fichero de clima";
    QTest::newRow("no existe") << "no_esta.epw" << QByteArray() << true << false
                               << "No se puede usar el fichero de clima";
    QTest::newRow("otro hemisferio")
        << "clima_sidney_pvgis.csv" << QByteArray() << true << true
        << "El fichero de clima clima_sidney_pvgis.csv es de otro lugar";
    // Without a place the file's own longitude is used, as on the command line: no box.
    QTest::newRow("sin lugar, la del fichero")
        << "clima_madrid.epw" << QByteArray() << false << true << "";
    QTest::newRow("el mismo sitio") << "clima_madrid.epw" << QByteArray() << true << true << "";
}

void PruebaAnalisis::climaRechazadoOAlejado() {
    QFETCH(QString, fichero);
    QFETCH(QByteArray, contenido);
    QFETCH(bool, conLugar);
    QFETCH(bool, usado);
    QFETCH(QString, aviso);

    if (conLugar) {
        QCOMPARE(Doc().AplicarMomento(40.4, Escenario().fecha, Escenario().hora,
                                      LugarDe(-3.7, "UTC+01:00", modelo::ModoHora::Solar),
                                      modelo::Ocurrencia::Primera),
                 std::string());
    }
    // A file in use before stays when the next is refused.
    const QString anterior = Fixture("clima_phoenix_tmy3.csv");
    QVERIFY(Sombras().ElegirClima(anterior.toStdString()).empty());
    QString ruta = Fixture(fichero.toLatin1().constData());
    if (!contenido.isEmpty()) {
        ruta = carpeta_.filePath(fichero);
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    } else if (fichero == QLatin1String("no_esta.epw")) {
        ruta = carpeta_.filePath(fichero);
    }
    QString detalle;
    vigia_->inspeccionar = [&detalle](QDialog& d) {
        if (auto* caja = qobject_cast<QMessageBox*>(&d)) {
            detalle = caja->informativeText();
        }
    };
    QCOMPARE(marco_->panelSombras()->ElegirClima(ruta), usado);
    if (aviso.isEmpty()) {
        QCOMPARE(vigia_->vistos, QStringList());
    } else {
        QCOMPARE(vigia_->vistos.size(), 1);
        QVERIFY2(vigia_->vistos[0].startsWith(aviso), qPrintable(vigia_->vistos[0]));
    }
    const ClimaCargado* clima = Sombras().clima();
    QVERIFY(clima != nullptr);
    if (usado) {
        QCOMPARE(QString::fromStdString(clima->ruta.string()), ruta);
        return;
    }
    QCOMPARE(QString::fromStdString(clima->ruta.string()), anterior);
    // The reader's own words, which name the line where there is one.
    QCOMPARE(detalle, QString::fromStdString(modelo::AbrirClima(ruta.toStdString()).Mensaje()));
    if (!contenido.isEmpty()) {
        QVERIFY2(detalle.startsWith(QStringLiteral("Línea 108:")), qPrintable(detalle));
    }
}

// The sky view factors follow the geometry and the horizon on their own worker: the model's
// numbers, in the colour mode and in the picked panel; a new layout or horizon replaces them.
void PruebaAnalisis::visionDelCieloEnSegundoPlano() {
    Preparar(40.4, {2009, 12, 21}, {2009, 12, 21, 9, 30, 0});
    CVisionCieloEscenario& vision = *marco_->visionCielo();
    vision.Esperar();
    QVERIFY(!vision.Calculando());
    const modelo::FactoresVisionCielo esperados = modelo::CalcularFactoresVisionCielo(
        Sombras().geometria(), Escenario().horizonte, modelo::OpcionesVisionCielo{});
    QCOMPARE(static_cast<int>(esperados.paneles.size()), 216);
    const std::vector<double> colores = vision.ValoresColor();
    QCOMPARE(colores.size(), esperados.paneles.size());
    for (std::size_t k = 0; k < colores.size(); ++k) {
        QCOMPARE(colores[k], esperados.paneles[k].cielo);
        QCOMPARE(*vision.FactorDe(static_cast<int>(k)), esperados.paneles[k]);
    }
    CPanelSombras* panel = marco_->panelSombras();
    panel->MostrarPanel(7);
    QVERIFY2(Texto(panel, "datosPanel")
                 .contains(QStringLiteral("Factor de visión del cielo: %1")
                               .arg(QLocale().toString(esperados.paneles[7].cielo, 'f', 3))),
             qPrintable(Texto(panel, "datosPanel")));

    // A horizon all round: asked for at once, the older factors gone until the new ones come.
    const auto sierra = modelo::PerfilHorizonte::Crear({{-90.0, 15.0}, {90.0, 15.0}});
    QVERIFY(sierra.Correcto());
    Doc().AplicarHorizonte(*sierra);
    QVERIFY(vision.Calculando());
    QVERIFY(vision.FactorDe(7) == nullptr);
    vision.Esperar();
    QVERIFY(vision.FactorDe(7)->cielo < esperados.paneles[7].cielo);
    QCOMPARE(vision.FactorDe(7)->bandaHorizonte, 0.0);
    QVERIFY(Doc().Modificado());
    Doc().historial().undo();
    vision.Esperar();
    QCOMPARE(*vision.FactorDe(7), esperados.paneles[7]);

    // Many layouts in a row: only the last one's factors are taken in.
    for (double ancho : {0.8, 0.9, 1.1}) {
        modelo::DefinicionPaneles otros = Escenario().Paneles();
        otros.anchoPanel = ancho;
        QCOMPARE(Doc().AplicarPaneles(otros), modelo::ResultadoDistribucion::Correcta);
    }
    QVERIFY(vision.Calculando());
    QVERIFY(vision.FactorDe(0) == nullptr);
    QVERIFY(std::isnan(vision.ValoresColor().front()));
    vision.Esperar();
    const modelo::FactoresVisionCielo nuevos = modelo::CalcularFactoresVisionCielo(
        Sombras().geometria(), Escenario().horizonte, modelo::OpcionesVisionCielo{});
    QCOMPARE(vision.ValoresColor().size(), nuevos.paneles.size());
    QCOMPARE(*vision.FactorDe(0), nuevos.paneles[0]);
}

// The period's sun behind the horizon gives no beam; another horizon makes the result stale.
void PruebaAnalisis::horizonteEnElPeriodo() {
    Preparar(40.4, {2009, 12, 21}, {2009, 12, 21, 9, 30, 0});
    CalcularPeriodo(TipoPeriodo::Dia, 60);
    QVERIFY(Sombras().resultado()->perdidas.instantesConSol > 5);
    QVERIFY(!Sombras().Desactualizado());
    // 30° over the southern half: the winter sun never clears it.
    const auto sierra =
        modelo::PerfilHorizonte::Crear({{-100.0, 0.0}, {-90.0, 30.0}, {90.0, 30.0}, {100.0, 0.0}});
    QVERIFY(sierra.Correcto());
    Doc().AplicarHorizonte(*sierra);
    QVERIFY(Sombras().Desactualizado());
    CalcularPeriodo(TipoPeriodo::Dia, 60);
    QCOMPARE(Sombras().resultado()->perdidas.instantesConSol, std::size_t{0});
    QVERIFY(!Sombras().Desactualizado());
    Doc().historial().undo();
    QVERIFY(Sombras().Desactualizado());
}

QTEST_MAIN(PruebaAnalisis)
#include "test_analisis.moc"
