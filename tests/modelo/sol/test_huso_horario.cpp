// Time zones: local civil time to UTC through clock changes of both hemispheres, fixed and
// fractional offsets, the text the file keeps, and names that do not exist.
#include "modelo/sol/HusoHorario.h"

#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

namespace {

using prueba::PrintTo;

using modelo::FechaHora;
using modelo::HusoHorario;
using modelo::Ocurrencia;
using modelo::TipoHoraLocal;

// A text that cannot be read fails the test here through EXPECT, which doesn't stop it, so the
// function still has to return something. It falls back to the default zone, fixed at UTC+00:00,
// instead of dereferencing an empty result. Later mismatches in the same test may therefore only
// be echoes of this failure.
HusoHorario Huso(const char* texto) {
    const auto h = HusoHorario::Leer(texto);
    EXPECT_TRUE(h) << texto << ": " << h.Mensaje();
    return h ? *h : HusoHorario();
}

// One row of the conversion table: a local time in a zone, which pass of a repeated hour is
// wanted, and what classification and UTC time must come out.
struct CasoConversion {
    const char* nombre;
    const char* huso;
    FechaHora local;
    // Changes the result only when the local time happens twice. FijoMenosSiete asks for the
    // second pass of a time that happens once and still expects the plain conversion, 12:30:30
    // plus seven hours, 19:30:30.
    Ocurrencia ocurrencia;
    TipoHoraLocal tipo;
    std::optional<FechaHora> utc; // nothing: refused
};

class ConversionHuso : public testing::TestWithParam<CasoConversion> {};

// Takes each row through classification, conversion to UTC and the way back to local time. A
// refused row ends early, as it has no instant to convert back.
TEST_P(ConversionHuso, LocalAUtc) {
    const auto& c = GetParam();
    const HusoHorario h = Huso(c.huso);
    // Checked before the conversion and for refused rows too. Unica does not promise that AUtc
    // succeeds: 29 February 2023 and hour 24 are both expected to classify as Unica and yet be
    // refused.
    EXPECT_EQ(h.Clasificar(c.local), c.tipo);
    const auto r = h.AUtc(c.local, c.ocurrencia);
    // An empty expected value means AUtc must refuse and explain itself. The return is needed
    // because the checks below dereference both the result and the expected time.
    if (!c.utc) {
        ASSERT_FALSE(r);
        EXPECT_FALSE(r.Mensaje().empty());
        return;
    }
    // ASSERT rather than EXPECT, since the next lines dereference the result.
    ASSERT_TRUE(r) << r.Mensaje();
    EXPECT_EQ(modelo::FechaUtcDeInstante(*r), *c.utc);
    // Back to the same local time, whichever occurrence it was.
    EXPECT_EQ(h.ALocal(*r), c.local);
}

// Short names keep the table rows readable. In Madrid on 27 October 2024 the clock shows 02:30
// twice: P is the pass still on summer time, two hours ahead, so 00:30 UTC; S is the one after the
// change, one hour ahead, so 01:30 UTC.
constexpr auto P = Ocurrencia::Primera;
constexpr auto S = Ocurrencia::Segunda;
constexpr auto U = TipoHoraLocal::Unica;
constexpr auto I = TipoHoraLocal::Inexistente;
constexpr auto R = TipoHoraLocal::Repetida;

// Expected UTC is local time minus the offset in force, which may land on another day: 02:30 in
// Sydney on 7 April is 15:30 on the 6th at +11:00 and 16:30 at +10:00. FijoMasCincoYMedia uses the
// very time that Madrid skips, to show that a fixed offset has no gap. The last argument turns
// nombre into the test's name, so each nombre must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    HusoHorario, ConversionHuso,
    testing::Values(
        CasoConversion{"MadridVerano",
                       "Europe/Madrid",
                       {2024, 7, 15, 15, 0, 0},
                       P,
                       U,
                       FechaHora{2024, 7, 15, 13, 0, 0}},
        CasoConversion{"MadridInvierno",
                       "Europe/Madrid",
                       {2024, 1, 15, 15, 0, 0},
                       P,
                       U,
                       FechaHora{2024, 1, 15, 14, 0, 0}},
        CasoConversion{
            "MadridHuecoDePrimavera", "Europe/Madrid", {2024, 3, 31, 2, 30, 0}, P, I, std::nullopt},
        CasoConversion{"MadridJustoTrasElHueco",
                       "Europe/Madrid",
                       {2024, 3, 31, 3, 0, 0},
                       P,
                       U,
                       FechaHora{2024, 3, 31, 1, 0, 0}},
        CasoConversion{"MadridOtonoPrimera",
                       "Europe/Madrid",
                       {2024, 10, 27, 2, 30, 0},
                       P,
                       R,
                       FechaHora{2024, 10, 27, 0, 30, 0}},
        CasoConversion{"MadridOtonoSegunda",
                       "Europe/Madrid",
                       {2024, 10, 27, 2, 30, 0},
                       S,
                       R,
                       FechaHora{2024, 10, 27, 1, 30, 0}},
        // Past the last change listed in the compiled file, the zone's rule still applies.
        CasoConversion{"MadridVerano2050",
                       "Europe/Madrid",
                       {2050, 7, 1, 12, 0, 0},
                       P,
                       U,
                       FechaHora{2050, 7, 1, 10, 0, 0}},
        CasoConversion{
            "NuevaYorkHueco", "America/New_York", {2024, 3, 10, 2, 30, 0}, P, I, std::nullopt},
        CasoConversion{"NuevaYorkOtonoSegunda",
                       "America/New_York",
                       {2024, 11, 3, 1, 30, 0},
                       S,
                       R,
                       FechaHora{2024, 11, 3, 6, 30, 0}},
        CasoConversion{"TokioSinCambioDeHora",
                       "Asia/Tokyo",
                       {2024, 7, 1, 9, 0, 0},
                       P,
                       U,
                       FechaHora{2024, 7, 1, 0, 0, 0}},
        CasoConversion{"KolkataMediaHora",
                       "Asia/Kolkata",
                       {2024, 1, 1, 12, 0, 0},
                       P,
                       U,
                       FechaHora{2024, 1, 1, 6, 30, 0}},
        CasoConversion{"CalcutaEnlace",
                       "Asia/Calcutta",
                       {2024, 1, 1, 12, 0, 0},
                       P,
                       U,
                       FechaHora{2024, 1, 1, 6, 30, 0}},
        CasoConversion{"KatmanduCuartoDeHora",
                       "Asia/Kathmandu",
                       {2024, 1, 1, 12, 0, 0},
                       P,
                       U,
                       FechaHora{2024, 1, 1, 6, 15, 0}},
        // Southern summer in January, clocks forward in October and back in April.
        CasoConversion{"SidneyEnero",
                       "Australia/Sydney",
                       {2024, 1, 15, 12, 0, 0},
                       P,
                       U,
                       FechaHora{2024, 1, 15, 1, 0, 0}},
        CasoConversion{"SidneyJulio",
                       "Australia/Sydney",
                       {2024, 7, 15, 12, 0, 0},
                       P,
                       U,
                       FechaHora{2024, 7, 15, 2, 0, 0}},
        CasoConversion{"SidneyHuecoDeOctubre",
                       "Australia/Sydney",
                       {2024, 10, 6, 2, 30, 0},
                       P,
                       I,
                       std::nullopt},
        CasoConversion{"SidneyAbrilPrimera",
                       "Australia/Sydney",
                       {2024, 4, 7, 2, 30, 0},
                       P,
                       R,
                       FechaHora{2024, 4, 6, 15, 30, 0}},
        CasoConversion{"SidneyAbrilSegunda",
                       "Australia/Sydney",
                       {2024, 4, 7, 2, 30, 0},
                       S,
                       R,
                       FechaHora{2024, 4, 6, 16, 30, 0}},
        CasoConversion{"FijoMasCincoYMedia",
                       "UTC+05:30",
                       {2024, 3, 31, 2, 30, 0},
                       P,
                       U,
                       FechaHora{2024, 3, 30, 21, 0, 0}},
        CasoConversion{"FijoMenosSiete",
                       "UTC-07:00",
                       {2003, 10, 17, 12, 30, 30},
                       S,
                       U,
                       FechaHora{2003, 10, 17, 19, 30, 30}},
        CasoConversion{
            "FechaInexistente", "Europe/Madrid", {2023, 2, 29, 12, 0, 0}, P, U, std::nullopt},
        CasoConversion{"Hora24", "UTC+00:00", {2023, 2, 1, 24, 0, 0}, P, U, std::nullopt}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Pins the whole message, so any change of wording, date format or zone name in it must be made
// here as well. It has to give both edges of the gap, 02:00:00 and 03:00:00, not just the refused
// time.
TEST(HusoHorario, ElHuecoSeNombraEnElMensaje) {
    const auto r = Huso("Europe/Madrid").AUtc({2024, 3, 31, 2, 30, 0});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.Mensaje(), "La hora 02:30:00 del 31/03/2024 no existe en Europe/Madrid: al "
                           "cambiar la hora los relojes pasan de 02:00:00 a 03:00:00.");
}

// A text to read and the form in which the zone writes itself back, which can differ from what was
// typed: "UTC+5" is kept as "UTC+05:00".
struct CasoTexto {
    const char* nombre;
    const char* texto;
    const char* guardado; // nullptr: refused
};

class TextoHuso : public testing::TestWithParam<CasoTexto> {};

// Checks that reading settles on one stored form and that this form reads back as an equal zone,
// so saving and loading again changes nothing.
TEST_P(TextoHuso, LeerYEscribir) {
    const auto& c = GetParam();
    const auto h = HusoHorario::Leer(c.texto);
    if (!c.guardado) {
        ASSERT_FALSE(h);
        // The refusal must contain a double quote, as a message that quotes the rejected text
        // would.
        EXPECT_NE(h.Mensaje().find('"'), std::string::npos) << h.Mensaje();
        return;
    }
    ASSERT_TRUE(h) << h.Mensaje();
    EXPECT_EQ(h->Texto(), c.guardado);
    // Reads the text the zone wrote, not the one typed, because the stored form is what a later
    // load sees.
    const auto otra = HusoHorario::Leer(h->Texto());
    ASSERT_TRUE(otra);
    EXPECT_EQ(*otra, *h);
}

// Names must match exactly, including case and blanks. Fixed offsets run from -12:00 to +14:00
// with both ends included, so +14:01 and -12:30 are refused. The hour may have one or two digits,
// but minutes, when given, need two and stay below 60. "UTC" and "UTC+00:00" each keep their own
// text.
INSTANTIATE_TEST_SUITE_P(HusoHorario, TextoHuso,
                         testing::Values(CasoTexto{"Nombre", "Europe/Madrid", "Europe/Madrid"},
                                         CasoTexto{"NombreUtc", "UTC", "UTC"},
                                         CasoTexto{"NombreEtc", "Etc/GMT+5", "Etc/GMT+5"},
                                         CasoTexto{"FijoCompleto", "UTC+05:30", "UTC+05:30"},
                                         CasoTexto{"FijoSoloHora", "UTC+5", "UTC+05:00"},
                                         CasoTexto{"FijoNegativoCorto", "UTC-3:30", "UTC-03:30"},
                                         CasoTexto{"FijoCero", "UTC+00:00", "UTC+00:00"},
                                         CasoTexto{"FijoMaximo", "UTC+14:00", "UTC+14:00"},
                                         CasoTexto{"FijoMinimo", "UTC-12:00", "UTC-12:00"},
                                         CasoTexto{"Desconocido", "Mars/Olympus_Mons", nullptr},
                                         CasoTexto{"Vacio", "", nullptr},
                                         CasoTexto{"MayusculasDistintas", "europe/madrid", nullptr},
                                         CasoTexto{"ConBlancos", " Europe/Madrid", nullptr},
                                         CasoTexto{"FueraDelDirectorio", "../../etc/passwd",
                                                   nullptr},
                                         CasoTexto{"CopiaPosix", "posix/Europe/Madrid", nullptr},
                                         CasoTexto{"ZonaDeLaMaquina", "localtime", nullptr},
                                         CasoTexto{"Directorio", "Europe", nullptr},
                                         CasoTexto{"FijoDemasiadoAlEste", "UTC+14:01", nullptr},
                                         CasoTexto{"FijoDemasiadoAlOeste", "UTC-12:30", nullptr},
                                         CasoTexto{"FijoMinutos60", "UTC+05:60", nullptr},
                                         CasoTexto{"FijoMinutoSuelto", "UTC+5:3", nullptr},
                                         CasoTexto{"FijoSinSigno", "UTC05:00", nullptr},
                                         CasoTexto{"FijoConBasura", "UTC+05:30x", nullptr},
                                         CasoTexto{"FijoTresCifras", "UTC+005", nullptr}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(HusoHorario, ListaDeNombres) {
    const auto& nombres = modelo::NombresHusos();
    // Stops on an empty list, over which the exclusion loop at the end would pass without checking
    // anything.
    ASSERT_FALSE(nombres.empty());
    // The order is also what binary_search relies on below; if this fails, its answers mean
    // nothing.
    EXPECT_TRUE(std::is_sorted(nombres.begin(), nombres.end()));
    // Asia/Calcutta is a link to Asia/Kolkata, and both must be listed. Buenos_Aires covers a name
    // with more than one slash.
    for (const char* n : {"Europe/Madrid", "Asia/Kolkata", "Asia/Calcutta", "Australia/Sydney",
                          "America/Argentina/Buenos_Aires", "UTC"}) {
        EXPECT_TRUE(std::binary_search(nombres.begin(), nombres.end(), n)) << n;
    }
    // The list must leave out the duplicate trees, the machine's own zone and the data tables.
    // TextoHuso likewise expects "posix/Europe/Madrid" and "localtime" to be refused when read.
    for (const auto& n : nombres) {
        EXPECT_FALSE(n.starts_with("posix/") || n.starts_with("right/") || n == "localtime" ||
                     n.ends_with(".tab") || n.ends_with(".zi"))
            << n;
    }
}

TEST(HusoHorario, DesfaseEnCadaEstacion) {
    const HusoHorario sidney = Huso("Australia/Sydney");
    // The offset is looked up from a UTC instant, so no local hour is ambiguous here. January is
    // summer in Sydney, hence eleven hours, and July gives ten.
    EXPECT_EQ(sidney.DesfaseSegundos(modelo::InstanteDeFechaUtc({2024, 1, 1, 0, 0, 0})), 11 * 3600);
    EXPECT_EQ(sidney.DesfaseSegundos(modelo::InstanteDeFechaUtc({2024, 7, 1, 0, 0, 0})), 10 * 3600);
    // The sign covers the minutes too: -(10800 + 1800) is -12600 seconds, whereas negating only
    // the hours would give -9000.
    EXPECT_EQ(Huso("UTC-03:30").DesfaseSegundos({0}), -(3 * 3600 + 1800));
    // A default zone is the fixed zero offset, not the named zone "UTC". This is also what Huso
    // returns after a failed reading.
    EXPECT_EQ(HusoHorario().Texto(), "UTC+00:00");
}

} // namespace
