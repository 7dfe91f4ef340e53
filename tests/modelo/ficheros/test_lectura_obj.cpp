// OBJ meshes read in: polygons split into triangles, units and axes applied; every malformed,
// huge or unreadable file refused with the line or the reason, and no mesh at all.
#include "modelo/ficheros/LecturaObj.h"

#include "tests/comun/AyudasPrueba.h"
#include "tests/comun/CarpetaPrueba.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using modelo::EjeVerticalMalla;
using modelo::UnidadMalla;

// A rectangle of 2 by 1, so a swap of x and y would show. Its corners run counter-clockwise seen
// from +z, which makes the normals point up, and its single face has four corners, so it reads as
// two triangles.
constexpr const char* kCuadrado = "v 0 0 0\nv 2 0 0\nv 2 1 0\nv 0 1 0\nf 1 2 3 4\n";

TEST(LecturaObj, PoligonosEnTriangulos) {
    // A quad, a pentagon with texture and normal indices, and a triangle by negative indices.
    const char* texto = "# comentario\n"
                        "o pieza\n"
                        "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                        "v 0 0 1\nv 1 0 1\nv 1.5 0.5 1\nv 1 1 1\nv 0 1 1\n"
                        "vt 0 0\nvn 0 0 1\n"
                        "usemtl cualquiera\n"
                        "f 1/1/1 2/1/1 3/1/1 4/1/1\n"
                        "g tapa\n"
                        "f 5//1 6//1 7//1 8//1 9//1\n"
                        "f -3 -2 -1\n";
    // The text mixes the three index forms, v/vt/vn, v//vn and bare negative numbers, with lines
    // that carry no geometry (comment, o, g, usemtl), which must not make the read fail.
    const modelo::Resultado<modelo::CMalla> m =
        modelo::LeerMallaObj(texto, UnidadMalla::Metro, EjeVerticalMalla::Z);
    // An ASSERT, because the lines below reach into the mesh and there is none when the read is
    // refused.
    ASSERT_TRUE(m) << m.Mensaje();
    // Only the v lines count: vt and vn add nothing, and corners shared by the triangles of a
    // polygon are not duplicated.
    EXPECT_EQ(m->numVertices(), 9);
    // A polygon of n corners gives n - 2 triangles: 2 from the quad, 3 from the pentagon, 1 from
    // the triangle.
    EXPECT_EQ(m->numCaras(), 2 + 3 + 1);
    // The quad keeps its facing: every normal of the first face up.
    EXPECT_NEAR(m->normales[0][2], 1.0, 1e-12);
    // Both halves of the quad must keep the winding; a split that turned the second one over would
    // give -1 here.
    EXPECT_NEAR(m->normales[1][2], 1.0, 1e-12);
    // The last triangle names vertices 7, 8 and 9.
    EXPECT_EQ(m->caras.back(), (std::array<int, 3>{6, 7, 8}));
}

// One reading of kCuadrado: the unit and the up axis handed to the reader, and the corner expected
// in metres with z up.
struct CasoUnidad {
    const char* nombre;
    UnidadMalla unidad;
    EjeVerticalMalla ejes;
    modelo::Vector3 esquina; // where the file's (2, 1, 0) lands
};
// GoogleTest finds this overload by the argument's type and shows the name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const CasoUnidad& c, std::ostream* os) {
    *os << c.nombre;
}

class UnidadesYEjes : public testing::TestWithParam<CasoUnidad> {};

TEST_P(UnidadesYEjes, EnMetrosYZArriba) {
    const CasoUnidad& c = GetParam();
    const auto m = modelo::LeerMallaObj(kCuadrado, c.unidad, c.ejes);
    ASSERT_TRUE(m) << m.Mensaje();
    // vertices[2] is the file's third vertex, (2, 1, 0). In centimetres with z up it lands at
    // (0.02, 0.01, 0); in metres with y up, at (2, 0, 1).
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(m->vertices[2][k], c.esquina[k]) << k;
    }
    // A square in the file's xy plane faces the file's +z: up, or towards −y once y was up.
    const modelo::Vector3 n = m->normales[0];
    // With y up a point (x, y, z) goes to (x, -z, y), so the file's normal (0, 0, 1) becomes (0,
    // -1, 0). A mere swap of y and z would mirror the mesh and give +1 in y.
    EXPECT_NEAR(n[2], c.ejes == EjeVerticalMalla::Z ? 1.0 : 0.0, 1e-12);
    EXPECT_NEAR(n[1], c.ejes == EjeVerticalMalla::Z ? 0.0 : -1.0, 1e-12);
}

