// The obstacles as triangles in the hall's frame, and their footprints on the slopes that the
// layout keeps clear of.
#pragma once

#include "modelo/edificio/Nave.h"
#include "modelo/edificio/Vertiente.h"
#include "modelo/entorno/Obstaculo.h"
#include "modelo/geometria/Malla.h"
#include "modelo/geometria/Vectores.h"

#include <array>
#include <vector>

namespace modelo {

// Sides of the polygon a cylinder, a trunk and a crown are tessellated with: at 24 the polygon's
// area is 1.1 % below the circle's, the shadow's edge within 0.9 % of the radius.
inline constexpr int kSegmentosObstaculo = 24;
// Bands of an ellipsoid crown from its top to its bottom.
inline constexpr int kBandasCopa = 12;

// The point of slope `vertiente` (0 right, 1 left) at layout coordinates (x, y) (see
// ApoyoObstaculo), in the hall's frame: x along the ridge, y across from the wall y = 0, z up
// from the ground, before the hall's orientation turns it.
Vector3 PuntoEnVertiente(const CNave& nave, int vertiente, double x, double y);
// The layout coordinates of the point of slope `vertiente` straight below or above `punto` (in
// the hall's frame).
std::array<double, 2> SobreVertiente(const CNave& nave, int vertiente, const Vector3& punto);

// The obstacle's triangles in the hall's frame with outward normals, coloured kColorObstaculo:
// every kind but a mesh is a closed body standing on its support, open only where it stands
// (its foot lies on the ground or the roof). A box, a cylinder and a trunk rise plumb from their
// footprint (a rectangle or a circle in the support's plane, centred on (x, y) and turned by
// `rotacion`) to a level top `alto` above the footprint's highest point; a crown sits on the
// trunk's top; a parapet runs along its edges from the roof's edge up to `alto` above it (along
// a gable it follows the roof line), `grosor` thick inwards. A mesh is scaled by its unit, turned
// Z-up, turned by `rotacion` and stands with its origin on (x, y) of its support: its triangles
// as the file gives them, none while it is not loaded.
CMalla MallaObstaculo(const CObstaculo& obstaculo, const CNave& nave);

// Whether MallaObstaculo gives a closed, outward body, whose faces turned to the sun cast its
// whole shadow (every kind but an imported mesh, which casts with both sides of each triangle).
bool ObstaculoCerrado(const CObstaculo& obstaculo);

// What the obstacles standing on slope `vertiente` take from its layout: one footprint for each
// obstacle on it, and one for each stretch of a parapet along its edges. A footprint is the
// convex hull of the obstacle's part straight below (or above) it on the slope, in the slope's
// layout coordinates, with the obstacle's clearance.
std::vector<HuellaObstaculo> HuellasEnVertiente(const std::vector<CObstaculo>& obstaculos,
                                                const CNave& nave, int vertiente);
// Those of one obstacle, in the same order: HuellasEnVertiente is them one obstacle after the
// other.
std::vector<HuellaObstaculo> HuellasDe(const CObstaculo& obstaculo, const CNave& nave,
                                       int vertiente);

} // namespace modelo
