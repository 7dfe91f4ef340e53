// CRenderizador: the three-pass shadow-mapped frame drawn from the render arrays and the two
// viewpoints, into whatever framebuffer the caller names (a widget's or an offscreen one).
#pragma once

#include "modelo/BuffersRender.h"
#include "modelo/Escena.h"

#include <array>
#include <cstdint>
#include <string>

namespace vista {

class CRenderizador {
public:
    CRenderizador() = default;
    // Holds GL names of one context: copying would free them twice.
    CRenderizador(const CRenderizador&) = delete;
    CRenderizador& operator=(const CRenderizador&) = delete;

    // With a current compatibility-profile context: makes the depth texture and the 512 × 512
    // shadow framebuffer. False, with a message for the user in `error`, when the GL lacks them.
    bool Inicializar(std::string& error);
    // Frees the GL objects; the context that made them must be current.
    void Liberar();

    // Draws one frame into framebuffer `destino` of ancho × alto pixels. Writes the sun's
    // proyeccion and vista and the camera's vista back into the scene's viewpoints. The GL state
    // is left as it was found, with `destino` bound. Does nothing before Inicializar succeeds.
    void DibujarEscena(modelo::CEscena& escena, const modelo::CBuffersRender& buffers, int ancho,
                       int alto, unsigned destino);

private:
    // Copies the arrays into the GL buffers when they are not the ones uploaded last.
    void SubirBuffers(const modelo::CBuffersRender& buffers);
    void DibujarBuffers() const;
    // Ground quad, then arrays, each under its own camera projection.
    void DibujarDesdeCamara(const modelo::CEscena& escena, double aspecto) const;

    unsigned texturaProfundidad = 0;
    unsigned framebufferSombra = 0;
    // Positions, normals, colours, indices.
    std::array<unsigned, 4> buffersGl{};

    // What the GL buffers hold: which arrays object, at which fill.
    const modelo::CBuffersRender* buffersSubidos = nullptr;
    std::uint64_t generacionSubida = 0;
    const void* datosSubidos = nullptr;
    int triangulosSubidos = 0;
};

} // namespace vista
