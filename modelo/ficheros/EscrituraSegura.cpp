// Replacing files through temporaries beside them: written, flushed to disk, then renamed.
#include "modelo/ficheros/EscrituraSegura.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace modelo {

const char* DescribirEscritura(ResultadoEscritura resultado) {
    switch (resultado) {
    case ResultadoEscritura::Correcto:
        return "";
    case ResultadoEscritura::NoSePuedeCrear:
        return "no se puede crear el fichero: la carpeta no existe, no hay permiso o es una "
               "carpeta.";
    case ResultadoEscritura::ErrorEscritura:
        return "la escritura falló (¿disco lleno?); el fichero anterior sigue intacto.";
    case ResultadoEscritura::NoEsFicheroNormal:
        return "no es un fichero normal (es una tubería, un socket o un dispositivo).";
    }
    return "";
}

namespace {

namespace fs = std::filesystem;

// A file descriptor closed on every path out.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Cerrar(); }
    int get() const { return fd_; }
    void Reiniciar(int fd) {
        Cerrar();
        fd_ = fd;
    }
    bool Cerrar() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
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

fs::path Carpeta(const fs::path& fichero) {
    return fichero.parent_path().empty() ? fs::path(".") : fichero.parent_path();
}

// The file a save really writes: links followed (a dangling one to the name it holds).
struct Destino {
    fs::path ruta;
    bool existe = false;
    mode_t permisos = 0;
};

ResultadoEscritura ResolverDestino(const fs::path& ruta, Destino& destino) {
    constexpr int kMaxEnlaces = 40; // as the kernel's own limit
    fs::path actual = ruta;
    for (int enlaces = 0;; ++enlaces) {
        if (actual.filename().empty()) {
            return ResultadoEscritura::NoSePuedeCrear;
        }
        struct stat st {};
        if (::lstat(actual.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                return ResultadoEscritura::NoSePuedeCrear;
            }
            destino = {actual, false, 0};
            return ResultadoEscritura::Correcto;
        }
        if (S_ISLNK(st.st_mode)) {
            std::error_code error;
            const fs::path objetivo = fs::read_symlink(actual, error);
            if (error || enlaces == kMaxEnlaces) {
                return ResultadoEscritura::NoSePuedeCrear;
            }
            actual = objetivo.is_absolute() ? objetivo : actual.parent_path() / objetivo;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            return ResultadoEscritura::NoSePuedeCrear;
        }
        if (!S_ISREG(st.st_mode)) {
            return ResultadoEscritura::NoEsFicheroNormal;
        }
        destino = {actual, true, st.st_mode & 0777};
        return ResultadoEscritura::Correcto;
    }
}

// ".NAME." and ".tmp" around 16 hex digits: the names of the temporaries of one target.
constexpr std::size_t kCifrasSufijo = 16;

std::string NombreTemporal(const fs::path& destino, unsigned long long azar) {
    std::array<char, 32> sufijo;
    std::snprintf(sufijo.data(), sufijo.size(), ".%016llx.tmp", azar);
    return "." + destino.filename().string() + sufijo.data();
}

bool EsTemporalDe(const std::string& nombre, const std::string& prefijo) {
    constexpr std::string_view kFin = ".tmp";
    if (nombre.size() != prefijo.size() + kCifrasSufijo + kFin.size() ||
        nombre.compare(0, prefijo.size(), prefijo) != 0 ||
        nombre.compare(nombre.size() - kFin.size(), kFin.size(), kFin) != 0) {
        return false;
    }
    for (std::size_t i = prefijo.size(); i < prefijo.size() + kCifrasSufijo; ++i) {
        const char c = nombre[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// Temporaries of this target that a killed save left: gone after a minute, so that a save
// running at the same moment in another process keeps its own.
void BorrarTemporalesViejos(const fs::path& destino) {
    const std::string prefijo = "." + destino.filename().string() + ".";
    const auto limite = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    std::error_code error;
    for (fs::directory_iterator it(Carpeta(destino), error), fin; !error && it != fin;
         it.increment(error)) {
        std::error_code e;
        if (EsTemporalDe(it->path().filename().string(), prefijo) && it->is_regular_file(e) &&
            it->last_write_time(e) < limite && !e) {
            fs::remove(it->path(), e);
        }
    }
}

// One target's new contents, on disk under a temporary name until Renombrar.
class Temporal {
public:
    Temporal() = default;
    Temporal(const Temporal&) = delete;
    Temporal& operator=(const Temporal&) = delete;
    ~Temporal() {
        if (!nombre_.empty()) {
            ::unlink(nombre_.c_str());
        }
    }

    ResultadoEscritura Preparar(const Destino& destino, std::string_view contenido) {
        destino_ = destino.ruta;
        BorrarTemporalesViejos(destino_);
        const ResultadoEscritura sinNombre = PrepararSinNombre(destino, contenido);
        if (sinNombre != ResultadoEscritura::NoSePuedeCrear) {
            return sinNombre;
        }
        return PrepararConNombre(destino, contenido);
    }

    bool Renombrar() {
        if (std::rename(nombre_.c_str(), destino_.c_str()) != 0) {
            return false;
        }
        nombre_.clear();
        return true;
    }

private:
    // Written and flushed with no name, then linked under a fresh one. NoSePuedeCrear when
    // the file system has no unnamed files or no way to name one: the caller falls back.
    ResultadoEscritura PrepararSinNombre(const Destino& destino, std::string_view contenido) {
        Descriptor fd(::open(Carpeta(destino_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        if (fd.get() < 0) {
            return ResultadoEscritura::NoSePuedeCrear;
        }
        if (!Llenar(fd.get(), destino, contenido)) {
            return ResultadoEscritura::ErrorEscritura;
        }
        const std::string propio = "/proc/self/fd/" + std::to_string(fd.get());
        std::random_device semilla;
        std::mt19937_64 azar(semilla());
        for (int intento = 0; intento < 100; ++intento) {
            const fs::path nombre = Carpeta(destino_) / NombreTemporal(destino_, azar());
            if (::linkat(AT_FDCWD, propio.c_str(), AT_FDCWD, nombre.c_str(), AT_SYMLINK_FOLLOW) ==
                0) {
                nombre_ = nombre;
                return fd.Cerrar() ? ResultadoEscritura::Correcto
                                   : ResultadoEscritura::ErrorEscritura;
            }
            if (errno != EEXIST) {
                break;
            }
        }
        return ResultadoEscritura::NoSePuedeCrear;
    }

    // A new file with a name no one else uses, as mkstemp makes, but with the usual
    // permissions (0666 less the umask) instead of mkstemp's 0600.
    ResultadoEscritura PrepararConNombre(const Destino& destino, std::string_view contenido) {
        std::random_device semilla;
        std::mt19937_64 azar(semilla());
        Descriptor fd;
        for (int intento = 0; intento < 100 && fd.get() < 0; ++intento) {
            const fs::path nombre = Carpeta(destino_) / NombreTemporal(destino_, azar());
            fd.Reiniciar(::open(nombre.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (fd.get() >= 0) {
                nombre_ = nombre;
            } else if (errno != EEXIST) {
                break;
            }
        }
        if (fd.get() < 0) {
            return ResultadoEscritura::NoSePuedeCrear;
        }
        const bool lleno = Llenar(fd.get(), destino, contenido);
        return fd.Cerrar() && lleno ? ResultadoEscritura::Correcto
                                    : ResultadoEscritura::ErrorEscritura;
    }

    // A file being replaced keeps its permissions.
    static bool Llenar(int fd, const Destino& destino, std::string_view contenido) {
        return (!destino.existe || ::fchmod(fd, destino.permisos) == 0) &&
               EscribirTodo(fd, contenido) && ::fsync(fd) == 0;
    }

    fs::path destino_;
    fs::path nombre_; // empty once renamed, or while nothing is on disk
};

// The new names on disk too; the files themselves are already safe, so a failure here changes
// nothing the caller could act on.
void SincronizarCarpeta(const fs::path& destino) {
    const Descriptor dir(::open(Carpeta(destino).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) {
        ::fsync(dir.get());
    }
}

} // namespace

ResultadoEscritura EscribirFicheroSeguro(const std::filesystem::path& ruta,
                                         std::string_view contenido) {
    const FicheroPorEscribir fichero{ruta, contenido};
    return EscribirFicherosSeguros(std::span(&fichero, 1));
}

ResultadoEscritura EscribirFicherosSeguros(std::span<const FicheroPorEscribir> ficheros) {
    std::vector<Destino> destinos(ficheros.size());
    for (std::size_t i = 0; i < ficheros.size(); ++i) {
        const ResultadoEscritura r = ResolverDestino(ficheros[i].ruta, destinos[i]);
        if (r != ResultadoEscritura::Correcto) {
            return r;
        }
    }
    // Destroying the temporaries removes those not yet renamed, on every path out.
    const auto temporales = std::make_unique<Temporal[]>(ficheros.size());
    for (std::size_t i = 0; i < ficheros.size(); ++i) {
        const ResultadoEscritura r = temporales[i].Preparar(destinos[i], ficheros[i].contenido);
        if (r != ResultadoEscritura::Correcto) {
            return r;
        }
    }
    for (std::size_t i = 0; i < ficheros.size(); ++i) {
        if (!temporales[i].Renombrar()) {
            return ResultadoEscritura::ErrorEscritura;
        }
        SincronizarCarpeta(destinos[i].ruta);
    }
    return ResultadoEscritura::Correcto;
}

} // namespace modelo
