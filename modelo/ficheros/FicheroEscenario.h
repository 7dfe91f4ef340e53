// The ".esc" scenario file: eleven tab-separated lines of the hall, both slopes, both
// viewpoints and the latitude, read and written through one table of fields, then the moment
// and the place when the scenario has them.
#pragma once

#include "modelo/escenario/Escenario.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace modelo {

enum class ResultadoFichero {
    Correcto,
    NoSePuedeAbrir,        // the file cannot be opened for reading or created for writing
    FormatoIncorrecto,     // a value is missing or is not a finite number
    DistribucionRechazada, // the panels the file describes cannot be laid out
    ErrorEscritura,        // writing, flushing or replacing the file failed
    ValorImposible,        // a value no hall, slope or place can have (ValidacionEscenario.h)
};

// What the user is shown for any failure.
inline constexpr const char* kMensajeErrorFichero = "Error en el fichero";

// The outcome of reading or writing a file, with the reason for the user. Converts to its
// kind, so that `AbrirEscenario(e, ruta) == ResultadoFichero::Correcto` reads as before.
struct InformeFichero {
    ResultadoFichero tipo = ResultadoFichero::Correcto;
    int linea = 0;      // the file's line (1 to 11) the reason is about; 0 for the whole file
    std::string motivo; // Spanish, without the file's name; empty when Correcto
    // Read, but with something the user should know: a mesh obstacle whose file could not be
    // read (kept without its triangles). Empty for none.
    std::string aviso;

    operator ResultadoFichero() const { return tipo; }
};

// The informative text of the "Error en el fichero" box: the file's name and the reason, e.g.
// "«/casa/nave.esc»: línea 4: «abc» no es un número." Empty when Correcto.
std::string DescribirInforme(const InformeFichero& informe, const std::filesystem::path& ruta);

// The file's text, byte for byte: "%f" with six decimals, "." whatever the locale, one tab
// between values, LF line ends, none after the last line unless the file read had one; after
// line 11 the moment and the place (LineasMomento.h), only for a scenario with a moment, then
// from line 14 the keyed lines (LineasClave.h), the notes first (LineaNotas.h). A file in this
// form, opened and saved, comes back byte for byte.
std::string TextoEscenario(const CEscenario& escenario);
// The same for a file in the absolute folder `carpeta`: a mesh obstacle's path under it is
// written relative to it (LineasObstaculos.h).
std::string TextoEscenario(const CEscenario& escenario, const std::filesystem::path& carpeta);

// Reads the values into the scenario's hall and slopes, lays out the slopes whose count is not
// 0, builds a new scene with the file's viewpoints and latitude. All or nothing: on any failure
// the scenario is left exactly as it was. Blanks, tabs and CR LF between values are accepted;
// the rest of the last value's line is ignored; the lines after it, when present, give the
// moment and the place, and are refused when malformed; without them the scenario has no
// moment (CEscenario::tieneMomento); from line 14 the keyed lines (LineasClave.h), each
// refused whole when malformed; lines of no known key are ignored. Values are
// held at six decimals, as written; a file with an impossible value (ValidacionEscenario.h) is
// refused whole.
InformeFichero LeerEscenario(CEscenario& escenario, std::string_view texto);
// The same for a file in `carpeta`: the mesh obstacles' relative paths are taken from there
// when the installed mesh reader (LectorMallas.h) loads them; without a reader they stay
// without triangles. A mesh that cannot be read does not refuse the file: it is kept without
// triangles and `aviso` says so.
InformeFichero LeerEscenario(CEscenario& escenario, std::string_view texto,
                             const std::filesystem::path& carpeta);

// Opens only a regular file (never blocks on a FIFO or reads a device) of at most 1 MiB.
InformeFichero AbrirEscenario(CEscenario& escenario, const std::filesystem::path& ruta);
// Through EscribirFicheroSeguro: a failed save never destroys the previous file.
InformeFichero GuardarEscenario(const CEscenario& escenario, const std::filesystem::path& ruta);

} // namespace modelo
