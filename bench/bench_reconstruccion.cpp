// Full rebuild of a large roof (layout, scene, render arrays) and its peak heap against the
// 192 bytes per triangle that the render arrays need.
#include "modelo/escenario/Escenario.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Live heap bytes and their high-water mark, kept by the replaced operator new and delete.
std::atomic<std::size_t> gVivos{0};
std::atomic<std::size_t> gPico{0};

void* Reservar(std::size_t n) {
    void* p = std::malloc(n == 0 ? 1 : n);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    const std::size_t vivos = gVivos += malloc_usable_size(p);
    std::size_t pico = gPico.load();
    while (vivos > pico && !gPico.compare_exchange_weak(pico, vivos)) {
    }
    return p;
}

void Liberar(void* p) {
    if (p != nullptr) {
        gVivos -= malloc_usable_size(p);
        std::free(p);
    }
}

// Heap bytes a call needs beyond what was live before it, at its worst moment.
template <class F> std::size_t PicoDe(F&& f) {
    const std::size_t antes = gVivos.load();
    gPico = antes;
    f();
    return gPico.load() - antes;
}

// About 226,000 panels a slope with the default panels and rows: 1,333 rows of 170. The ridge
// high enough that the default pitch across 400 m keeps the eaves above the ground.
modelo::CNave NaveGrande() {
    modelo::CNave nave;
    nave.largo = 1000.0;
    nave.ancho = 400.0;
    nave.alto = 50.0;
    return nave;
}

// A refused hall would leave the default roof in place and measure that instead.
bool Aplicada(benchmark::State& estado, modelo::ResultadoDistribucion r) {
    if (r != modelo::ResultadoDistribucion::Correcta) {
        estado.SkipWithError("the large hall was refused");
        return false;
    }
    return true;
}

const modelo::FechaHora kMomento{2009, 6, 21, 15, 0, 0};

double Megas(double bytes) {
    return bytes / (1024.0 * 1024.0);
}

void Contadores(benchmark::State& estado, int paneles, double triangulos, std::size_t pico) {
    estado.counters["paneles_por_vertiente"] = paneles;
    estado.counters["triangulos"] = triangulos;
    estado.counters["arrays_MiB"] = Megas(192.0 * triangulos);
    estado.counters["pico_MiB"] = Megas(static_cast<double>(pico));
    estado.counters["pico_por_192T"] = static_cast<double>(pico) / (192.0 * triangulos);
}

// The floor a rebuild is measured against: one memcpy of as many bytes as the render arrays
// hold, between blocks already mapped, in this same process; the best of a few.
double SegundosMemcpy(std::size_t bytes) {
    std::vector<char> origen(bytes, 1);
    std::vector<char> destino(bytes, 0);
    double mejor = 1e300;
    for (int i = 0; i < 5; ++i) {
        const auto inicio = std::chrono::steady_clock::now();
        std::memcpy(destino.data(), origen.data(), bytes);
        benchmark::DoNotOptimize(destino.data());
        const std::chrono::duration<double> t = std::chrono::steady_clock::now() - inicio;
        mejor = std::min(mejor, t.count());
    }
    return mejor;
}

// "Paneles" on a hall that already carries them: the old scenario is live while the new one
// is built, so the peak shows every copy made on the way.
void BM_ReconstruccionConPaneles(benchmark::State& estado) {
    modelo::CEscenario e(kMomento, kMomento);
    if (!Aplicada(estado, e.AplicarNave(NaveGrande()))) {
        return;
    }
    e.AplicarPaneles(e.Paneles());
    std::size_t pico = 0;
    double segundos = 0.0;
    for (auto _ : estado) {
        const auto inicio = std::chrono::steady_clock::now();
        pico = std::max(pico, PicoDe([&] { e.AplicarPaneles(e.Paneles()); }));
        benchmark::DoNotOptimize(e.buffers.bufferVertices.data());
        segundos +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    }
    Contadores(estado, e.vertientes[0].numPaneles, e.buffers.numTriangulos(), pico);
    // The target: a full rebuild within 3 memcpys of its arrays.
    const double triangulos = e.buffers.numTriangulos();
    estado.counters["veces_memcpy"] = segundos / static_cast<double>(estado.iterations()) /
                                      SegundosMemcpy(static_cast<std::size_t>(192.0 * triangulos));
}
BENCHMARK(BM_ReconstruccionConPaneles)->Unit(benchmark::kMillisecond);

// "Paneles" on a new scenario: the peak is the whole footprint of the big scenario.
void BM_ReconstruccionDesdeCero(benchmark::State& estado) {
    std::size_t pico = 0;
    int paneles = 0;
    double triangulos = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        auto e = std::make_unique<modelo::CEscenario>(kMomento, kMomento);
        if (!Aplicada(estado, e->AplicarNave(NaveGrande()))) {
            return;
        }
        estado.ResumeTiming();
        pico = std::max(pico, PicoDe([&] { e->AplicarPaneles(e->Paneles()); }));
        estado.PauseTiming();
        paneles = e->vertientes[0].numPaneles;
        triangulos = e->buffers.numTriangulos();
        e.reset();
        estado.ResumeTiming();
    }
    Contadores(estado, paneles, triangulos, pico);
}
BENCHMARK(BM_ReconstruccionDesdeCero)->Unit(benchmark::kMillisecond);

} // namespace

// Every allocation of the program goes through the counters above.
void* operator new(std::size_t n) {
    return Reservar(n);
}
void* operator new[](std::size_t n) {
    return Reservar(n);
}
void operator delete(void* p) noexcept {
    Liberar(p);
}
void operator delete[](void* p) noexcept {
    Liberar(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Liberar(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Liberar(p);
}
