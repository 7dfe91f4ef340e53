// The camera model: the view matrix, rays through the window, and the distance that frames.
#include "vista/CamaraVista.h"

#include "tests/comun/AyudasPrueba.h"

#include "modelo/geometria/Angulos.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using modelo::Vector3;
using prueba::PrintTo;

struct CasoCamara {
    const char* nombre;
    double azimut;
    double elevacion;
    double distancia;
    Vector3 objetivo;
};

class ModeloCamara : public ::testing::TestWithParam<CasoCamara> {
protected:
    vista::EjesCamara Ejes() const {
        const CasoCamara& c = GetParam();
        modelo::CObservador camara;
        camara.azimut = c.azimut;
        camara.elevacion = c.elevacion;
        camara.distancia = c.distancia;
        return vista::EjesDe(camara, c.objetivo);
    }
};

Vector3 AOjo(const std::array<double, 16>& m, const Vector3& p) {
    Vector3 e{};
    for (int f = 0; f < 3; ++f) {
        e[f] = m[f] * p[0] + m[4 + f] * p[1] + m[8 + f] * p[2] + m[12 + f];
    }
    return e;
}

// The eye goes to the origin, the objetivo straight ahead at the distance, world up (or, from
// overhead, the direction away from the eye) up the screen.
TEST_P(ModeloCamara, LaVistaMiraAlObjetivo) {
    const CasoCamara& c = GetParam();
    const vista::EjesCamara e = Ejes();
    const std::array<double, 16> m = e.Vista();
    const Vector3 ojo = AOjo(m, e.ojo);
    const Vector3 objetivo = AOjo(m, c.objetivo);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(ojo[k], 0.0, 1e-9);
        EXPECT_NEAR(objetivo[k], k == 2 ? -c.distancia : 0.0, 1e-9);
    }
    const double a = modelo::GradosARadianes(c.azimut);
    const Vector3 arriba =
        c.elevacion == 90.0 ? Vector3{-std::cos(a), -std::sin(a), 0.0} : Vector3{0.0, 0.0, 1.0};
    const Vector3 enOjo =
        AOjo(m, {c.objetivo[0] + arriba[0], c.objetivo[1] + arriba[1], c.objetivo[2] + arriba[2]});
    EXPECT_NEAR(enOjo[0], 0.0, 1e-9);
    EXPECT_GT(enOjo[1], 0.0);
}

// The ray through the window's centre goes to the objetivo; through the top right corner it
// leaves at the half field of view up and its aspect's share to the right.
TEST_P(ModeloCamara, LosRayosSalenDelOjoPorLaVentana) {
    const CasoCamara& c = GetParam();
    const vista::EjesCamara e = Ejes();
    const vista::Rayo centro = vista::RayoPorPunto(e, 400.0, 250.0, 800.0, 500.0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(centro.origen[k], e.ojo[k], 1e-12);
        EXPECT_NEAR(centro.origen[k] + c.distancia * centro.direccion[k], c.objetivo[k], 1e-9);
    }
    const vista::Rayo esquina = vista::RayoPorPunto(e, 800.0, 0.0, 800.0, 500.0);
    const double t = std::tan(modelo::GradosARadianes(12.5));
    const double adelante = -modelo::ProductoEscalar(esquina.direccion, e.atras);
    EXPECT_NEAR(modelo::ProductoEscalar(esquina.direccion, e.arriba) / adelante, t, 1e-12);
    EXPECT_NEAR(modelo::ProductoEscalar(esquina.direccion, e.derecha) / adelante, 1.6 * t, 1e-12);
    EXPECT_NEAR(modelo::Modulo(esquina.direccion), 1.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Camara, ModeloCamara,
    ::testing::Values(CasoCamara{"por_defecto", -45.0, 45.0, 60.0, {0.0, 0.0, 0.0}},
                      CasoCamara{"desplazada", 30.0, 20.0, 100.0, {5.0, -3.0, 2.0}},
                      CasoCamara{"en_el_cenit", 75.0, 90.0, 40.0, {0.0, 0.0, 0.0}},
                      CasoCamara{"cenit_desplazada", 200.0, 90.0, 40.0, {-7.0, 1.0, 0.0}}),
    [](const auto& info) { return std::string(info.param.nombre); });

struct CasoEncuadre {
    const char* nombre;
    double aspecto;
};

class Encuadre : public ::testing::TestWithParam<CasoEncuadre> {};

// At that distance the sphere touches the narrower pair of the window's sides.
TEST_P(Encuadre, LaEsferaCabeJusta) {
    const double radio = 37.0;
    const double aspecto = GetParam().aspecto;
    const double d = vista::DistanciaParaEncuadrar(radio, aspecto);
    const double mitadVertical = modelo::GradosARadianes(12.5);
    const double mitadHorizontal = std::atan(aspecto * std::tan(mitadVertical));
    EXPECT_NEAR(std::asin(radio / d), std::min(mitadVertical, mitadHorizontal), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Camara, Encuadre,
                         ::testing::Values(CasoEncuadre{"ancha", 1.6},
                                           CasoEncuadre{"cuadrada", 1.0},
                                           CasoEncuadre{"alta", 0.5}),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
