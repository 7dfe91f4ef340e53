// The file and editing commands: dialogs, questions and messages around the document.
#include "aplicacion/Comandos.h"

#include "aplicacion/FicherosRecientes.h"
#include "aplicacion/MensajesDistribucion.h"
#include "aplicacion/TolveaPanelesDoc.h"
#include "dialogos/DialogoDefinicionNave.h"
#include "dialogos/DialogoDefinicionPaneles.h"
#include "dialogos/DialogoFechaHora.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

const QString kFiltroEscenarios = QStringLiteral("Escenarios (*.esc)");
const QString kExtension = QStringLiteral("esc");

// The folder of the current file, where the file dialogs open; empty for a new scenario.
QString Carpeta(const QString& ruta) {
    return ruta.isEmpty() ? QString() : QFileInfo(ruta).absolutePath();
}

} // namespace

CComandos::CComandos(CTolveaPanelesDoc& documento, QWidget* ventana)
    : QObject(ventana), documento_(documento), ventana_(ventana),
      recientes_(new CFicherosRecientes(this)) {}

void CComandos::MostrarMensaje(QWidget* dueno, const QString& mensaje) {
    QMessageBox caja(QMessageBox::NoIcon, QCoreApplication::applicationName(), mensaje,
                     QMessageBox::Ok, dueno);
    caja.exec();
}

bool CComandos::AbrirFichero(const QString& ruta) {
    if (documento_.Abrir(ruta) != modelo::ResultadoFichero::Correcto) {
        MostrarMensaje(ventana_, QString::fromUtf8(modelo::kMensajeErrorFichero));
        return false;
    }
    recientes_->Anadir(ruta);
    return true;
}

bool CComandos::GuardarFichero(const QString& ruta) {
    if (documento_.Guardar(ruta) != modelo::ResultadoFichero::Correcto) {
        MostrarMensaje(ventana_, QString::fromUtf8(modelo::kMensajeErrorFichero));
        return false;
    }
    recientes_->Anadir(ruta);
    return true;
}

bool CComandos::PreguntarGuardarCambios() {
    if (!documento_.Modificado()) {
        return true;
    }
    QMessageBox caja(QMessageBox::Question, QCoreApplication::applicationName(),
                     QStringLiteral("El escenario ha cambiado. ¿Desea guardar los cambios?"),
                     QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, ventana_);
    // Our own words: what Qt calls "Discard" depends on the desktop and its translation.
    caja.button(QMessageBox::Save)->setText(QStringLiteral("&Guardar"));
    caja.button(QMessageBox::Discard)->setText(QStringLiteral("&No guardar"));
    caja.button(QMessageBox::Cancel)->setText(QStringLiteral("&Cancelar"));
    caja.setDefaultButton(QMessageBox::Save);
    caja.setEscapeButton(QMessageBox::Cancel); // also closing the box
    switch (caja.exec()) {
    case QMessageBox::Save:
        return GuardarConDialogo();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void CComandos::OnArchivoNuevo() {
    if (PreguntarGuardarCambios()) {
        documento_.Nuevo();
    }
}

void CComandos::OnArchivoAbrir() {
    if (!PreguntarGuardarCambios()) {
        return;
    }
    const QString ruta = QFileDialog::getOpenFileName(
        ventana_, QString(), Carpeta(documento_.Ruta()), kFiltroEscenarios);
    if (!ruta.isEmpty()) {
        AbrirFichero(ruta);
    }
}

void CComandos::OnArchivoReciente(const QString& ruta) {
    if (!QFileInfo::exists(ruta)) {
        recientes_->Quitar(ruta);
        MostrarMensaje(ventana_, QStringLiteral("El fichero «%1» ya no existe; se quita de la "
                                                "lista de ficheros recientes.")
                                     .arg(QFileInfo(ruta).fileName()));
        return;
    }
    if (PreguntarGuardarCambios()) {
        AbrirFichero(ruta);
    }
}

bool CComandos::GuardarConDialogo() {
    QFileDialog dialogo(ventana_, QString(), Carpeta(documento_.Ruta()), kFiltroEscenarios);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    // Without it a scenario saved as "prueba" would not show under the filter of "&Abrir...".
    // The dialog adds it before it asks whether to replace a file.
    dialogo.setDefaultSuffix(kExtension);
    if (!documento_.Ruta().isEmpty()) {
        dialogo.selectFile(QFileInfo(documento_.Ruta()).fileName());
    }
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) {
        return false;
    }
    QString ruta = dialogo.selectedFiles().constFirst();
    // A desktop's own dialog may leave the suffix out; then the question is ours to ask.
    if (QFileInfo(ruta).suffix().isEmpty()) {
        ruta += QLatin1Char('.') + kExtension;
        if (QFileInfo::exists(ruta) &&
            QMessageBox::question(ventana_, QCoreApplication::applicationName(),
                                  QStringLiteral("«%1» ya existe.\n¿Desea reemplazarlo?")
                                      .arg(QFileInfo(ruta).fileName())) != QMessageBox::Yes) {
            return false;
        }
    }
    return GuardarFichero(ruta);
}

void CComandos::OnArchivoGuardar() {
    GuardarConDialogo();
}

void CComandos::ConcluirDistribucion(modelo::ResultadoDistribucion resultado,
                                     const std::array<bool, 2>& distribuidas) {
    const QString aplicacion = QCoreApplication::applicationName();
    if (resultado != modelo::ResultadoDistribucion::Correcta) {
        QMessageBox aviso(QMessageBox::Warning, aplicacion, TextoDistribucionRechazada(resultado),
                          QMessageBox::Ok, ventana_);
        aviso.exec();
        return;
    }
    const QString vacias = TextoVertientesSinPaneles(documento_.escenario(), distribuidas);
    if (!vacias.isEmpty()) {
        QMessageBox informe(QMessageBox::Information, aplicacion, vacias, QMessageBox::Ok,
                            ventana_);
        informe.exec();
    }
}

void CComandos::OnEditarNave() {
    const modelo::CEscenario& escenario = documento_.escenario();
    CDialogoDefinicionNave dialogo(ventana_);
    CargarDesdeNave(dialogo, escenario.nave);
    if (dialogo.exec() != QDialog::Accepted) {
        return;
    }
    modelo::CNave nueva = escenario.nave;
    GuardarEnNave(dialogo, nueva);
    // The hall lays out again only the slopes that carry panels.
    const std::array<bool, 2> distribuidas{escenario.vertientes[0].numPaneles != 0,
                                           escenario.vertientes[1].numPaneles != 0};
    ConcluirDistribucion(documento_.AplicarNave(nueva), distribuidas);
}

void CComandos::OnEditarPaneles() {
    CDialogoDefinicionPaneles dialogo(ventana_);
    CargarDesdePaneles(dialogo, documento_.escenario().Paneles());
    if (dialogo.exec() != QDialog::Accepted) {
        return;
    }
    modelo::DefinicionPaneles nuevos = documento_.escenario().Paneles();
    GuardarEnPaneles(dialogo, nuevos);
    ConcluirDistribucion(documento_.AplicarPaneles(nuevos), {true, true});
}

void CComandos::OnEditarFechaHora() {
    const modelo::CEscenario& escenario = documento_.escenario();
    CDialogoFechaHora dialogo(ventana_);
    dialogo.latitud = escenario.latitud;
    dialogo.fecha = escenario.fecha;
    dialogo.hora = escenario.hora;
    if (dialogo.exec() != QDialog::Accepted) {
        return;
    }
    documento_.AplicarFechaHora(dialogo.latitud, dialogo.fecha, dialogo.hora);
}
