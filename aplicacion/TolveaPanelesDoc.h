// CTolveaPanelesDoc: the scenario the program works on, whether it changed since it was created,
// opened or saved, and the file it came from. It runs the model side of the file and editing
// commands and tells its observers what changed.
#pragma once

#include "modelo/DefinicionPaneles.h"
#include "modelo/Escenario.h"
#include "modelo/FicheroEscenario.h"

#include <QFlags>
#include <QObject>
#include <QString>

class CTolveaPanelesDoc : public QObject {
    Q_OBJECT

public:
    // What an operation changed, for the observers to bring up to date.
    enum Cambio : int { kEscena = 1, kSol = 2, kCamara = 4 };
    Q_DECLARE_FLAGS(Cambios, Cambio)

    // The default scenario at the local clock's moment.
    explicit CTolveaPanelesDoc(QObject* parent = nullptr);

    const modelo::CEscenario& escenario() const { return escenario_; }
    // Lent to the view, which moves the camera: looking is not changing, so it marks nothing.
    modelo::CEscenario& escenarioPrestado() { return escenario_; }

    // Whether the scenario changed since it was created, opened or saved: an accepted "Nave",
    // "Paneles" or "Fecha y hora" changes it. Orbiting and zooming do not (a save still stores
    // the camera as it stands).
    bool Modificado() const { return modificado_; }
    // The file last opened or saved; empty for a new scenario.
    const QString& Ruta() const { return ruta_; }

    // "&Nuevo": the default scenario again, at the present moment.
    void Nuevo();
    // Reads a ".esc" file; on any failure the scenario stays exactly as it was.
    modelo::InformeFichero Abrir(const QString& ruta);
    modelo::InformeFichero Guardar(const QString& ruta);

    // The three edits, all or nothing: a refused layout or an impossible value (a latitude
    // outside -90..90 for the moment) changes nothing and marks nothing.
    modelo::ResultadoDistribucion AplicarNave(const modelo::CNave& nave);
    modelo::ResultadoDistribucion AplicarPaneles(const modelo::DefinicionPaneles& paneles);
    bool AplicarFechaHora(double latitud, const modelo::FechaHora& fecha,
                          const modelo::FechaHora& hora);

signals:
    void Cambiado(CTolveaPanelesDoc::Cambios cambios);

private:
    // After an accepted edit.
    void Modificar(Cambios cambios);

    modelo::CEscenario escenario_;
    bool modificado_ = false;
    QString ruta_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CTolveaPanelesDoc::Cambios)
