// Threads over the instants; per-panel sums in fixed point so that no order of adding changes a
// bit, per-instant totals reduced in time order, as the beam-only loss does.
#include "modelo/energia/IrradiacionPeriodo.h"

#include "modelo/energia/IrradianciaPlano.h"
#include "modelo/geometria/Angulos.h"
#include "modelo/sombreado/Sombreado.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace modelo {

PartesIrradiacion BalanceIrradiacion::PerdidaSobreTotal() const {
    const double total = sinSombra.Total();
    const PartesIrradiacion p = Perdida();
    if (!(total > 0.0)) {
        return {};
    }
    return {p.directa / total, p.difusa / total, p.reflejada / total};
}

PartesIrradiacion BalanceIrradiacion::PerdidaRelativa() const {
    const PartesIrradiacion p = Perdida();
    const auto parte = [](double perdida, double sin) { return sin > 0.0 ? perdida / sin : 0.0; };
    return {parte(p.directa, sinSombra.directa), parte(p.difusa, sinSombra.difusa),
            parte(p.reflejada, sinSombra.reflejada)};
}

double BalanceIrradiacion::PerdidaRelativaTotal() const {
    const double total = sinSombra.Total();
    return total > 0.0 ? Perdida().Total() / total : 0.0;
}

std::string ErrorDeOpcionesIrradiacion(const OpcionesIrradiacion& opciones) {
    if (std::string e = ErrorDeIam(opciones.iam); !e.empty()) {
        return e;
    }
    if (!(opciones.horasPorInstante > 0.0) || !(opciones.horasPorInstante <= 24.0)) {
        return "Las horas de cada instante deben estar entre 0 (sin llegar) y 24.";
    }
    return {};
}

namespace {

// A term of W/m² over 1500 lies in [−1, 2] (the horizon's negative part is small); with 2^40
// units to 1 a leap year at one-minute steps (under 2^20 instants) stays far below 2^63, and
// each term is rounded by less than 5·10^-13 of 1500 W/m².
constexpr double kEscalaFija = 1500.0;
constexpr double kUnidadesFijas = 1099511627776.0; // 2^40

std::int64_t AFijo(double wm2) {
    return std::llround(wm2 / kEscalaFija * kUnidadesFijas);
}

std::size_t DecimasSinFin(std::size_t hechos, std::size_t total) {
    return total == 0 ? 0 : std::min<std::size_t>(10 * hechos / total, 9);
}
std::size_t PrimeroDeDecima(std::size_t decima, std::size_t total) {
    return (decima * total + 9) / 10;
}

// Per panel: the unshaded beam, diffuse and reflected, and the shaded beam and diffuse (the
// reflected is not shaded).
struct SumasPanel {
    std::array<std::int64_t, 5> s{};
};

struct DatosPanel {
    PanelPlano plano;
    double area = 0.0; // 0 for a panel without area, which so weighs nothing
};

PartesIrradiacion PartesSin(const IrradianciaPlano& i) {
    const PartesPlano& s = i.sinSombra;
    return {s.haz + s.circunsolar, s.isotropica + s.horizonte, s.reflejada};
}
PartesIrradiacion PartesCon(const IrradianciaPlano& i) {
    const PartesPlano& c = i.conSombra;
    return {c.haz + c.circunsolar, c.isotropica + c.horizonte, c.reflejada};
}

BalanceIrradiacion Escalado(const BalanceIrradiacion& b, double factor) {
    BalanceIrradiacion r;
    r.sinSombra = {b.sinSombra.directa * factor, b.sinSombra.difusa * factor,
                   b.sinSombra.reflejada * factor};
    r.conSombra = {b.conSombra.directa * factor, b.conSombra.difusa * factor,
                   b.conSombra.reflejada * factor};
    return r;
}

bool HayLuz(const MuestraEnergia& m) {
    return SolSobreHorizonte(m.sol.elevacion) || m.dhi > 0.0 || m.ghi > 0.0;
}

} // namespace

