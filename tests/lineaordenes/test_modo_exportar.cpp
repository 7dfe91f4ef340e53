// The "--dxf" and "--obj" modes: whole runs into a scratch folder, their statuses, and lines,
// scenarios and destinations refused with nothing written.
#include "lineaordenes/ModoExportar.h"

#include "tests/comun/AyudasPrueba.h"
#include "tests/comun/CarpetaPrueba.h"
#include "tests/lineaordenes/FicherosImposibles.h"

#include "lineaordenes/TablaOpciones.h"
#include "modelo/entorno/LectorMallas.h"
#include "modelo/escenario/Escenario.h"
#include "modelo/ficheros/EscenaObj.h"
#include "modelo/ficheros/FicheroEscenario.h"
#include "modelo/ficheros/LecturaObj.h"
#include "modelo/ficheros/PlantaDxf.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lineaordenes::EstadoSalida;

using Modo = std::function<EstadoSalida(std::span<const std::string_view>, const modelo::Reloj&)>;

// Runs the DXF and OBJ export modes inside the test process and checks the exit status, the
// captured text and the files left in a scratch folder. Both formats are rows of one table, so a
// test body runs once per format, and again per bad line or unreadable scenario where the suites
// combine tables. A test builds its arguments, passes them to Ejecutar and gets the outcome back
// in this struct. The text expected in an exported file comes from the model's own functions,
// applied to a scenario the test builds or reads back.
struct Ejecucion {
    EstadoSalida estado;
    std::string salida;
    std::string errores;
};

// The views handed to the mode point into argumentos, which is taken by value and so outlives the
// call. Both captures start before the mode runs and are ended right after it, since GoogleTest
// allows one capture per stream at a time.
Ejecucion Ejecutar(const Modo& modo, std::vector<std::string> argumentos) {
    const std::vector<std::string_view> vistas(argumentos.begin(), argumentos.end());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const EstadoSalida estado = modo(vistas, prueba::RelojFijo());
    Ejecucion e{estado, testing::internal::GetCapturedStdout(),
                testing::internal::GetCapturedStderr()};
    return e;
}

// One export mode with what is needed to check it, so that the tests need no branch on the format.
struct Formato {
    const char* nombre;
    Modo modo;
    const char* extension;
    // The mode's mark in the options table, which the help test compares with what is printed.
    lineaordenes::Modo opciones;
    std::vector<std::string> ficheros; // what a run to "salida.EXT" writes
    // The expected text of the main output alone. The DXF row dereferences its result unchecked,
    // so it must be given a scenario that can be drawn.
    std::function<std::string(const modelo::CEscenario&)> texto;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failure would show the struct as raw bytes.
void PrintTo(const Formato& f, std::ostream* os) {
    *os << f.nombre;
}

// An OBJ run writes two files, and its text takes the name of the material file, so "salida.mtl"
// here has to share the stem that the fixture's Salida() uses.
const Formato kFormatos[] = {
    {"dxf",
     lineaordenes::EjecutarModoDxf,
     ".dxf",
     lineaordenes::Modo::Dxf,
     {"salida.dxf"},
     [](const modelo::CEscenario& e) { return *modelo::TextoPlantaDxf(e); }},
    {"obj",
     lineaordenes::EjecutarModoObj,
     ".obj",
     lineaordenes::Modo::Obj,
     {"salida.mtl", "salida.obj"},
     [](const modelo::CEscenario& e) { return modelo::TextoEscenaObj(e, "salida.mtl"); }},
};

class ModoExportar : public testing::TestWithParam<Formato> {
protected:
    // The stem must stay "salida": the file lists in kFormatos and the material name inside the
    // OBJ text are written for it.
    fs::path Salida() const { return carpeta / (std::string("salida") + GetParam().extension); }

