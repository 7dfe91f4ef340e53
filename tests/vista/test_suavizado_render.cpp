// Smooth edges: the PNG that "--render" writes blends the two sides of its edges, and only there,
// as much as multisampling would, as the renderer smooths for any caller; the canvas takes the
// samples the GL gives.
#include "lineaordenes/ModoRender.h"

#include "tests/comun/AyudasPrueba.h"
#include "tests/vista/bordes_intermedios.h"

#include "modelo/escenario/Escenario.h"
#include "modelo/ficheros/FicheroEscenario.h"
#include "vista/CamaraVista.h"
#include "vista/ContextoEgl.h"
#include "vista/Lienzo.h"
#include "vista/Renderizador.h"
#include "vista/Suavizado.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kAncho = 320;
constexpr int kAlto = 200;

std::string Carpeta() {
    const std::filesystem::path carpeta = std::filesystem::path(TOLVEA_DIR_FALLOS) / "suavizado";
    std::filesystem::create_directories(carpeta);
    return carpeta.string();
}

// RGB rows top-down, as the PNG holds them.
struct Imagen {
    int ancho = 0;
    int alto = 0;
    std::vector<std::uint8_t> rgb;
    const std::uint8_t* Pixel(int x, int y) const {
        return &rgb[3 * (static_cast<std::size_t>(y) * ancho + x)];
    }
};

Imagen DesdePng(const std::string& ruta) {
    const QImage png = QImage(QString::fromStdString(ruta)).convertToFormat(QImage::Format_RGB888);
    Imagen i{png.width(), png.height(), {}};
    for (int y = 0; y < png.height(); ++y) {
        const auto* fila = png.constScanLine(y);
        i.rgb.insert(i.rgb.end(), fila, fila + 3 * png.width());
    }
    return i;
}

// A canvas read back (rows bottom-up) turned top-down, as a PNG.
Imagen DesdeLienzo(const vista::CLienzo& lienzo) {
    const std::vector<std::uint8_t> rgba = lienzo.LeerColor();
    Imagen i{lienzo.Ancho(), lienzo.Alto(), {}};
    for (int y = lienzo.Alto() - 1; y >= 0; --y) {
        for (int x = 0; x < lienzo.Ancho(); ++x) {
            const std::uint8_t* p = &rgba[4 * (static_cast<std::size_t>(y) * lienzo.Ancho() + x)];
            i.rgb.insert(i.rgb.end(), p, p + 3);
        }
    }
    return i;
}

int PixelesIntermedios(const Imagen& i) {
    return prueba::PixelesIntermedios(i.ancho, i.alto, [&](int x, int y) { return i.Pixel(x, y); });
}

// Pixels of the plain frame whose eight neighbours are like them (inside a surface), and how
// many of those the smoothed frame changes by more than 2 levels.
struct Interiores {
    int interiores = 0;
    int distintos = 0;
};

Interiores CambiosInteriores(const Imagen& plano, const Imagen& suave) {
    Interiores r;
    for (int y = 1; y + 1 < plano.alto; ++y) {
        for (int x = 1; x + 1 < plano.ancho; ++x) {
            bool uniforme = true;
            for (int dy = -1; dy <= 1 && uniforme; ++dy) {
                for (int dx = -1; dx <= 1 && uniforme; ++dx) {
                    uniforme = std::equal(plano.Pixel(x, y), plano.Pixel(x, y) + 3,
                                          plano.Pixel(x + dx, y + dy));
                }
            }
            if (!uniforme) {
                continue;
            }
            ++r.interiores;
            for (int c = 0; c < 3; ++c) {
                if (std::abs(suave.Pixel(x, y)[c] - plano.Pixel(x, y)[c]) > 2) {
                    ++r.distintos;
                    break;
                }
            }
        }
    }
    return r;
}

// The default hall with its panels, seen closer than the framing so that rows of panels cross
// the picture, and a morning sun: their edges and their shadows.
modelo::CEscenario Escenario() {
    modelo::CEscenario e(modelo::FechaHora{2024, 6, 21, 0, 0, 0},
                         modelo::FechaHora{2024, 6, 21, 10, 0, 0});
    EXPECT_EQ(e.AplicarPaneles(e.Paneles()), modelo::ResultadoDistribucion::Correcta);
    e.camara.azimut = -60.0;
    e.camara.elevacion = 35.0;
    return e;
}

