// CEscena: the default hall and its panels placed as the layout left them.
#include "modelo/edificio/Escena.h"

#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using modelo::CEscena;
using modelo::CNave;
using modelo::CVertiente;
using modelo::Vector3;

constexpr double kPi = 3.141592653589793;
// Default for values computed in doubles on both sides. Expected values typed in as rounded
// decimals need a looser bound, passed explicitly: 1e-4 for four decimals, 1e-5 for five.
constexpr double kTolerancia = 1e-9;

double Rad(double grados) {
    return grados * kPi / 180.0;
}

// The default hall, worked out by hand: eave height and slope length.
const double kAlero = 5.0 - std::tan(Rad(12.0)) * 5.0;
// Half the width, 5, is the horizontal run of one slope, so its length is 5 / cos 12° = 5.1117;
// the eave above is 5 − 5 · tan 12° = 3.9372.
const double kVertiente = 10.0 / (2.0 * std::cos(Rad(12.0)));

void ExpectCerca(const Vector3& real, const Vector3& esperado, double tolerancia = kTolerancia) {
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(real[c], esperado[c], tolerancia) << "component " << c;
    }
}

// A point of body `cuerpo` in the world: its own placement, then its parent's.
Vector3 EnElMundo(const CEscena& escena, int cuerpo, const Vector3& p) {
    const Vector3 q = escena.transformaciones[cuerpo].TransformarPunto(p);
    const int padre = escena.padreCuerpo[cuerpo];
    // A negative parent marks the root. Only one level is climbed, which is enough while both
    // slopes hang directly from the hall; a deeper chain would need a loop here.
    return padre >= 0 ? escena.transformaciones[padre].TransformarPunto(q) : q;
}

// Writes the position directly instead of running the layout, so the anchor is exactly (x0, y0).
// The count has to match the length of both arrays, because the scene stops on a mismatch.
CVertiente ConUnPanel(double x0, double y0) {
    CVertiente v;
    v.posicionX = {x0};
    v.posicionY = {y0};
    v.numPaneles = 1;
    return v;
}

// A slope of n panels in a row along the eave.
CVertiente EnFila(int n) {
    CVertiente v;
    for (int k = 0; k < n; ++k) {
        v.posicionX.push_back(1.1 * k);
        v.posicionY.push_back(0.3);
    }
    // With n = 0 the arrays stay empty and the count is zero, which is still a consistent slope.
    v.numPaneles = n;
    return v;
}

struct CasoBloques {
    const char* nombre;
    int antes, despues; // panels a slope, in the scene that goes and in the new one
};

// GoogleTest finds this overload through the type's namespace and prints the case name in reports
// instead of the raw bytes.
void PrintTo(const CasoBloques& c, std::ostream* os) {
    *os << c.nombre;
}

class BloquesPrestados : public testing::TestWithParam<CasoBloques> {};

// The meshes built into an old scene's storage are the meshes of a scene built afresh, whether
// the roof grew, shrank a little or a lot, or emptied.
TEST_P(BloquesPrestados, DanLaMismaEscenaQueDesdeCero) {
    const CasoBloques& caso = GetParam();
    CNave nave;
    // The longest row below has 150 panels, whose last anchor lies at 1.1 · 149 = 163.9, still
    // inside this length.
    nave.largo = 200.0;
    CEscena vieja(nave, {EnFila(caso.antes), EnFila(caso.antes / 2)});
    // The two slopes get different counts, so storage or panels swapped between them would show in
    // the comparison.
    const std::array<CVertiente, 2> nuevas{EnFila(caso.despues), EnFila(caso.despues + 1)};
    // Moving the meshes out is why the old scene is not const; after this line it must not be read
    // again.
    const CEscena prestada(nave, nuevas, std::move(vieja.mallas));
    const CEscena fresca(nave, nuevas);
    // Fatal, because the loop indexes both scenes by the same mesh number.
    ASSERT_EQ(prestada.numMallas(), fresca.numMallas());
    for (int m = 0; m < fresca.numMallas(); ++m) {
        // Compared exactly, without a tolerance: reused storage must not change a single bit, and
        // leftover elements from a longer old mesh would make the sizes differ.
        EXPECT_EQ(prestada.mallas[m].vertices, fresca.mallas[m].vertices) << "mesh " << m;
        EXPECT_EQ(prestada.mallas[m].caras, fresca.mallas[m].caras) << "mesh " << m;
        EXPECT_EQ(prestada.mallas[m].normales, fresca.mallas[m].normales) << "mesh " << m;
        EXPECT_EQ(prestada.mallas[m].colorCara, fresca.mallas[m].colorCara) << "mesh " << m;
    }
    // Two triangles a panel, so 30 panels give 60 faces. This ties the result to the case itself,
    // since two equally wrong scenes would pass the comparisons above.
    EXPECT_EQ(prestada.mallas[1].numCaras(), 2 * caso.despues);
}

