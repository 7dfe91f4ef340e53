// Faiman's and the NOCT cell temperature.
#include "modelo/electrico/TemperaturaCelula.h"

#include <algorithm>

namespace modelo {

double TemperaturaFaiman(double ambiente_C, double irradiancia, double viento,
                         const ParametrosFaiman& p) {
    // Calm air is the least the wind can be.
    const double u = p.u0 + p.u1 * std::max(viento, 0.0);
    return ambiente_C + std::max(irradiancia, 0.0) / u;
}

double TemperaturaNoct(double ambiente_C, double irradiancia, double noct_C) {
    return ambiente_C + (noct_C - 20.0) * std::max(irradiancia, 0.0) / 800.0;
}

} // namespace modelo
