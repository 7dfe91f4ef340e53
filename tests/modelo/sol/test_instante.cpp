// UTC instants: civil dates to seconds and back, across eras, and Julian days.
#include "modelo/sol/Instante.h"

#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using prueba::PrintTo;

using modelo::FechaHora;

struct CasoInstante {
    const char* nombre;
    FechaHora utc;
    long long segundos; // from `date -u -d ... +%s`
    double diaJuliano;
};

class Instante : public testing::TestWithParam<CasoInstante> {};

TEST_P(Instante, IdaYVuelta) {
    const auto& c = GetParam();
    const modelo::InstanteUtc i = modelo::InstanteDeFechaUtc(c.utc);
    EXPECT_EQ(i.segundos, c.segundos);
    EXPECT_EQ(modelo::FechaUtcDeInstante(i), c.utc);
    EXPECT_NEAR(modelo::DiaJuliano(i), c.diaJuliano, 1e-8);
}

INSTANTIATE_TEST_SUITE_P(
    Instante, Instante,
    testing::Values(
        CasoInstante{"Epoca", {1970, 1, 1, 0, 0, 0}, 0, 2440587.5},
        CasoInstante{"J2000", {2000, 1, 1, 12, 0, 0}, 946728000, 2451545.0},
        CasoInstante{"AntesDeLaEpoca", {1969, 12, 31, 23, 59, 59}, -1, 2440587.5 - 1.0 / 86400},
        CasoInstante{"Bisiesto2024", {2024, 2, 29, 6, 30, 15}, 1709188215, 2460369.771006944},
        CasoInstante{"Anio1600", {1600, 3, 1, 0, 0, 0}, -11670912000, 2305507.5},
        CasoInstante{"Anio2100", {2100, 3, 1, 0, 0, 0}, 4107542400, 2488128.5},
        // Meeus' example 7.a: 1957 October 4.81 is JD 2436116.31.
        CasoInstante{"Sputnik", {1957, 10, 4, 19, 26, 24}, -386310816, 2436116.31}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Instante, CamposFueraDeRangoSeArrastran) {
    // Hour 24 is the next day's midnight; day 0 is the last of the month before; month 13
    // is January of the next year.
    EXPECT_EQ(modelo::InstanteDeFechaUtc({2023, 12, 31, 24, 0, 0}),
              modelo::InstanteDeFechaUtc({2024, 1, 1, 0, 0, 0}));
    EXPECT_EQ(modelo::InstanteDeFechaUtc({2024, 3, 0, 0, 0, 0}),
              modelo::InstanteDeFechaUtc({2024, 2, 29, 0, 0, 0}));
    EXPECT_EQ(modelo::InstanteDeFechaUtc({2023, 13, 1, 0, 0, 0}),
              modelo::InstanteDeFechaUtc({2024, 1, 1, 0, 0, 0}));
    EXPECT_EQ(modelo::InstanteDeFechaUtc({2024, 1, 1, 0, -30, 0}),
              modelo::InstanteDeFechaUtc({2023, 12, 31, 23, 30, 0}));
}

} // namespace