class SuavizadoRender : public testing::Test {
protected:
    // "--render" of the scenario's file, and the same frame drawn here with one sample a pixel.
    void SetUp() override {
        const modelo::CEscenario escenario = Escenario();
        // Each case runs in a process of its own, maybe beside the other: files of its own.
        const std::string base =
            Carpeta() + "/" + testing::UnitTest::GetInstance()->current_test_info()->name();
        esc_ = base + ".esc";
        const std::string& esc = esc_;
        ASSERT_EQ(modelo::GuardarEscenario(escenario, esc), modelo::ResultadoFichero::Correcto);
        png_ = base + ".png";
        std::filesystem::remove(png_);
        const std::vector<std::string> textos{png_, "--escenario", esc, "--tamano", "320x200"};
        const std::vector<std::string_view> argumentos(textos.begin(), textos.end());
        testing::internal::CaptureStdout();
        const auto estado = lineaordenes::EjecutarModoRender(argumentos, prueba::RelojFijo());
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(static_cast<int>(estado), 0);
        suave_ = DesdePng(png_);
        ASSERT_EQ(suave_.ancho, kAncho);

        std::string error;
        contexto_ = vista::CContextoEgl::Crear(error);
        ASSERT_TRUE(contexto_) << error;
        modelo::CEscenario leido(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
        ASSERT_EQ(modelo::AbrirEscenario(leido, esc), modelo::ResultadoFichero::Correcto);
        vista::CRenderizador renderizador;
        ASSERT_TRUE(renderizador.Inicializar(error)) << error;
        const auto lienzo = vista::CLienzo::Crear(kAncho, kAlto, error, 0);
        ASSERT_TRUE(lienzo) << error;
        renderizador.DibujarEscena(leido.buffers, leido.camara, leido.sol, kAncho, kAlto,
                                   lienzo->Framebuffer());
        glFinish();
        plano_ = DesdeLienzo(*lienzo);
        renderizador.Liberar();
    }

    std::unique_ptr<vista::CContextoEgl> contexto_;
    std::string esc_;
    std::string png_;
    Imagen suave_;
    Imagen plano_;
};

TEST_F(SuavizadoRender, LosBordesDelPngMezclanSusDosLados) {
    const int suaves = PixelesIntermedios(suave_);
    const int planos = PixelesIntermedios(plano_);
    // Hundreds of edge pixels of panels, eaves and shadows; the plain frame has a few where
    // three surfaces meet within three pixels.
    EXPECT_GT(suaves, 300) << "Imagen en " << png_;
    EXPECT_GT(suaves, 4 * planos) << planos << " en el fotograma de una muestra; imagen en "
                                  << png_;
}

// However this GL smooths, the PNG blends most of the edge pixels that the same frame
// multisampled blends, where the GL gives samples at all: the faces laid over their edges blend
// the pixels beyond each edge, not the one inside an outline that samples blend too.
TEST_F(SuavizadoRender, TantosBordesMezcladosComoConMuestras) {
    modelo::CEscenario leido(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    ASSERT_EQ(modelo::AbrirEscenario(leido, esc_), modelo::ResultadoFichero::Correcto);
    std::string error;
    vista::CRenderizador renderizador;
    ASSERT_TRUE(renderizador.Inicializar(error)) << error;
    const auto lienzo = vista::CLienzo::Crear(kAncho, kAlto, error, vista::kMuestrasSuavizado);
    ASSERT_TRUE(lienzo) << error;
    if (lienzo->Muestras() == 0) {
        GTEST_SKIP() << "este OpenGL no da muestras";
    }
    renderizador.DibujarEscena(leido.buffers, leido.camara, leido.sol, kAncho, kAlto,
                               lienzo->Framebuffer());
    glFinish();
    const int conMuestras = PixelesIntermedios(DesdeLienzo(*lienzo));
    renderizador.Liberar();
    EXPECT_GT(conMuestras, 300);
    EXPECT_GE(3 * PixelesIntermedios(suave_), 2 * conMuestras) << "imagen en " << png_;
}

// "--render" smooths as the renderer does for any caller that asks (the window too), and a
// frame of another size drawn in between leaves the next one as it was.
TEST_F(SuavizadoRender, ElRenderizadorSuavizaComoElPngTrasOtroTamano) {
    modelo::CEscenario leido(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    ASSERT_EQ(modelo::AbrirEscenario(leido, esc_), modelo::ResultadoFichero::Correcto);
    std::string error;
    vista::CRenderizador renderizador;
    ASSERT_TRUE(renderizador.Inicializar(error)) << error;
    EXPECT_NE(renderizador.SuavizadoDelGl().metodo, vista::MetodoSuavizado::Ninguno);
    vista::OpcionesFotograma opciones;
    opciones.bordesSuaves = true;
    const auto dibujar = [&](int ancho, int alto) {
        const auto lienzo = vista::CLienzo::Crear(ancho, alto, error, 0);
        EXPECT_TRUE(lienzo) << error;
        renderizador.DibujarEscena(leido.buffers, leido.camara, leido.sol, ancho, alto,
                                   lienzo->Framebuffer(), opciones);
        glFinish();
        return DesdeLienzo(*lienzo);
    };
    const Imagen primero = dibujar(kAncho, kAlto);
    const Imagen otro = dibujar(kAlto, kAncho / 2);
    const Imagen segundo = dibujar(kAncho, kAlto);
    renderizador.Liberar();
    EXPECT_EQ(otro.ancho, kAlto);
    EXPECT_TRUE(primero.rgb == suave_.rgb) << "imagen en " << png_;
    EXPECT_TRUE(segundo.rgb == primero.rgb);
}

// Inside a surface, lit or in shadow, the samples agree: the frame is the one of one sample.
TEST_F(SuavizadoRender, DentroDeCadaSuperficieNadaCambia) {
    const Interiores r = CambiosInteriores(plano_, suave_);
    EXPECT_GT(r.interiores, kAncho * kAlto / 2);
    EXPECT_LE(r.distintos, r.interiores / 1000) << "de " << r.interiores << "; imagen en " << png_;
}

// Each way the filter smooths, in each kind of frame: the edges blended and nothing else, and
// nothing of the frame more transparent than drawn plain (a window composes by its alpha).
struct CasoFrame {
    const char* nombre;
    bool naveGrande; // a 100 m × 40 m hall full of panels: too many edges to lay them
    vista::ModoColor modo;
    bool ortografica;
    bool porBordes; // the faces laid over their edges, else the frame filtered all over
};

class SuavizadoDelFotograma : public testing::TestWithParam<CasoFrame> {};

TEST_P(SuavizadoDelFotograma, BordesMezcladosYNadaMas) {
    const CasoFrame& caso = GetParam();
    std::string error;
    const auto contexto = vista::CContextoEgl::Crear(error);
    ASSERT_TRUE(contexto) << error;
    modelo::CEscenario e = Escenario();
    if (caso.naveGrande) {
        modelo::CNave nave;
        nave.largo = 100.0;
        nave.ancho = 40.0;
        nave.alto = 10.0;
        ASSERT_EQ(e.AplicarNave(nave), modelo::ResultadoDistribucion::Correcta);
        ASSERT_EQ(e.AplicarPaneles(e.Paneles()), modelo::ResultadoDistribucion::Correcta);
        e.AjustarDistancias();
    }
    // The case is the one it names; a scene of too many triangles has no lines at all.
    const vista::BordesEscena bordes = vista::BordesDeEscena(
        e.buffers, vista::kSueloEnRadios * e.buffers.radio, -e.buffers.centro[2]);
    ASSERT_EQ(bordes.NumLineas() > 0 && vista::FiltroPorBordes(bordes.NumLineas(), kAncho, kAlto),
              caso.porBordes)
        << bordes.NumLineas() << " líneas";

    vista::CRenderizador renderizador;
    ASSERT_TRUE(renderizador.Inicializar(error)) << error;
    ASSERT_EQ(renderizador.SuavizadoDelGl().metodo, vista::MetodoSuavizado::Filtro)
        << "este OpenGL suaviza con muestras";
    vista::OpcionesFotograma opciones;
    opciones.modo = caso.modo;
    opciones.ortografica = caso.ortografica;
    opciones.numPaneles = e.vertientes[0].numPaneles + e.vertientes[1].numPaneles;
    std::vector<double> valores(static_cast<std::size_t>(opciones.numPaneles));
    for (std::size_t k = 0; k < valores.size(); ++k) {
        valores[k] = static_cast<double>(k % 7) / 6.0;
    }
    opciones.valores = &valores;
    const auto dibujar = [&](bool suaves, std::vector<std::uint8_t>& rgba) {
        opciones.bordesSuaves = suaves;
        const auto lienzo = vista::CLienzo::Crear(kAncho, kAlto, error, 0);
        EXPECT_TRUE(lienzo) << error;
        renderizador.DibujarEscena(e.buffers, e.camara, e.sol, kAncho, kAlto, lienzo->Framebuffer(),
                                   opciones);
        glFinish();
        rgba = lienzo->LeerColor();
        return DesdeLienzo(*lienzo);
    };
    std::vector<std::uint8_t> rgbaPlano;
    std::vector<std::uint8_t> rgbaSuave;
    const Imagen plano = dibujar(false, rgbaPlano);
    const Imagen suave = dibujar(true, rgbaSuave);
    renderizador.Liberar();

    const int suaves = PixelesIntermedios(suave);
    const int planos = PixelesIntermedios(plano);
    EXPECT_GT(suaves, 200);
    EXPECT_GT(suaves, 4 * planos) << planos << " en el fotograma de una muestra";
    const Interiores r = CambiosInteriores(plano, suave);
    EXPECT_GT(r.interiores, kAncho * kAlto / 4);
    EXPECT_LE(r.distintos, r.interiores / 1000) << "de " << r.interiores;
    int translucidos = 0;
    for (std::size_t k = 3; k < rgbaSuave.size(); k += 4) {
        translucidos += rgbaSuave[k] < rgbaPlano[k];
    }
    EXPECT_EQ(translucidos, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SuavizadoDelFotograma,
    testing::Values(CasoFrame{"SombrasPorBordes", false, vista::ModoColor::Sombras, false, true},
                    CasoFrame{"ColoresPorBordes", false, vista::ModoColor::FraccionInstante, false,
                              true},
                    CasoFrame{"OrtograficaPorBordes", false, vista::ModoColor::Sombras, true, true},
                    CasoFrame{"NaveLlenaFiltrada", true, vista::ModoColor::Sombras, false, false}),
    [](const testing::TestParamInfo<CasoFrame>& i) { return std::string(i.param.nombre); });

struct CasoMuestras {
    const char* nombre;
    int pedidas;
    bool multimuestra; // where the GL gives any
};

class MuestrasLienzo : public testing::TestWithParam<CasoMuestras> {};

TEST_P(MuestrasLienzo, LasQueElGlDa) {
    std::string error;
    const auto contexto = vista::CContextoEgl::Crear(error);
    ASSERT_TRUE(contexto) << error;
    GLint maximo = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maximo);
    const auto lienzo = vista::CLienzo::Crear(16, 8, error, GetParam().pedidas);
    ASSERT_TRUE(lienzo) << error;
    if (!GetParam().multimuestra || maximo < 2) {
        EXPECT_EQ(lienzo->Muestras(), 0);
    } else {
        EXPECT_GE(lienzo->Muestras(), 2);
        EXPECT_LE(lienzo->Muestras(), std::min(GetParam().pedidas, static_cast<int>(maximo)));
    }
    // Whatever it holds, it reads back whole.
    EXPECT_EQ(lienzo->LeerColor().size(), 16u * 8u * 4u);
    EXPECT_EQ(lienzo->LeerProfundidad().size(), 16u * 8u);
}

INSTANTIATE_TEST_SUITE_P(Pedidas, MuestrasLienzo,
                         testing::Values(CasoMuestras{"Ninguna", 0, false},
                                         CasoMuestras{"Una", 1, false},
                                         CasoMuestras{"Cuatro", vista::kMuestrasSuavizado, true},
                                         CasoMuestras{"MasDeLasQueHay", 1024, true}),
                         [](const testing::TestParamInfo<CasoMuestras>& i) {
                             return std::string(i.param.nombre);
                         });

} // namespace
