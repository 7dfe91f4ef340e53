// Panel-row layout: worked examples, an independent re-implementation, and degenerate inputs.
#include "modelo/edificio/Vertiente.h"

#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using prueba::PrintTo;

using modelo::CVertiente;
using modelo::ResultadoDistribucion;

constexpr double kPi = 3.141592653589793;
// The default hall: 10 m wide with a 12° pitch gives 10 / (2 cos 12°) on the roof.
const double kVertientePorDefecto = 10.0 / (2.0 * std::cos(12.0 * kPi / 180.0));

struct Parametros {
    double largo = 20.0;
    double anchoVertiente = kVertientePorDefecto;
    double orientacion = 90.0;
    double anchoPanel = 1.0;
    double separacionPaneles = 0.2;
    double separacionFilas = 0.75;
    double inicio = 0.5;
};

CVertiente Vertiente(const Parametros& p) {
    CVertiente v;
    v.orientacion = p.orientacion;
    v.anchoPanel = p.anchoPanel;
    v.separacionPaneles = p.separacionPaneles;
    v.separacionFilas = p.separacionFilas;
    v.inicio = p.inicio;
    return v;
}

// Whatever happened, the count describes both arrays.
void EsperarCoherente(const CVertiente& v) {
    EXPECT_EQ(static_cast<std::size_t>(v.numPaneles), v.posicionX.size());
    EXPECT_EQ(static_cast<std::size_t>(v.numPaneles), v.posicionY.size());
    EXPECT_LE(v.numFilas, v.numPaneles);
}

struct Punto {
    double x;
    double y;
};

struct Referencia {
    std::vector<Punto> anclajes;
    int filasConPaneles = 0;
};

// The layout written out plainly, for orientations in [0°, 180°): both case tables as they
// read, rows stepped one foot at a time, slots centred on the part of the row on the slope.
Referencia DistribucionDeReferencia(const Parametros& q) {
    const double a = q.largo;
    const double b = q.anchoVertiente;
    double theta = q.orientacion * kPi / 180.0;
    if (theta == 0.0) {
        theta = 1e-10;
    }
    const double alfa = std::atan(b / a);
    const double d = q.separacionPaneles + q.anchoPanel;
    const double t = b / std::tan(theta);
    const double s = std::sin(theta);
    const double c = std::cos(theta);
    Referencia r;
    for (double p = -b / std::tan(theta) + q.inicio * q.separacionFilas / s; p < a;
         p = p + q.separacionFilas / s) {
        double l = 0.0;
        double e = 0.0;
        if (theta <= alfa) {
            if (-t <= p && p <= a - t) {
                l = b / s + p / c;
                e = -p / c;
            } else if (a - t < p && p <= 0.0) {
                l = a / c;
                e = -p / c;
            } else {
                l = (a - p) / c;
            }
        } else {
            if (-t <= p && p <= 0.0) {
                l = b / s + p / c;
                e = -p / c;
            } else if (0.0 < p && p <= a - t) {
                l = b / s;
            } else {
                l = (a - p) / c;
            }
        }
        const int n = std::max(0, static_cast<int>(std::floor(l / d)));
        const double o = e + (l - n * d) * 0.5;
        for (int j = 0; j < n; ++j) {
            r.anclajes.push_back({c * (j * d + o) + p, s * (j * d + o)});
        }
        r.filasConPaneles += n > 0 ? 1 : 0;
    }
    return r;
}

// Every panel, drawn from its anchor along the given orientation, lies on the slope.
void EsperarSobreLaVertiente(const CVertiente& v, const Parametros& p, double orientacion,
                             double tolerancia) {
    // Huge orientations keep their direction only reduced exactly first.
    const double grados = std::fmod(orientacion, 360.0);
    const double ux = std::cos(grados * kPi / 180.0) * v.anchoPanel;
    const double uy = std::sin(grados * kPi / 180.0) * v.anchoPanel;
    for (int k = 0; k < v.numPaneles; ++k) {
        for (const Punto extremo : {Punto{v.posicionX[k], v.posicionY[k]},
                                    Punto{v.posicionX[k] + ux, v.posicionY[k] + uy}}) {
            EXPECT_GE(extremo.x, -tolerancia) << "panel " << k;
            EXPECT_LE(extremo.x, p.largo + tolerancia) << "panel " << k;
            EXPECT_GE(extremo.y, -tolerancia) << "panel " << k;
            EXPECT_LE(extremo.y, p.anchoVertiente + tolerancia) << "panel " << k;
        }
    }
}

