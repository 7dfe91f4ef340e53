// CTolveaPanelesDoc: the scenario the program works on, whether it changed since it was created,
// opened or saved, and the file it came from. It runs the model side of the file and editing
// commands, keeps the undo history of the edits and tells its observers what changed.
#pragma once

#include "modelo/escenario/DefinicionPaneles.h"
#include "modelo/escenario/Escenario.h"
#include "modelo/ficheros/FicheroEscenario.h"

#include <QFlags>
#include <QObject>
#include <QString>
#include <QUndoStack>

#include <string>
#include <vector>

class CTolveaPanelesDoc : public QObject {
    Q_OBJECT

public:
    // What an operation changed, for the observers to bring up to date. kEncuadrar comes with
    // a new scenario, whose camera is the default one: a view frames it. A file's camera is
    // data and is kept. kOtroEscenario: the scenario was replaced whole ("Nuevo", "Abrir"), and
    // nothing computed for the old one holds.
    enum Cambio : int {
        kEscena = 1,
        kSol = 2,
        kCamara = 4,
        kEncuadrar = 8,
        kOtroEscenario = 16,
        kNotas = 32,     // the notes alone: nothing is seen or computed from them
        kHorizonte = 64, // the far horizon: it hides sun and sky
        kEnergia = 128,  // the light model's settings: the period's irradiation goes stale
        kModulo = 256,   // the module and the strings: the electrical results and their colours
    };
    Q_DECLARE_FLAGS(Cambios, Cambio)

    // The default scenario at the moment `reloj` gives; the clock is read again by "&Nuevo" and
    // when a file without a moment is opened. The program passes FechaHora::Ahora.
    explicit CTolveaPanelesDoc(modelo::Reloj reloj, QObject* parent = nullptr);
    ~CTolveaPanelesDoc() override;

    const modelo::CEscenario& escenario() const { return escenario_; }
    // Lent to the view, which moves the camera: looking is not changing, so it marks nothing.
    modelo::CEscenario& escenarioPrestado() { return escenario_; }

    // Whether the scenario changed since it was created, opened or saved: an accepted "Nave",
    // "Paneles", "Fecha y hora", "Notas" or obstacle edit that changes anything changes it, and
    // undoing or redoing back to the saved state makes it unchanged again. Orbiting and zooming
    // do not (a save still stores the camera as it stands).
    bool Modificado() const { return !historial_.isClean(); }
    // The file last opened or saved; empty for a new scenario.
    const QString& Ruta() const { return ruta_; }
    // The clock the document was given: the present moment of "Nuevo" and of a report.
    const modelo::Reloj& reloj() const { return reloj_; }

    // "&Nuevo": the default scenario again, at the present moment.
    void Nuevo();
    // Reads a ".esc" file, its camera and sun as they are in it; on any failure the scenario
    // stays exactly as it was. A file without a moment opens without one (nothing of the
    // scenario before): the day it falls back on is the present one, as for "&Nuevo".
    modelo::InformeFichero Abrir(const QString& ruta);
    modelo::InformeFichero Guardar(const QString& ruta);

    // The three edits, all or nothing: a refused layout or an impossible value (a latitude out
    // of range, a place out of range, a legal time the clock skips) changes nothing and marks
    // nothing. Each accepted one is a step of the undo history; time moves that follow one
    // another (a slider drag) are one step. A moment equal to the one the scenario has is no
    // step and marks nothing.
    modelo::ResultadoDistribucion AplicarNave(const modelo::CNave& nave);
    modelo::ResultadoDistribucion AplicarPaneles(const modelo::DefinicionPaneles& paneles);
    // Keeping the place and its clock, as a time slider moves the day.
    bool AplicarFechaHora(double latitud, const modelo::FechaHora& fecha,
                          const modelo::FechaHora& hora);
    // "Fecha y hora" with its place: empty when applied, otherwise the message for the user.
    std::string AplicarMomento(double latitud, const modelo::FechaHora& fecha,
                               const modelo::FechaHora& hora,
                               const std::optional<modelo::Lugar>& lugar,
                               modelo::Ocurrencia ocurrencia);

    // "Notas": the scenario's new notes, a step of the undo history that marks the scenario
    // changed; the same notes are no step and mark nothing. Notes that cannot be
    // (NotasEscenario.h) change nothing: the message for the user, empty when applied.
    std::string AplicarNotas(const std::string& notas);

    // "Horizonte" (in "Fecha y hora"): the scenario's new far horizon, a step of the undo
    // history; the same horizon is no step and marks nothing.
    void AplicarHorizonte(const modelo::PerfilHorizonte& horizonte);
    // The obstacle edits ("Obstáculos" dock), each one step of the undo history that lays the
    // slopes out again round what stands on them and rebuilds the scene. An obstacle the model
    // refuses (modelo::ValidarObstaculo, values taken at the file's six decimals) or a layout
    // that cannot be made changes nothing: the message for the user, empty when applied. An
    // edit that leaves the list as it was is no step and marks nothing.
    //
    // At the end of the list.
    std::string AnadirObstaculo(const modelo::CObstaculo& obstaculo);
    // Obstacle `indice` (0 … size − 1) replaced.
    std::string CambiarObstaculo(int indice, const modelo::CObstaculo& obstaculo);
    // A copy of obstacle `indice` right after it, where it stands, named "… (copia)" where the
    // name has room for it.
    std::string DuplicarObstaculo(int indice);
    // Obstacle `indice` taken out.
    std::string QuitarObstaculo(int indice);
    // "Modelo de irradiancia...": the light model's settings, held as the file keeps them, a
    // step of the undo history; the same settings are no step. Settings that cannot be change
    // nothing: the message naming the field, empty when applied.
    std::string AplicarAjustesEnergia(const modelo::AjustesEnergia& ajustes);
    // "Módulo y cadenas...": the module every panel is (nothing: none) and the modules per
    // string, one step of the undo history; the same ones are no step. A module ValidarModulo
    // refuses, or a count out of range, changes nothing: the message, empty when applied.
    std::string AplicarModulo(const std::optional<modelo::ModuloFV>& modulo, int modulosPorCadena);

    // Undo and redo of the edits; emptied by "&Nuevo" and "&Abrir...". An undo puts the
    // scenario back exactly as it was before the edit, camera aside.
    QUndoStack& historial() { return historial_; }

signals:
    void Cambiado(CTolveaPanelesDoc::Cambios cambios);
    // Ruta() or Modificado() may read differently.
    void FicheroCambiado();

private:
    // After an accepted edit, the states before and after it.
    // The list `lista` in place of the scenario's, as the obstacle edits above.
    std::string AplicarObstaculos(const QString& texto, std::vector<modelo::CObstaculo> lista);

    template <class Estado>
    void Registrar(const QString& texto, Estado antes, Estado despues, Cambios cambios,
                   int id = -1);

    modelo::Reloj reloj_;
    modelo::CEscenario escenario_;
    QString ruta_;
    QUndoStack historial_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CTolveaPanelesDoc::Cambios)
