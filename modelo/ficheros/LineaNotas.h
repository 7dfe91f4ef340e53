// The notes line of a ".esc" file: "Notas", a tab and the scenario's notes escaped to one line,
// written as line 14, the first keyed line (LineasClave.h).
#pragma once

#include "modelo/base/Resultado.h"

#include <optional>
#include <string>
#include <string_view>

namespace modelo {

inline constexpr std::string_view kClaveNotas = "Notas";

// One line of text for `notas`: a backslash is written "\\", a line feed "\n", a carriage
// return "\r" and a tab "\t"; every other byte as it is.
std::string EscaparNotas(std::string_view notas);

struct NotasDesescapadas {
    std::optional<std::string> notas; // nothing when the text is refused
    std::string motivo;               // Spanish, when refused
};
// The inverse of EscaparNotas; a backslash followed by anything but \, n, r or t, or by
// nothing, is refused.
NotasDesescapadas DesescaparNotas(std::string_view escapadas);

// The notes a "Notas" line holds: refused with the reason for a bad escape, or notes not UTF-8
// or too long (NotasEscenario.h).
Resultado<std::string> LeerValorNotas(std::string_view valor);

} // namespace modelo
