// Replacing files through temporaries beside them: written, flushed to disk, then renamed.
#include "modelo/ficheros/EscrituraSegura.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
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

std::string DescribirEscritura(ResultadoEscritura resultado, int causa) {
    if (resultado == ResultadoEscritura::ErrorEscritura && causa != 0) {
        return std::string("la escritura falló (") + std::strerror(causa) +
               "); el fichero anterior sigue intacto.";
    }
    std::string texto = DescribirEscritura(resultado);
    if (resultado != ResultadoEscritura::Correcto && causa != 0) {
        texto += " Motivo del sistema: ";
        texto += std::strerror(causa);
        texto += ".";
    }
    return texto;
}

namespace {

namespace fs = std::filesystem;

// Where the errno of the first call that failed goes, for the caller's message.
class Causa {
public:
    explicit Causa(int* destino) : destino_(destino) {}
    // Keeps `error` unless an earlier failure was kept; returns `resultado`.
    ResultadoEscritura operator()(ResultadoEscritura resultado, int error) const {
        if (destino_ && *destino_ == 0) {
            *destino_ = error;
        }
        return resultado;
    }

private:
    int* destino_;
};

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

// 0, or the errno of the write that failed: EFBIG past a size limit (SIGXFSZ ignored),
// ENOSPC on a full disk; a write of nothing at all counts as EIO.
int EscribirTodo(int fd, std::string_view datos) {
    while (!datos.empty()) {
        const ssize_t n = ::write(fd, datos.data(), datos.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return errno;
        }
        if (n == 0) {
            return EIO;
        }
        datos.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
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

ResultadoEscritura ResolverDestino(const fs::path& ruta, Destino& destino, const Causa& causa) {
    constexpr int kMaxEnlaces = 40; // as the kernel's own limit
    fs::path actual = ruta;
    for (int enlaces = 0;; ++enlaces) {
        if (actual.filename().empty()) {
            return causa(ResultadoEscritura::NoSePuedeCrear, EISDIR);
        }
        struct stat st {};
        if (::lstat(actual.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                return causa(ResultadoEscritura::NoSePuedeCrear, errno);
            }
            destino = {actual, false, 0};
            return ResultadoEscritura::Correcto;
        }
        if (S_ISLNK(st.st_mode)) {
            std::error_code error;
            const fs::path objetivo = fs::read_symlink(actual, error);
            if (error) {
                return causa(ResultadoEscritura::NoSePuedeCrear, error.value());
            }
            if (enlaces == kMaxEnlaces) {
                return causa(ResultadoEscritura::NoSePuedeCrear, ELOOP);
            }
            actual = objetivo.is_absolute() ? objetivo : actual.parent_path() / objetivo;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            return causa(ResultadoEscritura::NoSePuedeCrear, EISDIR);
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

// Whether the temporary at `ruta`, held open as `fd`, is still the file of that name.
bool SigueEnSuNombre(int fd, const fs::path& ruta) {
    struct stat abierto {};
    struct stat nombrado {};
    return ::fstat(fd, &abierto) == 0 && abierto.st_nlink > 0 &&
           ::lstat(ruta.c_str(), &nombrado) == 0 && abierto.st_dev == nombrado.st_dev &&
           abierto.st_ino == nombrado.st_ino;
}

// Every save holds a lock on its temporary from before it has a name until it is renamed, and
// the kernel drops the lock when the process dies. So a temporary of this target whose lock can
// be taken was left by a killed save, however recent, and goes; one still locked is a save
// running now. Where the file system has no locks, only those older than a minute go.
void BorrarTemporalesViejos(const fs::path& destino) {
    const std::string prefijo = "." + destino.filename().string() + ".";
    const auto limite = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    std::error_code error;
    for (fs::directory_iterator it(Carpeta(destino), error), fin; !error && it != fin;
         it.increment(error)) {
        const fs::path ruta = it->path();
        std::error_code e;
        if (!EsTemporalDe(ruta.filename().string(), prefijo) || !it->is_regular_file(e) || e) {
            continue;
        }
        // Any way of opening it holds a lock: a temporary of a write-only target has no read.
        Descriptor fd(::open(ruta.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        if (fd.get() < 0 && errno == EACCES) {
            fd.Reiniciar(::open(ruta.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        }
        if (fd.get() < 0) {
            continue;
        }
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            const bool sinCerrojos = errno != EWOULDBLOCK && errno != EINTR;
            if (sinCerrojos && it->last_write_time(e) < limite && !e) {
                fs::remove(ruta, e);
            }
            continue;
        }
        // Under the lock, and only if the name still holds the file locked: a save that is
        // just making it waits, then sees its file gone and takes another name.
        if (SigueEnSuNombre(fd.get(), ruta)) {
            ::unlink(ruta.c_str());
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

    ResultadoEscritura Preparar(const Destino& destino, std::string_view contenido,
                                const Causa& causa) {
        destino_ = destino.ruta;
        BorrarTemporalesViejos(destino_);
        const ResultadoEscritura sinNombre = PrepararSinNombre(destino, contenido, causa);
        if (sinNombre != ResultadoEscritura::NoSePuedeCrear) {
            return sinNombre;
        }
        return PrepararConNombre(destino, contenido, causa);
    }

    bool Renombrar(const Causa& causa) {
        if (std::rename(nombre_.c_str(), destino_.c_str()) != 0) {
            causa(ResultadoEscritura::ErrorEscritura, errno);
            return false;
        }
        nombre_.clear();
        cerrojo_.Cerrar();
        return true;
    }

private:
    // Written and flushed with no name, then linked under a fresh one. NoSePuedeCrear when
    // the file system has no unnamed files or no way to name one: the caller falls back.
    ResultadoEscritura PrepararSinNombre(const Destino& destino, std::string_view contenido,
                                         const Causa& causa) {
        Descriptor fd(::open(Carpeta(destino_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        if (fd.get() < 0) {
            return ResultadoEscritura::NoSePuedeCrear;
        }
        // Locked before it has a name, so that no other save takes it for a left one.
        if (::flock(fd.get(), LOCK_EX) == 0) {
            cerrojo_.Reiniciar(::dup(fd.get()));
        }
        if (const int error = Llenar(fd.get(), destino, contenido); error != 0) {
            return causa(ResultadoEscritura::ErrorEscritura, error);
        }
        const std::string propio = "/proc/self/fd/" + std::to_string(fd.get());
        std::random_device semilla;
        std::mt19937_64 azar(semilla());
        for (int intento = 0; intento < 100; ++intento) {
            const fs::path nombre = Carpeta(destino_) / NombreTemporal(destino_, azar());
            if (::linkat(AT_FDCWD, propio.c_str(), AT_FDCWD, nombre.c_str(), AT_SYMLINK_FOLLOW) ==
                0) {
                nombre_ = nombre;
                // The lock lives on in its own descriptor until the rename.
                return fd.Cerrar() ? ResultadoEscritura::Correcto
                                   : causa(ResultadoEscritura::ErrorEscritura, errno);
            }
            if (errno != EEXIST) {
                break;
            }
        }
        cerrojo_.Cerrar();
        return ResultadoEscritura::NoSePuedeCrear;
    }

    // A new file with a name no one else uses, as mkstemp makes, but with the usual
    // permissions (0666 less the umask) instead of mkstemp's 0600.
    ResultadoEscritura PrepararConNombre(const Destino& destino, std::string_view contenido,
                                         const Causa& causa) {
        std::random_device semilla;
        std::mt19937_64 azar(semilla());
        Descriptor fd;
        int error = 0;
        for (int intento = 0; intento < 100 && fd.get() < 0; ++intento) {
            const fs::path nombre = Carpeta(destino_) / NombreTemporal(destino_, azar());
            fd.Reiniciar(::open(nombre.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (fd.get() < 0) {
                error = errno;
                if (error != EEXIST) {
                    break;
                }
                continue;
            }
            // Between its making and its lock another save may have taken it for a left one
            // and removed it: then another name.
            if (::flock(fd.get(), LOCK_EX) == 0 && !SigueEnSuNombre(fd.get(), nombre)) {
                fd.Cerrar();
                error = EEXIST;
                continue;
            }
            nombre_ = nombre;
        }
        if (fd.get() < 0) {
            return causa(ResultadoEscritura::NoSePuedeCrear, error);
        }
        cerrojo_.Reiniciar(::dup(fd.get()));
        if (const int lleno = Llenar(fd.get(), destino, contenido); lleno != 0) {
            return causa(ResultadoEscritura::ErrorEscritura, lleno);
        }
        return fd.Cerrar() ? ResultadoEscritura::Correcto
                           : causa(ResultadoEscritura::ErrorEscritura, errno);
    }

    // A file being replaced keeps its permissions. 0, or the errno of the call that failed.
    static int Llenar(int fd, const Destino& destino, std::string_view contenido) {
        if (destino.existe && ::fchmod(fd, destino.permisos) != 0) {
            return errno;
        }
        if (const int error = EscribirTodo(fd, contenido); error != 0) {
            return error;
        }
        return ::fsync(fd) == 0 ? 0 : errno;
    }

    fs::path destino_;
    fs::path nombre_;    // empty once renamed, or while nothing is on disk
    Descriptor cerrojo_; // holds the temporary's lock until the rename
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
                                         std::string_view contenido, int* causa) {
    const FicheroPorEscribir fichero{ruta, contenido};
    return EscribirFicherosSeguros(std::span(&fichero, 1), causa);
}

ResultadoEscritura EscribirFicherosSeguros(std::span<const FicheroPorEscribir> ficheros,
                                           int* causaSistema) {
    if (causaSistema) {
        *causaSistema = 0;
    }
    const Causa causa(causaSistema);
    std::vector<Destino> destinos(ficheros.size());
    for (std::size_t i = 0; i < ficheros.size(); ++i) {
        const ResultadoEscritura r = ResolverDestino(ficheros[i].ruta, destinos[i], causa);
        if (r != ResultadoEscritura::Correcto) {
            return r;
        }
    }
    // Destroying the temporaries removes those not yet renamed, on every path out.
    const auto temporales = std::make_unique<Temporal[]>(ficheros.size());
    for (std::size_t i = 0; i < ficheros.size(); ++i) {
        const ResultadoEscritura r =
            temporales[i].Preparar(destinos[i], ficheros[i].contenido, causa);
        if (r != ResultadoEscritura::Correcto) {
            return r;
        }
    }
    for (std::size_t i = 0; i < ficheros.size(); ++i) {
        if (!temporales[i].Renombrar(causa)) {
            return ResultadoEscritura::ErrorEscritura;
        }
        SincronizarCarpeta(destinos[i].ruta);
    }
    return ResultadoEscritura::Correcto;
}

bool MismoDestino(const std::filesystem::path& a, const std::filesystem::path& b) {
    Destino da;
    Destino db;
    const Causa ninguna(nullptr);
    if (ResolverDestino(a, da, ninguna) != ResultadoEscritura::Correcto ||
        ResolverDestino(b, db, ninguna) != ResultadoEscritura::Correcto) {
        std::error_code e;
        return fs::weakly_canonical(a, e) == fs::weakly_canonical(b, e) && !e;
    }
    std::error_code e;
    if (da.existe && db.existe) {
        return fs::equivalent(da.ruta, db.ruta, e) && !e;
    }
    std::error_code ea;
    std::error_code eb;
    const fs::path ca = fs::weakly_canonical(fs::absolute(da.ruta, ea), ea);
    const fs::path cb = fs::weakly_canonical(fs::absolute(db.ruta, eb), eb);
    return !ea && !eb && ca == cb;
}

} // namespace modelo
