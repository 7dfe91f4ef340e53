// The five parts of the light on a plane, with and without what stands in the way.
#include "modelo/energia/IrradianciaPlano.h"

#include "modelo/geometria/Angulos.h"

#include <algorithm>
#include <cmath>

namespace modelo {

// Builds the unshaded parts first, then derives the shaded ones from them by factors; only the
// isotropic part starts again from its radiance. The second overload prepares the sky and the
// sun's direction from the instant and hands them to the first. A caller of the first must pass a
// transposicion and a haciaSol that belong to the same instant as cielo.
IrradianciaPlano CalcularIrradianciaPlano(const CieloTransposicion& transposicion,
                                          const ParametrosIam& iam, const CieloInstante& cielo,
                                          const Vector3& haciaSol, const PanelPlano& panel) {
    const Vector3& n = panel.normal;
    const double cosTheta = n[0] * haciaSol[0] + n[1] * haciaSol[1] + n[2] * haciaSol[2];
    const double cosBeta = std::clamp(n[2], -1.0, 1.0);
    const double senBeta = std::sqrt(std::max(0.0, 1.0 - cosBeta * cosBeta));
    const bool solArriba = SolSobreHorizonte(cielo.sol.elevacion);

    IrradianciaPlano r;
    PartesPlano& s = r.sinSombra;
    const DifusaPlano difusa =
        solArriba ? TransponerPlano(transposicion, cosTheta, cosBeta, senBeta)
                  : TransponerPlano(PrepararCielo(ModeloTransposicion::Isotropico, 0.0, cielo.dhi,
                                                  90.0, cielo.extraterrestre),
                                    0.0, cosBeta, senBeta);
    if (solArriba && cosTheta > 0.0) {
        // Rounding in the dot product can push cosTheta just over 1, where acos gives NaN, hence
        // the min.
        const double iamHaz =
            iam.modelo == ModeloIam::Ninguno
                ? 1.0
                : FactorIam(iam, RadianesAGrados(std::acos(std::min(1.0, cosTheta))));
        s.haz = std::max(0.0, cielo.dni) * cosTheta * iamHaz;
        s.circunsolar = difusa.circunsolar * iamHaz;
    }
    s.isotropica = difusa.isotropica * panel.iamDifusas.cielo;
    s.horizonte = difusa.horizonte * panel.iamDifusas.cielo;
    // The plane sees (1 − cos β)/2 of the ground: at 60° of tilt, 0.25, so a ghi of 800 and an
    // albedo of 0.2 give 40 W/m² before the IAM.
    s.reflejada =
        std::max(0.0, cielo.ghi) * cielo.albedo * (1.0 - cosBeta) / 2.0 * panel.iamDifusas.suelo;

    PartesPlano& c = r.conSombra;
    // Written as a negation so that a sun exactly at the horizon, or a NaN elevation, counts as
    // hidden; both direct parts then keep their zeros.
    const bool trasHorizonte = !(cielo.sol.elevacion > cielo.elevacionHorizonte);
    if (!trasHorizonte) {
        const double luz = 1.0 - std::clamp(panel.fraccionSombreada, 0.0, 1.0);
        c.haz = s.haz * luz;
        c.circunsolar = s.circunsolar * luz;
    }
    // Starts from the radiance because s.isotropica already carries the open sky's factor.
    c.isotropica = difusa.radianciaIsotropica * panel.vision.cielo * panel.iamDifusas.cielo;
    c.horizonte = s.horizonte * panel.vision.bandaHorizonte;
    c.reflejada = s.reflejada;
    return r;
}

IrradianciaPlano CalcularIrradianciaPlano(ModeloTransposicion modelo, const ParametrosIam& iam,
                                          const CieloInstante& cielo, const PanelPlano& panel) {
    return CalcularIrradianciaPlano(
        PrepararCielo(modelo, cielo.dni, cielo.dhi, 90.0 - cielo.sol.elevacion,
                      cielo.extraterrestre),
        iam, cielo, DireccionHaciaSol(cielo.sol.azimut, cielo.sol.elevacion), panel);
}

} // namespace modelo
