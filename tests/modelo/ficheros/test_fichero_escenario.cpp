// The ".esc" file: its exact bytes, tolerant but all-or-nothing reading, and safe saving.
#include "modelo/ficheros/FicheroEscenario.h"

#include "modelo/ficheros/EscrituraSegura.h"
#include "tests/comun/AyudasPrueba.h"
#include "tests/comun/ConfiguracionRegional.h"

#include <gtest/gtest.h>

#include <ostream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// The first eleven lines, those every reader of the format knows; the moment follows them.
std::string Once(const std::string& texto) {
    // Each turn finds the next line feed, starting at 0 the first time and just past the last one
    // found afterwards. The cut falls before the eleventh, so the result has no line feed at its
    // end. A text with exactly eleven lines and no final line feed has ten: the eleventh search
    // gives npos and substr returns the whole text.
    std::size_t fin = 0;
    for (int linea = 0; linea < 11 && fin != std::string::npos; ++linea) {
        fin = texto.find('\n', linea == 0 ? 0 : fin + 1);
    }
    return texto.substr(0, fin);
}

namespace fs = std::filesystem;
using modelo::CEscenario;
using modelo::FechaHora;
using modelo::ResultadoFichero;

constexpr double kPi = 3.141592653589793;
// The fields are year, month, day, hour, minute and second.
const FechaHora kSolsticio{2009, 6, 21, 15, 0, 0};
const FechaHora kInvierno{2011, 12, 21, 9, 30, 15};

// The default hall and slopes, the camera at (−45, 45, 36), the sun at (79.743, 48.758, 60).
const std::string kTextoPorDefecto = "5.000000\t10.000000\t20.000000\n"
                                     "12.000000\t0.000000\n"
                                     "0.500000\t1.000000\t0.200000\n"
                                     "45.000000\t90.000000\t0.750000\t0.500000\n"
                                     "0\n"
                                     "0.500000\t1.000000\t0.200000\n"
                                     "45.000000\t90.000000\t0.750000\t0.500000\n"
                                     "0\n"
                                     "-45.000000\t45.000000\t36.000000\n"
                                     "79.743000\t48.758000\t60.000000\n"
                                     "40.400000";

// The folder of the sample files comes from a macro that the build defines, so the tests do not
// depend on the working directory.
fs::path Fixture(const char* nombre) {
    return fs::path(TOLVEA_FICHEROS_PRUEBA) / nombre;
}

