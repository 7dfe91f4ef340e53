// The desktop program's own command line, and whether it has a display, before Qt starts.
#include "lineaordenes/ArgumentosEscritorio.h"

#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace lineaordenes;

// Exercises what happens between the command line and the window: reading the arguments, deciding
// whether a display exists, and the startup check that ends the program early with a status and a
// message. Tables of cases feed three parameterized tests, and plain tests cover the help and
// version flags and the usage text. In the display and startup tests the arguments go through
// LeerArgumentosEscritorio first, and its result is passed on together with a reader of
// environment variables. That reader looks in a map held by the case, so the outcome does not
// depend on the display of the machine running the tests.
struct CasoArgumentos {
    const char* nombre;
    std::vector<std::string_view> argumentos;
    const char* fichero;
    const char* plataforma;
    const char* error; // the whole message, or empty
};

using prueba::PrintTo;

class ArgumentosDelEscritorio : public testing::TestWithParam<CasoArgumentos> {};

TEST_P(ArgumentosDelEscritorio, DanElFicheroYDejanPasarLasOpcionesDeQt) {
    // The rows leave out the program's own name: an empty list is a start with no arguments, and
    // in "un_escenario" the first element is already the file.
    const CasoArgumentos& c = GetParam();
    const ArgumentosEscritorio leidos = LeerArgumentosEscritorio(c.argumentos);
    // Compared whole, so a change of wording or of the final full stop fails here too.
    EXPECT_EQ(leidos.error, c.error);
    // A refused line is judged by its message alone; the empty file and platform in those rows are
    // fillers and are not compared.
    if (std::string_view(c.error).empty()) {
        EXPECT_EQ(leidos.fichero, c.fichero);
        EXPECT_EQ(leidos.plataforma, c.plataforma);
    }
}

// Most rows guard the rule that an option with a separate value consumes the next argument. In
// {"-style", "fusion", "a.esc"} "fusion" must be swallowed, or there would be two scenarios and an
// error. "-style=fusion" carries its value with it and "-reverse" has none, so the argument after
// either is the file. Only the platform's value is kept for the caller; the other Qt options are
// accepted and leave both fields empty. An option added to the parser needs a row here, with a
// file after it if it takes a value.
INSTANTIATE_TEST_SUITE_P(
    Escritorio, ArgumentosDelEscritorio,
    testing::Values(
        CasoArgumentos{"nada", {}, "", "", ""},
        CasoArgumentos{"un_escenario", {"/tmp/a b.esc"}, "/tmp/a b.esc", "", ""},
        CasoArgumentos{
            "dos_escenarios", {"a.esc", "b.esc"}, "", "", "Sólo se puede abrir un escenario."},
        CasoArgumentos{"opcion_desconocida", {"--rapido"}, "", "", "Opción desconocida: --rapido"},
        CasoArgumentos{"desconocida_tras_el_fichero",
                       {"a.esc", "--bogus"},
                       "",
                       "",
                       "Opción desconocida: --bogus"},
        CasoArgumentos{"un_modo_fuera_de_su_sitio",
                       {"a.esc", "--render"},
                       "",
                       "",
                       "Opción desconocida: --render"},
        CasoArgumentos{"plataforma", {"-platform", "offscreen", "a.esc"}, "a.esc", "offscreen", ""},
        CasoArgumentos{"plataforma_con_dos_guiones", {"--platform", "minimal"}, "", "minimal", ""},
        CasoArgumentos{"estilo_separado", {"-style", "fusion", "a.esc"}, "a.esc", "", ""},
        CasoArgumentos{"estilo_con_igual", {"-style=fusion", "a.esc"}, "a.esc", "", ""},
        CasoArgumentos{"hoja_de_estilo", {"-stylesheet", "e.qss"}, "", "", ""},
        CasoArgumentos{"display", {"-display", ":1", "a.esc"}, "a.esc", "", ""},
        CasoArgumentos{"geometria", {"a.esc", "-geometry", "800x600+0+0"}, "a.esc", "", ""},
        CasoArgumentos{"geometria_de_ventana", {"-qwindowgeometry", "640x480"}, "", "", ""},
        CasoArgumentos{"titulo", {"-qwindowtitle", "Mi nave", "a.esc"}, "a.esc", "", ""},
        CasoArgumentos{"icono", {"-qwindowicon", "i.png"}, "", "", ""},
        CasoArgumentos{"sesion", {"-session", "s1"}, "", "", ""},
        CasoArgumentos{"tema_y_modulos",
                       {"-platformtheme", "gtk3", "-platformpluginpath", "/p", "-plugin", "x"},
                       "",
                       "",
                       ""},
        CasoArgumentos{"derecha_a_izquierda", {"-reverse", "a.esc"}, "a.esc", "", ""},
        CasoArgumentos{"recuento_de_widgets", {"-widgetcount"}, "", "", ""},
        CasoArgumentos{"depurador_qml", {"-qmljsdebugger=port:1234"}, "", "", ""},
        CasoArgumentos{"opcion_de_qt_sin_su_valor",
                       {"a.esc", "-platform"},
                       "",
                       "",
                       "Falta el valor de -platform."}),
    [](const testing::TestParamInfo<CasoArgumentos>& i) { return std::string(i.param.nombre); });

