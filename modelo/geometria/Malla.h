// CMalla: the triangle mesh of one body in its own coordinates, and the plane through 3 points.
#pragma once

#include "modelo/geometria/Vectores.h"

#include <array>
#include <vector>

namespace modelo {

// Writes the plane through the points with a unit normal (p2 − p1) × (p3 − p1); false, leaving
// the unnormalised values, when the points do not span a plane.
bool PlanoPorTresPuntos(const Vector3& p1, const Vector3& p2, const Vector3& p3, Plano& plano);

class CMalla {
public:
    std::vector<Vector3> vertices;
    std::vector<Vector3> normales;         // unit normal of each triangle; (0, 0, 0) if degenerate
    std::vector<std::array<int, 3>> caras; // corners counter-clockwise seen from the normal side
    std::vector<int> colorCara;            // index into the scene's colour table

    int numVertices() const { return static_cast<int>(vertices.size()); }
    int numCaras() const { return static_cast<int>(caras.size()); }

    // Sizes every array for the counts; the contents are then written by the owner.
    void Dimensionar(int numVertices, int numCaras);
    void CalcularNormales();
};

} // namespace modelo
