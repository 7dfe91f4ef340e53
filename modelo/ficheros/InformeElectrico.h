// The DC energy of a period as CSV: its columns at the end of the per-panel table, so that the
// readers of that table find theirs where they were, and one table a string.
#pragma once

#include "modelo/electrico/ElectricoPeriodo.h"

#include <string>
#include <string_view>

namespace modelo {

// `tabla` is a per-panel table (CsvPerdidasPaneles, CsvPerdidasPanelesConClima) of the same
// geometry: one header, one row per panel, the three total rows, comment lines after. Each row
// gets, at its end: cadena (the module's string, from 1; empty for a total or an unwired
// module), dcSinSombra_kWh (the module at its own maximum power point without shade),
// dcLuzMedia_kWh (at its cells' mean light with shade), dcMppConSombra_kWh (the same under the
// shade), dcConSombra_kWh (its share of its string's energy); a total row the same of its strings:
// unshaded, the modules' own points, the strings' points. Comment lines stay as they are.
std::string AnadirColumnasElectricas(std::string_view tabla, const ElectricoPeriodo& electrico);

// Comma-separated, a header, six decimals, "." as the decimal point. One row per string:
// cadena (from 1), vertiente, modulos, kWp, sinSombra_kWh, conSombra_kWh, sumaMppModulos_kWh,
// porCadenas_kWh, perdidaIrradiancia_kWh, perdidaElectrica_kWh, perdidaEnModulos_kWh,
// perdidaEntreModulos_kWh (PerdidasDc), perdidaPorCadenas_kWh,
// kWh_kWp, primerIndice, ultimoIndice (the first and last modules' indices in their slope, as
// the panel table numbers them); then "total_derecha", "total_izquierda" and "total" with
// cadena empty.
std::string CsvCadenas(const ElectricoPeriodo& electrico);

} // namespace modelo
