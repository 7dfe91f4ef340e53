// SombraPanel: what the shading says of one panel, and the results sized for a geometry.
#pragma once

#include "modelo/entorno/PerfilHorizonte.h"
#include "modelo/geometria/Vectores.h"
#include "modelo/sombreado/GeometriaSombreado.h"

#include <vector>

namespace modelo {

enum class EstadoPanel {
    Iluminado,  // the sun is on its front face; `fraccion` is the part in shadow
    DeEspaldas, // its front face is turned away from the sun: no direct light (fraccion 1)
    SinSol,     // the sun is at or below the horizon: no direct light anywhere (fraccion 1)
};

struct SombraPanel {
    double fraccion = 0.0; // shaded part of the panel's area, 0 to 1
    EstadoPanel estado = EstadoPanel::Iluminado;
};

// `sombras` sized to the geometry's panels; false, and every panel without direct light, where
// the sun is at or below the horizon. Both engines answer so.
bool PrepararSombras(const CGeometriaSombreado& geometria, const Vector3& haciaSol,
                     std::vector<SombraPanel>& sombras);

// A sun behind the far horizon (azimuth and elevation in degrees) gives no direct light, as one
// below the level: every panel then says so (fraccion 1, SinSol). True where it did.
bool SinSolTrasHorizonte(const PerfilHorizonte& horizonte, double azimut, double elevacion,
                         std::vector<SombraPanel>& sombras);

} // namespace modelo
