// The "--sombras" mode: arguments, the scenario, the computation with progress and Ctrl+C, CSV.
#include "aplicacion/ModoSombras.h"

#include "modelo/Escenario.h"
#include "modelo/EscrituraSegura.h"
#include "modelo/FicheroEscenario.h"
#include "modelo/GeometriaSombreado.h"
#include "modelo/InformeSombras.h"
#include "modelo/LecturaValores.h"
#include "modelo/PerdidasSombra.h"
#include "modelo/Sol.h"
#include "modelo/Sombreado.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <system_error>

namespace {

using namespace modelo;

// The exit statuses seen by scripts. The help text and the header list the same numbers, so they
// have to change together.
constexpr int kSalidaCorrecta = 0;
constexpr int kSalidaFichero = 1;
constexpr int kSalidaArgumentos = 2;
constexpr int kSalidaInterrumpida = 130; // 128 + SIGINT, as shells report it

// Printed as it stands by --help. The ranges and defaults it quotes are written again in
// AnalizarArgumentosSombras and OpcionesModoSombras, so a change in one place has to be carried to
// the others.
constexpr const char* kAyuda =
    R"(Uso: tolveapaneles --sombras [opciones]

Calcula la fracción sombreada de cada panel en un instante, o la pérdida por
sombras a lo largo de un día o de un año, y la escribe en CSV.

Opciones:
  --escenario RUTA    Escenario ".esc" que se calcula. Sin esta opción, el
                      escenario por defecto con paneles en las dos vertientes.
  --latitud GRADOS    Latitud del lugar, de -90 a 90 (norte positiva). Por
                      defecto, la del escenario.
  --fecha AAAA-MM-DD  Fecha del instante o del día; en un periodo de un año,
                      sólo se toma el año. Por defecto, la fecha de hoy.
  --hora HH:MM[:SS]   Hora solar del instante (12:00 es el mediodía solar).
                      Por defecto, la hora actual. No vale con --periodo.
  --periodo TIPO      Calcula la pérdida en un periodo en lugar de un instante:
                        dia          el día de --fecha
                        anio         todos los días del año de --fecha
                        anio-dia-15  el día 15 de cada mes de ese año
                      También se admiten "día", "año" y "año-día-15".
  --paso MINUTOS      Paso entre instantes de un periodo, de 1 a 1440, desde
                      las 0:00 de cada día. Por defecto, 15.
  --hilos N           Hilos de cálculo, de 1 a 256. Por defecto, tantos como
                      núcleos. El resultado no depende de este número.
  --salida RUTA       CSV por paneles. Por defecto, "sombras.csv".
  --tabla RUTA        CSV de la tabla mes x hora de un periodo. Por defecto,
                      el nombre de --salida con "-tabla" añadido
                      ("sombras-tabla.csv").
  --help, -h          Muestra esta ayuda.

Sin --fecha, --hora ni --latitud, un instante usa el sol del propio escenario
(el del fichero, o el de ahora en el escenario por defecto); con cualquiera de
ellas, el sol se calcula para la latitud, la fecha y la hora, tomando del
escenario las que falten.

CSV por paneles: separado por comas, con cabecera, punto decimal, seis
decimales. Una fila por panel, primero la vertiente derecha y luego la
izquierda, cada una en el orden de su distribución:
  vertiente       "derecha" o "izquierda"
  indice          número del panel en su vertiente, desde 0
  posicionX       anclaje del panel a lo largo del alero, en el marco de la
                  vertiente (m)
  posicionY       anclaje del panel a lo ancho de la vertiente (m)
  centroX, centroY, centroZ
                  centro del panel en coordenadas del mundo (m): x al sur,
                  y al oeste, z hacia arriba, origen en la esquina de la nave
  fraccionSombra  (instante) parte del área del panel en sombra, de 0 a 1
  estado          (instante) "iluminado"; "de_espaldas" si la cara del panel
                  no mira al sol (sin luz directa, fracción 1); "sin_sol" si
                  el sol está en el horizonte o por debajo (fracción 1)
  perdidaSombra   (periodo) pérdida por sombras: suma de f·w dividida por la
                  suma de w, con f la fracción sombreada y w = área × coseno
                  del ángulo de incidencia (0 si es negativo) × irradiancia
                  directa de cielo despejado (Meinel, masa de aire de
                  Kasten-Young); vacía si el panel nunca recibe luz directa
Después, tres filas de totales con la vertiente "total_derecha",
"total_izquierda" y "total" y las columnas del panel vacías: en un instante,
la parte sombreada del área de paneles (un panel sin luz directa cuenta como
sombreado entero); en un periodo, la pérdida de todos esos paneles juntos.

CSV de la tabla (sólo en un periodo): una fila por mes, "mes" de 1 a 12, y
las columnas h00 a h23 con la pérdida de todos los paneles en las horas de
h a h+1; vacía si en esa hora no hay luz directa o el mes no entra en el
periodo.

Un cálculo de más de un segundo muestra su avance en la terminal. Ctrl+C lo
detiene sin escribir resultados.

Estado de salida: 0 correcto, 1 error al leer o escribir un fichero,
2 argumentos incorrectos, 130 detenido con Ctrl+C.
)";

