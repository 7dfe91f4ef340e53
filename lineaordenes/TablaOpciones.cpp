// The options of "--render" and "--sombras", their reading and their help, all from one table.
#include "lineaordenes/TablaOpciones.h"

#include "modelo/energia/DomoCielo.h"
#include "modelo/energia/ModificadorIncidencia.h"
#include "modelo/energia/Transposicion.h"
#include "modelo/electrico/ModulosPorCadena.h"
#include "modelo/sol/LecturaFechaHora.h"
#include "modelo/sol/Lugar.h"
#include "modelo/sol/PeriodoSimulacion.h"
#include "modelo/texto/LecturaValores.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <utility>

namespace lineaordenes {

namespace {

// Reads the options of a command line and writes their help, both driven by one table of rows.
// LeerLinea walks the arguments from left to right, finds the row for the current mode, converts
// the text by the row's type and stores the value in the slot of the row's id; the first mistake
// ends the reading with a message in the result. The range check, the error message and the help
// text take their limits from the same row, so they change together. The help is laid out in two
// passes, one to measure the headers and one to write them. The masks here say which modes accept
// a row.
constexpr unsigned kRender = static_cast<unsigned>(Modo::Render);
constexpr unsigned kSombras = static_cast<unsigned>(Modo::Sombras);
constexpr unsigned kAmbos = kRender | kSombras;
// The report computes what "--sombras" does, for the scenario and the moment the others take.
constexpr unsigned kInforme = static_cast<unsigned>(Modo::Informe);
constexpr unsigned kTodos = kAmbos | kInforme;
// Rows with this mask set how a period is computed, so the report takes them too. Rows that name
// an output CSV carry kSombras alone, and under the report they are unknown options.
constexpr unsigned kPeriodo = kSombras | kInforme;
// "--dxf" and "--obj" take the scenario and its panels, and no sun.
constexpr unsigned kExportar = static_cast<unsigned>(Modo::Dxf) | static_cast<unsigned>(Modo::Obj);

// The largest side of an image, itself included; it bounds width and height separately, not their
// product.
constexpr int kLadoMaximo = 16384;

// In these lists the first text is the name shown in the help and the errors, the second an alias
// that is also accepted, and the number is what the option stores. Here it is the enumerator as an
// integer, so code that reads the option casts it back to the same enum.
constexpr Eleccion kPeriodos[] = {
    {"dia", "día", static_cast<int>(modelo::TipoPeriodo::Dia), "el día de --fecha"},
    {"anio", "año", static_cast<int>(modelo::TipoPeriodo::Anio),
     "todos los días del año de --fecha"},
    {"anio-dia-15", "año-día-15", static_cast<int>(modelo::TipoPeriodo::AnioDia15),
     "el día 15 de cada mes de ese año"},
};

// Here the stored numbers are bare integers, with no enum behind them: 0 is the right slope and 1
// the left, and the code that reads the option has to agree with that.
constexpr Eleccion kVertientes[] = {
    {"derecha", "Derecha", 0, "la vertiente derecha"},
    {"izquierda", "Izquierda", 1, "la vertiente izquierda"},
};

constexpr Eleccion kTransposiciones[] = {
    {"isotropico", "isotrópico", static_cast<int>(modelo::ModeloTransposicion::Isotropico),
     "Liu y Jordan: la difusa igual desde todo el cielo"},
    {"hay-davies", "Hay-Davies", static_cast<int>(modelo::ModeloTransposicion::HayDavies),
     "Hay y Davies: una parte circunsolar y el resto isotrópica"},
    {"perez", "pérez", static_cast<int>(modelo::ModeloTransposicion::Perez),
     "Perez (1990): circunsolar, isotrópica y banda del horizonte (por defecto)"},
};

// The parameter values quoted in these texts are plain words, not taken from the model's
// constants, so a change of a default there has to be repeated here.
constexpr Eleccion kModelosIam[] = {
    {"ninguno", "ninguna", static_cast<int>(modelo::ModeloIam::Ninguno),
     "sin pérdida por el ángulo: sólo el coseno (por defecto)"},
    {"ashrae", "ASHRAE", static_cast<int>(modelo::ModeloIam::Ashrae),
     "ASHRAE, parámetro b0 (0,05)"},
    {"fisico", "físico", static_cast<int>(modelo::ModeloIam::Fisico),
     "físico (De Soto y otros), parámetro el índice de refracción n (1,526)"},
    {"martin-ruiz", "martín-ruiz", static_cast<int>(modelo::ModeloIam::MartinRuiz),
     "Martin y Ruiz, parámetro ar (0,16)"},
};

// Table order is help order.
const Opcion kOpciones[] = {
    {IdOpcion::Escenario, kTodos | kExportar, "--escenario", "", TipoValor::Ruta, std::nullopt,
     "FICHERO.esc", "Escenario \".esc\" que se abre en lugar del escenario por defecto."},
    {IdOpcion::Latitud, kTodos, "--latitud", "", TipoValor::Real, Rango{-90.0, 90.0}, "GRADOS",
     "Latitud del lugar, {rango} (norte positiva). Por defecto, la del escenario."},
    {IdOpcion::Longitud, kTodos, "--longitud", "", TipoValor::Real, Rango{-180.0, 180.0}, "GRADOS",
     "Longitud del lugar, {rango} (este positiva). Por defecto, la del lugar del escenario, o 0."},
    {IdOpcion::ElevacionLugar, kTodos, "--elevacion-lugar", "", TipoValor::Real,
     Rango{modelo::kElevacionMinimaLugar, modelo::kElevacionMaximaLugar}, "METROS",
     "Altitud del lugar sobre el nivel del mar, {rango}. Por defecto, la del lugar del "
     "escenario, o el nivel del mar."},
    {IdOpcion::Huso, kTodos, "--huso", "", TipoValor::Huso, std::nullopt, "ZONA",
     "Huso horario: un nombre IANA como Europe/Madrid, o UTC+HH:MM o UTC-HH:MM. Por defecto, el "
     "del lugar del escenario, o UTC."},
    {IdOpcion::Fecha, kTodos, "--fecha", "", TipoValor::Fecha, std::nullopt, "AAAA-MM-DD",
     "Fecha de la simulación. Por defecto, la de hoy."},
    {IdOpcion::Hora, kTodos, "--hora", "", TipoValor::Hora, std::nullopt, "HH:MM[:SS]",
     "Hora de la simulación: hora solar (12:00 es el mediodía solar) o, con --hora-oficial, la "
     "oficial del huso. Por defecto, la actual."},
    {IdOpcion::HoraOficial, kTodos, "--hora-oficial", "", TipoValor::Ninguno, std::nullopt, "",
     "La hora es la oficial de --huso, horario de verano incluido, y el sol sale del algoritmo "
     "de posición solar de NREL para la longitud y la altitud; necesita --huso. Sin ella, la "
     "hora es la del lugar del escenario, o la solar."},
    {IdOpcion::SegundaVez, kTodos, "--segunda-vez", "", TipoValor::Ninguno, std::nullopt, "",
     "En la hora oficial, la hora que se repite al retrasar el reloj en otoño es la segunda de "
     "las dos. Sin ella, la que guarda el escenario (la primera, si no dice otra). Sólo vale con "
     "la hora oficial y para una hora que se repite."},
    {IdOpcion::Tamano, kRender, "--tamano", "", TipoValor::Tamano, Rango{1.0, kLadoMaximo},
     "ANCHOxALTO",
     "Tamaño de la imagen en píxeles, cada lado {rango}. Por defecto, 1280x800. Una imagen que no "
     "cabe en la memoria disponible se rechaza antes de dibujarla."},
    {IdOpcion::Paneles, kRender | kExportar, "--paneles", "", TipoValor::Ninguno, std::nullopt, "",
     "Distribuye los paneles en las dos vertientes con sus valores actuales."},
    {IdOpcion::Azimut, kRender, "--azimut", "", TipoValor::Real, Rango{-360.0, 360.0}, "GRADOS",
     "Azimut de la cámara, {rango}. Por defecto, -45 o el del escenario."},
    {IdOpcion::Elevacion, kRender, "--elevacion", "", TipoValor::Real, Rango{5.0, 90.0}, "GRADOS",
     "Elevación de la cámara, {rango}. Por defecto, 45 o la del escenario."},
    {IdOpcion::Periodo, kPeriodo, "--periodo", "", TipoValor::Eleccion, std::nullopt, "TIPO",
     "Calcula la pérdida en un periodo en lugar de un instante:", kPeriodos},
    {IdOpcion::Paso, kPeriodo, "--paso", "", TipoValor::Entero,
     Rango{1.0, modelo::kPasoMaximoMinutos}, "MINUTOS",
     "Paso entre instantes de un periodo, {rango}, desde las 0:00 de cada día. Por defecto, 15."},
    {IdOpcion::Clima, kPeriodo, "--clima", "", TipoValor::Ruta, std::nullopt, "FICHERO",
     "Fichero de clima horario (EPW, TMY3 CSV o PVGIS CSV): su irradiancia directa (DNI) pesa "
     "cada hora en lugar del cielo despejado, y se da también la irradiación directa perdida en "
     "kWh/m² y kWh. Sólo con --periodo dia (los registros de ese día del fichero) o anio (todos "
     "ellos)."},
    {IdOpcion::Horizonte, kPeriodo, "--horizonte", "", TipoValor::Ruta, std::nullopt, "FICHERO",
     "Horizonte lejano del CSV de la herramienta de horizonte de PVGIS (columnas \"A\" y "
     "\"H_hor\", azimut 0 al sur, 90 al oeste), en lugar del que guarde el escenario: en un "
     "periodo, el sol tras él no da luz directa, y tapa su parte del cielo de cada panel."},
    {IdOpcion::DireccionesCielo, kSombras, "--direcciones-cielo", "", TipoValor::Entero,
     Rango{static_cast<double>(modelo::kDireccionesCieloPorDefecto),
           static_cast<double>(modelo::kDireccionesCieloMaximas)},
     "N",
     "Direcciones del domo del cielo, {rango}, de igual ángulo sólido, con que se calcula el "
     "factor de visión del cielo de cada panel (un número impar se toma como el par siguiente). "
     "Por defecto, 1000."},
    {IdOpcion::Hilos, kPeriodo, "--hilos", "", TipoValor::Entero, Rango{1.0, 256.0}, "N",
     "Hilos de cálculo, {rango}. Por defecto, tantos como núcleos. Nunca más que los núcleos "
     "disponibles ni que los que caben en la memoria libre: si se reducen, se avisa. El "
     "resultado no depende de este número."},
    {IdOpcion::Salida, kSombras, "--salida", "", TipoValor::Ruta, std::nullopt, "RUTA",
     "CSV por paneles. Por defecto, \"sombras.csv\"."},
    {IdOpcion::Tabla, kSombras, "--tabla", "", TipoValor::Ruta, std::nullopt, "RUTA",
     "CSV de la tabla mes x hora de un periodo. Por defecto, el nombre de --salida con \"-tabla\" "
     "añadido (\"sombras-tabla.csv\"). Debe ser otro fichero que --salida, no un enlace a él."},
    {IdOpcion::SeparacionSinSombra, kSombras, "--separacion-sin-sombra", "", TipoValor::Eleccion,
     std::nullopt, "VERTIENTE",
     "En lugar de las sombras, la menor separación entre filas de esa vertiente con la que "
     "ninguna fila sombrea a otra en la ventana de --fecha (por defecto, el solsticio de "
     "invierno del hemisferio en el año del escenario) y --desde/--hasta o --elevacion-minima:",
     kVertientes},
    {IdOpcion::Desde, kSombras, "--desde", "", TipoValor::Hora, std::nullopt, "HH:MM[:SS]",
     "Principio de la ventana de --separacion-sin-sombra, en hora solar. Por defecto, 10:00."},
    {IdOpcion::Hasta, kSombras, "--hasta", "", TipoValor::Hora, std::nullopt, "HH:MM[:SS]",
     "Fin de la ventana de --separacion-sin-sombra, en hora solar. Por defecto, 14:00."},
    {IdOpcion::ElevacionMinima, kSombras, "--elevacion-minima", "", TipoValor::Real,
     Rango{0.0, 90.0}, "GRADOS",
     "En lugar de --desde y --hasta, la ventana de --separacion-sin-sombra es todo el día con "
     "el sol a esa elevación o más, {rango}."},
    {IdOpcion::Transposicion, kPeriodo, "--transposicion", "", TipoValor::Eleccion, std::nullopt,
     "MODELO",
     "Modelo de la difusa del cielo en el plano de los paneles. Por defecto, el del escenario "
     "(perez si no dice otro):",
     kTransposiciones},
    {IdOpcion::Iam, kPeriodo, "--iam", "", TipoValor::Eleccion, std::nullopt, "MODELO",
     "Modificador del ángulo de incidencia. Por defecto, el del escenario:", kModelosIam},
    {IdOpcion::ParametroIam, kPeriodo, "--parametro-iam", "", TipoValor::Real, std::nullopt,
     "VALOR",
     "Parámetro del modificador (b0, n o ar, según --iam). Por defecto, el del escenario para "
     "su modificador, o el del modificador."},
    {IdOpcion::Albedo, kPeriodo, "--albedo", "", TipoValor::Reales, Rango{0.0, 1.0}, "A[,A...]",
     "Albedo del suelo, {rango}: uno para todo el año o doce separados por comas, de enero a "
     "diciembre. Por defecto, el del escenario (0,2 si no dice otro)."},
    {IdOpcion::Linke, kPeriodo, "--linke", "", TipoValor::Real, Rango{1.0, 10.0}, "TL",
     "Turbidez de Linke del cielo despejado, {rango}. Por defecto, la del escenario (3 si no "
     "dice otra). Con --clima no se usa."},
    {IdOpcion::SalidaEnergia, kSombras, "--energia", "", TipoValor::Ruta, std::nullopt, "RUTA",
     "CSV de la irradiación en el plano de cada panel en el periodo. Por defecto, el nombre de "
     "--salida con \"-energia\" añadido (\"sombras-energia.csv\")."},
    {IdOpcion::SalidaEnergiaMeses, kSombras, "--energia-meses", "", TipoValor::Ruta, std::nullopt,
     "RUTA",
     "CSV de la irradiación de todos los paneles por mes. Por defecto, el nombre de --salida con "
     "\"-energia-meses\" añadido (\"sombras-energia-meses.csv\")."},
    {IdOpcion::Modulo, kSombras, "--modulo", "", TipoValor::Ruta, std::nullopt, "NOMBRE",
     "Módulo del catálogo (los genéricos instalados y los añadidos por el usuario) con el que se "
     "calcula la energía en continua de un periodo, en lugar del que guarda el escenario. Sin "
     "módulo no hay resultados eléctricos."},
    {IdOpcion::ModulosPorCadena, kSombras, "--modulos-por-cadena", "", TipoValor::Entero,
     Rango{modelo::kMinimoModulosPorCadena, modelo::kMaximoModulosPorCadena}, "N",
     "Módulos en serie de cada cadena, {rango}, formadas a lo largo de las filas de cada "
     "vertiente. Por defecto, los del escenario (20 si no dice)."},
    {IdOpcion::Cadenas, kSombras, "--cadenas", "", TipoValor::Ruta, std::nullopt, "RUTA",
     "CSV por cadenas de un periodo con módulo. Por defecto, el nombre de --salida con "
     "\"-cadenas\" añadido (\"sombras-cadenas.csv\")."},
    {IdOpcion::Version, kTodos | kExportar, "--version", "", TipoValor::Ninguno, std::nullopt, "",
     "Muestra la versión del programa."},
    {IdOpcion::Ayuda, kTodos | kExportar, "--help", "-h", TipoValor::Ninguno, std::nullopt, "",
     "Muestra esta ayuda."},
};

// The last column a help line may fill: a word that ends exactly at 79 stays on its line.
constexpr std::size_t kAnchoAyuda = 79;
// Joins the words of a range in the help, so that no line ends inside one.
constexpr char kEspacioFijo = '\x01';

// %g drops trailing zeros, so 90.0 reads "90" and 16384.0 reads "16384". It keeps six significant
// digits; a limit of a million or more would come out with an exponent.
std::string Numero(double x) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%g", x);
    return texto;
}

// Both ends belong to the range, and an option without a range accepts any number. With a range,
// NaN fails the comparisons and is refused. Integers arrive here widened to double, which loses
// nothing for an int.
bool EnRango(double x, const std::optional<Rango>& rango) {
    return !rango || (x >= rango->minimo && x <= rango->maximo);
}

// "a, b o c".
std::string Enumerar(std::span<const Eleccion> elecciones) {
    std::string texto;
    for (std::size_t i = 0; i < elecciones.size(); ++i) {
        if (i > 0) {
            // The word before the last name is " o ", the others are commas: three periods give
            // "dia, anio o anio-dia-15". A single name gets no separator.
            texto += i + 1 == elecciones.size() ? " o " : ", ";
        }
        texto += elecciones[i].nombre;
    }
    return texto;
}

// What a valid value looks like, for the message that refuses one.
std::string Esperado(const Opcion& o) {
    // The leading space belongs to the range, so that a row without one reads "un número" with
    // nothing trailing, and one with it "un número de -90 a 90".
    const std::string rango = o.rango ? " " + TextoRango(*o.rango) : "";
    switch (o.tipo) {
    case TipoValor::Real:
        return "un número" + rango;
    case TipoValor::Entero:
        return "un entero" + rango;
    case TipoValor::Fecha:
        return "una fecha AAAA-MM-DD que exista";
    case TipoValor::Hora:
        return "una hora HH:MM o HH:MM:SS de 00:00 a 23:59:59";
    case TipoValor::Tamano:
        return "ANCHOxALTO, cada lado" + rango;
    case TipoValor::Eleccion:
        return Enumerar(o.elecciones);
    case TipoValor::Huso:
        return "un huso horario IANA como Europe/Madrid, o UTC+HH:MM o UTC-HH:MM";
    case TipoValor::Reales:
        return "números separados por comas, cada uno" + rango;
    // A flag has no value to convert and a path is accepted as it is, so neither needs a
    // description of its own.
    case TipoValor::Ninguno:
    case TipoValor::Ruta:
        break;
    }
    return "un valor";
}

// The value of `texto` for option `o`, or nothing when it is not one.
std::optional<ValorOpcion> Convertir(const Opcion& o, std::string_view texto) {
    switch (o.tipo) {
    case TipoValor::Real:
        if (const std::optional<double> x = modelo::LeerReal(texto); x && EnRango(*x, o.rango)) {
            return *x;
        }
        break;
    case TipoValor::Entero:
        // A number that is read but lies outside the range takes the same way out as text that is
        // no number; the caller's message covers both by quoting the text and the expected range.
        if (const std::optional<int> n = modelo::LeerEntero(texto); n && EnRango(*n, o.rango)) {
            return *n;
        }
        break;
    case TipoValor::Fecha:
        if (const std::optional<modelo::FechaHora> f = modelo::LeerFecha(texto)) {
            return *f;
        }
        break;
    case TipoValor::Hora:
        if (const std::optional<modelo::FechaHora> h = modelo::LeerHora(texto)) {
            return *h;
        }
        break;
    case TipoValor::Tamano: {
        std::array<int, 2> lados{};
        // Both sides are checked against the one range of the row, so 1280x800 passes and 0x800 is
        // refused for its width.
        if (modelo::LeerEnteros(texto, 'x', lados) && EnRango(lados[0], o.rango) &&
            EnRango(lados[1], o.rango)) {
            return Tamano{lados[0], lados[1]};
        }
        break;
    }
    case TipoValor::Eleccion:
        for (const Eleccion& e : o.elecciones) {
            // The alias counts only when there is one; otherwise an empty text would match every
            // choice without an alias.
            if (texto == e.nombre || (!e.alias.empty() && texto == e.alias)) {
                return e.valor;
            }
        }
        break;
    case TipoValor::Reales: {
        std::vector<double> valores;
        // Takes one number per turn. For "0.2,0.3" the comma is at 3: "0.2" is read, four
        // characters are dropped, and "0.3" has no comma left, so it is read whole and ends the
        // list. The values keep the order in which they were written, and a single bad one refuses
        // the entire list.
        for (std::string_view resto = texto;;) {
            const std::size_t coma = resto.find(',');
            const std::optional<double> x = modelo::LeerReal(resto.substr(0, coma));
            if (!x || !EnRango(*x, o.rango)) {
                return std::nullopt;
            }
            valores.push_back(*x);
            if (coma == std::string_view::npos) {
                return valores;
            }
            resto.remove_prefix(coma + 1);
        }
    }
    // The list above leaves its loop only by returning, so control does not fall from it into this
    // case. The text is not checked in any way here: --modulo uses this type for a catalogue name,
    // and a file that does not exist is found out only when it is used.
    case TipoValor::Ruta:
        return std::string(texto);
    case TipoValor::Huso:
        // The zone's own error message is dropped; the user sees the description from Esperado
        // instead.
        if (modelo::Resultado<modelo::HusoHorario> huso = modelo::HusoHorario::Leer(texto)) {
            return std::move(huso).Valor();
        }
        break;
    case TipoValor::Ninguno:
        break;
    }
    return std::nullopt;
}

// An option of another mode is not found, so --tamano under "--sombras" is reported as unknown.
// The pointer goes into the static table and stays valid for the whole run.
const Opcion* Buscar(Modo modo, std::string_view nombre) {
    for (const Opcion& o : kOpciones) {
        if (o.En(modo) && (nombre == o.nombre || (!o.alias.empty() && nombre == o.alias))) {
            return &o;
        }
    }
    return nullptr;
}

// `texto` from column `sangria` onwards, words wrapped before kAnchoAyuda; the first line goes
// on from column `columna`, where the caller has written up to.
void Envolver(std::string& salida, std::string_view texto, std::size_t columna,
              std::size_t sangria) {
    bool primera = true;
    while (!texto.empty()) {
        // Only the plain space separates words. The range marker is not one, so a range travels
        // through here as a single word.
        const std::size_t corte = texto.find(' ');
        const std::string_view palabra = texto.substr(0, corte);
        texto = corte == std::string_view::npos ? std::string_view() : texto.substr(corte + 1);
        // Columns, not bytes: the texts are UTF-8.
        const auto ancho = static_cast<std::size_t>(std::count_if(
            palabra.begin(), palabra.end(), [](char c) { return (c & 0xC0) != 0x80; }));
        // The 1 is the space before the word. At column 70 a word of 8 columns ends at 79 and
        // stays, while one of 9 moves to the next line. The first word is never moved, since the
        // caller has already placed it, and a word wider than the line is written whole past the
        // limit.
        if (!primera && columna + 1 + ancho > kAnchoAyuda) {
            salida += '\n';
            salida.append(sangria, ' ');
            columna = sangria;
        } else if (!primera) {
            salida += ' ';
            ++columna;
        }
        // The markers become spaces only after the word has been measured and placed. Each counts
        // as one column before and after, so the width still holds.
        std::string sinMarcas(palabra);
        std::replace(sinMarcas.begin(), sinMarcas.end(), kEspacioFijo, ' ');
        salida += sinMarcas;
        columna += ancho;
        primera = false;
    }
    salida += '\n';
}

// Gives "--latitud GRADOS" for an option with a value and "--help, -h" for a flag with an alias.
// AyudaOpciones calls it both to measure and to write, which keeps the columns in line.
std::string Cabecera(const Opcion& o) {
    std::string cabecera(o.nombre);
    if (!o.marcador.empty()) {
        cabecera += ' ';
        cabecera += o.marcador;
    }
    if (!o.alias.empty()) {
        cabecera += ", ";
        cabecera += o.alias;
    }
    return cabecera;
}

std::string AyudaDe(const Opcion& o) {
    std::string ayuda(o.ayuda);
    if (const std::size_t marca = ayuda.find("{rango}"); marca != std::string::npos) {
        // The next line dereferences the range, so a row whose help writes the mark must also
        // carry a Rango.
        assert(o.rango && "AyudaDe: \"{rango}\" in the help of an option without a range");
        std::string rango = TextoRango(*o.rango);
        // With its spaces replaced, "de -90 a 90" is one word of 11 columns to Envolver, which
        // turns them back into spaces when it writes.
        std::replace(rango.begin(), rango.end(), ' ', kEspacioFijo);
        // 7 is the length of "{rango}". Only the first mark of a text is replaced, so a row may
        // use it once.
        ayuda.replace(marca, 7, rango);
    }
    return ayuda;
}

} // namespace

