// The offscreen canvas: two renderbuffers on a framebuffer, and reading them back.
#include "vista/Lienzo.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>

namespace vista {

namespace {

// Reads one attachment of `framebuffer`, leaving the caller's read binding and packing as
// they were.
template <class T>
std::vector<T> Leer(unsigned framebuffer, int ancho, int alto, GLenum formato, GLenum tipo,
                    int componentes) {
    GLint previo = 0;
    GLint alineacion = 4;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previo);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alineacion);
    std::vector<T> datos(static_cast<std::size_t>(ancho) * static_cast<std::size_t>(alto) *
                         static_cast<std::size_t>(componentes));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, ancho, alto, formato, tipo, datos.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alineacion);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previo));
    return datos;
}

} // namespace

std::unique_ptr<CLienzo> CLienzo::Crear(int ancho, int alto, std::string& error) {
    GLint maximo = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maximo);
    if (ancho <= 0 || alto <= 0 || ancho > maximo || alto > maximo) {
        char texto[160];
        std::snprintf(texto, sizeof texto,
                      "El tamaño de imagen %dx%d no es válido: cada lado va de 1 a %d píxeles.",
                      ancho, alto, static_cast<int>(maximo));
        error = texto;
        return nullptr;
    }
    auto lienzo = std::make_unique<CLienzo>(Llave{}, ancho, alto);
    GLint previo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previo);
    glGenRenderbuffers(1, &lienzo->color);
    glBindRenderbuffer(GL_RENDERBUFFER, lienzo->color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, ancho, alto);
    glGenRenderbuffers(1, &lienzo->profundidad);
    glBindRenderbuffer(GL_RENDERBUFFER, lienzo->profundidad);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, ancho, alto);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &lienzo->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, lienzo->framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, lienzo->color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              lienzo->profundidad);
    const GLenum estado = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previo));
    if (estado != GL_FRAMEBUFFER_COMPLETE) {
        char texto[160];
        std::snprintf(texto, sizeof texto,
                      "No se puede preparar una imagen de %dx%d: framebuffer incompleto (0x%04X).",
                      ancho, alto, estado);
        error = texto;
        return nullptr;
    }
    return lienzo;
}

CLienzo::~CLienzo() {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &profundidad);
    glDeleteRenderbuffers(1, &color);
}

std::vector<std::uint8_t> CLienzo::LeerColor() const {
    return Leer<std::uint8_t>(framebuffer, ancho, alto, GL_RGBA, GL_UNSIGNED_BYTE, 4);
}

std::vector<float> CLienzo::LeerProfundidad() const {
    return Leer<float>(framebuffer, ancho, alto, GL_DEPTH_COMPONENT, GL_FLOAT, 1);
}

} // namespace vista
