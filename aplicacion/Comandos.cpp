// The file and editing commands: dialogs, questions and messages around the document.
#include "aplicacion/Comandos.h"

#include "aplicacion/FicherosRecientes.h"
#include "aplicacion/IndicadorOcupado.h"
#include "aplicacion/MensajesDistribucion.h"
#include "aplicacion/TolveaPanelesDoc.h"
#include "dialogos/DialogoDefinicionNave.h"
#include "dialogos/DialogoDefinicionPaneles.h"
#include "dialogos/DialogoFechaHora.h"
#include "dialogos/DialogoModeloIrradiancia.h"
#include "dialogos/DialogoModulo.h"
#include "dialogos/DialogoNotas.h"
#include "lineaordenes/CatalogoInstalado.h"
#include "modelo/electrico/CatalogoModulos.h"
#include "modelo/ficheros/EscrituraSegura.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUndoStack>

namespace {

// The edit commands follow one path: a dialog is filled from the document, and only an accepted
// dialog hands its values to one of the document's Aplicar calls, whose refusal is shown in a box.
// New, open and recent first pass through PreguntarGuardarCambios, since AbrirFichero itself does
// not ask. Opening and saving both end in Concluir, which adds to the recent list or reports the
// failure. The new, open, hall and panel calls run inside Ocupado, whose cue is gone before their
// outcome is shown.
const QString kFiltroEscenarios = QStringLiteral("Escenarios (*.esc)");
const QString kReconstruyendo = QStringLiteral("Reconstruyendo la escena…");

// `trabajo()` with the busy cue up meanwhile.
template <class Trabajo> auto Ocupado(QWidget* ventana, const QString& mensaje, Trabajo&& trabajo) {
    // Needs a name: an unnamed temporary would be destroyed before `trabajo` starts. As a local it
    // lasts until the return expression has been evaluated, and goes too if that throws.
    const CIndicadorOcupado ocupado(ventana, mensaje);
    return trabajo();
}

const QString kExtension = QStringLiteral("esc");

// The folder of the current file, where the file dialogs open; empty for a new scenario.
QString Carpeta(const QString& ruta) {
    // Qt leaves absolutePath undefined for an empty path, so the untitled scenario is answered
    // first.
    return ruta.isEmpty() ? QString() : QFileInfo(ruta).absolutePath();
}

} // namespace

// Qt's parent chain does the freeing: the window deletes this object, which deletes the recent
// list. The document is only referred to, so it must outlive the commands.
CComandos::CComandos(CTolveaPanelesDoc& documento, QWidget* ventana)
    : QObject(ventana), documento_(documento), ventana_(ventana),
      recientes_(new CFicherosRecientes(this)) {}

// Blocks until the box is closed, so a caller may open its own dialog next, as OnEditarModulo
// does. Static because the exports use it too, without a CComandos at hand.
void CComandos::MostrarMensaje(QWidget* dueno, const QString& mensaje) {
    QMessageBox caja(QMessageBox::NoIcon, QCoreApplication::applicationName(), mensaje,
                     QMessageBox::Ok, dueno);
    caja.exec();
}

// Does not ask about unsaved changes; a caller that could drop some must go through
// PreguntarGuardarCambios first.
bool CComandos::AbrirFichero(const QString& ruta) {
    const modelo::InformeFichero informe = Ocupado(
        ventana_, QStringLiteral("Abriendo el escenario…"), [&] { return documento_.Abrir(ruta); });
    return Concluir(informe, ruta);
}

// Asks nothing before writing: the question about replacing a file belongs to GuardarConDialogo.
bool CComandos::GuardarFichero(const QString& ruta) {
    return Concluir(documento_.Guardar(ruta), ruta);
}

