// The panel value scale: piecewise linear through eleven viridis stops, its inverse, and the
// range it is stretched over.
#include "vista/EscalaColor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vista {

namespace {

// Viridis at 0, 0.1, …, 1, dark purple to yellow, in eight bits.
constexpr std::array<std::array<int, 3>, 11> kParadas{{{68, 1, 84},
                                                       {72, 36, 117},
                                                       {65, 68, 135},
                                                       {53, 95, 141},
                                                       {42, 120, 142},
                                                       {33, 145, 140},
                                                       {34, 168, 132},
                                                       {68, 191, 112},
                                                       {122, 209, 81},
                                                       {189, 223, 38},
                                                       {253, 231, 37}}};

// Fine enough that the nearest sample is within a small part of one promised step.
constexpr int kMuestrasInversa = 16 * kPasosEscala;

double Distancia2(const ColorEscala& c, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const double dr = 255.0 * c[0] - r;
    const double dg = 255.0 * c[1] - g;
    const double db = 255.0 * c[2] - b;
    return dr * dr + dg * dg + db * db;
}

} // namespace

ColorEscala ColorDeValor(double valor) {
    if (std::isnan(valor)) {
        return kColorSinDatos;
    }
    // Lit is bright: the scale runs backwards along viridis.
    const double t = (1.0 - std::clamp(valor, 0.0, 1.0)) * (kParadas.size() - 1);
    const std::size_t i = std::min(static_cast<std::size_t>(t), kParadas.size() - 2);
    const double f = t - static_cast<double>(i);
    ColorEscala c{};
    for (int k = 0; k < 3; ++k) {
        c[k] = static_cast<float>(((1.0 - f) * kParadas[i][k] + f * kParadas[i + 1][k]) / 255.0);
    }
    return c;
}

ColorEscala ColorDeValor(double valor, const RangoEscala& rango) {
    return ColorDeValor((valor - rango.minimo) / (rango.maximo - rango.minimo));
}

RangoEscala RangoDeValores(const std::vector<double>& valores) {
    double minimo = std::numeric_limits<double>::infinity();
    double maximo = -minimo;
    for (const double v : valores) {
        if (!std::isnan(v)) {
            minimo = std::min(minimo, v);
            maximo = std::max(maximo, v);
        }
    }
    if (!(minimo <= maximo)) {
        return {};
    }
    if (maximo - minimo < kAmplitudMinima) {
        // Widened about the middle, then moved back inside the bounds the values allow.
        const double suelo = std::min(0.0, minimo);
        const double techo = std::max(1.0, maximo);
        const double medio = 0.5 * (minimo + maximo);
        minimo = std::max(suelo, medio - 0.5 * kAmplitudMinima);
        maximo = minimo + kAmplitudMinima;
        if (maximo > techo) {
            maximo = techo;
            minimo = techo - kAmplitudMinima;
        }
    }
    return {minimo, maximo};
}

double ValorDeColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, const RangoEscala& rango) {
    return rango.minimo + ValorDeColor(r, g, b) * (rango.maximo - rango.minimo);
}

int DecimalesEscala(const RangoEscala& rango) {
    // In percentage points, a hair wider so that 5 … 9 % has quarters of one point.
    const double cuarto = 25.0 * (rango.maximo - rango.minimo) * (1.0 + 1e-9);
    return cuarto >= 10.0 ? 0 : cuarto >= 1.0 ? 1 : 2;
}

double ValorDeColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    double mejor = Distancia2(kColorSinDatos, r, g, b);
    double valor = std::numeric_limits<double>::quiet_NaN();
    for (int i = 0; i <= kMuestrasInversa; ++i) {
        const double v = static_cast<double>(i) / kMuestrasInversa;
        const double d = Distancia2(ColorDeValor(v), r, g, b);
        if (d < mejor) {
            mejor = d;
            valor = v;
        }
    }
    return valor;
}

} // namespace vista
