// Writing files so that a failure never destroys the ones they replace.
#pragma once

#include <filesystem>
#include <span>
#include <string>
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
// The same with the system's reason (strerror) of `causa`, an errno, when it is not 0.
std::string DescribirEscritura(ResultadoEscritura resultado, int causa);

// Writes `contenido` to a temporary file beside `ruta`, flushes it to disk and renames it over
// `ruta`. The temporary has no name while it is written (O_TMPFILE) where the file system
// allows it, so that a killed save leaves nothing; elsewhere, and between its naming and its
// rename, it is ".NAME.<16 hex digits>.tmp", locked while its save runs. The target's own such
// files that no save holds, left by killed saves, are removed by the next save of the target
// (on a file system without locks, once a minute old); no other name is ever touched.
//
// `causa`, when given, gets the errno of the system call that failed (0 if none did), for the
// message: EFBIG past a size limit (with SIGXFSZ ignored), ENOSPC, EACCES…
//
// A replaced file keeps its permissions. A symbolic link is followed, also when it dangles:
// the file it names is written (created if its folder exists) and the link stays.
ResultadoEscritura EscribirFicheroSeguro(const std::filesystem::path& ruta,
                                         std::string_view contenido, int* causa = nullptr);

struct FicheroPorEscribir {
    std::filesystem::path ruta;
    std::string_view contenido;
};

// Several files, all or nothing as far as POSIX allows: every one is written to its temporary
// and flushed first, and only when all are safe on disk are they renamed over their targets,
// in order. There is no rename of several files at once: should one of those renames fail,
// the targets before it are already replaced (ErrorEscritura).
ResultadoEscritura EscribirFicherosSeguros(std::span<const FicheroPorEscribir> ficheros,
                                           int* causa = nullptr);

// Whether writing `a` and `b` would write the same file: the same path however spelt, a link
// to the other (followed as a save follows it), or a hard link of it.
bool MismoDestino(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace modelo
