// Numbers typed on a command line: what is taken and what is refused.
#include "modelo/texto/LecturaValores.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace {

// A number counts only when the whole text is used up, so "4 2" is refused rather than read as 4.
TEST(LeerNumeros, SoloElTextoEnteroYFinito) {
    EXPECT_EQ(modelo::LeerEntero("42"), 42);
    EXPECT_EQ(modelo::LeerEntero("-7"), -7);
    EXPECT_EQ(modelo::LeerEntero("4 2"), std::nullopt);
    // Well formed, but above 2147483647, the top of a 32-bit int.
    EXPECT_EQ(modelo::LeerEntero("99999999999"), std::nullopt);
    // Exact comparison: the reader must round to the same double as the compiler does for the
    // literal.
    EXPECT_EQ(modelo::LeerReal("40.4"), 40.4);
    EXPECT_EQ(modelo::LeerReal("1e3"), 1000.0);
    for (const char* malo : {"40,4", "nan", "inf", "1e999", "", "1.2.3", "0x10"}) {
        EXPECT_EQ(modelo::LeerReal(malo), std::nullopt) << malo;
    }
    std::array<int, 2> lados{};
    // The size of the array sets how many numbers are required, so with two slots both a missing
    // second number and a third one are refused.
    EXPECT_TRUE(modelo::LeerEnteros("1280x800", 'x', lados));
    EXPECT_EQ(lados, (std::array<int, 2>{1280, 800}));
    EXPECT_FALSE(modelo::LeerEnteros("1280x", 'x', lados));
    EXPECT_FALSE(modelo::LeerEnteros("1280x800x2", 'x', lados));
}

// One leading plus is accepted, but it must not hide a second sign: "+-5" is not -5.
TEST(LeerNumeros, UnSoloSignoMas) {
    EXPECT_EQ(modelo::LeerReal("+5"), 5.0);
    EXPECT_EQ(modelo::LeerEntero("+5"), 5);
    for (const char* malo : {"++5", "+-5", "-+5", "+", "+ 5"}) {
        EXPECT_EQ(modelo::LeerReal(malo), std::nullopt) << malo;
        EXPECT_EQ(modelo::LeerEntero(malo), std::nullopt) << malo;
    }
}

// A refusal says what is wrong with the text: a number too small to hold is not "not a number".
struct CasoMotivo {
    const char* nombre;
    const char* texto;
    bool entero;
    // Matched as a substring, so rewording the messages breaks these cases.
    const char* motivo; // part of the reason
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasoMotivo.
void PrintTo(const CasoMotivo& c, std::ostream* os) {
    *os << c.nombre;
}

class MotivoNumero : public testing::TestWithParam<CasoMotivo> {};

TEST_P(MotivoNumero, DiceLaVerdad) {
    const CasoMotivo& c = GetParam();
    const std::string motivo = modelo::MotivoNumeroNoValido(c.texto, c.entero);
    EXPECT_NE(motivo.find(c.motivo), std::string::npos) << motivo;
    // The reader must refuse the same text, so that no reason is tested for a number that would be
    // accepted.
    if (c.entero) {
        EXPECT_EQ(modelo::LeerEntero(c.texto), std::nullopt);
    } else {
        EXPECT_EQ(modelo::LeerReal(c.texto), std::nullopt);
    }
}

// The exponent alone does not decide the reason. 123456e305 is 1.23456e310, above the double limit
// of about 1.8e308, while 0.0000001e-320 is 1e-327, below the smallest subnormal of about
// 4.9e-324. Each nombre becomes part of a test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    LeerNumeros, MotivoNumero,
    testing::Values(
        CasoMotivo{"diminuto", "1e-400", false, "no se distingue de 0"},
        CasoMotivo{"diminuto_negativo", "-1e-400", false, "no se distingue de 0"},
        CasoMotivo{"diminuto_con_ceros", "0.0000001e-320", false, "no se distingue"},
        CasoMotivo{"diminuto_con_mas", "+1e-400", false, "no se distingue de 0"},
        CasoMotivo{"enorme", "1e999", false, "demasiado grande"},
        CasoMotivo{"enorme_sin_exponente",
                   "1000000000000000000000000000000000000000000000000000000000000000000000000000000"
                   "0000000000000000000000000000000000000000000000000000000000000000000000000000000"
                   "0000000000000000000000000000000000000000000000000000000000000000000000000000000"
                   "00000000000000000000000000000000000000000000000000000000000000000000000000",
                   false, "demasiado grande"},
        CasoMotivo{"enorme_de_exponente_pequeno", "123456e305", false, "demasiado grande"},
        CasoMotivo{"enorme_negativo", "-1e999", false, "demasiado grande"},
        CasoMotivo{"exponente_sin_fin", "1e-99999999999999999999", false, "no se distingue de 0"},
        CasoMotivo{"infinito", "inf", false, "infinito o NaN"},
        CasoMotivo{"letras", "abc", false, "no es un número válido."},
        CasoMotivo{"dos_mas", "++5", false, "no es un número válido."},
        CasoMotivo{"vacio", "", false, "no es un número válido."},
        CasoMotivo{"entero_enorme", "99999999999", true, "demasiado grande"},
        CasoMotivo{"entero_con_decimales", "108.0", true, "no es un número válido."}),
    [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
