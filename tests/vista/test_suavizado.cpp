// The rule that picks how edges are smoothed: the filter on GLs that draw in software or give no
// samples, the samples (at most four) elsewhere, whatever the GL's name looks like.
#include "vista/Suavizado.h"

#include <gtest/gtest.h>

#include <string>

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

} // namespace
