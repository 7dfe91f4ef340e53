// Vector helpers: distance, length, line-plane intersection and unit direction.
#include "modelo/geometria/Vectores.h"

#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using prueba::PrintTo;

using modelo::Plano;
using modelo::Vector3;

// Absolute, not relative: the expected values are small, so rounding stays well below it.
constexpr double kTol = 1e-12;

// Non-fatal per component, so a failure shows every coordinate that is off.
void EsperarCerca(const Vector3& obtenido, const Vector3& esperado) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(obtenido[i], esperado[i], kTol) << "componente " << i;
    }
}

struct CasoMedida {
    const char* nombre;
    Vector3 p;
    Vector3 q;
    double distancia; // between p and q; also the length of q - p
};

class Medidas : public testing::TestWithParam<CasoMedida> {};

// Measures both ways round, since a distance must not depend on the order of its points, and then
// as the length of the difference, which ties Distancia and Modulo to the same number.
TEST_P(Medidas, DistanciaYModulo) {
    const auto& c = GetParam();
    EXPECT_NEAR(modelo::Distancia(c.p, c.q), c.distancia, kTol);
    EXPECT_NEAR(modelo::Distancia(c.q, c.p), c.distancia, kTol);
    const Vector3 diferencia{c.q[0] - c.p[0], c.q[1] - c.p[1], c.q[2] - c.p[2]};
    EXPECT_NEAR(modelo::Modulo(diferencia), c.distancia, kTol);
}

INSTANTIATE_TEST_SUITE_P(
    Vectores, Medidas,
    testing::Values(CasoMedida{"PuntoConsigoMismo", {1.5, -2, 7}, {1.5, -2, 7}, 0.0},
                    CasoMedida{"TresCuatroCinco", {0, 0, 0}, {3, 4, 0}, 5.0},
                    CasoMedida{"SoloZ", {2, 2, -1}, {2, 2, 5}, 6.0},
                    // 2² + 3² + 6² = 49: every component takes part
                    CasoMedida{"LasTresComponentes", {1, 1, 1}, {3, -2, 7}, 7.0}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The plane is (a, b, c, d) with ax + by + cz + d = 0, so {0, 0, 1, -2} is z = 2.
struct CasoInterseccion {
    const char* nombre;
    Plano plano;
    Vector3 punto;
    Vector3 direccion;
    bool corta;
    Vector3 esperado; // ignored when the line does not cut the plane
};

class Interseccion : public testing::TestWithParam<CasoInterseccion> {};

// The result starts from a sentinel that no case expects, so a write made before the parallel
// check would show up even when the function returns false.
TEST_P(Interseccion, PuntoDeCorte) {
    const auto& c = GetParam();
    const Vector3 centinela{-7, -7, -7};
    Vector3 resultado = centinela;
    EXPECT_EQ(modelo::InterseccionRectaPlano(c.plano, c.punto, c.direccion, resultado), c.corta);
    if (c.corta) {
        EsperarCerca(resultado, c.esperado);
    } else {
        EXPECT_EQ(resultado, centinela) << "a parallel line must leave the result untouched";
    }
}

// The cut lies at t = -(n·p + d) / (n·v). For DireccionLargaYContraria that is -(10 - 2) / -4 = 2,
// and z = 10 - 4·2 = 2. When n·v is 0 there is no single cut, which covers a line lying inside the
// plane and a null direction as well as a line beside it.
INSTANTIATE_TEST_SUITE_P(
    Vectores, Interseccion,
    testing::Values(
        CasoInterseccion{"PlanoZ2", {0, 0, 1, -2}, {5, 6, 0}, {0, 0, 1}, true, {5, 6, 2}},
        // The direction's length does not matter, nor its sense.
        CasoInterseccion{
            "DireccionLargaYContraria", {0, 0, 1, -2}, {5, 6, 10}, {0, 0, -4}, true, {5, 6, 2}},
        // x + y + z = 3 along (1, 1, 1) from the origin: t = 1.
        CasoInterseccion{"PlanoOblicuo", {1, 1, 1, -3}, {0, 0, 0}, {1, 1, 1}, true, {1, 1, 1}},
        // 2x = 4 hit by a slanted line from (0, 0, 0) along (1, 2, 3).
        CasoInterseccion{"NormalNoUnitaria", {2, 0, 0, -4}, {0, 0, 0}, {1, 2, 3}, true, {2, 4, 6}},
        CasoInterseccion{"Paralela", {0, 0, 1, -2}, {5, 6, 0}, {1, 1, 0}, false, {}},
        CasoInterseccion{"ParalelaDentroDelPlano", {0, 0, 1, -2}, {0, 0, 2}, {0, 3, 0}, false, {}},
        CasoInterseccion{"DireccionNula", {0, 0, 1, 0}, {1, 2, 3}, {0, 0, 0}, false, {}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Here esperado counts in both outcomes, unlike in the intersection cases, because the result is
// written even when the points coincide.
struct CasoUnitario {
    const char* nombre;
    Vector3 inicio;
    Vector3 fin;
    bool distintos;
    Vector3 esperado;
};

class Unitario : public testing::TestWithParam<CasoUnitario> {};

TEST_P(Unitario, DireccionDeInicioAFin) {
    const auto& c = GetParam();
    // Starts at a value no case expects, so the equal-points case proves that zeros are written
    // and not merely left over.
    Vector3 resultado{9, 9, 9};
    EXPECT_EQ(modelo::VectorUnitario(c.inicio, c.fin, resultado), c.distintos);
    EsperarCerca(resultado, c.esperado);
    // Equal points leave a vector of length 0, so unit length is required only when a direction
    // exists.
    if (c.distintos) {
        EXPECT_NEAR(modelo::Modulo(resultado), 1.0, kTol);
    }
}

// TresCuatroCinco runs from (1,0,2) to (-2,4,2): the difference (-3,4,0) has length 5 and gives
// (-0.6,0.8,0). Its signs fix the sense as end minus start.
INSTANTIATE_TEST_SUITE_P(
    Vectores, Unitario,
    testing::Values(CasoUnitario{"Vertical", {1, 1, 1}, {1, 1, 3}, true, {0, 0, 1}},
                    CasoUnitario{"TresCuatroCinco", {1, 0, 2}, {-2, 4, 2}, true, {-0.6, 0.8, 0}},
                    // The zero difference is left in the result.
                    CasoUnitario{"PuntosIguales", {4, 5, 6}, {4, 5, 6}, false, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
