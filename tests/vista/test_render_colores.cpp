// The panels coloured by value, the selected panel's outline, the ground outside the sun's view,
// and frames that reuse the shadow map giving the very image of a full frame.
#include "test_render_comun.h"

#include "tests/comun/AyudasPrueba.h"

#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/Sombreado.h"
#include "vista/EscalaColor.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <iostream>
#include <limits>
#include <vector>

namespace prueba {
namespace {

using prueba::PrintTo;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The panel under each pixel by the CPU ray cast, -1 for anything else.
std::vector<int> PanelesPorPixel(const Juicio& juicio, int primerTriangulo) {
    std::vector<int> paneles(juicio.pixeles.size(), -1);
    for (std::size_t i = 0; i < paneles.size(); ++i) {
        const int s = juicio.pixeles[i].superficie;
        if (s >= primerTriangulo) {
            paneles[i] = (s - primerTriangulo) / 2;
        }
    }
    return paneles;
}

// A pixel whose eight neighbours show the same panel: clear of rasterisation at its edges.
bool Interior(const std::vector<int>& paneles, int ancho, int alto, int x, int y) {
    if (x < 1 || y < 1 || x >= ancho - 1 || y >= alto - 1) {
        return false;
    }
    const int p = paneles[static_cast<std::size_t>(y) * ancho + x];
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (paneles[static_cast<std::size_t>(y + dy) * ancho + x + dx] != p) {
                return false;
            }
        }
    }
    return p >= 0;
}

// The exact shading at the scenario's instant: fractions where the sun is on the panel's face.
std::vector<double> Fracciones(const modelo::CEscenario& e) {
    const std::vector<modelo::SombraPanel> sombras =
        modelo::CalcularSombreado(e.GeometriaSombreado(), e.sol.azimut, e.sol.elevacion);
    std::vector<double> v;
    for (const modelo::SombraPanel& s : sombras) {
        v.push_back(s.estado == modelo::EstadoPanel::Iluminado ? s.fraccion : kNaN);
    }
    return v;
}

struct CasoColores {
    const char* nombre;
    vista::ModoColor modo;
    modelo::FechaHora hora;
    // The values drawn, from the scenario; and those each panel must show (NaN for grey).
    std::function<std::vector<double>(const modelo::CEscenario&)> valores;
    std::function<std::vector<double>(const modelo::CEscenario&)> esperados;
};

std::vector<double> Rampa(const modelo::CEscenario& e) {
    // Every value from 0 to 1, and some panels never lit.
    const int n = e.vertientes[0].numPaneles + e.vertientes[1].numPaneles;
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i) {
        v[i] = i % 7 == 3 ? kNaN : static_cast<double>(i) / (n - 1);
    }
    return v;
}
// A year that loses 5 to 9 %: the scale spans those values, not 0 to 100 %.
std::vector<double> RampaEstrecha(const modelo::CEscenario& e) {
    std::vector<double> v = Rampa(e);
    for (double& x : v) {
        x = 0.05 + 0.04 * x;
    }
    return v;
}
// Every panel the same 7 %.
std::vector<double> Plana(const modelo::CEscenario& e) {
    return std::vector<double>(e.vertientes[0].numPaneles + e.vertientes[1].numPaneles, 0.07);
}
std::vector<double> Vacio(const modelo::CEscenario&) {
    return {};
}
std::vector<double> Grises(const modelo::CEscenario& e) {
    return std::vector<double>(e.vertientes[0].numPaneles + e.vertientes[1].numPaneles, kNaN);
}
std::vector<double> UnoDeMenos(const modelo::CEscenario& e) {
    std::vector<double> v = Rampa(e);
    v.pop_back();
    return v;
}

class ColoresDePanel : public PruebaGl, public ::testing::WithParamInterface<CasoColores> {};

