// "Fecha y hora" in the model: each part of the moment alone moves the sun, the moment as it
// stands moves nothing, the place is held at the file's six decimals, the occurrence of a
// repeated hour reaches the sun, and a refusal changes nothing.
#include "modelo/escenario/Escenario.h"

#include "modelo/sol/Lugar.h"
#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

namespace {

using modelo::CEscenario;
using modelo::FechaHora;
using modelo::ModoHora;
using modelo::Ocurrencia;
using prueba::PrintTo;

// The night when Madrid's clocks go back from 03:00 to 02:00, so that 02:30 comes twice. Only the
// date of this value counts: the hour comes from kDosYMedia.
constexpr FechaHora kOtono{2024, 10, 27, 0, 0, 0};
// Its date is a filler, since the moment takes the day from one argument and the hour from the
// other.
constexpr FechaHora kDosYMedia{2000, 1, 1, 2, 30, 0};

modelo::Lugar Madrid(double longitud = -3.7038) {
    return prueba::LugarDe(longitud, "Europe/Madrid", std::nullopt, ModoHora::Oficial);
}

// A scenario at 02:30 of the autumn night in Madrid's legal time, its first occurrence.
CEscenario EnOtono() {
    // The check is an EXPECT because an ASSERT returns without a value, which a function that
    // returns a scenario does not allow.
    CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    EXPECT_EQ(e.AplicarMomento(40.4, kOtono, kDosYMedia, Madrid(), Ocurrencia::Primera), "");
    return e;
}

// The defaults repeat what EnOtono applies, so a case that alters one member differs from the
// scenario in that alone. If the two drift apart, the sun could move for another reason and the
// cases would prove nothing.
struct Momento {
    double latitud = 40.4;
    FechaHora fecha = kOtono;
    FechaHora hora = kDosYMedia;
    std::optional<modelo::Lugar> lugar = Madrid();
    Ocurrencia ocurrencia = Ocurrencia::Primera;
};

struct CasoCambio {
    const char* nombre;
    std::function<void(Momento&)> cambiar;
};

class CadaParteDelMomento : public testing::TestWithParam<CasoCambio> {};

TEST_P(CadaParteDelMomento, MueveElSol) {
    CEscenario e = EnOtono();
    const prueba::InstantaneaEscenario antes = prueba::Instantanea(e);
    Momento m;
    GetParam().cambiar(m);
    ASSERT_EQ(e.AplicarMomento(m.latitud, m.fecha, m.hora, m.lugar, m.ocurrencia), "");
    // That the sun moved is not enough, so further down its elevation is also compared with one
    // computed directly from the same parts.
    EXPECT_NE(prueba::Instantanea(e).sol, antes.sol);
    EXPECT_EQ(e.Momento().lugar, m.lugar);
    EXPECT_EQ(e.ocurrencia, m.ocurrencia);
    // The sun is the one of the moment taken.
    const auto sol =
        modelo::SolDelMomento(m.latitud, modelo::MomentoDe(m.fecha, m.hora), m.lugar, m.ocurrencia);
    ASSERT_TRUE(sol);
    EXPECT_DOUBLE_EQ(e.sol.elevacion, sol->elevacion);
}

// Each entry changes one part of the moment. With Lisbon's zone, for example, 02:30 falls after
// that city's own change of hour and is 02:30 UTC, against 00:30 UTC for the first occurrence in
// Madrid.
INSTANTIATE_TEST_SUITE_P(
    MomentoEscenario, CadaParteDelMomento,
    testing::Values(
        CasoCambio{"Latitud", [](Momento& m) { m.latitud = 41.0; }},
        CasoCambio{"Fecha", [](Momento& m) { m.fecha.dia = 20; }},
        CasoCambio{"Hora", [](Momento& m) { m.hora.segundo = 1; }},
        CasoCambio{"Longitud", [](Momento& m) { m.lugar = Madrid(-4.0); }},
        CasoCambio{"Elevacion", [](Momento& m) { m.lugar->elevacion = 2000.0; }},
        CasoCambio{"Huso",
                   [](Momento& m) { m.lugar->huso = *modelo::HusoHorario::Leer("Europe/Lisbon"); }},
        CasoCambio{"ModoSolar", [](Momento& m) { m.lugar->modo = ModoHora::Solar; }},
        CasoCambio{"SinLugar", [](Momento& m) { m.lugar.reset(); }},
        CasoCambio{"SegundaVez", [](Momento& m) { m.ocurrencia = Ocurrencia::Segunda; }}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(MomentoEscenario, ElMismoMomentoNoMueveNada) {
    CEscenario e = EnOtono();
    // A planted value that the moment would not give: if applying the same moment computed the sun
    // again, 12.5 would be lost and the snapshots would differ.
    e.sol.azimut = 12.5; // as a file's sun, never computed from the moment
    const prueba::InstantaneaEscenario antes = prueba::Instantanea(e);
    const Momento m;
    EXPECT_EQ(e.AplicarMomento(m.latitud, m.fecha, m.hora, m.lugar, m.ocurrencia), "");
    EXPECT_EQ(prueba::DiferenciaEscenario(antes, prueba::Instantanea(e)), "");
    // A longitude that rounds to the one held is the same place.
    EXPECT_EQ(e.AplicarMomento(m.latitud, m.fecha, m.hora, Madrid(-3.70380004), m.ocurrencia), "");
    EXPECT_EQ(prueba::DiferenciaEscenario(antes, prueba::Instantanea(e)), "");
}

// 02:30 the second time is 01:30 UTC; the first, 00:30 UTC.
TEST(MomentoEscenario, LaSegundaVezEsUnaHoraDespuesEnUtc) {
    // The reference place keeps UTC, where no hour repeats, so its sun does not depend on the
    // occurrence under test.
    const auto utc = prueba::LugarDe(-3.7038, "UTC", std::nullopt, ModoHora::Oficial);
    for (const auto& [ocurrencia, horaUtc] :
         {std::pair{Ocurrencia::Primera, 0}, std::pair{Ocurrencia::Segunda, 1}}) {
        // A new scenario for each pass. In the first one the moment applied is the one already
        // held, so the sun checked is the one EnOtono computed.
        CEscenario e = EnOtono();
        ASSERT_EQ(e.AplicarMomento(40.4, kOtono, kDosYMedia, Madrid(), ocurrencia), "");
        const auto sol = modelo::SolDelMomento(40.4, {2024, 10, 27, horaUtc, 30, 0}, utc);
        ASSERT_TRUE(sol);
        EXPECT_NEAR(e.sol.azimut, sol->azimut, 1e-9);
        EXPECT_NEAR(e.sol.elevacion, sol->elevacion, 1e-9);
    }
}

TEST(MomentoEscenario, ElLugarSeGuardaASeisDecimales) {
    CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    // At six decimals this becomes -3.703790, the elevation 650.000000 and the latitude below
    // 40.416800. The checks are exact, so what is held must be the same double as the short
    // literal.
    modelo::Lugar l = Madrid(-3.7037904999);
    l.elevacion = 650.00000049;
    ASSERT_EQ(e.AplicarMomento(40.41680049, kOtono, kDosYMedia, l, Ocurrencia::Primera), "");
    ASSERT_TRUE(e.lugar);
    EXPECT_EQ(e.lugar->longitud, -3.70379);
    EXPECT_EQ(e.lugar->elevacion, 650.0);
    EXPECT_EQ(e.latitud, 40.4168);
}

// A change to the valid moment that makes it unacceptable, and the piece of text that the refusal
// has to contain.
struct CasoRechazo {
    const char* nombre;
    std::function<void(Momento&)> cambiar;
    const char* fragmento;
};

class MomentoNoAplicado : public testing::TestWithParam<CasoRechazo> {};

TEST_P(MomentoNoAplicado, NoCambiaNada) {
    CEscenario e = EnOtono();
    const prueba::InstantaneaEscenario antes = prueba::Instantanea(e);
    Momento m;
    GetParam().cambiar(m);
    const std::string error = e.AplicarMomento(m.latitud, m.fecha, m.hora, m.lugar, m.ocurrencia);
    EXPECT_NE(error.find(GetParam().fragmento), std::string::npos) << error;
    EXPECT_EQ(prueba::DiferenciaEscenario(antes, prueba::Instantanea(e)), "");
}

INSTANTIATE_TEST_SUITE_P(
    MomentoEscenario, MomentoNoAplicado,
    testing::Values(
        CasoRechazo{"HoraQueSeSaltaEnPrimavera",
                    [](Momento& m) { m.fecha = {2024, 3, 31, 0, 0, 0}; }, ""},
        CasoRechazo{"LatitudSobreNoventa", [](Momento& m) { m.latitud = 90.000001; }, "Latitud"},
        CasoRechazo{"LatitudNoFinita", [](Momento& m) { m.latitud = std::nan(""); }, "Latitud"},
        CasoRechazo{"SeiscientosBajoElMar", [](Momento& m) { m.lugar->elevacion = -600.0; },
                    "elevación"},
        CasoRechazo{"LongitudFuera", [](Momento& m) { m.lugar = Madrid(180.000001); }, "longitud"},
        CasoRechazo{"AnioFueraDelSol", [](Momento& m) { m.fecha.anio = 6001; }, "6000"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A latitude that the six decimals take to 90° is the pole, not beyond it.
TEST(MomentoEscenario, LatitudQueSeRedondeaANoventa) {
    // 90.0000004 becomes 90.000000 at six decimals, so the rounding has to come before the range
    // check; in the other order this would be refused.
    CEscenario e = EnOtono();
    EXPECT_EQ(e.AplicarMomento(90.0000004, kOtono, kDosYMedia, Madrid(), Ocurrencia::Primera), "");
    EXPECT_EQ(e.latitud, 90.0);
}

} // namespace
