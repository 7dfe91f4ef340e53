// The precise sun: the published worked example step by step, the Earth's heliocentric place
// against a textbook example, ΔT, and a table of instants against a low-precision formulation
// written here from its own textbook formulas.
#include "modelo/geometria/Angulos.h"

#include "modelo/sol/Instante.h"
#include "modelo/sol/Sol.h"
#include "modelo/sol/SolSpa.h"
#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace {

using prueba::PrintTo;

using modelo::CalcularSpa;
using modelo::CondicionesSpa;
using modelo::FechaHora;
using modelo::InstanteDeFechaUtc;
using modelo::InstanteUtc;

// 2003-10-17 12:30:30 at UTC−7 is 19:30:30 UTC.
InstanteUtc InstanteDelEjemplo() {
    return InstanteDeFechaUtc({2003, 10, 17, 19, 30, 30});
}

CondicionesSpa CondicionesDelEjemplo() {
    CondicionesSpa c;
    c.latitud = 39.742476;
    c.longitud = -105.1786;
    c.elevacion = 1830.14;
    c.presion = 820;
    c.temperatura = 11;
    c.deltaT = 67;
    return c;
}

TEST(SolSpa, EjemploPublicadoResultado) {
    const auto r = CalcularSpa(InstanteDelEjemplo(), CondicionesDelEjemplo());
    ASSERT_TRUE(r);
    // The five decimals the example is published with.
    EXPECT_NEAR(r->zenit, 50.11162, 5e-6);
    EXPECT_NEAR(r->azimutNorte, 194.34024, 5e-6);
    EXPECT_NEAR(r->sol.azimut, 14.34024, 5e-6);
    EXPECT_NEAR(r->sol.elevacion, 90 - 50.11162, 5e-6);
}

TEST(SolSpa, EjemploPublicadoPasosIntermedios) {
    const auto r = CalcularSpa(InstanteDelEjemplo(), CondicionesDelEjemplo());
    ASSERT_TRUE(r);
    // Each to the digits published for it; the heliocentric values to ten digits catch a
    // mistyped periodic term down to the smallest amplitudes.
    EXPECT_NEAR(modelo::DiaJuliano(InstanteDelEjemplo()), 2452930.312847, 5e-7);
    EXPECT_NEAR(r->tierra.longitud, 24.0182616917, 5e-10);
    EXPECT_NEAR(r->tierra.latitud, -0.0001011219, 5e-11);
    EXPECT_NEAR(r->tierra.radio, 0.9965422974, 5e-11);
    EXPECT_NEAR(r->nutacionLongitud, -0.00399840, 5e-9);
    EXPECT_NEAR(r->nutacionOblicuidad, 0.00166657, 5e-9);
    EXPECT_NEAR(r->oblicuidad, 23.440465, 5e-7);
    EXPECT_NEAR(r->longitudAparente, 204.0085519281, 5e-10);
    EXPECT_NEAR(r->ascensionGeocentrica, 202.22741, 5e-6);
    EXPECT_NEAR(r->declinacionGeocentrica, -9.31434, 5e-6);
    EXPECT_NEAR(r->anguloHorario, 11.105900, 5e-6);
    EXPECT_NEAR(r->ascensionTopocentrica, 202.22704, 5e-6);
    EXPECT_NEAR(r->declinacionTopocentrica, -9.316179, 5e-7);
    EXPECT_NEAR(r->anguloHorarioTopocentrico, 11.10627, 5e-6);
    EXPECT_NEAR(r->elevacionSinRefraccion, 39.872046, 5e-7);
}

TEST(SolSpa, TierraHeliocentricaDelEjemploDeMeeus) {
    // 1992 October 13.0 dynamical time (JDE 2448908.5): L = 19.907372°, B = −0.000179°,
    // R = 0.99760775 AU, from the same abridged theory.
    const auto t = modelo::TierraHeliocentrica((2448908.5 - 2451545.0) / 365250.0);
    EXPECT_NEAR(t.longitud, 19.907372, 5e-7);
    EXPECT_NEAR(t.latitud, -0.000179, 5e-7);
    EXPECT_NEAR(t.radio, 0.99760775, 5e-9);
}

