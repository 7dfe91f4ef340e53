// The scene as OBJ: read back as a mesh it gives the scene's own triangles, placed in the world,
// to the file's six decimals; every group has its material in the .mtl; no locale changes it.
#include "modelo/ficheros/EscenaObj.h"

#include "modelo/entorno/GeometriaObstaculo.h"
#include "modelo/entorno/LectorMallas.h"
#include "modelo/ficheros/LecturaObj.h"
#include "modelo/geometria/Colocacion.h"

#include "tests/comun/CarpetaPrueba.h"
#include "tests/comun/ConfiguracionRegional.h"
#include "tests/comun/EscenariosPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Triangulo = std::array<modelo::Vector3, 3>;

// Half a unit of the sixth decimal, and the rounding of the sum.
constexpr double kPrecisionFichero = 5.1e-7;

// Every triangle of the scene in the world, in the order the export writes the bodies: the hall,
// both slopes' panels, the obstacles.
std::vector<Triangulo> TriangulosEscena(const modelo::CEscenario& escenario) {
    // PeorDiferencia pairs triangles by position, so the order here must follow the export's
    // exactly. A change in the order in which the export writes bodies or faces has to be repeated
    // in this function.
    const modelo::CEscena& escena = *escenario.escena;
    std::vector<Triangulo> t;
    const modelo::CMalla& nave = escena.mallas[escena.mallaCuerpo[modelo::kCuerpoNave]];
    // Also used for the obstacles at the end: their meshes come in the hall's coordinates, even
    // that of an obstacle standing on a slope.
    const modelo::CColocacion cn = escena.ColocacionDe(modelo::kCuerpoNave);
    // The walls first, then the roof, as the materials group them.
    for (const bool tejado : {false, true}) {
        // The faces are walked twice, keeping those that are not roof coloured in the first pass
        // and the roof's in the second. Within each pass they keep the mesh's own order.
        for (int f = 0; f < nave.numCaras(); ++f) {
            if ((nave.colorCara[f] == modelo::kColorTejado) == tejado) {
                const auto [a, b, c] = nave.caras[f];
                t.push_back({cn.Punto(nave.vertices[a]), cn.Punto(nave.vertices[b]),
                             cn.Punto(nave.vertices[c])});
            }
        }
    }
    for (const int cuerpo : {modelo::kCuerpoVertienteDerecha, modelo::kCuerpoVertienteIzquierda}) {
        const modelo::CMalla& m = escena.mallas[escena.mallaCuerpo[cuerpo]];
        const modelo::CColocacion c = escena.ColocacionDe(cuerpo);
        for (const auto& [a, b, d] : m.caras) {
            t.push_back({c.Punto(m.vertices[a]), c.Punto(m.vertices[b]), c.Punto(m.vertices[d])});
        }
    }
    for (const modelo::CObstaculo& o : escenario.obstaculos) {
        const modelo::CMalla m = modelo::MallaObstaculo(o, escenario.nave);
        for (const auto& [a, b, d] : m.caras) {
            t.push_back(
                {cn.Punto(m.vertices[a]), cn.Punto(m.vertices[b]), cn.Punto(m.vertices[d])});
        }
    }
    return t;
}

class EscenaObj : public testing::Test {
protected:
    // Hall, slopes and chimney are all turned or tilted by angles that differ, so a body placed
    // with another's rotation ends up with other coordinates.
    EscenaObj() {
        modelo::CNave nave;
        nave.orientacion = 23.0;
        nave.largo = 31.3;
        modelo::CVertiente derecha;
        derecha.inclinacion = 17.0;
        derecha.orientacion = 80.0;
        // Copied before its tilt changes, so the left slope shares the 80° row orientation and
        // differs only in its 5° tilt.
        modelo::CVertiente izquierda = derecha;
        izquierda.inclinacion = 5.0;
        escenario =
            std::make_unique<modelo::CEscenario>(prueba::EscenarioCon(nave, derecha, izquierda));
        // A chimney on the right slope and a tree beside the hall.
        modelo::CObstaculo chimenea;
        chimenea.nombre = "Chimenea";
        chimenea.apoyo = modelo::ApoyoObstaculo::VertienteDerecha;
        chimenea.x = 7.3;
        chimenea.y = 2.1;
        chimenea.rotacion = 10.0;
        chimenea.alto = 2.5;
        modelo::CObstaculo arbol;
        arbol.nombre = "Encina";
        arbol.tipo = modelo::TipoObstaculo::Arbol;
        arbol.x = -6.0;
        arbol.y = 4.0;
        arbol.alto = 2.0;
        arbol.diametro = 0.4;
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_EQ(escenario->AplicarObstaculos({chimenea, arbol}),
                  modelo::ResultadoDistribucion::Correcta);
    }

