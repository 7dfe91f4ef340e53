// The "--sombras" mode: arguments, the scenario, the computation with progress and Ctrl+C, CSV.
#include "lineaordenes/ModoSombras.h"

#include "lineaordenes/CatalogoInstalado.h"
#include "lineaordenes/RecursosEquipo.h"

#include "modelo/clima/FicheroClima.h"
#include "modelo/clima/MuestrasClima.h"
#include "modelo/electrico/ElectricoPeriodo.h"
#include "modelo/energia/FactoresVisionCielo.h"
#include "modelo/energia/MuestrasEnergia.h"
#include "modelo/entorno/FicheroHorizonte.h"
#include "modelo/escenario/Escenario.h"
#include "modelo/ficheros/EscrituraSegura.h"
#include "modelo/ficheros/FicheroEscenario.h"
#include "modelo/ficheros/InformeElectrico.h"
#include "modelo/ficheros/InformeEnergia.h"
#include "modelo/ficheros/InformeSombras.h"
#include "modelo/sol/Lugar.h"
#include "modelo/sol/Sol.h"
#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/PerdidasSombra.h"
#include "modelo/sombreado/Sombreado.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <system_error>
#include <utility>

namespace lineaordenes {

namespace {

using namespace modelo;

// Runs the shading mode from its arguments to its CSV files. The arguments are read and
// cross-checked into one options struct, the scenario, its sun and its geometry are prepared, and
// control goes to the separation report, one instant or a period. A period runs shading losses,
// sky view factors, plane irradiation and, with a module, DC energy, in that order, later steps
// reading what earlier ones left in PeriodoCalculado. The long calculations share a stop flag set
// by Ctrl+C, and interruption is checked before files are written. Run-time failures print their
// message where found and travel up as an exit status.
constexpr const char* kIntroduccion =
    R"(Uso: tolveapaneles --sombras [opciones]

Calcula la fracción sombreada de cada panel en un instante, o la pérdida por
sombras a lo largo de un día o de un año, y la escribe en CSV.

)";

// Follows the generated option list in the help, so it holds what that list does not: rules that
// join several options, the CSV columns and the exit statuses. These are plain text, so a change
// to a column or a default in the code needs the same change here.
constexpr const char* kCierre =
    R"(
Sin --escenario se calcula el escenario por defecto con paneles en las dos
vertientes. En un periodo de un año, de --fecha sólo se toma el año; --hora
no vale con --periodo.

Sin --fecha, --hora, --latitud, opciones del lugar (--longitud,
--elevacion-lugar, --huso, --hora-oficial) ni --segunda-vez, un instante usa el
sol del propio escenario (el de la línea 10 del fichero, o el de ahora en el
escenario por defecto). Con cualquiera de ellas, el escenario toma el momento
que dan y, del escenario (y de su lugar, si el fichero lo guarda), lo que
falte; si ese momento es justo el que guarda el fichero, el sol sigue siendo el
de su línea 10; si no, se calcula para la latitud, el lugar, la fecha y la
hora. Una hora oficial que el reloj se salta (el cambio de hora de primavera)
da el estado 2; de la hora que se repite en otoño vale la vez que guarda el
escenario (la primera si no dice otra), o la segunda con --segunda-vez.

Con --clima, cada registro del fichero es una hora con el sol del algoritmo de
NREL en su instante para la latitud y el lugar del escenario (sin lugar, la
longitud y la altitud del fichero, que cada opción del lugar completa) y su
DNI como peso. EPW y TMY3 dan la hora oficial de invierno al final de cada hora
(el valor se toma a la media hora anterior); PVGIS da la hora UTC. Un año
típico (cada mes de un año distinto, como el TMY de PVGIS) se lee como un solo
año. --periodo dia toma los registros del mes y el día de --fecha, sea cual
sea el año del fichero; --periodo anio, todos. Un fichero a más de 1° del
escenario se avisa, y se usa.

El horizonte lejano es el que guarda el escenario (su línea "Horizonte") o el
del fichero de --horizonte: en un periodo, un sol tras él no da luz directa,
como uno bajo el suelo, y no cuenta entre los instantes con sol. En un instante
y en un periodo se escribe el factor de visión del cielo de cada vertiente y
del total (media por área de los paneles): la parte del hemisferio delante de
cada panel, pesada por el coseno, que ni la escena ni el horizonte tapan, y la
parte que queda de la banda del horizonte (elevaciones de 0° a 6,5°), con el
sombreado exacto sobre un domo de --direcciones-cielo direcciones.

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
                  Kasten-Young) o, con --clima, el DNI del fichero; vacía si
                  el panel nunca recibe luz directa
  irradiacionPerdida_kWh_m2, irradiacionPerdida_kWh
                  (sólo con --clima) irradiación directa que las sombras
                  quitan al panel en el periodo: suma de f·w por hora, por
                  m² de panel y en todo el panel
  fila, numeroEnFila
                  fila del panel en su vertiente y su número en la fila,
                  ambos desde 1, en el orden de la distribución
Después, tres filas de totales con la vertiente "total_derecha",
"total_izquierda" y "total" y las columnas del panel vacías: en un instante,
la parte sombreada del área de paneles (un panel sin luz directa cuenta como
sombreado entero); en un periodo, la pérdida de todos esos paneles juntos (y,
con --clima, su irradiación perdida, por m² de su área y en kWh).

Con un módulo (el del escenario, o --modulo) en un periodo, cada fila del CSV
por paneles acaba con cinco columnas más, después de las anteriores: cadena (la
del módulo, desde 1), dcSinSombra_kWh, dcLuzMedia_kWh (el módulo a la luz media
de sus células), dcMppConSombra_kWh y dcConSombra_kWh (su parte de la energía de
su cadena); en las filas de totales, lo mismo de sus cadenas. Y se escribe el
CSV por cadenas (--cadenas): una fila por cadena y los tres totales, con la
energía sin sombra y con ella, la pérdida de irradiancia, la eléctrica (en los
módulos y entre módulos), la estimación por cadenas y los kWh/kWp
(docs/electrico.md).

CSV de la tabla (sólo en un periodo): una fila por mes, "mes" de 1 a 12, y
las columnas h00 a h23 con la pérdida de todos los paneles en las horas de
h a h+1; vacía si en esa hora no hay luz directa o el mes no entra en el
periodo.

Un periodo calcula también la irradiación en el plano de cada panel (directa
con la circunsolar, difusa y reflejada, sin sombras y con ellas) con el modelo
del escenario y --transposicion, --iam, --parametro-iam, --albedo y --linke en
su lugar, en los mismos instantes y con el mismo cielo (el despejado de
Ineichen y Perez, o el fichero de clima). CSV de la energía (--energia): una
fila por panel y las tres de totales, con vertiente, indice, fila,
numeroEnFila; directa, difusa, reflejada y total SinSombra y ConSombra en
_kWh_m2 y en _kWh; perdidaDirecta_kWh ... perdidaTotal_kWh; perdidaDirecta ...
perdidaTotal (de 0 a 1, sobre su propia parte sin sombras); factorVisionCielo y
bandaHorizonte. CSV de los meses (--energia-meses): una fila por mes y una
"total", en kWh de todos los paneles. La difusa de cada panel se sombrea con
su factor de visión del cielo y de la banda del horizonte (--direcciones-cielo),
bajo el horizonte lejano del escenario o de --horizonte.

