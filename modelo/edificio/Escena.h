// CEscena: the hall and the panels of both slopes as placed meshes, with their colours.
#pragma once

#include "modelo/edificio/Nave.h"
#include "modelo/edificio/Vertiente.h"
#include "modelo/geometria/Colocacion.h"
#include "modelo/geometria/Malla.h"
#include "modelo/geometria/Transformacion.h"

#include <array>
#include <vector>

namespace modelo {

// Bodies of a scene built from the parameters; the slopes' panels are children of the hall.
// Each slope's panel mesh has one normal and one colour for all its faces.
enum Cuerpo : int {
    kCuerpoNave = 0,
    kCuerpoVertienteDerecha = 1,
    kCuerpoVertienteIzquierda = 2,
    kPrimerObstaculo = 3, // then one body for each obstacle, in the scenario's order
};
// Colour numbers of the colour table.
enum ColorEscena : int { kColorPared = 0, kColorTejado = 1, kColorPanel = 2, kColorObstaculo = 3 };

using Color = std::array<float, 3>; // red, green, blue

class CEscena {
public:
    std::vector<CTransformacion> transformaciones; // placement of body i
    std::vector<CMalla> mallas;
    std::vector<Color> colores;
    std::vector<int> mallaCuerpo; // mesh of body i
    std::vector<int> padreCuerpo; // body applied after body i's own placement, or -1
    // Bodies from kPrimerObstaculo on are obstacles, children of the hall; whether each, in
    // order, is a closed outward body (otherwise its triangles cast with both sides).
    std::vector<bool> obstaculoCerrado;

    // The slopes are the right one ("Vertiente Derecha") first, then the left one, as the
    // layout left them. `bloques`, the meshes of a scene that is going, lend their storage to
    // the new meshes: their contents are not read.
    CEscena(const CNave& nave, const std::array<CVertiente, 2>& vertientes,
            std::vector<CMalla> bloques = {});

    // A body for an obstacle's mesh in the hall's frame (before its orientation), after those
    // there are; its faces' colours as the mesh gives them.
    void AnadirObstaculo(CMalla malla, bool cerrado);

    // Slope `vertiente`'s panels (0 right, 1 left) brought from the layout `antes`, which this
    // scene was built with on `nave`, to `despues`, laid out with the same panels: the panels
    // both begin with and end with stay (those at the end moved as one block), only those
    // between are placed anew, and the scene is the one `despues` builds. How many panels at
    // the start stayed (all of them when nothing changed).
    std::size_t CambiarPaneles(const CNave& nave, int vertiente, const CVertiente& antes,
                        const CVertiente& despues);
    int numObstaculos() const { return static_cast<int>(obstaculoCerrado.size()); }

    int numCuerpos() const { return static_cast<int>(transformaciones.size()); }
    int numMallas() const { return static_cast<int>(mallas.size()); }
    int numColores() const { return static_cast<int>(colores.size()); }

    // Where body `cuerpo`'s mesh lands in the world: its own placement, then its parent's.
    // Every reader of the placed scene goes through this.
    CColocacion ColocacionDe(int cuerpo) const;
};

// The two edges of a slope's panels in its frame: along the row, and rising from the roof.
struct LadosPanel {
    explicit LadosPanel(const CVertiente& vertiente);
    // The four corners of the panel anchored at (x0, y0), anchor first, counter-clockwise seen
    // from the panel's front.
    std::array<Vector3, 4> En(double x0, double y0) const;

    Vector3 ancho;
    Vector3 alto;
};

// LadosPanel(vertiente).En(x0, y0).
std::array<Vector3, 4> RectanguloPanel(const CVertiente& vertiente, double x0, double y0);

} // namespace modelo
