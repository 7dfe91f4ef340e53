// Sun position: day of the year, and the sun's azimuth and elevation on a circular path.
#pragma once

#include "modelo/geometria/Vectores.h"

namespace modelo {

bool EsBisiesto(int anio); // Gregorian
// Days of a month 1..12 of the year.
int DiasDelMes(int anio, int mes);

// Day of the year, 1 for 1 January. Gregorian leap years. A month outside 1..12 is taken as
// the nearest of January or December, so every input has a defined answer.
int DiaDelAnio(int anio, int mes, int dia);

struct PosicionSolar {
    double azimut;    // degrees from due south, positive towards the west
    double elevacion; // degrees above the horizon, negative below it
};

// The circular model's declination, in radians: 23.45° · sin(360° · (day − 81) / 365).
double DeclinacionSolRadianes(double diaDelAnio);

// `hora` is decimal local clock time used as solar time: 12.0 is the culmination. The one sun
// of the circular model for every caller: a sun on the meridian north of the zenith stands at
// ±180 (−180 before noon, 180 from noon on), not at the 0 that the cosine rule alone gives.
PosicionSolar PosicionSol(double latitud, double diaDelAnio, double hora);

// The hours of a day with the sun above the horizon, on the path of PosicionSol.
struct JornadaSolar {
    enum class Tipo {
        ConOrto,    // the sun rises at `salida` and sets at `puesta`
        DiaPolar,   // it never sets: salida 0, puesta 24
        NochePolar, // it never rises: salida = puesta = 12
    };
    Tipo tipo;
    double salida; // decimal hours; the elevation crosses 0 going up
    double puesta; // going down
};

JornadaSolar CalcularJornadaSolar(double latitud, double diaDelAnio);

// Unit vector towards the sun in the world: azimuth from due south (+x) towards the west (+y).
inline Vector3 DireccionHaciaSol(double azimut, double elevacion) {
    return DireccionEsferica(azimut, elevacion);
}

// Whether the sun gives direct light: its direction rises above the ground plane. The one rule
// of the shading and of every note that says the sun is down, whatever the angle read
// (exactly 0°, or 200° and 360° from a file, are not above it; NaN is no sun).
inline bool SolSobreHorizonte(double elevacion) {
    return DireccionHaciaSol(0.0, elevacion)[2] > 0.0;
}

} // namespace modelo
