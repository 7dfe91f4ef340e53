// Suavizado: how the edges of the frame are smoothed on a given GL, one rule for the window and
// the offscreen render. No GL calls here.
#pragma once

#include "modelo/edificio/BuffersRender.h"

#include <string_view>
#include <vector>

namespace vista {

// Samples a pixel asks for where the GL multisamples cheaply; the GL may give fewer.
inline constexpr int kMuestrasSuavizado = 4;

enum class MetodoSuavizado {
    Ninguno,  // edges as drawn: a GL that can do neither
    Muestras, // multisampled and resolved
    Filtro,   // the faces laid over their edges as drawn, or the finished frame filtered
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

// Where the edges are few for the frame's pixels, each face lays its own colour over the pixels
// just beyond its edges, by the share of each pixel that it covers, as the frame is drawn; else
// the finished frame is filtered all over, which costs a second pass over the frame of about as
// much as kLineasSinFiltro lines along the edges, and about as much as a line for every
// kPixelesPorBorde of its pixels (on llvmpipe).
inline constexpr int kLineasSinFiltro = 1000;
inline constexpr int kPixelesPorBorde = 256;
// Scenes of more triangles are filtered all over without looking for their edges: they have
// more than a large frame's lines, and looking takes a few milliseconds a thousand triangles.
inline constexpr int kTriangulosMaximosBordes = 10000;

// Floats of one end of a line of BordesEscena: the end, the other end, the third corner of the
// face, the face's normal, the normal of the face across the edge (zero for none), and 1 where
// the edge has that face across it.
inline constexpr int kFlotantesExtremo = 16;

// The lines each face lays along its edges: one for each face of each edge, but for the edges
// inside one flat face of one colour (a panel's diagonal); the ground's four sides first, then
// in the order of the triangles, so that the panels' lines end them.
struct BordesEscena {
    std::vector<float> extremos; // two ends a line, kFlotantesExtremo floats each
    std::vector<int> triangulos; // the face of each line; -1 for the ground
    int NumLineas() const { return static_cast<int>(triangulos.size()); }
};

// Of the arrays, and of the ground of half side `ladoSuelo` at height `alturaSuelo`, in the
// arrays' coordinates; empty for a scene of more than kTriangulosMaximosBordes triangles.
BordesEscena BordesDeEscena(const modelo::CBuffersRender& buffers, double ladoSuelo,
                            double alturaSuelo);

// Whether a frame of ancho × alto pixels with `lineas` lines along its edges is smoothed along
// them rather than filtered all over.
bool FiltroPorBordes(int lineas, int ancho, int alto);

} // namespace vista
