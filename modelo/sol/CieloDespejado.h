// Clear-sky beam: the Kasten–Young air mass and Meinel's direct normal irradiance.
#pragma once

namespace modelo {

inline constexpr double kConstanteSolarMeinel = 1353.0; // W/m²

// Relative optical air mass for a zenith angle in degrees (Kasten and Young, 1989).
double MasaAireKastenYoung(double zenitGrados);

// Direct normal irradiance under a clear sky, W/m²: 1353 · 0.7^(AM^0.678). 0 with the sun at
// or below the horizon.
double IrradianciaDirectaMeinel(double elevacionGrados);

} // namespace modelo
