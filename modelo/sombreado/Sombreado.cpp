// The fast shading: the rows' shadows projected once per row and sun, one union for every run of
// panels that receives the same shadows, the general path wherever that cannot be shown to hold.
#include "modelo/sombreado/Sombreado.h"

#include "modelo/base/Afirmacion.h"
#include "modelo/geometria/Angulos.h"
#include "modelo/geometria/IndiceEspacial.h"
#include "modelo/sol/Sol.h"
#include "modelo/sombreado/FilasPaneles.h"
#include "modelo/sombreado/SiluetaMalla.h"
#include "modelo/sombreado/SombraConvexa.h"
#include "modelo/sombreado/SombreadoGeneral.h"
#include "modelo/sombreado/UnionSombras.h"
#include "modelo/sombreado/UnionesRecordadas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <utility>

namespace modelo {
namespace {

// A panel takes a row's shared shadows only while their distance from its own, bounded from
// the rows' measured deviations from a pure translation, changes its fraction by less than this.
constexpr double kErrorCompartido = 1e-8;
// Reach of a row or of a face beyond what the deviations explain, in metres.
constexpr double kMargenAlcance = 1e-9;
// Slack on a caster's distance from the reference, in metres, far above what repetitions move it.
constexpr double kMargenLejos = 1e-6;
// A band along a row is looked for over this many panels at least.
constexpr int kPanelesBanda = 4;
// Up to this many rows a scan of them all is cheaper than an index of their boxes.
constexpr std::size_t kFilasSinIndice = 64;
// A row stands in the index of rows in at most this many pieces.
constexpr int kMaxTrozos = 16;
// Rows step along the same translation to within this part of it.
constexpr double kMismoPaso = 1e-12;

int IndicePanel(const FilaPaneles& f, int m) {
    return f.Panel(m);
}

// The corners of panel m of a row, or where it would stand when the row has no such panel: past
// its ends, or in a slot that it steps over.
std::array<Vector3, 4> EsquinasEnFila(const CGeometriaSombreado& g, const FilaPaneles& f, int m) {
    int real = std::clamp(m, 0, f.numero - 1);
    if (IndicePanel(f, real) < 0) {
        real = 0;
    }
    std::array<Vector3, 4> e = g.paneles[IndicePanel(f, real)].esquinas;
    if (real != m) {
        for (Vector3& q : e) {
            q = SumaEscalada(q, f.paso, m - real);
        }
    }
    return e;
}

// The slot whose panel stands for the row: its middle, or the panel nearest to it where the row
// steps over the middle.
int RanuraReferencia(const FilaPaneles& f) {
    const int medio = f.numero / 2;
    for (int d = 0; d <= medio; ++d) {
        if (medio - d >= 0 && f.Panel(medio - d) >= 0) {
            return medio - d;
        }
        if (medio + d < f.numero && f.Panel(medio + d) >= 0) {
            return medio + d;
        }
    }
    return 0;
}

// The steps t for which a box [bMin, bMax] moved by t · sigma overlaps (lo, hi), narrowed into
// [tMin, tMax].
struct Pasos {
    double tMin = -std::numeric_limits<double>::infinity();
    double tMax = std::numeric_limits<double>::infinity();

    void Restringir(double bMin, double bMax, double sigma, double lo, double hi) {
        if (sigma == 0.0) {
            if (!(bMin < hi && bMax > lo)) {
                tMin = 1.0;
                tMax = 0.0;
            }
            return;
        }
        const double inverso = 1.0 / sigma;
        double a = (lo - bMax) * inverso, b = (hi - bMin) * inverso;
        if (sigma < 0.0) {
            std::swap(a, b);
        }
        tMin = std::max(tMin, a);
        tMax = std::min(tMax, b);
    }
    bool Vacio() const { return !(tMin <= tMax); }
};

// Whole steps in [tMin, tMax], within [lo, hi]. The boxes that give the bounds carry margins far
// above their rounding, so only the division's rounding is left to cover.
void PasosEnteros(const Pasos& p, int lo, int hi, int& desde, int& hasta) {
    constexpr double kHolguraDivision = 1e-9;
    const double a = p.tMin - kHolguraDivision * (1.0 + std::fabs(p.tMin));
    const double b = p.tMax + kHolguraDivision * (1.0 + std::fabs(p.tMax));
    desde = static_cast<int>(std::max(std::ceil(a), static_cast<double>(lo)));
    hasta = static_cast<int>(std::min(std::floor(b), static_cast<double>(hi)));
}

ProyeccionSol Mover(const ProyeccionSol& p, const Vector3& paso, double k) {
    return {{p.caja.xMin + k * paso[0], p.caja.yMin + k * paso[1], p.caja.xMax + k * paso[0],
             p.caja.yMax + k * paso[1]},
            p.alturaMin + k * paso[2],
            p.alturaMax + k * paso[2]};
}

// The steps t for which a body seen along the sun, moved by t · paso (in the sun's frame),
// stands in the sun's line of a receiving panel and higher than its lowest point, as the
// general path asks of a caster, with a margin.
Pasos PasosEnLinea(const ProyeccionSol& receptor, const ProyeccionSol& cuerpo, const Vector3& paso,
                   double margen) {
    Pasos p;
    p.Restringir(cuerpo.caja.xMin, cuerpo.caja.xMax, paso[0], receptor.caja.xMin - margen,
                 receptor.caja.xMax + margen);
    p.Restringir(cuerpo.caja.yMin, cuerpo.caja.yMax, paso[1], receptor.caja.yMin - margen,
                 receptor.caja.yMax + margen);
    p.Restringir(cuerpo.alturaMax, cuerpo.alturaMax, paso[2], receptor.alturaMin - margen,
                 std::numeric_limits<double>::infinity());
    return p;
}

// A polygon's perimeter, rounded up by far more than its sum's rounding.
double Perimetro(const Poligono2& p) {
    double suma = 0.0;
    for (int i = 0, j = p.n - 1; i < p.n; j = i++) {
        const double dx = p.v[i].x - p.v[j].x, dy = p.v[i].y - p.v[j].y;
        suma += std::sqrt(dx * dx + dy * dy);
    }
    return suma * (1.0 + 1e-12);
}

// Tolerance of the side of a face's plane on which a panel stands: the rounding of its corners.
constexpr double kFueraDelPlano = 1e-11;

// Whether every corner of the panel stands on the outer side of the face's plane. Rays from it
// towards a sun beyond that plane then move away from the face and never meet it.
bool FueraDelPlano(const Vector3& punto, const Vector3& normal, const PanelSombreado& p,
                   double desviacion) {
    for (const Vector3& q : p.esquinas) {
        if (ProductoEscalar(Resta(q, punto), normal) < -(kFueraDelPlano + 4.0 * desviacion)) {
            return false;
        }
    }
    return true;
}

// A face of the hall or of an obstacle turned to the sun, a triangle or a convex quad, with
// what the rows' tests need of it.
struct CaraAlSol {
    int triangulo; // its first triangle
    const Vector3* esquinas;
    int n;
    Vector3 normal;
    double sn;                     // its normal · haciaSol, > 0
    std::array<Vector3, 4> dentro; // unit, in its plane, square to each edge, inwards
    bool conArea;
    double lado = 0.0;  // its longest edge
    bool lista = false; // the last three found: only for a face that some row may meet
    int cuerpo = -1;    // the closed convex body it bounds, if any
};

CaraAlSol PrepararCara(const Vector3* esquinas, int n, const Vector3& normal, int triangulo,
                       const Vector3& s) {
    return {triangulo, esquinas, n, normal, ProductoEscalar(s, normal), {}, true};
}

void CompletarCara(CaraAlSol& c) {
    for (int e = 0; e < c.n; ++e) {
        const Vector3& a = c.esquinas[e];
        const Vector3 d = ProductoVectorial(c.normal, Resta(c.esquinas[(e + 1) % c.n], a));
        const double largo = Modulo(d);
        c.conArea = c.conArea && largo > 0.0;
        c.lado = std::max(c.lado, largo); // the normal is a unit vector
        const double lado = ProductoEscalar(Resta(c.esquinas[(e + 2) % c.n], a), d);
        c.dentro[e] = Escalar(d, (lado > 0.0 ? 1.0 : -1.0) / largo);
    }
    c.lista = true;
}

// Narrows `pasos` to the panels k of the row (panel 0 moved by k steps) whose rays towards the
// sun cross the face's plane inside the face: the crossings of a panel's corners span those of
// the whole panel, and they must not all lie beyond one edge of the face.
void AlcanceCara(const CaraAlSol& c, const Vector3& s, const PanelSombreado& p0,
                 const FilaPaneles& fila, Pasos& pasos) {
    if (!c.conArea) {
        return;
    }
    const double margen = 1e-7 + 8.0 * fila.desviacion * (1.0 + 1.0 / c.sn);
    // The crossing of the ray from p: p + t·s with t = (a − p)·n / (s·n); a step of the row
    // moves it by the step less its part along s that leaves the plane.
    const double inverso = 1.0 / c.sn;
    std::array<Vector3, 4> cruces;
    for (int k = 0; k < 4; ++k) {
        const Vector3& p = p0.esquinas[k];
        const double t = ProductoEscalar(Resta(c.esquinas[0], p), c.normal) * inverso;
        cruces[k] = SumaEscalada(p, s, t);
    }
    const Vector3 pasoCruce =
        SumaEscalada(fila.paso, s, -ProductoEscalar(fila.paso, c.normal) * inverso);
    for (int e = 0; e < c.n; ++e) {
        double mayor = -1e300;
        for (const Vector3& q : cruces) {
            mayor = std::max(mayor, ProductoEscalar(Resta(q, c.esquinas[e]), c.dentro[e]));
        }
        pasos.Restringir(mayor, mayor, ProductoEscalar(pasoCruce, c.dentro[e]), -margen,
                         std::numeric_limits<double>::infinity());
    }
}

// Lines that a geometry built by hand, or changed after it was built, cannot hold: they must
// cover its panels exactly, each line within one slope, and stand as their deviations say.
bool FilasValidas(const CGeometriaSombreado& g) {
    const auto diferencia = [](const Vector3& a, const Vector3& b) {
        return std::max({std::fabs(a[0] - b[0]), std::fabs(a[1] - b[1]), std::fabs(a[2] - b[2])});
    };
    // Panel k of `f` against `p` moved by `traslado`, as the deviations were measured.
    const auto cabe = [&](const PanelSombreado& p, const PanelSombreado& q, const Vector3& traslado,
                          double k, double posicion, double ejes, double lados) {
        for (int c = 0; c < 4; ++c) {
            if (!(diferencia(q.esquinas[c], SumaEscalada(p.esquinas[c], traslado, k)) <=
                  posicion)) {
                return false;
            }
        }
        return diferencia(q.ejeAncho, p.ejeAncho) <= ejes &&
               diferencia(q.ejeAlto, p.ejeAlto) <= ejes && diferencia(q.normal, p.normal) <= ejes &&
               std::fabs(q.ancho - p.ancho) <= lados && std::fabs(q.alto - p.alto) <= lados;
    };
    std::vector<char> cubierto(g.paneles.size(), 0);
    for (const FilaPaneles& f : g.filas) {
        if (f.numero < 1 || f.salto < 1 || f.primero < 0 ||
            (f.indices.empty() ? f.primero + (f.numero - 1) * f.salto >= g.NumPaneles()
                               : static_cast<int>(f.indices.size()) != f.numero ||
                                     f.indices.front() != f.primero || f.indices.back() < 0)) {
            return false;
        }
        for (const int i : f.indices) {
            if (i < -1 || i >= g.NumPaneles()) {
                return false;
            }
        }
        for (const CaraDelante& c : f.carasDelante) {
            if (c.cara < 0 || c.cara >= static_cast<int>(g.nave.size())) {
                return false;
            }
        }
        // A row repeats one prepared before it, as long as it.
        const int repetida = f.repite.linea;
        if (repetida >= static_cast<int>(&f - g.filas.data()) ||
            (repetida >= 0 && g.filas[repetida].numero != f.numero)) {
            return false;
        }
        const PanelSombreado& p0 = g.paneles[f.primero];
        if (!f.ConHuecos() && (repetida < 0 || !g.filas[repetida].ConHuecos())) {
            for (int k = 0; k < f.numero; ++k) {
                const int i = f.Panel(k);
                if (cubierto[i] || g.VertienteDe(i) != g.VertienteDe(f.primero) ||
                    !cabe(p0, g.paneles[i], f.paso, k, f.desviacion, f.desviacionEjes,
                          f.desviacionLados)) {
                    return false;
                }
                cubierto[i] = 1;
                if (repetida >= 0) {
                    const FilaPaneles& r = g.filas[repetida];
                    if (!cabe(g.paneles[r.Panel(k)], g.paneles[i], f.repite.traslado, 1.0,
                              f.repite.desviacion, f.repite.desviacionEjes,
                              f.repite.desviacionLados)) {
                        return false;
                    }
                }
            }
            continue;
        }
        // A slot without a panel stands where the line's first moved by its steps would.
        const auto enRanura = [&](const FilaPaneles& l, int k, PanelSombreado& hueco) {
            const int i = l.Panel(k);
            if (i >= 0) {
                return &g.paneles[i];
            }
            hueco = g.paneles[l.primero];
            for (Vector3& q : hueco.esquinas) {
                q = SumaEscalada(q, l.paso, k);
            }
            return static_cast<const PanelSombreado*>(&hueco);
        };
        PanelSombreado huecoF, huecoR;
        for (int k = 0; k < f.numero; ++k) {
            const int i = f.Panel(k);
            if (i >= 0) {
                if (cubierto[i] || g.VertienteDe(i) != g.VertienteDe(f.primero) ||
                    !cabe(p0, g.paneles[i], f.paso, k, f.desviacion, f.desviacionEjes,
                          f.desviacionLados)) {
                    return false;
                }
                cubierto[i] = 1;
            }
            if (repetida >= 0) {
                const FilaPaneles& r = g.filas[repetida];
                if (!cabe(*enRanura(r, k, huecoR), *enRanura(f, k, huecoF), f.repite.traslado, 1.0,
                          f.repite.desviacion, f.repite.desviacionEjes, f.repite.desviacionLados)) {
                    return false;
                }
            }
        }
    }
    return std::all_of(cubierto.begin(), cubierto.end(), [](char c) { return c != 0; });
}

// How far, per coordinate, the panels of two rows may stand from where the shared shadows put
// them, how far their axes may turn, and their sides differ.
struct ErroresVista {
    double posicion, ejes, lados;
};

// A row seen along the sun lies inside its first panel's box swept along its steps. Two such
// shapes that an axis square to either sweep parts hold no pair of panels in each other's line:
// the boxes of the whole rows alone let a slanted row meet every other row it spans.
struct BarridoVista {
    double cx, cy, rx, ry; // the first panel's box: centre and half sides
    double ux, uy;         // from the first panel to the last
};

BarridoVista Barrer(const ProyeccionSol& primero, const Vector3& paso, int numero) {
    const Caja2D& c = primero.caja;
    return {0.5 * (c.xMin + c.xMax), 0.5 * (c.yMin + c.yMax), 0.5 * (c.xMax - c.xMin),
            0.5 * (c.yMax - c.yMin), paso[0] * (numero - 1),  paso[1] * (numero - 1)};
}

// The interval, along (nx, ny), that a swept box covers.
std::pair<double, double> Sobre(const BarridoVista& b, double nx, double ny) {
    const double centro = nx * b.cx + ny * b.cy;
    const double radio = std::fabs(nx) * b.rx + std::fabs(ny) * b.ry;
    const double u = nx * b.ux + ny * b.uy;
    return {centro - radio + std::min(0.0, u), centro + radio + std::max(0.0, u)};
}

// The size of a swept box's numbers, for a margin far above the rounding of sums of them.
double Escala(const BarridoVista& b) {
    return std::max(
        {std::fabs(b.cx), std::fabs(b.cy), b.rx, b.ry, std::fabs(b.ux), std::fabs(b.uy)});
}

// The middle panel of a receiving row, whose shadows the row's other panels share, as the sun
// sees it.
struct Referencia {
    const PanelSombreado& panel;
    int indice; // in its row
    ReceptorSombra receptor;
    double coseno; // of the sun's incidence
    double k;      // 1 + |ka| + |kb|

