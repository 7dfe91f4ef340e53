// Shading loss over a period: beam-weighted shaded fraction per panel, per slope, in total and
// by month and hour, computed on several threads with the same result for any number of them.
#pragma once

#include "modelo/entorno/PerfilHorizonte.h"
#include "modelo/sol/PeriodoSimulacion.h"
#include "modelo/sombreado/GeometriaSombreado.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace modelo {

// Σ f·w and Σ w over the instants, with w = area × max(0, cos incidence) × DNI (the sample's
// own, else the clear sky's), in watts summed over the instants.
struct BalanceSombra {
    double sombreada = 0.0;
    double disponible = 0.0;

    // L = Σ f·w / Σ w; nothing when no direct light ever reaches the panel.
    std::optional<double> Perdida() const {
        return disponible > 0.0 ? std::optional<double>(sombreada / disponible) : std::nullopt;
    }
    BalanceSombra& operator+=(const BalanceSombra& b) {
        sombreada += b.sombreada;
        disponible += b.disponible;
        return *this;
    }
};

inline constexpr int kMesesTabla = 12;
inline constexpr int kHorasTabla = 24;

struct PerdidasSombra {
    std::vector<BalanceSombra> paneles;      // in the geometry's order: right slope, then left
    std::array<BalanceSombra, 2> vertientes; // right, left
    BalanceSombra total;
    // All panels together by month (1 to 12 at 0 to 11) and hour bin (the floor of the hour).
    std::array<std::array<BalanceSombra, kHorasTabla>, kMesesTabla> tabla;
    std::size_t instantes = 0; // of the period
    // With the sun above the horizon (the ground's and the far one's): the ones computed.
    std::size_t instantesConSol = 0;
    bool interrumpido = false; // stopped by the flag: the sums are partial
};

struct OpcionesPerdidas {
    unsigned hilos = 0; // 0: as many as the hardware runs at once
    // The far horizon: a sun behind it gives no beam, as one below the ground. None: flat.
    const PerfilHorizonte* horizonte = nullptr;
    // Checked between sun positions; once true the computation stops and says so.
    const std::atomic<bool>* cancelar = nullptr;
    // Called on the calling thread with the instants done and the instants to do (those with the
    // sun up): once for each tenth of them reached (with the count at that tenth, so at least
    // ten calls for ten instants or more), every tenth of a second between, and at the end.
    // The counts never go down.
    std::function<void(std::size_t hechos, std::size_t total)> progreso;
};

PerdidasSombra CalcularPerdidasSombra(const CGeometriaSombreado& geometria,
                                      const std::vector<MuestraSolar>& muestras,
                                      const OpcionesPerdidas& opciones = {});

} // namespace modelo
