// The shadow of one convex polygon of the scene on one panel: a convex polygon in its frame.
#pragma once

#include "modelo/geometria/IndiceEspacial.h"
#include "modelo/geometria/Vectores.h"
#include "modelo/sombreado/GeometriaSombreado.h"

#include <algorithm>
#include <array>

namespace modelo {

struct Punto2 {
    double x, y;
};

// A quad cut by a plane has 5 corners, and each of the panel's 4 edges adds at most one more.
inline constexpr int kMaxEsquinasSombra = 12;

struct Poligono2 {
    std::array<Punto2, kMaxEsquinasSombra> v;
    int n = 0;
};

// A shadow clipped to its panel, counter-clockwise in the panel's frame [0, ancho] × [0, alto].
struct PoligonoSombra {
    Poligono2 esquinas;
    double area = 0.0;
    Caja2D caja{};
};

// A frame square to the sun, from the world axis least in line with it.
struct MarcoSol {
    Vector3 e1, e2, s;
};
MarcoSol MarcoHaciaSol(const Vector3& haciaSol);

// Where a body stands seen along the sun: its box on the plane square to the sun, and its
// extent towards the sun.
struct ProyeccionSol {
    Caja2D caja;
    double alturaMin, alturaMax;
};

template <std::size_t N>
ProyeccionSol ProyectarHaciaSol(const std::array<Vector3, N>& esquinas, const MarcoSol& m) {
    ProyeccionSol p{{1e300, 1e300, -1e300, -1e300}, 1e300, -1e300};
    for (const Vector3& q : esquinas) {
        const double x = ProductoEscalar(q, m.e1), y = ProductoEscalar(q, m.e2),
                     h = ProductoEscalar(q, m.s);
        p.caja = {std::min(p.caja.xMin, x), std::min(p.caja.yMin, y), std::max(p.caja.xMax, x),
                  std::max(p.caja.yMax, y)};
        p.alturaMin = std::min(p.alturaMin, h);
        p.alturaMax = std::max(p.alturaMax, h);
    }
    return p;
}

// A receiving panel turned to the sun: its frame's a and b move by ka and kb per unit of
// height in front of it along the sun.
struct ReceptorSombra {
    const PanelSombreado* panel = nullptr;
    double ka = 0.0, kb = 0.0;
};

// `panel` must face the sun: its normal · haciaSol > 0.
ReceptorSombra Receptor(const PanelSombreado& panel, const Vector3& haciaSol);

// The part in front of the panel's plane of a convex polygon, projected along the sun onto that
// plane, before it is clipped to the panel.
struct HuellaSombra {
    Poligono2 plano;
    Caja2D caja{};
    double cercaniaHolgura = 0.0; // least |height − kHolguraSombra| of the polygon's corners
    bool cortada = false;         // the panel's plane cut the polygon: some corners are new
};

// False when no part of the polygon stands in front of the panel.
bool ProyectarHuella(const ReceptorSombra& r, const Vector3* esquinas, int n, HuellaSombra& huella);

// A closed convex body, seen along the sun from a receiving panel: its part in front of the
// panel's plane projected onto it is the convex hull of the projections of its corners in front
// and of the points where its edges cross that plane. The same region as the union of its
// faces' shadows, as one polygon. False where the hull has more corners than a clip to the
// panel leaves room for (then `huella` is not a shadow); `huella.plano.n` is 0 where no part
// stands in front. `silueta` (numSilueta of them, or none) lists the corners of the body's
// outline seen along the sun, in turn: a body wholly in front of the plane casts that outline.
inline constexpr int kMaxEsquinasCuerpo = 12;
inline constexpr int kMaxAristasCuerpo = 3 * kMaxEsquinasCuerpo - 6;
bool ProyectarHuellaCuerpo(const ReceptorSombra& r, const Vector3* esquinas, int n,
                           const std::array<int, 2>* aristas, int numAristas, const int* silueta,
                           int numSilueta, HuellaSombra& huella);

enum class AlcanceSombra {
    Ninguna,  // no part of the panel, or a sliver of rounding
    Parcial,  // `sombra` holds it
    Completa, // the whole panel
};

// The footprint clipped to the panel's rectangle.
AlcanceSombra RecortarHuella(const ReceptorSombra& r, const HuellaSombra& huella,
                             PoligonoSombra& sombra);

// Both steps: the shadow of one convex polygon of the scene on the receiving panel.
AlcanceSombra ProyectarSombra(const ReceptorSombra& r, const Vector3* esquinas, int n,
                              PoligonoSombra& sombra);

} // namespace modelo
