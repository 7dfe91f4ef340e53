// Picking at the edges of a panel turned and tilted in space, wider than high, so that its width
// and its height cannot stand in for each other: just inside each edge it is hit, just outside
// not, from either face.
#include "modelo/sombreado/Seleccion.h"

#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

using namespace modelo;
using prueba::PrintTo;

constexpr double kAncho = 3.0;
constexpr double kAlto = 1.0;

Vector3 Eje(double x, double y, double z) {
    return {x, y, z};
}

// Along the row turned 30° from +x; up a tilt of 40°.
CGeometriaSombreado Inclinado() {
    const double g = std::numbers::pi / 180.0;
    const Vector3 ancho = Eje(std::cos(30 * g), std::sin(30 * g), 0.0);
    const Vector3 alto = Eje(-std::sin(30 * g) * std::cos(40 * g),
                             std::cos(30 * g) * std::cos(40 * g), std::sin(40 * g));
    PanelSombreado p;
    p.ancho = kAncho;
    p.alto = kAlto;
    p.ejeAncho = ancho;
    p.ejeAlto = alto;
    p.normal = ProductoVectorial(ancho, alto);
    const Vector3 ancla{2.0, -1.0, 4.0};
    p.esquinas = {ancla, SumaEscalada(ancla, ancho, kAncho),
                  SumaEscalada(SumaEscalada(ancla, ancho, kAncho), alto, kAlto),
                  SumaEscalada(ancla, alto, kAlto)};
    CGeometriaSombreado geometria;
    geometria.paneles = {p};
    geometria.numPanelesDerecha = 1;
    return geometria;
}

struct CasoBorde {
    const char* nombre;
    double a; // along the width, metres from the anchor
    double b; // up the height
    bool tocado;
};

class BordesDelPanel : public testing::TestWithParam<CasoBorde> {};

TEST_P(BordesDelPanel, DentroSiFueraNo) {
    const auto& c = GetParam();
    const CGeometriaSombreado g = Inclinado();
    const PanelSombreado& p = g.paneles[0];
    const Vector3 punto =
        SumaEscalada(SumaEscalada(p.esquinas[0], p.ejeAncho, c.a), p.ejeAlto, c.b);
    const int esperado = c.tocado ? 0 : -1;
    // Straight at its face, at its back, and slanting in from the side.
    EXPECT_EQ(PanelTocado(g, SumaEscalada(punto, p.normal, 5.0), Escalar(p.normal, -1.0)),
              esperado);
    EXPECT_EQ(PanelTocado(g, SumaEscalada(punto, p.normal, -5.0), p.normal), esperado);
    const Vector3 oblicuo = Suma(Escalar(p.normal, -1.0), Escalar(p.ejeAncho, 0.5));
    EXPECT_EQ(PanelTocado(g, SumaEscalada(punto, oblicuo, -4.0), oblicuo), esperado);
}

constexpr double kFuera = 1e-6;

INSTANTIATE_TEST_SUITE_P(
    Seleccion, BordesDelPanel,
    testing::Values(CasoBorde{"Centro", 1.5, 0.5, true},
                    CasoBorde{"JuntoALaEsquinaDeAbajo", kFuera, kFuera, true},
                    CasoBorde{"EsquinaOpuesta", kAncho - kFuera, kAlto - kFuera, true},
                    CasoBorde{"JustoBajoElBordeDeArriba", 2.5, kAlto - kFuera, true},
                    CasoBorde{"JustoSobreElBordeDeArriba", 2.5, kAlto + kFuera, false},
                    // Above the top edge but within the width's measure.
                    CasoBorde{"SobreElBordeDeArribaDentroDelAncho", 1.5, 2.0, false},
                    CasoBorde{"JustoBajoElBordeDeAbajo", 1.5, -kFuera, false},
                    CasoBorde{"JustoAntesDelLadoIzquierdo", -kFuera, 0.5, false},
                    CasoBorde{"JustoDentroDelLadoDerecho", kAncho - kFuera, 0.5, true},
                    CasoBorde{"JustoTrasElLadoDerecho", kAncho + kFuera, 0.5, false},
                    CasoBorde{"FueraEnDiagonal", kAncho + 0.1, kAlto + 0.1, false}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Of two panels one behind the other, the nearer one along the ray, whichever is listed first.
TEST(Seleccion, ElMasCercanoSeaCualSeaSuOrden) {
    CGeometriaSombreado g = Inclinado();
    PanelSombreado detras = g.paneles[0];
    for (Vector3& c : detras.esquinas) {
        c = SumaEscalada(c, detras.normal, -2.0);
    }
    const PanelSombreado delante = g.paneles[0];
    const Vector3 centro = SumaEscalada(SumaEscalada(delante.esquinas[0], delante.ejeAncho, 1.5),
                                        delante.ejeAlto, 0.5);
    const Vector3 desde = SumaEscalada(centro, delante.normal, 3.0);
    const Vector3 hacia = Escalar(delante.normal, -1.0);
    g.paneles = {delante, detras};
    g.numPanelesDerecha = 2;
    EXPECT_EQ(PanelTocado(g, desde, hacia), 0);
    g.paneles = {detras, delante};
    EXPECT_EQ(PanelTocado(g, desde, hacia), 1);
    // From behind both, the other one.
    EXPECT_EQ(PanelTocado(g, SumaEscalada(centro, delante.normal, -5.0), delante.normal), 0);
}

} // namespace
