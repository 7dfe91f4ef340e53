// The offscreen canvas: renderbuffers on a framebuffer, multisampled and resolved into a plain
// one before reading where the GL allows it, and reading them back.
#include "vista/Lienzo.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdio>

namespace vista {

namespace {

// Reads one attachment of `framebuffer`, leaving the caller's read binding and packing as
// they were.
template <class T>
std::vector<T> Leer(unsigned framebuffer, int ancho, int alto, GLenum formato, GLenum tipo,
                    int componentes) {
    // The template serves both reads: bytes for RGBA and floats for depth. The caller passes
    // `componentes` to match `formato`, since it alone sizes the buffer that the GL writes into.
    GLint previo = 0;
    GLint alineacion = 4;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previo);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alineacion);
    // Each factor is widened before multiplying: 32768 x 32768 pixels of 4 bytes are 2^32, more
    // than a 32-bit int holds.
    std::vector<T> datos(static_cast<std::size_t>(ancho) * static_cast<std::size_t>(alto) *
                         static_cast<std::size_t>(componentes));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // Rows without padding, as the vector is sized. With an alignment of 8 left by the caller, a
    // row of 3 RGBA pixels would take 16 bytes instead of 12 and the read would run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, ancho, alto, formato, tipo, datos.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alineacion);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previo));
    return datos;
}

} // namespace

namespace {

// A framebuffer of colour and depth renderbuffers with `muestras` samples (0: plain); false, and
// nothing left, when incomplete.
bool CrearFramebuffer(int ancho, int alto, int muestras, unsigned& framebuffer, unsigned& color,
                      unsigned& profundidad, GLenum& estado) {
    // Allocates for whichever renderbuffer is bound, so each call follows its bind. Colour and
    // depth get the same number of samples, which a complete framebuffer requires.
    const auto almacenar = [&](GLenum formato) {
        if (muestras > 0) {
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, muestras, formato, ancho, alto);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, formato, ancho, alto);
        }
    };
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    almacenar(GL_RGBA8);
    glGenRenderbuffers(1, &profundidad);
    glBindRenderbuffer(GL_RENDERBUFFER, profundidad);
    almacenar(GL_DEPTH_COMPONENT24);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer);
    // Left bound on success; Crear puts the caller's framebuffer back after its last attempt.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, profundidad);
    estado = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (estado == GL_FRAMEBUFFER_COMPLETE) {
        return true;
    }
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &profundidad);
    glDeleteRenderbuffers(1, &color);
    // Zeroed names can be deleted again harmlessly, as the GL ignores 0; Crear's fallback and the
    // destructor rely on it.
    framebuffer = color = profundidad = 0;
    return false;
}

} // namespace

// Checks the size, tries a multisampled framebuffer with a plain one to resolve into, and falls
// back to a single plain one. An error is reported only if that last attempt is incomplete too.
std::unique_ptr<CLienzo> CLienzo::Crear(int ancho, int alto, std::string& error, int muestras) {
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
    // Llave is private, so only the class can build a canvas, though make_unique needs a public
    // constructor. From here the pointer owns the GL names, and an early return frees them through
    // the destructor.
    auto lienzo = std::make_unique<CLienzo>(Llave{}, ancho, alto);
    GLint previo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previo);
    // A request for 16 samples where the GL gives 8 becomes 8; a negative one becomes 0.
    GLint maximoMuestras = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maximoMuestras);
    GLenum estado = GL_FRAMEBUFFER_COMPLETE;
    // Where the GL gives no samples, or no framebuffer with them, the canvas is plain.
    lienzo->muestras = std::min(std::max(muestras, 0), static_cast<int>(maximoMuestras));
    if (lienzo->muestras > 1 &&
        !(CrearFramebuffer(ancho, alto, lienzo->muestras, lienzo->framebuffer, lienzo->color,
                           lienzo->profundidad, estado) &&
          CrearFramebuffer(ancho, alto, 0, lienzo->resuelto, lienzo->colorResuelto,
                           lienzo->profundidadResuelta, estado))) {
        // Reached when either framebuffer failed. If it was the first, its names are already 0; if
        // the second, the finished multisampled one is given up here.
        glDeleteFramebuffers(1, &lienzo->framebuffer);
        glDeleteRenderbuffers(1, &lienzo->profundidad);
        glDeleteRenderbuffers(1, &lienzo->color);
        lienzo->framebuffer = lienzo->color = lienzo->profundidad = 0;
        lienzo->muestras = 0;
    }
    // One sample counts as none: muestras at 0 makes Lectura and Resolver work with the single
    // framebuffer. This attempt also overwrites the `estado` of a failed multisampled one.
    if (lienzo->muestras <= 1) {
        lienzo->muestras = 0;
        CrearFramebuffer(ancho, alto, 0, lienzo->framebuffer, lienzo->color, lienzo->profundidad,
                         estado);
    }
    // Before the status check, so that failure and success alike give the binding back.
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

// Needs the context the canvas was made in to be current. A plain canvas has 0 in the three
// resolved names, which the GL skips.
CLienzo::~CLienzo() {
    glDeleteFramebuffers(1, &resuelto);
    glDeleteRenderbuffers(1, &profundidadResuelta);
    glDeleteRenderbuffers(1, &colorResuelto);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &profundidad);
    glDeleteRenderbuffers(1, &color);
}

void CLienzo::Resolver() const {
    if (muestras == 0) {
        return;
    }
    // Reading and drawing have separate bindings that may differ, so each is saved and restored on
    // its own.
    GLint lectura = 0;
    GLint dibujo = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &lectura);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &dibujo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resuelto);
    // Resolving samples requires equal rectangles, and copying depth requires GL_NEAREST and the
    // same depth format on both sides, which CrearFramebuffer gives them.
    glBlitFramebuffer(0, 0, ancho, alto, 0, 0, ancho, alto,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(lectura));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(dibujo));
}

// Resolves on each call, so whatever was drawn since the last read is included. A canvas of
// 1280x800 gives 4,096,000 bytes.
std::vector<std::uint8_t> CLienzo::LeerColor() const {
    Resolver();
    return Leer<std::uint8_t>(Lectura(), ancho, alto, GL_RGBA, GL_UNSIGNED_BYTE, 4);
}

// Takes the same path as LeerColor, with one float per pixel instead of four bytes.
std::vector<float> CLienzo::LeerProfundidad() const {
    Resolver();
    return Leer<float>(Lectura(), ancho, alto, GL_DEPTH_COMPONENT, GL_FLOAT, 1);
}

} // namespace vista
