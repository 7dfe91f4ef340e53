// The window's report: its data from the document, the shading and the view; the pages drawn
// under a cancellable progress dialog, then written through the safe writer.
#include "aplicacion/InformePdf.h"

#include "aplicacion/ClimaCargado.h"
#include "aplicacion/Comandos.h"
#include "aplicacion/SombrasEscenario.h"
#include "aplicacion/TolveaPanelesDoc.h"
#include "vista/TolveaPanelesView.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QProgressDialog>
#include <QStatusBar>

namespace {

// Makes the PDF report in three steps: gather the data, draw the pages in memory, write the file.
// OnInformePdf only settles the path and leaves the rest to Escribir, which gets the data from
// Datos and can also be called without the file dialog. The destination is not touched until
// drawing has ended without being cancelled. Cancelling and success are told on the status line, a
// failed write in a message.
constexpr int kMilisegundosMensaje = 5000;

} // namespace

CInformePdf::CInformePdf(const CTolveaPanelesDoc& documento, const CSombrasEscenario& sombras,
                         CTolveaPanelesView* vista, QWidget* ventana)
    : QObject(ventana), documento_(documento), sombras_(sombras), vista_(vista), ventana_(ventana) {
}

// The result points into the document, the shading and, when there is a current period, `periodo`;
// the caller must keep all of them alive while it uses the result.
informe::DatosInforme CInformePdf::Datos(informe::PeriodoInforme& periodo) const {
    informe::DatosInforme d;
    d.escenario = &documento_.escenario();
    d.geometria = &sombras_.geometria();
    d.sombras = sombras_.SombrasAlSol();
    d.fichero = QFileInfo(documento_.Ruta()).fileName();
    d.fecha = documento_.reloj()();
    if (const ResultadoPeriodo* r = sombras_.resultado()) {
        // An outdated result is left out altogether: d.periodo is not set and d.falta carries the
        // reason.
        if (sombras_.Desactualizado()) {
            d.falta = informe::FaltaPeriodo::Desactualizado;
        } else {
            periodo.periodo = r->periodo;
            periodo.perdidas = r->perdidas;
            if (r->clima) {
                // Only the weather file's name goes in, not its folder.
                periodo.clima = informe::ClimaInforme{
                    r->clima->ruta.filename().string(), r->clima->datos.latitud,
                    r->clima->datos.longitud, r->clima->datos.elevacion};
            }
            if (r->irradiacion) {
                periodo.irradiacion = *r->irradiacion;
            }
            if (r->energia) {
                periodo.energia = *r->energia;
            }
            periodo.ajustes = r->ajustes;
            if (sombras_.Electrico() != nullptr) { // of the module and strings as they stand
                periodo.electrico = r->electrico;
            }
            d.periodo = &periodo;
            d.falta = informe::FaltaPeriodo::Ninguna;
        }
    }
    if (vista_ != nullptr) {
        d.vista = vista_->CapturarImagen();
        d.panelElegido = vista_->PanelSeleccionado();
    }
    if (d.vista.isNull()) {
        d.faltaVista = QStringLiteral("el programa no tiene OpenGL en este equipo.");
    }
    return d;
}

void CInformePdf::Informar(const QString& texto) {
    if (auto* marco = qobject_cast<QMainWindow*>(ventana_)) {
        marco->statusBar()->showMessage(texto, kMilisegundosMensaje);
    }
}

bool CInformePdf::Escribir(const QString& ruta) {
    informe::PeriodoInforme periodo;
    const informe::DatosInforme datos = Datos(periodo);
    QProgressDialog avance(QStringLiteral("Escribiendo el informe…"), QStringLiteral("Cancelar"), 0,
                           static_cast<int>(informe::SeccionesInforme().size()), ventana_);
    avance.setObjectName(QStringLiteral("avanceInforme"));
    // The callback below runs the event loop while `datos` points into the document, so the dialog
    // blocks input to the window meanwhile.
    avance.setWindowModality(Qt::WindowModal);
    avance.setMinimumDuration(500);
    const informe::PdfInforme pdf =
        informe::GenerarInformePdf(datos, [&avance](int hechos, int total) {
            avance.setMaximum(total);
            avance.setValue(hechos);
            // Lets the dialog repaint and a click on its cancel button arrive before wasCanceled
            // is asked; returning false stops the drawing.
            QCoreApplication::processEvents();
            return !avance.wasCanceled();
        });
    avance.reset();
    if (pdf.detenido) {
        Informar(QStringLiteral("Informe cancelado: no se ha escrito nada."));
        return false;
    }
    const std::filesystem::path destino(QFile::encodeName(ruta).toStdString());
    // An empty string means that the file was written; otherwise it is the reason shown to the
    // user.
    if (const std::string fallo = informe::EscribirInforme(destino, pdf.bytes); !fallo.empty()) {
        CComandos::MostrarMensaje(ventana_, QString::fromStdString(fallo));
        return false;
    }
    // The path is put in last, so that a "%1" within a file name is not taken for a placeholder.
    Informar(QStringLiteral("Informe de %1 páginas escrito en «%2».").arg(pdf.paginas).arg(ruta));
    return true;
}

void CInformePdf::OnInformePdf() {
    QString ruta = QFileDialog::getSaveFileName(ventana_, QString(), QString(),
                                                QStringLiteral("Documentos PDF (*.pdf)"));
    if (ruta.isEmpty()) {
        return;
    }
    // "informe" becomes "informe.pdf"; a name that already has a suffix stays as typed.
    if (QFileInfo(ruta).suffix().isEmpty()) {
        ruta += QStringLiteral(".pdf");
    }
    Escribir(ruta);
}
