// The sky mask of a point: a wall south of a level panel hides the sun below the angle of its
// top edge, the sky behind a tilted panel's face is told apart, the panel itself hides nothing.
#include "modelo/sombreado/MascaraSombras.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace modelo;

PanelSombreado Panel(const Vector3& ancla) {
    // Level, 1 m × 1 m, facing up.
    PanelSombreado p;
    p.ancho = 1.0;
    p.alto = 1.0;
    p.ejeAncho = {1.0, 0.0, 0.0};
    p.ejeAlto = {0.0, 1.0, 0.0};
    p.normal = {0.0, 0.0, 1.0};
    p.esquinas = {ancla, Vector3{ancla[0] + 1.0, ancla[1], ancla[2]},
                  Vector3{ancla[0] + 1.0, ancla[1] + 1.0, ancla[2]},
                  Vector3{ancla[0], ancla[1] + 1.0, ancla[2]}};
    return p;
}

// Panel 0 over x 0…1, y 0…1 at the ground; a wall 2 m high in the plane x = 2 (south of it:
// x runs south), 100 m wide.
CGeometriaSombreado ConMuro() {
    CGeometriaSombreado g;
    g.paneles = {Panel({0.0, 0.0, 0.0})};
    g.numPanelesDerecha = 1;
    const Vector3 a{2.0, -50.0, 0.0}, b{2.0, 50.0, 0.0}, c{2.0, 50.0, 2.0}, d{2.0, -50.0, 2.0};
    g.nave = {{{a, b, c}, Vector3{-1.0, 0.0, 0.0}}, {{a, c, d}, Vector3{-1.0, 0.0, 0.0}}};
    return g;
}

int Columna(const MascaraSombras& m, double azimut) {
    return static_cast<int>(std::floor((azimut + 180.0) / m.pasoAzimut));
}

TEST(MascaraSombras, UnMuroAlSurTapaElSolPorDebajoDeSuBorde) {
    const CGeometriaSombreado g = ConMuro();
    const MascaraSombras m = CalcularMascaraSombras(g, {0.5, 0.5, 0.0}, {0.0, 0.0, 1.0}, 0);
    ASSERT_EQ(m.columnas, 72);
    ASSERT_EQ(m.filas, 18);
    // Towards due south the wall's edge stands atan(2 / 1.5) = 53.1° high.
    const int sur = Columna(m, 2.5);
    const double borde = std::atan2(2.0, 1.5 / std::cos(2.5 * M_PI / 180.0)) * 180.0 / M_PI;
    for (int f = 0; f < m.filas; ++f) {
        EXPECT_EQ(m.En(sur, f), m.Elevacion(f) < borde ? CeldaMascara::Tapada : CeldaMascara::Libre)
            << "elevación " << m.Elevacion(f);
        // Northwards nothing stands in the way.
        EXPECT_EQ(m.En(Columna(m, 177.5), f), CeldaMascara::Libre);
    }
}

TEST(MascaraSombras, LoQueQuedaDetrasDeLaCaraSeDistingue) {
    CGeometriaSombreado g;
    g.paneles = {Panel({0.0, 0.0, 0.0})};
    g.numPanelesDerecha = 1;
    // Tilted 30° towards the south.
    const Vector3 normal{0.5, 0.0, std::sqrt(3.0) / 2.0};
    const MascaraSombras m = CalcularMascaraSombras(g, {0.5, 0.5, 0.0}, normal, 0, 10.0, 10.0);
    const int norte = Columna(m, 175.0);
    for (int f = 0; f < m.filas; ++f) {
        // Northwards the face turns its back below its tilt, 30°.
        EXPECT_EQ(m.En(norte, f),
                  m.Elevacion(f) < 30.0 ? CeldaMascara::DeEspaldas : CeldaMascara::Libre)
            << "elevación " << m.Elevacion(f);
    }
}

TEST(MascaraSombras, OtroPanelEncimaTapaYElPropioNo) {
    CGeometriaSombreado g;
    g.paneles = {Panel({0.0, 0.0, 0.0}), Panel({0.0, 0.0, 3.0})};
    g.numPanelesDerecha = 2;
    const MascaraSombras propio = CalcularMascaraSombras(g, {0.5, 0.5, 0.0}, {0, 0, 1}, 0);
    const MascaraSombras sinEse = CalcularMascaraSombras(g, {0.5, 0.5, 0.0}, {0, 0, 1}, 1);
    const int alto = propio.filas - 1; // 87.5°: straight into the panel above
    EXPECT_EQ(propio.En(0, alto), CeldaMascara::Tapada);
    for (const CeldaMascara c : sinEse.celdas) {
        EXPECT_EQ(c, CeldaMascara::Libre);
    }
}

TEST(MascaraSombras, ElPanelCentralEsElMasCercanoAlCentroDeTodos) {
    CGeometriaSombreado g;
    g.paneles = {Panel({0.0, 0.0, 0.0}), Panel({5.0, 0.0, 0.0}), Panel({2.0, 0.0, 0.0}),
                 Panel({1.2, 0.0, 4.0})};
    EXPECT_EQ(PanelCentral(g), 2);
    EXPECT_EQ(PanelCentral(CGeometriaSombreado{}), -1);
}

} // namespace
