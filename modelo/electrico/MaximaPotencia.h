// MaximaPotencia: the global maximum power point of a curve V(I) that partial shade may give
// several local maxima, one between each pair of knees.
#pragma once

#include <functional>
#include <span>

namespace modelo {

struct PuntoPotencia {
    double corriente = 0.0; // A
    double tension = 0.0;   // V
    double potencia = 0.0;  // W
};

// The maximum of I · V(I) for 0 ≤ I ≤ corrienteMaxima. `tension` is the curve, decreasing in I;
// `rodillas` the currents where a group of cells may give out (the light currents of its weakest
// cells), where the grid is drawn tight. Every local maximum of the grid is refined, so a lower
// first maximum does not hide a higher one. Nothing positive (no light): a zero point.
PuntoPotencia BuscarMaximaPotencia(const std::function<double(double)>& tension,
                                   std::span<const double> rodillas, double corrienteMaxima);

} // namespace modelo