Un cálculo de más de un segundo muestra su avance en la terminal. Ctrl+C lo
detiene sin escribir resultados.

Estado de salida: 0 correcto, 1 error al leer o escribir un fichero (también
un fichero de clima rechazado, con la línea que falla), 2 argumentos
incorrectos, 130 detenido con Ctrl+C.
)";

// Shared by the signal handler, which sets it, and the calculations, which receive its address as
// their cancel flag. It is global because a signal handler is given nothing but the signal number.
std::atomic<bool> gDetener{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

// C linkage suits a function handed to std::signal. The body is limited to one lock-free atomic
// store, which the language allows in a handler; messages and clean-up wait until the calculation
// has returned to normal code.
extern "C" void AlInterrumpir(int) {
    gDetener.store(true);
}

// Ctrl+C sets the stop flag while this lives; the previous handler comes back afterwards.
class CapturaInterrupcion {
public:
    // Clearing the flag keeps a stop asked of an earlier calculation from ending the next one. The
    // objects of this class follow one another and are not nested: an inner one would wipe out a
    // stop request that the outer calculation had yet to see.
    CapturaInterrupcion() : anterior_(std::signal(SIGINT, AlInterrumpir)) { gDetener = false; }
    // Between two captures Ctrl+C acts as it did before the mode started, because each calculation
    // gives the handler back when its scope ends, early returns included.
    ~CapturaInterrupcion() { std::signal(SIGINT, anterior_); }
    // A copy would put the handler back twice, the second time perhaps over one that another
    // capture had since installed.
    CapturaInterrupcion(const CapturaInterrupcion&) = delete;
    CapturaInterrupcion& operator=(const CapturaInterrupcion&) = delete;

private:
    void (*anterior_)(int);
};

// Reports both outcomes itself, success on stdout and failure on stderr, so the caller has just to
// turn the bool into an exit status. The writer fills causa, which goes into the description of
// the failure.
bool Escribir(const std::filesystem::path& ruta, const std::string& texto) {
    int causa = 0;
    if (const ResultadoEscritura r = EscribirFicheroSeguro(ruta, texto, &causa);
        r != ResultadoEscritura::Correcto) {
        std::fprintf(stderr, "No se puede escribir el fichero \"%s\": %s\n", ruta.string().c_str(),
                     DescribirEscritura(r, causa).c_str());
        return false;
    }
    std::printf("Escrito \"%s\".\n", ruta.string().c_str());
    return true;
}

// The progress line, once the run has taken a second; it ends with its own line break.
class Avance {
public:
    // The second of grace is counted from construction, so the object has to be created right
    // before the calculation it reports on. The two texts are kept as bare pointers and must
    // outlive the object; string literals do.
    explicit Avance(const char* que = "sombras", const char* unidad = "posiciones del sol")
        : inicio_(std::chrono::steady_clock::now()), que_(que), unidad_(unidad) {}
    // The progress line is rewritten in place without a line break, so the break is added here,
    // and just when something was shown. Without it the next message would start on the end of the
    // percentage.
    ~Avance() {
        if (mostrado_) {
            std::fputc('\n', stderr);
        }
    }
    Avance(const Avance&) = delete;
    Avance& operator=(const Avance&) = delete;

    void operator()(std::size_t hechos, std::size_t total) {
        // The clock is consulted until the line first appears; from then on mostrado_ lets every
        // call through, so the line goes on updating until the last one.
        if (!mostrado_ && std::chrono::steady_clock::now() - inicio_ < std::chrono::seconds(1)) {
            return;
        }
        mostrado_ = true;
        // Multiplying before dividing keeps the whole-number division useful: 37 of 150 gives 3700
        // / 150 = 24 %, where 37 / 150 would give 0. A total of zero counts as finished, which
        // also avoids dividing by zero.
        const int porcentaje = total > 0 ? static_cast<int>(100 * hechos / total) : 100;
        // The carriage return goes back to the start of the terminal line, so each call writes
        // over the last. It goes to stderr to keep the progress out of a redirected stdout.
        std::fprintf(stderr, "\rCalculando %s: %3d %% (%zu de %zu %s)", que_, porcentaje, hechos,
                     total, unidad_);
        std::fflush(stderr);
    }

private:
    std::chrono::steady_clock::time_point inicio_;
    const char* que_;
    const char* unidad_;
    bool mostrado_ = false;
};

// An empty loss means there was no direct light to lose, which is a different answer from a loss
// of 0 %, so it gets its own words. Otherwise the fraction is shown as a percentage: 0.1234 prints
// as 12.34 %.
void ImprimirPerdida(const char* nombre, const BalanceSombra& b) {
    if (const auto p = b.Perdida()) {
        std::printf("%s: %.2f %%\n", nombre, 100.0 * *p);
    } else {
        std::printf("%s: sin luz directa en el periodo\n", nombre);
    }
}

// Where the sun of a weather file's records is taken: the scenario's latitude, and the place
// options over the scenario's own place (`lugarPropio`, before the options) or, for a scenario
// without a place, over the file's own longitude and elevation.
CondicionesSpa CondicionesClima(const OpcionesModoSombras& o, const CEscenario& escenario,
                                const std::optional<Lugar>& lugarPropio, const DatosClima& datos) {
    // Both the shading samples and the DC energy take their conditions from here, so the two see
    // the sun of a weather record in the same position. The inner call settles the base place and
    // the outer one lays the options over it.
    return CondicionesDeLugar(escenario.latitud,
                              LugarDeOpciones(o.sol, LugarConClima(lugarPropio, datos)));
}

// The records of the weather file for the period, each its sun and its beam as the weight: the
// records of the day of the scenario's date (month and day, on the clock of the month-by-hour
// table, whatever year the file gives), or all of them for a year. Otherwise the status, with
// the message written.
EstadoSalida MuestrasDeClima(const OpcionesModoSombras& o, const CEscenario& escenario,
                             const std::optional<Lugar>& lugarPropio,
                             std::vector<MuestraSolar>& muestras,
                             std::vector<MuestraEnergia>& energia, std::optional<ClimaUsado>& usado,
                             std::optional<DatosClima>& registros) {
    Resultado<DatosClima> leidos = AbrirClima(*o.clima);
    if (!leidos) {
        std::fprintf(stderr, "Fichero de clima \"%s\" rechazado: %s\n", o.clima->string().c_str(),
                     leidos.Mensaje().c_str());
        return EstadoSalida::Fallo;
    }
    // The records are taken out of the result because the day filter below erases from them and
    // the survivors are handed to the caller at the end.
    DatosClima datos = std::move(leidos).Valor();
    const CondicionesSpa condiciones = CondicionesClima(o, escenario, lugarPropio, datos);
    // A distant file is a warning on stderr and the run goes on, since using the weather of a
    // nearby station can be a deliberate choice.
    if (LugarAlejado(datos, condiciones.latitud, condiciones.longitud)) {
        std::fprintf(stderr,
                     "Aviso: el fichero de clima es de otro lugar (latitud %.3f°, longitud "
                     "%.3f°), a más de 1° del lugar del cálculo (latitud %.3f°, longitud %.3f°); "
                     "se usa igualmente.\n",
                     datos.latitud, datos.longitud, condiciones.latitud, condiciones.longitud);
    }
    // Reading *o.periodo needs no test here: the argument analysis refuses --clima without
    // --periodo.
    if (*o.periodo == TipoPeriodo::Dia) {
        const FechaHora& dia = escenario.fecha;
        // A record is kept by its local month and day, and its year is not compared: with --fecha
        // 2025-06-21, the records of 21 June in a file of 2016 stay. Comparing the year too would
        // empty the list for typical-year files.
        std::erase_if(datos.registros, [&](const RegistroClima& r) {
            const FechaHora local = FechaLocalClima(datos, condiciones.longitud, r.instante);
            return local.mes != dia.mes || local.dia != dia.dia;
        });
        // The file was read well and simply lacks the day asked for, so the status blames the
        // arguments and not the file.
        if (datos.registros.empty()) {
            std::fprintf(stderr, "El fichero de clima no tiene registros del día %02d-%02d.\n",
                         dia.mes, dia.dia);
            return EstadoSalida::Argumentos;
        }
    }
    usado = ClimaUsado{*o.clima, datos.latitud, datos.longitud, datos.elevacion};
    // Both lists come from the same filtered records and the same conditions, so the shading
    // losses and the plane irradiation cover the same instants. Filtering after this point would
    // put them out of step.
    muestras = MuestrasClima(datos, condiciones);
    energia = MuestrasEnergiaClima(datos, condiciones);
    if (muestras.empty()) { // the scenario's place is in range: said if not
        std::fprintf(stderr, "No se puede situar el sol de los registros del fichero de clima.\n");
        return EstadoSalida::Fallo;
    }
    // Moved last because the two sample lists above still read datos. The caller gets the filtered
    // records, not the whole file, and CalcularElectrico later builds its own samples and the air
    // data from them.
    registros = std::move(datos);
    return EstadoSalida::Correcto;
}

// The sky view factors of every panel, with Ctrl+C; false when it stopped them.
bool CalcularVisionCielo(const OpcionesModoSombras& o, const CEscenario& escenario,
                         const CGeometriaSombreado& g, unsigned hilos,
                         FactoresVisionCielo& factores) {
    // Lives until the function returns, so Ctrl+C is caught during the sky calculation and the
    // previous handler is back before the caller prints its message.
    const CapturaInterrupcion captura;
    OpcionesVisionCielo opciones;
    opciones.direcciones = o.direccionesCielo;
    opciones.hilos = hilos;
    opciones.cancelar = &gDetener;
    factores = CalcularFactoresVisionCielo(g, escenario.horizonte, opciones);
    // factores is assigned even when the calculation was stopped, so a caller has to test this
    // result before it prints or uses the factors.
    return !factores.interrumpido;
}

// Their mean by area per slope and in total, on the standard output.
void ImprimirVisionCielo(const CGeometriaSombreado& g, const FactoresVisionCielo& factores) {
    const char* nombres[] = {"vertiente derecha", "vertiente izquierda", "total"};
    for (int v = 0; v < 3; ++v) {
        // Indices 0 and 1 ask for one slope and -1 for the mean over both, in step with the three
        // names above. A mean that comes back empty prints no line, instead of a figure for a
        // slope that has none.
        const std::optional<VisionCielo> media = MediaPorArea(g, factores.paneles, v < 2 ? v : -1);
        if (media) {
            std::printf("Factor de visión del cielo, %s: %.6f; banda del horizonte: %.6f\n",
                        nombres[v], media->cielo, media->bandaHorizonte);
        }
    }
}

void ImprimirIrradiacion(const char* nombre, const Irradiacion& i) {
    std::printf("%s: %.3f kWh/m², %.3f kWh\n", nombre, i.kwhM2, i.kwh);
}

// The check for clashing paths and the writing in Periodo both come here, so the path that was
// checked is the one that is written. With --salida res.csv and no --energia the result is
// res-energia.csv.
std::filesystem::path RutaEnergia(const OpcionesModoSombras& o) {
    return o.salidaEnergia.value_or(RutaConSufijo(o.salida, "-energia"));
}

// Follows the same pattern as the panel energy path: res.csv gives res-energia-meses.csv unless
// --energia-meses names another file.
std::filesystem::path RutaEnergiaMeses(const OpcionesModoSombras& o) {
    return o.salidaEnergiaMeses.value_or(RutaConSufijo(o.salida, "-energia-meses"));
}

void ImprimirEnergia(const IrradiacionPeriodo& r) {
    const char* nombres[3] = {"vertiente derecha", "vertiente izquierda", "total"};
    // Pointers bring the two slopes and the total under one index, in step with the names, so a
    // single loop can print the three lines without copying the balances.
    const IrradiacionSuperficie* superficies[3] = {&r.vertientes[0], &r.vertientes[1], &r.total};
    for (int t = 0; t < 3; ++t) {
        const BalanceIrradiacion& m2 = superficies[t]->kwhM2;
        const BalanceIrradiacion& kwh = superficies[t]->kwh;
        // Lower case: "Irradiación" opens the lines of the beam lost by a weather file.
        std::printf("En el plano de los paneles, %s: irradiación de %.3f kWh/m² sin sombras y "
                    "%.3f con ellas (%.3f kWh y %.3f kWh); pérdida %.2f %%\n",
                    nombres[t], m2.sinSombra.Total(), m2.conSombra.Total(), kwh.sinSombra.Total(),
                    kwh.conSombra.Total(), 100.0 * kwh.PerdidaRelativaTotal());
    }
    if (r.visionAbierta) {
        std::printf("Sin factores de visión del cielo: la difusa se sombrea como bajo el cielo "
                    "abierto.\n");
    }
}

EstadoSalida Instante(const OpcionesModoSombras& o, const CEscenario& escenario,
                      const CGeometriaSombreado& g, const PosicionSolar& sol) {
    std::printf("Sol: azimut %.3f°, elevación %.3f°\n", sol.azimut, sol.elevacion);
    // The shading is computed even when the sun is down, since the CSV still needs a row for each
    // panel.
    std::vector<SombraPanel> sombras = CalcularSombreado(g, sol.azimut, sol.elevacion);
    // The flat horizon is tested first, so a sun at or below it gets its own message and the far
    // horizon is not consulted. The far horizon matters for a sun that is above 0° but behind the
    // profile.
    if (!SolSobreHorizonte(sol.elevacion)) {
        std::printf("El sol está en el horizonte o por debajo: no hay luz directa.\n");
    } else if (SinSolTrasHorizonte(escenario.horizonte, sol.azimut, sol.elevacion, sombras)) {
        std::printf("El sol está tras el horizonte lejano: no da luz directa.\n");
    }
    // The thread count is settled from the option, the processor cores, the available memory and
    // the bytes one thread needs for this number of panels, so a large hall may run with fewer
    // threads than cores.
    const HilosElegidos hilos = ElegirHilos(o.hilos, NucleosDisponibles(), MemoriaDisponible(),
                                            BytesPorHiloSombras(g.paneles.size()));
    FactoresVisionCielo factores;
    // The sky factors come before the CSV is written, so a Ctrl+C during this slower step leaves
    // no file behind. They are printed to stdout and are not passed to the instant's CSV.
    if (!CalcularVisionCielo(o, escenario, g, hilos.hilos, factores)) {
        std::fprintf(stderr, "Interrumpido: no se ha escrito ningún resultado.\n");
        return EstadoSalida::Interrumpido;
    }
    ImprimirVisionCielo(g, factores);
    return Escribir(o.salida, CsvSombreadoInstante(escenario, g, sombras)) ? EstadoSalida::Correcto
                                                                           : EstadoSalida::Fallo;
}

// Prints the energy of one slope or of the total beside its split losses: what the missing light
// costs, what the electrical mismatch costs on top, and that second part divided into inside and
// between modules.
void ImprimirEnergia(const char* nombre, const EnergiaCadenas& e, const PerdidasDc& p,
                     double kwhKwp) {
    std::printf("Energía en continua, %s: sin sombra %.3f kWh, con sombra %.3f kWh (%.3f kWh/kWp); "
                "pérdida de irradiancia %.3f kWh, pérdida eléctrica %.3f kWh (en los módulos "
                "%.3f, entre módulos %.3f); por cadenas %.3f kWh (pérdida %.3f kWh)\n",
                nombre, e.sinSombra, e.conSombra, kwhKwp, p.irradiancia, p.electrica, p.enModulos,
                p.entreModulos, e.porCadenas, e.PerdidaPorCadenas());
}

void ImprimirElectrico(const ElectricoPeriodo& r, const ModuloFV& modulo) {
    std::printf("Módulo \"%s\": %zu módulos, %.3f kWp; %zu cadenas de %d módulos",
                modulo.nombre.c_str(), r.energia.Modulos().size(), r.kwp, r.cadenas.cadenas.size(),
                r.cadenas.modulosPorCadena);
    // Strings shorter than the set length appear where the modules of a slope do not divide
    // evenly, so they are mentioned just when there are some. With 25 modules and strings of 10,
    // the remainder is 5.
    if (r.cadenas.cadenasCortas > 0) {
        std::printf(" (%d más cortas: el resto de una vertiente)", r.cadenas.cadenasCortas);
    }
    std::printf("; vertiente derecha %s, izquierda %s.\n",
                r.vertical[0] ? "en vertical" : "apaisada",
                r.vertical[1] ? "en vertical" : "apaisada");
    ImprimirEnergia("vertiente derecha", r.energia.Vertientes()[0], r.PerdidasVertiente(0),
                    r.energia.KwhPorKwpVertiente(0));
    ImprimirEnergia("vertiente izquierda", r.energia.Vertientes()[1], r.PerdidasVertiente(1),
                    r.energia.KwhPorKwpVertiente(1));
    ImprimirEnergia("total", r.energia.Total(), r.PerdidasTotal(), r.energia.KwhPorKwpTotal());
}

EstadoSalida Periodo(const OpcionesModoSombras& o, const CEscenario& escenario,
                     const CGeometriaSombreado& g, const std::optional<Lugar>& lugarPropio) {
    std::optional<ModuloFV> modulo;
    int porCadena = kModulosPorCadenaPorDefecto;
    // The module is settled before the long calculation, so a misspelt name or an unreadable
    // catalogue ends the run at once and not after the whole period has been computed.
    if (const EstadoSalida estado = ModuloEnUso(o, escenario, modulo, porCadena);
        estado != EstadoSalida::Correcto) {
        return estado;
    }
    PeriodoCalculado calculado;
    if (const EstadoSalida estado = CalcularPeriodoSombras(o, escenario, g, lugarPropio, calculado);
        estado != EstadoSalida::Correcto) {
        return estado;
    }
    const PerdidasSombra& perdidas = calculado.perdidas;
    // The figures go to stdout as soon as they are known, ahead of the electrical step and the
    // files, so they have already been shown if either of those fails later.
    std::printf("%zu instantes, %zu con sol.\n", perdidas.instantes, perdidas.instantesConSol);
    ImprimirVisionCielo(g, calculado.vision);
    ImprimirPerdida("Pérdida por sombras, vertiente derecha", perdidas.vertientes[0]);
    ImprimirPerdida("Pérdida por sombras, vertiente izquierda", perdidas.vertientes[1]);
    ImprimirPerdida("Pérdida por sombras, total", perdidas.total);
    const std::optional<IrradiacionPerdida>& irradiacion = calculado.irradiacion;
    // Present just for a period with a weather file; CalcularPeriodoSombras leaves it empty for
    // the clear sky. The same test picks the panel CSV that carries the two columns of lost
    // irradiation.
    if (irradiacion) {
        ImprimirIrradiacion("Irradiación directa perdida, vertiente derecha",
                            irradiacion->vertientes[0]);
        ImprimirIrradiacion("Irradiación directa perdida, vertiente izquierda",
                            irradiacion->vertientes[1]);
        ImprimirIrradiacion("Irradiación directa perdida, total", irradiacion->total);
    }
    ImprimirEnergia(calculado.energia);
    const std::filesystem::path tabla = o.tabla.value_or(RutaTablaPorDefecto(o.salida));
    // All or none: a table that cannot be written leaves the old panel file too.
    std::string paneles = irradiacion
                              ? CsvPerdidasPanelesConClima(escenario, g, perdidas, *irradiacion)
                              : CsvPerdidasPaneles(escenario, g, perdidas);
    const std::string meses = CsvTablaPerdidas(perdidas);
    std::string cadenas;
    if (modulo) {
        ElectricoPeriodo electrico;
        // Runs before any file is touched, so stopping it with Ctrl+C leaves the period without
        // files, even though the shading and the irradiation have finished by then.
        if (const EstadoSalida estado = CalcularElectrico(o, escenario, g, lugarPropio, calculado,
                                                          *modulo, porCadena, electrico);
            estado != EstadoSalida::Correcto) {
            return estado;
        }
        ImprimirElectrico(electrico, *modulo);
        // Works on the finished CSV text and puts the new text in its place. This must happen
        // before the list of files is built, because that list refers to the string and does not
        // take its own copy.
        paneles = AnadirColumnasElectricas(paneles, electrico);
        cadenas = CsvCadenas(electrico);
    } else {
        std::printf("Sin módulo: no hay resultados eléctricos (elija uno con --modulo o en el "
                    "escenario).\n");
    }
    // Named: the files to write only look at their paths and texts.
    const std::filesystem::path rutaEnergia = RutaEnergia(o);
    const std::filesystem::path rutaMeses = RutaEnergiaMeses(o);
    const std::filesystem::path rutaCadenas = o.cadenas.value_or(RutaCadenasPorDefecto(o.salida));
    const std::string energia = CsvEnergiaPaneles(escenario, g, calculado.energia);
    const std::string energiaMeses = CsvEnergiaMeses(calculado.energia);
    // The entries refer to the paths and texts above, so those must keep their final value and
    // stay alive until the write is done. Four files are written in any period; the strings file
    // joins them when there is a module.
    std::vector<FicheroPorEscribir> ficheros{
        {o.salida, paneles}, {tabla, meses}, {rutaEnergia, energia}, {rutaMeses, energiaMeses}};
    if (modulo) {
        ficheros.push_back({rutaCadenas, cadenas});
    }
    int causa = 0;
    // The files go to the writer in one call and not one by one through Escribir, because the
    // writer needs to see the whole set to leave the old files in place when one of them fails.
    if (const ResultadoEscritura r = EscribirFicherosSeguros(ficheros, &causa);
        r != ResultadoEscritura::Correcto) {
        std::string nombres;
        for (std::size_t k = 0; k < ficheros.size(); ++k) {
            // Joins the names as a Spanish list: nothing before the first, " y " before the last
            // and a comma before the others. Four files come out as "a", "b", "c" y "d".
            nombres += (k == 0                     ? ""
                        : k + 1 == ficheros.size() ? " y "
                                                   : ", ") +
                       ("\"" + ficheros[k].ruta.string() + "\"");
        }
        std::fprintf(stderr, "No se pueden escribir los ficheros %s: %s\n", nombres.c_str(),
                     DescribirEscritura(r, causa).c_str());
        return EstadoSalida::Fallo;
    }
    // The success lines wait until the whole set has been written, so none of them can name a file
    // from a set that failed.
    for (const FicheroPorEscribir& f : ficheros) {
        std::printf("Escrito \"%s\".\n", f.ruta.string().c_str());
    }
    return EstadoSalida::Correcto;
}

} // namespace

