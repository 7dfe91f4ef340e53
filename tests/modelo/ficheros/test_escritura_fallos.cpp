// The safe writer when the system calls under it fail: open, write and fsync replaced at link
// time (--wrap) in this program only, so that a dropped flush, a short write or a file system
// without unnamed files can be asked for, each on its own path.
#include "modelo/ficheros/EscrituraSegura.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What the next calls do; everything passes through untouched unless a test asks.
struct Fallos {
    bool sinTmpfile = false;  // open with O_TMPFILE fails as on a file system without it
    int escriturasCortas = 0; // so many writes take at most `bytesCortos` bytes
    std::size_t bytesCortos = 1;
    bool escrituraFalla = false; // after the short ones, write fails with ENOSPC
    bool escrituraCero = false;  // after the short ones, write returns 0 (no progress)
    int fsyncFallaEn = 0;        // the n-th fsync of a file (not a folder) fails with EIO
    int fsyncsDeFichero = 0;
    int llamadasOpen = 0;
    int llamadasWrite = 0;
    int llamadasFsync = 0;
    int tmpfilesPedidos = 0;
};

Fallos g;

} // namespace

extern "C" {
int __real_open(const char* ruta, int flags, ...);
ssize_t __real_write(int fd, const void* datos, size_t n);
int __real_fsync(int fd);

int __wrap_open(const char* ruta, int flags, ...) {
    mode_t modo = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list args;
        va_start(args, flags);
        modo = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    ++g.llamadasOpen;
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        ++g.tmpfilesPedidos;
        if (g.sinTmpfile) {
            errno = EOPNOTSUPP;
            return -1;
        }
    }
    return __real_open(ruta, flags, modo);
}

ssize_t __wrap_write(int fd, const void* datos, size_t n) {
    ++g.llamadasWrite;
    if (g.escriturasCortas > 0) {
        --g.escriturasCortas;
        return __real_write(fd, datos, std::min(n, g.bytesCortos));
    }
    if (g.escrituraFalla) {
        errno = ENOSPC;
        return -1;
    }
    if (g.escrituraCero) {
        return 0;
    }
    return __real_write(fd, datos, n);
}

int __wrap_fsync(int fd) {
    ++g.llamadasFsync;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ++g.fsyncsDeFichero == g.fsyncFallaEn) {
        errno = EIO;
        return -1;
    }
    return __real_fsync(fd);
}
}

namespace {

namespace fs = std::filesystem;
using modelo::ResultadoEscritura;

std::string Contenido(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// A folder of its own per case, the old file in it; the faults cleared after each case.
class EscrituraConFallos : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        g = Fallos{};
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string nombre = std::string(info->test_suite_name()) + "_" + info->name();
        std::replace(nombre.begin(), nombre.end(), '/', '_');
        carpeta_ = fs::temp_directory_path() /
                   ("tolvea_fallos_" + std::to_string(::getpid()) + "_" + nombre);
        fs::remove_all(carpeta_);
        fs::create_directories(carpeta_);
        ruta_ = carpeta_ / "nave.esc";
        std::ofstream(ruta_, std::ios::binary) << kViejo;
        // The parameter: the file system has no unnamed temporaries, the fallback path runs.
        g.sinTmpfile = GetParam();
    }
    void TearDown() override {
        g = Fallos{};
        fs::remove_all(carpeta_);
    }
    std::vector<std::string> Nombres() const {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(carpeta_)) {
            n.push_back(e.path().filename().string());
        }
        std::sort(n.begin(), n.end());
        return n;
    }

    static constexpr const char* kViejo = "contenido viejo\n";
    fs::path carpeta_;
    fs::path ruta_;
};

// Long enough that a short write leaves most of it behind.
std::string Nuevo() {
    std::string s;
    for (int i = 0; i < 2000; ++i) {
        s += "linea " + std::to_string(i) + "\n";
    }
    return s;
}

TEST_P(EscrituraConFallos, SinFallosEscribeYNoDejaNada) {
    ASSERT_EQ(modelo::EscribirFicheroSeguro(ruta_, Nuevo()), ResultadoEscritura::Correcto);
    EXPECT_EQ(Contenido(ruta_), Nuevo());
    EXPECT_EQ(Nombres(), std::vector<std::string>{"nave.esc"});
    // The seam is in place: the calls went through it.
    EXPECT_GT(g.llamadasWrite, 0);
    EXPECT_GT(g.llamadasFsync, 0);
    EXPECT_GT(g.tmpfilesPedidos, 0);
}

TEST_P(EscrituraConFallos, UnFsyncQueFallaNoSustituyeElFichero) {
    g.fsyncFallaEn = 1;
    EXPECT_EQ(modelo::EscribirFicheroSeguro(ruta_, Nuevo()), ResultadoEscritura::ErrorEscritura);
    EXPECT_GT(g.llamadasFsync, 0);
    EXPECT_EQ(Contenido(ruta_), kViejo);
    EXPECT_EQ(Nombres(), std::vector<std::string>{"nave.esc"});
}

// Writes may take part of the data: the rest is written after, the file whole.
TEST_P(EscrituraConFallos, EscriturasCortasSeCompletan) {
    g.escriturasCortas = 5;
    g.bytesCortos = 7;
    ASSERT_EQ(modelo::EscribirFicheroSeguro(ruta_, Nuevo()), ResultadoEscritura::Correcto);
    EXPECT_EQ(g.escriturasCortas, 0);
    EXPECT_EQ(Contenido(ruta_), Nuevo());
    EXPECT_EQ(Nombres(), std::vector<std::string>{"nave.esc"});
}

