// CLienzo: an offscreen framebuffer with colour and depth of a given size, multisampled where the
// GL allows it, for drawing the frame without a window and reading it back.
#pragma once

#include "vista/Suavizado.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vista {

class CLienzo {
private:
    struct Llave {
        explicit Llave() = default;
    };

public:
    // With a current context. Null, with a Spanish message in `error`, for a size the GL
    // cannot hold. `muestras` per pixel, at most what the GL gives (GL_MAX_SAMPLES); with 0, or
    // where no multisampled framebuffer can be had, one.
    static std::unique_ptr<CLienzo> Crear(int ancho, int alto, std::string& error,
                                          int muestras = kMuestrasSuavizado);
    CLienzo(Llave, int ancho, int alto) : ancho(ancho), alto(alto) {}
    ~CLienzo();
    CLienzo(const CLienzo&) = delete;
    CLienzo& operator=(const CLienzo&) = delete;

    // The framebuffer to draw into.
    unsigned Framebuffer() const { return framebuffer; }
    int Ancho() const { return ancho; }
    int Alto() const { return alto; }
    // Samples per pixel of Framebuffer(); 0 when it is not multisampled.
    int Muestras() const { return muestras; }

    // Rows from the bottom up, as the GL numbers them: RGBA, 4 bytes a pixel. A multisampled
    // canvas is resolved first, each pixel the mean of its samples.
    std::vector<std::uint8_t> LeerColor() const;
    // Window depths 0…1, rows from the bottom up; of a multisampled canvas, one sample's.
    std::vector<float> LeerProfundidad() const;

    // The samples into the single-sample framebuffer that is read, as a window resolves each
    // frame; nothing without samples. The reads do it themselves.
    void Resolver() const;

private:
    unsigned Lectura() const { return muestras > 0 ? resuelto : framebuffer; }

    int ancho;
    int alto;
    int muestras = 0;
    unsigned framebuffer = 0;
    unsigned color = 0;
    unsigned profundidad = 0;
    // Multisampled: the single-sample copy read back.
    unsigned resuelto = 0;
    unsigned colorResuelto = 0;
    unsigned profundidadResuelta = 0;
};

} // namespace vista