// The module the period's DC energy takes: --modulo's from the catalogues, else the scenario's;
// nothing without either. Otherwise the status, with the message written.
EstadoSalida ModuloEnUso(const OpcionesModoSombras& o, const CEscenario& escenario,
                         std::optional<ModuloFV>& modulo, int& porCadena) {
    // Resolved apart from the module, so --modulos-por-cadena also applies to the module saved in
    // the scenario. The value the caller passed in is overwritten here in either case.
    porCadena = o.modulosPorCadena.value_or(escenario.modulosPorCadena);
    if (!o.modulo) {
        // The scenario may hold no module. modulo then stays empty and the status is still
        // Correcto, so callers have to test the optional and not just the status.
        modulo = escenario.modulo;
    } else {
        const Resultado<CatalogoModulos> catalogo = LeerCatalogos();
        if (!catalogo) {
            std::fprintf(stderr, "%s\n", catalogo.Mensaje().c_str());
            return EstadoSalida::Fallo;
        }
        // A warning from the catalogues is printed and the search goes on; what could be read may
        // still hold the module asked for.
        if (!catalogo->aviso.empty()) {
            std::fprintf(stderr, "%s\n", catalogo->aviso.c_str());
        }
        const Resultado<ModuloFV> elegido = BuscarModulo(*catalogo, *o.modulo);
        // A name that is not found is a mistake in the arguments, while a catalogue that cannot be
        // read is a failure, so the two end with different statuses.
        if (!elegido) {
            std::fprintf(stderr, "%s\n", elegido.Mensaje().c_str());
            return EstadoSalida::Argumentos;
        }
        modulo = *elegido;
    }
    if (modulo) {
        // The check covers the module from either source together with its string length, and an
        // empty text means they are accepted. It is done here so that the electrical calculation
        // does not start with values it cannot use.
        if (const std::string error = ErrorDeElectrico(*modulo, porCadena, {}); !error.empty()) {
            std::fprintf(stderr, "Módulo \"%s\": %s\n", modulo->nombre.c_str(), error.c_str());
            return EstadoSalida::Fallo;
        }
    }
    return EstadoSalida::Correcto;
}

