// The sun of the command-line modes, from their options or from the scenario.
#include "lineaordenes/SolOpciones.h"

namespace lineaordenes {

modelo::Resultado<OpcionesSol> LeerOpcionesSol(const LineaLeida& linea) {
    OpcionesSol sol;
    sol.latitud = linea.Valor<double>(IdOpcion::Latitud);
    sol.fecha = linea.Valor<modelo::FechaHora>(IdOpcion::Fecha);
    sol.hora = linea.Valor<modelo::FechaHora>(IdOpcion::Hora);
    sol.longitud = linea.Valor<double>(IdOpcion::Longitud);
    sol.elevacion = linea.Valor<double>(IdOpcion::ElevacionLugar);
    sol.huso = linea.Valor<modelo::HusoHorario>(IdOpcion::Huso);
    sol.horaOficial = linea.Tiene(IdOpcion::HoraOficial);
    if (sol.horaOficial && !sol.huso) {
        return modelo::Resultado<OpcionesSol>::Error(
            "--hora-oficial necesita --huso: la hora oficial es la de un huso horario.");
    }
    return sol;
}

std::optional<modelo::Lugar> LugarDeOpciones(const OpcionesSol& sol,
                                             const std::optional<modelo::Lugar>& propio,
                                             const modelo::Lugar& porDefecto) {
    if (!sol.DaLugar()) {
        return propio;
    }
    modelo::Lugar lugar = propio.value_or(porDefecto);
    lugar.longitud = sol.longitud.value_or(lugar.longitud);
    if (sol.elevacion) {
        lugar.elevacion = sol.elevacion;
    }
    lugar.huso = sol.huso.value_or(lugar.huso);
    if (sol.horaOficial) {
        lugar.modo = modelo::ModoHora::Oficial;
    }
    return lugar;
}

modelo::Resultado<modelo::PosicionSolar> SituarSolDeOpciones(modelo::CEscenario& escenario,
                                                             const OpcionesSol& sol) {
    if (sol.MueveElSol()) {
        const std::string error = escenario.AplicarMomento(
            sol.latitud.value_or(escenario.latitud), sol.fecha.value_or(escenario.fecha),
            sol.hora.value_or(escenario.hora), LugarDeOpciones(sol, escenario.lugar),
            escenario.ocurrencia);
        if (!error.empty()) {
            return modelo::Resultado<modelo::PosicionSolar>::Error(error);
        }
    }
    return modelo::PosicionSolar{escenario.sol.azimut, escenario.sol.elevacion};
}

} // namespace lineaordenes
