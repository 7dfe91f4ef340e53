// One frame on an offscreen canvas, read back and turned top-down into a QImage.
#include "informe/ImagenEscena.h"

#include "vista/ContextoEgl.h"
#include "vista/Lienzo.h"
#include "vista/Renderizador.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <memory>

namespace informe {

QImage DibujarEscenaSinPantalla(const modelo::CEscenario& escenario, int ancho, int alto,
                                std::string& error) {
    const std::unique_ptr<vista::CContextoEgl> contexto = vista::CContextoEgl::Crear(error);
    if (!contexto) {
        error = "no hay OpenGL sin pantalla en este equipo: " + error;
        return {};
    }
    // Plain, as "--render" draws it: the renderer smooths the edges itself, by the one rule it
    // has for this GL (a multisampled canvas would smooth them by another, at twice the cost
    // on a software GL).
    std::unique_ptr<vista::CLienzo> lienzo = vista::CLienzo::Crear(ancho, alto, error, 0);
    vista::CRenderizador renderizador;
    if (!lienzo || !renderizador.Inicializar(error)) {
        return {};
    }
    vista::OpcionesFotograma opciones;
    opciones.bordesSuaves = true;
    renderizador.DibujarEscena(escenario.buffers, escenario.camara, escenario.sol, ancho, alto,
                               lienzo->Framebuffer(), opciones);
    glFinish();
    const std::vector<std::uint8_t> pixeles = lienzo->LeerColor();
    renderizador.Liberar();
    lienzo.reset();
    // The GL's rows run bottom-up.
    return QImage(pixeles.data(), ancho, alto, 4 * ancho, QImage::Format_RGBX8888)
        .mirrored(false, true)
        .convertToFormat(QImage::Format_RGB888);
}

} // namespace informe
