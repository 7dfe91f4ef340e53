// CObservador: a viewpoint on a sphere about the scene centre, with the GL's matrices for it.
#pragma once

#include "modelo/Matriz.h"
#include "modelo/Vectores.h"

namespace modelo {

class CObservador {
public:
    CMatriz proyeccion; // written by the renderer, read back from the GL
    CMatriz vista;
    Vector3 posicion{0.0, 0.0, 0.0}; // relative to the scene centre; from CalcularPosicion
    double distancia = 0.0;
    double azimut = 0.0;    // degrees, from +x towards +y
    double elevacion = 0.0; // degrees above the ground plane

    // Whoever changes the angles or the distance calls this afterwards.
    void CalcularPosicion();
};

} // namespace modelo
