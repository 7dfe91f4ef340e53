// The scene as OBJ: read back as a mesh it gives the scene's own triangles, placed in the world,
// to the file's six decimals; every group has its material in the .mtl; no locale changes it.
#include "modelo/ficheros/EscenaObj.h"

#include "modelo/ficheros/LecturaObj.h"
#include "modelo/geometria/Colocacion.h"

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

// Every triangle of the scene in the world, in the order the export writes the bodies.
std::vector<Triangulo> TriangulosEscena(const modelo::CEscena& escena) {
    std::vector<Triangulo> t;
    const modelo::CMalla& nave = escena.mallas[escena.mallaCuerpo[modelo::kCuerpoNave]];
    const modelo::CColocacion cn = escena.ColocacionDe(modelo::kCuerpoNave);
    // The walls first, then the roof, as the materials group them.
    for (const bool tejado : {false, true}) {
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
    return t;
}

class EscenaObj : public testing::Test {
protected:
    EscenaObj() {
        modelo::CNave nave;
        nave.orientacion = 23.0;
        nave.largo = 31.3;
        modelo::CVertiente derecha;
        derecha.inclinacion = 17.0;
        derecha.orientacion = 80.0;
        modelo::CVertiente izquierda = derecha;
        izquierda.inclinacion = 5.0;
        escenario =
            std::make_unique<modelo::CEscenario>(prueba::EscenarioCon(nave, derecha, izquierda));
    }

    std::unique_ptr<modelo::CEscenario> escenario;
};

TEST_F(EscenaObj, IdaYVueltaLosMismosTriangulos) {
    const std::vector<Triangulo> esperados = TriangulosEscena(*escenario->escena);
    ASSERT_GT(esperados.size(), 100u);
    const modelo::Resultado<modelo::CMalla> leida =
        modelo::LeerMallaObj(modelo::TextoEscenaObj(*escenario, "e.mtl"), modelo::UnidadObj::Metros,
                             modelo::EjesObj::ZArriba);
    ASSERT_TRUE(leida) << leida.Mensaje();
    ASSERT_EQ(static_cast<std::size_t>(leida->numCaras()), esperados.size());
    double peor = 0.0;
    for (std::size_t f = 0; f < esperados.size(); ++f) {
        for (int k = 0; k < 3; ++k) {
            const modelo::Vector3& p = leida->vertices[leida->caras[f][k]];
            for (int c = 0; c < 3; ++c) {
                peor = std::max(peor, std::fabs(p[c] - esperados[f][k][c]));
            }
        }
    }
    EXPECT_LE(peor, kPrecisionFichero);
}

// What a modelling tool gives back in centimetres and y up is the same scene.
TEST_F(EscenaObj, UnidadesYEjesDeOtraHerramienta) {
    const std::string obj = modelo::TextoEscenaObj(*escenario, "e.mtl");
    std::istringstream lineas(obj);
    std::ostringstream otra;
    otra.precision(17);
    for (std::string linea; std::getline(lineas, linea);) {
        double x, y, z;
        if (std::sscanf(linea.c_str(), "v %lf %lf %lf", &x, &y, &z) == 3) {
            // z up to y up is (x, y, z) → (x, z, −y); and metres to centimetres.
            otra << "v " << 100 * x << ' ' << 100 * z << ' ' << -100 * y << '\n';
        } else {
            otra << linea << '\n';
        }
    }
    const auto metros =
        modelo::LeerMallaObj(obj, modelo::UnidadObj::Metros, modelo::EjesObj::ZArriba);
    const auto cm =
        modelo::LeerMallaObj(otra.str(), modelo::UnidadObj::Centimetros, modelo::EjesObj::YArriba);
    ASSERT_TRUE(metros);
    ASSERT_TRUE(cm) << cm.Mensaje();
    ASSERT_EQ(metros->numVertices(), cm->numVertices());
    for (int i = 0; i < metros->numVertices(); ++i) {
        for (int c = 0; c < 3; ++c) {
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
        if (linea.rfind("g ", 0) == 0) {
            grupos.insert(linea.substr(2));
        } else if (linea.rfind("usemtl ", 0) == 0) {
            usados.insert(linea.substr(7));
        }
    }
    EXPECT_EQ(grupos, (std::set<std::string>{"nave", "paneles_derecha", "paneles_izquierda"}));
    EXPECT_EQ(usados,
              (std::set<std::string>{"pared", "tejado", "paneles_derecha", "paneles_izquierda"}));
    for (const std::string& m : usados) {
        EXPECT_NE(mtl.find("newmtl " + m + "\n"), std::string::npos) << m;
    }
}

TEST_F(EscenaObj, NoDependeDeLaConfiguracionRegional) {
    const std::string obj = modelo::TextoEscenaObj(*escenario, "e.mtl");
    const std::string mtl = modelo::TextoMaterialesObj(*escenario);
    const prueba::ConfiguracionRegional coma;
    if (!coma.activa()) {
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    EXPECT_EQ(modelo::TextoEscenaObj(*escenario, "e.mtl"), obj);
    EXPECT_EQ(modelo::TextoMaterialesObj(*escenario), mtl);
    EXPECT_TRUE(modelo::LeerMallaObj(obj, modelo::UnidadObj::Metros, modelo::EjesObj::ZArriba));
}

TEST(RutaMateriales, ElMismoNombreConMtl) {
    EXPECT_EQ(modelo::RutaMateriales("/a/b/escena.obj"), "/a/b/escena.mtl");
    EXPECT_EQ(modelo::RutaMateriales("/a/b.c/escena"), "/a/b.c/escena.mtl");
}

} // namespace
