// The window's DC energy: the module set through the document, the dock's numbers from the same
// background period as the beam's loss, stale once the module or the strings change and fitting
// again when undone, the strings' and the electrical loss's colours, and the pick's string.
#include "VigiaModales.h"
#include "aplicacion/Aplicacion.h"
#include "aplicacion/Exportaciones.h"
#include "aplicacion/MainFrm.h"
#include "aplicacion/PanelSombras.h"
#include "aplicacion/SombrasEscenario.h"
#include "aplicacion/TolveaPanelesDoc.h"
#include "modelo/electrico/CatalogoModulos.h"
#include "modelo/electrico/ElectricoPeriodo.h"
#include "tests/comun/AyudasPrueba.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

constexpr int kEsperaPeriodo = 60000; // ms: a slow machine under a parallel test run
using Estado = CSombrasEscenario::EstadoPeriodo;

modelo::ModuloFV Generico() {
    auto r = modelo::LeerFicheroCatalogoModulos(std::string(TOLVEA_DATOS) + "/" +
                                                modelo::kNombreCatalogoModulos);
    if (!r) {
        qFatal("%s", r.Mensaje().c_str());
    }
    return r.Valor().front();
}

} // namespace

class PruebaElectrico : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sinModuloLoDice();
    void periodoConModulo();

private:
    CTolveaPanelesDoc& Doc() const { return *marco_->documento(); }
    CSombrasEscenario& Sombras() const { return *marco_->sombras(); }
    QString Texto() const {
        return marco_->panelSombras()
            ->findChild<QLabel*>(QStringLiteral("energiaContinua"))
            ->text();
    }
    void Calcular() {
        CPanelSombras* panel = marco_->panelSombras();
        auto* tipos = panel->findChild<QComboBox*>(QStringLiteral("tipoPeriodo"));
        tipos->setCurrentIndex(tipos->findData(static_cast<int>(modelo::TipoPeriodo::Dia)));
        panel->findChild<QSpinBox*>(QStringLiteral("pasoMinutos"))->setValue(60);
        QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("calcular")),
                          Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(Sombras().estadoPeriodo() != Estado::Calculando, kEsperaPeriodo);
        QCOMPARE(Sombras().estadoPeriodo(), Estado::Completo);
    }

    std::unique_ptr<CMainFrame> marco_;
    std::unique_ptr<VigiaModales> vigia_;
};

void PruebaElectrico::init() {
    vigia_ = std::make_unique<VigiaModales>();
    marco_ = IniciarVentanaPrincipal(QString(), prueba::RelojFijo());
    QTRY_COMPARE(vigia_->vistos, QStringList({"Error Creating RC"})); // no GL here
    vigia_->vistos.clear();
    QCOMPARE(Doc().AplicarPaneles(Doc().escenario().Paneles()),
             modelo::ResultadoDistribucion::Correcta);
    Doc().AplicarFechaHora(40.4, {2009, 12, 21, 0, 0, 0}, {2009, 1, 1, 12, 0, 0});
}

void PruebaElectrico::cleanup() {
    marco_.reset();
    vigia_.reset();
}

void PruebaElectrico::sinModuloLoDice() {
    QVERIFY(Texto().startsWith(QStringLiteral("Sin módulo")));
    Calcular();
    QVERIFY(Sombras().Electrico() == nullptr);
    QVERIFY(Texto().startsWith(QStringLiteral("Sin módulo")));
    // The strings are there all the same, along the rows.
    const std::vector<double> cadenas = Sombras().ValoresColor(vista::ModoColor::Cadenas);
    QVERIFY(std::none_of(cadenas.begin(), cadenas.end(), [](double v) { return std::isnan(v); }));
}

void PruebaElectrico::periodoConModulo() {
    QCOMPARE(Doc().AplicarModulo(Generico(), 10), std::string());
    QVERIFY(Texto().contains(QStringLiteral("Calcule un periodo")));
    Calcular();
    const modelo::ElectricoPeriodo* r = Sombras().Electrico();
    QVERIFY(r != nullptr);
    QCOMPARE(int(r->energia.Modulos().size()), 216);
    QVERIFY(r->energia.Total().conSombra > 0.0);
    QVERIFY(Texto().contains(QStringLiteral("Pérdida de irradiancia")));
    QVERIFY(Texto().contains(QStringLiteral("Estimación por cadenas")));
    QVERIFY(!Sombras().Desactualizado());
    const std::vector<double> perdida = Sombras().ValoresColor(vista::ModoColor::PerdidaElectrica);
    QVERIFY(std::any_of(perdida.begin(), perdida.end(), [](double v) { return v > 0.0; }));

    // The pick names the panel's string and its energy.
    marco_->panelSombras()->MostrarPanel(0);
    const QString pick =
        marco_->panelSombras()->findChild<QLabel*>(QStringLiteral("datosPanel"))->text();
    QVERIFY2(pick.contains(QStringLiteral("Cadena 1:")), qPrintable(pick));
    QVERIFY(pick.contains(QStringLiteral("Pérdida eléctrica del módulo")));

    // "Exportar sombras..." writes what --sombras writes: the DC columns and the strings.
    const auto ficheros = FicherosSombras(Doc().escenario(), Sombras(), "p.csv");
    // The panels, the month × hour table, the irradiation's two files and the strings.
    QCOMPARE(int(ficheros.size()), 5);
    QCOMPARE(QString::fromStdString(ficheros[4].first.string()), QStringLiteral("p-cadenas.csv"));
    QVERIFY(QString::fromStdString(ficheros[0].second)
                .section(QLatin1Char('\n'), 0, 0)
                .endsWith(QStringLiteral(",dcConSombra_kWh")));

    // Other strings: the result no longer fits, and fits again once undone.
    QCOMPARE(Doc().AplicarModulo(Generico(), 12), std::string());
    QVERIFY(Sombras().Desactualizado());
    QVERIFY(Sombras().Electrico() == nullptr);
    Doc().historial().undo();
    QVERIFY(!Sombras().Desactualizado());
    QVERIFY(Sombras().Electrico() != nullptr);
}

QTEST_MAIN(PruebaElectrico)
#include "test_electrico.moc"
