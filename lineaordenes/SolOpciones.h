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
    bool segundaVez = false; // the second instant of a repeated autumn hour

    // Whether any option of the place is given.
    bool DaLugar() const { return longitud || elevacion || huso || horaOficial; }
    // Whether any option moves the sun.
    bool MueveElSol() const { return latitud || fecha || hora || DaLugar() || segundaVez; }
};

// Refused when --hora-oficial comes without --huso: a legal time is the time of a zone.
modelo::Resultado<OpcionesSol> LeerOpcionesSol(const LineaLeida& linea);

// The place of the options over the scenario's own: each option given replaces its field of
// `propio`, or of `porDefecto` when the scenario has none (longitude 0, UTC, no elevation,
// "Hora solar", unless a weather file gives its own); without any place option, `propio` as it
// is. An option completes the place: the fields it does not name stay.
std::optional<modelo::Lugar> LugarDeOpciones(const OpcionesSol& sol,
                                             const std::optional<modelo::Lugar>& propio,
                                             const modelo::Lugar& porDefecto = {});

// With any option given, the scenario takes them, the missing ones staying its own (its
// occurrence of a repeated hour too, unless --segunda-vez asks for the second), and the sun is
// placed for them; a moment that is exactly the scenario's own leaves its sun as it is, the one
// read from its file. With none, the scenario keeps its own sun. Returns the sun, or the message
// when the moment cannot be (a legal time the clock skips, a place out of range, --segunda-vez
// without a legal time or at an hour that is not repeated), and then the scenario is unchanged.
modelo::Resultado<modelo::PosicionSolar> SituarSolDeOpciones(modelo::CEscenario& escenario,
                                                             const OpcionesSol& sol);

} // namespace lineaordenes
