// Suavizado: how the edges of the frame are smoothed on a given GL, one rule for the window and
// the offscreen render. No GL calls here.
#pragma once

#include <string_view>

namespace vista {

// Samples a pixel asks for where the GL multisamples cheaply; the GL may give fewer.
inline constexpr int kMuestrasSuavizado = 4;

enum class MetodoSuavizado {
    Ninguno,  // edges as drawn: a GL that can do neither
    Muestras, // multisampled and resolved
    Filtro,   // one pass of an edge filter over the finished frame
};

struct Suavizado {
    MetodoSuavizado metodo = MetodoSuavizado::Ninguno;
    int muestras = 0; // of Muestras; 0 otherwise
    friend bool operator==(const Suavizado&, const Suavizado&) = default;
};

// A GL that rasterises on the processor (Mesa's llvmpipe, softpipe, swrast), from its
// GL_RENDERER string: there every sample costs about as much as a pixel.
bool GlPorSoftware(std::string_view renderizador);

// From GL_RENDERER and GL_MAX_SAMPLES: samples (kMuestrasSuavizado, or the most the GL gives)
// on a GL that draws them in hardware; the filter on one that draws in software, where four
// samples cost twice the frame and fewer are not given, and on one that gives none.
Suavizado ElegirSuavizado(std::string_view renderizador, int muestrasMaximas);

} // namespace vista
