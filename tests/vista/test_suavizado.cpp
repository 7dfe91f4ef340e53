// The rule that picks how edges are smoothed: the filter on GLs that draw in software or give no
// samples, the samples (at most four) elsewhere, whatever the GL's name looks like; the lines the
// filter lays along the edges of a scene, and when it lays them.
#include "vista/Suavizado.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using vista::MetodoSuavizado;

struct CasoSuavizado {
    const char* nombre;
    const char* renderizador; // GL_RENDERER
    int muestrasMaximas;      // GL_MAX_SAMPLES
    vista::Suavizado esperado;
};

class EleccionSuavizado : public testing::TestWithParam<CasoSuavizado> {};

TEST_P(EleccionSuavizado, SegunElGlYSusMuestras) {
    const CasoSuavizado& c = GetParam();
    const vista::Suavizado s = vista::ElegirSuavizado(c.renderizador, c.muestrasMaximas);
    EXPECT_EQ(s.metodo, c.esperado.metodo) << c.renderizador;
    EXPECT_EQ(s.muestras, c.esperado.muestras) << c.renderizador;
}

constexpr vista::Suavizado kFiltro{MetodoSuavizado::Filtro, 0};

INSTANTIATE_TEST_SUITE_P(
    Gls, EleccionSuavizado,
    testing::Values(
        // Mesa's software rasterisers give samples, at a price: the filter.
        CasoSuavizado{"llvmpipe", "llvmpipe (LLVM 15.0.6, 256 bits)", 4, kFiltro},
        CasoSuavizado{"llvmpipe_en_mayusculas", "LLVMPIPE (LLVM 11.0.1, 128 bits)", 8, kFiltro},
        CasoSuavizado{"softpipe", "softpipe", 4, kFiltro},
        CasoSuavizado{"swrast", "Mesa X11 swrast", 4, kFiltro},
        CasoSuavizado{"rasterizador_software", "Software Rasterizer", 0, kFiltro},
        CasoSuavizado{"zink_sobre_llvmpipe", "zink (llvmpipe (LLVM 15.0.6, 256 bits))", 4, kFiltro},
        // Hardware: four samples, or what the GL gives when less.
        CasoSuavizado{"intel",
                      "Mesa Intel(R) UHD Graphics 620 (KBL GT2)",
                      16,
                      {MetodoSuavizado::Muestras, vista::kMuestrasSuavizado}},
        CasoSuavizado{"nvidia",
                      "NVIDIA GeForce RTX 3060/PCIe/SSE2",
                      32,
                      {MetodoSuavizado::Muestras, vista::kMuestrasSuavizado}},
        CasoSuavizado{"justo_cuatro",
                      "AMD Radeon RX 580 (polaris10, LLVM 15.0.6)",
                      4,
                      {MetodoSuavizado::Muestras, 4}},
        CasoSuavizado{"solo_dos", "Mali-G52 (Panfrost)", 2, {MetodoSuavizado::Muestras, 2}},
        // A GL without samples still gets smooth edges, from the filter.
        CasoSuavizado{"una_muestra", "Mali-400 MP (lima)", 1, kFiltro},
        CasoSuavizado{"sin_muestras", "Mesa Intel(R) HD Graphics 3000 (SNB GT2)", 0, kFiltro},
        CasoSuavizado{"sin_nombre", "", 8, {MetodoSuavizado::Muestras, 4}}),
    [](const testing::TestParamInfo<CasoSuavizado>& i) { return std::string(i.param.nombre); });