// Every option here consumes the argument after it. The analysis ends in a plain else that stores
// --tabla, so an option added to this list without a branch of its own would have its value stored
// as the table's path.
constexpr std::string_view kOpcionesConValor[] = {"--escenario", "--latitud", "--fecha",
                                                  "--hora",      "--periodo", "--paso",
                                                  "--hilos",     "--salida",  "--tabla"};

// The one piece of state shared between the signal handler, which sets it, and the computation,
// which receives its address as `cancelar`.
std::atomic<bool> gDetener{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

// Does nothing but store the flag: a lock-free atomic is among the few things a signal handler may
// touch. Telling the user is left to Periodo, back in normal control flow.
extern "C" void AlInterrumpir(int) {
    gDetener.store(true);
}

// Ctrl+C sets the stop flag while this lives; the previous handler comes back afterwards.
class CapturaInterrupcion {
public:
    // std::signal returns the handler it replaces, which the destructor puts back. Clearing the
    // flag keeps a stop from an earlier run in the same process from cancelling this one.
    CapturaInterrupcion() : anterior_(std::signal(SIGINT, AlInterrumpir)) { gDetener = false; }
    ~CapturaInterrupcion() { std::signal(SIGINT, anterior_); }
    CapturaInterrupcion(const CapturaInterrupcion&) = delete;
    CapturaInterrupcion& operator=(const CapturaInterrupcion&) = delete;

private:
    void (*anterior_)(int);
};

// The comparison is exact, capitals included; anything else gives nullopt, which the analysis
// turns into an error message.
std::optional<TipoPeriodo> LeerPeriodo(std::string_view texto) {
    if (texto == "dia" || texto == "día") {
        return TipoPeriodo::Dia;
    }
    if (texto == "anio" || texto == "año") {
        return TipoPeriodo::Anio;
    }
    if (texto == "anio-dia-15" || texto == "año-día-15") {
        return TipoPeriodo::AnioDia15;
    }
    return std::nullopt;
}

// Reports both outcomes itself, so the callers only have to turn the result into an exit status.
bool Escribir(const std::filesystem::path& ruta, const std::string& texto) {
    if (EscribirFicheroSeguro(ruta, texto) != ResultadoEscritura::Correcto) {
        std::fprintf(stderr, "No se puede escribir el fichero \"%s\".\n", ruta.string().c_str());
        return false;
    }
    std::printf("Escrito \"%s\".\n", ruta.string().c_str());
    return true;
}

// The progress line, once the run has taken a second; it ends with its own line break.
class Avance {
public:
    Avance() : inicio_(std::chrono::steady_clock::now()) {}
    ~Avance() {
        // A run that finished before the line was first shown leaves stderr untouched.
        if (mostrado_) {
            std::fputc('\n', stderr);
        }
    }
    Avance(const Avance&) = delete;
    Avance& operator=(const Avance&) = delete;

    void operator()(std::size_t hechos, std::size_t total) {
        // The clock matters only until the first output; after that every call redraws the line.
        if (!mostrado_ && std::chrono::steady_clock::now() - inicio_ < std::chrono::seconds(1)) {
            return;
        }
        mostrado_ = true;
        // Integer arithmetic, rounded down: 45 of 360 gives 4500 / 360 = 12. An empty run counts
        // as complete, which also avoids dividing by zero.
        const int porcentaje = total > 0 ? static_cast<int>(100 * hechos / total) : 100;
        // The carriage return goes back to the start of the line so that each call overwrites the
        // last, and the fixed width of the percentage keeps the text from shifting. With no line
        // break to flush it, the output is flushed by hand.
        std::fprintf(stderr, "\rCalculando sombras: %3d %% (%zu de %zu posiciones del sol)",
                     porcentaje, hechos, total);
        std::fflush(stderr);
    }

private:
    std::chrono::steady_clock::time_point inicio_;
    bool mostrado_ = false;
};

void ImprimirPerdida(const char* nombre, const BalanceSombra& b) {
    // The loss is a fraction, so 0.0723 prints as 7.23 %. No value is different from a loss of
    // zero: it means there was no direct light to lose.
    if (const auto p = b.Perdida()) {
        std::printf("%s: %.2f %%\n", nombre, 100.0 * *p);
    } else {
        std::printf("%s: sin luz directa en el periodo\n", nombre);
    }
}

int Instante(const OpcionesModoSombras& o, CEscenario& escenario, const CGeometriaSombreado& g) {
    PosicionSolar sol{escenario.sol.azimut, escenario.sol.elevacion};
    // One of the three options is enough to compute the sun afresh, with the scenario filling in
    // the rest: --hora 10:00 alone keeps the scenario's latitude and date. The date and the time
    // come from two separate FechaHora values, and only the matching half of each is used.
    if (o.fecha || o.hora || o.latitud) {
        const FechaHora fecha = o.fecha.value_or(escenario.fecha);
        const FechaHora hora = o.hora.value_or(escenario.hora);
        sol = PosicionSol(o.latitud.value_or(escenario.latitud), fecha.DiaDelAnio(),
                          hora.HoraDecimal());
    }
    std::printf("Sol: azimut %.3f°, elevación %.3f°\n", sol.azimut, sol.elevacion);
    const std::vector<SombraPanel> sombras = CalcularSombreado(g, sol.azimut, sol.elevacion);
    // Written as a negation so that an elevation of exactly 0, or one that is not a number, also
    // counts as no sun. This only adds a notice; the CSV is written all the same.
    if (!(sol.elevacion > 0.0)) {
        std::printf("El sol está en el horizonte o por debajo: no hay luz directa.\n");
    }
    return Escribir(o.salida, CsvSombreadoInstante(escenario, g, sombras)) ? kSalidaCorrecta
                                                                           : kSalidaFichero;
}

int Periodo(const OpcionesModoSombras& o, CEscenario& escenario, const CGeometriaSombreado& g) {
    const FechaHora fecha = o.fecha.value_or(escenario.fecha);
    const PeriodoSimulacion periodo{*o.periodo, fecha.anio, fecha.mes, fecha.dia, o.pasoMinutos};
    // The samples are prepared before Ctrl+C is captured, so until the block below SIGINT keeps
    // whatever effect it had.
    const std::vector<MuestraSolar> muestras =
        MuestrasPeriodo(periodo, o.latitud.value_or(escenario.latitud));

    PerdidasSombra perdidas;
    {
        // The block bounds both helpers. They are destroyed in reverse order: the progress line is
        // ended first, then the previous handler returns, and both happen before any of the
        // messages below are printed.
        const CapturaInterrupcion captura;
        Avance avance;
        OpcionesPerdidas opciones;
        opciones.hilos = o.hilos;
        opciones.cancelar = &gDetener;
        // std::ref hands over this very object, which cannot be copied, so the `mostrado_` that
        // the calls set is the one the destructor looks at.
        opciones.progreso = std::ref(avance);
        perdidas = CalcularPerdidasSombra(g, muestras, opciones);
    }
    // Checked before anything is written, so an interrupted run leaves existing result files as
    // they were.
    if (perdidas.interrumpido) {
        std::fprintf(stderr, "Interrumpido: no se ha escrito ningún resultado.\n");
        return kSalidaInterrumpida;
    }
    std::printf("%zu instantes, %zu con sol.\n", perdidas.instantes, perdidas.instantesConSol);
    ImprimirPerdida("Pérdida por sombras, vertiente derecha", perdidas.vertientes[0]);
    ImprimirPerdida("Pérdida por sombras, vertiente izquierda", perdidas.vertientes[1]);
    ImprimirPerdida("Pérdida por sombras, total", perdidas.total);
    const std::filesystem::path tabla = o.tabla.value_or(RutaTablaPorDefecto(o.salida));
    // The panel CSV goes first, and if it fails the table is not attempted. If only the table
    // fails, the panel CSV already written stays in place, though the status still reports an
    // error.
    if (!Escribir(o.salida, CsvPerdidasPaneles(escenario, g, perdidas)) ||
        !Escribir(tabla, CsvTablaPerdidas(perdidas))) {
        return kSalidaFichero;
    }
    return kSalidaCorrecta;
}

} // namespace

