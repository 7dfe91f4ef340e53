// The "--sombras" command-line mode: its arguments, and whole runs into a scratch folder.
#include "lineaordenes/ModoSombras.h"

#include "tests/comun/AyudasPrueba.h"
#include "tests/lineaordenes/FicherosImposibles.h"

#include "lineaordenes/TablaOpciones.h"
#include "modelo/clima/FicheroClima.h"
#include "modelo/escenario/Escenario.h"
#include "modelo/ficheros/FicheroEscenario.h"
#include "modelo/geometria/Angulos.h"
#include "modelo/sol/Lugar.h"
#include "modelo/sol/Sol.h"
#include "modelo/sol/SolSpa.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace lineaordenes;

// Runs the "--sombras" mode two ways: AnalizarArgumentosSombras is called directly on argument
// lists, and EjecutarModoSombras does whole runs inside the test process. Whole runs go through
// EjecucionSombras, which gives each test a scratch folder, captures both output streams and reads
// back the CSV files. What a run prints or writes is then checked against the model called
// directly, a second run, or stored reference files. Parametrised groups follow one pattern: a
// case struct, a fixture that adds the parameter to EjecucionSombras, one test body and a list of
// named cases. Refusals are checked by exit status, message and, in most groups, the absence of an
// output file.
struct CasoArgumentos {
    // Becomes the last part of the GoogleTest test name through the lambda at the end of the
    // instantiation. It must therefore be unique within the suite and hold just ASCII letters,
    // digits and underscores.
    const char* nombre;
    // The views point at string literals, which live as long as the program, so the cases can be
    // stored and copied without owning the text.
    std::vector<std::string_view> argumentos;
    // True when the parser must leave its error text empty.
    bool correcto;
};

using prueba::PrintTo;

// Needs no scratch folder, because these cases stop at parsing. Accepted cases name files such as
// m.epw or h.csv that nobody creates, so the parser has to accept a path without looking for the
// file.
class ArgumentosSombras : public testing::TestWithParam<CasoArgumentos> {};

TEST_P(ArgumentosSombras, AceptaLoValidoYRechazaLoDemas) {
    const CasoArgumentos& c = GetParam();
    const AnalisisArgumentosSombras a = AnalizarArgumentosSombras(c.argumentos);
    // An empty error is the parser's sign of success, so one comparison covers accepted and
    // refused lines alike. The error is streamed so that a valid case that fails shows why it was
    // refused.
    EXPECT_EQ(a.error.empty(), c.correcto) << a.error;
}

// Many refused cases hold options that are valid alone and wrong together. "--paso 10" needs a
// "--periodo" beside it, "--hora" excludes one, "--clima" excludes "--paso", and "--desde"
// excludes "--elevacion-minima". Others sit just past a limit: latitude 91, hour 24:00, 999 sky
// directions, and 29 February in 2009, which is no leap year. When a rule changes, move both the
// accepted and the refused neighbour.
INSTANTIATE_TEST_SUITE_P(
    ModoSombras, ArgumentosSombras,
    testing::Values(
        CasoArgumentos{"Nada", {}, true},
        CasoArgumentos{"Instante", {"--fecha", "2009-06-21", "--hora", "15:00"}, true},
        CasoArgumentos{"HoraConSegundos", {"--hora", "09:30:15"}, true},
        CasoArgumentos{"Anio", {"--periodo", "año", "--paso", "30", "--tabla", "t.csv"}, true},
        CasoArgumentos{"Dia15", {"--periodo", "anio-dia-15", "--hilos", "2"}, true},
        CasoArgumentos{"Latitud", {"--latitud", "-33.5"}, true},
        CasoArgumentos{
            "FormaConIgual", {"--fecha=2009-06-21", "--hora=15:00", "--latitud=-45"}, true},
        CasoArgumentos{"SinSitioParaUnFichero", {"sombras.csv"}, false},
        CasoArgumentos{"Ayuda", {"--help"}, true}, CasoArgumentos{"Version", {"--version"}, true},
        CasoArgumentos{"Desconocida", {"--sombra"}, false},
        CasoArgumentos{"SinValor", {"--fecha"}, false},
        CasoArgumentos{"ValorVacio", {"--salida", ""}, false},
        CasoArgumentos{"FechaQueNoExiste", {"--fecha", "2009-02-29"}, false},
        CasoArgumentos{"FechaMalEscrita", {"--fecha", "21/06/2009"}, false},
        CasoArgumentos{"HoraDeMas", {"--hora", "24:00"}, false},
        CasoArgumentos{"LatitudConComa", {"--latitud", "40,4"}, false},
        CasoArgumentos{"LatitudFuera", {"--latitud", "91"}, false},
        CasoArgumentos{"PeriodoDesconocido", {"--periodo", "semana"}, false},
        CasoArgumentos{"PasoCero", {"--periodo", "dia", "--paso", "0"}, false},
        CasoArgumentos{"PasoSinPeriodo", {"--paso", "10"}, false},
        CasoArgumentos{"HoraConPeriodo", {"--periodo", "dia", "--hora", "12:00"}, false},
        CasoArgumentos{"TablaSobreSalida",
                       {"--periodo", "dia", "--salida", "a.csv", "--tabla", "a.csv"},
                       false},
        CasoArgumentos{"HilosCero", {"--hilos", "0"}, false},
        CasoArgumentos{"LugarEntero",
                       {"--longitud", "-3.7", "--huso", "Europe/Madrid", "--hora-oficial",
                        "--elevacion-lugar", "650"},
                       true},
        CasoArgumentos{"HoraOficialSinHuso", {"--hora-oficial", "--longitud", "-3.7"}, false},
        CasoArgumentos{"HusoDesconocido", {"--huso", "Marte/Olympus"}, false},
        CasoArgumentos{"ClimaConUnAnio", {"--periodo", "anio", "--clima", "m.epw"}, true},
        CasoArgumentos{"ClimaConUnDia", {"--periodo=dia", "--clima=m.epw"}, true},
        CasoArgumentos{"ClimaSinPeriodo", {"--clima", "m.epw"}, false},
        CasoArgumentos{"ClimaConDia15", {"--periodo", "anio-dia-15", "--clima", "m.epw"}, false},
        CasoArgumentos{
            "ClimaConPaso", {"--periodo", "anio", "--clima", "m.epw", "--paso", "60"}, false},
        CasoArgumentos{"SeparacionConHoras",
                       {"--separacion-sin-sombra", "izquierda", "--desde", "09:00", "--hasta",
                        "15:00", "--fecha", "2024-12-21"},
                       true},
        CasoArgumentos{"SeparacionConElevacion",
                       {"--separacion-sin-sombra=derecha", "--elevacion-minima=15"},
                       true},
        CasoArgumentos{"SeparacionVertienteDesconocida", {"--separacion-sin-sombra", "sur"}, false},
        CasoArgumentos{
            "SeparacionHorasAlReves",
            {"--separacion-sin-sombra", "derecha", "--desde", "15:00", "--hasta", "09:00"},
            false},
        CasoArgumentos{
            "SeparacionHorasYElevacion",
            {"--separacion-sin-sombra", "derecha", "--desde", "09:00", "--elevacion-minima", "15"},
            false},
        CasoArgumentos{"SeparacionConPeriodo",
                       {"--separacion-sin-sombra", "derecha", "--periodo", "dia"},
                       false},
        CasoArgumentos{"SeparacionConSalida",
                       {"--separacion-sin-sombra", "derecha", "--salida", "a.csv"},
                       false},
        CasoArgumentos{"VentanaSinSeparacion", {"--elevacion-minima", "15"}, false},
        CasoArgumentos{"Horizonte", {"--periodo", "dia", "--horizonte", "h.csv"}, true},
        CasoArgumentos{"HorizonteEnUnInstante", {"--horizonte=h.csv"}, true},
        CasoArgumentos{"DireccionesCielo", {"--direcciones-cielo", "4001"}, true},
        CasoArgumentos{"DireccionesCieloPocas", {"--direcciones-cielo", "999"}, false},
        CasoArgumentos{"SeparacionConHorizonte",
                       {"--separacion-sin-sombra", "derecha", "--horizonte", "h.csv"},
                       false},
        CasoArgumentos{"ElevacionMinimaFuera",
                       {"--separacion-sin-sombra", "derecha", "--elevacion-minima", "91"},
                       false}),
    [](const testing::TestParamInfo<CasoArgumentos>& i) { return std::string(i.param.nombre); });

// Follows values from the text into the options struct, with inputs that are easy to get wrong: a
// real leap day and "día" written with its accent.
TEST(ModoSombras, LeeLosValores) {
    const AnalisisArgumentosSombras a =
        AnalizarArgumentosSombras({"--fecha", "2024-02-29", "--periodo", "día", "--paso", "10",
                                   "--latitud", "37.25", "--salida", "x/y.csv", "--hilos", "3"});
    // Stops the test on a refused line, since the checks below dereference the date and the
    // latitude, which have a value only when those options were read.
    ASSERT_TRUE(a.error.empty()) << a.error;
    const OpcionesModoSombras& o = a.opciones;
    EXPECT_EQ(o.sol.fecha->anio, 2024);
    EXPECT_EQ(o.sol.fecha->mes, 2);
    EXPECT_EQ(o.sol.fecha->dia, 29);
    EXPECT_EQ(o.periodo, modelo::TipoPeriodo::Dia);
    EXPECT_EQ(o.pasoMinutos, 10);
    // Exact equality holds because 37.25 has an exact binary form; a value such as 37.3 would
    // depend on how the text is rounded to a double.
    EXPECT_EQ(*o.sol.latitud, 37.25);
    EXPECT_EQ(o.hilos, 3u);
    // No "--tabla" was given, so the table's name comes from the panel file's: "-tabla" goes
    // before the extension and the folder is kept, x/y.csv giving x/y-tabla.csv.
    EXPECT_EQ(RutaTablaPorDefecto(o.salida), std::filesystem::path("x/y-tabla.csv"));
}

// Compares the whole message, so the valid "--fecha" in front must not be blamed and nothing may
// be added after the name of the unknown option.
TEST(ModoSombras, UnaOpcionDesconocidaSeNombra) {
    EXPECT_EQ(AnalizarArgumentosSombras({"--fecha", "2009-06-21", "--sombra"}).error,
              "Opción desconocida: --sombra");
}

// Each option arrives as one argument here, "--paso=20", where the other tests pass name and value
// as two. Both forms must end in the same fields.
TEST(ModoSombras, LaFormaConIgualDaLosMismosValores) {
    const AnalisisArgumentosSombras a = AnalizarArgumentosSombras(
        {"--periodo=anio", "--paso=20", "--hilos=4", "--salida=s.csv", "--tabla=t.csv"});
    ASSERT_TRUE(a.error.empty()) << a.error;
    EXPECT_EQ(a.opciones.periodo, modelo::TipoPeriodo::Anio);
    EXPECT_EQ(a.opciones.pasoMinutos, 20);
    EXPECT_EQ(a.opciones.hilos, 4u);
    EXPECT_EQ(a.opciones.salida, std::filesystem::path("s.csv"));
    EXPECT_EQ(a.opciones.tabla, std::filesystem::path("t.csv"));
}