// The period's DC energy on the same instants as the shading: the clear sky of the period's
// instants, or the weather file's records with their air temperature and wind.
EstadoSalida CalcularElectrico(const OpcionesModoSombras& o, const CEscenario& escenario,
                               const CGeometriaSombreado& g,
                               const std::optional<Lugar>& lugarPropio,
                               const PeriodoCalculado& calculado, const ModuloFV& modulo,
                               int porCadena, ElectricoPeriodo& electrico) {
    std::vector<MuestraEnergia> muestras;
    std::vector<AireInstante> aire;
    OpcionesElectrico opciones;
    // The light as the period's irradiation took it: its model, its sky view and horizon.
    opciones.luz = OpcionesDeAjustes(calculado.ajustes);
    opciones.luz.vision = calculado.vision.paneles;
    opciones.luz.horizonte = escenario.horizonte;
    // The records kept by CalcularPeriodoSombras have already been cut to the day asked for, so
    // samples and air data built from them match the shading. Under the clear sky no air data is
    // built and aire stays empty.
    if (calculado.datosClima) {
        const DatosClima& datos = *calculado.datosClima;
        muestras = MuestrasEnergiaClima(datos, CondicionesClima(o, escenario, lugarPropio, datos));
        aire = AireDeClima(datos);
        opciones.luz.horasPorInstante = kHorasPorRegistroClima;
    } else {
        const FechaHora& fecha = escenario.fecha;
        const std::optional<Lugar> lugar = LugarDeOpciones(o.sol, lugarPropio);
        // Repeats the instants of the shading run from the same date, step and latitude. A place
        // that is missing, or that has no elevation, counts as 0 m for the clear sky.
        muestras = MuestrasCieloClaro(
            MuestrasPeriodo({*o.periodo, fecha.anio, fecha.mes, fecha.dia, o.pasoMinutos},
                            escenario.latitud),
            calculado.ajustes.linke, lugar && lugar->elevacion ? *lugar->elevacion : 0.0);
        // The hours one instant stands for, which turn its power into energy: a step of 15 minutes
        // gives 0.25 h. Dividing by 60.0 and not by 60 keeps the fraction.
        opciones.luz.horasPorInstante = o.pasoMinutos / 60.0;
    }
    const HilosElegidos hilos = ElegirHilos(o.hilos, NucleosDisponibles(), MemoriaDisponible(),
                                            BytesPorHiloSombras(g.paneles.size()));
    // The captures of the earlier steps have ended by now, so this one is needed for Ctrl+C to
    // stop the electrical step in an orderly way. It also clears the flag first.
    const CapturaInterrupcion captura;
    Avance avance("la energía en continua", "instantes");
    opciones.luz.calculo.hilos = hilos.hilos;
    opciones.luz.calculo.cancelar = &gDetener;
    opciones.luz.calculo.progreso = std::ref(avance);
    electrico = CalcularElectricoPeriodo(g, escenario.vertientes, modulo, porCadena, muestras, aire,
                                         opciones);
    // A stopped calculation still returns an object, with partial content, so the mark is tested
    // before the caller can print it or turn it into CSV.
    if (electrico.interrumpido) {
        std::fprintf(stderr, "Interrumpido: no se ha escrito ningún resultado.\n");
        return EstadoSalida::Interrumpido;
    }
    return EstadoSalida::Correcto;
}

