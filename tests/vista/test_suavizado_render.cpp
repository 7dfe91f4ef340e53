// Smooth edges: the PNG that "--render" writes blends the two sides of its edges, and only there,
// as much as multisampling would, as the renderer smooths for any caller; the canvas takes the
// samples the GL gives.
#include "lineaordenes/ModoRender.h"

#include "tests/comun/AyudasPrueba.h"
#include "tests/vista/bordes_intermedios.h"

#include "modelo/escenario/Escenario.h"
#include "modelo/ficheros/FicheroEscenario.h"
#include "vista/ContextoEgl.h"
#include "vista/Lienzo.h"
#include "vista/Renderizador.h"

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

// However this GL smooths (the filter where samples are dear), the PNG blends at least as many
// edge pixels as the same frame multisampled, where the GL gives samples at all.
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
    EXPECT_GE(PixelesIntermedios(suave_), conMuestras) << "imagen en " << png_;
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
    int interiores = 0;
    int distintos = 0;
    for (int y = 1; y + 1 < kAlto; ++y) {
        for (int x = 1; x + 1 < kAncho; ++x) {
            bool uniforme = true;
            for (int dy = -1; dy <= 1 && uniforme; ++dy) {
                for (int dx = -1; dx <= 1 && uniforme; ++dx) {
                    uniforme = std::equal(plano_.Pixel(x, y), plano_.Pixel(x, y) + 3,
                                          plano_.Pixel(x + dx, y + dy));
                }
            }
            if (!uniforme) {
                continue;
            }
            ++interiores;
            for (int c = 0; c < 3; ++c) {
                if (std::abs(suave_.Pixel(x, y)[c] - plano_.Pixel(x, y)[c]) > 2) {
                    ++distintos;
                    break;
                }
            }
        }
    }
    EXPECT_GT(interiores, kAncho * kAlto / 2);
    EXPECT_LE(distintos, interiores / 1000) << "de " << interiores << "; imagen en " << png_;
}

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