// The lambda makes each case's name the suffix of its test, so names must be unique in the suite
// and hold only letters, digits or underscores: no accents, no spaces.
INSTANTIATE_TEST_SUITE_P(
    LecturaObj, UnidadesYEjes,
    testing::Values(
        CasoUnidad{"Metros", UnidadMalla::Metro, EjeVerticalMalla::Z, {2, 1, 0}},
        CasoUnidad{"Centimetros", UnidadMalla::Centimetro, EjeVerticalMalla::Z, {0.02, 0.01, 0}},
        CasoUnidad{"Milimetros", UnidadMalla::Milimetro, EjeVerticalMalla::Z, {0.002, 0.001, 0}},
        // y up: the file's y is the height, its z points back towards −y.
        CasoUnidad{"YArriba", UnidadMalla::Metro, EjeVerticalMalla::Y, {2, 0, 1}},
        CasoUnidad{
            "YArribaMilimetros", UnidadMalla::Milimetro, EjeVerticalMalla::Y, {0.002, 0, 0.001}}),
    [](const testing::TestParamInfo<CasoUnidad>& info) { return std::string(info.param.nombre); });

// The text is a std::string rather than a pointer because one case holds NUL bytes, which would
// end a C string early, and another is generated at run time.
struct CasoMalo {
    const char* nombre;
    std::string texto;
    const char* motivo; // a part of the message
};
void PrintTo(const CasoMalo& c, std::ostream* os) {
    *os << c.nombre;
}

class ObjMalo : public testing::TestWithParam<CasoMalo> {};

// The text is read from memory, so the message starts from the reason itself; the file name in
// front of it is checked by FicheroObjImposible.
TEST_P(ObjMalo, RechazadoConSuMotivo) {
    const auto m = modelo::LeerMallaObj(GetParam().texto, UnidadMalla::Metro, EjeVerticalMalla::Z);
    ASSERT_FALSE(m);
    // Only a fragment is compared, so the rest of the wording may change, but the line number or
    // the offending word quoted in the case must stay.
    EXPECT_NE(m.Mensaje().find(GetParam().motivo), std::string::npos) << m.Mensaje();
}

