// The panel value scale: its ends and no-data grey, steps apart, lit brighter, and back again;
// the range it is stretched over, and the decimals its marks need.
#include "vista/EscalaColor.h"

#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

namespace vista {
void PrintTo(const RangoEscala& r, std::ostream* os) {
    *os << r.minimo << " … " << r.maximo;
}
} // namespace vista

namespace {

using prueba::PrintTo;
using vista::ColorDeValor;
using vista::ColorEscala;
using vista::kAmplitudMinima;
using vista::kPasosEscala;
using vista::RangoDeValores;
using vista::RangoEscala;
using vista::ValorDeColor;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::array<std::uint8_t, 3> Ocho(const ColorEscala& c) {
    return {static_cast<std::uint8_t>(std::lround(255.0 * c[0])),
            static_cast<std::uint8_t>(std::lround(255.0 * c[1])),
            static_cast<std::uint8_t>(std::lround(255.0 * c[2]))};
}

double Luminancia(const ColorEscala& c) {
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
}

struct CasoPunto {
    const char* nombre;
    double valor;
    std::array<int, 3> esperado; // eight bits
};

class PuntosDeLaEscala : public ::testing::TestWithParam<CasoPunto> {};

TEST_P(PuntosDeLaEscala, DanSuColor) {
    const CasoPunto& caso = GetParam();
    const std::array<std::uint8_t, 3> c = Ocho(ColorDeValor(caso.valor));
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(c[k], caso.esperado[k], 1) << "canal " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Escala, PuntosDeLaEscala,
                         ::testing::Values(CasoPunto{"iluminado_amarillo", 0.0, {253, 231, 37}},
                                           CasoPunto{"sombra_total_morado", 1.0, {68, 1, 84}},
                                           CasoPunto{"mitad", 0.5, {33, 145, 140}},
                                           CasoPunto{"bajo_cero_como_cero", -0.5, {253, 231, 37}},
                                           CasoPunto{"sobre_uno_como_uno", 7.0, {68, 1, 84}},
                                           CasoPunto{"sin_datos_gris", kNaN, {128, 128, 128}}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Neighbouring steps stay apart in eight bits, and each is darker than the one before: the
// scale reads the same in grey and to any colour vision.
TEST(Escala, SusPasosSeDistinguenYOscurecen) {
    for (int i = 1; i <= kPasosEscala; ++i) {
        const ColorEscala a = ColorDeValor(static_cast<double>(i - 1) / kPasosEscala);
        const ColorEscala b = ColorDeValor(static_cast<double>(i) / kPasosEscala);
        const std::array<std::uint8_t, 3> a8 = Ocho(a);
        const std::array<std::uint8_t, 3> b8 = Ocho(b);
        double d2 = 0.0;
        for (int k = 0; k < 3; ++k) {
            d2 += (a8[k] - b8[k]) * (a8[k] - b8[k]);
        }
        EXPECT_GE(d2, 9.0) << "paso " << i;
        EXPECT_LT(Luminancia(b), Luminancia(a)) << "paso " << i;
    }
}

TEST(Escala, ElGrisSeDistingueDeTodaLaEscala) {
    for (int i = 0; i <= 4 * kPasosEscala; ++i) {
        const std::array<std::uint8_t, 3> c =
            Ocho(ColorDeValor(static_cast<double>(i) / (4 * kPasosEscala)));
        double d2 = 0.0;
        for (int k = 0; k < 3; ++k) {
            d2 += (c[k] - 128.0) * (c[k] - 128.0);
        }
        EXPECT_GE(d2, 40.0 * 40.0) << "valor " << i;
    }
}

// Through eight bits and back, within a small part of one step; grey back to no data.
TEST(Escala, DeColorAValorVuelveAlValor) {
    for (int i = 0; i <= 1000; ++i) {
        const double v = i / 1000.0;
        const std::array<std::uint8_t, 3> c = Ocho(ColorDeValor(v));
        EXPECT_NEAR(ValorDeColor(c[0], c[1], c[2]), v, 0.25 / kPasosEscala) << "valor " << v;
    }
    EXPECT_TRUE(std::isnan(ValorDeColor(128, 128, 128)));
    EXPECT_TRUE(std::isnan(ValorDeColor(120, 131, 126)));
}

struct CasoRango {
    const char* nombre;
    std::vector<double> valores;
    RangoEscala esperado;
};

class RangoDeLosValores : public ::testing::TestWithParam<CasoRango> {};

TEST_P(RangoDeLosValores, VaDelMenorAlMayorYNuncaSeCierra) {
    const CasoRango& caso = GetParam();
    const RangoEscala r = RangoDeValores(caso.valores);
    EXPECT_NEAR(r.minimo, caso.esperado.minimo, 1e-15);
    EXPECT_NEAR(r.maximo, caso.esperado.maximo, 1e-15);
    EXPECT_GE(r.maximo - r.minimo, kAmplitudMinima * (1.0 - 1e-12));
    // Every value lies within the range it gets.
    for (const double v : caso.valores) {
        if (!std::isnan(v)) {
            EXPECT_GE(v, r.minimo);
            EXPECT_LE(v, r.maximo);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Escala, RangoDeLosValores,
    ::testing::Values(CasoRango{"del_menor_al_mayor", {0.07, 0.02, 0.11, 0.05}, {0.02, 0.11}},
                      CasoRango{"todo_el_recorrido", {0.0, 1.0, 0.5}, {0.0, 1.0}},
                      CasoRango{"sin_valores", {}, {0.0, 1.0}},
                      CasoRango{"solo_sin_datos", {kNaN, kNaN}, {0.0, 1.0}},
                      CasoRango{"los_sin_datos_no_cuentan", {kNaN, 0.3, kNaN, 0.6}, {0.3, 0.6}},
                      // Flat values get one percentage point about them.
                      CasoRango{"un_valor", {0.07}, {0.065, 0.075}},
                      CasoRango{"todos_iguales", {0.4, 0.4, 0.4}, {0.395, 0.405}},
                      CasoRango{"casi_iguales", {0.2, 0.204}, {0.197, 0.207}},
                      // Pressed against an end: moved inside 0 … 1.
                      CasoRango{"nada_sombreado", {0.0, 0.0}, {0.0, 0.01}},
                      CasoRango{"todo_sombreado", {1.0, 1.0}, {0.99, 1.0}},
                      CasoRango{"junto_al_cero", {0.002, 0.003}, {0.0, 0.01}},
                      // Separated by just the narrowest width: left as they are.
                      CasoRango{"justo_un_punto", {0.25, 0.26}, {0.25, 0.26}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Stretched over a range, its ends take the colours of the scale's ends, and the way back gives
// the value within a 64th of the range.
TEST(Escala, EstiradaSobreUnRango) {
    const RangoEscala r{0.05, 0.09};
    EXPECT_EQ(vista::ColorDeValor(0.05, r), ColorDeValor(0.0));
    EXPECT_EQ(vista::ColorDeValor(0.09, r), ColorDeValor(1.0));
    EXPECT_EQ(vista::ColorDeValor(0.07, r), ColorDeValor(0.5));
    EXPECT_EQ(vista::ColorDeValor(0.01, r), ColorDeValor(0.0)); // below: clamped
    EXPECT_EQ(vista::ColorDeValor(kNaN, r), vista::kColorSinDatos);
    for (int i = 0; i <= 400; ++i) {
        const double v = 0.05 + 0.04 * i / 400.0;
        const std::array<std::uint8_t, 3> c = Ocho(vista::ColorDeValor(v, r));
        EXPECT_NEAR(ValorDeColor(c[0], c[1], c[2], r), v, 0.04 / kPasosEscala) << "valor " << v;
    }
    EXPECT_TRUE(std::isnan(ValorDeColor(128, 128, 128, r)));
}

struct CasoDecimales {
    const char* nombre;
    RangoEscala rango;
    int decimales;
};

class DecimalesDeLaEscala : public ::testing::TestWithParam<CasoDecimales> {};

// Enough for the five marks (ends and quarters) to read apart, and no more.
TEST_P(DecimalesDeLaEscala, LasMarcasSeDistinguen) {
    const CasoDecimales& caso = GetParam();
    EXPECT_EQ(vista::DecimalesEscala(caso.rango), caso.decimales);
}

INSTANTIATE_TEST_SUITE_P(Escala, DecimalesDeLaEscala,
                         ::testing::Values(CasoDecimales{"de_0_a_100", {0.0, 1.0}, 0},
                                           CasoDecimales{"cuartos_de_10_puntos", {0.2, 0.6}, 0},
                                           CasoDecimales{"de_5_a_9", {0.05, 0.09}, 1},
                                           CasoDecimales{"cuartos_de_un_punto", {0.0, 0.04}, 1},
                                           CasoDecimales{
                                               "el_punto_mas_estrecho", {0.065, 0.075}, 2}),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
