// The exports of the window, through the model's CSV, DXF and OBJ writers and its safe file
// writer.
#include "aplicacion/Exportaciones.h"

#include "aplicacion/Comandos.h"
#include "aplicacion/SombrasEscenario.h"
#include "aplicacion/TolveaPanelesDoc.h"
#include "lineaordenes/ModoSombras.h"
#include "modelo/electrico/ElectricoPeriodo.h"
#include "modelo/ficheros/EscenaObj.h"
#include "modelo/ficheros/EscrituraSegura.h"
#include "modelo/ficheros/InformeElectrico.h"
#include "modelo/ficheros/InformeEnergia.h"
#include "modelo/ficheros/InformeSombras.h"
#include "modelo/ficheros/PlantaDxf.h"
#include "vista/TolveaPanelesView.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

#include <string_view>

namespace {

// Each menu command asks for a path and passes it to an Exportar method, which asks nothing and
// can be called directly with a path. A cancelled question comes back as an empty path or an empty
// optional and ends the command silently. Document and shadows are only read. PeriodoExportable
// decides both whether the user is offered the period and whether FicherosSombras delivers it, so
// the two agree.
constexpr int kSegundosInforme = 5000;

// encodeName gives the bytes the file system expects, so accented names reach the model's writers
// intact.
std::filesystem::path RutaLocal(const QString& ruta) {
    return std::filesystem::path(QFile::encodeName(ruta).toStdString());
}

// The inverse of RutaLocal, for paths the model has derived and the user must read.
QString RutaVisible(const std::filesystem::path& ruta) {
    return QFile::decodeName(QByteArray::fromStdString(ruta.string()));
}

// The name the user typed, with `extension` added when it has none.
QString PedirRuta(QWidget* ventana, const QString& filtro, const QString& extension) {
    QString ruta = QFileDialog::getSaveFileName(ventana, QString(), QString(), filtro);
    // With "png", "nave" becomes "nave.png", while "nave.v2" has a suffix and stays as typed. A
    // cancelled dialog gives an empty path, which must stay empty: with a suffix added, ".png"
    // would pass for a choice.
    if (!ruta.isEmpty() && QFileInfo(ruta).suffix().isEmpty()) {
        ruta += QLatin1Char('.') + extension;
    }
    return ruta;
}

} // namespace

bool EscribirPng(const QImage& imagen, const QString& ruta) {
    if (imagen.isNull()) {
        return false;
    }
    // Encoded in memory first, so a failed encoding never touches the destination and the file
    // writer receives the complete picture.
    QByteArray png;
    QBuffer memoria(&png);
    if (!memoria.open(QIODevice::WriteOnly) || !imagen.save(&memoria, "PNG")) {
        return false;
    }
    // The size is passed explicitly because PNG data contains zero bytes, at which a plain C
    // string would end.
    return modelo::EscribirFicheroSeguro(RutaLocal(ruta),
                                         std::string_view(png.constData(), png.size())) ==
           modelo::ResultadoEscritura::Correcto;
}

// A result can still be held after it has gone stale, so its presence alone is not enough.
bool PeriodoExportable(const CSombrasEscenario& sombras) {
    return sombras.resultado() != nullptr && !sombras.Desactualizado();
}

