// The horizon line of a ".esc" file: "Horizonte", a tab and the far horizon's points, azimuth
// and elevation in turn, each with six decimals and a tab between; no line for a flat horizon.
#pragma once

#include "modelo/base/Resultado.h"
#include "modelo/entorno/PerfilHorizonte.h"

#include <string>
#include <string_view>

namespace modelo {

inline constexpr std::string_view kClaveHorizonte = "Horizonte";

std::string EscribirValorHorizonte(const PerfilHorizonte& horizonte);

// Refused with the reason: no value, an odd count, a value that is not a number, or points the
// profile refuses (PerfilHorizonte::Crear).
Resultado<PerfilHorizonte> LeerValorHorizonte(std::string_view valor);

} // namespace modelo
