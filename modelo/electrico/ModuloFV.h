// ModuloFV: a photovoltaic module as its datasheet gives it, and the check of every value.
#pragma once

#include <optional>
#include <string>

namespace modelo {

// Whole cells, or cells cut in two: a half-cell module is two halves wired in parallel, each
// half a mirror of the other about the module's middle, the bypass diodes between them.
enum class TipoCelula { Entera, Media };

struct ModuloFV {
    std::string nombre;
    // At standard test conditions (1000 W/m², 25 °C cells, AM 1.5).
    double pmpp = 0.0; // W
    double vmpp = 0.0; // V
    double impp = 0.0; // A
    double voc = 0.0;  // V
    double isc = 0.0;  // A
    // Temperature coefficients in % of the STC value per kelvin, as datasheets give them.
    double coefPmpp = 0.0; // %/K, negative
    double coefVoc = 0.0;  // %/K, negative
    double coefIsc = 0.0;  // %/K, small and positive
    // Cells in series along the current's path: 60 for a 60-cell module, and also 60 for a
    // 120 half-cell one (its two halves are in parallel).
    int celulasSerie = 0;
    // The layout of the cells: columnas across the module's short side, filas along its long
    // side. A half-cell module has twice the rows of its full-cell twin.
    int columnas = 0;
    int filas = 0;
    TipoCelula tipoCelula = TipoCelula::Entera;
    // Bypass diodes: each one over columnas / diodos neighbouring columns of cells (the strings
    // of cells run along the long side and turn at its end), in both halves of a half-cell module.
    int diodos = 0;
    double largo = 0.0; // m, long side
    double ancho = 0.0; // m, short side

    int NumeroCelulas() const { return columnas * filas; }

    friend bool operator==(const ModuloFV&, const ModuloFV&) = default;
};

// The first value that no module can have, as a Spanish sentence naming its field; nothing when
// every value is possible and they agree with one another.
std::optional<std::string> ValidarModulo(const ModuloFV& modulo);

} // namespace modelo
