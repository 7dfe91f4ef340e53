// The camera as the frame draws it: eye, look-at point and screen axes from the camera viewpoint
// and the pan offset, the ray through a point of the window, and the distance that frames the
// scene. One model for the renderer and for the view's mouse. No Qt, no GL.
#pragma once

#include "modelo/geometria/Observador.h"
#include "modelo/geometria/Vectores.h"

#include <array>

namespace vista {

// Vertical field of view of the camera's projections.
inline constexpr double kCampoVerticalGrados = 25.0;

struct EjesCamara {
    modelo::Vector3 ojo;      // scene-centred
    modelo::Vector3 objetivo; // the point looked at, scene-centred
    modelo::Vector3 derecha;  // unit, right on the screen
    modelo::Vector3 arriba;   // unit, up on the screen: world +z, or away from the eye overhead
    modelo::Vector3 atras;    // unit, from the objetivo towards the eye

    // Column-major 4 × 4 world-to-eye matrix, as the GL takes it.
    std::array<double, 16> Vista() const;
};

// The camera on its sphere of `distancia` about `objetivo`, at its azimuth and elevation.
EjesCamara EjesDe(const modelo::CObservador& camara, const modelo::Vector3& objetivo);

struct Rayo {
    modelo::Vector3 origen;
    modelo::Vector3 direccion; // unit
};

// Through the point (x, y) of a window ancho × alto, x to the right and y down from the top left
// corner, in the units of ancho and alto.
Rayo RayoPorPunto(const EjesCamara& ejes, double x, double y, double ancho, double alto);

// How far the camera must stand from the scene's centre for a sphere of `radio` about it to
// fit a window of this aspect (width / height).
double DistanciaParaEncuadrar(double radio, double aspecto);

} // namespace vista