TEST(Escritorio, LaAyudaSePideEnCualquierSitio) {
    // The first element spells out its type so that the element type of the list can be deduced;
    // the other braces are then converted to it.
    for (const std::vector<std::string_view>& linea :
         {std::vector<std::string_view>{"--help"}, {"-h"}, {"a.esc", "--help"}}) {
        EXPECT_TRUE(LeerArgumentosEscritorio(linea).ayuda);
    }
    // The opposite case, without which a field stuck at true would pass the loop above.
    EXPECT_FALSE(LeerArgumentosEscritorio(std::vector<std::string_view>{"a.esc"}).ayuda);
}

TEST(Escritorio, LaVersionSePideEnCualquierSitio) {
    for (const std::vector<std::string_view>& linea :
         {std::vector<std::string_view>{"--version"}, {"a.esc", "--version"}}) {
        const ArgumentosEscritorio leidos = LeerArgumentosEscritorio(linea);
        EXPECT_TRUE(leidos.version);
        // Asking for the version is a valid command line, even next to a scenario, so it must not
        // also leave a message.
        EXPECT_EQ(leidos.error, "");
    }
    EXPECT_FALSE(LeerArgumentosEscritorio(std::vector<std::string_view>{"a.esc"}).version);
    // Qt's one-dash options are Qt's; the version is spelt as the table spells it.
    EXPECT_NE(LeerArgumentosEscritorio(std::vector<std::string_view>{"-version"}).error, "");
}

using Entorno = std::map<std::string, std::string>;

// Stands in for the process environment. The lambda holds the map by reference and hands out
// pointers into its strings, so the map must outlive the reader and stay unchanged while it is
// used; here it belongs to the test case, which lasts for the whole test.
LectorEntorno Lector(const Entorno& entorno) {
    return [&entorno](const char* nombre) -> const char* {
        const auto it = entorno.find(nombre);
        // Null means the variable is not set, as with getenv, while a variable set to nothing
        // gives a pointer to an empty string. The rows "display_vacio" and "entorno_vacio" rely on
        // that difference.
        return it == entorno.end() ? nullptr : it->second.c_str();
    };
}

struct CasoPantalla {
    const char* nombre;
    std::vector<std::string_view> argumentos;
    Entorno entorno;
    bool hay;
};

class PantallaDelEscritorio : public testing::TestWithParam<CasoPantalla> {};

TEST_P(PantallaDelEscritorio, HayUnaSiLaPlataformaQueSeUsaraLaTiene) {
    const CasoPantalla& c = GetParam();
    const ArgumentosEscritorio leidos = LeerArgumentosEscritorio(c.argumentos);
    // Stops a row whose arguments are refused, so that a mistyped option is not mistaken for a
    // wrong answer about the display.
    ASSERT_EQ(leidos.error, "");
    EXPECT_EQ(HayPantalla(leidos, Lector(c.entorno)), c.hay);
}

