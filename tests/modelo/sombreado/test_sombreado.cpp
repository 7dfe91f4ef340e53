// Shaded fraction at an instant: row-to-row shading against the textbook formula, the ridge,
// panels turned away, the sun overhead and below the horizon, an empty roof, and ray casting.
#include "modelo/geometria/Angulos.h"

#include "modelo/escenario/Escenario.h"
#include "modelo/sol/Sol.h"
#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/Sombreado.h"
#include "tests/comun/AyudasPrueba.h"
#include "tests/comun/EscenariosPrueba.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

using namespace modelo;

using prueba::EscenarioCon;

CEscenario EscenarioPorDefecto() {
    return EscenarioCon(CNave{}, CVertiente{}, CVertiente{});
}

// Long rows along the eave of a flat roof, facing south: the hall turned 90° puts the slopes'
// −y towards +x, and rows at orientation 0 rise towards the slope's +y.
struct CasoFilas {
    const char* nombre;
    double elevacion;
    double azimut; // from due south, the panels' own azimuth
};

using prueba::PrintTo;

class FilasParalelas : public testing::TestWithParam<CasoFilas> {
protected:
    static constexpr double kInclinacion = 30.0;
    static constexpr double kAlto = 1.0; // slant height of the collector
    static constexpr double kPaso = 2.0; // row pitch on the flat roof

    static CEscenario Crear() {
        CNave nave;
        nave.largo = 100.0;
        nave.ancho = 40.0;
        nave.alto = 6.0;
        nave.inclinacionTejado = 0.0;
        nave.orientacion = 90.0;
        CVertiente v;
        v.orientacion = 0.0;
        v.inclinacion = kInclinacion;
        v.anchoPanel = 1.0;
        v.altoPanel = kAlto;
        v.separacionPaneles = 0.0; // continuous rows, as the two-dimensional model has them
        v.separacionFilas = kPaso;
        v.inicio = 0.5;
        return EscenarioCon(nave, v, v);
    }

    // The shaded part of the rear collector's slant height, from its lower edge.
    static double FraccionTextos(double elevacion, double azimut) {
        const double b = GradosARadianes(kInclinacion);
        const double tanPerfil =
            std::tan(GradosARadianes(elevacion)) / std::cos(GradosARadianes(azimut));
        const double sombra = kAlto - kPaso / (std::cos(b) + std::sin(b) / tanPerfil);
        return std::clamp(sombra / kAlto, 0.0, 1.0);
    }
};

