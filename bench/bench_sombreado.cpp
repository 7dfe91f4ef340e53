// Shading speed: the month × hour table and a whole year for the default roof, a large hall, and
// the growth with the number of panels and of sun positions.
#include "modelo/Escenario.h"
#include "modelo/GeometriaSombreado.h"
#include "modelo/PerdidasSombra.h"
#include "modelo/PeriodoSimulacion.h"
#include "modelo/Sombreado.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <thread>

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

void Perdidas(benchmark::State& estado, double largo, double ancho, TipoPeriodo tipo,
              int pasoMinutos) {
    const CEscenario e = Nave(largo, ancho);
    const CGeometriaSombreado g = e.GeometriaSombreado();
    const std::vector<MuestraSolar> m =
        MuestrasPeriodo({tipo, 2009, 1, 1, pasoMinutos}, kLatitudPorDefecto);
    OpcionesPerdidas o;
    o.hilos = static_cast<unsigned>(estado.range(0));
    PerdidasSombra p;
    for (auto _ : estado) {
        p = CalcularPerdidasSombra(g, m, o);
        benchmark::DoNotOptimize(p.total);
    }
    estado.counters["paneles"] = g.NumPaneles();
    estado.counters["posiciones"] = static_cast<double>(p.instantesConSol);
    estado.counters["perdida"] = p.total.Perdida().value_or(0.0);
}

// The 12 × 24 table: the 15th of each month every 15 minutes, 216 panels.
void BM_TablaDefecto(benchmark::State& estado) {
    Perdidas(estado, 20.0, 10.0, TipoPeriodo::AnioDia15, 15);
}
BENCHMARK(BM_TablaDefecto)
    ->Arg(1)
    ->Arg(2)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Every day of the year every 15 minutes, 216 panels.
void BM_AnioDefecto(benchmark::State& estado) {
    Perdidas(estado, 20.0, 10.0, TipoPeriodo::Anio, 15);
}
BENCHMARK(BM_AnioDefecto)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 100 m × 40 m hall full of default panels, the table's instants.
void BM_TablaNaveGrande(benchmark::State& estado) {
    Perdidas(estado, 100.0, 40.0, TipoPeriodo::AnioDia15, 15);
}
BENCHMARK(BM_TablaNaveGrande)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same hall over the whole year, on two threads.
void BM_AnioNaveGrande(benchmark::State& estado) {
    Perdidas(estado, 100.0, 40.0, TipoPeriodo::Anio, 15);
}
BENCHMARK(BM_AnioNaveGrande)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Growth with the panels: one thread, the table's instants, the hall's length doubling from
// 25 m to 400 m at a width of 40 m.
void BM_CrecimientoPaneles(benchmark::State& estado) {
    Perdidas(estado, static_cast<double>(estado.range(1)), 40.0, TipoPeriodo::AnioDia15, 15);
}
BENCHMARK(BM_CrecimientoPaneles)
    ->ArgsProduct({{1}, {25, 50, 100, 200, 400}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Growth with the sun positions: one thread, the large hall, the step halving from 60 to 15
// minutes.
void BM_CrecimientoPosiciones(benchmark::State& estado) {
    Perdidas(estado, 100.0, 40.0, TipoPeriodo::AnioDia15, static_cast<int>(estado.range(1)));
}
BENCHMARK(BM_CrecimientoPosiciones)
    ->ArgsProduct({{1}, {60, 30, 15}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One instant of the large hall: the shading alone, a winter morning sun.
void BM_InstanteNaveGrande(benchmark::State& estado) {
    const CEscenario e = Nave(100.0, 40.0);
    const CGeometriaSombreado g = e.GeometriaSombreado();
    const Vector3 s = DireccionHaciaSol(-41.9, 13.7);
    CSombreado sombreado;
    std::vector<SombraPanel> sombras;
    for (auto _ : estado) {
        sombreado.Calcular(g, s, sombras);
        benchmark::DoNotOptimize(sombras.data());
    }
    estado.counters["paneles"] = g.NumPaneles();
    estado.counters["paneles/s"] =
        benchmark::Counter(g.NumPaneles(), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_InstanteNaveGrande)->Unit(benchmark::kMicrosecond);

} // namespace
