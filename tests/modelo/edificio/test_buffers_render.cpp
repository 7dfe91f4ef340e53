// CBuffersRender: the scene flattened into exact-size world arrays, measured and centred.
#include "modelo/edificio/BuffersRender.h"

#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

namespace {

using modelo::CBuffersRender;
using modelo::CEscena;
using modelo::CNave;
using modelo::CVertiente;
using modelo::Vector3;

constexpr double kPi = 3.141592653589793;

// The hall with the layout run on both slopes: 108 panels each with the defaults.
std::array<CVertiente, 2> Distribuidas(const CNave& nave) {
    // Both slopes keep their default settings and get the same length and slope width, so their
    // layouts are identical. The result code is not looked at here;
    // LasTresEsquinasLlevanLaMismaNormalYColor asserts the 108 panels on each side through the
    // triangle count.
    std::array<CVertiente, 2> vertientes;
    for (CVertiente& v : vertientes) {
        v.CalcularDistribucion(nave.largo, nave.LongitudVertiente());
    }
    return vertientes;
}

// Skips CalcularDistribucion and plants the anchors directly, in slope coordinates, so a test can
// choose the count and place of the panels. x and y must have equal length, since the count comes
// from x alone.
CVertiente ConPaneles(std::vector<double> x, std::vector<double> y) {
    CVertiente v;
    // Read before the move on the next line: afterwards x no longer holds its elements to be
    // counted.
    v.numPaneles = static_cast<int>(x.size());
    v.posicionX = std::move(x);
    v.posicionY = std::move(y);
    return v;
}

// Corner j takes three consecutive doubles starting at 3j, so corner 42 is read from 126, 127 and
// 128. There is no bounds check; callers keep j below the index count.
Vector3 Esquina(const CBuffersRender& b, std::size_t j) {
    return {b.bufferVertices[3 * j], b.bufferVertices[3 * j + 1], b.bufferVertices[3 * j + 2]};
}

// Applies the body's own placement first and then its parent's, if the parent index is not
// negative. The order matters because the two transforms need not commute. Only one level of
// parent is followed.
Vector3 EnElMundo(const CEscena& escena, int cuerpo, const Vector3& p) {
    const Vector3 q = escena.transformaciones[cuerpo].TransformarPunto(p);
    const int padre = escena.padreCuerpo[cuerpo];
    return padre >= 0 ? escena.transformaciones[padre].TransformarPunto(q) : q;
}

// Three corners of three components make 9 values per triangle: 14 triangles give 126 vertex
// values and 42 indices. Checking capacity as well as size catches spare memory left over from a
// larger scene.
void ExpectTamanoExacto(const CBuffersRender& b, std::size_t triangulos) {
    EXPECT_EQ(b.numTriangulos(), static_cast<int>(triangulos));
    EXPECT_EQ(b.bufferVertices.size(), 9 * triangulos);
    EXPECT_EQ(b.bufferNormales.size(), 9 * triangulos);
    EXPECT_EQ(b.bufferColores.size(), 9 * triangulos);
    EXPECT_EQ(b.bufferIndices.size(), 3 * triangulos);
    EXPECT_EQ(b.bufferVertices.capacity(), 9 * triangulos);
    EXPECT_EQ(b.bufferNormales.capacity(), 9 * triangulos);
    EXPECT_EQ(b.bufferColores.capacity(), 9 * triangulos);
    EXPECT_EQ(b.bufferIndices.capacity(), 3 * triangulos);
}

TEST(BuffersRender, NaveSolaSonCatorceTriangulosY42Esquinas) {
    CEscena escena(CNave{}, {CVertiente{}, CVertiente{}});
    CBuffersRender b;
    b.RellenarBuffers(escena);
    ExpectTamanoExacto(b, 14);
    // The indices simply count 0, 1, 2 …: every triangle owns its three corners, so neighbouring
    // faces can carry different normals and colours at the same point.
    for (std::size_t j = 0; j < b.bufferIndices.size(); ++j) {
        EXPECT_EQ(b.bufferIndices[j], j);
    }
}

// The arrays hold, in order, the hall's corners, then the right slope's, then the left's,
// each placed in the world and shifted by centro.
TEST(BuffersRender, CuerposEnOrdenYColocadosEnElMundo) {
    const CNave nave;
    // One panel on the right and two on the left, at two triangles each, give blocks of different
    // size and position, so swapping the slopes would show up.
    CEscena escena(nave, {ConPaneles({2.0}, {1.0}), ConPaneles({4.0, 6.0}, {0.5, 2.0})});
    CBuffersRender b;
    b.RellenarBuffers(escena);
    ExpectTamanoExacto(b, 14 + 2 + 4);

    std::size_t j = 0;
    for (int cuerpo = 0; cuerpo < 3; ++cuerpo) {
        const auto& malla = escena.mallas[cuerpo];
        for (const auto& cara : malla.caras) {
            for (const int v : cara) {
                const Vector3 esperada = EnElMundo(escena, cuerpo, malla.vertices[v]);
                const Vector3 real = Esquina(b, j);
                for (int c = 0; c < 3; ++c) {
                    EXPECT_NEAR(real[c] + b.centro[c], esperada[c], 1e-12)
                        << "corner " << j << " of body " << cuerpo;
                }
                ++j;
            }
        }
    }
    // Without this, corners left at the end of the buffers beyond those walked would go unchecked.
    EXPECT_EQ(j, b.bufferIndices.size());

    // The right slope's first panel follows the hall's 14 triangles: its anchor, worked out by
    // hand, is corner 42.
    const double p = 12.0 * kPi / 180.0;
    // The anchor (2, 1) lies one metre up a 12° slope: x stays 2, y advances cos 12° ≈ 0.978 and z
    // rises sin 12° ≈ 0.208 above the eave. The 12 repeats the hall's default pitch, so the two
    // must change together.
    const Vector3 anclaje{2.0, std::cos(p), nave.AlturaAlero() + std::sin(p)};
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(Esquina(b, 42)[c] + b.centro[c], anclaje[c], 1e-12);
    }
    // Colours: grey walls, red roof, blue panels.
    for (int t = 0; t < b.numTriangulos(); ++t) {
        const modelo::Color esperado = t < 10   ? modelo::Color{0.75f, 0.75f, 0.75f}
                                       : t < 14 ? modelo::Color{1.0f, 0.0f, 0.0f}
                                                : modelo::Color{0.0f, 0.0f, 1.0f};
        for (int c = 0; c < 3; ++c) {
            // Only the first corner of each triangle is compared;
            // LasTresEsquinasLlevanLaMismaNormalYColor covers the other two.
            EXPECT_EQ(b.bufferColores[9 * t + c], esperado[c]) << "triangle " << t;
        }
    }
}