TEST(ModoSombras, LaAyudaListaCadaOpcionDeLaTabla) {
    const std::string ayuda = AyudaModoSombras();
    // rfind with start position 0 can match only at the beginning, so this checks that the help
    // starts with the usage line and not merely that it contains it.
    EXPECT_EQ(ayuda.rfind("Uso: tolveapaneles --sombras [opciones]\n", 0), 0u);
    EXPECT_NE(ayuda.find("Estado de salida: 0 correcto"), std::string::npos);
    // Goes through the whole option table, including options of other modes, so the help is
    // checked in both directions.
    for (const Opcion& o : TablaOpciones()) {
        // The whole name: "--elevacion" is not listed by "--elevacion-lugar".
        const std::string cabecera = "  " + std::string(o.nombre);
        // An option name in the help may be followed by a space, a comma or the end of the line.
        // Another character after it, such as the hyphen in "--elevacion-lugar", means a longer
        // name.
        const bool listada = ayuda.find(cabecera + ' ') != std::string::npos ||
                             ayuda.find(cabecera + ',') != std::string::npos ||
                             ayuda.find(cabecera + '\n') != std::string::npos;
        // Equality instead of a plain truth check: an option of this mode missing from the help
        // fails, and so does a foreign option that is listed.
        EXPECT_EQ(listada, o.En(Modo::Sombras)) << o.nombre;
    }
}

// Each option of the table is read by the mode: with a valid value none is refused as unknown
// or wrong (some need --periodo beside them; that is another message).
TEST(ModoSombras, CadaOpcionDeLaTablaSeLee) {
    for (const Opcion& o : TablaOpciones()) {
        if (!o.En(Modo::Sombras)) {
            continue;
        }
        // Owns the text of the line. The views handed to the parser below point into these
        // strings, so the vector is complete before they are made and outlives the call.
        std::vector<std::string> linea = {std::string(o.nombre)};
        // Picks a value by the option's type, so a new option of a known type is tested without
        // touching this code. A new type that is not a number needs its own case, or it falls into
        // the numeric default.
        switch (o.tipo) {
        case TipoValor::Ninguno:
            break;
        case TipoValor::Fecha:
            linea.push_back("2024-06-21");
            break;
        case TipoValor::Hora:
            linea.push_back("10:00");
            break;
        case TipoValor::Ruta:
            linea.push_back("x.csv");
            break;
        case TipoValor::Huso:
            linea.push_back("Europe/Madrid");
            break;
        case TipoValor::Eleccion:
            // The first choice in the table stands for all of them; this test asks whether the
            // option is read, not whether each choice is.
            linea.push_back(std::string(o.elecciones.front().nombre));
            break;
        default:
            // The lower limit of the range is itself a valid value, so a minimum of -90 is passed
            // as "-90". The cast drops decimals towards zero, so a positive minimum has to be a
            // whole number to stay inside its range. Without a range, "1" is used.
            linea.push_back(o.rango ? std::to_string(static_cast<int>(o.rango->minimo)) : "1");
        }
        const AnalisisArgumentosSombras a =
            AnalizarArgumentosSombras(std::vector<std::string_view>(linea.begin(), linea.end()));
        // Checks for two particular messages instead of an empty error, because an option may
        // still be refused for lacking a companion, and that refusal is allowed here.
        EXPECT_EQ(a.error.find("Opción desconocida"), std::string::npos) << a.error;
        EXPECT_EQ(a.error.find("Valor no válido"), std::string::npos) << a.error;
    }
}

unsigned NucleosDisponiblesParaPrueba() {
    // If sysconf fails it returns -1, which becomes the largest unsigned value. The caller's
    // "fewer than 256 cores" test is then false and its check on the warning is skipped.
    return static_cast<unsigned>(::sysconf(_SC_NPROCESSORS_ONLN));
}

// Base of the tests that run the mode from arguments to files. The mode is called as a function,
// not as a separate program, so streams are captured in the same process and the current directory
// is shared with the other tests.
class EjecucionSombras : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time apart, and the test's name
        // keeps the tests of one process apart.
        carpeta_ = std::filesystem::temp_directory_path() /
                   ("tolvea_sombras_" + std::to_string(::getpid()) + "_" +
                    std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier process with the same id may have left. Otherwise an old file
        // could make a check that nothing was written fail.
        std::filesystem::remove_all(carpeta_);
        // The plural form is needed: the name of a parametrised test contains a slash, as in
        // "SeLeeComoUnAnio/el_anio", so the path has one folder inside another and both must be
        // made.
        std::filesystem::create_directories(carpeta_);
    }
    void TearDown() override { std::filesystem::remove_all(carpeta_); }

    // The exit status, as the shell sees it.
    int Ejecutar(const std::vector<std::string>& argumentos) {
        // The mode takes views, which point into the caller's strings. They stay valid because
        // those strings live until the call returns.
        const std::vector<std::string_view> vistas(argumentos.begin(), argumentos.end());
        return static_cast<int>(EjecutarModoSombras(vistas, prueba::RelojFijo()));
    }

    // What one run left behind: the exit status and the complete text of standard output and
    // standard error.
    struct Capturada {
        int estado;
        std::string salida;
        std::string errores;
    };
    Capturada EjecutarCapturando(const std::vector<std::string>& argumentos) {
        // GoogleTest allows one open capture per stream and aborts on a second, so a test that
        // uses this helper must not have a capture of its own open around it.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int estado = Ejecutar(argumentos);
        // Fetching the text also closes the capture and restores the stream. Both streams have to
        // be fetched before the caller's checks run.
        std::string salida = testing::internal::GetCapturedStdout();
        return {estado, std::move(salida), testing::internal::GetCapturedStderr()};
    }

    // Returns the file's exact bytes, with binary mode so that line ends are not translated. A
    // file that cannot be opened gives an empty string, not an error, so callers that compare two
    // files first check that the runs ended with status 0.
    static std::string Leer(const std::string& ruta) {
        std::ifstream f(ruta, std::ios::binary);
        std::ostringstream texto;
        texto << f.rdbuf();
        return texto.str();
    }

    std::string Ruta(const char* nombre) const { return (carpeta_ / nombre).string(); }

    // The file's rows; the closing comment lines ("# ...") are none.
    static std::vector<std::string> Lineas(const std::string& ruta) {
        // A missing file gives an empty list here. That is why the tests assert the number of rows
        // before they index into them.
        std::ifstream f(ruta);
        std::vector<std::string> lineas;
        for (std::string l; std::getline(f, l);) {
            if (!l.starts_with('#')) {
                lineas.push_back(l);
            }
        }
        return lineas;
    }

    // Set in SetUp and removed with all it holds in TearDown, so a test need not delete the files
    // it writes through Ruta.
    std::filesystem::path carpeta_;
};

TEST_F(EjecucionSombras, UnInstanteDelEscenarioPorDefecto) {
    ASSERT_EQ(Ejecutar({"--fecha", "2009-12-21", "--hora", "09:00", "--salida", Ruta("i.csv")}), 0);
    const auto lineas = Lineas(Ruta("i.csv"));
    // One header, 216 panels (108 on each of the two slopes) and three closing totals. The same
    // sum returns in other tests, so a change to the default scenario's layout moves them
    // together.
    ASSERT_EQ(lineas.size(), 1u + 216u + 3u);
    EXPECT_EQ(lineas[0], "vertiente,indice,posicionX,posicionY,centroX,centroY,centroZ,"
                         "fraccionSombra,estado,fila,numeroEnFila");
    // The default rows run across each slope, four panels to a row.
    EXPECT_TRUE(lineas[1].ends_with(",1,1")) << lineas[1];
    // Row 7 is the seventh panel of the first slope. With four to a row, 6 / 4 + 1 gives row 2 and
    // 6 % 4 + 1 gives place 3.
    EXPECT_TRUE(lineas[7].ends_with(",2,3")) << lineas[7];
    // The last panel of the second slope, where the numbering has started again: it is panel 108
    // there, so 107 / 4 + 1 = 27 and 107 % 4 + 1 = 4.
    EXPECT_TRUE(lineas[216].ends_with(",27,4")) << lineas[216];
    EXPECT_EQ(lineas.back().rfind("total,", 0), 0u);
    // After a successful run no file with the ".tmp" ending may remain beside the output.
    EXPECT_FALSE(std::filesystem::exists(Ruta("i.csv.tmp")));
}

// A period writes two files from one "--salida": the panels to d.csv and, with no "--tabla" given,
// the table to d-tabla.csv next to it.
TEST_F(EjecucionSombras, UnDiaEscribeLosDosFicheros) {
    ASSERT_EQ(Ejecutar({"--periodo", "dia", "--fecha", "2009-12-21", "--paso", "60", "--salida",
                        Ruta("d.csv")}),
              0);
    EXPECT_EQ(Lineas(Ruta("d.csv")).size(), 220u);
    const auto tabla = Lineas(Ruta("d-tabla.csv"));
    // A header and one row for each month, even though the run covers a single day.
    ASSERT_EQ(tabla.size(), 13u);
    // The row of the month that was computed. The cell after the month number is empty, so a
    // column without a value keeps its comma and the later columns stay in place.
    EXPECT_EQ(tabla[12].rfind("12,,", 0), 0u) << tabla[12];
}

// Shows how the statuses divide: 2 when the request itself is not acceptable, here a step without
// a period, and 1 when a file cannot be read or written. Asking for help is a success.
TEST_F(EjecucionSombras, LosErroresDanSuEstadoYNoEscribenNada) {
    EXPECT_EQ(Ejecutar({"--paso", "10", "--salida", Ruta("a.csv")}), 2);
    EXPECT_EQ(Ejecutar({"--escenario", Ruta("no-existe.esc"), "--salida", Ruta("a.csv")}), 1);
    // One check covers both runs above, since they were given the same output path.
    EXPECT_FALSE(std::filesystem::exists(Ruta("a.csv")));
    EXPECT_EQ(Ejecutar({"--fecha", "2009-06-21", "--salida", Ruta("no/hay/carpeta.csv")}), 1);
    EXPECT_EQ(Ejecutar({"--help"}), 0);
}

using prueba::CasoFicheroImposible;
using prueba::FicheroCon;

// The base already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring a second testing::Test base. The other
// parametrised fixtures below are built the same way.
class FicheroImposibleSombras : public EjecucionSombras,
                                public ::testing::WithParamInterface<CasoFicheroImposible> {};

TEST_P(FicheroImposibleSombras, DaEstado1ConLaLineaYElCampoSinEscribirNada) {
    const std::string esc = Ruta("imposible.esc");
    // The stream is a temporary, destroyed at the end of the statement. The file is therefore
    // closed and complete before the mode opens it.
    std::ofstream(esc, std::ios::binary) << FicheroCon(GetParam());
    const Capturada c = EjecutarCapturando({"--escenario", esc, "--salida", Ruta("s.csv")});
    EXPECT_EQ(c.estado, 1);
    EXPECT_NE(c.errores.find("Error en el fichero"), std::string::npos) << c.errores;
    // The message must lead the user to the place of the error, so both the line number and the
    // name of the field, checked next, come from the case.
    EXPECT_NE(c.errores.find("línea " + std::to_string(GetParam().linea)), std::string::npos)
        << c.errores;
    EXPECT_NE(c.errores.find(GetParam().campo), std::string::npos) << c.errores;
    EXPECT_FALSE(std::filesystem::exists(Ruta("s.csv")));
}