TEST(GlPorSoftware, SoloLosQueRasterizanEnElProcesador) {
    EXPECT_TRUE(vista::GlPorSoftware("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(vista::GlPorSoftware("SoftPipe"));
    // A hardware GL whose name holds "pipe" or "soft" elsewhere is not one.
    EXPECT_FALSE(vista::GlPorSoftware("Microsoft Corporation - D3D12 (pipeline)"));
    EXPECT_FALSE(vista::GlPorSoftware("Apple M1"));
    EXPECT_FALSE(vista::GlPorSoftware(""));
}

// A scene of triangles as the render arrays hold them: own corners, the face normal and colour
// three times each.
struct Triangulo {
    std::array<modelo::Vector3, 3> esquinas;
    modelo::Vector3 normal;
    std::array<float, 3> color;
};

modelo::CBuffersRender Buffers(const std::vector<Triangulo>& triangulos) {
    modelo::CBuffersRender b;
    for (const Triangulo& t : triangulos) {
        for (const modelo::Vector3& p : t.esquinas) {
            b.bufferVertices.insert(b.bufferVertices.end(), p.begin(), p.end());
            b.bufferNormales.insert(b.bufferNormales.end(), t.normal.begin(), t.normal.end());
            b.bufferColores.insert(b.bufferColores.end(), t.color.begin(), t.color.end());
            b.bufferIndices.push_back(static_cast<std::uint32_t>(b.bufferIndices.size()));
        }
    }
    return b;
}

constexpr std::array<float, 3> kAzul{0.0f, 0.0f, 1.0f};
constexpr std::array<float, 3> kRojo{1.0f, 0.0f, 0.0f};
constexpr modelo::Vector3 kArriba{0.0, 0.0, 1.0};
constexpr modelo::Vector3 kFrente{0.0, -1.0, 0.0};

// A unit square on the ground split along its diagonal (0,0)–(1,1), the second half in `color`;
// the third corner of the first half moved by `desfase`.
std::vector<Triangulo> Cuadrado(std::array<float, 3> color, double desfase = 0.0) {
    return {{{modelo::Vector3{0.0, 0.0, 1.0}, {1.0, 0.0, 1.0}, {1.0 + desfase, 1.0, 1.0}},
             kArriba,
             kAzul},
            {{modelo::Vector3{0.0, 0.0, 1.0}, {1.0, 1.0, 1.0}, {0.0, 1.0, 1.0}}, kArriba, color}};
}

// A line of BordesEscena read back: its ends and what each end carries.
struct Linea {
    modelo::Vector3 a, b, tercero, normal, normalOtra;
    bool cerrada;
};

Linea LeerLinea(const vista::BordesEscena& bordes, int k) {
    const float* p = &bordes.extremos[2 * vista::kFlotantesExtremo * static_cast<std::size_t>(k)];
    const auto v = [&](int i) { return modelo::Vector3{p[i], p[i + 1], p[i + 2]}; };
    const float* q = p + vista::kFlotantesExtremo;
    // The second end is the first one turned round, with the same face.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(q[i], p[3 + i]);
        EXPECT_EQ(q[3 + i], p[i]);
    }
    for (int i = 6; i < vista::kFlotantesExtremo; ++i) {
        EXPECT_EQ(q[i], p[i]);
    }
    return {v(0), v(3), v(6), v(9), v(12), p[15] == 1.0f};
}

struct CasoBordes {
    const char* nombre;
    std::vector<Triangulo> triangulos;
    int lineas;   // besides the ground's four
    int cerradas; // of those, with a face across the edge
};

class BordesDeLaEscena : public testing::TestWithParam<CasoBordes> {};

TEST_P(BordesDeLaEscena, UnaLineaPorCaraDeCadaBordeVisible) {
    const CasoBordes& c = GetParam();
    const modelo::CBuffersRender buffers = Buffers(c.triangulos);
    const vista::BordesEscena bordes = vista::BordesDeEscena(buffers, 50.0, -2.0);
    ASSERT_EQ(bordes.NumLineas(), 4 + c.lineas);
    ASSERT_EQ(bordes.extremos.size(),
              static_cast<std::size_t>(2 * vista::kFlotantesExtremo * bordes.NumLineas()));
    int cerradas = 0;
    for (int k = 0; k < bordes.NumLineas(); ++k) {
        const Linea l = LeerLinea(bordes, k);
        const int t = bordes.triangulos[k];
        if (k < 4) {
            // The ground's sides: its corners at ±50, 2 below the arrays' origin, open.
            EXPECT_EQ(t, -1);
            for (const modelo::Vector3& p : {l.a, l.b, l.tercero}) {
                EXPECT_EQ(std::abs(p[0]), 50.0);
                EXPECT_EQ(std::abs(p[1]), 50.0);
                EXPECT_EQ(p[2], -2.0);
            }
            EXPECT_FALSE(l.cerrada);
            continue;
        }
        ASSERT_GE(t, 0);
        ASSERT_LT(t, static_cast<int>(c.triangulos.size()));
        EXPECT_GE(t, bordes.triangulos[k - 1]) << "en el orden de los triángulos";
        // Two corners of its face and the third one.
        const auto& e = c.triangulos[t].esquinas;
        const auto esEsquina = [&](const modelo::Vector3& p) {
            return std::count_if(e.begin(), e.end(), [&](const modelo::Vector3& q) {
                       return std::abs(p[0] - q[0]) < 1e-6 && std::abs(p[1] - q[1]) < 1e-6 &&
                              std::abs(p[2] - q[2]) < 1e-6;
                   }) == 1;
        };
        EXPECT_TRUE(esEsquina(l.a) && esEsquina(l.b) && esEsquina(l.tercero));
        EXPECT_NE(l.a, l.tercero);
        EXPECT_NE(l.b, l.tercero);
        EXPECT_EQ(l.normal, c.triangulos[t].normal);
        if (l.cerrada) {
            ++cerradas;
            EXPECT_NE(modelo::Modulo(l.normalOtra), 0.0);
        } else {
            EXPECT_EQ(l.normalOtra, (modelo::Vector3{0.0, 0.0, 0.0}));
        }
    }
    EXPECT_EQ(cerradas, c.cerradas);
}

std::vector<Triangulo> Esquina() {
    // Two faces of a box meeting at the edge (0,0,0)–(1,0,0): the top and the front.
    return {{{modelo::Vector3{0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}}, kArriba, kAzul},
            {{modelo::Vector3{0.0, 0.0, 0.0}, {0.0, 0.0, -1.0}, {1.0, 0.0, 0.0}}, kFrente, kAzul}};
}

INSTANTIATE_TEST_SUITE_P(
    Escenas, BordesDeLaEscena,
    testing::Values(
        // A panel: its four sides, not its diagonal.
        CasoBordes{"cuadrado_de_un_color", Cuadrado(kAzul), 4, 0},
        // Corners less than half a micrometre apart are one: still one face.
        CasoBordes{"esquinas_a_un_micrometro", Cuadrado(kAzul, 4e-7), 4, 0},
        // One plane, two colours: the diagonal shows, from both faces.
        CasoBordes{"cuadrado_de_dos_colores", Cuadrado(kRojo), 6, 2},
        // Faces at an angle: the shared edge from each face, the others open.
        CasoBordes{"esquina_de_caja", Esquina(), 6, 2},
        // A triangle of three corners in a row has no edges to show.
        CasoBordes{
            "degenerado",
            {{{modelo::Vector3{0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {2.0, 0.0, 0.0}}, kArriba, kAzul}},
            0,
            0}),
    [](const testing::TestParamInfo<CasoBordes>& i) { return std::string(i.param.nombre); });

TEST(BordesDeLaEscena, NingunoEnUnaEscenaDeDemasiadosTriangulos) {
    std::vector<Triangulo> muchos;
    for (int k = 0; k <= vista::kTriangulosMaximosBordes; ++k) {
        const double x = 2.0 * k;
        muchos.push_back(
            {{modelo::Vector3{x, 0.0, 0.0}, {x + 1.0, 0.0, 0.0}, {x, 1.0, 0.0}}, kArriba, kAzul});
    }
    EXPECT_EQ(vista::BordesDeEscena(Buffers(muchos), 1e3, 0.0).NumLineas(), 0);
    muchos.pop_back();
    EXPECT_EQ(vista::BordesDeEscena(Buffers(muchos), 1e3, 0.0).NumLineas(),
              4 + 3 * vista::kTriangulosMaximosBordes);
}

struct CasoPorBordes {
    const char* nombre;
    int lineas;
    int ancho;
    int alto;
    bool porBordes;
};

class FiltroPorBordes : public testing::TestWithParam<CasoPorBordes> {};

TEST_P(FiltroPorBordes, LineasContraPixeles) {
    const CasoPorBordes& c = GetParam();
    EXPECT_EQ(vista::FiltroPorBordes(c.lineas, c.ancho, c.alto), c.porBordes);
}

constexpr int kPixeles1280 = 1280 * 800 / vista::kPixelesPorBorde;

INSTANTIATE_TEST_SUITE_P(
    Fotogramas, FiltroPorBordes,
    testing::Values(
        CasoPorBordes{"pocas_en_un_pixel", vista::kLineasSinFiltro, 1, 1, true},
        CasoPorBordes{"una_de_mas_en_un_pixel", vista::kLineasSinFiltro + 1, 1, 1, false},
        CasoPorBordes{"justas_en_1280", vista::kLineasSinFiltro + kPixeles1280, 1280, 800, true},
        CasoPorBordes{"una_de_mas_en_1280", vista::kLineasSinFiltro + kPixeles1280 + 1, 1280, 800,
                      false},
        CasoPorBordes{"nave_grande", 400000, 3840, 2160, false}),
    [](const testing::TestParamInfo<CasoPorBordes>& i) { return std::string(i.param.nombre); });

} // namespace
