// The incidence-angle modifier (IAM): the share of the light that the panel's cover lets
// through at an angle against that at normal incidence, for the beam at its angle and for the
// sky's and the ground's diffuse light integrated over the part of the hemisphere each fills.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace modelo {

enum class ModeloIam { Ninguno, Ashrae, Fisico, MartinRuiz };

inline constexpr const char* kTextoIamNinguno = "ninguno";
inline constexpr const char* kTextoIamAshrae = "ashrae";
inline constexpr const char* kTextoIamFisico = "fisico";
inline constexpr const char* kTextoIamMartinRuiz = "martin-ruiz";

const char* TextoModeloIam(ModeloIam modelo);
std::optional<ModeloIam> LeerModeloIam(std::string_view texto);

struct ParametrosIam {
    ModeloIam modelo = ModeloIam::Ninguno;
    double b0 = 0.05;                // ASHRAE
    double indiceRefraccion = 1.526; // physical: n of the cover glass (De Soto et al., 2006)
    double extincion = 4.0;          // physical: K, 1/m
    double espesor = 0.002;          // physical: L, m
    double ar = 0.16;                // Martin–Ruiz angular losses coefficient

    friend bool operator==(const ParametrosIam&, const ParametrosIam&) = default;
};

// Empty when the parameters of the chosen model are in range (b0 0 to 1, n over 1 up to 3,
// K 0 to 1000 1/m, L 0 to 0.1 m, ar over 0 up to 1); otherwise the message naming the value.
std::string ErrorDeIam(const ParametrosIam& p);

// The beam's modifier at the angle of incidence θ (degrees), 0 from 90° on:
// ASHRAE 1 − b0 (1 / cos θ − 1), not below 0;
// physical τ(θ) / τ(0), τ(θ) = exp(−K L / cos θr) [1 − ½ (sin²(θr − θ) / sin²(θr + θ) +
// tan²(θr − θ) / tan²(θr + θ))], sin θr = sin θ / n (De Soto, Klein and Beckman, 2006);
// Martin–Ruiz (1 − exp(−cos θ / ar)) / (1 − exp(−1 / ar)) (Martin and Ruiz, 2001).
double FactorIam(const ParametrosIam& p, double incidencia);

// The modifiers of the isotropic sky and of the ground seen by a plane of tilt β:
// ∫ IAM(θ) cos θ dω / ∫ cos θ dω over the directions in front of the plane above (sky) or
// below (ground) the horizontal. 1 with no modifier; the ground's 1 for a plane that sees none.
struct IamDifusas {
    double cielo = 1.0;
    double suelo = 1.0;
};

// Numerically: in the plane's frame the part of each ring of angle θ about the normal that
// lies above the horizontal has the closed length 2π − 2 acos(cot θ cot β), so the integral is
// one-dimensional in θ, taken by Simpson's rule on 2000 intervals.
IamDifusas IntegrarIamDifusas(const ParametrosIam& p, double inclinacion);

// Martin and Ruiz's (2001) closed forms for their own modifier: 1 − exp(−(c1 T + c2 T²) / ar)
// with c1 = 4 / (3π), c2 = 0.5 ar − 0.154, T = sin β + (π − β − sin β) / (1 + cos β) for the
// sky and T = sin β + (β − sin β) / (1 − cos β) for the ground, β in radians.
IamDifusas IamDifusasMartinRuiz(double ar, double inclinacion);

// The integrals of one set of parameters, computed once per tilt and kept. Not for sharing
// between threads while it fills: fill it first, then read it.
class TablaIam {
public:
    explicit TablaIam(const ParametrosIam& p) : parametros_(p) {}

    const ParametrosIam& Parametros() const { return parametros_; }
    double Haz(double incidencia) const { return FactorIam(parametros_, incidencia); }
    const IamDifusas& Difusas(double inclinacion);

private:
    ParametrosIam parametros_;
    std::map<double, IamDifusas> difusas_;
};

} // namespace modelo
