// CEscenario: everything the user models (hall, slopes, place and moment), the viewpoints, the
// scene built from it and its render arrays, with the rebuild steps the commands compose.
#pragma once

#include "modelo/edificio/BuffersRender.h"
#include "modelo/edificio/Escena.h"
#include "modelo/edificio/Nave.h"
#include "modelo/edificio/Vertiente.h"
#include "modelo/entorno/PerfilHorizonte.h"
#include "modelo/entorno/Obstaculo.h"
#include "modelo/escenario/AjustesEnergia.h"
#include "modelo/electrico/ModuloFV.h"
#include "modelo/electrico/ModulosPorCadena.h"
#include "modelo/escenario/DefinicionPaneles.h"
#include "modelo/escenario/MomentoEscenario.h"
#include "modelo/escenario/NotasEscenario.h"
#include "modelo/escenario/ValidacionEscenario.h"
#include "modelo/geometria/Observador.h"
#include "modelo/sol/FechaHora.h"
#include "modelo/sol/Lugar.h"
#include "modelo/sombreado/GeometriaSombreado.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace modelo {

inline constexpr double kLatitudPorDefecto = 40.4;

// What came of installing a whole scenario: the layout's outcome, and when it is ValorImposible
// the value refused, or why the moment cannot be.
struct ResultadoCarga {
    ResultadoDistribucion distribucion = ResultadoDistribucion::Correcta;
    std::optional<ValorRechazado> rechazado;
    std::string momentoImposible;
    // An impossible obstacle or setback (ValidarObstaculo, ValidarRetranqueos).
    std::optional<ObstaculoRechazado> obstaculoRechazado;

    bool Correcto() const { return distribucion == ResultadoDistribucion::Correcta; }
};

class CEscenario {
public:
    std::unique_ptr<CEscena> escena; // never null between steps; built from nave and vertientes
    CNave nave;
    std::array<CVertiente, 2> vertientes; // right slope ("Vertiente Derecha") first
    // Kept across rebuilds of the scene: they look at the scenario, whatever it holds.
    CObservador camara;
    CObservador sol;
    CBuffersRender buffers;
    double latitud = kLatitudPorDefecto; // degrees north, −90..90
    FechaHora fecha;                     // only its date is read
    FechaHora hora;                      // only its time of day is read
    // Where and on which clock: nothing is the solar time of no place in particular, as every
    // scenario had before places existed.
    std::optional<Lugar> lugar;
    // Of an autumn hour that the zone's clock shows twice.
    Ocurrencia ocurrencia = Ocurrencia::Primera;
    // Whether the scenario has a moment of its own. One read from a file without the moment
    // lines has none: no place, its sun is the file's line 10, and it is saved without them
    // until a moment is set (AplicarMomento with anything new, as "Fecha y hora" and the time
    // slider do). Until then fecha and hora are only the day and time that whatever needs
    // some date falls back on (a period's day or year, the slider's day, the command line's
    // missing options): Cargar leaves them as the caller had them. Both the window and the
    // command line put the present moment there, as for a new scenario: a file without a
    // moment never takes another scenario's.
    bool tieneMomento = true;
    // Whether the file read ended its last line with a line feed, as most editors write it; a
    // save then ends the same way, so that a file opened and saved comes back byte for byte.
    bool saltoDeLineaFinal = false;
    // "Notas": the user's free text, UTF-8 of at most kMaximoBytesNotas (NotasEscenario.h);
    // empty for none. Nothing is computed from it.
    std::string notas;
    // "Horizonte": the far horizon of the place, flat when it has no point; it hides the sun
    // and the sky behind it.
    PerfilHorizonte horizonte;
    // What stands on and around the hall, in the order the user added it; each slope's setbacks
    // are its vertientes[i].retranqueos.
    std::vector<CObstaculo> obstaculos;
    // "Modelo de irradiancia...": how the light on the panels' planes is modelled; the defaults
    // until the user or the file's "Energia" line says otherwise.
    AjustesEnergia energia;
    // "Modulo": the module every panel of both slopes is, its cells laid out as the panel's
    // width and height say (portrait or landscape); nothing: no electrical result. "Cadenas":
    // the modules of each string, formed along each slope's rows (ModulosPorCadenaValidos).
    std::optional<ModuloFV> modulo;
    int modulosPorCadena = kModulosPorCadenaPorDefecto;

    // The default scenario at the given moment: the caller reads the clock, if at all.
    CEscenario(const FechaHora& fecha, const FechaHora& hora);

    // "&Nuevo": everything back to the default scenario at the given moment.
    void Nuevo(const FechaHora& fecha, const FechaHora& hora);

    // Lays out again each slope that carries panels; the first refusal, if any.
    ResultadoDistribucion RedistribuirPaneles();
    // A new scene from nave and vertientes.
    void ReconstruirEscena();
    // The sun's azimuth and elevation for latitud, fecha, hora and lugar, which must give one.
    void SituarSol();
    void RellenarBuffers();
    // Camera at 3 and sun at 5 scene radii.
    void AjustarDistancias();

