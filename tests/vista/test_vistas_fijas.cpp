// The orthographic camera and the views of "Ver > Vista": parallel rays, the slab of depth, the
// wheel and the pan, where each fixed view looks from, and the scale bar.
#include "vista/CamaraVista.h"

#include "tests/comun/AyudasPrueba.h"

#include "modelo/edificio/Orientaciones.h"
#include "modelo/geometria/Angulos.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using modelo::Vector3;
using prueba::PrintTo;

constexpr double kAncho = 400.0;
constexpr double kAlto = 250.0;

modelo::CObservador Camara(double azimut, double elevacion, double distancia) {
    modelo::CObservador c;
    c.azimut = azimut;
    c.elevacion = elevacion;
    c.distancia = distancia;
    return c;
}

// Where a point lands in the window of an orthographic frame: x right, y down.
std::array<double, 2> EnVentana(const vista::EjesCamara& e, const Vector3& p) {
    const Vector3 r = modelo::Resta(p, e.ojo);
    const double h = e.MedioAlto();
    const double u = modelo::ProductoEscalar(r, e.derecha) / (h * kAncho / kAlto);
    const double v = modelo::ProductoEscalar(r, e.arriba) / h;
    return {(u + 1.0) * kAncho / 2.0, (1.0 - v) * kAlto / 2.0};
}

void CercaDe(const Vector3& a, const Vector3& b, double tolerancia) {
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(a[k], b[k], tolerancia) << k;
    }
}

TEST(Ortografica, RayosParalelosQueCaenDondeLaVentanaLosPone) {
    const vista::EjesCamara e =
        vista::EjesDe(Camara(30.0, 50.0, 40.0), Vector3{1.0, -2.0, 0.5}, true);
    const struct {
        double x, y;
    } puntos[] = {{kAncho / 2, kAlto / 2}, {0.0, 0.0}, {kAncho, kAlto}, {37.0, 201.0}};
    for (const auto& p : puntos) {
        const vista::Rayo rayo = vista::RayoPorPunto(e, p.x, p.y, kAncho, kAlto);
        CercaDe(rayo.direccion, modelo::Escalar(e.atras, -1.0), 1e-12);
        // Where the ray crosses the objetivo's plane, the window puts it back at (x, y).
        const double t = -modelo::ProductoEscalar(modelo::Resta(e.objetivo, rayo.origen), e.atras);
        const auto w = EnVentana(e, modelo::SumaEscalada(rayo.origen, rayo.direccion, t));
        EXPECT_NEAR(w[0], p.x, 1e-6);
        EXPECT_NEAR(w[1], p.y, 1e-6);
        // It starts far behind the eye, so that it meets what stands nearer than the eye too.
        EXPECT_GT(t, vista::kRetrocesoOrtografico);
    }
    // The top edge lies half the frame's height above the objetivo.
    const vista::Rayo arriba = vista::RayoPorPunto(e, kAncho / 2, 0.0, kAncho, kAlto);
    const Vector3 enPlano =
        modelo::SumaEscalada(arriba.origen, arriba.direccion, vista::kRetrocesoOrtografico + 40.0);
    CercaDe(enPlano, modelo::SumaEscalada(e.objetivo, e.arriba, e.MedioAlto()), 1e-6);
    EXPECT_NEAR(e.MedioAlto(), 40.0 * std::tan(modelo::GradosARadianes(12.5)), 1e-12);
}

TEST(Ortografica, LaProfundidadAbarcaLaCajaAunDetrasDelOjo) {
    // The eye 2 m from the objetivo, inside a box 20 m across.
    const vista::EjesCamara e = vista::EjesDe(Camara(-45.0, 30.0, 2.0), Vector3{}, true);
    const vista::Caja caja{{-10.0, -10.0, -3.0}, {10.0, 10.0, 5.0}};
    const vista::PlanosProfundidad p = vista::PlanosOrtograficos(e, caja, -3.0, 50.0);
    EXPECT_LT(p.cerca, 0.0);
    for (int esquina = 0; esquina < 8; ++esquina) {
        const Vector3 q{(esquina & 1) ? 10.0 : -10.0, (esquina & 2) ? 10.0 : -10.0,
                        (esquina & 4) ? 5.0 : -3.0};
        const double z = -modelo::ProductoEscalar(modelo::Resta(q, e.ojo), e.atras);
        EXPECT_GT(z, p.cerca);
        EXPECT_LT(z, p.lejos);
    }
    for (const double x : {-50.0, 50.0}) {
        for (const double y : {-50.0, 50.0}) {
            const double z =
                -modelo::ProductoEscalar(modelo::Resta(Vector3{x, y, -3.0}, e.ojo), e.atras);
            EXPECT_GT(z, p.cerca);
            EXPECT_LT(z, p.lejos);
        }
    }
}

