// Transposition: the sky's diffuse light on a tilted plane from the horizontal diffuse and the
// direct normal, by the isotropic, Hay–Davies and Perez (1990) models, each split into the
// parts that the scene shades in their own way.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace modelo {

enum class ModeloTransposicion { Isotropico, HayDavies, Perez };

inline constexpr const char* kTextoIsotropico = "isotropico";
inline constexpr const char* kTextoHayDavies = "hay-davies";
inline constexpr const char* kTextoPerez = "perez";

const char* TextoModeloTransposicion(ModeloTransposicion modelo);
std::optional<ModeloTransposicion> LeerModeloTransposicion(std::string_view texto);

// W/m²: the solar constant of the extraterrestrial irradiance.
inline constexpr double kConstanteSolarExtraterrestre = 1366.1;

// Extraterrestrial irradiance normal to the sun, W/m², for the day of the year (1 to 366):
// Spencer's (1971) Fourier series of the Earth–Sun distance, (R₀/R)² = 1.00011 +
// 0.034221 cos b + 0.00128 sin b + 0.000719 cos 2b + 0.000077 sin 2b, b = 2π (día − 1) / 365,
// times the solar constant.
double IrradianciaExtraterrestre(double diaDelAnio);

// One instant on one plane. Angles in degrees.
struct EntradaTransposicion {
    double dni = 0.0;         // W/m², direct normal
    double dhi = 0.0;         // W/m², diffuse horizontal
    double zenit = 0.0;       // of the sun, below 90
    double incidencia = 0.0;  // between the sun and the plane's normal, 0 to 180
    double inclinacion = 0.0; // β, of the plane from the horizontal, 0 to 180
    double extraterrestre = kConstanteSolarExtraterrestre; // W/m², normal to the sun
};

// The sky's diffuse on the plane, W/m², in three parts. The isotropic part is the share of the
// sky seen by an open plane, (1 + cos β) / 2, times `radianciaIsotropica`; a plane that sees
// less of the sky takes `radianciaIsotropica` × its own view factor. The horizon part is the
// whole horizon band's; it is negative where Perez darkens the horizon.
struct DifusaPlano {
    double circunsolar = 0.0;
    double isotropica = 0.0;
    double horizonte = 0.0;
    double radianciaIsotropica = 0.0; // W/m² per unit of sky view factor

    double Total() const { return circunsolar + isotropica + horizonte; }
};

// DHI · (1 + cos β) / 2 (Liu and Jordan, 1963), all isotropic.
DifusaPlano TransponerIsotropico(const EntradaTransposicion& e);

// Hay and Davies (1980): the anisotropy index A = DNI / I₀ of the diffuse comes from the sun's
// direction, DHI · A · Rb with Rb = max(0, cos θ) / max(cos Z, cos 89°); the rest isotropic.
DifusaPlano TransponerHayDavies(const EntradaTransposicion& e);

// Perez, Ineichen, Seals, Michalsky and Stewart (1990), "Modeling daylight availability and
// irradiance components from direct and global irradiance", Solar Energy 44(5), 271–289, with
// its table of F1 and F2 for 8 bins of the sky's clearness ε (all sites composite):
// ε = ((DHI + DNI) / DHI + κ Z³) / (1 + κ Z³), κ = 1.041, Z in radians; the brightness
// Δ = DHI · m / I₀ with m the relative air mass (Kasten and Young, 1989);
// F1 = max(0, f11 + f12 Δ + f13 Z), F2 = f21 + f22 Δ + f23 Z;
// circumsolar DHI · F1 · a / b with a = max(0, cos θ), b = max(cos 85°, cos Z); isotropic
// DHI · (1 − F1) · (1 + cos β) / 2; horizon DHI · F2 · sin β. When the three add up to less
// than zero, all three are zero: a sky gives no negative light.
DifusaPlano TransponerPerez(const EntradaTransposicion& e);

DifusaPlano Transponer(ModeloTransposicion modelo, const EntradaTransposicion& e);

// The sky of one instant as the three models read it, the same for every plane: each writes
// the diffuse on a plane as DHI · [(1 − F1) (1 + cos β) / 2 + F1 max(0, cos θ) / b + F2 sin β]
// (isotropic: F1 = F2 = 0; Hay–Davies: F1 = A, F2 = 0, b = max(cos Z, cos 89°); Perez: its F1,
// F2 and b = max(cos Z, cos 85°)). Found once per instant, so that a hall's thousands of panels
// each take only their own angles.
struct CieloTransposicion {
    ModeloTransposicion modelo = ModeloTransposicion::Isotropico;
    double dhi = 0.0;
    double f1 = 0.0;
    double f2 = 0.0;
    double b = 1.0;
};
CieloTransposicion PrepararCielo(ModeloTransposicion modelo, double dni, double dhi, double zenit,
                                 double extraterrestre);
DifusaPlano TransponerPlano(const CieloTransposicion& cielo, double cosIncidencia,
                            double cosInclinacion, double senInclinacion);

// What the Perez model reads of the sky at an instant, for the tests and the documentation.
struct CieloPerez {
    double claridad = 1.0; // ε
    double brillo = 0.0;   // Δ
    int intervalo = 1;     // the bin of ε, 1 (overcast) to 8 (clear)
    double f1 = 0.0;       // circumsolar coefficient, ≥ 0
    double f2 = 0.0;       // horizon coefficient, may be negative
};
CieloPerez EstadoCieloPerez(double dni, double dhi, double zenit, double extraterrestre);

// The published table, one row per bin: f11, f12, f13, f21, f22, f23; and the lower bounds of
// ε of bins 2 to 8.
extern const std::array<std::array<double, 6>, 8> kCoeficientesPerez;
extern const std::array<double, 7> kLimitesClaridadPerez;

} // namespace modelo
