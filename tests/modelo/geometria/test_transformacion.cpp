// CTransformacion: scale, rotation by axes, translation and mirror, on points and normals.
#include "modelo/geometria/Transformacion.h"

#include "modelo/geometria/Colocacion.h"

#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

using prueba::PrintTo;

using modelo::CTransformacion;
using modelo::Vector3;

// An absolute bound, wide enough for the rounding of sines, square roots and divisions at the
// magnitudes used here, and far too tight to hide a wrong sign or a missing term.
constexpr double kTol = 1e-12;

// Compares component by component with a non-fatal check, so one failure still reports the other
// two; que tells a failed point from a failed normal.
void EsperarCerca(const Vector3& obtenido, const Vector3& esperado, const char* que) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(obtenido[i], esperado[i], kTol) << que << ", componente " << i;
    }
}

// Sets the rotation alone and leaves scale, translation and mirror as they were, so a caller can
// add those before or after. Actualizar has to follow the write to rotacion, because the
// transforms work from the normalized rows it derives.
void Girar90(CTransformacion& t) {
    // cos 90° and sin 90° as the scene would compute them: cos is 6e-17, not 0.
    const double o = 90.0 * 3.141592653589793 / 180.0;
    // Each row is the world direction of one local axis: row 0 sends local x to (cos, sin, 0),
    // here +y, and row 1 sends local y to -x.
    t.rotacion = {{{std::cos(o), std::sin(o), 0}, {-std::sin(o), std::cos(o), 0}, {0, 0, 1}}};
    t.Actualizar();
}

// One row of the table. The preparation is a plain function pointer, so Girar90 and the lambdas
// fit alike as long as the lambdas capture nothing.
struct CasoTransformacion {
    const char* nombre;
    void (*preparar)(CTransformacion&);
    Vector3 punto;
    Vector3 puntoEsperado;
    Vector3 normal;
    Vector3 normalEsperada;
};

class Transformacion : public testing::TestWithParam<CasoTransformacion> {};

// Each case starts from a default transform, so whatever preparar leaves alone keeps its identity
// value.
TEST_P(Transformacion, PuntoYNormal) {
    const auto& c = GetParam();
    CTransformacion t;
    c.preparar(t);
    EsperarCerca(t.TransformarPunto(c.punto), c.puntoEsperado, "punto");
    EsperarCerca(t.TransformarNormal(c.normal), c.normalEsperada, "normal");
}

