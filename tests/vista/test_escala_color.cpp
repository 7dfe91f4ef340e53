// The panel value scale: its ends and no-data grey, steps apart, lit brighter, and back again.
#include "vista/EscalaColor.h"

#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using prueba::PrintTo;
using vista::ColorDeValor;
using vista::ColorEscala;
using vista::kPasosEscala;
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

} // namespace
