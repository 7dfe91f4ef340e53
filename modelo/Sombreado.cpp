// Exact shadows on each panel: convex clipping by hand, the union of the shadows by Clipper.
#include "modelo/Sombreado.h"

#include "modelo/IndiceEspacial.h"
#include "modelo/Sol.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>

namespace modelo {

namespace {

Vector3 Unitario(const Vector3& a) {
    const double m = Modulo(a);
    return {a[0] / m, a[1] / m, a[2] / m};
}

// A point in a receiving panel's frame: along its width, up it, and its height in front of it.
struct PuntoLocal {
    double a, b, d;
};

struct Punto2 {
    double x, y;
};

PuntoLocal Interpolar(const PuntoLocal& p, const PuntoLocal& q, double t) {
    return {p.a + t * (q.a - p.a), p.b + t * (q.b - p.b), p.d + t * (q.d - p.d)};
}

Punto2 Interpolar(const Punto2& p, const Punto2& q, double t) {
    return {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
}

// A quad cut by a plane has 5 corners, and each of the panel's 4 edges adds at most one more.
constexpr int kMaxEsquinas = 12;

template <class P> struct Poligono {
    std::array<P, kMaxEsquinas> v;
    int n = 0;
};

// Sutherland–Hodgman against one half-plane lado(p) ≥ 0 of a linear function.
template <class P, class Lado>
void RecortarSemiplano(const Poligono<P>& entrada, Poligono<P>& salida, Lado&& lado) {
    salida.n = 0;
    if (entrada.n == 0) {
        return;
    }
    P previo = entrada.v[entrada.n - 1];
    double fPrevio = lado(previo);
    for (int i = 0; i < entrada.n; ++i) {
        const P& actual = entrada.v[i];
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

double AreaConSigno(const Poligono<Punto2>& p) {
    double doble = 0.0;
    for (int i = 0, j = p.n - 1; i < p.n; j = i++) {
        doble += p.v[j].x * p.v[i].y - p.v[i].x * p.v[j].y;
    }
    return 0.5 * doble;
}

// Only what stands more than a nanometre in front of the panel's plane casts a shadow on it.
// Rounding puts a body lying in that plane (the roof under a flat panel, the next panel of the
// row) a hair either side of it, and such a body would otherwise seem to cover the panel.
constexpr double kHolgura = 1e-9;
// Shadows of less than this part of the panel are slivers of rounding along a shared edge.
constexpr double kAreaDespreciable = 1e-12;
// A single shadow this close to the whole panel covers it.
constexpr double kAreaCompleta = 1.0 - 1e-12;
// The panel's longer side spans 2^28 integer units: a few nanometres on a metre-sized panel,
// and coordinates stay below Clipper's limit for its fast 64-bit arithmetic.
constexpr double kLadoEntero = 268435456.0;
constexpr double kRedondeoUnion = 1e-7;

// Where a panel stands seen along the sun: its box on the plane square to the sun, and its
// extent towards the sun.
struct Proyeccion {
    Caja2D caja;
    double alturaMin, alturaMax;
};

template <std::size_t N>
Proyeccion Proyectar(const std::array<Vector3, N>& esquinas, const Vector3& e1, const Vector3& e2,
                     const Vector3& s) {
    Proyeccion p{{1e300, 1e300, -1e300, -1e300}, 1e300, -1e300};
    for (const Vector3& q : esquinas) {
        const double x = ProductoEscalar(q, e1), y = ProductoEscalar(q, e2),
                     h = ProductoEscalar(q, s);
        p.caja = {std::min(p.caja.xMin, x), std::min(p.caja.yMin, y), std::max(p.caja.xMax, x),
                  std::max(p.caja.yMax, y)};
        p.alturaMin = std::min(p.alturaMin, h);
        p.alturaMax = std::max(p.alturaMax, h);
    }
    return p;
}

} // namespace

struct CSombreado::Trabajo {
    // Per sun direction.
    std::vector<Proyeccion> paneles;
    std::vector<Caja2D> cajas;
    std::vector<int> naveDeCara; // the hall's triangles facing the sun
    std::vector<Proyeccion> naveProyectada;
    CIndiceEspacial indice;

    // Per receiving panel.
    const PanelSombreado* receptor = nullptr;
    double ka = 0.0, kb = 0.0; // shift of a, b per unit of height d along the sun
    bool completa = false;
    std::vector<Punto2> esquinasSombras; // the shadows' corners, one polygon after another
    struct PoligonoSombra {
        int fin; // end of its corners in esquinasSombras
        double area;
        Caja2D caja;
        bool suelta; // its box meets no other shadow's: its area adds without a union
    };
    std::vector<PoligonoSombra> sombras;

    ClipperLib::Paths caminos;
    ClipperLib::Paths union_;
    ClipperLib::Clipper clipper;

    void Sombra(const Vector3* esquinas, int n);
    double AreaSombreada();
};

// The shadow of one convex polygon of the scene on the receiving panel, if it has area.
void CSombreado::Trabajo::Sombra(const Vector3* esquinas, int n) {
    const PanelSombreado& r = *receptor;
    Poligono<PuntoLocal> local;
    bool algunoDelante = false, algunoDetras = false;
    for (int i = 0; i < n; ++i) {
        const Vector3 rel{esquinas[i][0] - r.esquinas[0][0], esquinas[i][1] - r.esquinas[0][1],
                          esquinas[i][2] - r.esquinas[0][2]};
        local.v[i] = {ProductoEscalar(rel, r.ejeAncho), ProductoEscalar(rel, r.ejeAlto),
                      ProductoEscalar(rel, r.normal)};
        algunoDelante |= local.v[i].d > kHolgura;
        algunoDetras |= local.v[i].d < kHolgura;
    }
    local.n = n;
    if (!algunoDelante) {
        return;
    }
    Poligono<PuntoLocal> delante;
    if (algunoDetras) {
        RecortarSemiplano(local, delante, [](const PuntoLocal& p) { return p.d - kHolgura; });
    } else {
        delante = local;
    }

    Poligono<Punto2> plano, otro;
    plano.n = delante.n;
    double xMin = 1e300, xMax = -1e300, yMin = 1e300, yMax = -1e300;
    for (int i = 0; i < delante.n; ++i) {
        const PuntoLocal& p = delante.v[i];
        plano.v[i] = {p.a - p.d * ka, p.b - p.d * kb};
        xMin = std::min(xMin, plano.v[i].x);
        xMax = std::max(xMax, plano.v[i].x);
        yMin = std::min(yMin, plano.v[i].y);
        yMax = std::max(yMax, plano.v[i].y);
    }
    const double w = r.ancho, h = r.alto;
    if (xMax <= 0.0 || xMin >= w || yMax <= 0.0 || yMin >= h) {
        return;
    }
    // Only the panel's edges that the shadow crosses need a cut.
    Poligono<Punto2>* actual = &plano;
    Poligono<Punto2>* siguiente = &otro;
    const auto cortar = [&](auto&& lado) {
        RecortarSemiplano(*actual, *siguiente, lado);
        std::swap(actual, siguiente);
    };
    if (xMin < 0.0) {
        cortar([](const Punto2& p) { return p.x; });
    }
    if (xMax > w) {
        cortar([w](const Punto2& p) { return w - p.x; });
    }
    if (yMin < 0.0) {
        cortar([](const Punto2& p) { return p.y; });
    }
    if (yMax > h) {
        cortar([h](const Punto2& p) { return h - p.y; });
    }
    const double area = AreaConSigno(*actual);
    const double areaPanel = r.Area();
    if (std::fabs(area) <= kAreaDespreciable * areaPanel) {
        return;
    }
    if (std::fabs(area) >= kAreaCompleta * areaPanel) {
        completa = true;
        return;
    }
    // Every shadow counter-clockwise, so that the non-zero rule of the union sees no holes.
    if (area > 0.0) {
        esquinasSombras.insert(esquinasSombras.end(), actual->v.begin(),
                               actual->v.begin() + actual->n);
    } else {
        std::reverse_copy(actual->v.begin(), actual->v.begin() + actual->n,
                          std::back_inserter(esquinasSombras));
    }
    Caja2D caja{std::max(xMin, 0.0), std::max(yMin, 0.0), std::min(xMax, w), std::min(yMax, h)};
    sombras.push_back({static_cast<int>(esquinasSombras.size()), std::fabs(area), caja, true});
}

double CSombreado::Trabajo::AreaSombreada() {
    // Shadows whose boxes meet no other's cannot overlap: only the rest need the union.
    double area = 0.0;
    std::size_t juntas = 0;
    for (std::size_t k = 0; k < sombras.size(); ++k) {
        for (std::size_t m = k + 1; m < sombras.size(); ++m) {
            if (sombras[k].caja.Solapa(sombras[m].caja)) {
                sombras[k].suelta = sombras[m].suelta = false;
            }
        }
        if (sombras[k].suelta) {
            area += sombras[k].area;
        } else {
            ++juntas;
        }
    }
    if (juntas == 0) {
        return area;
    }
    const double escala = kLadoEntero / std::max(receptor->ancho, receptor->alto);
    if (caminos.size() < juntas) {
        caminos.resize(juntas);
    }
    clipper.Clear();
    int inicio = 0;
    std::size_t c = 0;
    for (const PoligonoSombra& sombra : sombras) {
        if (!sombra.suelta) {
            ClipperLib::Path& camino = caminos[c++];
            camino.clear();
            for (int i = inicio; i < sombra.fin; ++i) {
                camino.emplace_back(std::llround(esquinasSombras[i].x * escala),
                                    std::llround(esquinasSombras[i].y * escala));
            }
            clipper.AddPath(camino, ClipperLib::ptSubject, true);
        }
        inicio = sombra.fin;
    }
    clipper.Execute(ClipperLib::ctUnion, union_, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double areaUnion = 0.0;
    for (const ClipperLib::Path& p : union_) {
        areaUnion += ClipperLib::Area(p); // holes come out negative
    }
    // Integer corners put the union's area within about 1e-8 of the panel's: a panel covered
    // by several shadows together is wholly covered, and slivers are nothing.
    const double parte = (area + areaUnion / (escala * escala)) / receptor->Area();
    if (parte > 1.0 - kRedondeoUnion) {
        return receptor->Area();
    }
    return parte < kRedondeoUnion ? 0.0 : parte * receptor->Area();
}

CSombreado::CSombreado() : trabajo_(std::make_unique<Trabajo>()) {}
CSombreado::~CSombreado() = default;
CSombreado::CSombreado(CSombreado&&) noexcept = default;
CSombreado& CSombreado::operator=(CSombreado&&) noexcept = default;

void CSombreado::Calcular(const CGeometriaSombreado& geometria, const Vector3& s,
                          std::vector<SombraPanel>& sombras) {
    const int n = geometria.NumPaneles();
    sombras.resize(static_cast<std::size_t>(n));
    // SolSobreHorizonte's rule, on the direction itself.
    if (!(s[2] > 0.0)) {
        std::fill(sombras.begin(), sombras.end(), SombraPanel{1.0, EstadoPanel::SinSol});
        return;
    }
    Trabajo& t = *trabajo_;

    // A frame square to the sun, from the world axis least in line with it.
    const Vector3 eje = std::fabs(s[2]) < 0.9 ? Vector3{0.0, 0.0, 1.0} : Vector3{1.0, 0.0, 0.0};
    const Vector3 e1 = Unitario(ProductoVectorial(eje, s));
    const Vector3 e2 = ProductoVectorial(s, e1);

    t.paneles.resize(static_cast<std::size_t>(n));
    t.cajas.resize(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        t.paneles[k] = Proyectar(geometria.paneles[k].esquinas, e1, e2, s);
        // A panel without area casts nothing: its box is left empty.
        t.cajas[k] =
            geometria.paneles[k].Degenerado() ? Caja2D{0.0, 0.0, 0.0, 0.0} : t.paneles[k].caja;
    }
    t.indice.Construir(t.cajas);

    // The hall is a closed hull above the ground: any ray towards the sun that meets it leaves
    // it through a face turned to the sun, so those faces alone cast its whole shadow.
    t.naveDeCara.clear();
    t.naveProyectada.clear();
    for (int k = 0; k < static_cast<int>(geometria.nave.size()); ++k) {
        if (ProductoEscalar(geometria.nave[k].normal, s) > 0.0) {
            t.naveDeCara.push_back(k);
            t.naveProyectada.push_back(Proyectar(geometria.nave[k].esquinas, e1, e2, s));
        }
    }

    for (int i = 0; i < n; ++i) {
        const PanelSombreado& r = geometria.paneles[i];
        SombraPanel& resultado = sombras[i];
        if (r.Degenerado()) {
            resultado = {0.0, EstadoPanel::Iluminado};
            continue;
        }
        const double cosIncidencia = ProductoEscalar(r.normal, s);
        if (!(cosIncidencia > 0.0)) {
            resultado = {1.0, EstadoPanel::DeEspaldas};
            continue;
        }
        t.receptor = &r;
        t.ka = ProductoEscalar(s, r.ejeAncho) / cosIncidencia;
        t.kb = ProductoEscalar(s, r.ejeAlto) / cosIncidencia;
        t.completa = false;
        t.esquinasSombras.clear();
        t.sombras.clear();
        const Proyeccion& yo = t.paneles[i];

        for (std::size_t m = 0; m < t.naveDeCara.size() && !t.completa; ++m) {
            const Proyeccion& p = t.naveProyectada[m];
            if (p.alturaMax > yo.alturaMin && p.caja.Solapa(yo.caja)) {
                t.Sombra(geometria.nave[t.naveDeCara[m]].esquinas.data(), 3);
            }
        }
        t.indice.Recorrer(yo.caja, [&](int j) {
            if (j != i && !t.completa && t.paneles[j].alturaMax > yo.alturaMin) {
                t.Sombra(geometria.paneles[j].esquinas.data(), 4);
            }
        });
        const double fraccion = t.completa ? 1.0 : t.AreaSombreada() / r.Area();
        resultado = {std::clamp(fraccion, 0.0, 1.0), EstadoPanel::Iluminado};
    }
}

std::vector<SombraPanel> CalcularSombreado(const CGeometriaSombreado& geometria, double azimut,
                                           double elevacion) {
    std::vector<SombraPanel> sombras;
    CSombreado().Calcular(geometria, DireccionHaciaSol(azimut, elevacion), sombras);
    return sombras;
}

std::array<std::optional<double>, 3> FraccionesSombreadas(const CGeometriaSombreado& geometria,
                                                          const std::vector<SombraPanel>& sombras) {
    std::array<double, 3> sombreada{};
    std::array<double, 3> area{};
    for (int k = 0; k < geometria.NumPaneles(); ++k) {
        const double a = geometria.paneles[k].Area();
        sombreada[geometria.VertienteDe(k)] += sombras[k].fraccion * a;
        area[geometria.VertienteDe(k)] += a;
    }
    sombreada[2] = sombreada[0] + sombreada[1];
    area[2] = area[0] + area[1];
    std::array<std::optional<double>, 3> fracciones;
    for (int t = 0; t < 3; ++t) {
        if (area[t] > 0.0) {
            fracciones[t] = sombreada[t] / area[t];
        }
    }
    return fracciones;
}

} // namespace modelo
