// Angle units: the world keeps degrees; trigonometry takes radians, converted only here.
#pragma once

namespace modelo {

inline constexpr double kPi = 3.141592653589793;

// Multiply first, then divide: the layout and the scene depend on this exact rounding.
constexpr double GradosARadianes(double grados) {
    return grados * kPi / 180.0;
}
constexpr double RadianesAGrados(double radianes) {
    return radianes * 180.0 / kPi;
}

} // namespace modelo
