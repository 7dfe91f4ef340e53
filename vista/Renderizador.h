// CRenderizador: the three-pass shadow-mapped frame drawn from the render arrays and the two
// viewpoints, into whatever framebuffer the caller names (a widget's or an offscreen one).
#pragma once

#include "modelo/BuffersRender.h"
#include "modelo/Matriz.h"
#include "modelo/Observador.h"

#include <array>
#include <cstdint>
#include <string>

namespace vista {

// The matrices one frame was drawn with, as the GL holds them.
struct MatricesFotograma {
    modelo::CMatriz proyeccionSol;
    modelo::CMatriz vistaSol;
    modelo::CMatriz vistaCamara;
};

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

    // Draws one frame of the arrays seen from `camara` and lit from `sol` into framebuffer
    // `destino` of ancho × alto pixels, and gives the matrices it used. The GL state is left as
    // it was found, with `destino` bound. Draws nothing before Inicializar succeeds.
    MatricesFotograma DibujarEscena(const modelo::CBuffersRender& buffers,
                                    const modelo::CObservador& camara,
                                    const modelo::CObservador& sol, int ancho, int alto,
                                    unsigned destino);

private:
    // Copies the arrays into the GL buffers when they are not the ones uploaded last.
    void SubirBuffers(const modelo::CBuffersRender& buffers);
    void DibujarBuffers() const;
    // Ground quad, then arrays, each under its own camera projection.
    void DibujarDesdeCamara(const modelo::CBuffersRender& buffers,
                            const modelo::CObservador& camara, double aspecto) const;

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
