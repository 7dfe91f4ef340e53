// DisposicionCelulas: which cells each bypass diode protects, and where each cell lies on the
// panel as the roof holds it (portrait or landscape).
#pragma once

#include <vector>

#include "modelo/electrico/ModuloFV.h"

namespace modelo {

// A module's cells are numbered fila · columnas + columna, fila 0 at one short end of the
// module (the lower edge of a portrait panel), columna 0 at one long side (the lower edge of a
// landscape panel). Every per-cell array of the electrical model is in this order.

// The cells one bypass diode protects: its branches are in parallel, each branch a chain of
// cells in series. A full-cell module has one branch a group; a half-cell module two, one in
// each half.
struct GrupoBypass {
    std::vector<std::vector<int>> ramas;
};

// One group per diode, diode k over the columns k · c … (k + 1) · c − 1, c = columnas / diodos.
// The module must be valid.
std::vector<GrupoBypass> GruposBypass(const ModuloFV& modulo);

// A point on the panel: u across its width (along the row of panels), v up its height (rising
// from the roof), both from 0 to 1, (0, 0) at the lower corner where the row's count begins.
struct PuntoPanel {
    double u = 0.0;
    double v = 0.0;
};

// Portrait when the panel is at least as high as it is wide: the module's long side rises, so a
// row of cells lies along the lower edge. Landscape: a column of cells lies along it.
inline bool EsVertical(double anchoPanel, double altoPanel) {
    return altoPanel >= anchoPanel;
}

// The cell under a point of the panel; points on the far edges belong to the last cells.
int CelulaEnPanel(const ModuloFV& modulo, bool vertical, PuntoPanel punto);

// The centre of a cell, in the same panel coordinates.
PuntoPanel CentroCelula(const ModuloFV& modulo, bool vertical, int celula);

} // namespace modelo
