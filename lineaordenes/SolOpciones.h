// Where the command-line modes put the sun: the latitude, place, clock, date and time the options
// give.
#pragma once

#include "lineaordenes/TablaOpciones.h"
#include "modelo/base/Resultado.h"
#include "modelo/escenario/Escenario.h"
#include "modelo/sol/FechaHora.h"
#include "modelo/sol/HusoHorario.h"
#include "modelo/sol/Lugar.h"
#include "modelo/sol/Sol.h"

#include <optional>

namespace lineaordenes {

struct OpcionesSol {
    std::optional<double> latitud;
    std::optional<modelo::FechaHora> fecha; // only the date is read
    std::optional<modelo::FechaHora> hora;  // only the time of day is read
    std::optional<double> longitud;
    std::optional<double> elevacion;
    std::optional<modelo::HusoHorario> huso;
    bool horaOficial = false;

    // Whether any option of the place is given.
    bool DaLugar() const { return longitud || elevacion || huso || horaOficial; }
    // Whether any option moves the sun.
    bool MueveElSol() const { return latitud || fecha || hora || DaLugar(); }
};

// Refused when --hora-oficial comes without --huso: a legal time is the time of a zone.
modelo::Resultado<OpcionesSol> LeerOpcionesSol(const LineaLeida& linea);

// The place of the options over the scenario's own: each option given replaces its field of
// `propio`, or of the default place (longitude 0, UTC, no elevation, "Hora solar") when the
// scenario has none; without any place option, `propio` as it is.
std::optional<modelo::Lugar> LugarDeOpciones(const OpcionesSol& sol,
                                             const std::optional<modelo::Lugar>& propio);

// With any option given, the scenario takes them, the missing ones staying its own, and the sun
// is placed for them; with none, the scenario keeps its own sun. Returns the sun, or the model's
// message when the moment cannot be (a legal time the clock skips, a place out of range), and
// then the scenario is unchanged.
modelo::Resultado<modelo::PosicionSolar> SituarSolDeOpciones(modelo::CEscenario& escenario,
                                                             const OpcionesSol& sol);

} // namespace lineaordenes