// The list and the naming function come from a shared test header, so a case added there runs here
// without any change to this suite.
INSTANTIATE_TEST_SUITE_P(Sombras, FicheroImposibleSombras,
                         testing::ValuesIn(prueba::kFicherosImposibles),
                         prueba::NombreFicheroImposible);

// The southern hemisphere: the same latitude range as "--render", and the sun placed for it.
TEST_F(EjecucionSombras, UnaLatitudDelSurSituaElSolParaElla) {
    testing::internal::CaptureStdout();
    const int estado = Ejecutar({"--latitud", "-45", "--fecha", "2009-06-21", "--hora", "10:00",
                                 "--salida", Ruta("s.csv")});
    const std::string salida = testing::internal::GetCapturedStdout();
    ASSERT_EQ(estado, 0);
    // The expected sun comes from the model for latitude -45 at 10:00 solar time, so the test
    // follows the model and checks that the mode passes the negative latitude and the date on to
    // it.
    const modelo::PosicionSolar sol =
        modelo::PosicionSol(-45.0, modelo::DiaDelAnio(2009, 6, 21), 10.0);
    char esperado[96];
    std::snprintf(esperado, sizeof esperado, "Sol: azimut %.3f°, elevación %.3f°\n", sol.azimut,
                  sol.elevacion);
    EXPECT_NE(salida.find(esperado), std::string::npos) << salida;
}

} // namespace

