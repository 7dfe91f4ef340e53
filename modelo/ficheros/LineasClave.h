// The keyed lines of a ".esc" file: from line 14 on, each "Clave", a tab and its value, one
// concern a key (the notes, and what later versions add). Lines 12 and 13 stay the moment and
// the place, empty when the scenario has none, so that readers that know only those lines stop
// before the keyed ones and pass over them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace modelo {

// One keyed line to write: its key (without the tab) and its value, already on one line.
struct LineaClave {
    std::string_view clave;
    std::string valor;
};

// What follows the moment's lines (LineasMomento.h) for `lineas`: nothing without any;
// otherwise an empty line for a moment or place the scenario lacks, then one line per key in
// the order given.
std::string TextoLineasClave(const std::vector<LineaClave>& lineas, bool conMomento, bool conLugar);

struct LineaClaveLeida {
    std::string_view clave;
    std::string_view valor; // without the key, the tab and a CR before the line feed
    int linea;              // the file's, from 1
};

struct LecturaLineasClave {
    std::vector<LineaClaveLeida> lineas; // of the keys asked for, in the file's order
    bool saltoDeLineaFinal = false;      // the last of them ends the file with a lone line feed
    int lineaMala = 0;                   // the line refused; 0 when all could be read
    std::string motivo;                  // Spanish, when lineaMala is not 0
};

// `resto` is what follows the last value of line `ultimaLinea` (11). Each line from
// ultimaLinea + 3 (14) on that starts with one of `claves` and a tab is returned; any other is
// passed over, for a later version's keys. A key on the moment's or the place's line is
// refused, where an older reader would take it for them.
LecturaLineasClave LeerLineasClave(std::string_view resto, int ultimaLinea,
                                   std::span<const std::string_view> claves);

} // namespace modelo
