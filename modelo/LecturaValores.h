// Reading values from files and command lines: whole texts only, whatever the process locale.
#pragma once

#include "modelo/FechaHora.h"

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
// "AAAA-MM-DD", a day that exists, years 1 to 9999.
std::optional<FechaHora> LeerFecha(std::string_view texto);
// "HH:MM" or "HH:MM:SS", from 00:00 to 23:59:59.
std::optional<FechaHora> LeerHora(std::string_view texto);

} // namespace modelo
