// The selected obstacle's outline in the frame: every sharp edge of its body and its silhouette
// from the camera, as the model's edges give them and projected here on their own, are drawn in
// the selection colour, and nothing else is; without a selection nothing is.
#include "test_render_comun.h"

#include "modelo/escenario/SeleccionObstaculos.h"
#include "modelo/geometria/Aristas.h"
#include "tests/comun/AyudasPrueba.h"
#include "vista/CamaraVista.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace prueba {
namespace {

using prueba::PrintTo;

// Magenta within 5 levels a channel; alpha is ignored.
bool EsContorno(const std::uint8_t* p) {
    return p[0] >= 250 && p[1] <= 5 && p[2] >= 250;
}

// Distance in window pixels; the depth in a[2] and b[2] plays no part. Clamping t measures beyond
// an end to that end: from (13, 4) to the segment (0, 0)–(10, 0), t = 1.3 becomes 1 and the
// distance is 5. A segment seen end-on has no length, so t = 0 avoids dividing by zero.
double DistanciaASegmento(double x, double y, const Vector3& a, const Vector3& b) {
    const double dx = b[0] - a[0];
    const double dy = b[1] - a[1];
    const double l2 = dx * dx + dy * dy;
    const double t =
        l2 > 0.0 ? std::clamp(((x - a[0]) * dx + (y - a[1]) * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(x - a[0] - t * dx, y - a[1] - t * dy);
}

// The name becomes part of both the test's name and the failure folder, so it must be unique and
// made of letters, digits and underscores.
struct CasoContornoObstaculo {
    const char* nombre;
    modelo::TipoObstaculo tipo;
    double azimut;
    double elevacion;
};

class ContornoObstaculo : public PruebaGl,
                          public ::testing::WithParamInterface<CasoContornoObstaculo> {};

// Draws the same view with and without the outline, then checks both ways: each expected segment
// is covered, and each outline pixel lies near a segment. Either check alone would pass a frame
// with too much or too little drawn.
TEST_P(ContornoObstaculo, SonSusAristasYSuSilueta) {
    const CasoContornoObstaculo& caso = GetParam();
    const auto e = EscenarioConPaneles();
    modelo::CObstaculo o;
    o.tipo = caso.tipo;
    o.nombre = "Silo";
    o.x = 10.0;
    o.y = -8.0;
    // Sides and diameter are both filled in, so one obstacle serves whichever type the case picks.
    o.largo = 4.0;
    o.ancho = 3.0;
    o.alto = 7.0;
    o.diametro = 4.0;
    o.rotacion = 20.0;
    ASSERT_EQ(e->AplicarObstaculos({o}), modelo::ResultadoDistribucion::Correcta);
    // Read after the obstacle is placed, so any change it makes to the scene's radius is taken
    // into account.
    e->camara.distancia = 4.0 * e->buffers.radio;
    Orientar(e->camara, caso.azimut, caso.elevacion);

    vista::OpcionesFotograma opciones = SinBrujula();
    const Captura sin = Dibujar(*renderizador, *e, 800, 500, opciones);
    for (std::size_t i = 0; i < sin.color.size(); i += 4) {
        ASSERT_FALSE(EsContorno(&sin.color[i])) << "contorno sin selección en el píxel " << i / 4;
    }
    // Index 0 is the only obstacle. The options hold just a pointer to this list, so it must
    // outlive the drawing below.
    const std::vector<modelo::Arista> aristas =
        modelo::AristasDe(modelo::TriangulosObstaculo(*e, 0));
    opciones.contorno = &aristas;
    const Captura con = Dibujar(*renderizador, *e, 800, 500, opciones);

    // The segments expected, from the same eye, projected here.
    std::vector<double> segmentos;
    // Uses the view's own angle for what counts as a sharp edge, and an eye placed around the
    // origin because the arrays are centred on the scene. The silhouette depends on that eye, so
    // it must match the camera drawn with.
    modelo::SegmentosContorno(aristas, vista::kAnguloContornoGrados,
                              vista::EjesDe(e->camara, {0.0, 0.0, 0.0}).ojo, std::nullopt,
                              segmentos);
    ASSERT_FALSE(segmentos.empty());
    std::vector<std::pair<Vector3, Vector3>> proyectados;
    // Six numbers a segment, three for each end.
    for (std::size_t i = 0; i + 5 < segmentos.size(); i += 6) {
        proyectados.emplace_back(
            Proyectar(con, {segmentos[i], segmentos[i + 1], segmentos[i + 2]}),
            Proyectar(con, {segmentos[i + 3], segmentos[i + 4], segmentos[i + 5]}));
    }

    // Points along every segment, away from its ends, have the outline within a pixel.
    int puntos = 0;
    int rodeados = 0;
    for (const auto& [a, b] : proyectados) {
        // Nine points at t = 0.1 to 0.9. Visibility isn't considered, so segments on the far side
        // of the body must show as well.
        for (int k = 1; k < 10; ++k) {
            const double t = k / 10.0;
            const int x = static_cast<int>(std::lround(a[0] + t * (b[0] - a[0])));
            const int y = static_cast<int>(std::lround(a[1] + t * (b[1] - a[1])));
            // Leaves room for the 3 × 3 search below; points outside it aren't counted in puntos
            // either.
            if (x < 1 || y < 1 || x >= con.ancho - 1 || y >= con.alto - 1) {
                continue;
            }
            ++puntos;
            bool hay = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    hay |= EsContorno(con.Pixel(x + dx, y + dy));
                }
            }
            rodeados += hay;
        }
    }
    // Without this, a view with every segment off the frame would pass having checked nothing.
    EXPECT_GT(puntos, 0);
    // And the outline lies on those segments only: within its 3-pixel width of one.
    int lejanos = 0;
    for (int y = 0; y < con.alto; ++y) {
        for (int x = 0; x < con.ancho; ++x) {
            if (!EsContorno(con.Pixel(x, y))) {
                continue;
            }
            double cerca = 1e300;
            for (const auto& [a, b] : proyectados) {
                cerca = std::min(cerca, DistanciaASegmento(x, y, a, b));
            }
            // A 3-pixel line reaches 1.5 pixels from its axis; 2.5 leaves one more for
            // rasterisation.
            lejanos += cerca > 2.5;
        }
    }
    // Reported once after both counts, so the image is saved a single time and only on failure.
    if (rodeados != puntos || lejanos != 0) {
        ADD_FAILURE() << rodeados << " de " << puntos << " puntos de las aristas con contorno, "
                      << lejanos << " píxeles de contorno lejos de ellas. Imagen en "
                      << GuardarFallo(std::string("contorno_obstaculo_") + caso.nombre, con);
    }
}

// Low and high viewpoints change which edges form the silhouette, above all on the cylinder, whose
// side has no sharp edges of its own.
INSTANTIATE_TEST_SUITE_P(
    Render, ContornoObstaculo,
    ::testing::Values(
        CasoContornoObstaculo{"caja_de_lado", modelo::TipoObstaculo::Caja, -45.0, 30.0},
        CasoContornoObstaculo{"caja_desde_arriba", modelo::TipoObstaculo::Caja, 10.0, 80.0},
        CasoContornoObstaculo{"cilindro_de_lado", modelo::TipoObstaculo::Cilindro, -60.0, 15.0},
        CasoContornoObstaculo{"cilindro_alto", modelo::TipoObstaculo::Cilindro, 120.0, 60.0},
        CasoContornoObstaculo{"arbol", modelo::TipoObstaculo::Arbol, -30.0, 25.0}),
    [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
} // namespace prueba
