// CMatriz: the four product branches against the full product, and row extraction.
#include "modelo/geometria/Matriz.h"

#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using prueba::PrintTo;

using modelo::CMatriz;

CMatriz Identidad() {
    return CMatriz({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

// Reference product, all terms, summed in double.
CMatriz ProductoCompleto(const CMatriz& a, const CMatriz& b) {
    CMatriz r;
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k) {
                s += static_cast<double>(a.elementos[4 * k + i]) * b.elementos[4 * j + k];
            }
            r.elementos[4 * j + i] = static_cast<float>(s);
        }
    }
    return r;
}

const CMatriz kAfin({0.3f, 0.1f, -0.2f, 0, 0.7f, 0.9f, 0.4f, 0, -0.5f, 0.25f, 1.5f, 0, 3, -2, 7,
                     1});
const CMatriz kOtraAfin({2, 0, 0, 0, 0.5f, 1, 0, 0, 0, 0.125f, 3, 0, -1, 4, 0.5f, 1});
const CMatriz kProyectiva({1.2f, 0, 0, 0, 0, 2.4f, 0, 0, 0, 0, -1.02f, -1, 0, 0, -0.2f, 0});
const CMatriz kCasiAfin({1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 1, 1, 1, 0.999999f});

struct CasoProducto {
    const char* nombre;
    CMatriz izquierda;
    CMatriz derecha;
};

class ProductoMatriz : public testing::TestWithParam<CasoProducto> {};

TEST_P(ProductoMatriz, IgualAlProductoCompleto) {
    const auto& c = GetParam();
    const CMatriz r = c.izquierda * c.derecha;
    const CMatriz esperado = ProductoCompleto(c.izquierda, c.derecha);
    for (int e = 0; e < 16; ++e) {
        EXPECT_FLOAT_EQ(r.elementos[e], esperado.elementos[e]) << "elemento " << e;
    }
}

INSTANTIATE_TEST_SUITE_P(Ramas, ProductoMatriz,
                         testing::Values(CasoProducto{"AmbasAfines", kAfin, kOtraAfin},
                                         CasoProducto{"IzquierdaAfin", kAfin, kProyectiva},
                                         CasoProducto{"DerechaAfin", kProyectiva, kAfin},
                                         CasoProducto{"NingunaAfin", kProyectiva, kCasiAfin},
                                         CasoProducto{"CasiAfinNoEsAfin", kCasiAfin, kAfin}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(Matriz, ProductoDeAfinesTieneFilaInferiorExacta) {
    const CMatriz r = kAfin * kOtraAfin;
    EXPECT_EQ(r.elementos[3], 0.0f);
    EXPECT_EQ(r.elementos[7], 0.0f);
    EXPECT_EQ(r.elementos[11], 0.0f);
    EXPECT_EQ(r.elementos[15], 1.0f);
}

TEST(Matriz, AfinPorProyectivaConservaLaFilaInferiorDeLaDerecha) {
    const CMatriz r = kAfin * kProyectiva;
    for (int e : {3, 7, 11, 15}) {
        EXPECT_EQ(r.elementos[e], kProyectiva.elementos[e]);
    }
}

TEST(Matriz, LaIdentidadDevuelveElOtroOperandoExacto) {
    for (const CMatriz& m : {kAfin, kProyectiva, kCasiAfin}) {
        EXPECT_EQ((Identidad() * m).elementos, m.elementos);
        EXPECT_EQ((m * Identidad()).elementos, m.elementos);
    }
}

TEST(Matriz, SesgoLlevaElCuboUnidadAlIntervaloCeroUno) {
    const CMatriz sesgo({0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1});
    const auto aplicar = [&](float x, float y, float z) {
        std::array<float, 4> r{};
        for (int i = 0; i < 4; ++i) {
            std::array<float, 4> fila{};
            sesgo.ObtenerFila(i, fila);
            r[i] = fila[0] * x + fila[1] * y + fila[2] * z + fila[3];
        }
        return r;
    };
    EXPECT_EQ(aplicar(-1, -1, -1), (std::array<float, 4>{0, 0, 0, 1}));
    EXPECT_EQ(aplicar(1, 1, 1), (std::array<float, 4>{1, 1, 1, 1}));
    std::array<float, 4> fila0{};
    sesgo.ObtenerFila(0, fila0);
    EXPECT_EQ(fila0, (std::array<float, 4>{0.5f, 0, 0, 0.5f}));
}

// A row outside 0..3 is a bug of the caller: it stops, naming the function, before any read.
TEST(MatrizDeathTest, FilaFueraDeRangoSeDetieneNombrandoLaFuncion) {
    for (int i : {-1, 4, 100}) {
        std::array<float, 4> fila{9, 9, 9, 9};
        EXPECT_DEATH(kAfin.ObtenerFila(i, fila), "ObtenerFila: .*i >= 0") << "fila " << i;
    }
}

TEST(Matriz, ElProductoAplicaPrimeroLaDerecha) {
    const CMatriz traslacion({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1});
    const CMatriz escala({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1});
    // Scale, then translate: (1, 0, 0) goes to (3, 0, 0), so the translation stays 1.
    const CMatriz escalaYTraslada = traslacion * escala;
    EXPECT_EQ(escalaYTraslada.elementos[0], 2.0f);
    EXPECT_EQ(escalaYTraslada.elementos[12], 1.0f);
    // Translate, then scale: the translation is scaled too.
    EXPECT_EQ((escala * traslacion).elementos[12], 2.0f);
}

// Left row 0 is (1e8, 1, -1e8, -1e8); right column 0 is (1, 1, 1, 0), column 3 (1, 1, 0, e15).
// Summed in float, 1e8 + 1 rounds back to 1e8 and entry 0 comes out 0 (entry 12 too when e15
// is 1); summed in double and rounded once, both are exact. The bottom rows pick the branch.
struct CasoPrecision {
    const char* nombre;
    float inferiorIzquierda; // element 15 of the left matrix
    float inferiorDerecha;   // element 15 of the right matrix
};

class PrecisionProducto : public testing::TestWithParam<CasoPrecision> {};

TEST_P(PrecisionProducto, SumaEnDobleYRedondeaUnaVez) {
    const auto& c = GetParam();
    const CMatriz izquierda(
        {1e8f, 0, 0, 0, 1, 1, 0, 0, -1e8f, 0, 1, 0, -1e8f, 0, 0, c.inferiorIzquierda});
    const CMatriz derecha({1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 1, 0, c.inferiorDerecha});
    ASSERT_EQ(izquierda.EsAfin(), c.inferiorIzquierda == 1.0f);
    ASSERT_EQ(derecha.EsAfin(), c.inferiorDerecha == 1.0f);
    const CMatriz r = izquierda * derecha;
    EXPECT_EQ(r.elementos[0], 1.0f);
    // Column 3, row 0: 1e8 + 1 + 0 + (-1e8) · element 15 of the right.
    EXPECT_EQ(r.elementos[12], static_cast<float>(1e8 + 1 - 1e8 * c.inferiorDerecha));
}

INSTANTIATE_TEST_SUITE_P(Ramas, PrecisionProducto,
                         testing::Values(CasoPrecision{"AmbasAfines", 1, 1},
                                         CasoPrecision{"IzquierdaAfin", 1, 2},
                                         CasoPrecision{"DerechaAfin", 2, 1},
                                         CasoPrecision{"NingunaAfin", 2, 2}),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