// The rows fix an order of precedence: "-platform" beats QT_QPA_PLATFORM, and with neither, or
// with an empty variable, a non-empty DISPLAY or WAYLAND_DISPLAY is enough. A named platform needs
// its own server, so "wayland" with only DISPLAY=:0 gives false. A list is true if one of its
// entries can run: "wayland;xcb" with DISPLAY=:0 fails on the first and succeeds on the second.
// What follows a colon, as in "offscreen:fontengine=freetype", does not change the answer, and
// "-display" counts as a display for xcb.
INSTANTIATE_TEST_SUITE_P(
    Escritorio, PantallaDelEscritorio,
    testing::Values(
        CasoPantalla{"nada", {}, {}, false}, CasoPantalla{"display", {}, {{"DISPLAY", ":0"}}, true},
        CasoPantalla{"wayland", {}, {{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        CasoPantalla{"display_vacio", {}, {{"DISPLAY", ""}}, false},
        CasoPantalla{"entorno_offscreen", {}, {{"QT_QPA_PLATFORM", "offscreen"}}, true},
        CasoPantalla{"entorno_vacio", {}, {{"QT_QPA_PLATFORM", ""}}, false},
        CasoPantalla{"entorno_xcb_sin_display", {}, {{"QT_QPA_PLATFORM", "xcb"}}, false},
        CasoPantalla{
            "entorno_xcb_con_display", {}, {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":0"}}, true},
        CasoPantalla{"entorno_wayland_sin_servidor",
                     {},
                     {{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":0"}},
                     false},
        CasoPantalla{"opcion_offscreen", {"-platform", "offscreen"}, {}, true},
        CasoPantalla{
            "opcion_con_sus_opciones", {"-platform", "offscreen:fontengine=freetype"}, {}, true},
        CasoPantalla{"la_opcion_gana_al_entorno",
                     {"-platform", "xcb"},
                     {{"QT_QPA_PLATFORM", "offscreen"}},
                     false},
        CasoPantalla{"opcion_display_para_xcb", {"-platform", "xcb", "-display", ":1"}, {}, true},
        CasoPantalla{"opcion_display_sola", {"-display", ":1"}, {}, true},
        CasoPantalla{"lista_con_respaldo",
                     {},
                     {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":0"}},
                     true},
        CasoPantalla{"lista_sin_ninguna", {}, {{"QT_QPA_PLATFORM", "wayland;xcb"}}, false},
        CasoPantalla{"wayland_egl",
                     {},
                     {{"QT_QPA_PLATFORM", "wayland-egl"}, {"WAYLAND_DISPLAY", "w"}},
                     true}),
    [](const testing::TestParamInfo<CasoPantalla>& i) { return std::string(i.param.nombre); });

struct CasoArranque {
    const char* nombre;
    std::vector<std::string_view> argumentos;
    Entorno entorno;
    std::optional<EstadoSalida> estado; // none: the window comes up
    const char* salida;                 // part of stdout
    const char* errores;                // part of stderr
};

class ArranqueDelEscritorio : public testing::TestWithParam<CasoArranque> {};

TEST_P(ArranqueDelEscritorio, AcabaAntesDeLaVentanaConSuEstadoYSuMensaje) {
    const CasoArranque& c = GetParam();
    // Both captures must start before the call and be read before the first expectation, because
    // gtest prints its own failures to stdout.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const std::optional<EstadoSalida> estado =
        ComprobarArranqueEscritorio(LeerArgumentosEscritorio(c.argumentos), Lector(c.entorno));
    const std::string salida = testing::internal::GetCapturedStdout();
    const std::string errores = testing::internal::GetCapturedStderr();
    EXPECT_EQ(estado, c.estado);
    // Searching for an empty string succeeds at position 0, so a row with "" here says nothing
    // about that stream. That is why the case where the window comes up is checked separately
    // below.
    EXPECT_NE(salida.find(c.salida), std::string::npos) << salida;
    EXPECT_NE(errores.find(c.errores), std::string::npos) << errores;
    // When startup goes on, the check must be silent on both streams.
    if (!c.estado) {
        EXPECT_EQ(salida + errores, "");
    }
}

// The order of the checks shows in the rows with an empty environment: "--bogus" ends with
// Argumentos and "--help" with Correcto, not with the Fallo of a missing display. The display is
// therefore consulted only after the arguments are accepted and no help is wanted.
INSTANTIATE_TEST_SUITE_P(
    Escritorio, ArranqueDelEscritorio,
    testing::Values(
        CasoArranque{"opcion_desconocida_sin_pantalla",
                     {"--bogus"},
                     {},
                     EstadoSalida::Argumentos,
                     "",
                     "Opción desconocida: --bogus\n\nUso:\n"},
        CasoArranque{"dos_ficheros",
                     {"a.esc", "b.esc"},
                     {{"DISPLAY", ":0"}},
                     EstadoSalida::Argumentos,
                     "",
                     "Sólo se puede abrir un escenario."},
        CasoArranque{"ayuda_sin_pantalla",
                     {"--help"},
                     {},
                     EstadoSalida::Correcto,
                     "tolveapaneles --sombras ...",
                     ""},
        CasoArranque{
            "sin_pantalla", {}, {}, EstadoSalida::Fallo, "", "el programa necesita una pantalla"},
        CasoArranque{"sin_pantalla_con_fichero",
                     {"a.esc"},
                     {},
                     EstadoSalida::Fallo,
                     "",
                     "«tolveapaneles --render SALIDA.png»"},
        CasoArranque{"con_pantalla", {"a.esc"}, {{"DISPLAY", ":0"}}, std::nullopt, "", ""},
        CasoArranque{
            "offscreen_sin_pantalla", {"-platform", "offscreen"}, {}, std::nullopt, "", ""}),
    [](const testing::TestParamInfo<CasoArranque>& i) { return std::string(i.param.nombre); });

TEST(Escritorio, ElUsoNombraLosModos) {
    const std::string uso = TextoUso();
    // Fragments are searched for, not the whole text, so the usage can be reworded as long as
    // these forms remain.
    for (const char* modo : {"tolveapaneles [escenario.esc]", "tolveapaneles --render",
                             "tolveapaneles --sombras", "--help | -h", "-platform"}) {
        EXPECT_NE(uso.find(modo), std::string::npos) << modo;
    }
}

} // namespace
