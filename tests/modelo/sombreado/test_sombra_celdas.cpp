// The shade of every cell of a panel: each path of the union against a union taken cell by
// cell, the cells against the panel's own fraction, the fast engine's cells against the
// reference's, and a row's shadow on a real roof falling on the lower cells.
#include "modelo/sol/Sol.h"
#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/SombraCeldas.h"
#include "modelo/sombreado/Sombreado.h"
#include "modelo/sombreado/SombreadoGeneral.h"
#include "modelo/sombreado/UnionSombras.h"
#include "tests/comun/EscenariosPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace modelo {
namespace {

// Serves both as a full turn for the random polygons and, over 360, as the step from degrees to
// radians.
constexpr double kDosPi = 6.283185307179586;

// Only the width and height are set, which is what the union and the cell accumulator are given
// here: shadows lie in the panel's own plane, with the origin at its lower corner.
PanelSombreado Rectangulo(double ancho, double alto) {
    PanelSombreado p;
    p.ancho = ancho;
    p.alto = alto;
    return p;
}

PoligonoSombra Sombra(std::vector<Punto2> v) {
    PoligonoSombra s;
    double doble = 0.0;
    // Shoelace sum, with j one corner behind i and starting at the last, so the closing edge
    // counts too. The unit square (0,0), (1,0), (1,1), (0,1) gives 0 + 0 + 1 + 1 = 2, twice its
    // area.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        doble += v[j].x * v[i].y - v[i].x * v[j].y;
    }
    // A negative sum means the corners run clockwise; reversing them leaves every polygon
    // counterclockwise. The sum keeps its sign, hence the absolute value in the area below.
    if (doble < 0.0) {
        std::reverse(v.begin(), v.end());
    }
    s.esquinas.n = static_cast<int>(v.size());
    // The box starts inside out, so the first corner sets all four of its sides.
    s.caja = {1e300, 1e300, -1e300, -1e300};
    for (std::size_t i = 0; i < v.size(); ++i) {
        s.esquinas.v[i] = v[i];
        s.caja = {std::min(s.caja.xMin, v[i].x), std::min(s.caja.yMin, v[i].y),
                  std::max(s.caja.xMax, v[i].x), std::max(s.caja.yMax, v[i].y)};
    }
    s.area = 0.5 * std::fabs(doble);
    return s;
}

// A convex polygon cut to the box [x0, x1] × [y0, y1] and moved to the box's own frame.
std::vector<Punto2> EnCelda(const PoligonoSombra& s, double x0, double y0, double x1, double y1) {
    // Only the first n entries of esquinas.v are corners; the rest must not enter the cut.
    std::vector<Punto2> p(s.esquinas.v.begin(), s.esquinas.v.begin() + s.esquinas.n);
    // One pass against one side of the box. An edge whose ends lie on different sides gives its
    // crossing point, then its end if that is inside. Triangle (0,0), (2,0), (0,2) cut to x <= 1
    // becomes (0,0), (1,0), (1,1), (0,2), its area going from 2 to 1.5. A convex polygon gains at
    // most one corner per pass.
    const auto cortar = [&](auto dentro, auto corte) {
        std::vector<Punto2> q;
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            if (dentro(p[j]) != dentro(p[i])) {
                q.push_back(corte(p[j], p[i]));
            }
            if (dentro(p[i])) {
                q.push_back(p[i]);
            }
        }
        p = q;
    };
    // Called only for edges that cross the line, so b.x and a.x differ and the division holds. The
    // crossing takes x itself rather than an interpolated value, so rounding cannot leave it off
    // the line.
    const auto enX = [](double x) {
        return [x](Punto2 a, Punto2 b) {
            return Punto2{x, a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y)};
        };
    };
    const auto enY = [](double y) {
        return [y](Punto2 a, Punto2 b) {
            return Punto2{a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x), y};
        };
    };
    // Points on the line count as inside, so a shadow that only touches the cell can survive as a
    // polygon without area; the caller drops those.
    cortar([x0](Punto2 q) { return q.x >= x0; }, enX(x0));
    if (!p.empty()) {
        cortar([x1](Punto2 q) { return q.x <= x1; }, enX(x1));
    }
    if (!p.empty()) {
        cortar([y0](Punto2 q) { return q.y >= y0; }, enY(y0));
    }
    if (!p.empty()) {
        cortar([y1](Punto2 q) { return q.y <= y1; }, enY(y1));
    }
    // The union of a cell is taken on a panel of the cell's size, whose origin is the cell's lower
    // corner.
    for (Punto2& q : p) {
        q = {q.x - x0, q.y - y0};
    }
    return p;
}

