// CNave and CVertiente: defaults, and the eave height and slope length of the hall.
#include "modelo/edificio/Nave.h"

#include "modelo/edificio/Vertiente.h"
#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using prueba::PrintTo;

using modelo::CNave;
using modelo::CVertiente;

TEST(Nave, ValoresPorDefecto) {
    const CNave nave;
    EXPECT_EQ(nave.alto, 5.0);
    EXPECT_EQ(nave.ancho, 10.0);
    EXPECT_EQ(nave.largo, 20.0);
    EXPECT_EQ(nave.inclinacionTejado, 12.0);
    EXPECT_EQ(nave.orientacion, 0.0);
}

TEST(Vertiente, ValoresPorDefecto) {
    const CVertiente v;
    EXPECT_EQ(v.orientacion, 90.0);
    EXPECT_EQ(v.inclinacion, 45.0);
    EXPECT_EQ(v.anchoPanel, 1.0);
    EXPECT_EQ(v.altoPanel, 0.5);
    EXPECT_EQ(v.separacionPaneles, 0.2);
    EXPECT_EQ(v.separacionFilas, 0.75);
    EXPECT_EQ(v.inicio, 0.5);
    EXPECT_EQ(v.numPaneles, 0);
    EXPECT_EQ(v.numFilas, 0);
    // A new slope carries no panels, and its arrays agree with the count.
    EXPECT_TRUE(v.posicionX.empty());
    EXPECT_TRUE(v.posicionY.empty());
}

struct CasoMedidasNave {
    const char* nombre;
    double alto;
    double ancho;
    double inclinacionTejado;
    double alturaAlero;       // alto − tan(pitch) · ancho / 2, evaluated apart in doubles
    double longitudVertiente; // ancho / (2 · cos(pitch))
};

class MedidasNave : public testing::TestWithParam<CasoMedidasNave> {};

TEST_P(MedidasNave, AleroYVertiente) {
    const auto& c = GetParam();
    CNave nave;
    nave.alto = c.alto;
    nave.ancho = c.ancho;
    nave.inclinacionTejado = c.inclinacionTejado;
    EXPECT_NEAR(nave.AlturaAlero(), c.alturaAlero, 1e-12);
    EXPECT_NEAR(nave.LongitudVertiente(), c.longitudVertiente, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Nave, MedidasNave,
    testing::Values(
        // 5 − tan 12° · 5 = 3.9372…, 10 / (2 cos 12°) = 5.1117…
        CasoMedidasNave{"PorDefecto", 5, 10, 12, 3.9372171916498893, 5.111702974325146},
        CasoMedidasNave{"TejadoPlano", 5, 10, 0, 5, 5},
        CasoMedidasNave{"Inclinacion45", 5, 10, 45, 0, 7.071067811865475},
        CasoMedidasNave{"Inclinacion30", 7.5, 25, 30, 0.28312163512967814, 14.433756729740644},
        // Eaves below the ground: the record accepts it.
        CasoMedidasNave{"AleroNegativo", 5, 10, 60, -3.6602540378443837, 10}),
    [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
