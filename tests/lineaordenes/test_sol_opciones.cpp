// The sun options of both modes: the zone a legal time needs, and the place they make over the
// scenario's own.
#include "lineaordenes/SolOpciones.h"

#include "tests/comun/AyudasPrueba.h"

#include "lineaordenes/TablaOpciones.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace lineaordenes;
using modelo::HusoHorario;
using modelo::Lugar;
using modelo::ModoHora;

// Checks how sun options given on a command line end up in a scenario. Arguments go through
// LeerLinea and then LeerOpcionesSol; the result is either merged into a place by LugarDeOpciones
// or applied to a whole scenario by SituarSolDeOpciones. Three tables cover the merged place, the
// zone that legal time requires, and the choice between the two passes of a repeated autumn hour.
// The helpers build places from zone text, which must be valid because the parsed value is taken
// without a check.
HusoHorario Huso(std::string_view texto) {
    return HusoHorario::Leer(texto).Valor();
}

// The elevation is optional because an unknown height is not the same as 0 metres; the merge tests
// tell the two apart.
Lugar LugarDe(double longitud, std::string_view huso, std::optional<double> elevacion,
              ModoHora modo) {
    return Lugar{longitud, Huso(huso), elevacion, modo};
}

struct CasoLugar {
    const char* nombre;
    std::vector<std::string_view> argumentos;
    std::optional<Lugar> propio;   // the scenario's
    std::optional<Lugar> esperado; // what the scenario is to get
    // Cases that omit it rely on the default Lugar being longitude 0, UTC+00:00, no elevation and
    // solar time, which is what their expected places show in the fields no option named.
    Lugar porDefecto = {};         // a weather file's place, or the default one
};

using prueba::PrintTo;

class LugarDeLasOpciones : public testing::TestWithParam<CasoLugar> {};

TEST_P(LugarDeLasOpciones, CadaOpcionSustituyeSuCampoYLoDemasQuedaDelEscenario) {
    const CasoLugar& c = GetParam();
    // The arguments must parse without error first, so that a failure further down belongs to the
    // sun options and not to the reading of the line.
    const LineaLeida linea = LeerLinea(Modo::Sombras, c.argumentos, 0);
    ASSERT_EQ(linea.error, "");
    const modelo::Resultado<OpcionesSol> sol = LeerOpcionesSol(linea);
    ASSERT_TRUE(sol) << sol.Mensaje();
    // The scenario's place and the fallback go in separately because their precedence is under
    // test: the fallback serves as the base when the scenario has no place and some option names
    // one.
    EXPECT_EQ(LugarDeOpciones(*sol, c.propio, c.porDefecto), c.esperado);
}

// Differs from the default place in all four fields, so a field lost or reset during the merge
// shows up in the comparison. It is built before main, outside any test.
const Lugar kMadrid = LugarDe(-3.7, "Europe/Madrid", 650.0, ModoHora::Oficial);

// The first case gives a latitude, which is not part of a Lugar, so no place may appear out of it.
// With --longitud 2.17 over Madrid, the longitude changes and the zone, the 650 m and the legal
// time stay. In the last case both bases exist: the result keeps longitude -3.7 from the scenario,
// not -3.55 from the fallback, and takes 600 m from the option.
INSTANTIATE_TEST_SUITE_P(
    SolOpciones, LugarDeLasOpciones,
    testing::Values(
        CasoLugar{"sin_opciones_ni_lugar", {"--latitud", "10"}, std::nullopt, std::nullopt},
        CasoLugar{"sin_opciones_queda_el_del_fichero", {"--fecha", "2024-01-01"}, kMadrid, kMadrid},
        CasoLugar{"solo_longitud_sin_lugar",
                  {"--longitud", "-3.7"},
                  std::nullopt,
                  LugarDe(-3.7, "UTC+00:00", std::nullopt, ModoHora::Solar)},
        CasoLugar{"solo_altitud_sin_lugar",
                  {"--elevacion-lugar", "1200"},
                  std::nullopt,
                  LugarDe(0.0, "UTC+00:00", 1200.0, ModoHora::Solar)},
        CasoLugar{"hora_oficial_con_huso_sin_lugar",
                  {"--huso", "Australia/Sydney", "--hora-oficial"},
                  std::nullopt,
                  LugarDe(0.0, "Australia/Sydney", std::nullopt, ModoHora::Oficial)},
        CasoLugar{"longitud_sobre_el_del_fichero",
                  {"--longitud", "2.17"},
                  kMadrid,
                  LugarDe(2.17, "Europe/Madrid", 650.0, ModoHora::Oficial)},
        CasoLugar{"huso_sobre_el_del_fichero",
                  {"--huso", "UTC+01:00"},
                  kMadrid,
                  LugarDe(-3.7, "UTC+01:00", 650.0, ModoHora::Oficial)},
        CasoLugar{"todo_sobre_un_lugar_solar",
                  {"--longitud=151.2", "--elevacion-lugar=40", "--huso=Australia/Sydney",
                   "--hora-oficial"},
                  LugarDe(-3.7, "Europe/Madrid", std::nullopt, ModoHora::Solar),
                  LugarDe(151.2, "Australia/Sydney", 40.0, ModoHora::Oficial)},
        // Without a place of its own, a weather file's longitude and elevation are completed,
        // never wiped, by the options that name other fields.
        CasoLugar{"solo_altitud_sobre_el_lugar_del_fichero",
                  {"--elevacion-lugar", "600"},
                  std::nullopt,
                  LugarDe(-3.55, "UTC+00:00", 600.0, ModoHora::Solar),
                  LugarDe(-3.55, "UTC+00:00", 582.0, ModoHora::Solar)},
        CasoLugar{"solo_huso_sobre_el_lugar_del_fichero",
                  {"--huso", "Europe/Madrid"},
                  std::nullopt,
                  LugarDe(-3.55, "Europe/Madrid", 582.0, ModoHora::Solar),
                  LugarDe(-3.55, "UTC+00:00", 582.0, ModoHora::Solar)},
        CasoLugar{"el_del_escenario_antes_que_el_del_fichero",
                  {"--elevacion-lugar", "600"},
                  kMadrid,
                  LugarDe(-3.7, "Europe/Madrid", 600.0, ModoHora::Oficial),
                  LugarDe(-3.55, "UTC+00:00", 582.0, ModoHora::Solar)}),
    [](const testing::TestParamInfo<CasoLugar>& i) { return std::string(i.param.nombre); });

