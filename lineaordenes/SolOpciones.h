// Where the command-line modes put the sun: the latitude, date and time the options give.
#pragma once

#include "lineaordenes/TablaOpciones.h"
#include "modelo/Escenario.h"
#include "modelo/FechaHora.h"
#include "modelo/Sol.h"

#include <optional>

namespace lineaordenes {

struct OpcionesSol {
    std::optional<double> latitud;
    std::optional<modelo::FechaHora> fecha; // only the date is read
    std::optional<modelo::FechaHora> hora;  // only the time of day is read
};

OpcionesSol LeerOpcionesSol(const LineaLeida& linea);

// With any of the three given, the scenario takes them, the missing ones staying its own, and
// the sun is placed for them; with none, the scenario keeps its own sun. Returns the sun.
modelo::PosicionSolar SituarSolDeOpciones(modelo::CEscenario& escenario, const OpcionesSol& sol);

} // namespace lineaordenes
