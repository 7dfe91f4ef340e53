// Sky view factors of the large hall against a year of its beam shading, in the same run: the
// dome of 1000 directions on every panel as a share of the year at 15-minute steps.
#include "modelo/energia/FactoresVisionCielo.h"
#include "modelo/escenario/Escenario.h"
#include "modelo/sol/PeriodoSimulacion.h"
#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/PerdidasSombra.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace modelo;

// A hall of the given size with the default panels laid out on both slopes.
CEscenario Nave(double largo, double ancho) {
    CEscenario e(FechaHora{2009, 6, 21, 0, 0, 0}, FechaHora{2009, 6, 21, 12, 0, 0});
    CNave nave;
    nave.largo = largo;
    nave.ancho = ancho;
    e.AplicarNave(nave);
    e.AplicarPaneles(e.Paneles());
    return e;
}

template <class F> double Segundos(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Both on the same number of threads (the argument; 0 for all the hardware runs).
void BM_VisionCieloContraAnio(benchmark::State& estado) {
    const CEscenario e = Nave(100.0, 40.0);
    const CGeometriaSombreado g = e.GeometriaSombreado();
    const std::vector<MuestraSolar> m =
        MuestrasPeriodo({TipoPeriodo::Anio, 2009, 1, 1, 15}, kLatitudPorDefecto);
    const auto hilos = static_cast<unsigned>(estado.range(0));
    OpcionesPerdidas op;
    op.hilos = hilos;
    OpcionesVisionCielo ov;
    ov.direcciones = 1000;
    ov.hilos = hilos;
    double anio = 0.0, cielo = 0.0;
    std::size_t conSol = 0;
    for (auto _ : estado) {
        PerdidasSombra p;
        anio = Segundos([&] { p = CalcularPerdidasSombra(g, m, op); });
        conSol = p.instantesConSol;
        benchmark::DoNotOptimize(p.total);
        FactoresVisionCielo f;
        cielo = Segundos([&] { f = CalcularFactoresVisionCielo(g, PerfilHorizonte{}, ov); });
        benchmark::DoNotOptimize(f.paneles.data());
    }
    estado.counters["paneles"] = g.NumPaneles();
    estado.counters["soles"] = static_cast<double>(conSol);
    estado.counters["s_anio"] = anio;
    estado.counters["s_cielo"] = cielo;
    estado.counters["cielo/anio"] = cielo / anio; // target: at most 0.5
}
BENCHMARK(BM_VisionCieloContraAnio)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