    Referencia(const PanelSombreado& p, int indice, const Vector3& s)
        : panel(p), indice(indice), receptor(Receptor(p, s)), coseno(ProductoEscalar(p.normal, s)),
          k(1.0 + std::fabs(receptor.ka) + std::fabs(receptor.kb)) {}

    // How far a corner at distance `lejos` from the reference may stand in another panel's
    // frame, and its shadow on that panel, per coordinate.
    double ErrorLocal(const ErroresVista& e, double lejos) const {
        return 8.0 * (e.posicion + lejos * e.ejes);
    }
    double ErrorVertice(const ErroresVista& e, double lejos) const {
        return ErrorLocal(e, lejos) * k * (1.0 + 1.0 / coseno) + 2.0 * e.lados;
    }
    // The same for a shadow whose corners are all its caster's corners, none cut by the panel's
    // plane. A caster's corner q and the panel's corner p that stand off by δ per coordinate,
    // in axes off by ε per component, move the local coordinates (q − p)·e by at most
    // √3·δ + 3·ε·lejos to first order (|e| = 1, |q − p| ≤ √3·lejos, |δe| ≤ √3·ε); the shadow
    // a − d·ka moves by that times 1 + |ka|, and by d·δka ≤ 3·ε·lejos·(1 + |ka|)/cos more:
    // (1 + |ka|)·(√3·δ + 3·ε·lejos·(1 + 1/cos)). Only the axes' part grows with 1/cos, and with
    // axes alike to the bit (a slope's panels share one frame) the move is δ's image alone,
    // linear in it. Two and four in place of √3 and 3 leave room for the second order.
    double ErrorVerticeEsquinas(const ErroresVista& e, double lejos) const {
        return (2.0 * e.posicion + 4.0 * lejos * e.ejes * (1.0 + 1.0 / coseno)) * k + 2.0 * e.lados;
    }
    double Lejania(const std::array<Vector3, 4>& esquinas) const {
        double m = 0.0;
        for (const Vector3& q : esquinas) {
            m = std::max(m, NormaMaxima(Resta(q, panel.esquinas[0])));
        }
        return m;
    }
};

} // namespace

// One sun's work, in the steps Calcular takes them: the rows seen along the sun, then for each
// row its preparation (with the hall's faces, once a row needs them) and either the shared
// union of its runs or the one-by-one path.
struct CSombreado::Trabajo {
    // The one-by-one path is the reference engine's, for rows whose sharing has no bound.
    CSombreadoGeneral general;

    std::vector<FilaPaneles> filasHalladas; // for a geometry that holds none
    std::span<const FilaPaneles> filas;

    // Per sun direction.
    MarcoSol marco{};
    std::vector<ProyeccionSol> vistaFilas;   // each row seen along the sun, with a margin
    std::vector<ProyeccionSol> vistaPrimero; // its first panel, with the same margin
    std::vector<BarridoVista> barridos;      // its first panel's box swept to its last
    std::vector<double> escalas;             // of the numbers of each sweep
    std::vector<Vector3> pasosSol;           // its step in the sun's frame
    // The rows' pieces of a few panels each, for their index: the box of a whole slanted row
    // spans many rows it never meets. Row f's pieces are primerTrozo[f] to primerTrozo[f + 1].
    std::vector<Caja2D> cajasFilas;
    std::vector<int> filaDeTrozo, primerTrozo;
    std::vector<unsigned> selloFila; // the last query that found the row
    unsigned sello = 0;
    CIndiceEspacial indiceFilas;
    std::vector<int> candidatas;          // rows that may stand in a row's view of the sun
    bool carasPreparadas = false;         // the next two, once a row needs them
    std::vector<CaraAlSol> naveDeCara;    // the hall's triangles facing the sun
    std::vector<ProyeccionSol> vistaNave; // every triangle of the hall seen along the sun
    // The obstacles' triangles facing the sun, seen along it, and an index of their boxes.
    std::vector<CaraAlSol> obstaculosDeCara;
    std::vector<ProyeccionSol> vistaObstaculos; // in the order of obstaculosDeCara
    std::vector<Caja2D> cajasObstaculos;
    CIndiceEspacial indiceObstaculos;
    CSiluetasMallas siluetas; // the imported meshes, each casting its outline
    // Body c's faces turned to the sun, as indices into obstaculosDeCara: from
    // inicioCarasCuerpo[c] to inicioCarasCuerpo[c + 1].
    std::vector<int> carasCuerpo, inicioCarasCuerpo, llenasCuerpo;
    bool indiceHecho = false;
    // Across the steps of the rows seen along the sun: that direction, and where each of the
    // obstacles' faces turned to the sun stands across it, in the order of obstaculosDeCara.
    bool conTravesia = false;
    double travesiaX = 0.0, travesiaY = 0.0;
    std::vector<std::array<double, 2>> travesiaObstaculos;

    // Per receiving row: its shared shadows from the rows that step like it, by the offset
    // from the receiving panel to the casting one, and the faces of the hall that may reach it.
    struct Par {
        int fila;
        int desde, hasta; // offsets
        int primera;      // shared shadow of offset `desde`
    };
    struct Compartida {
        Compartida() {} // its corners are written before they are read: not cleared first
        AlcanceSombra alcance = AlcanceSombra::Ninguna;
        bool cortada; // some of its corners are where the panel's plane cuts its caster
        PoligonoSombra poligono;
        double lejos; // of its caster's corners from the reference
    };
    // A row that steps like the receiving one and stands in its view of the sun, and what the
    // shared shadows it casts, if any (`par`), may be off by.
    struct Vista {
        int fila;
        int par; // -1: it casts nothing on the row
        ErroresVista errores;
        double lejos;   // of its corners from the reference, at most
        double holgura; // how much nearer to the panel's plane its corners could be
    };
    struct Preparacion {
        int fila = -1;      // the row prepared, or none
        int referencia = 0; // the slot of its reference
        std::vector<Par> pares;
        std::vector<Compartida> compartidas;
        std::vector<Vista> vistas; // by row

        const Vista* VistaDe(int otra) const {
            const auto v = std::lower_bound(vistas.begin(), vistas.end(), otra,
                                            [](const Vista& a, int b) { return a.fila < b; });
            return v != vistas.end() && v->fila == otra ? &*v : nullptr;
        }
    };
    // The row being shaded and the one before it, for a row that repeats it.
    Preparacion actual, anterior;
    // For each line that steps over slots without a panel, how many of its slots before each
    // hold none (numero + 1 entries from inicioHuecos[line]); -1 for a line without such slots.
    std::vector<int> inicioHuecos;
    std::vector<int> huecosAntes;
    bool conHuecos = false; // any line has such slots
    bool repetida = false;  // the row's preparation took shadows from the row before
    // A body whose shadow is projected for each panel it may reach: a face of the hall, or a
    // panel of a row that steps otherwise, or an imported mesh's outline (n = −1 − mesh).
    struct Fija {
        const Vector3* esquinas;
        int n;
        int desde, hasta; // panels of the row, from its first
        // A body not much larger than a panel casts a different part of itself on each panel
        // it reaches: a union with its shadow is not looked for among those remembered.
        bool pequena = false;
        int cuerpo = -1;     // the closed convex body whose face it is, if any
        bool entero = false; // that whole body, as one shadow
    };
    std::vector<Fija> fijas;
    // The fixed bodies that reach the panel being shaded, and those not reached yet by their
    // first panel: a sweep along the row, as a scan of them all for every panel grows with the
    // row's length times their number.
    std::vector<std::size_t> porDesde, activas;
    std::vector<std::size_t> cuentaDesde; // bodies by their first panel, to order them
    std::size_t siguienteFija = 0;
    int finActivas = 0;  // the least last panel among the active ones
    int proximaFija = 0; // the first panel of the next body to come in
    void EmpezarFijasActivas();
    void AvanzarFijasActivas(int k);
    // A caster's quad along the row, whose shadow the panels desde … hasta share.
    struct Banda {
        int desde, hasta;
        Compartida sombra;
    };
    static constexpr std::size_t kMaxBandas = 64; // one bit each in a panel's set of them
    std::vector<Banda> bandas;
    // The obstacles' triangles last paired into quads, and for each its quad in `cuadros` (-1:
    // none); for each quad, the first of its two triangles.
    std::vector<TrianguloSombreado> obstaculosVistos;
    std::vector<int> parejaCuadro;
    std::vector<std::array<Vector3, 4>> cuadros;
    std::vector<int> primerTriangulo;
    // The closed convex bodies among the obstacles (a box, a stretch of parapet), found with the
    // quads, and each triangle's (-1: none). Such a body casts on a panel it stands wholly
    // before, or partly, the hull of its corners and edges' crossings seen along the sun: one
    // shadow where its faces cast up to three.
    // A body may lack one face, the base it stands on (as a box on the roof): its corners' hull
    // is then its shadow for the suns that base's plane turns away from.
    struct Cuerpo {
        std::vector<Vector3> esquinas;
        std::vector<std::array<int, 2>> aristas;
        Vector3 base{}; // outward normal of the face it lacks; zero when closed
        double diametro = 0.0;
        // The normals of each edge's triangles (zero for the base's side), and whether the two
        // lie in one plane: a crossing of that edge is inside the face, on no outline.
        std::vector<std::array<Vector3, 2>> caras;
        std::vector<char> diagonal;
    };
    // Per sun, each body's corners and edges that bound its faces turned to the sun, the only
    // ones its shadow's outline may pass through: kMaxEsquinasCuerpo and kMaxAristasCuerpo
    // places a body, and how many of each.
    std::vector<Vector3> esquinasAlSol;
    std::vector<std::array<int, 2>> aristasAlSol;
    std::vector<int> siluetaAlSol; // the outline's corners among those, counter-clockwise
    std::vector<std::array<int, 3>> cuantasAlSol; // corners, edges, the outline's (0: none)
    // Per sun, for the bodies whose hull casts: each seen along the sun, and its outline there
    // as the edges of a convex polygon, outward normal and offset.
    struct LadoSilueta {
        double nx, ny, o;
    };
    std::vector<ProyeccionSol> vistaCuerpos;
    std::vector<Punto2>
        esquinasSol; // each body's corners seen along the sun, kMaxEsquinasCuerpo a body
    std::vector<LadoSilueta> ladosSilueta; // kMaxEsquinasCuerpo places a body
    std::vector<int> numLados;
    std::vector<unsigned> siluetaHecha; // by the sun's stamp
    unsigned selloSol = 0;
    std::vector<unsigned> anadidoCuerpo;
    // The row's first panel seen along the sun, and the axes square to its sides there, for
    // the row of stamp selloVistaPrimero.
    struct EjePanel {
        bool valido;
        double nx, ny, aMin, aMax, paso;
    };
    std::array<Punto2, 4> vistaPanel{};
    std::array<EjePanel, 2> ejesPanel{};
    unsigned selloVistaPrimero = 0;
    void PrepararSiluetas();
    void PrepararSilueta(std::size_t c);
    void AnadirCuerpo(int c, int fila, const Vector3& pasoR);
    std::vector<Cuerpo> cuerpos;
    std::vector<int> cuerpoDeTriangulo;
    std::vector<char> cuerpoAlSol; // per sun: whether the hull casts as the faces do
    // An edge of one triangle only, as it turns in it.
    struct Borde {
        Vector3 a, b;
        int triangulo;
    };
    // Per row: the bodies two or more of whose faces reach it, and those along which a band
    // runs, by the row's stamp.
    std::vector<unsigned> selloCuerpo, bandaCuerpo;
    std::vector<int> cuentaCuerpo;
    unsigned selloCuerpos = 0;
    void HallarCuerpos(const std::vector<TrianguloSombreado>& t, const std::vector<char>& abierto,
                       const std::vector<int>& raiz, const std::vector<Borde>& bordes);
    void AgruparCuerpos();
    // The unions shared by the panels of a row's run, one for each set of bands they lie in,
    // and the panel each was taken for, whose cells they share.
    struct Comun {
        std::uint64_t bandas;
        SombraPanel sombra;
        int panel;
    };
    std::vector<Comun> comunes;
    const PanelSombreado* primeroFila = nullptr; // of the row being prepared
    const PanelSombreado* ultimoFila = nullptr;