// Builds the paths and texts but writes nothing. The instant gives exactly one file; the period
// gives two, plus two with energy and one with strings, so five at most. ExportarSombras relies on
// that difference for its message.
std::vector<std::pair<std::filesystem::path, std::string>>
FicherosSombras(const modelo::CEscenario& escenario, const CSombrasEscenario& sombras,
                const std::filesystem::path& ruta, SombrasExportadas que) {
    const modelo::CGeometriaSombreado& g = sombras.geometria();
    const ResultadoPeriodo* r = sombras.resultado();
    // `r` may be null and is dereferenced only behind this test. A request for the period without
    // a current result falls through to the instant.
    if (que == SombrasExportadas::Periodo && PeriodoExportable(sombras)) {
        std::vector<std::pair<std::filesystem::path, std::string>> ficheros{
            {ruta, r->irradiacion ? modelo::CsvPerdidasPanelesConClima(escenario, g, r->perdidas,
                                                                       *r->irradiacion)
                                  : modelo::CsvPerdidasPaneles(escenario, g, r->perdidas)},
            {lineaordenes::RutaTablaPorDefecto(ruta), modelo::CsvTablaPerdidas(r->perdidas)}};
        // The light on the planes, as "--sombras" writes it beside them.
        if (r->energia) {
            ficheros.emplace_back(lineaordenes::RutaConSufijo(ruta, "-energia"),
                                  modelo::CsvEnergiaPaneles(escenario, g, *r->energia));
            ficheros.emplace_back(lineaordenes::RutaConSufijo(ruta, "-energia-meses"),
                                  modelo::CsvEnergiaMeses(*r->energia));
        }
        // With the module's DC energy, its columns and its strings, as --sombras writes them.
        if (const modelo::ElectricoPeriodo* electrico = sombras.Electrico()) {
            // Extends the text of the panel table in place, which is why that table must stay
            // first in the list.
            ficheros[0].second = modelo::AnadirColumnasElectricas(ficheros[0].second, *electrico);
            ficheros.emplace_back(lineaordenes::RutaCadenasPorDefecto(ruta),
                                  modelo::CsvCadenas(*electrico));
        }
        return ficheros;
    }
    return {{ruta, modelo::CsvSombreadoInstante(escenario, g, sombras.SombrasAlSol())}};
}

// `vista` may be null, and then the image export does nothing. The document and the shadows are
// held by reference and must outlive this object, which `ventana` owns.
CExportaciones::CExportaciones(const CTolveaPanelesDoc& documento, const CSombrasEscenario& sombras,
                               CTolveaPanelesView* vista, QWidget* ventana)
    : QObject(ventana), documento_(documento), sombras_(sombras), vista_(vista), ventana_(ventana) {
}

void CExportaciones::Informar(const QString& texto) {
    // In a window that is not a main window there is no status bar to use, and the text is
    // dropped.
    if (auto* marco = qobject_cast<QMainWindow*>(ventana_)) {
        // The timeout counts milliseconds, so 5000 clears the text after five seconds.
        marco->statusBar()->showMessage(texto, kSegundosInforme);
    }
}

// For the writers that return a reason as text, which goes below the main message. The image and
// shadow exports have no such text and use MostrarMensaje.
void CExportaciones::Fallo(const QString& ruta, const std::string& motivo) {
    QMessageBox caja(QMessageBox::Warning, QCoreApplication::applicationName(),
                     QStringLiteral("No se puede escribir el fichero «%1».").arg(ruta),
                     QMessageBox::Ok, ventana_);
    caja.setObjectName(QStringLiteral("falloExportacion"));
    caja.setInformativeText(QString::fromStdString(motivo));
    caja.exec();
}

bool CExportaciones::ExportarDxf(const QString& ruta) {
    // An empty reason means success.
    const std::string motivo = modelo::EscribirPlantaDxf(documento_.escenario(), RutaLocal(ruta));
    if (!motivo.empty()) {
        Fallo(ruta, motivo);
        return false;
    }
    Informar(QStringLiteral("Planta del tejado escrita en «%1».").arg(ruta));
    return true;
}

bool CExportaciones::ExportarObj(const QString& ruta) {
    const std::filesystem::path destino = RutaLocal(ruta);
    const std::string motivo = modelo::EscribirEscenaObj(documento_.escenario(), destino);
    if (!motivo.empty()) {
        Fallo(ruta, motivo);
        return false;
    }
    // The export makes two files. The name of the materials file is derived from the same
    // destination, so the message shows where it went.
    Informar(QStringLiteral("Escena escrita en «%1» y «%2».")
                 .arg(ruta, RutaVisible(modelo::RutaMateriales(destino))));
    return true;
}

bool CExportaciones::ExportarImagen(const QString& ruta) {
    // Returns without a message, as nothing has been tried; OnExportarImagen makes the same test
    // before it asks for a path.
    if (vista_ == nullptr) {
        return false;
    }
    // A null capture also ends here, since EscribirPng refuses it, and the user sees the same
    // message as for a failed write.
    if (!EscribirPng(vista_->CapturarImagen(), ruta)) {
        CComandos::MostrarMensaje(
            ventana_, QStringLiteral("No se puede escribir el fichero «%1».").arg(ruta));
        return false;
    }
    Informar(QStringLiteral("Imagen escrita en «%1».").arg(ruta));
    return true;
}

