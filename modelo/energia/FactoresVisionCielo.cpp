// Threads over the dome's directions; per-panel sums in fixed point, so that no order of adding
// changes a bit.
#include "modelo/energia/FactoresVisionCielo.h"

#include "modelo/geometria/Angulos.h"
#include "modelo/sombreado/RepartoEnHilos.h"
#include "modelo/sombreado/Sombreado.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace modelo {

namespace {

// Each term, (1 − f) · cos θ, lies in [0, 1]; with 2^42 units to 1 a sum over the largest dome
// (under 2^20 directions) stays below 2^62, and the sums are exact in any order.
constexpr double kUnidadesFijas = 4398046511104.0; // 2^42

std::uint64_t AFijo(double x) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(x * kUnidadesFijas + 0.5));
}

// Closer to a panel's plane than this the projection along the direction loses its digits; the
// cosine it would weigh is as small.
constexpr double kCosenoRasante = 1e-9;

struct SumasPanel {
    std::uint64_t cielo = 0;
    std::uint64_t banda = 0;
};

} // namespace

std::optional<VisionCielo> MediaPorArea(const CGeometriaSombreado& geometria,
                                        const std::vector<VisionCielo>& factores, int vertiente) {
    double area = 0.0, cielo = 0.0, banda = 0.0;
    for (int i = 0; i < geometria.NumPaneles() && i < static_cast<int>(factores.size()); ++i) {
        if (vertiente >= 0 && geometria.VertienteDe(i) != vertiente) {
            continue;
        }
        const double a = geometria.paneles[static_cast<std::size_t>(i)].Area();
        area += a;
        cielo += a * factores[static_cast<std::size_t>(i)].cielo;
        banda += a * factores[static_cast<std::size_t>(i)].bandaHorizonte;
    }
    if (!(area > 0.0)) {
        return std::nullopt;
    }
    return VisionCielo{cielo / area, banda / area};
}