struct CasoDeltaT {
    const char* nombre;
    double anio;
    double esperado; // seconds, from the published fits evaluated by hand
    double tolerancia;
};

class DeltaT : public testing::TestWithParam<CasoDeltaT> {};

TEST_P(DeltaT, AjustePolinomico) {
    const auto& c = GetParam();
    EXPECT_NEAR(modelo::DeltaTEstimado(c.anio), c.esperado, c.tolerancia);
}

// Observed ΔT: 1900 −2.8 s, 1950 29.1 s, 1980 50.5 s, 2000 63.8 s, 2005 64.7 s; the fits stay
// within half a second of them there. Beyond: the fits' own values.
INSTANTIATE_TEST_SUITE_P(
    SolSpa, DeltaT,
    testing::Values(
        CasoDeltaT{"Anio1900", 1900, -2.79, 1e-9}, CasoDeltaT{"Anio1950", 1950, 29.07, 1e-9},
        CasoDeltaT{"Anio1980", 1980, 50.5, 0.5}, CasoDeltaT{"Anio2000", 2000, 63.86, 1e-9},
        CasoDeltaT{"Anio2005", 2005, 62.92 + 0.32217 * 5 + 0.005589 * 25, 1e-9},
        CasoDeltaT{"Anio2100", 2100, -20 + 32 * 2.8 * 2.8 - 0.5628 * 50, 1e-9},
        CasoDeltaT{"Anio1000", 1000, -20 + 32 * 8.2 * 8.2, 1e-9},
        // Each piece joins the next within a second or two.
        CasoDeltaT{"Junta1961", 1961, 33.8, 1.0}, CasoDeltaT{"Junta2050", 2050, 93.0, 1.5}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The sun from the low-precision formulas of Meeus' chapter 25 (apparent longitude from the
// mean anomaly and the equation of the centre), the sidereal time of chapter 12 with the main
// nutation terms, and the plain conversion to the horizon; the parallax in elevation as ξ·cos e.
// The book gives it as good to 0.01°.
struct SolAproximado {
    double azimutSur; // from the south, positive towards the west
    double elevacion; // without refraction
};

SolAproximado SolDeBajaPrecision(double jd, double deltaT, double latitud, double longitud) {
    const auto rad = modelo::GradosARadianes;
    const auto grad = modelo::RadianesAGrados;
    const double t = (jd + deltaT / 86400.0 - 2451545.0) / 36525.0;
    const double l0 = 280.46646 + 36000.76983 * t + 0.0003032 * t * t;
    const double m = 357.52911 + 35999.05029 * t - 0.0001537 * t * t;
    const double centro = (1.914602 - 0.004817 * t - 0.000014 * t * t) * std::sin(rad(m)) +
                          (0.019993 - 0.000101 * t) * std::sin(rad(2 * m)) +
                          0.000289 * std::sin(rad(3 * m));
    const double omega = 125.04452 - 1934.136261 * t;
    const double lambda = l0 + centro - 0.00569 - 0.00478 * std::sin(rad(omega));
    const double epsilon0 =
        23.0 +
        (26.0 + (21.448 - 46.8150 * t - 0.00059 * t * t + 0.001813 * t * t * t) / 60.0) / 60.0;
    const double epsilon = epsilon0 + 0.00256 * std::cos(rad(omega));
    const double alfa =
        grad(std::atan2(std::cos(rad(epsilon)) * std::sin(rad(lambda)), std::cos(rad(lambda))));
    const double delta = grad(std::asin(std::sin(rad(epsilon)) * std::sin(rad(lambda))));
    const double lSol = 280.4665 + 36000.7698 * t;
    const double lLuna = 218.3165 + 481267.8813 * t;
    const double dPsi = (-17.20 * std::sin(rad(omega)) - 1.32 * std::sin(rad(2 * lSol)) -
                         0.23 * std::sin(rad(2 * lLuna)) + 0.21 * std::sin(rad(2 * omega))) /
                        3600.0;
    const double tu = (jd - 2451545.0) / 36525.0;
    const double sideral = 280.46061837 + 360.98564736629 * (jd - 2451545.0) +
                           0.000387933 * tu * tu - tu * tu * tu / 38710000.0 +
                           dPsi * std::cos(rad(epsilon));
    const double h = rad(sideral + longitud - alfa);
    const double phi = rad(latitud);
    const double d = rad(delta);
    const double e =
        grad(std::asin(std::sin(phi) * std::sin(d) + std::cos(phi) * std::cos(d) * std::cos(h)));
    const double az =
        grad(std::atan2(std::sin(h), std::cos(h) * std::sin(phi) - std::tan(d) * std::cos(phi)));
    const double paralaje = 8.794 / 3600.0 * std::cos(rad(e));
    return {az, e - paralaje};
}

// Angle between two directions given as azimuth and elevation, in degrees: it stays
// meaningful at the zenith and at the poles, where the azimuth alone does not.
double Separacion(double az1, double el1, double az2, double el2) {
    const auto rad = modelo::GradosARadianes;
    const double c = std::sin(rad(el1)) * std::sin(rad(el2)) +
                     std::cos(rad(el1)) * std::cos(rad(el2)) * std::cos(rad(az1 - az2));
    const double s =
        std::hypot(std::cos(rad(el2)) * std::sin(rad(az1 - az2)),
                   std::cos(rad(el1)) * std::sin(rad(el2)) -
                       std::sin(rad(el1)) * std::cos(rad(el2)) * std::cos(rad(az1 - az2)));
    return modelo::RadianesAGrados(std::atan2(s, c));
}

struct CasoInstante {
    const char* nombre;
    FechaHora utc;
    double latitud;
    double longitud;
};

class SolSpaContraBajaPrecision : public testing::TestWithParam<CasoInstante> {};

// Within 0.01°, the stated accuracy of the low-precision formulas; the algorithm itself is
// good to 0.0003°, so any larger gap is a fault of this code.
TEST_P(SolSpaContraBajaPrecision, MismaDireccion) {
    const auto& c = GetParam();
    CondicionesSpa cond;
    cond.latitud = c.latitud;
    cond.longitud = c.longitud;
    cond.deltaT = 69.0;
    const InstanteUtc instante = InstanteDeFechaUtc(c.utc);
    const auto r = CalcularSpa(instante, cond);
    ASSERT_TRUE(r);
    const SolAproximado a =
        SolDeBajaPrecision(modelo::DiaJuliano(instante), 69.0, c.latitud, c.longitud);
    EXPECT_LT(Separacion(r->sol.azimut, r->elevacionSinRefraccion, a.azimutSur, a.elevacion), 0.01)
        << "SPA " << r->sol.azimut << " " << r->elevacionSinRefraccion << ", aproximado "
        << a.azimutSur << " " << a.elevacion;
    EXPECT_GE(r->sol.azimut, -180.0);
    EXPECT_LE(r->sol.azimut, 180.0);
}

INSTANTIATE_TEST_SUITE_P(
    SolSpa, SolSpaContraBajaPrecision,
    testing::Values(CasoInstante{"MadridVerano", {2024, 7, 15, 13, 0, 0}, 40.4168, -3.7038},
                    CasoInstante{"MadridInviernoAlba", {2024, 1, 10, 8, 0, 0}, 40.4168, -3.7038},
                    CasoInstante{"SydneyEnero", {2025, 1, 20, 2, 0, 0}, -33.8688, 151.2093},
                    CasoInstante{"BuenosAiresJunio", {2023, 6, 21, 16, 0, 0}, -34.6037, -58.3816},
                    CasoInstante{"QuitoEquinoccio", {2024, 3, 20, 17, 0, 0}, -0.1807, -78.4678},
                    CasoInstante{"EcuadorMedianoche", {2024, 9, 22, 12, 0, 0}, 0, 180},
                    CasoInstante{"DiaPolarTromso", {2024, 6, 21, 23, 0, 0}, 69.6492, 18.9553},
                    CasoInstante{"NochePolarTromso", {2024, 12, 21, 11, 0, 0}, 69.6492, 18.9553},
                    CasoInstante{"PoloSur", {2024, 12, 21, 6, 0, 0}, -90, 0},
                    CasoInstante{"PoloNorte", {2024, 6, 21, 18, 0, 0}, 90, 0},
                    CasoInstante{"Anio1900", {1900, 1, 1, 12, 0, 0}, 51.4769, 0},
                    CasoInstante{"Anio2099", {2099, 12, 31, 23, 59, 59}, 35.6762, 139.6503},
                    CasoInstante{"SolCenitalTropico", {2024, 6, 21, 4, 0, 0}, 23.44, 120},
                    CasoInstante{"LongitudMenos180", {2010, 11, 5, 0, 30, 0}, -15, -180}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(SolSpa, SurAlMediodiaSolarDaAzimutNorte) {
    // South of the sun's declination the noon sun stands due north: ±180 in the scene's
    // convention, east positive longitude 0 and noon near 12:00 UTC.
    CondicionesSpa c;
    c.latitud = -33.9;
    c.longitud = 0;
    // Find the culmination by scanning the elevation, then look at the azimuth there.
    InstanteUtc mejor = InstanteDeFechaUtc({2024, 6, 21, 11, 0, 0});
    double elevacionMaxima = -90;
    for (int s = 0; s <= 7200; ++s) {
        const InstanteUtc i{InstanteDeFechaUtc({2024, 6, 21, 11, 0, 0}).segundos + s};
        const double e = CalcularSpa(i, c)->sol.elevacion;
        if (e > elevacionMaxima) {
            elevacionMaxima = e;
            mejor = i;
        }
    }
    EXPECT_NEAR(std::abs(CalcularSpa(mejor, c)->sol.azimut), 180.0, 0.01);
    // The seed's model agrees on the sign convention: ±180 is due north, or 0 by its rule.
    EXPECT_GT(elevacionMaxima, 0.0);
}

struct CasoInvalido {
    const char* nombre;
    CondicionesSpa condiciones;
    FechaHora utc;
};

class SolSpaInvalido : public testing::TestWithParam<CasoInvalido> {};

TEST_P(SolSpaInvalido, SinResultado) {
    const auto& c = GetParam();
    EXPECT_FALSE(CalcularSpa(InstanteDeFechaUtc(c.utc), c.condiciones));
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

CondicionesSpa Con(double latitud, double longitud, double presion = 1010, double temperatura = 10,
                   double deltaT = 0) {
    CondicionesSpa c;
    c.latitud = latitud;
    c.longitud = longitud;
    c.presion = presion;
    c.temperatura = temperatura;
    c.deltaT = deltaT;
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    SolSpa, SolSpaInvalido,
    testing::Values(
        CasoInvalido{"LatitudMayorQue90", Con(90.5, 0), {2024, 1, 1, 0, 0, 0}},
        CasoInvalido{"LatitudNaN", Con(kNaN, 0), {2024, 1, 1, 0, 0, 0}},
        CasoInvalido{"LongitudMayorQue180", Con(0, 180.01), {2024, 1, 1, 0, 0, 0}},
        CasoInvalido{"PresionNegativa", Con(0, 0, -1), {2024, 1, 1, 0, 0, 0}},
        CasoInvalido{"TemperaturaBajoCeroAbsoluto", Con(0, 0, 1010, -300), {2024, 1, 1, 0, 0, 0}},
        CasoInvalido{"DeltaTEnorme", Con(0, 0, 1010, 10, 9000), {2024, 1, 1, 0, 0, 0}},
        CasoInvalido{"Anio6001", Con(0, 0), {6001, 1, 1, 0, 0, 0}},
        CasoInvalido{"AnioMenos2001", Con(0, 0), {-2001, 1, 1, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(SolSpa, ElModeloSencilloSigueIgual) {
    const auto r = modelo::PosicionSol(40.4, 172, 15.0);
    EXPECT_NEAR(r.azimut, 79.7428, 5e-5);
    EXPECT_NEAR(r.elevacion, 48.7579, 5e-5);
}

} // namespace
