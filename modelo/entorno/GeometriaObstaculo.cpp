// Each kind of obstacle to triangles on its support, and its footprints on the slopes.
#include "modelo/entorno/GeometriaObstaculo.h"

#include "modelo/edificio/Escena.h"
#include "modelo/geometria/Angulos.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace modelo {

namespace {

// One piece of an obstacle and the slope it stands on (-1 the ground).
struct Pieza {
    // Face indices count from this piece's own first vertex; MallaObstaculo shifts them when it
    // joins the pieces.
    CMalla malla;
    int vertiente;
};

// The order of a, b and c decides which side faces out: the callers here give them
// counter-clockwise as seen from outside the body.
void Triangulo(CMalla& m, int a, int b, int c) {
    m.caras.push_back({a, b, c});
}

// Gives back the index of the vertex just added, for Triangulo to use. Equal points are not
// merged, so a crown and its trunk share no vertices.
int Vertice(CMalla& m, const Vector3& p) {
    m.vertices.push_back(p);
    return m.numVertices() - 1;
}

// A prism between a base polygon, counter-clockwise seen from above, and its top, corner for
// corner; without the base, which lies on the support.
void Prisma(CMalla& m, const std::vector<Vector3>& base, const std::vector<Vector3>& techo) {
    // `techo` needs as many corners as `base`, in the same order: the faces below pair corner k of
    // one with corner k of the other by index alone.
    const int n = static_cast<int>(base.size());
    const int b0 = m.numVertices();
    for (const Vector3& p : base) {
        Vertice(m, p);
    }
    const int t0 = m.numVertices();
    for (const Vector3& p : techo) {
        Vertice(m, p);
    }
    // Each side is a quad cut along the diagonal from base corner k to top corner j. The modulo
    // closes the ring: with 4 corners, k = 3 joins corner 3 to corner 0.
    for (int k = 0; k < n; ++k) {
        const int j = (k + 1) % n;
        Triangulo(m, b0 + k, b0 + j, t0 + j);
        Triangulo(m, b0 + k, t0 + j, t0 + k);
    }
    // The top is a fan from its first corner, n − 2 triangles (2 for a box, 22 for a 24-sided
    // cylinder). A fan covers the polygon only when it is convex, as a rectangle and a regular
    // polygon are.
    for (int k = 1; k + 1 < n; ++k) {
        Triangulo(m, t0, t0 + k, t0 + k + 1);
    }
}

// The same with a level top `alto` above the base's highest corner.
void PrismaRecto(CMalla& m, const std::vector<Vector3>& base, double alto) {
    // On a slope the base corners lie at different heights. Measuring from the highest one keeps
    // the top `alto` above the uphill side: with corners at 5 m and 5.5 m and an `alto` of 1 m the
    // top is at 6.5 m, so the downhill wall is 1.5 m tall. The base must have at least one corner.
    double cima = base.front()[2];
    for (const Vector3& p : base) {
        cima = std::max(cima, p[2]);
    }
    std::vector<Vector3> techo = base;
    for (Vector3& p : techo) {
        p[2] = cima + alto;
    }
    Prisma(m, base, techo);
}

// Where the support lies under layout or ground coordinates (x, y).
Vector3 EnSoporte(const CNave& nave, int vertiente, double x, double y) {
    // On the ground x and y are already the hall's own coordinates. On a slope y is measured along
    // the roof, so it has to be converted.
    return vertiente < 0 ? Vector3{x, y, 0.0} : PuntoEnVertiente(nave, vertiente, x, y);
}

// The polygon of `lados` corners on the support around (x, y): a rectangle largo × ancho for
// 4 or a circle of `radio` for more, turned by `giro` radians, counter-clockwise from above.
std::vector<Vector3> Contorno(const CNave& nave, int vertiente, double x, double y, double giro,
                              double largo, double ancho) {
    const double c = std::cos(giro);
    const double s = std::sin(giro);
    std::vector<Vector3> base;
    const double mx = largo / 2.0;
    const double my = ancho / 2.0;
    // The corner order is counter-clockwise, which Prisma needs for its sides to face out. The
    // turn is made in the support's own coordinates before the point is lifted, so on a slope the
    // rectangle keeps its true size along the roof and looks shorter from above. Both slopes map a
    // growing y to a growing y of the hall, so neither one reverses the order.
    for (const auto& [u, v] : {std::pair{-mx, -my}, {mx, -my}, {mx, my}, {-mx, my}}) {
        base.push_back(EnSoporte(nave, vertiente, x + c * u - s * v, y + s * u + c * v));
    }
    return base;
}

std::vector<Vector3> Circulo(const CNave& nave, int vertiente, double x, double y, double giro,
                             double radio) {
    std::vector<Vector3> base;
    // The corners lie on the circle itself, one every 15° from `giro` onwards, so the polygon is
    // inscribed and never reaches beyond `radio`.
    for (int k = 0; k < kSegmentosObstaculo; ++k) {
        const double a = giro + 2.0 * kPi * k / kSegmentosObstaculo;
        base.push_back(
            EnSoporte(nave, vertiente, x + radio * std::cos(a), y + radio * std::sin(a)));
    }
    return base;
}

// The crown over the trunk's top `pie` on the axis through `eje` (x, y of the hall).
void Copa(CMalla& m, const CopaArbol& copa, const Vector3& pie, double giro) {
    const double r = copa.diametro / 2.0;
    const int n = kSegmentosObstaculo;
    // A corner of a level ring around the trunk's axis; `z` is a height in the hall's frame, not
    // one above `pie`.
    const auto enAnillo = [&](double radio, double z, int k) {
        const double a = giro + 2.0 * kPi * k / n;
        return Vector3{pie[0] + radio * std::cos(a), pie[1] + radio * std::sin(a), z};
    };
    if (copa.forma == FormaCopa::Cono) {
        // A cone needs its own centre vertex to close its underside, because the crown is wider or
        // narrower than the trunk it rests on and borrows none of its faces.
        const int centro = Vertice(m, pie);
        const int cima = Vertice(m, {pie[0], pie[1], pie[2] + copa.alto});
        const int b0 = m.numVertices();
        for (int k = 0; k < n; ++k) {
            Vertice(m, enAnillo(r, pie[2], k));
        }
        for (int k = 0; k < n; ++k) {
            const int j = (k + 1) % n;
            Triangulo(m, b0 + k, b0 + j, cima);
            // Corners j and k swap places here, compared with the side above, so that the
            // underside faces down.
            Triangulo(m, centro, b0 + j, b0 + k);
        }
        return;
    }
    const double semieje = copa.alto / 2.0;
    // The centre is half the crown's height above the trunk's top, so the ellipsoid's lowest point
    // just touches it.
    const double zc = pie[2] + semieje;
    const int cima = Vertice(m, {pie[0], pie[1], zc + semieje});
    const int primero = m.numVertices();
    // Only the rings between the poles are made here, 11 for 12 bands; each pole is one vertex.
    // `polar` is measured from the top: i = 6 gives 90°, the full radius at the height of the
    // centre.
    for (int i = 1; i < kBandasCopa; ++i) {
        const double polar = kPi * i / kBandasCopa;
        for (int k = 0; k < n; ++k) {
            Vertice(m, enAnillo(r * std::sin(polar), zc + semieje * std::cos(polar), k));
        }
    }
    const int fondo = Vertice(m, {pie[0], pie[1], zc - semieje});
    // Rings are counted from 1, as in the loop that made them, and k wraps round: k = 24 is corner
    // 0 again, which lets the faces below ask for k + 1 freely.
    const auto anillo = [&](int i, int k) { return primero + (i - 1) * n + (k % n); };
    for (int k = 0; k < n; ++k) {
        // The bands touching the poles are single triangles, those between them quads cut in two:
        // 24 × (1 + 10 × 2 + 1) = 528 faces in all.
        Triangulo(m, cima, anillo(1, k), anillo(1, k + 1));
        for (int i = 1; i + 1 < kBandasCopa; ++i) {
            Triangulo(m, anillo(i, k), anillo(i + 1, k), anillo(i + 1, k + 1));
            Triangulo(m, anillo(i, k), anillo(i + 1, k + 1), anillo(i, k + 1));
        }
        Triangulo(m, fondo, anillo(kBandasCopa - 1, k + 1), anillo(kBandasCopa - 1, k));
    }
}

// The parapet's stretches: along each eave a box on the wall, along each gable one per slope
// following the roof line; each on the slope it borders.
std::vector<Pieza> PiezasPeto(const CObstaculo& o, const CNave& nave) {
    std::vector<Pieza> piezas;
    const double alero = nave.AlturaAlero();
    const double l = nave.largo;
    const double a = nave.ancho;
    const double g = o.grosor;
    // Roof height at a distance y from the wall y = 0, with the ridge in the middle: for a width
    // of 20 m, y = 5 and y = 15 both give the eave's height plus 5 · tan(inclination).
    const auto tejado = [&](double y) {
        const double t = std::tan(GradosARadianes(nave.inclinacionTejado));
        return alero + std::min(y, a - y) * t;
    };
    // Expects x0 < x1 and y0 < y1; the corners then run counter-clockwise, as Prisma needs.
    const auto caja = [&](double x0, double x1, double y0, double y1, bool siguiendo,
                          int vertiente) {
        std::vector<Vector3> base{{x0, y0, 0.0}, {x1, y0, 0.0}, {x1, y1, 0.0}, {x0, y1, 0.0}};
        std::vector<Vector3> techo = base;
        for (std::size_t k = 0; k < base.size(); ++k) {
            // Along an eave the stretch is level at the eave; along a gable it follows the roof.
            const double z = siguiendo ? tejado(base[k][1]) : alero;
            base[k][2] = z;
            techo[k][2] = z + o.alto;
        }
        Pieza p{{}, vertiente};
        Prisma(p.malla, base, techo);
        piezas.push_back(std::move(p));
    };
    if (o.bordes.aleroDerecho) {
        caja(0.0, l, 0.0, g, false, 0);
    }
    if (o.bordes.aleroIzquierdo) {
        caja(0.0, l, a - g, a, false, 1);
    }
    // The far gable's stretch starts at l − g so that its thickness goes inwards: a 40 m hall with
    // a 0.3 m parapet has it from 39.7 to 40.
    for (const auto& [activo, x0] :
         {std::pair{o.bordes.hastialOrigen, 0.0}, std::pair{o.bordes.hastialFinal, l - g}}) {
        if (activo) {
            // A box's top is straight between its two ends, so a gable has to be split at the
            // ridge. A single box from wall to wall would have both ends at eave height and would
            // miss the roof's rise; the split also gives each slope its own footprint.
            caja(x0, x0 + g, 0.0, a / 2.0, true, 0);
            caja(x0, x0 + g, a / 2.0, a, true, 1);
        }
    }
    return piezas;
}

std::vector<Pieza> Piezas(const CObstaculo& o, const CNave& nave) {
    // A parapet is handled apart because it has several pieces, whose slopes come from its edges
    // and not from Vertiente().
    if (o.tipo == TipoObstaculo::Peto) {
        return PiezasPeto(o, nave);
    }
    const int v = o.Vertiente();
    const double giro = GradosARadianes(o.rotacion);
    Pieza p{{}, v};
    CMalla& m = p.malla;
    switch (o.tipo) {
    case TipoObstaculo::Caja:
        PrismaRecto(m, Contorno(nave, v, o.x, o.y, giro, o.largo, o.ancho), o.alto);
        break;
    case TipoObstaculo::Cilindro:
        PrismaRecto(m, Circulo(nave, v, o.x, o.y, giro, o.diametro / 2.0), o.alto);
        break;
    case TipoObstaculo::Arbol: {
        // The trunk must be built before the crown: the last vertex Prisma adds is a corner of the
        // trunk's level top, and its height is where the crown starts.
        const std::vector<Vector3> base = Circulo(nave, v, o.x, o.y, giro, o.diametro / 2.0);
        PrismaRecto(m, base, o.alto);
        const Vector3 eje = EnSoporte(nave, v, o.x, o.y);
        Copa(m, o.copa, {eje[0], eje[1], m.vertices.back()[2]}, giro);
        break;
    }
    case TipoObstaculo::Malla: {
        // A mesh not yet loaded leaves its piece without vertices: MallaObstaculo then gives no
        // triangles and HuellasDe no footprint.
        if (!o.malla) {
            break;
        }
        const double escala = o.unidad == UnidadMalla::Metro        ? 1.0
                              : o.unidad == UnidadMalla::Centimetro ? 0.01
                                                                    : 0.001;
        const double c = std::cos(giro);
        const double s = std::sin(giro);
        // Only the origin is set on the support. The mesh turns about the vertical and is not
        // tilted with the slope, unlike the footprints of Contorno, which lie in the roof's plane.
        const Vector3 origen = EnSoporte(nave, v, o.x, o.y);
        m.vertices.reserve(o.malla->vertices.size());
        for (const Vector3& f : o.malla->vertices) {
            // Y up: the file's −z is our y, its y our z, so that the turn keeps handedness.
            const Vector3 q = o.eje == EjeVerticalMalla::Z
                                  ? Escalar(f, escala)
                                  : Vector3{escala * f[0], -escala * f[2], escala * f[1]};
            m.vertices.push_back({origen[0] + c * q[0] - s * q[1], origen[1] + s * q[0] + c * q[1],
                                  origen[2] + q[2]});
        }
        // The file's indices hold unchanged, since `m` was empty and its vertices went in by the
        // file's order.
        m.caras = o.malla->caras;
        break;
    }
    case TipoObstaculo::Peto:
        break;
    }
    std::vector<Pieza> piezas;
    piezas.push_back(std::move(p));
    return piezas;
}

using Punto2 = std::array<double, 2>;

// Twice the signed area of o, a, b: above 0 for a left turn, below 0 for a right turn, 0 when they
// are in line. From (0,0) to (1,0) to (1,1) it is 1.
double Giro(const Punto2& o, const Punto2& a, const Punto2& b) {
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

// Counter-clockwise, without collinear corners (Andrew's monotone chain).
std::vector<Punto2> EnvolventeConvexa(std::vector<Punto2> p) {
    // Sorting by x and then y puts equal points together for `unique` and gives the sweep its
    // order. Repeats are common: a plumb prism's top corners project onto its base corners, so a
    // box's 8 points become 4.
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3) {
        return p;
    }
    std::vector<Punto2> h(2 * p.size());
    std::size_t k = 0;
    // The lower chain, from left to right: a corner that makes no left turn is taken back, and
    // `<=` drops the collinear ones as well.
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Giro(h[k - 2], h[k - 1], p[i]) <= 0.0) {
            --k;
        }
        h[k++] = p[i];
    }
    // The upper chain returns from right to left. `t` stops it from taking back corners of the
    // lower chain, and it begins at the last point but one because the last is already in.
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Giro(h[k - 2], h[k - 1], p[i - 1]) <= 0.0) {
            --k;
        }
        h[k++] = p[i - 1];
    }
    // The return ends on the starting point, so the last entry is a repeat: a square fills 5
    // places and keeps 4.
    h.resize(k - 1);
    return h;
}

} // namespace

