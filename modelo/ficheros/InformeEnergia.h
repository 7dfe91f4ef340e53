// The irradiation of a period on the panels' planes as CSV text: one row per panel and the
// totals, and one row per month.
#pragma once

#include "modelo/energia/IrradiacionPeriodo.h"
#include "modelo/escenario/Escenario.h"
#include "modelo/sombreado/GeometriaSombreado.h"

#include <string>

namespace modelo {

// Comma-separated, a header row, "." as the decimal point, six decimals, LF line ends, as the
// shading's CSV files (InformeSombras.h). `geometria` must come from the scenario's scene.
//
// Columns: vertiente, indice, fila, numeroEnFila (as in the shading's files); then, per square
// metre (_kWh_m2) and over the panel (_kWh), without shading and with it, the beam (with the
// circumsolar), the diffuse (isotropic and horizon), the reflected and their total:
// directaSinSombra_kWh_m2 … totalConSombra_kWh_m2, directaSinSombra_kWh … totalConSombra_kWh;
// the loss of each part in kWh (perdidaDirecta_kWh … perdidaTotal_kWh) and over that part's
// own unshaded value, 0 to 1 (perdidaDirecta … perdidaTotal); last the sky view factor and the
// open share of the horizon band the panel took (factorVisionCielo, bandaHorizonte). Panel
// rows first, right slope then left; then "total_derecha", "total_izquierda" and "total"
// (per m² of their panels' area) with the panel columns empty. Comment lines close it: the
// slopes' orientations, and whether the sky view factors were the open sky's.
std::string CsvEnergiaPaneles(const CEscenario& escenario, const CGeometriaSombreado& geometria,
                              const IrradiacionPeriodo& irradiacion);

// Columns: mes (1 to 12, then "total"), then for all panels together in kWh the twelve
// directaSinSombra_kWh … totalConSombra_kWh and perdidaDirecta_kWh … perdidaTotal_kWh, and
// perdidaTotal (0 to 1; empty in a month without light).
std::string CsvEnergiaMeses(const IrradiacionPeriodo& irradiacion);

} // namespace modelo
