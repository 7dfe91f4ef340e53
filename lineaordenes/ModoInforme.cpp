// The "--informe" mode: the options, the scenario and its shading as "--sombras" computes them,
// the 3-D view through EGL, and the report drawn in memory and written safely.
#include "lineaordenes/ModoInforme.h"

#include "informe/ImagenEscena.h"
#include "informe/Informe.h"
#include "lineaordenes/ModoSombras.h"
#include "lineaordenes/RecursosEquipo.h"
#include "lineaordenes/TablaOpciones.h"
#include "modelo/sombreado/Sombreado.h"

#include <QByteArray>
#include <QGuiApplication>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <optional>

namespace lineaordenes {

namespace {

using namespace modelo;

// Produces the report in one pass: the options are read, the scenario and its shading geometry
// prepared, the period computed, electrical figures added if a module is in use, and the whole
// handed to the PDF generator. EjecutarModoInforme keeps scenario, geometry and period as locals,
// and DatosInforme points at them, so they must outlive the generation. Each preparing step
// returns a status, and the first that is not Correcto ends the run with it, before the PDF is
// written. A 3-D view that cannot be drawn is the exception: the report goes out without it.
constexpr const char* kIntroduccion =
    R"(Uso: tolveapaneles --informe SALIDA.pdf [opciones]

Escribe el informe PDF (A4, en español) de un escenario: la nave, los paneles,
el lugar y el momento, la vista 3D, la planta de cada vertiente, la sombra en el
instante del escenario y la pérdida por sombras en un periodo, con la tabla mes
x hora y el diagrama solar. No necesita pantalla.

)";

constexpr const char* kCierre =
    R"(
Sin --periodo, el informe calcula la pérdida de todo el año de la fecha del
escenario (--periodo anio), cada --paso minutos. A diferencia de --sombras,
--hora vale con --periodo: da el instante del informe, y el periodo recorre los
días enteros. El escenario, el sol y el periodo se toman como en --sombras, de
modo que sus números son los de los CSV de --sombras con las mismas opciones.

La vista 3D se dibuja como en --render, a 1600x1000; si no hay OpenGL sin
pantalla, el informe se escribe sin ella y lo dice. El informe se dibuja en
memoria y se escribe entero o nada: un fallo al escribir no deja ningún fichero
a medias ni estropea uno anterior. Ctrl+C durante el cálculo lo detiene sin
escribir nada.

Estado de salida: 0 informe escrito, 1 no se pudo leer o escribir un fichero,
2 opciones incorrectas, 130 detenido con Ctrl+C.
)";

// The size of the 3-D view. kCierre quotes 1600x1000 in its text, so the help has to change along
// with these two.
constexpr int kAnchoVista = 1600;
constexpr int kAltoVista = 1000;

