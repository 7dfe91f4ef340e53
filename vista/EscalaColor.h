// The colour scale of the panel values, from lit (yellow) to fully shaded (dark purple), its
// no-data grey, the range of values it is stretched over, and the way back from an eight-bit
// colour to the value. No Qt, no GL.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vista {

using ColorEscala = std::array<float, 3>; // red, green, blue, 0 to 1

// For a panel facing away from the sun, or with no value at all.
inline constexpr ColorEscala kColorSinDatos{0.5f, 0.5f, 0.5f};
// Steps of the scale that eight-bit colours keep apart, and so the precision it promises.
inline constexpr int kPasosEscala = 64;
// The narrowest range the scale is stretched over: a single percentage point, so that values
// that hardly differ are not painted as far apart as lit and shaded.
inline constexpr double kAmplitudMinima = 0.01;

// The values the two ends of the scale stand for: minimo the lit end, maximo the dark one.
struct RangoEscala {
    double minimo = 0.0;
    double maximo = 1.0;
    friend bool operator==(const RangoEscala&, const RangoEscala&) = default;
};

// The range the scale is stretched over for these values: from the smallest to the largest
// that is not NaN. Values closer together than kAmplitudMinima (a single value, or all equal)
// get that width about their middle, moved if need be to stay within 0 … 1 (or within the
// values, should they lie outside). Without any value, 0 … 1.
RangoEscala RangoDeValores(const std::vector<double>& valores);

// 0 lit … 1 fully shaded or lost, along a viridis-like scale (perceptually even and readable
// with any colour vision); values outside are clamped, NaN gives kColorSinDatos.
ColorEscala ColorDeValor(double valor);
// The same scale stretched over `rango`: its minimo lit, its maximo dark.
ColorEscala ColorDeValor(double valor, const RangoEscala& rango);
// The value whose colour is nearest to (r, g, b), 0 … 1; NaN when the no-data grey is nearer.
double ValorDeColor(std::uint8_t r, std::uint8_t g, std::uint8_t b);
// The same on the scale stretched over `rango`.
double ValorDeColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, const RangoEscala& rango);

// Decimals a percentage of the range needs for its five marks (the ends and the quarters) to
// read apart: 0, 1 or 2.
int DecimalesEscala(const RangoEscala& rango);

} // namespace vista