const char* AyudaModoSombras() {
    return kAyuda;
}

std::filesystem::path RutaTablaPorDefecto(const std::filesystem::path& salida) {
    std::filesystem::path tabla = salida;
    // Only the last component changes: "datos/junio.csv" has stem "junio" and extension ".csv",
    // and gives "datos/junio-tabla.csv". A name without an extension, "junio", gives
    // "junio-tabla".
    tabla.replace_filename(salida.stem().string() + "-tabla" + salida.extension().string());
    return tabla;
}

AnalisisArgumentosSombras
AnalizarArgumentosSombras(const std::vector<std::string_view>& argumentos) {
    // Options are read left to right and the first error ends the analysis, leaving `opciones`
    // partly filled; callers must look at `error` first. An option given twice keeps its last
    // value.
    AnalisisArgumentosSombras r;
    OpcionesModoSombras& o = r.opciones;
    bool conPaso = false;
    for (std::size_t i = 0; i < argumentos.size(); ++i) {
        const std::string_view opcion = argumentos[i];
        if (opcion == "--help" || opcion == "-h") {
            // Reading goes on after --help, so a wrong option further along is still reported as
            // an error.
            o.ayuda = true;
            continue;
        }
        // Looked up before asking for a value, so a misspelt last option is called unknown rather
        // than incomplete.
        if (std::find(std::begin(kOpcionesConValor), std::end(kOpcionesConValor), opcion) ==
            std::end(kOpcionesConValor)) {
            r.error = "Opción desconocida: \"" + std::string(opcion) + "\".";
            return r;
        }
        // An empty argument counts as a missing value. Otherwise the next argument is taken
        // whatever it starts with, which is what lets "--latitud -33.5" through.
        if (i + 1 >= argumentos.size() || argumentos[i + 1].empty()) {
            r.error = "Falta el valor de " + std::string(opcion) + ".";
            return r;
        }
        // Advances past the value, so the loop's own increment lands on the next option.
        const std::string_view valor = argumentos[++i];
        const std::string sValor(valor);
        // Only composes the message; each branch that calls it has to return by itself.
        const auto mal = [&](const char* que) {
            r.error = "Valor no válido para " + std::string(opcion) + ": \"" + sValor + "\" (" +
                      que + ").";
        };
        if (opcion == "--escenario") {
            o.escenario = std::filesystem::path(sValor);
        } else if (opcion == "--latitud") {
            const std::optional<double> lat = LeerReal(valor);
            if (!lat || *lat < -90.0 || *lat > 90.0) {
                mal("un número de -90 a 90");
                return r;
            }
            o.latitud = *lat;
        } else if (opcion == "--fecha") {
            o.fecha = LeerFecha(valor);
            if (!o.fecha) {
                mal("una fecha AAAA-MM-DD que exista");
                return r;
            }
        } else if (opcion == "--hora") {
            o.hora = LeerHora(valor);
            if (!o.hora) {
                mal("una hora HH:MM o HH:MM:SS de 00:00 a 23:59:59");
                return r;
            }
        } else if (opcion == "--periodo") {
            o.periodo = LeerPeriodo(valor);
            if (!o.periodo) {
                mal("dia, anio o anio-dia-15");
                return r;
            }
        } else if (opcion == "--paso") {
            const std::optional<int> paso = LeerEntero(valor);
            // The message below and the help spell out 1440, so they have to follow
            // kPasoMaximoMinutos if it changes.
            if (!paso || *paso < 1 || *paso > kPasoMaximoMinutos) {
                mal("minutos enteros de 1 a 1440");
                return r;
            }
            o.pasoMinutos = *paso;
            // Remembers that the option was typed: `pasoMinutos` starts at 15, so its value cannot
            // tell "--paso 15" from no option at all.
            conPaso = true;
        } else if (opcion == "--hilos") {
            const std::optional<int> hilos = LeerEntero(valor);
            // The lower bound keeps the conversion to unsigned exact and leaves 0 to mean that no
            // number was given.
            if (!hilos || *hilos < 1 || *hilos > 256) {
                mal("un entero de 1 a 256");
                return r;
            }
            o.hilos = static_cast<unsigned>(*hilos);
        } else if (opcion == "--salida") {
            o.salida = std::filesystem::path(sValor);
        } else { // --tabla
            o.tabla = std::filesystem::path(sValor);
        }
    }
    // Help is answered before the combinations are checked, so "--paso 5 --help" shows the help
    // although --paso lacks a period.
    if (o.ayuda) {
        return r;
    }
    // Combinations are judged only after the loop because the options may come in any order. The
    // chain reports the first conflict it finds.
    if (o.periodo && o.hora) {
        r.error = "--hora no vale con --periodo: un periodo recorre el día entero.";
    } else if (!o.periodo && (conPaso || o.tabla)) {
        r.error = "--paso y --tabla sólo valen con --periodo.";
    } else if (o.tabla && *o.tabla == o.salida) {
        // Periodo writes the two files one after the other, so with a single path the table would
        // replace the panel CSV.
        r.error = "--tabla y --salida deben ser ficheros distintos.";
    } else if (o.periodo && !o.tabla && RutaTablaPorDefecto(o.salida) == o.salida) {
        r.error = "--salida necesita un nombre de fichero.";
    }
    return r;
}