bool CComandos::Concluir(const modelo::InformeFichero& informe, const QString& ruta) {
    if (informe == modelo::ResultadoFichero::Correcto) {
        recientes_->Anadir(ruta);
        return true;
    }
    // "Error en el fichero", and below it which file and why.
    QMessageBox caja(QMessageBox::NoIcon, QCoreApplication::applicationName(),
                     QString::fromUtf8(modelo::kMensajeErrorFichero), QMessageBox::Ok, ventana_);
    caja.setInformativeText(QString::fromStdString(
        modelo::DescribirInforme(informe, QFile::encodeName(ruta).toStdString())));
    caja.exec();
    return false;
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
        // The result of the save, not plain true: the name dialog of an untitled scenario can be
        // cancelled and a write can fail, and then the action that would drop the changes must
        // stop.
        return Guardar();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void CComandos::OnArchivoNuevo() {
    if (PreguntarGuardarCambios()) {
        Ocupado(ventana_, kReconstruyendo, [&] { documento_.Nuevo(); });
    }
}

void CComandos::OnArchivoAbrir() {
    if (!PreguntarGuardarCambios()) {
        return;
    }
    // The changes are settled before a file is chosen, so cancelling this dialog, which gives an
    // empty path, leaves the scenario open.
    const QString ruta = QFileDialog::getOpenFileName(
        ventana_, QString(), Carpeta(documento_.Ruta()), kFiltroEscenarios);
    if (!ruta.isEmpty()) {
        AbrirFichero(ruta);
    }
}

void CComandos::OnArchivoReciente(const QString& ruta) {
    // Tested before the question about changes, so that nobody has to save or discard for a file
    // that is gone. One that vanishes after this test is reported by AbrirFichero instead.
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
    // The folder was given to the constructor, so the bare name is enough here.
    if (!documento_.Ruta().isEmpty()) {
        dialogo.selectFile(QFileInfo(documento_.Ruta()).fileName());
    }
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) {
        return false;
    }
    QString ruta = dialogo.selectedFiles().constFirst();
    // A desktop's own dialog may leave the suffix out; then the question is ours to ask.
    if (QFileInfo(ruta).suffix().isEmpty()) {
        // "prueba" becomes "prueba.esc", a name the dialog has not checked against existing files.
        // A name such as "obra.v2" already has a suffix and does not come this way.
        ruta += QLatin1Char('.') + kExtension;
        if (QFileInfo::exists(ruta) &&
            QMessageBox::question(ventana_, QCoreApplication::applicationName(),
                                  QStringLiteral("«%1» ya existe.\n¿Desea reemplazarlo?")
                                      .arg(QFileInfo(ruta).fileName())) != QMessageBox::Yes) {
            // A "no" ends the save without reopening the dialog; PreguntarGuardarCambios then sees
            // a save that did not happen.
            return false;
        }
    }
    return GuardarFichero(ruta);
}

bool CComandos::Guardar() {
    // A file the scenario came from or went to is where it belongs; no name yet, ask for one.
    const QString ruta = documento_.Ruta();
    return ruta.isEmpty() ? GuardarConDialogo() : GuardarFichero(ruta);
}

void CComandos::OnArchivoGuardar() {
    Guardar();
}

void CComandos::OnArchivoGuardarComo() {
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
    // Read after the layout has been accepted, so the text describes the new state of the slopes.
    // An empty text means there is nothing to tell.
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
    CargarDesdeNave(dialogo, escenario.nave, escenario.vertientes);
    if (dialogo.exec() != QDialog::Accepted) {
        return;
    }
    // Edits a copy, so whatever GuardarEnNave does not write keeps its present value and the
    // document changes only through AplicarNave.
    modelo::CNave nueva = escenario.nave;
    GuardarEnNave(dialogo, nueva);
    // The hall lays out again only the slopes that carry panels.
    const std::array<bool, 2> distribuidas{escenario.vertientes[0].numPaneles != 0,
                                           escenario.vertientes[1].numPaneles != 0};
    // `distribuidas` has to be taken before this call. A slope with 40 panels that the new hall
    // leaves with 0 is marked and can be named; counted afterwards it would be unmarked and go
    // unmentioned.
    ConcluirDistribucion(
        Ocupado(ventana_, kReconstruyendo, [&] { return documento_.AplicarNave(nueva); }),
        distribuidas);
}

void CComandos::OnEditarPaneles() {
    CDialogoDefinicionPaneles dialogo(ventana_);
    CargarDesdePaneles(dialogo, documento_.escenario().Paneles(), documento_.escenario().nave);
    dialogo.FijarSol(documento_.escenario().latitud, documento_.escenario().fecha.anio);
    if (dialogo.exec() != QDialog::Accepted) {
        return;
    }
    modelo::DefinicionPaneles nuevos = documento_.escenario().Paneles();
    GuardarEnPaneles(dialogo, nuevos);
    // Both slopes are marked, even one that was bare before, unlike after a change of the hall.
    ConcluirDistribucion(
        Ocupado(ventana_, kReconstruyendo, [&] { return documento_.AplicarPaneles(nuevos); }),
        {true, true});
}

void CComandos::OnEditarFechaHora() {
    const modelo::CEscenario& escenario = documento_.escenario();
    CDialogoFechaHora dialogo(ventana_);
    dialogo.latitud = escenario.latitud;
    dialogo.fecha = escenario.fecha;
    dialogo.hora = escenario.hora;
    dialogo.lugar = escenario.lugar;
    dialogo.ocurrencia = escenario.ocurrencia;
    dialogo.horizonte = escenario.horizonte;
    if (dialogo.exec() != QDialog::Accepted) {
        return;
    }
    // Moment and horizon together are one step of the history.
    QUndoStack& historial = documento_.historial();
    const int pasos = historial.count();
    // Compared before anything is applied, and kept, because the same answer must decide both the
    // opening and the closing of the macro.
    const bool otroHorizonte = dialogo.horizonte != escenario.horizonte;
    if (otroHorizonte) {
        historial.beginMacro(QStringLiteral("Fecha y hora"));
    }
    // An empty text means the moment was accepted. The horizon follows only then, so a refused
    // moment leaves the horizon alone too.
    const std::string error = documento_.AplicarMomento(
        dialogo.latitud, dialogo.fecha, dialogo.hora, dialogo.lugar, dialogo.ocurrencia);
    if (error.empty() && otroHorizonte) {
        documento_.AplicarHorizonte(dialogo.horizonte);
    }
    if (otroHorizonte) {
        // Must run after a refusal as well: a macro left open would take in later commands and
        // keep undo and redo disabled. It also has to close before the message box, which runs its
        // own event loop.
        historial.endMacro();
        // A refused moment leaves an empty step behind: it is taken away again.
        if (!error.empty() && historial.count() > pasos) {
            historial.undo();
        }
    }
    if (!error.empty()) {
        MostrarMensaje(ventana_, QString::fromStdString(error));
    }
}

