// The desktop program's command line, read in plain C++ before any window system is touched.
#pragma once

#include "lineaordenes/EstadoSalida.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lineaordenes {

struct ArgumentosEscritorio {
    std::string fichero;     // a ".esc" to open at start, or empty
    std::string plataforma;  // what -platform names, or empty
    bool conDisplay = false; // -display names an X server
    bool ayuda = false;
    bool version = false;
    std::string error; // non-empty when the line cannot be understood
};

// The arguments after the program's name. Qt's own options (-platform NOMBRE, -style ESTILO,
// -reverse…) are let through, with their values, for QApplication to take.
ArgumentosEscritorio LeerArgumentosEscritorio(std::span<const std::string_view> argumentos);

// The environment variable `nombre`, or null; std::getenv outside the tests.
using LectorEntorno = std::function<const char*(const char*)>;

// Whether Qt can have somewhere to show the window: an X or Wayland display for the platform
// that will be used, or a platform that needs none (offscreen, eglfs…).
bool HayPantalla(const ArgumentosEscritorio& argumentos, const LectorEntorno& entorno);

// The general usage text: the desktop program and the modes.
const char* TextoUso();

// The desktop mode's start: help, the version, a wrong line or no display end it here with their
// status, the text already written; otherwise nothing, and the window may come up.
std::optional<EstadoSalida> ComprobarArranqueEscritorio(const ArgumentosEscritorio& argumentos,
                                                        const LectorEntorno& entorno);

} // namespace lineaordenes
