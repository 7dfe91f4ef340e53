// The camera model: the view matrix, rays through the window, the distance that frames, the depth
// range, what lies under a ray, and the wheel's and the pan's moves.
#include "vista/CamaraVista.h"

#include "modelo/texto/SeisDecimales.h"

#include "tests/comun/AyudasPrueba.h"

#include "modelo/geometria/Angulos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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

// Where a scene-centred point shows in a window ancho × alto (x right, y down, pixels), and its
// depth along the line of sight: the inverse of RayoPorPunto, from the axes alone.
struct EnPantalla {
    double x;
    double y;
    double profundidad;
};
EnPantalla Proyectar(const vista::EjesCamara& e, const Vector3& p, double ancho, double alto) {
    const Vector3 d = modelo::Resta(p, e.ojo);
    const double z = -modelo::ProductoEscalar(d, e.atras);
    const double t = std::tan(modelo::GradosARadianes(12.5));
    const double u = modelo::ProductoEscalar(d, e.derecha) / (z * t * ancho / alto);
    const double v = modelo::ProductoEscalar(d, e.arriba) / (z * t);
    return {(u + 1.0) * ancho / 2.0, (1.0 - v) * alto / 2.0, z};
}

modelo::CObservador Camara(double azimut, double elevacion, double distancia) {
    modelo::CObservador c;
    c.azimut = azimut;
    c.elevacion = elevacion;
    c.distancia = distancia;
    return c;
}

struct CasoRueda {
    const char* nombre;
    double azimut;
    double elevacion;
    double distancia;
    Vector3 objetivo;
    double x; // the cursor in an 800 × 500 window
    double y;
    double alPunto; // the point's distance along the cursor's ray
    double razon;
};

class Rueda : public ::testing::TestWithParam<CasoRueda> {};

// Nearer or farther by the ratio, angles unchanged, and the point under the cursor stays under it.
TEST_P(Rueda, ElPuntoBajoElCursorSeQuedaDondeEsta) {
    const CasoRueda& c = GetParam();
    modelo::CObservador camara = Camara(c.azimut, c.elevacion, c.distancia);
    Vector3 objetivo = c.objetivo;
    const vista::Rayo rayo =
        vista::RayoPorPunto(vista::EjesDe(camara, objetivo), c.x, c.y, 800.0, 500.0);
    const Vector3 punto = modelo::SumaEscalada(rayo.origen, rayo.direccion, c.alPunto);

    const double aplicada = vista::AcercarHacia(camara, objetivo, punto, c.razon, 0.0, 1e9);

    // The distance is held at the file's six decimals: the ratio is the one that gives it.
    EXPECT_EQ(camara.distancia, modelo::RedondearComoFichero(c.razon * c.distancia));
    EXPECT_NEAR(aplicada, c.razon, 1e-6 / c.distancia);
    EXPECT_DOUBLE_EQ(camara.distancia, aplicada * c.distancia);
    EXPECT_EQ(camara.azimut, c.azimut);
    EXPECT_EQ(camara.elevacion, c.elevacion);
    const vista::EjesCamara despues = vista::EjesDe(camara, objetivo);
    const EnPantalla p = Proyectar(despues, punto, 800.0, 500.0);
    EXPECT_NEAR(p.x, c.x, 1e-7);
    EXPECT_NEAR(p.y, c.y, 1e-7);
    EXPECT_NEAR(modelo::Distancia(despues.ojo, punto), aplicada * c.alPunto, 1e-9 * c.alPunto);
}