// From the south and steep, as the shaded-fraction test: the whole roof, no panel hidden.
TEST_P(ColoresDePanel, CadaPanelMuestraSuValorDentroDeUnPaso) {
    const CasoColores& caso = GetParam();
    const auto e = EscenarioConPaneles();
    e->AplicarFechaHora(modelo::kLatitudPorDefecto, caso.hora, caso.hora);
    e->camara.distancia = 4.0 * e->buffers.radio;
    Orientar(e->camara, 0.0, 65.0);
    const std::vector<double> valores = caso.valores(*e);
    const std::vector<double> esperados = caso.esperados(*e);
    const int numPaneles = static_cast<int>(esperados.size());
    const int primerTriangulo = e->buffers.numTriangulos() - 2 * numPaneles;
    // The scale is stretched over the values drawn; a step is a 64th of that range.
    const vista::RangoEscala rango = vista::RangoDeValores(
        static_cast<int>(valores.size()) == numPaneles ? valores : std::vector<double>{});
    const double paso = (rango.maximo - rango.minimo) / vista::kPasosEscala;

    vista::OpcionesFotograma opciones = SinBrujula();
    opciones.modo = caso.modo;
    opciones.valores = &valores;
    opciones.numPaneles = numPaneles;
    constexpr int kAncho = 1200;
    constexpr int kAlto = 750;
    const Captura captura = Dibujar(*renderizador, *e, kAncho, kAlto, opciones);
    const Captura sombras = Dibujar(*renderizador, *e, kAncho, kAlto);
    const Juicio juicio = Juzgar(captura, *e);
    const std::vector<int> paneles = PanelesPorPixel(juicio, primerTriangulo);

    std::vector<int> interiores(numPaneles, 0);
    int malos = 0;
    int panelMalo = -1;
    double valorMalo = 0.0;
    int distintosFuera = 0;
    for (int y = 0; y < kAlto; ++y) {
        for (int x = 0; x < kAncho; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * kAncho + x;
            const std::uint8_t* p = captura.Pixel(x, y);
            if (paneles[i] < 0) {
                // Away from the panels the frame is the shadowed one, byte for byte.
                bool cercaDePanel = false;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int vx = std::clamp(x + dx, 0, kAncho - 1);
                        const int vy = std::clamp(y + dy, 0, kAlto - 1);
                        cercaDePanel |= paneles[static_cast<std::size_t>(vy) * kAncho + vx] >= 0;
                    }
                }
                distintosFuera += !cercaDePanel && !std::equal(p, p + 4, sombras.Pixel(x, y));
                continue;
            }
            if (!Interior(paneles, kAncho, kAlto, x, y)) {
                continue;
            }
            const int panel = paneles[i];
            ++interiores[panel];
            const double leido = vista::ValorDeColor(p[0], p[1], p[2], rango);
            const double esperado = esperados[panel];
            const bool bien = std::isnan(esperado)
                                  ? std::isnan(leido)
                                  : !std::isnan(leido) && std::fabs(leido - esperado) <= paso;
            if (!bien) {
                ++malos;
                panelMalo = panel;
                valorMalo = leido;
            }
        }
    }
    int vistos = 0;
    for (const int n : interiores) {
        vistos += n >= 20;
    }
    std::cout << caso.nombre << ": " << vistos << " de " << numPaneles
              << " paneles con píxeles interiores\n";
    EXPECT_GE(vistos, numPaneles * 9 / 10);
    EXPECT_EQ(distintosFuera, 0);
    if (malos > 0) {
        ADD_FAILURE() << malos << " píxeles fuera de un paso; el último, del panel " << panelMalo
                      << ": leído " << valorMalo << ", esperado " << esperados[panelMalo]
                      << ". Imagen en "
                      << GuardarFallo(std::string("colores_") + caso.nombre, captura);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Render, ColoresDePanel,
    ::testing::Values(
        // The exact fractions of the model, with panels facing away in grey.
        CasoColores{"fraccion_invierno_tarde", vista::ModoColor::FraccionInstante,
                    modelo::FechaHora{2024, 12, 21, 15, 0, 0}, Fracciones, Fracciones},
        CasoColores{"fraccion_equinoccio_manana", vista::ModoColor::FraccionInstante,
                    modelo::FechaHora{2024, 3, 20, 8, 0, 0}, Fracciones, Fracciones},
        // Every value of the scale once, and panels never lit.
        CasoColores{"perdida_rampa", vista::ModoColor::PerdidaPeriodo,
                    modelo::FechaHora{2024, 6, 21, 10, 0, 0}, Rampa, Rampa},
        // A year of small losses: told apart to a 64th of their own range.
        CasoColores{"perdida_estrecha", vista::ModoColor::PerdidaPeriodo,
                    modelo::FechaHora{2024, 6, 21, 10, 0, 0}, RampaEstrecha, RampaEstrecha},
        CasoColores{"perdida_plana", vista::ModoColor::PerdidaPeriodo,
                    modelo::FechaHora{2024, 6, 21, 10, 0, 0}, Plana, Plana},
        // No values, or as many as the panels but one: no data anywhere.
        CasoColores{"sin_valores", vista::ModoColor::PerdidaPeriodo,
                    modelo::FechaHora{2024, 6, 21, 10, 0, 0}, Vacio, Grises},
        CasoColores{"un_valor_de_menos", vista::ModoColor::FraccionInstante,
                    modelo::FechaHora{2024, 6, 21, 10, 0, 0}, UnoDeMenos, Grises}),
    [](const auto& info) { return std::string(info.param.nombre); });