    // The cells asked for, and where each panel's go; none for the panels alone.
    const CeldasEscena* celdas = nullptr;
    CeldasSombreadas* sombraCeldas = nullptr;
    CAreaPorCeldas acumulador;

    // Per receiving panel.
    std::vector<PoligonoSombra> propias;
    std::vector<SombraPoligonal> deMallas; // one per mesh
    std::vector<const SombraPoligonal*> poligonales;
    bool propiasUnicas = false; // one of them comes from a body not much larger than a panel
    std::vector<const PoligonoSombra*> punteros;
    CUnionSombras union_;
    CUnionesRecordadas recordadas;

    // The panels k of a row, from desde to hasta, that receive every shared shadow of every
    // row it takes them from: all the same ones.
    struct Tramo {
        int desde, hasta;
    };

    void ContarHuecos();
    // Whether slots a … b of a line, clamped to it, all hold their panels.
    bool SinHuecos(int fila, int a, int b) const {
        const int inicio = inicioHuecos[static_cast<std::size_t>(fila)];
        if (inicio < 0) {
            return true;
        }
        a = std::max(a, 0);
        b = std::min(b, filas[fila].numero - 1);
        return a > b || huecosAntes[inicio + b + 1] == huecosAntes[inicio + a];
    }
    // Whether panel k of the row receiving receives every shared shadow of the offsets its
    // pairs give: none of their casting slots is empty.
    bool VecinosCompletos(int k) const {
        if (!conHuecos) {
            return true;
        }
        for (const Par& par : actual.pares) {
            if (!SinHuecos(par.fila, k + par.desde, k + par.hasta)) {
                return false;
            }
        }
        return true;
    }
    Vector3 PasoHaciaSol(const Vector3& paso) const {
        return {ProductoEscalar(paso, marco.e1), ProductoEscalar(paso, marco.e2),
                ProductoEscalar(paso, marco.s)};
    }
    void PrepararVistas(const CGeometriaSombreado& g, const Vector3& s);
    void TrozarFilas();
    void PrepararCaras(const CGeometriaSombreado& g, const Vector3& s);
    void AnadirCara(CaraAlSol& alSol, const ProyeccionSol& vista, const Vector3& s, int fila);
    bool PrepararFila(const CGeometriaSombreado& g, const Vector3& s, int fila, bool repetir);
    void PrepararCuadros(const CGeometriaSombreado& g);
    template <class Visitar>
    bool RecorrerAlTraves(int fila, const Vector3& pasoR, Visitar&& visitar);
    void BuscarBandas(const Referencia& ref, const Vector3& s, int fila, double margenError);
    std::uint64_t BandasDe(int k) const {
        std::uint64_t b = 0;
        for (std::size_t j = 0; j < bandas.size(); ++j) {
            if (k >= bandas[j].desde && k <= bandas[j].hasta) {
                b |= std::uint64_t{1} << j;
            }
        }
        return b;
    }
    const Comun* ComunDe(std::uint64_t b) const {
        for (const Comun& c : comunes) {
            if (c.bandas == b) {
                return &c;
            }
        }
        return nullptr;
    }
    double ErrorArea(const Referencia& ref) const;
    const Vista* VistaRepetible(const FilaPaneles& r, const FilaPaneles& c, int referencia) const;
    std::optional<Vista> Repetir(const Referencia& ref, const FilaPaneles& r, const FilaPaneles& c,
                                 int otra, const Vista& previa);
    std::optional<Vista> Proyectar(const CGeometriaSombreado& g, const Referencia& ref, int fila,
                                   int otra, const Vector3& pasoR);
    void AnadirFilaFija(const CGeometriaSombreado& g, int fila, int otra);
    std::pair<int, int> PanelesEnVistaDeFila(int fila, int otra, const Vector3& pasoC) const;
    bool VistasSeCruzan(int fila, int otra) const;
    void SombrearFila(const CGeometriaSombreado& g, const Vector3& s, int fila,
                      std::vector<SombraPanel>& sombras);
    Tramo TramoCompartido(int fila) const;
    bool SombrasFijas(const PanelSombreado& p, const Vector3& s);
    SombraPanel UnionPanel(int k, int i, const PanelSombreado& p, bool completa,
                           std::uint64_t enBandas);
    CAreaPorCeldas* EmpezarCeldas(int i, const PanelSombreado& p) {
        if (!celdas) {
            return nullptr;
        }
        acumulador.Empezar(p.ancho, p.alto, celdas->De(i));
        return &acumulador;
    }
    // A union wholly lit or shaded, to its rounding, has every cell so.
    void GuardarCeldas(int i, const SombraPanel& sombra) {
        if (!celdas) {
            return;
        }
        if (sombra.estado != EstadoPanel::Iluminado || !(sombra.fraccion > 0.0) ||
            !(sombra.fraccion < 1.0)) {
            LlenarCeldas(i, sombra.estado != EstadoPanel::Iluminado ? 1.0 : sombra.fraccion);
            return;
        }
        acumulador.Fracciones(sombraCeldas->Nuevas(i, celdas->De(i).Celdas()));
    }
    void LlenarCeldas(int i, double fraccion) {
        if (celdas) {
            sombraCeldas->Uniformes(i, fraccion);
        }
    }
    void CopiarCeldas(int desde, int i) {
        if (celdas) {
            sombraCeldas->Compartir(desde, i);
        }
    }
    void SombrearUnoAUno(const CGeometriaSombreado& g, int fila, std::vector<SombraPanel>& sombras);
};

void CSombreado::Trabajo::ContarHuecos() {
    inicioHuecos.assign(filas.size(), -1);
    huecosAntes.clear();
    conHuecos = false;
    // One pass over each line's slots: a line found to hold none empty gives its place back.
    for (std::size_t f = 0; f < filas.size(); ++f) {
        const FilaPaneles& fila = filas[f];
        if (fila.indices.empty()) {
            continue;
        }
        const std::size_t inicio = huecosAntes.size();
        huecosAntes.resize(inicio + fila.indices.size() + 1);
        int* cuentas = huecosAntes.data() + inicio;
        int cuenta = 0;
        cuentas[0] = 0;
        for (std::size_t k = 0; k < fila.indices.size(); ++k) {
            cuenta += fila.indices[k] < 0 ? 1 : 0;
            cuentas[k + 1] = cuenta;
        }
        if (cuenta == 0) {
            huecosAntes.resize(inicio);
            continue;
        }
        conHuecos = true;
        inicioHuecos[f] = static_cast<int>(inicio);
    }
}

// A row meets only the rows whose view of the sun overlaps its own: one box per row and sun,
// with a margin for its deviations, and one for its first panel that its steps move.
void CSombreado::Trabajo::PrepararVistas(const CGeometriaSombreado& g, const Vector3& s) {
    marco = MarcoHaciaSol(s);
    vistaFilas.resize(filas.size());
    vistaPrimero.resize(filas.size());
    barridos.resize(filas.size());
    escalas.resize(filas.size());
    pasosSol.resize(filas.size());
    for (std::size_t f = 0; f < filas.size(); ++f) {
        const FilaPaneles& fila = filas[f];
        // A row's panels are translates of its first: its box spans the first's and the last's.
        const ProyeccionSol a = ProyectarHaciaSol(g.paneles[fila.primero].esquinas, marco);
        const ProyeccionSol b =
            ProyectarHaciaSol(g.paneles[IndicePanel(fila, fila.numero - 1)].esquinas, marco);
        const double m = 4.0 * fila.desviacion + kMargenAlcance;
        vistaPrimero[f] = {{a.caja.xMin - m, a.caja.yMin - m, a.caja.xMax + m, a.caja.yMax + m},
                           a.alturaMin - m,
                           a.alturaMax + m};
        vistaFilas[f] = {
            {std::min(a.caja.xMin, b.caja.xMin) - m, std::min(a.caja.yMin, b.caja.yMin) - m,
             std::max(a.caja.xMax, b.caja.xMax) + m, std::max(a.caja.yMax, b.caja.yMax) + m},
            std::min(a.alturaMin, b.alturaMin) - m,
            std::max(a.alturaMax, b.alturaMax) + m};
        pasosSol[f] = PasoHaciaSol(fila.paso);
        barridos[f] = Barrer(vistaPrimero[f], pasosSol[f], fila.numero);
        escalas[f] = Escala(barridos[f]);
    }
    candidatas.clear();
    if (filas.size() <= kFilasSinIndice) {
        for (int f = 0; f < static_cast<int>(filas.size()); ++f) {
            candidatas.push_back(f); // every row, for every row
        }
    } else {
        TrozarFilas();
        indiceFilas.Construir(cajasFilas);
    }
    carasPreparadas = false;
}

// Each row in pieces whose boxes reach along the row about as far as a panel's box: the first
// panel's box, which holds its deviations, moved to the piece's first and last panels.
void CSombreado::Trabajo::TrozarFilas() {
    cajasFilas.clear();
    filaDeTrozo.clear();
    primerTrozo.clear();
    for (std::size_t f = 0; f < filas.size(); ++f) {
        primerTrozo.push_back(static_cast<int>(cajasFilas.size()));
        const FilaPaneles& fila = filas[f];
        const ProyeccionSol& primero = vistaPrimero[f];
        const Vector3 paso = PasoHaciaSol(fila.paso);
        const double lado =
            std::max(primero.caja.xMax - primero.caja.xMin, primero.caja.yMax - primero.caja.yMin);
        const double avance = std::max(std::fabs(paso[0]), std::fabs(paso[1]));
        // A few pieces a row at most: each costs a query of the index.
        int porTrozo = fila.numero;
        if (avance > 0.0 && lado < avance * fila.numero) {
            porTrozo = std::max(
                {1, static_cast<int>(lado / avance), (fila.numero + kMaxTrozos - 1) / kMaxTrozos});
        }
        for (int desde = 0; desde < fila.numero; desde += porTrozo) {
            const int hasta = std::min(desde + porTrozo, fila.numero) - 1;
            const Caja2D a = Mover(primero, paso, desde).caja;
            const Caja2D b = Mover(primero, paso, hasta).caja;
            // Moving by many steps rounds far less than the box's own margin: this more covers it.
            const double m =
                kMargenAlcance *
                (1.0 + std::max({std::fabs(a.xMin), std::fabs(a.xMax), std::fabs(b.xMin),
                                 std::fabs(b.xMax), std::fabs(a.yMin), std::fabs(a.yMax),
                                 std::fabs(b.yMin), std::fabs(b.yMax)}));
            cajasFilas.push_back({std::min(a.xMin, b.xMin) - m, std::min(a.yMin, b.yMin) - m,
                                  std::max(a.xMax, b.xMax) + m, std::max(a.yMax, b.yMax) + m});
            filaDeTrozo.push_back(static_cast<int>(f));
        }
    }
    primerTrozo.push_back(static_cast<int>(cajasFilas.size()));
    selloFila.assign(filas.size(), 0u);
    sello = 0;
}

// The hall is a closed hull above the ground: any ray towards the sun that meets it leaves it
// through a face turned to the sun, so those faces alone cast its whole shadow.
void CSombreado::Trabajo::PrepararCaras(const CGeometriaSombreado& g, const Vector3& s) {
    naveDeCara.clear();
    vistaNave.resize(g.nave.size());
    for (int k = 0; k < static_cast<int>(g.nave.size()); ++k) {
        if (ProductoEscalar(g.nave[k].normal, s) > 0.0) {
            naveDeCara.push_back(
                PrepararCara(g.nave[k].esquinas.data(), 3, g.nave[k].normal, k, s));
            vistaNave[k] = ProyectarHaciaSol(g.nave[k].esquinas, marco);
        }
    }
    // The obstacles are closed bodies, or cast with both sides: the same holds of them.
    obstaculosDeCara.clear();
    vistaObstaculos.clear();
    cajasObstaculos.clear();
    siluetas.Preparar(g, s);
    deMallas.resize(static_cast<std::size_t>(siluetas.NumMallas()));
    for (int k = 0; k < static_cast<int>(g.obstaculos.size()); ++k) {
        const TrianguloSombreado& t = g.obstaculos[k];
        if (siluetas.EnMalla(k) || !(ProductoEscalar(t.normal, s) > 0.0)) {
            continue;
        }
        // The two halves of a quad cast as the quad, once: one face to test for each row, and
        // one shadow where there were two.
        const int cuadro = parejaCuadro.empty() ? -1 : parejaCuadro[k];
        if (cuadro >= 0 && primerTriangulo[cuadro] != k) {
            continue;
        }
        if (cuadro >= 0) {
            obstaculosDeCara.push_back(PrepararCara(cuadros[cuadro].data(), 4, t.normal, k, s));
            vistaObstaculos.push_back(ProyectarHaciaSol(cuadros[cuadro], marco));
        } else {
            obstaculosDeCara.push_back(PrepararCara(t.esquinas.data(), 3, t.normal, k, s));
            vistaObstaculos.push_back(ProyectarHaciaSol(t.esquinas, marco));
        }
        obstaculosDeCara.back().cuerpo = cuerpoDeTriangulo.empty() ? -1 : cuerpoDeTriangulo[k];
        cajasObstaculos.push_back(vistaObstaculos.back().caja);
    }
    // Each body's faces turned to the sun, gathered by body.
    cuerpoAlSol.resize(cuerpos.size());
    for (std::size_t c = 0; c < cuerpos.size(); ++c) {
        cuerpoAlSol[c] = ProductoEscalar(cuerpos[c].base, s) <= 0.0;
    }
    PrepararSiluetas();
    inicioCarasCuerpo.assign(cuerpos.size() + 1, 0);
    for (const CaraAlSol& c : obstaculosDeCara) {
        if (c.cuerpo >= 0) {
            ++inicioCarasCuerpo[static_cast<std::size_t>(c.cuerpo) + 1];
        }
    }
    for (std::size_t c = 0; c < cuerpos.size(); ++c) {
        inicioCarasCuerpo[c + 1] += inicioCarasCuerpo[c];
    }
    carasCuerpo.resize(static_cast<std::size_t>(inicioCarasCuerpo.back()));
    llenasCuerpo.assign(inicioCarasCuerpo.begin(), inicioCarasCuerpo.end() - 1);
    for (int m = 0; m < static_cast<int>(obstaculosDeCara.size()); ++m) {
        if (const int c = obstaculosDeCara[m].cuerpo; c >= 0) {
            carasCuerpo[static_cast<std::size_t>(llenasCuerpo[c]++)] = m;
        }
    }
    indiceHecho = false; // built when a row first needs it
    conTravesia = false;
    carasPreparadas = true;
}

// A caster's face: the panels of row `fila` whose rays towards the sun may meet it.
void CSombreado::Trabajo::AnadirCara(CaraAlSol& alSol, const ProyeccionSol& vista, const Vector3& s,
                                     int fila) {
    const FilaPaneles& r = filas[fila];
    const PanelSombreado& primero = *primeroFila;
    const PanelSombreado& ultimo = *ultimoFila;
    // The cheapest test first: most faces stand in no panel's line of the sun.
    Pasos pasos = PasosEnLinea(vistaPrimero[fila], vista, Escalar(PasoHaciaSol(r.paso), -1.0), 0.0);
    if (pasos.Vacio()) {
        return;
    }
    if (FueraDelPlano(alSol.esquinas[0], alSol.normal, primero, r.desviacion) &&
        FueraDelPlano(alSol.esquinas[0], alSol.normal, ultimo, r.desviacion)) {
        return; // the row stands outside the face's plane, and the sun beyond it
    }
    if (!alSol.lista) {
        CompletarCara(alSol);
    }
    AlcanceCara(alSol, s, primero, r, pasos);
    if (pasos.Vacio()) {
        return;
    }
    const bool pequena = alSol.lado * alSol.lado <
                         4.0 * (primero.ancho * primero.ancho + primero.alto * primero.alto);
    Fija fija{alSol.esquinas, alSol.n, 0, 0, pequena, alSol.cuerpo};
    PasosEnteros(pasos, 0, r.numero - 1, fija.desde, fija.hasta);
    if (fija.desde <= fija.hasta) {
        fijas.push_back(fija);
    }
}

// The receiving row's reference is its middle panel; any other panel k sees the shared shadow
// of offset d within the bound of the row's deviations, and the hall moved by the row's step.
// A row that repeats the one prepared just before takes that one's shared shadows from each
// row that repeats its caster by the same step, within the bound of both repetitions. False
// sends the row to the general path.
bool CSombreado::Trabajo::PrepararFila(const CGeometriaSombreado& g, const Vector3& s, int fila,
                                       bool repetir) {
    std::swap(anterior, actual);
    actual.fila = -1;
    actual.pares.clear();
    actual.compartidas.clear();
    actual.vistas.clear();
    fijas.clear();
    bandas.clear();
    const FilaPaneles& r = filas[fila];
    const int kRef = RanuraReferencia(r);
    actual.referencia = kRef;
    const PanelSombreado& p0 = g.paneles[IndicePanel(r, kRef)];
    const double coseno = ProductoEscalar(p0.normal, s);
    if (p0.Degenerado() || !(coseno > 0.0)) {
        return false;
    }
    const Referencia ref(p0, kRef, s);
    const Vector3 pasoR = PasoHaciaSol(r.paso);
    int parciales = 0;
    double errorCompartidas = 0.0;
    const ProyeccionSol& yo = vistaFilas[fila];
    // The rows whose view may overlap this one's, in their order: through the index of their
    // boxes where they are many, as a scan of them all for every row grows with their square.
    if (filas.size() > kFilasSinIndice) {
        candidatas.clear();
        ++sello;
        for (int t = primerTrozo[fila]; t < primerTrozo[fila + 1]; ++t) {
            indiceFilas.Recorrer(cajasFilas[t], [&](int otro) {
                const int f = filaDeTrozo[otro];
                if (selloFila[f] != sello) {
                    selloFila[f] = sello;
                    candidatas.push_back(f);
                }
            });
        }
        std::sort(candidatas.begin(), candidatas.end());
    }
    for (const int f : candidatas) {
        const ProyeccionSol& ella = vistaFilas[f];
        if (!(ella.alturaMax > yo.alturaMin && ella.caja.Solapa(yo.caja)) ||
            (filas.size() > kFilasSinIndice && !VistasSeCruzan(fila, f))) {
            // No panel of that row stands in the sun's line of one of this row. A few rows cost
            // little to meet box by box: the sweeps are for the many.
            continue;
        }
        const FilaPaneles& c = filas[f];
        const bool mismoPaso =
            r.numero > 1 && c.numero > 1 &&
            NormaMaxima(Resta(r.paso, c.paso)) <= kMismoPaso * NormaMaxima(r.paso);
        if (!mismoPaso) {
            AnadirFilaFija(g, fila, f);
            continue;
        }
        const Vista* previa = repetir ? VistaRepetible(r, c, kRef) : nullptr;
        repetida = repetida || previa != nullptr;
        const std::optional<Vista> vista =
            previa ? Repetir(ref, r, c, f, *previa) : Proyectar(g, ref, fila, f, pasoR);
        if (!vista) {
            return false; // a corner so near the panel's plane that it may fall either side
        }
        if (vista->par >= 0) {
            const Par& par = actual.pares[static_cast<std::size_t>(vista->par)];
            for (int d = par.desde; d <= par.hasta; ++d) {
                const Compartida& sombra = actual.compartidas[par.primera + d - par.desde];
                parciales += sombra.alcance == AlcanceSombra::Parcial ? 1 : 0;
            }
            errorCompartidas =
                std::max(errorCompartidas, ref.ErrorVertice(vista->errores, vista->lejos));
        }
        actual.vistas.push_back(*vista);
    }
    // A convex shadow inside the panel whose corners move by at most r moves the union's area
    // by at most its perimeter times r (and r², far below); its perimeter is at most the
    // panel's. Where that bound is too coarse, as on tiled roofs with dozens of shadows a
    // panel, each shadow's own perimeter times its own row's error may still be below it.
    const double permitido = kErrorCompartido * p0.Area();
    double error = parciales * 2.0 * (p0.ancho + p0.alto) * errorCompartidas;
    if (error > permitido) {
        error = ErrorArea(ref);
        if (error > permitido) {
            return false;
        }
    }
    actual.fila = fila;

    // In front of a roof face that the sun stands in front of, the hall casts nothing.
    bool sinNave = false;
    for (const CaraDelante& c : r.carasDelante) {
        if (ProductoEscalar(g.nave[c.cara].normal, s) > c.umbral) {
            sinNave = true;
            break;
        }
    }
    if (sinNave && g.obstaculos.empty()) {
        return true;
    }
    if (!carasPreparadas) {
        PrepararCaras(g, s);
    }
    // The casters' faces: for each, the panels of the row whose rays towards the sun may meet it.
    primeroFila = &g.paneles[r.primero];
    ultimoFila = &g.paneles[IndicePanel(r, r.numero - 1)];
    if (!sinNave) {
        for (CaraAlSol& alSol : naveDeCara) {
            AnadirCara(alSol, vistaNave[alSol.triangulo], s, fila);
        }
    }
    // Only the obstacles' faces whose view overlaps the row's can reach one of its panels.
    if (++selloCuerpos == 0) {
        std::fill(selloCuerpo.begin(), selloCuerpo.end(), 0u);
        std::fill(bandaCuerpo.begin(), bandaCuerpo.end(), 0u);
        std::fill(anadidoCuerpo.begin(), anadidoCuerpo.end(), 0u);
        selloVistaPrimero = 0;
        selloCuerpos = 1;
    }
    // A body too short for a band along the row is tested whole, once, in place of its faces.
    const double largoPaso = Modulo(r.paso);
    const auto anadir = [&](int m) {
        const int c = obstaculosDeCara[m].cuerpo;
        if (c >= 0 && cuerpoAlSol[c] &&
            (r.numero < kPanelesBanda || cuerpos[c].diametro <= kPanelesBanda * largoPaso)) {
            if (anadidoCuerpo[c] != selloCuerpos) {
                anadidoCuerpo[c] = selloCuerpos;
                PrepararSilueta(static_cast<std::size_t>(c));
                AnadirCuerpo(c, fila, pasoR);
            }
            return;
        }
        AnadirCara(obstaculosDeCara[m], vistaObstaculos[m], s, fila);
    };
    if (!RecorrerAlTraves(fila, pasoR, anadir)) {
        if (!indiceHecho) {
            indiceObstaculos.Construir(cajasObstaculos);
            indiceHecho = true;
        }
        indiceObstaculos.Recorrer(yo.caja, anadir);
    }
    for (int m = 0; m < siluetas.NumMallas(); ++m) {
        const Pasos pasos = PasosEnLinea(vistaPrimero[fila], siluetas.Vista(m),
                                         Escalar(PasoHaciaSol(r.paso), -1.0), 0.0);
        Fija fija{nullptr, -1 - m, 0, 0};
        if (!pasos.Vacio()) {
            PasosEnteros(pasos, 0, r.numero - 1, fija.desde, fija.hasta);
            if (fija.desde <= fija.hasta) {
                fijas.push_back(fija);
            }
        }
    }
    BuscarBandas(ref, s, fila, permitido - error);
    AgruparCuerpos();
    return true;
}

namespace {

// Two triangles of one plane that share an edge and make a convex quad: its corners in order.
std::optional<std::array<Vector3, 4>> CuadroDe(const std::array<Vector3, 3>& a,
                                               const std::array<Vector3, 3>& b) {
    // The corner of each triangle off the shared edge; the others in a's order.
    int fueraA = -1, fueraB = -1;
    for (int i = 0; i < 3 && fueraA < 0; ++i) {
        const Vector3& p = a[(i + 1) % 3];
        const Vector3& q = a[(i + 2) % 3];
        for (int j = 0; j < 3; ++j) {
            const Vector3& x = b[(j + 1) % 3];
            const Vector3& y = b[(j + 2) % 3];
            if ((x == p && y == q) || (x == q && y == p)) {
                fueraA = i;
                fueraB = j;
                break;
            }
        }
    }
    if (fueraA < 0) {
        return std::nullopt;
    }
    const std::array<Vector3, 4> e{a[fueraA], a[(fueraA + 1) % 3], b[fueraB], a[(fueraA + 2) % 3]};
    // One plane, and convex: each corner turns the same way about the first triangle's normal.
    const Vector3 n = ProductoVectorial(Resta(e[1], e[0]), Resta(e[3], e[0]));
    const double largoN = Modulo(n);
    if (!(largoN > 0.0)) {
        return std::nullopt;
    }
    double escala = 0.0;
    for (int i = 0; i < 4; ++i) {
        escala = std::max(escala, Modulo(Resta(e[(i + 1) % 4], e[i])));
    }
    constexpr double kMismoPlano = 1e-12;
    if (std::fabs(ProductoEscalar(Resta(e[2], e[0]), n)) > kMismoPlano * largoN * escala) {
        return std::nullopt;
    }
    for (int i = 0; i < 4; ++i) {
        const Vector3 giro =
            ProductoVectorial(Resta(e[(i + 1) % 4], e[i]), Resta(e[(i + 2) % 4], e[(i + 1) % 4]));
        if (!(ProductoEscalar(giro, n) > 0.0)) {
            return std::nullopt;
        }
    }
    return e;
}

// A quad with two opposite sides along `u` (unit): the extent along u that both those sides
// span, and how far, per unit of length, they leave u.
struct CuadroALoLargo {
    double desde, hasta;
    double desvio;
};

std::optional<CuadroALoLargo> ALoLargo(const Vector3* e, const Vector3& u) {
    constexpr double kALoLargo = 1e-12;
    for (int primero = 0; primero < 2; ++primero) {
        const int s0 = primero, s1 = primero + 1, s2 = primero + 2, s3 = (primero + 3) % 4;
        double desvio = 0.0;
        bool aLoLargo = true;
        for (const Vector3& l : {Resta(e[s1], e[s0]), Resta(e[s3], e[s2])}) {
            const double m = Modulo(l);
            const double fuera = Modulo(SumaEscalada(l, u, -ProductoEscalar(l, u)));
            aLoLargo = aLoLargo && m > 0.0 && fuera <= kALoLargo * m;
            desvio = std::max(desvio, m > 0.0 ? fuera / m : 0.0);
        }
        if (!aLoLargo) {
            continue;
        }
        const auto sobre = [&](int i) { return ProductoEscalar(e[i], u); };
        return CuadroALoLargo{
            std::max(std::min(sobre(s0), sobre(s1)), std::min(sobre(s2), sobre(s3))),
            std::min(std::max(sobre(s0), sobre(s1)), std::max(sobre(s2), sobre(s3))), desvio};
    }
    return std::nullopt;
}

// Up to this many obstacle triangles are paired into quads; a larger mesh keeps its triangles.
constexpr std::size_t kMaxTriangulosEnCuadros = 1 << 14;

bool MismoTriangulo(const TrianguloSombreado& a, const TrianguloSombreado& b) {
    return a.esquinas == b.esquinas && a.normal == b.normal;
}

} // namespace

// The obstacles' faces are mostly quads split in two (a box's sides, a parapet's): the two
// halves of one, turned to the sun together, cast the quad's shadow, one shadow for the union
// instead of two, and one that a step along the quad's sides does not change where the halves'
// do (their shared diagonal crosses each panel's view elsewhere). Found once for each set of
// obstacles, kept while the geometry's obstacles stay those.
void CSombreado::Trabajo::PrepararCuadros(const CGeometriaSombreado& g) {
    const std::vector<TrianguloSombreado>& t = g.obstaculos;
    if (t.size() > kMaxTriangulosEnCuadros) {
        // So many keep their triangles, without reading them all again for every sun.
        obstaculosVistos.clear();
        parejaCuadro.clear();
        cuadros.clear();
        primerTriangulo.clear();
        cuerpos.clear();
        cuerpoDeTriangulo.clear();
        return;
    }
    // The same bits first: a compare of the bytes costs a fraction of one value by value.
    static_assert(sizeof(TrianguloSombreado) == 12 * sizeof(double));
    if (t.size() == obstaculosVistos.size() &&
        (t.empty() ||
         std::memcmp(t.data(), obstaculosVistos.data(), t.size() * sizeof(TrianguloSombreado)) ==
             0 ||
         std::equal(t.begin(), t.end(), obstaculosVistos.begin(), MismoTriangulo))) {
        return;
    }
    obstaculosVistos = t;
    parejaCuadro.assign(t.size(), -1);
    cuadros.clear();
    primerTriangulo.clear();
    // A mesh cast by its outline keeps its triangles out of every quad: the half left outside it
    // would be lost with the half inside.
    std::vector<char> deMalla(t.size(), 0);
    for (const CMallaDiferida& malla : g.mallas) {
        std::fill_n(deMalla.begin() + malla.Primero(), malla.NumTriangulos(), 1);
    }
    // The triangles by their edges, each edge by its two corners in a fixed order.
    struct Arista {
        Vector3 a, b;
        int triangulo;
        bool invertida; // b before a in the triangle's turn
    };
    std::vector<Arista> aristas;
    aristas.reserve(3 * t.size());
    for (int k = 0; k < static_cast<int>(t.size()); ++k) {
        for (int e = 0; e < 3; ++e) {
            Vector3 a = t[k].esquinas[e], b = t[k].esquinas[(e + 1) % 3];
            const bool invertida = b < a;
            if (invertida) {
                std::swap(a, b);
            }
            aristas.push_back({a, b, k, invertida});
        }
    }
    std::sort(aristas.begin(), aristas.end(), [](const Arista& x, const Arista& y) {
        return x.a != y.a ? x.a < y.a : x.b != y.b ? x.b < y.b : x.triangulo < y.triangulo;
    });
    constexpr double kMismaNormal = 1e-12;
    for (std::size_t k = 0; k + 1 < aristas.size(); ++k) {
        const Arista& x = aristas[k];
        const Arista& y = aristas[k + 1];
        if (x.a != y.a || x.b != y.b || x.triangulo == y.triangulo || deMalla[x.triangulo] ||
            deMalla[y.triangulo] || parejaCuadro[x.triangulo] >= 0 ||
            parejaCuadro[y.triangulo] >= 0 ||
            NormaMaxima(Resta(t[x.triangulo].normal, t[y.triangulo].normal)) > kMismaNormal) {
            continue;
        }
        const std::optional<std::array<Vector3, 4>> cuadro =
            CuadroDe(t[x.triangulo].esquinas, t[y.triangulo].esquinas);
        if (cuadro) {
            parejaCuadro[x.triangulo] = static_cast<int>(cuadros.size());
            parejaCuadro[y.triangulo] = static_cast<int>(cuadros.size());
            cuadros.push_back(*cuadro);
            primerTriangulo.push_back(std::min(x.triangulo, y.triangulo));
        }
    }
    // The triangles joined across each edge that two of them share, turning opposite ways: a
    // body is closed when every edge of it is so shared.
    std::vector<int> raiz(t.size());
    for (std::size_t k = 0; k < t.size(); ++k) {
        raiz[k] = static_cast<int>(k);
    }
    const auto buscar = [&](int k) {
        while (raiz[k] != k) {
            k = raiz[k] = raiz[raiz[k]];
        }
        return k;
    };
    std::vector<char> abierto(t.size(), 0);
    std::vector<Borde> bordes;
    for (std::size_t k = 0; k < aristas.size();) {
        std::size_t j = k + 1;
        while (j < aristas.size() && aristas[j].a == aristas[k].a && aristas[j].b == aristas[k].b) {
            ++j;
        }
        const Arista& x = aristas[k];
        if (j - k == 2 && x.invertida != aristas[k + 1].invertida) {
            raiz[buscar(x.triangulo)] = buscar(aristas[k + 1].triangulo);
        } else if (j - k == 1) {
            bordes.push_back(x.invertida ? Borde{x.b, x.a, x.triangulo}
                                         : Borde{x.a, x.b, x.triangulo});
        } else {
            for (std::size_t m = k; m < j; ++m) {
                abierto[aristas[m].triangulo] = 1;
            }
        }
        k = j;
    }
    for (std::size_t k = 0; k < t.size(); ++k) {
        raiz[k] = buscar(static_cast<int>(k));
    }
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (abierto[k] || deMalla[k]) {
            abierto[raiz[k]] = 1;
        }
    }
    for (std::size_t k = 0; k < t.size(); ++k) {
        abierto[k] = abierto[raiz[k]];
    }
    HallarCuerpos(t, abierto, raiz, bordes);
}

