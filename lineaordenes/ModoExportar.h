// The "--dxf" and "--obj" command-line modes: a scenario's roof plan or whole scene to a file.
#pragma once

#include "lineaordenes/EstadoSalida.h"
#include "modelo/sol/FechaHora.h"

#include <span>
#include <string>
#include <string_view>

namespace lineaordenes {

// The text of "--dxf --help" and of "--obj --help".
std::string AyudaModoDxf();
std::string AyudaModoObj();

// The arguments after "--dxf" or "--obj": the file to write and the options their help lists.
// The default scenario's moment is `reloj`'s; nothing of it reaches the files.
EstadoSalida EjecutarModoDxf(std::span<const std::string_view> argumentos,
                             const modelo::Reloj& reloj);
EstadoSalida EjecutarModoObj(std::span<const std::string_view> argumentos,
                             const modelo::Reloj& reloj);

} // namespace lineaordenes