// The view covers every row, whatever its mode, in help order; callers that want one mode filter
// with En.
std::span<const Opcion> TablaOpciones() {
    return kOpciones;
}

// The pieces are joined by the compiler, so TOLVEA_VERSION must be defined as a quoted string
// literal. The result is static and the caller frees nothing.
const char* TextoVersion() {
    // The project's version, from the build.
    return "tolveapaneles " TOLVEA_VERSION "\n";
}

std::string TextoRango(const Rango& rango) {
    return "de " + Numero(rango.minimo) + " a " + Numero(rango.maximo);
}

LineaLeida LeerLinea(Modo modo, std::span<const std::string_view> argumentos,
                     std::size_t maxPosicionales) {
    LineaLeida linea;
    for (std::size_t i = 0; i < argumentos.size(); ++i) {
        const std::string_view argumento = argumentos[i];
        // An empty argument and a lone "-" count as positional; anything longer that begins with a
        // dash is looked up as an option, unless the option before it has taken it as its value.
        if (argumento.size() < 2 || argumento[0] != '-') {
            if (linea.posicionales.size() == maxPosicionales) {
                linea.error = "Sobra el argumento \"" + std::string(argumento) + "\".";
                return linea;
            }
            linea.posicionales.emplace_back(argumento);
            continue;
        }
        // Only long options take "=", and the first one splits, so a value may contain others. For
        // "-h=x" the whole text is the name, and no row matches it. Without "=" the position is
        // npos and the name is the full argument.
        const std::size_t igual =
            argumento.starts_with("--") ? argumento.find('=') : std::string_view::npos;
        const std::string_view nombre = argumento.substr(0, igual);
        const Opcion* o = Buscar(modo, nombre);
        if (o == nullptr) {
            linea.error = "Opción desconocida: " + std::string(nombre);
            return linea;
        }
        // One slot per option id, so an option given twice keeps its last value.
        std::optional<ValorOpcion>& destino = linea.valores[static_cast<std::size_t>(o->id)];
        if (o->tipo == TipoValor::Ninguno) {
            // Tests for the sign and not for a text after it, so "--paneles=" is refused as well
            // as "--paneles=1".
            if (igual != std::string_view::npos) {
                linea.error = "La opción " + std::string(nombre) + " no lleva valor.";
                return linea;
            }
            // A flag stores an empty alternative: what tells it was given is that the slot is
            // filled, not what it holds.
            destino = std::monostate{};
            continue;
        }
        std::string_view texto;
        if (igual != std::string_view::npos) {
            texto = argumento.substr(igual + 1);
        } else if (i + 1 < argumentos.size()) {
            // The next argument is taken whatever it begins with, which is what lets "--azimut
            // -45" work; advancing the index here keeps the loop from reading it again as an
            // option.
            texto = argumentos[++i];
        }
        // Reached in three ways: the option was the last argument, nothing followed its "=", or
        // the next argument was an empty string.
        if (texto.empty()) {
            linea.error = "Falta el valor de " + std::string(nombre) + ".";
            return linea;
        }
        // The slot is written before the check, so a refused value also wipes one given earlier
        // for the same option. The error has to be looked at before the values are used.
        destino = Convertir(*o, texto);
        if (!destino) {
            linea.error = "Valor no válido para " + std::string(nombre) + ": \"" +
                          std::string(texto) + "\" (se espera " + Esperado(*o) + ").";
            return linea;
        }
    }
    return linea;
}