// Of the closed sets of triangles, those that are convex bodies of few corners: every corner
// behind or on every face's plane, each face square to its normal.
void CSombreado::Trabajo::HallarCuerpos(const std::vector<TrianguloSombreado>& t,
                                        const std::vector<char>& abierto,
                                        const std::vector<int>& raiz,
                                        const std::vector<Borde>& bordes) {
    cuerpos.clear();
    cuerpoDeTriangulo.assign(t.size(), -1);
    std::vector<int> cuerpoDeRaiz(t.size(), -1);
    std::vector<char> descartado;
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (abierto[k]) {
            continue;
        }
        int& c = cuerpoDeRaiz[static_cast<std::size_t>(raiz[k])];
        if (c < 0) {
            c = static_cast<int>(cuerpos.size());
            cuerpos.emplace_back();
            descartado.push_back(0);
        }
        cuerpoDeTriangulo[k] = c;
        if (descartado[c]) {
            continue;
        }
        Cuerpo& cuerpo = cuerpos[c];
        std::array<int, 3> indices{};
        for (int e = 0; e < 3 && !descartado[c]; ++e) {
            const Vector3& q = t[k].esquinas[e];
            const auto donde = std::find(cuerpo.esquinas.begin(), cuerpo.esquinas.end(), q);
            indices[e] = static_cast<int>(donde - cuerpo.esquinas.begin());
            if (donde == cuerpo.esquinas.end()) {
                if (cuerpo.esquinas.size() == kMaxEsquinasCuerpo) {
                    descartado[c] = 1;
                } else {
                    cuerpo.esquinas.push_back(q);
                }
            }
        }
        for (int e = 0; e < 3 && !descartado[c]; ++e) {
            const std::array<int, 2> arista{std::min(indices[e], indices[(e + 1) % 3]),
                                            std::max(indices[e], indices[(e + 1) % 3])};
            const auto donde = std::find(cuerpo.aristas.begin(), cuerpo.aristas.end(), arista);
            if (donde != cuerpo.aristas.end()) {
                cuerpo.caras[static_cast<std::size_t>(donde - cuerpo.aristas.begin())][1] =
                    t[k].normal;
            } else if (cuerpo.aristas.size() == kMaxAristasCuerpo) {
                descartado[c] = 1;
            } else {
                cuerpo.aristas.push_back(arista);
                cuerpo.caras.push_back({t[k].normal, Vector3{0.0, 0.0, 0.0}});
            }
        }
    }
    // Far above the rounding of placed corners, far below what a dent would change.
    std::vector<double> tolerancias(cuerpos.size(), 1e-12);
    for (std::size_t c = 0; c < cuerpos.size(); ++c) {
        for (const Vector3& q : cuerpos[c].esquinas) {
            tolerancias[c] = std::max(tolerancias[c], 1e-12 * NormaMaxima(q));
        }
    }
    // The edges of one triangle only must all lie in one plane, that of the base the body
    // lacks, with every corner behind it.
    std::vector<Vector3> newell(cuerpos.size(), Vector3{0.0, 0.0, 0.0});
    std::vector<Vector3> punto(cuerpos.size());
    for (const Borde& b : bordes) {
        const int c = cuerpoDeTriangulo[b.triangulo];
        if (c >= 0) {
            const Vector3& o = cuerpos[c].esquinas.front();
            newell[c] = Suma(newell[c], ProductoVectorial(Resta(b.a, o), Resta(b.b, o)));
            punto[c] = b.a;
        }
    }
    for (std::size_t c = 0; c < cuerpos.size(); ++c) {
        const double m = Modulo(newell[c]);
        if (descartado[c] || m == 0.0) {
            continue;
        }
        Vector3 n = Escalar(newell[c], 1.0 / m);
        double delante = -1e300, detras = 1e300;
        for (const Vector3& q : cuerpos[c].esquinas) {
            const double d = ProductoEscalar(Resta(q, punto[c]), n);
            delante = std::max(delante, d);
            detras = std::min(detras, d);
        }
        if (delante > tolerancias[c]) {
            n = Escalar(n, -1.0);
            std::swap(delante, detras);
            delante = -delante;
            detras = -detras;
        }
        if (delante > tolerancias[c] || !(detras < -tolerancias[c])) {
            descartado[c] = 1;
            continue;
        }
        cuerpos[c].base = n;
    }
    for (const Borde& b : bordes) {
        const int c = cuerpoDeTriangulo[b.triangulo];
        if (c >= 0 && !descartado[c] &&
            (Modulo(cuerpos[c].base) == 0.0 ||
             std::fabs(ProductoEscalar(Resta(b.a, punto[c]), cuerpos[c].base)) > tolerancias[c] ||
             std::fabs(ProductoEscalar(Resta(b.b, punto[c]), cuerpos[c].base)) > tolerancias[c])) {
            descartado[c] = 1;
        }
    }
    for (std::size_t k = 0; k < t.size(); ++k) {
        const int c = cuerpoDeTriangulo[k];
        if (c < 0 || descartado[c]) {
            continue;
        }
        const TrianguloSombreado& tri = t[k];
        const Cuerpo& cuerpo = cuerpos[c];
        const double tolerancia = tolerancias[c];
        if (!(std::fabs(ProductoEscalar(tri.normal, tri.normal) - 1.0) <= 1e-9)) {
            descartado[c] = 1; // a face that the reference would never cast
            continue;
        }
        for (const Vector3& q : cuerpo.esquinas) {
            const double d = ProductoEscalar(Resta(q, tri.esquinas[0]), tri.normal);
            if (d > tolerancia) {
                descartado[c] = 1;
                break;
            }
        }
        for (int e = 1; e < 3; ++e) {
            if (std::fabs(ProductoEscalar(Resta(tri.esquinas[e], tri.esquinas[0]), tri.normal)) >
                tolerancia) {
                descartado[c] = 1;
            }
        }
    }
    // The bodies left out cast face by face; the rest are renumbered.
    std::vector<int> nuevo(cuerpos.size(), -1);
    std::size_t quedan = 0;
    for (std::size_t c = 0; c < cuerpos.size(); ++c) {
        if (!descartado[c]) {
            nuevo[c] = static_cast<int>(quedan);
            if (quedan != c) {
                cuerpos[quedan] = std::move(cuerpos[c]);
            }
            ++quedan;
        }
    }
    cuerpos.resize(quedan);
    for (int& c : cuerpoDeTriangulo) {
        c = c < 0 ? -1 : nuevo[static_cast<std::size_t>(c)];
    }
    cuentaCuerpo.assign(cuerpos.size(), 0);
    anadidoCuerpo.assign(cuerpos.size(), 0u);
    for (Cuerpo& cuerpo : cuerpos) {
        cuerpo.diagonal.resize(cuerpo.caras.size());
        for (std::size_t e = 0; e < cuerpo.caras.size(); ++e) {
            const std::array<Vector3, 2>& n = cuerpo.caras[e];
            cuerpo.diagonal[e] = Modulo(n[1]) > 0.0 && NormaMaxima(Resta(n[0], n[1])) <= 1e-12;
        }
        for (const Vector3& p : cuerpo.esquinas) {
            for (const Vector3& q : cuerpo.esquinas) {
                cuerpo.diametro = std::max(cuerpo.diametro, Modulo(Resta(p, q)));
            }
        }
    }
    selloCuerpo.assign(cuerpos.size(), 0u);
    bandaCuerpo.assign(cuerpos.size(), 0u);
    selloCuerpos = 0;
    selloVistaPrimero = 0;
}

