// The 200,000-triangle imported mesh the benches put beside the 100 m × 40 m hall: a sphere
// east of its right slope, where a morning sun throws its shadow on the roof.
#pragma once

#include "modelo/escenario/Escenario.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace bench {

constexpr int kParalelos = 200;
constexpr int kMeridianos = 500; // 2 · 200 · 500 − 2 · 500 = 199,000 triangles, near 200,000

// A sphere of `radio` metres on its lowest point, in the file's own units (metres, z up), its
// triangles counter-clockwise from outside.
inline modelo::CMalla Esfera(double radio) {
    modelo::CMalla m;
    const auto punto = [&](int i, int j) {
        const double t = std::numbers::pi * i / kParalelos;
        const double f = 2.0 * std::numbers::pi * j / kMeridianos;
        return modelo::Vector3{radio * std::sin(t) * std::cos(f), radio * std::sin(t) * std::sin(f),
                               radio * (1.0 - std::cos(t))};
    };
    for (int i = 0; i <= kParalelos; ++i) {
        for (int j = 0; j < kMeridianos; ++j) {
            m.vertices.push_back(punto(i, j));
        }
    }
    const auto v = [](int i, int j) { return i * kMeridianos + j % kMeridianos; };
    for (int i = 0; i < kParalelos; ++i) {
        for (int j = 0; j < kMeridianos; ++j) {
            if (i > 0) {
                m.caras.push_back({v(i, j), v(i + 1, j), v(i, j + 1)});
            }
            if (i + 1 < kParalelos) {
                m.caras.push_back({v(i, j + 1), v(i + 1, j), v(i + 1, j + 1)});
            }
        }
    }
    m.normales.resize(m.caras.size());
    m.colorCara.assign(m.caras.size(), modelo::kColorObstaculo);
    m.CalcularNormales();
    return m;
}

// The mesh as an imported obstacle on the ground, east of the hall's right slope (the hall
// turned 0°, so the right slope faces east), where a morning sun throws its shadow on the roof.
inline modelo::CObstaculo EsferaObstaculo(double x) {
    static const auto malla = std::make_shared<const modelo::CMalla>(Esfera(6.0));
    modelo::CObstaculo o;
    o.nombre = "Esfera";
    o.tipo = modelo::TipoObstaculo::Malla;
    o.fichero = "esfera.obj";
    o.x = x;
    o.y = -9.0;
    o.malla = malla;
    return o;
}

// The hall with the default panels, at a summer morning, with the sphere or without it.
inline modelo::CEscenario NaveConEsfera(bool conEsfera) {
    modelo::CEscenario e(modelo::FechaHora{2009, 6, 21, 0, 0, 0},
                         modelo::FechaHora{2009, 6, 21, 8, 0, 0});
    modelo::CNave nave;
    nave.largo = 100.0;
    nave.ancho = 40.0;
    e.AplicarNave(nave);
    e.AplicarPaneles(e.Paneles());
    if (conEsfera) {
        e.AplicarObstaculos({EsferaObstaculo(50.0)});
    }
    e.AjustarDistancias();
    return e;
}

} // namespace bench
