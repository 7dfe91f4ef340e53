// The NREL Solar Position Algorithm (Reda and Andreas, 2004): the topocentric sun for a UTC
// instant and a place, with ΔT, refraction and the observer's elevation.
#pragma once

#include "modelo/sol/Instante.h"
#include "modelo/sol/Sol.h"

#include <optional>

namespace modelo {

inline constexpr double kPresionPorDefecto = 1010.0;   // mbar
inline constexpr double kTemperaturaPorDefecto = 10.0; // °C

struct CondicionesSpa {
    double latitud = 0.0;   // degrees, −90..90, north positive
    double longitud = 0.0;  // degrees, −180..180, east positive
    double elevacion = 0.0; // metres above sea level
    double presion = kPresionPorDefecto;
    double temperatura = kTemperaturaPorDefecto;
    std::optional<double> deltaT; // TT − UT in seconds; nothing: DeltaTEstimado of the date
};

// The Earth's heliocentric place from the periodic terms, at JME Julian millennia of
// dynamical time from J2000.0.
struct PosicionHeliocentrica {
    double longitud; // L, degrees 0..360
    double latitud;  // B, degrees
    double radio;    // R, astronomical units
};
PosicionHeliocentrica TierraHeliocentrica(double milenioEfemerides);

struct ResultadoSpa {
    PosicionHeliocentrica tierra;
    double nutacionLongitud;          // Δψ, degrees
    double nutacionOblicuidad;        // Δε, degrees
    double oblicuidad;                // ε, degrees
    double longitudAparente;          // λ, degrees
    double ascensionGeocentrica;      // α, degrees
    double declinacionGeocentrica;    // δ, degrees
    double anguloHorario;             // H, degrees, local, 0..360
    double ascensionTopocentrica;     // α′
    double declinacionTopocentrica;   // δ′
    double anguloHorarioTopocentrico; // H′
    double elevacionSinRefraccion;    // e0
    double zenit;                     // θ, degrees, with refraction
    double azimutNorte;               // Φ, degrees from north towards east, 0..360
    PosicionSolar sol; // azimuth from due south, positive towards the west; elevation 90 − θ
};

// ΔT from the polynomial fits of Espenak and Meeus for the decimal year y (year + (month −
// 0.5) / 12); outside their 1600–2150 span, their long-term parabola.
double DeltaTEstimado(double anioDecimal);

// Nothing when a condition is not a finite number in its range (latitude, longitude, pressure
// 0..5000 mbar, temperature −273..6000 °C, |ΔT| ≤ 8000 s) or the year lies outside −2000..6000,
// the span over which the algorithm is stated.
std::optional<ResultadoSpa> CalcularSpa(InstanteUtc instante, const CondicionesSpa& condiciones);

} // namespace modelo
