// The default scenario, the rebuild steps and the model side of the editing commands.
#include "modelo/Escenario.h"

#include "modelo/SeisDecimales.h"
#include "modelo/Sol.h"
#include "modelo/ValidacionEscenario.h"

namespace modelo {

namespace {

// Lays out each slope with the hall's length and slope length; the first refusal, if any.
ResultadoDistribucion Distribuir(std::array<CVertiente, 2>& vertientes, const CNave& nave,
                                 bool soloConPaneles) {
    // Works in place on the slopes it is given, so a caller that must be able to refuse passes a
    // copy.
    ResultadoDistribucion primera = ResultadoDistribucion::Correcta;
    for (CVertiente& v : vertientes) {
        if (soloConPaneles && v.numPaneles == 0) {
            continue;
        }
        const ResultadoDistribucion r =
            v.CalcularDistribucion(nave.largo, nave.LongitudVertiente());
        // Only the first refusal is kept, but the loop goes on, so the second slope is still laid
        // out after the first one fails.
        if (primera == ResultadoDistribucion::Correcta) {
            primera = r;
        }
    }
    return primera;
}

} // namespace

CEscenario::CEscenario() {
    Nuevo();
}

CEscenario::CEscenario(const FechaHora& fecha, const FechaHora& hora) {
    Nuevo(fecha, hora);
}

void CEscenario::Nuevo() {
    // The clock is read twice, first for the date, then for the time.
    const FechaHora ahoraFecha = FechaHora::Ahora();
    Nuevo(ahoraFecha, FechaHora::Ahora());
}

void CEscenario::Nuevo(const FechaHora& nuevaFecha, const FechaHora& nuevaHora) {
    escena.reset();
    nave = CNave{};
    vertientes = {CVertiente{}, CVertiente{}};
    ReconstruirEscena();
    // The viewpoints belong to the scene, so they can be set only after ReconstruirEscena has made
    // the new one.
    escena->camara.azimut = -45.0;
    escena->camara.elevacion = 45.0;
    latitud = kLatitudPorDefecto;
    fecha = nuevaFecha;
    hora = nuevaHora;
    // Needs the new scene as well as latitud, fecha and hora, all assigned above.
    SituarSol();
    RellenarBuffers();
    AjustarDistancias();
}

// Changes the scenario's own slopes, not a copy, and leaves the scene and the render arrays as
// they were. Showing the new layout takes a rebuild and a refill afterwards.
ResultadoDistribucion CEscenario::RedistribuirPaneles() {
    return Distribuir(vertientes, nave, true);
}

void CEscenario::ReconstruirEscena() {
    escena.reset(); // the old scene goes before the new one is built: one scene in memory
    escena = std::make_unique<CEscena>(nave, vertientes);
}

// Sets angles only. AplicarFechaHora follows it with CalcularPosicion, and Nuevo gets the same
// through AjustarDistancias.
void CEscenario::SituarSol() {
    const PosicionSolar p =
        PosicionSol(latitud, static_cast<double>(fecha.DiaDelAnio()), hora.HoraDecimal());
    escena->sol.azimut = p.azimut;
    escena->sol.elevacion = p.elevacion;
}

void CEscenario::RellenarBuffers() {
    buffers.RellenarBuffers(*escena);
}

void CEscenario::AjustarDistancias() {
    escena->camara.distancia = 3.0 * escena->radio;
    escena->sol.distancia = 5.0 * escena->radio;
    escena->camara.CalcularPosicion();
    escena->sol.CalcularPosicion();
}

void CEscenario::ReconstruirConservandoVistas() {
    // Copies, not references: ReconstruirEscena destroys the scene that holds both viewpoints.
    // Distances come back too, so a hall of another size does not move the camera.
    const CObservador sol = escena->sol;
    const CObservador camara = escena->camara;
    ReconstruirEscena();
    RellenarBuffers();
    escena->sol = sol;
    escena->camara = camara;
}

ResultadoDistribucion CEscenario::AplicarNave(const CNave& pedida) {
    CNave nueva = pedida;
    // Rounded before validation, so that the values checked are exactly the values stored.
    RedondearComoFichero(nueva);
    if (ValidarNave(nueva)) {
        return ResultadoDistribucion::ValorImposible;
    }
    std::array<CVertiente, 2> distribuidas = vertientes;
    // Passing true leaves a slope without panels empty; AplicarPaneles passes false and lays out
    // both.
    const ResultadoDistribucion r = Distribuir(distribuidas, nueva, true);
    if (r != ResultadoDistribucion::Correcta) {
        return r;
    }
    // Checks the slopes as just laid out for the new hall, so it has to come after Distribuir.
    if (ValidarPanelesSobreElSuelo(nueva, distribuidas)) {
        return ResultadoDistribucion::ValorImposible;
    }
    // Every refusal has returned by now and only local copies have been touched, which is what
    // makes the command all or nothing. The members must be assigned before the rebuild, which
    // reads them.
    nave = nueva;
    vertientes = std::move(distribuidas);
    ReconstruirConservandoVistas();
    return r;
}

ResultadoDistribucion CEscenario::AplicarPaneles(const std::array<CVertiente, 2>& nuevas) {
    // Starts from the current slopes and takes over only the fields listed below, so a panel count
    // in `nuevas` is ignored.
    std::array<CVertiente, 2> distribuidas = vertientes;
    for (std::size_t i = 0; i < distribuidas.size(); ++i) {
        CVertiente& v = distribuidas[i];
        v.altoPanel = nuevas[0].altoPanel;
        v.anchoPanel = nuevas[0].anchoPanel;
        v.separacionPaneles = nuevas[0].separacionPaneles;
        v.inclinacion = nuevas[i].inclinacion;
        v.orientacion = nuevas[i].orientacion;
        v.separacionFilas = nuevas[i].separacionFilas;
        v.inicio = nuevas[i].inicio;
        RedondearComoFichero(v);
    }
    if (ValidarVertientes(distribuidas)) {
        return ResultadoDistribucion::ValorImposible;
    }
    const ResultadoDistribucion r = Distribuir(distribuidas, nave, false);
    if (r != ResultadoDistribucion::Correcta) {
        return r;
    }
    if (ValidarPanelesSobreElSuelo(nave, distribuidas)) {
        return ResultadoDistribucion::ValorImposible;
    }
    vertientes = std::move(distribuidas);
    ReconstruirConservandoVistas();
    return r;
}

bool CEscenario::AplicarFechaHora(double nuevaLatitud, const FechaHora& nuevaFecha,
                                  const FechaHora& nuevaHora) {
    // The range check sees the rounded value: 90.0000001 becomes 90.000000 and is accepted, while
    // 90.000001 stays above 90 and is refused.
    const double redondeada = RedondearComoFichero(nuevaLatitud);
    if (ValidarLatitud(redondeada)) {
        return false;
    }
    hora = nuevaHora;
    fecha = nuevaFecha;
    latitud = redondeada;
    SituarSol();
    // SituarSol has changed only the angles; without this call the sun would keep its former
    // position. The hall and panels do not move, so the scene and the render arrays need no
    // rebuild.
    escena->sol.CalcularPosicion();
    return true;
}

} // namespace modelo
