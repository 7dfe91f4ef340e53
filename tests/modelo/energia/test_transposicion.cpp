// Transposition: each model's parts against hand computations of the published formulas, the
// horizontal plane that must get the DHI back, Perez's bins of clearness and its darkened
// horizon; the extraterrestrial irradiance and the clear sky's three components.
#include "modelo/energia/CieloIneichen.h"
#include "modelo/energia/Transposicion.h"
#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using prueba::PrintTo;

using namespace modelo;

// Each expected value below was worked out by hand (a short script of the formulas as the
// papers print them, independent of this code), to the digits shown.
struct CasoPerez {
    // Doubles as the suffix of the generated test's name, so it must be unique within the suite
    // and hold only letters, digits or underscores.
    const char* nombre;
    // Irradiances in W/m², angles in degrees; the incidence is given on its own, not derived from
    // tilt and zenith, so a row needs no azimuths.
    double dni, dhi, zenit, incidencia, inclinacion;
    double claridad, brillo;
    int intervalo;
    // F1 is the share of the DHI moved from the even dome to the sun's surroundings; F2 scales the
    // horizon band and may be negative.
    double f1, f2;
    double isotropica, circunsolar, horizonte;
};

class Perez : public testing::TestWithParam<CasoPerez> {};

// Checks the sky state first and then the plane's parts, so a failure shows whether the
// coefficients or their projection onto the plane went wrong.
TEST_P(Perez, EstadoDelCieloYPartes) {
    const CasoPerez& c = GetParam();
    const CieloPerez cielo = EstadoCieloPerez(c.dni, c.dhi, c.zenit, 1366.1);
    EXPECT_NEAR(cielo.claridad, c.claridad, 1e-9);
    EXPECT_NEAR(cielo.brillo, c.brillo, 1e-9);
    // The bin picks the row of coefficients, so a clearness on the wrong side of a bound changes
    // F1 and F2 by a jump.
    EXPECT_EQ(cielo.intervalo, c.intervalo);
    EXPECT_NEAR(cielo.f1, c.f1, 1e-9);
    EXPECT_NEAR(cielo.f2, c.f2, 1e-9);
    const DifusaPlano d =
        TransponerPerez({c.dni, c.dhi, c.zenit, c.incidencia, c.inclinacion, 1366.1});
    // The parts are compared more loosely than the coefficients, since they are multiplied by a
    // DHI of up to 200.
    EXPECT_NEAR(d.isotropica, c.isotropica, 1e-7);
    EXPECT_NEAR(d.circunsolar, c.circunsolar, 1e-7);
    EXPECT_NEAR(d.horizonte, c.horizonte, 1e-7);
    // The isotropic radiance is what the dome keeps before the tilt's sky view is applied: 100 ·
    // (1 − 0.5195) = 48.05 in the first case, of which a 30° plane receives 0.9330, or 44.83.
    EXPECT_NEAR(d.radianciaIsotropica, c.dhi * (1.0 - c.f1), 1e-9);
    EXPECT_DOUBLE_EQ(d.Total(), d.isotropica + d.circunsolar + d.horizonte);
}