// Each body seen along the sun: its box and the outline of its corners, counter-clockwise;
// its corners and edges that bound its faces turned to the sun.
void CSombreado::Trabajo::PrepararSiluetas() {
    vistaCuerpos.resize(cuerpos.size());
    esquinasSol.resize(cuerpos.size() * kMaxEsquinasCuerpo);
    esquinasAlSol.resize(cuerpos.size() * kMaxEsquinasCuerpo);
    aristasAlSol.resize(cuerpos.size() * kMaxAristasCuerpo);
    siluetaAlSol.resize(cuerpos.size() * kMaxEsquinasCuerpo);
    cuantasAlSol.resize(cuerpos.size());
    ladosSilueta.resize(cuerpos.size() * kMaxEsquinasCuerpo);
    numLados.resize(cuerpos.size());
    siluetaHecha.resize(cuerpos.size());
    if (++selloSol == 0) {
        std::fill(siluetaHecha.begin(), siluetaHecha.end(), 0u);
        selloSol = 1;
    }
}

// One body's, the first time a row needs it for this sun.
void CSombreado::Trabajo::PrepararSilueta(std::size_t c) {
    if (siluetaHecha[c] == selloSol) {
        return;
    }
    siluetaHecha[c] = selloSol;
    std::array<Punto2, kMaxEsquinasCuerpo> puntos;
    std::array<int, kMaxEsquinasCuerpo> orden;
    std::array<int, 2 * kMaxEsquinasCuerpo> casco;
    cuantasAlSol[c] = {0, 0, 0};
    numLados[c] = 0;
    {
        const std::vector<Vector3>& e = cuerpos[c].esquinas;
        const Cuerpo& cuerpo = cuerpos[c];
        std::array<int, kMaxEsquinasCuerpo> nuevaEsquina;
        nuevaEsquina.fill(-1);
        std::array<int, 3>& cuantas = cuantasAlSol[c];
        for (std::size_t a = 0; a < cuerpo.aristas.size(); ++a) {
            if (cuerpo.diagonal[a] || !(ProductoEscalar(cuerpo.caras[a][0], marco.s) > 0.0 ||
                                        ProductoEscalar(cuerpo.caras[a][1], marco.s) > 0.0)) {
                continue;
            }
            std::array<int, 2> arista{};
            for (int j = 0; j < 2; ++j) {
                int& nueva = nuevaEsquina[static_cast<std::size_t>(cuerpo.aristas[a][j])];
                if (nueva < 0) {
                    nueva = cuantas[0]++;
                    esquinasAlSol[c * kMaxEsquinasCuerpo + static_cast<std::size_t>(nueva)] =
                        e[static_cast<std::size_t>(cuerpo.aristas[a][j])];
                }
                arista[j] = nueva;
            }
            aristasAlSol[c * kMaxAristasCuerpo + static_cast<std::size_t>(cuantas[1]++)] = arista;
        }
        ProyeccionSol& v = vistaCuerpos[c];
        v = {{1e300, 1e300, -1e300, -1e300}, 1e300, -1e300};
        const int m = static_cast<int>(e.size());
        for (int i = 0; i < m; ++i) {
            const double x = ProductoEscalar(e[i], marco.e1), y = ProductoEscalar(e[i], marco.e2),
                         h = ProductoEscalar(e[i], marco.s);
            puntos[i] = {x, y};
            esquinasSol[c * kMaxEsquinasCuerpo + static_cast<std::size_t>(i)] = {x, y};
            v.caja = {std::min(v.caja.xMin, x), std::min(v.caja.yMin, y), std::max(v.caja.xMax, x),
                      std::max(v.caja.yMax, y)};
            v.alturaMin = std::min(v.alturaMin, h);
            v.alturaMax = std::max(v.alturaMax, h);
        }
        // By x, then y: an insertion sort, as they are few.
        for (int i = 0; i < m; ++i) {
            const Punto2 v = puntos[i];
            int j = i;
            for (; j > 0 && (puntos[orden[j - 1]].x > v.x ||
                             (puntos[orden[j - 1]].x == v.x && puntos[orden[j - 1]].y > v.y));
                 --j) {
                orden[j] = orden[j - 1];
            }
            orden[j] = i;
        }
        const auto giro = [&](int o, int a, int b) {
            const Punto2 &po = puntos[o], &pa = puntos[a], &pb = puntos[b];
            return (pa.x - po.x) * (pb.y - po.y) - (pa.y - po.y) * (pb.x - po.x);
        };
        int k = 0;
        for (int i = 0; i < m; ++i) {
            while (k >= 2 && !(giro(casco[k - 2], casco[k - 1], orden[i]) > 0.0)) {
                --k;
            }
            casco[k++] = orden[i];
        }
        for (int i = m - 2, abajo = k + 1; i >= 0; --i) {
            while (k >= abajo && !(giro(casco[k - 2], casco[k - 1], orden[i]) > 0.0)) {
                --k;
            }
            casco[k++] = orden[i];
        }
        for (int i = 0; i + 1 < k; ++i) {
            const Punto2 &a = puntos[casco[i]], &b = puntos[casco[i + 1]];
            const double dx = b.x - a.x, dy = b.y - a.y;
            const double largo = std::sqrt(dx * dx + dy * dy);
            if (largo > 0.0) {
                const double nx = dy / largo, ny = -dx / largo;
                ladosSilueta[c * kMaxEsquinasCuerpo + static_cast<std::size_t>(numLados[c]++)] = {
                    nx, ny, nx * a.x + ny * a.y};
            }
        }
        // The outline among the corners of the faces turned to the sun, where they hold it.
        cuantas[2] = k - 1 >= 3 ? k - 1 : 0;
        for (int i = 0; i < cuantas[2]; ++i) {
            const int nueva = nuevaEsquina[static_cast<std::size_t>(casco[i])];
            if (nueva < 0) {
                cuantas[2] = 0;
                break;
            }
            siluetaAlSol[c * kMaxEsquinasCuerpo + static_cast<std::size_t>(i)] = nueva;
        }
    }
}

