// The 3-D view of a scenario drawn without any display, through the renderer's surfaceless EGL
// context, as an image for the report of the command line.
#pragma once

#include "modelo/escenario/Escenario.h"

#include <QImage>

#include <string>

namespace informe {

// The frame "--render" draws, ancho × alto pixels; null, with the reason in `error`, when no
// GL can be had.
QImage DibujarEscenaSinPantalla(const modelo::CEscenario& escenario, int ancho, int alto,
                                std::string& error);

} // namespace informe
