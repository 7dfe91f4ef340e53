// RecursosEquipo: what the machine can give a run (cores, free memory) and what a run needs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lineaordenes {

// A write past the file-size limit (ulimit -f) fails with EFBIG, which the writer reports,
// instead of SIGXFSZ killing the program without a word.
void IgnorarLimiteTamano();

// The cores this process may run on (its CPU affinity), at least 1.
unsigned NucleosDisponibles();

// The bytes that can still be taken without swapping: MemAvailable of /proc/meminfo, less if
// the control group's limit (memory.max less memory.current) or the address space a limit
// (ulimit -v) leaves is lower; none when unknown.
std::optional<std::uint64_t> MemoriaDisponible();

// The MemAvailable line of a /proc/meminfo text, in bytes; none if it has none.
std::optional<std::uint64_t> LeerMemoriaDisponible(std::string_view meminfo);

// What one thread of the shading over a period holds for a roof of `paneles` panels: its sums,
// the shadows of an instant and the engine's work space.
std::uint64_t BytesPorHiloSombras(std::size_t paneles);

struct HilosElegidos {
    unsigned hilos = 1;
    std::string aviso; // the line that says why fewer than asked run; empty if none
};

// The threads to run: those asked (0: one per core), no more than the cores, which are all
// that help, and no more than fit in `memoria` at `bytesPorHilo` each (at least one).
HilosElegidos ElegirHilos(unsigned pedidos, unsigned nucleos, std::optional<std::uint64_t> memoria,
                          std::uint64_t bytesPorHilo);

// What drawing an image of `ancho` × `alto` takes at its peak: the canvas's colour and depth,
// the colour read back, and the PNG made of it.
std::uint64_t BytesRender(int ancho, int alto);

// Empty if an image of that size fits in `memoria` (or the memory is unknown); otherwise the
// message that refuses it.
std::string ComprobarMemoriaRender(int ancho, int alto, std::optional<std::uint64_t> memoria);

} // namespace lineaordenes