Vector3 PuntoEnVertiente(const CNave& nave, int vertiente, double x, double y) {
    const double p = GradosARadianes(nave.inclinacionTejado);
    const double alero = nave.AlturaAlero();
    if (vertiente == 0) {
        // y runs up the roof from the eave over the wall y = 0: at 30°, y = 10 lies 8.66 m in from
        // the wall and 5 m above the eave.
        return {x, y * std::cos(p), alero + y * std::sin(p)};
    }
    // The left slope's layout runs from the ridge (y = 0) to its eave (y = its width).
    const double s = nave.LongitudVertiente();
    return {x, nave.ancho + (y - s) * std::cos(p), alero - (y - s) * std::sin(p)};
}

std::array<double, 2> SobreVertiente(const CNave& nave, int vertiente, const Vector3& punto) {
    // Undoes the x and y of PuntoEnVertiente and ignores the height, so points on one plumb line
    // share one result. At 60° the cosine is 0.5, and 3 m in from the wall is 6 m up the right
    // slope.
    const double c = std::cos(GradosARadianes(nave.inclinacionTejado));
    if (vertiente == 0) {
        return {punto[0], punto[1] / c};
    }
    return {punto[0], nave.LongitudVertiente() + (punto[1] - nave.ancho) / c};
}

CMalla MallaObstaculo(const CObstaculo& obstaculo, const CNave& nave) {
    CMalla m;
    for (const Pieza& p : Piezas(obstaculo, nave)) {
        // Each piece counts its vertices from 0, so its faces move up by what is already in: after
        // a first box of 8 vertices, index 0 becomes 8.
        const int desde = m.numVertices();
        m.vertices.insert(m.vertices.end(), p.malla.vertices.begin(), p.malla.vertices.end());
        for (const auto& c : p.malla.caras) {
            m.caras.push_back({c[0] + desde, c[1] + desde, c[2] + desde});
        }
    }
    m.normales.resize(m.caras.size());
    m.CalcularNormales();
    m.colorCara.assign(m.caras.size(), kColorObstaculo);
    return m;
}