std::string AyudaOpciones(Modo modo) {
    std::size_t ancho = 0;
    for (const Opcion& o : kOpciones) {
        if (o.En(modo)) {
            // Counts bytes, which equal columns as long as names and placeholders in the table
            // stay ASCII; an accented one would push its description out of line.
            ancho = std::max(ancho, Cabecera(o).size());
        }
    }
    // Two columns of margin, the widest header of this mode, and two of gap. For "--dxf" the
    // widest is "--escenario FICHERO.esc" with 23, so descriptions start after 27 columns.
    const std::size_t columna = 2 + ancho + 2;
    std::string ayuda = "Opciones:\n";
    for (const Opcion& o : kOpciones) {
        if (!o.En(modo)) {
            continue;
        }
        const std::string cabecera = Cabecera(o);
        ayuda += "  " + cabecera;
        // Fills up to the common column: with 27, the 9 of "--paneles" get 16 spaces. The widest
        // header still gets its two.
        ayuda.append(columna - 2 - cabecera.size(), ' ');
        Envolver(ayuda, AyudaDe(o), columna, columna);
        // Choices have a column of their own, measured per option. It stays 0 for an option
        // without choices, whose loops below write nothing.
        std::size_t anchoEleccion = 0;
        for (const Eleccion& e : o.elecciones) {
            anchoEleccion = std::max(anchoEleccion, e.nombre.size());
        }
        std::string alias;
        for (const Eleccion& e : o.elecciones) {
            ayuda.append(columna + 2, ' ');
            ayuda += e.nombre;
            ayuda.append(anchoEleccion + 2 - e.nombre.size(), ' ');
            // Start and indent are the same column, so wrapped lines fall under the choice's
            // description and not under the option's. For --transposicion the names reach 10, and
            // "perez" is padded with 7.
            Envolver(ayuda, e.ayuda, columna + 2 + anchoEleccion + 2,
                     columna + 2 + anchoEleccion + 2);
            if (!e.alias.empty()) {
                alias += (alias.empty() ? "" : ", ") + ("\"" + std::string(e.alias) + "\"");
            }
        }
        if (!alias.empty()) {
            // The list was joined with commas alone because the last alias is not known until the
            // loop ends. Now the last comma becomes " y ", giving "día", "año" y "año-día-15" for
            // the periods; a single alias has no comma and stays as it is.
            if (const std::size_t coma = alias.rfind(", "); coma != std::string::npos) {
                alias.replace(coma, 2, " y ");
            }
            ayuda.append(columna, ' ');
            Envolver(ayuda, "También se admiten " + alias + ".", columna, columna);
        }
    }
    return ayuda;
}

} // namespace lineaordenes
