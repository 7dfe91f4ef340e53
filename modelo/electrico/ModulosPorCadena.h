// ModulosPorCadena: how many modules the strings take, what the program proposes and the range.
#pragma once

namespace modelo {

inline constexpr int kModulosPorCadenaPorDefecto = 20;
inline constexpr int kMinimoModulosPorCadena = 1;
inline constexpr int kMaximoModulosPorCadena = 1000;

inline bool ModulosPorCadenaValidos(int n) {
    return n >= kMinimoModulosPorCadena && n <= kMaximoModulosPorCadena;
}

} // namespace modelo