// Every face repeats the same three vertices, so the triangle count is the one thing that grows
// with n.
std::string MuchosTriangulos(int n) {
    std::string s = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    // Each face line takes 8 bytes with its line feed: for n = 2 that is 24 bytes of vertices plus
    // 16, 40 in all. Reserving them avoids regrowing a string of a million lines.
    s.reserve(s.size() + 8 * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        s += "f 1 2 3\n";
    }
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    LecturaObj, ObjMalo,
    testing::Values(
        CasoMalo{"Vacio", "", "ninguna cara"},
        CasoMalo{"SoloVertices", "v 0 0 0\nv 1 0 0\nv 0 1 0\n", "ninguna cara"},
        CasoMalo{"Binario",
                 std::string("\x7f"
                             "ELF\x02\x01\x01\0\0\0",
                             10),
                 "ninguna cara"},
        CasoMalo{"VerticeCorto", "v 0 0 0\nv 1 0\nv 0 1 0\nf 1 2 3\n", "línea 2: el vértice"},
        CasoMalo{"VerticeNoNumero", "v 0 0 0\nv 1 x 0\nv 0 1 0\nf 1 2 3\n", "línea 2: «x»"},
        CasoMalo{"VerticeComa", "v 0 0 0\nv 1,5 0 0\nv 0 1 0\nf 1 2 3\n", "línea 2: «1,5»"},
        CasoMalo{"VerticeInfinito", "v 0 0 0\nv inf 0 0\nv 0 1 0\nf 1 2 3\n", "línea 2"},
        CasoMalo{"VerticeNan", "v 0 0 0\nv 1 0 0\nv nan 1 0\nf 1 2 3\n", "línea 3"},
        CasoMalo{"CaraDeDos", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2\n", "línea 4: la cara tiene"},
        CasoMalo{"IndiceCero", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", "línea 4: «0»"},
        CasoMalo{"IndiceDeMas", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 2 4\n",
                 "línea 5: la cara nombra el vértice 4, y sólo hay 3"},
        CasoMalo{"NegativoDeMas", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -1 -2 -4\n", "línea 4: «-4»"},
        CasoMalo{"IndiceNoNumero", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 dos 3\n", "línea 4: «dos»"},
        CasoMalo{"Lejisimos", "v 0 0 0\nv 2e6 0 0\nv 0 1 0\nf 1 2 3\n", "más de 1000000 m"},
        CasoMalo{"DemasiadosTriangulos", MuchosTriangulos(modelo::kMaximoTriangulosObj + 1),
                 "más de 1000000 triángulos"}),
    [](const testing::TestParamInfo<CasoMalo>& info) { return std::string(info.param.nombre); });

// The pair of the DemasiadosTriangulos case, which has one triangle more: together they fix the
// limit as inclusive.
TEST(LecturaObj, ElLimiteDeTriangulosSeAdmite) {
    const auto m = modelo::LeerMallaObj(MuchosTriangulos(modelo::kMaximoTriangulosObj),
                                        UnidadMalla::Metro, EjeVerticalMalla::Z);
    ASSERT_TRUE(m) << m.Mensaje();
    EXPECT_EQ(m->numCaras(), modelo::kMaximoTriangulosObj);
}

// A far vertex in millimetres is near in metres: the limit is on the metres.
TEST(LecturaObj, ElLimiteDeDistanciaEnMetros) {
    // 2e6 mm are 2000 m, well inside the limit; the same text read in metres is the refused case
    // Lejisimos.
    EXPECT_TRUE(modelo::LeerMallaObj("v 0 0 0\nv 2e6 0 0\nv 0 1 0\nf 1 2 3\n",
                                     UnidadMalla::Milimetro, EjeVerticalMalla::Z));
}

// The function gets the test's folder, puts there whatever the case needs and returns the path to
// open, which may not exist or may lie outside the folder.
struct CasoFichero {
    const char* nombre;
    std::function<fs::path(const fs::path&)> preparar;
    const char* motivo;
};
void PrintTo(const CasoFichero& c, std::ostream* os) {
    *os << c.nombre;
}

class FicheroObjImposible : public testing::TestWithParam<CasoFichero> {};

TEST_P(FicheroObjImposible, RechazadoNombrandoElFichero) {
    // Declared before the path and alive until the end of the test, so what the case prepares is
    // there while AbrirMallaObj runs.
    const prueba::CarpetaPrueba carpeta;
    const fs::path ruta = GetParam().preparar(carpeta.Ruta());
    const auto m = modelo::AbrirMallaObj(ruta, UnidadMalla::Metro, EjeVerticalMalla::Z);
    ASSERT_FALSE(m);
    // rfind with position 0 can only match at the very start, so this checks a prefix: the message
    // must open with the path in quotes, a colon and a space.
    EXPECT_EQ(m.Mensaje().rfind("«" + ruta.string() + "»: ", 0), 0u) << m.Mensaje();
    EXPECT_NE(m.Mensaje().find(GetParam().motivo), std::string::npos) << m.Mensaje();
}

INSTANTIATE_TEST_SUITE_P(
    LecturaObj, FicheroObjImposible,
    testing::Values(
        CasoFichero{"NoExiste", [](const fs::path& c) { return c / "no.obj"; }, "no existe"},
        CasoFichero{"Carpeta",
                    [](const fs::path& c) {
                        fs::create_directory(c / "d.obj");
                        return c / "d.obj";
                    },
                    "es una carpeta"},
        // A FIFO with no writer would block a plain open for ever.
        CasoFichero{"Tuberia",
                    [](const fs::path& c) {
                        // EXPECT and not ASSERT: an ASSERT returns without a value, which does not
                        // compile in a lambda that returns a path.
                        EXPECT_EQ(::mkfifo((c / "t.obj").c_str(), 0600), 0);
                        return c / "t.obj";
                    },
                    "no es un fichero normal"},
        CasoFichero{"Dispositivo", [](const fs::path&) { return fs::path("/dev/zero"); },
                    "no es un fichero normal"},
        // Sparse: the size alone refuses it, nothing is read.
        CasoFichero{"DemasiadoGrande",
                    [](const fs::path& c) {
                        prueba::Escribir(c / "g.obj", kCuadrado);
                        // Growing the file past its text fills it with zeros without writing them.
                        // One byte over the limit is enough to be refused.
                        fs::resize_file(c / "g.obj", modelo::kMaximoBytesObj + 1);
                        return c / "g.obj";
                    },
                    "demasiado grande (más de 64 MiB)"},
        CasoFichero{"Malformado",
                    [](const fs::path& c) {
                        prueba::Escribir(c / "m.obj", "v 0 0 0\nf 1 2 3\n");
                        return c / "m.obj";
                    },
                    "línea 2"}),
    [](const testing::TestParamInfo<CasoFichero>& info) { return std::string(info.param.nombre); });

// The counterpart of the refusals above: an ordinary file passes the same checks on type and size,
// and its quad arrives as two triangles.
TEST(LecturaObj, AbreUnFicheroNormal) {
    const prueba::CarpetaPrueba carpeta;
    prueba::Escribir(carpeta / "c.obj", kCuadrado);
    const auto m = modelo::AbrirMallaObj(carpeta / "c.obj", UnidadMalla::Metro, EjeVerticalMalla::Z);
    ASSERT_TRUE(m) << m.Mensaje();
    EXPECT_EQ(m->numCaras(), 2);
}

} // namespace