// Traced for the first row: circumsolar is 100 · 0.5195 · cos 20° / cos 30° = 56.37 and the
// horizon 100 · 0.1711 · sin 30° = 8.56. Two rows fall in bin 3 with F2 of opposite sign, because
// brightness and zenith still move the coefficients inside a bin.
INSTANTIATE_TEST_SUITE_P(
    Transposicion, Perez,
    testing::Values(CasoPerez{"Despejado", 800, 100, 30, 20, 30, 7.959953129837451,
                              0.08447348168975008, 8, 0.5194774775878771, 0.17110330838838714,
                              44.83336169557993, 56.366608903231416, 8.555165419419355},
                    CasoPerez{"MuyDespejado", 850, 60, 20, 10, 35, 14.566011787327758,
                              0.04671839486429826, 8, 0.575456622279658, 0.17928429872197665,
                              23.169268604079416, 36.18507566884514, 6.169994949278866},
                    CasoPerez{"Intermedio", 400, 150, 40, 30, 30, 2.969165397789658,
                              0.1432058642390969, 6, 0.6672240852075716, 0.20923694897589623,
                              46.57262330777079, 113.14611306112769, 15.692771173192215},
                    CasoPerez{"Velado", 100, 150, 50, 30, 60, 1.3940530521598975,
                              0.1705665759743708, 3, 0.22020704015414516, 0.021394458861713987,
                              87.72670798265867, 44.50262139278054, 2.7792217311698124},
                    CasoPerez{"SolBajoVelado", 300, 200, 75, 40, 45, 1.449789805022944,
                              0.5582185592885991, 3, 0.31256411485548763, -0.014759908208359769,
                              117.35264611611736, 185.0234809487104, -2.0873662367644354},
                    // ε a hair over the first bound: bin 2, its horizon darkened.
                    CasoPerez{"JustoSobreElPrimerLimite", 50, 200, 80, 60, 20, 1.065211273239671,
                              0.8178077563650098, 2, 0.4777269239563867, -0.0055163267261777935,
                              101.30492316369543, 275.11197086830424, -0.37733897150370915},
                    // Overcast: ε = 1, F1 clipped to 0, a negative horizon on a wall.
                    CasoPerez{"Cubierto", 0, 80, 60, 70, 90, 1.0, 0.11678751789937776, 1, 0.0,
                              -0.07462964483756995, 40.0, 0.0, -5.970371587005596}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The anisotropy index is 800 / 1366.1 = 0.5856. That share of the DHI follows the beam, 58.56 ·
// cos 20° / cos 30° = 63.54, and the rest is seen as an even dome, 41.44 · 0.9330 = 38.66.
TEST(Transposicion, HayDaviesContraElCalculoAMano) {
    const DifusaPlano d = TransponerHayDavies({800, 100, 30, 20, 30, 1366.1});
    EXPECT_NEAR(d.circunsolar, 63.5422633852572, 1e-9);
    EXPECT_NEAR(d.isotropica, 38.66323772353308, 1e-9);
    EXPECT_EQ(d.horizonte, 0.0);
    EXPECT_NEAR(d.radianciaIsotropica, 100.0 * (1.0 - 800.0 / 1366.1), 1e-9);
}

// At 60° the plane sees (1 + cos 60°) / 2 = 0.75 of the sky, hence 75 of the 100.
TEST(Transposicion, IsotropicoEsLaVistaDelCielo) {
    const DifusaPlano d = TransponerIsotropico({800, 100, 30, 20, 60, 1366.1});
    EXPECT_NEAR(d.isotropica, 75.0, 1e-12);
    EXPECT_EQ(d.circunsolar, 0.0);
    EXPECT_EQ(d.horizonte, 0.0);
    // The radiance stays at the whole DHI: the view share of 0.75 belongs to the part received,
    // not to the sky itself.
    EXPECT_EQ(d.radianciaIsotropica, 100.0);
}

// On the horizontal the incidence is the zenith: every model gives the DHI back while the sun
// stands above their cut-offs (85° for Perez, 89° for Hay–Davies).
struct CasoHorizontal {
    const char* nombre;
    double dni, dhi, zenit;
};

class PlanoHorizontal : public testing::TestWithParam<CasoHorizontal> {};

TEST_P(PlanoHorizontal, RecibeLaDifusaHorizontal) {
    const CasoHorizontal& c = GetParam();
    for (const ModeloTransposicion m :
         {ModeloTransposicion::Isotropico, ModeloTransposicion::HayDavies,
          ModeloTransposicion::Perez}) {
        // The zenith is passed twice, the second time as the incidence. The circumsolar ratio of
        // cosines is then 1, the sky view is 1 and sin 0° removes the horizon, so F1 cancels out
        // of the total.
        const DifusaPlano d = Transponer(m, {c.dni, c.dhi, c.zenit, c.zenit, 0.0, 1366.1});
        EXPECT_NEAR(d.Total(), c.dhi, 1e-9 * c.dhi) << TextoModeloTransposicion(m);
        EXPECT_EQ(d.horizonte, 0.0);
    }
}

// The low sun at 84° sits one degree inside Perez's cut-off, where the ratio divides by a cosine
// of only about 0.10. A row beyond 85° would not meet the premise of this test.
INSTANTIATE_TEST_SUITE_P(Transposicion, PlanoHorizontal,
                         testing::Values(CasoHorizontal{"Despejado", 850, 90, 25},
                                         CasoHorizontal{"Cubierto", 0, 150, 50},
                                         CasoHorizontal{"SolBajo", 200, 60, 84}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Perez's clearness has the DHI as a divisor, so zero needs its own answer. The comparison is
// exact and a NaN would fail it, even with a strong beam of 800.
TEST(Transposicion, SinDifusaNoHayLuzDelCielo) {
    for (const ModeloTransposicion m :
         {ModeloTransposicion::Isotropico, ModeloTransposicion::HayDavies,
          ModeloTransposicion::Perez}) {
        const DifusaPlano d = Transponer(m, {800, 0, 30, 20, 30, 1366.1});
        EXPECT_EQ(d.Total(), 0.0);
    }
}

// Text and parser must stay inverse for each model; a name with different capitals yields no value
// instead of falling back to some model.
TEST(Transposicion, NombresDeLosModelos) {
    for (const ModeloTransposicion m :
         {ModeloTransposicion::Isotropico, ModeloTransposicion::HayDavies,
          ModeloTransposicion::Perez}) {
        EXPECT_EQ(LeerModeloTransposicion(TextoModeloTransposicion(m)), m);
    }
    EXPECT_EQ(LeerModeloTransposicion("Perez"), std::nullopt);
}

// The first day's series adds up to 1.03505, and 1366.1 · 1.03505 = 1413.981805; the same solar
// constant is used throughout these cases.
TEST(Extraterrestre, SerieDeSpencer) {
    // Day 1 near perihelion: b = 0, (R₀/R)² = 1.00011 + 0.034221 + 0.000719.
    EXPECT_NEAR(IrradianciaExtraterrestre(1), 1413.981805, 1e-6);
    // Day 182 near aphelion.
    EXPECT_NEAR(IrradianciaExtraterrestre(182), 1320.537179737736, 1e-9);
}

struct CasoIneichen {
    const char* nombre;
    // Zenith in degrees, extraterrestrial irradiance in W/m², Linke turbidity without unit and
    // site elevation in metres.
    double zenit, extraterrestre, linke, elevacion;
    double ghi, dni, dhi;
};

class Ineichen : public testing::TestWithParam<CasoIneichen> {};

TEST_P(Ineichen, TresComponentesContraElCalculoAMano) {
    const CasoIneichen& c = GetParam();
    const CieloClaro s = CieloIneichenPerez(c.zenit, c.extraterrestre, c.linke, c.elevacion);
    EXPECT_NEAR(s.ghi, c.ghi, 1e-9);
    EXPECT_NEAR(s.dni, c.dni, 1e-9);
    EXPECT_NEAR(s.dhi, c.dhi, 1e-9);
    // Closure: the global must equal the beam on the horizontal plus the diffuse. At 60° that is
    // 664.12 · 0.5 + 115.44 = 447.50, so changing one component alone breaks it even if its
    // expected value is updated.
    EXPECT_NEAR(s.ghi, s.dni * std::cos(c.zenit * 3.141592653589793 / 180.0) + s.dhi, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    CieloClaro, Ineichen,
    testing::Values(CasoIneichen{"NivelDelMar", 30, 1366.1, 3, 0, 898.1455582039032,
                                 917.8610894570393, 103.25453758884589},
                    // The beam limited by the global's share: the second term of DNI.
                    CasoIneichen{"TurbioAMilMetros", 60, 1366.1, 4.5, 1000, 447.49797442507946,
                                 664.1163482447823, 115.43980030268824},
                    CasoIneichen{"MontanaLimpia", 10, 1400, 2, 2500, 1255.752056433481,
                                 1160.667058638679, 112.71813842023471}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The horizon itself, 90°, already counts as no sun. Past it the cosine is negative, and the exact
// zeros keep negative or tiny irradiances from getting through.
TEST(CieloClaro, SinSolNoHayLuz) {
    for (const double zenit : {90.0, 95.0, 180.0}) {
        const CieloClaro s = CieloIneichenPerez(zenit, 1366.1, 3, 0);
        EXPECT_EQ(s.ghi, 0.0);
        EXPECT_EQ(s.dni, 0.0);
        EXPECT_EQ(s.dhi, 0.0);
    }
}

TEST(CieloClaro, TurbidezFueraDeRango) {
    EXPECT_EQ(ErrorDeLinke(kLinkePorDefecto), "");
    // One value below the range, one above, and NaN, for which both range comparisons are false: a
    // check that only asks whether the value is too low or too high would accept it.
    for (const double linke : {0.5, 11.0, std::nan("")}) {
        // Only this fragment of the message is fixed, so the wording around it can change without
        // touching the test.
        EXPECT_NE(ErrorDeLinke(linke).find("turbidez de Linke"), std::string::npos);
    }
}

} // namespace
