// Picking and outlining the obstacles: each one's triangles where the render arrays place them,
// and the obstacle a ray meets first.
#pragma once

#include "modelo/escenario/Escenario.h"
#include "modelo/geometria/Vectores.h"

#include <limits>
#include <vector>

namespace modelo {

// The triangles of obstacle `indice` (0 … obstaculos.size() − 1) of `escenario`, 9 doubles each:
// its body of the scene, placed with the hall and less the render arrays' centro, as the arrays
// hold it. None for a mesh not loaded.
std::vector<double> TriangulosObstaculo(const CEscenario& escenario, int indice);

struct ObstaculoTocado {
    int obstaculo = -1;                                         // -1 for none
    double distancia = std::numeric_limits<double>::infinity(); // in units of |direccion|
};

// The obstacle one of whose triangles the ray from `origen` along `direccion` meets nearest in
// front of its origin, from either face. Points in the arrays' coordinates.
ObstaculoTocado PrimerObstaculo(const CEscenario& escenario, const Vector3& origen,
                                const Vector3& direccion);

// Whether a click along that ray picks the obstacle rather than what the arrays hold: it is not
// behind their first triangle (its own, once the arrays hold the obstacles, is as near).
bool ObstaculoDelante(const ObstaculoTocado& obstaculo, double distanciaArrays);

} // namespace modelo
