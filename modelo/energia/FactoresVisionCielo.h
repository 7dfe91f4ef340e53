// The sky view factors of every panel of a scene, from the exact shading over a sky dome.
#pragma once

#include "modelo/energia/DomoCielo.h"
#include "modelo/energia/VisionCielo.h"
#include "modelo/entorno/PerfilHorizonte.h"
#include "modelo/sombreado/GeometriaSombreado.h"

#include <atomic>
#include <optional>
#include <vector>

namespace modelo {

struct OpcionesVisionCielo {
    int direcciones = kDireccionesCieloPorDefecto; // of the dome, as CrearDomoCielo takes them
    unsigned hilos = 0;                            // 0: as many as the hardware runs at once
    // Checked between directions; once true the computation stops and says so.
    const std::atomic<bool>* cancelar = nullptr;
};

struct FactoresVisionCielo {
    std::vector<VisionCielo> paneles; // in the geometry's order
    int direcciones = 0;              // of the dome used
    bool interrumpido = false;        // stopped by the flag: the factors are partial
};

// Each direction d of the dome is taken as a sun: the exact shaded fraction f of a panel is
// the part of it from which the rest of the scene hides d. A direction below the far
// horizon is hidden from every panel, and a direction behind a panel's plane is not in front
// of it. With θ the angle between d and the panel's normal and N the dome's directions:
//   cielo = (2/N) · Σ over d in front of the panel and above the horizon of (1 − f) · cos θ,
// the panel's area-averaged view factor to the sky, (1 + cos β)/2 for a lone panel of tilt β;
//   bandaHorizonte = Σ over the band's d in front, above the horizon, of (1 − f) · cos θ
//                    / Σ over the band's d in front of cos θ,
// 1 where the band has nothing in front of the panel. A panel without area gets cielo 0 and
// bandaHorizonte 1. Directions within 1e-9 of a panel's plane, which weigh nothing, and a
// fraction that is not a number count as hidden. The same factors for any number of threads.
FactoresVisionCielo CalcularFactoresVisionCielo(const CGeometriaSombreado& geometria,
                                                const PerfilHorizonte& horizonte,
                                                const OpcionesVisionCielo& opciones = {});

// The area-weighted mean of the factors over the panels of one slope (0 right, 1 left), or of
// both with -1; nothing where there is no panel area.
std::optional<VisionCielo> MediaPorArea(const CGeometriaSombreado& geometria,
                                        const std::vector<VisionCielo>& factores, int vertiente);

} // namespace modelo
