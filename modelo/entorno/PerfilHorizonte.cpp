// The horizon's profile: its checks and the elevation between its points.
#include "modelo/entorno/PerfilHorizonte.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace modelo {

// Stops at the first point refused, so the message names the lowest one at fault. Later code
// relies on the strictly growing azimuths: Elevacion searches them by halves.
Resultado<PerfilHorizonte> PerfilHorizonte::Crear(std::vector<PuntoHorizonte> puntos) {
    for (std::size_t i = 0; i < puntos.size(); ++i) {
        const PuntoHorizonte& p = puntos[i];
        const std::string cual = "el punto " + std::to_string(i + 1) + " del horizonte";
        if (!std::isfinite(p.azimut) || p.azimut < -180.0 || p.azimut > 180.0) {
            return Resultado<PerfilHorizonte>::Error(cual +
                                                     " tiene un azimut fuera de −180° a 180°.");
        }
        if (!std::isfinite(p.elevacion) || p.elevacion < 0.0 || p.elevacion >= 90.0) {
            return Resultado<PerfilHorizonte>::Error(
                cual + " tiene una elevación fuera de 0° a 90° (sin llegar a 90°).");
        }
        if (i > 0 && p.azimut <= puntos[i - 1].azimut) {
            return Resultado<PerfilHorizonte>::Error(
                cual + " no sigue al anterior: los azimuts deben crecer.");
        }
    }
    // The growing order lets both ends through, and being sorted they can only be the first and
    // the last. Kept together they would give one direction two elevations.
    if (puntos.size() >= 2 && puntos.front().azimut == -180.0 && puntos.back().azimut == 180.0) {
        return Resultado<PerfilHorizonte>::Error(
            "el horizonte da −180° y 180°, que son el mismo azimut: sobra uno.");
    }
    return PerfilHorizonte(std::move(puntos));
}

double PerfilHorizonte::Elevacion(double azimut) const {
    if (puntos_.empty()) {
        return 0.0;
    }
    if (puntos_.size() == 1) {
        return puntos_.front().elevacion;
    }
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 540 gives
    // 180, and −190 gives 170.
    double a = std::fmod(azimut, 360.0);
    if (a < -180.0) {
        a += 360.0;
    } else if (a > 180.0) {
        a -= 360.0;
    }
    // The first point strictly beyond `a`. An azimuth equal to a point's makes that point `antes`,
    // and t = 0 returns its elevation exactly.
    const auto mayor =
        std::upper_bound(puntos_.begin(), puntos_.end(), a,
                         [](double valor, const PuntoHorizonte& p) { return valor < p.azimut; });
    // Between the last point and the first one, the way round through ±180°.
    const PuntoHorizonte& antes = mayor == puntos_.begin() ? puntos_.back() : *(mayor - 1);
    const PuntoHorizonte& despues = mayor == puntos_.end() ? puntos_.front() : *mayor;
    // Across ±180 the differences come out negative and gain a turn. With points at 170 and −170
    // and a = −175, tramo goes from −340 to 20, recorrido from −345 to 15, and t is 0.75.
    double tramo = despues.azimut - antes.azimut;
    double recorrido = a - antes.azimut;
    if (tramo <= 0.0) {
        tramo += 360.0;
    }
    if (recorrido < 0.0) {
        recorrido += 360.0;
    }
    const double t = tramo > 0.0 ? recorrido / tramo : 0.0;
    return antes.elevacion + t * (despues.elevacion - antes.elevacion);
}

// Plano is asked first because a profile without points reads 0°, which would otherwise put every
// direction at or below the level behind it.
bool TrasHorizonte(const PerfilHorizonte& horizonte, double azimut, double elevacion) {
    return !horizonte.Plano() && elevacion <= horizonte.Elevacion(azimut);
}

} // namespace modelo