// Accepts any mix of case, as in "informe.PDF", but not a bare ".pdf": the path must be longer
// than the suffix, which also keeps the subtraction below in range.
bool EsPdf(std::string_view ruta) {
    constexpr std::string_view kSufijo = ".pdf";
    return ruta.size() > kSufijo.size() &&
           std::equal(
               kSufijo.begin(), kSufijo.end(), ruta.end() - kSufijo.size(),
               [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// What LeerOpciones fills. When help or version is asked for, it returns before touching salida
// and sombras, so those hold their defaults and are not to be used.
struct OpcionesInforme {
    std::filesystem::path salida;
    OpcionesModoSombras sombras;
    bool ayuda = false;
    bool version = false;
};

// The options, or the message that refuses them.
std::string LeerOpciones(std::span<const std::string_view> argumentos, OpcionesInforme& o) {
    const LineaLeida linea = LeerLinea(Modo::Informe, argumentos, 1);
    if (!linea.error.empty()) {
        return linea.error;
    }
    o.ayuda = linea.Tiene(IdOpcion::Ayuda);
    o.version = linea.Tiene(IdOpcion::Version);
    // Before the output file is demanded, so "--informe --help" is accepted on its own.
    if (o.ayuda || o.version) {
        return {};
    }
    if (linea.posicionales.empty()) {
        return "Falta el fichero PDF de salida.";
    }
    if (!EsPdf(linea.posicionales.front())) {
        return "La salida debe ser un fichero .pdf: \"" + linea.posicionales.front() + "\".";
    }
    o.salida = linea.posicionales.front();
    // A reference, so the shading options are filled in place inside o.
    OpcionesModoSombras& s = o.sombras;
    if (const auto escenario = linea.Valor<std::string>(IdOpcion::Escenario)) {
        s.escenario = std::filesystem::path(*escenario);
    }
    Resultado<OpcionesSol> sol = LeerOpcionesSol(linea);
    if (!sol) {
        return sol.Mensaje();
    }
    s.sol = std::move(sol).Valor();
    Resultado<OpcionesEnergia> energia = LeerOpcionesEnergia(linea);
    if (!energia) {
        return energia.Mensaje();
    }
    s.energia = std::move(energia).Valor();
    // The report needs a period, so an absent --periodo becomes the whole year and the optional is
    // never left empty. The dereferences further down, here and in EjecutarModoInforme, rely on
    // that. The table keeps the choice as an int, hence the two casts.
    s.periodo = static_cast<TipoPeriodo>(
        linea.Valor<int>(IdOpcion::Periodo).value_or(static_cast<int>(TipoPeriodo::Anio)));
    // Without --paso the default that OpcionesModoSombras carries stays.
    s.pasoMinutos = linea.Valor<int>(IdOpcion::Paso).value_or(s.pasoMinutos);
    s.hilos = static_cast<unsigned>(linea.Valor<int>(IdOpcion::Hilos).value_or(0));
    if (const auto clima = linea.Valor<std::string>(IdOpcion::Clima)) {
        s.clima = std::filesystem::path(*clima);
    }
    if (const auto horizonte = linea.Valor<std::string>(IdOpcion::Horizonte)) {
        s.horizonte = std::filesystem::path(*horizonte);
    }
    if (s.clima && *s.periodo == TipoPeriodo::AnioDia15) {
        return "--clima no vale con --periodo anio-dia-15: el fichero da cada hora del año; use "
               "--periodo anio.";
    }
    // Tests whether the option was given, not its value: --paso 60 is refused too, while the
    // default step passes unnoticed.
    if (s.clima && linea.Tiene(IdOpcion::Paso)) {
        return "--paso no vale con --clima: cada registro del fichero es una hora.";
    }
    return {};
}

} // namespace

std::string AyudaModoInforme() {
    return kIntroduccion + AyudaOpciones(Modo::Informe) + kCierre;
}

// Help and version are answered before the clock is read. From there the order matters: each step
// takes what the one before filled in, and the output path is not written to until the PDF is
// complete in memory.
EstadoSalida EjecutarModoInforme(std::span<const std::string_view> argumentos,
                                 const modelo::Reloj& reloj) {
    OpcionesInforme o;
    if (const std::string error = LeerOpciones(argumentos, o); !error.empty()) {
        std::fprintf(stderr, "%s\nVea \"tolveapaneles --informe --help\".\n", error.c_str());
        return EstadoSalida::Argumentos;
    }
    if (o.ayuda) {
        std::fputs(AyudaModoInforme().c_str(), stdout);
        return EstadoSalida::Correcto;
    }
    if (o.version) {
        std::fputs(TextoVersion(), stdout);
        return EstadoSalida::Correcto;
    }
    IgnorarLimiteTamano();

    const FechaHora ahora = reloj();
    CEscenario escenario(ahora, ahora);
    // Empty until PrepararEscenarioSombras fills it. It is dereferenced below without a test, so
    // that function must leave it set whenever it returns Correcto.
    std::optional<CGeometriaSombreado> geometria;
    PosicionSolar sol{};
    // Filled while preparing and passed on to the period and electrical calculations, so that they
    // work with the same place.
    std::optional<Lugar> lugarPropio;
    if (const EstadoSalida estado =
            PrepararEscenarioSombras(o.sombras, escenario, geometria, sol, lugarPropio);
        estado != EstadoSalida::Correcto) {
        return estado;
    }
    PeriodoCalculado calculado;
    if (const EstadoSalida estado =
            CalcularPeriodoSombras(o.sombras, escenario, *geometria, lugarPropio, calculado);
        estado != EstadoSalida::Correcto) {
        return estado;
    }

    informe::PeriodoInforme periodo;
    std::optional<modelo::ModuloFV> modulo;
    int porCadena = 0;
    // Correcto with modulo still empty is a valid outcome: the report then has no electrical part.
    if (const EstadoSalida estado = ModuloEnUso(o.sombras, escenario, modulo, porCadena);
        estado != EstadoSalida::Correcto) {
        return estado;
    }
    if (modulo) {
        // Filled through a reference first and attached to periodo only once the calculation has
        // succeeded.
        auto electrico = std::make_shared<modelo::ElectricoPeriodo>();
        if (const EstadoSalida estado =
                CalcularElectrico(o.sombras, escenario, *geometria, lugarPropio, calculado, *modulo,
                                  porCadena, *electrico);
            estado != EstadoSalida::Correcto) {
            return estado;
        }
        periodo.electrico = std::move(electrico);
    }
    // The scenario's date, which may come from a file or the options; the clock's is kept apart in
    // ahora.
    const FechaHora& fecha = escenario.fecha;
    periodo.periodo = {*o.sombras.periodo, fecha.anio, fecha.mes, fecha.dia, o.sombras.pasoMinutos};
    // Moved, not copied: calculado's losses and energy must not be read from here on.
    // CalcularElectrico takes calculado, so it has to run before this line.
    periodo.perdidas = std::move(calculado.perdidas);
    periodo.irradiacion = calculado.irradiacion;
    periodo.energia = std::move(calculado.energia);
    periodo.ajustes = calculado.ajustes;
    if (calculado.clima) {
        // Keeps the climate file's name without its folder: "/datos/clima/sitio.csv" becomes
        // "sitio.csv".
        periodo.clima = informe::ClimaInforme{calculado.clima->ruta.filename().string(),
                                              calculado.clima->latitud, calculado.clima->longitud,
                                              calculado.clima->elevacion};
    }

    // QPdfWriter and QPainter need the GUI side of Qt, never a screen.
    std::unique_ptr<QGuiApplication> aplicacion;
    // Qt admits one application object per process, so one that the caller already made is used as
    // it is. A new one is declared ahead of datos and so is destroyed after it, once the report is
    // done.
    if (QCoreApplication::instance() == nullptr) {
        // Has to precede the constructor, which is when Qt picks its platform.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Static because QGuiApplication keeps a reference to argc and the argv pointer for its
        // whole life. The name is a writable array because argv is made of char*, not const char*.
        static int argc = 1;
        static char nombre[] = "tolveapaneles";
        static char* argv[] = {nombre, nullptr};
        aplicacion = std::make_unique<QGuiApplication>(argc, argv);
    }

    informe::DatosInforme datos;
    datos.escenario = &escenario;
    datos.geometria = &*geometria;
    datos.sombras = CalcularSombreado(*geometria, sol.azimut, sol.elevacion);
    // Takes the result of the line above together with the sun and the horizon, so it cannot come
    // earlier.
    SinSolTrasHorizonte(escenario.horizonte, sol.azimut, sol.elevacion, datos.sombras);
    datos.periodo = &periodo;
    datos.falta = informe::FaltaPeriodo::Ninguna;
    datos.fichero = o.sombras.escenario
                        ? QString::fromStdString(o.sombras.escenario->filename().string())
                        : QStringLiteral("escenario por defecto");
    datos.fecha = ahora;
    std::string error;
    datos.vista = informe::DibujarEscenaSinPantalla(escenario, kAnchoVista, kAltoVista, error);
    // A null image is a warning, not a failure: the reason goes both into the report and to
    // stderr, and the status can still be Correcto.
    if (datos.vista.isNull()) {
        datos.faltaVista = QString::fromStdString(error);
        std::fprintf(stderr, "Aviso: el informe va sin la vista 3D: %s\n", error.c_str());
    }
    // The document is finished in memory here, with its page count; the disk is first involved in
    // the next step.
    const informe::PdfInforme pdf = informe::GenerarInformePdf(datos);
    if (const std::string fallo = informe::EscribirInforme(o.salida, pdf.bytes); !fallo.empty()) {
        std::fprintf(stderr, "%s\n", fallo.c_str());
        return EstadoSalida::Fallo;
    }
    std::printf("Informe de %d páginas escrito en \"%s\".\n", pdf.paginas,
                o.salida.string().c_str());
    return EstadoSalida::Correcto;
}

} // namespace lineaordenes
