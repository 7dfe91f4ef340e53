// Reading numbers from files and command lines: whole texts only, whatever the process locale.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace modelo {

// A leading '+' is accepted, as scanf accepts it.
std::optional<int> LeerEntero(std::string_view texto);
// Finite numbers only: no model value can use a NaN or an infinity.
std::optional<double> LeerReal(std::string_view texto);
// Why LeerReal (LeerEntero when `entero`) refuses `texto`, in Spanish with a full stop: "no es
// un número válido.", or for a number too large or too small for the type to hold, which.
std::string MotivoNumeroNoValido(std::string_view texto, bool entero = false);
// A value as the user may read it in a message: «…», short, control characters as '?'.
std::string CitarValor(std::string_view texto);
// "a<sep>b<sep>c": exactly as many whole numbers as `valores` holds.
bool LeerEnteros(std::string_view texto, char separador, std::span<int> valores);

} // namespace modelo