bool EsContorno(const std::uint8_t* p) {
    return p[0] >= 250 && p[1] <= 5 && p[2] >= 250;
}

struct CasoContorno {
    const char* nombre;
    vista::ModoColor modo;
    int panel; // -1: the last one
};

class ContornoSeleccion : public PruebaGl, public ::testing::WithParamInterface<CasoContorno> {};

// The outline runs along the four edges of the selected panel, and nowhere without selection.
TEST_P(ContornoSeleccion, RodeaElPanelSeleccionado) {
    const CasoContorno& caso = GetParam();
    const auto e = EscenarioConPaneles();
    e->camara.distancia = 4.0 * e->buffers.radio;
    Orientar(e->camara, 0.0, 65.0);
    const modelo::CGeometriaSombreado geometria = e->GeometriaSombreado();
    const std::vector<double> valores(geometria.NumPaneles(), 0.5);
    vista::OpcionesFotograma opciones = SinBrujula();
    opciones.modo = caso.modo;
    opciones.valores = &valores;
    opciones.numPaneles = geometria.NumPaneles();
    const int panel = caso.panel >= 0 ? caso.panel : geometria.NumPaneles() - 1;

    const Captura sin = Dibujar(*renderizador, *e, 800, 500, opciones);
    for (std::size_t i = 0; i < sin.color.size(); i += 4) {
        ASSERT_FALSE(EsContorno(&sin.color[i])) << "contorno sin selección en el píxel " << i / 4;
    }
    opciones.panelSeleccionado = panel;
    const Captura con = Dibujar(*renderizador, *e, 800, 500, opciones);

    // Points along each edge, away from the corners, must have the outline within a pixel.
    const std::array<Vector3, 4>& q = geometria.paneles[panel].esquinas;
    int puntos = 0;
    int rodeados = 0;
    for (int lado = 0; lado < 4; ++lado) {
        const Vector3& a = q[lado];
        const Vector3& b = q[(lado + 1) % 4];
        for (int k = 1; k < 10; ++k) {
            const double t = k / 10.0;
            const Vector3 w = Proyectar(con, {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]),
                                              a[2] + t * (b[2] - a[2])});
            const int x = static_cast<int>(std::lround(w[0]));
            const int y = static_cast<int>(std::lround(w[1]));
            ++puntos;
            bool hay = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    hay |= EsContorno(con.Pixel(std::clamp(x + dx, 0, con.ancho - 1),
                                                std::clamp(y + dy, 0, con.alto - 1)));
                }
            }
            rodeados += hay;
        }
    }
    if (rodeados != puntos) {
        ADD_FAILURE() << rodeados << " de " << puntos
                      << " puntos del borde con contorno. Imagen en "
                      << GuardarFallo(std::string("contorno_") + caso.nombre, con);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Render, ContornoSeleccion,
    ::testing::Values(CasoContorno{"sombras_primero", vista::ModoColor::Sombras, 0},
                      CasoContorno{"sombras_ultimo", vista::ModoColor::Sombras, -1},
                      CasoContorno{"fraccion_en_medio", vista::ModoColor::FraccionInstante, 100},
                      CasoContorno{"perdida_ultimo", vista::ModoColor::PerdidaPeriodo, -1}),
    [](const auto& info) { return std::string(info.param.nombre); });

class SueloFueraDelSol : public PruebaGl {};

// Zoomed out on a summer afternoon, most of the ground in view lies outside the sun's view of
// the hall: none of it that the sun reaches may come out dark.
TEST_F(SueloFueraDelSol, NoHaySombraSinNadaQueLaProyecte) {
    auto e = std::make_unique<modelo::CEscenario>(modelo::FechaHora{2024, 6, 21, 0, 0, 0},
                                                  modelo::FechaHora{2024, 6, 21, 15, 0, 0});
    ASSERT_EQ(e->AplicarPaneles(e->Paneles()), modelo::ResultadoDistribucion::Correcta);
    ASSERT_EQ(e->latitud, 40.4);
    e->camara.distancia = 10.0 * e->buffers.radio;
    const Captura captura = Dibujar(*renderizador, *e, 800, 500);
    const Juicio juicio = Juzgar(captura, *e);
    int sueloIluminado = 0;
    int oscuros = 0;
    for (const PixelJuzgado& px : juicio.pixeles) {
        if (px.superficie != PixelJuzgado::kSuelo || !px.nucleo || px.cpu != Luz::Iluminado) {
            continue;
        }
        ++sueloIluminado;
        oscuros += px.imagen != Luz::Iluminado;
    }
    std::cout << juicio.Resumen() << "\n";
    EXPECT_GE(sueloIluminado, 800 * 500 / 4);
    if (oscuros > 0) {
        ADD_FAILURE() << oscuros << " de " << sueloIluminado
                      << " píxeles de suelo al sol salen oscuros. Imágenes en "
                      << GuardarFallo("suelo_fuera_del_sol", captura, juicio);
    }
}

