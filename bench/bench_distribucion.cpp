// Layout of a large roof: a 1000 m × 200 m hall with the default panels on one slope.
#include "modelo/edificio/Nave.h"
#include "modelo/edificio/Vertiente.h"

#include <benchmark/benchmark.h>

namespace {

void BM_DistribucionNaveGrande(benchmark::State& estado) {
    modelo::CNave nave;
    nave.largo = 1000.0;
    nave.ancho = 200.0;
    modelo::CVertiente vertiente;
    for (auto _ : estado) {
        vertiente.CalcularDistribucion(nave.largo, nave.LongitudVertiente());
        benchmark::DoNotOptimize(vertiente.posicionX.data());
    }
    estado.counters["paneles"] = vertiente.numPaneles;
    estado.counters["paneles/s"] =
        benchmark::Counter(vertiente.numPaneles, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DistribucionNaveGrande)->Unit(benchmark::kMillisecond);

} // namespace
