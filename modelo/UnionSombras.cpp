// Union of convex shadows: by inclusion–exclusion with convex clipping, or by Clipper.
#include "modelo/UnionSombras.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace modelo {

namespace {

// The panel's longer side spans 2^28 integer units: a few nanometres on a metre-sized panel,
// and coordinates stay below Clipper's limit for its fast 64-bit arithmetic.
constexpr double kLadoEntero = 268435456.0;
constexpr double kRedondeoUnion = 1e-7;

// Inclusion–exclusion stops, for Clipper, past this many overlapping shadows at one point or
// this many non-empty intersections: it costs 2^k where k shadows all overlap.
constexpr int kMaxProfundidad = 6;
constexpr int kMaxNodos = 400;
constexpr int kMaxEsquinasCruce = kMaxProfundidad * kMaxEsquinasSombra;

struct Cruce {
    std::array<Punto2, kMaxEsquinasCruce> v;
    int n = 0;
    Caja2D caja{};
};

double Area(const Cruce& p) {
    double doble = 0.0;
    for (int i = 0, j = p.n - 1; i < p.n; j = i++) {
        doble += p.v[j].x * p.v[i].y - p.v[i].x * p.v[j].y;
    }
    return 0.5 * doble;
}

// a ∩ b for convex counter-clockwise polygons: a clipped by each edge of b. False if rounding
// made so many corners that they do not fit.
bool Cortar(const Cruce& a, const Poligono2& b, Cruce& salida, Cruce& auxiliar) {
    const Cruce* entrada = &a;
    std::array<double, kMaxEsquinasCruce> lados;
    for (int e = 0, f = b.n - 1; e < b.n; f = e++) {
        const Punto2 p = b.v[f], q = b.v[e];
        const double dx = q.x - p.x, dy = q.y - p.y;
        int dentro = 0;
        for (int i = 0; i < entrada->n; ++i) {
            const Punto2& r = entrada->v[i];
            lados[i] = dx * (r.y - p.y) - dy * (r.x - p.x);
            dentro += lados[i] >= 0.0 ? 1 : 0;
        }
        if (dentro == entrada->n) {
            continue; // the edge leaves it whole
        }
        if (dentro == 0) {
            salida.n = 0; // they do not meet
            return true;
        }
        Cruce* destino = entrada == &salida ? &auxiliar : &salida;
        destino->n = 0;
        for (int i = 0, j = entrada->n - 1; i < entrada->n; j = i++) {
            if (destino->n + 2 > kMaxEsquinasCruce) {
                return false;
            }
            const Punto2& previo = entrada->v[j];
            const Punto2& actual = entrada->v[i];
            if ((lados[i] >= 0.0) != (lados[j] >= 0.0)) {
                const double t = lados[j] / (lados[j] - lados[i]);
                destino->v[destino->n++] = {previo.x + t * (actual.x - previo.x),
                                            previo.y + t * (actual.y - previo.y)};
            }
            if (lados[i] >= 0.0) {
                destino->v[destino->n++] = actual;
            }
        }
        entrada = destino;
    }
    if (entrada != &salida) {
        salida.n = entrada->n;
        std::copy(entrada->v.begin(), entrada->v.begin() + entrada->n, salida.v.begin());
    }
    return true;
}

Caja2D CajaDe(const Cruce& p) {
    Caja2D c{1e300, 1e300, -1e300, -1e300};
    for (int i = 0; i < p.n; ++i) {
        c = {std::min(c.xMin, p.v[i].x), std::min(c.yMin, p.v[i].y), std::max(c.xMax, p.v[i].x),
             std::max(c.yMax, p.v[i].y)};
    }
    return c;
}

} // namespace

double CUnionSombras::AreaSombreada(const std::vector<const PoligonoSombra*>& sombras,
                                    const PanelSombreado& receptor, Metodo metodo) {
    double area = 0.0;
    suelta_.assign(sombras.size(), 1);
    juntas_.clear();
    for (std::size_t k = 0; k < sombras.size(); ++k) {
        for (std::size_t m = k + 1; m < sombras.size(); ++m) {
            if (sombras[k]->caja.Solapa(sombras[m]->caja)) {
                suelta_[k] = suelta_[m] = 0;
            }
        }
        if (suelta_[k]) {
            area += sombras[k]->area;
        } else {
            juntas_.push_back(sombras[k]);
        }
    }
    if (juntas_.empty()) {
        return area;
    }

    double areaUnion = 0.0;
    if (metodo == Metodo::Exacta && juntas_.size() > 2) {
        QuitarContenidas(); // two shadows cost one intersection in any case
    }
    if (metodo == Metodo::Clipper || !AreaInclusionExclusion(areaUnion)) {
        areaUnion = AreaClipper(receptor);
    }
    const double parte = (area + areaUnion) / receptor.Area();
    if (parte > 1.0 - kRedondeoUnion) {
        return receptor.Area();
    }
    return parte < kRedondeoUnion ? 0.0 : parte * receptor.Area();
}