// What changes between two frames of one renderer.
struct CasoReutilizar {
    const char* nombre;
    std::function<void(modelo::CEscenario&, vista::OpcionesFotograma&, int& ancho)> cambio;
    bool rehaceElMapa;
};

class ReutilizarMapa : public PruebaGl, public ::testing::WithParamInterface<CasoReutilizar> {};

// The second frame of a renderer that drew the first is byte for byte the frame of a renderer
// that draws it anew; the map is drawn again only when the sun or the scene changed.
TEST_P(ReutilizarMapa, ElSegundoFotogramaEsElDeUnoCompleto) {
    const CasoReutilizar& caso = GetParam();
    const auto e = EscenarioConPaneles();
    Orientar(e->sol, -30.0, 15.0);
    vista::OpcionesFotograma opciones = SinBrujula();
    int ancho = 400;

    vista::CRenderizador seguido;
    vista::CRenderizador nuevo;
    std::string error;
    ASSERT_TRUE(seguido.Inicializar(error) && nuevo.Inicializar(error)) << error;
    Dibujar(seguido, *e, ancho, 250, opciones);
    caso.cambio(*e, opciones, ancho);
    const Captura segundo = Dibujar(seguido, *e, ancho, 250, opciones);
    const Captura completo = Dibujar(nuevo, *e, ancho, 250, opciones);
    const std::uint64_t mapas = seguido.MapasDibujados();
    seguido.Liberar();
    nuevo.Liberar();

    EXPECT_EQ(mapas, caso.rehaceElMapa ? 2u : 1u);
    if (segundo.color != completo.color) {
        ADD_FAILURE() << "Imágenes en "
                      << GuardarFallo(std::string("reutilizar_") + caso.nombre, segundo) << " y "
                      << GuardarFallo(std::string("completo_") + caso.nombre, completo);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Render, ReutilizarMapa,
    ::testing::Values(
        CasoReutilizar{"orbitar",
                       [](modelo::CEscenario& e, vista::OpcionesFotograma&, int&) {
                           Orientar(e.camara, 20.0, 70.0);
                       },
                       false},
        CasoReutilizar{"acercar",
                       [](modelo::CEscenario& e, vista::OpcionesFotograma&, int&) {
                           e.camara.distancia *= 0.6;
                       },
                       false},
        CasoReutilizar{"desplazar",
                       [](modelo::CEscenario& e, vista::OpcionesFotograma& o, int&) {
                           o.objetivo = {0.2 * e.buffers.radio, -0.1 * e.buffers.radio, 0.0};
                       },
                       false},
        CasoReutilizar{
            "redimensionar",
            [](modelo::CEscenario&, vista::OpcionesFotograma&, int& ancho) { ancho = 300; }, false},
        CasoReutilizar{"colorear",
                       [](modelo::CEscenario& e, vista::OpcionesFotograma& o, int&) {
                           static std::vector<double> valores;
                           valores = Rampa(e);
                           o.modo = vista::ModoColor::PerdidaPeriodo;
                           o.valores = &valores;
                           o.numPaneles = static_cast<int>(valores.size());
                       },
                       false},
        CasoReutilizar{"mover_el_sol",
                       [](modelo::CEscenario& e, vista::OpcionesFotograma&, int&) {
                           Orientar(e.sol, 30.0, 20.0);
                       },
                       true},
        CasoReutilizar{
            "alejar_el_sol",
            [](modelo::CEscenario& e, vista::OpcionesFotograma&, int&) { e.sol.distancia *= 2.0; },
            true},
        CasoReutilizar{"rehacer_la_escena",
                       [](modelo::CEscenario& e, vista::OpcionesFotograma&, int&) {
                           modelo::DefinicionPaneles p = e.Paneles();
                           p.filas[0].separacionFilas *= 1.5;
                           ASSERT_EQ(e.AplicarPaneles(p), modelo::ResultadoDistribucion::Correcta);
                       },
                       true}),
    [](const auto& info) { return std::string(info.param.nombre); });

class Mapa : public PruebaGl {};

TEST_F(Mapa, EsDe2048DondeElGlLoAdmite) {
    GLint maximo = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maximo);
    EXPECT_EQ(renderizador->TamanoMapa(), maximo >= 2048 ? 2048 : 512);
}

} // namespace
} // namespace prueba