TEST(BuffersRender, LasNormalesSeGiranConLaNave) {
    CNave nave;
    nave.orientacion = 90.0;
    CEscena escena(nave, {CVertiente{}, CVertiente{}});
    CBuffersRender b;
    b.RellenarBuffers(escena);
    // Triangle 3 is the wall y = W, facing +y in the hall: a quarter turn makes it face −x.
    EXPECT_NEAR(b.bufferNormales[9 * 3 + 0], -1.0, 1e-12);
    // The cosine of 90° in doubles is about 6e-17 rather than zero, hence a tolerance instead of
    // equality.
    EXPECT_NEAR(b.bufferNormales[9 * 3 + 1], 0.0, 1e-12);
    EXPECT_NEAR(b.bufferNormales[9 * 3 + 2], 0.0, 1e-12);
}

TEST(BuffersRender, LasTresEsquinasLlevanLaMismaNormalYColor) {
    const CNave nave;
    CEscena escena(nave, Distribuidas(nave));
    CBuffersRender b;
    b.RellenarBuffers(escena);
    ASSERT_EQ(b.numTriangulos(), 14 + 2 * 108 + 2 * 108);
    for (int t = 0; t < b.numTriangulos(); ++t) {
        // Corner 0 is the reference, so the comparison starts at 1. Equality is exact because the
        // three corners should hold the same value, not three separately rounded ones.
        for (int esquina = 1; esquina < 3; ++esquina) {
            for (int c = 0; c < 3; ++c) {
                ASSERT_EQ(b.bufferNormales[9 * t + 3 * esquina + c], b.bufferNormales[9 * t + c])
                    << "triangle " << t;
                ASSERT_EQ(b.bufferColores[9 * t + 3 * esquina + c], b.bufferColores[9 * t + c])
                    << "triangle " << t;
            }
        }
    }
}

// centro is the plain mean of the corners; after the shift their mean is the origin and the
// farthest corner lies exactly radio away.
struct CasoCentrado {
    // Becomes the suffix of the test name, so it must be unique in the suite and use only letters,
    // digits or underscores.
    const char* nombre;
    double orientacionNave;
    bool conPaneles;
};

using prueba::PrintTo;

class Centrado : public testing::TestWithParam<CasoCentrado> {};

