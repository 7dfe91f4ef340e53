// CRenderizador: the three-pass shadow-mapped frame drawn from the render arrays and the two
// viewpoints, into whatever framebuffer the caller names (a widget's or an offscreen one).
#pragma once

#include "modelo/BuffersRender.h"
#include "modelo/Escena.h"

#include <string>

namespace vista {

class CRenderizador {
public:
    // With a current compatibility-profile context: makes the depth texture and the 512 × 512
    // shadow framebuffer. False, with a message for the user in `error`, when the GL lacks them.
    bool Inicializar(std::string& error);
    // Frees the GL objects; the context that made them must be current.
    void Liberar();

    // Draws one frame into framebuffer `destino` of ancho × alto pixels. Writes the sun's
    // proyeccion and vista and the camera's vista back into the scene's viewpoints.
    void DibujarEscena(modelo::CEscena& escena, const modelo::CBuffersRender& buffers, int ancho,
                       int alto, unsigned destino);
};

} // namespace vista