// --- Worked examples -----------------------------------------------------------------------

struct Anclaje {
    int indice;
    double x;
    double y;
};

struct CasoEjemplo {
    const char* nombre;
    Parametros parametros;
    int numPaneles;
    int numFilas;      // rows holding at least one panel
    double tolerancia; // on the anchors
    std::vector<Anclaje> anclajes;
};

class EjemploDistribucion : public testing::TestWithParam<CasoEjemplo> {};

// Expected anchors evaluated apart, in Python, with the same constants; their leading digits
// agree with the worked examples.
TEST_P(EjemploDistribucion, PanelesFilasYAnclajes) {
    const auto& c = GetParam();
    CVertiente v = Vertiente(c.parametros);
    EXPECT_EQ(v.CalcularDistribucion(c.parametros.largo, c.parametros.anchoVertiente),
              ResultadoDistribucion::Correcta);
    EsperarCoherente(v);
    EXPECT_EQ(v.numPaneles, c.numPaneles);
    EXPECT_EQ(v.numFilas, c.numFilas);
    for (const Anclaje& a : c.anclajes) {
        ASSERT_LT(a.indice, v.numPaneles);
        EXPECT_NEAR(v.posicionX[a.indice], a.x, c.tolerancia) << "panel " << a.indice;
        EXPECT_NEAR(v.posicionY[a.indice], a.y, c.tolerancia) << "panel " << a.indice;
    }
}