TEST_P(Centrado, MediaCeroYRadioEsLaMayorDistancia) {
    CNave nave;
    nave.orientacion = GetParam().orientacionNave;
    CEscena escena(nave, GetParam().conPaneles ? Distribuidas(nave) : std::array<CVertiente, 2>{});
    CBuffersRender b;
    b.RellenarBuffers(escena);

    // The corners placed one by one, each placement in turn, and measured by hand.
    std::vector<Vector3> mundo;
    for (int cuerpo = 0; cuerpo < escena.numCuerpos(); ++cuerpo) {
        const auto& malla = escena.mallas[escena.mallaCuerpo[cuerpo]];
        for (const auto& cara : malla.caras) {
            for (const int v : cara) {
                mundo.push_back(EnElMundo(escena, cuerpo, malla.vertices[v]));
            }
        }
    }
    // Stops the test here on a mismatch, since the loop below reads the buffer once for each
    // corner in mundo.
    ASSERT_EQ(3 * mundo.size(), b.bufferVertices.size());
    Vector3 media{0, 0, 0};
    for (const Vector3& p : mundo) {
        for (int c = 0; c < 3; ++c) {
            // A vertex shared by several triangles counts once for each of them, so this is
            // neither the mean of the distinct vertices nor the middle of the bounding box.
            media[c] += p[c] / static_cast<double>(mundo.size());
        }
    }
    double mayor = 0.0;
    Vector3 mediaDesplazada{0, 0, 0};
    for (std::size_t j = 0; j < mundo.size(); ++j) {
        // Measured on the unshifted corners: moving everything by centro leaves distances
        // unchanged, so the result can be compared with radio.
        mayor = std::max(mayor, modelo::Distancia(mundo[j], media));
        const Vector3 e = Esquina(b, j);
        for (int c = 0; c < 3; ++c) {
            mediaDesplazada[c] += e[c] / static_cast<double>(mundo.size());
            EXPECT_NEAR(e[c] + b.centro[c], mundo[j][c], 1e-12) << "corner " << j;
        }
    }
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(mediaDesplazada[c], 0.0, 1e-9);
        EXPECT_NEAR(b.centro[c], media[c], 1e-9);
    }
    EXPECT_NEAR(mayor, b.radio, 1e-9);
    EXPECT_GT(b.centro[2], 0.0); // the ground lies below the origin
}

INSTANTIATE_TEST_SUITE_P(BuffersRender, Centrado,
                         testing::Values(CasoCentrado{"NaveSola", 0.0, false},
                                         CasoCentrado{"ConPaneles", 0.0, true},
                                         CasoCentrado{"NaveGirada", 37.0, true}),
                         [](const testing::TestParamInfo<CasoCentrado>& info) {
                             return info.param.nombre;
                         });

TEST(BuffersRender, ReconstruirConMenosPanelesEncogeLosBloquesYRecuenta) {
    const CNave nave;
    CBuffersRender b;
    {
        // The scene is destroyed at the end of this block, before the smaller refill. It leaves
        // 446 triangles in the buffers, against the 16 that follow.
        CEscena escena(nave, Distribuidas(nave));
        b.RellenarBuffers(escena);
        ExpectTamanoExacto(b, 14 + 4 * 108);
    }
    CEscena menos(nave, {ConPaneles({2.0}, {1.0}), CVertiente{}});
    b.RellenarBuffers(menos);
    ExpectTamanoExacto(b, 14 + 2);
    b.RellenarBuffers(menos); // counted from zero each time, never accumulated
    ExpectTamanoExacto(b, 14 + 2);
}

// A rebuild with as many triangles keeps the blocks, so their pages are not mapped again.
TEST(BuffersRender, ElMismoTamanoConservaLosBloques) {
    const CNave nave;
    CEscena escena(nave, Distribuidas(nave));
    CBuffersRender b;
    b.RellenarBuffers(escena);
    // These addresses are only compared, never read through, so they do no harm even if a refill
    // were to release the blocks.
    const double* vertices = b.bufferVertices.data();
    const std::uint32_t* indices = b.bufferIndices.data();
    // A separate scene with an equal triangle count: keeping the blocks must depend on the size,
    // not on seeing the same object again.
    CEscena otra(nave, Distribuidas(nave));
    b.RellenarBuffers(otra);
    EXPECT_EQ(b.bufferVertices.data(), vertices);
    EXPECT_EQ(b.bufferIndices.data(), indices);
    ExpectTamanoExacto(b, b.bufferIndices.size() / 3);
}

TEST(BuffersRender, CadaRellenoCuentaUnaGeneracion) {
    CEscena escena(CNave{}, {CVertiente{}, CVertiente{}});
    CBuffersRender b;
    // The starting value is not assumed, only the difference. Refilling from the same scene counts
    // too: as the blocks can stay in place, their addresses alone would not reveal a refill.
    const auto antes = b.generacion;
    b.RellenarBuffers(escena);
    b.RellenarBuffers(escena);
    EXPECT_EQ(b.generacion, antes + 2);
}

} // namespace
