// Picking: the panel a ray meets first, with the hall's body in the way.
#pragma once

#include "modelo/geometria/Vectores.h"
#include "modelo/sombreado/GeometriaSombreado.h"

namespace modelo {

// The panel of `geometria` whose rectangle the ray from `origen` along `direccion` (any length)
// meets nearest in front of its origin, from either face; -1 when it meets none, or when one
// of the hall's triangles comes first. Points in the geometry's coordinates (world less centro).
int PanelTocado(const CGeometriaSombreado& geometria, const Vector3& origen,
                const Vector3& direccion);

} // namespace modelo
