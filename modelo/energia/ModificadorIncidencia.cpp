// The three modifiers of the beam, and their integrals over the sky and the ground.
#include "modelo/energia/ModificadorIncidencia.h"

#include "modelo/geometria/Angulos.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace modelo {

// Gives the share of light a cover lets through, as one factor for the beam and two for the
// diffuse light. ParametrosIam picks the formula and feeds it: FactorIam evaluates it at one
// angle, IntegrarIamDifusas weights that same factor over the hemisphere, and TablaIam keeps the
// integrals by tilt. The formulas check no ranges themselves, so parameters should pass ErrorDeIam
// first. IamDifusasMartinRuiz reaches the same pair of diffuse factors from ar alone, without the
// sum.
const char* TextoModeloIam(ModeloIam modelo) {
    switch (modelo) {
    case ModeloIam::Ninguno:
        return kTextoIamNinguno;
    case ModeloIam::Ashrae:
        return kTextoIamAshrae;
    case ModeloIam::Fisico:
        return kTextoIamFisico;
    case ModeloIam::MartinRuiz:
        break;
    }
    return kTextoIamMartinRuiz;
}

// Compares against TextoModeloIam, so reading and writing cannot drift apart. The match is exact,
// case included, and a new model must be added to this list to be readable.
std::optional<ModeloIam> LeerModeloIam(std::string_view texto) {
    for (const ModeloIam m :
         {ModeloIam::Ninguno, ModeloIam::Ashrae, ModeloIam::Fisico, ModeloIam::MartinRuiz}) {
        if (texto == TextoModeloIam(m)) {
            return m;
        }
    }
    return std::nullopt;
}

std::string ErrorDeIam(const ParametrosIam& p) {
    // NaN and the infinities count as out of range. With abiertoAbajo the lower bound itself is
    // refused too, as for ar, by which FactorIam divides.
    const auto fuera = [](double v, double minimo, double maximo, bool abiertoAbajo) {
        return !std::isfinite(v) || v > maximo || (abiertoAbajo ? v <= minimo : v < minimo);
    };
    char t[160];
    const auto mensaje = [&](const char* que, double v, const char* rango) {
        std::snprintf(t, sizeof t, "%s del modificador de incidencia (%g) debe estar %s.", que, v,
                      rango);
        return std::string(t);
    };
    // Only the chosen model's values are looked at; those of the other models may hold anything.
    switch (p.modelo) {
    case ModeloIam::Ninguno:
        return {};
    case ModeloIam::Ashrae:
        return fuera(p.b0, 0.0, 1.0, false) ? mensaje("El coeficiente b0", p.b0, "entre 0 y 1")
                                            : std::string();
    case ModeloIam::Fisico:
        // An index above 1 keeps sin θ / n below 1, inside the domain of asin in
        // TransmitanciaFisica.
        if (fuera(p.indiceRefraccion, 1.0, 3.0, true)) {
            return mensaje("El índice de refracción", p.indiceRefraccion,
                           "entre 1 (sin llegar) y 3");
        }
        if (fuera(p.extincion, 0.0, 1000.0, false)) {
            return mensaje("La extinción K (1/m)", p.extincion, "entre 0 y 1000");
        }
        if (fuera(p.espesor, 0.0, 0.1, false)) {
            return mensaje("El espesor del vidrio (m)", p.espesor, "entre 0 y 0,1");
        }
        return {};
    case ModeloIam::MartinRuiz:
        break;
    }
    return fuera(p.ar, 0.0, 1.0, true)
               ? mensaje("El coeficiente ar", p.ar, "entre 0 (sin llegar) y 1")
               : std::string();
}

namespace {

double TransmitanciaFisica(const ParametrosIam& p, double theta) {
    const double n = p.indiceRefraccion;
    const double absorcion = p.extincion * p.espesor;
    // At θ = 0 the general formula would divide 0 by 0. With n = 1.526, r is 0.208 and the
    // reflection factor 1 − r² is 0.957.
    if (theta < 1e-6) {
        // The limit of the reflection term at normal incidence.
        const double r = (n - 1.0) / (n + 1.0);
        return std::exp(-absorcion) * (1.0 - r * r);
    }
    const double thetaR = std::asin(std::sin(theta) / n);
    const double menos = thetaR - theta, mas = thetaR + theta;
    const double s = std::sin(menos) / std::sin(mas);
    const double tg = std::tan(menos) / std::tan(mas);
    return std::exp(-absorcion / std::cos(thetaR)) * (1.0 - 0.5 * (s * s + tg * tg));
}

} // namespace