// Each cell's fraction by the union of the shadows cut to that cell alone, the cell taken as a
// panel of its own.
std::vector<double> CeldaACelda(const std::vector<PoligonoSombra>& sombras,
                                const PanelSombreado& panel, RejillaCeldas rejilla) {
    const double w = panel.ancho / rejilla.aLoAncho, h = panel.alto / rejilla.aLoAlto;
    CUnionSombras u;
    std::vector<double> fracciones;
    // Rows outside, columns inside: cell (columna, fila) lands at fila * aLoAncho + columna, the
    // order in which the accumulator hands out its fractions, so both lists compare index by
    // index.
    for (int fila = 0; fila < rejilla.aLoAlto; ++fila) {
        for (int columna = 0; columna < rejilla.aLoAncho; ++columna) {
            std::vector<PoligonoSombra> partes;
            for (const PoligonoSombra& s : sombras) {
                const std::vector<Punto2> p =
                    EnCelda(s, columna * w, fila * h, (columna + 1) * w, (fila + 1) * h);
                // Fewer than three corners enclose nothing, and slivers left by a shared edge are
                // dropped below, so the union sees only real pieces.
                if (p.size() >= 3) {
                    const PoligonoSombra parte = Sombra(p);
                    if (parte.area > 1e-15) {
                        partes.push_back(parte);
                    }
                }
            }
            // The pointers are taken once partes is complete; taken while it grew, a reallocation
            // would leave them dangling.
            std::vector<const PoligonoSombra*> punteros;
            for (const PoligonoSombra& p : partes) {
                punteros.push_back(&p);
            }
            // No accumulator is passed, so this expected value does not depend on the division
            // into cells that is being tested.
            fracciones.push_back(
                u.AreaSombreada(punteros, Rectangulo(w, h), CUnionSombras::Metodo::Clipper) /
                (w * h));
        }
    }
    return fracciones;
}

// Runs the code under test: a single union over the whole panel fills the cells on its way. The
// panel's fraction from that same call goes out through `fraccion`, so the caller can hold one
// against the other.
std::vector<double> Celdas(const std::vector<PoligonoSombra>& sombras, const PanelSombreado& panel,
                           RejillaCeldas rejilla, CUnionSombras::Metodo metodo, double& fraccion) {
    std::vector<const PoligonoSombra*> punteros;
    for (const PoligonoSombra& s : sombras) {
        punteros.push_back(&s);
    }
    CAreaPorCeldas celdas;
    celdas.Empezar(panel.ancho, panel.alto, rejilla);
    CUnionSombras u;
    fraccion = u.AreaSombreada(punteros, panel, metodo, &celdas) / panel.Area();
    // Fracciones writes through a bare pointer, so the vector must have its full size beforehand.
    std::vector<double> f(static_cast<std::size_t>(rejilla.Celdas()));
    celdas.Fracciones(f.data());
    return f;
}