struct CasoRueda {
    const char* nombre;
    double razon;
    double x, y; // the cursor
};

class RuedaOrtografica : public testing::TestWithParam<CasoRueda> {};

// The step of the perspective keeps the point under the cursor also without perspective.
TEST_P(RuedaOrtografica, ElPuntoBajoElCursorSeQueda) {
    const CasoRueda& c = GetParam();
    modelo::CObservador camara = Camara(20.0, 90.0, 60.0);
    Vector3 objetivo{1.0, 2.0, 0.0};
    const vista::EjesCamara antes = vista::EjesDe(camara, objetivo, true);
    const vista::Rayo rayo = vista::RayoPorPunto(antes, c.x, c.y, kAncho, kAlto);
    // The ground 3 m below the objetivo.
    const double t = (-3.0 - rayo.origen[2]) / rayo.direccion[2];
    const Vector3 punto = modelo::SumaEscalada(rayo.origen, rayo.direccion, t);
    const double aplicada =
        vista::AcercarHacia(camara, objetivo, punto, c.razon, 0.1, 1000.0, true);
    EXPECT_DOUBLE_EQ(aplicada, c.razon);
    EXPECT_NEAR(camara.distancia, 60.0 * c.razon, 1e-9);
    const auto w = EnVentana(vista::EjesDe(camara, objetivo, true), punto);
    EXPECT_NEAR(w[0], c.x, 1e-6);
    EXPECT_NEAR(w[1], c.y, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Planta, RuedaOrtografica,
                         testing::Values(CasoRueda{"AcercaEnElCentro", 0.9, 200.0, 125.0},
                                         CasoRueda{"AcercaEnUnaEsquina", 0.9, 10.0, 240.0},
                                         CasoRueda{"AlejaFueraDelCentro", 1.25, 300.0, 40.0}),
                         [](const testing::TestParamInfo<CasoRueda>& i) {
                             return std::string(i.param.nombre);
                         });

TEST(RuedaOrtografica, SeDetieneEnLaDistanciaMinimaDeLaCamara) {
    modelo::CObservador camara = Camara(0.0, 0.0, 10.0);
    Vector3 objetivo{};
    // The point 100 m ahead: without perspective only the camera's distance counts.
    const double k =
        vista::AcercarHacia(camara, objetivo, Vector3{-100.0, 0.0, 0.0}, 0.5, 8.0, 1000.0, true);
    EXPECT_DOUBLE_EQ(k, 0.8);
    EXPECT_DOUBLE_EQ(camara.distancia, 8.0);
}

// Looking level at a façade, a drag up moves the picture up: the objetivo goes down.
TEST(DesplazarOrtografica, LaFachadaSigueAlRatonEnSuPlano) {
    const vista::EjesCamara e = vista::EjesDe(Camara(-90.0, 0.0, 30.0), Vector3{}, true);
    const Vector3 punto{0.0, 0.0, 2.0}; // on the objetivo's plane
    const auto antes = EnVentana(e, punto);
    const Vector3 nuevo = vista::DesplazarEnPantalla(e, 25.0, -40.0, kAlto);
    vista::EjesCamara despues = vista::EjesDe(Camara(-90.0, 0.0, 30.0), nuevo, true);
    const auto ahora = EnVentana(despues, punto);
    EXPECT_NEAR(ahora[0], antes[0] + 25.0, 1e-9);
    EXPECT_NEAR(ahora[1], antes[1] - 40.0, 1e-9);
}

struct CasoVista {
    const char* nombre;
    vista::VistaFija vista;
    double orientacionNave;
    Vector3 haciaElOjo; // atras: from the hall towards the camera
};

class VistasFijas : public testing::TestWithParam<CasoVista> {};

TEST_P(VistasFijas, MiranDesdeDondeDicen) {
    const CasoVista& c = GetParam();
    modelo::CNave nave;
    nave.orientacion = c.orientacionNave;
    const vista::AngulosVista a = vista::AngulosDeVista(c.vista, nave, 40.0, 35.0);
    EXPECT_EQ(a.ortografica, c.vista != vista::VistaFija::Perspectiva);
    const vista::EjesCamara e =
        vista::EjesDe(Camara(a.azimut, a.elevacion, 10.0), Vector3{}, a.ortografica);
    CercaDe(e.atras, c.haciaElOjo, 1e-12);
}

const double k = std::sqrt(0.5);

INSTANTIATE_TEST_SUITE_P(
    Vistas, VistasFijas,
    testing::Values(
        // The right side of a hall at 0° faces east (−y); at 90°, south (+x).
        CasoVista{"FachadaDerecha", vista::VistaFija::FachadaDerecha, 0.0, {0.0, -1.0, 0.0}},
        CasoVista{"FachadaDerechaGirada", vista::VistaFija::FachadaDerecha, 90.0, {1.0, 0.0, 0.0}},
        CasoVista{"FachadaIzquierda", vista::VistaFija::FachadaIzquierda, 0.0, {0.0, 1.0, 0.0}},
        CasoVista{"HastialInicial", vista::VistaFija::HastialInicial, 0.0, {-1.0, 0.0, 0.0}},
        CasoVista{"HastialFinal", vista::VistaFija::HastialFinal, 45.0, {k, k, 0.0}},
        CasoVista{"Planta", vista::VistaFija::Planta, 30.0, {0.0, 0.0, 1.0}},
        CasoVista{"DesdeElSol", vista::VistaFija::DesdeElSol, 0.0,
                  modelo::DireccionEsferica(40.0, 35.0)},
        CasoVista{"Perspectiva", vista::VistaFija::Perspectiva, 60.0,
                  modelo::DireccionEsferica(-45.0, 45.0)}),
    [](const testing::TestParamInfo<CasoVista>& i) { return std::string(i.param.nombre); });

// The façade views look at the side each slope lies on, as the slopes are named.
TEST(VistasFijas, CadaFachadaMiraASuVertiente) {
    for (const double orientacion : {0.0, 33.0, -120.0}) {
        modelo::CNave nave;
        nave.orientacion = orientacion;
        const vista::VistaFija fachadas[2] = {vista::VistaFija::FachadaDerecha,
                                              vista::VistaFija::FachadaIzquierda};
        for (int v = 0; v < 2; ++v) {
            const double azimut = vista::AngulosDeVista(fachadas[v], nave, 0.0, 0.0).azimut;
            EXPECT_NEAR(modelo::AzimutNormalizado(azimut - modelo::AzimutVertiente(nave, v)), 0.0,
                        1e-9);
        }
    }
}

TEST(VistasFijas, LaPlantaTieneElNorteArriba) {
    const vista::AngulosVista a =
        vista::AngulosDeVista(vista::VistaFija::Planta, modelo::CNave{}, 0.0, 0.0);
    const vista::EjesCamara e = vista::EjesDe(Camara(a.azimut, a.elevacion, 10.0), Vector3{}, true);
    // North is −x; west (+y) to the left, as on a map.
    CercaDe(e.arriba, Vector3{-1.0, 0.0, 0.0}, 1e-12);
    CercaDe(e.derecha, Vector3{0.0, 1.0, 0.0}, 1e-12);
}

struct CasoBarra {
    const char* nombre;
    double distancia;
    double maximoPixeles;
    double metros;
};

class Barra : public testing::TestWithParam<CasoBarra> {};

TEST_P(Barra, LaLongitudRedondaMasLargaQueCabe) {
    const CasoBarra& c = GetParam();
    const vista::BarraEscala b = vista::BarraDeEscala(c.distancia, kAlto, c.maximoPixeles);
    EXPECT_DOUBLE_EQ(b.metros, c.metros);
    const double pixelesPorMetro =
        kAlto / (2.0 * c.distancia * std::tan(modelo::GradosARadianes(12.5)));
    EXPECT_NEAR(b.pixeles, c.metros * pixelesPorMetro, 1e-9);
    EXPECT_LE(b.pixeles, c.maximoPixeles);
}

// At this distance the frame is 25 m high: 10 px a metre.
const double kDiezPorMetro = 12.5 / std::tan(modelo::GradosARadianes(12.5));

INSTANTIATE_TEST_SUITE_P(
    Escalas, Barra,
    testing::Values(CasoBarra{"Diez", kDiezPorMetro, 105.0, 10.0},
                    CasoBarra{"Cinco", kDiezPorMetro, 60.0, 5.0},
                    CasoBarra{"Dos", kDiezPorMetro, 40.0, 2.0},
                    CasoBarra{"Uno", kDiezPorMetro, 19.0, 1.0},
                    CasoBarra{"Decimas", kDiezPorMetro / 100.0, 120.0, 0.1},
                    CasoBarra{"Kilometro", kDiezPorMetro * 200.0, 90.0, 1000.0}),
    [](const testing::TestParamInfo<CasoBarra>& i) { return std::string(i.param.nombre); });

} // namespace
