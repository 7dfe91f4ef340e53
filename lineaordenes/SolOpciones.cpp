// The sun of the command-line modes, from their options or from the scenario.
#include "lineaordenes/SolOpciones.h"

namespace lineaordenes {

OpcionesSol LeerOpcionesSol(const LineaLeida& linea) {
    return {linea.Valor<double>(IdOpcion::Latitud), linea.Valor<modelo::FechaHora>(IdOpcion::Fecha),
            linea.Valor<modelo::FechaHora>(IdOpcion::Hora)};
}

modelo::PosicionSolar SituarSolDeOpciones(modelo::CEscenario& escenario, const OpcionesSol& sol) {
    if (sol.latitud || sol.fecha || sol.hora) {
        escenario.AplicarFechaHora(sol.latitud.value_or(escenario.latitud),
                                   sol.fecha.value_or(escenario.fecha),
                                   sol.hora.value_or(escenario.hora));
    }
    return {escenario.sol.azimut, escenario.sol.elevacion};
}

} // namespace lineaordenes
