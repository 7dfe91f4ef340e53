// The "--render" mode: flags, the scenario they describe, an EGL context, one frame, the PNG.
#include "vista/RenderSinVentana.h"

#include "modelo/Escenario.h"
#include "modelo/FicheroEscenario.h"
#include "modelo/LecturaValores.h"
#include "vista/ContextoEgl.h"
#include "vista/Lienzo.h"
#include "vista/Renderizador.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <QFile>
#include <QImage>
#include <QString>

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace vista {

namespace {

using modelo::LeerEnteros;
using modelo::LeerFecha;
using modelo::LeerHora;
using modelo::LeerReal;

// The ranges and the size given here are also written in LeerOpciones and Opciones; a change to
// one has to be made in the others.
constexpr const char* kAyuda =
    "Uso: tolveapaneles --render SALIDA.png [opciones]\n"
    "\n"
    "Dibuja el escenario, con las sombras del sol, en una imagen PNG sin usar ninguna\n"
    "pantalla (OpenGL a través de EGL sin superficie).\n"
    "\n"
    "Opciones:\n"
    "  --escenario FICHERO.esc  abre ese escenario en lugar del escenario por defecto\n"
    "  --fecha AAAA-MM-DD       fecha de la simulación (por defecto, la de hoy)\n"
    "  --hora HH:MM[:SS]        hora solar de la simulación (por defecto, la actual)\n"
    "  --latitud GRADOS         latitud del lugar, de 0 a 90 (por defecto 40.4 o la del\n"
    "                           escenario)\n"
    "  --tamano ANCHOxALTO      tamaño de la imagen en píxeles (por defecto 1280x800)\n"
    "  --paneles                distribuye los paneles en las dos vertientes con sus valores\n"
    "                           actuales\n"
    "  --azimut GRADOS          azimut de la cámara (por defecto -45 o el del escenario)\n"
    "  --elevacion GRADOS       elevación de la cámara, de 5 a 90 (por defecto 45 o la del\n"
    "                           escenario)\n"
    "  -h, --help               muestra esta ayuda\n"
    "\n"
    "Cada opción admite también la forma --opcion=valor. Si se da --fecha, --hora o\n"
    "--latitud, el sol se sitúa de nuevo; si no, un escenario abierto conserva su sol.\n"
    "Estado de salida: 0 imagen escrita, 1 no se pudo dibujar o escribir, 2 opciones\n"
    "incorrectas.\n";

// Checked while reading the flags, before there is any context to ask; CLienzo::Crear then applies
// the GL's own limit, which may be lower. The message for --tamano spells the number out.
constexpr int kLadoMaximo = 16384;

// An empty optional means the flag was not given, and PrepararEscenario then keeps the scenario's
// own value; a zero given by the user is thus told apart from nothing given.
struct Opciones {
    std::string salida;
    std::string escenario;
    std::optional<modelo::FechaHora> fecha; // only the date part is set
    std::optional<modelo::FechaHora> hora;  // only the time part is set
    std::optional<double> latitud;
    int ancho = 1280;
    int alto = 800;
    bool paneles = false;
    std::optional<double> azimut;
    std::optional<double> elevacion;
    bool ayuda = false;
};

// Goes to stderr, which leaves stdout to the help and the final line about the image.
void Error(const std::string& texto) {
    std::fprintf(stderr, "tolveapaneles --render: %s\n", texto.c_str());
}

// The flags into `o`; false, with the message already written, on any fault.
bool LeerOpciones(int argc, char** argv, Opciones& o) {
    // Starts after the program's name and "--render".
    for (int i = 2; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            // Ends the reading at once: help is given even without an output file, and whatever
            // follows is not examined. A fault in an earlier argument has already returned false.
            o.ayuda = true;
            return true;
        }
        if (arg.substr(0, 2) != "--") {
            if (!o.salida.empty()) {
                Error("sobra el argumento \"" + std::string(arg) + "\": ya hay fichero de salida.");
                return false;
            }
            o.salida = arg;
            continue;
        }
        // Takes no value, so it is handled before the code below, which would swallow the next
        // argument as its value.
        if (arg == "--paneles") {
            o.paneles = true;
            continue;
        }
        // Both forms end up as a name and a value. The split is at the first '=', so
        // --escenario=a=b.esc keeps "a=b.esc" whole. Otherwise the next argument is taken,
        // whatever it begins with, which lets --azimut -45 through, and ++i keeps the loop from
        // reading it again.
        std::string_view nombre = arg;
        std::string_view valor;
        if (const std::size_t igual = arg.find('='); igual != std::string_view::npos) {
            nombre = arg.substr(0, igual);
            valor = arg.substr(igual + 1);
        } else if (i + 1 < argc) {
            valor = argv[++i];
        } else {
            Error("falta el valor de " + std::string(arg) + ".");
            return false;
        }
        const std::string n(nombre);
        const std::string v(valor);
        // Returns false so that each branch can report the fault and leave in one statement.
        const auto malo = [&](const char* forma) {
            Error("valor no válido para " + n + ": \"" + v + "\" (se espera " + forma + ").");
            return false;
        };
        // Tried for every option, but only the numeric ones look at it; for a date or a file name
        // an empty result means nothing.
        const std::optional<double> real = LeerReal(valor);
        if (nombre == "--escenario") {
            if (valor.empty()) {
                return malo("un fichero .esc");
            }
            o.escenario = v;
        } else if (nombre == "--fecha") {
            // Stores and tests in one step. An option given twice keeps its last value.
            if (!(o.fecha = LeerFecha(valor))) {
                return malo("una fecha AAAA-MM-DD existente");
            }
        } else if (nombre == "--hora") {
            if (!(o.hora = LeerHora(valor))) {
                return malo("HH:MM o HH:MM:SS");
            }
        } else if (nombre == "--latitud") {
            if (!real || *real < 0.0 || *real > 90.0) {
                return malo("un número de 0 a 90");
            }
            o.latitud = *real;
        } else if (nombre == "--tamano") {
            // Both sides must be there, split by 'x': 1920x1080 gives 1920 and 1080.
            std::array<int, 2> lados{};
            if (!LeerEnteros(valor, 'x', lados) || lados[0] < 1 || lados[1] < 1 ||
                lados[0] > kLadoMaximo || lados[1] > kLadoMaximo) {
                return malo("ANCHOxALTO, cada lado de 1 a 16384");
            }
            o.ancho = lados[0];
            o.alto = lados[1];
        } else if (nombre == "--azimut") {
            // Any number of degrees is accepted, as an azimuth has no limits here; the elevation
            // below does.
            if (!real) {
                return malo("un número de grados");
            }
            o.azimut = *real;
        } else if (nombre == "--elevacion") {
            if (!real || *real < 5.0 || *real > 90.0) {
                return malo("un número de 5 a 90");
            }
            o.elevacion = *real;
        } else {
            Error("opción desconocida \"" + n + "\". Vea tolveapaneles --render --help.");
            return false;
        }
    }
    // Only after the loop, since the output file may stand anywhere among the flags.
    if (o.salida.empty()) {
        Error("falta el fichero PNG de salida. Vea tolveapaneles --render --help.");
        return false;
    }
    return true;
}

// The scenario the flags describe; false, with the message written, when it cannot be had.
bool PrepararEscenario(const Opciones& o, modelo::CEscenario& escenario) {
    // The file comes first, so that the flags below change the scenario it holds rather than being
    // overwritten by it.
    if (!o.escenario.empty()) {
        const modelo::ResultadoFichero r = modelo::AbrirEscenario(escenario, o.escenario);
        if (r != modelo::ResultadoFichero::Correcto) {
            Error(std::string(modelo::kMensajeErrorFichero) + ": " + o.escenario);
            return false;
        }
    }
    // One flag is enough to place the sun again, with the scenario filling in the rest: --hora
    // 12:00 alone keeps its latitude and date. With none of the three the call is skipped and the
    // sun stays as it was.
    if (o.fecha || o.hora || o.latitud) {
        escenario.AplicarFechaHora(o.latitud.value_or(escenario.latitud),
                                   o.fecha.value_or(escenario.fecha),
                                   o.hora.value_or(escenario.hora));
    }
    // Lays the panels out with the values the scenario has by now, those of the opened file
    // included.
    if (o.paneles) {
        const modelo::ResultadoDistribucion r = escenario.AplicarPaneles(escenario.Paneles());
        if (r != modelo::ResultadoDistribucion::Correcta) {
            Error(std::string("no se pueden distribuir los paneles: ") +
                  modelo::DescribirResultado(r));
            return false;
        }
    }
    // A reference, so the angles are written into the scenario that the frame is drawn from; its
    // other camera values stay.
    modelo::CObservador& camara = escenario.camara;
    camara.azimut = o.azimut.value_or(camara.azimut);
    camara.elevacion = o.elevacion.value_or(camara.elevacion);
    return true;
}

// QImage wraps the vector's memory without owning it, so `pixeles` has to outlive that image. The
// stride of 4 bytes a pixel matches the unpadded rows LeerColor returns, and the RGBX format
// leaves the alpha out of the picture.
bool EscribirPng(const CLienzo& lienzo, const std::string& ruta) {
    const std::vector<std::uint8_t> pixeles = lienzo.LeerColor();
    // The GL's rows run bottom-up; the file's top-down.
    const QImage imagen = QImage(pixeles.data(), lienzo.Ancho(), lienzo.Alto(), 4 * lienzo.Ancho(),
                                 QImage::Format_RGBX8888)
                              .mirrored(false, true);
    // The format is named, so a PNG is written whatever the extension of `ruta`.
    return imagen.save(QFile::decodeName(ruta.c_str()), "PNG");
}

} // namespace

