// The "--render" mode: options, the scenario they describe, an EGL context, one frame, the PNG.
#include "lineaordenes/ModoRender.h"

#include "lineaordenes/RecursosEquipo.h"
#include "lineaordenes/SolOpciones.h"
#include "lineaordenes/TablaOpciones.h"
#include "modelo/escenario/Escenario.h"
#include "modelo/ficheros/EscrituraSegura.h"
#include "modelo/ficheros/FicheroEscenario.h"
#include "vista/ContextoEgl.h"
#include "vista/Lienzo.h"
#include "vista/Renderizador.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

namespace lineaordenes {

namespace {

// Draws one frame of a scenario off screen and writes it as a PNG. LeerOpciones fills Opciones,
// PrepararEscenario turns them into a scenario with its sun and camera, and EjecutarModoRender
// draws it through EGL, reads the pixels back, turns the rows over and passes them to EscribirPng.
// The line and the scenario are settled before the GL context is created, so a mistake in them
// costs no graphics work. One vector carries the pixels from the canvas to the encoder.
constexpr const char* kIntroduccion =
    "Uso: tolveapaneles --render SALIDA.png [opciones]\n"
    "\n"
    "Dibuja el escenario, con las sombras del sol, en una imagen PNG sin usar ninguna\n"
    "pantalla (OpenGL a través de EGL sin superficie).\n"
    "\n";

constexpr const char* kCierre =
    "\n"
    "Cada opción admite también la forma --opcion=valor. Si se da --fecha, --hora,\n"
    "--latitud, una opción del lugar (--longitud, --elevacion-lugar, --huso,\n"
    "--hora-oficial) o --segunda-vez, el sol se sitúa de nuevo, tomando del\n"
    "escenario lo que falte (si el momento queda justo como lo guarda el fichero,\n"
    "con el sol de su línea 10); si no, un escenario abierto conserva su sol. Una\n"
    "hora oficial que el reloj se salta (el cambio de hora de primavera) da el\n"
    "estado 2; de la hora que se repite en otoño vale la vez que guarda el\n"
    "escenario, o la segunda con --segunda-vez.\n"
    "La imagen se escribe primero aparte y luego sustituye a la anterior, de modo que\n"
    "un fallo al escribir no estropea un PNG que ya existía.\n"
    "Estado de salida: 0 imagen escrita, 1 no se pudo leer, dibujar o escribir,\n"
    "2 opciones incorrectas.\n";

// The line as LeerOpciones leaves it. An empty escenario means the default one, and the defaults
// here hold for options not given. After a request for help or version the other fields are unset.
struct Opciones {
    std::string salida;
    std::string escenario;
    OpcionesSol sol;
    Tamano tamano{1280, 800};
    bool paneles = false;
    // This and elevacion are the camera's angles, not the sun's; empty leaves the scenario's own.
    std::optional<double> azimut;
    std::optional<double> elevacion;
    bool ayuda = false;
    bool version = false;
};

void Error(const std::string& texto) {
    std::fprintf(stderr, "tolveapaneles --render: %s\n", texto.c_str());
}

// Takes "vista.PNG" but not a bare ".png": the strict comparison asks for at least one character
// before the suffix and keeps the subtraction in range.
bool EsPng(std::string_view ruta) {
    constexpr std::string_view kSufijo = ".png";
    return ruta.size() > kSufijo.size() &&
           std::equal(
               kSufijo.begin(), kSufijo.end(), ruta.end() - kSufijo.size(),
               [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// The options, or the message that refuses them.
std::string LeerOpciones(std::span<const std::string_view> argumentos, Opciones& o) {
    const LineaLeida linea = LeerLinea(Modo::Render, argumentos, 1);
    if (!linea.error.empty()) {
        return linea.error;
    }
    o.ayuda = linea.Tiene(IdOpcion::Ayuda);
    o.version = linea.Tiene(IdOpcion::Version);
    // Ahead of the test for the output file, so that help can be asked for without naming one.
    if (o.ayuda || o.version) {
        return {};
    }
    if (linea.posicionales.empty()) {
        return "Falta el fichero PNG de salida.";
    }
    o.salida = linea.posicionales.front();
    if (!EsPng(o.salida)) {
        return "La salida debe ser un fichero .png: \"" + o.salida + "\".";
    }
    o.escenario = linea.Valor<std::string>(IdOpcion::Escenario).value_or("");
    modelo::Resultado<OpcionesSol> sol = LeerOpcionesSol(linea);
    if (!sol) {
        return sol.Mensaje();
    }
    o.sol = std::move(sol).Valor();
    // Falls back on the value already in o, so the default size is written in one place, the
    // struct.
    o.tamano = linea.Valor<Tamano>(IdOpcion::Tamano).value_or(o.tamano);
    o.paneles = linea.Tiene(IdOpcion::Paneles);
    o.azimut = linea.Valor<double>(IdOpcion::Azimut);
    o.elevacion = linea.Valor<double>(IdOpcion::Elevacion);
    return {};
}

// The scenario the options describe, and its sun; otherwise the status, with the message
// written: a file or a layout that cannot be had fails, a moment the clock skips is a wrong
// line.
EstadoSalida PrepararEscenario(const Opciones& o, modelo::CEscenario& escenario,
                               modelo::PosicionSolar& sol) {
    if (!o.escenario.empty()) {
        const modelo::InformeFichero informe = modelo::AbrirEscenario(escenario, o.escenario);
        if (informe != modelo::ResultadoFichero::Correcto) {
            Error(std::string(modelo::kMensajeErrorFichero) + ": " + o.escenario + "\n" +
                  modelo::DescribirInforme(informe, o.escenario));
            return EstadoSalida::Fallo;
        }
        // The file was opened, though with something to report; the drawing goes on and the status
        // is not affected.
        if (!informe.aviso.empty()) {
            std::fprintf(stderr, "%s\n", informe.aviso.c_str());
        }
    }
    // After the file is opened, because whatever the options leave out is taken from the scenario.
    const modelo::Resultado<modelo::PosicionSolar> situado = SituarSolDeOpciones(escenario, o.sol);
    if (!situado) {
        Error(situado.Mensaje());
        return EstadoSalida::Argumentos;
    }
    // Kept for the caller's closing messages; the drawing itself uses the sun stored in the
    // scenario.
    sol = *situado;
    if (o.paneles) {
        // Gives the scenario its own panel settings to lay out; a refusal ends the run before any
        // GL object is made.
        const modelo::ResultadoDistribucion r = escenario.AplicarPaneles(escenario.Paneles());
        if (r != modelo::ResultadoDistribucion::Correcta) {
            Error(std::string("no se pueden distribuir los paneles: ") +
                  modelo::DescribirResultado(r));
            return EstadoSalida::Fallo;
        }
    }
    modelo::CObservador& camara = escenario.camara;
    // Each angle is replaced on its own, so --azimut alone keeps the scenario's elevation.
    camara.azimut = o.azimut.value_or(camara.azimut);
    camara.elevacion = o.elevacion.value_or(camara.elevacion);
    return EstadoSalida::Correcto;
}

// The GL's rows, bottom-up, turned in place to the file's, top-down: no second image.
void VolverFilas(std::vector<std::uint8_t>& pixeles, int ancho, int alto) {
    // Bytes in a row, four to a pixel: 1280 wide gives 5120. Widened before multiplying, so that
    // the offsets below are not computed in int.
    const std::size_t fila = 4 * static_cast<std::size_t>(ancho);
    // The two indices close in from the ends and stop when they meet: with 5 rows, 0 and 4 are
    // swapped, then 1 and 3, and row 2 stays. Zero or one row does nothing.
    for (int i = 0, j = alto - 1; i < j; ++i, --j) {
        std::swap_ranges(pixeles.begin() + static_cast<std::ptrdiff_t>(fila * i),
                         pixeles.begin() + static_cast<std::ptrdiff_t>(fila * (i + 1)),
                         pixeles.begin() + static_cast<std::ptrdiff_t>(fila * j));
    }
}

// Rows from the top down, RGBA, as PNG bytes; empty if the encoder fails.
QByteArray CodificarPng(const std::vector<std::uint8_t>& pixeles, int ancho, int alto) {
    // QImage wraps the vector without copying, so pixeles must live as long as imagen, and its
    // rows must be exactly 4 * ancho bytes apart. The RGBX format has no alpha channel, so
    // whatever the frame left in the fourth byte does not make the picture transparent.
    const QImage imagen(pixeles.data(), ancho, alto, 4 * ancho, QImage::Format_RGBX8888);
    QByteArray bytes;
    QBuffer destino(&bytes);
    if (!destino.open(QIODevice::WriteOnly) || !imagen.save(&destino, "PNG")) {
        return {};
    }
    return bytes;
}

// Through a file beside it, so that a failed write leaves any previous image whole. Empty, or
// why it failed.
std::string EscribirPng(const std::vector<std::uint8_t>& pixeles, int ancho, int alto,
                        const std::string& ruta) {
    const QByteArray bytes = CodificarPng(pixeles, ancho, alto);
    // The one sign of failure that CodificarPng gives; nothing has been written yet, so an
    // existing image is intact.
    if (bytes.isEmpty()) {
        return "no se puede codificar la imagen en PNG.";
    }
    int causa = 0;
    // The view carries its length because PNG data contains zero bytes, at which a plain C string
    // would be cut. causa takes the cause of a failure for the description below.
    const modelo::ResultadoEscritura r = modelo::EscribirFicheroSeguro(
        ruta, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), &causa);
    // The caller reads an empty text as success, so a good write has to be described by one.
    return modelo::DescribirEscritura(r, causa);
}

} // namespace

std::string AyudaModoRender() {
    return kIntroduccion + AyudaOpciones(Modo::Render) + kCierre;
}

EstadoSalida EjecutarModoRender(std::span<const std::string_view> argumentos,
                                const modelo::Reloj& reloj) {
    Opciones o;
    if (const std::string error = LeerOpciones(argumentos, o); !error.empty()) {
        Error(error + "\nVea \"tolveapaneles --render --help\".");
        return EstadoSalida::Argumentos;
    }
    if (o.ayuda) {
        std::fputs(AyudaModoRender().c_str(), stdout);
        return EstadoSalida::Correcto;
    }
    if (o.version) {
        std::fputs(TextoVersion(), stdout);
        return EstadoSalida::Correcto;
    }
    const modelo::FechaHora fecha = reloj();
    modelo::CEscenario escenario(fecha, reloj());
    modelo::PosicionSolar sol{};
    if (const EstadoSalida estado = PrepararEscenario(o, escenario, sol);
        estado != EstadoSalida::Correcto) {
        return estado;
    }

    const auto [ancho, alto] = o.tamano;
    // Asked before the canvas and the pixel vector are allocated; an empty answer lets the size
    // through. A refusal is a Fallo and not a wrong line, since the same size may fit with more
    // memory available.
    if (const std::string grande = ComprobarMemoriaRender(ancho, alto, MemoriaDisponible());
        !grande.empty()) {
        Error(grande);
        return EstadoSalida::Fallo;
    }
    IgnorarLimiteTamano();

    std::string error;
    // Declared before the canvas and the renderer, so it is destroyed after them on every return:
    // their GL objects need a living context to be released.
    const std::unique_ptr<vista::CContextoEgl> contexto = vista::CContextoEgl::Crear(error);
    if (!contexto) {
        Error("no hay OpenGL sin pantalla en este equipo: " + error);
        return EstadoSalida::Fallo;
    }
    std::unique_ptr<vista::CLienzo> lienzo = vista::CLienzo::Crear(ancho, alto, error);
    vista::CRenderizador renderizador;
    // The order counts: without a canvas, Inicializar is not called and error still holds the
    // canvas's reason.
    if (!lienzo || !renderizador.Inicializar(error)) {
        Error(error);
        return EstadoSalida::Fallo;
    }
    // Draws into the canvas's framebuffer, at the size the canvas was created with.
    renderizador.DibujarEscena(escenario.buffers, escenario.camara, escenario.sol, ancho, alto,
                               lienzo->Framebuffer());
    // Waits until the GL has finished the frame before it is read back.
    glFinish();
    // A copy in ordinary memory, bottom row first; from here the picture no longer depends on the
    // canvas.
    std::vector<std::uint8_t> pixeles = lienzo->LeerColor();
    // The canvas goes before the PNG is made, so that the two are never held at once.
    renderizador.Liberar();
    // Released while contexto is still alive, as the renderer was just before; the size is kept in
    // ancho and alto.
    lienzo.reset();
    // Exactly once, and before encoding: CodificarPng takes the first row as the top, and a second
    // pass would turn the picture upside down again.
    VolverFilas(pixeles, ancho, alto);
    if (const std::string fallo = EscribirPng(pixeles, ancho, alto, o.salida); !fallo.empty()) {
        Error("no se puede escribir la imagen " + o.salida + ": " + fallo);
        return EstadoSalida::Fallo;
    }
    // Said only after the image has been written, and on stderr: a frame without sun is still a
    // valid result with status Correcto.
    if (!modelo::SolSobreHorizonte(sol.elevacion)) {
        std::fprintf(stderr,
                     "Aviso: el sol está bajo el horizonte (elevación %.1f°): no hay sombras "
                     "que ver.\n",
                     sol.elevacion);
    }
    // These are the sun's angles, also when --azimut or --elevacion moved the camera.
    std::printf("Imagen de %dx%d escrita en %s (sol: azimut %.1f°, elevación %.1f°)\n", ancho, alto,
                o.salida.c_str(), sol.azimut, sol.elevacion);
    return EstadoSalida::Correcto;
}

} // namespace lineaordenes
