// The default scenario, the rebuild steps and the model side of the editing commands.
#include "modelo/escenario/Escenario.h"

#include "modelo/base/Afirmacion.h"

#include "modelo/entorno/GeometriaObstaculo.h"
#include "modelo/escenario/ValidacionEscenario.h"
#include "modelo/sol/Sol.h"
#include "modelo/texto/SeisDecimales.h"

#include <algorithm>

namespace modelo {

namespace {

// Lays out each slope with the hall's length and slope length, keeping clear of the obstacles
// on it; the first refusal, if any. A slope whose panels were all left out still carries them.
// `huellas`, when given, are those of `obstaculos` on each slope.
ResultadoDistribucion
Distribuir(std::array<CVertiente, 2>& vertientes, const CNave& nave,
           const std::vector<CObstaculo>& obstaculos, bool soloConPaneles,
           const std::array<std::vector<HuellaObstaculo>, 2>* huellas = nullptr) {
    // Holds the first refusal while the loop goes on, so the left slope is laid out even when the
    // right one was refused. Callers that must not keep a partial result pass a copy of the
    // slopes.
    ResultadoDistribucion primera = ResultadoDistribucion::Correcta;
    for (int i = 0; i < 2; ++i) {
        CVertiente& v = vertientes[i];
        // With soloConPaneles a bare slope stays bare. The omitted count matters here: a slope
        // whose panels an obstacle displaced has numPaneles 0 but a total above 0, so it is laid
        // out again and can regain them when the obstacle goes.
        if (soloConPaneles && v.numPaneles == 0 && v.omitidos.Total() == 0) {
            continue;
        }
        const ResultadoDistribucion r =
            huellas ? v.CalcularDistribucion(nave.largo, nave.LongitudVertiente(), i,
                                             (*huellas)[static_cast<std::size_t>(i)])
                    : v.CalcularDistribucion(nave.largo, nave.LongitudVertiente(), i,
                                             HuellasEnVertiente(obstaculos, nave, i));
        if (primera == ResultadoDistribucion::Correcta) {
            primera = r;
        }
    }
    return primera;
}

} // namespace

CEscenario::CEscenario(const FechaHora& fecha, const FechaHora& hora) {
    Nuevo(fecha, hora);
}

// The order counts. The hall, slopes and obstacles are reset before the scene is built from them;
// latitude, date, place and occurrence are set before SituarSol reads them; and the buffers are
// filled before AjustarDistancias reads their radius. The sun's observer is replaced first, then
// given its angles and distance.
void CEscenario::Nuevo(const FechaHora& nuevaFecha, const FechaHora& nuevaHora) {
    // Dropping the scene here means ReconstruirEscena finds no meshes to carry over and starts
    // with empty blocks.
    escena.reset();
    nave = CNave{};
    vertientes = {CVertiente{}, CVertiente{}};
    obstaculos.clear();
    ReconstruirEscena();
    camara = CObservador{};
    camara.azimut = -45.0;
    camara.elevacion = 45.0;
    sol = CObservador{};
    latitud = kLatitudPorDefecto;
    fecha = nuevaFecha;
    hora = nuevaHora;
    lugar.reset();
    horizonte = PerfilHorizonte{};
    ocurrencia = Ocurrencia::Primera;
    tieneMomento = true;
    saltoDeLineaFinal = false;
    notas.clear();
    energia = {};
    modulo.reset();
    modulosPorCadena = kModulosPorCadenaPorDefecto;
    SituarSol();
    RellenarBuffers();
    AjustarDistancias();
}

// Works on the scenario's own slopes, not on a copy as the Aplicar methods do, and touches neither
// the scene nor the buffers. Showing the new layout takes a Reconstruir afterwards.
ResultadoDistribucion CEscenario::RedistribuirPaneles() {
    return Distribuir(vertientes, nave, obstaculos, true);
}

void CEscenario::ReconstruirEscena() {
    // The old scene goes before the new one is built, one scene in memory, and its meshes'
    // blocks carry over.
    std::vector<CMalla> bloques;
    if (escena) {
        bloques = std::move(escena->mallas);
    }
    escena.reset();
    escena = std::make_unique<CEscena>(nave, vertientes, std::move(bloques));
    // The buffers still describe the previous scene, so no face may be counted as unchanged until
    // the next fill.
    rellenoAlDia_ = false;
    // Copies of what the scene was built from. ReconstruirTras compares them with the current hall
    // and obstacles to decide which meshes can stay.
    naveEscena_ = nave;
    obstaculosEscena_ = obstaculos;
    for (const CObstaculo& o : obstaculos) {
        // Obstacles are added in list order after the fixed bodies, so obstacle j is body
        // kPrimerObstaculo + j; ReconstruirTras counts on that.
        escena->AnadirObstaculo(MallaObstaculo(o, nave), ObstaculoCerrado(o));
    }
}

// Sets only the two angles from the stored latitude, date, hour, place and occurrence; the sun's
// distance stays as it was.
void CEscenario::SituarSol() {
    const Resultado<PosicionSolar> p =
        SolDelMomento(latitud, MomentoDe(fecha, hora), lugar, ocurrencia);
    TOLVEA_AFIRMAR(p.Correcto()); // whoever set the moment checked it
    sol.azimut = p.Valor().azimut;
    sol.elevacion = p.Valor().elevacion;
}

// Needs a scene already built, since it dereferences `escena`. From here on a partial refill may
// trust what the buffers hold.
void CEscenario::RellenarBuffers() {
    buffers.RellenarBuffers(*escena);
    rellenoAlDia_ = true;
}

// Reads the radius left by the last fill, so it must follow RellenarBuffers. A radius of 20 puts
// the camera at 60 and the sun at 100; a radius of 0 gives the minimum for both.
void CEscenario::AjustarDistancias() {
    // Held at the file's six decimals, as every value, so that a saved and reopened scenario is
    // this one; never 0, which a file may not hold.
    constexpr double kMinima = 0.000001;
    camara.distancia = std::max(kMinima, RedondearComoFichero(3.0 * buffers.radio));
    sol.distancia = std::max(kMinima, RedondearComoFichero(5.0 * buffers.radio));
}

// Leaves the camera, the sun and their distances alone, so an edit does not move the user's view.
void CEscenario::Reconstruir() {
    ReconstruirEscena();
    RellenarBuffers();
}

// Expects `vertientes` and `obstaculos` to hold the new state already and `antes` the slopes the
// scene was built with. It changes only the bodies that differ and tells the buffers how much of
// each mesh stayed.
void CEscenario::ReconstruirTras(const std::array<CVertiente, 2>& antes) {
    // Only a scene built from `antes` (as far as its panels' count and ends tell) can be
    // patched; any other is built anew.
    const auto construidaCon = [&](int i) {
        const CVertiente& v = antes[static_cast<std::size_t>(i)];
        const CMalla& m = escena->mallas[static_cast<std::size_t>(kCuerpoVertienteDerecha + i)];
        const std::size_t n = v.posicionX.size();
        // A panel is 4 vertices and 2 faces: 10 panels need 40 vertices and 20 faces, and the x of
        // vertices 0 and 36 must match the first and last positions. The sizes are compared first
        // because the return below indexes by them.
        if (n != static_cast<std::size_t>(v.numPaneles) || v.posicionY.size() != n ||
            m.vertices.size() != 4 * n || m.caras.size() != 2 * n) {
            return false;
        }
        return n == 0 || (m.vertices[0][0] == v.posicionX[0] &&
                          m.vertices[4 * (n - 1)][0] == v.posicionX[n - 1]);
    };
    const auto& previos = obstaculosEscena_;
    // The order protects the later tests: the scene must exist before it is read, and its mesh
    // count must fit before construidaCon indexes the slopes' meshes. A changed hall also ends
    // here, since obstacle meshes are built from it.
    if (!escena || !(naveEscena_ == nave) ||
        escena->numMallas() != kPrimerObstaculo + static_cast<int>(previos.size()) ||
        escena->numCuerpos() != escena->numMallas() || !construidaCon(0) || !construidaCon(1)) {
        Reconstruir();
        return;
    }
    CEscena& e = *escena;
    // Of each body, the faces at the start of its mesh that stay as the last fill saw them.
    constexpr std::size_t kTodas = static_cast<std::size_t>(-1);
    // Starts at 0, nothing reusable, so a body that no step below marks is refilled whole.
    std::vector<std::size_t> iguales(kPrimerObstaculo + obstaculos.size(), 0);
    iguales[kCuerpoNave] = kTodas;
    for (int i = 0; i < 2; ++i) {
        // CambiarPaneles counts panels and the buffers count faces, hence the factor 2: 7 leading
        // panels unchanged give 14 faces.
        iguales[static_cast<std::size_t>(kCuerpoVertienteDerecha + i)] =
            2 * e.CambiarPaneles(nave, i, antes[static_cast<std::size_t>(i)],
                                 vertientes[static_cast<std::size_t>(i)]);
    }
    // Each obstacle keeps the mesh of an equal one it was (the same place first), or takes its
    // own.
    std::vector<bool> tomada(previos.size(), false);
    std::vector<CMalla> mallas(obstaculos.size());
    for (std::size_t j = 0; j < obstaculos.size(); ++j) {
        // k is the index of the matching earlier obstacle, and previos.size() means none. The same
        // place is tried first because only there can the buffers' faces stay too.
        std::size_t k = j < previos.size() && !tomada[j] && previos[j] == obstaculos[j]
                            ? j
                            : previos.size();
        for (std::size_t q = 0; q < previos.size() && k == previos.size(); ++q) {
            if (!tomada[q] && previos[q] == obstaculos[j]) {
                k = q;
            }
        }
        if (k < previos.size()) {
            // Each mesh is moved out once. Without this mark, the second of two equal obstacles
            // would take a mesh already emptied.
            tomada[k] = true;
            mallas[j] = std::move(e.mallas[kPrimerObstaculo + k]);
            // A mesh that changes place is reused but its body must be filled again. Removing the
            // first of three different obstacles moves the other two from 1 and 2 to 0 and 1: no
            // mesh is rebuilt, yet both count 0 faces unchanged.
            iguales[kPrimerObstaculo + j] = k == j ? kTodas : 0;
        } else {
            mallas[j] = MallaObstaculo(obstaculos[j], nave);
        }
    }
    // Cuts the scene back to its fixed bodies before adding the obstacles in their new order. The
    // reused meshes were moved out above; cutting earlier would have destroyed them.
    e.transformaciones.resize(kPrimerObstaculo);
    e.mallas.resize(kPrimerObstaculo);
    e.mallaCuerpo.resize(kPrimerObstaculo);
    e.padreCuerpo.resize(kPrimerObstaculo);
    e.obstaculoCerrado.clear();
    for (std::size_t j = 0; j < obstaculos.size(); ++j) {
        e.AnadirObstaculo(std::move(mallas[j]), ObstaculoCerrado(obstaculos[j]));
    }
    obstaculosEscena_ = obstaculos;
    // The counts are valid only against buffers that match the scene before this change; otherwise
    // an empty list is passed, which claims nothing unchanged.
    buffers.RellenarBuffers(e, rellenoAlDia_ ? iguales : std::vector<std::size_t>{});
    rellenoAlDia_ = true;
}

// Rounds first, so the values checked and laid out are the ones kept. Everything is tried on
// copies, and a refusal at any step returns with the scenario untouched.
ResultadoDistribucion CEscenario::AplicarNave(const CNave& pedida) {
    CNave nueva = pedida;
    RedondearComoFichero(nueva);
    if (ValidarNave(nueva)) {
        return ResultadoDistribucion::ValorImposible;
    }
    std::array<CVertiente, 2> distribuidas = vertientes;
    const ResultadoDistribucion r = Distribuir(distribuidas, nueva, obstaculos, true);
    if (r != ResultadoDistribucion::Correcta) {
        return r;
    }
    // Can only be asked once the layout has placed the panels, so it comes after Distribuir and
    // before the copies are taken over.
    if (ValidarPanelesSobreElSuelo(nueva, distribuidas)) {
        return ResultadoDistribucion::ValorImposible;
    }
    nave = nueva;
    vertientes = std::move(distribuidas);
    Reconstruir();
    return r;
}

// Size and gap are read from the right slope alone; AplicarPaneles writes the same ones to both.
DefinicionPaneles CEscenario::Paneles() const {
    const CVertiente& derecha = vertientes[0];
    DefinicionPaneles d{derecha.altoPanel, derecha.anchoPanel, derecha.separacionPaneles, {}};
    for (std::size_t i = 0; i < vertientes.size(); ++i) {
        const CVertiente& v = vertientes[i];
        d.filas[i] = {v.inclinacion, v.orientacion, v.separacionFilas, v.inicio};
    }
    return d;
}

ResultadoDistribucion CEscenario::AplicarPaneles(const DefinicionPaneles& nuevos) {
    std::array<CVertiente, 2> distribuidas = vertientes;
    for (std::size_t i = 0; i < distribuidas.size(); ++i) {
        CVertiente& v = distribuidas[i];
        v.altoPanel = nuevos.altoPanel;
        v.anchoPanel = nuevos.anchoPanel;
        v.separacionPaneles = nuevos.separacionPaneles;
        v.inclinacion = nuevos.filas[i].inclinacion;
        v.orientacion = nuevos.filas[i].orientacion;
        v.separacionFilas = nuevos.filas[i].separacionFilas;
        v.inicio = nuevos.filas[i].inicio;
        RedondearComoFichero(v);
    }
    if (ValidarVertientes(distribuidas)) {
        return ResultadoDistribucion::ValorImposible;
    }
    // Passing false lays out both slopes even when bare, which is how an empty roof gets its first
    // panels. The other edits pass true and leave a bare slope bare.
    const ResultadoDistribucion r = Distribuir(distribuidas, nave, obstaculos, false);
    if (r != ResultadoDistribucion::Correcta) {
        return r;
    }
    if (ValidarPanelesSobreElSuelo(nave, distribuidas)) {
        return ResultadoDistribucion::ValorImposible;
    }
    vertientes = std::move(distribuidas);
    Reconstruir();
    return r;
}

// Returns an empty text when the moment is accepted and the reason when it is refused, in which
// case nothing has changed. Latitude and place are rounded before they are checked and compared.
std::string CEscenario::AplicarMomento(double nuevaLatitud, const FechaHora& nuevaFecha,
                                       const FechaHora& nuevaHora,
                                       const std::optional<Lugar>& nuevoLugar,
                                       Ocurrencia nuevaOcurrencia) {
    const double redondeada = RedondearComoFichero(nuevaLatitud);
    if (const auto r = ValidarLatitud(redondeada)) {
        return r->Mensaje();
    }
    std::optional<Lugar> redondeado = nuevoLugar;
    if (redondeado) {
        RedondearComoFichero(*redondeado);
    }
    const MomentoEscenario nuevo{nuevaFecha, nuevaHora, redondeado, nuevaOcurrencia};
    if (redondeada == latitud && MomentoDe(nuevo.fecha, nuevo.hora) == MomentoDe(fecha, hora) &&
        nuevo.lugar == lugar && nuevo.ocurrencia == ocurrencia) {
        return {}; // nothing to move: the sun stays exactly, also one read from a file
    }
    // Checked before anything changes: a place out of range, a skipped hour.
    const Resultado<PosicionSolar> p =
        SolDelMomento(redondeada, MomentoDe(nuevaFecha, nuevaHora), redondeado, nuevaOcurrencia);
    if (!p.Correcto()) {
        return p.Mensaje();
    }
    // Stored only after SolDelMomento accepted these same values, so the assertion in SituarSol
    // holds.
    hora = nuevaHora;
    fecha = nuevaFecha;
    latitud = redondeada;
    lugar = std::move(redondeado);
    ocurrencia = nuevaOcurrencia;
    tieneMomento = true;
    SituarSol();
    return {};
}

// Keeps the current place and occurrence. True also when the moment given is the one already set.
bool CEscenario::AplicarFechaHora(double nuevaLatitud, const FechaHora& nuevaFecha,
                                  const FechaHora& nuevaHora) {
    return AplicarMomento(nuevaLatitud, nuevaFecha, nuevaHora, lugar, ocurrencia).empty();
}

std::vector<HuellaObstaculo> CEscenario::Huellas(int vertiente) const {
    return HuellasEnVertiente(obstaculos, nave, vertiente);
}

ResultadoDistribucion CEscenario::AplicarObstaculos(std::vector<CObstaculo> nuevos) {
    // Each obstacle given as the last time (the same place first) is taken as it was rounded,
    // checked and laid on the slopes then.
    std::vector<ObstaculoPreparado> previos = std::move(preparados_);
    // The list was moved out and is stored again only on success, so after a refusal the next call
    // prepares each obstacle anew.
    preparados_.clear();
    // The footprints were computed on a particular hall; with another one they no longer apply.
    if (!(navePreparados_ == nave)) {
        previos.clear();
    }
    std::vector<ObstaculoPreparado> preparados(nuevos.size());
    std::vector<bool> tomado(previos.size(), false);
    for (std::size_t j = 0; j < nuevos.size(); ++j) {
        std::size_t k = previos.size();
        // Begins at the obstacle's own place and goes round: with 3 earlier ones and j = 2 it
        // tries 2, 0, 1. With none the loop does not run, so the remainder is never taken by 0.
        for (std::size_t q = j; q < j + previos.size() && k == previos.size(); ++q) {
            const std::size_t i = q % previos.size();
            // Compared with the value as it was given, not as rounded, so the same unrounded input
            // is recognised again.
            if (!tomado[i] && previos[i].dado == nuevos[j]) {
                k = i;
            }
        }
        if (k < previos.size()) {
            tomado[k] = true;
            preparados[j] = std::move(previos[k]);
            nuevos[j] = preparados[j].redondeado;
            continue;
        }
        preparados[j].dado = nuevos[j];
        RedondearComoFichero(nuevos[j]);
        if (ValidarObstaculo(nuevos[j])) {
            return ResultadoDistribucion::ValorImposible;
        }
        // Both the rounded obstacle and its footprints are kept, the footprints taken from the
        // rounded values that the scenario will hold.
        preparados[j].redondeado = nuevos[j];
        for (int i = 0; i < 2; ++i) {
            preparados[j].huellas[static_cast<std::size_t>(i)] = HuellasDe(nuevos[j], nave, i);
        }
    }
    std::array<std::vector<HuellaObstaculo>, 2> huellas;
    for (std::size_t i = 0; i < 2; ++i) {
        for (const ObstaculoPreparado& p : preparados) {
            huellas[i].insert(huellas[i].end(), p.huellas[i].begin(), p.huellas[i].end());
        }
    }
    std::array<CVertiente, 2> distribuidas = vertientes;
    const ResultadoDistribucion r = Distribuir(distribuidas, nave, nuevos, true, &huellas);
    if (r != ResultadoDistribucion::Correcta) {
        return r;
    }
    preparados_ = std::move(preparados);
    navePreparados_ = nave;
    // After the swaps `distribuidas` holds the old slopes, which ReconstruirTras needs as `antes`,
    // and `obstaculos` the new list it reads as a member.
    std::swap(vertientes, distribuidas);
    std::swap(obstaculos, nuevos);
    ReconstruirTras(distribuidas); // the layouts that were
    return r;
}

// Setbacks leave the obstacles' own values alone, so only the slopes are copied, rounded, checked
// and laid out. Both slopes must pass before either changes.
ResultadoDistribucion CEscenario::AplicarRetranqueos(const std::array<Retranqueos, 2>& nuevos) {
    std::array<CVertiente, 2> distribuidas = vertientes;
    for (int i = 0; i < 2; ++i) {
        distribuidas[i].retranqueos = nuevos[i];
        RedondearComoFichero(distribuidas[i]);
        if (ValidarRetranqueos(distribuidas[i].retranqueos, i)) {
            return ResultadoDistribucion::ValorImposible;
        }
    }
    const ResultadoDistribucion r = Distribuir(distribuidas, nave, obstaculos, true);
    if (r != ResultadoDistribucion::Correcta) {
        return r;
    }
    std::swap(vertientes, distribuidas);
    ReconstruirTras(distribuidas); // the layouts that were
    return r;
}

ResultadoCarga CEscenario::Cargar(const CNave& nuevaNave,
                                  const std::array<CVertiente, 2>& nuevasVertientes,
                                  const CObservador& nuevaCamara, const CObservador& nuevoSol,
                                  double nuevaLatitud,
                                  const std::optional<MomentoEscenario>& momento) {
    // The empty list replaces the obstacles there were; they do not survive the load.
    return Cargar(nuevaNave, nuevasVertientes, nuevaCamara, nuevoSol, nuevaLatitud, momento, {});
}

// Takes the values as given, without rounding. Each check and the layout run on the arguments or
// on copies, and the members change only after the last one passes, so a refused load leaves the
// open scenario as it was.
ResultadoCarga CEscenario::Cargar(const CNave& nuevaNave,
                                  const std::array<CVertiente, 2>& nuevasVertientes,
                                  const CObservador& nuevaCamara, const CObservador& nuevoSol,
                                  double nuevaLatitud,
                                  const std::optional<MomentoEscenario>& momento,
                                  std::vector<CObstaculo> nuevosObstaculos) {
    for (const CObstaculo& o : nuevosObstaculos) {
        if (auto malo = ValidarObstaculo(o)) {
            ResultadoCarga r{ResultadoDistribucion::ValorImposible, std::nullopt, {}, {}};
            r.obstaculoRechazado = std::move(malo);
            return r;
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (auto malo = ValidarRetranqueos(nuevasVertientes[i].retranqueos, i)) {
            ResultadoCarga r{ResultadoDistribucion::ValorImposible, std::nullopt, {}, {}};
            r.obstaculoRechazado = std::move(malo);
            return r;
        }
    }
    std::optional<ValorRechazado> rechazado = ValidarNave(nuevaNave);
    // Each check runs only if the earlier ones passed, so the refusal reported is the first in
    // this order: hall, slopes, observers, latitude.
    if (!rechazado) {
        rechazado = ValidarVertientes(nuevasVertientes);
    }
    if (!rechazado) {
        rechazado = ValidarObservadores(nuevaCamara, nuevoSol);
    }
    if (!rechazado) {
        rechazado = ValidarLatitud(nuevaLatitud);
    }
    if (rechazado) {
        return {ResultadoDistribucion::ValorImposible, rechazado, {}, {}};
    }
    // Comes after the latitude check because the sun's position is computed from it. A refusal
    // here travels as text, not as a rejected value.
    if (momento) {
        const Resultado<PosicionSolar> p =
            SolDelMomento(nuevaLatitud, MomentoDe(momento->fecha, momento->hora), momento->lugar,
                          momento->ocurrencia);
        if (!p) {
            return {ResultadoDistribucion::ValorImposible, std::nullopt, p.Mensaje(), {}};
        }
    }
    std::array<CVertiente, 2> distribuidas = nuevasVertientes;
    // The count only says whether the slope carries panels; the layout sets it anew.
    for (CVertiente& v : distribuidas) {
        // Clears what a slope without panels may bring along. A leftover omitted count would make
        // Distribuir lay it out and put panels on it, and leftover positions would stay, since a
        // skipped slope is not recomputed.
        if (v.numPaneles == 0) {
            v.omitidos = {};
            v.posicionX = {};
            v.posicionY = {};
            v.numFilas = 0;
            v.inicioFilas = {};
        }
    }
    if (const ResultadoDistribucion r = Distribuir(distribuidas, nuevaNave, nuevosObstaculos, true);
        r != ResultadoDistribucion::Correcta) {
        return {r, std::nullopt, {}, {}};
    }
    if (auto bajo = ValidarPanelesSobreElSuelo(nuevaNave, distribuidas)) {
        return {ResultadoDistribucion::ValorImposible, std::move(bajo), {}, {}};
    }
    nave = nuevaNave;
    vertientes = std::move(distribuidas);
    obstaculos = std::move(nuevosObstaculos);
    Reconstruir();
    // The sun and both distances are the file's: no SituarSol, no AjustarDistancias.
    camara = nuevaCamara;
    sol = nuevoSol;
    latitud = nuevaLatitud;
    if (momento) {
        fecha = momento->fecha;
        hora = momento->hora;
        lugar = momento->lugar;
        ocurrencia = momento->ocurrencia;
    } else {
        // Nothing of the scenario before: only its date and time stay, as the fallback.
        lugar.reset();
        ocurrencia = Ocurrencia::Primera;
    }
    // Tells a loaded moment from the date and hour merely left over from the previous scenario.
    tieneMomento = momento.has_value();
    return {};
}

} // namespace modelo
