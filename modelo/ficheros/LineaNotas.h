// The notes line of a ".esc" file: line 14, "Notas", a tab and the scenario's notes escaped to
// one line. Lines 12 and 13 stay the moment and the place, empty when the scenario has none,
// so that readers that know only those lines stop before the notes and pass over them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace modelo {

// Where the notes line starts: the key, then a tab.
inline constexpr std::string_view kClaveNotas = "Notas\t";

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

// What follows the moment's lines (LineasMomento.h) for `notas`: nothing without notes;
// otherwise an empty line for a moment or place the scenario lacks, then the notes line.
std::string TextoNotas(std::string_view notas, bool conMomento, bool conLugar);

struct LecturaNotas {
    std::string notas;              // empty: no notes line
    bool saltoDeLineaFinal = false; // the notes line is the last and ends with a lone line feed
    int lineaMala = 0;              // the line refused; 0 when all could be read
    std::string motivo;             // Spanish, when lineaMala is not 0
};

// `resto` is what follows the last value of line `ultimaLinea` (11). A line ultimaLinea + 3
// (14) that starts with kClaveNotas holds the notes; any other is passed over, as are the lines
// after it. Notes with a bad escape, not UTF-8 or too long (NotasEscenario.h) are refused, and
// so is the key on the moment's or the place's line, where an older reader would take it for
// them.
LecturaNotas LeerNotas(std::string_view resto, int ultimaLinea);

} // namespace modelo
