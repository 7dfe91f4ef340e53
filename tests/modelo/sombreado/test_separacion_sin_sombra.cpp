// The row spacing free of shadow: the window's suns, and over a table of slopes the separation
// found shades nothing in its window while one a centimetre smaller does, by the exact engine
// and by rays cast from a few panels against the others.
#include "modelo/sombreado/SeparacionSinSombra.h"

#include "modelo/edificio/Escena.h"
#include "modelo/geometria/Angulos.h"
#include "modelo/sombreado/FilasPaneles.h"
#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/Sombreado.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

namespace {

using namespace modelo;

TEST(VentanaSinSombra, SolsticioDeInviernoSegunElHemisferio) {
    EXPECT_EQ(SolsticioDeInvierno(40.0, 2026), (FechaHora{2026, 12, 21, 0, 0, 0}));
    EXPECT_EQ(SolsticioDeInvierno(-33.0, 2026), (FechaHora{2026, 6, 21, 0, 0, 0}));
}

TEST(VentanaSinSombra, HorasCadaCincoMinutosConSusExtremos) {
    VentanaSinSombra v{{2026, 12, 21, 0, 0, 0}, 10.0, 14.0 + 2.0 / 60.0, {}};
    const auto soles = SolesDeVentana(40.0, v);
    ASSERT_TRUE(soles.Correcto());
    ASSERT_EQ(soles->size(), 50u); // 10:00 … 14:00 every 5 minutes, and 14:02
    const PosicionSolar ultimo = PosicionSol(40.0, 355, 14.0 + 2.0 / 60.0);
    EXPECT_DOUBLE_EQ(soles->back().azimut, ultimo.azimut);
}

TEST(VentanaSinSombra, ElevacionMinimaDesdeSuCruce) {
    VentanaSinSombra v{{2026, 12, 21, 0, 0, 0}, 0.0, 0.0, 20.0};
    const auto soles = SolesDeVentana(40.0, v);
    ASSERT_TRUE(soles.Correcto());
    ASSERT_FALSE(soles->empty());
    for (const PosicionSolar& s : *soles) {
        EXPECT_GE(s.elevacion, 20.0 - 1e-6);
    }
    EXPECT_NEAR(soles->front().elevacion, 20.0, 1e-6);
    EXPECT_NEAR(soles->back().elevacion, 20.0, 1e-6);
}

TEST(VentanaSinSombra, VentanasImposiblesDicenPorQue) {
    const FechaHora dia{2026, 12, 21, 0, 0, 0};
    EXPECT_FALSE(SolesDeVentana(40.0, {dia, 14.0, 10.0, {}}).Correcto());
    EXPECT_FALSE(SolesDeVentana(40.0, {dia, -1.0, 10.0, {}}).Correcto());
    EXPECT_FALSE(SolesDeVentana(40.0, {dia, 10.0, 14.0, 95.0}).Correcto());
    // The polar night: a window, but no sun in it.
    const auto noche = SolesDeVentana(80.0, {dia, 10.0, 14.0, {}});
    ASSERT_TRUE(noche.Correcto());
    EXPECT_TRUE(noche->empty());
    CNave nave;
    EXPECT_FALSE(SeparacionSinSombra(nave, {CVertiente{}, CVertiente{}}, 0, {}).Correcto());
}

struct CasoSeparacion {
    const char* nombre;
    double latitud;
    double pendiente; // roof pitch
    double orientacionNave;
    int vertiente;
    double inclinacion; // panel tilt over the roof
    double orientacionFilas;
    std::optional<double> elevacionMinima;
};

void PrintTo(const CasoSeparacion& c, std::ostream* os) {
    *os << c.nombre;
}

CNave NaveDe(const CasoSeparacion& c) {
    CNave nave;
    nave.largo = 8.0;
    nave.ancho = 12.0;
    nave.alto = 6.0;
    nave.inclinacionTejado = c.pendiente;
    nave.orientacion = c.orientacionNave;
    return nave;
}

CVertiente FilasDe(const CasoSeparacion& c, double separacion) {
    CVertiente v;
    v.inclinacion = c.inclinacion;
    v.orientacion = c.orientacionFilas;
    v.anchoPanel = 1.0;
    v.altoPanel = 1.0;
    v.separacionPaneles = 0.1;
    v.separacionFilas = separacion;
    v.inicio = 0.5;
    return v;
}

// The slope's panels alone, as the helper asks the engine about them.
CGeometriaSombreado SoloLaVertiente(const CNave& nave, const CVertiente& filas, int vertiente) {
    std::array<CVertiente, 2> vs{};
    vs[0].numPaneles = vs[1].numPaneles = 0;
    vs[vertiente] = filas;
    EXPECT_EQ(vs[vertiente].CalcularDistribucion(nave.largo, nave.LongitudVertiente()),
              ResultadoDistribucion::Correcta);
    CGeometriaSombreado g(CEscena(nave, vs), Vector3{0.0, 0.0, 0.0});
    g.nave.clear();
    g.filas = DetectarFilas(g);
    return g;
}

// Whether a ray from `o` along `d` crosses the parallelogram of panel `p` in front of o.
bool Corta(const Vector3& o, const Vector3& d, const PanelSombreado& p) {
    const double den = ProductoEscalar(d, p.normal);
    if (std::abs(den) < 1e-12) {
        return false;
    }
    const double t = ProductoEscalar(Resta(p.esquinas[0], o), p.normal) / den;
    if (!(t > 1e-9)) {
        return false;
    }
    const Vector3 x = Resta(Suma(o, Escalar(d, t)), p.esquinas[0]);
    const double u = ProductoEscalar(x, p.ejeAncho);
    const double w = ProductoEscalar(x, p.ejeAlto);
    return u > 0.0 && u < p.ancho && w > 0.0 && w < p.alto;
}

// Whether some point of a fine grid on panel k sees another panel towards the sun.
bool RayosSombreados(const CGeometriaSombreado& g, int k, const Vector3& sol) {
    const PanelSombreado& p = g.paneles[k];
    if (ProductoEscalar(p.normal, sol) <= 0.0) {
        return false;
    }
    constexpr int kA = 12, kB = 400; // fine up the panel, where a row's shadow rises
    for (int i = 0; i < kA; ++i) {
        for (int j = 0; j < kB; ++j) {
            const Vector3 o =
                Suma(p.esquinas[0], Suma(Escalar(p.ejeAncho, p.ancho * (i + 0.5) / kA),
                                         Escalar(p.ejeAlto, p.alto * (j + 0.5) / kB)));
            for (int q = 0; q < g.NumPaneles(); ++q) {
                if (q != k && Corta(o, sol, g.paneles[q])) {
                    return true;
                }
            }
        }
    }
    return false;
}

// Long continuous rows facing south on a flat roof are the two-dimensional case the flat-ground
// rule solves: the exact search lands on it, to the millimetre it rounds up to.
TEST(SeparacionSinSombra, FilasLargasEnCubiertaPlanaDanLaFormulaPlana) {
    CNave nave;
    nave.largo = 60.0;
    nave.ancho = 30.0;
    nave.inclinacionTejado = 0.0;
    nave.orientacion = 90.0;
    CVertiente v;
    v.inclinacion = 30.0;
    v.orientacion = 0.0;
    v.altoPanel = v.anchoPanel = 1.0;
    v.separacionPaneles = 0.0;
    for (const double latitud : {40.4, 52.0}) {
        const auto soles = SolesDeVentana(latitud, {{2026, 12, 21, 0, 0, 0}, 10.0, 14.0, {}});
        ASSERT_TRUE(soles.Correcto());
        const auto r = SeparacionSinSombra(nave, {v, v}, 0, *soles);
        ASSERT_TRUE(r.Correcto()) << r.Mensaje();
        EXPECT_NEAR(r->separacion, r->formulaPlana, 0.0015) << latitud;
        EXPECT_GE(r->separacion, r->formulaPlana - 1e-9) << latitud;
        // The rule's worst sun is the window's lowest, at one of its ends.
        EXPECT_NEAR(std::abs(r->solPeor.azimut), std::abs(PosicionSol(latitud, 355, 10.0).azimut),
                    1e-9);
    }
}

class Separacion : public testing::TestWithParam<CasoSeparacion> {};

TEST_P(Separacion, NadaEnSuVentanaYUnCentimetroMenosSombrea) {
    const CasoSeparacion& c = GetParam();
    const CNave nave = NaveDe(c);
    const VentanaSinSombra ventana{SolsticioDeInvierno(c.latitud, 2026), 10.0, 14.0,
                                   c.elevacionMinima};
    const auto soles = SolesDeVentana(c.latitud, ventana);
    ASSERT_TRUE(soles.Correcto()) << soles.Mensaje();
    std::array<CVertiente, 2> vs{FilasDe(c, 2.0), FilasDe(c, 2.0)};
    const auto r = SeparacionSinSombra(nave, vs, c.vertiente, *soles);
    ASSERT_TRUE(r.Correcto()) << r.Mensaje();
    ASSERT_FALSE(r->unaSolaFila) << "the table wants slopes where two rows fit";
    ASSERT_FALSE(r->enElMinimo) << "the table wants rows that shade when close";
    EXPECT_GE(r->numFilas, 2);
    EXPECT_NEAR(r->ocupacion, 1.0 / r->separacion, 1e-12);
    EXPECT_GT(r->formulaPlana, 0.0);
    EXPECT_DOUBLE_EQ(r->separacion * 1000.0, std::round(r->separacion * 1000.0));

    const CVertiente libre = FilasDe(c, r->separacion);
    const CVertiente menor = FilasDe(c, r->separacion - 0.01);
    EXPECT_FALSE(FilasSeSombrean(nave, libre, c.vertiente, *soles));
    EXPECT_TRUE(FilasSeSombrean(nave, menor, c.vertiente, *soles));

    // The engine's shaded panels a centimetre closer, seen by rays, and the same panels at the
    // separation found.
    const CGeometriaSombreado gMenor = SoloLaVertiente(nave, menor, c.vertiente);
    const CGeometriaSombreado gLibre = SoloLaVertiente(nave, libre, c.vertiente);
    bool vistaPorRayos = false;
    int comprobados = 0;
    for (const PosicionSolar& s : *soles) {
        const auto sombras = CalcularSombreado(gMenor, s.azimut, s.elevacion);
        for (int k = 0; k < gMenor.NumPaneles() && comprobados < 2; ++k) {
            if (sombras[k].estado == EstadoPanel::Iluminado && sombras[k].fraccion > 1e-4) {
                const Vector3 sol = DireccionHaciaSol(s.azimut, s.elevacion);
                vistaPorRayos = vistaPorRayos || RayosSombreados(gMenor, k, sol);
                if (k < gLibre.NumPaneles()) {
                    EXPECT_FALSE(RayosSombreados(gLibre, k, sol)) << "panel " << k;
                }
                ++comprobados;
            }
        }
        if (comprobados >= 2) {
            break;
        }
    }
    EXPECT_TRUE(vistaPorRayos);

    // At the separation found, the first panels of the second row see the sun past the first
    // row at the window's ends and at its lowest sun.
    CVertiente distribuida = libre;
    ASSERT_EQ(distribuida.CalcularDistribucion(nave.largo, nave.LongitudVertiente()),
              ResultadoDistribucion::Correcta);
    ASSERT_GE(distribuida.numFilas, 2);
    const PosicionSolar masBajo = *std::min_element(
        soles->begin(), soles->end(),
        [](const PosicionSolar& a, const PosicionSolar& b) { return a.elevacion < b.elevacion; });
    for (const PosicionSolar& s : {soles->front(), soles->back(), masBajo}) {
        const Vector3 sol = DireccionHaciaSol(s.azimut, s.elevacion);
        const int primero = distribuida.inicioFilas[1];
        const int fin = distribuida.numFilas > 2 ? distribuida.inicioFilas[2] : gLibre.NumPaneles();
        for (int k = primero; k < std::min(fin, primero + 3); ++k) {
            EXPECT_FALSE(RayosSombreados(gLibre, k, sol)) << "panel " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    SeparacionSinSombra, Separacion,
    testing::Values(
        // A flat roof turned so that rows at 0° face due south.
        CasoSeparacion{"PlanaAlSurMadrid", 40.4, 0.0, 90.0, 0, 30.0, 0.0, {}},
        CasoSeparacion{"PlanaAlNorteSidney", -33.9, 0.0, -90.0, 0, 30.0, 0.0, {}},
        CasoSeparacion{"PlanaGiradaBerlin", 52.5, 0.0, 70.0, 0, 25.0, 0.0, {}},
        CasoSeparacion{"PendienteAFavor", 40.4, 10.0, 90.0, 0, 20.0, 0.0, {}},
        CasoSeparacion{"PendienteEnContra", 40.4, 10.0, 90.0, 1, 35.0, 0.0, {}},
        CasoSeparacion{"FilasOblicuas", 40.4, 6.0, 90.0, 0, 30.0, 20.0, {}},
        CasoSeparacion{"ElevacionMinima", 40.4, 0.0, 90.0, 0, 30.0, 0.0, 15.0},
        CasoSeparacion{"SurAElevacionMinima", -33.9, 5.0, -90.0, 0, 30.0, 0.0, 20.0}),
    [](const testing::TestParamInfo<CasoSeparacion>& i) { return std::string(i.param.nombre); });

} // namespace
