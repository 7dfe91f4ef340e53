// Projecting a convex polygon along the sun onto a panel and clipping it, by Sutherland–Hodgman.
#include "modelo/sombreado/SombraConvexa.h"

#include <algorithm>
#include <cmath>

namespace modelo {

namespace {

// A point in a receiving panel's frame: along its width, up it, and its height in front of it.
struct PuntoLocal {
    double a, b, d;
};

PuntoLocal Interpolar(const PuntoLocal& p, const PuntoLocal& q, double t) {
    return {p.a + t * (q.a - p.a), p.b + t * (q.b - p.b), p.d + t * (q.d - p.d)};
}

Punto2 Interpolar(const Punto2& p, const Punto2& q, double t) {
    return {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
}

template <class P> struct Poligono {
    std::array<P, kMaxEsquinasSombra> v;
    int n = 0;
};

// Sutherland–Hodgman against one half-plane lado(p) ≥ 0 of a linear function.
template <class Pol, class Lado>
void RecortarSemiplano(const Pol& entrada, Pol& salida, Lado&& lado) {
    salida.n = 0;
    if (entrada.n == 0) {
        return;
    }
    auto previo = entrada.v[entrada.n - 1];
    double fPrevio = lado(previo);
    for (int i = 0; i < entrada.n; ++i) {
        const auto& actual = entrada.v[i];
        const double fActual = lado(actual);
        if ((fActual >= 0.0) != (fPrevio >= 0.0)) {
            const double t = fPrevio / (fPrevio - fActual);
            salida.v[salida.n++] = Interpolar(previo, actual, t);
        }
        if (fActual >= 0.0) {
            salida.v[salida.n++] = actual;
        }
        previo = actual;
        fPrevio = fActual;
    }
}

double AreaConSigno(const Poligono2& p) {
    double doble = 0.0;
    for (int i = 0, j = p.n - 1; i < p.n; j = i++) {
        doble += p.v[j].x * p.v[i].y - p.v[i].x * p.v[j].y;
    }
    return 0.5 * doble;
}

// Shadows of less than this part of the panel are slivers of rounding along a shared edge.
constexpr double kAreaDespreciable = 1e-12;
// A single shadow this close to the whole panel covers it.
constexpr double kAreaCompleta = 1.0 - 1e-12;

} // namespace

MarcoSol MarcoHaciaSol(const Vector3& s) {
    const Vector3 eje = std::fabs(s[2]) < 0.9 ? Vector3{0.0, 0.0, 1.0} : Vector3{1.0, 0.0, 0.0};
    const Vector3 c = ProductoVectorial(eje, s);
    const double m = Modulo(c);
    const Vector3 e1{c[0] / m, c[1] / m, c[2] / m};
    return {e1, ProductoVectorial(s, e1), s};
}

ReceptorSombra Receptor(const PanelSombreado& panel, const Vector3& s) {
    const double cosIncidencia = ProductoEscalar(panel.normal, s);
    return {&panel, ProductoEscalar(s, panel.ejeAncho) / cosIncidencia,
            ProductoEscalar(s, panel.ejeAlto) / cosIncidencia};
}

bool ProyectarHuella(const ReceptorSombra& r, const Vector3* esquinas, int n,
                     HuellaSombra& huella) {
    const PanelSombreado& p = *r.panel;
    Poligono<PuntoLocal> local;
    bool algunoDelante = false, algunoDetras = false;
    double cercania = 1e300;
    for (int i = 0; i < n; ++i) {
        const Vector3 rel = Resta(esquinas[i], p.esquinas[0]);
        local.v[i] = {ProductoEscalar(rel, p.ejeAncho), ProductoEscalar(rel, p.ejeAlto),
                      ProductoEscalar(rel, p.normal)};
        algunoDelante |= local.v[i].d > kHolguraSombra;
        algunoDetras |= local.v[i].d < kHolguraSombra;
        cercania = std::min(cercania, std::fabs(local.v[i].d - kHolguraSombra));
    }
    local.n = n;
    huella.cercaniaHolgura = cercania;
    huella.cortada = algunoDelante && algunoDetras;
    if (!algunoDelante) {
        return false;
    }
    Poligono<PuntoLocal> delante;
    if (algunoDetras) {
        RecortarSemiplano(local, delante, [](const PuntoLocal& q) { return q.d - kHolguraSombra; });
    } else {
        delante = local;
    }
    huella.plano.n = delante.n;
    Caja2D c{1e300, 1e300, -1e300, -1e300};
    for (int i = 0; i < delante.n; ++i) {
        const PuntoLocal& q = delante.v[i];
        const Punto2 v{q.a - q.d * r.ka, q.b - q.d * r.kb};
        huella.plano.v[i] = v;
        c.xMin = std::min(c.xMin, v.x);
        c.xMax = std::max(c.xMax, v.x);
        c.yMin = std::min(c.yMin, v.y);
        c.yMax = std::max(c.yMax, v.y);
    }
    huella.caja = c;
    return true;
}

bool ProyectarHuellaCuerpo(const ReceptorSombra& r, const Vector3* esquinas, int n,
                           const std::array<int, 2>* aristas, int numAristas, const int* silueta,
                           int numSilueta, HuellaSombra& huella) {
    const PanelSombreado& p = *r.panel;
    std::array<PuntoLocal, kMaxEsquinasCuerpo> local;
    bool algunoDelante = false, algunoDetras = false;
    // The crossings project between their edges' ends: the box of every corner's projection
    // holds the shadow, and most often misses the panel.
    Caja2D todas{1e300, 1e300, -1e300, -1e300};
    for (int i = 0; i < n; ++i) {
        const Vector3 rel = Resta(esquinas[i], p.esquinas[0]);
        local[i] = {ProductoEscalar(rel, p.ejeAncho), ProductoEscalar(rel, p.ejeAlto),
                    ProductoEscalar(rel, p.normal)};
        algunoDelante |= local[i].d > kHolguraSombra;
        algunoDetras |= local[i].d - kHolguraSombra < 0.0;
        const double x = local[i].a - local[i].d * r.ka, y = local[i].b - local[i].d * r.kb;
        todas.xMin = std::min(todas.xMin, x);
        todas.xMax = std::max(todas.xMax, x);
        todas.yMin = std::min(todas.yMin, y);
        todas.yMax = std::max(todas.yMax, y);
    }
    huella.plano.n = 0;
    huella.cortada = false;
    huella.cercaniaHolgura = 0.0;
    // A margin for the rounding of the crossings, far below any panel.
    const double holgura = 1e-9 * (1.0 + std::max({std::fabs(todas.xMin), std::fabs(todas.xMax),
                                                   std::fabs(todas.yMin), std::fabs(todas.yMax)}));
    if (!algunoDelante || todas.xMax + holgura <= 0.0 || todas.xMin - holgura >= p.ancho ||
        todas.yMax + holgura <= 0.0 || todas.yMin - holgura >= p.alto) {
        return true;
    }
    if (!algunoDetras && numSilueta > 0 && numSilueta <= kMaxEsquinasSombra - 4) {
        // Nothing cut: the outline's corners are the hull's, already in turn.
        for (int i = 0; i < numSilueta; ++i) {
            const PuntoLocal& q = local[silueta[i]];
            huella.plano.v[i] = {q.a - q.d * r.ka, q.b - q.d * r.kb};
        }
        huella.plano.n = numSilueta;
        huella.caja = todas;
        return true;
    }
    // The corners kept and the crossings, as the faces' clip by the plane finds them.
    std::array<Punto2, kMaxEsquinasCuerpo + kMaxAristasCuerpo> puntos;
    int num = 0;
    const auto proyectar = [&](const PuntoLocal& q) {
        const Punto2 v{q.a - q.d * r.ka, q.b - q.d * r.kb};
        // Sorted by x, then y, as they come: they are few.
        int i = num++;
        for (;
             i > 0 && (puntos[i - 1].x > v.x || (puntos[i - 1].x == v.x && puntos[i - 1].y > v.y));
             --i) {
            puntos[i] = puntos[i - 1];
        }
        puntos[i] = v;
    };
    for (int i = 0; i < n; ++i) {
        if (local[i].d - kHolguraSombra >= 0.0) {
            proyectar(local[i]);
        }
    }
    for (int e = 0; e < numAristas && algunoDetras; ++e) {
        const PuntoLocal& a = local[aristas[e][0]];
        const PuntoLocal& b = local[aristas[e][1]];
        const double fa = a.d - kHolguraSombra, fb = b.d - kHolguraSombra;
        if ((fa >= 0.0) != (fb >= 0.0)) {
            huella.cortada = true;
            proyectar(Interpolar(a, b, fa / (fa - fb)));
        }
    }
    // Andrew's monotone chain, counter-clockwise; points in line are left out.
    const int m = num;
    std::array<Punto2, 2 * (kMaxEsquinasCuerpo + kMaxAristasCuerpo)> casco;
    int k = 0;
    const auto giro = [](const Punto2& o, const Punto2& a, const Punto2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    for (int i = 0; i < m; ++i) {
        while (k >= 2 && !(giro(casco[k - 2], casco[k - 1], puntos[i]) > 0.0)) {
            --k;
        }
        casco[k++] = puntos[i];
    }
    for (int i = m - 2, abajo = k + 1; i >= 0; --i) {
        while (k >= abajo && !(giro(casco[k - 2], casco[k - 1], puntos[i]) > 0.0)) {
            --k;
        }
        casco[k++] = puntos[i];
    }
    k = std::max(k - 1, 0); // the last is the first again
    if (k > kMaxEsquinasSombra - 4) {
        return false; // each of the panel's edges may add a corner
    }
    Caja2D c{1e300, 1e300, -1e300, -1e300};
    for (int i = 0; i < k; ++i) {
        const Punto2& v = casco[i];
        huella.plano.v[i] = v;
        c.xMin = std::min(c.xMin, v.x);
        c.xMax = std::max(c.xMax, v.x);
        c.yMin = std::min(c.yMin, v.y);
        c.yMax = std::max(c.yMax, v.y);
    }
    huella.plano.n = k;
    huella.caja = c;
    return true;
}

AlcanceSombra RecortarHuella(const ReceptorSombra& r, const HuellaSombra& huella,
                             PoligonoSombra& sombra) {
    const double w = r.panel->ancho, h = r.panel->alto;
    const Caja2D& c = huella.caja;
    if (c.xMax <= 0.0 || c.xMin >= w || c.yMax <= 0.0 || c.yMin >= h) {
        return AlcanceSombra::Ninguna;
    }
    // Only the panel's edges that the shadow crosses need a cut.
    Poligono2 uno = huella.plano, otro;
    Poligono2* actual = &uno;
    Poligono2* siguiente = &otro;
    const auto cortar = [&](auto&& lado) {
        RecortarSemiplano(*actual, *siguiente, lado);
        std::swap(actual, siguiente);
    };
    if (c.xMin < 0.0) {
        cortar([](const Punto2& q) { return q.x; });
    }
    if (c.xMax > w) {
        cortar([w](const Punto2& q) { return w - q.x; });
    }
    if (c.yMin < 0.0) {
        cortar([](const Punto2& q) { return q.y; });
    }
    if (c.yMax > h) {
        cortar([h](const Punto2& q) { return h - q.y; });
    }
    const double area = AreaConSigno(*actual);
    const double areaPanel = r.panel->Area();
    if (std::fabs(area) <= kAreaDespreciable * areaPanel) {
        return AlcanceSombra::Ninguna;
    }
    if (std::fabs(area) >= kAreaCompleta * areaPanel) {
        return AlcanceSombra::Completa;
    }
    // Every shadow counter-clockwise, so that a union by the non-zero rule sees no holes.
    sombra.esquinas.n = actual->n;
    if (area > 0.0) {
        std::copy(actual->v.begin(), actual->v.begin() + actual->n, sombra.esquinas.v.begin());
    } else {
        std::reverse_copy(actual->v.begin(), actual->v.begin() + actual->n,
                          sombra.esquinas.v.begin());
    }
    sombra.area = std::fabs(area);
    sombra.caja = {std::max(c.xMin, 0.0), std::max(c.yMin, 0.0), std::min(c.xMax, w),
                   std::min(c.yMax, h)};
    return AlcanceSombra::Parcial;
}

AlcanceSombra ProyectarSombra(const ReceptorSombra& r, const Vector3* esquinas, int n,
                              PoligonoSombra& sombra) {
    HuellaSombra huella;
    if (!ProyectarHuella(r, esquinas, n, huella)) {
        return AlcanceSombra::Ninguna;
    }
    return RecortarHuella(r, huella, sombra);
}

} // namespace modelo
