// The document: the scenario, its modified flag and file, the model side of the commands and
// their undo history.
#include "aplicacion/TolveaPanelesDoc.h"

#include "aplicacion/HistorialEdiciones.h"
#include "aplicacion/MensajesDistribucion.h"
#include "modelo/base/Afirmacion.h"

#include <QFile>

#include <filesystem>

namespace {

// Edits follow one path: snapshot the part of the scenario concerned, change it, snapshot it again
// and hand both to Registrar, which pushes an undoable command and emits Cambiado with flags for
// what moved. A rejected edit returns its reason and records nothing. Nuevo and Abrir replace the
// whole scenario instead, so they empty the history and announce kTodo. The undo stack's clean
// state drives FicheroCambiado, and only Guardar marks a new clean point.
constexpr CTolveaPanelesDoc::Cambios kTodo = CTolveaPanelesDoc::kEscena | CTolveaPanelesDoc::kSol |
                                             CTolveaPanelesDoc::kCamara |
                                             CTolveaPanelesDoc::kOtroEscenario;

// Encodes the name as Qt does for its own file calls, so that the model, which knows only
// std::filesystem, gets the same bytes.
std::filesystem::path RutaLocal(const QString& ruta) {
    return std::filesystem::path(QFile::encodeName(ruta).toStdString());
}

// The clock is read twice, first for the date, then for the time.
modelo::CEscenario EscenarioPorDefecto(const modelo::Reloj& reloj) {
    const modelo::FechaHora fecha = reloj();
    return {fecha, reloj()};
}

} // namespace

// The parameter is moved from, so the scenario must be built from the member reloj_. That needs
// reloj_ declared before escenario_ in the class, since members are initialised in declaration
// order.
CTolveaPanelesDoc::CTolveaPanelesDoc(modelo::Reloj reloj, QObject* parent)
    : QObject(parent), reloj_(std::move(reloj)), escenario_(EscenarioPorDefecto(reloj_)) {
    connect(&historial_, &QUndoStack::cleanChanged, this, &CTolveaPanelesDoc::FicheroCambiado);
}

CTolveaPanelesDoc::~CTolveaPanelesDoc() {
    // The history goes after this body: its last signals must not reach a document half gone.
    historial_.disconnect(this);
}

void CTolveaPanelesDoc::Nuevo() {
    // Held in a local because the evaluation order of function arguments is unspecified: two calls
    // in the argument list could read the time before the date.
    const modelo::FechaHora fecha = reloj_();
    escenario_.Nuevo(fecha, reloj_());
    // Emptied before the history is cleared: clearing a modified history emits cleanChanged, and
    // FicheroCambiado's listeners must find the new path by then.
    ruta_.clear();
    historial_.clear();
    emit Cambiado(kTodo | kEncuadrar);
    // Needed besides the connection to cleanChanged, which stays silent when the history was
    // already clean.
    emit FicheroCambiado();
}

// On a refusal the path and the history stay as they were and no signal goes out; the caller
// learns the reason from the returned report.
modelo::InformeFichero CTolveaPanelesDoc::Abrir(const QString& ruta) {
    const modelo::InformeFichero r = modelo::AbrirEscenario(escenario_, RutaLocal(ruta));
    if (r == modelo::ResultadoFichero::Correcto) {
        if (!escenario_.tieneMomento) {
            // Not the day of the scenario before: that would be its moment in disguise.
            escenario_.fecha = reloj_();
            escenario_.hora = reloj_();
        }
        // Set before clear(), whose cleanChanged may already reach listeners that read the path.
        ruta_ = ruta;
        historial_.clear();
        emit Cambiado(kTodo);
        emit FicheroCambiado();
    }
    return r;
}

modelo::InformeFichero CTolveaPanelesDoc::Guardar(const QString& ruta) {
    const modelo::InformeFichero r = modelo::GuardarEscenario(escenario_, RutaLocal(ruta));
    if (r == modelo::ResultadoFichero::Correcto) {
        ruta_ = ruta;
        // Marks the present position in the history, not an empty one: the earlier steps can still
        // be undone, and coming back to this position reads as unmodified again.
        historial_.setClean();
        // Saving an unmodified scenario under another name changes the path without any
        // cleanChanged, so the signal is given here too.
        emit FicheroCambiado();
    }
    return r;
}

modelo::ResultadoDistribucion CTolveaPanelesDoc::AplicarNave(const modelo::CNave& nave) {
    // Taken before the call, as afterwards the former geometry is gone; it is simply dropped when
    // the layout is refused.
    EstadoGeometria antes = EstadoGeometria::De(escenario_);
    const modelo::ResultadoDistribucion r = escenario_.AplicarNave(nave);
    if (r == modelo::ResultadoDistribucion::Correcta) {
        Registrar(QStringLiteral("Nave"), std::move(antes), EstadoGeometria::De(escenario_),
                  kEscena);
    }
    return r;
}

