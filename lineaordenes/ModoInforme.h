// The "--informe" command-line mode: the PDF report of a scenario, its shading at its instant
// and over a period, written without any display.
#pragma once

#include "lineaordenes/EstadoSalida.h"
#include "modelo/sol/FechaHora.h"

#include <span>
#include <string>
#include <string_view>

namespace lineaordenes {

// The text of --help.
std::string AyudaModoInforme();

// The arguments after "--informe": the PDF to write and the options "--informe --help" lists.
// The default scenario's moment, and the report's date, are `reloj`'s.
EstadoSalida EjecutarModoInforme(std::span<const std::string_view> argumentos,
                                 const modelo::Reloj& reloj);

} // namespace lineaordenes
