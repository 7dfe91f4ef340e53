// Cadenas: the modules of each slope wired into strings of a chosen length, along the rows.
#pragma once

#include <span>
#include <vector>

#include "modelo/edificio/Vertiente.h"

namespace modelo {

// What to do with the modules past the last full string of a slope.
enum class RestoCadenas {
    CadenaCorta, // they make one shorter string of their own (the default)
    SinCadena,   // they stay unwired and give no energy
};

struct Cadena {
    int vertiente = 0;        // index into the slopes given
    std::vector<int> modulos; // global module indices, in wiring order
};

struct ReparticionCadenas {
    std::vector<Cadena> cadenas;
    std::vector<int> sinCadena; // global indices of modules in no string
    int cadenasCortas = 0;      // strings shorter than asked, one at most per slope
    int modulosPorCadena = 0;
    std::vector<int> modulosPorVertiente; // every module of each slope, wired or not
};

// Modules are numbered globally as the slopes come, each slope's panels in its own order (slope
// 0's first). Each slope is walked row by row from its first row, every other row backwards (the
// string turns at the row's end, as it is cabled), and cut into strings of modulosPorCadena; a
// string may run from one row into the next. No string takes modules of two slopes.
// modulosPorCadena must be at least 1.
ReparticionCadenas FormarCadenas(std::span<const CVertiente> vertientes, int modulosPorCadena,
                                 RestoCadenas resto = RestoCadenas::CadenaCorta);

} // namespace modelo
