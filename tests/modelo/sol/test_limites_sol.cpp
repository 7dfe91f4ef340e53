// The sun at the edges of what it accepts: the first and last years of the precise sun, the
// last second of a minute, the place's lowest and highest elevation, the last day of every
// month, a sunrise pinned tightly enough to tell the horizon's refraction, and a day near the
// pole with two sunrises.
#include "modelo/sol/Lugar.h"

#include "modelo/sol/HusoHorario.h"
#include "modelo/sol/Instante.h"
#include "modelo/sol/LecturaFechaHora.h"
#include "modelo/sol/Sol.h"
#include "modelo/sol/SolSpa.h"
#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

using prueba::PrintTo;

using modelo::FechaHora;
using modelo::Lugar;
using modelo::ModoHora;

Lugar LugarEn(double longitud, const char* huso, ModoHora modo,
              std::optional<double> elevacion = std::nullopt) {
    return prueba::LugarDe(longitud, huso, elevacion, modo);
}

std::int64_t Utc(const FechaHora& f) {
    return modelo::InstanteDeFechaUtc(f).segundos;
}

// --- Years -----------------------------------------------------------------------------------

struct CasoAnio {
    const char* nombre;
    FechaHora utc;
    bool aceptado;
};

class AniosSpa : public testing::TestWithParam<CasoAnio> {};

