// MomentoEscenario: when and where a scenario's sun is placed — date, time, and the place and
// clock when it has one.
#pragma once

#include "modelo/sol/FechaHora.h"
#include "modelo/sol/HusoHorario.h"
#include "modelo/sol/Lugar.h"

#include <optional>

namespace modelo {

struct MomentoEscenario {
    FechaHora fecha; // only its date
    FechaHora hora;  // only its time of day
    std::optional<Lugar> lugar;
    Ocurrencia ocurrencia = Ocurrencia::Primera;

    // The same moment: only the date of one and the time of the other count.
    friend bool operator==(const MomentoEscenario& a, const MomentoEscenario& b) {
        return MomentoDe(a.fecha, a.hora) == MomentoDe(b.fecha, b.hora) && a.lugar == b.lugar &&
               a.ocurrencia == b.ocurrencia;
    }
};

} // namespace modelo
