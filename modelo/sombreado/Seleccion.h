// Picking: the panel a ray meets first, with the hall's body in the way, the first triangle of
// the render arrays under a ray, and where a panel stands on the roof.
#pragma once

#include "modelo/edificio/BuffersRender.h"
#include "modelo/edificio/Vertiente.h"
#include "modelo/geometria/Vectores.h"
#include "modelo/sombreado/GeometriaSombreado.h"

#include <array>
#include <limits>
#include <optional>

namespace modelo {

// A panel of the shading geometry as the user counts it on the roof.
struct PanelEnTejado {
    int vertiente = 0;                  // 0 right, 1 left
    int indice = 0;                     // in the slope's layout, from 0
    std::optional<PuestoEnFila> puesto; // its row and place, when the layout recorded them
};

// Panel `panel` (0 … NumPaneles − 1) of `geometria`, built from the scene of `vertientes`.
PanelEnTejado UbicarPanel(const std::array<CVertiente, 2>& vertientes,
                          const CGeometriaSombreado& geometria, int panel);

// The panel of `geometria` whose rectangle the ray from `origen` along `direccion` (any length)
// meets nearest in front of its origin, from either face; -1 when it meets none, or when one
// of the hall's or the obstacles' triangles comes first. Points in the geometry's coordinates
// (world less centro).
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
