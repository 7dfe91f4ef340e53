// The machine's cores and free memory, read from the kernel, and the estimates held to them.
#include "lineaordenes/RecursosEquipo.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

namespace lineaordenes {

namespace {

// A file of the kernel's, whole; empty if it cannot be read.
std::string LeerTexto(const char* ruta) {
    std::ifstream entrada(ruta);
    return {std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>()};
}

std::optional<std::uint64_t> Numero(std::string_view texto) {
    while (!texto.empty() && (texto.front() == ' ' || texto.front() == '\t')) {
        texto.remove_prefix(1);
    }
    std::uint64_t valor = 0;
    const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    if (error != std::errc() || fin == texto.data()) {
        return std::nullopt;
    }
    return valor;
}

// What the control group of this process may still take; none without a limit.
std::optional<std::uint64_t> LibreEnGrupo() {
    const std::string grupo = LeerTexto("/proc/self/cgroup");
    // cgroup v2: a line "0::/ruta".
    const std::size_t marca = grupo.find("0::");
    if (marca == std::string::npos) {
        return std::nullopt;
    }
    std::string ruta = grupo.substr(marca + 3);
    ruta = ruta.substr(0, ruta.find('\n'));
    const std::string base = "/sys/fs/cgroup" + (ruta == "/" ? std::string() : ruta);
    const std::optional<std::uint64_t> maximo = Numero(LeerTexto((base + "/memory.max").c_str()));
    const std::optional<std::uint64_t> usado =
        Numero(LeerTexto((base + "/memory.current").c_str()));
    if (!maximo || !usado) {
        return std::nullopt; // "max", or no memory controller here
    }
    return *maximo > *usado ? *maximo - *usado : 0;
}

// What an address-space limit (ulimit -v) still leaves this process; none without one.
std::optional<std::uint64_t> LibreEnLimite() {
    rlimit limite{};
    if (::getrlimit(RLIMIT_AS, &limite) != 0 || limite.rlim_cur == RLIM_INFINITY) {
        return std::nullopt;
    }
    // The first number of statm is the address space in use, in pages.
    const std::optional<std::uint64_t> paginas = Numero(LeerTexto("/proc/self/statm"));
    const long pagina = ::sysconf(_SC_PAGESIZE);
    const std::uint64_t usado =
        paginas && pagina > 0 ? *paginas * static_cast<std::uint64_t>(pagina) : 0;
    return limite.rlim_cur > usado ? limite.rlim_cur - usado : 0;
}

std::string Gigas(std::uint64_t bytes) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%.1f GB", static_cast<double>(bytes) / 1e9);
    return texto;
}

} // namespace

void IgnorarLimiteTamano() {
    std::signal(SIGXFSZ, SIG_IGN);
}

unsigned NucleosDisponibles() {
    cpu_set_t conjunto;
    CPU_ZERO(&conjunto);
    if (::sched_getaffinity(0, sizeof conjunto, &conjunto) == 0) {
        const int n = CPU_COUNT(&conjunto);
        if (n > 0) {
            return static_cast<unsigned>(n);
        }
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

std::optional<std::uint64_t> LeerMemoriaDisponible(std::string_view meminfo) {
    constexpr std::string_view kCampo = "MemAvailable:";
    for (std::size_t inicio = 0; inicio < meminfo.size();) {
        std::size_t fin = meminfo.find('\n', inicio);
        if (fin == std::string_view::npos) {
            fin = meminfo.size();
        }
        const std::string_view linea = meminfo.substr(inicio, fin - inicio);
        if (linea.starts_with(kCampo)) {
            const std::optional<std::uint64_t> kb = Numero(linea.substr(kCampo.size()));
            if (!kb) {
                return std::nullopt;
            }
            return *kb * 1024; // the kernel writes kB and means KiB
        }
        inicio = fin + 1;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> MemoriaDisponible() {
    std::optional<std::uint64_t> libre = LeerMemoriaDisponible(LeerTexto("/proc/meminfo"));
    for (const std::optional<std::uint64_t> otro : {LibreEnGrupo(), LibreEnLimite()}) {
        if (otro) {
            libre = libre ? std::min(*libre, *otro) : *otro;
        }
    }
    return libre;
}

std::uint64_t BytesPorHiloSombras(std::size_t paneles) {
    // Measured about 170 bytes a panel on a roof of a million; with room above that, and the
    // engine's own space of a small roof.
    constexpr std::uint64_t kPorPanel = 256;
    constexpr std::uint64_t kFijo = 8u << 20;
    return kFijo + kPorPanel * paneles;
}

HilosElegidos ElegirHilos(unsigned pedidos, unsigned nucleos, std::optional<std::uint64_t> memoria,
                          std::uint64_t bytesPorHilo) {
    nucleos = std::max(nucleos, 1u);
    HilosElegidos r;
    r.hilos = pedidos == 0 ? nucleos : std::min(pedidos, nucleos);
    std::string motivo;
    if (pedidos > nucleos) {
        motivo = "el equipo tiene " + std::to_string(nucleos) + " núcleos disponibles";
    }
    if (memoria && bytesPorHilo > 0) {
        // Three quarters of what is free: the scenario, the results and the rest of the
        // system need theirs.
        const std::uint64_t caben = std::max<std::uint64_t>(1, *memoria / 4 * 3 / bytesPorHilo);
        if (caben < r.hilos) {
            r.hilos = static_cast<unsigned>(caben);
            motivo = "la memoria disponible (" + Gigas(*memoria) + ") da para " +
                     std::to_string(caben) + " a unos " + Gigas(bytesPorHilo) + " cada uno";
        }
    }
    if (!motivo.empty()) {
        r.aviso = "Aviso: se calcula con " + std::to_string(r.hilos) +
                  (r.hilos == 1 ? " hilo" : " hilos");
        if (pedidos != 0) {
            r.aviso += " en lugar de " + std::to_string(pedidos);
        }
        r.aviso += ": " + motivo + ". El resultado es el mismo.";
    }
    return r;
}

std::uint64_t BytesRender(int ancho, int alto) {
    // Colour and depth on the canvas (4 + 4), the renderer's own frame with smooth edges (4 + 4
    // where filtered; samples live in the GL's own memory), the colour read back (4), the PNG of
    // it (at most about as much, and its buffer growing), less what is freed before the PNG is
    // made; and the renderer's own space.
    constexpr std::uint64_t kPorPixel = 24;
    constexpr std::uint64_t kFijo = 160u << 20;
    return kFijo + kPorPixel * static_cast<std::uint64_t>(std::max(ancho, 0)) *
                       static_cast<std::uint64_t>(std::max(alto, 0));
}

std::string ComprobarMemoriaRender(int ancho, int alto, std::optional<std::uint64_t> memoria) {
    const std::uint64_t necesita = BytesRender(ancho, alto);
    if (!memoria || necesita <= *memoria) {
        return {};
    }
    return "una imagen de " + std::to_string(ancho) + "x" + std::to_string(alto) +
           " necesita unos " + Gigas(necesita) + " de memoria y el equipo tiene " +
           Gigas(*memoria) + " disponibles: pida un --tamano menor.";
}

} // namespace lineaordenes
