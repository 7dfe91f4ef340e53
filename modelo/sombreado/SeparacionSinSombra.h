// SeparacionSinSombra: the smallest row separation of a slope at which no row shades the next
// while the sun is inside a window of one day.
#pragma once

#include "modelo/base/Resultado.h"
#include "modelo/edificio/Nave.h"
#include "modelo/edificio/Vertiente.h"
#include "modelo/sol/FechaHora.h"
#include "modelo/sol/Sol.h"

#include <array>
#include <optional>
#include <vector>

namespace modelo {

// One day and the part of it in which the rows must not shade one another: solar hours
// `desde`..`hasta`, or, when `elevacionMinima` is given, every moment of the day the sun stands
// at least that high.
struct VentanaSinSombra {
    FechaHora fecha;     // only its date is read
    double desde = 10.0; // decimal solar hours
    double hasta = 14.0;
    std::optional<double> elevacionMinima; // degrees
};

// 21 December in the north (latitude ≥ 0), 21 June in the south, of `anio`.
FechaHora SolsticioDeInvierno(double latitud, int anio);

// The suns of the window on the circular path (solar time): every 5 minutes from its start and
// its two ends, those above the horizon only. With a minimum elevation the ends are where the
// sun crosses it. Empty when the sun never stands in the window; a message for a window that
// is not one (hours outside 0..24 or reversed, an elevation outside 0..90).
Resultado<std::vector<PosicionSolar>> SolesDeVentana(double latitud,
                                                     const VentanaSinSombra& ventana);

// Whether some panel of slope `vertiente` (0 right, 1 left) laid out as `filas` says is shaded
// by the other panels of that slope for one of `soles`. Only row on row: the hall, the other
// slope and a panel facing away from the sun do not count, since no separation changes them.
// A layout that fails, or flat rows that overlap, count as shaded: they are no answer.
bool FilasSeSombrean(const CNave& nave, const CVertiente& filas, int vertiente,
                     const std::vector<PosicionSolar>& soles);

struct SeparacionHallada {
    double separacion = 0.0;   // m, whole millimetres
    double formulaPlana = 0.0; // m, the flat-ground rule for the worst sun of the window
    PosicionSolar solPeor{};   // the sun that rule takes
    double ocupacion = 0.0;    // ground coverage ratio: panel height over the separation
    int numPaneles = 0;        // of the slope laid out at `separacion`
    int numFilas = 0;
    bool unaSolaFila = false; // nothing closer is free of shadow: one row at most remains
    // Free of shadow even at the floor of the search, the panel's footprint across the rows
    // (its height times the cosine of its tilt): closer rows would overlap like tiles.
    bool enElMinimo = false;
};

// Bisection on whole millimetres between the panel's footprint across the rows (at least 1 mm)
// and the separation that leaves a single row, on
// the exact engine with the real hall and layout. The panel size, tilt, orientation and start
// are those of `vertientes[vertiente]`; its separation is the one sought. A slope that holds no
// panel, or a window without sun, is refused with the message.
Resultado<SeparacionHallada> SeparacionSinSombra(const CNave& nave,
                                                 const std::array<CVertiente, 2>& vertientes,
                                                 int vertiente,
                                                 const std::vector<PosicionSolar>& soles);

} // namespace modelo
