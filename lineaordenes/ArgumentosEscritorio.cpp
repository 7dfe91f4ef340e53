// The desktop command line: one scenario file, Qt's own options, help, and whether there is a
// display to open the window on.
#include "lineaordenes/ArgumentosEscritorio.h"

#include "lineaordenes/TablaOpciones.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace lineaordenes {

namespace {

// The options that QGuiApplication and QApplication read for themselves, by whether they take
// the next argument as their value.
constexpr std::string_view kOpcionesQtConValor[] = {
    "-platform",        "-platformpluginpath", "-platformtheme", "-plugin",
    "-qwindowgeometry", "-qwindowicon",        "-qwindowtitle",  "-session",
    "-display",         "-geometry",           "-style",         "-stylesheet",
};
constexpr std::string_view kOpcionesQtSinValor[] = {"-reverse", "-widgetcount"};
// Those that Qt also reads as "-opcion=valor".
constexpr std::string_view kOpcionesQtConIgual[] = {
    "-style=", "-stylesheet=", "-qmljsdebugger=", "-dialogs=", "-fontengine="};

// Goes to standard output when help is asked for, and to standard error below the message when the
// arguments are wrong.
constexpr const char* kUso =
    "Uso:\n"
    "  tolveapaneles [escenario.esc]   abre el programa, con el escenario dado si lo hay\n"
    "  tolveapaneles --render ...      dibuja un escenario en un PNG sin pantalla\n"
    "                                  (tolveapaneles --render --help da sus opciones)\n"
    "  tolveapaneles --sombras ...     calcula las sombras sobre los paneles en un CSV\n"
    "                                  (tolveapaneles --sombras --help da sus opciones)\n"
    "  tolveapaneles --dxf ...         escribe la planta del tejado en DXF\n"
    "                                  (tolveapaneles --dxf --help da sus opciones)\n"
    "  tolveapaneles --obj ...         escribe la escena como malla OBJ\n"
    "                                  (tolveapaneles --obj --help da sus opciones)\n"
    "  tolveapaneles --informe ...     escribe el informe PDF de un escenario\n"
    "                                  (tolveapaneles --informe --help da sus opciones)\n"
    "  tolveapaneles --help | -h       muestra esta ayuda\n"
    "  tolveapaneles --version         muestra la versión del programa\n"
    "El programa admite también las opciones de Qt, como -platform NOMBRE,\n"
    "-display PANTALLA, -style ESTILO o -reverse.\n";

constexpr const char* kSinPantalla =
    "tolveapaneles: el programa necesita una pantalla y no hay ninguna (ni DISPLAY ni\n"
    "WAYLAND_DISPLAY). Sin pantalla, «tolveapaneles --render SALIDA.png» dibuja el\n"
    "escenario en una imagen PNG.\n";

bool Esta(std::span<const std::string_view> lista, std::string_view x) {
    return std::find(lista.begin(), lista.end(), x) != lista.end();
}

// The prefixes carry their "=", so "-style=fusion" matches here while a bare "-style" does not and
// is left to the list of options with a value.
bool EmpiezaPorAlguna(std::span<const std::string_view> lista, std::string_view x) {
    return std::any_of(lista.begin(), lista.end(),
                       [x](std::string_view p) { return x.starts_with(p); });
}

// The table's spelling of an option the desktop line shares with the modes.
std::string_view Nombre(IdOpcion id) {
    for (const Opcion& o : TablaOpciones()) {
        if (o.id == id) {
            return o.nombre;
        }
    }
    // An id missing from the table gives an empty name, which no non-empty argument equals.
    return {};
}

// A variable set to the empty string counts as not set.
bool Definida(const LectorEntorno& entorno, const char* nombre) {
    const char* valor = entorno(nombre);
    return valor != nullptr && *valor != '\0';
}

} // namespace

