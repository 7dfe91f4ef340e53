// The "--render" command-line mode: one frame of a scenario drawn into a PNG without any display.
#pragma once

#include "lineaordenes/EstadoSalida.h"

#include <span>
#include <string>
#include <string_view>

namespace lineaordenes {

// The text of --help.
std::string AyudaModoRender();

// The arguments after "--render": the PNG to write and the options that "--render --help" lists.
EstadoSalida EjecutarModoRender(std::span<const std::string_view> argumentos);

} // namespace lineaordenes