// A shadow inside another adds nothing to the union; the deeper the overlaps, the dearer
// inclusion–exclusion, and the rows ahead often cast shadows inside the nearer rows' shadows.
void CUnionSombras::QuitarContenidas() {
    const auto dentro = [](const PoligonoSombra& a, const PoligonoSombra& b) {
        if (a.caja.xMin < b.caja.xMin || a.caja.xMax > b.caja.xMax || a.caja.yMin < b.caja.yMin ||
            a.caja.yMax > b.caja.yMax) {
            return false;
        }
        const Poligono2& p = b.esquinas;
        for (int e = 0, f = p.n - 1; e < p.n; f = e++) {
            const double dx = p.v[e].x - p.v[f].x, dy = p.v[e].y - p.v[f].y;
            for (int i = 0; i < a.esquinas.n; ++i) {
                const Punto2& q = a.esquinas.v[i];
                if (dx * (q.y - p.v[f].y) - dy * (q.x - p.v[f].x) < 0.0) {
                    return false;
                }
            }
        }
        return true;
    };
    // Only ever a shadow inside another goes, so those inside none stay: the union is kept.
    sueltas_.clear();
    for (std::size_t k = 0; k < juntas_.size(); ++k) {
        bool contenida = false;
        for (std::size_t m = 0; m < juntas_.size() && !contenida; ++m) {
            // Of two equal shadows the later one goes.
            contenida = m != k && dentro(*juntas_[k], *juntas_[m]) &&
                        (m < k || !dentro(*juntas_[m], *juntas_[k]));
        }
        if (!contenida) {
            sueltas_.push_back(juntas_[k]);
        }
    }
    juntas_.swap(sueltas_);
}

double CUnionSombras::AreaClipper(const PanelSombreado& receptor) {
    const double escala = kLadoEntero / std::max(receptor.ancho, receptor.alto);
    if (caminos_.size() < juntas_.size()) {
        caminos_.resize(juntas_.size());
    }
    clipper_.Clear();
    for (std::size_t c = 0; c < juntas_.size(); ++c) {
        ClipperLib::Path& camino = caminos_[c];
        camino.clear();
        const Poligono2& p = juntas_[c]->esquinas;
        for (int i = 0; i < p.n; ++i) {
            camino.emplace_back(std::llround(p.v[i].x * escala), std::llround(p.v[i].y * escala));
        }
        clipper_.AddPath(camino, ClipperLib::ptSubject, true);
    }
    clipper_.Execute(ClipperLib::ctUnion, union_, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double areaUnion = 0.0;
    for (const ClipperLib::Path& p : union_) {
        areaUnion += ClipperLib::Area(p); // holes come out negative
    }
    return areaUnion / (escala * escala);
}

// |∪ Pi| = Σ |Pi| − Σ |Pi ∩ Pj| + Σ |Pi ∩ Pj ∩ Pk| − …, depth first; an empty intersection
// ends its branch, since every larger one is empty too.
bool CUnionSombras::AreaInclusionExclusion(double& area) {
    struct Nivel {
        Cruce cruce;
        std::size_t siguiente;
    };
    std::array<Nivel, kMaxProfundidad + 1> pila;
    Cruce auxiliar;
    const std::size_t m = juntas_.size();
    double suma = 0.0;
    int nodos = 0;
    for (std::size_t i = 0; i < m; ++i) {
        const PoligonoSombra& p = *juntas_[i];
        suma += p.area;
        Cruce& base = pila[0].cruce;
        std::copy(p.esquinas.v.begin(), p.esquinas.v.begin() + p.esquinas.n, base.v.begin());
        base.n = p.esquinas.n;
        base.caja = p.caja;
        pila[0].siguiente = i + 1;
        int nivel = 0;
        while (nivel >= 0) {
            Nivel& actual = pila[nivel];
            if (actual.siguiente >= m) {
                --nivel;
                continue;
            }
            const PoligonoSombra& q = *juntas_[actual.siguiente++];
            if (!actual.cruce.caja.Solapa(q.caja)) {
                continue;
            }
            if (nivel + 1 >= kMaxProfundidad || ++nodos > kMaxNodos) {
                return false;
            }
            Nivel& hijo = pila[nivel + 1];
            if (!Cortar(actual.cruce, q.esquinas, hijo.cruce, auxiliar)) {
                return false;
            }
            if (hijo.cruce.n < 3) {
                continue;
            }
            const double a = Area(hijo.cruce);
            if (!(a > 0.0)) {
                continue;
            }
            suma += (nivel % 2 == 0) ? -a : a;
            hijo.cruce.caja = CajaDe(hijo.cruce);
            hijo.siguiente = actual.siguiente;
            ++nivel;
        }
    }
    area = suma;
    return true;
}

} // namespace modelo
