// The two clear-sky formulas, with the zenith angle in degrees as they are published.
#include "modelo/sol/CieloDespejado.h"

#include "modelo/geometria/Angulos.h"

#include <cmath>

namespace modelo {

double MasaAireKastenYoung(double zenitGrados) {
    return 1.0 / (std::cos(GradosARadianes(zenitGrados)) +
                  0.50572 * std::pow(96.07995 - zenitGrados, -1.6364));
}

double IrradianciaDirectaMeinel(double elevacionGrados) {
    if (!(elevacionGrados > 0.0)) {
        return 0.0;
    }
    const double masaAire = MasaAireKastenYoung(90.0 - elevacionGrados);
    return kConstanteSolarMeinel * std::pow(0.7, std::pow(masaAire, 0.678));
}

} // namespace modelo
