// The states the undo steps take and put back.
#include "aplicacion/HistorialEdiciones.h"

EstadoGeometria EstadoGeometria::De(const modelo::CEscenario& escenario) {
    return {escenario.nave, escenario.vertientes};
}

void EstadoGeometria::PonerEn(modelo::CEscenario& escenario) const {
    // The layouts come back as they were made: nothing is laid out again.
    escenario.nave = nave;
    escenario.vertientes = vertientes;
    escenario.ReconstruirEscena();
    escenario.RellenarBuffers();
}

EstadoSol EstadoSol::De(const modelo::CEscenario& escenario) {
    return {escenario.latitud, escenario.Momento(), escenario.tieneMomento, escenario.sol.azimut,
            escenario.sol.elevacion};
}

void EstadoSol::PonerEn(modelo::CEscenario& escenario) const {
    escenario.latitud = latitud;
    escenario.fecha = momento.fecha;
    escenario.hora = momento.hora;
    escenario.lugar = momento.lugar;
    escenario.ocurrencia = momento.ocurrencia;
    escenario.tieneMomento = tieneMomento;
    escenario.sol.azimut = azimut;
    escenario.sol.elevacion = elevacion;
}

bool EstadoSol::SoloCambiaLaHora(const EstadoSol& otro) const {
    return latitud == otro.latitud && momento.fecha == otro.momento.fecha &&
           momento.lugar == otro.momento.lugar;
}

EstadoObstaculos EstadoObstaculos::De(const modelo::CEscenario& escenario) {
    return {escenario.obstaculos, escenario.vertientes};
}

void EstadoObstaculos::PonerEn(modelo::CEscenario& escenario) const {
    // The layouts come back as they were made, round the obstacles they were made with.
    escenario.obstaculos = obstaculos;
    escenario.vertientes = vertientes;
    escenario.ReconstruirEscena();
    escenario.RellenarBuffers();
}