    // The triangles of `malla` as the file lists them.
    static std::vector<Triangulo> Triangulos(const modelo::CMalla& malla) {
        std::vector<Triangulo> t;
        for (const auto& [a, b, c] : malla.caras) {
            t.push_back({malla.vertices[a], malla.vertices[b], malla.vertices[c]});
        }
        return t;
    }

    // Gives the largest difference in any single coordinate, comparing triangle by triangle and
    // corner by corner. Different sizes are reported as a failure, and the loop then stops at the
    // shorter list so as not to read past its end. Two empty lists would give 0, which is why the
    // callers need real triangles.
    static double PeorDiferencia(const std::vector<Triangulo>& a, const std::vector<Triangulo>& b) {
        EXPECT_EQ(a.size(), b.size());
        double peor = 0.0;
        for (std::size_t f = 0; f < std::min(a.size(), b.size()); ++f) {
            for (int k = 0; k < 3; ++k) {
                for (int c = 0; c < 3; ++c) {
                    peor = std::max(peor, std::fabs(a[f][k][c] - b[f][k][c]));
                }
            }
        }
        return peor;
    }

    std::unique_ptr<modelo::CEscenario> escenario;
};

TEST_F(EscenaObj, IdaYVueltaLosMismosTriangulos) {
    const std::vector<Triangulo> esperados = TriangulosEscena(*escenario);
    // Keeps the comparison from passing on a nearly empty scene; panels make up most of this
    // count, at two triangles each.
    ASSERT_GT(esperados.size(), 100u);
    const modelo::Resultado<modelo::CMalla> leida =
        modelo::LeerMallaObj(modelo::TextoEscenaObj(*escenario, "e.mtl"),
                             modelo::UnidadMalla::Metro, modelo::EjeVerticalMalla::Z);
    ASSERT_TRUE(leida) << leida.Mensaje();
    EXPECT_LE(PeorDiferencia(Triangulos(*leida), esperados), kPrecisionFichero);
}

// The file exported, read back as a mesh obstacle through the installed reader and standing at
// the origin of a hall turned 0°: the obstacle's triangles are the scene's.
TEST_F(EscenaObj, IdaYVueltaComoObstaculo) {
    // MallaObstaculo answers in the hall's coordinates while TriangulosEscena answers in the
    // world's. Turning the hall to 0° makes the two agree, so the lists can be compared directly.
    modelo::CNave recta = escenario->nave;
    recta.orientacion = 0.0;
    ASSERT_EQ(escenario->AplicarNave(recta), modelo::ResultadoDistribucion::Correcta);
    const prueba::CarpetaPrueba carpeta;
    ASSERT_EQ(modelo::EscribirEscenaObj(*escenario, carpeta / "nave.obj"), "");
    // The installed reader is shared by the whole program. It is kept here and put back before the
    // first ASSERT on the result, so a failure cannot leave the OBJ reader installed for other
    // tests.
    const modelo::LectorMalla antes = modelo::LectorMallaInstalado();
    modelo::InstalarLectorObj();
    modelo::CObstaculo importada;
    importada.tipo = modelo::TipoObstaculo::Malla;
    // A bare name: the folder it is looked for in is the second argument of
    // CargarMallasObstaculos.
    importada.fichero = "nave.obj";
    std::vector<modelo::CObstaculo> obstaculos{importada};
    const std::vector<modelo::MallaNoCargada> fallos =
        modelo::CargarMallasObstaculos(obstaculos, carpeta.Ruta().string());
    modelo::InstalarLectorMalla(antes);
    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(fallos.empty()) << fallos.front().motivo;
    ASSERT_TRUE(obstaculos[0].malla);
    EXPECT_LE(PeorDiferencia(Triangulos(modelo::MallaObstaculo(obstaculos[0], recta)),
                             TriangulosEscena(*escenario)),
              kPrecisionFichero);
}

