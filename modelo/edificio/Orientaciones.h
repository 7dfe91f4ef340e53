// Where the slopes and their panels face: an azimuth from due south, west positive, and the
// compass point it names.
#pragma once

#include "modelo/edificio/Nave.h"
#include "modelo/edificio/Vertiente.h"

#include <optional>
#include <string>

namespace modelo {

// The azimuth reduced to (−180°, 180°]: due south 0, west 90, north 180, east −90.
double AzimutNormalizado(double azimut);

// The way slope `vertiente` (0 right, 1 left) faces: the horizontal direction from the ridge
// down to its eave, so that a flat roof's halves are named by the side they lie on. The
// right slope lies on the hall's −y side, the left one on its +y side.
double AzimutVertiente(const CNave& nave, int vertiente);

// The way the front of the panels of slope `indice` face, seen from above: the horizontal part
// of their normal as the scene places them. Nothing when they lie flat (their normal vertical).
std::optional<double> AzimutPaneles(const CNave& nave, int indice, const CVertiente& vertiente);

// One of "sur", "suroeste", "oeste", "noroeste", "norte", "noreste", "este", "sureste": eight
// sectors of 45° each centred on its point; a boundary goes to the point clockwise of it.
const char* RumboDeAzimut(double azimut);

// "sureste, azimut −45°": the point and the azimuth to a tenth of a degree, the decimal left
// out when it is 0, a true minus sign. UTF-8.
std::string DescribirAzimut(double azimut);

// How slope `vertiente` is named to the user: "Vertiente Derecha (sureste, azimut −45°)".
std::string NombreVertiente(const CNave& nave, int vertiente);

} // namespace modelo
