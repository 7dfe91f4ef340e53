// EstadoSalida: the exit statuses that every command-line mode of the program ends with.
#pragma once

namespace lineaordenes {

enum class EstadoSalida {
    Correcto = 0,
    Fallo = 1,          // a file could not be read or written, the frame not drawn, no display
    Argumentos = 2,     // the command line is wrong; nothing was done
    Interrumpido = 130, // stopped by Ctrl+C: 128 + SIGINT, as shells report it
};

} // namespace lineaordenes
