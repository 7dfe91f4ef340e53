// The threads of a period's sums: a shared counter of the next item, and the waits of the
// caller's thread for each tenth done.
#include "modelo/sombreado/RepartoEnHilos.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace modelo {

namespace {

// The tenths of the items that `hechos` of `total` have reached short of the whole, 0 to 9
// (none of nothing), and the fewest items that reach `decima` tenths.
std::size_t DecimasSinFin(std::size_t hechos, std::size_t total) {
    return total == 0 ? 0 : std::min<std::size_t>(10 * hechos / total, 9);
}
std::size_t PrimeroDeDecima(std::size_t decima, std::size_t total) {
    return (decima * total + 9) / 10;
}

} // namespace

unsigned HilosPara(unsigned pedidos, std::size_t total) {
    const unsigned hilos = pedidos != 0 ? pedidos : std::thread::hardware_concurrency();
    return static_cast<unsigned>(
        std::clamp<std::size_t>(hilos, 1, std::max<std::size_t>(total, 1)));
}

std::size_t RepartirEnHilos(std::size_t total, unsigned hilos, const std::atomic<bool>* cancelar,
                            const std::function<void(std::size_t, std::size_t)>& progreso,
                            const std::function<void(unsigned hilo, std::size_t k)>& trabajo) {
    std::atomic<std::size_t> siguiente{0};
    std::atomic<std::size_t> hechos{0};
    std::mutex mutex;
    std::condition_variable terminado;
    unsigned activos = hilos;
    const auto trabajar = [&](unsigned hilo) {
        for (;;) {
            if (cancelar && cancelar->load(std::memory_order_relaxed)) {
                break;
            }
            const std::size_t k = siguiente.fetch_add(1);
            if (k >= total) {
                break;
            }
            trabajo(hilo, k);
            const std::size_t ahora = hechos.fetch_add(1, std::memory_order_relaxed) + 1;
            if (DecimasSinFin(ahora, total) != DecimasSinFin(ahora - 1, total)) {
                // Under the lock, so that the caller cannot miss it between its test and its wait.
                const std::lock_guard<std::mutex> cerrojo(mutex);
                terminado.notify_all();
            }
        }
        const std::lock_guard<std::mutex> cerrojo(mutex);
        if (--activos == 0) {
            terminado.notify_all();
        }
    };
    {
        std::vector<std::jthread> trabajadores;
        trabajadores.reserve(hilos);
        for (unsigned h = 0; h < hilos; ++h) {
            trabajadores.emplace_back(trabajar, h);
        }
        // One report for each tenth reached, even when several are reached between two wakes
        // or after the threads are done; the whole is the end's report.
        std::size_t decimas = 0;
        const auto informarDecimas = [&](std::size_t vistos) {
            while (decimas < DecimasSinFin(vistos, total)) {
                ++decimas;
                if (progreso) {
                    progreso(PrimeroDeDecima(decimas, total), total);
                }
            }
        };
        std::unique_lock<std::mutex> cerrojo(mutex);
        while (activos > 0) {
            terminado.wait_for(cerrojo, std::chrono::milliseconds(100), [&] {
                return activos == 0 || DecimasSinFin(hechos.load(), total) > decimas;
            });
            if (activos == 0) {
                break;
            }
            const std::size_t vistos = hechos.load();
            cerrojo.unlock();
            if (DecimasSinFin(vistos, total) > decimas) {
                informarDecimas(vistos);
            } else if (progreso) {
                progreso(vistos, total); // a tenth of a second without a new tenth
            }
            cerrojo.lock();
        }
        cerrojo.unlock();
        informarDecimas(hechos.load());
    }
    // The last report is the end, however soon the threads stopped.
    if (progreso) {
        progreso(hechos.load(), total);
    }
    return hechos.load();
}

} // namespace modelo
