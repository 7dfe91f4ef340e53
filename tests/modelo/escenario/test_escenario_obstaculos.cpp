// The layout that keeps clear of the slopes' edges and of the obstacles on the roof, against a
// layout filtered here on its own, and the scene and arrays that carry the obstacles.
#include "modelo/edificio/Escena.h"
#include "modelo/escenario/Escenario.h"
#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace modelo {
namespace {

using P2 = std::array<double, 2>;

// Twice the signed area of the triangle o, a, b: positive when b lies to the left of the direction
// from o to a, negative to the right, zero when the three are in line. With o = (0, 0), a = (1, 0)
// and b = (0, 1) it gives 1. The callers below use its sign alone.
double Cruz(const P2& o, const P2& a, const P2& b) {
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

// Projects p on the line through a and b and clamps the parameter t to [0, 1], so that past an end
// the distance is to that end. With p = (5, 4), a = (0, 0) and b = (2, 0), t comes to 10 / 4 =
// 2.5, is clamped to 1, and the distance is hypot(3, 4) = 5.
double PuntoSegmento(const P2& p, const P2& a, const P2& b) {
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double l2 = dx * dx + dy * dy;
    // When a and b coincide l2 is 0; taking t = 0 then measures from a instead of dividing by
    // zero.
    const double t =
        l2 > 0 ? std::clamp(((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy);
}

// Whether segments ab and cd cross at a point inside both (not only touch).
bool SeCruzan(const P2& a, const P2& b, const P2& c, const P2& d) {
    // d1 and d2 tell the sides of line ab on which c and d lie, d3 and d4 those of line cd for a
    // and b. Both pairs must have strictly opposite signs, so a zero, from an end resting on the
    // other line or from segments in line, is no crossing.
    const double d1 = Cruz(a, b, c), d2 = Cruz(a, b, d), d3 = Cruz(c, d, a), d4 = Cruz(c, d, b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Strictly inside an axis-aligned rectangle.
bool DentroRect(const P2& p, const P2& lo, const P2& hi) {
    return p[0] > lo[0] && p[0] < hi[0] && p[1] > lo[1] && p[1] < hi[1];
}

// The panel quad (4 corners) against the rectangle [lo, hi] with a clearance: whether it comes
// within it. Overlap: a corner of either strictly inside the other, or edges crossing; otherwise
// the least segment–segment distance.
bool TocaRect(const std::array<P2, 4>& q, const P2& lo, const P2& hi, double holgura) {
    const std::array<P2, 4> r{P2{lo[0], lo[1]}, P2{hi[0], lo[1]}, P2{hi[0], hi[1]},
                              P2{lo[0], hi[1]}};
    // A point is inside when it lies on the same side of the four edges, whichever way round the
    // corners run; this holds because the quad is convex. A zero means that it is on the line of
    // an edge, which is not strictly inside.
    const auto dentroQuad = [&](const P2& p) {
        int signo = 0;
        for (int i = 0; i < 4; ++i) {
            const double c = Cruz(q[i], q[(i + 1) % 4], p);
            if (c == 0.0) {
                return false;
            }
            const int s = c > 0 ? 1 : -1;
            if (signo != 0 && s != signo) {
                return false;
            }
            signo = s;
        }
        return true;
    };
    // The corner tests catch a vent that fits whole within a panel, or a panel within a skylight,
    // where no edges cross. The edge test catches two rectangles laid across each other like a
    // plus sign, where neither has a corner in the other.
    for (int i = 0; i < 4; ++i) {
        if (DentroRect(q[i], lo, hi) || dentroQuad(r[i])) {
            return true;
        }
        for (int j = 0; j < 4; ++j) {
            if (SeCruzan(q[i], q[(i + 1) % 4], r[j], r[(j + 1) % 4])) {
                return true;
            }
        }
    }
    // Between two convex shapes that do not overlap, the least distance is reached at a corner of
    // one of them, so measuring the corners of each against the edges of the other is enough.
    double d = 1e300;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            d = std::min({d, PuntoSegmento(q[i], r[j], r[(j + 1) % 4]),
                          PuntoSegmento(r[j], q[i], q[(i + 1) % 4])});
        }
    }
    // Strict, so a gap equal to the clearance keeps the panel; with a clearance of 0, a panel that
    // just touches the box along an edge stays too.
    return d < holgura;
}

// One run of the comparison. Slope 0 is the right one and 1 the left; the setbacks go to that
// slope alone, and the clearance is given to both boxes.
struct CasoRetranqueo {
    const char* nombre;
    int vertiente;
    double orientacion; // of the rows
    Retranqueos retranqueos;
    double holgura;
};

class DistribucionLibre : public testing::TestWithParam<CasoRetranqueo> {};

// The slots of the plain layout, less those a filter written here leaves out, in order, with
// their rows numbered anew: the scenario must hold exactly those.
TEST_P(DistribucionLibre, DejaFueraLosMismosPanelesQueUnFiltroPropio) {
    const CasoRetranqueo& c = GetParam();
    CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    CNave nave;
    nave.largo = 24.0;
    nave.ancho = 14.0;
    nave.alto = 7.0;
    nave.inclinacionTejado = 12.0;
    ASSERT_EQ(e.AplicarNave(nave), ResultadoDistribucion::Correcta);
    DefinicionPaneles d = e.Paneles();
    d.filas[c.vertiente].orientacion = c.orientacion;
    d.filas[c.vertiente].separacionFilas = 1.1;
    ASSERT_EQ(e.AplicarPaneles(d), ResultadoDistribucion::Correcta);
    // A copy, taken while the slope has neither setbacks nor obstacles. The later calls change
    // e.vertientes, and this is the full layout that the filter starts from.
    const CVertiente llena = e.vertientes[c.vertiente];
    ASSERT_GT(llena.numPaneles, 40);

    // A 2 × 1.5 m skylight and a 1 × 1 m vent, unturned, on the slope.
    struct Caja {
        double x, y, largo, ancho;
    };
    // x and y are the centre, as the filter below reads them: the first box covers x from 7 to 9
    // and y from 2.25 to 3.75, the second x from 16.5 to 17.5 and y from 5 to 6.
    const std::array<Caja, 2> cajas{Caja{8.0, 3.0, 2.0, 1.5}, Caja{17.0, 5.5, 1.0, 1.0}};
    std::vector<CObstaculo> lista;
    for (const Caja& k : cajas) {
        CObstaculo o;
        o.tipo = TipoObstaculo::Caja;
        o.apoyo = c.vertiente == 0 ? ApoyoObstaculo::VertienteDerecha
                                   : ApoyoObstaculo::VertienteIzquierda;
        o.x = k.x;
        o.y = k.y;
        o.largo = k.largo;
        o.ancho = k.ancho;
        o.alto = 0.8;
        o.holgura = c.holgura;
        lista.push_back(o);
    }
    // The other slope keeps setbacks of zero, which lets the end of the test ask that it has lost
    // nothing.
    std::array<Retranqueos, 2> r{};
    r[c.vertiente] = c.retranqueos;
    ASSERT_EQ(e.AplicarRetranqueos(r), ResultadoDistribucion::Correcta);
    ASSERT_EQ(e.AplicarObstaculos(lista), ResultadoDistribucion::Correcta);

    const double largo = nave.largo, ancho = nave.LongitudVertiente();
    const bool derecha = c.vertiente == 0;
    const Retranqueos& t = c.retranqueos;
    // The rectangle the panels may use, x along the hall and y across the slope. On the right
    // slope y starts at the eave, on the left at the ridge, so the two setbacks change ends with
    // the slope.
    const P2 lo{t.hastialOrigen, derecha ? t.alero : t.cumbrera};
    const P2 hi{largo - t.hastialFinal, ancho - (derecha ? t.cumbrera : t.alero)};
    std::vector<P2> esperados;
    std::vector<PuestoEnFila> puestos;
    int porRetranqueo = 0, porObstaculo = 0;
    int fila = 0, numero = 0, ultimaFilaConPanel = -1;
    for (int i = 0; i < llena.numPaneles; ++i) {
        const int f = llena.LocalizarPanel(i)->fila;
        const auto esquinas = RectanguloPanel(llena, llena.posicionX[i], llena.posicionY[i]);
        std::array<P2, 4> q;
        bool fuera = false;
        for (int k = 0; k < 4; ++k) {
            q[k] = {esquinas[k][0], esquinas[k][1]};
            // One corner beyond a limit is enough to drop the panel; a corner exactly on the limit
            // is still within.
            fuera =
                fuera || q[k][0] < lo[0] || q[k][0] > hi[0] || q[k][1] < lo[1] || q[k][1] > hi[1];
        }
        // The limits count only when Alguno() says there is a setback. Without one, a corner that
        // rounding puts a hair past the slope's edge costs no panel.
        if (t.Alguno() && fuera) {
            // The setback is tried first and skips the box test, so a panel that fails both is
            // counted here and not under porObstaculo.
            ++porRetranqueo;
            continue;
        }
        bool tocado = false;
        for (const Caja& k : cajas) {
            tocado = tocado || TocaRect(q, {k.x - k.largo / 2, k.y - k.ancho / 2},
                                        {k.x + k.largo / 2, k.y + k.ancho / 2}, c.holgura);
        }
        if (tocado) {
            ++porObstaculo;
            continue;
        }
        // Rows are numbered from 1 as their first surviving panel appears, so an emptied row
        // leaves no gap: if the second of three rows goes, the third becomes row 2. Panels
        // likewise count from 1 among the survivors of their row. The initial -1 makes the first
        // survivor open a row.
        if (f != ultimaFilaConPanel) {
            ++fila;
            numero = 0;
            ultimaFilaConPanel = f;
        }
        ++numero;
        esperados.push_back({llena.posicionX[i], llena.posicionY[i]});
        puestos.push_back({fila, numero});
    }
    const CVertiente& v = e.vertientes[c.vertiente];
    // Without this the comparison could pass with boxes that take no panel.
    EXPECT_GT(porObstaculo, 0);
    EXPECT_EQ(v.omitidos.porRetranqueo, porRetranqueo);
    EXPECT_EQ(v.omitidos.porObstaculo, porObstaculo);
    ASSERT_EQ(v.numPaneles, static_cast<int>(esperados.size()));
    EXPECT_EQ(v.numFilas, fila);
    for (int i = 0; i < v.numPaneles; ++i) {
        // Exact equality: the survivors must keep the very coordinates of the full layout, not be
        // spread out again over the space left.
        EXPECT_EQ(v.posicionX[i], esperados[i][0]) << i;
        EXPECT_EQ(v.posicionY[i], esperados[i][1]) << i;
        EXPECT_EQ(v.LocalizarPanel(i), puestos[i]) << i;
    }
    // The other slope is as full as ever, and the scene holds exactly the panels left.
    EXPECT_EQ(e.vertientes[1 - c.vertiente].omitidos.Total(), 0);
    const CGeometriaSombreado g = e.GeometriaSombreado();
    EXPECT_EQ(g.NumPaneles(), e.vertientes[0].numPaneles + e.vertientes[1].numPaneles);
}

INSTANTIATE_TEST_SUITE_P(
    Obstaculos, DistribucionLibre,
    testing::Values(CasoRetranqueo{"DerechaSinRetranqueos", 0, 90.0, {}, 0.0},
                    CasoRetranqueo{"DerechaConTodo", 0, 90.0, {0.6, 0.4, 1.0, 0.3}, 0.5},
                    CasoRetranqueo{"IzquierdaConTodo", 1, 90.0, {0.6, 0.4, 1.0, 0.3}, 0.5},
                    CasoRetranqueo{"FilasOblicuas", 0, 30.0, {0.2, 0.9, 0.0, 1.7}, 0.25},
                    CasoRetranqueo{
                        "IzquierdaOblicuaSinHolgura", 1, 150.0, {0.5, 0.0, 0.5, 0.0}, 0.0}),
    [](const testing::TestParamInfo<CasoRetranqueo>& i) { return i.param.nombre; });

TEST(DistribucionLibre, SinRetranqueosNiObstaculosEsLaDeSiempre) {
    CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    ASSERT_EQ(e.AplicarPaneles(e.Paneles()), ResultadoDistribucion::Correcta);
    CObstaculo suelo;
    suelo.x = -20.0; // on the ground: takes nothing from the layout
    ASSERT_EQ(e.AplicarObstaculos({suelo}), ResultadoDistribucion::Correcta);
    for (int i = 0; i < 2; ++i) {
        // The copy is laid out again from the hall's measures alone, with no obstacle footprints
        // passed, and must land on the same positions and row starts.
        CVertiente v = e.vertientes[i];
        ASSERT_EQ(v.CalcularDistribucion(e.nave.largo, e.nave.LongitudVertiente()),
                  ResultadoDistribucion::Correcta);
        EXPECT_EQ(v.posicionX, e.vertientes[i].posicionX);
        EXPECT_EQ(v.posicionY, e.vertientes[i].posicionY);
        EXPECT_EQ(v.inicioFilas, e.vertientes[i].inicioFilas);
        EXPECT_EQ(e.vertientes[i].omitidos, PanelesOmitidos{});
    }
}

TEST(DistribucionLibre, UnaVertienteVaciadaPorUnObstaculoVuelveASuQuitarlo) {
    CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    ASSERT_EQ(e.AplicarPaneles(e.Paneles()), ResultadoDistribucion::Correcta);
    const int antes = e.vertientes[0].numPaneles;
    CObstaculo losa;
    losa.apoyo = ApoyoObstaculo::VertienteDerecha;
    losa.x = e.nave.largo / 2;
    losa.y = e.nave.LongitudVertiente() / 2;
    // Centred on the slope and twice its size each way, the slab runs half a slope past every
    // edge, so no panel can escape it.
    losa.largo = 2 * e.nave.largo;
    losa.ancho = 2 * e.nave.LongitudVertiente();
    losa.alto = 0.1;
    ASSERT_EQ(e.AplicarObstaculos({losa}), ResultadoDistribucion::Correcta);
    EXPECT_EQ(e.vertientes[0].numPaneles, 0);
    EXPECT_EQ(e.vertientes[0].omitidos.porObstaculo, antes);
    // A slope left with no panels must still be laid out when the list changes, or taking the slab
    // away would not bring them back.
    ASSERT_EQ(e.AplicarObstaculos({}), ResultadoDistribucion::Correcta);
    EXPECT_EQ(e.vertientes[0].numPaneles, antes);
}

TEST(DistribucionLibre, UnObstaculoImposibleNoCambiaNada) {
    CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    ASSERT_EQ(e.AplicarPaneles(e.Paneles()), ResultadoDistribucion::Correcta);
    const auto antes = prueba::Instantanea(e);
    CObstaculo malo;
    malo.alto = -1.0;
    // The valid obstacle goes first, so that a list applied one by one up to the bad entry would
    // show in the snapshot.
    EXPECT_EQ(e.AplicarObstaculos({CObstaculo{}, malo}), ResultadoDistribucion::ValorImposible);
    Retranqueos negativo;
    negativo.alero = -0.1;
    EXPECT_EQ(e.AplicarRetranqueos({negativo, Retranqueos{}}),
              ResultadoDistribucion::ValorImposible);
    EXPECT_EQ(prueba::DiferenciaEscenario(antes, prueba::Instantanea(e)), "");
    EXPECT_TRUE(e.obstaculos.empty());
}

TEST(EscenaObstaculos, UnCuerpoPorObstaculoYLosPanelesAlFinalDeLosArrays) {
    CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    ASSERT_EQ(e.AplicarPaneles(e.Paneles()), ResultadoDistribucion::Correcta);
    const int triangulosSin = e.buffers.numTriangulos();
    CObstaculo caja;
    caja.x = -5.0;
    CObstaculo silo;
    silo.tipo = TipoObstaculo::Cilindro;
    silo.x = 30.0;
    ASSERT_EQ(e.AplicarObstaculos({caja, silo}), ResultadoDistribucion::Correcta);
    ASSERT_EQ(e.escena->numObstaculos(), 2);
    EXPECT_EQ(e.escena->numCuerpos(), kPrimerObstaculo + 2);
    EXPECT_EQ(e.escena->padreCuerpo[kPrimerObstaculo], kCuerpoNave);
    const int n = e.vertientes[0].numPaneles + e.vertientes[1].numPaneles;
    // The box gives 10 triangles and the cylinder 3 × 24 − 2 = 70, 80 in all.
    const int obstaculos = 10 + 3 * 24 - 2;
    EXPECT_EQ(e.buffers.numTriangulos(), triangulosSin + obstaculos);
    // Where each obstacle's triangles start, with the end of the last one added: the box has 14 to
    // 23, the cylinder 24 to 93, and 94 is the closing entry.
    EXPECT_EQ(e.buffers.trianguloObstaculo, (std::vector<int>{14, 24, 14 + obstaculos}));
    // The panels' two triangles each close the arrays, in the panels' colour.
    const int primerPanel = e.buffers.numTriangulos() - 2 * n;
    EXPECT_EQ(primerPanel, 14 + obstaculos);
    const Color& panel = e.escena->colores[kColorPanel];
    const Color& obstaculo = e.escena->colores[kColorObstaculo];
    for (int c = 0; c < 3; ++c) {
        // Colours take 9 values per triangle, three components for each of three vertices, so 9 ×
        // 14 = 126 is where the box's first colour begins.
        EXPECT_EQ(e.buffers.bufferColores[9 * primerPanel + c], panel[c]);
        EXPECT_EQ(e.buffers.bufferColores[9 * 14 + c], obstaculo[c]);
    }
    const CGeometriaSombreado g = e.GeometriaSombreado();
    EXPECT_EQ(static_cast<int>(g.obstaculos.size()), obstaculos); // closed: once each
}

} // namespace
} // namespace modelo