// The placement folded into one affine map lands every case where the transform does.
TEST_P(Transformacion, LaColocacionPlegadaDaLoMismo) {
    const auto& c = GetParam();
    CTransformacion t;
    c.preparar(t);
    // Folded only after preparar has run, so that the map takes in the finished transform.
    const modelo::CColocacion colocacion(t);
    EsperarCerca(colocacion.Punto(c.punto), c.puntoEsperado, "punto");
    EsperarCerca(colocacion.Normal(c.normal), c.normalEsperada, "normal");
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Transformacion,
    testing::Values(
        CasoTransformacion{"PorDefectoEsLaIdentidad",
                           [](CTransformacion&) {},
                           {1.5, -2, 3},
                           {1.5, -2, 3},
                           {0.3, 0.4, -5},
                           {0.3, 0.4, -5}},
        CasoTransformacion{"Giro90LlevaXaY", Girar90, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
        CasoTransformacion{
            "Giro90LlevaYaMenosX", Girar90, {0, 1, 0}, {-1, 0, 0}, {0, 0, 2}, {0, 0, 2}},
        // Each local coordinate moves along the world direction of its local axis.
        CasoTransformacion{"EjesPermutados",
                           [](CTransformacion& t) {
                               // Weights times rows: 1·(0,0,1) + 2·(1,0,0) + 3·(0,1,0) = (2,3,1).
                               // Reading the axes as columns would give (3,1,2), so this case
                               // tells the two conventions apart.
                               t.rotacion = {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}};
                               t.Actualizar();
                           },
                           {1, 2, 3},
                           {2, 3, 1},
                           {1, 0, 0},
                           {0, 0, 1}},
        CasoTransformacion{"FilasNoUnitariasSeNormalizan",
                           [](CTransformacion& t) {
                               // Each row is divided by its own length, so row lengths never act
                               // as a scale: (1,1,1) stays put instead of going to (2,3,4).
                               t.rotacion = {{{2, 0, 0}, {0, 3, 0}, {0, 0, 4}}};
                               t.Actualizar();
                           },
                           {1, 1, 1},
                           {1, 1, 1},
                           {0, 0, 1},
                           {0, 0, 1}},
        // Scale first, translation unscaled; a normal sees neither.
        CasoTransformacion{"EscalaAntesQueTraslacion",
                           [](CTransformacion& t) {
                               // x goes 1·2 + 1 = 3; translating first would give (1 + 1)·2 = 4.
                               // Actualizar is not called because the rotation has not changed.
                               t.escala = 2.0;
                               t.traslacion = {1, 0, 0};
                           },
                           {1, 1, 1},
                           {3, 2, 2},
                           {0, 0, 1},
                           {0, 0, 1}},
        CasoTransformacion{"EspejoZ0",
                           [](CTransformacion& t) {
                               t.simetria = true;
                               // The plane is (a, b, c, d) with ax + by + cz + d = 0, here z = 0.
                               t.planoSimetria = {0, 0, 1, 0};
                           },
                           {1, 2, 3},
                           {1, 2, -3},
                           {0, 0, 1},
                           {0, 0, -1}},
        // A mirrored direction comes out of unit length.
        CasoTransformacion{"EspejoZ2",
                           [](CTransformacion& t) {
                               t.simetria = true;
                               // The plane z = 2, since d carries the opposite sign: z = 0 lands
                               // on 2·2 - 0 = 4. The offset moves points only; the normal just
                               // flips and is brought to length 1.
                               t.planoSimetria = {0, 0, 1, -2};
                           },
                           {0, 0, 0},
                           {0, 0, 4},
                           {0, 0, 5},
                           {0, 0, -1}},
        // The plane x = 1 written with a normal of length 2; the mirror acts after the rest.
        CasoTransformacion{"EspejoTrasEscalaConNormalNoUnitaria",
                           [](CTransformacion& t) {
                               t.escala = 2.0;
                               t.simetria = true;
                               // Scaling gives (2,0,6). The plane value there is 2·2 - 2 = 2, over
                               // the squared normal length 4 is 0.5, and subtracting 2·0.5·(2,0,0)
                               // leaves (0,0,6). Mirroring first would leave x = 1 on the plane
                               // and end at (2,0,6).
                               t.planoSimetria = {2, 0, 0, -2};
                           },
                           {1, 0, 3},
                           {0, 0, 6},
                           {3, 4, 0},
                           {-0.6, 0.8, 0}},
        // No perpendicular foot exists: the mirror is skipped, everything else still acts.
        CasoTransformacion{"EspejoSinNormalSeOmite",
                           [](CTransformacion& t) {
                               t.traslacion = {0, 0, 1};
                               t.simetria = true;
                               // With a zero normal the reflection would divide by a squared
                               // length of 0. The expected normal keeps its length of 3, so the
                               // unit-length step is skipped along with the mirror.
                               t.planoSimetria = {0, 0, 0, 5};
                           },
                           {1, 2, 3},
                           {1, 2, 4},
                           {0, 0, 3},
                           {0, 0, 3}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Compared with exact equality, unlike the table case: the lengths 2, 3 and 4 have exact square
// roots and each quotient is exactly 1, so no rounding may appear.
TEST(Transformacion, FilasNoUnitariasDanLaIdentidadExacta) {
    CTransformacion t;
    t.rotacion = {{{2, 0, 0}, {0, 3, 0}, {0, 0, 4}}};
    ASSERT_TRUE(t.Actualizar());
    const modelo::Matriz3 identidad{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    EXPECT_EQ(t.rotacionNormalizada, identidad);
    EXPECT_EQ(t.rotacionInversa, identidad);
    EXPECT_EQ(t.TransformarPunto({0.1, -7, 3.3}), (Vector3{0.1, -7, 3.3}));
}

// The rows are mutually perpendicular with lengths 5, 2 and 5; once normalized they are
// orthonormal, and the inverse is the transpose. Hence the swapped indices in the second check.
TEST(Transformacion, InversaEsLaTraspuestaDeLaNormalizada) {
    CTransformacion t;
    t.rotacion = {{{0, 3, 4}, {2, 0, 0}, {0, -4, 3}}};
    ASSERT_TRUE(t.Actualizar());
    const modelo::Matriz3 normalizada{{{0, 0.6, 0.8}, {1, 0, 0}, {0, -0.8, 0.6}}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(t.rotacionNormalizada[i][j], normalizada[i][j], kTol);
            EXPECT_NEAR(t.rotacionInversa[j][i], normalizada[i][j], kTol);
        }
    }
}

// A zero row has no direction to normalize. The normal (0,1,0) depends on row 1, the very one
// zeroed, so it would come out null if the failed update had touched the stored rotation.
TEST(Transformacion, FilaNulaSeRechazaYConservaLaAnterior) {
    CTransformacion t;
    Girar90(t);
    t.rotacion[1] = {0, 0, 0};
    EXPECT_FALSE(t.Actualizar());
    EsperarCerca(t.TransformarPunto({1, 0, 0}), {0, 1, 0}, "punto");
    EsperarCerca(t.TransformarNormal({0, 1, 0}), {-1, 0, 0}, "normal");
}

// A parent after a child, mirrors and scales included, as one map: the same points and normals
// as the two transforms in turn.
TEST(Colocacion, PadreTrasPropiaEsComoUnaTrasOtra) {
    CTransformacion propia;
    propia.escala = 1.5;
    propia.rotacion = {{{1, 2, 0}, {-2, 1, 0}, {0, 0, 3}}};
    propia.traslacion = {0.5, -1, 2};
    propia.simetria = true;
    // The plane x + y = 0.5, oblique to the axes, so the reflection mixes x and y.
    propia.planoSimetria = {1, 1, 0, -0.5};
    propia.Actualizar();
    CTransformacion padre;
    Girar90(padre);
    padre.traslacion = {10, 20, 30};
    padre.simetria = true;
    padre.planoSimetria = {0, 0, 2, -1};

    // The parent goes first and is applied last. The origin goes to (0.5,-1,2), mirrors to
    // (1.5,0,2), turns and moves to (10,21.5,32), and the parent's plane z = 0.5 sends it to
    // (10,21.5,-31).
    const modelo::CColocacion plegada{modelo::CColocacion(padre), modelo::CColocacion(propia)};
    // The origin shows the translation part alone; the other two also exercise the linear part.
    // The same triples serve as normals, mostly not of unit length.
    for (const Vector3& p : {Vector3{0, 0, 0}, Vector3{1, -2, 3}, Vector3{-7, 0.25, 4}}) {
        EsperarCerca(plegada.Punto(p), padre.TransformarPunto(propia.TransformarPunto(p)), "punto");
        EsperarCerca(plegada.Normal(p), padre.TransformarNormal(propia.TransformarNormal(p)),
                     "normal");
    }
}

} // namespace
