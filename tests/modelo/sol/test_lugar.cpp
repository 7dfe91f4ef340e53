// The sun of a scenario's moment in both clock modes, both hemispheres, and the day's sunrise
// and sunset.
#include "modelo/sol/Lugar.h"

#include "modelo/sol/SolSpa.h"
#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>

namespace {

using prueba::PrintTo;

using modelo::FechaHora;
using modelo::Lugar;
using modelo::ModoHora;
using modelo::SolDelMomento;

// Builds a place for the tables and tests below. Latitude is not part of it: the tests pass that
// to SolDelMomento as a separate argument. Without the last argument the elevation stays unset
// rather than zero.
Lugar LugarEn(double longitud, const char* huso, ModoHora modo,
              std::optional<double> elevacion = std::nullopt) {
    Lugar l;
    l.longitud = longitud;
    // The result of Leer is dereferenced without a test, so huso must be a name it can read, such
    // as "UTC", "UTC-07:00" or "Europe/Madrid".
    l.huso = *modelo::HusoHorario::Leer(huso);
    l.modo = modo;
    l.elevacion = elevacion;
    return l;
}

// With no place, the moment is reduced to a day of the year and a decimal hour: 21 June 2009 is
// 31+28+31+30+31+21 = day 172, and 15:00:00 is 15.0.
TEST(Lugar, SinLugarEsElModeloCircular) {
    const FechaHora momento{2009, 6, 21, 15, 0, 0};
    const auto r = SolDelMomento(40.4, momento, std::nullopt);
    ASSERT_TRUE(r);
    const auto semilla = modelo::PosicionSol(40.4, 172, 15.0);
    // Exact equality, because both sides must come from the same formula with the same inputs. The
    // literal values that follow catch a change that moves both sides together.
    EXPECT_EQ(r->azimut, semilla.azimut);
    EXPECT_EQ(r->elevacion, semilla.elevacion);
    EXPECT_NEAR(r->azimut, 79.7428, 5e-5);
    EXPECT_NEAR(r->elevacion, 48.7579, 5e-5);
    // "Hora solar" with a place ignores the place.
    const auto conLugar =
        SolDelMomento(40.4, momento, LugarEn(-3.7, "Europe/Madrid", ModoHora::Solar));
    ASSERT_TRUE(conLugar);
    EXPECT_EQ(conLugar->azimut, semilla.azimut);
    EXPECT_EQ(conLugar->elevacion, semilla.elevacion);
}

TEST(Lugar, HoraOficialEsElAlgoritmoPreciso) {
    // The published example's place and clock, with the default pressure and temperature.
    const Lugar lugar = LugarEn(-105.1786, "UTC-07:00", ModoHora::Oficial, 1830.14);
    // The clock reads 12:30:30 at UTC−7, which is the 19:30:30 UTC handed to CalcularSpa further
    // down. Adding the seven hours with the wrong sign would give 05:30:30 and a sun in another
    // part of the sky.
    const auto r = SolDelMomento(39.742476, {2003, 10, 17, 12, 30, 30}, lugar);
    ASSERT_TRUE(r);
    // Only latitude, longitude and elevation are set here. The other conditions keep their
    // defaults, so the exact comparisons below also require SolDelMomento to work with equivalent
    // values for them.
    modelo::CondicionesSpa c;
    c.latitud = 39.742476;
    c.longitud = -105.1786;
    c.elevacion = 1830.14;
    const auto spa = modelo::CalcularSpa(modelo::InstanteDeFechaUtc({2003, 10, 17, 19, 30, 30}), c);
    EXPECT_EQ(r->azimut, spa->sol.azimut);
    EXPECT_EQ(r->elevacion, spa->sol.elevacion);
    // Only refraction differs from the example's 820 mbar and 11 °C: a few thousandths.
    EXPECT_NEAR(r->azimut, 14.34024, 1e-4);
    // The published figure is a zenith angle, so the elevation is its complement, 39.88838°.
    // Refraction acts on height and not on azimuth, hence a tolerance a hundred times wider than
    // the azimuth's.
    EXPECT_NEAR(r->elevacion, 90 - 50.11162, 0.01);
}

// In summer Madrid is at UTC+2, so 15:00 is 13:00 UTC. Longitude −3.7038° takes off about 15
// minutes (4 per degree) and the equation of time about 6 more.
TEST(Lugar, MadridEnVeranoVaDosHorasPorDetras) {
    // 15:00 legal time in July is about 12:40 solar time in Madrid: near the meridian, not
    // where the circular model puts 15:00.
    const auto oficial = SolDelMomento(40.4168, {2024, 7, 15, 15, 0, 0},
                                       LugarEn(-3.7038, "Europe/Madrid", ModoHora::Oficial));
    ASSERT_TRUE(oficial);
    EXPECT_GT(oficial->azimut, 0.0);
    EXPECT_LT(oficial->azimut, 30.0);
    // 15 July is day 197 because 2024 is a leap year: 182 days up to the end of June, plus 15.
    EXPECT_GT(modelo::PosicionSol(40.4168, 197, 15.0).azimut, 70.0);
}

struct CasoMediodia {
    const char* nombre;
    double latitud;
    FechaHora momento;
    // Without a value the row runs the circular model, where the hour 12 is exactly solar noon;
    // with one in official mode it runs the precise sun.
    std::optional<Lugar> lugar;
    double azimutAbsoluto; // |azimuth| at the culmination
    // One degree is enough for the official rows because their dates are in June, when the
    // equation of time is about two minutes or less. A November date, with some 16 minutes, would
    // not fit.
    double tolerancia;
};

class MediodiaHemisferios : public testing::TestWithParam<CasoMediodia> {};

TEST_P(MediodiaHemisferios, SurOGNorte) {
    const auto& c = GetParam();
    const auto r = SolDelMomento(c.latitud, c.momento, c.lugar);
    ASSERT_TRUE(r) << r.Mensaje();
    // −180 and 180 are the same due north, so the sign is dropped before comparing; the signed
    // value is still printed on failure.
    EXPECT_NEAR(std::abs(r->azimut), c.azimutAbsoluto, c.tolerancia) << r->azimut;
    EXPECT_GT(r->elevacion, 0.0);
}

// What decides between 0 and 180 is whether the sun's declination lies north of the latitude, not
// the hemisphere: at latitude 0 in June the declination is about +23.4°, so the noon sun stands
// north. Names become test suffixes, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Lugar, MediodiaHemisferios,
    testing::Values(
        CasoMediodia{"NorteHoraSolar", 40.4, {2024, 6, 21, 12, 0, 0}, std::nullopt, 0, 1e-5},
        CasoMediodia{"SurHoraSolar", -33.9, {2024, 6, 21, 12, 0, 0}, std::nullopt, 180, 1e-9},
        CasoMediodia{"SurHoraSolarEnero", -33.9, {2024, 1, 15, 12, 0, 0}, std::nullopt, 180, 1e-9},
        CasoMediodia{"EcuadorEnJunio", 0, {2024, 6, 21, 12, 0, 0}, std::nullopt, 180, 1e-9},
        // Noon of Greenwich's meridian in UTC; the equation of time moves the culmination by
        // under 17 minutes, about 4° of azimuth this far from the zenith.
        CasoMediodia{"SurHoraOficial",
                     -33.9,
                     {2024, 6, 21, 12, 0, 0},
                     LugarEn(0, "UTC", ModoHora::Oficial),
                     180,
                     1.0},
        CasoMediodia{"NorteHoraOficial",
                     51.5,
                     {2024, 6, 11, 12, 0, 0},
                     LugarEn(0, "UTC", ModoHora::Oficial),
                     0,
                     1.0}),
    [](const auto& info) { return std::string(info.param.nombre); });