TEST_P(FilasParalelas, ElCentroDeUnaFilaLargaSigueElModeloPlano) {
    const CasoFilas& caso = GetParam();
    const CEscenario e = Crear();
    const CGeometriaSombreado g = e.GeometriaSombreado();
    // The panel nearest the middle of the right half (world x from −20 to 0, y from 0 to
    // 100), far from the ends of its row and with rows in front of it.
    const Vector3 medio{-10.0, 50.0, 0.0};
    int elegido = -1;
    double mejor = 1e300;
    for (int k = 0; k < g.numPanelesDerecha; ++k) {
        const Vector3 c = g.CentroMundo(k);
        const double d = std::hypot(c[0] - medio[0], c[1] - medio[1]);
        if (d < mejor) {
            mejor = d;
            elegido = k;
        }
    }
    ASSERT_GE(elegido, 0);
    ASSERT_NEAR(g.paneles[elegido].normal[0], std::sin(GradosARadianes(kInclinacion)), 1e-12)
        << "the panels must face south";

    const std::vector<SombraPanel> s = CalcularSombreado(g, caso.azimut, caso.elevacion);
    EXPECT_EQ(s[elegido].estado, EstadoPanel::Iluminado);
    const double esperada = FraccionTextos(caso.elevacion, caso.azimut);
    EXPECT_NEAR(s[elegido].fraccion, esperada, 0.01 * esperada + 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Sombreado, FilasParalelas,
    testing::Values(CasoFilas{"SolAlto", 40.0, 0.0}, CasoFilas{"MediodiaInvierno", 20.0, 0.0},
                    CasoFilas{"Tarde", 15.0, 30.0}, CasoFilas{"Manana", 10.0, -45.0},
                    CasoFilas{"Bajo", 10.0, 0.0}, CasoFilas{"MuyBajo", 5.0, 0.0},
                    CasoFilas{"Rasante", 2.0, 20.0}, CasoFilas{"Oblicuo", 15.0, 60.0},
                    CasoFilas{"ObliquoBajo", 6.0, -70.0}),
    [](const testing::TestParamInfo<CasoFilas>& i) { return std::string(i.param.nombre); });

TEST(Sombreado, ConElSolEnElCenitLosPanelesTumbadosNoTienenSombra) {
    CVertiente tumbado;
    tumbado.inclinacion = 0.0;
    CNave plana;
    plana.inclinacionTejado = 0.0;
    for (const CNave& nave : {CNave{}, plana}) {
        const CEscenario e = EscenarioCon(nave, tumbado, tumbado);
        const CGeometriaSombreado g = e.GeometriaSombreado();
        ASSERT_GT(g.NumPaneles(), 0);
        for (const SombraPanel& s : CalcularSombreado(g, 0.0, 90.0)) {
            EXPECT_EQ(s.estado, EstadoPanel::Iluminado);
            EXPECT_EQ(s.fraccion, 0.0);
        }
    }
}

TEST(Sombreado, UnPanelTrasLaCumbreQuedaEnSombraEntera) {
    // Rows along the eave on the left slope face east (−y) at 33° from the vertical; a sun
    // low in the east lights their faces, but the ridge stands between.
    CVertiente haciaEste;
    haciaEste.orientacion = 0.0;
    const CEscenario e = EscenarioCon(CNave{}, CVertiente{}, haciaEste);
    const CGeometriaSombreado g = e.GeometriaSombreado();
    const double cumbre = CNave{}.ancho / 2.0; // world y of the ridge
    int detras = 0;
    const std::vector<SombraPanel> s = CalcularSombreado(g, -90.0, 1.0);
    for (int k = g.numPanelesDerecha; k < g.NumPaneles(); ++k) {
        if (g.CentroMundo(k)[1] - cumbre < 2.5) {
            continue;
        }
        ++detras;
        EXPECT_EQ(s[k].estado, EstadoPanel::Iluminado) << k;
        EXPECT_EQ(s[k].fraccion, 1.0) << k;
    }
    EXPECT_GT(detras, 0);
}

TEST(Sombreado, LosPanelesDeEspaldasAlSolSeMarcan) {
    const CEscenario e = EscenarioPorDefecto();
    const CGeometriaSombreado g = e.GeometriaSombreado();
    // The default panels face south; the sun stands in the north.
    for (const SombraPanel& s : CalcularSombreado(g, 180.0, 30.0)) {
        EXPECT_EQ(s.estado, EstadoPanel::DeEspaldas);
        EXPECT_EQ(s.fraccion, 1.0);
    }
}

TEST(Sombreado, ConElSolEnElHorizonteNoHayLuzDirecta) {
    const CEscenario e = EscenarioPorDefecto();
    const CGeometriaSombreado g = e.GeometriaSombreado();
    for (const double elevacion : {0.0, -10.0}) {
        for (const SombraPanel& s : CalcularSombreado(g, 0.0, elevacion)) {
            EXPECT_EQ(s.estado, EstadoPanel::SinSol);
            EXPECT_EQ(s.fraccion, 1.0);
        }
    }
}

TEST(Sombreado, UnTejadoSinPanelesNoDaFilas) {
    const CEscenario e(FechaHora{2009, 6, 21, 0, 0, 0}, FechaHora{2009, 6, 21, 12, 0, 0});
    const CGeometriaSombreado g = e.GeometriaSombreado();
    EXPECT_EQ(g.NumPaneles(), 0);
    EXPECT_EQ(g.nave.size(), 14u);
    EXPECT_TRUE(CalcularSombreado(g, 30.0, 40.0).empty());
}

// The shaded part of the panel area: per slope, nothing for a bare one, and the whole.
TEST(Sombreado, FraccionesPorVertienteYTotal) {
    CVertiente lejos; // its first row falls off the slope
    lejos.separacionFilas = 1000.0;
    lejos.inicio = 1.0;
    const CEscenario soloDerecha = EscenarioCon(CNave{}, CVertiente{}, lejos);
    const CGeometriaSombreado g = soloDerecha.GeometriaSombreado();
    ASSERT_EQ(g.NumPaneles(), g.numPanelesDerecha);
    const std::vector<SombraPanel> s = CalcularSombreado(g, -52.9, 5.2);
    const auto f = FraccionesSombreadas(g, s);
    ASSERT_TRUE(f[0] && f[2]);
    EXPECT_FALSE(f[1]);
    EXPECT_EQ(*f[0], *f[2]);
    double suma = 0.0; // every default panel has the same area: the plain mean
    for (const SombraPanel& p : s) {
        suma += p.fraccion;
    }
    EXPECT_NEAR(*f[0], suma / g.NumPaneles(), 1e-12);
    EXPECT_GT(*f[0], 0.0);
    EXPECT_LT(*f[0], 1.0);

    // Turned away from the sun counts as wholly shaded; no panels, no fraction.
    const CEscenario ambas = EscenarioPorDefecto();
    const CGeometriaSombreado todas = ambas.GeometriaSombreado();
    for (const auto& x : FraccionesSombreadas(todas, CalcularSombreado(todas, 180.0, 30.0))) {
        EXPECT_EQ(x, std::optional<double>(1.0));
    }
    const CGeometriaSombreado vacia = CEscenario(FechaHora{}, FechaHora{}).GeometriaSombreado();
    for (const auto& x : FraccionesSombreadas(vacia, {})) {
        EXPECT_FALSE(x);
    }
}

TEST(Sombreado, LaGeometriaLeeLasVertientesEnOrden) {
    const CEscenario e = EscenarioPorDefecto();
    const CGeometriaSombreado g = e.GeometriaSombreado();
    ASSERT_EQ(g.numPanelesDerecha, e.vertientes[0].numPaneles);
    ASSERT_EQ(g.NumPaneles(), e.vertientes[0].numPaneles + e.vertientes[1].numPaneles);
    for (int k = 0; k < g.NumPaneles(); ++k) {
        const PanelSombreado& p = g.paneles[k];
        EXPECT_NEAR(p.ancho, 1.0, 1e-12);
        EXPECT_NEAR(p.alto, 0.5, 1e-12);
        // Defaults face +x at 45° from their 12° roof: the normal leans to its slope's side.
        EXPECT_NEAR(p.normal[0], std::sqrt(0.5), 1e-12);
        EXPECT_LT(p.normal[1] * (k < g.numPanelesDerecha ? 1.0 : -1.0), 0.0);
    }
    // The first right-slope anchor sits on the roof: 3.9372 m at the eave plus its rise.
    const CVertiente& d = e.vertientes[0];
    const double p = GradosARadianes(12.0);
    const Vector3 anclaje{d.posicionX[0], std::cos(p) * d.posicionY[0],
                          CNave{}.AlturaAlero() + std::sin(p) * d.posicionY[0]};
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(g.paneles[0].esquinas[0][c] + g.centro[c], anclaje[c], 1e-9);
    }
}