// The scenario the options name, or the default with panels on both slopes, and its sun;
// otherwise the status, with the message written: a file that cannot be had fails, a moment the
// clock skips is a wrong line.
EstadoSalida PrepararEscenarioSombras(const OpcionesModoSombras& o, CEscenario& escenario,
                                      std::optional<CGeometriaSombreado>& geometria,
                                      PosicionSolar& sol, std::optional<Lugar>& lugarPropio) {
    if (o.escenario) {
        const InformeFichero informe = AbrirEscenario(escenario, *o.escenario);
        if (informe != ResultadoFichero::Correcto) {
            std::fprintf(stderr, "%s: \"%s\".\n%s\n", kMensajeErrorFichero,
                         o.escenario->string().c_str(),
                         DescribirInforme(informe, *o.escenario).c_str());
            return EstadoSalida::Fallo;
        }
        if (!informe.aviso.empty()) { // a mesh kept without triangles: said, not refused
            std::fprintf(stderr, "%s\n", informe.aviso.c_str());
        }
    } else {
        const ResultadoDistribucion r = escenario.AplicarPaneles(escenario.Paneles());
        if (r != ResultadoDistribucion::Correcta) { // the defaults always fit; said if not
            std::fprintf(stderr, "%s\n", DescribirResultado(r));
            return EstadoSalida::Fallo;
        }
    }
    // Applied once the scenario is in place, so the profile from --horizonte takes over from the
    // one the scenario file saved. The later steps read the horizon from the scenario and need not
    // know where it came from.
    if (o.horizonte) {
        Resultado<PerfilHorizonte> leido = AbrirHorizonte(*o.horizonte);
        if (!leido) {
            std::fprintf(stderr, "%s\n", leido.Mensaje().c_str()); // it names the file
            return EstadoSalida::Fallo;
        }
        escenario.horizonte = std::move(leido).Valor();
    }
    // Copied before the options act on the scenario below. The weather and clear-sky code need to
    // know whether the scenario had a place of its own, because without one the weather file
    // supplies the base.
    lugarPropio = escenario.lugar;
    // Takes the scenario itself, not a copy, so the date and latitude that the period steps read
    // from it afterwards are those that the options gave.
    const Resultado<PosicionSolar> situado = SituarSolDeOpciones(escenario, o.sol);
    if (!situado) {
        std::fprintf(stderr, "%s\n", situado.Mensaje().c_str());
        return EstadoSalida::Argumentos;
    }
    sol = *situado;
    // Built last, once the scenario will not change any more. The geometry is an optional in the
    // caller because it cannot exist before this point; after a status of Correcto it holds a
    // value.
    geometria.emplace(escenario.GeometriaSombreado());
    return EstadoSalida::Correcto;
}

