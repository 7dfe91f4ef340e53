// FilaPaneles: lines of panels that repeat one another by a single translation.
#pragma once

#include "modelo/geometria/Vectores.h"
#include "modelo/sombreado/PiezasSombreado.h"

#include <algorithm>
#include <vector>

namespace modelo {

// A face of the hall (in `nave`) that a line stands in front of, and how far in front of it
// the sun must stand: its normal · haciaSol above `umbral`.
struct CaraDelante {
    int cara;
    double umbral;
};

// A line that repeats an earlier one of the list moved by one translation, panel k by panel
// k (a slot without a panel standing where it would): the largest differences from that line so
// moved, of a corner, of a component of an axis, and of the width or height.
struct RepeticionFila {
    int linea = -1; // none
    Vector3 traslado{};
    double desviacion = 0.0;
    double desviacionEjes = 0.0;
    double desviacionLados = 0.0;
};

// Panels primero + k · salto, k from 0 to numero − 1, of one slope: panel k stands where panel 0
// stands moved by k · paso, to within `desviacion`. Along a row of the layout salto is 1; where
// the rows of a slope repeat one another and are fewer panels long than they are many, the
// lines run across them instead, salto panels apart: where those rows hold nearly all of the
// slope's panels and do not follow one another along their own line, as a slope of lines of
// both kinds shares no shadow between them.
struct FilaPaneles {
    int primero = 0;
    int numero = 0;
    int salto = 1;
    // The panels one by one, when they are no arithmetic run: a line across rows that the
    // layout left gaps in (panels left out near an obstacle) steps over the missing panels'
    // numbers, and goes on through the gaps: a slot of its lattice that holds no panel is -1,
    // so that an obstacle does not split it. Empty: primero + k · salto; otherwise numero
    // entries, the first primero and the last a panel too.
    std::vector<int> indices;
    Vector3 paso{}; // 0 for a line of one
    // The largest differences, per coordinate, from panel primero moved by k · paso: of a
    // corner, of a component of an axis, and of the width or height. A slot without a panel
    // stands where panel primero moved by k · paso would.
    double desviacion = 0.0;
    double desviacionEjes = 0.0;
    double desviacionLados = 0.0;
    // Faces of the hall whose plane has the whole hall behind it and the whole line in front of
    // it or on it: while the sun stands far enough in front of one of them, nothing of the hall
    // stands in the line's view of the sun more than a nanometre in front of a panel. Empty
    // where nothing is known.
    std::vector<CaraDelante> carasDelante;
    // The rows of a layout repeat one another, and so do the lines across them.
    RepeticionFila repite;

    // Panel k of the line, 0 ≤ k < numero; -1 for a slot without one.
    int Panel(int k) const {
        return indices.empty() ? primero + k * salto : indices[static_cast<std::size_t>(k)];
    }
    bool ConHuecos() const {
        return std::any_of(indices.begin(), indices.end(), [](int i) { return i < 0; });
    }
};

// Every panel in exactly one line. A panel without area stands alone.
std::vector<FilaPaneles> DetectarFilas(const PiezasSombreado& piezas);

} // namespace modelo
