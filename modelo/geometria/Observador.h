// CObservador: a viewpoint on a sphere about the scene centre.
#pragma once

#include "modelo/geometria/Vectores.h"

namespace modelo {

class CObservador {
public:
    double distancia = 0.0;
    double azimut = 0.0;    // degrees, from +x towards +y
    double elevacion = 0.0; // degrees above the ground plane

    // Relative to the scene centre, from the angles and the distance as they stand.
    Vector3 Posicion() const { return Escalar(DireccionEsferica(azimut, elevacion), distancia); }

    friend bool operator==(const CObservador&, const CObservador&) = default;
};

} // namespace modelo
