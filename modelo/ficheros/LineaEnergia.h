// The light model's line of a ".esc" file: "Energia", a tab and the settings of "Modelo de
// irradiancia..." on one line, written only when they are not the defaults (LineasClave.h).
#pragma once

#include "modelo/base/Resultado.h"
#include "modelo/escenario/AjustesEnergia.h"

#include <string>
#include <string_view>

namespace modelo {

inline constexpr std::string_view kClaveEnergia = "Energia";

// Tab-separated: the transposition model ("isotropico", "hay-davies", "perez"), the Linke
// turbidity, the modifier ("ninguno", "ashrae", "fisico", "martin-ruiz"), its parameter ("-"
// without one) and the albedo, one value or twelve (January first); six decimals.
std::string TextoValorEnergia(const AjustesEnergia& ajustes);

// The settings an "Energia" line holds: refused, naming the field, when a value is missing, left
// over, not a number or out of range, or a model is not one of those above.
Resultado<AjustesEnergia> LeerValorEnergia(std::string_view valor);

} // namespace modelo