namespace {

using modelo::FechaHora;
using modelo::Lugar;

// Builds the line the mode prints for a sun. It must match the mode's format character by
// character, three decimals and degree signs included, because the tests look for it as plain
// text.
std::string TextoSol(const modelo::PosicionSolar& sol) {
    char texto[96];
    std::snprintf(texto, sizeof texto, "Sol: azimut %.3f°, elevación %.3f°\n", sol.azimut,
                  sol.elevacion);
    return texto;
}

// A legal time of a zone: the sun is the solar position algorithm's for the place, as the
// model gives it for the same moment, and not the solar-time sun of the same clock reading.
struct CasoHoraOficial {
    const char* nombre;
    double latitud;
    double longitud;
    const char* huso;
    // When empty, "--elevacion-lugar" is left off the command line and the model is asked with an
    // empty height too, so both sides fall back in the same way.
    std::optional<double> elevacion;
    // The clock reading in the zone named by huso, neither UTC nor solar time.
    FechaHora momento;
    bool segundaVez = false; // of a repeated hour
};

using prueba::PrintTo;

class SolDeLaHoraOficial : public EjecucionSombras,
                           public testing::WithParamInterface<CasoHoraOficial> {};

std::string Dos(int n) {
    char texto[8];
    // Dates and times are assembled from integers, and the fields need their leading zero: month 7
    // must give "2024-07-15", not "2024-7-15".
    std::snprintf(texto, sizeof texto, "%02d", n);
    return texto;
}

TEST_P(SolDeLaHoraOficial, EsElDelAlgoritmoParaEsaHoraDelHuso) {
    const CasoHoraOficial& c = GetParam();
    const FechaHora& m = c.momento;
    // std::to_string writes six decimals, so 40.4168 goes out as "40.416800". The model below gets
    // the original double, so a coordinate with more than six decimals would make the two sides
    // compute different places.
    std::vector<std::string> argumentos = {"--latitud",
                                           std::to_string(c.latitud),
                                           "--longitud",
                                           std::to_string(c.longitud),
                                           "--huso",
                                           c.huso,
                                           "--hora-oficial",
                                           "--fecha",
                                           std::to_string(m.anio) + "-" + Dos(m.mes) + "-" +
                                               Dos(m.dia),
                                           "--hora",
                                           Dos(m.hora) + ":" + Dos(m.minuto) + ":" + Dos(m.segundo),
                                           "--salida",
                                           Ruta("o.csv")};
    if (c.elevacion) {
        argumentos.insert(argumentos.end(), {"--elevacion-lugar", std::to_string(*c.elevacion)});
    }
    // Without the option the first pass of a repeated hour is meant, which is also what the
    // expected value below uses.
    if (c.segundaVez) {
        argumentos.push_back("--segunda-vez");
    }
    const Capturada r = EjecutarCapturando(argumentos);
    ASSERT_EQ(r.estado, 0) << r.errores;
    // The same place as on the command line, built by hand. It carries the legal-time mode that
    // "--hora-oficial" asks for.
    const Lugar lugar{c.longitud, modelo::HusoHorario::Leer(c.huso).Valor(), c.elevacion,
                      modelo::ModoHora::Oficial};
    const modelo::Resultado<modelo::PosicionSolar> esperado = modelo::SolDelMomento(
        c.latitud, m, lugar,
        c.segundaVez ? modelo::Ocurrencia::Segunda : modelo::Ocurrencia::Primera);
    ASSERT_TRUE(esperado) << esperado.Mensaje();
    EXPECT_NE(r.salida.find(TextoSol(*esperado)), std::string::npos) << r.salida;
    // The sun that would result if the clock reading were wrongly taken as solar time. It serves
    // as a counterexample for the check below.
    const modelo::PosicionSolar solar =
        modelo::PosicionSol(c.latitud, modelo::DiaDelAnio(m.anio, m.mes, m.dia), m.HoraDecimal());
    // Makes sure the case can tell the two readings apart. In Madrid, 15:00 in July is 13:00 UTC,
    // and 3.7 degrees west takes off another 15 minutes, so the mean solar time is about 12:45.
    // The suns of 12:45 and 15:00 differ by far more than one degree.
    EXPECT_GT(std::abs(solar.azimut - esperado->azimut) +
                  std::abs(solar.elevacion - esperado->elevacion),
              1.0)
        << "the legal time placed the sun as solar time";
}

// The Madrid autumn case appears twice with the same reading: 02:30 is 00:30 UTC the first time
// and 01:30 UTC the second. The New York case is the second 01:15, at 06:15 UTC. The last case
// uses a fixed offset, which has no clock changes. Sydney covers a southern latitude with an
// eastern longitude.
INSTANTIATE_TEST_SUITE_P(
    ModoSombras, SolDeLaHoraOficial,
    testing::Values(
        CasoHoraOficial{
            "madrid_en_verano", 40.4168, -3.7038, "Europe/Madrid", 650.0, {2024, 7, 15, 15, 0, 0}},
        CasoHoraOficial{"madrid_hora_repetida_de_otono",
                        40.4168,
                        -3.7038,
                        "Europe/Madrid",
                        std::nullopt,
                        {2024, 10, 27, 2, 30, 0}},
        CasoHoraOficial{"madrid_segunda_vez_de_la_hora_repetida",
                        40.4168,
                        -3.7038,
                        "Europe/Madrid",
                        std::nullopt,
                        {2024, 10, 27, 2, 30, 0},
                        true},
        CasoHoraOficial{"nueva_york_segunda_vez_de_la_hora_repetida",
                        40.7128,
                        -74.006,
                        "America/New_York",
                        10.0,
                        {2024, 11, 3, 1, 15, 0},
                        true},
        CasoHoraOficial{"sidney_en_invierno",
                        -33.8688,
                        151.2093,
                        "Australia/Sydney",
                        40.0,
                        {2024, 6, 21, 9, 0, 0}},
        CasoHoraOficial{"desfase_fijo_al_oeste",
                        39.742476,
                        -105.1786,
                        "UTC-07:00",
                        1830.14,
                        {2003, 10, 17, 12, 30, 30}}),
    [](const testing::TestParamInfo<CasoHoraOficial>& i) { return std::string(i.param.nombre); });

// A scenario file that keeps its moment (lines 12 and 13: the hour Madrid repeats in autumn,
// its second time) and a sun of its own on line 10. Options that leave that moment exactly as
// it is keep the line-10 sun; any other moment has its sun computed, at the file's occurrence
// of the repeated hour unless --segunda-vez asks for the second.
struct CasoMomentoDelFichero {
    const char* nombre;
    std::vector<std::string> argumentos;
    std::optional<FechaHora> calculado; // nothing: the sun of line 10
    double latitud = 40.4;
};

class MomentoDelFichero : public EjecucionSombras,
                          public testing::WithParamInterface<CasoMomentoDelFichero> {};

TEST_P(MomentoDelFichero, ConservaElSolDeLaLinea10SoloSiElMomentoNoCambia) {
    const CasoMomentoDelFichero& c = GetParam();
    {
        std::ofstream f(Ruta("m.esc"), std::ios::binary);
        f << "5.000000\t10.000000\t20.000000\n12.000000\t0.000000\n"
             "0.500000\t1.000000\t0.200000\n45.000000\t90.000000\t0.750000\t0.500000\n1\n"
             "0.500000\t1.000000\t0.200000\n45.000000\t90.000000\t0.750000\t0.500000\n1\n"
             "-45.000000\t45.000000\t36.000000\n10.000000\t50.000000\t60.000000\n40.400000\n"
             "2024-10-27\t02:30:00\nHora oficial\t-3.700000\tEurope/Madrid\t-\t2\n";
    }
    std::vector<std::string> argumentos = {"--escenario", Ruta("m.esc"), "--salida", Ruta("m.csv")};
    // The case's options follow the common ones. With an empty list the mode gets just the
    // scenario and the output path.
    argumentos.insert(argumentos.end(), c.argumentos.begin(), c.argumentos.end());
    const Capturada r = EjecutarCapturando(argumentos);
    ASSERT_EQ(r.estado, 0) << r.errores;
    modelo::PosicionSolar esperado{10.0, 50.0};
    if (c.calculado) {
        const auto sol = modelo::SolDelMomento(
            c.latitud, *c.calculado,
            prueba::LugarDe(-3.7, "Europe/Madrid", std::nullopt, modelo::ModoHora::Oficial),
            modelo::Ocurrencia::Segunda);
        ASSERT_TRUE(sol) << sol.Mensaje();
        esperado = *sol;
    }
    EXPECT_NE(r.salida.find(TextoSol(esperado)), std::string::npos) << r.salida;
}

// The third case spells out all that the file already says, so the mode has to compare values and
// not just notice that options were given. Changing the latitude alone is enough to discard the
// stored sun, although date and hour stay the same.
INSTANTIATE_TEST_SUITE_P(
    ModoSombras, MomentoDelFichero,
    testing::Values(
        CasoMomentoDelFichero{"sin_opciones", {}, std::nullopt},
        CasoMomentoDelFichero{"la_misma_fecha", {"--fecha", "2024-10-27"}, std::nullopt},
        CasoMomentoDelFichero{"el_mismo_momento_escrito_entero",
                              {"--latitud", "40.4", "--fecha", "2024-10-27", "--hora", "02:30",
                               "--longitud", "-3.7", "--huso", "Europe/Madrid", "--hora-oficial",
                               "--segunda-vez"},
                              std::nullopt},
        CasoMomentoDelFichero{"otra_latitud_la_segunda_vez_del_fichero",
                              {"--latitud", "41"},
                              FechaHora{2024, 10, 27, 2, 30, 0},
                              41.0},
        CasoMomentoDelFichero{"otra_hora", {"--hora", "10:00"}, FechaHora{2024, 10, 27, 10, 0, 0}}),
    [](const testing::TestParamInfo<CasoMomentoDelFichero>& i) {
        return std::string(i.param.nombre);
    });

// A legal time that the clock skips, or a second time of an hour that comes only once, is
// refused with the message that says so, status 2, no file.
struct CasoHoraQueNoExiste {
    const char* nombre;
    std::vector<std::string> argumentos;
    const char* mensaje;
};

class HoraQueNoExiste : public EjecucionSombras,
                        public testing::WithParamInterface<CasoHoraQueNoExiste> {};

TEST_P(HoraQueNoExiste, DaEstado2ConElMensajeDelModeloYNoEscribeNada) {
    std::vector<std::string> argumentos = GetParam().argumentos;
    // The output path is added to each case so that the last check has a definite file to look
    // for.
    argumentos.insert(argumentos.end(), {"--salida", Ruta("x.csv")});
    const Capturada r = EjecutarCapturando(argumentos);
    // Status 2, as for a badly written option: the time is at fault, not a file, even though this
    // is found out only with the rules of the zone.
    EXPECT_EQ(r.estado, 2);
    EXPECT_NE(r.errores.find(GetParam().mensaje), std::string::npos) << r.errores;
    EXPECT_FALSE(std::filesystem::exists(Ruta("x.csv")));
}

// On 2024-03-31 Madrid's clocks go from 02:00 to 03:00, so 02:30 never comes; New York does the
// same on 2024-03-10. On 2024-10-27 the hour from 02:00 to 03:00 comes twice, so 03:30 has no
// second time. The remaining cases ask for a second time in solar time, which has no repeated
// hours, once for an instant and once for a period.
INSTANTIATE_TEST_SUITE_P(
    ModoSombras, HoraQueNoExiste,
    testing::Values(
        CasoHoraQueNoExiste{"madrid_en_primavera",
                            {"--huso", "Europe/Madrid", "--hora-oficial", "--fecha", "2024-03-31",
                             "--hora", "02:30"},
                            "no existe en Europe/Madrid"},
        CasoHoraQueNoExiste{"nueva_york_en_primavera",
                            {"--huso", "America/New_York", "--hora-oficial", "--longitud", "-74",
                             "--fecha", "2024-03-10", "--hora", "02:15:30"},
                            "no existe en America/New_York"},
        CasoHoraQueNoExiste{"segunda_vez_en_hora_solar",
                            {"--longitud", "-3.7", "--huso", "Europe/Madrid", "--fecha",
                             "2024-10-27", "--hora", "02:30", "--segunda-vez"},
                            "--segunda-vez sólo vale con la hora oficial"},
        CasoHoraQueNoExiste{"segunda_vez_de_una_hora_que_no_se_repite",
                            {"--huso", "Europe/Madrid", "--hora-oficial", "--fecha", "2024-10-27",
                             "--hora", "03:30", "--segunda-vez"},
                            "La hora 03:30 del 2024-10-27 no se repite en "
                            "Europe/Madrid"},
        CasoHoraQueNoExiste{"segunda_vez_en_un_periodo_sin_hora_oficial",
                            {"--periodo", "dia", "--fecha", "2024-10-27", "--segunda-vez"},
                            "--segunda-vez sólo vale con la hora oficial"}),
    [](const testing::TestParamInfo<CasoHoraQueNoExiste>& i) {
        return std::string(i.param.nombre);
    });

// The sun on the meridian: due north (±180) at noon south of the sun's declination, in solar
// time and in the legal time of the moment of the place's culmination.
struct CasoMediodia {
    const char* nombre;
    std::vector<std::string> argumentos;
    // True when the sun must stand due north at noon, which is printed as 180 or -180; false when
    // it must stand due south, azimuth 0.
    bool alNorte;
};

class Mediodia : public EjecucionSombras, public testing::WithParamInterface<CasoMediodia> {};

TEST_P(Mediodia, ElSolEstaAlNorteOAlSur) {
    std::vector<std::string> argumentos = GetParam().argumentos;
    argumentos.insert(argumentos.end(), {"--salida", Ruta("m.csv")});
    const Capturada r = EjecutarCapturando(argumentos);
    ASSERT_EQ(r.estado, 0) << r.errores;
    const std::size_t inicio = r.salida.find("Sol: azimut ");
    ASSERT_NE(inicio, std::string::npos) << r.salida;
    // The 12 skips the length of "Sol: azimut ". std::stod then reads the number and stops by
    // itself at the degree sign.
    const double azimut = std::stod(r.salida.substr(inicio + 12));
    if (GetParam().alNorte) {
        // The sign is dropped because 180 and -180 are the same direction. Exact equality is
        // possible because the value was printed with three decimals, which removes the last-digit
        // noise of the trigonometry.
        EXPECT_EQ(std::abs(azimut), 180.0) << r.salida;
    } else {
        EXPECT_EQ(azimut, 0.0) << r.salida;
    }
}

// What counts is the latitude against the sun's declination, about 23.4 degrees north in June and
// south in December. The equator therefore sees the noon sun to the north in June and to the south
// in December, while at -45 it is to the north even in December. The last case gives a longitude
// and a zone but no "--hora-oficial", so 12:00 must still mean solar noon.
INSTANTIATE_TEST_SUITE_P(
    ModoSombras, Mediodia,
    testing::Values(CasoMediodia{"sur_en_junio",
                                 {"--latitud", "-33.9", "--fecha", "2024-06-21", "--hora", "12:00"},
                                 true},
                    CasoMediodia{"sur_en_diciembre_bajo_el_tropico",
                                 {"--latitud", "-45", "--fecha", "2024-12-21", "--hora", "12:00"},
                                 true},
                    CasoMediodia{"norte_en_junio",
                                 {"--latitud", "40.4", "--fecha", "2024-06-21", "--hora", "12:00"},
                                 false},
                    CasoMediodia{"ecuador_en_junio",
                                 {"--latitud", "0", "--fecha", "2024-06-21", "--hora", "12:00"},
                                 true},
                    CasoMediodia{"ecuador_en_diciembre",
                                 {"--latitud", "0", "--fecha", "2024-12-21", "--hora", "12:00"},
                                 false},
                    CasoMediodia{"sur_con_un_lugar_en_hora_solar",
                                 {"--latitud", "-33.9", "--longitud", "151.2", "--huso",
                                  "Australia/Sydney", "--fecha", "2024-06-21", "--hora", "12:00"},
                                 true}),
    [](const testing::TestParamInfo<CasoMediodia>& i) { return std::string(i.param.nombre); });

// The folder comes from a macro that the build defines as a string. Some case lists call this
// while the tests are being registered, so it must not depend on a fixture.
std::string Clima(const char* nombre) {
    return std::string(TOLVEA_FICHEROS_CLIMA) + "/" + nombre;
}

// Splits at each comma and keeps empty fields, so "12,," gives "12" and two empty strings. The
// result has at least one element, even for an empty line. Quoted commas are not handled; the CSV
// rows read here are taken to have none.
std::vector<std::string> Campos(const std::string& linea) {
    std::vector<std::string> campos;
    std::size_t inicio = 0;
    for (std::size_t coma; (coma = linea.find(',', inicio)) != std::string::npos;
         inicio = coma + 1) {
        campos.push_back(linea.substr(inicio, coma - inicio));
    }
    campos.push_back(linea.substr(inicio));
    return campos;
}

// A year of a weather file: the two columns of the lost beam irradiation after perdidaSombra,
// each panel's equal to its loss times the beam an independent sum over the file's hours gives
// it (Σ area × max(0, cos incidence) × DNI × 1 h), and the totals the sums of the panels.
TEST_F(EjecucionSombras, UnAnioDeClimaDaLaIrradiacionPerdidaDeCadaPanel) {
    const Capturada r = EjecutarCapturando({"--periodo", "anio", "--latitud", "40.45", "--clima",
                                            Clima("clima_madrid.epw"), "--salida", Ruta("c.csv")});
    ASSERT_EQ(r.estado, 0) << r.errores;
    // The latitude on the command line is the file's own, so the warning about another place must
    // not appear.
    EXPECT_EQ(r.errores.find("Aviso"), std::string::npos) << r.errores;
    // 365 days of 24 hours: each record of the file counts as one instant, including those of the
    // night.
    EXPECT_NE(r.salida.find("8760 instantes"), std::string::npos) << r.salida;
    const std::vector<std::string> lineas = Lineas(Ruta("c.csv"));
    ASSERT_EQ(lineas.size(), 1u + 216u + 3u);
    EXPECT_EQ(lineas[0], "vertiente,indice,posicionX,posicionY,centroX,centroY,centroZ,"
                         "perdidaSombra,irradiacionPerdida_kWh_m2,irradiacionPerdida_kWh,fila,"
                         "numeroEnFila");

    // The scenario the mode computes, and the sun of each record where the mode takes it: the
    // scenario has no place, so at the file's longitude and elevation.
    modelo::CEscenario escenario(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    // Lays out the scenario's own panel settings again, so that the geometry taken next holds the
    // panels the mode computes with.
    ASSERT_EQ(escenario.AplicarPaneles(escenario.Paneles()),
              modelo::ResultadoDistribucion::Correcta);
    const modelo::CGeometriaSombreado g = escenario.GeometriaSombreado();
    const modelo::Resultado<modelo::DatosClima> datos =
        modelo::AbrirClima(Clima("clima_madrid.epw"));
    ASSERT_TRUE(datos) << datos.Mensaje();
    modelo::CondicionesSpa lugar;
    lugar.latitud = 40.45;
    lugar.longitud = datos->longitud;
    // A weather file may lack its height; sea level then takes its place in the reference sum.
    lugar.elevacion = datos->elevacion.value_or(0.0);
    // The beam energy each panel would receive with nothing in its way. It is added up without any
    // shading, so multiplying it by the loss fraction from the CSV gives the energy lost.
    std::vector<double> disponible(g.paneles.size(), 0.0); // Wh
    for (const modelo::RegistroClima& registro : datos->registros) {
        const std::optional<modelo::ResultadoSpa> spa =
            modelo::CalcularSpa(registro.instante, lugar);
        ASSERT_TRUE(spa);
        const double e = modelo::GradosARadianes(spa->sol.elevacion);
        const double a = modelo::GradosARadianes(spa->sol.azimut);
        // A unit vector towards the sun in the axes of the panel normals: z is up, and x points to
        // azimuth 0, which is south here. Its dot product with a panel's unit normal is the cosine
        // of the incidence angle.
        const double sx = std::cos(e) * std::cos(a), sy = std::cos(e) * std::sin(a),
                     sz = std::sin(e);
        // With the sun at or below the horizon there is no beam, whatever the record says, so the
        // hour adds nothing.
        if (sz <= 0.0) {
            continue;
        }
        for (std::size_t k = 0; k < g.paneles.size(); ++k) {
            const modelo::PanelSombreado& p = g.paneles[k];
            const double coseno = p.normal[0] * sx + p.normal[1] * sy + p.normal[2] * sz;
            // Square metres times W/m² over one hour give watt-hours. The max drops the hours when
            // the sun is behind the panel, which would otherwise subtract energy.
            disponible[k] += p.ancho * p.alto * std::max(0.0, coseno) * registro.dni;
        }
    }
    double suma = 0.0, area = 0.0;
    for (std::size_t k = 0; k < g.paneles.size(); ++k) {
        // Pairs row k with panel k, so the check relies on the CSV listing the panels in the order
        // of the model's geometry.
        const std::vector<std::string> c = Campos(lineas[1 + k]);
        ASSERT_EQ(c.size(), 12u) << lineas[1 + k];
        // Columns 7, 8 and 9 count from zero in the header checked above: the loss fraction,
        // kWh/m² and kWh.
        const double perdida = std::stod(c[7]);
        const double kwhM2 = std::stod(c[8]);
        const double kwh = std::stod(c[9]);
        // Divided by 1000 to go from Wh to kWh. The tolerance below grows with the available
        // energy, because the fraction was rounded to six decimals: with 1000 kWh available, an
        // error of 5e-7 in the fraction is already 5e-4 kWh. The fixed 2e-6 covers the rounding of
        // the energy column itself.
        const double esperado = perdida * disponible[k] / 1000.0;
        // perdidaSombra has six decimals.
        EXPECT_NEAR(kwh, esperado, 5e-7 * disponible[k] / 1000.0 + 2e-6) << lineas[1 + k];
        const double areaPanel = g.paneles[k].ancho * g.paneles[k].alto;
        EXPECT_NEAR(kwhM2, kwh / areaPanel, 2e-6) << lineas[1 + k];
        suma += kwh;
        area += areaPanel;
    }
    // Without this, losses of zero everywhere would satisfy the panel checks just as well.
    EXPECT_GT(suma, 100.0) << "the default halls shade one another in a year";
    const std::vector<std::string> total = Campos(lineas.back());
    ASSERT_EQ(total.size(), 12u);
    EXPECT_EQ(total[0], "total");
    // Each of the 216 values was rounded before being added here, while the total in the file may
    // come from the unrounded ones, so the tolerance grows with the number of panels.
    EXPECT_NEAR(std::stod(total[9]), suma, 216 * 1e-6);
    // The total per square metre is all the lost energy over all the panel area, not the sum of
    // the column above it.
    EXPECT_NEAR(std::stod(total[8]), suma / area, 1e-5);
    char impreso[128];
    // The printed line is rebuilt from the CSV's total row, which ties standard output and file to
    // the same figures.
    std::snprintf(impreso, sizeof impreso,
                  "Irradiación directa perdida, total: %.3f kWh/m², %.3f kWh\n",
                  std::stod(total[8]), std::stod(total[9]));
    EXPECT_NE(r.salida.find(impreso), std::string::npos) << r.salida;
    // The three closing rows are the right slope, the left slope and the whole, in that order. The
    // two slopes must add up to the total.
    const double derecha = std::stod(Campos(lineas[lineas.size() - 3])[9]);
    const double izquierda = std::stod(Campos(lineas[lineas.size() - 2])[9]);
    EXPECT_NEAR(derecha + izquierda, suma, 216 * 1e-6);
}

// A day of a weather file takes that day's 24 records, whatever the file's year, and fills only
// its month of the table.
TEST_F(EjecucionSombras, UnDiaDeClimaTomaLosRegistrosDeEseDia) {
    const Capturada r =
        EjecutarCapturando({"--periodo", "dia", "--fecha", "2024-06-21", "--latitud", "40.45",
                            "--clima", Clima("clima_madrid.epw"), "--salida", Ruta("d.csv")});
    ASSERT_EQ(r.estado, 0) << r.errores;
    EXPECT_NE(r.salida.find("24 instantes"), std::string::npos) << r.salida;
    const std::vector<std::string> tabla = Lineas(Ruta("d-tabla.csv"));
    ASSERT_EQ(tabla.size(), 13u);
    for (int mes = 1; mes <= 12; ++mes) {
        // Row 0 is the header, so the index of a row is also its month number.
        const std::vector<std::string> c = Campos(tabla[mes]);
        // Skips the first field, which holds the month number and would make each row look filled.
        // June must have at least one value and the other eleven months none.
        const bool lleno =
            std::any_of(c.begin() + 1, c.end(), [](const std::string& x) { return !x.empty(); });
        EXPECT_EQ(lleno, mes == 6) << tabla[mes];
    }
    // With a weather file the panel CSV has twelve columns even for a single day, the two
    // irradiation columns among them.
    EXPECT_EQ(Campos(Lineas(Ruta("d.csv"))[0]).size(), 12u);
}

// A typical year of PVGIS, each month from its own year, is one year: a day takes its 24
// hours, also where the place's clock moves hours across midnight into another month, and a
// 29 February that its year does not have is a day the file lacks.
struct CasoAnioTipico {
    const char* nombre;
    std::vector<std::string> argumentos;
    int estado;
    // Searched for in standard output when estado is 0 and in standard error otherwise.
    const char* texto; // in the output or, on a refusal, in the errors
};

class AnioTipico : public EjecucionSombras, public testing::WithParamInterface<CasoAnioTipico> {};

TEST_P(AnioTipico, SeLeeComoUnAnio) {
    const CasoAnioTipico& c = GetParam();
    std::vector<std::string> argumentos = c.argumentos;
    argumentos.insert(argumentos.end(),
                      {"--clima", Clima("clima_tmy_pvgis.csv"), "--salida", Ruta("t.csv")});
    const Capturada r = EjecutarCapturando(argumentos);
    ASSERT_EQ(r.estado, c.estado) << r.errores;
    EXPECT_NE((c.estado == 0 ? r.salida : r.errores).find(c.texto), std::string::npos)
        << r.salida << r.errores;
    // The output file must exist exactly when the run succeeds.
    EXPECT_EQ(std::filesystem::exists(Ruta("t.csv")), c.estado == 0);
}

// PVGIS gives its hours in UTC. A longitude of 151.2 puts the place about ten hours ahead (151.2 /
// 15 = 10.08), so late hours of 28 February in the file already belong to 1 March there. At -100
// the place is nearly seven hours behind, and early hours of 1 March fall on 28 February. Both
// days must still find 24 records.
INSTANTIATE_TEST_SUITE_P(
    ModoSombras, AnioTipico,
    testing::Values(CasoAnioTipico{"el_anio",
                                   {"--periodo", "anio", "--latitud", "45", "--longitud", "8"},
                                   0,
                                   "8760 instantes"},
                    CasoAnioTipico{"el_ultimo_dia_de_febrero_al_este",
                                   {"--periodo", "dia", "--fecha", "2023-02-28", "--latitud", "45",
                                    "--longitud", "151.2"},
                                   0,
                                   "24 instantes"},
                    CasoAnioTipico{"el_uno_de_marzo_al_oeste",
                                   {"--periodo", "dia", "--fecha", "2023-03-01", "--latitud", "45",
                                    "--longitud", "-100"},
                                   0,
                                   "24 instantes"},
                    CasoAnioTipico{"un_veintinueve_de_febrero_que_no_tiene",
                                   {"--periodo", "dia", "--fecha", "2024-02-29", "--latitud", "45",
                                    "--longitud", "151.2"},
                                   2,
                                   "no tiene registros del día 02-29"}),
    [](const testing::TestParamInfo<CasoAnioTipico>& i) { return std::string(i.param.nombre); });

// A file of another place than the one computed is warned about on stderr, and used.
struct CasoLugarClima {
    const char* nombre;
    const char* fichero;
    std::vector<std::string> argumentos;
    // Whether the warning is expected. It never changes the exit status, which is 0 in all these
    // cases.
    bool aviso;
};

class LugarDelClima : public EjecucionSombras,
                      public testing::WithParamInterface<CasoLugarClima> {};

TEST_P(LugarDelClima, AvisaSiEstaAMasDeUnGrado) {
    const CasoLugarClima& c = GetParam();
    std::vector<std::string> argumentos = c.argumentos;
    argumentos.insert(argumentos.end(), {"--periodo", "dia", "--fecha", "2024-06-21", "--clima",
                                         Clima(c.fichero), "--salida", Ruta("l.csv")});
    const Capturada r = EjecutarCapturando(argumentos);
    ASSERT_EQ(r.estado, 0) << r.errores;
    // Compares two truth values, so a missing warning and an unwanted one both fail.
    EXPECT_EQ(r.errores.find("Aviso: el fichero de clima es de otro lugar") != std::string::npos,
              c.aviso)
        << r.errores;
    EXPECT_TRUE(std::filesystem::exists(Ruta("l.csv")));
}

// The Madrid file lies at longitude -3.55, so -3.7 is near enough, while Barcelona's 2.17 is more
// than five degrees away. One Sydney case keeps the file's latitude and moves just the longitude,
// from 151.2 to 149.0, which shows that each coordinate is judged and not the latitude alone.
INSTANTIATE_TEST_SUITE_P(
    ModoSombras, LugarDelClima,
    testing::Values(
        CasoLugarClima{"madrid_en_su_sitio", "clima_madrid.epw", {"--latitud", "40.45"}, false},
        CasoLugarClima{"madrid_en_la_latitud_por_defecto", "clima_madrid.epw", {}, false},
        CasoLugarClima{"madrid_con_su_longitud",
                       "clima_madrid.epw",
                       {"--latitud", "40.4", "--longitud", "-3.7"},
                       false},
        CasoLugarClima{"madrid_en_barcelona",
                       "clima_madrid.epw",
                       {"--latitud", "41.39", "--longitud", "2.17"},
                       true},
        CasoLugarClima{"phoenix_en_madrid", "clima_phoenix_tmy3.csv", {}, true},
        CasoLugarClima{"phoenix_en_su_sitio",
                       "clima_phoenix_tmy3.csv",
                       {"--latitud", "33.45", "--longitud", "-111.98", "--huso", "America/Phoenix"},
                       false},
        CasoLugarClima{"sidney_en_su_sitio",
                       "clima_sidney_pvgis.csv",
                       {"--latitud", "-33.9", "--longitud", "151.2"},
                       false},
        CasoLugarClima{"sidney_en_otra_longitud",
                       "clima_sidney_pvgis.csv",
                       {"--latitud", "-33.9", "--longitud", "149.0"},
                       true},
        // An option of the place completes the file's: its longitude stays.
        CasoLugarClima{"madrid_solo_con_otra_altitud",
                       "clima_madrid.epw",
                       {"--latitud", "40.45", "--elevacion-lugar", "650"},
                       false},
        CasoLugarClima{"madrid_solo_con_un_huso",
                       "clima_madrid.epw",
                       {"--latitud", "40.45", "--huso", "Europe/Madrid"},
                       false},
        CasoLugarClima{"sidney_solo_con_otra_altitud",
                       "clima_sidney_pvgis.csv",
                       {"--latitud", "-33.9", "--elevacion-lugar", "100"},
                       false}),
    [](const testing::TestParamInfo<CasoLugarClima>& i) { return std::string(i.param.nombre); });

// For a scenario without a place, an option of the place changes only its own field of the
// weather file's place: the run is the one that names the file's other fields itself.
struct CasoCompletaLugar {
    const char* nombre;
    const char* fichero;
    std::vector<std::string> opciones;
    std::vector<std::string> equivalentes; // the same place, every field written out
};

class LugarCompletado : public EjecucionSombras,
                        public testing::WithParamInterface<CasoCompletaLugar> {};

TEST_P(LugarCompletado, DaLoMismoQueElLugarDelFicheroEscrito) {
    const CasoCompletaLugar& c = GetParam();
    // Runs the same day with the same weather file for both sides, so that the place options are
    // the one difference between the two runs apart from the name of the output.
    const auto correr = [&](std::vector<std::string> argumentos, const char* salida) {
        argumentos.insert(argumentos.end(), {"--periodo", "dia", "--fecha", "2024-01-15", "--clima",
                                             Clima(c.fichero), "--salida", Ruta(salida)});
        return EjecutarCapturando(argumentos);
    };
    const Capturada sola = correr(c.opciones, "a.csv");
    const Capturada escrita = correr(c.equivalentes, "b.csv");
    ASSERT_EQ(sola.estado, 0) << sola.errores;
    ASSERT_EQ(escrita.estado, 0) << escrita.errores;
    // Warnings are part of the result too: completing the place by hand must neither add nor
    // remove one.
    EXPECT_EQ(sola.errores, escrita.errores);
    // Compares bytes and not rounded numbers, so even a slightly different longitude or height
    // that reaches the printed digits is noticed.
    EXPECT_EQ(Leer(Ruta("a.csv")), Leer(Ruta("b.csv")));
    EXPECT_EQ(Leer(Ruta("a-tabla.csv")), Leer(Ruta("b-tabla.csv")));
}

// In the cases that give a zone, the written-out side leaves the zone off and names the file's
// height instead (582 for Madrid, 40 for Sydney). So besides keeping the file's longitude and
// height, a zone on its own must not change a run in solar time.
INSTANTIATE_TEST_SUITE_P(
    ModoSombras, LugarCompletado,
    testing::Values(CasoCompletaLugar{"altitud_sobre_un_epw",
                                      "clima_madrid.epw",
                                      {"--elevacion-lugar", "650"},
                                      {"--longitud", "-3.55", "--elevacion-lugar", "650"}},
                    CasoCompletaLugar{"huso_sobre_un_epw",
                                      "clima_madrid.epw",
                                      {"--huso", "Europe/Madrid"},
                                      {"--longitud", "-3.55", "--elevacion-lugar", "582"}},
                    CasoCompletaLugar{
                        "altitud_sobre_pvgis_sin_huso",
                        "clima_sidney_pvgis.csv",
                        {"--latitud", "-33.9", "--elevacion-lugar", "100"},
                        {"--latitud", "-33.9", "--longitud", "151.2", "--elevacion-lugar", "100"}},
                    CasoCompletaLugar{
                        "huso_sobre_pvgis_sin_huso",
                        "clima_sidney_pvgis.csv",
                        {"--latitud", "-33.9", "--huso", "Australia/Sydney"},
                        {"--latitud", "-33.9", "--longitud", "151.2", "--elevacion-lugar", "40"}}),
    [](const testing::TestParamInfo<CasoCompletaLugar>& i) { return std::string(i.param.nombre); });

// A weather file that cannot be used: status 1, the reader's message with the line, no file.
struct CasoClimaMalo {
    const char* nombre;
    // Owns its text, because it is put together from the sample file when the cases are created.
    // It is empty for the case of an empty file.
    std::string contenido; // written to the file
    const char* mensaje;
};

// Copies cuantas lines starting at index desde, counted from 0, and ends each with a newline. It
// stops quietly at the end of the file, so a count larger than the file means "up to the end", and
// a file that cannot be opened gives an empty string.
std::string LineasDe(const std::string& ruta, std::size_t desde, std::size_t cuantas) {
    std::ifstream f(ruta);
    std::string texto;
    std::size_t n = 0;
    for (std::string l; std::getline(f, l) && n < desde + cuantas; ++n) {
        if (n >= desde) {
            texto += l + "\n";
        }
    }
    return texto;
}

// The Madrid file with line `numero` (from 1) replaced.
std::string MadridCon(std::size_t numero, const std::string& linea) {
    const std::string ruta = Clima("clima_madrid.epw");
    // Turns the line number counted from 1 into indexes counted from 0. For numero 20 it copies
    // indexes 0 to 18, which are 19 lines, adds the new one and goes on from index 20. numero must
    // be at least 1, since 0 - 1 wraps round in an unsigned type. The count of 100000 is simply
    // more than a year of hours needs.
    return LineasDe(ruta, 0, numero - 1) + linea + "\n" + LineasDe(ruta, numero, 100000);
}

class ClimaMalo : public EjecucionSombras, public testing::WithParamInterface<CasoClimaMalo> {};

TEST_P(ClimaMalo, DaEstado1ConLaLineaYNoEscribeNada) {
    const CasoClimaMalo& c = GetParam();
    { std::ofstream(Ruta("malo.epw"), std::ios::binary) << c.contenido; }
    const Capturada r = EjecutarCapturando(
        {"--periodo", "anio", "--clima", Ruta("malo.epw"), "--salida", Ruta("m.csv")});
    EXPECT_EQ(r.estado, 1);
    EXPECT_NE(r.errores.find(c.mensaje), std::string::npos) << r.errores;
    EXPECT_FALSE(std::filesystem::exists(Ruta("m.csv")));
    // A year would write the table as well, so its default name is checked too.
    EXPECT_FALSE(std::filesystem::exists(Ruta("m-tabla.csv")));
}

INSTANTIATE_TEST_SUITE_P(
    ModoSombras, ClimaMalo,
    testing::Values(
        CasoClimaMalo{"faltan_horas", LineasDe(Clima("clima_madrid.epw"), 0, 100), "Línea 101: "},
        CasoClimaMalo{"dni_que_no_es_un_numero",
                      MadridCon(20, "1991,1,1,12,60,A7A7,10.0,5.0,70,95000,0,0,300,0,x,1"),
                      "Línea 20: "},
        CasoClimaMalo{"dni_negativo",
                      MadridCon(30, "1991,1,1,22,60,A7A7,10.0,5.0,70,95000,0,0,300,0,-5,1"),
                      "Línea 30: "},
        CasoClimaMalo{"una_hora_repetida",
                      MadridCon(11, "1991,1,1,2,60,A7A7,10.0,5.0,70,95000,0,0,300,0,21,1"),
                      "Línea 11: "},
        CasoClimaMalo{"cabecera_rota", MadridCon(1, "LOCATION,Madrid"), "Línea 1: "},
        CasoClimaMalo{"vacio", "", "Formato de fichero de clima no reconocido"}),
    [](const testing::TestParamInfo<CasoClimaMalo>& i) { return std::string(i.param.nombre); });

// What is no weather file is refused at once: nothing there, a folder, a FIFO without a writer
// (which would be read for ever).
struct CasoNoEsClima {
    const char* nombre;
    const char* ruta;
    // A plain function pointer, which lambdas without captures convert to. The scratch path is
    // passed in as an argument because it does not exist yet when the cases are built.
    void (*preparar)(const std::string& ruta);
    const char* mensaje;
};

class NoEsClima : public EjecucionSombras, public testing::WithParamInterface<CasoNoEsClima> {};

TEST_P(NoEsClima, DaEstado1SinEsperarNiEscribir) {
    const CasoNoEsClima& c = GetParam();
    // Creates the obstacle after SetUp has made the scratch folder and before the mode looks at
    // the path.
    c.preparar(Ruta(c.ruta));
    const Capturada r = EjecutarCapturando(
        {"--periodo", "anio", "--clima", Ruta(c.ruta), "--salida", Ruta("m.csv")});
    EXPECT_EQ(r.estado, 1);
    EXPECT_NE(r.errores.find(c.ruta), std::string::npos) << r.errores;
    EXPECT_NE(r.errores.find(c.mensaje), std::string::npos) << r.errores;
    EXPECT_FALSE(std::filesystem::exists(Ruta("m.csv")));
}

// Opening a FIFO to read blocks until someone opens it for writing, so the kind of file has to be
// checked before it is opened; otherwise the run would hang here instead of failing.
INSTANTIATE_TEST_SUITE_P(
    ModoSombras, NoEsClima,
    testing::Values(
        CasoNoEsClima{"no_existe", "no-existe.epw", [](const std::string&) {}, "No se puede abrir"},
        CasoNoEsClima{"carpeta", "carpeta.epw",
                      [](const std::string& r) { std::filesystem::create_directory(r); },
                      "no es un fichero normal"},
        CasoNoEsClima{"fifo", "fifo.epw",
                      [](const std::string& r) { ASSERT_EQ(::mkfifo(r.c_str(), 0600), 0); },
                      "no es un fichero normal"}),
    [](const testing::TestParamInfo<CasoNoEsClima>& i) { return std::string(i.param.nombre); });

// Without a weather file the two CSV files of a period are exactly those of the clear sky as
// they were written before weather files were read, but for the row and place of each panel
// added after the old columns: a reader of those reads the same bytes.
struct CasoSinClima {
    const char* nombre;
    std::vector<std::string> argumentos;
    const char* referencia; // in the mode's fixtures, with its "-tabla" beside it
};

class PeriodoSinClima : public EjecucionSombras,
                        public testing::WithParamInterface<CasoSinClima> {};

TEST_P(PeriodoSinClima, EscribeLosMismosBytes) {
    const CasoSinClima& c = GetParam();
    std::vector<std::string> argumentos = c.argumentos;
    argumentos.insert(argumentos.end(), {"--salida", Ruta("p.csv")});
    const Capturada r = EjecutarCapturando(argumentos);
    ASSERT_EQ(r.estado, 0) << r.errores;
    const std::string referencia = std::string(TOLVEA_FICHEROS_SOMBRAS) + "/" + c.referencia;
    std::string antiguas;
    int panel = 0;
    // Lineas leaves out the closing "#" lines, while the reference is read whole with Leer. The
    // stored panel files therefore must not contain such lines.
    for (const std::string& linea : Lineas(Ruta("p.csv"))) {
        // The last two fields off: fila and numeroEnFila.
        const std::size_t corte = linea.rfind(',', linea.rfind(',') - 1);
        // The cut is the last comma but one, found by searching backwards from just before the
        // last. In a row ending in ",27,4" it falls before the 27, which leaves "27,4" as the new
        // part.
        ASSERT_NE(corte, std::string::npos) << linea;
        antiguas += linea.substr(0, corte) + '\n';
        const std::string nuevas = linea.substr(corte + 1);
        // The counter is 0 for the header and from then on the number of the panel's row in the
        // file, counted over both slopes.
        if (panel == 0) {
            EXPECT_EQ(nuevas, "fila,numeroEnFila");
        } else if (linea.starts_with("total")) {
            // A total belongs to no row and no place, so both new fields are empty and just the
            // comma between them is left.
            EXPECT_EQ(nuevas, ",");
        } else {
            // The default rows hold four panels, on either slope.
            const int k = (panel - 1) % 108;
            // The remainder by 108 starts the numbering again on the second slope. Panel 109 gives
            // k = 0 and "1,1"; panel 7 gives k = 6 and "2,3".
            EXPECT_EQ(nuevas, std::to_string(k / 4 + 1) + ',' + std::to_string(k % 4 + 1)) << linea;
        }
        ++panel;
    }
    // Compares the rebuilt rows, each ended by a single newline, with the stored bytes. A change
    // in decimals, column order or line ends shows up here.
    EXPECT_EQ(antiguas, Leer(referencia + ".csv"));
    EXPECT_EQ(Leer(Ruta("p-tabla.csv")), Leer(referencia + "-tabla.csv"));
    // Without a weather file there is no measured beam, so no irradiation line may be printed
    // either.
    EXPECT_EQ(r.salida.find("Irradiación"), std::string::npos) << r.salida;
}

INSTANTIATE_TEST_SUITE_P(
    ModoSombras, PeriodoSinClima,
    testing::Values(CasoSinClima{"un_dia",
                                 {"--periodo", "dia", "--fecha", "2009-12-21", "--paso", "60",
                                  "--latitud", "37.5"},
                                 "periodo_dia"},
                    CasoSinClima{"los_dias_15_en_el_sur",
                                 {"--periodo", "anio-dia-15", "--fecha", "2009-01-01", "--paso",
                                  "120", "--latitud", "-33.9"},
                                 "periodo_sur"}),
    [](const testing::TestParamInfo<CasoSinClima>& i) { return std::string(i.param.nombre); });

// The panel file and the table may not be one file under two names: the second would replace
// the first. Refused before anything is computed, the file as it was.
struct CasoMismoFichero {
    const char* nombre;
    // Receives the scratch folder, since links and subfolders have to be made where this test's
    // p.csv is.
    void (*preparar)(const std::filesystem::path& carpeta); // makes "tabla.csv" name "p.csv"
    const char* tabla;
};

class MismoFichero : public EjecucionSombras,
                     public testing::WithParamInterface<CasoMismoFichero> {};

TEST_P(MismoFichero, SeRechazaConEstado2YNadaSeEscribe) {
    const CasoMismoFichero& c = GetParam();
    // The old content serves as a marker: if it is still there at the end, the refused run did not
    // touch the file.
    std::ofstream(Ruta("p.csv")) << "antes";
    c.preparar(carpeta_);
    // Joined without normalising, so "./p.csv" and "sub/../p.csv" reach the mode as written and do
    // not compare equal to the output path as text.
    const std::string tabla = (carpeta_ / c.tabla).string();
    const Capturada r = EjecutarCapturando({"--periodo", "dia", "--fecha", "2009-12-21", "--paso",
                                            "60", "--salida", Ruta("p.csv"), "--tabla", tabla});
    EXPECT_EQ(r.estado, 2);
    // Both paths must be quoted as the user gave them, so that it is clear which two names meet in
    // one file.
    EXPECT_NE(r.errores.find("\"" + Ruta("p.csv") + "\""), std::string::npos) << r.errores;
    EXPECT_NE(r.errores.find("\"" + tabla + "\""), std::string::npos) << r.errores;
    EXPECT_NE(r.errores.find("el mismo fichero"), std::string::npos) << r.errores;
    EXPECT_EQ(Leer(Ruta("p.csv")), "antes");
}

// The cases get harder to recognise. Dots can be resolved in the text of the path, a symbolic link
// has to be followed, and a hard link is a second full name, so just the identity of the file on
// disk gives it away. The folder "sub" has to exist for "sub/../p.csv" to lead anywhere.
INSTANTIATE_TEST_SUITE_P(
    ModoSombras, MismoFichero,
    testing::Values(CasoMismoFichero{"otra_forma_de_la_ruta", [](const std::filesystem::path&) {},
                                     "./p.csv"},
                    CasoMismoFichero{"desde_una_subcarpeta",
                                     [](const std::filesystem::path& c) {
                                         std::filesystem::create_directory(c / "sub");
                                     },
                                     "sub/../p.csv"},
                    CasoMismoFichero{"enlace_simbolico",
                                     [](const std::filesystem::path& c) {
                                         std::filesystem::create_symlink("p.csv", c / "tabla.csv");
                                     },
                                     "tabla.csv"},
                    CasoMismoFichero{"enlace_duro",
                                     [](const std::filesystem::path& c) {
                                         std::filesystem::create_hard_link(c / "p.csv",
                                                                           c / "tabla.csv");
                                     },
                                     "tabla.csv"}),
    [](const testing::TestParamInfo<CasoMismoFichero>& i) { return std::string(i.param.nombre); });

TEST_F(EjecucionSombras, UnEnlaceAUnFicheroPorHacerQueEsLaSalidaSeRechaza) {
    // p.csv does not exist yet, so the link points at nothing and asking the system whether two
    // existing files are the same cannot answer. The link's target has to be compared with the
    // output path.
    std::filesystem::create_symlink("p.csv", carpeta_ / "t.csv");
    const Capturada r = EjecutarCapturando(
        {"--periodo", "dia", "--paso", "60", "--salida", Ruta("p.csv"), "--tabla", Ruta("t.csv")});
    EXPECT_EQ(r.estado, 2) << r.errores;
    EXPECT_FALSE(std::filesystem::exists(Ruta("p.csv")));
}

// The opposite of the cases above: the same file name in two folders is two files, and must not be
// refused.
TEST_F(EjecucionSombras, FicherosDistintosConNombresParecidosSeEscriben) {
    std::filesystem::create_directory(carpeta_ / "sub");
    const Capturada r = EjecutarCapturando({"--periodo", "dia", "--paso", "60", "--salida",
                                            Ruta("p.csv"), "--tabla", Ruta("sub/p.csv")});
    EXPECT_EQ(r.estado, 0) << r.errores;
    // Each file has its own content, the panels in one and the table in the other.
    EXPECT_NE(Leer(Ruta("p.csv")), Leer(Ruta("sub/p.csv")));
}

// More threads than cores help nothing and cost memory: fewer run, a line says so, and the
// bytes are those of one thread.
TEST_F(EjecucionSombras, LosHilosDeMasSeReducenYElResultadoNoCambia) {
    const std::vector<std::string> base{"--periodo",  "dia",    "--fecha",
                                        "2009-06-21", "--paso", "30"};
    // Runs the same day with a given number of threads and its own output name, so that the
    // results of both runs remain for comparison.
    auto con = [&](const char* hilos, const char* salida) {
        std::vector<std::string> a = base;
        a.insert(a.end(), {"--hilos", hilos, "--salida", Ruta(salida)});
        return EjecutarCapturando(a);
    };
    const Capturada uno = con("1", "uno.csv");
    ASSERT_EQ(uno.estado, 0) << uno.errores;
    EXPECT_EQ(uno.errores.find("Aviso: se calcula con"), std::string::npos) << uno.errores;
    const Capturada muchos = con("256", "muchos.csv");
    ASSERT_EQ(muchos.estado, 0) << muchos.errores;
    // On a machine with 256 cores or more nothing has to be reduced and no warning is due, so the
    // check on the message depends on the machine.
    if (NucleosDisponiblesParaPrueba() < 256) {
        EXPECT_NE(muchos.errores.find("en lugar de 256"), std::string::npos) << muchos.errores;
    }
    // The sums must not depend on how the work is divided among threads; adding floating-point
    // values in a different order could change the last printed digits.
    EXPECT_EQ(Leer(Ruta("uno.csv")), Leer(Ruta("muchos.csv")));
    EXPECT_EQ(Leer(Ruta("uno-tabla.csv")), Leer(Ruta("muchos-tabla.csv")));
}

TEST_F(EjecucionSombras, UnErrorDeEscrituraDiceElMotivoDelSistema) {
    const Capturada r =
        EjecutarCapturando({"--fecha", "2009-06-21", "--salida", Ruta("no/hay/carpeta.csv")});
    EXPECT_EQ(r.estado, 1);
    // The expected text is asked from the system at run time instead of being written out, because
    // the wording of these messages varies between platforms.
    EXPECT_NE(r.errores.find(std::strerror(ENOENT)), std::string::npos) << r.errores;
    // A folder now has the name of the output file, so the failure has another cause and the
    // message must say so: EISDIR instead of ENOENT.
    std::filesystem::create_directory(carpeta_ / "carpeta.csv");
    const Capturada d =
        EjecutarCapturando({"--periodo", "dia", "--paso", "60", "--salida", Ruta("carpeta.csv")});
    EXPECT_EQ(d.estado, 1);
    EXPECT_NE(d.errores.find(std::strerror(EISDIR)), std::string::npos) << d.errores;
}

// Under a file-size limit (ulimit -f) the write fails with its reason instead of the signal
// killing the program without a word; the older file stays whole. In a child, whose limit
// goes with it.
TEST_F(EjecucionSombras, UnLimiteDeTamanoDaSuMensajeYEstado1) {
    // In this style the child starts the test program again and runs this test from its beginning
    // up to the EXPECT_EXIT, instead of continuing as a copy of a process that may already have
    // threads. The code above the death check therefore runs in both processes.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string salida = Ruta("limitado.csv");
    std::ofstream(salida) << "antes";
    const std::string motivo = std::strerror(EFBIG);
    const auto limitado = [&] {
        // The limit is in bytes. The CSV of the default scenario has over two hundred rows and
        // passes 1000 bytes easily. Going past the limit raises SIGXFSZ, which ends a process by
        // default; the write returns EFBIG only if the signal is ignored or handled.
        const rlimit limite{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limite);
        const std::vector<std::string_view> a{"--fecha", "2009-06-21", "--salida", salida};
        // Turns the mode's status into the exit code of the child, which is what the parent can
        // see. The lambda must not return, or the death check would fail.
        std::exit(static_cast<int>(EjecutarModoSombras(a, prueba::RelojFijo())));
    };
    // The pattern is a regular expression matched against the child's standard error. The ".*"
    // lets the file's path stand between the fixed words and the system's reason.
    EXPECT_EXIT(limitado(), testing::ExitedWithCode(1),
                "No se puede escribir el fichero .*" + motivo);
    EXPECT_EQ(Leer(salida), "antes");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(carpeta_),
                            std::filesystem::directory_iterator()),
              1);
}

} // namespace

