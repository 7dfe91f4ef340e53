// "Archivo > Informe PDF..." in the window without GL: the report says what the window holds (no
// period yet, a stale one, the one computed), can be cancelled, and never leaves half a file.
#include "VigiaModales.h"
#include "aplicacion/Aplicacion.h"
#include "aplicacion/InformePdf.h"
#include "aplicacion/MainFrm.h"
#include "aplicacion/MapaCalor.h"
#include "aplicacion/PanelSombras.h"
#include "aplicacion/SombrasEscenario.h"
#include "aplicacion/TolveaPanelesDoc.h"
#include "informe/Graficos.h"
#include "tests/comun/AyudasPrueba.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QProgressDialog>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

using Estado = CSombrasEscenario::EstadoPeriodo;
// Upper limit in milliseconds for a period calculation; the wait ends as soon as the state
// changes.
constexpr int kEsperaPeriodo = 60000;

// Needs pdftotext on the path. The -layout option keeps a table row on one line and the final dash
// sends the text to standard output. If the tool cannot run, the result is empty and the checks
// for expected phrases fail.
QString TextoPdf(const QString& ruta) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Writes a fraction as the report prints it: 0.0523 gives "5,23 %", and no value gives "0,00 %".
// asprintf writes a decimal point whatever the locale, so replacing it with a comma is enough.
QString Porcentaje(std::optional<double> x) {
    return QString::asprintf("%.2f %%", 100.0 * x.value_or(0.0))
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

// Checks the written PDF through its extracted text. Each test starts from a new window with
// panels laid out and no period computed. The scratch folder is shared and not emptied between
// tests, so each one writes under its own file name.
class PruebaInformePdf : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void ArchivoLoOfrece();
    void SinPeriodoNiVistaLoDice();
    void ConElPeriodoDaSusPerdidas();
    void UnPeriodoDesactualizadoNoSeIncluye();
    void CancelarNoEscribeNada();
    void ElMapaDelPanelEsElDibujoDelInforme();
    void UnDestinoImposibleLoDiceYNoDejaNada();

private:
    CTolveaPanelesDoc& Doc() { return *marco_->documento(); }
    CSombrasEscenario& Sombras() { return *marco_->sombras(); }
    // The calculation runs on after the call returns, so the wait keeps events going until the
    // state leaves Calculando. Only Completo is accepted, as the callers read the result straight
    // afterwards.
    void CalcularPeriodo() {
        Sombras().CalcularPeriodo(modelo::TipoPeriodo::Dia, 60);
        QTRY_VERIFY_WITH_TIMEOUT(Sombras().estadoPeriodo() != Estado::Calculando, kEsperaPeriodo);
        QCOMPARE(Sombras().estadoPeriodo(), Estado::Completo);
    }
    QString Ruta(const char* nombre) const {
        return carpeta_.filePath(QString::fromLatin1(nombre));
    }

    std::unique_ptr<CMainFrame> marco_;
    std::unique_ptr<VigiaModales> vigia_;
    QTemporaryDir carpeta_;
};

void PruebaInformePdf::initTestCase() {
    QCoreApplication::setApplicationName(QStringLiteral("TolveaPaneles"));
    QVERIFY(carpeta_.isValid());
}

void PruebaInformePdf::init() {
    // Made before the window so that it catches the box raised at start-up.
    vigia_ = std::make_unique<VigiaModales>();
    marco_ = IniciarVentanaPrincipal(QString(), prueba::RelojFijo());
    QTRY_COMPARE(vigia_->vistos, QStringList({"Error Creating RC"})); // no GL here
    vigia_->vistos.clear();
    const modelo::CEscenario& e = Doc().escenario();
    QCOMPARE(Doc().AplicarPaneles(e.Paneles()), modelo::ResultadoDistribucion::Correcta);
    // A winter morning: the rows shade one another.
    Doc().AplicarFechaHora(e.latitud, modelo::FechaHora{2024, 12, 21, 0, 0, 0},
                           modelo::FechaHora{2024, 12, 21, 10, 0, 0});
    // Waits for the shading of the instant just set, so that no test starts with it still pending.
    Sombras().EsperarInstante();
}

void PruebaInformePdf::cleanup() {
    marco_.reset();
    vigia_.reset();
}

void PruebaInformePdf::ArchivoLoOfrece() {
    auto* accion = marco_->findChild<QAction*>(QStringLiteral("accionInformePdf"));
    QVERIFY(accion != nullptr);
    QCOMPARE(accion->text(), QStringLiteral("Informe &PDF..."));
    QVERIFY(accion->isEnabled());
    // The menu is found by position: it has to stay first in the bar.
    const QMenu* archivo = marco_->menuBar()->actions().front()->menu();
    QVERIFY(archivo->actions().contains(accion));
}

void PruebaInformePdf::SinPeriodoNiVistaLoDice() {
    const QString ruta = Ruta("sin_periodo.pdf");
    QVERIFY(marco_->informePdf()->Escribir(ruta));
    const QString texto = TextoPdf(ruta);
    QVERIFY2(texto.contains(QStringLiteral("Sin análisis del periodo")), qPrintable(texto));
    QVERIFY(texto.contains(QStringLiteral("Vista 3D no disponible")));
    // The date is the window's clock's, and the instant is the scenario's.
    QVERIFY(texto.contains(QStringLiteral("21/06/2024 10:00")));
    // Both moments are at 10:00, so only the date tells the scenario's instant from the clock's.
    QVERIFY(texto.contains(QStringLiteral("21/12/2024 a las 10:00")));
    QVERIFY(marco_->statusBar()->currentMessage().contains(ruta));
}

