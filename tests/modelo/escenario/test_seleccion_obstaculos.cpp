// Picking and outlining the obstacles: each one's triangles are the very block of the render
// arrays that draws it, a ray meets the nearest obstacle on it, and one behind the hall is not
// picked through it.
#include "modelo/escenario/SeleccionObstaculos.h"

#include "modelo/sombreado/Seleccion.h"
#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace modelo {
namespace {

// A box on the ground, `lado` wide and `alto` high, its centre at (x, y) of the hall's frame.
CObstaculo CajaEnSuelo(const char* nombre, double x, double y, double lado, double alto) {
    CObstaculo o;
    o.nombre = nombre;
    o.x = x;
    o.y = y;
    o.largo = lado;
    o.ancho = lado;
    o.alto = alto;
    return o;
}

CObstaculo Pino() {
    CObstaculo o;
    o.tipo = TipoObstaculo::Arbol;
    o.nombre = "Pino";
    o.x = 3.0;
    o.y = -6.0;
    o.diametro = 0.5;
    o.alto = 3.0;
    return o;
}

class SeleccionObstaculos : public testing::Test {
protected:
    SeleccionObstaculos() : escenario(prueba::kMomentoPrueba, prueba::kMomentoPrueba) {
        // The default hall is 20 m along x and 10 m across y; a turn of the hall turns them too.
        // A silo and a tree stand in a line beside the right slope's wall, a chimney on it.
        CNave nave = escenario.nave;
        nave.orientacion = 30.0;
        EXPECT_EQ(escenario.AplicarNave(nave), ResultadoDistribucion::Correcta);
        CObstaculo chimenea = CajaEnSuelo("Chimenea", 10.0, 2.5, 1.0, 1.5);
        chimenea.apoyo = ApoyoObstaculo::VertienteDerecha;
        EXPECT_EQ(escenario.AplicarObstaculos(
                      {CajaEnSuelo("Silo", 10.0, -6.0, 4.0, 8.0), chimenea, Pino()}),
                  ResultadoDistribucion::Correcta);
    }

    // A point of the hall's frame in the arrays' coordinates.
    Vector3 EnArrays(const Vector3& p) const {
        return Resta(escenario.escena->ColocacionDe(kCuerpoNave).Punto(p),
                     escenario.buffers.centro);
    }

    CEscenario escenario;
};

TEST_F(SeleccionObstaculos, SusTriangulosSonLosDeLosArrays) {
    const std::vector<double>& arrays = escenario.buffers.bufferVertices;
    for (int i = 0; i < 3; ++i) {
        const std::vector<double> propios = TriangulosObstaculo(escenario, i);
        ASSERT_FALSE(propios.empty()) << i;
        const auto donde =
            std::search(arrays.begin(), arrays.end(), propios.begin(), propios.end());
        EXPECT_NE(donde, arrays.end()) << "obstáculo " << i << " no está tal cual en los arrays";
    }
}

TEST_F(SeleccionObstaculos, ElRayoTocaElMasCercano) {
    const Vector3 abajo{0.0, 0.0, -1.0};
    // Straight down onto the silo's top, 8 m high.
    const Vector3 sobreSilo = EnArrays({10.5, -6.5, 100.0});
    const ObstaculoTocado silo = PrimerObstaculo(escenario, sobreSilo, abajo);
    EXPECT_EQ(silo.obstaculo, 0);
    EXPECT_NEAR(silo.distancia, 92.0, 1e-9);
    EXPECT_TRUE(
        ObstaculoDelante(silo, PrimerTriangulo(escenario.buffers, sobreSilo, abajo).distancia));
    // Beside it: the ground, nothing.
    EXPECT_EQ(PrimerObstaculo(escenario, EnArrays({10.0, -10.0, 100.0}), abajo).obstaculo, -1);
    // Along the line of the silo and the tree's trunk: from either end the nearer one.
    const Vector3 desdeElFinal = EnArrays({100.0, -6.0, 1.0});
    const Vector3 desdeElOrigen = EnArrays({-100.0, -6.0, 1.0});
    EXPECT_EQ(
        PrimerObstaculo(escenario, desdeElFinal, Resta(desdeElOrigen, desdeElFinal)).obstaculo, 0);
    EXPECT_EQ(
        PrimerObstaculo(escenario, desdeElOrigen, Resta(desdeElFinal, desdeElOrigen)).obstaculo, 2);
    // The chimney on the roof, from above.
    const ObstaculoTocado chimenea =
        PrimerObstaculo(escenario, EnArrays({10.0, 2.5, 100.0}), abajo);
    EXPECT_EQ(chimenea.obstaculo, 1);
}

TEST_F(SeleccionObstaculos, DetrasDeLaNaveNoSeElige) {
    // From the far side of the hall, low, towards the silo: the hall's wall comes first.
    const Vector3 origen = EnArrays({10.0, 40.0, 2.0});
    const Vector3 direccion = Resta(EnArrays({10.0, -6.0, 2.0}), origen);
    const ObstaculoTocado silo = PrimerObstaculo(escenario, origen, direccion);
    ASSERT_EQ(silo.obstaculo, 0);
    EXPECT_FALSE(
        ObstaculoDelante(silo, PrimerTriangulo(escenario.buffers, origen, direccion).distancia));
}

} // namespace
} // namespace modelo
