// The "--render" command-line mode: one frame of a scenario drawn into a PNG without any display.
#pragma once

#include "lineaordenes/EstadoSalida.h"
#include "modelo/sol/FechaHora.h"

#include <span>
#include <string>
#include <string_view>

namespace lineaordenes {

// The text of --help.
std::string AyudaModoRender();

// The arguments after "--render": the PNG to write and the options that "--render --help" lists.
// The default scenario's moment, and so the date and time the options leave out, is `reloj`'s.
EstadoSalida EjecutarModoRender(std::span<const std::string_view> argumentos,
                                const modelo::Reloj& reloj);

} // namespace lineaordenes