bool ObstaculoCerrado(const CObstaculo& obstaculo) {
    return obstaculo.tipo != TipoObstaculo::Malla;
}

std::vector<HuellaObstaculo> HuellasEnVertiente(const std::vector<CObstaculo>& obstaculos,
                                                const CNave& nave, int vertiente) {
    std::vector<HuellaObstaculo> huellas;
    for (const CObstaculo& o : obstaculos) {
        // Footprints keep the order of the obstacles, but an obstacle may give none or several, so
        // a footprint's position is not its obstacle's index.
        std::vector<HuellaObstaculo> suyas = HuellasDe(o, nave, vertiente);
        std::move(suyas.begin(), suyas.end(), std::back_inserter(huellas));
    }
    return huellas;
}

std::vector<HuellaObstaculo> HuellasDe(const CObstaculo& o, const CNave& nave, int vertiente) {
    std::vector<HuellaObstaculo> huellas;
    // A parapet cannot be ruled out here, as its stretches may border either slope; they are
    // sorted out one by one below. An obstacle on the ground has slope −1 and takes nothing from a
    // roof.
    if (o.tipo != TipoObstaculo::Peto && o.Vertiente() != vertiente) {
        return huellas;
    }
    // One hull for each piece: a single hull round a whole parapet would cover the roof it
    // encloses.
    for (const Pieza& p : Piezas(o, nave)) {
        if (p.vertiente != vertiente || p.malla.vertices.empty()) {
            continue;
        }
        std::vector<Punto2> puntos;
        puntos.reserve(p.malla.vertices.size());
        // All the vertices count, not just the base, so a tree's footprint includes the spread of
        // its crown.
        for (const Vector3& q : p.malla.vertices) {
            puntos.push_back(SobreVertiente(nave, vertiente, q));
        }
        // The clearance travels beside the polygon, which is not widened by it.
        huellas.push_back({EnvolventeConvexa(std::move(puntos)), o.holgura});
    }
    return huellas;
}

} // namespace modelo
