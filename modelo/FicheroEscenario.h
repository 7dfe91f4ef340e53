// The ".esc" scenario file: eleven tab-separated lines of the hall, both slopes, both
// viewpoints and the latitude, read and written through one table of fields.
#pragma once

#include "modelo/Escenario.h"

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
};

// What the user is shown for any failure.
inline constexpr const char* kMensajeErrorFichero = "Error en el fichero";

// The file's text, byte for byte: "%f" with six decimals, "." whatever the locale, one tab
// between values, LF line ends, nothing after line 11.
std::string TextoEscenario(const CEscenario& escenario);

// Reads the values into the scenario's hall and slopes, lays out the slopes whose count is not
// 0, builds a new scene with the file's viewpoints and latitude. All or nothing: on any failure
// the scenario is left exactly as it was. Blanks, tabs and CR LF between values are accepted;
// anything after the last value is ignored.
ResultadoFichero LeerEscenario(CEscenario& escenario, std::string_view texto);

ResultadoFichero AbrirEscenario(CEscenario& escenario, const std::filesystem::path& ruta);
// Writes a temporary file beside the target, flushes it and renames it over the target, so a
// failed save never destroys the previous file.
ResultadoFichero GuardarEscenario(const CEscenario& escenario, const std::filesystem::path& ruta);

} // namespace modelo
