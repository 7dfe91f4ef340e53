// A 200,000-triangle imported mesh beside the 100 m × 40 m hall, against the same hall without
// it, in one run: the instant's exact shading (a slider step) on both engines, and the rebuild
// after the mesh is moved (layout, scene, render arrays and the shading's geometry).
#include "bench/EsferaObstaculo.h"
#include "modelo/escenario/Escenario.h"
#include "modelo/sol/Sol.h"
#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/Sombreado.h"
#include "modelo/sombreado/SombreadoGeneral.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

namespace {

using namespace modelo;

CEscenario Nave(bool conMalla) {
    return bench::NaveConEsfera(conMalla);
}

CObstaculo Malla(double x) {
    return bench::EsferaObstaculo(x);
}

// A summer morning sun from the east-south-east, low: the sphere's shadow lies on the roof.
const Vector3 kSol = DireccionHaciaSol(-100.0, 20.0);

template <class F> double SegundosPorVez(F&& f, int veces) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < veces; ++i) {
        f(i);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / veces;
}

template <class Motor> double SegundosInstante(const CEscenario& e, int veces, double* sombra) {
    const CGeometriaSombreado g = e.GeometriaSombreado();
    Motor motor;
    std::vector<SombraPanel> sombras;
    const double s = SegundosPorVez(
        [&](int) {
            motor.Calcular(g, kSol, sombras);
            benchmark::DoNotOptimize(sombras.data());
        },
        veces);
    double total = 0.0;
    for (const SombraPanel& p : sombras) {
        total += p.fraccion;
    }
    *sombra = total / static_cast<double>(std::max<std::size_t>(1, sombras.size()));
    return s;
}

template <class Motor> void Instante(benchmark::State& estado) {
    const CEscenario sin = Nave(false);
    const CEscenario con = Nave(true);
    double sombraSin = 0.0;
    double sombraCon = 0.0;
    double segundosSin = 0.0;
    double segundosCon = 0.0;
    for (auto _ : estado) {
        segundosSin = SegundosInstante<Motor>(sin, 5, &sombraSin);
        segundosCon = SegundosInstante<Motor>(con, 5, &sombraCon);
    }
    estado.counters["triangulos_malla"] = static_cast<double>(Malla(0).malla->numCaras());
    estado.counters["paneles"] = sin.GeometriaSombreado().NumPaneles();
    estado.counters["ms_sin"] = 1e3 * segundosSin;
    estado.counters["ms_con"] = 1e3 * segundosCon;
    estado.counters["con/sin"] = segundosCon / segundosSin;
    // The mesh really shades: the mean shaded fraction with it and without.
    estado.counters["sombra_sin"] = sombraSin;
    estado.counters["sombra_con"] = sombraCon;
}

void BM_InstanteConMalla(benchmark::State& estado) {
    Instante<CSombreado>(estado);
}
BENCHMARK(BM_InstanteConMalla)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_InstanteConMallaGeneral(benchmark::State& estado) {
    Instante<CSombreadoGeneral>(estado);
}
BENCHMARK(BM_InstanteConMallaGeneral)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Moving the mesh a metre: the layout, the scene, the render arrays and the shading's geometry
// anew; against the hall without it taking the same steps (the empty list applied again).
void BM_ReconstruccionConMalla(benchmark::State& estado) {
    CEscenario sin = Nave(false);
    CEscenario con = Nave(true);
    double segundosSin = 0.0;
    double segundosCon = 0.0;
    for (auto _ : estado) {
        segundosSin = SegundosPorVez(
            [&](int) {
                sin.AplicarObstaculos({});
                benchmark::DoNotOptimize(sin.GeometriaSombreado().NumPaneles());
            },
            3);
        segundosCon = SegundosPorVez(
            [&](int i) {
                con.AplicarObstaculos({Malla(50.0 + (i % 2 == 0 ? 1.0 : 0.0))});
                benchmark::DoNotOptimize(con.GeometriaSombreado().NumPaneles());
            },
            3);
    }
    estado.counters["ms_sin"] = 1e3 * segundosSin;
    estado.counters["ms_con"] = 1e3 * segundosCon;
    estado.counters["con/sin"] = segundosCon / segundosSin;
}
BENCHMARK(BM_ReconstruccionConMalla)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
