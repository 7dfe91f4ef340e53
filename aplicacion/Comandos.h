// CComandos: the six scenario commands as the user meets them: their dialogs, the questions
// before a changed scenario is dropped or a file replaced, and the messages when something is
// refused. The document does the work; nothing here needs GL.
#pragma once

#include "modelo/edificio/Vertiente.h"
#include "modelo/ficheros/FicheroEscenario.h"

#include <QObject>
#include <QString>

#include <array>
#include <vector>

class CFicherosRecientes;
class CTolveaPanelesDoc;
class QWidget;

class CComandos : public QObject {
    Q_OBJECT

public:
    // `ventana` owns the dialogs and boxes; it must outlive the commands.
    CComandos(CTolveaPanelesDoc& documento, QWidget* ventana);

    // The program's message box: the application's name as caption, one OK button.
    static void MostrarMensaje(QWidget* dueno, const QString& mensaje);

    // Reads a ".esc" file into the document; on any failure tells the user "Error en el
    // fichero", with the file's name and the reason below, and leaves the scenario as it was. A
    // file read joins the recent files.
    bool AbrirFichero(const QString& ruta);
    // Writes the scenario to a ".esc" file; on failure tells the user as AbrirFichero does.
    // A file written joins the recent files.
    bool GuardarFichero(const QString& ruta);

    // The files opened and saved last, which "Archivo > Recientes" lists.
    CFicherosRecientes& recientes() const { return *recientes_; }

    // Before an action that would drop a changed scenario: asks whether to save it first.
    // True when the action may go on: nothing to save, "No guardar", or saved; false on
    // "Cancelar" and when the save did not happen.
    bool PreguntarGuardarCambios();

public slots:
    // "&Nuevo": the default scenario again, at the present moment.
    void OnArchivoNuevo();
    // "&Abrir..." and "Guardar &como...": a file dialog for "Escenarios (*.esc)" in the current
    // file's folder, then AbrirFichero or GuardarFichero. "Guardar &como..." offers the current
    // file's name and adds ".esc" to a name typed without extension; saving over an existing
    // file asks first.
    void OnArchivoAbrir();
    void OnArchivoGuardarComo();
    // "&Guardar": straight to the current file when the scenario has one; an untitled scenario
    // asks for a name as "Guardar &como..." does.
    void OnArchivoGuardar();
    // An entry of "Archivo > Recientes": a file that is no longer there is dropped from the
    // list and the user told so; otherwise as "&Abrir..." with that file.
    void OnArchivoReciente(const QString& ruta);
    // "Nave", "Paneles", "Fecha y hora": each dialog filled from the scenario; on "OK" the
    // change is applied keeping camera and sun, on "Cancel" nothing happens. A layout the model
    // refuses is explained and changes nothing.
    void OnEditarNave();
    void OnEditarPaneles();
    void OnEditarFechaHora();
    // "Notas...": the scenario's notes in their dialog; "OK" makes an edit of them a step of the
    // undo history, "OK" on notes left alone and "Cancel" change nothing.
    void OnEditarNotas();
    // "Modelo de irradiancia...": the light model's settings in their dialog; "OK" with any
    // change is one step of the undo history, and the period's irradiation goes stale.
    void OnEditarModeloIrradiancia();
    // "Módulo y cadenas...": the scenario's module and strings in their dialog, the catalogue
    // (installed and the user's) to choose from; "OK" with anything changed is one step of the
    // undo history. "Guardar en mis módulos" also keeps the module in the user's catalogue.
    void OnEditarModulo();

private:
    // True when the file was read or written, which joins the recent files; otherwise tells
    // the user why.
    bool Concluir(const modelo::InformeFichero& informe, const QString& ruta);
    // Adds or replaces `modulo` among the user's modules and writes their file safely; says why
    // not when it cannot.
    bool GuardarEnMisModulos(const modelo::ModuloFV& modulo, std::vector<modelo::ModuloFV> propios);
    // "Guardar &como..."; true when the scenario was written.
    bool GuardarConDialogo();
    // "&Guardar"; true when the scenario was written.
    bool Guardar();
    // After a layout of the slopes marked in `distribuidas`: a refusal is explained; otherwise
    // any of those slopes left bare is named.
    void ConcluirDistribucion(modelo::ResultadoDistribucion resultado,
                              const std::array<bool, 2>& distribuidas);

    CTolveaPanelesDoc& documento_;
    QWidget* ventana_;
    CFicherosRecientes* recientes_; // child
};