// Reads left to right and stops at the first error, keeping what was read before it. Help and
// version only set a flag and reading goes on, so "--help --nada" ends with both the help flag and
// an error; ComprobarArranqueEscritorio decides which one counts.
ArgumentosEscritorio LeerArgumentosEscritorio(std::span<const std::string_view> argumentos) {
    ArgumentosEscritorio leidos;
    for (std::size_t i = 0; i < argumentos.size(); ++i) {
        const std::string_view argumento = argumentos[i];
        if (argumento == "--help" || argumento == "-h") {
            leidos.ayuda = true;
            continue;
        }
        if (argumento == Nombre(IdOpcion::Version)) {
            leidos.version = true;
            continue;
        }
        // The length test also guards the index that follows it. A lone "-" is therefore taken as
        // a file name, and an empty argument leaves the file name empty, so a later one is still
        // accepted.
        if (argumento.size() < 2 || argumento[0] != '-') {
            if (!leidos.fichero.empty()) {
                leidos.error = "Sólo se puede abrir un escenario.";
                return leidos;
            }
            leidos.fichero = argumento;
            continue;
        }
        // Qt takes its options with one dash or two.
        const std::string_view opcion =
            argumento.starts_with("--") ? argumento.substr(1) : argumento;
        // Accepted but not stored: Qt reads these for itself.
        if (Esta(kOpcionesQtSinValor, opcion) || EmpiezaPorAlguna(kOpcionesQtConIgual, opcion)) {
            continue;
        }
        if (!Esta(kOpcionesQtConValor, opcion)) {
            leidos.error = "Opción desconocida: " + std::string(argumento);
            return leidos;
        }
        if (i + 1 >= argumentos.size()) {
            leidos.error = "Falta el valor de " + std::string(argumento) + ".";
            return leidos;
        }
        // Advancing the index consumes the value, so in "-style fusion" the second word is not
        // mistaken for a scenario. A value that starts with a dash is consumed too.
        const std::string_view valor = argumentos[++i];
        // Of the options with a value, only these two affect whether there is a display. When
        // "-platform" is repeated, the last one stands.
        if (opcion == "-platform") {
            leidos.plataforma = valor;
        } else if (opcion == "-display") {
            leidos.conDisplay = true;
        }
    }
    return leidos;
}

// Combines the command line with the environment: "-display" counts as an X11 display, just as a
// non-empty DISPLAY does. It looks only at these settings and does not try to connect.
bool HayPantalla(const ArgumentosEscritorio& argumentos, const LectorEntorno& entorno) {
    const bool x11 = argumentos.conDisplay || Definida(entorno, "DISPLAY");
    const bool wayland = Definida(entorno, "WAYLAND_DISPLAY");
    std::string_view plataformas = argumentos.plataforma;
    // The command line wins; the variable is consulted only when no platform was given there.
    if (plataformas.empty() && Definida(entorno, "QT_QPA_PLATFORM")) {
        plataformas = entorno("QT_QPA_PLATFORM");
    }
    // With no platform named, either kind of display is enough.
    if (plataformas.empty()) {
        return x11 || wayland;
    }
    // "a;b" lists platforms to try in turn; "nombre:opciones" gives one its options.
    while (!plataformas.empty()) {
        const std::size_t fin = plataformas.find(';');
        const std::string_view plataforma = plataformas.substr(0, fin);
        const std::string_view nombre = plataforma.substr(0, plataforma.find(':'));
        // xcb needs X11, names beginning with "wayland" need Wayland, and any other non-empty
        // name, such as "offscreen", passes without a display. With only DISPLAY set,
        // "wayland;xcb" fails on the first entry and succeeds on the second.
        if (nombre == "xcb" ? x11 : nombre.starts_with("wayland") ? wayland : !nombre.empty()) {
            return true;
        }
        // The last entry must be handled apart: npos + 1 wraps round to 0, so substr would return
        // the same text and the loop would never end.
        plataformas =
            fin == std::string_view::npos ? std::string_view() : plataformas.substr(fin + 1);
    }
    return false;
}

const char* TextoUso() {
    return kUso;
}

// An empty result means the start may go on; otherwise the message is already printed and the
// value is the exit status. The order matters: an error beats help, help beats version, and all
// three come before the display check, so they work without a screen.
std::optional<EstadoSalida> ComprobarArranqueEscritorio(const ArgumentosEscritorio& argumentos,
                                                        const LectorEntorno& entorno) {
    if (!argumentos.error.empty()) {
        std::fprintf(stderr, "tolveapaneles: %s\n\n%s", argumentos.error.c_str(), kUso);
        return EstadoSalida::Argumentos;
    }
    if (argumentos.ayuda) {
        std::fputs(kUso, stdout);
        return EstadoSalida::Correcto;
    }
    if (argumentos.version) {
        std::fputs(TextoVersion(), stdout);
        return EstadoSalida::Correcto;
    }
    if (!HayPantalla(argumentos, entorno)) {
        std::fputs(kSinPantalla, stderr);
        return EstadoSalida::Fallo;
    }
    return std::nullopt;
}

} // namespace lineaordenes