struct CasoHoraOficial {
    const char* nombre;
    std::vector<std::string_view> argumentos;
    // Whether LeerOpcionesSol accepts the options; the line itself must be read without error in
    // both outcomes.
    bool correcto;
};

class HoraOficialDeLasOpciones : public testing::TestWithParam<CasoHoraOficial> {};

TEST_P(HoraOficialDeLasOpciones, NecesitaUnHuso) {
    const CasoHoraOficial& c = GetParam();
    // The rule must hold in both modes, so the same arguments are read once for each.
    for (const Modo modo : {Modo::Render, Modo::Sombras}) {
        const LineaLeida linea = LeerLinea(modo, c.argumentos, 0);
        ASSERT_EQ(linea.error, "");
        const modelo::Resultado<OpcionesSol> sol = LeerOpcionesSol(linea);
        EXPECT_EQ(sol.Correcto(), c.correcto);
        if (!c.correcto) {
            // The full text is compared, not a fragment, so rewording the message means changing
            // this line too.
            EXPECT_EQ(sol.Mensaje(),
                      "--hora-oficial necesita --huso: la hora oficial es la de un huso horario.");
        }
    }
}

// The order of the two options does not matter, and a fixed offset such as UTC-07:00 serves as
// well as a named zone. The requirement runs one way: a zone without --hora-oficial is accepted,
// and a longitude does not stand in for the zone.
INSTANTIATE_TEST_SUITE_P(
    SolOpciones, HoraOficialDeLasOpciones,
    testing::Values(
        CasoHoraOficial{"sola", {"--hora-oficial"}, false},
        CasoHoraOficial{"con_longitud", {"--hora-oficial", "--longitud", "-3.7"}, false},
        CasoHoraOficial{"con_huso", {"--hora-oficial", "--huso", "Europe/Madrid"}, true},
        CasoHoraOficial{"huso_antes", {"--huso=UTC-07:00", "--hora-oficial"}, true},
        CasoHoraOficial{"huso_sin_hora_oficial", {"--huso", "Europe/Madrid"}, true}),
    [](const testing::TestParamInfo<CasoHoraOficial>& i) { return std::string(i.param.nombre); });

// The occurrence of a repeated autumn hour: the scenario's own unless --segunda-vez asks for the
// second, which needs the legal time and an hour that is repeated; a refusal leaves the
// scenario as it was.
struct CasoOcurrencia {
    const char* nombre;
    std::vector<std::string_view> argumentos;
    std::optional<modelo::MomentoEscenario> propio; // set on the scenario before the options
    // The value covers success and refusal at once: when it is empty, the options still parse and
    // it is SituarSolDeOpciones that must fail.
    std::optional<modelo::Ocurrencia> esperada;     // nothing: refused
};

class OcurrenciaDeLasOpciones : public testing::TestWithParam<CasoOcurrencia> {};

