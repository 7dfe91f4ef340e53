// Threads over the instants; per-panel sums in fixed point so that no order of adding changes a
// bit, per-instant totals reduced in time order, as the beam-only loss does.
#include "modelo/energia/IrradiacionPeriodo.h"

#include "modelo/energia/IrradianciaPlano.h"
#include "modelo/geometria/Angulos.h"
#include "modelo/sombreado/RepartoEnHilos.h"
#include "modelo/sombreado/Sombreado.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

// The panels of a slope lie in one plane: what the sky gives a plane, unshaded, is found once
// per instant for each plane, and a panel adds only its own shaded fraction, its sky view factor
// and its horizon band, the last two fixed over the period. Normals that differ by less than
// this are one plane; the light of the plane is then taken at its first panel's normal.
constexpr double kMismoPlano = 1e-9;

// Per plane, summed over the instants in fixed point: the unshaded beam (with the
// circumsolar), diffuse and reflected, and the two factors of the shaded diffuse, the isotropic
// radiance with its IAM (× the panel's view factor) and the horizon part (× its band).
enum SumaPlano { kSinDirecta, kSinDifusa, kReflejada, kRadiancia, kHorizonte, kSumasPlano };

struct PlanoPaneles {
    Vector3 normal;
    IamDifusas iam;
    double area = 0.0;      // of its panels
    double areaCielo = 0.0; // Σ area × view factor
    double areaBanda = 0.0; // Σ area × horizon band
};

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

    // The planes and what each panel brings, found before the threads: the tilt's integrals
    // once per plane.
    TablaIam tablaIam(opciones.iam);
    std::vector<PlanoPaneles> planos;
    constexpr std::size_t kSinPlano = static_cast<std::size_t>(-1);
    std::vector<std::size_t> planoDe(n, kSinPlano);
    std::vector<double> areas(n, 0.0);
    r.vision.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const PanelSombreado& p = geometria.paneles[i];
        const double cosBeta = std::clamp(p.normal[2], -1.0, 1.0);
        r.vision[i] =
            r.visionAbierta ? VisionCielo{(1.0 + cosBeta) / 2.0, 1.0} : opciones.vision[i];
        if (p.Degenerado()) {
            continue;
        }
        const auto mismo = std::find_if(planos.begin(), planos.end(), [&](const PlanoPaneles& q) {
            return std::abs(q.normal[0] - p.normal[0]) <= kMismoPlano &&
                   std::abs(q.normal[1] - p.normal[1]) <= kMismoPlano &&
                   std::abs(q.normal[2] - p.normal[2]) <= kMismoPlano;
        });
        const auto j = static_cast<std::size_t>(mismo - planos.begin());
        if (j == planos.size()) {
            PlanoPaneles nuevo;
            nuevo.normal = p.normal;
            nuevo.iam = tablaIam.Difusas(RadianesAGrados(std::acos(cosBeta)));
            planos.push_back(nuevo);
        }
        planoDe[i] = j;
        areas[i] = p.Area();
        planos[j].area += areas[i];
        planos[j].areaCielo += areas[i] * r.vision[i].cielo;
        planos[j].areaBanda += areas[i] * r.vision[i].bandaHorizonte;
    }
    const std::size_t np = planos.size();

    std::vector<std::size_t> conLuz;
    for (std::size_t k = 0; k < muestras.size(); ++k) {
        if (HayLuz(muestras[k])) {
            conLuz.push_back(k);
        }
    }
    r.instantesConLuz = conLuz.size();
    const std::size_t total = conLuz.size();

    const OpcionesPerdidas& calculo = opciones.calculo;
    const unsigned hilos = HilosPara(calculo.hilos, total);

    // Per thread: each panel's shaded beam, and each plane's sums.
    struct SumasHilo {
        std::vector<std::int64_t> directaPanel;
        std::vector<std::array<std::int64_t, kSumasPlano>> plano;
    };
    std::vector<SumasHilo> sumasHilo(hilos);
    for (SumasHilo& h : sumasHilo) {
        h.directaPanel.assign(n, 0);
        h.plano.assign(np, {});
    }
    std::vector<BalanceIrradiacion> porInstante(total); // W of all panels, one per instant

    // Each thread its own engine, buffers and sums.
    struct Motor {
        CSombreado sombreado;
        std::vector<SombraPanel> sombras;
        std::vector<IrradianciaPlano> luzPlano;
        std::vector<double> areaIluminada;
    };
    std::vector<Motor> motores(hilos);
    for (Motor& m : motores) {
        m.luzPlano.resize(np);
        m.areaIluminada.resize(np);
    }
    const std::size_t hechos = RepartirEnHilos(
        total, hilos, calculo.cancelar, calculo.progreso, [&](unsigned hilo, std::size_t k) {
            SumasHilo& sumas = sumasHilo[hilo];
            CSombreado& sombreado = motores[hilo].sombreado;
            std::vector<SombraPanel>& sombras = motores[hilo].sombras;
            std::vector<IrradianciaPlano>& luzPlano = motores[hilo].luzPlano;
            std::vector<double>& areaIluminada = motores[hilo].areaIluminada;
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
            // Each plane unshaded, and with the far horizon alone: a view factor of 1 gives
            // the isotropic radiance with its IAM, a band of 1 the whole horizon part.
            bool algunHaz = false;
            for (std::size_t j = 0; j < np; ++j) {
                PanelPlano plano;
                plano.normal = planos[j].normal;
                plano.iamDifusas = planos[j].iam;
                plano.vision = {1.0, 1.0};
                luzPlano[j] =
                    CalcularIrradianciaPlano(transposicion, opciones.iam, cielo, s, plano);
                const PartesPlano& sin = luzPlano[j].sinSombra;
                const PartesPlano& con = luzPlano[j].conSombra;
                std::array<std::int64_t, kSumasPlano>& t = sumas.plano[j];
                t[kSinDirecta] += AFijo(sin.haz + sin.circunsolar);
                t[kSinDifusa] += AFijo(sin.isotropica + sin.horizonte);
                t[kReflejada] += AFijo(sin.reflejada);
                t[kRadiancia] += AFijo(con.isotropica);
                t[kHorizonte] += AFijo(con.horizonte);
                algunHaz = algunHaz || con.haz + con.circunsolar > 0.0;
                areaIluminada[j] = 0.0;
            }
            // Behind the far horizon, or with neither beam nor circumsolar on any plane, there
            // is nothing for the engine to shade.
            if (algunHaz) {
                sombreado.Calcular(geometria, s, sombras);
                for (std::size_t i = 0; i < n; ++i) {
                    if (planoDe[i] == kSinPlano) {
                        continue;
                    }
                    const PartesPlano& con = luzPlano[planoDe[i]].conSombra;
                    const double directa = con.haz + con.circunsolar;
                    if (directa > 0.0) {
                        const double luz = 1.0 - std::clamp(sombras[i].fraccion, 0.0, 1.0);
                        sumas.directaPanel[i] += AFijo(directa * luz);
                        areaIluminada[planoDe[i]] += areas[i] * luz;
                    }
                }
            }
            BalanceIrradiacion instante;
            for (std::size_t j = 0; j < np; ++j) {
                const PartesPlano& sin = luzPlano[j].sinSombra;
                const PartesPlano& con = luzPlano[j].conSombra;
                const double a = planos[j].area;
                instante.sinSombra += {a * (sin.haz + sin.circunsolar),
                                       a * (sin.isotropica + sin.horizonte), a * sin.reflejada};
                instante.conSombra +=
                    {(con.haz + con.circunsolar) * areaIluminada[j],
                     con.isotropica * planos[j].areaCielo + con.horizonte * planos[j].areaBanda,
                     a * con.reflejada};
            }
            porInstante[k] = instante;
        });
    r.interrumpido = hechos < total;

    // W/m² summed over the instants to kWh/m²: each stands for its hours.
    const double aKwh = opciones.horasPorInstante / 1000.0;
    const auto valor = [&](std::int64_t fijo) {
        return static_cast<double>(fijo) / kUnidadesFijas * kEscalaFija * aKwh;
    };
    std::vector<std::array<double, kSumasPlano>> porPlano(np);
    for (std::size_t j = 0; j < np; ++j) {
        std::array<std::int64_t, kSumasPlano> t{};
        for (const SumasHilo& h : sumasHilo) {
            for (std::size_t c = 0; c < t.size(); ++c) {
                t[c] += h.plano[j][c];
            }
        }
        for (std::size_t c = 0; c < t.size(); ++c) {
            porPlano[j][c] = valor(t[c]);
        }
    }
    std::array<double, 2> areaVertiente{};
    for (std::size_t i = 0; i < n; ++i) {
        if (planoDe[i] == kSinPlano) {
            continue;
        }
        std::int64_t directa = 0;
        for (const SumasHilo& h : sumasHilo) {
            directa += h.directaPanel[i];
        }
        const std::array<double, kSumasPlano>& q = porPlano[planoDe[i]];
        IrradiacionSuperficie& p = r.paneles[i];
        p.kwhM2.sinSombra = {q[kSinDirecta], q[kSinDifusa], q[kReflejada]};
        p.kwhM2.conSombra = {valor(directa),
                             q[kRadiancia] * r.vision[i].cielo +
                                 q[kHorizonte] * r.vision[i].bandaHorizonte,
                             q[kReflejada]};
        p.kwh = Escalado(p.kwhM2, areas[i]);
        const auto v = static_cast<std::size_t>(geometria.VertienteDe(static_cast<int>(i)));
        r.vertientes[v].kwh += p.kwh;
        areaVertiente[v] += areas[i];
    }
    for (std::size_t v = 0; v < 2; ++v) {
        if (areaVertiente[v] > 0.0) {
            r.vertientes[v].kwhM2 = Escalado(r.vertientes[v].kwh, 1.0 / areaVertiente[v]);
        }
        r.total.kwh += r.vertientes[v].kwh;
    }
    if (areaVertiente[0] + areaVertiente[1] > 0.0) {
        r.total.kwhM2 = Escalado(r.total.kwh, 1.0 / (areaVertiente[0] + areaVertiente[1]));
    }
    for (std::size_t k = 0; k < total; ++k) {
        const int mes = std::clamp(muestras[conLuz[k]].mes, 1, kMesesTabla);
        r.meses[static_cast<std::size_t>(mes - 1)] += Escalado(porInstante[k], aKwh);
    }
    return r;
}

} // namespace modelo
