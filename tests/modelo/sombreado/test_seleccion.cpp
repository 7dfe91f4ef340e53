// Picking by ray: the nearest panel from either face, edges inclusive, the hall in the way.
#include "modelo/sombreado/Seleccion.h"

#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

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

} // namespace
