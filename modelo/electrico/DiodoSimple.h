// DiodoSimple: the single-diode model of a module, its five parameters fitted from the
// datasheet and moved to other light and temperature by De Soto, Klein & Beckman, "Improvement
// and validation of a model for photovoltaic array performance", Solar Energy 80(1), 2006.
#pragma once

#include "modelo/base/Resultado.h"
#include "modelo/electrico/ModuloFV.h"

namespace modelo {

// I = IL − I0 · (exp((V + I·Rs) / a) − 1) − (V + I·Rs) / Rsh, for the whole module (or for one
// cell, see ParametrosCelula). a = Ns · n · k · Tc / q is the modified ideality factor.
struct ParametrosDiodo {
    double il = 0.0;  // A, light current
    double i0 = 0.0;  // A, diode saturation current
    double rs = 0.0;  // Ω, series resistance
    double rsh = 0.0; // Ω, shunt resistance
    double a = 0.0;   // V
};

// Silicon's band gap at 25 °C and its relative change per kelvin (De Soto, eq. 10).
inline constexpr double kEgReferencia_eV = 1.121;
inline constexpr double kDEgDT = -0.0002677;
inline constexpr double kTemperaturaReferencia_K = 298.15;
inline constexpr double kIrradianciaReferencia = 1000.0; // W/m²
// No light at all gives an infinite shunt: a cell in the dark is held at this irradiance.
inline constexpr double kIrradianciaMinima = 0.01; // W/m²
// The fifth equation takes Voc this many kelvin above the reference.
inline constexpr double kSaltoTemperaturaAjuste_K = 2.0;

// What the fit keeps of a module: its parameters at STC and what moves them.
struct ModeloDiodo {
    ParametrosDiodo referencia;
    double alfaIsc = 0.0; // A/K
    int celulasSerie = 0;
    TipoCelula tipoCelula = TipoCelula::Entera;
};

// The five parameters that satisfy, at STC, the short circuit, the open circuit, the maximum
// power point and dP/dV = 0 there, and Voc at kSaltoTemperaturaAjuste_K above the reference as
// coefVoc gives it. Refused, saying why, when the module is not valid or no physical solution
// (positive resistances and currents) is found.
Resultado<ModeloDiodo> AjustarDeSoto(const ModuloFV& modulo);

// The module's parameters under effective irradiance S (W/m², after the angle of incidence and
// the spectrum: De Soto's M and K) at cell temperature tc_C (De Soto, eqs. 7–12):
// IL ∝ S · (IL_ref + αIsc·ΔT), I0 ∝ T³ · exp(Eg_ref / kT_ref − Eg(T) / kT), Rsh ∝ 1/S, a ∝ T,
// Rs fixed.
ParametrosDiodo Trasladar(const ModeloDiodo& modelo, double irradiancia, double tc_C);

// The same equation for one cell of the module (a half cell carries half the current).
ParametrosDiodo ParametrosCelula(const ModeloDiodo& modelo, const ParametrosDiodo& modulo);

// The voltage at current i, in closed form through Lambert's W, and dV/dI there. Any current,
// also above IL, where the cell is driven into reverse.
struct PuntoTension {
    double v = 0.0;
    double dvdi = 0.0;
};
PuntoTension TensionDiodo(const ParametrosDiodo& p, double i);

// W(exp(x)) as its logarithm: the y with exp(y) + y = x. Exact far beyond what exp holds.
double LogOmegaWright(double x);

} // namespace modelo