modelo::ResultadoDistribucion
CTolveaPanelesDoc::AplicarPaneles(const modelo::DefinicionPaneles& paneles) {
    EstadoGeometria antes = EstadoGeometria::De(escenario_);
    const modelo::ResultadoDistribucion r = escenario_.AplicarPaneles(paneles);
    if (r == modelo::ResultadoDistribucion::Correcta) {
        Registrar(QStringLiteral("Paneles"), std::move(antes), EstadoGeometria::De(escenario_),
                  kEscena);
    }
    return r;
}

// Keeps the scenario's place and ocurrencia, and reduces the error text to a yes or no. True also
// when the moment was already the one asked for.
bool CTolveaPanelesDoc::AplicarFechaHora(double latitud, const modelo::FechaHora& fecha,
                                         const modelo::FechaHora& hora) {
    return AplicarMomento(latitud, fecha, hora, escenario_.lugar, escenario_.ocurrencia).empty();
}

std::string CTolveaPanelesDoc::AplicarMomento(double latitud, const modelo::FechaHora& fecha,
                                              const modelo::FechaHora& hora,
                                              const std::optional<modelo::Lugar>& lugar,
                                              modelo::Ocurrencia ocurrencia) {
    const EstadoSol antes = EstadoSol::De(escenario_);
    std::string error = escenario_.AplicarMomento(latitud, fecha, hora, lugar, ocurrencia);
    if (!error.empty()) {
        return error;
    }
    const EstadoSol despues = EstadoSol::De(escenario_);
    // Compared after applying, on what the scenario holds rather than on the arguments.
    if (despues == antes) {
        return {}; // accepted as it was: nothing to undo, nothing changed
    }
    // QUndoStack only tries to merge a command with the previous one when both share an id other
    // than -1. So successive changes of the hour alone are candidates for a single undo step,
    // while a change of date, latitude or place stays its own.
    Registrar(QStringLiteral("Fecha y hora"), antes, despues, kSol,
              antes.SoloCambiaLaHora(despues) ? kIdMoverHora : -1);
    return {};
}

std::string CTolveaPanelesDoc::AplicarNotas(const std::string& notas) {
    if (std::string error = modelo::ErrorDeNotas(notas); !error.empty()) {
        return error;
    }
    if (notas == escenario_.notas) {
        return {};
    }
    EstadoNotas antes = EstadoNotas::De(escenario_);
    escenario_.notas = notas;
    Registrar(QStringLiteral("Notas"), std::move(antes), EstadoNotas::De(escenario_), kNotas);
    return {};
}

void CTolveaPanelesDoc::AplicarHorizonte(const modelo::PerfilHorizonte& horizonte) {
    if (horizonte == escenario_.horizonte) {
        return;
    }
    EstadoHorizonte antes = EstadoHorizonte::De(escenario_);
    escenario_.horizonte = horizonte;
    Registrar(QStringLiteral("Horizonte"), std::move(antes), EstadoHorizonte::De(escenario_),
              kHorizonte);
}

// Like the other obstacle commands, edits a copy of the list and leaves checking, comparing and
// recording to AplicarObstaculos, so a refused obstacle never enters the scenario.
std::string CTolveaPanelesDoc::AnadirObstaculo(const modelo::CObstaculo& obstaculo) {
    std::vector<modelo::CObstaculo> lista = escenario_.obstaculos;
    lista.push_back(obstaculo);
    return AplicarObstaculos(QStringLiteral("Añadir obstáculo"), std::move(lista));
}

std::string CTolveaPanelesDoc::CambiarObstaculo(int indice, const modelo::CObstaculo& obstaculo) {
    TOLVEA_AFIRMAR(indice >= 0 && indice < static_cast<int>(escenario_.obstaculos.size()));
    std::vector<modelo::CObstaculo> lista = escenario_.obstaculos;
    lista[static_cast<std::size_t>(indice)] = obstaculo;
    return AplicarObstaculos(QStringLiteral("Obstáculo"), std::move(lista));
}

// The index must be that of an existing obstacle.
std::string CTolveaPanelesDoc::DuplicarObstaculo(int indice) {
    TOLVEA_AFIRMAR(indice >= 0 && indice < static_cast<int>(escenario_.obstaculos.size()));
    std::vector<modelo::CObstaculo> lista = escenario_.obstaculos;
    modelo::CObstaculo copia = lista[static_cast<std::size_t>(indice)];
    std::string nombre = copia.nombre + " (copia)";
    // The limit counts bytes, not letters, and the suffix takes 8. A name that would exceed it is
    // kept unchanged, so that a long name does not stop the duplication.
    if (nombre.size() <= modelo::kMaximoBytesNombreObstaculo) {
        copia.nombre = std::move(nombre);
    }
    // The copy goes right behind its original: duplicating index 2 puts it at 3, and those from 3
    // on move up by one.
    lista.insert(lista.begin() + indice + 1, std::move(copia));
    return AplicarObstaculos(QStringLiteral("Duplicar obstáculo"), std::move(lista));
}