// `n` regular polygons of random size, place and turn, cut to the panel.
std::vector<PoligonoSombra> SombrasAlAzar(std::mt19937_64& azar, const PanelSombreado& panel, int n,
                                          double radioMaximo) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<PoligonoSombra> sombras;
    for (int k = 0; k < n; ++k) {
        // Each polygon draws four numbers, in this order, whether it is kept or not; changing the
        // draws changes every later shadow of the sequence.
        const double cx = panel.ancho * u(azar), cy = panel.alto * u(azar);
        const double r = 0.05 + radioMaximo * u(azar), giro = kDosPi * u(azar);
        // Triangles, quadrilaterals and pentagons in turn.
        const int lados = 3 + k % 3;
        std::vector<Punto2> v;
        for (int i = 0; i < lados; ++i) {
            const double a = giro + kDosPi * i / lados;
            v.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
        const PoligonoSombra entera = Sombra(v);
        const std::vector<Punto2> dentro = EnCelda(entera, 0.0, 0.0, panel.ancho, panel.alto);
        // What the cut leaves too small is not replaced, so the result may hold fewer than n
        // shadows.
        if (dentro.size() >= 3) {
            const PoligonoSombra s = Sombra(dentro);
            if (s.area > 1e-6) {
                sombras.push_back(s);
            }
        }
    }
    return sombras;
}

TEST(SombraCeldas, UnaSombraSobreUnaCeldaSoloCubreEsaCelda) {
    // A 1 × 1.6 panel of 6 × 10 cells; a shadow exactly over cell (2, 3).
    const PanelSombreado panel = Rectangulo(1.0, 1.6);
    // 1/6 and 1.6/10: the size of one cell.
    const double w = 1.0 / 6.0, h = 0.16;
    double fraccion = 0.0;
    const std::vector<double> f =
        Celdas({Sombra({{2 * w, 3 * h}, {3 * w, 3 * h}, {3 * w, 4 * h}, {2 * w, 4 * h}})}, panel,
               {6, 10}, CUnionSombras::Metodo::Exacta, fraccion);
    ASSERT_EQ(f.size(), 60u);
    for (int k = 0; k < 60; ++k) {
        // Cell (2, 3) is number 3 * 6 + 2 = 20. Its neighbours share an edge with the shadow and
        // must still read zero.
        EXPECT_NEAR(f[k], k == 3 * 6 + 2 ? 1.0 : 0.0, 1e-9) << "cell " << k;
    }
    EXPECT_NEAR(fraccion, 1.0 / 60.0, 1e-12);
}

// Each way the union is taken: few shadows apart or overlapping (inclusion–exclusion), many
// over most of the panel (what they leave lit), deep overlaps (the sweep), and Clipper's.
struct CasoUnion {
    const char* nombre;
    // How many polygons are drawn; fewer may remain after the cut to the panel.
    int sombras;
    // Added to a least radius of 0.05, so 0.3 gives radii from 0.05 to 0.35.
    double radioMaximo;
    CUnionSombras::Metodo metodo;
};

class CeldasDeCadaUnion : public testing::TestWithParam<CasoUnion> {};

TEST_P(CeldasDeCadaUnion, CadaCeldaComoLaUnionTomadaCeldaACelda) {
    const CasoUnion& caso = GetParam();
    // A fixed seed makes a failure repeatable. The generator runs on through the grids and
    // repetitions, so the 48 rounds of a case each get new shadows.
    std::mt19937_64 azar(20240621);
    const PanelSombreado panel = Rectangulo(1.7, 1.0);
    for (const RejillaCeldas rejilla :
         {RejillaCeldas{1, 1}, RejillaCeldas{10, 6}, RejillaCeldas{12, 6}, RejillaCeldas{3, 1}}) {
        for (int repeticion = 0; repeticion < 12; ++repeticion) {
            const std::vector<PoligonoSombra> sombras =
                SombrasAlAzar(azar, panel, caso.sombras, caso.radioMaximo);
            double fraccion = 0.0;
            const std::vector<double> f = Celdas(sombras, panel, rejilla, caso.metodo, fraccion);
            const std::vector<double> esperadas = CeldaACelda(sombras, panel, rejilla);
            ASSERT_EQ(f.size(), esperadas.size());
            double media = 0.0;
            for (std::size_t k = 0; k < f.size(); ++k) {
                EXPECT_NEAR(f[k], esperadas[k], 1e-6)
                    << rejilla.aLoAncho << "×" << rejilla.aLoAlto << " repetición " << repeticion
                    << " celda " << k;
                // The cells are equal in size, so their plain mean must be the fraction of the
                // whole panel.
                media += f[k] / static_cast<double>(f.size());
            }
            EXPECT_NEAR(media, fraccion, 1e-7);
        }
    }
}

