// The two roof slopes as the dialogs and their messages name them, right slope first.
#pragma once

#include <array>

inline constexpr std::array<const char*, 2> kNombresVertientes{"Vertiente Derecha",
                                                               "Vertiente Izquierda"};
