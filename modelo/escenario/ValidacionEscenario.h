// Impossible values of a scenario: which field, why, and the Spanish text the user is shown.
// The dialogs, the file reader, the command line and the scenario's own API all check here.
#pragma once

#include "modelo/edificio/Nave.h"
#include "modelo/edificio/Vertiente.h"
#include "modelo/entorno/Obstaculo.h"
#include "modelo/geometria/Observador.h"
#include "modelo/sol/Lugar.h"

#include <array>
#include <optional>
#include <string>

namespace modelo {

enum class CampoEscenario {
    Alto,
    Ancho,
    Largo,
    InclinacionTejado,
    OrientacionNave,
    AltoPanel,
    AnchoPanel,
    SeparacionPaneles,
    Inclinacion, // of the panels of one slope
    Orientacion, // of the rows of one slope
    SeparacionFilas,
    Inicio,
    Latitud,
    AzimutCamara,
    ElevacionCamara,
    DistanciaCamara,
    AzimutSol,
    ElevacionSol,
    DistanciaSol,
};

enum class MotivoRechazo {
    NoFinito,            // not a number, or infinite
    NoPositivo,          // a length that must be above zero
    Negativo,            // a gap below zero
    DemasiadoGrande,     // a length beyond kLongitudMaxima: the scene's sums would overflow
    TejadoVertical,      // a roof pitch of 90° or more either way
    AleroBajoElSuelo,    // the pitch over half the width rises more than the ridge height
    FueraDeCeroAUno,     // the start of the rows outside [0, 1]
    LatitudFueraDeRango, // outside -90° to 90°
    PanelBajoElSuelo,    // a laid-out panel, hanging over the eaves, would reach below the ground
    FueraDeRango,        // an angle or a distance outside its range, as the reason says
    FilasSeCruzan,       // flat panels deeper than the row separation: CVertiente::FilasSeCruzan
    PanelEnElTejado,     // a panel over the valley of a butterfly roof would enter the other slope
};

// A hall or a panel longer than this is no real one, and far longer ones overflow the scene's
// centre and radius.
inline constexpr double kLongitudMaxima = 1e6;
// The hall's and the rows' orientation, and the sun's azimuth, as typed or computed lie within
// a half turn; a whole turn either way is still read, anything beyond is no direction anyone
// meant (and past 1e307 its radians overflow).
inline constexpr double kOrientacionMaxima = 360.0;
// The camera turns without bound as the view is dragged round, so its azimuth is only held
// to what keeps the file's six decimals exact.
inline constexpr double kAzimutCamaraMaximo = 1e9;
// A viewpoint stands a few scene radii away; the radius of the largest hall is about 1e6 m.
inline constexpr double kDistanciaMaxima = 1e9;

// One Spanish sentence per reason, without the field.
const char* DescribirMotivo(MotivoRechazo motivo);
// The field's Spanish name, without the slope: "Ancho del panel".
const char* NombreCampo(CampoEscenario campo);

struct ValorRechazado {
    CampoEscenario campo;
    int vertiente; // 0 the right slope, 1 the left; -1 for the hall and the latitude
    MotivoRechazo motivo;
    std::string nombre; // Spanish name of the field, e.g. "Inicio (Vertiente Derecha)"
    std::string razon;  // why, with the numbers that matter, e.g. "debe ser mayor que 0 m."

    // "nombre: razon", as the user reads it.
    std::string Mensaje() const { return nombre + ": " + razon; }
};

// The first impossible value of the hall, in the order alto, ancho, largo, pitch, orientation.
std::optional<ValorRechazado> ValidarNave(const CNave& nave);
// The first impossible value of slope `indice` (0 right, 1 left): panel height, width and gap,
// then tilt (0° to 90°), row orientation, row separation and start, then rows whose flat
// panels would cut through the next row's (on the row separation). Checked whether or not the
// slope carries panels. A row separation of 0 is the layout's to refuse.
std::optional<ValorRechazado> ValidarVertiente(const CVertiente& vertiente, int indice);
std::optional<ValorRechazado> ValidarVertientes(const std::array<CVertiente, 2>& vertientes);
std::optional<ValorRechazado> ValidarLatitud(double latitud);
// The camera's and the sun's azimuth, elevation (-90° to 90°) and distance (above 0 m).
std::optional<ValorRechazado> ValidarObservadores(const CObservador& camara,
                                                  const CObservador& sol);
// After the layout: every corner of every panel of the slopes on or above the ground, and on a
// butterfly roof (negative pitch) none past the valley below the other slope's plane. A panel
// tilted down the roof and taller than the eaves are high can hang below the ground, one rising
// over the valley can enter the other slope; blamed on the panel height of the first such slope.
std::optional<ValorRechazado>
ValidarPanelesSobreElSuelo(const CNave& nave, const std::array<CVertiente, 2>& vertientes);

// Every value of the hall, a slope (with its setbacks) or an obstacle held as the file would give
// it back (the panel positions are the layout's).
void RedondearComoFichero(CNave& nave);
void RedondearComoFichero(CVertiente& vertiente);
void RedondearComoFichero(Lugar& lugar);
// Its numbers (not its mesh, which is the mesh file's).
void RedondearComoFichero(CObstaculo& obstaculo);

} // namespace modelo
