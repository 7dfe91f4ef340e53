// Sinusoidal declination over a 365-day year and an hour angle of 15° per hour.
#include "modelo/sol/Sol.h"

#include "modelo/geometria/Angulos.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace modelo {

namespace {

constexpr std::array<int, 12> kDiasPorMes{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr double kDeclinacionMaxima = 0.40927970959267024; // 23.45° in radians
constexpr double kDosPi = 6.283185307179586;

} // namespace

bool EsBisiesto(int anio) {
    return anio % 4 == 0 && (anio % 100 != 0 || anio % 400 == 0);
}

int DiasDelMes(int anio, int mes) {
    return mes == 2 && EsBisiesto(anio) ? 29 : kDiasPorMes[std::clamp(mes, 1, 12) - 1];
}

int DiaDelAnio(int anio, int mes, int dia) {
    mes = std::clamp(mes, 1, 12);
    int total = 0;
    for (int m = 1; m < mes; ++m) {
        total += kDiasPorMes[m - 1];
    }
    total += dia;
    if (EsBisiesto(anio) && mes > 2) {
        total += 1;
    }
    return total;
}

double DeclinacionSolRadianes(double diaDelAnio) {
    return kDeclinacionMaxima * std::sin((diaDelAnio - 81.0) * kDosPi / 365.0);
}

PosicionSolar PosicionSol(double latitud, double diaDelAnio, double hora) {
    const double declinacion = DeclinacionSolRadianes(diaDelAnio);
    const double phi = GradosARadianes(latitud);
    const double omega = (hora / 12.0 - 1.0) * kPi;
    // Rounding can push the sine a hair past ±1 when the sun stands at the zenith.
    const double senoElevacion =
        std::clamp(std::cos(omega) * (std::cos(declinacion) * std::cos(phi)) +
                       std::sin(declinacion) * std::sin(phi),
                   -1.0, 1.0);
    const double elevacion = std::asin(senoElevacion);
    const double k = (std::sin(elevacion) * std::sin(phi) - std::sin(declinacion)) /
                     (std::cos(elevacion) * std::cos(phi));
    // k ≥ 1, k ≤ -1 and a k that is not a number all give the meridian.
    const double azimut = (k >= 1.0 || !(k > -1.0)) ? 0.0 : std::acos(k);

    PosicionSolar r{RadianesAGrados(azimut), RadianesAGrados(elevacion)};
    // On the meridian the quotient cannot tell south from north: the sun's component towards
    // the south can. A sun north of the zenith (noon south of the declination, midnight) is at
    // ±180; at the zenith itself, or with no sun to place, due south stays.
    if (azimut == 0.0 && std::abs(r.elevacion) < 90.0) {
        const double haciaElSur = std::cos(omega) * std::cos(declinacion) * std::sin(phi) -
                                  std::sin(declinacion) * std::cos(phi);
        if (haciaElSur < 0.0) {
            r.azimut = 180.0;
        }
    }
    if (hora < 12.0) {
        r.azimut = -r.azimut;
    }
    return r;
}

JornadaSolar CalcularJornadaSolar(double latitud, double diaDelAnio) {
    const double declinacion = DeclinacionSolRadianes(diaDelAnio);
    const double phi = GradosARadianes(latitud);
    // The elevation's sine is cos ω · cos δ cos φ + sin δ sin φ: zero where cos ω is this.
    const double cosenoHorario =
        -(std::sin(declinacion) * std::sin(phi)) / (std::cos(declinacion) * std::cos(phi));
    // At a pole cos φ is a hair above 0 and the quotient huge; an input that is not a number
    // gives no sun.
    if (!(cosenoHorario < 1.0)) {
        return {JornadaSolar::Tipo::NochePolar, 12.0, 12.0};
    }
    if (cosenoHorario <= -1.0) {
        return {JornadaSolar::Tipo::DiaPolar, 0.0, 24.0};
    }
    const double mitad = 12.0 * std::acos(cosenoHorario) / kPi; // hours from noon to sunset
    return {JornadaSolar::Tipo::ConOrto, 12.0 - mitad, 12.0 + mitad};
}

} // namespace modelo
