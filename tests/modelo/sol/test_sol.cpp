// Sun position: day of the year, and azimuth and elevation against independently worked values.
#include "modelo/sol/FechaHora.h"

#include "modelo/sol/Sol.h"
#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace {

using prueba::PrintTo;

using modelo::PosicionSol;

struct CasoDia {
    const char* nombre;
    int anio;
    int mes;
    int dia;
    int esperado;
};

class DiaDelAnio : public testing::TestWithParam<CasoDia> {};

TEST_P(DiaDelAnio, Calendario) {
    const auto& c = GetParam();
    EXPECT_EQ(modelo::DiaDelAnio(c.anio, c.mes, c.dia), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Sol, DiaDelAnio,
    testing::Values(
        CasoDia{"UnoDeEnero", 2009, 1, 1, 1}, CasoDia{"UnoDeFebrero", 2009, 2, 1, 32},
        CasoDia{"VeintinueveDeFebreroBisiesto", 2008, 2, 29, 60},
        CasoDia{"UnoDeMarzo", 2009, 3, 1, 60}, CasoDia{"UnoDeMarzoBisiesto", 2008, 3, 1, 61},
        CasoDia{"VeintiunoDeJunio2009", 2009, 6, 21, 172},
        CasoDia{"TreintaYUnoDeDiciembre", 2009, 12, 31, 365},
        CasoDia{"TreintaYUnoDeDiciembreBisiesto", 2024, 12, 31, 366},
        // Gregorian centuries: 2000 is leap, 1900 and 2100 are not.
        CasoDia{"Anio2000Bisiesto", 2000, 3, 1, 61}, CasoDia{"Anio1900NoBisiesto", 1900, 3, 1, 60},
        CasoDia{"Anio2100NoBisiesto", 2100, 12, 31, 365},
        // Out-of-range months are taken as January or December.
        CasoDia{"MesCeroEsEnero", 2009, 0, 5, 5}, CasoDia{"MesNegativoEsEnero", 2008, -7, 5, 5},
        CasoDia{"Mes13EsDiciembre", 2009, 13, 31, 365},
        CasoDia{"Mes13BisiestoEsDiciembre", 2008, 13, 31, 366}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Sol, FechaHoraDaDiaYHoraDecimal) {
    const modelo::FechaHora f{2009, 6, 21, 9, 30, 36};
    EXPECT_EQ(f.DiaDelAnio(), 172);
    EXPECT_DOUBLE_EQ(f.HoraDecimal(), 9.51);
}

struct CasoSol {
    const char* nombre;
    double latitud;
    double dia;
    double hora;
    double azimut;
    double elevacion;
    double toleranciaAzimut;
};

class PosicionSolar : public testing::TestWithParam<CasoSol> {};

// Expected values come from a separate evaluation of the textbook formulas in Python (same
// constants, full double precision); they agree with the three decimals quoted for the model.
TEST_P(PosicionSolar, AzimutYElevacion) {
    const auto& c = GetParam();
    const auto r = PosicionSol(c.latitud, c.dia, c.hora);
    EXPECT_NEAR(r.elevacion, c.elevacion, 1e-9);
    EXPECT_NEAR(r.azimut, c.azimut, c.toleranciaAzimut);
}

INSTANTIATE_TEST_SUITE_P(
    Sol, PosicionSolar,
    testing::Values(
        CasoSol{"JunioTarde", 40.4, 172, 15, 79.74283627247539, 48.75791205930923, 1e-9},
        CasoSol{"JunioManana", 40.4, 172, 9.5, -73.1948904715497, 54.31009617128577, 1e-9},
        // Equinox: declination 0, sunrise due east and sunset due west, on the horizon.
        CasoSol{"EquinoccioAlAlba", 40.4, 81, 6, -90, 0, 1e-12},
        CasoSol{"EquinoccioAlOcaso", 40.4, 81, 18, 90, 0, 1e-12},
        // Noon: 90° − |latitude − declination|, the sun due south.
        CasoSol{"MediodiaDeJunio", 40.4, 172, 12, 0, 73.04978284681368, 1e-5},
        CasoSol{"MediodiaDeDiciembre", 40.4, 355, 12, 0, 26.150217153186354, 1e-5},
        // Midnight, sun due north below the horizon: k is −1 or less, and the meridian's
        // north side is ±180 (east of it before noon); the elevation is not clamped.
        CasoSol{"MedianocheHora0", 40.4, 172, 0, -180, -26.150217153186354, 0},
        CasoSol{"MedianocheHora24", 40.4, 172, 24, 180, -26.150217153186354, 0},
        CasoSol{"MedianocheDeDiciembre", 40.4, 355, 0, -180, -73.04978284681368, 0},
        // On the equator in June the noon sun stands due north.
        CasoSol{"EcuadorSolAlNorte", 0, 172, 12, 180, 66.55021715318635, 0},
        // South of the tropic the noon sun is north all year; k rounds to −1 or just below.
        CasoSol{"SurAlMediodiaDeJunio", -35, 172, 12, 180, 31.550217153186345, 1e-5},
        CasoSol{"SurAlMediodiaDeDiciembre", -35, 355, 12, 180, 78.44978284681366, 1e-5},
        // Period 365 in the day.
        CasoSol{"Dia0", 40.4, 0, 15, 42.08828621149327, 13.959189365352405, 1e-9},
        CasoSol{"Dia365", 40.4, 365, 15, 42.08828621149327, 13.959189365352405, 1e-9},
        CasoSol{"Dia1000", 40.4, 1000, 15, 55.109167218951455, 30.551862132303278, 1e-9}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Sol, AlMediodiaElAzimutConservaSuSigno) {
    // Day 100 at noon leaves k a few roundings below 1, so acos gives about +2e-6°; only the
    // morning (hour < 12) is turned east.
    const auto r = PosicionSol(40.4, 100, 12.0);
    EXPECT_GE(r.azimut, 0.0);
    EXPECT_LT(r.azimut, 1e-5);
    EXPECT_LT(PosicionSol(40.4, 100, 11.999).azimut, 0.0);
}

// The direction the azimuth and elevation give is the sun's own, worked from the hour angle ω
// and the declination δ in the horizontal frame (x south, y west, z up): x = cos ω cos δ sin φ
// − sin δ cos φ, y = sin ω cos δ, z = cos ω cos δ cos φ + sin δ sin φ. On the meridian too,
// whichever side the sun stands on, at every latitude and every quarter hour of the day.
TEST(Sol, LaDireccionEsLaDelAnguloHorarioYLaDeclinacion) {
    constexpr double kGrado = 3.141592653589793 / 180.0;
    int alNorteEnElMeridiano = 0;
    for (const double latitud :
         {-89.0, -66.5, -35.0, -23.45, -10.0, 0.0, 10.0, 23.45, 35.0, 40.4, 66.5, 89.0}) {
        for (const double dia : {1.0, 46.0, 81.0, 100.0, 172.0, 264.0, 300.0, 355.0}) {
            const double delta = modelo::DeclinacionSolRadianes(dia);
            const double phi = latitud * kGrado;
            for (int cuarto = 0; cuarto <= 96; ++cuarto) {
                const double hora = cuarto / 4.0;
                const double omega = (hora / 12.0 - 1.0) * 3.141592653589793;
                const modelo::Vector3 esperada{std::cos(omega) * std::cos(delta) * std::sin(phi) -
                                                   std::sin(delta) * std::cos(phi),
                                               std::sin(omega) * std::cos(delta),
                                               std::cos(omega) * std::cos(delta) * std::cos(phi) +
                                                   std::sin(delta) * std::sin(phi)};
                const auto r = PosicionSol(latitud, dia, hora);
                const modelo::Vector3 d = modelo::DireccionHaciaSol(r.azimut, r.elevacion);
                for (int i = 0; i < 3; ++i) {
                    ASSERT_NEAR(d[i], esperada[i], 1e-6)
                        << "latitud " << latitud << ", día " << dia << ", hora " << hora;
                }
                if (cuarto % 48 == 0 && esperada[0] < -1e-3) {
                    ++alNorteEnElMeridiano;
                    EXPECT_GT(std::abs(r.azimut), 179.99) << latitud << " " << hora;
                }
            }
        }
    }
    EXPECT_GT(alNorteEnElMeridiano, 100) << "the table reaches the meridian's north side";
}

TEST(Sol, PeriodoDe365Dias) {
    for (const double hora : {7.25, 12.0, 16.5}) {
        for (const double dia : {1.0, 100.0, 172.0, 300.0}) {
            const auto a = PosicionSol(40.4, dia, hora);
            const auto b = PosicionSol(40.4, dia + 3 * 365.0, hora);
            EXPECT_NEAR(a.elevacion, b.elevacion, 1e-9) << dia << " " << hora;
            // At noon k is 1 within rounding, and acos turns that into up to 1e-5°.
            EXPECT_NEAR(a.azimut, b.azimut, 1e-5) << dia << " " << hora;
        }
    }
}

TEST(Sol, PoloNorteSinValoresIndefinidos) {
    // At the pole the sun circles at the height of the declination all day.
    constexpr double kDeclinacionJunio = 23.449782846813655;
    for (const double hora : {0.0, 6.0, 12.0, 15.0, 24.0}) {
        const auto r = PosicionSol(90, 172, hora);
        EXPECT_NEAR(r.elevacion, kDeclinacionJunio, 1e-9) << hora;
        ASSERT_TRUE(std::isfinite(r.azimut)) << hora;
        EXPECT_LE(std::abs(r.azimut), 180.0) << hora;
    }
}

TEST(Sol, SolEnElCenitSinValoresIndefinidos) {
    // Latitude equal to the declination of day 89, at noon: the sine of the elevation comes
    // out one rounding above 1 (found by evaluating the sum in doubles); asin of it would be
    // not a number.
    const auto r = PosicionSol(3.2191872060560787, 89, 12);
    EXPECT_NEAR(r.elevacion, 90.0, 1e-9);
    EXPECT_EQ(r.azimut, 0.0);
    // June's declination as latitude: at the zenith too, whatever the rounding.
    const auto junio = PosicionSol(23.449782846813655, 172, 12);
    EXPECT_NEAR(junio.elevacion, 90.0, 1e-5);
    EXPECT_TRUE(std::isfinite(junio.azimut));
}

struct CasoNoNumero {
    const char* nombre;
    double latitud;
    double dia;
    double hora;
};

class SolNoNumero : public testing::TestWithParam<CasoNoNumero> {};

TEST_P(SolNoNumero, AzimutCero) {
    const auto& c = GetParam();
    const auto r = PosicionSol(c.latitud, c.dia, c.hora);
    EXPECT_TRUE(std::isnan(r.elevacion));
    // A k that is not a number gives due south.
    EXPECT_EQ(r.azimut, 0.0);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(Sol, SolNoNumero,
                         testing::Values(CasoNoNumero{"LatitudNaN", kNaN, 172, 15},
                                         CasoNoNumero{"DiaNaN", 40.4, kNaN, 15},
                                         CasoNoNumero{"HoraNaNManana", 40.4, 172, kNaN},
                                         CasoNoNumero{"HoraInfinita", 40.4, 172, kInf},
                                         CasoNoNumero{"DiaInfinito", 40.4, -kInf, 9}),
                         [](const auto& info) { return std::string(info.param.nombre); });

struct CasoJornada {
    const char* nombre;
    double latitud;
    double dia;
    modelo::JornadaSolar::Tipo tipo;
    double horasDeSol; // expected length of the day; negative: not checked
};

class JornadaSolar : public testing::TestWithParam<CasoJornada> {};

// Sunrise and sunset are where PosicionSol's elevation crosses 0, and between them the sun is
// up; a polar day or night keeps one sign all day.
TEST_P(JornadaSolar, ElevacionCruzaCero) {
    const auto& c = GetParam();
    const modelo::JornadaSolar j = modelo::CalcularJornadaSolar(c.latitud, c.dia);
    ASSERT_EQ(j.tipo, c.tipo);
    if (c.horasDeSol >= 0.0) {
        EXPECT_NEAR(j.puesta - j.salida, c.horasDeSol, 0.01);
    }
    constexpr double kMinuto = 1.0 / 60.0;
    if (c.tipo == modelo::JornadaSolar::Tipo::ConOrto) {
        EXPECT_NEAR(j.salida + j.puesta, 24.0, 1e-12); // symmetric about solar noon
        for (const double hora : {j.salida, j.puesta}) {
            EXPECT_NEAR(PosicionSol(c.latitud, c.dia, hora).elevacion, 0.0, 1e-9) << hora;
        }
        EXPECT_LT(PosicionSol(c.latitud, c.dia, j.salida - kMinuto).elevacion, 0.0);
        EXPECT_GT(PosicionSol(c.latitud, c.dia, j.salida + kMinuto).elevacion, 0.0);
        EXPECT_GT(PosicionSol(c.latitud, c.dia, j.puesta - kMinuto).elevacion, 0.0);
        EXPECT_LT(PosicionSol(c.latitud, c.dia, j.puesta + kMinuto).elevacion, 0.0);
        return;
    }
    const bool dia = c.tipo == modelo::JornadaSolar::Tipo::DiaPolar;
    EXPECT_EQ(j.salida, dia ? 0.0 : 12.0);
    EXPECT_EQ(j.puesta, dia ? 24.0 : 12.0);
    for (int minuto = 0; minuto < 24 * 60; minuto += 10) {
        const double e = PosicionSol(c.latitud, c.dia, minuto / 60.0).elevacion;
        EXPECT_EQ(e > 0.0, dia) << minuto << " min: " << e;
    }
}

using Tipo = modelo::JornadaSolar::Tipo;

INSTANTIATE_TEST_SUITE_P(
    Sol, JornadaSolar,
    testing::Values(
        // Day 81 has no declination: twelve hours everywhere off the poles.
        CasoJornada{"EcuadorEquinoccio", 0.0, 81, Tipo::ConOrto, 12.0},
        CasoJornada{"MadridEquinoccio", 40.4, 81, Tipo::ConOrto, 12.0},
        // The geometric day at 40.4° N: 14 h 53 min at the June solstice, 9 h 7 min at December's.
        CasoJornada{"MadridVerano", 40.4, 172, Tipo::ConOrto, 14.888},
        CasoJornada{"MadridInvierno", 40.4, 355, Tipo::ConOrto, 9.112},
        CasoJornada{"SurEnJunio", -40.4, 172, Tipo::ConOrto, 9.112},
        CasoJornada{"CirculoPolarCasi", 66.0, 172, Tipo::ConOrto, -1.0},
        CasoJornada{"SolDeMedianoche", 70.0, 172, Tipo::DiaPolar, 24.0},
        CasoJornada{"NochePolar", 70.0, 355, Tipo::NochePolar, 0.0},
        CasoJornada{"PoloNorteEnVerano", 90.0, 172, Tipo::DiaPolar, 24.0},
        CasoJornada{"PoloNorteEnInvierno", 90.0, 355, Tipo::NochePolar, 0.0},
        CasoJornada{"PoloSurEnJunio", -90.0, 172, Tipo::NochePolar, 0.0},
        CasoJornada{"AntarticoEnDiciembre", -75.0, 355, Tipo::DiaPolar, 24.0}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Sol, JornadaSinNumeroNoTieneSol) {
    const modelo::JornadaSolar j =
        modelo::CalcularJornadaSolar(std::numeric_limits<double>::quiet_NaN(), 172);
    EXPECT_EQ(j.tipo, modelo::JornadaSolar::Tipo::NochePolar);
}

} // namespace
