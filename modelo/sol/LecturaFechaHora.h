// Reading a date and a time of day from files and command lines: whole texts only.
#pragma once

#include "modelo/sol/FechaHora.h"

#include <optional>
#include <string_view>

namespace modelo {

// "AAAA-MM-DD", a day that exists, years 1 to 9999.
std::optional<FechaHora> LeerFecha(std::string_view texto);
// "HH:MM" or "HH:MM:SS", from 00:00 to 23:59:59.
std::optional<FechaHora> LeerHora(std::string_view texto);

} // namespace modelo
