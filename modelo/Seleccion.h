// Picking: the panel a ray meets first, with the hall's body in the way, and the first triangle
// of the render arrays under a ray.
#pragma once

#include "modelo/BuffersRender.h"
#include "modelo/GeometriaSombreado.h"
#include "modelo/Vectores.h"

#include <limits>

namespace modelo {

// The panel of `geometria` whose rectangle the ray from `origen` along `direccion` (any length)
// meets nearest in front of its origin, from either face; -1 when it meets none, or when one
// of the hall's triangles comes first. Points in the geometry's coordinates (world less centro).
int PanelTocado(const CGeometriaSombreado& geometria, const Vector3& origen,
                const Vector3& direccion);

struct TrianguloTocado {
    int triangulo = -1; // index into the arrays; -1 for none
    double distancia = std::numeric_limits<double>::infinity(); // in units of |direccion|
};

// The triangle of `buffers` that the ray from `origen` along `direccion` meets nearest in front
// of its origin, from either face. Points in the arrays' coordinates (world less centro).
TrianguloTocado PrimerTriangulo(const CBuffersRender& buffers, const Vector3& origen,
                                const Vector3& direccion);

} // namespace modelo
