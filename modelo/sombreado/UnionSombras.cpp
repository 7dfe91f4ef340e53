// Union of convex shadows: by inclusion–exclusion with convex clipping, by a sweep over vertical
// slabs, or by Clipper.
#include "modelo/sombreado/UnionSombras.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace modelo {

namespace {

// The panel's longer side spans 2^28 integer units: a few nanometres on a metre-sized panel,
// and coordinates stay below Clipper's limit for its fast 64-bit arithmetic.
constexpr double kLadoEntero = 268435456.0;
constexpr double kRedondeoUnion = 1e-7;

// Inclusion–exclusion stops, for the sweep, past this many overlapping shadows at one point or
// this many non-empty intersections: it costs 2^k where k shadows all overlap.
constexpr int kMaxProfundidad = 6;
constexpr int kMaxNodos = 400;
// An edge within this part of the panel's size of its border lies on it.
constexpr double kBordePanel = 1e-12;
constexpr int kMaxEsquinasCruce = kMaxProfundidad * kMaxEsquinasSombra;
// The panel less the shadows from this many overlapping ones on, while it stays in so many
// pieces; pieces of less than this part of the panel are slivers of rounding, and even the
// thousands a union could leave out at most stay far below the 1e-7 it answers to.
constexpr std::size_t kMinComplemento = 4;
constexpr std::size_t kMaxPiezas = 48;
constexpr double kPiezaDespreciable = 1e-14;
// So few shadows are cheaper compared pair by pair than sorted.
constexpr std::size_t kPocasSombras = 16;

struct Cruce {
    std::array<Punto2, kMaxEsquinasCruce> v;
    int n = 0;
    Caja2D caja{};
};

template <class Poligono> double Area(const Poligono& p) {
    double doble = 0.0;
    for (int i = 0, j = p.n - 1; i < p.n; j = i++) {
        doble += p.v[j].x * p.v[i].y - p.v[i].x * p.v[j].y;
    }
    return 0.5 * doble;
}

// a ∩ b for convex counter-clockwise polygons inside the panel: a clipped by each edge of b
// off the panel's border. False if rounding made so many corners that they do not fit.
bool Cortar(const Cruce& a, const CUnionSombras::Aristas& b, Cruce& salida, Cruce& auxiliar) {
    const Cruce* entrada = &a;
    std::array<double, kMaxEsquinasCruce> lados;
    for (int e = 0; e < b.n; ++e) {
        const Punto2 p = b.desde[e], q = b.hasta[e];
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

template <class Poligono> Caja2D CajaDe(const Poligono& p) {
    Caja2D c{1e300, 1e300, -1e300, -1e300};
    for (int i = 0; i < p.n; ++i) {
        c = {std::min(c.xMin, p.v[i].x), std::min(c.yMin, p.v[i].y), std::max(c.xMax, p.v[i].x),
             std::max(c.yMax, p.v[i].y)};
    }
    return c;
}

// The part of a convex polygon beyond the line of an edge p → q (to its right) cut off into
// `fuera`, the rest left in `pieza`: `fuera` is empty where the polygon lies wholly inside,
// `pieza` where it lies wholly beyond. False when a part would not fit.
bool Partir(Poligono2& pieza, Punto2 p, Punto2 q, Poligono2& fuera) {
    const double dx = q.x - p.x, dy = q.y - p.y;
    std::array<double, kMaxEsquinasSombra> lados;
    int cuantosDentro = 0;
    for (int i = 0; i < pieza.n; ++i) {
        lados[i] = dx * (pieza.v[i].y - p.y) - dy * (pieza.v[i].x - p.x);
        cuantosDentro += lados[i] >= 0.0 ? 1 : 0;
    }
    fuera.n = 0;
    if (cuantosDentro == pieza.n) {
        return true;
    }
    if (cuantosDentro == 0) {
        fuera = pieza;
        pieza.n = 0;
        return true;
    }
    Poligono2 dentro;
    for (int i = 0, j = pieza.n - 1; i < pieza.n; j = i++) {
        if (dentro.n + 2 > kMaxEsquinasSombra || fuera.n + 2 > kMaxEsquinasSombra) {
            return false;
        }
        if ((lados[i] >= 0.0) != (lados[j] >= 0.0)) {
            const double t = lados[j] / (lados[j] - lados[i]);
            const Punto2 corte{pieza.v[j].x + t * (pieza.v[i].x - pieza.v[j].x),
                               pieza.v[j].y + t * (pieza.v[i].y - pieza.v[j].y)};
            dentro.v[dentro.n++] = corte;
            fuera.v[fuera.n++] = corte;
        }
        if (lados[i] >= 0.0) {
            dentro.v[dentro.n++] = pieza.v[i];
        } else {
            fuera.v[fuera.n++] = pieza.v[i];
        }
    }
    pieza = dentro;
    return true;
}

} // namespace

double CUnionSombras::AreaSombreada(const std::vector<const PoligonoSombra*>& sombras,
                                    const PanelSombreado& receptor, Metodo metodo,
                                    CAreaPorCeldas* celdas,
                                    const std::vector<const SombraPoligonal*>* poligonales) {
    double area = 0.0;
    if (metodo == Metodo::Exacta && sombras.size() > kPocasSombras &&
        AreaComplementoDeTodas(sombras, receptor, area, celdas)) {
        return Redondear(area, receptor, celdas);
    }
    if (sombras.size() <= kPocasSombras) {
        suelta_.assign(sombras.size(), 1);
        for (std::size_t k = 0; k < sombras.size(); ++k) {
            for (std::size_t m = k + 1; m < sombras.size(); ++m) {
                if (sombras[k]->caja.Solapa(sombras[m]->caja)) {
                    suelta_[k] = suelta_[m] = 0;
                }
            }
        }
    } else {
        MarcarSueltas(sombras);
    }
    // A polygonal shadow that meets no other adds its area; where any meets another, those
    // and every convex shadow that meets one go through Clipper together.
    bool conPoligonales = false;
    if (poligonales) {
        for (std::size_t p = 0; p < poligonales->size(); ++p) {
            const Caja2D& caja = (*poligonales)[p]->caja;
            for (std::size_t q = p + 1; q < poligonales->size(); ++q) {
                conPoligonales = conPoligonales || caja.Solapa((*poligonales)[q]->caja);
            }
            for (std::size_t k = 0; k < sombras.size(); ++k) {
                if (caja.Solapa(sombras[k]->caja)) {
                    suelta_[k] = 0;
                    conPoligonales = true;
                }
            }
        }
        if (!conPoligonales) {
            for (const SombraPoligonal* p : *poligonales) {
                area += p->area;
                if (celdas) {
                    for (const std::vector<Punto2>& anillo : p->anillos) {
                        celdas->Sumar(anillo, 1.0);
                    }
                }
            }
        }
    }
    juntas_.clear();
    for (std::size_t k = 0; k < sombras.size(); ++k) {
        if (suelta_[k]) {
            area += sombras[k]->area;
            if (celdas) {
                celdas->Sumar(sombras[k]->esquinas, 1.0);
            }
        } else {
            juntas_.push_back(sombras[k]);
        }
    }
    if (juntas_.empty() && !conPoligonales) {
        return area;
    }

    double areaUnion = 0.0;
    if (metodo == Metodo::Clipper || conPoligonales) {
        areaUnion = AreaClipper(receptor, conPoligonales ? poligonales : nullptr);
        if (celdas) {
            CeldasClipper(kLadoEntero / std::max(receptor.ancho, receptor.alto), *celdas);
        }
    } else {
        PrepararAristas(receptor);
        // Inclusion–exclusion costs up to 2^k for k overlapping shadows; where many overlap
        // they mostly cover the panel, and what they leave of it is cheaper to follow. The
        // sweep costs about the square of their edges whatever their overlaps: it takes what
        // neither can.
        if (juntas_.size() < kMinComplemento || !AreaComplemento(receptor, areaUnion, celdas)) {
            if (juntas_.size() > 2) {
                QuitarContenidas(); // two shadows cost one intersection in any case
            }
            if (celdas) {
                sumadas_ = celdas->Areas();
            }
            if (!AreaInclusionExclusion(areaUnion, celdas)) {
                areaUnion = AreaBarrido();
                // The sweep follows lengths, not polygons: the cells take Clipper's union.
                if (celdas) {
                    celdas->Restaurar(sumadas_);
                    const double escala = kLadoEntero / std::max(receptor.ancho, receptor.alto);
                    AreaClipper(receptor);
                    CeldasClipper(escala, *celdas);
                }
            }
        }
    }
    return Redondear(area + areaUnion, receptor, celdas);
}

// Many shadows mostly overlap: the panel less all of them at once, before any sort of their
// boxes for those that overlap none. Those add their areas in the pieces as in the sum; where
// they leave too many pieces, the usual path takes them.
bool CUnionSombras::AreaComplementoDeTodas(const std::vector<const PoligonoSombra*>& sombras,
                                           const PanelSombreado& receptor, double& area,
                                           CAreaPorCeldas* celdas) {
    juntas_.assign(sombras.begin(), sombras.end());
    PrepararAristas(receptor);
    return AreaComplemento(receptor, area, celdas); // which adds to the cells only if it holds
}

double CUnionSombras::Redondear(double area, const PanelSombreado& receptor,
                                CAreaPorCeldas* celdas) const {
    const double parte = area / receptor.Area();
    if (parte > 1.0 - kRedondeoUnion) {
        if (celdas) {
            celdas->Llenar(1.0);
        }
        return receptor.Area();
    }
    if (parte < kRedondeoUnion) {
        if (celdas) {
            celdas->Llenar(0.0);
        }
        return 0.0;
    }
    return parte * receptor.Area();
}

// Each shadow looks for one other whose box overlaps its own among those of nearby left ends:
// forwards while their left ends lie inside its box, backwards while the boxes before can still
// reach it. Where shadows overlap, each stops at its first neighbour; where few do, the boxes'
// order keeps the search short. Never every pair, as a roof of tiles gives hundreds.
void CUnionSombras::MarcarSueltas(const std::vector<const PoligonoSombra*>& sombras) {
    const std::size_t n = sombras.size();
    suelta_.assign(n, 1);
    orden_.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        orden_[k] = k;
    }
    std::sort(orden_.begin(), orden_.end(), [&](std::size_t a, std::size_t b) {
        return sombras[a]->caja.xMin < sombras[b]->caja.xMin;
    });
    // The largest right end of the boxes up to each place of the order.
    alcances_.resize(n);
    for (std::size_t p = 0; p < n; ++p) {
        const double x = sombras[orden_[p]]->caja.xMax;
        alcances_[p] = p == 0 ? x : std::max(alcances_[p - 1], x);
    }
    for (std::size_t p = 0; p < n; ++p) {
        const Caja2D& caja = sombras[orden_[p]]->caja;
        bool sola = true;
        for (std::size_t q = p + 1; q < n && sola && sombras[orden_[q]]->caja.xMin < caja.xMax;
             ++q) {
            sola = !caja.Solapa(sombras[orden_[q]]->caja);
        }
        for (std::size_t q = p; q-- > 0 && sola && alcances_[q] > caja.xMin;) {
            sola = !caja.Solapa(sombras[orden_[q]]->caja);
        }
        suelta_[orden_[p]] = sola ? 1 : 0;
    }
}

void CUnionSombras::PrepararAristas(const PanelSombreado& receptor) {
    // Every intersection lies inside the panel: an edge on its border cuts nothing. Each corner
    // gets a bit for each border it lies on; an edge whose corners share one lies on it.
    const double holgura = kBordePanel * std::max(receptor.ancho, receptor.alto);
    const auto bordes = [&](Punto2 p) {
        return (std::fabs(p.x) <= holgura ? 1u : 0u) | (std::fabs(p.y) <= holgura ? 2u : 0u) |
               (std::fabs(p.x - receptor.ancho) <= holgura ? 4u : 0u) |
               (std::fabs(p.y - receptor.alto) <= holgura ? 8u : 0u);
    };
    if (aristas_.size() < juntas_.size()) {
        aristas_.resize(juntas_.size()); // grows only: its entries are rewritten, not cleared
    }
    for (std::size_t k = 0; k < juntas_.size(); ++k) {
        const Poligono2& p = juntas_[k]->esquinas;
        Aristas& a = aristas_[k];
        a.n = 0;
        unsigned previo = bordes(p.v[p.n - 1]);
        for (int e = 0, f = p.n - 1; e < p.n; f = e++) {
            const unsigned actual = bordes(p.v[e]);
            if ((previo & actual) == 0u) {
                a.desde[a.n] = p.v[f];
                a.hasta[a.n++] = p.v[e];
            }
            previo = actual;
        }
    }
}

// A shadow inside another adds nothing to the union; the deeper the overlaps, the dearer
// inclusion–exclusion, and the rows ahead often cast shadows inside the nearer rows' shadows.
void CUnionSombras::QuitarContenidas() {
    // Both inside the panel: only b's edges off its border can leave a corner of a out.
    const auto dentro = [](const PoligonoSombra& a, const PoligonoSombra& b,
                           const Aristas& bordes) {
        if (a.caja.xMin < b.caja.xMin || a.caja.xMax > b.caja.xMax || a.caja.yMin < b.caja.yMin ||
            a.caja.yMax > b.caja.yMax) {
            return false;
        }
        for (int e = 0; e < bordes.n; ++e) {
            const Punto2 p = bordes.desde[e];
            const double dx = bordes.hasta[e].x - p.x, dy = bordes.hasta[e].y - p.y;
            for (int i = 0; i < a.esquinas.n; ++i) {
                const Punto2& q = a.esquinas.v[i];
                if (dx * (q.y - p.y) - dy * (q.x - p.x) < 0.0) {
                    return false;
                }
            }
        }
        return true;
    };
    // Only ever a shadow inside another goes, so those inside none stay: the union is kept.
    sueltas_.clear();
    std::size_t quedan = 0;
    for (std::size_t k = 0; k < juntas_.size(); ++k) {
        bool contenida = false;
        for (std::size_t m = 0; m < juntas_.size() && !contenida; ++m) {
            // Of two equal shadows the later one goes.
            contenida = m != k && dentro(*juntas_[k], *juntas_[m], aristas_[m]) &&
                        (m < k || !dentro(*juntas_[m], *juntas_[k], aristas_[k]));
        }
        if (!contenida) {
            sueltas_.push_back(juntas_[k]);
        }
        suelta_[k] = contenida ? 0 : 1; // free again here: marks the kept ones
    }
    for (std::size_t k = 0; k < juntas_.size(); ++k) {
        if (suelta_[k]) {
            aristas_[quedan++] = aristas_[k];
        }
    }
    juntas_.swap(sueltas_);
}

double CUnionSombras::AreaClipper(const PanelSombreado& receptor,
                                  const std::vector<const SombraPoligonal*>* poligonales) {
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
    if (poligonales) {
        ClipperLib::Path camino;
        for (const SombraPoligonal* p : *poligonales) {
            for (const std::vector<Punto2>& anillo : p->anillos) {
                camino.clear();
                for (const Punto2& q : anillo) {
                    camino.emplace_back(std::llround(q.x * escala), std::llround(q.y * escala));
                }
                clipper_.AddPath(camino, ClipperLib::ptSubject, true);
            }
        }
    }
    clipper_.Execute(ClipperLib::ctUnion, union_, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double areaUnion = 0.0;
    for (const ClipperLib::Path& p : union_) {
        areaUnion += ClipperLib::Area(p); // holes come out negative
    }
    return areaUnion / (escala * escala);
}

// The polygons of Clipper's last union, holes negative, back in the panel's frame.
void CUnionSombras::CeldasClipper(double escala, CAreaPorCeldas& celdas) const {
    std::vector<Punto2> camino;
    for (const ClipperLib::Path& p : union_) {
        camino.clear();
        for (const ClipperLib::IntPoint& q : p) {
            camino.push_back(
                {static_cast<double>(q.X) / escala, static_cast<double>(q.Y) / escala});
        }
        celdas.Sumar(camino, 1.0);
    }
}

// |∪ Pi| = Σ |Pi| − Σ |Pi ∩ Pj| + Σ |Pi ∩ Pj ∩ Pk| − …, depth first; an empty intersection
// ends its branch, since every larger one is empty too.
bool CUnionSombras::AreaInclusionExclusion(double& area, CAreaPorCeldas* celdas) {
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
        if (celdas) {
            celdas->Sumar(p.esquinas, 1.0);
        }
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
            const std::size_t j = actual.siguiente++;
            if (!actual.cruce.caja.Solapa(juntas_[j]->caja)) {
                continue;
            }
            if (nivel + 1 >= kMaxProfundidad || ++nodos > kMaxNodos) {
                return false;
            }
            Nivel& hijo = pila[nivel + 1];
            if (!Cortar(actual.cruce, aristas_[j], hijo.cruce, auxiliar)) {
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
            if (celdas) {
                celdas->Sumar(hijo.cruce, nivel % 2 == 0 ? -1.0 : 1.0);
            }
            hijo.cruce.caja = CajaDe(hijo.cruce);
            hijo.siguiente = actual.siguiente;
            ++nivel;
        }
    }
    area = suma;
    return true;
}

// The parts of a piece outside a shadow, beyond each of its edges in turn, into `nuevas_`;
// what is left inside all of them lies inside the shadow. Slivers of rounding are left out.
bool CUnionSombras::QuitarSombra(const PoligonoSombra& pieza, const Aristas& bordes,
                                 double despreciable) {
    Poligono2 resto = pieza.esquinas;
    for (int e = 0; e < bordes.n && resto.n >= 3; ++e) {
        PoligonoSombra fuera;
        if (!Partir(resto, bordes.desde[e], bordes.hasta[e], fuera.esquinas)) {
            return false;
        }
        fuera.area = fuera.esquinas.n >= 3 ? Area(fuera.esquinas) : 0.0;
        if (fuera.area > despreciable) {
            fuera.caja = CajaDe(fuera.esquinas);
            nuevas_.push_back(fuera);
        }
    }
    return true;
}

// The panel less each shadow in turn, largest first, as convex pieces. Where many shadows
// overlap they mostly cover the panel and few pieces remain, however deep the overlaps. False
// when the pieces grow too many or too many-sided.
bool CUnionSombras::AreaComplemento(const PanelSombreado& receptor, double& area,
                                    CAreaPorCeldas* celdas) {
    orden_.resize(juntas_.size());
    for (std::size_t k = 0; k < orden_.size(); ++k) {
        orden_[k] = k;
    }
    std::sort(orden_.begin(), orden_.end(),
              [&](std::size_t a, std::size_t b) { return juntas_[a]->area > juntas_[b]->area; });
    const double w = receptor.ancho, h = receptor.alto;
    PoligonoSombra panel;
    panel.esquinas.v[0] = {0.0, 0.0};
    panel.esquinas.v[1] = {w, 0.0};
    panel.esquinas.v[2] = {w, h};
    panel.esquinas.v[3] = {0.0, h};
    panel.esquinas.n = 4;
    panel.area = receptor.Area();
    panel.caja = {0.0, 0.0, w, h};
    piezas_.assign(1, panel);
    const double despreciable = kPiezaDespreciable * receptor.Area();
    for (const std::size_t k : orden_) {
        nuevas_.clear();
        for (const PoligonoSombra& pieza : piezas_) {
            if (!pieza.caja.Solapa(juntas_[k]->caja)) {
                nuevas_.push_back(pieza);
            } else if (!QuitarSombra(pieza, aristas_[k], despreciable)) {
                return false;
            }
        }
        piezas_.swap(nuevas_);
        if (piezas_.empty()) {
            break; // the panel is covered: the smaller shadows left change nothing
        }
        if (piezas_.size() > kMaxPiezas) {
            return false;
        }
    }
    double libre = 0.0;
    for (const PoligonoSombra& pieza : piezas_) {
        libre += pieza.area;
    }
    area = receptor.Area() - libre;
    if (celdas) {
        celdas->SumarPanel(1.0);
        for (const PoligonoSombra& pieza : piezas_) {
            celdas->Sumar(pieza.esquinas, -1.0);
        }
    }
    return true;
}

// Between two consecutive x where a corner stands or two edges cross, every shadow's section is
// an interval whose ends move linearly and keep their order, so the length of their union is
// linear in x: its value at the slab's middle times the slab's width is the slab's exact area.
// Edges that coincide need no care: their intervals merge.
double CUnionSombras::AreaBarrido() {
    bordes_.clear();
    cortes_.clear();
    for (std::size_t k = 0; k < juntas_.size(); ++k) {
        const Poligono2& p = juntas_[k]->esquinas;
        for (int i = 0, j = p.n - 1; i < p.n; j = i++) {
            cortes_.push_back(p.v[i].x);
            const Punto2 a = p.v[j], b = p.v[i];
            if (a.x != b.x) {
                bordes_.push_back(
                    {a.x, a.y, b.x, b.y, (b.y - a.y) / (b.x - a.x), static_cast<int>(k)});
            }
        }
    }
    // The edges by their left ends: an edge meets only those whose left end lies before its
    // right one, and a slab sees only those that span it. A mesh casts hundreds of small
    // triangles on one panel, whose edges each meet a few others: never every pair.
    const auto izquierda = [](const Borde& b) { return std::min(b.x0, b.x1); };
    const auto derecha = [](const Borde& b) { return std::max(b.x0, b.x1); };
    ordenBordes_.resize(bordes_.size());
    for (std::size_t e = 0; e < bordes_.size(); ++e) {
        ordenBordes_[e] = e;
    }
    std::sort(ordenBordes_.begin(), ordenBordes_.end(), [&](std::size_t a, std::size_t b) {
        return izquierda(bordes_[a]) < izquierda(bordes_[b]);
    });
    for (std::size_t p = 0; p < ordenBordes_.size(); ++p) {
        const double fin = derecha(bordes_[ordenBordes_[p]]);
        for (std::size_t q = p + 1;
             q < ordenBordes_.size() && izquierda(bordes_[ordenBordes_[q]]) < fin; ++q) {
            // The pair in the edges' own order, so that each cut is the same number whatever
            // the sort made of them.
            const std::size_t e = std::min(ordenBordes_[p], ordenBordes_[q]);
            const std::size_t f = std::max(ordenBordes_[p], ordenBordes_[q]);
            const Borde& a = bordes_[e];
            const Borde& b = bordes_[f];
            if (b.poligono == a.poligono) {
                continue; // a convex polygon's own edges meet only at its corners
            }
            // Where both are defined, their difference in y is linear in x: it crosses zero
            // strictly inside the common span or not at all.
            const double lo = std::max(izquierda(a), izquierda(b));
            const double hi = std::min(derecha(a), derecha(b));
            if (!(lo < hi)) {
                continue;
            }
            const double dLo =
                (a.y0 + (lo - a.x0) * a.pendiente) - (b.y0 + (lo - b.x0) * b.pendiente);
            const double dHi =
                (a.y0 + (hi - a.x0) * a.pendiente) - (b.y0 + (hi - b.x0) * b.pendiente);
            if ((dLo < 0.0 && dHi > 0.0) || (dLo > 0.0 && dHi < 0.0)) {
                cortes_.push_back(lo + (hi - lo) * (dLo / (dLo - dHi)));
            }
        }
    }
    std::sort(cortes_.begin(), cortes_.end());

    // The edges that span the slab, kept as the slabs move right: those whose left end the
    // slab's middle has passed, less those whose right end it has.
    ranuras_.assign(juntas_.size(), -1);
    activos_.clear();
    std::size_t siguiente = 0;
    double area = 0.0;
    for (std::size_t c = 0; c + 1 < cortes_.size(); ++c) {
        const double x0 = cortes_[c], x1 = cortes_[c + 1];
        if (!(x1 > x0)) {
            continue;
        }
        const double xm = 0.5 * (x0 + x1);
        while (siguiente < ordenBordes_.size() &&
               izquierda(bordes_[ordenBordes_[siguiente]]) < xm) {
            activos_.push_back(ordenBordes_[siguiente++]);
        }
        activos_.erase(std::remove_if(activos_.begin(), activos_.end(),
                                      [&](std::size_t e) { return derecha(bordes_[e]) < xm; }),
                       activos_.end());
        // Each shadow's section at xm: of a convex shadow one lower edge and one upper one span
        // xm, in whatever order they come.
        tramos_.clear();
        for (const std::size_t e : activos_) {
            const Borde& b = bordes_[e];
            if ((b.x0 < xm) == (b.x1 < xm)) {
                continue;
            }
            const double y = b.y0 + (xm - b.x0) * b.pendiente;
            int& ranura = ranuras_[static_cast<std::size_t>(b.poligono)];
            if (ranura < 0) {
                ranura = static_cast<int>(tramos_.size());
                tramos_.push_back({1e300, -1e300});
                poligonosTramo_.push_back(b.poligono);
            }
            std::pair<double, double>& t = tramos_[static_cast<std::size_t>(ranura)];
            if (b.x0 < b.x1) {
                t.first = y;
            } else {
                t.second = y;
            }
        }
        for (const int poligono : poligonosTramo_) {
            ranuras_[static_cast<std::size_t>(poligono)] = -1;
        }
        poligonosTramo_.clear();
        std::sort(tramos_.begin(), tramos_.end());
        double largo = 0.0, fin = -1e300;
        for (const auto& [desde, hasta] : tramos_) {
            if (!(hasta > desde)) {
                continue; // not cut by xm
            }
            if (hasta > fin) {
                largo += hasta - std::max(desde, fin);
                fin = hasta;
            }
        }
        area += largo * (x1 - x0);
    }
    return area;
}

} // namespace modelo