// The lambda turns each name into part of the test's name, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Escena, BloquesPrestados,
    testing::Values(CasoBloques{"Crece", 3, 120}, CasoBloques{"Igual", 40, 40},
                    CasoBloques{"MenguaPoco", 40, 30}, CasoBloques{"MenguaMucho", 150, 4},
                    CasoBloques{"SeVacia", 20, 0}, CasoBloques{"DesdeNada", 0, 25}),
    [](const testing::TestParamInfo<CasoBloques>& i) { return std::string(i.param.nombre); });

TEST(Escena, NaveSinPanelesTieneTresCuerposYCatorceTriangulos) {
    const CEscena escena(CNave{}, {CVertiente{}, CVertiente{}});
    ASSERT_EQ(escena.numCuerpos(), 3);
    // Five outline points for each gable, at x = 0 and x = 20. The 14 triangles are three for each
    // gable, two for each side wall and two for each roof slope; there is no floor.
    EXPECT_EQ(escena.mallas[0].numVertices(), 10);
    EXPECT_EQ(escena.mallas[0].numCaras(), 14);
    // A slope without panels keeps its body and an empty mesh, so indices 1 and 2 stay valid
    // whatever the roof carries.
    EXPECT_EQ(escena.mallas[1].numCaras(), 0);
    EXPECT_EQ(escena.mallas[2].numCaras(), 0);
    EXPECT_EQ(escena.mallas[1].numVertices(), 0);
    EXPECT_EQ(escena.mallas[2].numVertices(), 0);
    EXPECT_EQ(escena.mallaCuerpo, (std::vector<int>{0, 1, 2}));
    // The hall is the root and both slopes are its children, which is what makes them turn with
    // it.
    EXPECT_EQ(escena.padreCuerpo, (std::vector<int>{-1, 0, 0}));
    ASSERT_EQ(escena.numColores(), 4);
    EXPECT_EQ(escena.colores[0], (modelo::Color{0.75f, 0.75f, 0.75f}));
    EXPECT_EQ(escena.colores[1], (modelo::Color{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(escena.colores[2], (modelo::Color{0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(escena.colores[modelo::kColorObstaculo], (modelo::Color{0.62f, 0.58f, 0.52f}));
    EXPECT_EQ(escena.numObstaculos(), 0);
}

TEST(Escena, VerticesDeLaNavePorDefecto) {
    const CEscena escena(CNave{}, {CVertiente{}, CVertiente{}});
    const auto& v = escena.mallas[0].vertices;
    ExpectCerca(v[1], {0.0, 0.0, kAlero});
    ExpectCerca(v[2], {0.0, 5.0, 5.0});
    ExpectCerca(v[8], {20.0, 10.0, kAlero});
    // Checks the constant against a typed number, as the expectations above would share any
    // mistake made in it.
    EXPECT_NEAR(kAlero, 3.9372, 1e-4);
}

TEST(Escena, NormalesDeLaNavePorDefectoApuntanHaciaFuera) {
    const double s = std::sin(Rad(12.0));
    const double c = std::cos(Rad(12.0));
    // Listed in the mesh's face order: gable at x = 0, wall at y = 10, gable at x = 20, wall at y
    // = 0, left slope, right slope. Reordering the faces breaks this table and the colour check
    // below.
    const std::array<Vector3, 14> esperadas{{{-1, 0, 0},
                                             {-1, 0, 0},
                                             {-1, 0, 0},
                                             {0, 1, 0},
                                             {0, 1, 0},
                                             {1, 0, 0},
                                             {1, 0, 0},
                                             {1, 0, 0},
                                             {0, -1, 0},
                                             {0, -1, 0},
                                             {0, s, c},
                                             {0, s, c},
                                             {0, -s, c},
                                             {0, -s, c}}};
    const CEscena escena(CNave{}, {CVertiente{}, CVertiente{}});
    const auto& malla = escena.mallas[0];
    ASSERT_EQ(malla.numCaras(), 14);
    for (int f = 0; f < 14; ++f) {
        SCOPED_TRACE(testing::Message() << "triangle " << f);
        ExpectCerca(malla.normales[f], esperadas[f]);
    }
    // The roof triangles are red, the walls and gables grey.
    for (int f = 0; f < 14; ++f) {
        EXPECT_EQ(malla.colorCara[f], f >= 10 ? modelo::kColorTejado : modelo::kColorPared) << f;
    }
}

TEST(Escena, LaOrientacionDeLaNaveGiraSuColocacionNoSuMalla) {
    CNave nave;
    nave.orientacion = 90.0;
    const CEscena escena(nave, {CVertiente{}, CVertiente{}});
    ExpectCerca(escena.mallas[0].vertices[5], {20.0, 0.0, 0.0});
    // A quarter turn about the vertical takes (x, y) to (−y, x), so (20, 0) lands on (0, 20) while
    // the mesh vertex above keeps its local value.
    ExpectCerca(EnElMundo(escena, modelo::kCuerpoNave, escena.mallas[0].vertices[5]),
                {0.0, 20.0, 0.0});
}

// Where the anchor of a single panel lands in the world, for each slope.
struct CasoAnclaje {
    const char* nombre;
    int vertiente; // 0 right, 1 left
    double x0;
    double y0;
    Vector3 mundo;
    double tolerancia = kTolerancia;
};

using prueba::PrintTo;

class AnclajeEnElMundo : public testing::TestWithParam<CasoAnclaje> {};

TEST_P(AnclajeEnElMundo, CaeDondeDiceLaVertiente) {
    const CasoAnclaje& caso = GetParam();
    std::array<CVertiente, 2> vertientes;
    // The other slope stays empty, so the single panel can only appear in the mesh of the chosen
    // slope.
    vertientes[caso.vertiente] = ConUnPanel(caso.x0, caso.y0);
    const CEscena escena(CNave{}, vertientes);
    const int cuerpo = 1 + caso.vertiente;
    ASSERT_EQ(escena.mallas[cuerpo].numVertices(), 4);
    // Vertex 0 of a panel is its anchor corner, which the panel's own turn and tilt leave in
    // place.
    ExpectCerca(EnElMundo(escena, cuerpo, escena.mallas[cuerpo].vertices[0]), caso.mundo,
                caso.tolerancia);
}

// The right slope measures y0 from its eave up to the ridge, the left one from the ridge down to
// its eave, so y0 = 0 means opposite ends. On the right, y0 = 1 gives y = cos 12° = 0.9781 and z =
// 3.9372 + sin 12° = 4.1451.
INSTANTIATE_TEST_SUITE_P(
    Escena, AnclajeEnElMundo,
    testing::Values(
        CasoAnclaje{"DerechaEjemplo", 0, 2.0, 1.0, {2.0, 0.9781, 4.1451}, 1e-4},
        CasoAnclaje{
            "DerechaExacto", 0, 2.0, 1.0, {2.0, std::cos(Rad(12.0)), kAlero + std::sin(Rad(12.0))}},
        CasoAnclaje{"DerechaEnElAlero", 0, 3.0, 0.0, {3.0, 0.0, kAlero}},
        CasoAnclaje{"DerechaEnLaCumbrera", 0, 3.0, kVertiente, {3.0, 5.0, 5.0}},
        CasoAnclaje{"IzquierdaEnLaCumbrera", 1, 3.0, 0.0, {3.0, 5.0, 5.0}},
        CasoAnclaje{"IzquierdaEnElAlero", 1, 3.0, kVertiente, {3.0, 10.0, kAlero}}),
    [](const testing::TestParamInfo<CasoAnclaje>& info) { return info.param.nombre; });

TEST(Escena, AmbasVertientesGiranConLaNave) {
    CNave nave;
    nave.orientacion = 90.0;
    // The ridge is y0 = kVertiente on the right slope but y0 = 0 on the left. Unturned, both
    // anchors are at (3, 5, 5), which the quarter turn takes to (−5, 3, 5).
    std::array<CVertiente, 2> vertientes{ConUnPanel(3.0, kVertiente), ConUnPanel(3.0, 0.0)};
    const CEscena escena(nave, vertientes);
    // Both anchors on the ridge at x0 = 3, turned a quarter turn about the origin.
    ExpectCerca(EnElMundo(escena, 1, escena.mallas[1].vertices[0]), {-5.0, 3.0, 5.0});
    ExpectCerca(EnElMundo(escena, 2, escena.mallas[2].vertices[0]), {-5.0, 3.0, 5.0});
}

// One panel's quad in its slope frame, and the face both of its triangles carry.
struct CasoPanel {
    const char* nombre;
    double orientacion;
    double inclinacion;
    // Corners run from the anchor along the width, then up the tilted height, then back, so their
    // order fixes which way the normal points.
    std::array<Vector3, 4> esquinas; // anchor (2, 1), width 1, height 0.5
    Vector3 normal;
};

class PanelEnSuVertiente : public testing::TestWithParam<CasoPanel> {};

TEST_P(PanelEnSuVertiente, CuatroEsquinasYUnaNormal) {
    const CasoPanel& caso = GetParam();
    CVertiente v = ConUnPanel(2.0, 1.0);
    v.orientacion = caso.orientacion;
    v.inclinacion = caso.inclinacion;
    const CEscena escena(CNave{}, {v, CVertiente{}});
    const auto& malla = escena.mallas[1];
    ASSERT_EQ(malla.numVertices(), 4);
    ASSERT_EQ(malla.numCaras(), 2);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(testing::Message() << "corner " << k);
        ExpectCerca(malla.vertices[k], caso.esquinas[k], 1e-5);
    }
    // Both triangles share the diagonal from corner 0 to corner 2 and wind the same way; reversing
    // one would flip its normal and fail the check below.
    EXPECT_EQ(malla.caras[0], (std::array<int, 3>{0, 1, 2}));
    EXPECT_EQ(malla.caras[1], (std::array<int, 3>{0, 2, 3}));
    for (int f = 0; f < 2; ++f) {
        ExpectCerca(malla.normales[f], caso.normal, 1e-4);
        EXPECT_EQ(malla.colorCara[f], modelo::kColorPanel);
    }
}

// The sine and cosine of 45°, rounded to eight decimals.
constexpr double kR = 0.70710678;

INSTANTIATE_TEST_SUITE_P(
    Escena, PanelEnSuVertiente,
    testing::Values(
        CasoPanel{"PorDefecto",
                  90.0,
                  45.0,
                  {{{2, 1, 0}, {2, 2, 0}, {1.64645, 2, 0.35355}, {1.64645, 1, 0.35355}}},
                  {kR, 0.0, kR}},
        CasoPanel{"FilasALoLargoDelAlero",
                  0.0,
                  45.0,
                  {{{2, 1, 0}, {3, 1, 0}, {3, 1.35355, 0.35355}, {2, 1.35355, 0.35355}}},
                  {0.0, -kR, kR}},
        CasoPanel{"Tumbado",
                  90.0,
                  0.0,
                  {{{2, 1, 0}, {2, 2, 0}, {1.5, 2, 0}, {1.5, 1, 0}}},
                  {0.0, 0.0, 1.0}}),
    [](const testing::TestParamInfo<CasoPanel>& info) { return info.param.nombre; });

TEST(Escena, PanelSinAnchoDaTriangulosDegenerados) {
    CVertiente v = ConUnPanel(2.0, 1.0);
    // With no width, corners 0 and 1 coincide, as do 2 and 3, so both triangles have zero area.
    // They still count as faces, and their normals must be zero vectors, not the NaN that dividing
    // by a zero length would give.
    v.anchoPanel = 0.0;
    const CEscena escena(CNave{}, {v, CVertiente{}});
    ASSERT_EQ(escena.mallas[1].numCaras(), 2);
    ExpectCerca(escena.mallas[1].normales[0], {0.0, 0.0, 0.0});
    ExpectCerca(escena.mallas[1].normales[1], {0.0, 0.0, 0.0});
}

// A count that disagrees with the positions is a bug upstream: the scene stops, naming it,
// instead of reading past the positions or drawing fewer panels than counted.
TEST(EscenaDeathTest, UnaCuentaDistintaDeLasPosicionesSeDetiene) {
    // One count exceeds the single position and the other is negative, so neither can be taken as
    // a valid number of panels.
    for (const int cuenta : {5, -1}) {
        CVertiente v = ConUnPanel(2.0, 1.0);
        v.numPaneles = cuenta;
        // The statement runs in a child process, which must die with an error message matching the
        // pattern; the test process itself carries on to the next count.
        EXPECT_DEATH(CEscena(CNave{}, {v, CVertiente{}}), "MallaPaneles: .*posicionX.size")
            << "cuenta " << cuenta;
    }
}

} // namespace
