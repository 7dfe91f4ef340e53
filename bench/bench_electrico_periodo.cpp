// The DC energy of a year against the beam-only loss of the same hall, in one run, on one
// thread: the 100 m × 40 m hall's 4522 modules (the catalogue's 60-cell one) in strings of 20,
// at 15-minute steps, the exact shade of every cell and the strings solved through the curve
// cache; the ratio of the two times is the figure.
#include "modelo/electrico/CatalogoModulos.h"
#include "modelo/electrico/ElectricoPeriodo.h"
#include "modelo/energia/CieloIneichen.h"
#include "modelo/escenario/Escenario.h"
#include "modelo/sol/PeriodoSimulacion.h"
#include "modelo/sombreado/PerdidasSombra.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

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

void BM_AnioElectricoContraSoloHaz(benchmark::State& estado) {
    const auto catalogo =
        LeerFicheroCatalogoModulos(std::string(TOLVEA_DATOS) + "/" + kNombreCatalogoModulos);
    if (!catalogo) {
        estado.SkipWithError(catalogo.Mensaje().c_str());
        return;
    }
    const ModuloFV modulo = catalogo.Valor().front();
    const CEscenario e = NaveGrande();
    const CGeometriaSombreado g = e.GeometriaSombreado();
    const std::vector<MuestraSolar> instantes =
        MuestrasPeriodo({TipoPeriodo::Anio, 2009, 1, 1, 15}, kLatitudPorDefecto);
    OpcionesPerdidas soloHaz;
    soloHaz.hilos = 1;
    OpcionesElectrico electrico;
    electrico.luz.horasPorInstante = 0.25;
    electrico.luz.calculo.hilos = 1;
    double haz = 0.0, todo = 0.0;
    ElectricoPeriodo r;
    for (auto _ : estado) {
        PerdidasSombra p;
        haz = Segundos([&] { p = CalcularPerdidasSombra(g, instantes, soloHaz); });
        benchmark::DoNotOptimize(p.total);
        // The clear sky's samples are part of the electrical year.
        todo = Segundos([&] {
            r = CalcularElectricoPeriodo(g, e.vertientes, modulo, kModulosPorCadenaPorDefecto,
                                         MuestrasCieloClaro(instantes, kLinkePorDefecto, 0.0), {},
                                         electrico);
        });
        benchmark::DoNotOptimize(r.energia.Total());
    }
    const double curvas = static_cast<double>(r.curvasResueltas + r.curvasReutilizadas);
    estado.counters["modulos"] = g.NumPaneles();
    estado.counters["cadenas"] = static_cast<double>(r.cadenas.cadenas.size());
    estado.counters["instantes"] = static_cast<double>(r.instantesConLuz);
    estado.counters["s_haz"] = haz;
    estado.counters["s_electrico"] = todo;
    estado.counters["electrico/haz"] = todo / haz;
    estado.counters["curvas_resueltas"] = static_cast<double>(r.curvasResueltas);
    estado.counters["reutilizadas"] = curvas > 0.0 ? r.curvasReutilizadas / curvas : 0.0;
    estado.counters["cadenas_resueltas"] = static_cast<double>(r.cadenasResueltas);
    estado.counters["cadenas_reutilizadas"] = static_cast<double>(r.cadenasReutilizadas);
}
BENCHMARK(BM_AnioElectricoContraSoloHaz)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