    // GoogleTest builds a new fixture for each test, so files from one test do not show up in
    // another's listing.
    prueba::CarpetaPrueba carpeta;
};

// The scenario file with its panels, exported as the window would export it.
TEST_P(ModoExportar, ElEscenarioConSusPaneles) {
    modelo::CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    // The scenario is given its own panel settings back, which lays them out before it is saved.
    ASSERT_EQ(e.AplicarPaneles(e.Paneles()), modelo::ResultadoDistribucion::Correcta);
    ASSERT_EQ(modelo::GuardarEscenario(e, carpeta / "nave.esc"),
              modelo::ResultadoFichero::Correcto);
    const Ejecucion r = Ejecutar(
        GetParam().modo, {Salida().string(), "--escenario", (carpeta / "nave.esc").string()});
    ASSERT_EQ(r.estado, EstadoSalida::Correcto) << r.errores;
    std::vector<std::string> esperados = GetParam().ficheros;
    // The scenario file shares the folder with the output, so it joins the expected list, which is
    // then sorted: nave.esc, salida.mtl, salida.obj for the OBJ row. An extra file left by the run
    // would fail the comparison.
    esperados.insert(esperados.begin(), "nave.esc");
    std::sort(esperados.begin(), esperados.end());
    EXPECT_EQ(carpeta.Nombres(), esperados);
    // The expected text is made from the file read back, not from e, so whatever saving and
    // loading does to the values applies to both sides.
    modelo::CEscenario leido(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    ASSERT_EQ(modelo::AbrirEscenario(leido, carpeta / "nave.esc"),
              modelo::ResultadoFichero::Correcto);
    EXPECT_EQ(prueba::Contenido(Salida()), GetParam().texto(leido));
    EXPECT_NE(r.salida.find("(108 + 108 paneles)"), std::string::npos) << r.salida;
}

// Without a scenario, the default one; with --paneles, laid out.
TEST_P(ModoExportar, ElEscenarioPorDefecto) {
    const Ejecucion r = Ejecutar(GetParam().modo, {Salida().string(), "--paneles"});
    ASSERT_EQ(r.estado, EstadoSalida::Correcto) << r.errores;
    // The same default scenario is built and laid out by hand. The text matches only if the mode
    // starts from the same moments and --paneles does what AplicarPaneles does.
    modelo::CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    ASSERT_EQ(e.AplicarPaneles(e.Paneles()), modelo::ResultadoDistribucion::Correcta);
    EXPECT_EQ(prueba::Contenido(Salida()), GetParam().texto(e));
}

struct LineaMala {
    const char* nombre;
    std::vector<std::string> argumentos; // "SALIDA" stands for the output in the folder
    // A part of what stderr must say.
    const char* mensaje;
};
void PrintTo(const LineaMala& c, std::ostream* os) {
    *os << c.nombre;
}

// The last two rows use options that the render mode accepts, to check that the export modes
// refuse them instead of ignoring them.
const LineaMala kLineasMalas[] = {
    {"SinSalida", {"--paneles"}, "Falta el fichero"},
    {"OtraExtension", {"salida.png"}, "La salida debe ser un fichero"},
    {"DosSalidas", {"SALIDA", "otra"}, "Sobra el argumento"},
    {"OpcionDelSol", {"SALIDA", "--latitud", "40"}, "Opción desconocida: --latitud"},
    {"OpcionDeRender", {"SALIDA", "--tamano", "10x10"}, "Opción desconocida: --tamano"},
};

class LineaMalaExportar : public testing::TestWithParam<std::tuple<Formato, LineaMala>> {};

TEST_P(LineaMalaExportar, EstadoDosYNadaEscrito) {
    const auto& [formato, caso] = GetParam();
    const prueba::CarpetaPrueba carpeta;
    std::vector<std::string> argumentos;
    // The placeholder becomes a path with the format's own extension, such as s.dxf, so that the
    // extension cannot be the reason for the refusal.
    for (const std::string& a : caso.argumentos) {
        argumentos.push_back(
            a == "SALIDA" ? (carpeta / (std::string("s") + formato.extension)).string() : a);
    }
    const Ejecucion r = Ejecutar(formato.modo, argumentos);
    EXPECT_EQ(r.estado, EstadoSalida::Argumentos);
    EXPECT_NE(r.errores.find(caso.mensaje), std::string::npos) << r.errores;
    EXPECT_NE(r.errores.find(std::string("--help")), std::string::npos);
    EXPECT_TRUE(carpeta.Nombres().empty());
}

INSTANTIATE_TEST_SUITE_P(Exportar, LineaMalaExportar,
                         testing::Combine(testing::ValuesIn(kFormatos),
                                          testing::ValuesIn(kLineasMalas)),
                         [](const auto& info) {
                             // Gives names such as dxf_SinSalida, unique across the combined
                             // tables as GoogleTest requires.
                             return std::string(std::get<0>(info.param).nombre) + "_" +
                                    std::get<1>(info.param).nombre;
                         });

// A scenario that cannot be read: status 1, the reason naming the line, nothing written.
class EscenarioImposibleExportar
    : public testing::TestWithParam<std::tuple<Formato, prueba::CasoFicheroImposible>> {};

TEST_P(EscenarioImposibleExportar, EstadoUnoYNadaEscrito) {
    const auto& [formato, caso] = GetParam();
    const prueba::CarpetaPrueba carpeta;
    prueba::Escribir(carpeta / "malo.esc", prueba::FicheroCon(caso));
    const Ejecucion r =
        Ejecutar(formato.modo, {(carpeta / (std::string("s") + formato.extension)).string(),
                                "--escenario", (carpeta / "malo.esc").string()});
    // The line itself is well formed, so the status is Fallo and not Argumentos.
    EXPECT_EQ(r.estado, EstadoSalida::Fallo);
    EXPECT_NE(r.errores.find("línea " + std::to_string(caso.linea)), std::string::npos)
        << r.errores;
    EXPECT_NE(r.errores.find(caso.campo), std::string::npos) << r.errores;
    // The input is the one file left: no output, whole or partial, beside it.
    EXPECT_EQ(carpeta.Nombres(), std::vector<std::string>{"malo.esc"});
}

INSTANTIATE_TEST_SUITE_P(Exportar, EscenarioImposibleExportar,
                         testing::Combine(testing::ValuesIn(kFormatos),
                                          testing::ValuesIn(prueba::kFicherosImposibles)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).nombre) + "_" +
                                    std::get<1>(info.param).nombre;
                         });

