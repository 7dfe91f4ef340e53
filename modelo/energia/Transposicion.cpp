// The three transposition models, the angles taken in degrees as the rest of the model keeps them.
#include "modelo/energia/Transposicion.h"

#include "modelo/geometria/Angulos.h"
#include "modelo/sol/CieloDespejado.h"

#include <algorithm>
#include <cmath>

namespace modelo {

// Splits the sky's diffuse light on a tilted plane into circumsolar, isotropic and horizon parts.
// PrepararCielo reduces each model to the same few coefficients, calling EstadoCieloPerez for
// Perez, and TransponerPlano applies them to a plane without asking which model they came from.
// For many planes at one instant, prepare the sky once and call TransponerPlano for each. The
// Transponer functions do both steps for a single plane.
const std::array<std::array<double, 6>, 8> kCoeficientesPerez{{
    {-0.008, 0.588, -0.062, -0.060, 0.072, -0.022},
    {0.130, 0.683, -0.151, -0.019, 0.066, -0.029},
    {0.330, 0.487, -0.221, 0.055, -0.064, -0.026},
    {0.568, 0.187, -0.295, 0.109, -0.152, -0.014},
    {0.873, -0.392, -0.362, 0.226, -0.462, 0.001},
    {1.132, -1.237, -0.412, 0.288, -0.823, 0.056},
    {1.060, -1.600, -0.359, 0.264, -1.127, 0.131},
    {0.678, -0.327, -0.250, 0.156, -1.377, 0.251},
}};
// Must stay in ascending order, as EstadoCieloPerez searches it by bisection.
const std::array<double, 7> kLimitesClaridadPerez{1.065, 1.230, 1.500, 1.950, 2.800, 4.500, 6.200};

const char* TextoModeloTransposicion(ModeloTransposicion modelo) {
    switch (modelo) {
    case ModeloTransposicion::Isotropico:
        return kTextoIsotropico;
    case ModeloTransposicion::HayDavies:
        return kTextoHayDavies;
    case ModeloTransposicion::Perez:
        break;
    }
    return kTextoPerez;
}

std::optional<ModeloTransposicion> LeerModeloTransposicion(std::string_view texto) {
    for (const ModeloTransposicion m :
         {ModeloTransposicion::Isotropico, ModeloTransposicion::HayDavies,
          ModeloTransposicion::Perez}) {
        if (texto == TextoModeloTransposicion(m)) {
            return m;
        }
    }
    return std::nullopt;
}

// Day 1 gives b = 0 and a factor of 1.03505, about 1414 W/m². Day 366 completes the turn and gives
// the same as day 1.
double IrradianciaExtraterrestre(double diaDelAnio) {
    const double b = 2.0 * kPi * (diaDelAnio - 1.0) / 365.0;
    return kConstanteSolarExtraterrestre *
           (1.00011 + 0.034221 * std::cos(b) + 0.00128 * std::sin(b) +
            0.000719 * std::cos(2.0 * b) + 0.000077 * std::sin(2.0 * b));
}

CieloPerez EstadoCieloPerez(double dni, double dhi, double zenit, double extraterrestre) {
    CieloPerez c;
    // Without diffuse light the clearness would divide by zero; the defaults say overcast, with
    // both coefficients 0.
    if (!(dhi > 0.0)) {
        return c;
    }
    constexpr double kKappa = 1.041;
    const double z = GradosARadianes(zenit);
    const double kz3 = kKappa * z * z * z;
    // With DNI 800, DHI 100 and a zenith of 60°, κ Z³ is 1.195 and the clearness (9 + 1.195) /
    // 2.195 = 4.64, which falls in bin 7.
    c.claridad = ((dhi + std::max(0.0, dni)) / dhi + kz3) / (1.0 + kz3);
    c.brillo = extraterrestre > 0.0 ? dhi * MasaAireKastenYoung(zenit) / extraterrestre : 0.0;
    // upper_bound counts the limits not above the clearness, so a value equal to a limit goes to
    // the higher bin. The count is 0 to 7, which keeps the row index inside the table.
    c.intervalo = 1 + static_cast<int>(std::upper_bound(kLimitesClaridadPerez.begin(),
                                                        kLimitesClaridadPerez.end(), c.claridad) -
                                       kLimitesClaridadPerez.begin());
    const std::array<double, 6>& f = kCoeficientesPerez[static_cast<std::size_t>(c.intervalo - 1)];
    c.f1 = std::max(0.0, f[0] + f[1] * c.brillo + f[2] * z);
    c.f2 = f[3] + f[4] * c.brillo + f[5] * z;
    return c;
}

CieloTransposicion PrepararCielo(ModeloTransposicion modelo, double dni, double dhi, double zenit,
                                 double extraterrestre) {
    CieloTransposicion c;
    c.modelo = modelo;
    c.dhi = std::max(0.0, dhi);
    // Leaves F1 = F2 = 0 and b = 1, from which TransponerPlano gives zeros for any plane.
    if (!(c.dhi > 0.0)) {
        return c;
    }
    const double cosZ = std::cos(GradosARadianes(zenit));
    switch (modelo) {
    case ModeloTransposicion::Isotropico:
        break;
    case ModeloTransposicion::HayDavies:
        // A DNI of 700 over 1366.1 gives 0.51. The clamp keeps the isotropic remainder 1 − F1 from
        // going negative when a measured DNI exceeds the extraterrestrial value.
        c.f1 = extraterrestre > 0.0 ? std::clamp(dni / extraterrestre, 0.0, 1.0) : 0.0;
        c.b = std::max(cosZ, std::cos(GradosARadianes(89.0)));
        break;
    case ModeloTransposicion::Perez: {
        const CieloPerez p = EstadoCieloPerez(dni, dhi, zenit, extraterrestre);
        c.f1 = p.f1;
        c.f2 = p.f2;
        // The floor, about 0.087, keeps the circumsolar quotient bounded as the sun nears the
        // horizon.
        c.b = std::max(cosZ, std::cos(GradosARadianes(85.0)));
        break;
    }
    }
    return c;
}

DifusaPlano TransponerPlano(const CieloTransposicion& cielo, double cosIncidencia,
                            double cosInclinacion, double senInclinacion) {
    DifusaPlano d;
    d.radianciaIsotropica = cielo.dhi * (1.0 - cielo.f1);
    d.isotropica = d.radianciaIsotropica * (1.0 + cosInclinacion) / 2.0;
    d.circunsolar = cielo.dhi * cielo.f1 * std::max(0.0, cosIncidencia) / cielo.b;
    d.horizonte = cielo.dhi * cielo.f2 * senInclinacion;
    // The empty result also clears radianciaIsotropica, so a caller applying its own view factor
    // gets zero as well.
    if (d.Total() < 0.0) {
        return {};
    }
    return d;
}

namespace {

// Prepares the sky anew on each call and is where degrees become the cosines that TransponerPlano
// expects.
DifusaPlano Plano(ModeloTransposicion modelo, const EntradaTransposicion& e) {
    const double beta = GradosARadianes(e.inclinacion);
    return TransponerPlano(PrepararCielo(modelo, e.dni, e.dhi, e.zenit, e.extraterrestre),
                           std::cos(GradosARadianes(e.incidencia)), std::cos(beta), std::sin(beta));
}

} // namespace

DifusaPlano TransponerIsotropico(const EntradaTransposicion& e) {
    return Plano(ModeloTransposicion::Isotropico, e);
}

DifusaPlano TransponerHayDavies(const EntradaTransposicion& e) {
    return Plano(ModeloTransposicion::HayDavies, e);
}

DifusaPlano TransponerPerez(const EntradaTransposicion& e) {
    return Plano(ModeloTransposicion::Perez, e);
}

DifusaPlano Transponer(ModeloTransposicion modelo, const EntradaTransposicion& e) {
    return Plano(modelo, e);
}

} // namespace modelo
