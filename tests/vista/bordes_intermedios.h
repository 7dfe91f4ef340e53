// Edge pixels with intermediate values, the mark of smooth edges in a picture: shared by the
// offscreen render's tests and the window's.
#pragma once

#include <algorithm>
#include <cstdint>

namespace prueba {

// Pixels strictly between two neighbours across them (left and right, or above and below) that
// differ by at least 48 levels in one channel: more than 12 levels from either there. A frame of
// one sample a pixel takes one side of an edge or the other. `pixel(x, y)` gives the RGB bytes
// of a pixel of a picture of ancho × alto.
template <class Pixel> int PixelesIntermedios(int ancho, int alto, Pixel pixel) {
    int cuenta = 0;
    for (int y = 1; y + 1 < alto; ++y) {
        for (int x = 1; x + 1 < ancho; ++x) {
            const std::uint8_t* p = pixel(x, y);
            const std::uint8_t* pares[2][2] = {{pixel(x - 1, y), pixel(x + 1, y)},
                                               {pixel(x, y - 1), pixel(x, y + 1)}};
            bool intermedio = false;
            for (const auto& par : pares) {
                for (int c = 0; c < 3 && !intermedio; ++c) {
                    const int a = std::min(par[0][c], par[1][c]);
                    const int b = std::max(par[0][c], par[1][c]);
                    intermedio = b - a >= 48 && p[c] > a + 12 && p[c] < b - 12;
                }
            }
            cuenta += intermedio;
        }
    }
    return cuenta;
}

} // namespace prueba
