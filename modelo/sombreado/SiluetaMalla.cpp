// A mesh's outline seen along the sun: the edges that fold, cut by the receiving plane, chained
// into loops, their non-zero region by Clipper, and that mapped onto each panel.
#include "modelo/sombreado/SiluetaMalla.h"

#include <algorithm>
#include <cmath>

namespace modelo {

namespace {

// The outline's coordinates span 2^44 integer units across the mesh: a few hundredths of a
// nanometre on a mesh of metres, with Clipper's exact 128-bit products.
constexpr double kLadoSilueta = 17592186044416.0;
// A plane's outline serves another panel's plane while the shift between them moves its area by
// less than this part of the panel's (rows of panels share a plane to their rounding).
constexpr double kErrorPlano = 1e-9;
// A box this far from the cut, in metres, leaves its vertices on its side whatever the rounding.
constexpr double kMargenCaja = 1e-6;
// As for a convex shadow: slivers of rounding, or the whole panel.
constexpr double kAreaDespreciable = 1e-12;
constexpr double kAreaCompleta = 1.0 - 1e-12;

double AreaAnillo(const std::vector<Punto2>& p) {
    double doble = 0.0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        doble += p[j].x * p[i].y - p[i].x * p[j].y;
    }
    return 0.5 * doble;
}

// Sutherland–Hodgman against lado(p) ≥ 0. A ring that is not convex may keep edges doubled
// along the line: they add no area, and its winding inside the half-plane is kept.
template <class Lado>
void Recortar(const std::vector<Punto2>& entrada, std::vector<Punto2>& salida, Lado&& lado) {
    salida.clear();
    if (entrada.empty()) {
        return;
    }
    Punto2 previo = entrada.back();
    double fPrevio = lado(previo);
    for (const Punto2& actual : entrada) {
        const double fActual = lado(actual);
        if ((fActual >= 0.0) != (fPrevio >= 0.0)) {
            const double t = fPrevio / (fPrevio - fActual);
            salida.push_back(
                {previo.x + t * (actual.x - previo.x), previo.y + t * (actual.y - previo.y)});
        }
        if (fActual >= 0.0) {
            salida.push_back(actual);
        }
        previo = actual;
        fPrevio = fActual;
    }
}

} // namespace

void CSiluetasMallas::Preparar(const CGeometriaSombreado& g, const Vector3& s) {
    marco_ = MarcoHaciaSol(s);
    enMalla_.assign(g.mallas.empty() ? 0 : g.obstaculos.size(), 0);
    estados_.resize(g.mallas.size());
    for (std::size_t m = 0; m < g.mallas.size(); ++m) {
        const CMallaDiferida& malla = g.mallas[m];
        std::fill(enMalla_.begin() + malla.Primero(),
                  enMalla_.begin() + malla.Primero() + malla.NumTriangulos(), 1);
        Estado& e = estados_[m];
        e.diferida = &malla;
        e.malla = nullptr;
        e.vista = e.pliegues = e.entera = false;
        e.planos.clear();
    }
}

const ProyeccionSol& CSiluetasMallas::Vista(int malla) {
    Estado& e = estados_[static_cast<std::size_t>(malla)];
    if (!e.vista) {
        HacerVista(e);
    }
    return e.proyeccion;
}

void CSiluetasMallas::HacerVista(Estado& e) {
    e.malla = &e.diferida->Malla();
    const std::vector<Vector3>& v = e.malla->vertices;
    e.puntos.resize(v.size());
    ProyeccionSol p{{1e300, 1e300, -1e300, -1e300}, 1e300, -1e300};
    for (std::size_t k = 0; k < v.size(); ++k) {
        const double x = ProductoEscalar(v[k], marco_.e1), y = ProductoEscalar(v[k], marco_.e2),
                     h = ProductoEscalar(v[k], marco_.s);
        e.puntos[k] = {x, y};
        p.caja = {std::min(p.caja.xMin, x), std::min(p.caja.yMin, y), std::max(p.caja.xMax, x),
                  std::max(p.caja.yMax, y)};
        p.alturaMin = std::min(p.alturaMin, h);
        p.alturaMax = std::max(p.alturaMax, h);
    }
    e.proyeccion = p;
    e.vista = true;
}

