// Writing a file so that a failure never destroys the one it replaces.
#pragma once

#include <filesystem>
#include <string_view>

namespace modelo {

enum class ResultadoEscritura {
    Correcto,
    NoSePuedeCrear, // no file can be made beside the target, or the target is a folder
    ErrorEscritura, // writing, flushing or renaming failed; the old file is intact
};

// Writes `contenido` to a temporary file beside `ruta`, flushes it to disk and renames it over
// `ruta`. A replaced file keeps its permissions; through a symbolic link, the file it points to
// is replaced and the link stays.
ResultadoEscritura EscribirFicheroSeguro(const std::filesystem::path& ruta,
                                         std::string_view contenido);

} // namespace modelo
