// The orthographic views drawn: in plan, a panel measures on the screen what the scale bar says.
#include "test_render_comun.h"

#include "modelo/sombreado/Seleccion.h"
#include "modelo/sombreado/Sombreado.h"
#include "vista/CamaraVista.h"
#include "vista/EscalaColor.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace prueba {
namespace {

class VistasDibujadas : public PruebaGl {};

bool Azul(const std::uint8_t* p) {
    return p[2] > p[0] + 40 && p[2] > p[1] + 40;
}

// A panel in the middle of the right slope, seen from straight above close enough to measure:
// the blue run across its centre is as long as the bar's scale makes its width.
TEST_F(VistasDibujadas, EnPlantaUnPanelMideLoQueDiceLaBarra) {
    auto e = EscenarioConPaneles();
    const modelo::CBuffersRender& b = e->buffers;
    const int paneles = e->vertientes[0].numPaneles + e->vertientes[1].numPaneles;
    const int triangulos = b.numTriangulos();
    // The right slope's panels come first among the panels, which close the arrays.
    const int panel = e->vertientes[0].numPaneles / 2;
    const double* v =
        &b.bufferVertices[9 * static_cast<std::size_t>(triangulos - 2 * paneles + 2 * panel)];
    const Vector3 p0{v[0], v[1], v[2]};
    const Vector3 p1{v[3], v[4], v[5]};
    const Vector3 p2{v[6], v[7], v[8]};
    const Vector3 centro{(p0[0] + p2[0]) / 2, (p0[1] + p2[1]) / 2, (p0[2] + p2[2]) / 2};

    const vista::AngulosVista planta =
        vista::AngulosDeVista(vista::VistaFija::Planta, e->nave, 0.0, 0.0);
    e->camara.azimut = planta.azimut;
    e->camara.elevacion = planta.elevacion;
    e->camara.distancia = 15.0;
    vista::OpcionesFotograma opciones = SinBrujula();
    opciones.objetivo = centro;
    opciones.ortografica = true;
    constexpr int kAncho = 800;
    constexpr int kAlto = 500;
    const Captura c = Dibujar(*renderizador, *e, kAncho, kAlto, opciones);
    ASSERT_EQ(c.ancho, kAncho);

    // On the screen the panel's width runs along the screen's x: world +y, north up.
    const vista::EjesCamara ejes = vista::EjesDe(e->camara, centro, true);
    const double anchoEnPantalla =
        std::fabs(modelo::ProductoEscalar(modelo::Resta(p1, p0), ejes.derecha));
    ASSERT_GT(anchoEnPantalla, 0.9);
    const vista::BarraEscala barra = vista::BarraDeEscala(15.0, kAlto, kAncho / 4.0);
    ASSERT_GT(barra.metros, 0.0);
    const double esperados = anchoEnPantalla * barra.pixeles / barra.metros;

    const int y = kAlto / 2;
    ASSERT_TRUE(Azul(c.Pixel(kAncho / 2, y))) << "Imagen en " << GuardarFallo("planta", c);
    int izquierda = kAncho / 2;
    while (izquierda > 0 && Azul(c.Pixel(izquierda - 1, y))) {
        --izquierda;
    }
    int derecha = kAncho / 2;
    while (derecha + 1 < kAncho && Azul(c.Pixel(derecha + 1, y))) {
        ++derecha;
    }
    const int medidos = derecha - izquierda + 1;
    EXPECT_NEAR(medidos, esperados, 2.0) << "Imagen en " << GuardarFallo("planta", c);
    // Some 70 pixels: a measure, not a rounding.
    EXPECT_GT(medidos, 50);
}

// What the sun sees is what it lights: seen from the sun, each panel shows the part of its area
// the exact shading finds lit, (1 − fraction) of it, and that part is drawn in the panel's own
// colour. A ray through each pixel along the view finds the panel there, independently of the GL.
TEST_F(VistasDibujadas, DesdeElSolCadaPanelMuestraSuParteIluminada) {
    auto e = EscenarioConPaneles();
    // Rows close together under a low winter sun: much of each panel in the row before's shade.
    modelo::DefinicionPaneles paneles = e->Paneles();
    for (modelo::FilasVertiente& filas : paneles.filas) {
        filas.separacionFilas = 0.4;
    }
    ASSERT_EQ(e->AplicarPaneles(paneles), modelo::ResultadoDistribucion::Correcta);
    ASSERT_TRUE(e->AplicarFechaHora(40.4, {2009, 12, 21, 0, 0, 0}, {2009, 12, 21, 9, 0, 0}));
    const modelo::CGeometriaSombreado g = e->GeometriaSombreado();
    const std::vector<modelo::SombraPanel> sombras =
        modelo::CalcularSombreado(g, e->sol.azimut, e->sol.elevacion);
    std::vector<double> valores;
    double sombra = 0.0;
    for (const modelo::SombraPanel& s : sombras) {
        valores.push_back(s.estado == modelo::EstadoPanel::Iluminado
                              ? s.fraccion
                              : std::numeric_limits<double>::quiet_NaN());
        sombra += s.estado == modelo::EstadoPanel::Iluminado ? s.fraccion : 0.0;
    }
    ASSERT_GT(sombra / static_cast<double>(sombras.size()), 0.3) << "poca sombra que esconder";

    const vista::AngulosVista sol = vista::AngulosDeVista(vista::VistaFija::DesdeElSol, e->nave,
                                                          e->sol.azimut, e->sol.elevacion);
    e->camara.azimut = sol.azimut;
    e->camara.elevacion = sol.elevacion;
    e->camara.distancia = vista::DistanciaParaEncuadrar(e->buffers.radio, 1.6);
    vista::OpcionesFotograma opciones = SinBrujula();
    opciones.modo = vista::ModoColor::FraccionInstante;
    opciones.valores = &valores;
    opciones.numPaneles = g.NumPaneles();
    opciones.ortografica = true;
    constexpr int kAncho = 960;
    constexpr int kAlto = 600;
    const Captura c = Dibujar(*renderizador, *e, kAncho, kAlto, opciones);
    ASSERT_EQ(c.ancho, kAncho);

    const vista::EjesCamara ejes = vista::EjesDe(e->camara, {}, true);
    const Vector3 haciaSol = modelo::DireccionHaciaSol(e->sol.azimut, e->sol.elevacion);
    // The view looks along the sun's rays.
    for (int k = 0; k < 3; ++k) {
        ASSERT_NEAR(ejes.atras[k], haciaSol[k], 1e-12);
    }
    const double ladoPixel = 2.0 * ejes.MedioAlto() / kAlto;
    const vista::RangoEscala rango = vista::RangoDeValores(valores);
    std::vector<int> vistos(g.NumPaneles(), 0);
    int pixelesPanel = 0;
    int conSuColor = 0;
    for (int y = 0; y < kAlto; ++y) {
        for (int x = 0; x < kAncho; ++x) {
            const vista::Rayo rayo = vista::RayoPorPunto(ejes, x + 0.5, y + 0.5, kAncho, kAlto);
            const int panel = modelo::PanelTocado(g, rayo.origen, rayo.direccion);
            if (panel < 0 || std::isnan(valores[panel])) {
                continue;
            }
            ++vistos[panel];
            ++pixelesPanel;
            // The canvas's rows run bottom-up.
            const std::uint8_t* p = c.Pixel(x, kAlto - 1 - y);
            conSuColor +=
                std::fabs(vista::ValorDeColor(p[0], p[1], p[2], rango) - valores[panel]) <=
                2.0 * (rango.maximo - rango.minimo) / vista::kPasosEscala;
        }
    }
    ASSERT_GT(pixelesPanel, 5000);
    EXPECT_GE(conSuColor, 0.97 * pixelesPanel) << "Imagen en " << GuardarFallo("desde_el_sol", c);
    double esperada = 0.0;
    double vista = 0.0;
    for (int k = 0; k < g.NumPaneles(); ++k) {
        if (std::isnan(valores[k])) {
            continue;
        }
        const modelo::PanelSombreado& panel = g.paneles[k];
        const double area = modelo::Modulo(
            modelo::ProductoVectorial(modelo::Resta(panel.esquinas[1], panel.esquinas[0]),
                                      modelo::Resta(panel.esquinas[3], panel.esquinas[0])));
        esperada +=
            (1.0 - valores[k]) * area * std::fabs(modelo::ProductoEscalar(panel.normal, haciaSol));
        vista += vistos[k] * ladoPixel * ladoPixel;
    }
    // Pixels on the edges of the lit parts go either way.
    EXPECT_NEAR(vista, esperada, 0.03 * esperada);
}

} // namespace
} // namespace prueba
