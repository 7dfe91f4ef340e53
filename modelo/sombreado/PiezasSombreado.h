// PiezasSombreado: the panels that receive and the hall's faces that cast, as the shading reads
// them, and the clearance in front of a panel below which nothing casts on it.
#pragma once

#include "modelo/geometria/Vectores.h"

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

// Only what stands more than a nanometre in front of the panel's plane casts a shadow on it.
// Rounding puts a body lying in that plane (the roof under a flat panel, the next panel of the
// row) a hair either side of it, and such a body would otherwise seem to cover the panel.
inline constexpr double kHolguraSombra = 1e-9;

// The panels of both slopes and the hall's hull: what the lines of panels are found from,
// before the shading geometry holds them.
struct PiezasSombreado {
    std::vector<PanelSombreado> paneles;  // right slope first, then the left one, in layout order
    std::vector<TrianguloSombreado> nave; // the hall's closed hull (no floor)
    // The obstacles' triangles, casters as the hall's faces are: those turned to the sun cast.
    // A closed body gives each face once, outward; an open mesh each triangle twice, once for
    // each side, so that whichever side the sun stands on casts.
    std::vector<TrianguloSombreado> obstaculos;
    int numPanelesDerecha = 0; // the first numPanelesDerecha panels are the right slope's

    int NumPaneles() const { return static_cast<int>(paneles.size()); }
    // 0 for the right slope, 1 for the left one.
    int VertienteDe(int panel) const { return panel < numPanelesDerecha ? 0 : 1; }
    // Position of a panel within its own slope's layout.
    int IndiceEnVertiente(int panel) const {
        return panel < numPanelesDerecha ? panel : panel - numPanelesDerecha;
    }
};

} // namespace modelo