// A body whose hull casts: the panels of the row whose view of the sun overlaps its outline,
// by its box and then by each side of the outline, with a margin far above the rows'
// deviations and the products' rounding.
void CSombreado::Trabajo::AnadirCuerpo(int c, int fila, const Vector3& pasoR) {
    const FilaPaneles& r = filas[fila];
    Pasos pasos = PasosEnLinea(vistaPrimero[fila], vistaCuerpos[c], Escalar(pasoR, -1.0), 0.0);
    if (pasos.Vacio()) {
        return;
    }
    // The row's first panel seen along the sun, once a row.
    if (selloVistaPrimero != selloCuerpos) {
        selloVistaPrimero = selloCuerpos;
        for (int i = 0; i < 4; ++i) {
            const Vector3& q = primeroFila->esquinas[i];
            vistaPanel[i] = {ProductoEscalar(q, marco.e1), ProductoEscalar(q, marco.e2)};
        }
        for (int i = 0; i < 2; ++i) {
            EjePanel& eje = ejesPanel[i];
            const double dx = vistaPanel[i + 1].x - vistaPanel[i].x;
            const double dy = vistaPanel[i + 1].y - vistaPanel[i].y;
            const double largo = std::sqrt(dx * dx + dy * dy);
            eje.valido = largo > 0.0;
            if (!eje.valido) {
                continue;
            }
            eje.nx = dy / largo;
            eje.ny = -dx / largo;
            eje.aMin = 1e300;
            eje.aMax = -1e300;
            for (const Punto2& q : vistaPanel) {
                eje.aMin = std::min(eje.aMin, eje.nx * q.x + eje.ny * q.y);
                eje.aMax = std::max(eje.aMax, eje.nx * q.x + eje.ny * q.y);
            }
            eje.paso = eje.nx * pasoR[0] + eje.ny * pasoR[1];
        }
    }
    const std::array<Punto2, 4>& primero = vistaPanel;
    const double margen = 1e-7 + 8.0 * r.desviacion;
    const LadoSilueta* lados = &ladosSilueta[static_cast<std::size_t>(c) * kMaxEsquinasCuerpo];
    for (int l = 0; l < numLados[c] && !pasos.Vacio(); ++l) {
        const LadoSilueta& lado = lados[l];
        double menor = 1e300;
        for (const Punto2& q : primero) {
            menor = std::min(menor, lado.nx * q.x + lado.ny * q.y);
        }
        pasos.Restringir(menor, menor, lado.nx * pasoR[0] + lado.ny * pasoR[1],
                         -std::numeric_limits<double>::infinity(), lado.o + margen);
    }
    // The axes square to the panel's sides seen along the sun, which a thin view of a panel
    // under a low sun most often leaves the body by.
    const std::vector<Vector3>& esquinas = cuerpos[c].esquinas;
    for (int i = 0; i < 2 && !pasos.Vacio(); ++i) {
        const EjePanel& eje = ejesPanel[i];
        if (!eje.valido) {
            continue;
        }
        double bMin = 1e300, bMax = -1e300;
        const Punto2* vistas = &esquinasSol[static_cast<std::size_t>(c) * kMaxEsquinasCuerpo];
        for (std::size_t j = 0; j < esquinas.size(); ++j) {
            const double a = eje.nx * vistas[j].x + eje.ny * vistas[j].y;
            bMin = std::min(bMin, a);
            bMax = std::max(bMax, a);
        }
        pasos.Restringir(eje.aMin, eje.aMax, eje.paso, bMin - margen, bMax + margen);
    }
    // Some corner must stand in front of the panel's plane: the row's panels share their
    // reference's frame to its axes' deviation, over the body's distance from them.
    const PanelSombreado& p0 = *primeroFila;
    double delante = -1e300;
    for (const Vector3& q : esquinas) {
        delante = std::max(delante, ProductoEscalar(Resta(q, p0.esquinas[0]), p0.normal));
    }
    const double lejos = NormaMaxima(Resta(esquinas.front(), p0.esquinas[0])) +
                         cuerpos[c].diametro + r.numero * NormaMaxima(r.paso);
    const double margenPlano = 1e-7 + 8.0 * (r.desviacion + r.desviacionEjes * lejos);
    pasos.Restringir(delante, delante, -ProductoEscalar(r.paso, p0.normal),
                     kHolguraSombra - margenPlano, std::numeric_limits<double>::infinity());
    if (pasos.Vacio()) {
        return;
    }
    Fija fija{nullptr, 0, 0, 0, true, c, true};
    PasosEnteros(pasos, 0, r.numero - 1, fija.desde, fija.hasta);
    if (fija.desde <= fija.hasta) {
        fijas.push_back(fija);
    }
}

// The faces of one body that reach the row, two or more and none of them a band along it, give
// way to the whole body over the panels any of them reaches.
void CSombreado::Trabajo::AgruparCuerpos() {
    if (cuerpos.empty() || fijas.size() < 2) {
        return;
    }
    std::size_t conCuerpo = 0;
    for (const Fija& f : fijas) {
        if (f.cuerpo < 0 || bandaCuerpo[static_cast<std::size_t>(f.cuerpo)] == selloCuerpos ||
            !cuerpoAlSol[static_cast<std::size_t>(f.cuerpo)]) {
            continue;
        }
        const auto c = static_cast<std::size_t>(f.cuerpo);
        if (selloCuerpo[c] != selloCuerpos) {
            selloCuerpo[c] = selloCuerpos;
            cuentaCuerpo[c] = 0;
        }
        ++cuentaCuerpo[c];
        ++conCuerpo;
    }
    if (conCuerpo < 2) {
        return;
    }
    std::size_t escritas = 0;
    for (std::size_t f = 0; f < fijas.size(); ++f) {
        const Fija fija = fijas[f];
        const auto c = static_cast<std::size_t>(fija.cuerpo);
        if (fija.cuerpo < 0 || bandaCuerpo[c] == selloCuerpos || !cuerpoAlSol[c] ||
            selloCuerpo[c] != selloCuerpos || cuentaCuerpo[c] == 1) {
            fijas[escritas++] = fija;
            continue;
        }
        if (cuentaCuerpo[c] > 0) {
            // Its first face: the body takes its place; the count, negated, where it stands.
            cuentaCuerpo[c] = -1 - static_cast<int>(escritas);
            PrepararSilueta(c);
            fijas[escritas++] = {nullptr, 0, fija.desde, fija.hasta, true, fija.cuerpo, true};
            continue;
        }
        Fija& entero = fijas[static_cast<std::size_t>(-1 - cuentaCuerpo[c])];
        entero.desde = std::min(entero.desde, fija.desde);
        entero.hasta = std::max(entero.hasta, fija.hasta);
    }
    fijas.resize(escritas);
}

// A row seen along the sun is its first panel's box moved along the steps: it stands within that
// box's extent across them, and so must any face whose view overlaps one of its panels'. Where
// the faces are few, that one number of each, found once for the rows' direction, passes over
// the faces far more cheaply than the index of their boxes does for a row's long box. False
// where the index is the better way.
template <class Visitar>
bool CSombreado::Trabajo::RecorrerAlTraves(int fila, const Vector3& pasoR, Visitar&& visitar) {
    constexpr std::size_t kCarasAlTraves = 4096;
    const double largo = std::sqrt(pasoR[0] * pasoR[0] + pasoR[1] * pasoR[1]);
    if (obstaculosDeCara.size() > kCarasAlTraves || !(largo > 0.0)) {
        return false;
    }
    const double x = -pasoR[1] / largo, y = pasoR[0] / largo;
    const auto travesia = [&](const Caja2D& c) {
        const double a = x * (x > 0.0 ? c.xMin : c.xMax) + y * (y > 0.0 ? c.yMin : c.yMax);
        const double b = x * (x > 0.0 ? c.xMax : c.xMin) + y * (y > 0.0 ? c.yMax : c.yMin);
        return std::array<double, 2>{a, b};
    };
    if (!conTravesia || std::fabs(x - travesiaX) + std::fabs(y - travesiaY) > 1e-12) {
        travesiaObstaculos.resize(obstaculosDeCara.size());
        for (std::size_t m = 0; m < obstaculosDeCara.size(); ++m) {
            travesiaObstaculos[m] = travesia(vistaObstaculos[m].caja);
        }
        travesiaX = x;
        travesiaY = y;
        conTravesia = true;
    }
    // Its margins and the rounding of the products, far below them.
    const std::array<double, 2> yo = travesia(vistaPrimero[fila].caja);
    const double holgura = 1e-9 * (1.0 + std::fabs(yo[0]) + std::fabs(yo[1]));
    for (std::size_t m = 0; m < obstaculosDeCara.size(); ++m) {
        const std::array<double, 2>& t = travesiaObstaculos[m];
        if (t[0] < yo[1] + holgura && t[1] > yo[0] - holgura) {
            visitar(static_cast<int>(m));
        }
    }
    return true;
}

