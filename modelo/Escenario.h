// CEscenario: everything the user models (hall, slopes, place and moment), the scene built from
// it and its render arrays, with the rebuild steps the commands compose.
#pragma once

#include "modelo/BuffersRender.h"
#include "modelo/Escena.h"
#include "modelo/FechaHora.h"
#include "modelo/Nave.h"
#include "modelo/Vertiente.h"

#include <array>
#include <memory>

namespace modelo {

inline constexpr double kLatitudPorDefecto = 40.4;

class CEscenario {
public:
    std::unique_ptr<CEscena> escena; // never null between steps; built from nave and vertientes
    CNave nave;
    std::array<CVertiente, 2> vertientes; // right slope ("Vertiente Derecha") first
    CBuffersRender buffers;
    double latitud = kLatitudPorDefecto; // degrees north
    FechaHora fecha;                     // only its date is read
    FechaHora hora;                      // only its time of day is read

    // The default scenario, with the date and time of the local clock.
    CEscenario();
    CEscenario(const FechaHora& fecha, const FechaHora& hora);

    // "&Nuevo": everything back to the default scenario at the given moment.
    void Nuevo(const FechaHora& fecha, const FechaHora& hora);
    void Nuevo();

    // Lays out again each slope that carries panels; the first refusal, if any.
    ResultadoDistribucion RedistribuirPaneles();
    // A new scene from nave and vertientes; its viewpoints are the caller's to set.
    void ReconstruirEscena();
    // The sun's azimuth and elevation for latitud, fecha and hora (its position is not
    // recomputed).
    void SituarSol();
    void RellenarBuffers();
    // Camera at 3 and sun at 5 scene radii, both positions recomputed, camera first.
    void AjustarDistancias();

    // Values are taken as the file would give them back (six decimals), so that a save and a
    // reopen give the same scenario; impossible ones (ValidacionEscenario.h) are refused with
    // ValorImposible, or false, and change nothing.
    //
    // "Nave": the new hall, its slopes laid out again where they carry panels, the scene
    // rebuilt with the camera and the sun where they were. A layout that is refused leaves
    // the whole scenario as it was and says why.
    ResultadoDistribucion AplicarNave(const CNave& nueva);
    // "Paneles": the panel size and gap of `nuevas[0]` go to both slopes, each slope takes its
    // own rows and tilt, both are laid out, and the scene is rebuilt keeping camera and sun.
    // All or nothing, as AplicarNave.
    ResultadoDistribucion AplicarPaneles(const std::array<CVertiente, 2>& nuevas);
    // "Fecha y hora": only the sun moves. A latitude outside -90..90 or not finite is refused.
    bool AplicarFechaHora(double latitud, const FechaHora& fecha, const FechaHora& hora);

private:
    // Rebuilds scene and arrays from nave and vertientes, keeping both viewpoints as they stand.
    void ReconstruirConservandoVistas();
};

} // namespace modelo
