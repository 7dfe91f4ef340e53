// CSombreado: the exact shaded fraction of every panel for one direction of the sun.
#pragma once

#include "modelo/geometria/Vectores.h"
#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/SombraCeldas.h"
#include "modelo/sombreado/SombraPanel.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace modelo {

// The shadow on a panel is the union, clipped to the panel, of every other body's part on the
// sun side of the panel's plane projected along the sun onto that plane: the hall's triangles
// and the other panels of both slopes (the ground casts nothing). The same fractions as
// CSombreadoGeneral to 1e-7, found with far less work: along a row of identical panels the
// shadows that one panel receives from the rows repeat on the next, so they are projected once
// per row and the union is taken once for every run of panels that receives the same ones.
// A row that repeats the row before it across the slope takes that row's shadows; panels whose
// shadows come out alike, in any row, share one union; a row standing on a roof face that the
// sun is in front of skips the hall. A line goes on through the slots an obstacle leaves empty,
// and a caster's quad along it (a parapet's side) casts the same shadow on every panel whose
// rays meet it away from its ends: those panels share it as they share the rows' shadows. A
// closed convex obstacle of a few corners (a box, closed or standing on its base) casts on a
// panel one shadow, the hull seen along the sun of its part before the panel's plane, where its
// faces would cast two or three. Rows whose configuration cannot be shown to repeat within
// a bound, and the panels that the hall's faces reach, take the exact path of one panel at a
// time.
//
// One object per thread: it keeps its working memory from one call to the next.
class CSombreado {
public:
    CSombreado();
    ~CSombreado();
    CSombreado(CSombreado&&) noexcept;
    CSombreado& operator=(CSombreado&&) noexcept;

    // One entry per panel of `geometria`, in its order. `haciaSol` must be a unit vector.
    void Calcular(const CGeometriaSombreado& geometria, const Vector3& haciaSol,
                  std::vector<SombraPanel>& sombras);
    // The same, and the shaded part of every cell of every panel, cut as `celdas` says, into
    // `sombraCeldas`: a panel without direct light has every cell shaded. The panels of a run
    // that share one union share its cells too, which may then differ from a panel's own by
    // the shared bound over the cell's share of the panel.
    void Calcular(const CGeometriaSombreado& geometria, const Vector3& haciaSol,
                  std::vector<SombraPanel>& sombras, const CeldasEscena& celdas,
                  CeldasSombreadas& sombraCeldas);

private:
    struct Trabajo;
    std::unique_ptr<Trabajo> trabajo_;
};

// Shading of the scene for one sun position, in the order of the geometry's panels.
std::vector<SombraPanel> CalcularSombreado(const CGeometriaSombreado& geometria, double azimut,
                                           double elevacion);

// The shaded part of the panel area of the right slope, the left one and both, a panel without
// direct light counting as wholly shaded; nothing where there is no panel area.
std::array<std::optional<double>, 3> FraccionesSombreadas(const CGeometriaSombreado& geometria,
                                                          const std::vector<SombraPanel>& sombras);

} // namespace modelo
