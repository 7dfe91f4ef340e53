// The equal-area rings of the sky dome.
#include "modelo/energia/DomoCielo.h"

#include "modelo/geometria/Angulos.h"

#include <algorithm>
#include <cmath>

namespace modelo {

double DomoCielo::AnguloSolido() const {
    return direcciones.empty() ? 0.0 : 2.0 * kPi / static_cast<double>(direcciones.size());
}

DomoCielo CrearDomoCielo(int pedidas) {
    int n = std::clamp(pedidas, kDireccionesCieloMinimas, kDireccionesCieloMaximas);
    n += n % 2;
    const int mitad = n / 2;
    // Rings as high as a cell is wide, before their counts are rounded.
    const double lado = std::sqrt(2.0 * kPi / n);
    const int anillos = std::max(1, static_cast<int>(std::lround(0.5 * kPi / lado)));

    DomoCielo domo;
    domo.direcciones.reserve(static_cast<std::size_t>(n));
    int antes = 0; // half the cells of the rings below
    for (int k = 0; k < anillos; ++k) {
        const double techo = k + 1 == anillos ? 1.0 : std::sin(0.5 * kPi * (k + 1) / anillos);
        const int hasta =
            k + 1 == anillos
                ? mitad
                : std::clamp(static_cast<int>(std::lround(mitad * techo)), antes, mitad);
        const int celdas = 2 * (hasta - antes);
        if (celdas == 0) {
            continue;
        }
        // The ring spans [2·antes/n, 2·hasta/n] in height: its cells' centre in the middle.
        const double z = (static_cast<double>(antes) + static_cast<double>(hasta)) / n;
        const double elevacion = RadianesAGrados(std::asin(z));
        for (int j = 0; j < celdas; ++j) {
            const double azimut = -180.0 + (j + 0.5) * 360.0 / celdas;
            DireccionCielo d;
            d.azimut = azimut;
            d.elevacion = elevacion;
            d.zBajo = 2.0 * antes / n;
            d.zAlto = 2.0 * hasta / n;
            const double a = GradosARadianes(azimut);
            const double r = std::sqrt(std::max(0.0, 1.0 - z * z));
            d.haciaCielo = {r * std::cos(a), r * std::sin(a), z};
            domo.direcciones.push_back(d);
        }
        antes = hasta;
    }
    return domo;
}

} // namespace modelo
