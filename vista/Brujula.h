// The compass over the frame: where it stands, which way its north arrow and its sun point for
// the camera, and the GL that draws it. No Qt.
#pragma once

#include "modelo/geometria/Observador.h"

#include <array>

namespace vista {

// North lies along −x: the sun's azimuth 0 is due south, along +x.
inline constexpr double kAzimutNorte = 180.0;

// Centre and radius in window pixels, x to the right and y up from the lower left corner (the
// GL's own order); radio 0 when the frame is too small to hold it.
struct Brujula {
    double x = 0.0;
    double y = 0.0;
    double radio = 0.0;
};

// In the lower right corner of a frame of ancho × alto pixels, its size following the frame's.
Brujula ColocarBrujula(int ancho, int alto);

// Unit direction on the compass (x right, y up) of the horizontal world azimuth `azimut` for a
// camera at `azimutCamara`: the compass turns with the camera, its up where the camera looks.
std::array<double, 2> DireccionEnBrujula(double azimutCamara, double azimut);

// Draws the compass into the bound framebuffer of ancho × alto pixels with the current context:
// a red arrow and an "N" to the north, the sun's bearing in yellow (grey, without its ray, when
// it is below the horizon). Leaves the matrices and the enables it touches to the caller.
void DibujarBrujula(int ancho, int alto, double azimutCamara, const modelo::CObservador& sol);

} // namespace vista
