// RepartoEnHilos: the items of a period's sums shared among threads, with a stop and a progress
// that the caller's thread reports.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>

namespace modelo {

// The threads for `total` items: `pedidos`, or one a core when 0; at least one, never more than
// the items.
unsigned HilosPara(unsigned pedidos, std::size_t total);

// Runs trabajo(hilo, k) once for every k in [0, total) on `hilos` threads (hilo 0 … hilos − 1),
// each taking the next index free, in no set order; no index is handed out once *cancelar is
// set. progreso(hechos, total), when given, is called on this thread: once at each tenth
// reached, at least every tenth of a second meanwhile, and once at the end. How many were done.
std::size_t RepartirEnHilos(std::size_t total, unsigned hilos, const std::atomic<bool>* cancelar,
                            const std::function<void(std::size_t, std::size_t)>& progreso,
                            const std::function<void(unsigned hilo, std::size_t k)>& trabajo);

} // namespace modelo