bool CExportaciones::ExportarSombras(const QString& ruta, SombrasExportadas que) {
    // All the texts are ready before the first file is written.
    const auto ficheros = FicherosSombras(documento_.escenario(), sombras_, RutaLocal(ruta), que);
    QStringList escritos;
    for (const auto& [destino, texto] : ficheros) {
        // The first failure stops the series and is the one named; files written before it remain.
        if (modelo::EscribirFicheroSeguro(destino, texto) != modelo::ResultadoEscritura::Correcto) {
            CComandos::MostrarMensaje(ventana_, QStringLiteral("No se puede escribir el fichero "
                                                               "«%1».")
                                                    .arg(RutaVisible(destino)));
            return false;
        }
        escritos << QStringLiteral("«%1»").arg(RutaVisible(destino));
    }
    // The number of files tells which kind was really written, even if the period was requested
    // and the instant delivered. Names are joined as in a sentence: three give "«a», «b» y «c»",
    // two give "«a» y «b»", and one stands alone.
    Informar((ficheros.size() > 1 ? QStringLiteral("Pérdidas del periodo escritas en %1.")
                                  : QStringLiteral("Sombras del instante escritas en %1."))
                 .arg(escritos.size() > 1
                          ? escritos.mid(0, escritos.size() - 1).join(QStringLiteral(", ")) +
                                QStringLiteral(" y ") + escritos.back()
                          : escritos.join(QString())));
    return true;
}

void CExportaciones::OnExportarImagen() {
    if (vista_ == nullptr) {
        return;
    }
    const QString ruta =
        PedirRuta(ventana_, QStringLiteral("Imágenes PNG (*.png)"), QStringLiteral("png"));
    if (!ruta.isEmpty()) {
        ExportarImagen(ruta);
    }
}

std::optional<SombrasExportadas> CExportaciones::ElegirSombras() {
    // With no current period there is nothing to choose, so no box appears.
    if (!PeriodoExportable(sombras_)) {
        return SombrasExportadas::Instante;
    }
    QMessageBox pregunta(QMessageBox::Question, QCoreApplication::applicationName(),
                         QStringLiteral("¿Qué sombras desea exportar?"), QMessageBox::NoButton,
                         ventana_);
    pregunta.setInformativeText(
        QStringLiteral("Las del instante del escenario (la fracción sombreada de cada panel) o "
                       "las del periodo calculado en «Sombras» (la pérdida de cada panel y la "
                       "tabla mes × hora)."));
    QPushButton* instante =
        pregunta.addButton(QStringLiteral("Sombras del instante"), QMessageBox::AcceptRole);
    instante->setObjectName(QStringLiteral("exportarInstante"));
    QPushButton* periodo =
        pregunta.addButton(QStringLiteral("Pérdidas del periodo"), QMessageBox::AcceptRole);
    periodo->setObjectName(QStringLiteral("exportarPeriodo"));
    pregunta.addButton(QMessageBox::Cancel);
    pregunta.setDefaultButton(periodo);
    // The return value does not identify buttons with custom texts, so the pressed one is compared
    // by pointer below.
    pregunta.exec();
    if (pregunta.clickedButton() == instante) {
        return SombrasExportadas::Instante;
    }
    if (pregunta.clickedButton() == periodo) {
        return SombrasExportadas::Periodo;
    }
    // Cancel, or closing the box: distinct from both choices, so that OnExportarSombras stops
    // before asking for a path.
    return std::nullopt;
}

void CExportaciones::OnExportarSombras() {
    const std::optional<SombrasExportadas> que = ElegirSombras();
    if (!que) {
        return;
    }
    const QString ruta =
        PedirRuta(ventana_, QStringLiteral("Ficheros CSV (*.csv)"), QStringLiteral("csv"));
    if (!ruta.isEmpty()) {
        ExportarSombras(ruta, *que);
    }
}

void CExportaciones::OnExportarDxf() {
    const QString ruta =
        PedirRuta(ventana_, QStringLiteral("Planos DXF (*.dxf)"), QStringLiteral("dxf"));
    if (!ruta.isEmpty()) {
        ExportarDxf(ruta);
    }
}

void CExportaciones::OnExportarObj() {
    const QString ruta =
        PedirRuta(ventana_, QStringLiteral("Mallas OBJ (*.obj)"), QStringLiteral("obj"));
    if (!ruta.isEmpty()) {
        ExportarObj(ruta);
    }
}
