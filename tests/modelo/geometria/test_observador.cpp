// CObservador: position on the sphere from azimuth, elevation and distance; whole-value copy.
#include "modelo/geometria/Observador.h"

#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

using prueba::PrintTo;

using modelo::CObservador;
using modelo::Vector3;

struct CasoPosicion {
    const char* nombre;
    double azimut;
    double elevacion;
    double distancia;
    Vector3 esperada; // cos az · d · cos el, sin az · d · cos el, sin el · d, worked by hand
};

class Posicion : public testing::TestWithParam<CasoPosicion> {};

TEST_P(Posicion, SobreLaEsfera) {
    const auto& c = GetParam();
    CObservador o;
    o.azimut = c.azimut;
    o.elevacion = c.elevacion;
    o.distancia = c.distancia;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(o.Posicion()[i], c.esperada[i], 1e-12) << "componente " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Observador, Posicion,
    testing::Values(CasoPosicion{"Azimut0", 0, 0, 10, {10, 0, 0}},
                    CasoPosicion{"Azimut90", 90, 0, 10, {0, 10, 0}},
                    CasoPosicion{"Azimut180", 180, 0, 4, {-4, 0, 0}},
                    CasoPosicion{"CenitCualquierAzimut", 37, 90, 7, {0, 0, 7}},
                    // 30 · cos 45° · cos 45° = 15, 30 · sin 45° = 21.2132…
                    CasoPosicion{"CamaraInicial", -45, 45, 30, {15, -15, 21.213203435596423}},
                    // Below the ground: accepted, not clamped.
                    CasoPosicion{"ElevacionNegativa",
                                 30,
                                 -20,
                                 2,
                                 {1.6275953626987476, 0.9396926207859083, -0.6840402866513374}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Observador, Azimut90DejaUnRestoEnX) {
    CObservador o;
    o.azimut = 90;
    o.distancia = 10;
    // cos(π/2) in doubles is about 6.1e-17: the position is on +y, but not bit-exactly.
    EXPECT_NE(o.Posicion()[0], 0.0);
    EXPECT_LT(std::abs(o.Posicion()[0]), 1e-15);
}

TEST(Observador, LaCopiaEsIgualYLaPosicionSigueALosAngulos) {
    CObservador o;
    o.azimut = -45;
    o.elevacion = 45;
    o.distancia = 30;

    CObservador copia(o);
    EXPECT_EQ(copia, o);
    EXPECT_EQ(copia.Posicion(), o.Posicion());
    // Derived, never stale: a change of angle moves the position at once.
    copia.elevacion = 90;
    EXPECT_NE(copia, o);
    EXPECT_NEAR(copia.Posicion()[2], 30.0, 1e-12);
}

} // namespace
