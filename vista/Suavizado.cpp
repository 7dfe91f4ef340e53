// The rule that picks how the frame's edges are smoothed, from the GL's name and its samples.
#include "vista/Suavizado.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace vista {

namespace {

bool Contiene(std::string_view texto, std::string_view parte) {
    const auto igual = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    };
    return std::search(texto.begin(), texto.end(), parte.begin(), parte.end(), igual) !=
           texto.end();
}

} // namespace

bool GlPorSoftware(std::string_view renderizador) {
    constexpr std::array<std::string_view, 4> kSoftware{"llvmpipe", "softpipe", "swrast",
                                                        "software rasterizer"};
    return std::any_of(kSoftware.begin(), kSoftware.end(),
                       [&](std::string_view nombre) { return Contiene(renderizador, nombre); });
}

Suavizado ElegirSuavizado(std::string_view renderizador, int muestrasMaximas) {
    if (GlPorSoftware(renderizador) || muestrasMaximas < 2) {
        return {MetodoSuavizado::Filtro, 0};
    }
    return {MetodoSuavizado::Muestras, std::min(kMuestrasSuavizado, muestrasMaximas)};
}

} // namespace vista