EstadoSalida CalcularPeriodoSombras(const OpcionesModoSombras& o, const CEscenario& escenario,
                                    const CGeometriaSombreado& g,
                                    const std::optional<Lugar>& lugarPropio,
                                    PeriodoCalculado& calculado) {
    // Lays the command-line energy settings over the scenario's, and refuses a wrong combination
    // before any sample is made. The result is stored in calculado so that the electrical step
    // uses the same model.
    const Resultado<AjustesEnergia> ajustes = AjustesDeOpciones(o.energia, escenario.energia);
    if (!ajustes) {
        std::fprintf(stderr, "%s\n", ajustes.Mensaje().c_str());
        return EstadoSalida::Argumentos;
    }
    calculado.ajustes = *ajustes;
    std::vector<MuestraSolar> muestras;
    std::vector<MuestraEnergia> energia;
    // The two branches fill the same pair of lists: the sun with its weight for the shading, and
    // the light for the irradiation. Past this point the main differences are the hours an instant
    // stands for and the irradiation lost.
    if (o.clima) {
        if (const EstadoSalida estado =
                MuestrasDeClima(o, escenario, lugarPropio, muestras, energia, calculado.clima,
                                calculado.datosClima);
            estado != EstadoSalida::Correcto) {
            return estado;
        }
    } else {
        const FechaHora& fecha = escenario.fecha;
        muestras = MuestrasPeriodo({*o.periodo, fecha.anio, fecha.mes, fecha.dia, o.pasoMinutos},
                                   escenario.latitud);
        // The clear sky thins with the place's height.
        const double elevacion =
            CondicionesDeLugar(escenario.latitud, LugarDeOpciones(o.sol, lugarPropio)).elevacion;
        // Built from the shading samples themselves, so both calculations go through the same
        // instants in the same order.
        energia = MuestrasCieloClaro(muestras, calculado.ajustes.linke, elevacion);
    }

    // One choice of threads serves the three calculations below.
    const HilosElegidos hilos = ElegirHilos(o.hilos, NucleosDisponibles(), MemoriaDisponible(),
                                            BytesPorHiloSombras(g.paneles.size()));
    // A notice about the number of threads is printed here; CalcularElectrico makes the same
    // choice again later without repeating it.
    if (!hilos.aviso.empty()) {
        std::fprintf(stderr, "%s\n", hilos.aviso.c_str());
    }
    PerdidasSombra& perdidas = calculado.perdidas;
    {
        // The braces around this step matter: closing them ends the progress line and then gives
        // the Ctrl+C handler back, in that order because avance was declared later. Messages
        // printed afterwards start on a line of their own.
        const CapturaInterrupcion captura;
        Avance avance;
        OpcionesPerdidas opciones;
        opciones.hilos = hilos.hilos;
        opciones.cancelar = &gDetener;
        // Avance cannot be copied, and its destructor needs to know whether the line was shown, so
        // the calculation gets a reference. The object has to outlive the call, which the
        // enclosing block ensures.
        opciones.progreso = std::ref(avance);
        opciones.horizonte = &escenario.horizonte;
        perdidas = CalcularPerdidasSombra(g, muestras, opciones);
    }
    if (perdidas.interrumpido) {
        std::fprintf(stderr, "Interrumpido: no se ha escrito ningún resultado.\n");
        return EstadoSalida::Interrumpido;
    }
    if (o.clima) {
        // Turns the weights already summed for the losses into energy, with the hours that one
        // record covers. Under the clear sky the field stays empty, and Periodo leaves out the
        // lines and the columns that depend on it.
        calculado.irradiacion = CalcularIrradiacionPerdida(perdidas, g, kHorasPorRegistroClima);
    }
    // The diffuse light is shaded by what each panel sees of the sky.
    if (!CalcularVisionCielo(o, escenario, g, hilos.hilos, calculado.vision)) {
        std::fprintf(stderr, "Interrumpido: no se ha escrito ningún resultado.\n");
        return EstadoSalida::Interrumpido;
    }
    {
        const CapturaInterrupcion captura;
        Avance avance("irradiación");
        // Starts from the chosen model and then adds the horizon, the sky view and the hours. As
        // in the electrical step, the order matters because this line sets the whole object.
        OpcionesIrradiacion opciones = OpcionesDeAjustes(calculado.ajustes);
        opciones.horizonte = escenario.horizonte;
        opciones.vision = calculado.vision.paneles;
        // A weather record covers its own fixed length, while a clear-sky instant covers the step:
        // 10 minutes are 10 / 60.0 = 0.1667 h.
        opciones.horasPorInstante = o.clima ? kHorasPorRegistroClima : o.pasoMinutos / 60.0;
        opciones.calculo.hilos = hilos.hilos;
        opciones.calculo.cancelar = &gDetener;
        opciones.calculo.progreso = std::ref(avance);
        calculado.energia = CalcularIrradiacionPeriodo(g, energia, opciones);
    }
    if (calculado.energia.interrumpido) {
        std::fprintf(stderr, "Interrumpido: no se ha escrito ningún resultado.\n");
        return EstadoSalida::Interrumpido;
    }
    return EstadoSalida::Correcto;
}