// The Exacta cases differ only in the number and size of their shadows, which is what steers the
// union to one path or another.
INSTANTIATE_TEST_SUITE_P(
    SombraCeldas, CeldasDeCadaUnion,
    testing::Values(CasoUnion{"PocasSueltasOSolapadas", 3, 0.3, CUnionSombras::Metodo::Exacta},
                    CasoUnion{"MuchasQueCubrenCasiTodo", 24, 0.6, CUnionSombras::Metodo::Exacta},
                    CasoUnion{"MuchasPequenasSolapadas", 40, 0.25, CUnionSombras::Metodo::Exacta},
                    CasoUnion{"Clipper", 12, 0.4, CUnionSombras::Metodo::Clipper}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Rows on a flat roof, cut into cells as a 60-cell module in portrait on the right slope and in
// landscape on the left.
CEscenario Filas(double separacionFilas) {
    CNave nave;
    nave.largo = 20.0;
    nave.ancho = 12.0;
    nave.alto = 6.0;
    nave.inclinacionTejado = 0.0;
    CVertiente v;
    v.inclinacion = 30.0;
    v.altoPanel = 1.6;
    v.anchoPanel = 1.0;
    v.separacionPaneles = 0.02;
    v.separacionFilas = separacionFilas;
    return prueba::EscenarioCon(nave, v, v);
}

TEST(SombreadoCeldas, LasCeldasSumanLaFraccionDelPanelYSonLasDelMotorDeReferencia) {
    const CEscenario e = Filas(2.2);
    const CGeometriaSombreado g = e.GeometriaSombreado();
    // Both grids have 60 cells, on which the buffer and the loops below rely; a grid of another
    // count needs those changed too.
    const CeldasEscena celdas = CeldasDe(g, {RejillaCeldas{6, 10}, RejillaCeldas{10, 6}});
    CSombreado motor;
    CSombreadoGeneral referencia;
    CAreaPorCeldas acumulador;
    std::vector<double> deReferencia(60);
    int parciales = 0;
    for (const double azimut : {-60.0, -20.0, 0.0, 35.0, 70.0, 150.0}) {
        for (const double elevacion : {6.0, 12.0, 25.0}) {
            const Vector3 s = DireccionHaciaSol(azimut, elevacion);
            std::vector<SombraPanel> sombras;
            CeldasSombreadas f;
            motor.Calcular(g, s, sombras, celdas, f);
            // Panel takes no sun of its own, so the reference must be prepared anew for each one
            // before its panels are asked for.
            referencia.Preparar(s);
            for (int i = 0; i < g.NumPaneles(); ++i) {
                const SombraPanel& p = sombras[static_cast<std::size_t>(i)];
                // A panel without direct light on its face counts as wholly shaded, and its cells
                // must say the same.
                const double esperada = p.estado == EstadoPanel::Iluminado ? p.fraccion : 1.0;
                // One accumulator serves all panels; this restarts it with the size and grid of
                // the next.
                acumulador.Empezar(g.paneles[i].ancho, g.paneles[i].alto, celdas.De(i));
                referencia.Panel(g, i, CUnionSombras::Metodo::Clipper, &acumulador);
                acumulador.Fracciones(deReferencia.data());
                double suma = 0.0;
                for (int c = 0; c < 60; ++c) {
                    const double x = f.Fraccion(i, c);
                    ASSERT_GE(x, 0.0);
                    ASSERT_LE(x, 1.0);
                    EXPECT_NEAR(x, deReferencia[static_cast<std::size_t>(c)], 1e-5)
                        << "panel " << i << " cell " << c << " sun " << azimut << "/" << elevacion;
                    suma += x;
                }
                EXPECT_NEAR(suma / 60.0, esperada, 1e-6)
                    << "panel " << i << " sun " << azimut << "/" << elevacion;
                parciales += esperada > 0.0 && esperada < 1.0 ? 1 : 0;
                // An exact comparison: even a sliver of shade or light makes the panel's cells not
                // uniform.
                EXPECT_EQ(f.Uniforme(i), esperada == 0.0 || esperada == 1.0) << "panel " << i;
            }
        }
    }
    // With every panel wholly lit or wholly shaded, the checks above would pass without testing
    // any division into cells.
    EXPECT_GT(parciales, 0) << "no panel was partly shaded";
}

TEST(SombreadoCeldas, SinSolTodasLasCeldasALaSombra) {
    const CEscenario e = Filas(2.2);
    const CGeometriaSombreado g = e.GeometriaSombreado();
    const CeldasEscena celdas = CeldasDe(g, {RejillaCeldas{6, 10}, RejillaCeldas{6, 10}});
    CSombreado motor;
    std::vector<SombraPanel> sombras;
    CeldasSombreadas f;
    // A sun first, so that what the cells held before is seen to go.
    motor.Calcular(g, DireccionHaciaSol(0.0, 20.0), sombras, celdas, f);
    motor.Calcular(g, DireccionHaciaSol(0.0, -5.0), sombras, celdas, f);
    for (int i = 0; i < g.NumPaneles(); ++i) {
        EXPECT_TRUE(f.Uniforme(i));
        // As the panel is uniform, its first cell speaks for all of them.
        EXPECT_EQ(f.Fraccion(i, 0), 1.0);
    }
}

TEST(SombreadoCeldas, LaSombraDeLaFilaDeDelanteCaeEnLasCeldasDeAbajo) {
    const CEscenario e = Filas(2.0);
    const CGeometriaSombreado g = e.GeometriaSombreado();
    const RejillaCeldas rejilla{6, 10};
    const CeldasEscena celdas = CeldasDe(g, {rejilla, rejilla});
    // The sun low in front of the panels, straight along their facing: the front row's shadow
    // falls along their lower edge.
    const Vector3 n = g.paneles[0].normal;
    const double horizontal = std::hypot(n[0], n[1]);
    // The direction below divides by this length, which would vanish for a panel lying flat.
    ASSERT_GT(horizontal, 0.1);
    const double elevacion = 8.0 * kDosPi / 360.0;
    // A unit vector at 8° of elevation whose horizontal part follows the normal. With no sideways
    // component the shadow does not slide along the row, which would leave lit cells at its end.
    const Vector3 s{std::cos(elevacion) * n[0] / horizontal,
                    std::cos(elevacion) * n[1] / horizontal, std::sin(elevacion)};
    CSombreado motor;
    std::vector<SombraPanel> sombras;
    CeldasSombreadas f;
    motor.Calcular(g, s, sombras, celdas, f);
    int vistos = 0;
    for (int i = 0; i < g.numPanelesDerecha; ++i) {
        const SombraPanel& p = sombras[static_cast<std::size_t>(i)];
        // Leaves out panels that are almost wholly lit or shaded, where there is no clear shadow
        // edge to place.
        if (p.estado != EstadoPanel::Iluminado || p.fraccion <= 0.05 || p.fraccion >= 0.95) {
            continue;
        }
        ++vistos;
        // Mean shade of the k-th row of cells counted from the lower edge; row 3 averages cells 18
        // to 23.
        const auto fila = [&](int k) {
            double suma = 0.0;
            for (int c = 0; c < rejilla.aLoAncho; ++c) {
                suma += f.Fraccion(i, k * rejilla.aLoAncho + c);
            }
            return suma / rejilla.aLoAncho;
        };
        // Wholly shaded at the bottom, never more shaded further up.
        EXPECT_NEAR(fila(0), 1.0, 1e-6) << "panel " << i;
        // The slack of 1e-9 only absorbs rounding between rows that are equally shaded.
        for (int k = 1; k < rejilla.aLoAlto; ++k) {
            EXPECT_LE(fila(k), fila(k - 1) + 1e-9) << "panel " << i << " row " << k;
        }
    }
    // Fails if the filter above skipped every panel, since then nothing was compared.
    EXPECT_GT(vistos, 0);
}

} // namespace
} // namespace modelo