IrradiacionPeriodo CalcularIrradiacionPeriodo(const CGeometriaSombreado& geometria,
                                              const std::vector<MuestraEnergia>& muestras,
                                              const OpcionesIrradiacion& opciones) {
    IrradiacionPeriodo r;
    const std::size_t n = geometria.paneles.size();
    r.paneles.resize(n);
    r.instantes = muestras.size();
    r.visionAbierta = opciones.vision.size() != n || n == 0;

    // What each panel brings, found before the threads: the tilt's integrals once per tilt.
    TablaIam tablaIam(opciones.iam);
    std::vector<DatosPanel> datos(n);
    r.vision.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const PanelSombreado& p = geometria.paneles[i];
        DatosPanel& d = datos[i];
        if (p.Degenerado()) {
            continue;
        }
        d.area = p.Area();
        d.plano.normal = p.normal;
        const double cosBeta = std::clamp(p.normal[2], -1.0, 1.0);
        const double inclinacion = RadianesAGrados(std::acos(cosBeta));
        d.plano.iamDifusas = tablaIam.Difusas(inclinacion);
        d.plano.vision =
            r.visionAbierta ? VisionCielo{(1.0 + cosBeta) / 2.0, 1.0} : opciones.vision[i];
        r.vision[i] = d.plano.vision;
    }

    std::vector<std::size_t> conLuz;
    for (std::size_t k = 0; k < muestras.size(); ++k) {
        if (HayLuz(muestras[k])) {
            conLuz.push_back(k);
        }
    }
    r.instantesConLuz = conLuz.size();
    const std::size_t total = conLuz.size();

    const OpcionesPerdidas& calculo = opciones.calculo;
    unsigned hilos = calculo.hilos != 0 ? calculo.hilos : std::thread::hardware_concurrency();
    hilos =
        static_cast<unsigned>(std::clamp<std::size_t>(hilos, 1, std::max<std::size_t>(total, 1)));

    std::vector<std::vector<SumasPanel>> sumasHilo(hilos, std::vector<SumasPanel>(n));
    std::vector<BalanceIrradiacion> porInstante(total); // W of all panels, one per instant
    std::atomic<std::size_t> siguiente{0};
    std::atomic<std::size_t> hechos{0};
    std::mutex mutex;
    std::condition_variable terminado;
    unsigned activos = hilos;

    const auto trabajar = [&](std::vector<SumasPanel>& sumas) {
        CSombreado sombreado;
        std::vector<SombraPanel> sombras;
        for (;;) {
            if (calculo.cancelar && calculo.cancelar->load(std::memory_order_relaxed)) {
                break;
            }
            const std::size_t k = siguiente.fetch_add(1);
            if (k >= total) {
                break;
            }
            const MuestraEnergia& m = muestras[conLuz[k]];
            CieloInstante cielo;
            cielo.sol = m.sol;
            cielo.dni = m.dni;
            cielo.dhi = m.dhi;
            cielo.ghi = m.ghi;
            cielo.extraterrestre = m.extraterrestre;
            cielo.albedo = opciones.albedo.DelMes(m.mes);
            cielo.elevacionHorizonte = opciones.horizonte.Elevacion(m.sol.azimut);
            const Vector3 s = DireccionHaciaSol(m.sol.azimut, m.sol.elevacion);
            const bool solArriba = SolSobreHorizonte(m.sol.elevacion);
            const CieloTransposicion transposicion =
                solArriba ? PrepararCielo(opciones.transposicion, m.dni, m.dhi,
                                          90.0 - m.sol.elevacion, m.extraterrestre)
                          : CieloTransposicion{};
            // Behind the far horizon the beam and the circumsolar are gone whatever the scene
            // does, and without either there is nothing for the engine to shade.
            const bool conHaz = solArriba && m.sol.elevacion > cielo.elevacionHorizonte &&
                                (m.dni > 0.0 || transposicion.f1 > 0.0);
            if (conHaz) {
                sombreado.Calcular(geometria, s, sombras);
            }
            BalanceIrradiacion instante;
            for (std::size_t i = 0; i < n; ++i) {
                const DatosPanel& d = datos[i];
                if (d.area == 0.0) {
                    continue;
                }
                PanelPlano plano = d.plano;
                plano.fraccionSombreada = conHaz ? sombras[i].fraccion : 1.0;
                const IrradianciaPlano e =
                    CalcularIrradianciaPlano(transposicion, opciones.iam, cielo, s, plano);
                const PartesIrradiacion sin = PartesSin(e);
                const PartesIrradiacion con = PartesCon(e);
                std::array<std::int64_t, 5>& t = sumas[i].s;
                t[0] += AFijo(sin.directa);
                t[1] += AFijo(sin.difusa);
                t[2] += AFijo(sin.reflejada);
                t[3] += AFijo(con.directa);
                t[4] += AFijo(con.difusa);
                instante.sinSombra.directa += d.area * sin.directa;
                instante.sinSombra.difusa += d.area * sin.difusa;
                instante.sinSombra.reflejada += d.area * sin.reflejada;
                instante.conSombra.directa += d.area * con.directa;
                instante.conSombra.difusa += d.area * con.difusa;
                instante.conSombra.reflejada += d.area * con.reflejada;
            }
            porInstante[k] = instante;
            const std::size_t ahora = hechos.fetch_add(1, std::memory_order_relaxed) + 1;
            if (DecimasSinFin(ahora, total) != DecimasSinFin(ahora - 1, total)) {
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
            trabajadores.emplace_back(trabajar, std::ref(sumasHilo[h]));
        }
        std::size_t decimas = 0;
        const auto informarDecimas = [&](std::size_t vistos) {
            while (decimas < DecimasSinFin(vistos, total)) {
                ++decimas;
                if (calculo.progreso) {
                    calculo.progreso(PrimeroDeDecima(decimas, total), total);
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
            } else if (calculo.progreso) {
                calculo.progreso(vistos, total);
            }
            cerrojo.lock();
        }
        cerrojo.unlock();
        informarDecimas(hechos.load());
    }
    if (calculo.progreso) {
        calculo.progreso(hechos.load(), total);
    }
    r.interrumpido = hechos.load() < total;

    // W/m² summed over the instants to kWh/m²: each stands for its hours.
    const double aKwh = opciones.horasPorInstante / 1000.0;
    std::array<double, 2> areas{};
    for (std::size_t i = 0; i < n; ++i) {
        if (datos[i].area == 0.0) {
            continue;
        }
        std::array<std::int64_t, 5> t{};
        for (const std::vector<SumasPanel>& sumas : sumasHilo) {
            for (std::size_t j = 0; j < t.size(); ++j) {
                t[j] += sumas[i].s[j];
            }
        }
        const auto valor = [&](std::int64_t fijo) {
            return static_cast<double>(fijo) / kUnidadesFijas * kEscalaFija * aKwh;
        };
        IrradiacionSuperficie& p = r.paneles[i];
        p.kwhM2.sinSombra = {valor(t[0]), valor(t[1]), valor(t[2])};
        p.kwhM2.conSombra = {valor(t[3]), valor(t[4]), valor(t[2])};
        p.kwh = Escalado(p.kwhM2, datos[i].area);
        const auto v = static_cast<std::size_t>(geometria.VertienteDe(static_cast<int>(i)));
        r.vertientes[v].kwh += p.kwh;
        areas[v] += datos[i].area;
    }
    for (std::size_t v = 0; v < 2; ++v) {
        if (areas[v] > 0.0) {
            r.vertientes[v].kwhM2 = Escalado(r.vertientes[v].kwh, 1.0 / areas[v]);
        }
        r.total.kwh += r.vertientes[v].kwh;
    }
    if (areas[0] + areas[1] > 0.0) {
        r.total.kwhM2 = Escalado(r.total.kwh, 1.0 / (areas[0] + areas[1]));
    }
    for (std::size_t k = 0; k < total; ++k) {
        const int mes = std::clamp(muestras[conLuz[k]].mes, 1, kMesesTabla);
        r.meses[static_cast<std::size_t>(mes - 1)] += Escalado(porInstante[k], aKwh);
    }
    return r;
}

} // namespace modelo
