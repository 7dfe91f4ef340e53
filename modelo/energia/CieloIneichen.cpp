// The Ineichen–Perez clear sky, term by term as the paper writes it.
#include "modelo/energia/CieloIneichen.h"

#include "modelo/geometria/Angulos.h"
#include "modelo/sol/CieloDespejado.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace modelo {

// Estimates clear-sky light from the sun's zenith, the turbidity and the elevation: global first,
// then direct, with diffuse as what remains. CieloIneichenPerez does not call ErrorDeLinke, so the
// turbidity's range has to be settled beforehand.
std::string ErrorDeLinke(double linke) {
    if (std::isfinite(linke) && linke >= 1.0 && linke <= 10.0) {
        return {};
    }
    char t[128];
    std::snprintf(t, sizeof t, "La turbidez de Linke (%g) debe estar entre 1 y 10.", linke);
    return t;
}

double RazonPresionAtmosfera(double elevacion) {
    // The elevation must stay below 44331.514 m: beyond it the base is negative and pow gives NaN.
    const double pascales = 100.0 * std::pow((44331.514 - elevacion) / 11880.516, 1.0 / 0.1902632);
    return pascales / 101325.0;
}

CieloClaro CieloIneichenPerez(double zenit, double extraterrestre, double linke, double elevacion) {
    const double cosZ = std::cos(GradosARadianes(zenit));
    // Written as negations so that a NaN zenith also returns zeros; past this point cosZ can be a
    // divisor.
    if (!(zenit < 90.0) || !(cosZ > 0.0)) {
        return {};
    }
    const double masa = MasaAireKastenYoung(zenit) * RazonPresionAtmosfera(elevacion);
    const double fh1 = std::exp(-elevacion / 8000.0);
    const double fh2 = std::exp(-elevacion / 1250.0);
    const double cg1 = 5.09e-5 * elevacion + 0.868;
    const double cg2 = 3.92e-5 * elevacion + 0.0387;
    CieloClaro c;
    c.ghi = std::max(0.0, cg1 * extraterrestre * cosZ *
                              std::exp(-cg2 * masa * (fh1 + fh2 * (linke - 1.0))));
    const double b = 0.664 + 0.163 / fh1;
    const double directa =
        std::max(0.0, b * extraterrestre * std::exp(-0.09 * masa * (linke - 1.0)));
    // At sea level with turbidity 3 the factor is about 0.91, so the beam supplies at most 91 % of
    // the global light.
    const double desdeGlobal =
        c.ghi * std::max(0.0, 1.0 - (0.1 - 0.2 * std::exp(-linke)) / (0.1 + 0.882 / fh1)) / cosZ;
    c.dni = std::min(directa, desdeGlobal);
    c.dhi = std::max(0.0, c.ghi - c.dni * cosZ);
    return c;
}

} // namespace modelo
