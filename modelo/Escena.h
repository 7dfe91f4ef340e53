// CEscena: the hall and the panels of both slopes as placed meshes, colours and two viewpoints.
#pragma once

#include "modelo/Malla.h"
#include "modelo/Nave.h"
#include "modelo/Observador.h"
#include "modelo/Transformacion.h"
#include "modelo/Vertiente.h"

#include <array>
#include <vector>

namespace modelo {

// Bodies of a scene built from the parameters; the slopes' panels are children of the hall.
enum Cuerpo : int { kCuerpoNave = 0, kCuerpoVertienteDerecha = 1, kCuerpoVertienteIzquierda = 2 };
// Colour numbers of the colour table.
enum ColorEscena : int { kColorPared = 0, kColorTejado = 1, kColorPanel = 2 };

using Color = std::array<float, 3>; // red, green, blue

class CEscena {
public:
    std::vector<CTransformacion> transformaciones; // placement of body i
    std::vector<CMalla> mallas;
    CObservador camara; // angles and distance set by the owner after construction
    CObservador sol;
    Vector3 centro{0.0, 0.0, 0.0}; // mean of the placed corners; from the render-array fill
    double radio = 0.0;            // largest corner distance from centro; likewise
    std::vector<Color> colores;
    std::vector<int> mallaCuerpo; // mesh of body i
    std::vector<int> padreCuerpo; // body applied after body i's own placement, or -1

    // The slopes are the right one ("Vertiente Derecha") first, then the left one, as the
    // layout left them.
    CEscena(const CNave& nave, const std::array<CVertiente, 2>& vertientes);

    int numCuerpos() const { return static_cast<int>(transformaciones.size()); }
    int numMallas() const { return static_cast<int>(mallas.size()); }
    int numColores() const { return static_cast<int>(colores.size()); }
};

// The four corners of one panel in its slope's frame, anchor first, counter-clockwise seen
// from the panel's front.
std::array<Vector3, 4> RectanguloPanel(const CVertiente& vertiente, double x0, double y0);

} // namespace modelo
