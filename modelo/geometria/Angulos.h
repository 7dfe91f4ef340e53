// Angle units: the world keeps degrees; trigonometry takes radians, converted only here.
#pragma once

#include <cmath>

namespace modelo {

inline constexpr double kPi = 3.141592653589793;

// Multiply first, then divide: the layout and the scene depend on this exact rounding.
constexpr double GradosARadianes(double grados) {
    return grados * kPi / 180.0;
}
constexpr double RadianesAGrados(double radianes) {
    return radianes * 180.0 / kPi;
}

// The same direction within one turn, (-360°, 360°), with the sign of `grados`: exact (fmod
// does not round), and `grados` itself below a turn. Angles of any size keep their direction
// through GradosARadianes only so: 4e18 · π / 180 has lost every turn.
inline double DentroDeUnaVuelta(double grados) {
    return std::fmod(grados, 360.0);
}

} // namespace modelo
