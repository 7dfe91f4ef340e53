// TOLVEA_AFIRMAR: a broken precondition is a bug; it stops the program naming the function and
// the condition instead of being patched over silently.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace modelo::detalle {

[[noreturn]] inline void FalloAfirmacion(const char* funcion, const char* condicion,
                                         const char* fichero, int linea) {
    std::fprintf(stderr, "%s: no se cumple «%s» (%s:%d)\n", funcion, condicion, fichero, linea);
    std::abort();
}

} // namespace modelo::detalle

// Checked in every build: the conditions are cheap and a wrong picture is worse than a stop.
#define TOLVEA_AFIRMAR(condicion)                                                                  \
    ((condicion) ? static_cast<void>(0)                                                            \
                 : ::modelo::detalle::FalloAfirmacion(__func__, #condicion, __FILE__, __LINE__))
