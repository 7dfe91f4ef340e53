// "--dxf" and "--obj": the options, the scenario they name, its panels, and the export.
#include "lineaordenes/ModoExportar.h"

#include "lineaordenes/RecursosEquipo.h"
#include "lineaordenes/TablaOpciones.h"
#include "modelo/escenario/Escenario.h"
#include "modelo/ficheros/EscenaObj.h"
#include "modelo/ficheros/FicheroEscenario.h"
#include "modelo/ficheros/PlantaDxf.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace lineaordenes {

namespace {

// What tells the two modes apart.
struct Formato {
    // Chooses which options LeerLinea accepts and which AyudaOpciones lists.
    Modo modo;
    const char* palabra;   // "--dxf"
    // Has to be lower case and start with the dot: TerminaEn lowers the path's letters but not
    // these, and one message skips the first character to name the format.
    const char* extension; // ".dxf"
    const char* uso;       // the lines before the options
    const char* cierre;    // and after them
    // Returns an empty string when the output was written, otherwise the reason it was not.
    std::string (*escribir)(const modelo::CEscenario&, const std::filesystem::path&);
    const char* hecho; // what was written, for the line that says so
};

constexpr const char* kCierreComun =
    "\n"
    "Cada opción admite también la forma --opcion=valor. Sin --escenario se exporta\n"
    "el escenario por defecto, sin paneles salvo con --paneles. El fichero se escribe\n"
    "primero aparte y luego sustituye al anterior: un fallo no deja nada a medias.\n"
    "Estado de salida: 0 escrito, 1 no se pudo leer o escribir, 2 opciones\n"
    "incorrectas.\n";

const Formato kDxf{
    Modo::Dxf,
    "--dxf",
    ".dxf",
    "Uso: tolveapaneles --dxf SALIDA.dxf [opciones]\n"
    "\n"
    "Escribe la planta del tejado en DXF (AutoCAD 2000), en metros, vista desde\n"
    "arriba: el contorno de cada vertiente y cada panel como polilíneas cerradas, con\n"
    "el número de cada panel (fila-número en la fila) como texto, en las capas\n"
    "VERTIENTE_DERECHA, PANELES_DERECHA, NUMEROS_DERECHA y las de la izquierda, y una\n"
    "flecha hacia el norte en NORTE. Los ejes son los de la escena: x hacia el sur,\n"
    "y hacia el oeste (el norte hacia -x).\n"
    "\n",
    kCierreComun,
    modelo::EscribirPlantaDxf,
    "Planta escrita en",
};

const Formato kObj{
    Modo::Obj,
    "--obj",
    ".obj",
    "Uso: tolveapaneles --obj SALIDA.obj [opciones]\n"
    "\n"
    "Escribe toda la escena (la nave, los paneles de cada vertiente) como una malla\n"
    "Wavefront OBJ en metros, z hacia arriba, x hacia el sur, y hacia el oeste, con\n"
    "un grupo y un material por parte, y sus colores en SALIDA.mtl, al lado. Se\n"
    "escriben los dos o ninguno.\n"
    "\n",
    kCierreComun,
    modelo::EscribirEscenaObj,
    "Escena escrita en",
};

void Error(const Formato& f, const std::string& texto) {
    std::fprintf(stderr, "tolveapaneles %s: %s\n", f.palabra, texto.c_str());
}

// Ignores case on the path's side alone, so sufijo must come in lower case: "planta.DXF" matches
// ".dxf". The size must be strictly greater, which refuses a file called just ".dxf" (4 against 4)
// and keeps the iterator subtraction inside the path.
bool TerminaEn(std::string_view ruta, std::string_view sufijo) {
    return ruta.size() > sufijo.size() &&
           std::equal(sufijo.begin(), sufijo.end(), ruta.end() - sufijo.size(), [](char a, char b) {
               // std::tolower is undefined for negative values, which a plain char can hold for
               // the bytes of an accented letter; hence the cast.
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

std::string Ayuda(const Formato& f) {
    return f.uso + AyudaOpciones(f.modo) + f.cierre;
}

// Both modes run through here and differ only in their Formato. The whole line is judged before
// the clock is read or a scenario built, and writing comes last, so a refused line or a scenario
// that cannot be opened leaves the output untouched. A bad line gives Argumentos; a failure in
// opening, laying out or writing gives Fallo.
EstadoSalida Ejecutar(const Formato& f, std::span<const std::string_view> argumentos,
                      const modelo::Reloj& reloj) {
    const LineaLeida linea = LeerLinea(f.modo, argumentos, 1);
    // Holds the first refusal: each later test runs only while it is empty, so one problem is
    // reported at a time.
    std::string error = linea.error;
    // A line that could not be parsed is refused even if it asks for help. Help and version come
    // before the test for the output file, so "--dxf --help" needs no name.
    if (error.empty() && linea.Tiene(IdOpcion::Ayuda)) {
        std::fputs(Ayuda(f).c_str(), stdout);
        return EstadoSalida::Correcto;
    }
    if (error.empty() && linea.Tiene(IdOpcion::Version)) {
        std::fputs(TextoVersion(), stdout);
        return EstadoSalida::Correcto;
    }
    if (error.empty() && linea.posicionales.empty()) {
        // The +1 steps over the dot: ".dxf" is shown as "dxf".
        error = std::string("Falta el fichero ") + (f.extension + 1) + " de salida.";
    }
    // An empty error at this point also means that there is a positional, so front() is valid.
    if (error.empty() && !TerminaEn(linea.posicionales.front(), f.extension)) {
        error = std::string("La salida debe ser un fichero ") + f.extension + ": \"" +
                linea.posicionales.front() + "\".";
    }
    if (!error.empty()) {
        Error(f, error + "\nVea \"tolveapaneles " + f.palabra + " --help\".");
        return EstadoSalida::Argumentos;
    }
    const std::string salida = linea.posicionales.front();
    const modelo::FechaHora ahora = reloj();
    // One reading of the clock serves both arguments, so the two moments cannot differ.
    modelo::CEscenario escenario(ahora, ahora);
    if (const auto fichero = linea.Valor<std::string>(IdOpcion::Escenario)) {
        // Replaces the default scenario's contents; without --escenario that default is what gets
        // exported.
        const modelo::InformeFichero informe = modelo::AbrirEscenario(escenario, *fichero);
        if (informe != modelo::ResultadoFichero::Correcto) {
            Error(f, std::string(modelo::kMensajeErrorFichero) + ": " + *fichero + "\n" +
                         modelo::DescribirInforme(informe, *fichero));
            return EstadoSalida::Fallo;
        }
        // A mesh that could not be read: its obstacle goes out without triangles.
        if (!informe.aviso.empty()) {
            std::fprintf(stderr, "%s\n", informe.aviso.c_str());
        }
    }
    if (linea.Tiene(IdOpcion::Paneles)) {
        // Hands the scenario its own panel settings back so that it lays them out. A layout that
        // is refused stops the export before anything is written.
        const modelo::ResultadoDistribucion r = escenario.AplicarPaneles(escenario.Paneles());
        if (r != modelo::ResultadoDistribucion::Correcta) {
            Error(f, std::string("no se pueden distribuir los paneles: ") +
                         modelo::DescribirResultado(r));
            return EstadoSalida::Fallo;
        }
    }
    IgnorarLimiteTamano();
    // Inside the condition, fallo is the writer's reason; an empty one falls through to the
    // success line.
    if (const std::string fallo = f.escribir(escenario, salida); !fallo.empty()) {
        Error(f, "no se puede escribir " + salida + ": " + fallo);
        return EstadoSalida::Fallo;
    }
    // The counts of the two slopes are read after any layout, so they describe what was exported;
    // they are printed apart, as in "(12 + 10 paneles)", not added up.
    std::printf("%s %s (%d + %d paneles)\n", f.hecho, salida.c_str(),
                escenario.vertientes[0].numPaneles, escenario.vertientes[1].numPaneles);
    return EstadoSalida::Correcto;
}

} // namespace

std::string AyudaModoDxf() {
    return Ayuda(kDxf);
}

std::string AyudaModoObj() {
    return Ayuda(kObj);
}

EstadoSalida EjecutarModoDxf(std::span<const std::string_view> argumentos,
                             const modelo::Reloj& reloj) {
    return Ejecutar(kDxf, argumentos, reloj);
}

EstadoSalida EjecutarModoObj(std::span<const std::string_view> argumentos,
                             const modelo::Reloj& reloj) {
    return Ejecutar(kObj, argumentos, reloj);
}

} // namespace lineaordenes
