// The global maximum of P = I · V(I): a grid drawn tight at the knees, every local maximum of it
// refined by golden section.
#include "modelo/electrico/MaximaPotencia.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace modelo {

namespace {

constexpr int kPuntosUniformes = 48;
constexpr int kPuntosRodilla = 8;
// Just past a knee the weakest cells are driven into reverse within a few percent of the
// current; below it the curve is smooth.
constexpr double kAnchoRodilla = 0.15;

struct Muestra {
    double i, p;
};

} // namespace

PuntoPotencia BuscarMaximaPotencia(const std::function<double(double)>& tension,
                                   std::span<const double> rodillas, double corrienteMaxima) {
    if (!(corrienteMaxima > 0.0)) {
        return {};
    }
    std::vector<double> corrientes;
    corrientes.reserve(kPuntosUniformes + 1 + 2 * kPuntosRodilla * rodillas.size());
    for (int k = 0; k <= kPuntosUniformes; ++k) {
        corrientes.push_back(corrienteMaxima * k / kPuntosUniformes);
    }
    for (const double r : rodillas) {
        for (int k = 1; k <= kPuntosRodilla; ++k) {
            // Quadratic spacing: tightest at the knee, on both sides.
            const double t = static_cast<double>(k) / kPuntosRodilla;
            for (const double lado : {-1.0, 1.0}) {
                const double i = r * (1.0 + lado * kAnchoRodilla * t * t);
                if (i > 0.0 && i < corrienteMaxima) {
                    corrientes.push_back(i);
                }
            }
        }
    }
    std::sort(corrientes.begin(), corrientes.end());
    corrientes.erase(std::unique(corrientes.begin(), corrientes.end()), corrientes.end());

    std::vector<Muestra> muestras;
    muestras.reserve(corrientes.size());
    for (const double i : corrientes) {
        muestras.push_back({i, i * tension(i)});
    }

    PuntoPotencia mejor;
    const auto probar = [&](double i) {
        const double v = tension(i);
        if (i * v > mejor.potencia) {
            mejor = {i, v, i * v};
        }
        return i * v;
    };
    constexpr double kAureo = 0.6180339887498949;
    for (std::size_t k = 0; k < muestras.size(); ++k) {
        const bool sobreIzquierda = k == 0 || muestras[k].p >= muestras[k - 1].p;
        const bool sobreDerecha = k + 1 == muestras.size() || muestras[k].p >= muestras[k + 1].p;
        if (!sobreIzquierda || !sobreDerecha || muestras[k].p <= 0.0) {
            continue;
        }
        probar(muestras[k].i);
        double a = muestras[k == 0 ? 0 : k - 1].i;
        double b = muestras[k + 1 == muestras.size() ? k : k + 1].i;
        double c = b - kAureo * (b - a), d = a + kAureo * (b - a);
        double pc = probar(c), pd = probar(d);
        while (b - a > 1e-7 * corrienteMaxima) {
            if (pc >= pd) {
                b = d, d = c, pd = pc;
                c = b - kAureo * (b - a);
                pc = probar(c);
            } else {
                a = c, c = d, pc = pd;
                d = a + kAureo * (b - a);
                pd = probar(d);
            }
        }
    }
    return mejor;
}

} // namespace modelo
