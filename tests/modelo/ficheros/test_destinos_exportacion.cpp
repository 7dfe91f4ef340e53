// The DXF and OBJ exports to destinations that cannot take them: a message, nothing left behind
// (not even the DXF's private temporary), and whatever stood there before untouched.
#include "modelo/ficheros/EscenaObj.h"
#include "modelo/ficheros/PlantaDxf.h"

#include "tests/comun/AyudasPrueba.h"
#include "tests/comun/CarpetaPrueba.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The DXF's temporary goes where TMPDIR says while this lives.
class TmpdirEn {
public:
    // The old value is copied into a string before setenv runs, because the pointer getenv returns
    // may stop being valid once the environment changes.
    explicit TmpdirEn(const fs::path& carpeta) {
        if (const char* antes = std::getenv("TMPDIR")) {
            antes_ = antes;
            habia_ = true;
        }
        ::setenv("TMPDIR", carpeta.c_str(), 1);
    }
    // Puts the variable back as it was. A variable that did not exist is removed instead of being
    // set to an empty string, since an empty TMPDIR and an absent one are different states.
    ~TmpdirEn() {
        if (habia_) {
            ::setenv("TMPDIR", antes_.c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
    // A copy would restore the variable a second time, perhaps after somebody else had changed it,
    // so copying is ruled out.
    TmpdirEn(const TmpdirEn&) = delete;
    TmpdirEn& operator=(const TmpdirEn&) = delete;

private:
    std::string antes_;
    bool habia_ = false;
};

using Exportar = std::function<std::string(const modelo::CEscenario&, const fs::path&)>;

struct Destino {
    const char* nombre;
    const char* formato; // "dxf" or "obj"
    // Makes the bad destination in `carpeta` and returns the path to export to.
    std::function<fs::path(const fs::path& carpeta)> preparar;
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const Destino& d, std::ostream* os) {
    *os << d.nombre;
}

// Both writers share one signature here: scenario and path in, message out, empty on success. A
// `formato` other than "dxf" selects the OBJ writer, so a misspelt one in the table would quietly
// test OBJ.
Exportar ExportacionDe(const std::string& formato) {
    if (formato == "dxf") {
        return [](const modelo::CEscenario& e, const fs::path& r) {
            return modelo::EscribirPlantaDxf(e, r);
        };
    }
    return [](const modelo::CEscenario& e, const fs::path& r) {
        return modelo::EscribirEscenaObj(e, r);
    };
}

// The missing part is the parent folder, which is not created here; the test later sees from the
// list of names that the export did not create it either.
fs::path CarpetaInexistente(const fs::path& c, const char* extension) {
    return c / "no_existe" / (std::string("plano.") + extension);
}

fs::path UnaCarpeta(const fs::path& c, const char* extension) {
    const fs::path r = c / (std::string("plano.") + extension);
    fs::create_directory(r);
    return r;
}

// Opening a pipe for writing blocks until a reader appears, and there is none here, so an exporter
// that simply opened the path would hang the test.
fs::path UnaTuberia(const fs::path& c, const char* extension) {
    const fs::path r = c / (std::string("plano.") + extension);
    EXPECT_EQ(::mkfifo(r.c_str(), 0600), 0);
    return r;
}

// A scene whose files were exported before, its ".mtl" now a folder: the new OBJ must not
// replace the old one alone.
fs::path MaterialesEnUnaCarpeta(const fs::path& c) {
    const fs::path r = c / "escena.obj";
    prueba::Escribir(r, "# la anterior\n");
    // The materials' path comes from the OBJ's by changing the extension, so "escena.obj" needs
    // "escena.mtl", and a folder already holds that name.
    fs::create_directory(c / "escena.mtl");
    return r;
}

// The materials' name is the OBJ's own.
fs::path MaterialesSobreElObj(const fs::path& c) {
    // With this extension the derived materials' path is "escena.mtl" again: two outputs for one
    // file.
    const fs::path r = c / "escena.mtl";
    prueba::Escribir(r, "# la anterior\n");
    return r;
}

const Destino kDestinos[] = {
    {"DxfCarpetaInexistente", "dxf",
     [](const fs::path& c) { return CarpetaInexistente(c, "dxf"); }},
    {"DxfEsUnaCarpeta", "dxf", [](const fs::path& c) { return UnaCarpeta(c, "dxf"); }},
    {"DxfEsUnaTuberia", "dxf", [](const fs::path& c) { return UnaTuberia(c, "dxf"); }},
    {"ObjCarpetaInexistente", "obj",
     [](const fs::path& c) { return CarpetaInexistente(c, "obj"); }},
    {"ObjEsUnaCarpeta", "obj", [](const fs::path& c) { return UnaCarpeta(c, "obj"); }},
    {"ObjEsUnaTuberia", "obj", [](const fs::path& c) { return UnaTuberia(c, "obj"); }},
    {"ObjMaterialesEnUnaCarpeta", "obj", MaterialesEnUnaCarpeta},
    {"ObjMaterialesSobreElObj", "obj", MaterialesSobreElObj},
};

class DestinoImposible : public testing::TestWithParam<Destino> {};

TEST_P(DestinoImposible, RechazadoSinDejarNada) {
    const prueba::CarpetaPrueba carpeta;
    const fs::path temporales = carpeta / "tmp";
    fs::create_directory(temporales);
    const fs::path ruta = GetParam().preparar(carpeta.Ruta());
    // Taken after `preparar` has run, so the list holds "tmp" and the obstacle itself. The
    // comparison at the end then sees any entry added or removed.
    const std::vector<std::string> antes = carpeta.Nombres();
    std::vector<std::pair<fs::path, std::string>> contenidos;
    for (const auto& entrada : fs::directory_iterator(carpeta.Ruta())) {
        // Folders and pipes are passed over; reading a pipe that nobody writes to would block.
        if (entrada.is_regular_file()) {
            contenidos.emplace_back(entrada.path(), prueba::Contenido(entrada.path()));
        }
    }

    modelo::CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    ASSERT_EQ(e.AplicarPaneles(e.Paneles()), modelo::ResultadoDistribucion::Correcta);
    std::string mensaje;
    {
        // Lives only for the export, so TMPDIR is back before the checks run. `carpeta` was made
        // earlier and does not depend on this value.
        const TmpdirEn tmpdir(temporales);
        mensaje = ExportacionDe(GetParam().formato)(e, ruta);
    }
    EXPECT_FALSE(mensaje.empty());
    EXPECT_EQ(carpeta.Nombres(), antes);
    // A separate check from the names above: the DXF's temporary would land inside "tmp", whose
    // own name is in both lists whatever it holds.
    EXPECT_TRUE(fs::is_empty(temporales));
    for (const auto& [fichero, texto] : contenidos) {
        EXPECT_EQ(prueba::Contenido(fichero), texto) << fichero;
    }
}

INSTANTIATE_TEST_SUITE_P(Exportaciones, DestinoImposible, testing::ValuesIn(kDestinos),
                         [](const testing::TestParamInfo<Destino>& info) {
                             return std::string(info.param.nombre);
                         });

// A folder the user may not write to: neither file appears. Root writes anywhere.
TEST(DestinoSinPermiso, NadaAparece) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into any folder";
    }
    const prueba::CarpetaPrueba carpeta;
    const fs::path cerrada = carpeta / "cerrada";
    fs::create_directory(cerrada);
    // Read and search without write: the folder can still be listed by is_empty below, but no
    // entry can be created in it.
    fs::permissions(cerrada, fs::perms::owner_read | fs::perms::owner_exec);
    modelo::CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    EXPECT_FALSE(modelo::EscribirPlantaDxf(e, cerrada / "plano.dxf").empty());
    EXPECT_FALSE(modelo::EscribirEscenaObj(e, cerrada / "escena.obj").empty());
    EXPECT_TRUE(fs::is_empty(cerrada));
    // The checks above are EXPECT and not ASSERT, so this line is reached even when one fails and
    // the folder gets its write permission back.
    fs::permissions(cerrada, fs::perms::owner_all);
}

// The good destination, for contrast: the DXF and both OBJ files, and no temporary.
TEST(DestinoCorrecto, EscribeSoloLosFicheros) {
    const prueba::CarpetaPrueba carpeta;
    const fs::path temporales = carpeta / "tmp";
    fs::create_directory(temporales);
    modelo::CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    {
        const TmpdirEn tmpdir(temporales);
        EXPECT_EQ(modelo::EscribirPlantaDxf(e, carpeta / "plano.dxf"), "");
        EXPECT_EQ(modelo::EscribirEscenaObj(e, carpeta / "escena.obj"), "");
    }
    // The names come sorted. "tmp" is the test's own folder, which leaves three files from two
    // exports.
    EXPECT_EQ(carpeta.Nombres(),
              (std::vector<std::string>{"escena.mtl", "escena.obj", "plano.dxf", "tmp"}));
    EXPECT_TRUE(fs::is_empty(temporales));
    EXPECT_EQ(prueba::Contenido(carpeta / "plano.dxf"), *modelo::TextoPlantaDxf(e));
    // The text is built with the materials' bare name, so the exported file must refer to its
    // ".mtl" without the folder.
    EXPECT_EQ(prueba::Contenido(carpeta / "escena.obj"), modelo::TextoEscenaObj(e, "escena.mtl"));
}

} // namespace