void PruebaInformePdf::ConElPeriodoDaSusPerdidas() {
    CalcularPeriodo();
    const QString ruta = Ruta("con_periodo.pdf");
    QVERIFY(marco_->informePdf()->Escribir(ruta));
    const QString texto = TextoPdf(ruta);
    QVERIFY(!texto.contains(QStringLiteral("Sin análisis del periodo")));
    const modelo::PerdidasSombra& p = Sombras().resultado()->perdidas;
    // A loss above 0.001 prints as at least "0,10 %", so the match below cannot succeed on a row
    // of zeros.
    QVERIFY(p.total.Perdida().value_or(0.0) > 0.001);
    // Cuts the text at the period heading, so that a total printed earlier in the report is not
    // taken for this one.
    const QString periodo = texto.mid(texto.indexOf(QStringLiteral("En el periodo")));
    // The row must begin its line with "Total"; \s+ takes up the column padding, and the
    // percentage is escaped to be matched literally.
    QVERIFY2(periodo.contains(QRegularExpression(
                 QStringLiteral("\\nTotal\\s+%1")
                     .arg(QRegularExpression::escape(Porcentaje(p.total.Perdida()))))),
             qPrintable(periodo));
}

void PruebaInformePdf::UnPeriodoDesactualizadoNoSeIncluye() {
    CalcularPeriodo();
    const modelo::CEscenario& e = Doc().escenario();
    // Only the date changes, with latitude and hour passed back as they were. That is enough to
    // make the finished period stale.
    Doc().AplicarFechaHora(e.latitud, modelo::FechaHora{2024, 3, 21, 0, 0, 0}, e.hora);
    QVERIFY(Sombras().Desactualizado());
    const QString ruta = Ruta("desactualizado.pdf");
    QVERIFY(marco_->informePdf()->Escribir(ruta));
    const QString texto = TextoPdf(ruta);
    QVERIFY(texto.contains(QStringLiteral("Análisis del periodo desactualizado")));
    QVERIFY(!texto.contains(QStringLiteral("Pérdida por mes y hora")));
}

// One drawing of the heat map: the dock's pixels are the chart's, painted with its palette.
void PruebaInformePdf::ElMapaDelPanelEsElDibujoDelInforme() {
    CalcularPeriodo();
    auto* mapa = marco_->panelSombras()->findChild<CMapaCalor*>(QStringLiteral("mapaCalor"));
    QVERIFY(mapa != nullptr);
    mapa->resize(320, 180);
    QVERIFY(mapa->ConValores());
    // Image comparison depends on the pixel format, so both sides are brought to RGB32.
    const QImage enPanel = mapa->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage dibujo(enPanel.size(), QImage::Format_RGB32);
    // On a screen with ratio 2, the 320 by 180 widget is grabbed as 640 by 360 pixels. Giving the
    // image the same ratio lets the painter work in widget coordinates and fill it all.
    dibujo.setDevicePixelRatio(enPanel.devicePixelRatio());
    dibujo.fill(mapa->palette().color(QPalette::Window));
    {
        // The inner block ends the painter before the image is compared.
        QPainter p(&dibujo);
        p.setFont(mapa->font());
        informe::EstiloGrafico estilo;
        estilo.fondo = mapa->palette().color(QPalette::Base);
        estilo.borde = mapa->palette().color(QPalette::Mid);
        estilo.texto = mapa->palette().color(QPalette::WindowText);
        estilo.fuente = mapa->font();
        // The range comes from the widget, since another colour scale would change the cells even
        // with equal losses.
        informe::DibujarMapaCalor(p, QRectF(mapa->rect()),
                                  informe::TablaDePerdidas(Sombras().resultado()->perdidas),
                                  mapa->rango(), estilo);
    }
    QCOMPARE(enPanel, dibujo);
}

void PruebaInformePdf::CancelarNoEscribeNada() {
    const QString ruta = Ruta("cancelado.pdf");
    // "Cancelar" pressed as soon as the dialog takes events.
    QTimer::singleShot(0, marco_.get(), [this] {
        if (auto* d = marco_->findChild<QProgressDialog*>(QStringLiteral("avanceInforme"))) {
            d->cancel();
        }
    });
    QVERIFY(!marco_->informePdf()->Escribir(ruta));
    QVERIFY(!QFile::exists(ruta));
    // Hidden files are included to catch a temporary one, and the filter leaves out the reports of
    // other tests.
    QCOMPARE(QDir(carpeta_.path())
                 .entryList(QDir::Files | QDir::Hidden)
                 .filter(QStringLiteral("cancelado")),
             QStringList());
    QCOMPARE(marco_->statusBar()->currentMessage(),
             QStringLiteral("Informe cancelado: no se ha escrito nada."));
}

void PruebaInformePdf::UnDestinoImposibleLoDiceYNoDejaNada() {
    const QTemporaryDir aparte;
    // A plain file stands where the path needs a folder, so the destination cannot be created
    // whatever the user's permissions. A separate directory allows its whole content to be checked
    // at the end.
    QFile fichero(aparte.filePath(QStringLiteral("no_es_carpeta")));
    QVERIFY(fichero.open(QIODevice::WriteOnly));
    fichero.close();
    const QString ruta = aparte.filePath(QStringLiteral("no_es_carpeta/informe.pdf"));
    QVERIFY(!marco_->informePdf()->Escribir(ruta));
    QTRY_COMPARE(vigia_->vistos.size(), 1);
    QVERIFY2(vigia_->vistos.front().startsWith(
                 QStringLiteral("No se puede escribir el informe \"%1\"").arg(ruta)),
             qPrintable(vigia_->vistos.front()));
    QCOMPARE(QDir(aparte.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({QStringLiteral("no_es_carpeta")}));
}

QTEST_MAIN(PruebaInformePdf)
#include "test_informe_pdf.moc"