TEST_P(OcurrenciaDeLasOpciones, LaDelEscenarioOLaSegundaSiSePide) {
    const CasoOcurrencia& c = GetParam();
    for (const Modo modo : {Modo::Render, Modo::Sombras}) {
        // A fresh scenario for each mode, so the first pass cannot affect the second. Its date is
        // the day Madrid's clocks go back in 2024; cases that pass --hora without --fecha depend
        // on it to make 02:30 a repeated hour.
        modelo::CEscenario escenario(modelo::FechaHora{2024, 10, 27, 0, 0, 0},
                                     modelo::FechaHora{2024, 10, 27, 12, 0, 0});
        if (c.propio) {
            // The scenario's own latitude is passed back in, so this sets the moment and place
            // without moving the latitude. It must succeed, or the case would start from the wrong
            // state.
            ASSERT_EQ(escenario.AplicarMomento(escenario.latitud, c.propio->fecha, c.propio->hora,
                                               c.propio->lugar, c.propio->ocurrencia),
                      "");
        }
        // Taken after the case's own moment is applied and before the options are, so the
        // comparison below measures what the options alone changed.
        const prueba::InstantaneaEscenario antes = prueba::Instantanea(escenario);
        const modelo::MomentoEscenario momentoAntes = escenario.Momento();
        const LineaLeida linea = LeerLinea(modo, c.argumentos, 0);
        ASSERT_EQ(linea.error, "");
        const modelo::Resultado<OpcionesSol> sol = LeerOpcionesSol(linea);
        // Parsing succeeds even in the cases to be refused: whether an hour is repeated depends on
        // the scenario's date and zone, which the options alone don't hold.
        ASSERT_TRUE(sol) << sol.Mensaje();
        const modelo::Resultado<modelo::PosicionSolar> r = SituarSolDeOpciones(escenario, *sol);
        ASSERT_EQ(r.Correcto(), c.esperada.has_value()) << (r ? "" : r.Mensaje());
        if (!c.esperada) {
            EXPECT_NE(r.Mensaje().find("--segunda-vez"), std::string::npos) << r.Mensaje();
            EXPECT_EQ(prueba::DiferenciaEscenario(antes, prueba::Instantanea(escenario)), "");
            EXPECT_TRUE(escenario.Momento() == momentoAntes);
            // Goes on to the other mode instead of ending the test, and skips the checks below,
            // which dereference the expected occurrence.
            continue;
        }
        EXPECT_EQ(escenario.ocurrencia, *c.esperada);
        // The expected sun is computed from the scenario's fields as they stand after the call, so
        // it also shows that the returned position matches what was stored, such as the latitude
        // 41 of one case. Both sides should come from the same inputs, hence the exact comparison
        // of angles.
        const auto esperado = modelo::SolDelMomento(
            escenario.latitud, modelo::MomentoDe(escenario.fecha, escenario.hora), escenario.lugar,
            *c.esperada);
        ASSERT_TRUE(esperado) << esperado.Mensaje();
        EXPECT_EQ(r->azimut, esperado->azimut);
        EXPECT_EQ(r->elevacion, esperado->elevacion);
    }
}

// At 03:00 summer time Madrid goes back to 02:00 on this day, so 02:30 happens twice: first at
// 00:30 UTC, then at 01:30 UTC.
const modelo::FechaHora kDiaDelCambio{2024, 10, 27, 0, 0, 0};
// Carries the time of day alone; its date fields are zero and the date comes from kDiaDelCambio.
const modelo::FechaHora kHoraRepetida{0, 0, 0, 2, 30, 0};

modelo::MomentoEscenario RepetidaEnMadrid(modelo::Ocurrencia ocurrencia) {
    return {kDiaDelCambio, kHoraRepetida, kMadrid, ocurrencia};
}

// Without --segunda-vez the occurrence already in the scenario survives, so changing the latitude
// to 41 leaves the second one in place. The two refusals differ in cause: in one the zone is given
// but the time stays solar, in the other the time is legal but 12:00 happens once that day.
INSTANTIATE_TEST_SUITE_P(
    SolOpciones, OcurrenciaDeLasOpciones,
    testing::Values(CasoOcurrencia{"segunda_pedida",
                                   {"--huso", "Europe/Madrid", "--hora-oficial", "--hora", "02:30",
                                    "--segunda-vez"},
                                   std::nullopt,
                                   modelo::Ocurrencia::Segunda},
                    CasoOcurrencia{"sin_pedirla_la_primera",
                                   {"--huso", "Europe/Madrid", "--hora-oficial", "--hora", "02:30"},
                                   std::nullopt,
                                   modelo::Ocurrencia::Primera},
                    CasoOcurrencia{"sola_sobre_un_escenario_en_hora_oficial",
                                   {"--segunda-vez"},
                                   RepetidaEnMadrid(modelo::Ocurrencia::Primera),
                                   modelo::Ocurrencia::Segunda},
                    CasoOcurrencia{"la_del_fichero_se_conserva",
                                   {"--latitud", "41"},
                                   RepetidaEnMadrid(modelo::Ocurrencia::Segunda),
                                   modelo::Ocurrencia::Segunda},
                    CasoOcurrencia{"en_hora_solar",
                                   {"--huso", "Europe/Madrid", "--hora", "02:30", "--segunda-vez"},
                                   std::nullopt,
                                   std::nullopt},
                    CasoOcurrencia{"en_una_hora_que_no_se_repite",
                                   {"--hora", "12:00", "--segunda-vez"},
                                   RepetidaEnMadrid(modelo::Ocurrencia::Primera),
                                   std::nullopt}),
    [](const testing::TestParamInfo<CasoOcurrencia>& i) { return std::string(i.param.nombre); });

} // namespace
