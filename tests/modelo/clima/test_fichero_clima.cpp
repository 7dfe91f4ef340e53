// Weather files: the three formats on synthetic fixtures, their time bases, refusal of bad
// files naming the line, truncations at any byte, the place check, and the beam-weighted
// samples and lost irradiation against a plain loop.
#include "modelo/sol/CieloDespejado.h"

#include "modelo/clima/FicheroClima.h"
#include "modelo/clima/MuestrasClima.h"
#include "modelo/escenario/Escenario.h"
#include "modelo/sombreado/Sombreado.h"
#include "tests/comun/AyudasPrueba.h"
#include "tests/comun/EscenariosPrueba.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using prueba::PrintTo;

using namespace modelo;

// Reads a whole fixture in binary mode, so its bytes and line endings reach the reader unchanged.
// A file that does not open gives an empty string here, not a failure, so the error shows up later
// as a refused reading.
std::string Fichero(const char* nombre) {
    std::ifstream f(std::string(TOLVEA_FICHEROS_PRUEBA) + "/" + nombre, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// One record picked out of a reading. The index counts from 0 over the data rows, and the time is
// the UTC instant after the file's own clock has been converted, not the date as the file writes
// it.
struct RegistroEsperado {
    std::size_t indice;
    FechaHora utc;
    double dni;
    double dhi;
};

// What a good fixture must give: the place, the time base, the count of records and a few records
// at the points where a mistake in the clock or in the order of the months would show.
struct CasoBueno {
    const char* nombre;
    const char* fichero;
    FormatoClima formato;
    double latitud;
    double longitud;
    std::optional<double> elevacion;
    // Empty for a file whose hours are already in UTC and which names no zone. The comparison is
    // between optionals, so a reader that answered 0 instead of leaving it empty would fail.
    std::optional<double> husoHoras;
    std::size_t registros;
    std::vector<RegistroEsperado> muestras;
};

class ClimaBueno : public testing::TestWithParam<CasoBueno> {};

// Checks the header first, then the chosen records, then the spacing of the whole series, so a
// record lost or moved between the chosen ones is still noticed.
TEST_P(ClimaBueno, LugarYRegistros) {
    const auto& c = GetParam();
    const auto r = LeerClima(Fichero(c.fichero));
    // Stops the test here on a refusal, because the lines below dereference the result.
    ASSERT_TRUE(r) << r.Mensaje();
    EXPECT_EQ(r->formato, c.formato);
    EXPECT_DOUBLE_EQ(r->latitud, c.latitud);
    EXPECT_DOUBLE_EQ(r->longitud, c.longitud);
    EXPECT_EQ(r->elevacion, c.elevacion);
    EXPECT_EQ(r->husoHoras, c.husoHoras);
    // The count must hold before the chosen indices are used, as the last of them is the final
    // record of the year.
    ASSERT_EQ(r->registros.size(), c.registros);
    for (const RegistroEsperado& m : c.muestras) {
        const RegistroClima& g = r->registros[m.indice];
        EXPECT_EQ(FechaUtcDeInstante(g.instante), m.utc) << m.indice;
        // A tolerance because the beam may come from a division: 100 / sin 30° need not be exactly
        // 200 in floating point. The diffuse value below is compared exactly.
        EXPECT_NEAR(g.dni, m.dni, 1e-9) << m.indice;
        EXPECT_EQ(g.dhi, m.dhi) << m.indice;
    }
    // A leap year is told by its records, 366 × 24 = 8784. A typical year with a February from
    // 2012 but only 28 days of it has 8760 and must not count as leap.
    EXPECT_EQ(r->bisiesto, c.registros == 8784);
    // An hour apart, but where a typical year passes to a month taken from another year
    // (the first hour of day 1: DHI 1 at a record index that is a whole day).
    for (std::size_t i = 1; i < r->registros.size(); ++i) {
        const FechaHora antes = FechaUtcDeInstante(r->registros[i - 1].instante);
        const FechaHora ahora = FechaUtcDeInstante(r->registros[i].instante);
        // All three conditions are needed to excuse a jump: a whole number of days since the
        // start, day 1 of a month by its DHI, and a change of UTC year. Two neighbouring months
        // taken from the same year get no excuse and must still be an hour apart.
        if (i % 24 == 0 && r->registros[i].dhi == 1 && antes.anio != ahora.anio) {
            continue;
        }
        // Stops at the first wrong gap, since one shifted record could otherwise report thousands
        // of failures.
        ASSERT_EQ(r->registros[i].instante.segundos - r->registros[i - 1].instante.segundos, 3600)
            << i;
    }
}

// The fixtures hold DNI = 10 × hour + month and DHI = day of the month, so each record says
// which hour of the file it came from.
INSTANTIATE_TEST_SUITE_P(
    Clima, ClimaBueno,
    testing::Values(
        // Hour-ending at UTC+1, months from different years: hour 1 of 1 January 1991 stands
        // at 00:30 local standard time, 23:30 UTC the day before.
        CasoBueno{"Epw",
                  "clima_madrid.epw",
                  FormatoClima::Epw,
                  40.45,
                  -3.55,
                  582.0,
                  1.0,
                  8760,
                  {{0, {1990, 12, 31, 23, 30, 0}, 11, 1},
                   {1, {1991, 1, 1, 0, 30, 0}, 21, 1},
                   {8759, {2002, 12, 31, 22, 30, 0}, 252, 31}}},
        // UTC−7 with a leap February from 2004: 29 February is record 1416.
        CasoBueno{"Tmy3",
                  "clima_phoenix_tmy3.csv",
                  FormatoClima::Tmy3,
                  33.45,
                  -111.983,
                  337.0,
                  -7.0,
                  8784,
                  {{0, {1991, 1, 1, 7, 30, 0}, 11, 1},
                   {1416, {2004, 2, 29, 7, 30, 0}, 12, 29},
                   {8783, {2003, 1, 1, 6, 30, 0}, 252, 31}}},
        // UTC at minute 10, a horizontal plane: DNI = Gb(i) / sin(H_sun) = 100 / sin 30°.
        CasoBueno{"PvgisHorizontal",
                  "clima_sidney_pvgis.csv",
                  FormatoClima::Pvgis,
                  -33.9,
                  151.2,
                  40.0,
                  std::nullopt,
                  8784,
                  {{0, {2020, 1, 1, 0, 10, 0}, 200, 50},
                   {7, {2020, 1, 1, 7, 10, 0}, 0, 0},
                   {8783, {2020, 12, 31, 23, 10, 0}, 0, 0}}},
        CasoBueno{"PvgisNormal",
                  "clima_normal_pvgis.csv",
                  FormatoClima::Pvgis,
                  45.0,
                  8.0,
                  250.0,
                  std::nullopt,
                  8760,
                  {{0, {2019, 1, 1, 0, 0, 0}, 1, 1}, {8759, {2019, 12, 31, 23, 0, 0}, 242, 31}}},
        // A typical year as PVGIS writes it: the table of the year each month comes from, the
        // hours of each month in UTC, February of 2012 without its 29th, then the legend.
        CasoBueno{"PvgisAnioTipico",
                  "clima_tmy_pvgis.csv",
                  FormatoClima::Pvgis,
                  45.0,
                  8.0,
                  250.0,
                  std::nullopt,
                  8760,
                  {{0, {2007, 1, 1, 0, 0, 0}, 1, 1},
                   {743, {2007, 1, 31, 23, 0, 0}, 231, 31},
                   {744, {2012, 2, 1, 0, 0, 0}, 2, 1},
                   {1415, {2012, 2, 28, 23, 0, 0}, 232, 28},
                   {1416, {2014, 3, 1, 0, 0, 0}, 3, 1},
                   {8759, {2008, 12, 31, 23, 0, 0}, 242, 31}}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A good fixture spoilt at one line.
enum class Cambio { Reemplazar, Borrar, CopiarAnterior, Anadir, CortarTras };

// One edit to a good fixture and the refusal it must cause. Only one line is spoilt, so the rest
// of the file cannot be the reason for the message.
struct CasoMalo {
    const char* nombre;
    const char* fichero;
    Cambio cambio;
    // Ignored by Anadir, whose cases pass 0. CopiarAnterior needs at least 2, as it reads the line
    // before.
    std::size_t linea; // 1-based; for CortarTras the lines kept
    const char* texto; // for Reemplazar and Anadir
    int lineaMensaje;
    const char* fragmento;
};

// Splits the text into lines, applies the one edit and joins them again. Empty lines are kept, so
// the numbers still match the fixture, and each line gets a newline at its end, the last one
// included.
std::string Estropear(const std::string& original, const CasoMalo& c) {
    std::vector<std::string> lineas;
    std::istringstream in(original);
    for (std::string l; std::getline(in, l);) {
        lineas.push_back(l);
    }
    switch (c.cambio) {
    case Cambio::Reemplazar:
        // Lines are numbered from 1 and the vector from 0. The index is not checked, so a case
        // must name a line that the fixture has.
        lineas[c.linea - 1] = c.texto;
        break;
    case Cambio::Borrar:
        lineas.erase(lineas.begin() + static_cast<std::ptrdiff_t>(c.linea - 1));
        break;
    case Cambio::CopiarAnterior:
        // Overwrites the line instead of inserting a copy, so the line count stays the same while
        // one hour appears twice and the next is lost.
        lineas[c.linea - 1] = lineas[c.linea - 2];
        break;
    case Cambio::Anadir:
        lineas.emplace_back(c.texto);
        break;
    case Cambio::CortarTras:
        // Keeps the first lines up to this number. It must not exceed the fixture's length,
        // because resize would then add empty lines instead of cutting.
        lineas.resize(c.linea);
        break;
    }
    std::string r;
    for (const std::string& l : lineas) {
        r += l + "\n";
    }
    return r;
}

class ClimaMalo : public testing::TestWithParam<CasoMalo> {};

// Spoils the fixture in memory and reads it. Both the line number and the reason are checked, so a
// file refused for some other cause does not pass.
TEST_P(ClimaMalo, RechazadoNombrandoLaLinea) {
    const auto& c = GetParam();
    const auto r = LeerClima(Estropear(Fichero(c.fichero), c));
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.Mensaje().starts_with("Línea " + std::to_string(c.lineaMensaje) + ":"))
        << r.Mensaje();
    EXPECT_NE(r.Mensaje().find(c.fragmento), std::string::npos) << r.Mensaje();
}

constexpr const char* kEpw = "clima_madrid.epw";
constexpr const char* kTmy3 = "clima_phoenix_tmy3.csv";
constexpr const char* kPvgis = "clima_sidney_pvgis.csv";
constexpr const char* kPvgisNormal = "clima_normal_pvgis.csv";
// Its lines: 4 of place and "month,year", the 12 months, the columns at 17, January from 18,
// February from 762, March from 1434, the last hour at 8777, an empty line, the legend.
constexpr const char* kPvgisTipico = "clima_tmy_pvgis.csv";

INSTANTIATE_TEST_SUITE_P(
    Clima, ClimaMalo,
    testing::Values(
        CasoMalo{"EpwLatitudFuera", kEpw, Cambio::Reemplazar, 1,
                 "LOCATION,X,M,ESP,S,0,95.0,-3.55,1.0,582.0", 1, "latitud"},
        CasoMalo{"EpwHusoNoNumero", kEpw, Cambio::Reemplazar, 1,
                 "LOCATION,X,M,ESP,S,0,40.0,-3.55,uno,582.0", 1, "no es un número"},
        CasoMalo{"EpwLocalizacionCorta", kEpw, Cambio::Reemplazar, 1, "LOCATION,X,M,ESP,S,0,40", 1,
                 "LOCATION"},
        CasoMalo{"EpwSinPeriodos", kEpw, Cambio::Reemplazar, 8, "COMMENTS 3,x", 8, "DATA PERIODS"},
        CasoMalo{"EpwNoNumero", kEpw, Cambio::Reemplazar, 20,
                 "1991,1,1,12,60,A7A7,10.0,5.0,70,95000,0,0,300,0,abc,1", 20, "no es un número"},
        CasoMalo{"EpwDosSignosMas", kEpw, Cambio::Reemplazar, 20,
                 "1991,1,1,12,60,A7A7,10.0,5.0,70,95000,0,0,300,0,++5,1", 20,
                 "\"++5\" no es un número"},
        CasoMalo{"EpwDniDiminuto", kEpw, Cambio::Reemplazar, 20,
                 "1991,1,1,12,60,A7A7,10.0,5.0,70,95000,0,0,300,0,1e-400,1", 20,
                 "no se distingue de 0"},
        CasoMalo{"EpwFueraDeRango", kEpw, Cambio::Reemplazar, 20,
                 "1991,1,1,12,60,A7A7,10.0,5.0,70,95000,0,0,300,0,2000,1", 20, "fuera de"},
        CasoMalo{"EpwDifusaNegativa", kEpw, Cambio::Reemplazar, 20,
                 "1991,1,1,12,60,A7A7,10.0,5.0,70,95000,0,0,300,0,121,-5", 20, "difusa"},
        CasoMalo{"EpwValorQueFalta", kEpw, Cambio::Reemplazar, 20,
                 "1991,1,1,12,60,A7A7,10.0,5.0,70,95000,0,0,300,0,9999,1", 20, "9999"},
        CasoMalo{"EpwPocosCampos", kEpw, Cambio::Reemplazar, 20, "1991,1,1,12,60,A7A7,10.0", 20,
                 "16 campos"},
        CasoMalo{"EpwHoraQueFalta", kEpw, Cambio::Borrar, 20, "", 20, "faltan"},
        CasoMalo{"EpwHoraRepetida", kEpw, Cambio::CopiarAnterior, 20, "", 20, "repetida"},
        CasoMalo{"EpwFechaInexistente", kEpw, Cambio::Reemplazar, 20,
                 "1991,1,32,12,60,A7A7,10.0,5.0,70,95000,0,0,300,0,121,1", 20, "no existe"},
        CasoMalo{"EpwDatosDeMas", kEpw, Cambio::Anadir, 0,
                 "2002,12,31,24,60,A7A7,10.0,5.0,70,95000,0,0,300,0,252,31", 8769, "después"},
        CasoMalo{"EpwCortado", kEpw, Cambio::CortarTras, 8767, "", 8768, "acaba antes"},
        CasoMalo{"Tmy3SinColumnaDni", kTmy3, Cambio::Reemplazar, 2,
                 "Date (MM/DD/YYYY),Time (HH:MM),ETR (W/m^2),DNI,DHI (W/m^2)", 2, "DNI (W/m^2)"},
        CasoMalo{"Tmy3ColumnaDeMas", kTmy3, Cambio::Reemplazar, 10,
                 "01/01/1991,08:00,0,0,0,1,0,81,1,0,1,1,0,7", 10, "columnas"},
        CasoMalo{"Tmy3MediaHora", kTmy3, Cambio::Reemplazar, 10,
                 "01/01/1991,08:30,0,0,0,1,0,81,1,0,1,1,0", 10, "mal escrita"},
        CasoMalo{"Tmy3HusoFuera", kTmy3, Cambio::Reemplazar, 1, "1,\"X\",AZ,-13,33.4,-111.9,337", 1,
                 "huso"},
        CasoMalo{"Tmy3HoraQueFalta", kTmy3, Cambio::Borrar, 500, "", 500, "faltan"},
        CasoMalo{"PvgisInclinado", kPvgis, Cambio::Reemplazar, 7, "Slope: 35 deg. ", 9,
                 "horizontal"},
        CasoMalo{"PvgisSinColumnas", kPvgis, Cambio::Reemplazar, 9, "time,G(i),H_sun,T2m", 9,
                 "Gb(n)"},
        CasoMalo{"PvgisSinLatitud", kPvgis, Cambio::Reemplazar, 1, "Latitude (degrees): -33.9", 9,
                 "latitud"},
        CasoMalo{"PvgisSalto", kPvgis, Cambio::Borrar, 20, "", 20, "no sigue"},
        CasoMalo{"PvgisRepetida", kPvgis, Cambio::CopiarAnterior, 20, "", 20, "repetida"},
        CasoMalo{"PvgisHoraMalEscrita", kPvgis, Cambio::Reemplazar, 20,
                 "2020011:1010,0.0,0.0,0.0,0.0,20.5,1.2,0.0", 20, "aaaammdd:hhmm"},
        CasoMalo{"PvgisNoNumero", kPvgis, Cambio::Reemplazar, 20,
                 "20200101:1010,x,0.0,0.0,0.0,20.5,1.2,0.0", 20, "no es un número"},
        CasoMalo{"PvgisDosSignosMas", kPvgis, Cambio::Reemplazar, 20,
                 "20200101:1010,++5,0.0,0.0,0.0,20.5,1.2,0.0", 20, "no es un número"},
        CasoMalo{"PvgisCorto", kPvgis, Cambio::CortarTras, 100, "", 100, "8760 u 8784"},
        CasoMalo{"EpwCabeceraDesconocida", kEpw, Cambio::Reemplazar, 5, "VACACIONES,No,0,0,0", 5,
                 "DATA PERIODS"},
        CasoMalo{"EpwCabeceraRepetida", kEpw, Cambio::Reemplazar, 7, "Comments 1,otra", 7,
                 "COMMENTS 1 está repetida"},
        CasoMalo{"EpwCuatroRegistrosPorHora", kEpw, Cambio::Reemplazar, 8,
                 "DATA PERIODS,1,4,Data,Sunday, 1/ 1,12/31", 8, "registros por hora"},
        CasoMalo{"EpwDatosSinPeriodos", kEpw, Cambio::Borrar, 8, "", 8, "DATA PERIODS"},
        // Of a typical year only the month boundaries may jump, to day 1 at 00:00.
        CasoMalo{"PvgisTipicoSaltoEnElMes", kPvgisTipico, Cambio::Borrar, 30, "", 30,
                 "no sigue a la anterior una hora después."},
        CasoMalo{"PvgisTipicoRepetida", kPvgisTipico, Cambio::CopiarAnterior, 762, "", 762,
                 "repetida"},
        CasoMalo{"PvgisTipicoMesQueNoEmpiezaElDia1", kPvgisTipico, Cambio::Reemplazar, 762,
                 "20120202:0000,10,50,0,2,1,300,1,180,100000", 762, "el 01/02 a las 00:00"},
        CasoMalo{"PvgisTipicoMesFueraDeOrden", kPvgisTipico, Cambio::Reemplazar, 762,
                 "20140301:0000,10,50,0,3,1,300,1,180,100000", 762, "mes siguiente"},
        CasoMalo{"PvgisTipicoOtrosMinutos", kPvgisTipico, Cambio::Reemplazar, 762,
                 "20120201:0010,10,50,0,2,1,300,1,180,100000", 762, "mes siguiente"},
        CasoMalo{"PvgisTipicoMesAntesDeAcabarElAnterior", kPvgisTipico, Cambio::Borrar, 761, "",
                 761, "mes siguiente"},
        CasoMalo{"PvgisTipicoOtroAnioQueLaTabla", kPvgisTipico, Cambio::Reemplazar, 6, "2,2013",
                 762, "la tabla de meses de la línea 4 dice 2013"},
        CasoMalo{"PvgisTipicoTablaMalEscrita", kPvgisTipico, Cambio::Reemplazar, 7, "3,20x4", 7,
                 "mes 3"},
        CasoMalo{"PvgisTipicoTablaDesordenada", kPvgisTipico, Cambio::Reemplazar, 7, "4,2014", 7,
                 "mes 3"},
        CasoMalo{"PvgisTipicoTablaCorta", kPvgisTipico, Cambio::Borrar, 16, "", 16, "mes 12"},
        CasoMalo{"PvgisTipicoCortado", kPvgisTipico, Cambio::CortarTras, 1433, "", 1433,
                 "8760 u 8784"},
        CasoMalo{"PvgisTipicoDatosTrasLaLeyenda", kPvgisTipico, Cambio::Anadir, 0,
                 "20090101:0000,10,50,0,1,1,300,1,180,100000", 8790, "final de la tabla"},
        // A year is each of its days once, from 1 January to 31 December.
        CasoMalo{"PvgisAnioYUnDiaMas", kPvgisNormal, Cambio::Anadir, 0, "20200101:0000,0,1,1", 8765,
                 "un solo año"},
        CasoMalo{"PvgisBisiestoSinElUltimoDia", kPvgis, Cambio::CortarTras, 8769, "", 8769,
                 "23:10 del 31/12"},
        CasoMalo{"PvgisNoEmpiezaElUnoDeEnero", kPvgisNormal, Cambio::Borrar, 5, "", 5,
                 "primera del año"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Files as other writers spell them, read as the fixture is.
struct CasoVariante {
    const char* nombre;
    const char* fichero;
    Cambio cambio;
    // Counted from 1 as in CasoMalo, since the same function applies the edit.
    std::size_t linea;
    const char* texto;
};

class ClimaVariante : public testing::TestWithParam<CasoVariante> {};

// Reads the fixture and its edited copy and compares the format, the latitude, the number of
// records and the last instant. A spelling that made the reader drop a row or shift the clock
// would show in the last two.
TEST_P(ClimaVariante, SeLeeComoElOriginal) {
    const auto& c = GetParam();
    const auto original = LeerClima(Fichero(c.fichero));
    ASSERT_TRUE(original) << original.Mensaje();
    // The final 0 and empty text fill the fields for the expected message, which the edit does not
    // use.
    const auto r = LeerClima(
        Estropear(Fichero(c.fichero), {c.nombre, c.fichero, c.cambio, c.linea, c.texto, 0, ""}));
    ASSERT_TRUE(r) << r.Mensaje();
    EXPECT_EQ(r->formato, original->formato);
    EXPECT_EQ(r->latitud, original->latitud);
    // Equal sizes are required first; the last records compared below are then the same hour of
    // the year in both readings.
    ASSERT_EQ(r->registros.size(), original->registros.size());
    EXPECT_EQ(r->registros.back().instante, original->registros.back().instante);
}

INSTANTIATE_TEST_SUITE_P(
    Clima, ClimaVariante,
    testing::Values(
        // As PVGIS writes an EPW: without the final S, and a comment without fields.
        CasoVariante{"EpwFestivosEnSingular", kEpw, Cambio::Reemplazar, 5,
                     "HOLIDAYS/DAYLIGHT SAVING,No,0,0,0"},
        CasoVariante{"EpwComentarioSinCampos", kEpw, Cambio::Reemplazar, 7, "COMMENTS 2"},
        CasoVariante{"EpwClaveEnMinusculasConBlancos", kEpw, Cambio::Reemplazar, 2,
                     "  design  conditions ,0"},
        CasoVariante{"EpwPeriodosEnSingular", kEpw, Cambio::Reemplazar, 8,
                     "Data Period,1,1,Data,Sunday, 1/ 1,12/31"},
        CasoVariante{"EpwLocalizacionEnMinusculas", kEpw, Cambio::Reemplazar, 1,
                     "location,Madrid,M,ESP,Sintetico,082210,40.45,-3.55,1.0,582.0"},
        CasoVariante{"EpwSinCondicionesDeDiseno", kEpw, Cambio::Borrar, 2, ""},
        CasoVariante{"PvgisTipicoLeyendaPegada", kPvgisTipico, Cambio::Borrar, 8778, ""},
        CasoVariante{"PvgisTipicoSinTablaDeMeses", kPvgisTipico, Cambio::Reemplazar, 4, ""},
        CasoVariante{"PvgisTipicoCeroNegativo", kPvgisTipico, Cambio::Reemplazar, 20,
                     "20070101:0200,10,50,0,-0.0,1,300,1,180,100000"},
        CasoVariante{"PvgisTipicoConDesfaseDeIrradiancia", kPvgisTipico, Cambio::Reemplazar, 3,
                     "Irradiance Time Offset (h): 0.1"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Text that matches none of the formats is refused with a message that names at least EPW among
// them, and an empty text is refused too.
TEST(Clima, FormatoDesconocido) {
    const auto r = LeerClima(Fichero("clima_desconocido.txt"));
    ASSERT_FALSE(r);
    EXPECT_NE(r.Mensaje().find("EPW"), std::string::npos);
    EXPECT_FALSE(LeerClima(""));
}

// The checks made on opening, before the content matters: a path that does not exist, and a file
// over the size limit.
TEST(Clima, FicheroQueNoSeAbreODemasiadoGrande) {
    const auto r = AbrirClima("/no/existe/clima.epw");
    ASSERT_FALSE(r);
    EXPECT_NE(r.Mensaje().find("No se puede abrir"), std::string::npos);

    // The process number in the name keeps test runs at the same time from writing to each other's
    // file.
    const std::filesystem::path grande =
        std::filesystem::temp_directory_path() /
        ("tolvea_clima_grande_" + std::to_string(::getpid()) + ".epw");
    {
        // The inner block closes the stream, and so writes out its buffer, before the file is
        // opened for reading.
        std::ofstream f(grande, std::ios::binary);
        // The added newlines alone equal the limit, so with the fixture in front the file is over
        // it by the fixture's size.
        f << Fichero(kEpw) << std::string(kTamanoMaximoClima, '\n');
    }
    const auto g = AbrirClima(grande);
    // Removed before the checks, because a failed ASSERT leaves the test at once and the large
    // file would stay on disk.
    std::filesystem::remove(grande);
    ASSERT_FALSE(g);
    EXPECT_NE(g.Mensaje().find("16 MiB"), std::string::npos);
    // The fixture at its own size opens by the same route.
    EXPECT_TRUE(AbrirClima(std::string(TOLVEA_FICHEROS_PRUEBA) + "/" + kEpw));
}

// Cut anywhere, a file is refused, never read past its end (the cut copy is a buffer of its
// own, so the address sanitizer sees any overrun).
TEST(Clima, CortadoEnCualquierByte) {
    for (const char* nombre : {kEpw, kTmy3, kPvgis, "clima_normal_pvgis.csv"}) {
        const std::string texto = Fichero(nombre);
        // About sixty cuts spread over the file, from 0 bytes, an empty text, up to just short of
        // the whole. The 1 added keeps the step from being 0 for a text under 61 bytes, which
        // would loop for ever.
        for (std::size_t corte = 0; corte < texto.size(); corte += 1 + texto.size() / 61) {
            const std::vector<char> parte(texto.begin(),
                                          texto.begin() + static_cast<std::ptrdiff_t>(corte));
            // The view carries its length, as the buffer has no terminating zero; a reader that
            // looked for one would run past the end.
            const auto r = LeerClima(std::string_view(parte.data(), parte.size()));
            EXPECT_FALSE(r) << nombre << " " << corte;
        }
    }
}

// A place to compare with the file's, and whether it counts as too far from it.
struct CasoLejos {
    const char* nombre;
    double latitud;
    double longitud;
    bool alejado;
};

class LugarDelClima : public testing::TestWithParam<CasoLejos> {};

// The file's place is set 0.4° from the antimeridian, so the longitudes must be compared round the
// circle: 179.6 and −179.9 differ by 359.5 when subtracted but are only 0.5° apart.
TEST_P(LugarDelClima, MasDeUnGrado) {
    const auto& c = GetParam();
    DatosClima d;
    d.latitud = 40.45;
    d.longitud = 179.6;
    EXPECT_EQ(LugarAlejado(d, c.latitud, c.longitud), c.alejado);
}

// The limit holds for each coordinate on its own and includes the exact degree: UnGradoJusto is 1°
// off in both and still near, although the two together make about 1.41°. The southern case fails
// if the sign of the latitude is dropped.
INSTANTIATE_TEST_SUITE_P(Clima, LugarDelClima,
                         testing::Values(CasoLejos{"MismoSitio", 40.45, 179.6, false},
                                         CasoLejos{"UnGradoJusto", 41.45, 178.6, false},
                                         CasoLejos{"LatitudLejos", 41.5, 179.6, true},
                                         CasoLejos{"LongitudLejos", 40.45, 178.5, true},
                                         CasoLejos{"AlOtroLadoDelAntimeridiano", 40.45, -179.9,
                                                   false},
                                         CasoLejos{"HemisferioSur", -40.45, 179.6, true}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(Clima, MuestrasConElSolDelLugarYLaDirectaDelFichero) {
    const auto datos = LeerClima(Fichero(kEpw));
    ASSERT_TRUE(datos);
    // These coordinates differ slightly from the file's 40.45, −3.55 and 582 m, so a sun computed
    // for the file's place instead of this one would not match.
    CondicionesSpa lugar;
    lugar.latitud = 40.4;
    lugar.longitud = -3.7;
    lugar.elevacion = 650;
    const std::vector<MuestraSolar> m = MuestrasClima(*datos, lugar);
    ASSERT_EQ(m.size(), datos->registros.size());
    // The first, one near the middle and the last record, enough to show that samples and records
    // keep the same order.
    for (const std::size_t i : {std::size_t{0}, std::size_t{4000}, std::size_t{8759}}) {
        const auto spa = CalcularSpa(datos->registros[i].instante, lugar);
        // Exact equality, because both sides must come from the same calculation with the same
        // instant and place.
        EXPECT_EQ(m[i].sol.azimut, spa->sol.azimut);
        EXPECT_EQ(m[i].sol.elevacion, spa->sol.elevacion);
        EXPECT_EQ(m[i].dni, datos->registros[i].dni);
    }
    // On the file's standard time: hour 1 of 1 January is the bin of 0:30.
    EXPECT_EQ(m[0].mes, 1);
    // The record stands at 23:30 UTC on 31 December; the file's zone of +1 h makes it 0:30 on 1
    // January, which also gives the month 1 above.
    EXPECT_DOUBLE_EQ(m[0].hora, 0.5);
    EXPECT_EQ(m[8759].mes, 12);
    EXPECT_DOUBLE_EQ(m[8759].hora, 23.5);
    // Without a zone in the file, the place's mean solar time: 151.2° east is UTC+10:04:48.
    const auto sidney = LeerClima(Fichero(kPvgis));
    CondicionesSpa sur;
    sur.latitud = -33.9;
    sur.longitud = 151.2;
    const std::vector<MuestraSolar> ms = MuestrasClima(*sidney, sur);
    EXPECT_EQ(ms[0].mes, 1);
    // The longitude gives 151.2 / 15 = 10.08 h, that is 10 h and 4.8 min, and the record is at
    // 00:10 UTC, so the sample falls at 10:14:48.
    EXPECT_NEAR(ms[0].hora, 10.0 + 10.0 / 60 + 4.8 / 60, 1e-9);
}

struct CasoDias {
    const char* nombre;
    const char* fichero;
    double longitud; // of the place, whose mean solar time counts a file without a zone
};

class DiasDelClima : public testing::TestWithParam<CasoDias> {};

// The file is one year on the clock of the month-by-hour table: each day of its calendar (365
// days, or 366 with 29 February) gets 24 records, whatever years a typical year's months come
// from and however far the place's clock moves the hours across midnight.
TEST_P(DiasDelClima, CadaDiaDelAnioTieneSusVeinticuatroHoras) {
    const auto& c = GetParam();
    const auto datos = LeerClima(Fichero(c.fichero));
    ASSERT_TRUE(datos) << datos.Mensaje();
    // Keyed by month and day without the year, because the months of a typical year come from
    // different years and an hour moved over New Year lands in another one.
    std::map<std::pair<int, int>, int> horas;
    for (const RegistroClima& r : datos->registros) {
        const FechaHora f = FechaLocalClima(*datos, c.longitud, r.instante);
        // A day seen for the first time starts from 0.
        ++horas[{f.mes, f.dia}];
    }
    // Any leap and any common year would do; they only give the lengths of the months.
    const int calendario = datos->bisiesto ? 2024 : 2023;
    // Must come before the loop below, whose lookups add missing days to the map. It also catches
    // a day too many, such as a 29 February in a year without one, which the loop never visits.
    EXPECT_EQ(horas.size(), datos->bisiesto ? 366u : 365u);
    for (int mes = 1; mes <= 12; ++mes) {
        for (int dia = 1; dia <= DiasDelMes(calendario, mes); ++dia) {
            // A day with no records reads as 0 and fails here.
            EXPECT_EQ((horas[{mes, dia}]), 24) << dia << "/" << mes;
        }
    }
}

// The longitudes push hours both ways over midnight. At 151.2° east the clock is 10:04:48 ahead,
// so 1 January keeps 14 of its own hours and takes the last 10 of 31 December. At 100° west it is
// 6:40 behind, and the first hours of 1 January count for 31 December instead.
INSTANTIATE_TEST_SUITE_P(
    Clima, DiasDelClima,
    testing::Values(CasoDias{"Epw", kEpw, -3.55}, CasoDias{"Tmy3", kTmy3, -111.983},
                    CasoDias{"PvgisBisiestoAlEste", kPvgis, 151.2},
                    CasoDias{"PvgisAlOeste", kPvgisNormal, -100.0},
                    CasoDias{"PvgisTipico", kPvgisTipico, 8.0},
                    // Febrero of 2012 without its 29th: its last hours, moved east, reach
                    // 1 March, not a 29 February the file's year does not have.
                    CasoDias{"PvgisTipicoAlEste", kPvgisTipico, 151.2},
                    CasoDias{"PvgisTipicoAlOeste", kPvgisTipico, -100.0},
                    CasoDias{"PvgisTipicoEnElAntimeridiano", kPvgisTipico, 179.9}),
    [](const auto& info) { return std::string(info.param.nombre); });

class PerdidasConClima : public prueba::TejadoConPaneles {};

// Works out each panel's shaded beam again with a plain loop over the samples and compares it with
// the library's sums, first in watts and then as energy.
TEST_F(PerdidasConClima, LaDirectaDelFicheroPesaYDaLaIrradiacionPerdida) {
    // A winter day of hourly records at Madrid, with a beam that changes hour by hour.
    DatosClima d;
    d.latitud = 40.4;
    d.longitud = -3.7;
    d.husoHoras = 1.0;
    for (int h = 0; h < 24; ++h) {
        // The beam runs from 100 to 322 W/m² and differs between neighbouring hours, for example
        // 285 at hour 12 (12 mod 7 = 5), so a sample paired with the wrong record changes the
        // sums. The diffuse part is constant and does not enter the formula below.
        d.registros.push_back(
            {InstanteDeFechaUtc({2023, 12, 21, h, 30, 0}), 100.0 + 37.0 * (h % 7), 50.0});
    }
    CondicionesSpa lugar;
    lugar.latitud = 40.4;
    lugar.longitud = -3.7;
    const std::vector<MuestraSolar> m = MuestrasClima(d, lugar);
    OpcionesPerdidas o;
    // With more than one thread the terms may be added in another order, one reason why the sums
    // below are compared with a tolerance.
    o.hilos = 2;
    const PerdidasSombra p = CalcularPerdidasSombra(geometria, m, o);

    // The same sums by the formula, w = area × cos incidence × the file's DNI.
    std::vector<double> sombreada(geometria.paneles.size(), 0.0);
    double total = 0.0, area = 0.0;
    for (const MuestraSolar& mu : m) {
        // At or below the horizon there is no direct beam, whatever DNI the record holds; this
        // day's night hours all hold at least 100 W/m².
        if (mu.sol.elevacion <= 0.0) {
            continue;
        }
        const Vector3 s = DireccionHaciaSol(mu.sol.azimut, mu.sol.elevacion);
        const std::vector<SombraPanel> f =
            CalcularSombreado(geometria, mu.sol.azimut, mu.sol.elevacion);
        for (std::size_t i = 0; i < sombreada.size(); ++i) {
            const PanelSombreado& panel = geometria.paneles[i];
            // The product of the two unit vectors is the cosine of the incidence angle. It is
            // negative when the sun is behind the panel, and is cut to 0 so that such an hour does
            // not subtract from the sum.
            const double c = std::max(0.0, panel.normal[0] * s[0] + panel.normal[1] * s[1] +
                                               panel.normal[2] * s[2]);
            // Shaded fraction × m² × W/m² gives watts. The DNI is optional in a sample and can be
            // dereferenced here because these samples come from file records.
            sombreada[i] += f[i].fraccion * panel.Area() * c * *mu.dni;
        }
    }
    // The hours per record turn sums of watts into watt-hours.
    const IrradiacionPerdida e = CalcularIrradiacionPerdida(p, geometria, kHorasPorRegistroClima);
    ASSERT_EQ(e.paneles.size(), geometria.paneles.size());
    for (std::size_t i = 0; i < sombreada.size(); ++i) {
        const double area_i = geometria.paneles[i].Area();
        // The tolerance grows with the sum, and the 1 added keeps it above zero for a panel that
        // is never shaded.
        EXPECT_NEAR(p.paneles[i].sombreada, sombreada[i], 1e-9 * (1 + sombreada[i])) << i;
        // W over one hour each: Wh, then kWh.
        EXPECT_NEAR(e.paneles[i].kwh, sombreada[i] / 1000.0, 1e-9) << i;
        EXPECT_NEAR(e.paneles[i].kwhM2, sombreada[i] / 1000.0 / area_i, 1e-9) << i;
        total += sombreada[i] / 1000.0;
        area += area_i;
    }
    // Without some shade the comparisons would be 0 against 0 and prove nothing.
    ASSERT_GT(total, 0.0) << "a winter day on the default rows shades them";
    EXPECT_NEAR(e.total.kwh, total, 1e-9);
    // The total per square metre is the whole energy over the whole area, not the mean of the
    // panels' own figures: 1 kWh on 1 m² and 1 kWh on 3 m² give 0.5, not 0.67.
    EXPECT_NEAR(e.total.kwhM2, total / area, 1e-12);
}

TEST_F(PerdidasConClima, SinDirectaPropiaSigueElCieloDespejado) {
    // A sample without its own DNI weighs as before; one with the clear-sky value weighs the
    // same.
    const std::vector<MuestraSolar> sin =
        MuestrasPeriodo({TipoPeriodo::Dia, 2009, 12, 21, 60}, 40.4);
    // A copy, so both runs have the same suns in the same order and differ only in where the beam
    // comes from.
    std::vector<MuestraSolar> con = sin;
    for (MuestraSolar& mu : con) {
        // Fills in the value by hand that the calculation is expected to take by itself when the
        // sample has none.
        mu.dni = IrradianciaDirectaMeinel(mu.sol.elevacion);
    }
    const PerdidasSombra a = CalcularPerdidasSombra(geometria, sin);
    const PerdidasSombra b = CalcularPerdidasSombra(geometria, con);
    // Exact equality, so the fallback must use this same clear-sky formula; a close approximation
    // would not pass.
    EXPECT_EQ(a.total.sombreada, b.total.sombreada);
    EXPECT_EQ(a.total.disponible, b.total.disponible);
}

} // namespace