namespace {

TEST_F(EjecucionSombras, LaSeparacionSinSombraEscribeSusLineasYNingunFichero) {
    const std::filesystem::path antes = std::filesystem::current_path();
    // Moves into the empty scratch folder, so that a file written under a default, relative name
    // would land there and be seen by the last check.
    std::filesystem::current_path(carpeta_);
    const Capturada c = EjecutarCapturando(
        {"--separacion-sin-sombra", "derecha", "--fecha", "2009-12-21", "--latitud", "40.4"});
    // Restored before the first ASSERT, which may leave the test early. The working directory
    // belongs to the whole process, and TearDown is about to delete this folder.
    std::filesystem::current_path(antes);
    ASSERT_EQ(c.estado, 0) << c.errores;
    EXPECT_TRUE(c.salida.starts_with("Vertiente Derecha (")) << c.salida;
    // From 10:00 to 14:00 there are 240 minutes; 49 positions are 48 steps of five minutes plus
    // the starting one.
    EXPECT_NE(c.salida.find("Ventana: 2009-12-21, de 10:00 a 14:00 hora solar (49 posiciones"),
              std::string::npos)
        << c.salida;
    // The same search through the model: the lines say its numbers.
    modelo::CEscenario e(modelo::FechaHora{2009, 12, 21, 0, 0, 0},
                         modelo::FechaHora{2009, 12, 21, 12, 0, 0});
    ASSERT_EQ(e.AplicarPaneles(e.Paneles()), modelo::ResultadoDistribucion::Correcta);
    // The 0 selects the right slope, as "derecha" does on the command line, and the empty fields
    // leave the window at its default. No latitude is set on this side, so the comparison relies
    // on the model's default giving the same lines as 40.4.
    const auto lineas =
        LineasSeparacion(e, OpcionesSeparacion{0, modelo::FechaHora{2009, 12, 21}, {}, {}, {}});
    ASSERT_TRUE(lineas.Correcto()) << lineas.Mensaje();
    EXPECT_EQ(c.salida, *lineas);
    EXPECT_NE(c.salida.find("Separación sin sombra: "), std::string::npos);
    EXPECT_NE(c.salida.find("Fórmula en suelo plano: "), std::string::npos);
    EXPECT_NE(c.salida.find("Ocupación del suelo (GCR): "), std::string::npos);
    EXPECT_NE(c.salida.find("Paneles: "), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(carpeta_)) << "no CSV";
}

TEST_F(EjecucionSombras, UnaVentanaSinSolDaEstado2) {
    const Capturada c = EjecutarCapturando(
        {"--separacion-sin-sombra", "izquierda", "--latitud", "80", "--fecha", "2009-12-21"});
    EXPECT_EQ(c.estado, 2);
    EXPECT_NE(c.errores.find("El sol no está sobre el horizonte"), std::string::npos) << c.errores;
    EXPECT_TRUE(c.salida.empty()) << c.salida;
}

// The far horizon of a PVGIS file: the winter's low sun behind it gives no beam, the sky view
// factors are written, and a file that is no horizon is refused with its line.
TEST_F(EjecucionSombras, ElHorizonteQuitaSolYCielo) {
    const std::string horizonte = std::string(TOLVEA_FICHEROS_CLIMA) + "/horizonte_pvgis.csv";
    const std::vector<std::string> dia = {"--periodo", "dia", "--fecha",  "2009-12-21",
                                          "--paso",    "15",  "--salida", Ruta("d.csv")};
    // The run without a horizon gives the figures that the same day with one is measured against.
    const Capturada sin = EjecutarCapturando(dia);
    ASSERT_EQ(sin.estado, 0) << sin.errores;
    std::vector<std::string> conHorizonte = dia;
    conHorizonte.insert(conHorizonte.end(), {"--horizonte", horizonte});
    const Capturada con = EjecutarCapturando(conHorizonte);
    ASSERT_EQ(con.estado, 0) << con.errores;
    const auto conSol = [](const std::string& salida) {
        // Picks the number in front of " con sol.": p is the blank after it and q the blank before
        // it, so p - q - 1 is its length. In "de 96, 31 con sol." that leaves "31".
        const std::size_t p = salida.find(" con sol.");
        const std::size_t q = salida.rfind(' ', p - 1);
        return std::stoi(salida.substr(q + 1, p - q - 1));
    };
    EXPECT_LT(conSol(con.salida), conSol(sin.salida));
    const auto cielo = [](const std::string& salida) {
        const std::string clave = "Factor de visión del cielo, total: ";
        const std::size_t p = salida.find(clave);
        // A lambda that returns a value cannot use ASSERT, so a missing line is recorded as a
        // failure and 0.0 is returned instead of reading from a position that was not found.
        EXPECT_NE(p, std::string::npos) << salida;
        return p == std::string::npos ? 0.0 : std::stod(salida.substr(p + clave.size()));
    };
    // A plausible lower limit for the open sky, so that the comparison below does not start from a
    // factor near zero.
    EXPECT_GT(cielo(sin.salida), 0.6);
    EXPECT_LT(cielo(con.salida), cielo(sin.salida));
    // The instant says the sun is there, but behind the horizon; the dome can be finer.
    const Capturada instante =
        EjecutarCapturando({"--fecha", "2009-12-21", "--hora", "07:40", "--horizonte", horizonte,
                            "--direcciones-cielo", "2000", "--salida", Ruta("i.csv")});
    ASSERT_EQ(instante.estado, 0) << instante.errores;
    EXPECT_NE(instante.salida.find("tras el horizonte lejano"), std::string::npos)
        << instante.salida;
    EXPECT_NE(instante.salida.find("banda del horizonte: "), std::string::npos);
    // No panel has direct light then, as under a sun below the level.
    std::ifstream csv(Ruta("i.csv"));
    std::string linea;
    // Skips the header, so the loop sees panel rows and ends at the first total.
    std::getline(csv, linea);
    int paneles = 0;
    while (std::getline(csv, linea) && !linea.starts_with("total")) {
        ++paneles;
        // Each panel must count as fully shaded, fraction 1, with the state for "no sun", although
        // the sun is above the level at that time.
        EXPECT_NE(linea.find(",1.000000,sin_sol,"), std::string::npos) << linea;
    }
    // Guards the loop above: with no panel rows it would check nothing and still pass.
    EXPECT_GT(paneles, 0);

    std::ofstream(Ruta("malo.csv")) << "A\tH_hor\n0\t1\n10\tdos\n";
    std::vector<std::string> malo = dia;
    malo.insert(malo.end(), {"--horizonte", Ruta("malo.csv")});
    // The earlier runs wrote these same files. They must go first, or the check at the end would
    // find the old output instead of showing what the refused run did.
    std::filesystem::remove(Ruta("d.csv"));
    std::filesystem::remove(Ruta("d-tabla.csv"));
    const Capturada rechazo = EjecutarCapturando(malo);
    EXPECT_EQ(rechazo.estado, 1);
    EXPECT_NE(rechazo.errores.find("Línea 3: "), std::string::npos) << rechazo.errores;
    EXPECT_FALSE(std::filesystem::exists(Ruta("d.csv")));
}

} // namespace