// The middle part comes from the option list of Modo::Sombras, the same mode that LeerLinea is
// given, and the fixed texts are set around it.
std::string AyudaModoSombras() {
    return kIntroduccion + AyudaOpciones(Modo::Sombras) + kCierre;
}

// Puts the suffix between the stem and the last extension and keeps the folder: out/res.csv with
// "-tabla" gives out/res-tabla.csv. With several dots just the last part counts as extension, so
// res.v2.csv gives res.v2-tabla.csv.
std::filesystem::path RutaConSufijo(const std::filesystem::path& salida, const char* sufijo) {
    std::filesystem::path ruta = salida;
    ruta.replace_filename(salida.stem().string() + sufijo + salida.extension().string());
    return ruta;
}

// Used by the clash check in EjecutarModoSombras and by the writing in Periodo; both must go on
// calling it so that the name checked is the name written.
std::filesystem::path RutaCadenasPorDefecto(const std::filesystem::path& salida) {
    return RutaConSufijo(salida, "-cadenas");
}

std::filesystem::path RutaTablaPorDefecto(const std::filesystem::path& salida) {
    return RutaConSufijo(salida, "-tabla");
}

// Copies the options first and then checks how they combine. Nothing is printed and no file is
// opened: a problem comes back as text in error, and the caller must look at it before using the
// options.
AnalisisArgumentosSombras
AnalizarArgumentosSombras(const std::vector<std::string_view>& argumentos) {
    AnalisisArgumentosSombras r;
    const LineaLeida linea = LeerLinea(Modo::Sombras, argumentos, 0);
    if (!linea.error.empty()) {
        r.error = linea.error;
        return r;
    }
    OpcionesModoSombras& o = r.opciones;
    if (const auto escenario = linea.Valor<std::string>(IdOpcion::Escenario)) {
        o.escenario = std::filesystem::path(*escenario);
    }
    Resultado<OpcionesSol> sol = LeerOpcionesSol(linea);
    if (!sol) {
        r.error = sol.Mensaje();
        return r;
    }
    o.sol = std::move(sol).Valor();
    if (const auto periodo = linea.Valor<int>(IdOpcion::Periodo)) {
        // The option's value arrives as a number and is cast directly, so the numbers the option
        // table gives for --periodo have to match the values of TipoPeriodo.
        o.periodo = static_cast<TipoPeriodo>(*periodo);
    }
    o.pasoMinutos = linea.Valor<int>(IdOpcion::Paso).value_or(o.pasoMinutos);
    // Zero stands for an option left out, and ElegirHilos then receives it as the request.
    o.hilos = static_cast<unsigned>(linea.Valor<int>(IdOpcion::Hilos).value_or(0));
    o.salida = linea.Valor<std::string>(IdOpcion::Salida).value_or(o.salida.string());
    if (const auto tabla = linea.Valor<std::string>(IdOpcion::Tabla)) {
        o.tabla = std::filesystem::path(*tabla);
    }
    if (const auto clima = linea.Valor<std::string>(IdOpcion::Clima)) {
        o.clima = std::filesystem::path(*clima);
    }
    if (const auto horizonte = linea.Valor<std::string>(IdOpcion::Horizonte)) {
        o.horizonte = std::filesystem::path(*horizonte);
    }
    o.direccionesCielo = linea.Valor<int>(IdOpcion::DireccionesCielo).value_or(o.direccionesCielo);
    Resultado<OpcionesEnergia> energia = LeerOpcionesEnergia(linea);
    if (!energia) {
        r.error = energia.Mensaje();
        return r;
    }
    o.energia = std::move(energia).Valor();
    if (const auto ruta = linea.Valor<std::string>(IdOpcion::SalidaEnergia)) {
        o.salidaEnergia = std::filesystem::path(*ruta);
    }
    if (const auto ruta = linea.Valor<std::string>(IdOpcion::SalidaEnergiaMeses)) {
        o.salidaEnergiaMeses = std::filesystem::path(*ruta);
    }
    o.modulo = linea.Valor<std::string>(IdOpcion::Modulo);
    o.modulosPorCadena = linea.Valor<int>(IdOpcion::ModulosPorCadena);
    if (const auto cadenas = linea.Valor<std::string>(IdOpcion::Cadenas)) {
        o.cadenas = std::filesystem::path(*cadenas);
    }
    const bool electrico = o.modulo || o.modulosPorCadena || o.cadenas;
    o.ayuda = linea.Tiene(IdOpcion::Ayuda);
    o.version = linea.Tiene(IdOpcion::Version);
    // Help and version come before the checks of combinations, so "--periodo dia --hora 10:00
    // --help" shows the help and no complaint. Errors in single options, found above, still take
    // precedence.
    if (o.ayuda || o.version) {
        return r;
    }
    const bool conEnergia = o.energia.Alguna() || o.salidaEnergia || o.salidaEnergiaMeses;
    const bool ventana = linea.Tiene(IdOpcion::Desde) || linea.Tiene(IdOpcion::Hasta) ||
                         linea.Tiene(IdOpcion::ElevacionMinima);
    if (const auto vertiente = linea.Valor<int>(IdOpcion::SeparacionSinSombra)) {
        OpcionesSeparacion s;
        s.vertiente = *vertiente;
        // A date left out stays empty here and later becomes the winter solstice; it does not fall
        // back to today.
        s.fecha = o.sol.fecha;
        if (const auto desde = linea.Valor<FechaHora>(IdOpcion::Desde)) {
            s.desde = desde->HoraDecimal();
        }
        if (const auto hasta = linea.Valor<FechaHora>(IdOpcion::Hasta)) {
            s.hasta = hasta->HoraDecimal();
        }
        s.elevacionMinima = linea.Valor<double>(IdOpcion::ElevacionMinima);
        if (s.elevacionMinima && (s.desde || s.hasta)) {
            r.error = "--elevacion-minima no vale con --desde ni --hasta: la ventana es una u "
                      "otra.";
        } else if (s.desde.value_or(10.0) > s.hasta.value_or(14.0)) {
            r.error = "--desde debe ser anterior o igual a --hasta.";
        } else if (o.periodo || o.sol.hora || linea.Tiene(IdOpcion::Paso) || o.tabla || o.clima ||
                   linea.Tiene(IdOpcion::Salida) || o.horizonte ||
                   linea.Tiene(IdOpcion::DireccionesCielo) || conEnergia || electrico) {
            r.error = "--separacion-sin-sombra no vale con --periodo, --hora, --paso, --clima, "
                      "--horizonte, --direcciones-cielo, --salida, --tabla, --modulo, "
                      "--modulos-por-cadena ni --cadenas: escribe sus líneas y ningún CSV.";
        }
        // Stored even when an error was found just above, so separacion alone does not prove that
        // the line is valid. Returning here also skips the period and file checks, which do not
        // concern a mode that writes no CSV.
        o.separacion = s;
        return r;
    }
    // Reached just when no separation was asked for, and then the window options have nothing to
    // act on. They are refused so that they are not silently ignored.
    if (ventana) {
        r.error = "--desde, --hasta y --elevacion-minima sólo valen con --separacion-sin-sombra.";
        return r;
    }
    // The first conflict found is the one reported, and the order of the tests carries meaning: a
    // weather file without a period is refused early in the chain, which is what lets the later
    // tests read *o.periodo when o.clima is set.
    if (o.periodo && o.sol.hora) {
        r.error = "--hora no vale con --periodo: un periodo recorre el día entero.";
    } else if (!o.periodo && (linea.Tiene(IdOpcion::Paso) || o.tabla || o.clima)) {
        r.error = "--paso, --tabla y --clima sólo valen con --periodo.";
    } else if (!o.periodo && conEnergia) {
        r.error = "--transposicion, --iam, --parametro-iam, --albedo, --linke, --energia y "
                  "--energia-meses sólo valen con --periodo.";
    } else if (o.clima && *o.periodo == TipoPeriodo::AnioDia15) {
        r.error = "--clima no vale con --periodo anio-dia-15: el fichero da cada hora del año; "
                  "use --periodo anio.";
    } else if (o.clima && linea.Tiene(IdOpcion::Paso)) {
        r.error = "--paso no vale con --clima: cada registro del fichero es una hora.";
    } else if (!o.periodo && electrico) {
        r.error = "--modulo, --modulos-por-cadena y --cadenas sólo valen con --periodo: la "
                  "energía en continua es la de un periodo.";
    } else if (o.cadenas && (*o.cadenas == o.salida ||
                             *o.cadenas == o.tabla.value_or(RutaTablaPorDefecto(o.salida)))) {
        r.error = "--cadenas debe ser otro fichero que --salida y --tabla.";
    } else if (o.tabla && *o.tabla == o.salida) {
        r.error = "--tabla y --salida deben ser ficheros distintos.";
    } else if (o.periodo && !o.tabla && RutaTablaPorDefecto(o.salida) == o.salida) {
        r.error = "--salida necesita un nombre de fichero.";
    } else if (o.periodo) {
        // Paths are compared as written, defaults included, so res.csv and ./res.csv count as
        // different here. EjecutarModoSombras compares the destinations again with MismoDestino.
        const std::filesystem::path rutas[] = {o.salida,
                                               o.tabla.value_or(RutaTablaPorDefecto(o.salida)),
                                               RutaEnergia(o), RutaEnergiaMeses(o)};
        // Starting j at i + 1 tests each of the six pairs once. The break leaves the inner loop
        // and the error test in the outer condition ends the search, so one message is set.
        for (std::size_t i = 0; i < 4 && r.error.empty(); ++i) {
            for (std::size_t j = i + 1; j < 4; ++j) {
                if (rutas[i] == rutas[j]) {
                    r.error = "--salida, --tabla, --energia y --energia-meses deben ser "
                              "ficheros distintos.";
                    break;
                }
            }
        }
    }
    return r;
}

