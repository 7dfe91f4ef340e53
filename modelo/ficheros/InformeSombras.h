// The shading results as CSV text: one row per panel and the totals, and the month × hour table.
#pragma once

#include "modelo/clima/MuestrasClima.h"
#include "modelo/escenario/Escenario.h"
#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/PerdidasSombra.h"
#include "modelo/sombreado/Sombreado.h"

#include <string>
#include <vector>

namespace modelo {

// Comma-separated, a header row, "." as the decimal point whatever the locale, six decimals,
// LF line ends. `geometria` must come from the scenario's scene: the anchors and the rows are
// read from its slopes. Panel rows first, right slope then left, each in layout order; then the
// rows "total_derecha", "total_izquierda" and "total", with the panel columns left empty. Every
// table ends with fila and numeroEnFila: the panel's row and its place in it, from 1
// (CVertiente::LocalizarPanel). The per-panel tables end with two comment lines, "# derecha:
// vertiente este, azimut −90°; paneles sureste, azimut −11.7°" and the same for "izquierda":
// where each slope and the front of its panels face (UTF-8).

// Columns: vertiente, indice, posicionX, posicionY, centroX, centroY, centroZ, fraccionSombra,
// estado ("iluminado", "de_espaldas" or "sin_sol"), fila, numeroEnFila. The totals give the
// shaded part of the slopes' panel area, a panel without direct light counting as wholly shaded.
std::string CsvSombreadoInstante(const CEscenario& escenario, const CGeometriaSombreado& geometria,
                                 const std::vector<SombraPanel>& sombras);

// Columns: vertiente, indice, posicionX, posicionY, centroX, centroY, centroZ, perdidaSombra
// (empty for a panel that direct light never reaches in the period), fila, numeroEnFila.
std::string CsvPerdidasPaneles(const CEscenario& escenario, const CGeometriaSombreado& geometria,
                               const PerdidasSombra& perdidas);

// As CsvPerdidasPaneles, for a loss weighted by a weather file's beam, with two more columns
// after perdidaSombra, before fila: irradiacionPerdida_kWh_m2 and irradiacionPerdida_kWh, the
// beam irradiation that shading takes from each panel, slope and in total (`irradiacion` from
// CalcularIrradiacionPerdida of the same loss).
std::string CsvPerdidasPanelesConClima(const CEscenario& escenario,
                                       const CGeometriaSombreado& geometria,
                                       const PerdidasSombra& perdidas,
                                       const IrradiacionPerdida& irradiacion);

// Columns: mes (1 to 12), then h00 to h23 for the hours [h, h + 1): the loss of all panels
// together; empty where no direct light falls (night, or a month outside the period).
std::string CsvTablaPerdidas(const PerdidasSombra& perdidas);

} // namespace modelo
