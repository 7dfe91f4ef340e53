// The full light model over a year against the beam-only loss of the same hall, in one run:
// beam, Perez diffuse and reflected light, shaded, at 15-minute steps on the 100 m × 40 m hall;
// the ratio of the two times is the figure.
#include "modelo/energia/CieloIneichen.h"
#include "modelo/energia/IrradiacionPeriodo.h"
#include "modelo/escenario/Escenario.h"
#include "modelo/sol/PeriodoSimulacion.h"
#include "modelo/sombreado/PerdidasSombra.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace modelo;

CEscenario NaveGrande() {
    CEscenario e(FechaHora{2009, 6, 21, 0, 0, 0}, FechaHora{2009, 6, 21, 12, 0, 0});
    CNave nave;
    nave.largo = 100.0;
    nave.ancho = 40.0;
    e.AplicarNave(nave);
    e.AplicarPaneles(e.Paneles());
    return e;
}

template <class F> double Segundos(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Both on the same threads (the argument), the beam-only first.
void BM_AnioCompletoContraSoloHaz(benchmark::State& estado) {
    const CEscenario e = NaveGrande();
    const CGeometriaSombreado g = e.GeometriaSombreado();
    const std::vector<MuestraSolar> instantes =
        MuestrasPeriodo({TipoPeriodo::Anio, 2009, 1, 1, 15}, kLatitudPorDefecto);
    const auto hilos = static_cast<unsigned>(estado.range(0));
    OpcionesPerdidas soloHaz;
    soloHaz.hilos = hilos;
    OpcionesIrradiacion completo;
    completo.transposicion = ModeloTransposicion::Perez;
    completo.iam.modelo = ModeloIam::Fisico;
    completo.horasPorInstante = 0.25;
    completo.calculo.hilos = hilos;
    double haz = 0.0, todo = 0.0, muestras = 0.0;
    for (auto _ : estado) {
        PerdidasSombra p;
        haz = Segundos([&] { p = CalcularPerdidasSombra(g, instantes, soloHaz); });
        benchmark::DoNotOptimize(p.total);
        IrradiacionPeriodo r;
        // The clear sky's samples are part of the full model's year.
        todo = Segundos([&] {
            r = CalcularIrradiacionPeriodo(g, MuestrasCieloClaro(instantes, kLinkePorDefecto, 0.0),
                                           completo);
        });
        benchmark::DoNotOptimize(r.total);
        muestras = static_cast<double>(r.instantesConLuz);
    }
    estado.counters["paneles"] = g.NumPaneles();
    estado.counters["instantes"] = muestras;
    estado.counters["s_haz"] = haz;
    estado.counters["s_completo"] = todo;
    estado.counters["completo/haz"] = todo / haz;
}
BENCHMARK(BM_AnioCompletoContraSoloHaz)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
