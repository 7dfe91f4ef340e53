// The lines after the eleventh of a ".esc" file: the scenario's moment (date and time) and, when
// it has one, its place and clock. Readers that know only eleven lines pass over them.
#pragma once

#include "modelo/escenario/MomentoEscenario.h"

#include <optional>
#include <string>
#include <string_view>

namespace modelo {

// "\n2026-06-21\t15:00:00", then for a place "\nHora oficial\t-3.703790\tEurope/Madrid\t
// 650.000000\t1": mode, longitude, zone, elevation ("-" for none), occurrence of a repeated
// hour (1 or 2).
std::string TextoMomento(const MomentoEscenario& momento);

struct LecturaMomento {
    std::optional<MomentoEscenario> momento; // nothing: a file of eleven lines
    int lineaMala = 0;                       // the line that cannot be read; 0 when all could
    std::string motivo;                      // Spanish, when lineaMala is not 0
};

// `resto` is what follows the last value, on the file's line `ultimaLinea` (11 in a file as the
// program writes it; blank lines before make it more): the rest of that line is
// passed over, as it always was; the next line, if any and not blank, is the moment; the one
// after, if not blank, the place. A line present but malformed is refused with its reason.
LecturaMomento LeerMomento(std::string_view resto, int ultimaLinea);

} // namespace modelo
