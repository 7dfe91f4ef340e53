// Aristas: the edges of a triangle soup with the faces on either side, and those that outline it
// seen from a point: the sharp ones, the open ones and the silhouette.
#pragma once

#include "modelo/geometria/Vectores.h"

#include <optional>
#include <span>
#include <vector>

namespace modelo {

// One edge and the unit normals of the faces that share it: one face for an open edge; more
// than two faces leave it sharp (caras 3).
struct Arista {
    Vector3 a;
    Vector3 b;
    Vector3 normal1{0.0, 0.0, 0.0};
    Vector3 normal2{0.0, 0.0, 0.0};
    int caras = 0;
};

// The edges of the triangles in `vertices`, 9 doubles each, every edge once. Corners closer
// than a micrometre are one corner, so that faces built apart from the same points still meet.
// Degenerate triangles are left out.
std::vector<Arista> AristasDe(std::span<const double> vertices);

// Whether two faces meet at more than `anguloGrados` (open and non-manifold edges always do).
bool AristaViva(const Arista& arista, double anguloGrados);

// The edges that outline the triangles seen from `ojo`: the live ones (AristaViva) and those
// between a face turned to the eye and one turned away. `haciaOjo`, when given, is the one
// direction to the eye of a parallel projection, and `ojo` is not read. Appends 6 doubles per
// segment to `segmentos`.
void SegmentosContorno(const std::vector<Arista>& aristas, double anguloGrados, const Vector3& ojo,
                       const std::optional<Vector3>& haciaOjo, std::vector<double>& segmentos);

} // namespace modelo
