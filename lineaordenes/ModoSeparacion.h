// The "--separacion-sin-sombra" lines of "--sombras": the row separation free of shadow.
#pragma once

#include "lineaordenes/EstadoSalida.h"
#include "modelo/escenario/Escenario.h"

#include <optional>
#include <string>

namespace lineaordenes {

struct OpcionesSeparacion {
    int vertiente = 0;                      // 0 right, 1 left
    std::optional<modelo::FechaHora> fecha; // none: the winter solstice of the scenario's year
    std::optional<double> desde;            // decimal solar hours; none: 10:00
    std::optional<double> hasta;            // none: 14:00
    std::optional<double> elevacionMinima;  // degrees, instead of the hours
};

// The lines the mode prints for `escenario` (its hall, rows and latitude), or the message of
// a window without sun or a slope without panels.
modelo::Resultado<std::string> LineasSeparacion(const modelo::CEscenario& escenario,
                                                const OpcionesSeparacion& opciones);

// Prints them; 0, or 2 with the message on the error stream.
EstadoSalida EjecutarSeparacion(const modelo::CEscenario& escenario,
                                const OpcionesSeparacion& opciones);

} // namespace lineaordenes
