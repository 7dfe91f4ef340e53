// Picking by ray: the nearest panel from either face, edges inclusive, the hall in the way; and
// each panel's row and place in it, as the layout lays them.
#include "modelo/sombreado/Seleccion.h"

#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace modelo {
void PrintTo(const PuestoEnFila& p, std::ostream* os) {
    *os << "fila " << p.fila << ", número " << p.numero;
}
} // namespace modelo

namespace {

using namespace modelo;
using prueba::PrintTo;

PanelSombreado Panel(const Vector3& ancla, double ancho, double alto) {
    // Level, along +x and +y, facing up.
    PanelSombreado p;
    p.ancho = ancho;
    p.alto = alto;
    p.ejeAncho = {1.0, 0.0, 0.0};
    p.ejeAlto = {0.0, 1.0, 0.0};
    p.normal = {0.0, 0.0, 1.0};
    p.esquinas = {ancla, Vector3{ancla[0] + ancho, ancla[1], ancla[2]},
                  Vector3{ancla[0] + ancho, ancla[1] + alto, ancla[2]},
                  Vector3{ancla[0], ancla[1] + alto, ancla[2]}};
    return p;
}

// Panel 0 at height 1 and panel 1 above it at 3, both over x 0…2, y 0…1; panel 2 at height 1
// over x 5…7 under a roof triangle of the hall at height 2; panel 3 without area, high up.
CGeometriaSombreado Geometria() {
    CGeometriaSombreado g;
    g.paneles = {Panel({0.0, 0.0, 1.0}, 2.0, 1.0), Panel({0.0, 0.0, 3.0}, 2.0, 1.0),
                 Panel({5.0, 0.0, 1.0}, 2.0, 1.0), PanelSombreado{}};
    g.paneles[3].esquinas.fill({1.0, 0.5, 5.0});
    g.numPanelesDerecha = 2;
    g.nave = {{{Vector3{4.0, -2.0, 2.0}, Vector3{9.0, -2.0, 2.0}, Vector3{6.0, 4.0, 2.0}},
               Vector3{0.0, 0.0, 1.0}}};
    return g;
}

struct CasoRayo {
    const char* nombre;
    Vector3 origen;
    Vector3 direccion;
    int panel;
};

class PanelTocadoPorRayo : public ::testing::TestWithParam<CasoRayo> {};

TEST_P(PanelTocadoPorRayo, EsElMasCercanoSinNadaDelante) {
    const CasoRayo& c = GetParam();
    EXPECT_EQ(PanelTocado(Geometria(), c.origen, c.direccion), c.panel);
}

INSTANTIATE_TEST_SUITE_P(
    Seleccion, PanelTocadoPorRayo,
    ::testing::Values(
        CasoRayo{"desde_arriba_el_de_encima", {1.0, 0.5, 10.0}, {0.0, 0.0, -1.0}, 1},
        CasoRayo{"desde_abajo_el_de_debajo_por_su_espalda", {1.0, 0.5, -5.0}, {0.0, 0.0, 1.0}, 0},
        CasoRayo{"entre_los_dos_hacia_arriba", {1.0, 0.5, 2.0}, {0.0, 0.0, 1.0}, 1},
        CasoRayo{"entre_los_dos_hacia_abajo", {1.0, 0.5, 2.0}, {0.0, 0.0, -1.0}, 0},
        CasoRayo{"alejandose_de_todos", {1.0, 0.5, 10.0}, {0.0, 0.0, 1.0}, -1},
        CasoRayo{"por_el_hueco", {3.5, 0.5, 10.0}, {0.0, 0.0, -1.0}, -1},
        CasoRayo{"la_nave_tapa_el_panel", {6.0, 0.5, 10.0}, {0.0, 0.0, -1.0}, -1},
        CasoRayo{"bajo_la_nave_el_panel_primero", {6.0, 0.5, 0.0}, {0.0, 0.0, 1.0}, 2},
        CasoRayo{"en_la_esquina_exacta", {2.0, 1.0, 10.0}, {0.0, 0.0, -1.0}, 1},
        CasoRayo{"apenas_fuera_del_borde", {2.000001, 0.5, 10.0}, {0.0, 0.0, -1.0}, -1},
        CasoRayo{"oblicuo_entra_por_arriba", {-1.0, 0.5, 5.0}, {1.0, 0.0, -1.0}, 1},
        CasoRayo{
            "oblicuo_junto_al_de_encima_da_en_el_de_debajo", {-3.0, 0.5, 5.0}, {1.0, 0.0, -1.0}, 0},
        CasoRayo{"direccion_de_cualquier_largo", {1.0, 0.5, 10.0}, {0.0, 0.0, -7.0}, 1},
        CasoRayo{"paralelo_al_panel", {-1.0, 0.5, 3.0}, {1.0, 0.0, 0.0}, -1},
        CasoRayo{"origen_sobre_el_panel_mira_abajo", {1.0, 0.5, 3.0}, {0.0, 0.0, -1.0}, 0}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The panels of a laid-out roof: straight down onto each panel's centre gives that panel.
TEST(Seleccion, CadaPanelDelTejadoPorDefectoDesdeArriba) {
    CEscenario e(FechaHora{2024, 6, 21, 0, 0, 0}, FechaHora{2024, 6, 21, 12, 0, 0});
    ASSERT_EQ(e.AplicarPaneles(e.Paneles()), ResultadoDistribucion::Correcta);
    const CGeometriaSombreado g = e.GeometriaSombreado();
    ASSERT_GT(g.NumPaneles(), 0);
    for (int i = 0; i < g.NumPaneles(); ++i) {
        const PanelSombreado& p = g.paneles[i];
        const Vector3 centro{0.5 * (p.esquinas[0][0] + p.esquinas[2][0]),
                             0.5 * (p.esquinas[0][1] + p.esquinas[2][1]),
                             0.5 * (p.esquinas[0][2] + p.esquinas[2][2])};
        EXPECT_EQ(PanelTocado(g, {centro[0], centro[1], centro[2] + 100.0}, {0.0, 0.0, -1.0}), i)
            << "panel " << i;
    }
}

// A slope of a 20 m hall 10 m wide at 12°, laid out with the given rows.
struct CasoFilas {
    const char* nombre;
    double orientacion;
    double inicio;
    double separacionFilas;
    int numFilas; // -1: not counted by hand
    int porFila;  // panels of every row; -1: rows of different lengths
};

class FilasDeLaVertiente : public ::testing::TestWithParam<CasoFilas> {
protected:
    CVertiente Distribuida() const {
        const CasoFilas& c = GetParam();
        CVertiente v;
        v.orientacion = c.orientacion;
        v.inicio = c.inicio;
        v.separacionFilas = c.separacionFilas;
        EXPECT_EQ(v.CalcularDistribucion(20.0, 10.0 / (2.0 * std::cos(12.0 * kPi / 180.0))),
                  ResultadoDistribucion::Correcta);
        return v;
    }
    static constexpr double kPi = 3.141592653589793;
};

// Within a row each panel's slot follows the one before it by one slot along the row; the
// first panel of a row does not, and its row is the next one. Rows and places count from 1.
TEST_P(FilasDeLaVertiente, SiguenLosHuecosDeCadaFila) {
    const CasoFilas& c = GetParam();
    const CVertiente v = Distribuida();
    ASSERT_GT(v.numPaneles, 0);
    const double paso = v.anchoPanel + v.separacionPaneles;
    // The rows' direction as laid out: orientation reduced into [0°, 180°).
    const double theta = std::fmod(std::fmod(c.orientacion, 180.0) + 180.0, 180.0) * kPi / 180.0;
    const double dx = paso * std::cos(theta);
    const double dy = paso * std::sin(theta);
    int filas = 0;
    for (int k = 0; k < v.numPaneles; ++k) {
        const std::optional<PuestoEnFila> p = v.LocalizarPanel(k);
        ASSERT_TRUE(p) << "panel " << k;
        // Rows lie S apart: far more than the digits the anchors of rows along the eave lose.
        const bool sigue = k > 0 && std::fabs(v.posicionX[k] - v.posicionX[k - 1] - dx) < 1e-3 &&
                           std::fabs(v.posicionY[k] - v.posicionY[k - 1] - dy) < 1e-3;
        if (sigue) {
            EXPECT_EQ(*p, (PuestoEnFila{filas, v.LocalizarPanel(k - 1)->numero + 1}))
                << "panel " << k;
        } else {
            ++filas;
            EXPECT_EQ(*p, (PuestoEnFila{filas, 1})) << "panel " << k;
        }
        if (c.porFila > 0) {
            EXPECT_EQ(*p, (PuestoEnFila{k / c.porFila + 1, k % c.porFila + 1})) << "panel " << k;
        }
    }
    EXPECT_EQ(filas, v.numFilas);
    if (c.numFilas >= 0) {
        EXPECT_EQ(v.numFilas, c.numFilas);
    }
    EXPECT_FALSE(v.LocalizarPanel(-1));
    EXPECT_FALSE(v.LocalizarPanel(v.numPaneles));
}

INSTANTIATE_TEST_SUITE_P(
    Seleccion, FilasDeLaVertiente,
    ::testing::Values(
        // 27 rows across the slope, 4 panels each (the worked layout of the default slope).
        CasoFilas{"por_defecto_a_traves", 90.0, 0.5, 0.75, 27, 4},
        // Along the eave: 16 slots of 1.2 m in 20 m, rows 0.375 m … 4.875 m from the start.
        CasoFilas{"a_lo_largo_del_alero", 0.0, 0.5, 0.75, 7, 16},
        CasoFilas{"oblicuas_de_largo_distinto", 30.0, 0.2, 0.9, -1, -1},
        CasoFilas{"oblicuas_hacia_el_otro_lado", 135.0, 0.7, 1.1, -1, -1},
        // Turned by a half turn: the same rows, each panel anchored at its far end.
        CasoFilas{"orientacion_negativa", -90.0, 0.5, 0.75, 27, 4}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Seleccion, SinDistribucionNoHayFila) {
    CVertiente v;
    EXPECT_FALSE(v.LocalizarPanel(0));
    // Anchors put by hand, with no layout behind them, have no rows to tell.
    v.posicionX = {0.0, 1.2};
    v.posicionY = {0.0, 0.0};
    v.numPaneles = 2;
    EXPECT_FALSE(v.LocalizarPanel(0));
    // A layout that leaves no panel forgets the rows of the one before.
    ASSERT_EQ(v.CalcularDistribucion(20.0, 5.0), ResultadoDistribucion::Correcta);
    ASSERT_GT(v.numPaneles, 0);
    ASSERT_EQ(v.CalcularDistribucion(20.0, 0.5), ResultadoDistribucion::Correcta);
    EXPECT_EQ(v.numPaneles, 0);
    EXPECT_TRUE(v.inicioFilas.empty());
    EXPECT_FALSE(v.LocalizarPanel(0));
}

// A panel of the shading geometry on its slope, by index and by row: the left slope follows the
// right one in the geometry and counts again from its own first panel.
TEST(Seleccion, UbicarPanelDaSuVertienteFilaYNumero) {
    CEscenario e(FechaHora{2024, 6, 21, 0, 0, 0}, FechaHora{2024, 6, 21, 12, 0, 0});
    ASSERT_EQ(e.AplicarPaneles(e.Paneles()), ResultadoDistribucion::Correcta);
    const CGeometriaSombreado g = e.GeometriaSombreado();
    ASSERT_EQ(g.numPanelesDerecha, 108);
    struct Esperado {
        int panel, vertiente, indice, fila, numero;
    };
    for (const Esperado& x :
         {Esperado{0, 0, 0, 1, 1}, Esperado{5, 0, 5, 2, 2}, Esperado{107, 0, 107, 27, 4},
          Esperado{108, 1, 0, 1, 1}, Esperado{108 + 42, 1, 42, 11, 3}}) {
        const PanelEnTejado p = UbicarPanel(e.vertientes, g, x.panel);
        EXPECT_EQ(p.vertiente, x.vertiente) << "panel " << x.panel;
        EXPECT_EQ(p.indice, x.indice) << "panel " << x.panel;
        EXPECT_EQ(p.puesto, (PuestoEnFila{x.fila, x.numero})) << "panel " << x.panel;
    }
}

} // namespace
