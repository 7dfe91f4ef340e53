// Threads over the sun positions; per-panel sums in fixed point so that no order of adding
// changes a bit, per-instant totals reduced in time order.
#include "modelo/sombreado/PerdidasSombra.h"

#include "modelo/sol/CieloDespejado.h"
#include "modelo/sombreado/RepartoEnHilos.h"
#include "modelo/sombreado/Sombreado.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace modelo {

namespace {

// Per panel and instant the weight without the panel's area and the solar constant,
// cos incidence × DNI / 1353, lies in [0, 1]; so does its product with the fraction. With
// 2^43 units to 1, a sum over a leap year at one-minute steps (under 2^20 instants) stays
// below 2^63, and each term is rounded by less than 6·10^-14: integer sums are exact and the
// same in any order. A weather file's DNI (up to 1500 W/m², under 1.11) comes hourly, 8784
// instants at most: far below too.
constexpr double kUnidadesFijas = 8796093022208.0; // 2^43

// Rounds half away from zero, as llround does for x ≥ 0, without its call: x · 2^43 + 0.5 stays
// below 2^52, so the sum is exact and the cast truncates it; through a signed integer, which
// the processor converts to in one instruction.
std::uint64_t AFijo(double x) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(x * kUnidadesFijas + 0.5));
}

struct SumasPanel {
    std::uint64_t sombreada = 0;
    std::uint64_t disponible = 0;
};

// What the sums need of a panel, packed: read once per panel and instant, the whole panel
// record would not stay in the cache of a large hall.
struct PesoPanel {
    Vector3 normal; // (0, 0, 0) for a panel without area, which so weighs nothing
    double escala;  // area × solar constant
};

} // namespace

PerdidasSombra CalcularPerdidasSombra(const CGeometriaSombreado& geometria,
                                      const std::vector<MuestraSolar>& muestras,
                                      const OpcionesPerdidas& opciones) {
    PerdidasSombra r;
    const std::size_t n = geometria.paneles.size();
    r.paneles.resize(n);
    r.instantes = muestras.size();

    std::vector<std::size_t> conSol;
    for (std::size_t k = 0; k < muestras.size(); ++k) {
        const PosicionSolar& sol = muestras[k].sol;
        if (sol.elevacion > 0.0 &&
            !(opciones.horizonte &&
              TrasHorizonte(*opciones.horizonte, sol.azimut, sol.elevacion))) {
            conSol.push_back(k);
        }
    }
    r.instantesConSol = conSol.size();
    const std::size_t total = conSol.size();

    const unsigned hilos = HilosPara(opciones.hilos, total);
    std::vector<std::vector<SumasPanel>> sumasHilo(hilos, std::vector<SumasPanel>(n));
    std::vector<BalanceSombra> porInstante(total); // all panels together, one per instant

    std::vector<PesoPanel> pesos(n);
    for (std::size_t i = 0; i < n; ++i) {
        const PanelSombreado& p = geometria.paneles[i];
        pesos[i] = {p.Degenerado() ? Vector3{} : p.normal, p.Area() * kConstanteSolarMeinel};
    }

    // Each thread its own engine and its own sums.
    std::vector<CSombreado> motores(hilos);
    std::vector<std::vector<SombraPanel>> sombrasHilo(hilos);
    const std::size_t hechos = RepartirEnHilos(
        total, hilos, opciones.cancelar, opciones.progreso, [&](unsigned hilo, std::size_t k) {
            CSombreado& sombreado = motores[hilo];
            std::vector<SombraPanel>& sombras = sombrasHilo[hilo];
            std::vector<SumasPanel>& sumas = sumasHilo[hilo];
            const MuestraSolar& muestra = muestras[conSol[k]];
            const PosicionSolar& sol = muestra.sol;
            const Vector3 s = DireccionHaciaSol(sol.azimut, sol.elevacion);
            const double dniRelativa =
                muestra.dni.value_or(IrradianciaDirectaMeinel(sol.elevacion)) /
                kConstanteSolarMeinel;
            sombreado.Calcular(geometria, s, sombras);
            BalanceSombra instante;
            for (std::size_t i = 0; i < n; ++i) {
                if (sombras[i].estado != EstadoPanel::Iluminado) {
                    continue; // no direct light on its front: no weight
                }
                const PesoPanel& p = pesos[i];
                const double coseno = p.normal[0] * s[0] + p.normal[1] * s[1] + p.normal[2] * s[2];
                const double peso = coseno * dniRelativa;
                const double sombreada = sombras[i].fraccion * peso;
                sumas[i].sombreada += AFijo(sombreada);
                sumas[i].disponible += AFijo(peso);
                instante.sombreada += p.escala * sombreada;
                instante.disponible += p.escala * peso;
            }
            porInstante[k] = instante;
        });
    r.interrumpido = hechos < total;

    for (std::size_t i = 0; i < n; ++i) {
        std::uint64_t sombreada = 0, disponible = 0;
        for (const std::vector<SumasPanel>& sumas : sumasHilo) {
            sombreada += sumas[i].sombreada;
            disponible += sumas[i].disponible;
        }
        const double escala = geometria.paneles[i].Area() * kConstanteSolarMeinel / kUnidadesFijas;
        r.paneles[i] = {static_cast<double>(sombreada) * escala,
                        static_cast<double>(disponible) * escala};
        r.vertientes[static_cast<std::size_t>(geometria.VertienteDe(static_cast<int>(i)))] +=
            r.paneles[i];
    }
    r.total = r.vertientes[0];
    r.total += r.vertientes[1];

    for (std::size_t k = 0; k < total; ++k) {
        const MuestraSolar& m = muestras[conSol[k]];
        const int hora = std::clamp(static_cast<int>(std::floor(m.hora)), 0, kHorasTabla - 1);
        r.tabla[static_cast<std::size_t>(std::clamp(m.mes, 1, kMesesTabla) - 1)]
               [static_cast<std::size_t>(hora)] += porInstante[k];
    }
    return r;
}

} // namespace modelo