// A caster's quad along the row (a parapet's side, a ridge): a panel whose rays towards the sun
// meet its plane between its ends, clear of them, sees the same shadow as the next, that of the
// band the quad lies in. It is taken once, on the reference, for all of them, as the rows'
// shared shadows are, within what is left of the bound; the quad stays a fixed body for the
// other panels it may reach.
void CSombreado::Trabajo::BuscarBandas(const Referencia& ref, const Vector3& s, int fila,
                                       double margenError) {
    // Too few panels would share it to pay its search.
    const FilaPaneles& r = filas[fila];
    const double largoPaso = Modulo(r.paso);
    if (r.numero < kPanelesBanda || !(largoPaso > 0.0)) {
        return;
    }
    const Vector3 u = Escalar(r.paso, 1.0 / largoPaso);
    const ErroresVista errores{2.0 * r.desviacion, 2.0 * r.desviacionEjes, 2.0 * r.desviacionLados};
    const std::size_t numFijas = fijas.size();
    for (std::size_t f = 0; f < numFijas && bandas.size() < kMaxBandas; ++f) {
        const Fija fija = fijas[f];
        if (fija.n != 4 || fija.hasta - fija.desde + 1 < kPanelesBanda) {
            continue;
        }
        const Vector3* e = fija.esquinas;
        const std::optional<CuadroALoLargo> cuadro = ALoLargo(e, u);
        if (!cuadro || !(cuadro->hasta - cuadro->desde > kPanelesBanda * largoPaso)) {
            continue;
        }
        Vector3 n = ProductoVectorial(Resta(e[1], e[0]), Resta(e[3], e[0]));
        n = Escalar(n, 1.0 / Modulo(n));
        const double sn = ProductoEscalar(s, n);
        if (!(std::fabs(sn) > 1e-6)) {
            continue;
        }
        // The crossings of the reference's corners' rays with the quad's plane, along u; a step
        // of the row moves them by the step less its part along the sun that leaves the plane.
        double cMin = 1e300, cMax = -1e300;
        for (const Vector3& q : ref.panel.esquinas) {
            const double c =
                ProductoEscalar(SumaEscalada(q, s, ProductoEscalar(Resta(e[0], q), n) / sn), u);
            cMin = std::min(cMin, c);
            cMax = std::max(cMax, c);
        }
        const double avance =
            ProductoEscalar(SumaEscalada(r.paso, s, -ProductoEscalar(r.paso, n) / sn), u);
        if (!(std::fabs(avance) > 0.5 * largoPaso)) {
            continue;
        }
        // Clear of the ends by the rounding of the crossings, the row's deviations and how far
        // along the row the quad's sides leave the step.
        const double margen = 1e-7 + 8.0 * r.desviacion * (1.0 + 1.0 / std::fabs(sn)) +
                              2.0 * cuadro->desvio * r.numero * largoPaso;
        // Steps t from the reference with [cMin, cMax] + t · avance inside the quad.
        double t0 = (cuadro->desde + margen - cMin) / avance;
        double t1 = (cuadro->hasta - margen - cMax) / avance;
        if (avance < 0.0) {
            std::swap(t0, t1);
        }
        constexpr double kHolguraDivision = 1e-9;
        const int desde = static_cast<int>(
            std::max(std::ceil(t0 + kHolguraDivision * (1.0 + std::fabs(t0))) + ref.indice, 0.0));
        const int hasta = static_cast<int>(
            std::min(std::floor(t1 - kHolguraDivision * (1.0 + std::fabs(t1))) + ref.indice,
                     static_cast<double>(r.numero - 1)));
        if (hasta - desde + 1 < kPanelesBanda) {
            continue;
        }
        // Seen from the reference as from a panel inside the band.
        const int dentro = std::clamp(ref.indice, desde, hasta);
        std::array<Vector3, 4> movidas;
        for (int k = 0; k < 4; ++k) {
            movidas[k] = SumaEscalada(e[k], r.paso, -(dentro - ref.indice));
        }
        Banda banda{desde, hasta, {}};
        const double lejos = ref.Lejania(movidas);
        HuellaSombra huella;
        if (ProyectarHuella(ref.receptor, movidas.data(), 4, huella)) {
            if (!(huella.cercaniaHolgura > 2.0 * ref.ErrorLocal(errores, lejos))) {
                continue;
            }
            banda.sombra.alcance = RecortarHuella(ref.receptor, huella, banda.sombra.poligono);
        }
        banda.sombra.lejos = lejos;
        if (banda.sombra.alcance == AlcanceSombra::Parcial) {
            const double error =
                Perimetro(banda.sombra.poligono.esquinas) * ref.ErrorVertice(errores, lejos);
            if (!(error <= margenError)) {
                continue;
            }
            margenError -= error;
        }
        // The quad stays a fixed body for the panels outside the band: those before it here,
        // those after it in a new entry.
        fijas[f].hasta = std::min(fija.hasta, desde - 1);
        if (fija.hasta > hasta) {
            fijas.push_back({fija.esquinas, 4, std::max(fija.desde, hasta + 1), fija.hasta,
                             fija.pequena, fija.cuerpo});
        }
        if (banda.sombra.alcance != AlcanceSombra::Ninguna) {
            bandas.push_back(banda);
        }
        if (fija.cuerpo >= 0) {
            bandaCuerpo[static_cast<std::size_t>(fija.cuerpo)] = selloCuerpos;
        }
    }
    // A fixed body that reaches no panel any longer is left out.
    std::erase_if(fijas, [](const Fija& f) { return f.desde > f.hasta; });
}

// How far the row's shared shadows may move the area of a union of them, each by its own
// perimeter times its own row's error.
double CSombreado::Trabajo::ErrorArea(const Referencia& ref) const {
    double error = 0.0;
    for (const Vista& vista : actual.vistas) {
        if (vista.par < 0) {
            continue;
        }
        const Par& par = actual.pares[static_cast<std::size_t>(vista.par)];
        for (int d = par.desde; d <= par.hasta; ++d) {
            const Compartida& sombra = actual.compartidas[par.primera + d - par.desde];
            if (sombra.alcance == AlcanceSombra::Parcial) {
                // Its own caster's distance: the near ones, most of a tiled roof's shadows,
                // turn with the row's axes far less than the farthest. A repeated row's
                // distances are its model's to within the repetitions' deviations.
                const double lejos = std::min(vista.lejos, sombra.lejos + kMargenLejos);
                error += Perimetro(sombra.poligono.esquinas) *
                         (sombra.cortada ? ref.ErrorVertice(vista.errores, lejos)
                                         : ref.ErrorVerticeEsquinas(vista.errores, lejos));
            }
        }
    }
    return error;
}

// The rows both moved alike, the receiving one repeating the row prepared just before: that
// row's view of the caster's row that this caster repeats, if it had one.
const CSombreado::Trabajo::Vista* CSombreado::Trabajo::VistaRepetible(const FilaPaneles& r,
                                                                      const FilaPaneles& c,
                                                                      int referencia) const {
    const RepeticionFila& a = r.repite;
    const RepeticionFila& b = c.repite;
    // Its shadows were seen from the slot of that row's reference: this one's must be the same.
    if (a.linea < 0 || a.linea != anterior.fila || referencia != anterior.referencia ||
        b.linea < 0 ||
        NormaMaxima(Resta(a.traslado, b.traslado)) > kMismoPaso * NormaMaxima(a.traslado)) {
        return nullptr;
    }
    return anterior.VistaDe(b.linea);
}

// The row before saw that row's shadows as this one sees these, to the repetitions' deviations
// and the difference of their steps.
std::optional<CSombreado::Trabajo::Vista>
CSombreado::Trabajo::Repetir(const Referencia& ref, const FilaPaneles& r, const FilaPaneles& c,
                             int otra, const Vista& previa) {
    Vista vista = previa;
    vista.fila = otra;
    vista.par = -1;
    ErroresVista& e = vista.errores;
    e.posicion += r.repite.desviacion + c.repite.desviacion +
                  NormaMaxima(Resta(r.repite.traslado, c.repite.traslado));
    e.ejes += r.repite.desviacionEjes;
    e.lados += r.repite.desviacionLados;
    vista.holgura -=
        2.0 * (ref.ErrorLocal(e, vista.lejos) - ref.ErrorLocal(previa.errores, vista.lejos));
    if (!(vista.holgura > 0.0)) {
        return std::nullopt;
    }
    if (previa.par >= 0) {
        Par par = anterior.pares[static_cast<std::size_t>(previa.par)];
        const auto desde = anterior.compartidas.begin() + par.primera;
        par.fila = otra;
        par.primera = static_cast<int>(actual.compartidas.size());
        actual.compartidas.insert(actual.compartidas.end(), desde,
                                  desde + (par.hasta - par.desde + 1));
        vista.par = static_cast<int>(actual.pares.size());
        actual.pares.push_back(par);
    }
    return vista;
}

// Panel k + d of the other row stands to panel k as the virtual panel kRef + d stands to the
// reference: seen along the sun it moves by d steps of its row.
std::optional<CSombreado::Trabajo::Vista>
CSombreado::Trabajo::Proyectar(const CGeometriaSombreado& g, const Referencia& ref, int fila,
                               int otra, const Vector3& pasoR) {
    const FilaPaneles& r = filas[fila];
    const FilaPaneles& c = filas[otra];
    Vista vista{
        otra,
        -1,
        {2.0 * r.desviacion + 2.0 * c.desviacion + r.numero * NormaMaxima(Resta(r.paso, c.paso)),
         2.0 * r.desviacionEjes, 2.0 * r.desviacionLados},
        0.0,
        std::numeric_limits<double>::infinity()};
    const Vector3 pasoC = PasoHaciaSol(c.paso);
    const double margen = (r.numero + c.numero) * 2.0 * NormaMaxima(Resta(pasoR, pasoC));
    const Pasos pasos = PasosEnLinea(vistaPrimero[fila], vistaPrimero[otra], pasoC, margen);
    Par par{otra, 0, -1, static_cast<int>(actual.compartidas.size())};
    if (!pasos.Vacio()) {
        PasosEnteros(pasos, -(r.numero - 1), c.numero - 1, par.desde, par.hasta);
    }
    for (int d = par.desde; d <= par.hasta; ++d) {
        Compartida& sombra = actual.compartidas.emplace_back();
        if (otra == fila && d == 0) {
            continue; // a panel casts nothing on itself
        }
        const std::array<Vector3, 4> e = EsquinasEnFila(g, c, ref.indice + d);
        const double lejos = ref.Lejania(e);
        HuellaSombra huella;
        const bool delante = ProyectarHuella(ref.receptor, e.data(), 4, huella);
        vista.holgura = std::min(vista.holgura, huella.cercaniaHolgura -
                                                    2.0 * ref.ErrorLocal(vista.errores, lejos));
        if (!(vista.holgura > 0.0)) {
            return std::nullopt;
        }
        sombra.lejos = lejos;
        sombra.cortada = huella.cortada;
        if (delante) {
            sombra.alcance = RecortarHuella(ref.receptor, huella, sombra.poligono);
        }
        vista.lejos = std::max(vista.lejos, lejos);
    }
    // Offsets whose shadow misses the panel change nothing where they are left out: without
    // them more panels share the union of the line's middle. Only those kept stay, for a row
    // that repeats this one to copy.
    const auto vacia = [&](int d) {
        return actual.compartidas[par.primera + d - par.desde].alcance == AlcanceSombra::Ninguna;
    };
    int primera = par.desde, ultima = par.hasta;
    while (primera <= ultima && vacia(primera)) {
        ++primera;
    }
    while (ultima >= primera && vacia(ultima)) {
        --ultima;
    }
    const auto inicio = actual.compartidas.begin() + par.primera;
    if (primera > ultima) {
        actual.compartidas.erase(inicio, actual.compartidas.end());
        return vista;
    }
    actual.compartidas.erase(inicio + (ultima - par.desde) + 1, actual.compartidas.end());
    actual.compartidas.erase(inicio, inicio + (primera - par.desde));
    par.desde = primera;
    par.hasta = ultima;
    vista.par = static_cast<int>(actual.pares.size());
    actual.pares.push_back(par);
    return vista;
}

// Rows that step alike are shared from boxes moved by the receiving row's step, to within a
// margin for their difference: that margin too.
bool CSombreado::Trabajo::VistasSeCruzan(int fila, int otra) const {
    const BarridoVista& a = barridos[fila];
    const BarridoVista& b = barridos[otra];
    const double margen = kMargenLejos * (1.0 + std::max(escalas[fila], escalas[otra])) +
                          (filas[fila].numero + filas[otra].numero) * 2.0 *
                              NormaMaxima(Resta(pasosSol[fila], pasosSol[otra]));
    for (const auto& [nx, ny] : {std::pair{-a.uy, a.ux}, std::pair{-b.uy, b.ux}}) {
        const double largo = std::fabs(nx) + std::fabs(ny);
        if (!(largo > 0.0)) {
            continue;
        }
        const auto [aMin, aMax] = Sobre(a, nx, ny);
        const auto [bMin, bMax] = Sobre(b, nx, ny);
        if (aMax + margen * largo < bMin || bMax + margen * largo < aMin) {
            return false;
        }
    }
    return true;
}

// The panels m of the other row that may stand in the sun's line of some panel of the receiving
// row: those whose view, moved by m steps from its first panel's, overlaps the whole row's view
// and stands above its lowest point. Every receiving panel's view lies inside the row's, so no
// panel that the test of each pair would keep is left out; the margin and the panel either side
// cover the rounding of both tests, and only cost a test more.
std::pair<int, int> CSombreado::Trabajo::PanelesEnVistaDeFila(int fila, int otra,
                                                              const Vector3& pasoC) const {
    const FilaPaneles& c = filas[otra];
    const ProyeccionSol& yo = vistaFilas[fila];
    const double margen =
        kMargenLejos *
        (1.0 + std::max({std::fabs(yo.caja.xMin), std::fabs(yo.caja.xMax), std::fabs(yo.caja.yMin),
                         std::fabs(yo.caja.yMax), std::fabs(yo.alturaMin)}));
    const Pasos pasos = PasosEnLinea(yo, vistaPrimero[otra], pasoC, margen);
    if (pasos.Vacio()) {
        return {0, -1};
    }
    int desde = 0, hasta = -1;
    PasosEnteros(pasos, 0, c.numero - 1, desde, hasta);
    if (desde > hasta) {
        return {0, -1};
    }
    return {std::max(desde - 1, 0), std::min(hasta + 1, c.numero - 1)};
}

// Each panel of the other row, seen along the sun, against the receiving row's panels: the
// receiving panels whose view it overlaps and that it stands above, as in the general path.
void CSombreado::Trabajo::AnadirFilaFija(const CGeometriaSombreado& g, int fila, int otra) {
    const FilaPaneles& r = filas[fila];
    const FilaPaneles& c = filas[otra];
    const Vector3 pasoR = PasoHaciaSol(r.paso);
    const Vector3 pasoC = PasoHaciaSol(c.paso);
    if (otra == fila && r.numero == 1) {
        return; // a panel casts nothing on itself
    }
    const auto [desde, hasta] = PanelesEnVistaDeFila(fila, otra, pasoC);
    for (int m = desde; m <= hasta; ++m) {
        if (IndicePanel(c, m) < 0) {
            continue; // a slot without a panel
        }
        // Panel m stays; receiving panel k moves by k steps of its row.
        const Pasos pasos = PasosEnLinea(vistaPrimero[fila], Mover(vistaPrimero[otra], pasoC, m),
                                         Escalar(pasoR, -1.0), 0.0);
        if (pasos.Vacio()) {
            continue;
        }
        Fija fija{g.paneles[IndicePanel(c, m)].esquinas.data(), 4, 0, 0};
        PasosEnteros(pasos, 0, r.numero - 1, fija.desde, fija.hasta);
        if (otra == fila) {
            // Its own panel is not a caster: split round it.
            if (fija.desde <= m - 1) {
                fijas.push_back({fija.esquinas, 4, fija.desde, std::min(fija.hasta, m - 1)});
            }
            fija.desde = std::max(fija.desde, m + 1);
        }
        if (fija.desde <= fija.hasta) {
            fijas.push_back(fija);
        }
    }
}