TEST_P(AniosSpa, DentroOFuera) {
    const auto& c = GetParam();
    modelo::CondicionesSpa condiciones;
    condiciones.latitud = 40.0;
    const auto r = modelo::CalcularSpa(modelo::InstanteDeFechaUtc(c.utc), condiciones);
    EXPECT_EQ(r.has_value(), c.aceptado);
    // The legal-time sun says the same, in UTC.
    const auto sol = modelo::SolDelMomento(40.0, c.utc, LugarEn(0, "UTC", ModoHora::Oficial));
    EXPECT_EQ(static_cast<bool>(sol), c.aceptado) << sol.Mensaje();
    if (!c.aceptado) {
        EXPECT_NE(sol.Mensaje().find("-2000 a 6000"), std::string::npos) << sol.Mensaje();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Limites, AniosSpa,
    testing::Values(CasoAnio{"UltimoSegundoDe6000", {6000, 12, 31, 23, 59, 59}, true},
                    CasoAnio{"PrimeroDe6001", {6001, 1, 1, 0, 0, 0}, false},
                    CasoAnio{"PrimeroDeMenos2000", {-2000, 1, 1, 0, 0, 0}, true},
                    CasoAnio{"UltimoDeMenos2001", {-2001, 12, 31, 23, 59, 59}, false}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The day's crossings of a day at the edge of the years: the local day of a zone west of UTC
// runs into the next UTC year, and one east of it starts in the year before.
struct CasoOrtoExtremo {
    const char* nombre;
    FechaHora dia;
    const char* huso;
    double longitud;
};

class OrtoEnLosExtremos : public testing::TestWithParam<CasoOrtoExtremo> {};

TEST_P(OrtoEnLosExtremos, ResultadoOMensajeNuncaBasura) {
    const auto& c = GetParam();
    const Lugar lugar = LugarEn(c.longitud, c.huso, ModoHora::Oficial);
    const auto r = modelo::OrtoYOcaso(40.0, c.dia, lugar);
    if (!r) {
        EXPECT_NE(r.Mensaje().find("-2000"), std::string::npos) << r.Mensaje();
        return;
    }
    // When it answers, the answer holds: the sun is down just before the sunrise and up at it.
    ASSERT_TRUE(r->salida && r->puesta);
    EXPECT_EQ(r->salida->dia, c.dia.dia);
    EXPECT_EQ(r->puesta->dia, c.dia.dia);
    FechaHora antes = *r->salida;
    antes.segundo -= 1;
    if (antes.segundo >= 0) {
        EXPECT_LE(modelo::SolDelMomento(40.0, antes, lugar)->elevacion, 0.0);
    }
    EXPECT_GT(modelo::SolDelMomento(40.0, *r->salida, lugar)->elevacion, 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Limites, OrtoEnLosExtremos,
    testing::Values(
        CasoOrtoExtremo{"Ultimo6000EnUtc", {6000, 12, 31, 0, 0, 0}, "UTC", 0.0},
        CasoOrtoExtremo{"Ultimo6000AlOeste", {6000, 12, 31, 0, 0, 0}, "UTC-11:00", -165.0},
        CasoOrtoExtremo{"Primero2000AlEste", {-2000, 1, 1, 0, 0, 0}, "UTC+13:00", 175.0}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(LimitesSol, OrtoFueraDeLosAniosSeRechaza) {
    const Lugar utc = LugarEn(0, "UTC", ModoHora::Oficial);
    EXPECT_TRUE(modelo::OrtoYOcaso(40.0, {6000, 6, 1, 0, 0, 0}, utc));
    EXPECT_FALSE(modelo::OrtoYOcaso(40.0, {6001, 1, 1, 0, 0, 0}, utc));
    EXPECT_FALSE(modelo::OrtoYOcaso(40.0, {-2001, 12, 31, 0, 0, 0}, utc));
}

// --- The last second of a minute -----------------------------------------------------------

TEST(LimitesSol, SegundoCincuentaYNueveSiSesentaNo) {
    const modelo::HusoHorario madrid = *modelo::HusoHorario::Leer("Europe/Madrid");
    const auto bueno = madrid.AUtc({2024, 6, 21, 10, 59, 59});
    ASSERT_TRUE(bueno) << bueno.Mensaje();
    EXPECT_EQ(bueno->segundos, Utc({2024, 6, 21, 8, 59, 59}));
    // No clock shows second 60 (the zone data have no leap seconds): refused, never carried
    // into the next minute.
    EXPECT_FALSE(madrid.AUtc({2024, 6, 21, 10, 59, 60}));
    EXPECT_FALSE(madrid.AUtc({2024, 6, 21, 10, 60, 0}));
    EXPECT_FALSE(madrid.AUtc({2024, 6, 21, 24, 0, 0}));
    EXPECT_FALSE(madrid.AUtc({2024, 6, 21, 10, 0, -1}));
    const Lugar oficial = LugarEn(-3.7, "Europe/Madrid", ModoHora::Oficial);
    EXPECT_FALSE(modelo::SolDelMomento(40.4, {2024, 6, 21, 10, 59, 60}, oficial));
    EXPECT_TRUE(modelo::SolDelMomento(40.4, {2024, 6, 21, 23, 59, 59}, oficial));

    EXPECT_EQ(modelo::LeerHora("23:59:59"), (FechaHora{2000, 1, 1, 23, 59, 59}));
    EXPECT_FALSE(modelo::LeerHora("23:59:60"));
    EXPECT_FALSE(modelo::LeerHora("00:00:60"));
}

// --- The place's elevation -----------------------------------------------------------------

struct CasoElevacion {
    const char* nombre;
    std::optional<double> elevacion;
    bool aceptada;
};

class ElevacionDelLugar : public testing::TestWithParam<CasoElevacion> {};

TEST_P(ElevacionDelLugar, EnElIntervalo) {
    const auto& c = GetParam();
    const Lugar l = LugarEn(-3.7, "Europe/Madrid", ModoHora::Oficial, c.elevacion);
    const std::string error = modelo::ErrorDeLugar(l);
    EXPECT_EQ(error.empty(), c.aceptada) << error;
    const auto sol = modelo::SolDelMomento(40.4, prueba::kMomentoPrueba, l);
    EXPECT_EQ(static_cast<bool>(sol), c.aceptada);
    if (!c.aceptada) {
        EXPECT_NE(error.find("elevación"), std::string::npos) << error;
        EXPECT_EQ(sol.Mensaje(), error);
        EXPECT_FALSE(modelo::OrtoYOcaso(40.4, prueba::kMomentoPrueba, l));
    }
}

INSTANTIATE_TEST_SUITE_P(Limites, ElevacionDelLugar,
                         testing::Values(CasoElevacion{"MarMuerto", -430.0, true},
                                         CasoElevacion{"Menos500", -500.0, true},
                                         CasoElevacion{"Menos600", -600.0, false},
                                         CasoElevacion{"JustoBajoMenos500", -500.000001, false},
                                         CasoElevacion{"Nueve000", 9000.0, true},
                                         CasoElevacion{"JustoSobre9000", 9000.000001, false},
                                         CasoElevacion{"SinElevacion", std::nullopt, true}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// The place's elevation enters the sun's parallax only (no dip of the horizon): at both ends
// of its range the day still has its sunrise, within a second of the one at sea level.
TEST(LimitesSol, OrtoEnLosExtremosDeLaElevacion) {
    const FechaHora dia{2024, 7, 15, 0, 0, 0};
    const auto a = [&](std::optional<double> e) -> std::int64_t {
        const auto r = modelo::OrtoYOcaso(40.4168, dia,
                                          LugarEn(-3.7038, "Europe/Madrid", ModoHora::Oficial, e));
        EXPECT_TRUE(r && r->salida) << (r ? "" : r.Mensaje());
        return r && r->salida ? Utc(*r->salida) : 0;
    };
    const std::int64_t mar = a(std::nullopt);
    EXPECT_EQ(a(0.0), mar);
    EXPECT_NEAR(a(-500.0), mar, 1);
    EXPECT_NEAR(a(9000.0), mar, 1);
}

// --- The last day of every month ------------------------------------------------------------

struct CasoUltimoDia {
    const char* nombre;
    FechaHora dia;
};

class UltimoDiaDelMes : public testing::TestWithParam<CasoUltimoDia> {};

void ComprobarCruces(double latitud, const FechaHora& dia, const std::optional<Lugar>& lugar) {
    const auto r = modelo::OrtoYOcaso(latitud, dia, lugar);
    ASSERT_TRUE(r) << r.Mensaje();
    ASSERT_TRUE(r->salida && r->puesta);
    for (const FechaHora* f : {&*r->salida, &*r->puesta}) {
        EXPECT_EQ(f->anio, dia.anio);
        EXPECT_EQ(f->mes, dia.mes);
        EXPECT_EQ(f->dia, dia.dia);
    }
    const auto elevacion = [&](FechaHora f, int desplazamiento) {
        const int s = f.hora * 3600 + f.minuto * 60 + f.segundo + desplazamiento;
        f.hora = s / 3600;
        f.minuto = s % 3600 / 60;
        f.segundo = s % 60;
        const auto sol = modelo::SolDelMomento(latitud, f, lugar);
        EXPECT_TRUE(sol) << sol.Mensaje();
        return sol ? sol->elevacion : 0.0;
    };
    // The sun is down the second before the sunrise and up at it, up the second before the
    // sunset and down at it.
    EXPECT_LE(elevacion(*r->salida, -1), 0.0);
    EXPECT_GT(elevacion(*r->salida, 0), 0.0);
    EXPECT_GT(elevacion(*r->puesta, -1), 0.0);
    EXPECT_LE(elevacion(*r->puesta, 0), 0.0);
}

TEST_P(UltimoDiaDelMes, OrtoYOcasoDeEseDia) {
    const auto& c = GetParam();
    SCOPED_TRACE("hora solar");
    ComprobarCruces(40.4, c.dia, std::nullopt);
    SCOPED_TRACE("hora oficial, Madrid");
    ComprobarCruces(40.4168, c.dia, LugarEn(-3.7038, "Europe/Madrid", ModoHora::Oficial));
    SCOPED_TRACE("hora oficial, Sídney");
    ComprobarCruces(-33.87, c.dia, LugarEn(151.21, "Australia/Sydney", ModoHora::Oficial));
}

INSTANTIATE_TEST_SUITE_P(
    Limites, UltimoDiaDelMes,
    testing::Values(CasoUltimoDia{"Enero", {2024, 1, 31, 0, 0, 0}},
                    CasoUltimoDia{"FebreroBisiesto", {2024, 2, 29, 0, 0, 0}},
                    CasoUltimoDia{"FebreroComun", {2023, 2, 28, 0, 0, 0}},
                    // The last Sunday of March 2024 and of October 2021 are the clocks' changes.
                    CasoUltimoDia{"MarzoCambioDeHora", {2024, 3, 31, 0, 0, 0}},
                    CasoUltimoDia{"Abril", {2024, 4, 30, 0, 0, 0}},
                    CasoUltimoDia{"Mayo", {2024, 5, 31, 0, 0, 0}},
                    CasoUltimoDia{"Junio", {2024, 6, 30, 0, 0, 0}},
                    CasoUltimoDia{"Julio", {2024, 7, 31, 0, 0, 0}},
                    CasoUltimoDia{"Agosto", {2024, 8, 31, 0, 0, 0}},
                    CasoUltimoDia{"Septiembre", {2024, 9, 30, 0, 0, 0}},
                    CasoUltimoDia{"OctubreCambioDeHora", {2021, 10, 31, 0, 0, 0}},
                    CasoUltimoDia{"Noviembre", {2024, 11, 30, 0, 0, 0}},
                    CasoUltimoDia{"Diciembre", {2024, 12, 31, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(LimitesSol, UnDiaQueNoExisteSeRechaza) {
    const Lugar madrid = LugarEn(-3.7038, "Europe/Madrid", ModoHora::Oficial);
    for (const FechaHora& f : {FechaHora{2023, 2, 29, 0, 0, 0}, FechaHora{2024, 4, 31, 0, 0, 0},
                               FechaHora{2024, 13, 1, 0, 0, 0}, FechaHora{2024, 1, 0, 0, 0, 0}}) {
        EXPECT_FALSE(modelo::OrtoYOcaso(40.4, f, std::nullopt));
        EXPECT_FALSE(modelo::OrtoYOcaso(40.4, f, madrid));
    }
}

// --- The horizon ---------------------------------------------------------------------------

// Madrid, 15 July 2024: the centre of the sun at the refracted horizon (the true elevation
// about −0.57°, where the refraction of the standard air lifts it to 0), from an independent
// low-precision ephemeris (Meeus, ch. 25, with the same refraction formula and air): 06:59:16
// and 21:42:05 CEST. Without the refraction near the horizon the sunrise comes some two minutes
// later.
TEST(LimitesSol, OrtoDeMadridAlSegundo) {
    const auto r = modelo::OrtoYOcaso(40.4168, {2024, 7, 15, 0, 0, 0},
                                      LugarEn(-3.7038, "Europe/Madrid", ModoHora::Oficial));
    ASSERT_TRUE(r && r->salida && r->puesta);
    EXPECT_NEAR(Utc(*r->salida), Utc({2024, 7, 15, 6, 59, 16}), 10);
    EXPECT_NEAR(Utc(*r->puesta), Utc({2024, 7, 15, 21, 42, 5}), 10);
}

// Near the pole the sun skims the horizon around an equinox: on 18 March 2024 at 89.88° N it
// rises at 10:06:57 UTC, sets again and rises a second time at 23:37:41. The day's sunrise is
// the first one; the sunset is the last set, between them.
TEST(LimitesSol, DosOrtosCercaDelPolo) {
    const Lugar utc = LugarEn(0.0, "UTC", ModoHora::Oficial);
    const FechaHora dia{2024, 3, 18, 0, 0, 0};
    const auto r = modelo::OrtoYOcaso(89.88, dia, utc);
    ASSERT_TRUE(r) << r.Mensaje();
    ASSERT_TRUE(r->salida && r->puesta);
    EXPECT_FALSE(r->solTodoElDia);
    EXPECT_FALSE(r->nocheTodoElDia);
    EXPECT_NEAR(Utc(*r->salida), Utc({2024, 3, 18, 10, 6, 57}), 2);
    EXPECT_GT(Utc(*r->puesta), Utc(*r->salida));
    EXPECT_LT(Utc(*r->puesta), Utc({2024, 3, 18, 23, 37, 41}));
    // The second rise is there: the sun is up again at the day's last second.
    EXPECT_GT(modelo::SolDelMomento(89.88, {2024, 3, 18, 23, 59, 59}, utc)->elevacion, 0.0);
    EXPECT_LE(modelo::SolDelMomento(89.88, {2024, 3, 18, 23, 37, 30}, utc)->elevacion, 0.0);
    EXPECT_GT(modelo::SolDelMomento(89.88, {2024, 3, 18, 23, 38, 0}, utc)->elevacion, 0.0);
}

} // namespace