FactoresVisionCielo CalcularFactoresVisionCielo(const CGeometriaSombreado& geometria,
                                                const PerfilHorizonte& horizonte,
                                                const OpcionesVisionCielo& opciones) {
    const DomoCielo domo = CrearDomoCielo(opciones.direcciones);
    const std::size_t n = geometria.paneles.size();
    FactoresVisionCielo r;
    r.direcciones = static_cast<int>(domo.direcciones.size());
    r.paneles.assign(n, VisionCielo{});

    // Only the cells the far horizon leaves open go to the shading. A cell the horizon cuts
    // counts by the part of its height span above it, seen along that part's middle, and a cell
    // the band's top cuts belongs to the band by the part of its span below it: a cell taken
    // whole or not at all would move the horizon, and the band's edge, to the nearest ring's
    // edge, a share of the sky as large as a ring's.
    const double zBanda = std::sin(GradosARadianes(kBandaHorizonteGrados));
    const auto EnBanda = [zBanda](const DireccionCielo& d, double desde) {
        return std::max(0.0, std::min(d.zAlto, zBanda) - desde) / (d.zAlto - d.zBajo);
    };
    // The direction at the cell's azimuth and the middle of the heights [z0, z1].
    const auto Hacia = [](const DireccionCielo& d, double z0, double z1) {
        const double z = 0.5 * (z0 + z1);
        const double r = std::sqrt(std::max(0.0, 1.0 - z * z));
        const double az = GradosARadianes(d.azimut);
        return Vector3{r * std::cos(az), r * std::sin(az), z};
    };
    struct Abierta {
        Vector3 s;
        double parte;      // of the cell's solid angle, open
        double parteBanda; // of it, open and in the band
        Vector3 sBanda;    // the middle of that part
    };
    std::vector<Abierta> abiertas;
    for (const DireccionCielo& d : domo.direcciones) {
        Abierta a{d.haciaCielo, 1.0, EnBanda(d, d.zBajo),
                  Hacia(d, d.zBajo, std::min(d.zAlto, zBanda))};
        if (!horizonte.Plano()) {
            const double zHorizonte = std::sin(GradosARadianes(horizonte.Elevacion(d.azimut)));
            const double desde = std::max(d.zBajo, zHorizonte);
            if (!(desde < d.zAlto)) {
                continue;
            }
            if (desde > d.zBajo) {
                a.parte = (d.zAlto - desde) / (d.zAlto - d.zBajo);
                a.parteBanda = EnBanda(d, desde);
                a.s = Hacia(d, desde, d.zAlto);
                a.sBanda = Hacia(d, desde, std::min(d.zAlto, zBanda));
            }
        }
        abiertas.push_back(a);
    }
    const std::size_t total = abiertas.size();
    const unsigned hilos = HilosPara(opciones.hilos, total);

    std::vector<Vector3> normales(n);
    for (std::size_t i = 0; i < n; ++i) {
        const PanelSombreado& p = geometria.paneles[i];
        normales[i] = p.Degenerado() ? Vector3{} : p.normal;
    }

    std::vector<std::vector<SumasPanel>> sumasHilo(hilos, std::vector<SumasPanel>(n));
    std::vector<CSombreado> motores(hilos);
    std::vector<std::vector<SombraPanel>> sombrasHilo(hilos);
    const std::size_t hechos =
        RepartirEnHilos(total, hilos, opciones.cancelar, {}, [&](unsigned hilo, std::size_t k) {
            CSombreado& sombreado = motores[hilo];
            std::vector<SombraPanel>& sombras = sombrasHilo[hilo];
            std::vector<SumasPanel>& sumas = sumasHilo[hilo];
            const Abierta& a = abiertas[k];
            const Vector3& s = a.s;
            sombreado.Calcular(geometria, s, sombras);
            for (std::size_t i = 0; i < n; ++i) {
                if (sombras[i].estado != EstadoPanel::Iluminado) {
                    continue; // behind the panel's plane
                }
                const Vector3& m = normales[i];
                const double coseno = m[0] * s[0] + m[1] * s[1] + m[2] * s[2];
                const double f = sombras[i].fraccion;
                if (!(coseno > kCosenoRasante) || !std::isfinite(f)) {
                    continue;
                }
                const double libre = 1.0 - std::clamp(f, 0.0, 1.0);
                sumas[i].cielo += AFijo(a.parte * libre * coseno);
                const Vector3& b = a.sBanda;
                if (const double cosenoBanda = m[0] * b[0] + m[1] * b[1] + m[2] * b[2];
                    a.parteBanda > 0.0 && cosenoBanda > 0.0) {
                    sumas[i].banda += AFijo(a.parteBanda * libre * cosenoBanda);
                }
            }
        });
    r.interrumpido = hechos < total;

    // The band unhidden, in front of each panel: the scene and the horizon play no part.
    std::vector<std::pair<Vector3, double>> banda;
    for (const DireccionCielo& d : domo.direcciones) {
        if (const double parte = EnBanda(d, d.zBajo); parte > 0.0) {
            banda.emplace_back(Hacia(d, d.zBajo, std::min(d.zAlto, zBanda)), parte);
        }
    }
    const double porDireccion = 2.0 / static_cast<double>(domo.direcciones.size());
    for (std::size_t i = 0; i < n; ++i) {
        std::uint64_t cielo = 0, bandaVista = 0;
        for (const std::vector<SumasPanel>& sumas : sumasHilo) {
            cielo += sumas[i].cielo;
            bandaVista += sumas[i].banda;
        }
        std::uint64_t bandaEntera = 0;
        for (const auto& [s, parte] : banda) {
            const Vector3& m = normales[i];
            const double coseno = m[0] * s[0] + m[1] * s[1] + m[2] * s[2];
            if (coseno > kCosenoRasante) {
                bandaEntera += AFijo(parte * coseno);
            }
        }
        VisionCielo& v = r.paneles[i];
        v.cielo = static_cast<double>(cielo) / kUnidadesFijas * porDireccion;
        v.bandaHorizonte =
            bandaEntera > 0
                ? std::min(1.0, static_cast<double>(bandaVista) / static_cast<double>(bandaEntera))
                : 1.0;
        if (geometria.paneles[i].Degenerado()) {
            v = {0.0, 1.0};
        }
    }
    return r;
}

} // namespace modelo