// Each face whose either side faces the sun casts, as the triangles one by one do: turned
// counter-clockwise seen along the sun, its edges counted into the boundary of their sum. A face
// edge-on to the sun has no area seen along it, and casts nothing either way.
void CSiluetasMallas::HacerPliegues(Estado& e) {
    const MallaSombreado& m = *e.malla;
    e.sentido.assign(m.caras.size(), 0);
    e.multiplicidad.assign(m.aristas.size(), 0);
    for (std::size_t k = 0; k < m.caras.size(); ++k) {
        const std::array<int, 3>& c = m.caras[k];
        const Punto2 a = e.puntos[c[0]], b = e.puntos[c[1]], d = e.puntos[c[2]];
        const double doble = (b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y);
        if (doble == 0.0) {
            continue; // no area seen along the sun
        }
        const signed char sentido = doble > 0.0 ? 1 : -1;
        e.sentido[k] = sentido;
        for (int i = 0; i < 3; ++i) {
            const int arista = m.aristasCara[k][i];
            e.multiplicidad[arista] += m.aristas[arista][0] == c[i] ? sentido : -sentido;
        }
    }
    e.plegadas.clear();
    for (std::size_t a = 0; a < m.aristas.size(); ++a) {
        if (e.multiplicidad[a] != 0) {
            e.plegadas.push_back(static_cast<int>(a));
        }
    }
    e.pliegues = true;
}

const CSiluetasMallas::Plano& CSiluetasMallas::PlanoDe(Estado& e, const PanelSombreado& panel,
                                                       double permitido) {
    const MallaSombreado& m = *e.malla;
    const Vector3& n = panel.normal;
    const double c = ProductoEscalar(panel.esquinas[0], n);
    for (const Plano& p : e.planos) {
        // Every vertex's height over the plane moves by at most `desvio`.
        const double desvio =
            std::fabs(c - p.desplazamiento) + Modulo(Resta(n, p.normal)) * m.radio;
        if (desvio < 0.5 * p.cercania && desvio * p.cota <= permitido) {
            return p;
        }
    }
    Plano& plano = e.planos.emplace_back();
    plano.normal = n;
    plano.desplazamiento = c;
    // The runs of faces whose box the plane may cut; the others lie wholly in front or behind,
    // every vertex of theirs farther from the cut than their box.
    normal_ = n;
    desplazamiento_ = c;
    ++sello_;
    sellos_.resize(std::max(sellos_.size(), m.vertices.size()), 0);
    alturas_.resize(sellos_.size());
    cercania_ = 1e300;
    cortadas_.clear();
    bool algunaDelante = false, algunaDetras = false;
    for (std::size_t k = 0; k < m.cajas.size(); ++k) {
        const std::array<Vector3, 2>& caja = m.cajas[k];
        double menor = -c, mayor = -c;
        for (int i = 0; i < 3; ++i) {
            const double a = caja[0][i] * n[i], b = caja[1][i] * n[i];
            menor += std::min(a, b);
            mayor += std::max(a, b);
        }
        if (menor > kHolguraSombra + kMargenCaja) {
            algunaDelante = true;
            cercania_ = std::min(cercania_, menor - kHolguraSombra);
        } else if (mayor < kHolguraSombra - kMargenCaja) {
            algunaDetras = true;
            cercania_ = std::min(cercania_, kHolguraSombra - mayor);
        } else {
            cortadas_.push_back(static_cast<int>(k));
        }
    }
    if (cortadas_.empty() && !algunaDetras) {
        if (!e.entera) {
            Contorno(e, e.todo, false);
            e.entera = true;
        }
        plano.anillos = e.todo.anillos;
        plano.cajas = e.todo.cajas;
    } else if (!cortadas_.empty() || algunaDelante) {
        Contorno(e, plano, true);
    }
    plano.cercania = cercania_;
    return plano;
}