double FactorIam(const ParametrosIam& p, double incidencia) {
    // Written as a negation so that NaN also gives 0. It comes before the switch, so a beam from
    // behind is 0 even for Ninguno, and cos θ does not reach 0 in the ASHRAE division.
    if (!(incidencia < 90.0)) {
        return 0.0;
    }
    const double theta = GradosARadianes(std::max(0.0, incidencia));
    switch (p.modelo) {
    case ModeloIam::Ninguno:
        return 1.0;
    case ModeloIam::Ashrae:
        // With b0 = 0.05 at 60°, 1 / cos θ is 2 and the factor 0.95; past about 87° the formula
        // goes negative and is held at 0.
        return std::max(0.0, 1.0 - p.b0 * (1.0 / std::cos(theta) - 1.0));
    case ModeloIam::Fisico:
        return TransmitanciaFisica(p, theta) / TransmitanciaFisica(p, 0.0);
    case ModeloIam::MartinRuiz:
        break;
    }
    return (1.0 - std::exp(-std::cos(theta) / p.ar)) / (1.0 - std::exp(-1.0 / p.ar));
}

IamDifusas IntegrarIamDifusas(const ParametrosIam& p, double inclinacion) {
    if (p.modelo == ModeloIam::Ninguno) {
        return {};
    }
    const double beta = GradosARadianes(std::clamp(inclinacion, 0.0, 180.0));
    const double cb = std::cos(beta), sb = std::sin(beta);
    constexpr int kIntervalos = 2000; // even, for Simpson's rule
    const double h = (kPi / 2.0) / kIntervalos;
    // Σ weight · IAM · cos θ sin θ · length of the ring above / below the horizontal.
    std::array<double, 2> con{}, sin{};
    for (int i = 0; i <= kIntervalos; ++i) {
        // θ runs from the normal to the plane itself, both ends included. Simpson's common factor
        // h / 3 is left out because it cancels in the quotients below.
        const double theta = i * h;
        const double peso = (i == 0 || i == kIntervalos) ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
        const double st = std::sin(theta), ct = std::cos(theta);
        // The ring's directions d have d_z = cos θ cos β − sin θ cos φ sin β; above the
        // horizontal where cos φ < cot θ cot β.
        double arriba = 2.0 * kPi;
        if (st * sb > 0.0) {
            // For a tilt of 30°, c is at least 1 up to θ = 60°, so those rings lie wholly in the
            // sky. At θ = 80° it is 0.305, and 3.76 of the ring's 6.28 radians are above the
            // horizontal.
            const double c = ct * cb / (st * sb);
            arriba = c >= 1.0 ? 2.0 * kPi : c <= -1.0 ? 0.0 : 2.0 * kPi - 2.0 * std::acos(c);
        } else if (ct * cb < 0.0) {
            arriba = 0.0;
        }
        const double base = peso * ct * st;
        const double iam = FactorIam(p, RadianesAGrados(theta));
        con[0] += base * iam * arriba;
        sin[0] += base * arriba;
        con[1] += base * iam * (2.0 * kPi - arriba);
        sin[1] += base * (2.0 * kPi - arriba);
    }
    IamDifusas d;
    d.cielo = sin[0] > 0.0 ? con[0] / sin[0] : 1.0;
    // The threshold is relative to the sky's sum, so that a ground part made of mere rounding is
    // not divided by itself to give a meaningless factor.
    d.suelo = sin[1] > 1e-12 * sin[0] ? con[1] / sin[1] : 1.0;
    return d;
}

IamDifusas IamDifusasMartinRuiz(double ar, double inclinacion) {
    const double beta = GradosARadianes(std::clamp(inclinacion, 0.0, 180.0));
    const double c1 = 4.0 / (3.0 * kPi);
    const double c2 = 0.5 * ar - 0.154;
    const auto iam = [&](double t) { return 1.0 - std::exp(-(c1 * t + c2 * t * t) / ar); };
    const double sb = std::sin(beta), cb = std::cos(beta);
    IamDifusas d;
    // For ar = 0.16 and a horizontal plane T is π / 2 and the factor about 0.951. A vertical plane
    // has the same T for sky and ground, so both factors agree.
    d.cielo = iam(sb + (kPi - beta - sb) / (1.0 + cb));
    // The ground's term tends to sin β + β / 3 · … → 0 as β → 0: no ground seen, no loss told.
    d.suelo = 1.0 - cb > 1e-12 ? iam(sb + (beta - sb) / (1.0 - cb)) : 1.0;
    return d;
}

// The key is the exact double, so tilts differing in the last bit are integrated apart. References
// stay valid as the table grows, because std::map does not move its nodes.
const IamDifusas& TablaIam::Difusas(double inclinacion) {
    const auto it = difusas_.find(inclinacion);
    if (it != difusas_.end()) {
        return it->second;
    }
    return difusas_.emplace(inclinacion, IntegrarIamDifusas(parametros_, inclinacion))
        .first->second;
}

} // namespace modelo
