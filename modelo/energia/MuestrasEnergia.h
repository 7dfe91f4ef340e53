// MuestraEnergia: one instant of a period with the sun's place and the sky's three
// irradiances, from the clear sky of a period or from the records of a weather file.
#pragma once

#include "modelo/clima/FicheroClima.h"
#include "modelo/energia/Transposicion.h"
#include "modelo/sol/PeriodoSimulacion.h"
#include "modelo/sol/SolSpa.h"

#include <vector>

namespace modelo {

struct MuestraEnergia {
    int mes = 1;     // 1..12, for the monthly sums
    double hora = 0; // decimal hours of the day on the period's clock
    PosicionSolar sol{};
    double dni = 0.0;                                      // W/m²
    double dhi = 0.0;                                      // W/m²
    double ghi = 0.0;                                      // W/m²
    double extraterrestre = kConstanteSolarExtraterrestre; // W/m², normal to the sun
};

// The instants of a period (MuestrasPeriodo) under the Ineichen–Perez clear sky of a Linke
// turbidity and an elevation (m). The extraterrestrial irradiance is the solar constant, at
// the mean distance from the sun: a period's instants carry no day of the year, and so the
// clear sky of a day is the same at ±latitude on the days of opposite declination, as the
// beam-only clear sky is. The samples' own DNI, if any, is not read.
std::vector<MuestraEnergia> MuestrasCieloClaro(const std::vector<MuestraSolar>& instantes,
                                               double linke, double elevacion);

// One sample a record: the sun from the solar position algorithm at the record's instant for
// `lugar`, month and hour as MuestrasClima places them, the record's three irradiances, the
// extraterrestrial irradiance of the day (Spencer). Nothing for a place out of range.
std::vector<MuestraEnergia> MuestrasEnergiaClima(const DatosClima& datos,
                                                 const CondicionesSpa& lugar);

} // namespace modelo
