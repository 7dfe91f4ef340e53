// Numbers typed on a command line: what is taken and what is refused.
#include "modelo/texto/LecturaValores.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace {

TEST(LeerNumeros, SoloElTextoEnteroYFinito) {
    EXPECT_EQ(modelo::LeerEntero("42"), 42);
    EXPECT_EQ(modelo::LeerEntero("-7"), -7);
    EXPECT_EQ(modelo::LeerEntero("4 2"), std::nullopt);
    EXPECT_EQ(modelo::LeerEntero("99999999999"), std::nullopt);
    EXPECT_EQ(modelo::LeerReal("40.4"), 40.4);
    EXPECT_EQ(modelo::LeerReal("1e3"), 1000.0);
    for (const char* malo : {"40,4", "nan", "inf", "1e999", "", "1.2.3", "0x10"}) {
        EXPECT_EQ(modelo::LeerReal(malo), std::nullopt) << malo;
    }
    std::array<int, 2> lados{};
    EXPECT_TRUE(modelo::LeerEnteros("1280x800", 'x', lados));
    EXPECT_EQ(lados, (std::array<int, 2>{1280, 800}));
    EXPECT_FALSE(modelo::LeerEnteros("1280x", 'x', lados));
    EXPECT_FALSE(modelo::LeerEnteros("1280x800x2", 'x', lados));
}

} // namespace
