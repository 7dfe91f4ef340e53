// The sun of the command-line modes, from their options or from the scenario.
#include "lineaordenes/SolOpciones.h"

#include <cstdio>
#include <string>

namespace lineaordenes {

// Carries the sun options from a read command line into a scenario. The options are first copied
// into a plain record, where one not given stays empty; that record is then laid over the
// scenario's own place, and over its date, time, latitude and occurrence. All of them reach the
// scenario in a single AplicarMomento call, after the checks on --segunda-vez, so a refusal by
// those checks leaves it untouched. Failures come back as messages inside a Resultado.
modelo::Resultado<OpcionesSol> LeerOpcionesSol(const LineaLeida& linea) {
    OpcionesSol sol;
    // The types named here match what the table's reader stores: a double for a Real row, a
    // FechaHora for Fecha and Hora, a HusoHorario for Huso.
    sol.latitud = linea.Valor<double>(IdOpcion::Latitud);
    sol.fecha = linea.Valor<modelo::FechaHora>(IdOpcion::Fecha);
    sol.hora = linea.Valor<modelo::FechaHora>(IdOpcion::Hora);
    sol.longitud = linea.Valor<double>(IdOpcion::Longitud);
    sol.elevacion = linea.Valor<double>(IdOpcion::ElevacionLugar);
    sol.huso = linea.Valor<modelo::HusoHorario>(IdOpcion::Huso);
    sol.horaOficial = linea.Tiene(IdOpcion::HoraOficial);
    sol.segundaVez = linea.Tiene(IdOpcion::SegundaVez);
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
    // The place's elevation is itself optional, so it is assigned only when given; an
    // unconditional copy would erase the scenario's own.
    if (sol.elevacion) {
        lugar.elevacion = sol.elevacion;
    }
    lugar.huso = sol.huso.value_or(lugar.huso);
    // The flag only switches the mode on. Without it a scenario already in legal time stays so,
    // even if --huso changes its zone.
    if (sol.horaOficial) {
        lugar.modo = modelo::ModoHora::Oficial;
    }
    return lugar;
}

modelo::Resultado<modelo::PosicionSolar> SituarSolDeOpciones(modelo::CEscenario& escenario,
                                                             const OpcionesSol& sol) {
    using Sol = modelo::Resultado<modelo::PosicionSolar>;
    if (sol.MueveElSol()) {
        const modelo::FechaHora fecha = sol.fecha.value_or(escenario.fecha);
        const modelo::FechaHora hora = sol.hora.value_or(escenario.hora);
        const std::optional<modelo::Lugar> lugar = LugarDeOpciones(sol, escenario.lugar);
        modelo::Ocurrencia ocurrencia = escenario.ocurrencia;
        if (sol.segundaVez) {
            // The empty place is tested first, which lets the rest of this block dereference
            // `lugar`.
            if (!lugar || lugar->modo != modelo::ModoHora::Oficial) {
                return Sol::Error("--segunda-vez sólo vale con la hora oficial (--hora-oficial, o "
                                  "un escenario en \"Hora oficial\"): la hora solar no se "
                                  "repite.");
            }
            const modelo::FechaHora momento = modelo::MomentoDe(fecha, hora);
            if (lugar->huso.Clasificar(momento) != modelo::TipoHoraLocal::Repetida) {
                // Seconds show only when they are not zero: 02:30:00 is written "02:30" and
                // 02:30:15 is written "02:30:15".
                char segundos[8] = "";
                if (momento.segundo != 0) {
                    std::snprintf(segundos, sizeof segundos, ":%02d", momento.segundo);
                }
                char texto[64];
                std::snprintf(texto, sizeof texto, "La hora %02d:%02d%s del %04d-%02d-%02d",
                              momento.hora, momento.minuto, segundos, momento.anio, momento.mes,
                              momento.dia);
                return Sol::Error(std::string(texto) + " no se repite en " + lugar->huso.Texto() +
                                  ": --segunda-vez sólo vale para la hora que se repite al "
                                  "retrasar el reloj en otoño.");
            }
            ocurrencia = modelo::Ocurrencia::Segunda;
        }
        const std::string error = escenario.AplicarMomento(sol.latitud.value_or(escenario.latitud),
                                                           fecha, hora, lugar, ocurrencia);
        if (!error.empty()) {
            return Sol::Error(error);
        }
    }
    // Read after the moment is applied, so it is the new sun, or the scenario's own when no option
    // moved it.
    return modelo::PosicionSolar{escenario.sol.azimut, escenario.sol.elevacion};
}

} // namespace lineaordenes
