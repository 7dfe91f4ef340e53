// The compass of the frame, read back from its pixels: its north arrow and its sun point where
// north and the sun lie in the picture, it keeps to its corner, and a tiny frame goes without it.
#include "test_render_comun.h"

#include "tests/comun/AyudasPrueba.h"

#include "modelo/geometria/Angulos.h"
#include "vista/Brujula.h"

#include <cmath>
#include <iostream>
#include <string>

namespace prueba {
namespace {

using prueba::PrintTo;

// The centroid of the pixels of one colour about the compass's centre, GL rows bottom-up.
struct Mancha {
    int pixeles = 0;
    double x = 0.0;
    double y = 0.0;
    double Angulo() const { return std::atan2(y, x) * 180.0 / 3.141592653589793; }
};

enum class Tinta { Roja, Amarilla };

Mancha Buscar(const Captura& c, Tinta tinta) {
    const vista::Brujula b = vista::ColocarBrujula(c.ancho, c.alto);
    // The arrow stays inside the disc; the sun sits on its rim.
    const double alcance = (tinta == Tinta::Roja ? 0.9 : 1.2) * b.radio;
    Mancha m;
    for (int y = 0; y < c.alto; ++y) {
        for (int x = 0; x < c.ancho; ++x) {
            const double dx = x + 0.5 - b.x;
            const double dy = y + 0.5 - b.y;
            if (dx * dx + dy * dy > alcance * alcance) {
                continue;
            }
            const std::uint8_t* p = c.Pixel(x, y);
            const bool es = tinta == Tinta::Roja ? p[0] > 180 && p[1] < 90 && p[2] < 90
                                                 : p[0] > 200 && p[1] > 160 && p[2] < 90;
            if (es) {
                ++m.pixeles;
                m.x += dx;
                m.y += dy;
            }
        }
    }
    if (m.pixeles > 0) {
        m.x /= m.pixeles;
        m.y /= m.pixeles;
    }
    return m;
}

// Where a horizontal world direction lies on the screen, from the frame's own view matrix: across
// along its right axis, up along its up axis laid flat (the camera's look on the ground).
double AnguloEnPantalla(const Captura& c, const Vector3& horizontal) {
    const auto& v = c.matrices.vistaCamara.elementos;
    const Vector3 derecha{v[0], v[4], v[8]};
    const double arriba[2] = {v[1], v[5]};
    const double x = modelo::ProductoEscalar(horizontal, derecha);
    const double y =
        (horizontal[0] * arriba[0] + horizontal[1] * arriba[1]) / std::hypot(arriba[0], arriba[1]);
    return std::atan2(y, x) * 180.0 / 3.141592653589793;
}

double DiferenciaAngular(double a, double b) {
    return std::abs(std::remainder(a - b, 360.0));
}

struct CasoBrujula {
    const char* nombre;
    double camaraAzimut;
    double camaraElevacion;
    double solAzimut;
    double solElevacion;
};

class BrujulaDelFotograma : public PruebaGl, public ::testing::WithParamInterface<CasoBrujula> {};

TEST_P(BrujulaDelFotograma, ApuntaAlNorteYAlSolDeLaImagen) {
    const CasoBrujula& caso = GetParam();
    const auto escenario = EscenarioConPaneles();
    Orientar(escenario->camara, caso.camaraAzimut, caso.camaraElevacion);
    Orientar(escenario->sol, caso.solAzimut, caso.solElevacion);
    const Captura captura = Dibujar(*renderizador, *escenario, 480, 300, {});

    // North is −x: the sun's azimuth 0 is due south, along +x.
    const Mancha norte = Buscar(captura, Tinta::Roja);
    const double angulo = AnguloEnPantalla(captura, {-1.0, 0.0, 0.0});
    bool bien = norte.pixeles > 30 && DiferenciaAngular(norte.Angulo(), angulo) < 4.0;
    std::string informe = "norte: " + std::to_string(norte.pixeles) + " píxeles a " +
                          std::to_string(norte.Angulo()) + "° en lugar de " +
                          std::to_string(angulo) + "°";

    const Mancha sol = Buscar(captura, Tinta::Amarilla);
    if (modelo::SolSobreHorizonte(caso.solElevacion)) {
        const double a = modelo::GradosARadianes(caso.solAzimut);
        const double esperado = AnguloEnPantalla(captura, {std::cos(a), std::sin(a), 0.0});
        bien = bien && sol.pixeles > 20 && DiferenciaAngular(sol.Angulo(), esperado) < 4.0;
        informe += "; sol: " + std::to_string(sol.pixeles) + " píxeles a " +
                   std::to_string(sol.Angulo()) + "° en lugar de " + std::to_string(esperado) + "°";
    } else {
        // Below the horizon it is grey, without its ray.
        bien = bien && sol.pixeles == 0;
        informe += "; sol bajo el horizonte con " + std::to_string(sol.pixeles) + " píxeles";
    }
    if (!bien) {
        ADD_FAILURE() << informe << ". Imagen en "
                      << GuardarFallo(std::string("brujula_") + caso.nombre, captura);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Render, BrujulaDelFotograma,
    ::testing::Values(CasoBrujula{"por_defecto", -45.0, 45.0, -30.0, 40.0},
                      CasoBrujula{"mirando_al_norte", 0.0, 30.0, 60.0, 20.0},
                      CasoBrujula{"mirando_al_este", 90.0, 60.0, -100.0, 10.0},
                      CasoBrujula{"desde_arriba", 135.0, 90.0, 170.0, 50.0},
                      CasoBrujula{"azimut_sin_vuelta", -400.0, 20.0, 10.0, 70.0},
                      CasoBrujula{"sol_bajo_el_horizonte", 30.0, 45.0, 90.0, -5.0}),
    [](const auto& info) { return std::string(info.param.nombre); });

class Brujula : public PruebaGl {};

// From straight above, the arrow points where the world's −x runs across the picture itself.
TEST_F(Brujula, DesdeArribaSigueAlDibujo) {
    const auto escenario = EscenarioConPaneles();
    Orientar(escenario->camara, 70.0, 90.0);
    const Captura captura = Dibujar(*renderizador, *escenario, 480, 300, {});
    const Vector3 a = Proyectar(captura, {0.0, 0.0, 0.0});
    const Vector3 b = Proyectar(captura, {-10.0, 0.0, 0.0});
    const double enDibujo = std::atan2(b[1] - a[1], b[0] - a[0]) * 180.0 / 3.141592653589793;
    const Mancha norte = Buscar(captura, Tinta::Roja);
    EXPECT_LT(DiferenciaAngular(norte.Angulo(), enDibujo), 4.0)
        << norte.Angulo() << "° en la brújula, " << enDibujo << "° en el dibujo";
}

// Only the compass's corner differs from the frame without it; a frame too small has none.
TEST_F(Brujula, SoloOcupaSuEsquina) {
    const auto escenario = EscenarioConPaneles();
    for (const auto& [ancho, alto] : {std::pair{480, 300}, std::pair{60, 40}}) {
        const Captura con = Dibujar(*renderizador, *escenario, ancho, alto, {});
        const Captura sin = Dibujar(*renderizador, *escenario, ancho, alto);
        const vista::Brujula b = vista::ColocarBrujula(ancho, alto);
        int fuera = 0;
        int dentro = 0;
        for (int y = 0; y < alto; ++y) {
            for (int x = 0; x < ancho; ++x) {
                const bool distinto =
                    !std::equal(con.Pixel(x, y), con.Pixel(x, y) + 3, sin.Pixel(x, y));
                const bool enEsquina = std::hypot(x + 0.5 - b.x, y + 0.5 - b.y) <= 1.2 * b.radio;
                (enEsquina ? dentro : fuera) += distinto;
            }
        }
        EXPECT_EQ(fuera, 0) << ancho << "x" << alto;
        if (b.radio > 0.0) {
            EXPECT_GT(dentro, 3.0 * b.radio * b.radio) << ancho << "x" << alto;
        } else {
            EXPECT_EQ(dentro, 0) << ancho << "x" << alto;
        }
    }
}

} // namespace
} // namespace prueba
