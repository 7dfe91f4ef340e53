// DefinicionPaneles: what "Paneles" edits — one panel size and gap for the whole roof, and the
// rows of each slope.
#pragma once

#include <array>

namespace modelo {

struct FilasVertiente {
    double inclinacion = 0.0;     // degrees, panel tilt above the roof
    double orientacion = 0.0;     // degrees, rows from the slope's x axis towards its y axis
    double separacionFilas = 0.0; // m
    double inicio = 0.0;          // first row offset, as a fraction of separacionFilas
};

struct DefinicionPaneles {
    double altoPanel = 0.0;
    double anchoPanel = 0.0;
    double separacionPaneles = 0.0;
    std::array<FilasVertiente, 2> filas; // right slope first
};

} // namespace modelo