namespace {

// The default roof with panels and, when asked, a neighbouring block east of it and a chimney
// on its right slope, saved where the mode reads it.
std::string GuardarConObstaculos(const std::string& ruta, bool conObstaculos) {
    // This helper returns a value, so it reports failures with EXPECT and carries on; ASSERT
    // compiles only in functions that return void.
    modelo::CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    EXPECT_EQ(e.AplicarPaneles(e.Paneles()), modelo::ResultadoDistribucion::Correcta);
    if (conObstaculos) {
        // Stands free beside the hall. Its y is negative, the side of the morning sun, and its
        // height of 9 lets it cast over the roof while the sun is low.
        modelo::CObstaculo bloque;
        bloque.nombre = "Bloque";
        bloque.x = 10.0;
        bloque.y = -6.0;
        bloque.largo = 20.0;
        bloque.ancho = 4.0;
        bloque.alto = 9.0;
        modelo::CObstaculo chimenea;
        chimenea.nombre = "Chimenea";
        // Rests on the roof instead of the ground, so besides casting a shadow it takes up room on
        // the slope. With its clearance of 0.3 it keeps panels away, which the test below relies
        // on.
        chimenea.apoyo = modelo::ApoyoObstaculo::VertienteDerecha;
        chimenea.x = 10.0;
        chimenea.y = 2.5;
        chimenea.alto = 1.5;
        chimenea.holgura = 0.3;
        // Both obstacles are applied in one call, and the layout must still be valid with them
        // before the scenario is saved.
        EXPECT_EQ(e.AplicarObstaculos({bloque, chimenea}), modelo::ResultadoDistribucion::Correcta);
    }
    EXPECT_EQ(modelo::GuardarEscenario(e, ruta), modelo::ResultadoFichero::Correcto);
    return ruta;
}

} // namespace