void CSombreado::Trabajo::EmpezarFijasActivas() {
    porDesde.resize(fijas.size());
    activas.clear();
    siguienteFija = 0;
    finActivas = proximaFija = std::numeric_limits<int>::max();
    if (fijas.empty()) {
        return;
    }
    int menor = fijas.front().desde, mayor = menor;
    for (const Fija& fija : fijas) {
        menor = std::min(menor, fija.desde);
        mayor = std::max(mayor, fija.desde);
    }
    // In the order found among those that start together. Their first panels lie along the
    // row: counted by it in one pass, where thousands of a row's bodies cost a sort's log more.
    const auto rango = static_cast<std::size_t>(mayor - menor) + 1;
    if (rango <= 4 * fijas.size()) {
        cuentaDesde.assign(rango + 1, 0);
        for (const Fija& fija : fijas) {
            ++cuentaDesde[static_cast<std::size_t>(fija.desde - menor) + 1];
        }
        for (std::size_t d = 1; d <= rango; ++d) {
            cuentaDesde[d] += cuentaDesde[d - 1];
        }
        for (std::size_t f = 0; f < fijas.size(); ++f) {
            porDesde[cuentaDesde[static_cast<std::size_t>(fijas[f].desde - menor)]++] = f;
        }
        proximaFija = fijas[porDesde.front()].desde;
        return;
    }
    for (std::size_t f = 0; f < fijas.size(); ++f) {
        porDesde[f] = f;
    }
    // A sort that allocates nothing.
    std::sort(porDesde.begin(), porDesde.end(), [&](std::size_t a, std::size_t b) {
        return fijas[a].desde != fijas[b].desde ? fijas[a].desde < fijas[b].desde : a < b;
    });
    proximaFija = fijas[porDesde.front()].desde;
}

// Panel k of the row, after panel k − 1: the bodies whose span starts at k come in, those whose
// span ended go, the rest keep the order in which they were found.
void CSombreado::Trabajo::AvanzarFijasActivas(int k) {
    if (fijas.empty()) {
        return; // as along most rows
    }
    const std::size_t antes = activas.size();
    while (siguienteFija < porDesde.size() && fijas[porDesde[siguienteFija]].desde <= k) {
        finActivas = std::min(finActivas, fijas[porDesde[siguienteFija]].hasta);
        activas.push_back(porDesde[siguienteFija++]);
    }
    proximaFija = siguienteFija < porDesde.size() ? fijas[porDesde[siguienteFija]].desde
                                                  : std::numeric_limits<int>::max();
    if (activas.size() != antes) {
        std::sort(activas.begin(), activas.end());
    }
    // Only once the first of them has ended.
    if (k > finActivas) {
        finActivas = std::numeric_limits<int>::max();
        std::size_t quedan = 0;
        for (const std::size_t f : activas) {
            if (fijas[f].hasta >= k) {
                activas[quedan++] = f;
                finActivas = std::min(finActivas, fijas[f].hasta);
            }
        }
        activas.resize(quedan);
    }
}

// The shared union of a run: a panel of the row's run that no fixed body reaches receives only
// the shared shadows, the same as every other such panel, so their union is taken once and
// given to them all. The ends of the row, and the panels a fixed body reaches, take their own.
void CSombreado::Trabajo::SombrearFila(const CGeometriaSombreado& g, const Vector3& s, int fila,
                                       std::vector<SombraPanel>& sombras) {
    const FilaPaneles& r = filas[fila];
    const auto [kDentro, kFuera] = TramoCompartido(fila);
    // Every panel of the row faces the sun where its reference does by more than the row's
    // axes can turn and a product of unit vectors can round: the panels in between need not
    // be read at all.
    constexpr double kRedondeoCoseno = 1e-15;
    const PanelSombreado& referencia = g.paneles[IndicePanel(r, actual.referencia)];
    const bool todosDeFrente =
        ProductoEscalar(referencia.normal, s) > 8.0 * r.desviacionEjes + kRedondeoCoseno;
    EmpezarFijasActivas();
    comunes.clear();
    for (int k = 0; k < r.numero; ++k) {
        // Most panels neither start nor end a fixed body's span.
        if (k >= proximaFija || k > finActivas) {
            AvanzarFijasActivas(k);
        }
        const int i = IndicePanel(r, k);
        if (i < 0) {
            continue; // a slot without a panel
        }
        // Beside a slot without a panel the shared shadows are not all there.
        const bool enTramo = k >= kDentro && k <= kFuera;
        const std::uint64_t enBandas = bandas.empty() ? 0 : BandasDe(k);
        const Comun* dentro = comunes.empty()  ? nullptr
                              : bandas.empty() ? &comunes.front()
                                               : ComunDe(enBandas);
        if (dentro && todosDeFrente && enTramo && activas.empty() && VecinosCompletos(k)) {
            sombras[i] = dentro->sombra;
            CopiarCeldas(dentro->panel, i);
            continue;
        }
        const PanelSombreado& p = g.paneles[i];
        if (!(ProductoEscalar(p.normal, s) > 0.0)) {
            sombras[i] = {1.0, EstadoPanel::DeEspaldas};
            LlenarCeldas(i, 1.0);
            continue;
        }
        const bool completa = SombrasFijas(p, s);
        const bool compartible =
            propias.empty() && poligonales.empty() && !completa && enTramo && VecinosCompletos(k);
        if (compartible && dentro) {
            sombras[i] = dentro->sombra;
            CopiarCeldas(dentro->panel, i);
            continue;
        }
        const SombraPanel resultado = UnionPanel(k, i, p, completa, enBandas);
        sombras[i] = resultado;
        if (compartible) {
            comunes.push_back({enBandas, resultado, i});
        }
    }
}

// The steps of SombrearFila's loop are inline: as calls they cost a hundredth of the year's work.

// Panel k receives the shared shadows of offsets [max(desde, −k), min(hasta, n − 1 − k)] from
// each row: from the largest −desde to the least n − 1 − hasta, all of them.
inline CSombreado::Trabajo::Tramo CSombreado::Trabajo::TramoCompartido(int fila) const {
    Tramo tramo{0, filas[fila].numero - 1};
    for (const Par& par : actual.pares) {
        tramo.desde = std::max(tramo.desde, -par.desde);
        tramo.hasta = std::min(tramo.hasta, filas[par.fila].numero - 1 - par.hasta);
    }
    return tramo;
}

// The bodies that do not repeat along the row (the hall's faces, the panels of rows that step
// otherwise) are projected for each panel they may reach: their shadows on panel k, into
// `propias`. True where one covers the panel whole.
inline bool CSombreado::Trabajo::SombrasFijas(const PanelSombreado& p, const Vector3& s) {
    bool completa = false;
    propias.clear();
    poligonales.clear();
    propiasUnicas = false;
    std::optional<ReceptorSombra> receptor;
    for (const std::size_t f : activas) {
        const Fija& fija = fijas[f];
        if (completa) {
            break;
        }
        if (fija.n < 0) {
            SombraPoligonal& deMalla = deMallas[static_cast<std::size_t>(-1 - fija.n)];
            const AlcanceSombra alcance = siluetas.Sombra(-1 - fija.n, p, deMalla);
            completa = alcance == AlcanceSombra::Completa;
            if (alcance == AlcanceSombra::Parcial) {
                poligonales.push_back(&deMalla);
            }
            continue;
        }
        if (!receptor) {
            receptor = Receptor(p, s);
        }
        const auto tomar = [&](AlcanceSombra alcance, const PoligonoSombra& sombra) {
            switch (alcance) {
            case AlcanceSombra::Ninguna:
                break;
            case AlcanceSombra::Parcial:
                propias.push_back(sombra);
                propiasUnicas = propiasUnicas || fija.pequena;
                break;
            case AlcanceSombra::Completa:
                completa = true;
                break;
            }
        };
        PoligonoSombra sombra;
        if (!fija.entero) {
            tomar(ProyectarSombra(*receptor, fija.esquinas, fija.n, sombra), sombra);
            continue;
        }
        HuellaSombra huella;
        const auto c = static_cast<std::size_t>(fija.cuerpo);
        if (ProyectarHuellaCuerpo(*receptor, &esquinasAlSol[c * kMaxEsquinasCuerpo],
                                  cuantasAlSol[c][0], &aristasAlSol[c * kMaxAristasCuerpo],
                                  cuantasAlSol[c][1], &siluetaAlSol[c * kMaxEsquinasCuerpo],
                                  cuantasAlSol[c][2], huella)) {
            if (huella.plano.n >= 3) {
                tomar(RecortarHuella(*receptor, huella, sombra), sombra);
            }
            continue;
        }
        // A hull of more corners than a clip leaves room for: its faces one by one.
        for (int j = inicioCarasCuerpo[c]; j < inicioCarasCuerpo[c + 1] && !completa; ++j) {
            const CaraAlSol& cara = obstaculosDeCara[static_cast<std::size_t>(carasCuerpo[j])];
            tomar(ProyectarSombra(*receptor, cara.esquinas, cara.n, sombra), sombra);
        }
    }
    return completa;
}

// Panel k's own union of the shared shadows it receives and of `propias`; a list of shadows
// like one already taken for this sun takes that one's area.
inline SombraPanel CSombreado::Trabajo::UnionPanel(int k, int i, const PanelSombreado& p,
                                                   bool completa, std::uint64_t enBandas) {
    punteros.clear();
    for (const Par& par : actual.pares) {
        const FilaPaneles& c = filas[par.fila];
        const int desde = std::max(par.desde, -k);
        const int hasta = std::min(par.hasta, c.numero - 1 - k);
        const bool todos = SinHuecos(par.fila, k + desde, k + hasta);
        for (int d = desde; d <= hasta && !completa; ++d) {
            if (!todos && IndicePanel(c, k + d) < 0) {
                continue; // no panel casts it
            }
            const Compartida& sombra = actual.compartidas[par.primera + d - par.desde];
            completa = sombra.alcance == AlcanceSombra::Completa;
            if (sombra.alcance == AlcanceSombra::Parcial) {
                punteros.push_back(&sombra.poligono);
            }
        }
    }
    for (std::size_t j = 0; j < bandas.size() && !completa; ++j) {
        if (enBandas & (std::uint64_t{1} << j)) {
            completa = bandas[j].sombra.alcance == AlcanceSombra::Completa;
            punteros.push_back(&bandas[j].sombra.poligono);
        }
    }
    for (const PoligonoSombra& propia : propias) {
        punteros.push_back(&propia);
    }
    SombraPanel resultado{1.0, EstadoPanel::Iluminado};
    if (completa) {
        LlenarCeldas(i, 1.0);
    } else if (CAreaPorCeldas* porCeldas = EmpezarCeldas(i, p)) {
        // The unions remembered hold no cells.
        const double area = union_.AreaSombreada(punteros, p, CUnionSombras::Metodo::Exacta,
                                                 porCeldas, &poligonales);
        resultado.fraccion = std::clamp(area / p.Area(), 0.0, 1.0);
        GuardarCeldas(i, resultado);
    } else if (propiasUnicas || !poligonales.empty()) {
        // Not found among those remembered: the part of a body not much larger than a panel
        // differs from panel to panel, and the unions remembered hold no outline.
        const double area =
            union_.AreaSombreada(punteros, p, CUnionSombras::Metodo::Exacta, nullptr, &poligonales);
        resultado.fraccion = std::clamp(area / p.Area(), 0.0, 1.0);
    } else {
        std::optional<double> area = recordadas.Buscar(punteros, p);
        if (!area) {
            area = union_.AreaSombreada(punteros, p, CUnionSombras::Metodo::Exacta);
            recordadas.Recordar(punteros, p, *area);
        }
        resultado.fraccion = std::clamp(*area / p.Area(), 0.0, 1.0);
    }
    return resultado;
}

// The one-by-one path: a row whose configuration cannot be shown to repeat within the bound,
// or whose reference turns away from the sun, is shaded panel by panel by the reference
// engine's casters, without sharing. Their union is the exact one the shared runs take: where
// hundreds of a tiled roof's shadows overlap, the panel less the shadows stays in few pieces,
// while Clipper's sweep grows with the square of their edges.
void CSombreado::Trabajo::SombrearUnoAUno(const CGeometriaSombreado& g, int fila,
                                          std::vector<SombraPanel>& sombras) {
    const FilaPaneles& r = filas[fila];
    for (int k = 0; k < r.numero; ++k) {
        const int i = IndicePanel(r, k);
        if (i < 0) {
            continue; // a slot without a panel
        }
        sombras[i] =
            general.Panel(g, i, CUnionSombras::Metodo::Exacta, EmpezarCeldas(i, g.paneles[i]));
        GuardarCeldas(i, sombras[i]);
    }
}

CSombreado::CSombreado() : trabajo_(std::make_unique<Trabajo>()) {}
CSombreado::~CSombreado() = default;
CSombreado::CSombreado(CSombreado&&) noexcept = default;
CSombreado& CSombreado::operator=(CSombreado&&) noexcept = default;

void CSombreado::Calcular(const CGeometriaSombreado& geometria, const Vector3& s,
                          std::vector<SombraPanel>& sombras, const CeldasEscena& celdas,
                          CeldasSombreadas& sombraCeldas) {
    TOLVEA_AFIRMAR(celdas.numPanelesDerecha == geometria.numPanelesDerecha);
    sombraCeldas.Empezar(geometria.NumPaneles());
    Trabajo& t = *trabajo_;
    t.celdas = &celdas;
    t.sombraCeldas = &sombraCeldas;
    Calcular(geometria, s, sombras);
    t.celdas = nullptr;
    t.sombraCeldas = nullptr;
}

void CSombreado::Calcular(const CGeometriaSombreado& geometria, const Vector3& s,
                          std::vector<SombraPanel>& sombras) {
    if (!PrepararSombras(geometria, s, sombras)) {
        return; // no sun: no direct light on any panel, nor on any cell
    }
    Trabajo& t = *trabajo_;
    t.general.Preparar(s);
    t.recordadas.Olvidar();
    if (FilasValidas(geometria)) {
        t.filas = geometria.filas;
    } else {
        t.filasHalladas = DetectarFilas(geometria);
        t.filas = t.filasHalladas;
    }

    t.ContarHuecos();
    t.PrepararCuadros(geometria);
    t.PrepararVistas(geometria, s);
    for (int f = 0; f < static_cast<int>(t.filas.size()); ++f) {
        // Each repetition adds its deviations to those of the row it repeats: down a long
        // chain of them the bound may fail where the row's own shadows, projected afresh,
        // would hold. The next rows then repeat this one.
        t.repetida = false;
        bool compartir = t.PrepararFila(geometria, s, f, true);
        if (!compartir && t.repetida) {
            compartir = t.PrepararFila(geometria, s, f, false);
        }
        if (compartir) {
            t.SombrearFila(geometria, s, f, sombras);
        } else {
            t.SombrearUnoAUno(geometria, f, sombras);
        }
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