// Binary, so that carriage returns and line feeds arrive as they are on disk. A file that cannot
// be opened gives an empty string, not an error, and callers that compare two contents must allow
// for that.
std::string Contenido(const fs::path& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The length comes from the view and not from a terminator, so
// embedded NUL bytes are written too.
void Escribir(const fs::path& ruta, std::string_view texto) {
    std::ofstream f(ruta, std::ios::binary);
    f.write(texto.data(), static_cast<std::streamsize>(texto.size()));
}

void PonerVistas(CEscenario& e, double azC, double elC, double dC, double azS, double elS,
                 double dS) {
    e.camara.azimut = azC;
    e.camara.elevacion = elC;
    e.camara.distancia = dC;
    e.sol.azimut = azS;
    e.sol.elevacion = elS;
    e.sol.distancia = dS;
}

// The default scenario with the viewpoints of kTextoPorDefecto.
CEscenario EscenarioDelTexto() {
    CEscenario e(kSolsticio, kSolsticio);
    PonerVistas(e, -45.0, 45.0, 36.0, 79.743, 48.758, 60.0);
    return e;
}

// A scenario unlike the default in every value the file holds, with panels on both slopes.
CEscenario EscenarioCambiado() {
    // Used as the "before" state of many refusals: since it differs from the default file almost
    // everywhere, a read that changed part of it and then gave up would show in the snapshot.
    CEscenario e(kInvierno, kInvierno);
    modelo::CNave nave;
    nave.alto = 7.25;
    nave.ancho = 14.5;
    nave.largo = 31.0;
    nave.inclinacionTejado = 9.5;
    nave.orientacion = -30.0;
    // EXPECT, since a function that returns a value cannot use ASSERT.
    EXPECT_EQ(e.AplicarNave(nave), modelo::ResultadoDistribucion::Correcta);
    std::array<modelo::CVertiente, 2> nuevas;
    nuevas[0].altoPanel = 0.9;
    nuevas[0].anchoPanel = 1.6;
    nuevas[0].separacionPaneles = 0.05;
    nuevas[0].inclinacion = 30.0;
    nuevas[1].orientacion = 60.0;
    nuevas[1].separacionFilas = 1.4;
    nuevas[1].inicio = 0.25;
    EXPECT_EQ(e.AplicarPaneles(prueba::Definicion(nuevas[0], nuevas[1])),
              modelo::ResultadoDistribucion::Correcta);
    // Set after the hall and the panels have been applied, so that these are the values the
    // scenario ends up with.
    PonerVistas(e, 100.0, 20.0, 80.0, -33.0, 12.0, 150.0);
    e.latitud = 28.125;
    return e;
}

// `base` with one line (1 to 11) replaced.
std::string ConLinea(int linea, const std::string& nueva,
                     const std::string& base = kTextoPorDefecto) {
    std::istringstream entrada(base);
    std::string resultado;
    std::string actual;
    for (int n = 1; std::getline(entrada, actual); ++n) {
        resultado += (n > 1 ? "\n" : "") + (n == linea ? nueva : actual);
    }
    return resultado;
}

std::string Formato(double valor) {
    // Large enough for the longest value tried: -1e300 takes a sign, 301 digits, the point, six
    // decimals and the terminator, 310 bytes in all.
    std::array<char, 400> texto;
    // snprintf follows the process locale. The tests use it as the reference in the C locale, and
    // the locale test uses it to prove that the comma is in force.
    std::snprintf(texto.data(), texto.size(), "%f", valor);
    return texto.data();
}

TEST(TextoEscenario, BytesExactosDelFormato) {
    // Writer and sample file are both tied to the same constant, so neither can drift without a
    // failure here. Once drops the moment's line that the writer adds for this scenario.
    EXPECT_EQ(Once(modelo::TextoEscenario(EscenarioDelTexto())), kTextoPorDefecto);
    EXPECT_EQ(Contenido(Fixture("por_defecto.esc")), kTextoPorDefecto);
}

TEST(TextoEscenario, EscenarioPorDefectoTalCual) {
    const CEscenario e(kSolsticio, kSolsticio);
    const modelo::CObservador& c = e.camara;
    const modelo::CObservador& s = e.sol;
    const std::string camara =
        Formato(c.azimut) + "\t" + Formato(c.elevacion) + "\t" + Formato(c.distancia);
    const std::string sol =
        Formato(s.azimut) + "\t" + Formato(s.elevacion) + "\t" + Formato(s.distancia);
    // The inner call replaces the camera's line and the outer one the sun's; the other nine lines
    // must be the default text.
    EXPECT_EQ(Once(modelo::TextoEscenario(e)), ConLinea(10, sol, ConLinea(9, camara)));
}

// Every value is written as printf's "%f" in the C locale writes it.
class FormatoDeUnValor : public testing::TestWithParam<double> {};

TEST_P(FormatoDeUnValor, ComoPrintf) {
    CEscenario e = EscenarioDelTexto();
    // Assigned directly, because a height such as -1e300 would not be a hall the scenario should
    // accept, and here only the writing of the number matters.
    e.nave.alto = GetParam();
    e.latitud = GetParam();
    const std::string texto = Once(modelo::TextoEscenario(e));
    // The height is the first value of the file, up to the first tab. The latitude is the last
    // one, after the last line feed, which works because Once leaves no line feed at the end.
    EXPECT_EQ(texto.substr(0, texto.find('\t')), Formato(GetParam()));
    EXPECT_EQ(texto.substr(texto.rfind('\n') + 1), Formato(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(TextoEscenario, FormatoDeUnValor,
                         testing::Values(0.0, -0.0, -1e-7, 5e-7, 0.0078125, 2.5, -45.0,
                                         123456789.123456789, 1e15 + 0.3, 1e300, -1e300, 1.0 / 3.0,
                                         40.4));

TEST(LeerEscenario, IdaYVueltaConSeisDecimales) {
    const CEscenario original = EscenarioCambiado();
    // With no panels the comparisons of positions below would hold between empty lists and prove
    // nothing.
    ASSERT_GT(original.vertientes[0].numPaneles, 0);
    ASSERT_GT(original.vertientes[1].numPaneles, 0);
    const std::string texto = modelo::TextoEscenario(original);

    CEscenario leido(kSolsticio, kSolsticio);
    ASSERT_EQ(modelo::LeerEscenario(leido, texto), ResultadoFichero::Correcto);
    // Writing what was read must give the same text again, so nothing is lost after the first
    // rounding to six decimals.
    EXPECT_EQ(modelo::TextoEscenario(leido), texto);
    // Exact equality is possible because the values set in EscenarioCambiado have no more than six
    // decimals: the file holds them whole, and the layout is computed from the same numbers.
    EXPECT_EQ(leido.vertientes[0].posicionX, original.vertientes[0].posicionX);
    EXPECT_EQ(leido.vertientes[1].posicionY, original.vertientes[1].posicionY);
    EXPECT_EQ(leido.buffers.bufferVertices, original.buffers.bufferVertices);
    // The file keeps the moment too.
    EXPECT_EQ(modelo::MomentoDe(leido.fecha, leido.hora),
              modelo::MomentoDe(original.fecha, original.hora));
}

TEST(LeerEscenario, LosValoresSeRedondeanASeisDecimales) {
    CEscenario original = EscenarioDelTexto();
    // At six decimals 5.1234567 is written as 5.123457 and 40.00000049 as 40.000000. The values
    // read are those of the text, compared exactly.
    original.nave.alto = 5.1234567;
    original.latitud = 40.00000049;
    CEscenario leido(kSolsticio, kSolsticio);
    ASSERT_EQ(modelo::LeerEscenario(leido, modelo::TextoEscenario(original)),
              ResultadoFichero::Correcto);
    EXPECT_EQ(leido.nave.alto, 5.123457);
    EXPECT_EQ(leido.latitud, 40.0);
}

// The viewpoints and the latitude are the file's; nothing is recomputed from the date.
TEST(LeerEscenario, SolYCamaraComoDiceElFichero) {
    // Begins with another date and another latitude than the sample's. A sun recomputed from
    // either would not be at the file's 79.743 and 48.758.
    CEscenario e(kInvierno, kInvierno);
    e.latitud = 10.0;
    ASSERT_EQ(modelo::AbrirEscenario(e, Fixture("por_defecto.esc")), ResultadoFichero::Correcto);
    const modelo::CObservador& c = e.camara;
    const modelo::CObservador& s = e.sol;
    EXPECT_EQ(c.azimut, -45.0);
    EXPECT_EQ(c.elevacion, 45.0);
    EXPECT_EQ(c.distancia, 36.0);
    EXPECT_EQ(s.azimut, 79.743);
    EXPECT_EQ(s.elevacion, 48.758);
    EXPECT_EQ(s.distancia, 60.0);
    for (const modelo::CObservador* o : {&c, &s}) {
        // The usual change from spherical to Cartesian coordinates: the elevation gives the height
        // and the azimut shares out what is left between x and y. For the camera, 45° at 36 m
        // gives a height of sin 45° · 36, about 25.46 m.
        const double az = o->azimut * kPi / 180.0;
        const double el = o->elevacion * kPi / 180.0;
        EXPECT_DOUBLE_EQ(o->Posicion()[0], std::cos(az) * o->distancia * std::cos(el));
        EXPECT_DOUBLE_EQ(o->Posicion()[1], std::sin(az) * o->distancia * std::cos(el));
        EXPECT_DOUBLE_EQ(o->Posicion()[2], std::sin(el) * o->distancia);
    }
    EXPECT_EQ(e.latitud, 40.4);
    // The sample has eleven lines and therefore no moment, so the date and time the scenario had
    // before stay in their fields.
    EXPECT_EQ(e.fecha, kInvierno);
    EXPECT_EQ(e.hora, kInvierno);
    // The hall alone, since both slopes have a count of 0; each panel would add two more.
    EXPECT_EQ(e.buffers.numTriangulos(), 14);
    EXPECT_GT(e.buffers.radio, 0.0);
}

// Files that differ only in their white space, or in what follows the last value, read alike.
class MismoEscenario : public testing::TestWithParam<const char*> {};

TEST_P(MismoEscenario, QueElFicheroPorDefecto) {
    // Both scenarios start from the same moment, so a difference in the snapshots can come only
    // from the files.
    CEscenario esperado(kSolsticio, kSolsticio);
    ASSERT_EQ(modelo::AbrirEscenario(esperado, Fixture("por_defecto.esc")),
              ResultadoFichero::Correcto);
    CEscenario e(kSolsticio, kSolsticio);
    ASSERT_EQ(modelo::AbrirEscenario(e, Fixture(GetParam())), ResultadoFichero::Correcto);
    // The comparison returns a description of the first differences, or an empty string when the
    // snapshots are alike, so a failure says what changed.
    EXPECT_EQ(prueba::DiferenciaEscenario(prueba::Instantanea(esperado), prueba::Instantanea(e)),
              "");
}

INSTANTIATE_TEST_SUITE_P(LeerEscenario, MismoEscenario, testing::Values("crlf.esc", "blancos.esc"));

// The moment and the place after line 11: kept by a save, read back, passed over by a reader
// that knows eleven lines, and refused whole when malformed.
modelo::Lugar Madrid() {
    return {-3.70379, modelo::HusoHorario::Leer("Europe/Madrid").Valor(), 650.0,
            modelo::ModoHora::Oficial};
}

// A file without moment lines has no moment: nothing of the scenario before it, its sun as line
// 10 says, and saved as it was until a moment is set.
TEST(LineasMomento, UnFicheroDeOnceLineasNoTieneMomento) {
    // Starts with a moment, a place and the second occurrence already set, because reading eleven
    // lines has to remove all three and not merely leave them unset.
    CEscenario e = EscenarioCambiado();
    ASSERT_EQ(e.AplicarMomento(e.latitud, {2027, 6, 21, 0, 0, 0}, {2027, 1, 1, 10, 0, 0}, Madrid(),
                               modelo::Ocurrencia::Segunda),
              "");
    const std::string texto = ConLinea(10, "10.000000\t50.000000\t60.000000");
    ASSERT_EQ(modelo::LeerEscenario(e, texto), ResultadoFichero::Correcto);
    EXPECT_FALSE(e.tieneMomento);
    EXPECT_FALSE(e.lugar.has_value());
    EXPECT_EQ(e.ocurrencia, modelo::Ocurrencia::Primera);
    EXPECT_EQ(e.sol.azimut, 10.0);
    EXPECT_EQ(e.sol.elevacion, 50.0);
    EXPECT_EQ(modelo::TextoEscenario(e), texto);
    // The date and time it had stay only as the fallback for what needs a date.
    EXPECT_EQ(modelo::MomentoDe(e.fecha, e.hora), (FechaHora{2027, 6, 21, 10, 0, 0}));

    // "Fecha y hora" accepted as it stands sets nothing.
    EXPECT_EQ(e.AplicarMomento(e.latitud, e.fecha, e.hora, e.lugar, e.ocurrencia), "");
    EXPECT_FALSE(e.tieneMomento);
    EXPECT_EQ(e.sol.azimut, 10.0);
    EXPECT_EQ(modelo::TextoEscenario(e), texto);

    // A new time does: the sun follows it and the file keeps it.
    ASSERT_EQ(e.AplicarMomento(e.latitud, e.fecha, {2027, 6, 21, 15, 0, 0}, e.lugar, e.ocurrencia),
              "");
    EXPECT_TRUE(e.tieneMomento);
    EXPECT_NE(e.sol.azimut, 10.0);
    const std::string conMomento = modelo::TextoEscenario(e);
    EXPECT_EQ(conMomento.substr(Once(conMomento).size()), "\n2027-06-21\t15:00:00");

    // A file with a moment after it gives the scenario one again.
    CEscenario otro(kSolsticio, kSolsticio);
    // Read first without a moment, so that the one found afterwards can come only from the second
    // text.
    ASSERT_EQ(modelo::LeerEscenario(otro, texto), ResultadoFichero::Correcto);
    ASSERT_EQ(modelo::LeerEscenario(otro, conMomento), ResultadoFichero::Correcto);
    EXPECT_TRUE(otro.tieneMomento);
    EXPECT_EQ(modelo::TextoEscenario(otro), conMomento);
}

// Opened and saved unchanged, a file comes back byte for byte, whatever the scenario before it.
struct CasoIdaYVuelta {
    const char* nombre;
    const char* fichero;
    bool conMomento;
    // Has a default so that the rows for files without notes can leave it out.
    bool conNotas = false;
};

class IdaYVuelta : public testing::TestWithParam<CasoIdaYVuelta> {};

TEST_P(IdaYVuelta, ByteAByte) {
    const CasoIdaYVuelta& c = GetParam();
    const std::string texto = Contenido(Fixture(c.fichero));
    // A missing sample would be read as an empty text; this reports it here instead of as a
    // strange refusal later.
    ASSERT_FALSE(texto.empty());
    // The same file is read over two different scenarios, one with panels on both slopes and one
    // as constructed. The text written afterwards must not depend on which it was.
    std::vector<CEscenario> anteriores;
    anteriores.push_back(EscenarioCambiado());
    anteriores.emplace_back(kSolsticio, kSolsticio);
    for (CEscenario& antes : anteriores) {
        // Gives each a moment and a place beforehand. Anything left from them would show as extra
        // lines when a file of eleven lines is written again.
        ASSERT_EQ(antes.AplicarMomento(antes.latitud, {2027, 6, 21, 0, 0, 0},
                                       {2027, 1, 1, 10, 0, 0}, Madrid(),
                                       modelo::Ocurrencia::Primera),
                  "");
        ASSERT_EQ(modelo::LeerEscenario(antes, texto), ResultadoFichero::Correcto);
        EXPECT_EQ(antes.tieneMomento, c.conMomento);
        EXPECT_EQ(antes.notas.empty(), !c.conNotas);
        // Compares the whole text and not Once, so the moment, the place, the notes and a final
        // line feed count too.
        EXPECT_EQ(modelo::TextoEscenario(antes), texto);
    }
}

// The samples cover the eleven lines alone and each addition to them: the moment, the place and
// the notes. Each row says whether the scenario must have a moment and notes after the read; the
// name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    LineasMomento, IdaYVuelta,
    testing::Values(
        CasoIdaYVuelta{"ProgramaOnceLineas", "por_defecto.esc", false},
        CasoIdaYVuelta{"ProgramaConPanelesOnceLineas", "paneles.esc", false},
        CasoIdaYVuelta{"ProgramaConMomento", "programa_con_momento.esc", true},
        CasoIdaYVuelta{"ProgramaConLugar", "programa_con_lugar.esc", true},
        // As editors write them: the last line ends with a line feed.
        CasoIdaYVuelta{"AManoOnceLineas", "a_mano_once_lineas.esc", false},
        CasoIdaYVuelta{"AManoConLugarYHoraRepetida", "a_mano_con_lugar.esc", true},
        // Notes on line 14, the moment's and the place's lines empty when absent.
        CasoIdaYVuelta{"ProgramaConNotasSinMomento", "programa_con_notas.esc", false, true},
        CasoIdaYVuelta{"ProgramaConMomentoYNotas", "programa_con_momento_y_notas.esc", true, true},
        CasoIdaYVuelta{"AManoConLugarYNotas", "a_mano_con_lugar_y_notas.esc", true, true}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(LineasMomento, ElLugarYLaHoraOficialVanYVuelven) {
    CEscenario original = EscenarioCambiado();
    ASSERT_EQ(original.AplicarMomento(original.latitud, {2024, 10, 27, 0, 0, 0},
                                      {2024, 1, 1, 2, 30, 0}, Madrid(),
                                      modelo::Ocurrencia::Segunda),
              "");
    const std::string texto = modelo::TextoEscenario(original);
    EXPECT_EQ(texto.substr(Once(texto).size()),
              "\n2024-10-27\t02:30:00\nHora oficial\t-3.703790\tEurope/Madrid\t650.000000\t2");

    CEscenario leido(kSolsticio, kSolsticio);
    ASSERT_EQ(modelo::LeerEscenario(leido, texto), ResultadoFichero::Correcto);
    // Compares the resulting instants as well as the text: reading the first 02:30 instead of the
    // second would be an hour off.
    EXPECT_EQ(leido.Momento(), original.Momento());
    EXPECT_EQ(modelo::TextoEscenario(leido), texto);
    // The sun is the file's, and "Fecha y hora" accepted unchanged leaves it exactly there.
    const modelo::CObservador sol = leido.sol;
    EXPECT_EQ(
        leido.AplicarMomento(leido.latitud, leido.fecha, leido.hora, leido.lugar, leido.ocurrencia),
        "");
    // The sun read has six decimals, and one computed again from the moment would differ slightly.
    // Equality shows that it was not recomputed.
    EXPECT_EQ(leido.sol, sol);

    // A reader of eleven lines gets the same hall, slopes and viewpoints.
    CEscenario viejo(kSolsticio, kSolsticio);
    // Feeds only the first eleven lines, the part that a reader without knowledge of the moment
    // would use.
    ASSERT_EQ(modelo::LeerEscenario(viejo, Once(texto)), ResultadoFichero::Correcto);
    EXPECT_EQ(Once(modelo::TextoEscenario(viejo)), Once(texto));
}

TEST(LineasMomento, LasLineasDeDespuesSePasanPorAlto) {
    CEscenario e(kSolsticio, kSolsticio);
    ASSERT_EQ(modelo::AbrirEscenario(e, Fixture("lineas_extra.esc")), ResultadoFichero::Correcto);
    // Only the first eleven lines are compared here; the moment and the place are checked on their
    // own below, and what follows them in the file must not cause a refusal.
    EXPECT_EQ(Once(modelo::TextoEscenario(e)), kTextoPorDefecto);
    EXPECT_EQ(modelo::MomentoDe(e.fecha, e.hora), (modelo::FechaHora{2024, 7, 15, 16, 30, 0}));
    EXPECT_EQ(e.lugar, Madrid());
}

struct CasoMomentoMalo {
    const char* nombre;
    // Joined directly to the default text, which has no final line feed, so each value has to
    // begin with one.
    const char* lineas; // after line 11
    ResultadoFichero tipo;
    int linea;
};

class MomentoMalo : public testing::TestWithParam<CasoMomentoMalo> {};

// Type, line and reason must all be reported, and the scenario must match its snapshot: the first
// eleven lines are valid here, so they must not be applied before the later ones have been
// checked.
TEST_P(MomentoMalo, SeRechazaTodoElFichero) {
    const CasoMomentoMalo& c = GetParam();
    CEscenario e = EscenarioCambiado();
    const prueba::InstantaneaEscenario antes = prueba::Instantanea(e);
    const modelo::InformeFichero informe =
        modelo::LeerEscenario(e, std::string(kTextoPorDefecto) + c.lineas);
    EXPECT_EQ(informe.tipo, c.tipo) << informe.motivo;
    EXPECT_EQ(informe.linea, c.linea) << informe.motivo;
    EXPECT_FALSE(informe.motivo.empty());
    EXPECT_EQ(prueba::DiferenciaEscenario(antes, prueba::Instantanea(e)), "");
}

INSTANTIATE_TEST_SUITE_P(
    LineasMomento, MomentoMalo,
    testing::Values(
        CasoMomentoMalo{"MesTrece", "\n2026-13-01\t10:00:00", ResultadoFichero::FormatoIncorrecto,
                        12},
        CasoMomentoMalo{"SinHora", "\n2026-06-21", ResultadoFichero::FormatoIncorrecto, 12},
        CasoMomentoMalo{"FechaDeOtraForma", "\n21/06/2026\t10:00",
                        ResultadoFichero::FormatoIncorrecto, 12},
        CasoMomentoMalo{"CuatroCampos", "\n2026-06-21\t10:00:00\nHora oficial\t-3.7\tUTC\t-",
                        ResultadoFichero::FormatoIncorrecto, 13},
        CasoMomentoMalo{"ModoDesconocido", "\n2026-06-21\t10:00:00\nHora local\t-3.7\tUTC\t-\t1",
                        ResultadoFichero::FormatoIncorrecto, 13},
        CasoMomentoMalo{"LongitudNoNumero", "\n2026-06-21\t10:00:00\nHora oficial\tx\tUTC\t-\t1",
                        ResultadoFichero::FormatoIncorrecto, 13},
        CasoMomentoMalo{"LongitudFueraDeRango",
                        "\n2026-06-21\t10:00:00\nHora oficial\t200\tUTC\t-\t1",
                        ResultadoFichero::FormatoIncorrecto, 13},
        CasoMomentoMalo{"HusoDesconocido",
                        "\n2026-06-21\t10:00:00\nHora oficial\t-3.7\tEuropa/Nada\t-\t1",
                        ResultadoFichero::FormatoIncorrecto, 13},
        CasoMomentoMalo{"ElevacionNoNumero",
                        "\n2026-06-21\t10:00:00\nHora oficial\t-3.7\tUTC\talta\t1",
                        ResultadoFichero::FormatoIncorrecto, 13},
        CasoMomentoMalo{"OcurrenciaTres", "\n2026-06-21\t10:00:00\nHora oficial\t-3.7\tUTC\t-\t3",
                        ResultadoFichero::FormatoIncorrecto, 13},
        // 02:30 of the last Sunday of March does not exist on Madrid's clock.
        CasoMomentoMalo{"HoraQueElRelojSalta",
                        "\n2024-03-31\t02:30:00\nHora oficial\t-3.7\tEurope/Madrid\t-\t1",
                        ResultadoFichero::ValorImposible, 12}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(LeerEscenario, TodoEnUnaLineaConBlancosYSignosMas) {
    // Turns each tab and line feed into a space, so the values can be told apart only by their
    // order and not by the line they stand on.
    std::string texto = kTextoPorDefecto;
    for (char& c : texto) {
        c = (c == '\t' || c == '\n') ? ' ' : c;
    }
    // replace changes the text in place and returns it, so the roof's tilt becomes "+12.0", the
    // same value written another way, and blanks of several kinds are added around the whole.
    texto = "  \t\r\n" + texto.replace(texto.find("12.000000"), 9, "+12.0") + " \n";
    CEscenario esperado(kSolsticio, kSolsticio);
    ASSERT_EQ(modelo::LeerEscenario(esperado, kTextoPorDefecto), ResultadoFichero::Correcto);
    CEscenario e(kSolsticio, kSolsticio);
    ASSERT_EQ(modelo::LeerEscenario(e, texto), ResultadoFichero::Correcto);
    EXPECT_EQ(prueba::DiferenciaEscenario(prueba::Instantanea(esperado), prueba::Instantanea(e)),
              "");
}

// The count read is only a switch: any count but 0 lays the slope out anew.
class CuentaLeida : public testing::TestWithParam<const char*> {};

TEST_P(CuentaLeida, VuelveADistribuirLaVertiente) {
    CEscenario e(kSolsticio, kSolsticio);
    ASSERT_EQ(modelo::LeerEscenario(e, ConLinea(8, GetParam())), ResultadoFichero::Correcto);
    EXPECT_EQ(e.vertientes[0].numPaneles, 0);
    EXPECT_EQ(e.vertientes[1].numPaneles, 108);
    EXPECT_EQ(e.vertientes[1].posicionX.size(), 108u);
    EXPECT_EQ(e.buffers.numTriangulos(), 14 + 2 * 108);
}

INSTANTIATE_TEST_SUITE_P(LeerEscenario, CuentaLeida,
                         testing::Values("108", "1", "-3", "5000", "2147483647"));

TEST(LeerEscenario, FicheroConPanelesEnLaDerecha) {
    CEscenario e(kSolsticio, kSolsticio);
    ASSERT_EQ(modelo::AbrirEscenario(e, Fixture("paneles.esc")), ResultadoFichero::Correcto);
    EXPECT_EQ(e.vertientes[0].numPaneles, 108);
    EXPECT_EQ(e.vertientes[1].numPaneles, 0);
    ASSERT_EQ(e.buffers.numTriangulos(), 14 + 2 * 108);
    EXPECT_EQ(Once(modelo::TextoEscenario(e)), ConLinea(5, "108"));
}

TEST(LeerEscenario, CuentaCeroQuitaLosPanelesQueHubiera) {
    // Starts with panels on both slopes, so the zeros in the text have something to remove: the
    // counts, the positions and the triangles in the buffers.
    CEscenario e = EscenarioCambiado();
    ASSERT_EQ(modelo::LeerEscenario(e, kTextoPorDefecto), ResultadoFichero::Correcto);
    for (const modelo::CVertiente& v : e.vertientes) {
        EXPECT_EQ(v.numPaneles, 0);
        EXPECT_TRUE(v.posicionX.empty());
        EXPECT_TRUE(v.posicionY.empty());
    }
    EXPECT_EQ(e.buffers.numTriangulos(), 14);
}

// Values beyond the dialogs' ranges are taken as they are, as long as nothing is laid out and
// the eaves stand above the ground.
TEST(LeerEscenario, TejadoCasiVerticalSinPanelesSeAcepta) {
    CEscenario e(kSolsticio, kSolsticio);
    // The eaves stand half the width times the tangent of the tilt below the ridge: 5 m · tan
    // 89.999° is about 286479 m. The height of 300000 m leaves them above the ground, and with
    // both counts at 0 nothing has to be laid out on that roof.
    ASSERT_EQ(modelo::LeerEscenario(e, ConLinea(1, "300000\t10\t20", ConLinea(2, "89.999\t0"))),
              ResultadoFichero::Correcto);
    EXPECT_EQ(e.nave.inclinacionTejado, 89.999);
    EXPECT_EQ(e.buffers.numTriangulos(), 14);
}

// A file refused as a whole: the result says why and the scenario is exactly as it was.
struct CasoRechazo {
    const char* nombre;
    // A null `fichero` is what selects this text, so an empty string is a case in its own right:
    // the empty file.
    std::string texto;   // read with LeerEscenario, unless
    const char* fichero; // a fixture or a path, opened with AbrirEscenario
    ResultadoFichero esperado;
};

using prueba::PrintTo;

class FicheroRechazado : public testing::TestWithParam<CasoRechazo> {};

TEST_P(FicheroRechazado, DejaElEscenarioComoEstaba) {
    const CasoRechazo& caso = GetParam();
    CEscenario e = EscenarioCambiado();
    const prueba::InstantaneaEscenario antes = prueba::Instantanea(e);
    // Three ways in: no file name reads the text, a name that begins with '/' is opened as it
    // stands, which is how "/" and "/dev/zero" are reached, and any other is looked for among the
    // samples.
    const ResultadoFichero r = caso.fichero == nullptr ? modelo::LeerEscenario(e, caso.texto)
                               : caso.fichero[0] == '/'
                                   ? modelo::AbrirEscenario(e, caso.fichero)
                                   : modelo::AbrirEscenario(e, Fixture(caso.fichero));
    EXPECT_EQ(r, caso.esperado);
    EXPECT_EQ(prueba::DiferenciaEscenario(antes, prueba::Instantanea(e)), "");
}

// For texts that are refused because they cannot be parsed. Rows with another expected result
// build their CasoRechazo by hand.
CasoRechazo Texto(const char* nombre, std::string texto) {
    return {nombre, std::move(texto), nullptr, ResultadoFichero::FormatoIncorrecto};
}

// The text stays empty and is not used, because the file name is not null.
CasoRechazo Fichero(const char* nombre, const char* fichero, ResultadoFichero esperado) {
    return {nombre, "", fichero, esperado};
}

const std::string kPanelesImposibles =
    ConLinea(1, "300000\t10\t20", ConLinea(2, "89.999\t0", ConLinea(5, "108")));
const std::string kFilasSinSeparacion = ConLinea(7, "45\t90\t0\t0.5", ConLinea(8, "1"));

// "LatitudCortada" cuts four characters and adds a letter, so the last value reads "40.40x".
// "NulEnMedio" gives its length, 15, because a string built from the literal alone would end at
// the NUL. "/dev/zero" has no end, so it must be turned away without being read to the last byte.
// The last two rows parse well and fail in the layout, hence their different result.
INSTANTIATE_TEST_SUITE_P(
    LeerEscenario, FicheroRechazado,
    testing::Values(Fichero("Truncado", "truncado.esc", ResultadoFichero::FormatoIncorrecto),
                    Fichero("Basura", "basura.esc", ResultadoFichero::FormatoIncorrecto),
                    Fichero("NaN", "nan.esc", ResultadoFichero::FormatoIncorrecto),
                    Fichero("NoExiste", "no_existe.esc", ResultadoFichero::NoSePuedeAbrir),
                    Fichero("Carpeta", "/", ResultadoFichero::NoSePuedeAbrir),
                    Fichero("Infinito", "/dev/zero", ResultadoFichero::NoSePuedeAbrir),
                    Texto("Vacio", ""), Texto("SoloBlancos", " \t\r\n \n"),
                    Texto("SinLatitud", kTextoPorDefecto.substr(0, kTextoPorDefecto.rfind('\n'))),
                    Texto("LatitudCortada",
                          kTextoPorDefecto.substr(0, kTextoPorDefecto.size() - 4) + "x"),
                    Texto("Inf", ConLinea(1, "5.0\tinf\t20.0")),
                    Texto("MenosInfinity", ConLinea(9, "-infinity\t45\t36")),
                    Texto("NanEnLaLatitud", ConLinea(11, "nan")),
                    Texto("Desbordado", ConLinea(10, "79.743\t48.758\t1e999")),
                    Texto("ComaDecimal", ConLinea(11, "40,4")),
                    Texto("LetrasTrasElNumero", ConLinea(3, "0.5abc\t1\t0.2")),
                    Texto("Hexadecimal", ConLinea(3, "0x1p-1\t1\t0.2")),
                    Texto("DosSignos", ConLinea(3, "+-0.5\t1\t0.2")),
                    Texto("CuentaConDecimales", ConLinea(5, "108.0")),
                    Texto("CuentaNoEntera", ConLinea(8, "1.5")),
                    Texto("CuentaDesbordada", ConLinea(5, "99999999999")),
                    Texto("CuentaVacia", ConLinea(5, "")),
                    Texto("NulEnMedio", ConLinea(4, std::string("45\t90\0\t0.75\t0.5", 15))),
                    CasoRechazo{"PanelesImposibles", kPanelesImposibles, nullptr,
                                ResultadoFichero::DistribucionRechazada},
                    CasoRechazo{"FilasSinSeparacion", kFilasSinSeparacion, nullptr,
                                ResultadoFichero::DistribucionRechazada}),
    [](const testing::TestParamInfo<CasoRechazo>& info) { return info.param.nombre; });

// Files on disk, each test in a folder of its own.
class FicheroEnDisco : public testing::Test {
protected:
    // The process id and the test's name make the folder unique, so tests run in parallel do not
    // share one. It is removed first in case an earlier process with the same id left it behind.
    void SetUp() override {
        carpeta_ = fs::temp_directory_path() /
                   ("tolvea_" + std::to_string(::getpid()) + "_" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(carpeta_);
        fs::create_directories(carpeta_);
    }
    void TearDown() override { fs::remove_all(carpeta_); }

    // Everything in the folder, so that a stray temporary shows.
    std::vector<std::string> Nombres() const {
        // Sorted because a directory iterator has no fixed order, and the tests compare against
        // whole lists. Only this level is listed, not what subfolders hold.
        std::vector<std::string> nombres;
        for (const auto& entrada : fs::directory_iterator(carpeta_)) {
            nombres.push_back(entrada.path().filename().string());
        }
        std::sort(nombres.begin(), nombres.end());
        return nombres;
    }

    fs::path carpeta_;
};

TEST_F(FicheroEnDisco, GuardarYAbrir) {
    const CEscenario original = EscenarioCambiado();
    const fs::path ruta = carpeta_ / "nave"; // no extension is added
    ASSERT_EQ(modelo::GuardarEscenario(original, ruta), ResultadoFichero::Correcto);
    EXPECT_EQ(Nombres(), std::vector<std::string>{"nave"});
    // Byte for byte what the text function gives; nothing is added at the end on the way to disk.
    EXPECT_EQ(Contenido(ruta), modelo::TextoEscenario(original));

    CEscenario leido(kSolsticio, kSolsticio);
    ASSERT_EQ(modelo::AbrirEscenario(leido, ruta), ResultadoFichero::Correcto);
    EXPECT_EQ(modelo::TextoEscenario(leido), modelo::TextoEscenario(original));
}

TEST_F(FicheroEnDisco, GuardarEncimaReemplazaYConservaLosPermisos) {
    const fs::path ruta = carpeta_ / "escenario.esc";
    Escribir(ruta, "contenido anterior, mas largo que un escenario............................"
                   "..........................................................................."
                   "..........................................................................."
                   "...........................................................................");
    // Mode 0640, set explicitly so that it does not depend on the umask. A save that writes
    // another file and renames it over this one has to copy the mode across, or the group would
    // lose its access.
    fs::permissions(ruta, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(modelo::GuardarEscenario(EscenarioDelTexto(), ruta), ResultadoFichero::Correcto);
    EXPECT_EQ(Once(Contenido(ruta)), kTextoPorDefecto);
    EXPECT_EQ(fs::status(ruta).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Also shows that no temporary stays beside the file once it has been replaced.
    EXPECT_EQ(Nombres(), std::vector<std::string>{"escenario.esc"});
}

TEST_F(FicheroEnDisco, GuardarPorUnEnlaceReemplazaSuDestino) {
    const fs::path destino = carpeta_ / "real.esc";
    Escribir(destino, "viejo");
    // Renaming over the link's own path would replace the link with a plain file and leave
    // "real.esc" with its old text; the two checks after the save tell these outcomes apart.
    fs::create_symlink(destino, carpeta_ / "enlace.esc");
    ASSERT_EQ(modelo::GuardarEscenario(EscenarioDelTexto(), carpeta_ / "enlace.esc"),
              ResultadoFichero::Correcto);
    EXPECT_TRUE(fs::is_symlink(carpeta_ / "enlace.esc"));
    EXPECT_EQ(Once(Contenido(destino)), kTextoPorDefecto);
}

TEST_F(FicheroEnDisco, GuardarEnUnaCarpetaQueNoExisteNoDejaNada) {
    const fs::path ruta = carpeta_ / "no_existe" / "escenario.esc";
    // The save must not create missing folders: the parent is reported as something that cannot be
    // opened, and the test's folder stays empty.
    EXPECT_EQ(modelo::GuardarEscenario(EscenarioDelTexto(), ruta),
              ResultadoFichero::NoSePuedeAbrir);
    EXPECT_FALSE(fs::exists(carpeta_ / "no_existe"));
    EXPECT_TRUE(Nombres().empty());
}

TEST_F(FicheroEnDisco, GuardarBajoUnFicheroFalla) {
    const fs::path fichero = carpeta_ / "fichero";
    Escribir(fichero, "no es una carpeta");
    // Here a regular file stands where the path needs a folder. It must be neither replaced nor
    // changed.
    EXPECT_EQ(modelo::GuardarEscenario(EscenarioDelTexto(), fichero / "escenario.esc"),
              ResultadoFichero::NoSePuedeAbrir);
    EXPECT_EQ(Contenido(fichero), "no es una carpeta");
    EXPECT_EQ(Nombres(), std::vector<std::string>{"fichero"});
}

TEST_F(FicheroEnDisco, GuardarSobreUnaCarpetaFalla) {
    fs::create_directory(carpeta_ / "carpeta.esc");
    // Requires a failure without saying which one; what matters is that the folder is still a
    // folder and that nothing was left beside it.
    EXPECT_NE(modelo::GuardarEscenario(EscenarioDelTexto(), carpeta_ / "carpeta.esc"),
              ResultadoFichero::Correcto);
    EXPECT_TRUE(fs::is_directory(carpeta_ / "carpeta.esc"));
    EXPECT_EQ(Nombres(), std::vector<std::string>{"carpeta.esc"});
}

// A write that fails halfway (the file size limit stops it, even for root) keeps the old file
// whole and leaves no temporary behind.
TEST_F(FicheroEnDisco, UnaEscrituraFallidaConservaElFicheroAnterior) {
    const fs::path ruta = carpeta_ / "escenario.esc";
    Escribir(ruta, "anterior");
    rlimit limite{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limite), 0);
    // Only the soft limit is lowered, to 100 bytes, well short of the scenario's text. The hard
    // limit stays, because an unprivileged process could not raise it again afterwards.
    const rlimit corto{100, limite.rlim_max};
    // Going over the limit sends SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write return an error, which is the path under test.
    const auto senal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &corto), 0);
    const ResultadoFichero r = modelo::GuardarEscenario(EscenarioDelTexto(), ruta);
    ::setrlimit(RLIMIT_FSIZE, &limite);
    // The limit and the signal handler are restored before any check, since both hold for the
    // whole process and would also affect files written by the test program itself.
    std::signal(SIGXFSZ, senal);
    EXPECT_EQ(r, ResultadoFichero::ErrorEscritura);
    EXPECT_EQ(Contenido(ruta), "anterior");
    EXPECT_EQ(Nombres(), std::vector<std::string>{"escenario.esc"});
}

TEST_F(FicheroEnDisco, UnFicheroDemasiadoGrandeSeRechazaSinLeerlo) {
    const fs::path ruta = carpeta_ / "grande.esc";
    // The text is a valid scenario followed by 2 MiB of spaces, and blanks after the last value
    // are otherwise accepted. Only the size can be the cause of the refusal.
    Escribir(ruta, kTextoPorDefecto + std::string(2 * 1024 * 1024, ' '));
    CEscenario e = EscenarioCambiado();
    const prueba::InstantaneaEscenario antes = prueba::Instantanea(e);
    EXPECT_EQ(modelo::AbrirEscenario(e, ruta), ResultadoFichero::FormatoIncorrecto);
    EXPECT_EQ(prueba::DiferenciaEscenario(antes, prueba::Instantanea(e)), "");
}

// Writing and reading ignore the process locale, even one whose decimal point is a comma.
TEST(FicheroEscenario, NoDependeDeLaConfiguracionRegional) {
    // Changes the process locale. Where no locale with a decimal comma is installed the test is
    // skipped, because it would pass without proving anything.
    const prueba::ConfiguracionRegional coma;
    if (!coma.activa()) {
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    ASSERT_EQ(Formato(0.5), "0,500000"); // the locale is really in force
    EXPECT_EQ(Once(modelo::TextoEscenario(EscenarioDelTexto())), kTextoPorDefecto);
    CEscenario e(kInvierno, kInvierno);
    ASSERT_EQ(modelo::LeerEscenario(e, kTextoPorDefecto), ResultadoFichero::Correcto);
    EXPECT_EQ(e.nave.inclinacionTejado, 12.0);
    EXPECT_EQ(e.latitud, 40.4);
    // Even where the comma is the locale's own decimal separator, "40,4" is not a number of the
    // format.
    EXPECT_EQ(modelo::LeerEscenario(e, ConLinea(11, "40,4")), ResultadoFichero::FormatoIncorrecto);
}

} // namespace

namespace {

// --- The reason of a refusal, for the message box's informative text -----------------------

struct CasoMotivo {
    const char* nombre;
    std::string texto;
    ResultadoFichero tipo;
    // The line of the text as it was read, counted from 1; 0 when the refusal does not belong to
    // one line, as when the layout refuses a slope.
    int linea;
    const char* motivo; // a part of the reason
};

// Without this a failing case would be printed as the bytes of the struct.
void PrintTo(const CasoMotivo& c, std::ostream* os) {
    *os << c.nombre;
}

class MotivoDelRechazo : public testing::TestWithParam<CasoMotivo> {};

// The reason is searched for a fragment, so the rest of its wording may change without touching
// the table. The type and the line have to match exactly.
TEST_P(MotivoDelRechazo, DiceLaLineaYPorQue) {
    const CasoMotivo& c = GetParam();
    CEscenario e = EscenarioCambiado();
    const prueba::InstantaneaEscenario antes = prueba::Instantanea(e);
    const modelo::InformeFichero informe = modelo::LeerEscenario(e, c.texto);
    EXPECT_EQ(informe.tipo, c.tipo);
    EXPECT_EQ(informe.linea, c.linea);
    EXPECT_NE(informe.motivo.find(c.motivo), std::string::npos) << informe.motivo;
    EXPECT_EQ(prueba::DiferenciaEscenario(antes, prueba::Instantanea(e)), "");
}

INSTANTIATE_TEST_SUITE_P(
    LeerEscenario, MotivoDelRechazo,
    testing::Values(
        CasoMotivo{"FaltaUnNumero", kTextoPorDefecto.substr(0, kTextoPorDefecto.rfind('\n')),
                   ResultadoFichero::FormatoIncorrecto, 11, "falta un número"},
        CasoMotivo{"TextoEnLugarDeNumero", ConLinea(4, "45\tabc\t0.75\t0.5"),
                   ResultadoFichero::FormatoIncorrecto, 4, "«abc» no es un número"},
        CasoMotivo{"ControlesCitados", ConLinea(3, std::string("0.5\x01x\t1\t0.2")),
                   ResultadoFichero::FormatoIncorrecto, 3, "«0.5?x»"},
        CasoMotivo{"LargoNegativo", ConLinea(1, "5\t10\t-5"), ResultadoFichero::ValorImposible, 1,
                   "Largo: debe ser mayor que 0 m"},
        CasoMotivo{"CumbreraBaja", ConLinea(1, "3\t40\t50"), ResultadoFichero::ValorImposible, 2,
                   "el alto debe ser mayor que 4.25113 m"},
        CasoMotivo{"Tejado90", ConLinea(2, "90\t0"), ResultadoFichero::ValorImposible, 2,
                   "Inclinación tejado"},
        CasoMotivo{"PanelDeAnchoCero", ConLinea(6, "0.5\t0\t0.2"), ResultadoFichero::ValorImposible,
                   6, "Ancho del panel (Vertiente Izquierda)"},
        CasoMotivo{"PanelQueSeRedondeaACero", ConLinea(3, "0.5\t0.0000004\t0.2"),
                   ResultadoFichero::ValorImposible, 3, "Ancho del panel (Vertiente Derecha)"},
        CasoMotivo{"InicioNegativo", ConLinea(4, "45\t30\t0.75\t-1"),
                   ResultadoFichero::ValorImposible, 4, "Inicio (Vertiente Derecha)"},
        CasoMotivo{"SeparacionNegativa", ConLinea(6, "0.5\t1\t-0.5"),
                   ResultadoFichero::ValorImposible, 6, "Separación de paneles"},
        CasoMotivo{"Latitud91", ConLinea(11, "91"), ResultadoFichero::ValorImposible, 11,
                   "Latitud: debe estar entre -90° y 90°"},
        CasoMotivo{"LatitudEnorme", ConLinea(11, "1e300"), ResultadoFichero::ValorImposible, 11,
                   "Latitud"},
        CasoMotivo{"DiminutoNoEsUnTextoCualquiera", ConLinea(4, "45\t1e-400\t0.75\t0.5"),
                   ResultadoFichero::FormatoIncorrecto, 4, "«1e-400» es tan pequeño"},
        CasoMotivo{"EnteroEnorme", ConLinea(5, "99999999999"), ResultadoFichero::FormatoIncorrecto,
                   5, "«99999999999» es demasiado grande"},
        // The file's own lines, not the format's: a blank line first moves every value down.
        CasoMotivo{"TrasUnaLineaEnBlanco", "\n" + ConLinea(4, "45\tabc\t0.75\t0.5"),
                   ResultadoFichero::FormatoIncorrecto, 5,
                   "«abc» no es un número válido. Ahí se esperaba un valor de la línea 4 del "
                   "formato"},
        CasoMotivo{"ImposibleTrasUnaLineaEnBlanco", "\n" + ConLinea(1, "5\t10\t-5"),
                   ResultadoFichero::ValorImposible, 2, "Largo: debe ser mayor que 0 m"},
        CasoMotivo{"FaltaTrasUnaLineaEnBlanco",
                   "\n" + kTextoPorDefecto.substr(0, kTextoPorDefecto.rfind('\n')),
                   ResultadoFichero::FormatoIncorrecto, 12, "falta un número"},
        CasoMotivo{"MomentoTrasUnaLineaEnBlanco", "\n" + kTextoPorDefecto + "\n2026-13-01\t10:00",
                   ResultadoFichero::FormatoIncorrecto, 13, "y se lee «2026-13-01?10:00»"},
        CasoMotivo{"MomentoImposibleTrasUnaLineaEnBlanco",
                   "\n" + kTextoPorDefecto +
                       "\n2024-03-31\t02:30:00\nHora oficial\t-3.7\tEurope/Madrid\t-\t1",
                   ResultadoFichero::ValorImposible, 13, "valor imposible"},
        CasoMotivo{"LugarConCampoMalo",
                   kTextoPorDefecto + "\n2026-06-21\t10:00:00\nHora oficial\tx\tUTC\t-\t1",
                   ResultadoFichero::FormatoIncorrecto, 13, "la longitud «x» no es un número"},
        // A value too many on line 1: the count of line 5 is read from line 4's last value.
        CasoMotivo{"UnValorDeMas", ConLinea(1, "5\t10\t20\t7"), ResultadoFichero::FormatoIncorrecto,
                   4, "«0.500000» no es un número válido. Ahí se esperaba un valor de la línea 5"},
        CasoMotivo{"FilasSinSeparacion", ConLinea(7, "45\t90\t0\t0.5", ConLinea(8, "1")),
                   ResultadoFichero::DistribucionRechazada, 0, "separación entre filas"}),
    [](const testing::TestParamInfo<CasoMotivo>& info) { return info.param.nombre; });

TEST(LeerEscenario, ElInformeLlevaElNombreDelFichero) {
    CEscenario e(kSolsticio, kSolsticio);
    const fs::path ruta = Fixture("no_existe.esc");
    const modelo::InformeFichero informe = modelo::AbrirEscenario(e, ruta);
    EXPECT_EQ(informe, ResultadoFichero::NoSePuedeAbrir);
    // The description without a line number: a file that does not exist has none to cite.
    EXPECT_EQ(modelo::DescribirInforme(informe, ruta), "«" + ruta.string() + "»: no existe.");
    const modelo::InformeFichero linea = modelo::LeerEscenario(e, ConLinea(4, "45\tx\t0.75\t0.5"));
    EXPECT_EQ(modelo::DescribirInforme(linea, "nave.esc"),
              "«nave.esc», línea 4: «x» no es un número válido.");
    // A default report stands for success and is described by an empty string, so callers can test
    // the text itself.
    EXPECT_EQ(modelo::DescribirInforme({}, "nave.esc"), "");
}

// The distances the scenario sets for a new hall come back from its file as they were: what is
// exported before a save is what is exported after the reopen.
TEST(LeerEscenario, LasDistanciasAjustadasVuelvenIgualesDelFichero) {
    // The other measures follow from the length, and the height is always enough for the roof: the
    // 12° tilt needs largo / 6 · tan 12°, about 0.035 · largo, while the height is largo / 7 + 3.
    // AplicarNave therefore accepts each of them.
    for (const double largo : {20.0, 41.9, 46.8, 333.3, 1234.567}) {
        CEscenario e(kSolsticio, kSolsticio);
        modelo::CNave nave = e.nave;
        nave.largo = largo;
        nave.ancho = largo / 3.0;
        nave.alto = largo / 7.0 + 3.0;
        ASSERT_EQ(e.AplicarNave(nave), modelo::ResultadoDistribucion::Correcta);
        e.AjustarDistancias();
        CEscenario abierto(kSolsticio, kSolsticio);
        ASSERT_EQ(modelo::LeerEscenario(abierto, modelo::TextoEscenario(e)),
                  ResultadoFichero::Correcto);
        // Compared exactly although the file keeps six decimals, so AjustarDistancias has to
        // produce values that survive that rounding. The hall's own width and height do not, and
        // they are not compared.
        EXPECT_EQ(abierto.camara.distancia, e.camara.distancia) << largo;
        EXPECT_EQ(abierto.sol.distancia, e.sol.distancia) << largo;
    }
}

// Values no hall, slope or viewpoint can have, whether or not the slope carries panels: the
// whole file refused, with the line and the field, and the scenario as it was.
struct CasoValorImposible {
    const char* nombre;
    // Which line of the default text is replaced. `lineaCitada` is the line the report must name;
    // it is given separately, although both agree in the rows below.
    int linea;
    std::string texto; // that line of the default file
    int lineaCitada;
    const char* campo; // how the reason names the field
};

// Prints the case's name in failures in place of the struct's bytes.
void PrintTo(const CasoValorImposible& c, std::ostream* os) {
    *os << c.nombre;
}

class ValorImposibleDelFichero : public testing::TestWithParam<CasoValorImposible> {};

// Differs from the refusals above in starting from the default values, so the changed line is the
// only difference between the scenario's hall, slopes and viewpoints and the text being read.
TEST_P(ValorImposibleDelFichero, SeRechazaEnteroConSuLinea) {
    const CasoValorImposible& c = GetParam();
    CEscenario e = EscenarioDelTexto();
    const prueba::InstantaneaEscenario antes = prueba::Instantanea(e);
    const modelo::InformeFichero informe = modelo::LeerEscenario(e, ConLinea(c.linea, c.texto));
    EXPECT_EQ(informe, ResultadoFichero::ValorImposible) << informe.motivo;
    EXPECT_EQ(informe.linea, c.lineaCitada) << informe.motivo;
    EXPECT_NE(informe.motivo.find(c.campo), std::string::npos) << informe.motivo;
    EXPECT_EQ(prueba::DiferenciaEscenario(antes, prueba::Instantanea(e)), "");
}

INSTANTIATE_TEST_SUITE_P(
    LeerEscenario, ValorImposibleDelFichero,
    testing::Values(
        CasoValorImposible{"OrientacionNaveQueDaNaN", 2, "12\t1e308", 2, "Orientación:"},
        CasoValorImposible{"PanelesDentroDelTejado", 4, "-45\t90\t0.75\t0.5", 4,
                           "Inclinación de los paneles (Vertiente Derecha)"},
        // Slopes without panels (line 5 and 8 say 0) hold valid values all the same.
        CasoValorImposible{"SeparacionNegativaSinPaneles", 7, "45\t90\t-5\t0.5", 7,
                           "Separación de filas (Vertiente Izquierda)"},
        CasoValorImposible{"OrientacionEnormeSinPaneles", 4, "45\t1e300\t0.75\t0.5", 4,
                           "Orientación de las filas (Vertiente Derecha)"},
        CasoValorImposible{"OrientacionMasDeUnaVuelta", 4, "45\t-4e18\t0.75\t0.5", 4,
                           "Orientación de las filas (Vertiente Derecha)"},
        // Flat panels 0.5 m deep at 0.4 m: each would lie over the next row.
        CasoValorImposible{"FilasQueSeCruzan", 7, "0\t90\t0.4\t0.5", 7,
                           "Separación de filas (Vertiente Izquierda)"},
        CasoValorImposible{"DistanciaCamaraCero", 9, "-45\t45\t0", 9, "Distancia de la cámara"},
        CasoValorImposible{"DistanciaSolNegativa", 10, "10\t40\t-1", 10, "Distancia del sol"},
        CasoValorImposible{"ElevacionSolImposible", 10, "10\t400\t50", 10, "Elevación del sol"},
        CasoValorImposible{"AzimutCamaraQueDaNaN", 9, "1e308\t45\t30", 9, "Azimut de la cámara"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Flat panels exactly as deep as the rows are apart only touch: laid out as before.
TEST(LeerEscenario, FilasPlanasQueSoloSeTocanSeAbren) {
    CEscenario e = EscenarioDelTexto();
    const std::string texto =
        ConLinea(7, "0\t90\t1\t0.5", ConLinea(6, "1\t1\t0.2", ConLinea(8, "1")));
    EXPECT_EQ(modelo::LeerEscenario(e, texto), ResultadoFichero::Correcto);
    EXPECT_GT(e.vertientes[1].numPaneles, 0);
}

// --- Files that are not regular, links, killed saves, several files at once -----------------

TEST_F(FicheroEnDisco, AbrirUnaTuberiaNoEspera) {
    // Opening a pipe for reading normally waits for a writer, and none will come. A reader that
    // did not guard against this would hang the test instead of failing it.
    const fs::path tuberia = carpeta_ / "tuberia.esc";
    ASSERT_EQ(::mkfifo(tuberia.c_str(), 0600), 0);
    CEscenario e = EscenarioCambiado();
    const prueba::InstantaneaEscenario antes = prueba::Instantanea(e);
    const modelo::InformeFichero informe = modelo::AbrirEscenario(e, tuberia);
    EXPECT_EQ(informe, ResultadoFichero::NoSePuedeAbrir);
    // The reason has to name the kind of file as the cause, so the user does not look for a
    // problem of permissions.
    EXPECT_NE(informe.motivo.find("no es un fichero normal"), std::string::npos);
    EXPECT_EQ(prueba::DiferenciaEscenario(antes, prueba::Instantanea(e)), "");
}

TEST_F(FicheroEnDisco, GuardarSobreUnaTuberiaSeRechazaSinEsperar) {
    const fs::path tuberia = carpeta_ / "tuberia.esc";
    ASSERT_EQ(::mkfifo(tuberia.c_str(), 0600), 0);
    // Opening a pipe for writing waits for a reader in the same way, and renaming a new file over
    // it would destroy it. The check that it is still a pipe covers the second.
    EXPECT_EQ(modelo::GuardarEscenario(EscenarioDelTexto(), tuberia),
              ResultadoFichero::NoSePuedeAbrir);
    EXPECT_TRUE(fs::is_fifo(tuberia));
    EXPECT_EQ(Nombres(), std::vector<std::string>{"tuberia.esc"});
}

TEST_F(FicheroEnDisco, GuardarPorUnEnlaceRotoCreaSuDestino) {
    // The link's target is relative, so it is resolved from the link's own folder and not from the
    // working directory. Nothing named "real.esc" exists yet; the save has to create it there and
    // keep the link.
    fs::create_symlink("real.esc", carpeta_ / "enlace.esc");
    ASSERT_EQ(modelo::GuardarEscenario(EscenarioDelTexto(), carpeta_ / "enlace.esc"),
              ResultadoFichero::Correcto);
    EXPECT_TRUE(fs::is_symlink(carpeta_ / "enlace.esc"));
    EXPECT_EQ(Once(Contenido(carpeta_ / "real.esc")), kTextoPorDefecto);
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"enlace.esc", "real.esc"}));
}

TEST_F(FicheroEnDisco, GuardarPorUnaCadenaDeEnlaces) {
    fs::create_directory(carpeta_ / "sub");
    // Two steps, each relative to the folder its link is in: "enlace.esc" leads to
    // "sub/medio.esc", and "final.esc" read from there means "sub/final.esc". Resolving the second
    // from the first link's folder would write to the wrong place.
    fs::create_symlink("sub/medio.esc", carpeta_ / "enlace.esc");
    fs::create_symlink("final.esc", carpeta_ / "sub" / "medio.esc");
    ASSERT_EQ(modelo::GuardarEscenario(EscenarioDelTexto(), carpeta_ / "enlace.esc"),
              ResultadoFichero::Correcto);
    EXPECT_TRUE(fs::is_symlink(carpeta_ / "sub" / "medio.esc"));
    EXPECT_EQ(Once(Contenido(carpeta_ / "sub" / "final.esc")), kTextoPorDefecto);
}

TEST_F(FicheroEnDisco, UnEnlaceEnBucleSeRechaza) {
    // Each link points to the other, so following them has no end. The save must give up with an
    // error, leaving both links in place.
    fs::create_symlink("b.esc", carpeta_ / "a.esc");
    fs::create_symlink("a.esc", carpeta_ / "b.esc");
    EXPECT_EQ(modelo::GuardarEscenario(EscenarioDelTexto(), carpeta_ / "a.esc"),
              ResultadoFichero::NoSePuedeAbrir);
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"a.esc", "b.esc"}));
}

// What a killed save left (its temporary, however recent, that no save holds) goes at the next
// save of that target; a temporary whose save still runs (it holds the lock, here through its
// own open description, as another process would) stays, and so does every name that is not
// exactly one of the target's own temporaries, however like one it looks.
TEST_F(FicheroEnDisco, LosTemporalesQueNadieTieneSeBorranYLosDemasNo) {
    // The exact form of a temporary: a dot, the target's name, a dot, sixteen lower-case
    // hexadecimal digits and ".tmp". These two are freshly written and not locked, and both must
    // go.
    const std::vector<std::string> dejados{".nave.esc.0123456789abcdef.tmp",
                                           ".nave.esc.fedcba9876543210.tmp"};
    const std::string enCurso = ".nave.esc.00000000000000aa.tmp";
    const std::vector<std::string> parecidos{
        ".otra.esc.0123456789abcdef.tmp",    // another target's
        ".nave.esc.0123456789ABCDEF.tmp",    // capitals: never made
        ".nave.esc.0123456789abcde.tmp",     // 15 digits
        ".nave.esc.0123456789abcdef0.tmp",   // 17 digits
        ".nave.esc.0123456789abcdeg.tmp",    // not hex
        ".nave.esc.0123456789abcdef.tmp~",   // an editor's copy
        "nave.esc.0123456789abcdef.tmp",     // no leading dot
        ".nave.esc.0123456789abcdef.TMP",    // another ending
        "..nave.esc.0123456789abcdef.tmp",   // of ".nave.esc"
        ".nave.esc.bak.0123456789abcdef.tmp" // of "nave.esc.bak"
    };
    for (const std::string& n : dejados) {
        Escribir(carpeta_ / n, "a medias");
    }
    for (const std::string& n : parecidos) {
        Escribir(carpeta_ / n, "del usuario");
    }
    Escribir(carpeta_ / enCurso, "escribiéndose");
    fs::create_directory(carpeta_ / ".nave.esc.1111111111111111.tmp"); // a folder: never removed
    // flock belongs to the open file description, so this lock conflicts with one the writer asks
    // for through its own descriptor, even within the same process. It has to stay open until the
    // save has returned.
    const int cerrojo = ::open((carpeta_ / enCurso).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(cerrojo, 0);
    ASSERT_EQ(::flock(cerrojo, LOCK_EX), 0);
    // Old or not: a lock, not an age, tells a running save.
    fs::last_write_time(carpeta_ / enCurso,
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    // One of the lookalikes is made old as well, so that age alone cannot be what gets a file
    // removed.
    fs::last_write_time(carpeta_ / parecidos[0],
                        fs::file_time_type::clock::now() - std::chrono::hours(1));

    ASSERT_EQ(modelo::GuardarEscenario(EscenarioDelTexto(), carpeta_ / "nave.esc"),
              ResultadoFichero::Correcto);
    ::close(cerrojo);
    // Everything that was created except the two in `dejados`, plus the saved file itself.
    std::vector<std::string> esperados = parecidos;
    esperados.push_back(enCurso);
    esperados.push_back(".nave.esc.1111111111111111.tmp");
    esperados.push_back("nave.esc");
    std::sort(esperados.begin(), esperados.end());
    EXPECT_EQ(Nombres(), esperados);
    for (const std::string& n : parecidos) {
        // Present is not enough: the contents must be untouched too, so a lookalike was not reused
        // as a temporary.
        EXPECT_EQ(Contenido(carpeta_ / n), "del usuario") << n;
    }
}

// Kills between naming a temporary and renaming it: the next save, at once, cleans up after
// them, and no temporary of a save that runs beside it is ever taken (the other's saves all
// succeed, and the file is always whole).
TEST_F(FicheroEnDisco, LosTemporalesDeGuardadosMatadosSeBorranEnElSiguiente) {
    const fs::path ruta = carpeta_ / "nave.esc";
    const std::string texto = modelo::TextoEscenario(EscenarioCambiado());
    ASSERT_EQ(modelo::EscribirFicheroSeguro(ruta, texto), modelo::ResultadoEscritura::Correcto);
    for (int muerte = 0; muerte < 40; ++muerte) {
        // The child saves without pause until it is killed. The wait before the kill, in
        // microseconds, grows by 131 each round and wraps at 2000, as % binds before +: round 0
        // waits 300 and round 16 waits 300 + 96. The kills so fall at different points of a save.
        // Waiting for the child afterwards ensures that it is gone, and its locks with it, before
        // the next round.
        const pid_t hijo = ::fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            for (;;) {
                modelo::EscribirFicheroSeguro(ruta, texto);
            }
        }
        ::usleep(static_cast<useconds_t>(300 + 131 * muerte % 2000));
        ::kill(hijo, SIGKILL);
        ::waitpid(hijo, nullptr, 0);
    }
    // Two savers side by side: every save of each succeeds.
    const pid_t otro = ::fork();
    ASSERT_GE(otro, 0);
    if (otro == 0) {
        // The child reports only through its exit code. It leaves with _exit, so it does not run
        // the test program's own exit handlers or the fixture's TearDown, which would delete the
        // folder the parent is still using.
        for (int i = 0; i < 300; ++i) {
            if (modelo::EscribirFicheroSeguro(ruta, texto) !=
                modelo::ResultadoEscritura::Correcto) {
                ::_exit(1);
            }
        }
        ::_exit(0);
    }
    for (int i = 0; i < 300; ++i) {
        // Each side looks for abandoned temporaries while the other is saving. If one took a
        // temporary still in use, the other's rename would fail and show up here or in the child's
        // exit code.
        ASSERT_EQ(modelo::EscribirFicheroSeguro(ruta, texto), modelo::ResultadoEscritura::Correcto);
    }
    int estado = 0;
    ::waitpid(otro, &estado, 0);
    // A child ended by a signal has no exit code, so both conditions are needed.
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado;
    // One more save with nobody else running, so that whatever the last kill left is removed
    // before the names are compared.
    ASSERT_EQ(modelo::EscribirFicheroSeguro(ruta, texto), modelo::ResultadoEscritura::Correcto);
    EXPECT_EQ(Nombres(), std::vector<std::string>{"nave.esc"});
    EXPECT_EQ(Contenido(ruta), texto);
}

TEST_F(FicheroEnDisco, UnFalloDiceElMotivoDelSistema) {
    // Receives the errno value of the failed call, which DescribirEscritura turns into text for
    // the message.
    int causa = 0;
    EXPECT_EQ(modelo::EscribirFicheroSeguro(carpeta_ / "no" / "nave.esc", "x", &causa),
              modelo::ResultadoEscritura::NoSePuedeCrear);
    EXPECT_EQ(causa, ENOENT);
    EXPECT_NE(modelo::DescribirEscritura(modelo::ResultadoEscritura::NoSePuedeCrear, causa)
                  .find(std::strerror(ENOENT)),
              std::string::npos);
    fs::create_directory(carpeta_ / "carpeta.esc");
    EXPECT_EQ(modelo::EscribirFicheroSeguro(carpeta_ / "carpeta.esc", "x", &causa),
              modelo::ResultadoEscritura::NoSePuedeCrear);
    // The same result as for a missing folder, so only the cause tells the user that the path is a
    // folder.
    EXPECT_EQ(causa, EISDIR);
    EXPECT_EQ(modelo::EscribirFicheroSeguro(carpeta_ / "bien.esc", "x", &causa),
              modelo::ResultadoEscritura::Correcto);
    // A success must overwrite the EISDIR left by the call before it; a caller that reuses the
    // variable would otherwise describe an old error.
    EXPECT_EQ(causa, 0);
    EXPECT_EQ(modelo::DescribirEscritura(modelo::ResultadoEscritura::Correcto, 0), "");
}

struct CasoMismoDestino {
    const char* nombre;
    // A plain function pointer: Nada, Existe and lambdas without captures all convert to it.
    void (*preparar)(const fs::path& carpeta);
    const char* a;
    const char* b;
    bool mismo;
};

class MismoDestino : public testing::TestWithParam<CasoMismoDestino> {};

// Asks whether two paths would end at the same file, whichever way each is written. This class has
// no fixture folder, so the case makes its own, named after itself, and always adds "sub", because
// some paths go through it.
TEST_P(MismoDestino, SeReconoceComoloSigueUnaEscritura) {
    const CasoMismoDestino& c = GetParam();
    const fs::path carpeta =
        fs::temp_directory_path() / ("tolvea_mismo_" + std::to_string(::getpid()) + "_" + c.nombre);
    fs::remove_all(carpeta);
    fs::create_directories(carpeta / "sub");
    c.preparar(carpeta);
    EXPECT_EQ(modelo::MismoDestino(carpeta / c.a, carpeta / c.b), c.mismo);
    // Reached even when the comparison fails, since that check is not fatal.
    fs::remove_all(carpeta);
}

// For the cases where neither file exists yet: the answer must then come from the paths alone, as
// there are no files to compare.
void Nada(const fs::path&) {}
void Existe(const fs::path& c) {
    std::ofstream(c / "a.csv") << "a";
}

// Two names count as one destination when links of either kind join them or when the paths come to
// the same place. "una_copia" is the counterpart of "enlace_duro": equal contents in two separate
// files do not make them one. In "enlace_colgante_a_el" the link's target does not exist, yet
// writing through the link would create exactly the other path.
INSTANTIATE_TEST_SUITE_P(
    FicheroEnDisco, MismoDestino,
    testing::Values(CasoMismoDestino{"iguales_sin_existir", Nada, "a.csv", "./a.csv", true},
                    CasoMismoDestino{"por_una_subcarpeta", Existe, "a.csv", "sub/../a.csv", true},
                    CasoMismoDestino{"distintos", Existe, "a.csv", "sub/a.csv", false},
                    CasoMismoDestino{"distintos_sin_existir", Nada, "a.csv", "b.csv", false},
                    CasoMismoDestino{"enlace_simbolico",
                                     [](const fs::path& c) {
                                         Existe(c);
                                         // The target is relative to "sub", where the link stands,
                                         // so "../a.csv" is the file made just above.
                                         fs::create_symlink("../a.csv", c / "sub" / "b.csv");
                                     },
                                     "a.csv", "sub/b.csv", true},
                    CasoMismoDestino{
                        "enlace_colgante_a_el",
                        [](const fs::path& c) { fs::create_symlink("a.csv", c / "b.csv"); },
                        "b.csv", "a.csv", true},
                    CasoMismoDestino{"enlace_duro",
                                     [](const fs::path& c) {
                                         Existe(c);
                                         fs::create_hard_link(c / "a.csv", c / "b.csv");
                                     },
                                     "a.csv", "b.csv", true},
                    CasoMismoDestino{"una_copia",
                                     [](const fs::path& c) {
                                         Existe(c);
                                         fs::copy_file(c / "a.csv", c / "b.csv");
                                     },
                                     "a.csv", "b.csv", false}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A save killed at any moment leaves the old file or the new one, and no temporaries pile up.
TEST_F(FicheroEnDisco, GuardadosMatadosNoDejanTemporales) {
    const fs::path ruta = carpeta_ / "nave.esc";
    const std::string texto = modelo::TextoEscenario(EscenarioCambiado());
    ASSERT_EQ(modelo::EscribirFicheroSeguro(ruta, texto), modelo::ResultadoEscritura::Correcto);
    // The wait goes from 500 microseconds up in steps of 97 and wraps at 3000: round 31 gives 3007
    // % 3000 = 7 and waits 507. Unlike the test above, this one also reads the file after each
    // kill.
    for (int muerte = 0; muerte < 60; ++muerte) {
        const pid_t hijo = ::fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            for (;;) {
                modelo::EscribirFicheroSeguro(ruta, texto);
            }
        }
        ::usleep(static_cast<useconds_t>(500 + 97 * muerte % 3000));
        ::kill(hijo, SIGKILL);
        ::waitpid(hijo, nullptr, 0);
        // The old contents and the new are the same text, so whichever save was the last to
        // finish, the file must hold exactly this; an empty or partial file would differ.
        ASSERT_EQ(Contenido(ruta), texto);
    }
    // Only the instant between naming a temporary and renaming it can leave one, and not for
    // ever: once a minute old, the next save of the same file takes it away.
    const auto haceDosMinutos = fs::file_time_type::clock::now() - std::chrono::minutes(2);
    // The saved file keeps its own time; anything else found here is a temporary left by a killed
    // save.
    for (const fs::directory_entry& e : fs::directory_iterator(carpeta_)) {
        if (e.path() != ruta) {
            fs::last_write_time(e.path(), haceDosMinutos);
        }
    }
    ASSERT_EQ(modelo::EscribirFicheroSeguro(ruta, texto), modelo::ResultadoEscritura::Correcto);
    EXPECT_EQ(Nombres(), std::vector<std::string>{"nave.esc"});
}

TEST_F(FicheroEnDisco, VariosFicherosATodoONada) {
    const fs::path a = carpeta_ / "a.csv";
    const fs::path b = carpeta_ / "b.csv";
    Escribir(a, "viejo a");
    // One destination exists and the other does not, so the same call has to replace a file and
    // create another.
    const std::vector<modelo::FicheroPorEscribir> bien{{a, "nuevo a"}, {b, "nuevo b"}};
    ASSERT_EQ(modelo::EscribirFicherosSeguros(bien), modelo::ResultadoEscritura::Correcto);
    EXPECT_EQ(Contenido(a), "nuevo a");
    EXPECT_EQ(Contenido(b), "nuevo b");

    // The second cannot be written: the first keeps its old contents, nothing is left over.
    const std::vector<modelo::FicheroPorEscribir> mal{{a, "otro a"},
                                                      {carpeta_ / "no" / "b.csv", "otro b"}};
    // The result is that of the destination that failed, although the first in the list could have
    // been written. Its old contents show that no file is replaced until all have been prepared.
    EXPECT_EQ(modelo::EscribirFicherosSeguros(mal), modelo::ResultadoEscritura::NoSePuedeCrear);
    EXPECT_EQ(Contenido(a), "nuevo a");
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"a.csv", "b.csv"}));

    // A write that fails halfway (the size limit) in the second: the first is untouched too.
    rlimit limite{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limite), 0);
    // As in the single-file case above, the hard limit is kept so that the soft one can be raised
    // again.
    const rlimit corto{100, limite.rlim_max};
    const auto senal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &corto), 0);
    // 500 bytes pass the limit of 100 while the 6 of "otro a" do not, so the failure is sure to
    // come in the second file, after the first has been written to its temporary.
    const std::string largo(500, 'x');
    const std::vector<modelo::FicheroPorEscribir> corte{{a, "otro a"}, {b, largo}};
    const modelo::ResultadoEscritura r = modelo::EscribirFicherosSeguros(corte);
    ::setrlimit(RLIMIT_FSIZE, &limite);
    // Restored before the checks, because the limit and the ignored signal apply to the whole
    // process.
    std::signal(SIGXFSZ, senal);
    EXPECT_EQ(r, modelo::ResultadoEscritura::ErrorEscritura);
    EXPECT_EQ(Contenido(a), "nuevo a");
    EXPECT_EQ(Contenido(b), "nuevo b");
    // Neither file's temporary may remain, including the first's, which had been written
    // completely.
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"a.csv", "b.csv"}));
}

} // namespace