// Flags and scenario are settled before any GL is touched, so a wrong option or an unreadable file
// is reported even on a machine without OpenGL.
int EjecutarRenderSinVentana(int argc, char** argv) {
    Opciones o;
    if (!LeerOpciones(argc, argv, o)) {
        return 2;
    }
    if (o.ayuda) {
        std::fputs(kAyuda, stdout);
        return 0;
    }
    modelo::CEscenario escenario;
    if (!PrepararEscenario(o, escenario)) {
        return 1;
    }

    std::string error;
    // Declared before the canvas and the renderer, and so destroyed after them: the canvas deletes
    // its GL names in its destructor and needs the context still there.
    const std::unique_ptr<CContextoEgl> contexto = CContextoEgl::Crear(error);
    if (!contexto) {
        Error("no hay OpenGL sin pantalla en este equipo: " + error);
        return 1;
    }
    const std::unique_ptr<CLienzo> lienzo = CLienzo::Crear(o.ancho, o.alto, error);
    CRenderizador renderizador;
    // The renderer is initialised only if there is a canvas, so `error` holds the message of the
    // step that failed.
    if (!lienzo || !renderizador.Inicializar(error)) {
        Error(error);
        return 1;
    }
    // The size is the one the canvas was created with, so the frame fills it exactly.
    renderizador.DibujarEscena(escenario.buffers, escenario.camara, escenario.sol, o.ancho, o.alto,
                               lienzo->Framebuffer());
    glFinish();
    // The result is kept and not acted on yet, so that the renderer is released on both paths
    // while the context still lives.
    const bool escrita = EscribirPng(*lienzo, o.salida);
    renderizador.Liberar();
    if (!escrita) {
        Error("no se puede escribir la imagen " + o.salida + ".");
        return 1;
    }
    const modelo::CObservador& sol = escenario.sol;
    // Only a warning: the image is already written and the status is still 0. It goes to stderr,
    // apart from the result line.
    if (sol.elevacion <= 0.0) {
        std::fprintf(stderr,
                     "Aviso: el sol está bajo el horizonte (elevación %.1f°): no hay sombras "
                     "que ver.\n",
                     sol.elevacion);
    }
    // The sun's angles come from the scenario, so they show where the flags or the opened file
    // really put it.
    std::printf("Imagen de %dx%d escrita en %s (sol: azimut %.1f°, elevación %.1f°)\n", o.ancho,
                o.alto, o.salida.c_str(), sol.azimut, sol.elevacion);
    return 0;
}

} // namespace vista