void CComandos::OnEditarNotas() {
    CDialogoNotas dialogo(ventana_);
    dialogo.notas = documento_.escenario().notas;
    if (dialogo.exec() != QDialog::Accepted) {
        return;
    }
    const std::string error = documento_.AplicarNotas(dialogo.notas);
    if (!error.empty()) {
        MostrarMensaje(ventana_, QString::fromStdString(error));
    }
}

void CComandos::OnEditarModeloIrradiancia() {
    CDialogoModeloIrradiancia dialogo(ventana_);
    dialogo.ajustes = documento_.escenario().energia;
    if (dialogo.exec() != QDialog::Accepted) {
        return;
    }
    const std::string error = documento_.AplicarAjustesEnergia(dialogo.ajustes);
    if (!error.empty()) {
        MostrarMensaje(ventana_, QString::fromStdString(error));
    }
}

void CComandos::OnEditarModulo() {
    CDialogoModulo dialogo(ventana_);
    // Read anew each time, and kept to the end because the user's own modules are needed again for
    // saving. A failed reading does not end the command: the dialog still opens, without these
    // lists.
    const modelo::Resultado<lineaordenes::CatalogoModulos> catalogo = lineaordenes::LeerCatalogos();
    if (!catalogo) {
        MostrarMensaje(ventana_, QString::fromStdString(catalogo.Mensaje()));
    } else {
        // The reading succeeded but has something to tell; the lists are used all the same.
        if (!catalogo->aviso.empty()) {
            MostrarMensaje(ventana_, QString::fromStdString(catalogo->aviso));
        }
        // Installed modules come first and the user's after them. Nothing is merged, so a name
        // found in both is handed over twice.
        dialogo.catalogo = catalogo->instalados;
        dialogo.catalogo.insert(dialogo.catalogo.end(), catalogo->usuario.begin(),
                                catalogo->usuario.end());
    }
    dialogo.modulo = documento_.escenario().modulo;
    dialogo.modulosPorCadena = documento_.escenario().modulosPorCadena;
    if (dialogo.exec() != QDialog::Accepted) {
        return;
    }
    const std::string error = documento_.AplicarModulo(dialogo.modulo, dialogo.modulosPorCadena);
    if (!error.empty()) {
        MostrarMensaje(ventana_, QString::fromStdString(error));
        // A module the document refuses does not reach the user's catalogue either.
        return;
    }
    // The module is optional, so it is tested before it is dereferenced. The catalogue must have
    // been read, because the user's file is written whole: without its present contents, the new
    // module would replace all the others. A failed save here is reported but does not take back
    // the change to the scenario.
    if (dialogo.guardarEnCatalogo && dialogo.modulo && catalogo) {
        GuardarEnMisModulos(*dialogo.modulo, catalogo->usuario);
    }
}

// `propios` is a working copy of the user's list, from which the complete new file is made.
bool CComandos::GuardarEnMisModulos(const modelo::ModuloFV& modulo,
                                    std::vector<modelo::ModuloFV> propios) {
    const std::filesystem::path ruta = lineaordenes::RutaCatalogoUsuario();
    if (ruta.empty()) {
        MostrarMensaje(ventana_, QStringLiteral("No se sabe dónde guardar sus módulos."));
        return false;
    }
    // One of the same name is replaced: the user edited it.
    std::erase_if(propios, [&](const modelo::ModuloFV& m) { return m.nombre == modulo.nombre; });
    // The saved module goes last, also when it replaces one: A, B, C with A edited becomes B, C,
    // A.
    propios.push_back(modulo);
    std::error_code error;
    // The overload with an error code does not throw. Its outcome is not examined, since a missing
    // folder makes the write below fail, and that failure is what the user is told.
    std::filesystem::create_directories(ruta.parent_path(), error);
    int causa = 0;
    const modelo::ResultadoEscritura r =
        modelo::EscribirFicheroSeguro(ruta, modelo::EscribirCatalogoModulos(propios), &causa);
    if (r != modelo::ResultadoEscritura::Correcto) {
        MostrarMensaje(ventana_,
                       QStringLiteral("No se pueden guardar sus módulos en «%1»: %2")
                           .arg(QString::fromStdString(ruta.string()),
                                QString::fromStdString(modelo::DescribirEscritura(r, causa))));
        return false;
    }
    return true;
}
