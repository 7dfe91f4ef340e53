// Reading numbers from files and command lines: whole texts only, whatever the process locale.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace modelo {

// A leading '+' is accepted, as scanf accepts it.
std::optional<int> LeerEntero(std::string_view texto);
// Finite numbers only: no model value can use a NaN or an infinity.
std::optional<double> LeerReal(std::string_view texto);
// "a<sep>b<sep>c": exactly as many whole numbers as `valores` holds.
bool LeerEnteros(std::string_view texto, char separador, std::span<int> valores);

} // namespace modelo
