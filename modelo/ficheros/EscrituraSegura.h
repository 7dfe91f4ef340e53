// Writing files so that a failure never destroys the ones they replace.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>

namespace modelo {

enum class ResultadoEscritura {
    Correcto,
    NoSePuedeCrear,    // no file can be made beside the target, or the target is a folder
    ErrorEscritura,    // writing, flushing or renaming failed; the old file is intact
    NoEsFicheroNormal, // a FIFO, socket or device stands at the target: refused, never opened
};

// Spanish, for the user; empty for Correcto.
const char* DescribirEscritura(ResultadoEscritura resultado);

// Writes `contenido` to a temporary file beside `ruta`, flushes it to disk and renames it over
// `ruta`. The temporary has no name while it is written (O_TMPFILE) where the file system
// allows it, so that a killed save leaves nothing; elsewhere it is ".NAME.<hex>.tmp", and the
// target's own such files older than a minute, left by killed saves, are removed.
//
// A replaced file keeps its permissions. A symbolic link is followed, also when it dangles:
// the file it names is written (created if its folder exists) and the link stays.
ResultadoEscritura EscribirFicheroSeguro(const std::filesystem::path& ruta,
                                         std::string_view contenido);

struct FicheroPorEscribir {
    std::filesystem::path ruta;
    std::string_view contenido;
};

// Several files, all or nothing as far as POSIX allows: every one is written to its temporary
// and flushed first, and only when all are safe on disk are they renamed over their targets,
// in order. There is no rename of several files at once: should one of those renames fail,
// the targets before it are already replaced (ErrorEscritura).
ResultadoEscritura EscribirFicherosSeguros(std::span<const FicheroPorEscribir> ficheros);

} // namespace modelo