// Independent check: rays from a grid of points on the panel towards the sun, against every
// triangle of the render arrays (Möller–Trumbore).
bool RayoCorta(const Vector3& o, const Vector3& d, const double* t) {
    double e1[3], e2[3], s[3];
    for (int i = 0; i < 3; ++i) {
        e1[i] = t[3 + i] - t[i];
        e2[i] = t[6 + i] - t[i];
        s[i] = o[i] - t[i];
    }
    const double p[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2],
                         d[0] * e2[1] - d[1] * e2[0]};
    const double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
    if (std::fabs(det) < 1e-15) {
        return false;
    }
    const double u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) / det;
    const double q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2],
                         s[0] * e1[1] - s[1] * e1[0]};
    const double v = (d[0] * q[0] + d[1] * q[1] + d[2] * q[2]) / det;
    const double distancia = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det;
    return u >= 0.0 && v >= 0.0 && u + v <= 1.0 && distancia > 1e-9;
}

double FraccionPorRayos(const CBuffersRender& b, const CGeometriaSombreado& g, int k,
                        const Vector3& sol, int n) {
    const PanelSombreado& p = g.paneles[k];
    const int propio = static_cast<int>(g.nave.size()) + 2 * k;
    int cortados = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const double a = (i + 0.5) / n * p.ancho, c = (j + 0.5) / n * p.alto;
            Vector3 o;
            for (int m = 0; m < 3; ++m) {
                o[m] = p.esquinas[0][m] + a * p.ejeAncho[m] + c * p.ejeAlto[m];
            }
            for (int t = 0; t < b.numTriangulos(); ++t) {
                if (t != propio && t != propio + 1 && RayoCorta(o, sol, &b.bufferVertices[9 * t])) {
                    ++cortados;
                    break;
                }
            }
        }
    }
    return static_cast<double>(cortados) / (n * n);
}

struct CasoRayos {
    const char* nombre;
    double azimut, elevacion;
    double orientacionNave;
};

class ContraRayos : public testing::TestWithParam<CasoRayos> {};

TEST_P(ContraRayos, CadaPanelCoincideConLosRayos) {
    const CasoRayos& caso = GetParam();
    CNave nave;
    nave.orientacion = caso.orientacionNave;
    const CEscenario e = EscenarioCon(nave, CVertiente{}, CVertiente{});
    const CGeometriaSombreado g = e.GeometriaSombreado();
    const Vector3 sol = DireccionHaciaSol(caso.azimut, caso.elevacion);
    const std::vector<SombraPanel> s = CalcularSombreado(g, caso.azimut, caso.elevacion);
    constexpr int kRejilla = 24;
    double suma = 0.0, sumaRayos = 0.0;
    int contados = 0;
    for (int k = 0; k < g.NumPaneles(); k += 7) {
        if (s[k].estado != EstadoPanel::Iluminado) {
            continue;
        }
        const double rayos = FraccionPorRayos(e.buffers, g, k, sol, kRejilla);
        // A grid of 24 × 24 points misses at most a strip of 1/24 along each edge of a shadow.
        EXPECT_NEAR(s[k].fraccion, rayos, 0.06) << "panel " << k;
        suma += s[k].fraccion;
        sumaRayos += rayos;
        ++contados;
    }
    ASSERT_GT(contados, 0);
    EXPECT_NEAR(suma / contados, sumaRayos / contados, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Sombreado, ContraRayos,
                         testing::Values(CasoRayos{"InviernoManana", -52.9, 5.2, 0.0},
                                         CasoRayos{"InviernoTarde", 41.9, 13.7, 0.0},
                                         CasoRayos{"Equinoccio", -69.5, 22.4, 0.0},
                                         CasoRayos{"NaveGirada", 20.0, 12.0, 35.0},
                                         CasoRayos{"TrasLaCumbre", -100.0, 8.0, 0.0}),
                         [](const testing::TestParamInfo<CasoRayos>& i) {
                             return std::string(i.param.nombre);
                         });

} // namespace
