// CGeometriaSombreado: the scene as the shading sees it, panels that receive and bodies that cast.
#pragma once

#include "modelo/edificio/Escena.h"
#include "modelo/geometria/Vectores.h"
#include "modelo/sombreado/FilasPaneles.h"
#include "modelo/sombreado/MallaSombreado.h"
#include "modelo/sombreado/PiezasSombreado.h"

#include <vector>

namespace modelo {

class CGeometriaSombreado : public PiezasSombreado {
public:
    Vector3 centro{0.0, 0.0, 0.0}; // add back to get world coordinates
    // The lines of panels that repeat one another, found from `paneles` once they are read;
    // empty in a geometry put together by hand, and then found by the shading at each call.
    std::vector<FilaPaneles> filas;
    // The imported meshes among the obstacles, whose shadow is their outline (SiluetaMalla.h);
    // none in a geometry put together by hand, whose obstacles cast triangle by triangle.
    std::vector<CMallaDiferida> mallas;

    CGeometriaSombreado() = default;
    // The hall's triangles and each slope's panel quads placed as the scene places them, less
    // `centro`, so that small differences keep their digits on a large hall.
    CGeometriaSombreado(const CEscena& escena, const Vector3& centro);

    // Centre of the panel in world coordinates.
    Vector3 CentroMundo(int panel) const;
};

} // namespace modelo
