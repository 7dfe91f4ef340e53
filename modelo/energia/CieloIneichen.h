// The clear sky's three components by Ineichen and Perez (2002), for the places and periods
// that have no weather file.
#pragma once

#include <string>

namespace modelo {

// A Linke turbidity of 3: a clear sky of a European lowland, between the 2 of a very clean,
// dry sky and the 5 or more of a hazy, humid one.
inline constexpr double kLinkePorDefecto = 3.0;

struct CieloClaro {
    double ghi = 0.0; // W/m², global horizontal
    double dni = 0.0; // W/m², direct normal
    double dhi = 0.0; // W/m², diffuse horizontal
};

// Empty when the turbidity is finite and from 1 to 10; otherwise the message.
std::string ErrorDeLinke(double linke);

// Ineichen and Perez (2002), "A new airmass independent formulation for the Linke turbidity
// coefficient", Solar Energy 73(3), 151–157, with the sun's zenith Z (degrees), the
// extraterrestrial normal irradiance I₀, the Linke turbidity TL at air mass 2 and the place's
// elevation h (m):
// fh1 = exp(−h / 8000), fh2 = exp(−h / 1250), cg1 = 5.09·10⁻⁵ h + 0.868,
// cg2 = 3.92·10⁻⁵ h + 0.0387, AM the Kasten–Young air mass times RazonPresionAtmosfera(h);
// GHI = cg1 I₀ cos Z exp(−cg2 AM (fh1 + fh2 (TL − 1)));
// DNI = min(b I₀ exp(−0.09 AM (TL − 1)), GHI (1 − (0.1 − 0.2 exp(−TL)) / (0.1 + 0.882 / fh1))
// / cos Z) with b = 0.664 + 0.163 / fh1; DHI = GHI − DNI cos Z. All zero with the sun down.
// The pressure at elevation h (m) over that at sea level in the standard atmosphere:
// p = 100 ((44331.514 − h) / 11880.516)^(1 / 0.1902632) Pa over 101325 Pa.
double RazonPresionAtmosfera(double elevacion);

CieloClaro CieloIneichenPerez(double zenit, double extraterrestre, double linke, double elevacion);

} // namespace modelo
