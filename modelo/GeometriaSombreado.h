// CGeometriaSombreado: the scene as the shading sees it, panels that receive and bodies that cast.
#pragma once

#include "modelo/Escena.h"
#include "modelo/FilasPaneles.h"
#include "modelo/Vectores.h"

#include <array>
#include <vector>

namespace modelo {

// One panel as a rectangle [0, ancho] × [0, alto] in its own frame, in world coordinates less
// `centro` (those of the render arrays).
struct PanelSombreado {
    std::array<Vector3, 4> esquinas; // anchor, along the row, opposite, rising: as in the mesh
    Vector3 ejeAncho{};              // unit, along the lower edge
    Vector3 ejeAlto{};               // unit, up the panel
    Vector3 normal{};                // front face: ejeAncho × ejeAlto
    double ancho = 0.0;
    double alto = 0.0;

    double Area() const { return ancho * alto; }
    // A panel without area neither receives nor casts.
    bool Degenerado() const { return !(Area() > 0.0); }
};

struct TrianguloSombreado {
    std::array<Vector3, 3> esquinas;
    Vector3 normal; // outward; (0, 0, 0) for a degenerate triangle
};

class CGeometriaSombreado {
public:
    std::vector<PanelSombreado> paneles;  // right slope first, then the left one, in layout order
    std::vector<TrianguloSombreado> nave; // the hall's closed hull (no floor)
    int numPanelesDerecha = 0;     // the first numPanelesDerecha panels are the right slope's
    Vector3 centro{0.0, 0.0, 0.0}; // add back to get world coordinates
    // The lines of panels that repeat one another, found from `paneles` once they are read;
    // empty in a geometry put together by hand, and then found by the shading at each call.
    std::vector<FilaPaneles> filas;

    CGeometriaSombreado() = default;
    // The hall's triangles and each slope's panel quads placed as the scene places them, less
    // `centro`, so that small differences keep their digits on a large hall.
    CGeometriaSombreado(const CEscena& escena, const Vector3& centro);

    int NumPaneles() const { return static_cast<int>(paneles.size()); }
    // 0 for the right slope, 1 for the left one.
    int VertienteDe(int panel) const { return panel < numPanelesDerecha ? 0 : 1; }
    // Position of a panel within its own slope's layout.
    int IndiceEnVertiente(int panel) const {
        return panel < numPanelesDerecha ? panel : panel - numPanelesDerecha;
    }
    // Centre of the panel in world coordinates.
    Vector3 CentroMundo(int panel) const;
};

} // namespace modelo