INSTANTIATE_TEST_SUITE_P(
    Camara, Rueda,
    ::testing::Values(
        CasoRueda{"centro_acerca", -45.0, 45.0, 60.0, {0.0, 0.0, 0.0}, 400.0, 250.0, 50.0, 0.9},
        CasoRueda{"esquina_acerca", -45.0, 45.0, 60.0, {0.0, 0.0, 0.0}, 20.0, 480.0, 40.0, 0.9},
        CasoRueda{"desplazada_aleja",
                  30.0,
                  20.0,
                  100.0,
                  {5.0, -3.0, 2.0},
                  700.0,
                  100.0,
                  130.0,
                  1.0 / 0.9},
        CasoRueda{"cenit_media_muesca",
                  200.0,
                  90.0,
                  40.0,
                  {-7.0, 1.0, 0.0},
                  600.0,
                  400.0,
                  38.0,
                  std::sqrt(0.9)},
        CasoRueda{"punto_mas_alla_del_objetivo",
                  10.0,
                  30.0,
                  2500.0,
                  {0.0, 0.0, 0.0},
                  100.0,
                  300.0,
                  3000.0,
                  0.9}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Notch after notch towards a point, the eye stops at the nearest distance for its detail and
// stays there; a notch away goes back by the ratio; it never passes the farthest distance.
TEST(RuedaLimites, SeDetieneEnLaDistanciaMinimaYEnLaMaxima) {
    modelo::CObservador camara = Camara(-45.0, 45.0, 2400.0);
    Vector3 objetivo{0.0, 0.0, 0.0};
    const vista::Rayo rayo =
        vista::RayoPorPunto(vista::EjesDe(camara, objetivo), 500.0, 200.0, 800.0, 500.0);
    const Vector3 punto = modelo::SumaEscalada(rayo.origen, rayo.direccion, 2350.0);
    const double minima = vista::DistanciaMinimaA(1.0, 1.6);
    for (int i = 0; i < 200; ++i) {
        vista::AcercarHacia(camara, objetivo, punto, 0.9, minima, 5000.0);
    }
    // Within the six decimals the distance is held at.
    const Vector3 ojo = vista::EjesDe(camara, objetivo).ojo;
    EXPECT_NEAR(modelo::Distancia(ojo, punto), minima, 1e-6);
    const modelo::CObservador quieta = camara;
    const Vector3 objetivoQuieto = objetivo;
    EXPECT_EQ(vista::AcercarHacia(camara, objetivo, punto, 0.9, minima, 5000.0), 1.0);
    EXPECT_EQ(camara, quieta);
    EXPECT_EQ(objetivo, objetivoQuieto);

    EXPECT_NEAR(vista::AcercarHacia(camara, objetivo, punto, 1.0 / 0.9, minima, 5000.0), 1.0 / 0.9,
                1e-6);
    EXPECT_NEAR(modelo::Distancia(vista::EjesDe(camara, objetivo).ojo, punto), minima / 0.9, 2e-6);

    for (int i = 0; i < 200; ++i) {
        vista::AcercarHacia(camara, objetivo, punto, 1.0 / 0.9, minima, 5000.0);
    }
    EXPECT_NEAR(camara.distancia, 5000.0, 1e-9);

    // From nearer than the limit (an orbit brought it there), nearer is refused, not pushed back.
    modelo::CObservador cerca = Camara(-45.0, 45.0, 2.0);
    Vector3 enElPunto{0.0, 0.0, 0.0};
    EXPECT_EQ(vista::AcercarHacia(cerca, enElPunto, {0.0, 0.0, 0.0}, 0.9, minima, 5000.0), 1.0);
    EXPECT_EQ(cerca.distancia, 2.0);
}

// At the nearest distance the narrower side of the view spans three details.
TEST(RuedaLimites, LaDistanciaMinimaMuestraTresDetallesALoAncho) {
    const double t = std::tan(modelo::GradosARadianes(12.5));
    for (const double aspecto : {1.6, 1.0, 0.5}) {
        const double d = vista::DistanciaMinimaA(1.7, aspecto);
        const double estrecho = 2.0 * d * t * std::min(1.0, aspecto);
        EXPECT_NEAR(estrecho, 3.0 * 1.7, 1e-12) << aspecto;
    }
}

struct CasoDesplazar {
    const char* nombre;
    double azimut;
    double elevacion;
    double dx;
    double dy;
};

class Desplazar : public ::testing::TestWithParam<CasoDesplazar> {};

// The point looked at slides over its horizontal plane, and the old one follows the mouse: across
// exactly, along the view to the first order of a small move.
TEST_P(Desplazar, ElSueloSigueAlRaton) {
    const CasoDesplazar& c = GetParam();
    const modelo::CObservador camara = Camara(c.azimut, c.elevacion, 80.0);
    const Vector3 antes{3.0, -2.0, 1.5};
    const Vector3 despues = vista::DesplazarObjetivo(camara, antes, c.dx, c.dy, 500.0);
    EXPECT_EQ(despues[2], antes[2]);
    const EnPantalla p = Proyectar(vista::EjesDe(camara, despues), antes, 800.0, 500.0);
    const double tolerancia = c.dy == 0.0 ? 1e-9 : 0.02 * std::abs(c.dy);
    EXPECT_NEAR(p.x, 400.0 + c.dx, tolerancia);
    EXPECT_NEAR(p.y, 250.0 + c.dy, tolerancia);
}

INSTANTIATE_TEST_SUITE_P(
    Camara, Desplazar,
    ::testing::Values(CasoDesplazar{"a_la_derecha", -45.0, 45.0, 40.0, 0.0},
                      CasoDesplazar{"hacia_abajo", -45.0, 45.0, 0.0, 2.0},
                      CasoDesplazar{"baja_hacia_arriba", 120.0, 10.0, 0.0, -1.0},
                      CasoDesplazar{"cenit_en_diagonal", 30.0, 90.0, -3.0, 4.0}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A box of 1000 m × 20 m × 8 m standing on the ground, its arrays centred 4 m up, and the
// ground square of a hundred radii.
constexpr double kRadioNave = 500.5;
const vista::Caja kNave{{-500.0, -10.0, -4.0}, {500.0, 10.0, 4.0}};
constexpr double kSuelo = -4.0;

struct CasoPlanos {
    const char* nombre;
    double azimut;
    double elevacion;
    double distancia;
    Vector3 objetivo;
    double cercaMinima; // the near plane may not be nearer, for the depth buffer's sake
};

class Planos : public ::testing::TestWithParam<CasoPlanos> {};

// Every point of the box and of the ground that a ray of the frame meets lies within the planes.
TEST_P(Planos, GuardanLoQueSeVe) {
    const CasoPlanos& c = GetParam();
    const vista::EjesCamara ejes =
        vista::EjesDe(Camara(c.azimut, c.elevacion, c.distancia), c.objetivo);
    const double aspecto = 1.6;
    const vista::PlanosProfundidad p =
        vista::PlanosDeProfundidad(ejes, aspecto, kNave, kSuelo, 100.0 * kRadioNave);
    EXPECT_GT(p.cerca, c.cercaMinima);
    EXPECT_GT(p.lejos, p.cerca);
    int vistos = 0;
    for (int i = 0; i <= 40; ++i) {
        for (int j = 0; j <= 25; ++j) {
            const vista::Rayo r = vista::RayoPorPunto(ejes, 20.0 * i, 20.0 * j, 800.0, 500.0);
            // The nearest face of the box the ray enters (slab method), else the ground.
            double entrada = 0.0;
            double salida = 1e300;
            for (int k = 0; k < 3; ++k) {
                if (r.direccion[k] == 0.0) {
                    if (r.origen[k] < kNave.minima[k] || r.origen[k] > kNave.maxima[k]) {
                        salida = -1.0;
                    }
                    continue;
                }
                double a = (kNave.minima[k] - r.origen[k]) / r.direccion[k];
                double b = (kNave.maxima[k] - r.origen[k]) / r.direccion[k];
                entrada = std::max(entrada, std::min(a, b));
                salida = std::min(salida, std::max(a, b));
            }
            std::vector<Vector3> puntos;
            if (entrada <= salida && salida > 0.0) {
                puntos.push_back(modelo::SumaEscalada(r.origen, r.direccion, entrada));
                puntos.push_back(modelo::SumaEscalada(r.origen, r.direccion, salida));
            }
            if (r.direccion[2] < 0.0) {
                const Vector3 g = modelo::SumaEscalada(r.origen, r.direccion,
                                                       (kSuelo - r.origen[2]) / r.direccion[2]);
                if (std::abs(g[0]) <= 100.0 * kRadioNave && std::abs(g[1]) <= 100.0 * kRadioNave) {
                    puntos.push_back(g);
                }
            }
            for (const Vector3& q : puntos) {
                const double z = -modelo::ProductoEscalar(modelo::Resta(q, ejes.ojo), ejes.atras);
                if (z <= 0.0) {
                    continue; // the eye inside the box: its entry lies behind
                }
                ++vistos;
                EXPECT_GE(z, p.cerca) << "píxel " << 20 * i << ", " << 20 * j;
                EXPECT_LE(z, p.lejos) << "píxel " << 20 * i << ", " << 20 * j;
            }
        }
    }
    EXPECT_GT(vistos, 100);
}

INSTANTIATE_TEST_SUITE_P(
    Camara, Planos,
    ::testing::Values(
        // Framed from afar: the range hugs the scene.
        CasoPlanos{"encuadrada", -45.0, 45.0, 2300.0, {0.0, 0.0, 0.0}, 1000.0},
        CasoPlanos{"a_diez_radios", 30.0, 20.0, 5005.0, {0.0, 0.0, 0.0}, 3000.0},
        // Seven metres from a panel at the far end: the ground beneath stays in, and the near
        // plane a few metres out.
        CasoPlanos{"cerca_del_extremo", 90.0, 45.0, 7.0, {495.0, 3.0, 3.5}, 1.0},
        // Inside the box, low, along the hall: no nearer than the floor of the ratio.
        CasoPlanos{"dentro_a_lo_largo", 0.0, 5.0, 7.0, {-480.0, 0.0, -3.0}, 0.05},
        CasoPlanos{"al_cielo_desde_el_suelo", 180.0, 5.0, 7.0, {400.0, 60.0, -4.0}, 0.05}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Arrays of one wall triangle and one panel quad, centred 2 m above the ground.
modelo::CBuffersRender ArraysDePrueba() {
    modelo::CBuffersRender b;
    b.centro = {0.0, 0.0, 2.0};
    b.radio = 10.0;
    b.bufferVertices = {
        // A wall at x = 5, facing −x.
        5.0, -5.0, -2.0, 5.0, 5.0, -2.0, 5.0, 0.0, 3.0,
        // A panel 1.7 × 1 lying at z = 1, from x = −1 to 0.7, y = 0 to 1: (0, 1, 2), (0, 2, 3).
        -1.0, 0.0, 1.0, 0.7, 0.0, 1.0, 0.7, 1.0, 1.0, //
        -1.0, 0.0, 1.0, 0.7, 1.0, 1.0, -1.0, 1.0, 1.0};
    b.bufferIndices = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    return b;
}

struct CasoBajo {
    const char* nombre;
    Vector3 origen;
    Vector3 direccion;
    Vector3 punto;
    double tamano;
    int triangulo;
};

class Bajo : public ::testing::TestWithParam<CasoBajo> {};

TEST_P(Bajo, EsLoPrimeroQueEncuentraElRayo) {
    const CasoBajo& c = GetParam();
    // Looking along −x from x = 40 at the objetivo (0, 0, 0).
    const vista::EjesCamara ejes = vista::EjesDe(Camara(0.0, 0.0, 40.0), Vector3{0.0, 0.0, 0.0});
    Vector3 d = c.direccion;
    d = modelo::Escalar(d, 1.0 / modelo::Modulo(d));
    const vista::PuntoBajoRayo bajo =
        vista::PuntoBajo({c.origen, d}, ejes, ArraysDePrueba(), 1, 0.5);
    EXPECT_EQ(bajo.triangulo, c.triangulo);
    EXPECT_NEAR(bajo.tamano, c.tamano, 1e-12);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(bajo.punto[k], c.punto[k], 1e-9) << "componente " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Camara, Bajo,
    ::testing::Values(
        CasoBajo{"panel_de_arriba", {0.0, 0.5, 9.0}, {0.0, 0.0, -1.0}, {0.0, 0.5, 1.0}, 1.7, 1},
        CasoBajo{"su_otro_triangulo", {-0.9, 0.9, 9.0}, {0.0, 0.0, -1.0}, {-0.9, 0.9, 1.0}, 1.7, 2},
        CasoBajo{"la_pared_antes", {40.0, 0.0, 0.0}, {-1.0, 0.0, 0.0}, {5.0, 0.0, 0.0}, 0.5, 0},
        CasoBajo{"el_suelo", {40.0, 30.0, 8.0}, {-1.0, 0.0, -1.0}, {30.0, 30.0, -2.0}, 0.5, -1},
        // Into the sky: where the ray crosses the plane through the objetivo square to the view.
        CasoBajo{"el_cielo", {40.0, 0.0, 0.0}, {-1.0, 0.0, 0.5}, {0.0, 0.0, 20.0}, 0.5, -1}),
    [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
