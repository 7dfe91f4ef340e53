// Replacing a file through a temporary beside it: written, flushed to disk, then renamed.
#include "modelo/EscrituraSegura.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <random>

namespace modelo {

namespace {

// A file descriptor closed on every path out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    bool Cerrar() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool EscribirTodo(int fd, std::string_view datos) {
    while (!datos.empty()) {
        const ssize_t n = ::write(fd, datos.data(), datos.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        datos.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Creates a new file beside the target with a name no one else uses, as mkstemp does, but
// with the usual permissions (0666 less the umask) instead of mkstemp's 0600.
int CrearTemporal(const std::filesystem::path& destino, std::filesystem::path& temporal) {
    std::random_device semilla;
    std::mt19937_64 azar(semilla());
    for (int intento = 0; intento < 100; ++intento) {
        std::array<char, 32> sufijo;
        std::snprintf(sufijo.data(), sufijo.size(), ".%016llx.tmp",
                      static_cast<unsigned long long>(azar()));
        temporal = destino.parent_path() / ("." + destino.filename().string() + sufijo.data());
        const int fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

} // namespace

ResultadoEscritura EscribirFicheroSeguro(const std::filesystem::path& ruta,
                                         std::string_view contenido) {
    // Through a symbolic link the file it points to is replaced, not the link.
    std::error_code error;
    std::filesystem::path destino = ruta;
    if (std::filesystem::is_symlink(ruta, error)) {
        destino = std::filesystem::weakly_canonical(ruta, error);
        if (error) {
            return ResultadoEscritura::NoSePuedeCrear;
        }
    }
    if (destino.filename().empty() || std::filesystem::is_directory(destino, error)) {
        return ResultadoEscritura::NoSePuedeCrear;
    }

    std::filesystem::path temporal;
    Descriptor fd(CrearTemporal(destino, temporal));
    if (fd.get() < 0) {
        return ResultadoEscritura::NoSePuedeCrear;
    }
    // A file being replaced keeps its permissions.
    struct stat anterior {};
    bool correcto =
        ::stat(destino.c_str(), &anterior) != 0 || ::fchmod(fd.get(), anterior.st_mode & 0777) == 0;
    correcto = correcto && EscribirTodo(fd.get(), contenido);
    correcto = correcto && ::fsync(fd.get()) == 0;
    correcto = fd.Cerrar() && correcto;
    correcto = correcto && std::rename(temporal.c_str(), destino.c_str()) == 0;
    if (!correcto) {
        std::filesystem::remove(temporal, error);
        return ResultadoEscritura::ErrorEscritura;
    }
    // The new name on disk too; the file itself is already safe, so a failure here changes
    // nothing the caller could act on.
    const std::filesystem::path carpeta =
        destino.parent_path().empty() ? std::filesystem::path(".") : destino.parent_path();
    const Descriptor dir(::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) {
        ::fsync(dir.get());
    }
    return ResultadoEscritura::Correcto;
}

} // namespace modelo