std::string CTolveaPanelesDoc::QuitarObstaculo(int indice) {
    TOLVEA_AFIRMAR(indice >= 0 && indice < static_cast<int>(escenario_.obstaculos.size()));
    std::vector<modelo::CObstaculo> lista = escenario_.obstaculos;
    lista.erase(lista.begin() + indice);
    return AplicarObstaculos(QStringLiteral("Quitar obstáculo"), std::move(lista));
}

// Takes the complete new list, whichever obstacle changed, and returns an empty string on success
// or when nothing differs. The first obstacle refused ends it with its message, before the
// scenario is touched.
std::string CTolveaPanelesDoc::AplicarObstaculos(const QString& texto,
                                                 std::vector<modelo::CObstaculo> lista) {
    // As the scenario will hold them, so that a value the file keeps the same is no change.
    for (modelo::CObstaculo& o : lista) {
        modelo::RedondearComoFichero(o);
        if (const std::optional<modelo::ObstaculoRechazado> r = modelo::ValidarObstaculo(o)) {
            return r->Mensaje();
        }
    }
    if (lista == escenario_.obstaculos) {
        return {};
    }
    // Must come before the scenario takes the list, which is moved away; the later state is
    // therefore read back from the scenario.
    EstadoObstaculos antes = EstadoObstaculos::De(escenario_);
    const modelo::ResultadoDistribucion r = escenario_.AplicarObstaculos(std::move(lista));
    if (r != modelo::ResultadoDistribucion::Correcta) {
        return TextoDistribucionRechazada(r).toStdString();
    }
    Registrar(texto, std::move(antes), EstadoObstaculos::De(escenario_), kEscena);
    return {};
}

std::string CTolveaPanelesDoc::AplicarAjustesEnergia(const modelo::AjustesEnergia& ajustes) {
    modelo::AjustesEnergia nuevos = ajustes;
    // Rounded before validating and comparing, so that the values judged are exactly those stored.
    modelo::RedondearComoFichero(nuevos);
    if (const std::optional<modelo::RechazoEnergia> r = modelo::ValidarAjustesEnergia(nuevos)) {
        return r->Mensaje();
    }
    if (nuevos == escenario_.energia) {
        return {};
    }
    EstadoEnergia antes = EstadoEnergia::De(escenario_);
    escenario_.energia = nuevos;
    Registrar(QStringLiteral("Modelo de irradiancia"), std::move(antes),
              EstadoEnergia::De(escenario_), kEnergia);
    return {};
}

std::string CTolveaPanelesDoc::AplicarModulo(const std::optional<modelo::ModuloFV>& modulo,
                                             int modulosPorCadena) {
    // No module is a valid choice and skips this check; the modules per string are checked either
    // way.
    if (modulo) {
        if (const auto error = modelo::ValidarModulo(*modulo)) {
            return *error;
        }
    }
    if (!modelo::ModulosPorCadenaValidos(modulosPorCadena)) {
        return "Los módulos por cadena deben estar entre " +
               std::to_string(modelo::kMinimoModulosPorCadena) + " y " +
               std::to_string(modelo::kMaximoModulosPorCadena) + ".";
    }
    // Module and string length form one state: changing both makes a single undo step.
    if (modulo == escenario_.modulo && modulosPorCadena == escenario_.modulosPorCadena) {
        return {};
    }
    EstadoModulo antes = EstadoModulo::De(escenario_);
    escenario_.modulo = modulo;
    escenario_.modulosPorCadena = modulosPorCadena;
    Registrar(QStringLiteral("Módulo y cadenas"), std::move(antes), EstadoModulo::De(escenario_),
              kModulo);
    return {};
}

// The scenario must already hold `despues` when this is called. `id` is the command's merge id, -1
// for none.
template <class Estado>
void CTolveaPanelesDoc::Registrar(const QString& texto, Estado antes, Estado despues,
                                  Cambios cambios, int id) {
    // Lets the command put either state back, announcing the same flags as the original edit.
    // Capturing `this` holds because the history is a member and its commands go with it.
    const auto poner = [this, cambios](const Estado& estado) {
        estado.PonerEn(escenario_);
        emit Cambiado(cambios);
    };
    // The stack owns the command from here on, discards any undone steps ahead of it and calls its
    // redo() at once. Leaving the clean state emits FicheroCambiado from inside push, so before
    // the Cambiado below.
    historial_.push(new CEdicion<Estado>(texto, std::move(antes), std::move(despues), poner, id));
    emit Cambiado(cambios);
}