// A destination that cannot be written: status 1 with the reason, an older file untouched.
TEST_P(ModoExportar, DestinoImposible) {
    // The parent folder does not exist, and the mode must fail without creating it.
    const fs::path dentro = carpeta / "no_existe" / (std::string("s") + GetParam().extension);
    const Ejecucion r = Ejecutar(GetParam().modo, {dentro.string()});
    EXPECT_EQ(r.estado, EstadoSalida::Fallo);
    EXPECT_NE(r.errores.find("no se puede crear el fichero"), std::string::npos) << r.errores;
    EXPECT_TRUE(carpeta.Nombres().empty());

    // A folder now holds the output's name. It must still be a folder afterwards, with nothing put
    // inside.
    fs::create_directory(Salida());
    const Ejecucion enCarpeta = Ejecutar(GetParam().modo, {Salida().string()});
    EXPECT_EQ(enCarpeta.estado, EstadoSalida::Fallo);
    EXPECT_TRUE(fs::is_directory(Salida()));
    EXPECT_TRUE(fs::is_empty(Salida()));
}

// A scenario whose mesh obstacle names an OBJ file beside it: the mesh read through the OBJ
// reader (the program installs it at start) goes out with the rest; once the file is gone, the
// run says so and exports the obstacle without triangles.
TEST_P(ModoExportar, LaMallaDelEscenario) {
    // A unit cube of eight vertices and six four-sided faces. OBJ indices start at 1, and the
    // faces are wound so that their normals point outwards.
    prueba::Escribir(carpeta / "cubo.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                                           "v 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
                                           "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\n"
                                           "f 3 4 8 7\nf 4 1 5 8\n");
    // The reader is installed for the whole process, so it is taken out again after the second
    // run.
    modelo::InstalarLectorObj();
    modelo::CObstaculo cubo;
    cubo.nombre = "Cubo";
    cubo.tipo = modelo::TipoObstaculo::Malla;
    cubo.fichero = (carpeta / "cubo.obj").string();
    cubo.x = -5.0;
    // The mesh is also loaded here, in metres with Z up, so that e holds the triangles the mode
    // should read through the scenario. The result is dereferenced unchecked, which relies on the
    // cube written above being valid.
    cubo.malla = std::make_shared<const modelo::CMalla>(*modelo::AbrirMallaObj(
        carpeta / "cubo.obj", modelo::UnidadMalla::Metro, modelo::EjeVerticalMalla::Z));
    modelo::CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    ASSERT_EQ(e.AplicarObstaculos({cubo}), modelo::ResultadoDistribucion::Correcta);
    ASSERT_EQ(modelo::GuardarEscenario(e, carpeta / "nave.esc"),
              modelo::ResultadoFichero::Correcto);
    const std::vector<std::string> argumentos{Salida().string(), "--escenario",
                                              (carpeta / "nave.esc").string()};

    const Ejecucion r = Ejecutar(GetParam().modo, argumentos);
    ASSERT_EQ(r.estado, EstadoSalida::Correcto) << r.errores;
    EXPECT_EQ(r.errores, "");
    EXPECT_EQ(prueba::Contenido(Salida()), GetParam().texto(e));

    // The scenario file stays as it was and the arguments are reused, so the missing mesh is the
    // one difference from the first run.
    std::filesystem::remove(carpeta / "cubo.obj");
    const Ejecucion sin = Ejecutar(GetParam().modo, argumentos);
    modelo::InstalarLectorMalla(nullptr);
    ASSERT_EQ(sin.estado, EstadoSalida::Correcto) << sin.errores;
    EXPECT_NE(sin.errores.find("La malla de «Cubo» no se ha podido leer"), std::string::npos)
        << sin.errores;
    // Dropping the mesh from the scenario in memory and applying the obstacles again gives the
    // expected export: the obstacle is kept, without triangles.
    e.obstaculos[0].malla.reset();
    ASSERT_EQ(e.AplicarObstaculos(e.obstaculos), modelo::ResultadoDistribucion::Correcta);
    EXPECT_EQ(prueba::Contenido(Salida()), GetParam().texto(e));
}

// The help lists exactly the options of the mode.
TEST_P(ModoExportar, AyudaConSusOpciones) {
    const Ejecucion r = Ejecutar(GetParam().modo, {"--help"});
    ASSERT_EQ(r.estado, EstadoSalida::Correcto);
    for (const lineaordenes::Opcion& o : lineaordenes::TablaOpciones()) {
        // The newline and two spaces tie the match to the start of a help line, and the space or
        // comma after it ends the name, so --hora is not taken as listed because --hora-oficial
        // is.
        const std::string nombre = "\n  " + std::string(o.nombre);
        const bool listada = r.salida.find(nombre + " ") != std::string::npos ||
                             r.salida.find(nombre + ",") != std::string::npos;
        // Checked both ways: an option of this mode must be listed, and one of another mode must
        // not.
        EXPECT_EQ(listada, o.En(GetParam().opciones)) << o.nombre;
    }
    EXPECT_TRUE(carpeta.Nombres().empty());
}

INSTANTIATE_TEST_SUITE_P(Exportar, ModoExportar, testing::ValuesIn(kFormatos),
                         [](const testing::TestParamInfo<Formato>& info) {
                             return std::string(info.param.nombre);
                         });

} // namespace
