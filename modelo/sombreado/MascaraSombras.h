// MascaraSombras: what hides the sky's directions from one point of the roof, cell by cell of
// azimuth and elevation, as a sun-path diagram draws it over the sun's yearly paths.
#pragma once

#include "modelo/geometria/Vectores.h"
#include "modelo/sombreado/GeometriaSombreado.h"

#include <cstdint>
#include <vector>

namespace modelo {

enum class CeldaMascara : std::uint8_t {
    Libre,     // the sun there reaches the point
    Tapada,    // a panel or the hall stands in the way
    DeEspaldas // behind the plane of the point's face: a panel receives no beam from there
};

// Cells of pasoAzimut × pasoElevacion degrees, azimuth −180 … 180 (south 0, west positive)
// along the columns, elevation 0 … 90 up the rows; each is judged at its centre.
struct MascaraSombras {
    double pasoAzimut = 5.0;
    double pasoElevacion = 5.0;
    int columnas = 0;
    int filas = 0;
    std::vector<CeldaMascara> celdas; // row by row, from the lowest elevation

    CeldaMascara En(int columna, int fila) const {
        return celdas[static_cast<std::size_t>(fila) * columnas + columna];
    }
    double Azimut(int columna) const { return -180.0 + (columna + 0.5) * pasoAzimut; }
    double Elevacion(int fila) const { return (fila + 0.5) * pasoElevacion; }
};

// The mask of `punto` (geometry coordinates, world less centro) facing `normal` (unit), with
// panel `excepto` of the geometry left out of what casts (the panel the point lies on; -1 for
// none). The point is lifted a micrometre along its normal, so that the face it lies on hides
// nothing. Both steps must divide their range: 180 / pasoAzimut and 90 / pasoElevacion whole.
MascaraSombras CalcularMascaraSombras(const CGeometriaSombreado& geometria, const Vector3& punto,
                                      const Vector3& normal, int excepto, double pasoAzimut = 5.0,
                                      double pasoElevacion = 5.0);

// The point a report's diagram is drawn for when no panel is chosen: the panel whose centre
// lies nearest, in plan, to the middle of all panels' centres; -1 without panels.
int PanelCentral(const CGeometriaSombreado& geometria);

} // namespace modelo