// What a modelling tool gives back in centimetres and y up is the same scene.
TEST_F(EscenaObj, UnidadesYEjesDeOtraHerramienta) {
    const std::string obj = modelo::TextoEscenaObj(*escenario, "e.mtl");
    std::istringstream lineas(obj);
    std::ostringstream otra;
    // Seventeen significant digits bring a double back exactly; the stream's default of six would
    // lose more than the 1e-9 allowed below.
    otra.precision(17);
    for (std::string linea; std::getline(lineas, linea);) {
        double x, y, z;
        // Only vertex lines give three numbers; groups, materials and faces are copied as they
        // are. A vertex "v 1 2 3" becomes "v 100 300 -200", and reading it as centimetres with y
        // up must return (1, 2, 3).
        if (std::sscanf(linea.c_str(), "v %lf %lf %lf", &x, &y, &z) == 3) {
            // z up to y up is (x, y, z) → (x, z, −y); and metres to centimetres.
            otra << "v " << 100 * x << ' ' << 100 * z << ' ' << -100 * y << '\n';
        } else {
            otra << linea << '\n';
        }
    }
    const auto metros =
        modelo::LeerMallaObj(obj, modelo::UnidadMalla::Metro, modelo::EjeVerticalMalla::Z);
    const auto cm = modelo::LeerMallaObj(otra.str(), modelo::UnidadMalla::Centimetro,
                                         modelo::EjeVerticalMalla::Y);
    ASSERT_TRUE(metros);
    ASSERT_TRUE(cm) << cm.Mensaje();
    // Needed before the loop, which uses one mesh's count to index both.
    ASSERT_EQ(metros->numVertices(), cm->numVertices());
    for (int i = 0; i < metros->numVertices(); ++i) {
        for (int c = 0; c < 3; ++c) {
            // Not exact equality: multiplying by 100 and converting back to metres may change the
            // last bits.
            EXPECT_NEAR(cm->vertices[i][c], metros->vertices[i][c], 1e-9) << i;
        }
    }
}

TEST_F(EscenaObj, GruposConSusMateriales) {
    const std::string obj = modelo::TextoEscenaObj(*escenario, "escena.mtl");
    const std::string mtl = modelo::TextoMaterialesObj(*escenario);
    EXPECT_NE(obj.find("mtllib escena.mtl\n"), std::string::npos);
    std::set<std::string> grupos;
    std::set<std::string> usados;
    std::istringstream lineas(obj);
    for (std::string linea; std::getline(lineas, linea);) {
        // rfind with position 0 can match only at the start, so this is a prefix test; substr(2)
        // then drops "g " and leaves the name.
        if (linea.rfind("g ", 0) == 0) {
            grupos.insert(linea.substr(2));
        } else if (linea.rfind("usemtl ", 0) == 0) {
            usados.insert(linea.substr(7));
        }
    }
    // Four groups but five materials below, because the hall's single group uses one for its walls
    // and another for its roof. Sets are compared, so repeats and order do not matter here.
    EXPECT_EQ(grupos, (std::set<std::string>{"nave", "paneles_derecha", "paneles_izquierda",
                                             "obstaculos"}));
    EXPECT_EQ(usados, (std::set<std::string>{"pared", "tejado", "paneles_derecha",
                                             "paneles_izquierda", "obstaculos"}));
    for (const std::string& m : usados) {
        // The line feed is part of the search, so a longer name that merely begins with this one
        // does not count.
        EXPECT_NE(mtl.find("newmtl " + m + "\n"), std::string::npos) << m;
    }
}

TEST_F(EscenaObj, NoDependeDeLaConfiguracionRegional) {
    // Both reference texts are made before the locale changes; made afterwards, they would carry
    // the same error as the texts they are compared with.
    const std::string obj = modelo::TextoEscenaObj(*escenario, "e.mtl");
    const std::string mtl = modelo::TextoMaterialesObj(*escenario);
    const prueba::ConfiguracionRegional coma;
    if (!coma.activa()) {
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    EXPECT_EQ(modelo::TextoEscenaObj(*escenario, "e.mtl"), obj);
    EXPECT_EQ(modelo::TextoMaterialesObj(*escenario), mtl);
    // Reading is tried while the comma locale is in force too: a parser that followed it would
    // stop at the point of each number.
    EXPECT_TRUE(modelo::LeerMallaObj(obj, modelo::UnidadMalla::Metro, modelo::EjeVerticalMalla::Z));
}

TEST(RutaMateriales, ElMismoNombreConMtl) {
    EXPECT_EQ(modelo::RutaMateriales("/a/b/escena.obj"), "/a/b/escena.mtl");
    // The dot in the folder "b.c" is not an extension: the name has none, so ".mtl" is appended.
    EXPECT_EQ(modelo::RutaMateriales("/a/b.c/escena"), "/a/b.c/escena.mtl");
}

} // namespace