// The boundary of the faces' parts in front of the plane (all of them where `cortado` is
// false): the folding edges, cut where they cross it, and each cut face's segment along it, a
// cut of an edge being one node whichever face reaches it. Chained into closed loops (their
// pieces balance at every node), they go to Clipper.
void CSiluetasMallas::Contorno(Estado& e, Plano& plano, bool cortado) {
    const MallaSombreado& m = *e.malla;
    const int nv = static_cast<int>(m.vertices.size());
    tramos_.clear();
    const auto corte = [&](int arista) {
        const int u = m.aristas[arista][0], v = m.aristas[arista][1];
        const double t = (kHolguraSombra - Altura(m, u)) / (Altura(m, v) - Altura(m, u));
        const Punto2 a = e.puntos[u], b = e.puntos[v];
        return Punto2{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    };
    for (const int arista : e.plegadas) {
        int u = m.aristas[arista][0], v = m.aristas[arista][1];
        int veces = e.multiplicidad[arista];
        if (veces < 0) {
            std::swap(u, v);
            veces = -veces;
        }
        Tramo tramo{u, v, e.puntos[u]};
        if (cortado) {
            const bool enU = Dentro(m, u), enV = Dentro(m, v);
            if (!enU && !enV) {
                continue;
            }
            if (!enV) {
                tramo.hasta = nv + arista;
            } else if (!enU) {
                tramo = {nv + arista, v, corte(arista)};
            }
        }
        for (int k = 0; k < veces; ++k) {
            tramos_.push_back(tramo);
        }
    }
    double cota = 0.0;
    if (cortado) {
        for (const int grupo : cortadas_) {
            const std::size_t fin =
                std::min(m.caras.size(), static_cast<std::size_t>(grupo + 1) * kCarasPorCaja);
            for (std::size_t k = static_cast<std::size_t>(grupo) * kCarasPorCaja; k < fin; ++k) {
                const signed char sentido = e.sentido[k];
                const std::array<int, 3>& c = m.caras[k];
                if (sentido == 0) {
                    continue;
                }
                const std::array<bool, 3> en{Dentro(m, c[0]), Dentro(m, c[1]), Dentro(m, c[2])};
                const int cuantos = en[0] + en[1] + en[2];
                if (cuantos == 0 || cuantos == 3) {
                    continue;
                }
                // Its corners as seen counter-clockwise, and the edge from each to the next.
                const std::array<int, 3>& ac = m.aristasCara[k];
                const std::array<int, 3> o = sentido > 0 ? c : std::array<int, 3>{c[0], c[2], c[1]};
                const std::array<int, 3> a =
                    sentido > 0 ? ac : std::array<int, 3>{ac[2], ac[1], ac[0]};
                int sale = -1, entra = -1;
                for (int i = 0; i < 3; ++i) {
                    const bool aqui = Dentro(m, o[i]), luego = Dentro(m, o[(i + 1) % 3]);
                    if (aqui && !luego) {
                        sale = a[i];
                    } else if (!aqui && luego) {
                        entra = a[i];
                    }
                }
                tramos_.push_back({nv + sale, nv + entra, corte(sale)});
                // A cut moves along its edge by its length over the edge's rise per unit of shift,
                // and sweeps the segment, no longer than the longest edge.
                for (const int arista : {sale, entra}) {
                    const int u = m.aristas[arista][0], v = m.aristas[arista][1];
                    cota += Modulo(Resta(m.vertices[v], m.vertices[u])) /
                            std::fabs(Altura(m, v) - Altura(m, u));
                }
            }
        }
    }
    plano.cota = cota * m.aristaMax;

    // Each piece leaves its node by the next one unused; a walk can stop only where it began.
    const std::size_t nodos = static_cast<std::size_t>(nv) + m.aristas.size();
    if (cabeza_.size() < nodos) {
        cabeza_.resize(nodos, -1);
    }
    siguiente_.resize(tramos_.size());
    for (std::size_t t = 0; t < tramos_.size(); ++t) {
        siguiente_[t] = cabeza_[tramos_[t].desde];
        cabeza_[tramos_[t].desde] = static_cast<int>(t);
    }
    usado_.assign(tramos_.size(), 0);
    const double x0 = e.proyeccion.caja.xMin, y0 = e.proyeccion.caja.yMin;
    const double lado = std::max(e.proyeccion.caja.xMax - x0, e.proyeccion.caja.yMax - y0);
    const double escala = kLadoSilueta / (lado > 0.0 ? lado : 1.0);
    std::size_t caminos = 0;
    for (std::size_t t0 = 0; t0 < tramos_.size(); ++t0) {
        if (usado_[t0]) {
            continue;
        }
        if (caminos_.size() <= caminos) {
            caminos_.resize(caminos + 1);
        }
        ClipperLib::Path& camino = caminos_[caminos++];
        camino.clear();
        for (int t = static_cast<int>(t0); t >= 0;) {
            usado_[t] = 1;
            const Punto2& q = tramos_[t].origen;
            camino.emplace_back(std::llround((q.x - x0) * escala),
                                std::llround((q.y - y0) * escala));
            int& siguiente = cabeza_[tramos_[t].hasta];
            while (siguiente >= 0 && usado_[siguiente]) {
                siguiente = siguiente_[siguiente];
            }
            t = siguiente;
        }
    }
    for (const Tramo& t : tramos_) {
        cabeza_[t.desde] = -1;
    }
    clipper_.Clear();
    for (std::size_t k = 0; k < caminos; ++k) {
        clipper_.AddPath(caminos_[k], ClipperLib::ptSubject, true);
    }
    union_.clear();
    clipper_.Execute(ClipperLib::ctUnion, union_, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    plano.anillos.resize(union_.size());
    plano.cajas.resize(union_.size());
    for (std::size_t k = 0; k < union_.size(); ++k) {
        std::vector<Punto2>& anillo = plano.anillos[k];
        anillo.clear();
        Caja2D caja{1e300, 1e300, -1e300, -1e300};
        for (const ClipperLib::IntPoint& q : union_[k]) {
            const Punto2 p{x0 + static_cast<double>(q.X) / escala,
                           y0 + static_cast<double>(q.Y) / escala};
            anillo.push_back(p);
            caja = {std::min(caja.xMin, p.x), std::min(caja.yMin, p.y), std::max(caja.xMax, p.x),
                    std::max(caja.yMax, p.y)};
        }
        plano.cajas[k] = caja;
    }
}

AlcanceSombra CSiluetasMallas::Sombra(int malla, const PanelSombreado& panel,
                                      SombraPoligonal& sombra) {
    Estado& e = estados_[static_cast<std::size_t>(malla)];
    if (!e.vista) {
        HacerVista(e);
    }
    // As the general path asks of a caster: in the panel's line of the sun, and above it.
    const ProyeccionSol yo = ProyectarHaciaSol(panel.esquinas, marco_);
    if (!(e.proyeccion.alturaMax > yo.alturaMin && e.proyeccion.caja.Solapa(yo.caja))) {
        return AlcanceSombra::Ninguna;
    }
    if (!e.pliegues) {
        HacerPliegues(e);
    }
    const ReceptorSombra r = Receptor(panel, marco_.s);
    const double coseno = ProductoEscalar(panel.normal, marco_.s);
    const Plano& plano = PlanoDe(e, panel, kErrorPlano * panel.Area() * coseno);

    // A point of the plane square to the sun, carried along the sun onto the panel's plane,
    // in the panel's frame: an affine map of it.
    const Vector3& n = panel.normal;
    const Vector3& p0 = panel.esquinas[0];
    const auto eje = [&](const Vector3& eje, double k) {
        return std::array<double, 3>{
            ProductoEscalar(marco_.e1, eje) - ProductoEscalar(marco_.e1, n) * k,
            ProductoEscalar(marco_.e2, eje) - ProductoEscalar(marco_.e2, n) * k,
            -ProductoEscalar(p0, eje) + ProductoEscalar(p0, n) * k};
    };
    const std::array<double, 3> ca = eje(panel.ejeAncho, r.ka), cb = eje(panel.ejeAlto, r.kb);
    const double w = panel.ancho, h = panel.alto;
    std::size_t anillos = 0;
    double area = 0.0;
    Caja2D caja{1e300, 1e300, -1e300, -1e300};
    for (std::size_t k = 0; k < plano.anillos.size(); ++k) {
        if (!plano.cajas[k].Solapa(yo.caja)) {
            continue; // it meets not the panel's line of the sun
        }
        anillo_.clear();
        for (const Punto2& q : plano.anillos[k]) {
            anillo_.push_back(
                {ca[0] * q.x + ca[1] * q.y + ca[2], cb[0] * q.x + cb[1] * q.y + cb[2]});
        }
        Recortar(anillo_, auxiliar_, [](const Punto2& q) { return q.x; });
        Recortar(auxiliar_, anillo_, [w](const Punto2& q) { return w - q.x; });
        Recortar(anillo_, auxiliar_, [](const Punto2& q) { return q.y; });
        Recortar(auxiliar_, anillo_, [h](const Punto2& q) { return h - q.y; });
        if (anillo_.size() < 3) {
            continue;
        }
        const double a = AreaAnillo(anillo_);
        if (a == 0.0) {
            continue;
        }
        area += a;
        for (const Punto2& q : anillo_) {
            caja = {std::min(caja.xMin, q.x), std::min(caja.yMin, q.y), std::max(caja.xMax, q.x),
                    std::max(caja.yMax, q.y)};
        }
        if (sombra.anillos.size() <= anillos) {
            sombra.anillos.resize(anillos + 1);
        }
        sombra.anillos[anillos++].assign(anillo_.begin(), anillo_.end());
    }
    sombra.anillos.resize(anillos);
    const double areaPanel = panel.Area();
    if (!(area > kAreaDespreciable * areaPanel)) {
        return AlcanceSombra::Ninguna;
    }
    if (area >= kAreaCompleta * areaPanel) {
        return AlcanceSombra::Completa;
    }
    sombra.area = area;
    sombra.caja = caja;
    return AlcanceSombra::Parcial;
}

} // namespace modelo
