// Three-component double vectors, planes, and the helpers that combine, measure and intersect
// them.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

namespace modelo {

using Vector3 = std::array<double, 3>;
// a·x + b·y + c·z + d = 0; (a, b, c) is the normal, of any length.
using Plano = std::array<double, 4>;

double Distancia(const Vector3& p, const Vector3& q);
// Inline: the shading calls these in its inner loops.
inline double Modulo(const Vector3& v) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

constexpr Vector3 Suma(const Vector3& a, const Vector3& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
constexpr Vector3 Resta(const Vector3& a, const Vector3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
constexpr Vector3 Escalar(const Vector3& a, double k) {
    return {a[0] * k, a[1] * k, a[2] * k};
}
constexpr double ProductoEscalar(const Vector3& a, const Vector3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
constexpr Vector3 ProductoVectorial(const Vector3& a, const Vector3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Unit vector at an azimuth (degrees from +x towards +y) and an elevation (degrees above the
// ground plane): where a viewpoint stands, or where the sun lies.
Vector3 DireccionEsferica(double azimut, double elevacion);

// False, leaving `resultado` untouched, when the line is parallel to the plane.
bool InterseccionRectaPlano(const Plano& plano, const Vector3& punto, const Vector3& direccion,
                            Vector3& resultado);

// False when the points coincide; `resultado` then holds the zero difference.
bool VectorUnitario(const Vector3& inicio, const Vector3& fin, Vector3& resultado);

// p + k · v
inline Vector3 SumaEscalada(const Vector3& p, const Vector3& v, double k) {
    return {p[0] + k * v[0], p[1] + k * v[1], p[2] + k * v[2]};
}

// The largest absolute component.
inline double NormaMaxima(const Vector3& v) {
    return std::max({std::fabs(v[0]), std::fabs(v[1]), std::fabs(v[2])});
}

} // namespace modelo
