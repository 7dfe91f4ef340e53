// CLienzo: an offscreen framebuffer with colour and depth of a given size, for drawing the frame
// without a window and reading it back.
#pragma once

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
    // cannot hold.
    static std::unique_ptr<CLienzo> Crear(int ancho, int alto, std::string& error);
    CLienzo(Llave, int ancho, int alto) : ancho(ancho), alto(alto) {}
    ~CLienzo();
    CLienzo(const CLienzo&) = delete;
    CLienzo& operator=(const CLienzo&) = delete;

    unsigned Framebuffer() const { return framebuffer; }
    int Ancho() const { return ancho; }
    int Alto() const { return alto; }

    // Rows from the bottom up, as the GL numbers them: RGBA, 4 bytes a pixel.
    std::vector<std::uint8_t> LeerColor() const;
    // Window depths 0…1, rows from the bottom up.
    std::vector<float> LeerProfundidad() const;

private:
    int ancho;
    int alto;
    unsigned framebuffer = 0;
    unsigned color = 0;
    unsigned profundidad = 0;
};

} // namespace vista
