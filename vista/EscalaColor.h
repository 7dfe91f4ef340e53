// The colour scale of the panel values, from lit (yellow) to fully shaded (dark purple), its
// no-data grey, and the way back from an eight-bit colour to the value. No Qt, no GL.
#pragma once

#include <array>
#include <cstdint>

namespace vista {

using ColorEscala = std::array<float, 3>; // red, green, blue, 0 to 1

// For a panel facing away from the sun, or with no value at all.
inline constexpr ColorEscala kColorSinDatos{0.5f, 0.5f, 0.5f};
// Steps of the scale that eight-bit colours keep apart, and so the precision it promises.
inline constexpr int kPasosEscala = 64;

// 0 lit … 1 fully shaded or lost, along a viridis-like scale (perceptually even and readable
// with any colour vision); values outside are clamped, NaN gives kColorSinDatos.
ColorEscala ColorDeValor(double valor);
// The value whose colour is nearest to (r, g, b); NaN when the no-data grey is nearer.
double ValorDeColor(std::uint8_t r, std::uint8_t g, std::uint8_t b);

} // namespace vista
