// Each panel's shaded fraction in the rendered frame against the exact shading of the model.
#include "test_render_comun.h"

#include "tests/comun/AyudasPrueba.h"

#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/Sombreado.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <vector>

namespace prueba {
namespace {

struct CasoFraccion {
    const char* nombre;
    modelo::FechaHora fecha;
    modelo::FechaHora hora;
    // Panels the exact shading finds partly shaded that must be judged, so that the case
    // measures shadow edges and not only whole panels lit or dark.
    int minimoParciales;
};

using prueba::PrintTo;

// From the south, where the panels' fronts look, and steep enough that no row hides the foot
// of the row behind it; the whole roof in the frame, about a thousand pixels to a panel.
constexpr int kAncho = 1600;
constexpr int kAlto = 1000;
constexpr double kCamaraAzimut = 0.0;
constexpr double kCamaraElevacion = 65.0;
constexpr double kCamaraDistanciaEnRadios = 4.0;

// A panel counts when the judged area is its own within pixel rounding: less would set a part
// against the fraction of the whole, more would mean pixels given to the wrong panel.
constexpr double kCoberturaMinima = 0.98;
constexpr double kCoberturaMaxima = 1.02;
// The shadow map's texels are two pixels wide here, so single panels may differ by a couple of
// percent; their mean may not. A sun one degree higher moves the signed mean by over 0.01.
constexpr double kMediaAbsolutaMaxima = 0.02;
constexpr double kMediaConSignoMaxima = 0.005;

// Area on the panel's plane that the pixel at `punto` covers: the inverse of the window
// Jacobian along the panel's two edges.
double AreaDePixel(const Captura& captura, const modelo::PanelSombreado& panel,
                   const Vector3& punto) {
    constexpr double kPaso = 1e-3;
    const auto desplazado = [&](const Vector3& eje) {
        return Vector3{punto[0] + kPaso * eje[0], punto[1] + kPaso * eje[1],
                       punto[2] + kPaso * eje[2]};
    };
    const Vector3 p = Proyectar(captura, punto);
    const Vector3 a = Proyectar(captura, desplazado(panel.ejeAncho));
    const Vector3 b = Proyectar(captura, desplazado(panel.ejeAlto));
    const double det = (a[0] - p[0]) * (b[1] - p[1]) - (a[1] - p[1]) * (b[0] - p[0]);
    return kPaso * kPaso / std::fabs(det);
}

class FraccionSombreada : public PruebaGl, public ::testing::WithParamInterface<CasoFraccion> {};

// The rendered fraction of a panel is the area of its pixels that the image shows dim over the
// area of its judged pixels. It is set against the exact fraction honestly because:
// - a pixel belongs to the panel whose triangle the camera ray through its centre meets first,
//   the very sample the GL rasterises, and the depth buffer must confirm it;
// - each pixel weighs its own area on the panel's plane, since perspective gives a panel's far
//   end fewer pixels per square metre than its near end;
// - no band is left out along shadow edges: leaving one out takes equal lit and shadowed area
//   and pulls the fraction away from the exact one; a jagged edge of the shadow map errs to
//   both sides and mostly cancels over its length. Without multisampling an edge pixel shows
//   the one surface under its centre, so panel edges need no band either;
// - only panels judged over their whole area count.
TEST_P(FraccionSombreada, CoincideConLaExactaDeCadaPanel) {
    const CasoFraccion& caso = GetParam();
    const auto escenario = EscenarioConPaneles();
    escenario->AplicarFechaHora(modelo::kLatitudPorDefecto, caso.fecha, caso.hora);
    escenario->camara.distancia = kCamaraDistanciaEnRadios * escenario->buffers.radio;
    Orientar(escenario->camara, kCamaraAzimut, kCamaraElevacion);

    const modelo::CGeometriaSombreado geometria = escenario->GeometriaSombreado();
    const modelo::CObservador& sol = escenario->sol;
    const std::vector<modelo::SombraPanel> exactas =
        modelo::CalcularSombreado(geometria, sol.azimut, sol.elevacion);
    const int numPaneles = geometria.NumPaneles();
    ASSERT_EQ(numPaneles, 216);
    // The hall's triangles come first in the arrays, then two per panel in the geometry's order.
    const int primerTriangulo = escenario->buffers.numTriangulos() - 2 * numPaneles;

    const Captura captura = Dibujar(*renderizador, *escenario, kAncho, kAlto);
    const Juicio juicio = Juzgar(captura, *escenario);

    std::vector<double> juzgada(numPaneles, 0.0);
    std::vector<double> sombreada(numPaneles, 0.0);
    for (const PixelJuzgado& px : juicio.pixeles) {
        if (px.superficie < primerTriangulo || px.imagen == Luz::NoJuzgado) {
            continue;
        }
        const int panel = (px.superficie - primerTriangulo) / 2;
        const double area = AreaDePixel(captura, geometria.paneles[panel], px.punto);
        juzgada[panel] += area;
        if (px.imagen == Luz::Sombra) {
            sombreada[panel] += area;
        }
    }

    int juzgados = 0;
    int parciales = 0;
    double sumaAbsoluta = 0.0;
    double sumaConSigno = 0.0;
    double peor = 0.0;
    int panelPeor = -1;
    int juzgadosVertiente[2] = {};
    double absolutaVertiente[2] = {};
    for (int i = 0; i < numPaneles; ++i) {
        const modelo::PanelSombreado& panel = geometria.paneles[i];
        if (exactas[i].estado != modelo::EstadoPanel::Iluminado ||
            !(juzgada[i] >= kCoberturaMinima * panel.Area() &&
              juzgada[i] <= kCoberturaMaxima * panel.Area())) {
            continue;
        }
        const double d = sombreada[i] / juzgada[i] - exactas[i].fraccion;
        ++juzgados;
        parciales += exactas[i].fraccion > 0.05 && exactas[i].fraccion < 0.95;
        sumaAbsoluta += std::fabs(d);
        sumaConSigno += d;
        ++juzgadosVertiente[geometria.VertienteDe(i)];
        absolutaVertiente[geometria.VertienteDe(i)] += std::fabs(d);
        if (std::fabs(d) > peor) {
            peor = std::fabs(d);
            panelPeor = i;
        }
    }
    ASSERT_GT(juzgados, 0);
    const double mediaAbsoluta = sumaAbsoluta / juzgados;
    const double mediaConSigno = sumaConSigno / juzgados;

    char resumen[512];
    std::snprintf(resumen, sizeof resumen,
                  "%s: sol %.1f/%.1f; %d paneles juzgados (%d parciales); media |d| %.4f "
                  "(derecha %.4f de %d, izquierda %.4f de %d), media d %+.4f, peor %.4f "
                  "(panel %d, exacta %.3f)",
                  caso.nombre, sol.azimut, sol.elevacion, juzgados, parciales, mediaAbsoluta,
                  juzgadosVertiente[0] ? absolutaVertiente[0] / juzgadosVertiente[0] : 0.0,
                  juzgadosVertiente[0],
                  juzgadosVertiente[1] ? absolutaVertiente[1] / juzgadosVertiente[1] : 0.0,
                  juzgadosVertiente[1], mediaConSigno, peor, panelPeor,
                  panelPeor >= 0 ? exactas[panelPeor].fraccion : 0.0);
    std::cout << resumen << "\n";

    const bool bastantes = juzgados >= numPaneles * 9 / 10 && parciales >= caso.minimoParciales;
    if (!bastantes || !(mediaAbsoluta <= kMediaAbsolutaMaxima) ||
        !(std::fabs(mediaConSigno) <= kMediaConSignoMaxima)) {
        ADD_FAILURE() << resumen << "\n"
                      << juicio.Resumen() << "\nImágenes en "
                      << GuardarFallo(std::string("fraccion_") + caso.nombre, captura, juicio);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Render, FraccionSombreada,
    ::testing::Values(
        // Winter sun from the south-east, lower across the ridge than the roof's pitch: the
        // ridge shades the west slope, out of which only the panels' tops rise; rows shade rows
        // on the east slope.
        CasoFraccion{
            "invierno_primera_hora", {2024, 12, 21, 0, 0, 0}, {2024, 12, 21, 8, 0, 0}, 100},
        // From the south-west: rows shade rows on both slopes.
        CasoFraccion{"invierno_tarde", {2024, 12, 21, 0, 0, 0}, {2024, 12, 21, 15, 0, 0}, 150},
        // Equinox morning from the east: the west slope's rows shade each other, the east
        // slope's panels catch the sun whole.
        CasoFraccion{"equinoccio_manana", {2024, 3, 20, 0, 0, 0}, {2024, 3, 20, 8, 0, 0}, 50}),
    [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
} // namespace prueba
