// The light on one panel at one instant: the beam at its angle with its modifier, each part
// shaded its own way (the beam and the circumsolar by the shaded fraction, the isotropic sky by
// the view factor, the horizon by its open band, the ground not at all), and the sun behind the
// far horizon or below the level.
#include "modelo/energia/IrradianciaPlano.h"
#include "modelo/geometria/Angulos.h"
#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using prueba::PrintTo;

using namespace modelo;

// A panel tilted 30° to the south (+x).
PanelPlano PanelAlSur(double inclinacion = 30.0) {
    PanelPlano p;
    const double b = GradosARadianes(inclinacion);
    p.normal = {std::sin(b), 0.0, std::cos(b)};
    p.vision = {(1.0 + std::cos(b)) / 2.0, 1.0};
    return p;
}

CieloInstante Cielo(double azimut, double elevacion) {
    CieloInstante c;
    c.sol = {azimut, elevacion};
    c.dni = 700.0;
    c.dhi = 150.0;
    c.ghi = 700.0 * std::sin(GradosARadianes(elevacion)) + 150.0;
    c.albedo = 0.25;
    return c;
}

void EsperarIguales(const PartesPlano& a, const PartesPlano& b) {
    EXPECT_NEAR(a.haz, b.haz, 1e-9);
    EXPECT_NEAR(a.circunsolar, b.circunsolar, 1e-9);
    EXPECT_NEAR(a.isotropica, b.isotropica, 1e-9);
    EXPECT_NEAR(a.horizonte, b.horizonte, 1e-9);
    EXPECT_NEAR(a.reflejada, b.reflejada, 1e-9);
}

TEST(IrradianciaPlano, UnPanelSoloNoPierdeNada) {
    for (const ModeloTransposicion m :
         {ModeloTransposicion::Isotropico, ModeloTransposicion::HayDavies,
          ModeloTransposicion::Perez}) {
        const IrradianciaPlano i = CalcularIrradianciaPlano(m, {}, Cielo(20, 40), PanelAlSur());
        EsperarIguales(i.conSombra, i.sinSombra);
        EXPECT_GT(i.sinSombra.Total(), 0.0);
    }
}

TEST(IrradianciaPlano, HazYReflejadaContraElCalculoAMano) {
    // The sun at the panel's normal: θ = 0, the whole DNI.
    const IrradianciaPlano normal =
        CalcularIrradianciaPlano(ModeloTransposicion::Perez, {}, Cielo(0, 60), PanelAlSur());
    EXPECT_NEAR(normal.sinSombra.haz, 700.0, 1e-9);
    // The sun 30° off the normal, Martin–Ruiz: 700 · cos 30° · 0.9974657950464362.
    ParametrosIam iam;
    iam.modelo = ModeloIam::MartinRuiz;
    PanelPlano panel = PanelAlSur();
    panel.iamDifusas = {0.9, 0.8};
    const CieloInstante cielo = Cielo(0, 30);
    const IrradianciaPlano i =
        CalcularIrradianciaPlano(ModeloTransposicion::Isotropico, iam, cielo, panel);
    EXPECT_NEAR(i.sinSombra.haz, 700.0 * std::cos(GradosARadianes(30)) * 0.9974657950464362, 1e-9);
    EXPECT_NEAR(i.sinSombra.isotropica, 150.0 * (1 + std::cos(GradosARadianes(30))) / 2 * 0.9,
                1e-9);
    EXPECT_NEAR(i.sinSombra.reflejada,
                cielo.ghi * 0.25 * (1 - std::cos(GradosARadianes(30))) / 2 * 0.8, 1e-9);
}

// One thing in the way at a time, Perez on a sky with all three parts.
struct CasoSombra {
    const char* nombre;
    double fraccion;
    double cielo; // view factor, as a share of the open one
    double banda;
    double horizonteLejano; // degrees
    double elevacionSol;
    // What is left of each part with shading, as a share of the unshaded.
    double hazQueda, isotropicaQueda, horizonteQueda;
};