int EjecutarModoSombras(int argc, char** argv) {
    // Skips the program name, and std::min keeps the range valid when argc is 0, where both ends
    // are argv itself. The views point into argv and copy nothing.
    std::vector<std::string_view> argumentos(argv + std::min(argc, 1), argv + argc);
    if (!argumentos.empty() && argumentos.front() == "--sombras") {
        argumentos.erase(argumentos.begin());
    }
    const AnalisisArgumentosSombras analisis = AnalizarArgumentosSombras(argumentos);
    // Wrong arguments are explained on stderr with status 2, while requested help goes to stdout
    // with status 0.
    if (!analisis.error.empty()) {
        std::fprintf(stderr, "%s\nVea \"tolveapaneles --sombras --help\".\n",
                     analisis.error.c_str());
        return kSalidaArgumentos;
    }
    const OpcionesModoSombras& o = analisis.opciones;
    if (o.ayuda) {
        std::fputs(kAyuda, stdout);
        return kSalidaCorrecta;
    }

    CEscenario escenario;
    if (o.escenario) {
        const ResultadoFichero r = AbrirEscenario(escenario, *o.escenario);
        if (r != ResultadoFichero::Correcto) {
            std::fprintf(stderr, "%s: \"%s\".\n", kMensajeErrorFichero,
                         o.escenario->string().c_str());
            return kSalidaFichero;
        }
    } else {
        // Applies the scenario's own panel settings back to it, so that the default scenario has
        // its panels laid out before the geometry is taken.
        const ResultadoDistribucion r = escenario.AplicarPaneles(escenario.Paneles());
        if (r != ResultadoDistribucion::Correcta) { // the defaults always fit; said if not
            std::fprintf(stderr, "%s\n", DescribirResultado(r));
            return kSalidaFichero;
        }
    }
    // Taken once the scenario has its panels; the counts, the computation and the CSV all work
    // from this one object.
    const CGeometriaSombreado geometria = escenario.GeometriaSombreado();
    // The geometry keeps the total and the right-hand count, so the left is the difference: 120
    // panels with 70 on the right leave 50.
    std::printf("%d paneles en la vertiente derecha y %d en la izquierda.\n",
                geometria.numPanelesDerecha, geometria.NumPaneles() - geometria.numPanelesDerecha);
    return o.periodo ? Periodo(o, escenario, geometria) : Instante(o, escenario, geometria);
}
