// TemperaturaCelula: the cells' temperature from the air, the wind and the light on the plane,
// by Faiman's model (D. Faiman, "Assessing the outdoor operating temperature of photovoltaic
// modules", Progress in Photovoltaics 16, 2008) or the NOCT form.
#pragma once

namespace modelo {

// With no weather the cells are taken at the standard 25 °C.
inline constexpr double kTemperaturaSinClima_C = 25.0;

struct ParametrosFaiman {
    double u0 = 25.0; // W/(m²·K), heat loss with no wind
    double u1 = 6.84; // W·s/(m³·K), its growth with the wind speed
};

// Tc = Ta + G / (U0 + U1 · v): G the plane-of-array irradiance (W/m²), v the wind (m/s).
double TemperaturaFaiman(double ambiente_C, double irradiancia, double viento,
                         const ParametrosFaiman& parametros = {});

// Tc = Ta + (NOCT − 20 °C) · G / 800 W/m², the datasheet's nominal operating cell temperature
// (at 800 W/m², 20 °C air, 1 m/s wind).
double TemperaturaNoct(double ambiente_C, double irradiancia, double noct_C = 45.0);

} // namespace modelo
