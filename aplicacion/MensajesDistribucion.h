// What the user is told when a panel layout is refused, or accepted with a slope left bare.
#pragma once

#include "dialogos/NombresVertientes.h"
#include "modelo/escenario/Escenario.h"

#include <QString>

#include <array>

// For anything but Correcta: our lead-in, the model's reason, and that nothing changed.
QString TextoDistribucionRechazada(modelo::ResultadoDistribucion resultado);

// One line for each slope that was laid out (`distribuidas`) and holds no panel, saying why;
// empty when every such slope holds panels.
QString TextoVertientesSinPaneles(const modelo::CEscenario& escenario,
                                  const std::array<bool, 2>& distribuidas);