    // Values are taken as the file would give them back (six decimals), so that a save and a
    // reopen give the same scenario; impossible ones (ValidacionEscenario.h) are refused with
    // ValorImposible, or false, and change nothing.
    //
    // "Nave": the new hall, its slopes laid out again where they carry panels, the scene
    // rebuilt with the camera and the sun where they were. A layout that is refused leaves
    // the whole scenario as it was and says why.
    ResultadoDistribucion AplicarNave(const CNave& nueva);
    // "Paneles" as it stands: the panel size and gap are the right slope's.
    DefinicionPaneles Paneles() const;
    // "Paneles": the panel size and gap go to both slopes, each slope takes its own rows, both
    // are laid out, and the scene is rebuilt keeping camera and sun. All or nothing, as
    // AplicarNave.
    ResultadoDistribucion AplicarPaneles(const DefinicionPaneles& nuevos);
    // "Fecha y hora": only the sun moves, and the scenario has a moment from then on. A latitude
    // outside -90..90 or not finite, a place out of range and a legal time the clock skips are
    // refused with the message for the user (empty when applied); nothing changes then. The
    // latitude, moment and place it already has change nothing either, not even a scenario
    // without a moment: the sun stays exactly where it is.
    std::string AplicarMomento(double latitud, const FechaHora& fecha, const FechaHora& hora,
                               const std::optional<Lugar>& lugar, Ocurrencia ocurrencia);
    // The same keeping the place and its clock, as a time slider moves the day.
    bool AplicarFechaHora(double latitud, const FechaHora& fecha, const FechaHora& hora);

    // The panels and the hall as the shading sees them, in the render arrays' coordinates.
    CGeometriaSombreado GeometriaSombreado() const { return {*escena, buffers.centro}; }

    // The moment as it stands; without one of its own, the fallback (see tieneMomento).
    MomentoEscenario Momento() const { return {fecha, hora, lugar, ocurrencia}; }

    // A scenario read from a file: its hall and slopes (those with a count laid out again), its
    // viewpoints as they were saved, its latitude and, when the file keeps one, its moment (the
    // sun stays the file's). Without one the scenario has no moment and no place; fecha and
    // hora stay as they were, as the fallback. All or nothing: an impossible value, a legal
    // time the clock skips or a layout that cannot be made changes nothing.
    ResultadoCarga Cargar(const CNave& nave, const std::array<CVertiente, 2>& vertientes,
                          const CObservador& camara, const CObservador& sol, double latitud,
                          const std::optional<MomentoEscenario>& momento);
    // The same with the file's obstacles (the slopes bring their setbacks).
    ResultadoCarga Cargar(const CNave& nave, const std::array<CVertiente, 2>& vertientes,
                          const CObservador& camara, const CObservador& sol, double latitud,
                          const std::optional<MomentoEscenario>& momento,
                          std::vector<CObstaculo> obstaculos);

    // "Obstáculos": the whole list anew (added, edited, duplicated, moved or removed), taken as
    // the file would give it back; both slopes laid out again keeping clear of those on the
    // roof, the scene rebuilt with camera and sun where they were. All or nothing: an obstacle
    // that ValidarObstaculo refuses gives ValorImposible, a layout refused says why.
    ResultadoDistribucion AplicarObstaculos(std::vector<CObstaculo> nuevos);
    // Each slope's setbacks, as AplicarObstaculos (ValidarRetranqueos refuses).
    ResultadoDistribucion AplicarRetranqueos(const std::array<Retranqueos, 2>& nuevos);
    // The footprints on slope `vertiente` of the obstacles standing on it, as its layout reads
    // them.
    std::vector<HuellaObstaculo> Huellas(int vertiente) const;

private:
    // Rebuilds scene and arrays from nave and vertientes; the viewpoints stay as they are.
    void Reconstruir();
    // The same when only the layouts and the obstacles changed, from the layouts `antes` with
    // which the scene was built: what did not change is kept, the rest patched in place.
    void ReconstruirTras(const std::array<CVertiente, 2>& antes);

    // Of the last AplicarObstaculos: each obstacle as given, as rounded, and its footprints on
    // each slope of navePreparados_, so that one given again is not worked out again.
    struct ObstaculoPreparado {
        CObstaculo dado;
        CObstaculo redondeado;
        std::array<std::vector<HuellaObstaculo>, 2> huellas;
    };
    std::vector<ObstaculoPreparado> preparados_;
    CNave navePreparados_;
    // Whether the arrays were last filled from the scene as it stands (and may lend it their sums).
    bool rellenoAlDia_ = false;
    // The hall and the obstacles the scene was built from.
    CNave naveEscena_;
    std::vector<CObstaculo> obstaculosEscena_;
};

} // namespace modelo