EstadoSalida EjecutarModoSombras(std::span<const std::string_view> argumentos,
                                 const modelo::Reloj& reloj) {
    const AnalisisArgumentosSombras analisis =
        AnalizarArgumentosSombras({argumentos.begin(), argumentos.end()});
    // Checked before anything else, because the options may be half filled when there is an error.
    // The message is followed by a pointer to the help.
    if (!analisis.error.empty()) {
        std::fprintf(stderr, "%s\nVea \"tolveapaneles --sombras --help\".\n",
                     analisis.error.c_str());
        return EstadoSalida::Argumentos;
    }
    const OpcionesModoSombras& o = analisis.opciones;
    if (o.ayuda) {
        std::fputs(AyudaModoSombras().c_str(), stdout);
        return EstadoSalida::Correcto;
    }
    if (o.version) {
        std::fputs(TextoVersion(), stdout);
        return EstadoSalida::Correcto;
    }
    // Done before the scenario is read or anything computed, so a clash of files does not come to
    // light after a long run.
    if (o.periodo) {
        const std::filesystem::path tabla = o.tabla.value_or(RutaTablaPorDefecto(o.salida));
        const std::filesystem::path energia = RutaEnergia(o);
        const std::filesystem::path meses = RutaEnergiaMeses(o);
        const std::filesystem::path cadenas = o.cadenas.value_or(RutaCadenasPorDefecto(o.salida));
        // Five files make ten pairs. Nine are here, and the pair of --salida and --tabla is tested
        // below with a message that names the options. The strings file is included even without
        // --modulo, since the module may come from the scenario, which has not been read yet.
        const std::pair<const std::filesystem::path*, const std::filesystem::path*> pares[] = {
            {&o.salida, &energia}, {&tabla, &energia},   {&o.salida, &meses},
            {&tabla, &meses},      {&energia, &meses},   {&o.salida, &cadenas},
            {&tabla, &cadenas},    {&energia, &cadenas}, {&meses, &cadenas}};
        for (const auto& [a, b] : pares) {
            if (MismoDestino(*a, *b)) {
                std::fprintf(stderr,
                             "\"%s\" y \"%s\" son el mismo fichero: uno borraría al otro.\nVea "
                             "\"tolveapaneles --sombras --help\".\n",
                             a->string().c_str(), b->string().c_str());
                return EstadoSalida::Argumentos;
            }
        }
        if (MismoDestino(o.salida, tabla)) {
            std::fprintf(stderr,
                         "--salida \"%s\" y --tabla \"%s\" son el mismo fichero: uno "
                         "borraría al otro.\nVea \"tolveapaneles --sombras --help\".\n",
                         o.salida.string().c_str(), tabla.string().c_str());
            return EstadoSalida::Argumentos;
        }
    }
    IgnorarLimiteTamano();

    const FechaHora fecha = reloj();
    CEscenario escenario(fecha, reloj());
    std::optional<CGeometriaSombreado> geometria;
    PosicionSolar sol{};
    std::optional<Lugar> lugarPropio;
    if (const EstadoSalida estado =
            PrepararEscenarioSombras(o, escenario, geometria, sol, lugarPropio);
        estado != EstadoSalida::Correcto) {
        return estado;
    }
    // Leaves before the panel count and the choice between instant and period, because the
    // separation has its own report and needs the scenario alone.
    if (o.separacion) {
        return EjecutarSeparacion(escenario, *o.separacion);
    }
    std::printf("%d %s en la vertiente derecha y %d en la izquierda.\n",
                geometria->numPanelesDerecha,
                geometria->numPanelesDerecha == 1 ? "panel" : "paneles",
                geometria->NumPaneles() - geometria->numPanelesDerecha);
    // A period gets the scenario's own place, to lay the options over it again for its samples,
    // while an instant gets the one sun already settled.
    return o.periodo ? Periodo(o, escenario, *geometria, lugarPropio)
                     : Instante(o, escenario, *geometria, sol);
}

} // namespace lineaordenes