// The mode shades the scenario as the file has it: the obstacles cast, the panels they keep away
// are not there.
TEST_F(EjecucionSombras, LosObstaculosDelEscenarioSombreanYApartanPaneles) {
    const std::string sin = GuardarConObstaculos(Ruta("sin.esc"), false);
    const std::string con = GuardarConObstaculos(Ruta("con.esc"), true);
    // Mid-morning, the sun low in the east behind the block.
    for (const auto& [esc, csv] :
         {std::pair{sin, Ruta("sin.csv")}, std::pair{con, Ruta("con.csv")}}) {
        // The same moment and latitude for both files, so the differences between the two CSVs
        // come from the obstacles alone.
        ASSERT_EQ(Ejecutar({"--escenario", esc, "--fecha", "2009-12-21", "--hora", "09:30",
                            "--latitud", "40.4", "--salida", csv}),
                  0);
    }
    const auto lineasSin = Lineas(Ruta("sin.csv"));
    const auto lineasCon = Lineas(Ruta("con.csv"));
    modelo::CEscenario leido(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    // Reads the saved file back to learn how many panels it should give, instead of fixing a
    // number that would change with the layout rules.
    ASSERT_EQ(modelo::AbrirEscenario(leido, con), modelo::ResultadoFichero::Correcto);
    const int paneles = leido.vertientes[0].numPaneles + leido.vertientes[1].numPaneles;
    // Makes sure that the chimney really removed panels; otherwise the smaller row count checked
    // below would have no known cause.
    EXPECT_GT(leido.vertientes[0].omitidos.porObstaculo, 0);
    ASSERT_EQ(lineasCon.size(), 1u + static_cast<std::size_t>(paneles) + 3u);
    EXPECT_LT(lineasCon.size(), lineasSin.size());
    // The shaded fraction of the right slope, in the first of the closing total lines.
    const auto fraccion = [](const std::vector<std::string>& lineas, std::size_t total) {
        // Counts from the end because the number of panels differs between the files. Index 0 is
        // the first of the three totals, the right slope's.
        std::istringstream l(lineas[lineas.size() - 3 + total]);
        std::string campo;
        // Reads eight fields one over another, so the last one kept is number 7 counted from zero:
        // the shaded fraction in a CSV of a single instant.
        for (int i = 0; i <= 7; ++i) {
            std::getline(l, campo, ',');
        }
        return std::stod(campo);
    };
    // Asks for at least 0.05 more shade and not just any increase, because leaving out panels
    // already shifts the average a little without any shadow being cast.
    EXPECT_GT(fraccion(lineasCon, 0), fraccion(lineasSin, 0) + 0.05)
        << lineasCon[lineasCon.size() - 3] << " / " << lineasSin[lineasSin.size() - 3];
}