class SombraDeCadaParte : public testing::TestWithParam<CasoSombra> {};

TEST_P(SombraDeCadaParte, CadaParteConLaSuya) {
    const CasoSombra& c = GetParam();
    PanelPlano panel = PanelAlSur(40.0);
    const double abierta = panel.vision.cielo;
    panel.fraccionSombreada = c.fraccion;
    panel.vision = {abierta * c.cielo, c.banda};
    CieloInstante cielo = Cielo(15, c.elevacionSol);
    cielo.elevacionHorizonte = c.horizonteLejano;
    const IrradianciaPlano i =
        CalcularIrradianciaPlano(ModeloTransposicion::Perez, {}, cielo, panel);
    const PartesPlano& s = i.sinSombra;
    ASSERT_GT(s.haz, 0.0);
    ASSERT_GT(s.circunsolar, 0.0);
    ASSERT_NE(s.horizonte, 0.0);
    EXPECT_NEAR(i.conSombra.haz, s.haz * c.hazQueda, 1e-9);
    EXPECT_NEAR(i.conSombra.circunsolar, s.circunsolar * c.hazQueda, 1e-9);
    EXPECT_NEAR(i.conSombra.isotropica, s.isotropica * c.isotropicaQueda, 1e-9);
    EXPECT_NEAR(i.conSombra.horizonte, s.horizonte * c.horizonteQueda, 1e-9);
    EXPECT_EQ(i.conSombra.reflejada, s.reflejada) << "the ground is not shaded";
}

INSTANTIATE_TEST_SUITE_P(
    IrradianciaPlano, SombraDeCadaParte,
    testing::Values(CasoSombra{"CuartoDelPanelEnSombra", 0.25, 1, 1, 0, 35, 0.75, 1, 1},
                    CasoSombra{"TodoEnSombra", 1.0, 1, 1, 0, 35, 0, 1, 1},
                    CasoSombra{"MitadDelCielo", 0, 0.5, 1, 0, 35, 1, 0.5, 1},
                    CasoSombra{"BandaTapada", 0, 1, 0, 0, 35, 1, 1, 0},
                    CasoSombra{"SolTrasElHorizonteLejano", 0, 1, 1, 40, 35, 0, 1, 1},
                    CasoSombra{"SolJustoEnElHorizonteLejano", 0, 1, 1, 35, 35, 0, 1, 1},
                    CasoSombra{"SolSobreElHorizonteLejano", 0.5, 0.8, 0.3, 20, 35, 0.5, 0.8, 0.3}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(IrradianciaPlano, ConElSolBajoElNivelSoloLaDifusaIsotropica) {
    CieloInstante cielo = Cielo(100, -2);
    cielo.dni = 0.0;
    cielo.dhi = 20.0;
    cielo.ghi = 20.0;
    const IrradianciaPlano i =
        CalcularIrradianciaPlano(ModeloTransposicion::Perez, {}, cielo, PanelAlSur(30));
    EXPECT_EQ(i.sinSombra.haz, 0.0);
    EXPECT_EQ(i.sinSombra.circunsolar, 0.0);
    EXPECT_EQ(i.sinSombra.horizonte, 0.0);
    EXPECT_NEAR(i.sinSombra.isotropica, 20.0 * (1 + std::cos(GradosARadianes(30))) / 2, 1e-12);
}

TEST(IrradianciaPlano, DeEspaldasAlSolSinHaz) {
    const IrradianciaPlano i =
        CalcularIrradianciaPlano(ModeloTransposicion::Perez, {}, Cielo(180, 20), PanelAlSur(30));
    EXPECT_EQ(i.sinSombra.haz, 0.0);
    EXPECT_EQ(i.sinSombra.circunsolar, 0.0);
    EXPECT_GT(i.sinSombra.isotropica, 0.0);
}

} // namespace
