// De Soto's five-parameter fit of a module's datasheet, and the equation solved for V.
#include "modelo/electrico/DiodoSimple.h"

#include <array>
#include <cmath>
#include <limits>

namespace modelo {

namespace {

constexpr double kBoltzmann_eV = 8.617333262e-5; // eV/K
constexpr double kBoltzmann = 1.380649e-23;      // J/K
constexpr double kCarga = 1.602176634e-19;       // C

struct DatosHoja {
    double isc, voc, imp, vmp, vocCaliente, alfaIsc;
};

// The three parameters that enter the first three equations linearly, given a and Rs; I0 is
// kept as j0 = I0 · exp(Voc / a), which stays near the currents' size.
struct Lineales {
    double il = 0.0, j0 = 0.0, g = 0.0; // A, A, 1/Ω
    bool fisico = false;
};

Lineales ResolverLineales(const DatosHoja& d, double a, double rs) {
    // Short circuit and maximum power point less the open circuit: IL goes out.
    const double d1 = std::expm1((d.isc * rs - d.voc) / a);
    const double d3 = std::expm1((d.vmp + d.imp * rs - d.voc) / a);
    const double c1 = d.isc * rs - d.voc;
    const double c3 = d.vmp + d.imp * rs - d.voc;
    // −j0·d1 − g·c1 = Isc ; −j0·d3 − g·c3 = Imp
    const double det = d1 * c3 - d3 * c1;
    Lineales l;
    if (!(std::abs(det) > 0.0)) {
        return l;
    }
    l.j0 = (-d.isc * c3 + d.imp * c1) / det;
    l.g = (-d1 * d.imp + d3 * d.isc) / det;
    l.il = l.j0 * -std::expm1(-d.voc / a) + l.g * d.voc;
    l.fisico = std::isfinite(l.j0) && std::isfinite(l.g) && l.j0 > 0.0 && l.g > 0.0;
    return l;
}

double LogI0Caliente(double logI0, double salto) {
    const double t = kTemperaturaReferencia_K + salto;
    const double eg = kEgReferencia_eV * (1.0 + kDEgDT * salto);
    return logI0 + 3.0 * std::log(t / kTemperaturaReferencia_K) +
           (kEgReferencia_eV / kTemperaturaReferencia_K - eg / t) / kBoltzmann_eV;
}

// The two equations left: dP/dV = 0 at the maximum power point and Voc when hotter, both scaled
// to be near 1 in size.
std::array<double, 2> Residuos(const DatosHoja& d, double a, double rs, const Lineales& l) {
    const double g3 = l.j0 / a * std::exp((d.vmp + d.imp * rs - d.voc) / a) + l.g;
    const double r4 = 1.0 - d.vmp / d.imp * g3 / (1.0 + g3 * rs);
    const double salto = kSaltoTemperaturaAjuste_K;
    const double aT = a * (kTemperaturaReferencia_K + salto) / kTemperaturaReferencia_K;
    const double ilT = l.il + d.alfaIsc * salto;
    const double logI0T = LogI0Caliente(std::log(l.j0) - d.voc / a, salto);
    const double diodo = std::exp(logI0T + d.vocCaliente / aT) - std::exp(logI0T);
    const double r5 = (ilT - diodo - l.g * d.vocCaliente) / d.isc;
    return {r4, r5};
}

double Norma(const std::array<double, 2>& r) {
    return r[0] * r[0] + r[1] * r[1];
}

struct Punto {
    double a, rs;
    Lineales l;
    std::array<double, 2> r;
    double norma;
};

std::optional<Punto> Evaluar(const DatosHoja& d, double a, double rs) {
    if (!(a > 0.0) || rs < 0.0) {
        return std::nullopt;
    }
    const Lineales l = ResolverLineales(d, a, rs);
    if (!l.fisico) {
        return std::nullopt;
    }
    const auto r = Residuos(d, a, rs, l);
    if (!std::isfinite(r[0]) || !std::isfinite(r[1])) {
        return std::nullopt;
    }
    return Punto{a, rs, l, r, Norma(r)};
}

} // namespace

Resultado<ModeloDiodo> AjustarDeSoto(const ModuloFV& m) {
    if (const auto error = ValidarModulo(m)) {
        return Resultado<ModeloDiodo>::Error(*error);
    }
    const DatosHoja d{m.isc,
                      m.voc,
                      m.impp,
                      m.vmpp,
                      m.voc * (1.0 + m.coefVoc / 100.0 * kSaltoTemperaturaAjuste_K),
                      m.coefIsc / 100.0 * m.isc};
    const double aTermica = m.celulasSerie * kBoltzmann * kTemperaturaReferencia_K / kCarga;
    const double rsMax = (m.voc - m.vmpp) / m.impp;

    // A good start: the best of a coarse grid of ideality factors and series resistances,
    // where the three linear equations give a physical shunt and diode.
    std::optional<Punto> mejor;
    constexpr int kPasosN = 60, kPasosRs = 60;
    for (int i = 0; i <= kPasosN; ++i) {
        const double a = aTermica * (0.6 + 2.4 * i / kPasosN);
        for (int j = 0; j < kPasosRs; ++j) {
            const auto p = Evaluar(d, a, rsMax * j / kPasosRs);
            if (p && (!mejor || p->norma < mejor->norma)) {
                mejor = p;
            }
        }
    }
    if (!mejor) {
        return Resultado<ModeloDiodo>::Error(
            "No hay resistencias positivas que cumplan los datos del módulo «" + m.nombre +
            "»: revise «vmpp», «impp», «voc» e «isc».");
    }

    // Newton on (a, Rs) with a numeric Jacobian, each step halved until the residual falls and
    // the point stays physical.
    Punto x = *mejor;
    bool convergido = false;
    for (int iteracion = 0; iteracion < 100 && !convergido; ++iteracion) {
        if (x.norma < 1e-24) {
            convergido = true;
            break;
        }
        const double ha = 1e-7 * x.a, hr = 1e-7 * rsMax;
        const auto pa = Evaluar(d, x.a + ha, x.rs);
        auto pr = Evaluar(d, x.a, x.rs + hr);
        double signoR = 1.0;
        if (!pr) {
            pr = Evaluar(d, x.a, x.rs - hr);
            signoR = -1.0;
        }
        if (!pa || !pr) {
            break;
        }
        const double j00 = (pa->r[0] - x.r[0]) / ha, j10 = (pa->r[1] - x.r[1]) / ha;
        const double j01 = signoR * (pr->r[0] - x.r[0]) / hr;
        const double j11 = signoR * (pr->r[1] - x.r[1]) / hr;
        const double det = j00 * j11 - j01 * j10;
        if (!(std::abs(det) > 0.0) || !std::isfinite(det)) {
            break;
        }
        const double da = -(j11 * x.r[0] - j01 * x.r[1]) / det;
        const double dr = -(-j10 * x.r[0] + j00 * x.r[1]) / det;
        double paso = 1.0;
        std::optional<Punto> siguiente;
        for (int k = 0; k < 40; ++k, paso *= 0.5) {
            const auto p = Evaluar(d, x.a + paso * da, x.rs + paso * dr);
            if (p && p->norma < x.norma) {
                siguiente = p;
                break;
            }
        }
        if (!siguiente) {
            convergido = x.norma < 1e-20;
            break;
        }
        x = *siguiente;
    }
    if (!convergido && x.norma >= 1e-20) {
        return Resultado<ModeloDiodo>::Error(
            "El modelo de un diodo no converge para el módulo «" + m.nombre +
            "»: sus datos de la hoja («vmpp», «impp», «voc», «isc», «coef_voc») no son "
            "coherentes entre sí.");
    }
    ModeloDiodo modelo;
    modelo.referencia = {x.l.il, x.l.j0 * std::exp(-m.voc / x.a), x.rs, 1.0 / x.l.g, x.a};
    modelo.alfaIsc = d.alfaIsc;
    modelo.celulasSerie = m.celulasSerie;
    modelo.tipoCelula = m.tipoCelula;
    return modelo;
}

ParametrosDiodo Trasladar(const ModeloDiodo& modelo, double irradiancia, double tc_C) {
    const ParametrosDiodo& r = modelo.referencia;
    const double s = std::max(irradiancia, kIrradianciaMinima) / kIrradianciaReferencia;
    const double t = tc_C + 273.15;
    const double salto = t - kTemperaturaReferencia_K;
    ParametrosDiodo p;
    p.a = r.a * t / kTemperaturaReferencia_K;
    p.il = s * (r.il + modelo.alfaIsc * salto);
    p.i0 = std::exp(LogI0Caliente(std::log(r.i0), salto));
    p.rs = r.rs;
    p.rsh = r.rsh / s;
    return p;
}

ParametrosDiodo ParametrosCelula(const ModeloDiodo& modelo, const ParametrosDiodo& p) {
    const double ns = modelo.celulasSerie;
    // Each half carries half the current at the same voltage: half the currents, twice the
    // resistances.
    const double k = modelo.tipoCelula == TipoCelula::Media ? 2.0 : 1.0;
    return {p.il / k, p.i0 / k, p.rs * k / ns, p.rsh * k / ns, p.a / ns};
}

double LogOmegaWright(double x) {
    if (x > 1.0) {
        // ω + ln ω = x by Fritsch, Shafer and Crowley's iteration (Comm. ACM 16, 1973), quartic
        // in its error: from the asymptotic ω ≈ x − ln x + ln x / x one step is enough far out,
        // two nearer the origin.
        const double lx = std::log(x);
        double w = x - lx + lx / x;
        for (int i = x > 40.0 ? 1 : 2; i > 0; --i) {
            const double r = x - w - std::log(w);
            const double u = (1.0 + w) * (1.0 + w + 2.0 / 3.0 * r);
            w *= 1.0 + r / (1.0 + w) * (u - 0.5 * r) / (u - r);
        }
        return std::log(w);
    }
    // exp(y) + y = x, convex and increasing in y: Newton from above never overshoots.
    double y = x;
    for (int i = 0; i < 60; ++i) {
        const double e = std::exp(y);
        const double paso = (e + y - x) / (e + 1.0);
        y -= paso;
        if (std::abs(paso) <= 1e-15 * (1.0 + std::abs(y))) {
            break;
        }
    }
    return y;
}

PuntoTension TensionDiodo(const ParametrosDiodo& p, double i) {
    // θ = W(I0·Rsh/a · exp(Rsh·(IL + I0 − I)/a)) = I0·Rsh/a · exp((V + I·Rs)/a), so
    // V = a · (ln θ − ln(I0·Rsh/a)) − I·Rs with no difference of large numbers.
    const double logEscala = std::log(p.i0 * p.rsh / p.a);
    const double x = logEscala + p.rsh * (p.il + p.i0 - i) / p.a;
    const double logTheta = LogOmegaWright(x);
    const double theta = std::exp(logTheta);
    return {p.a * (logTheta - logEscala) - i * p.rs, -(p.rs + p.rsh / (1.0 + theta))};
}

} // namespace modelo
