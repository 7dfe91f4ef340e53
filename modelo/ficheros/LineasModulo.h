// The module and strings lines of a ".esc" file: "Modulo", a tab and the module's datasheet in
// the catalogue's own "clave=valor; …" form; "Cadenas", a tab and the modules per string.
#pragma once

#include "modelo/base/Resultado.h"
#include "modelo/electrico/ModuloFV.h"

#include <string>
#include <string_view>

namespace modelo {

inline constexpr std::string_view kClaveModulo = "Modulo";
inline constexpr std::string_view kClaveCadenas = "Cadenas";

// One line of the module, every field of the catalogue's table (CatalogoModulos.h) in its order.
std::string ValorModulo(const ModuloFV& modulo);
// The module of a "Modulo" line, refused naming the field for a missing, repeated or unknown
// field or an impossible value (ValidarModulo).
Resultado<ModuloFV> LeerValorModulo(std::string_view valor);

std::string ValorCadenas(int modulosPorCadena);
// A whole number within ModulosPorCadenaValidos.
Resultado<int> LeerValorCadenas(std::string_view valor);

} // namespace modelo