struct CasoError {
    const char* nombre;
    double latitud;
    FechaHora momento;
    Lugar lugar;
    // Just a piece of the text is compared, enough to tell which input was rejected without fixing
    // the whole wording.
    const char* fragmento; // of the message
};

class LugarErrores : public testing::TestWithParam<CasoError> {};

TEST_P(LugarErrores, Mensaje) {
    const auto& c = GetParam();
    const auto r = SolDelMomento(c.latitud, c.momento, c.lugar);
    ASSERT_FALSE(r);
    EXPECT_NE(r.Mensaje().find(c.fragmento), std::string::npos) << r.Mensaje();
}

// UTC has no clock changes, so a row built with this cannot fail because of a skipped hour, only
// because of the value it sets out of range.
Lugar ConLongitud(double longitud) {
    return LugarEn(longitud, "UTC", ModoHora::Oficial);
}

// Each row spoils a single input. On 31 March 2024 Madrid's clock jumps from 02:00 to 03:00, so
// 02:30 never happens and the message must name that gap. NaN has its own row because every
// ordered comparison with it is false, so a test for "too small or too large" alone would let it
// through.
INSTANTIATE_TEST_SUITE_P(
    Lugar, LugarErrores,
    testing::Values(
        CasoError{"HuecoDePrimavera",
                  40.4,
                  {2024, 3, 31, 2, 30, 0},
                  LugarEn(-3.7, "Europe/Madrid", ModoHora::Oficial),
                  "02:00:00 a 03:00:00"},
        CasoError{"LatitudFuera", 91, {2024, 3, 31, 12, 0, 0}, ConLongitud(0), "latitud"},
        CasoError{"LongitudFuera", 40, {2024, 3, 31, 12, 0, 0}, ConLongitud(181), "longitud"},
        CasoError{"LongitudNaN", 40, {2024, 3, 31, 12, 0, 0}, ConLongitud(NAN), "longitud"},
        CasoError{"ElevacionFuera",
                  40,
                  {2024, 3, 31, 12, 0, 0},
                  LugarEn(0, "UTC", ModoHora::Oficial, 9001.0),
                  "elevación"},
        CasoError{"AnioFuera", 40, {6500, 3, 1, 12, 0, 0}, ConLongitud(0), "6000"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// On 27 October 2024 the clock goes back from 03:00 to 02:00, so 02:30 occurs twice: first in
// summer time, 00:30 UTC, then in winter time, 01:30 UTC.
TEST(Lugar, OtonoRepetidoPrimeraYSegunda) {
    const Lugar madrid = LugarEn(-3.7, "Europe/Madrid", ModoHora::Oficial);
    const FechaHora repetida{2024, 10, 27, 2, 30, 0};
    // Leaving out the occurrence must mean the first of the two.
    const auto primera = SolDelMomento(40.4, repetida, madrid);
    const auto segunda = SolDelMomento(40.4, repetida, madrid, modelo::Ocurrencia::Segunda);
    // An hour apart: the same as 01:30 and 02:30 on the winter clock.
    const Lugar invierno = LugarEn(-3.7, "UTC+01:00", ModoHora::Oficial);
    // On a fixed UTC+1 clock, 01:30 is 00:30 UTC, the same instant as the first 02:30, so the
    // azimuths must match exactly.
    EXPECT_EQ(primera->azimut, SolDelMomento(40.4, {2024, 10, 27, 1, 30, 0}, invierno)->azimut);
    EXPECT_EQ(segunda->azimut, SolDelMomento(40.4, repetida, invierno)->azimut);
}

struct CasoOrto {
    const char* nombre;
    double latitud;
    FechaHora dia;
    std::optional<Lugar> lugar;
    // Empty when the sun does not cross the horizon that day; the test requires the result to be
    // empty in the same rows.
    std::optional<FechaHora> salida;
    std::optional<FechaHora> puesta;
    int toleranciaSegundos;
    // At latitude 75 in June, −tan φ tan δ is about −3.73 × 0.434 = −1.62. No hour angle has that
    // cosine, and below −1 the sun stays up. In December the sign turns and it stays down.
    bool solTodoElDia;
    bool nocheTodoElDia;
};

// Seconds since midnight, for example 04:33:21 is 16401. The date is ignored, so two times can be
// compared this way only within one day.
int Segundos(const FechaHora& f) {
    return f.hora * 3600 + f.minuto * 60 + f.segundo;
}

class OrtoYOcaso : public testing::TestWithParam<CasoOrto> {};

TEST_P(OrtoYOcaso, HorasDelDia) {
    const auto& c = GetParam();
    // The namespace is needed: inside the test the bare name means the fixture class, not the
    // function.
    const auto r = modelo::OrtoYOcaso(c.latitud, c.dia, c.lugar);
    ASSERT_TRUE(r) << r.Mensaje();
    EXPECT_EQ(r->solTodoElDia, c.solTodoElDia);
    EXPECT_EQ(r->nocheTodoElDia, c.nocheTodoElDia);
    // These two stop the test on a mismatch, so the times dereferenced below are known to be
    // present.
    ASSERT_EQ(r->salida.has_value(), c.salida.has_value());
    ASSERT_EQ(r->puesta.has_value(), c.puesta.has_value());
    if (c.salida) {
        // Checked apart because Segundos would not notice a sunrise placed on another day.
        EXPECT_EQ(r->salida->dia, c.dia.dia);
        EXPECT_NEAR(Segundos(*r->salida), Segundos(*c.salida), c.toleranciaSegundos);
        // Just after it the sun is up, just before it down.
        FechaHora antes = *r->salida;
        // Only the seconds field is lowered, with no borrow from the minutes. A sunrise at second
        // 0 would give −1, so the check before it is skipped in that case.
        antes.segundo -= 1;
        if (antes.segundo >= 0) {
            EXPECT_LE(SolDelMomento(c.latitud, antes, c.lugar)->elevacion, 0.0);
        }
        // Strictly above 0, since the sunrise is the first whole second with the sun up. At the
        // equinox the elevation at 06:00:00 is 0 within rounding, so 06:00:01 is also accepted by
        // the one-second tolerance.
        EXPECT_GT(SolDelMomento(c.latitud, *r->salida, c.lugar)->elevacion, 0.0);
    }
    if (c.puesta) {
        EXPECT_NEAR(Segundos(*r->puesta), Segundos(*c.puesta), c.toleranciaSegundos);
        // The sunset is the first whole second with the sun no longer up, so June's 19:26:39.4
        // becomes 19:26:40 and an elevation of exactly 0 counts as set.
        EXPECT_LE(SolDelMomento(c.latitud, *r->puesta, c.lugar)->elevacion, 0.0);
    }
}

// Circular model: cos ω0 = −tan φ tan δ, ω0 / 15° hours either side of noon. The precise sun:
// almanac times of the centre (not the upper limb) at elevation 0 with refraction, within a
// minute.
INSTANTIATE_TEST_SUITE_P(
    Lugar, OrtoYOcaso,
    testing::Values(CasoOrto{"EquinoccioHoraSolar",
                             40.4,
                             {2009, 3, 22, 0, 0, 0},
                             std::nullopt,
                             FechaHora{2009, 3, 22, 6, 0, 0},
                             FechaHora{2009, 3, 22, 18, 0, 0},
                             1,
                             false,
                             false},
                    // δ = 23.4498°, φ = 40.4°: ω0 = 111.6643°, 7.444287 h: 04:33:20.6 and
                    // 19:26:39.4, the first seconds with the sun up and down.
                    CasoOrto{"JunioHoraSolar",
                             40.4,
                             {2009, 6, 21, 0, 0, 0},
                             std::nullopt,
                             FechaHora{2009, 6, 21, 4, 33, 21},
                             FechaHora{2009, 6, 21, 19, 26, 40},
                             1,
                             false,
                             false},
                    CasoOrto{"DiaPolarHoraSolar",
                             75,
                             {2009, 6, 21, 0, 0, 0},
                             std::nullopt,
                             std::nullopt,
                             std::nullopt,
                             0,
                             true,
                             false},
                    CasoOrto{"NochePolarHoraSolar",
                             75,
                             {2009, 12, 21, 0, 0, 0},
                             std::nullopt,
                             std::nullopt,
                             std::nullopt,
                             0,
                             false,
                             true},
                    // Madrid, 15 July 2024 (CEST): sunrise 06:58, sunset 21:44 for the upper limb;
                    // the centre comes some 2 to 3 minutes after and before.
                    CasoOrto{"MadridVeranoHoraOficial",
                             40.4168,
                             {2024, 7, 15, 0, 0, 0},
                             LugarEn(-3.7038, "Europe/Madrid", ModoHora::Oficial),
                             FechaHora{2024, 7, 15, 7, 0, 30},
                             FechaHora{2024, 7, 15, 21, 41, 30},
                             120,
                             false,
                             false},
                    CasoOrto{"TromsoDiaPolar",
                             69.6492,
                             {2024, 6, 21, 0, 0, 0},
                             LugarEn(18.9553, "Europe/Oslo", ModoHora::Oficial),
                             std::nullopt,
                             std::nullopt,
                             0,
                             true,
                             false},
                    CasoOrto{"TromsoNochePolar",
                             69.6492,
                             {2024, 12, 21, 0, 0, 0},
                             LugarEn(18.9553, "Europe/Oslo", ModoHora::Oficial),
                             std::nullopt,
                             std::nullopt,
                             0,
                             false,
                             true}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The two functions must be inverses for both modes, and reading is exact: a lower-case initial
// already gives no value.
TEST(Lugar, TextosDelModo) {
    EXPECT_STREQ(modelo::TextoModoHora(ModoHora::Solar), "Hora solar");
    EXPECT_STREQ(modelo::TextoModoHora(ModoHora::Oficial), "Hora oficial");
    EXPECT_EQ(modelo::LeerModoHora("Hora oficial"), ModoHora::Oficial);
    EXPECT_EQ(modelo::LeerModoHora("Hora solar"), ModoHora::Solar);
    EXPECT_FALSE(modelo::LeerModoHora("hora solar"));
    EXPECT_FALSE(modelo::LeerModoHora(""));
}

} // namespace