// A write that stops after part of the data (disk full) must never replace the old file with
// the part, nor call that a success.
TEST_P(EscrituraConFallos, EscrituraCortaYLuegoDiscoLlenoDejaElViejo) {
    g.escriturasCortas = 1;
    g.bytesCortos = 10;
    g.escrituraFalla = true;
    EXPECT_EQ(modelo::EscribirFicheroSeguro(ruta_, Nuevo()), ResultadoEscritura::ErrorEscritura);
    EXPECT_EQ(Contenido(ruta_), kViejo);
    EXPECT_EQ(Nombres(), std::vector<std::string>{"nave.esc"});
}

// A write that makes no progress ends the save instead of looping.
TEST_P(EscrituraConFallos, EscrituraSinProgresoFalla) {
    g.escriturasCortas = 2;
    g.bytesCortos = 3;
    g.escrituraCero = true;
    EXPECT_EQ(modelo::EscribirFicheroSeguro(ruta_, Nuevo()), ResultadoEscritura::ErrorEscritura);
    EXPECT_EQ(Contenido(ruta_), kViejo);
    EXPECT_EQ(Nombres(), std::vector<std::string>{"nave.esc"});
}

// Several files: a failure in the second's flush leaves the first's old contents too.
TEST_P(EscrituraConFallos, VariosConUnFsyncQueFallaNoTocanNinguno) {
    const fs::path otro = carpeta_ / "otro.csv";
    std::ofstream(otro, std::ios::binary) << "otro viejo";
    g.fsyncFallaEn = 2;
    const std::string nuevo = Nuevo();
    const std::vector<modelo::FicheroPorEscribir> ficheros{{ruta_, nuevo}, {otro, "otro nuevo"}};
    EXPECT_EQ(modelo::EscribirFicherosSeguros(ficheros), ResultadoEscritura::ErrorEscritura);
    EXPECT_EQ(g.fsyncsDeFichero, 2);
    EXPECT_EQ(Contenido(ruta_), kViejo);
    EXPECT_EQ(Contenido(otro), "otro viejo");
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"nave.esc", "otro.csv"}));
}

// A new file whose write fails is not left behind, half or empty.
TEST_P(EscrituraConFallos, UnFicheroNuevoQueFallaNoQueda) {
    g.escriturasCortas = 1;
    g.escrituraFalla = true;
    EXPECT_EQ(modelo::EscribirFicheroSeguro(carpeta_ / "nuevo.esc", Nuevo()),
              ResultadoEscritura::ErrorEscritura);
    EXPECT_EQ(Nombres(), std::vector<std::string>{"nave.esc"});
}

// Only the target's own temporaries that no save holds are taken for a killed save's: names
// that look like them but differ in one part, those of other targets, and one whose save still
// holds its lock, stay.
TEST_P(EscrituraConFallos, SoloLosTemporalesPropiosYViejosSeBorran) {
    const std::vector<std::string> parecidos{
        ".nave.esc.0123456789abcdeg.tmp",  // a letter beyond hex
        ".nave.esc.0123456789ABCDEF.tmp",  // capitals: never written
        ".nave.esc.0123456789abcde.tmp",   // 15 digits
        ".nave.esc.0123456789abcdef0.tmp", // 17 digits
        ".nave.esc.0123456789abcdef.tmpx", // more after the end
        ".nave.esc.0123456789abcdef.tm",
        "nave.esc.0123456789abcdef.tmp", // without the leading dot
        "..nave.esc.0123456789abcdef.tmp",
        ".nave.esc0123456789abcdef.tmp", // without the dot after the name
        ".nave.es.0123456789abcdef.tmp", // another target's
        ".nave.esc.0123456789abcdef.tmp.esc", ".nave.esc.0123456789abcdef_tmp",
    };
    const std::string propio = ".nave.esc.0123456789abcdef.tmp";
    const auto antiguo = fs::file_time_type::clock::now() - std::chrono::minutes(10);
    for (const std::string& n : parecidos) {
        std::ofstream(carpeta_ / n, std::ios::binary) << "de otro";
        fs::last_write_time(carpeta_ / n, antiguo);
    }
    std::ofstream(carpeta_ / propio, std::ios::binary) << "a medias";
    fs::last_write_time(carpeta_ / propio, antiguo);
    // A save of the same file still running elsewhere holds the lock on its temporary.
    const std::string enCurso = ".nave.esc.00000000000000aa.tmp";
    std::ofstream(carpeta_ / enCurso, std::ios::binary) << "en curso";
    const int cerrojo = ::open((carpeta_ / enCurso).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(cerrojo, 0);
    ASSERT_EQ(::flock(cerrojo, LOCK_EX | LOCK_NB), 0);
    // A folder with the name of a temporary is no temporary either.
    const std::string carpetaParecida = ".nave.esc.fedcba9876543210.tmp";
    fs::create_directory(carpeta_ / carpetaParecida);
    fs::last_write_time(carpeta_ / carpetaParecida, antiguo);

    const ResultadoEscritura r = modelo::EscribirFicheroSeguro(ruta_, Nuevo());
    ::close(cerrojo);
    ASSERT_EQ(r, ResultadoEscritura::Correcto);
    std::vector<std::string> esperados = parecidos;
    esperados.push_back(carpetaParecida);
    esperados.push_back(enCurso);
    esperados.push_back("nave.esc");
    std::sort(esperados.begin(), esperados.end());
    EXPECT_EQ(Nombres(), esperados);
    for (const std::string& n : parecidos) {
        EXPECT_EQ(Contenido(carpeta_ / n), "de otro") << n;
    }
}

INSTANTIATE_TEST_SUITE_P(EscrituraSegura, EscrituraConFallos, testing::Bool(),
                         [](const auto& info) {
                             return std::string(info.param ? "SinTmpfile" : "ConTmpfile");
                         });

} // namespace
