// Obstacles: a year at 15-minute steps of the 100 m × 40 m hall with a parapet all round and 20
// boxes on its roof against the same hall bare, and the rebuild after moving one of them against
// a memcpy of the render arrays, both measured in this run.
#include "modelo/escenario/Escenario.h"
#include "modelo/sol/PeriodoSimulacion.h"
#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/PerdidasSombra.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

using namespace modelo;

template <class F> double Segundos(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The hall with the default panels on both slopes.
CEscenario Nave(double largo, double ancho, double alto) {
    CEscenario e(FechaHora{2009, 6, 21, 0, 0, 0}, FechaHora{2009, 6, 21, 12, 0, 0});
    CNave nave;
    nave.largo = largo;
    nave.ancho = ancho;
    nave.alto = alto;
    e.AplicarNave(nave);
    e.AplicarPaneles(e.Paneles());
    return e;
}

// A 0.6 m parapet all round and ten 1.2 × 1.2 × 1.5 m boxes (plant, chimneys) on each slope,
// spread along it at a third and two thirds of its width, with 0.5 m clearance.
std::vector<CObstaculo> ObstaculosDe(const CNave& nave) {
    std::vector<CObstaculo> lista;
    CObstaculo peto;
    peto.nombre = "Peto";
    peto.tipo = TipoObstaculo::Peto;
    peto.alto = 0.6;
    peto.grosor = 0.3;
    peto.holgura = 0.3;
    lista.push_back(peto);
    const double s = nave.LongitudVertiente();
    for (int v = 0; v < 2; ++v) {
        for (int k = 0; k < 10; ++k) {
            CObstaculo caja;
            caja.nombre = "Equipo";
            caja.apoyo =
                v == 0 ? ApoyoObstaculo::VertienteDerecha : ApoyoObstaculo::VertienteIzquierda;
            caja.x = nave.largo * (k + 0.5) / 10.0;
            caja.y = s * (k % 2 == 0 ? 1.0 / 3.0 : 2.0 / 3.0);
            caja.largo = 1.2;
            caja.ancho = 1.2;
            caja.alto = 1.5;
            caja.rotacion = 10.0 * k;
            caja.holgura = 0.5;
            lista.push_back(caja);
        }
    }
    return lista;
}

// The year on two threads, bare and with the obstacles, in this one run; the ratio is the
// target (≤ 1.5).
void BM_AnioConObstaculos(benchmark::State& estado) {
    CEscenario sin = Nave(100.0, 40.0, 8.0);
    CEscenario con = Nave(100.0, 40.0, 8.0);
    if (con.AplicarObstaculos(ObstaculosDe(con.nave)) != ResultadoDistribucion::Correcta) {
        estado.SkipWithError("the obstacles were refused");
        return;
    }
    const CGeometriaSombreado gSin = sin.GeometriaSombreado();
    const CGeometriaSombreado gCon = con.GeometriaSombreado();
    const std::vector<MuestraSolar> m =
        MuestrasPeriodo({TipoPeriodo::Anio, 2009, 1, 1, 15}, kLatitudPorDefecto);
    OpcionesPerdidas o;
    o.hilos = 2;
    double segundosSin = 0.0, segundosCon = 0.0;
    PerdidasSombra pSin, pCon;
    for (auto _ : estado) {
        segundosSin += Segundos([&] { pSin = CalcularPerdidasSombra(gSin, m, o); });
        segundosCon += Segundos([&] { pCon = CalcularPerdidasSombra(gCon, m, o); });
        benchmark::DoNotOptimize(pCon.total);
    }
    const double n = static_cast<double>(estado.iterations());
    estado.counters["paneles_sin"] = gSin.NumPaneles();
    estado.counters["paneles_con"] = gCon.NumPaneles();
    estado.counters["lineas_sin"] = static_cast<double>(gSin.filas.size());
    estado.counters["lineas_con"] = static_cast<double>(gCon.filas.size());
    estado.counters["triangulos_obstaculos"] = static_cast<double>(gCon.obstaculos.size());
    estado.counters["s_sin"] = segundosSin / n;
    estado.counters["s_con"] = segundosCon / n;
    estado.counters["con/sin"] = segundosCon / segundosSin;
    estado.counters["perdida_sin"] = pSin.total.Perdida().value_or(0.0);
    estado.counters["perdida_con"] = pCon.total.Perdida().value_or(0.0);
}
BENCHMARK(BM_AnioConObstaculos)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// One memcpy of as many bytes as the render arrays hold, between blocks already mapped; the best
// of a few.
double SegundosMemcpy(std::size_t bytes) {
    std::vector<char> origen(bytes, 1);
    std::vector<char> destino(bytes, 0);
    double mejor = 1e300;
    for (int i = 0; i < 5; ++i) {
        mejor = std::min(mejor, Segundos([&] {
                             std::memcpy(destino.data(), origen.data(), bytes);
                             benchmark::DoNotOptimize(destino.data());
                         }));
    }
    return mejor;
}

// Moving one box a metre along the eave and back: the layout of both slopes keeps clear of the
// obstacles anew, the scene and the arrays are rebuilt. The target: within 3 memcpys of the
// arrays, as a full rebuild of the large roof.
void Mover(benchmark::State& estado, double largo, double ancho, double alto) {
    CEscenario e = Nave(largo, ancho, alto);
    std::vector<CObstaculo> lista = ObstaculosDe(e.nave);
    if (e.AplicarObstaculos(lista) != ResultadoDistribucion::Correcta) {
        estado.SkipWithError("the obstacles were refused");
        return;
    }
    double segundos = 0.0;
    int paso = 0;
    for (auto _ : estado) {
        lista[5].x += (paso++ % 2 == 0) ? 1.0 : -1.0;
        segundos += Segundos([&] { e.AplicarObstaculos(lista); });
        benchmark::DoNotOptimize(e.buffers.bufferVertices.data());
    }
    const double triangulos = e.buffers.numTriangulos();
    estado.counters["paneles"] = e.vertientes[0].numPaneles + e.vertientes[1].numPaneles;
    estado.counters["omitidos"] =
        e.vertientes[0].omitidos.porObstaculo + e.vertientes[1].omitidos.porObstaculo;
    estado.counters["ms_por_movimiento"] =
        1e3 * segundos / static_cast<double>(estado.iterations());
    estado.counters["triangulos"] = triangulos;
    estado.counters["veces_memcpy"] = segundos / static_cast<double>(estado.iterations()) /
                                      SegundosMemcpy(static_cast<std::size_t>(192.0 * triangulos));
}

// For reference: "Paneles" applied again on the same hall bare, the rebuild the bound was set for.
void BM_ReconstruirSinObstaculos(benchmark::State& estado) {
    CEscenario e = Nave(100.0, 40.0, 8.0);
    double segundos = 0.0;
    for (auto _ : estado) {
        segundos += Segundos([&] { e.AplicarPaneles(e.Paneles()); });
        benchmark::DoNotOptimize(e.buffers.bufferVertices.data());
    }
    const double triangulos = e.buffers.numTriangulos();
    estado.counters["triangulos"] = triangulos;
    estado.counters["veces_memcpy"] = segundos / static_cast<double>(estado.iterations()) /
                                      SegundosMemcpy(static_cast<std::size_t>(192.0 * triangulos));
}
BENCHMARK(BM_ReconstruirSinObstaculos)->Unit(benchmark::kMillisecond);

void BM_MoverUnObstaculo(benchmark::State& estado) {
    Mover(estado, 100.0, 40.0, 8.0);
}
BENCHMARK(BM_MoverUnObstaculo)->Unit(benchmark::kMillisecond);

// The same on the large roof of the rebuild bench (1000 m × 400 m, about 450,000 panels).
void BM_MoverUnObstaculoNaveGrande(benchmark::State& estado) {
    Mover(estado, 1000.0, 400.0, 50.0);
}
BENCHMARK(BM_MoverUnObstaculoNaveGrande)->Unit(benchmark::kMillisecond);

} // namespace