Parametros ConOrientacion(double orientacion, double inicio = 0.5) {
    Parametros p;
    p.orientacion = orientacion;
    p.inicio = inicio;
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    Distribucion, EjemploDistribucion,
    testing::Values(
        // 27 rows with feet 0.375 … 19.875, each of 4 slots centred with 0.1559… either side.
        CasoEjemplo{"PorDefecto",
                    {},
                    108,
                    27,
                    1e-12,
                    {{0, 0.375, 0.15585148716257313},
                     {1, 0.375, 1.355851487162573},
                     {2, 0.375, 2.555851487162573},
                     {3, 0.375, 3.7558514871625728},
                     {4, 1.125, 0.15585148716257313},
                     {107, 19.875, 3.7558514871625728}}},
        // Rows along the eave at y = B − 0.375, 0.75 apart; feet near −4.7e10 leave ~1e-5 in x.
        CasoEjemplo{"Orientacion0",
                    ConOrientacion(0),
                    112,
                    7,
                    1e-4,
                    {{0, 0.4, 4.736702974365146},
                     {1, 1.6, 4.736702974485146},
                     {15, 18.4, 4.736702976165146},
                     {16, 0.4, 3.986702974365146},
                     {111, 18.4, 0.23670297616514574}}},
        // 19 rows visited; the first (foot −8.1037…, length 0.866…) is too short for a slot.
        CasoEjemplo{"Orientacion30",
                    ConOrientacion(30),
                    104,
                    18,
                    1e-12,
                    {{0, 0.08576951545867395, 3.8621839214868174},
                     {1, 1.1250000000000009, 4.462183921486817},
                     {2, 0.3161542731880109, 3.129171219594598},
                     {103, 18.92852012536329, 0.01861919405277251}}},
        // Feet 3.3843… to 19.8387… by 0.8660…, rows of 5.9025… with 4 slots: only rows that
        // cross from eave to ridge within the slope.
        CasoEjemplo{"Orientacion120",
                    ConOrientacion(120),
                    80,
                    20,
                    1e-12,
                    {{0, 3.108634246014234, 0.47739051807992033},
                     {1, 2.5086342460142346, 1.5166210026212468},
                     {3, 1.3086342460142353, 3.5950819717038995},
                     {4, 3.9746596497986726, 0.47739051807992033},
                     {79, 17.76311691791857, 3.5950819717038995}}},
        // Start fraction 0: the first row runs through the start corner, of length ~0.
        CasoEjemplo{"Inicio0",
                    ConOrientacion(90, 0),
                    104,
                    26,
                    1e-12,
                    {{0, 0.7499999999999997, 0.15585148716257313}}},
        CasoEjemplo{"Inicio0Orientacion30", ConOrientacion(30, 0), 104, 18, 1e-12, {}},
        // Here the corner row's length comes out −1.4e-14: its floor is −1, counted as none.
        CasoEjemplo{"Inicio0LongitudNegativa",
                    ConOrientacion(2.5, 0),
                    107,
                    7,
                    1e-9,
                    {{0, 0.20508954848239114, 4.3699428635200785},
                     {1, 1.4039474143806103, 4.422286128358482}}},
        // Rows at x = 0 (length ~0), 1, 2, 3; the row at exactly x = 4 = largo is not visited
        // (it would add 4 panels). Powers of two keep every value exact.
        CasoEjemplo{"FilaEnElExtremoNoSeVisita",
                    {4.0, 0x1p-10, 90.0, 0x1p-12, 0.0, 1.0, 0.0},
                    12,
                    3,
                    1e-15,
                    {{0, 1, 0}, {3, 1, 0x3p-12}, {4, 2, 0}, {11, 3, 0x3p-12}}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Distribucion, NaveGrandeRealSeAcepta) {
    // 1000 m × 200 m with the default panels: 113305 panels in 1333 rows (counted apart).
    Parametros p;
    p.largo = 1000.0;
    p.anchoVertiente = 200.0 / (2.0 * std::cos(12.0 * kPi / 180.0));
    CVertiente v = Vertiente(p);
    EXPECT_EQ(v.CalcularDistribucion(p.largo, p.anchoVertiente), ResultadoDistribucion::Correcta);
    EsperarCoherente(v);
    EXPECT_EQ(v.numPaneles, 113305);
    EXPECT_EQ(v.numFilas, 1333);
}

TEST(Distribucion, ElLimiteDePanelesSeAceptaJusto) {
    // 1000 rows of 500 slots of 1 m: exactly the limit. One row more is refused.
    Parametros p{1000.0, 500.0, 90.0, 1.0, 0.0, 1.0, 0.5};
    CVertiente v = Vertiente(p);
    ASSERT_EQ(v.CalcularDistribucion(p.largo, p.anchoVertiente), ResultadoDistribucion::Correcta);
    EXPECT_EQ(v.numPaneles, modelo::kMaxPanelesPorVertiente);
    EsperarCoherente(v);

    EXPECT_EQ(v.CalcularDistribucion(1000.6, p.anchoVertiente),
              ResultadoDistribucion::DemasiadosPaneles);
    EXPECT_EQ(v.numPaneles, 0);
    EsperarCoherente(v);
}

TEST(Distribucion, OrientacionIgualALaDiagonal) {
    // A square slope: the diagonal is at exactly 45° (atan 1 equals 45° in radians). Both case
    // groups agree on the diagonal itself, so the layout must match the reference, which
    // gives the tie to the first group.
    Parametros p{10.0, 10.0, 45.0, 1.0, 0.2, 1.0, 0.5};
    ASSERT_EQ(std::atan(p.anchoVertiente / p.largo), p.orientacion * kPi / 180.0);
    CVertiente v = Vertiente(p);
    EXPECT_EQ(v.CalcularDistribucion(p.largo, p.anchoVertiente), ResultadoDistribucion::Correcta);
    const Referencia r = DistribucionDeReferencia(p);
    ASSERT_EQ(v.numPaneles, static_cast<int>(r.anclajes.size()));
    ASSERT_GT(v.numPaneles, 0);
    for (int k = 0; k < v.numPaneles; ++k) {
        EXPECT_NEAR(v.posicionX[k], r.anclajes[k].x, 1e-9) << "panel " << k;
        EXPECT_NEAR(v.posicionY[k], r.anclajes[k].y, 1e-9) << "panel " << k;
    }
}

// --- Against the reference -----------------------------------------------------------------

struct CasoReferencia {
    const char* nombre;
    Parametros parametros;
};

// Each case starts from a slope that already holds the default layout, so that a layout of a
// different size must re-size the arrays exactly.
class FrenteAReferencia : public testing::TestWithParam<CasoReferencia> {};

TEST_P(FrenteAReferencia, MismosAnclajes) {
    const Parametros& p = GetParam().parametros;
    CVertiente v = Vertiente(p);
    {
        CVertiente porDefecto;
        ASSERT_EQ(porDefecto.CalcularDistribucion(20.0, kVertientePorDefecto),
                  ResultadoDistribucion::Correcta);
        v.posicionX = porDefecto.posicionX;
        v.posicionY = porDefecto.posicionY;
        v.numPaneles = porDefecto.numPaneles;
    }
    EXPECT_EQ(v.CalcularDistribucion(p.largo, p.anchoVertiente), ResultadoDistribucion::Correcta);
    EsperarCoherente(v);
    const Referencia r = DistribucionDeReferencia(p);
    ASSERT_EQ(v.numPaneles, static_cast<int>(r.anclajes.size()));
    EXPECT_EQ(v.numFilas, r.filasConPaneles);
    for (int k = 0; k < v.numPaneles; ++k) {
        EXPECT_NEAR(v.posicionX[k], r.anclajes[k].x, 1e-9) << "panel " << k;
        EXPECT_NEAR(v.posicionY[k], r.anclajes[k].y, 1e-9) << "panel " << k;
    }
    EsperarSobreLaVertiente(v, p, p.orientacion, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Distribucion, FrenteAReferencia,
    testing::Values(CasoReferencia{"Orientacion1", ConOrientacion(1)},
                    CasoReferencia{"Orientacion15", ConOrientacion(15)},
                    CasoReferencia{"Orientacion45", ConOrientacion(45)},
                    CasoReferencia{"Orientacion60", ConOrientacion(60)},
                    CasoReferencia{"Orientacion89", ConOrientacion(89)},
                    CasoReferencia{"Orientacion90", ConOrientacion(90)},
                    CasoReferencia{"Orientacion91", ConOrientacion(91)},
                    CasoReferencia{"Orientacion135", ConOrientacion(135)},
                    CasoReferencia{"Orientacion170", ConOrientacion(170)},
                    // Either side of the default slope's diagonal, 14.337…°.
                    CasoReferencia{"JustoBajoLaDiagonal", ConOrientacion(14.33)},
                    CasoReferencia{"JustoSobreLaDiagonal", ConOrientacion(14.34)},
                    CasoReferencia{"Inicio0Orientacion60", ConOrientacion(60, 0)},
                    CasoReferencia{"Inicio1Orientacion45", ConOrientacion(45, 1)},
                    CasoReferencia{"InicioCasiUnoOrientacion5", ConOrientacion(5, 0.99)},
                    // Corner rows whose length rounds a hair below zero.
                    CasoReferencia{"Inicio0Orientacion2_5", ConOrientacion(2.5, 0)},
                    CasoReferencia{"Inicio0Orientacion12_5", ConOrientacion(12.5, 0)},
                    CasoReferencia{"FilasJuntasOrientacion15",
                                   {20, kVertientePorDefecto, 15, 1, 0.2, 0.3, 0.5}},
                    CasoReferencia{"FilasSeparadasOrientacion91",
                                   {20, kVertientePorDefecto, 91, 1, 0.2, 3.2, 0.25}},
                    CasoReferencia{"PanelAnchoOrientacion60",
                                   {20, kVertientePorDefecto, 60, 2.3, 0.05, 1.1, 0.5}},
                    CasoReferencia{"SinHuecoOrientacion135",
                                   {20, kVertientePorDefecto, 135, 1, 0, 0.75, 0.5}},
                    CasoReferencia{"NaveLargaOrientacion30", {120, 12.7, 30, 1.6, 0.02, 2.1, 0.5}},
                    CasoReferencia{"NaveCortaOrientacion75", {3.5, 8, 75, 0.8, 0.1, 0.9, 0.3}},
                    CasoReferencia{"NaveAnchaOrientacion170", {50, 30, 170, 1.2, 0.3, 1.1, 0.2}},
                    // Wider than any row: Correcta, and no panel.
                    CasoReferencia{"PanelMayorQueLaVertiente",
                                   {20, kVertientePorDefecto, 90, 6, 0.2, 0.75, 0.5}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// --- Orientations outside [0°, 180°) -------------------------------------------------------

struct CasoReduccion {
    const char* nombre;
    double orientacion;
    double reducida; // the same lines, in [0°, 180°)
    bool invertida;  // an odd number of half turns: the rows run the other way
    double tolerancia;
};

class OrientacionReducida : public testing::TestWithParam<CasoReduccion> {};

// Laid out as the reduced orientation; when the direction flips, each anchor moves to the far
// end of its panel, so that the panel drawn along the asked orientation covers the same place.
TEST_P(OrientacionReducida, MismaHuellaQueLaReducida) {
    const auto& c = GetParam();
    Parametros p = ConOrientacion(c.orientacion);
    CVertiente v = Vertiente(p);
    EXPECT_EQ(v.CalcularDistribucion(p.largo, p.anchoVertiente), ResultadoDistribucion::Correcta);
    EsperarCoherente(v);

    Parametros reducida = p;
    reducida.orientacion = c.reducida;
    const Referencia r = DistribucionDeReferencia(reducida);
    ASSERT_EQ(v.numPaneles, static_cast<int>(r.anclajes.size()));
    ASSERT_GT(v.numPaneles, 0);
    EXPECT_EQ(v.numFilas, r.filasConPaneles);
    const double giro = c.invertida ? p.anchoPanel : 0.0;
    const double theta = c.reducida == 0.0 ? 1e-10 : c.reducida * kPi / 180.0;
    for (int k = 0; k < v.numPaneles; ++k) {
        EXPECT_NEAR(v.posicionX[k], r.anclajes[k].x + giro * std::cos(theta), c.tolerancia)
            << "panel " << k;
        EXPECT_NEAR(v.posicionY[k], r.anclajes[k].y + giro * std::sin(theta), c.tolerancia)
            << "panel " << k;
    }
    EsperarSobreLaVertiente(v, p, c.orientacion, c.tolerancia);
}

INSTANTIATE_TEST_SUITE_P(
    Distribucion, OrientacionReducida,
    testing::Values(CasoReduccion{"Menos90", -90, 90, true, 1e-9},
                    CasoReduccion{"Menos45", -45, 135, true, 1e-9},
                    CasoReduccion{"Menos270", -270, 90, false, 1e-9},
                    // Feet of the order of 1e10 leave ~1e-5 in x for rows along the eave.
                    CasoReduccion{"Menos180", -180, 0, true, 1e-4},
                    CasoReduccion{"Menos1e20", -1e-20, 0, false, 1e-4},
                    CasoReduccion{"Mas180", 180, 0, true, 1e-4},
                    CasoReduccion{"Mas200", 200, 20, true, 1e-9},
                    CasoReduccion{"Mas360", 360, 0, false, 1e-4},
                    CasoReduccion{"Mas540", 540, 0, true, 1e-4},
                    // Beyond 2^53 a quotient by 180 loses the turns; the remainder is exact.
                    CasoReduccion{"Menos4e18", -4e18, 140, true, 1e-9},
                    CasoReduccion{"Mas4_37e18", 4.37e18, 140, true, 1e-9},
                    CasoReduccion{"Mas2_2e39", 2.2e39, 76, true, 1e-9},
                    CasoReduccion{"Menos2_2e39", -2.2e39, 104, false, 1e-9},
                    CasoReduccion{"Mas4_1e301", 4.1e301, 32, false, 1e-9},
                    CasoReduccion{"ElMayorDoble", 1.7976931348623157e308, 128, false, 1e-9}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Distribucion, Menos90CubreLoMismoQue90) {
    CVertiente a90;
    CVertiente menos90;
    menos90.orientacion = -90.0;
    ASSERT_EQ(a90.CalcularDistribucion(20.0, kVertientePorDefecto),
              ResultadoDistribucion::Correcta);
    ASSERT_EQ(menos90.CalcularDistribucion(20.0, kVertientePorDefecto),
              ResultadoDistribucion::Correcta);
    ASSERT_EQ(menos90.numPaneles, 108);
    ASSERT_EQ(menos90.numPaneles, a90.numPaneles);
    EXPECT_EQ(menos90.numFilas, a90.numFilas);
    for (int k = 0; k < a90.numPaneles; ++k) {
        // Drawn along (cos −90°, sin −90°) = (0, −1) from y90 + w, the panel spans y90 … y90 + w.
        EXPECT_NEAR(menos90.posicionX[k], a90.posicionX[k], 1e-12) << "panel " << k;
        EXPECT_NEAR(menos90.posicionY[k], a90.posicionY[k] + 1.0, 1e-12) << "panel " << k;
    }
}

// An orientation whose angle in radians is below 1e-10 would put the feet near −B / θ (−3e17 m
// at 1e-15°), where x = cos θ · s + p loses every digit: panels off the slope or all on one
// spot, and none at all for a subnormal angle. These are the rows along the eave of 0° and
// must be laid as 0° is, within the ~1e-5 m of rounding that 0° itself carries.
struct CasoDiminuta {
    const char* nombre;
    double orientacion;
};

class OrientacionDiminuta : public testing::TestWithParam<CasoDiminuta> {};

TEST_P(OrientacionDiminuta, ComoLasFilasDeCeroGrados) {
    const Parametros p = ConOrientacion(GetParam().orientacion);
    CVertiente v = Vertiente(p);
    EXPECT_EQ(v.CalcularDistribucion(p.largo, p.anchoVertiente), ResultadoDistribucion::Correcta);
    EsperarCoherente(v);
    const Referencia cero = DistribucionDeReferencia(ConOrientacion(0));
    ASSERT_EQ(v.numPaneles, static_cast<int>(cero.anclajes.size()));
    double desviacion = 0.0;
    for (int k = 0; k < v.numPaneles; ++k) {
        desviacion = std::max({desviacion, std::abs(v.posicionX[k] - cero.anclajes[k].x),
                               std::abs(v.posicionY[k] - cero.anclajes[k].y)});
    }
    EXPECT_LE(desviacion, 1e-4) << "largest distance from the 0° anchors, in m";
}

INSTANTIATE_TEST_SUITE_P(Distribucion, OrientacionDiminuta,
                         testing::Values(CasoDiminuta{"Grados1e12", 1e-12},
                                         CasoDiminuta{"Grados1e15", 1e-15},
                                         CasoDiminuta{"Grados1e17", 1e-17},
                                         CasoDiminuta{"Grados1e300", 1e-300},
                                         CasoDiminuta{"AnguloSubnormal", 1e-310},
                                         // Rounds to exactly 0 rad: the 1e-10 replacement.
                                         CasoDiminuta{"AnguloCero", 5e-324}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// --- Degenerate inputs ---------------------------------------------------------------------

using Cambio = std::pair<double CVertiente::*, double>;

struct CasoDegenerado {
    std::string nombre;
    double largo;
    double anchoVertiente;
    std::vector<Cambio> cambios;
    ResultadoDistribucion esperado;
};

// The slope first holds the default layout: whatever ends a layout early must not leave
// stale panels behind.
class EntradaDegenerada : public testing::TestWithParam<CasoDegenerado> {};

TEST_P(EntradaDegenerada, TerminaSinPanelesYCoherente) {
    const auto& c = GetParam();
    CVertiente v;
    ASSERT_EQ(v.CalcularDistribucion(20.0, kVertientePorDefecto), ResultadoDistribucion::Correcta);
    ASSERT_EQ(v.numPaneles, 108);
    for (const auto& [miembro, valor] : c.cambios) {
        v.*miembro = valor;
    }
    EXPECT_EQ(v.CalcularDistribucion(c.largo, c.anchoVertiente), c.esperado);
    EsperarCoherente(v);
    EXPECT_EQ(v.numPaneles, 0);
    EXPECT_EQ(v.numFilas, 0);
    if (c.esperado != ResultadoDistribucion::Correcta) {
        EXPECT_STRNE(modelo::DescribirResultado(c.esperado), "");
    }
}

std::vector<CasoDegenerado> CasosDegenerados() {
    using R = ResultadoDistribucion;
    const double b = kVertientePorDefecto;
    std::vector<CasoDegenerado> casos{
        {"Largo0", 0, b, {}, R::Correcta},
        {"AnchoVertiente0", 20, 0, {}, R::Correcta},
        {"LargoNegativo", -20, b, {}, R::DatosNoValidos},
        {"AnchoVertienteNegativo", 20, -b, {}, R::DatosNoValidos},
        {"SeparacionFilas0", 20, b, {{&CVertiente::separacionFilas, 0.0}}, R::SeparacionFilasNula},
        {"SeparacionFilasNegativa",
         20,
         b,
         {{&CVertiente::separacionFilas, -0.75}},
         R::SeparacionFilasNula},
        {"PasoPanel0",
         20,
         b,
         {{&CVertiente::anchoPanel, 0.0}, {&CVertiente::separacionPaneles, 0.0}},
         R::PasoPanelNulo},
        {"PasoPanel0ConHuecoNegativo",
         20,
         b,
         {{&CVertiente::anchoPanel, 0.2}, {&CVertiente::separacionPaneles, -0.2}},
         R::PasoPanelNulo},
        {"PasoPanelNegativo",
         20,
         b,
         {{&CVertiente::anchoPanel, 1.0}, {&CVertiente::separacionPaneles, -2.0}},
         R::PasoPanelNulo},
        // A 89.9999999° pitch makes the slope 2.9e9 m long: billions of panels a row.
        {"TejadoCasiVertical",
         20,
         10.0 / (2.0 * std::cos(89.9999999 * kPi / 180.0)),
         {},
         R::DemasiadosPaneles},
        {"TejadoVertical",
         20,
         10.0 / (2.0 * std::cos(90.0 * kPi / 180.0)),
         {},
         R::DemasiadosPaneles},
        // 2e10 rows of nothing would take minutes.
        {"SeparacionFilasDiminuta",
         20,
         b,
         {{&CVertiente::separacionFilas, 1e-9}},
         R::DemasiadasFilas},
    };

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<const char*, double>> valores{
        {"NaN", nan}, {"MasInfinito", inf}, {"MenosInfinito", -inf}};
    const std::vector<std::pair<const char*, double CVertiente::*>> miembros{
        {"Orientacion", &CVertiente::orientacion},
        {"AnchoPanel", &CVertiente::anchoPanel},
        {"SeparacionPaneles", &CVertiente::separacionPaneles},
        {"SeparacionFilas", &CVertiente::separacionFilas},
        {"Inicio", &CVertiente::inicio}};
    for (const auto& [nombreValor, valor] : valores) {
        casos.push_back({std::string("Largo") + nombreValor, valor, b, {}, R::DatosNoValidos});
        casos.push_back(
            {std::string("AnchoVertiente") + nombreValor, 20, valor, {}, R::DatosNoValidos});
        for (const auto& [nombreMiembro, miembro] : miembros) {
            casos.push_back({std::string(nombreMiembro) + nombreValor,
                             20,
                             b,
                             {{miembro, valor}},
                             R::DatosNoValidos});
        }
    }
    return casos;
}

INSTANTIATE_TEST_SUITE_P(Distribucion, EntradaDegenerada, testing::ValuesIn(CasosDegenerados()),
                         [](const auto& info) { return info.param.nombre; });

TEST(Distribucion, LosMiembrosQueNoLeeNoCambianNada) {
    // The panel height and tilt shape the bodies, not the layout.
    CVertiente v;
    v.altoPanel = std::numeric_limits<double>::quiet_NaN();
    v.inclinacion = -1e300;
    EXPECT_EQ(v.CalcularDistribucion(20.0, kVertientePorDefecto), ResultadoDistribucion::Correcta);
    EXPECT_EQ(v.numPaneles, 108);
}

} // namespace
