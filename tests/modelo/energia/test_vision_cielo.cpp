// Sky view factors: the dome's equal cells, a lone tilted panel against (1 + cos β)/2 as the
// dome grows, a horizon that hides a known share, the engine at grazing directions, a ray cast
// of a roof with neighbours, mirror halls, threads and cancelling.
#include "modelo/energia/DomoCielo.h"
#include "modelo/energia/FactoresVisionCielo.h"
#include "modelo/escenario/Escenario.h"
#include "modelo/geometria/Angulos.h"
#include "modelo/sol/Sol.h"
#include "modelo/sombreado/FilasPaneles.h"
#include "modelo/sombreado/Sombreado.h"
#include "modelo/sombreado/SombreadoGeneral.h"
#include "tests/comun/EscenariosPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iostream>
#include <vector>

namespace {

using namespace modelo;
using prueba::TejadoConPaneles;

// A lone panel of `inclinacion` facing `azimut` (the sun's convention), 2 m × 1 m, its lower
// edge 1 m above the ground: nothing else in the scene.
CGeometriaSombreado PanelSolo(double inclinacion, double azimut = 0.0) {
    const double b = GradosARadianes(inclinacion), a = GradosARadianes(azimut);
    PanelSombreado p;
    p.ancho = 2.0;
    p.alto = 1.0;
    // Up the panel goes away from where it faces.
    const Vector3 cara{std::cos(a), std::sin(a), 0.0};
    p.ejeAncho = {-std::sin(a), std::cos(a), 0.0};
    p.ejeAlto = {-std::cos(b) * cara[0], -std::cos(b) * cara[1], std::sin(b)};
    p.normal = ProductoVectorial(p.ejeAncho, p.ejeAlto);
    const Vector3 o{0.0, 0.0, 1.0};
    p.esquinas = {o, Suma(o, Escalar(p.ejeAncho, 2.0)),
                  Suma(Suma(o, Escalar(p.ejeAncho, 2.0)), p.ejeAlto), Suma(o, p.ejeAlto)};
    CGeometriaSombreado g;
    g.paneles = {p};
    g.numPanelesDerecha = 1;
    return g;
}

PerfilHorizonte Horizonte(std::vector<PuntoHorizonte> puntos) {
    Resultado<PerfilHorizonte> h = PerfilHorizonte::Crear(std::move(puntos));
    EXPECT_TRUE(h.Correcto()) << h.Mensaje();
    return h.Correcto() ? h.Valor() : PerfilHorizonte{};
}

TEST(DomoCielo, CeldasIgualesYSimetricas) {
    for (int pedidas : {2, 7, 100, 1000, 1001, 4096}) {
        const DomoCielo domo = CrearDomoCielo(pedidas);
        const std::size_t n = static_cast<std::size_t>(pedidas + pedidas % 2);
        ASSERT_EQ(domo.direcciones.size(), n) << pedidas;
        EXPECT_DOUBLE_EQ(domo.AnguloSolido(), 2.0 * kPi / static_cast<double>(n));
        // Equal cells: the mean height over the hemisphere is 1/2, and so is the cosine weight
        // of a horizontal plane (the sum of z times 2/N is its view factor, 1).
        double z = 0.0;
        for (const DireccionCielo& d : domo.direcciones) {
            EXPECT_NEAR(Modulo(d.haciaCielo), 1.0, 1e-12);
            EXPECT_GT(d.haciaCielo[2], 0.0);
            const Vector3 v = DireccionEsferica(d.azimut, d.elevacion);
            EXPECT_NEAR(Modulo(Resta(v, d.haciaCielo)), 0.0, 1e-12);
            z += d.haciaCielo[2];
        }
        EXPECT_NEAR(2.0 * z / static_cast<double>(n), 1.0, 1e-12) << pedidas;
        // Every direction has its mirrors east–west and north–south in the dome.
        for (const DireccionCielo& d : domo.direcciones) {
            for (const Vector3 espejo :
                 {Vector3{d.haciaCielo[0], -d.haciaCielo[1], d.haciaCielo[2]},
                  Vector3{-d.haciaCielo[0], d.haciaCielo[1], d.haciaCielo[2]}}) {
                const bool esta = std::any_of(
                    domo.direcciones.begin(), domo.direcciones.end(), [&](const DireccionCielo& o) {
                        return Modulo(Resta(o.haciaCielo, espejo)) < 1e-12;
                    });
                EXPECT_TRUE(esta) << pedidas;
            }
        }
    }
    EXPECT_EQ(CrearDomoCielo(0).direcciones.size(), 2u);
    EXPECT_EQ(CrearDomoCielo(1 << 30).direcciones.size(),
              static_cast<std::size_t>(kDireccionesCieloMaximas));
}

// The cells are near square: no ring holds more than twice the cells its circumference asks.
TEST(DomoCielo, AnillosCasiCuadrados) {
    const DomoCielo domo = CrearDomoCielo(kDireccionesCieloPorDefecto);
    const double lado = std::sqrt(domo.AnguloSolido());
    std::vector<std::pair<double, int>> anillos;
    for (const DireccionCielo& d : domo.direcciones) {
        if (anillos.empty() || anillos.back().first != d.elevacion) {
            anillos.push_back({d.elevacion, 0});
        }
        ++anillos.back().second;
    }
    ASSERT_GT(anillos.size(), 10u);
    for (const auto& [elevacion, celdas] : anillos) {
        const double anchoCelda = 2.0 * kPi * std::cos(GradosARadianes(elevacion)) / celdas;
        EXPECT_GT(anchoCelda, 0.3 * lado) << elevacion;
        EXPECT_LT(anchoCelda, 3.0 * lado) << elevacion;
    }
}

// A lone panel of tilt β over open ground sees (1 + cos β)/2 of the sky; the error falls as
// the dome grows, and at the default dome stays under five ten-thousandths.
TEST(VisionCielo, PanelSoloComoLaFormula) {
    const std::vector<double> inclinaciones{0.0, 10.0, 25.0, 45.0, 60.0, 80.0, 90.0};
    const std::vector<int> tamanos{250, 1000, 4000, 16000};
    std::vector<double> peorPorTamano;
    std::cout << "inclinacion";
    for (int n : tamanos) {
        std::cout << "\t|error| N=" << n;
    }
    std::cout << "\n";
    std::vector<std::vector<double>> errores(inclinaciones.size());
    for (int n : tamanos) {
        double peor = 0.0;
        for (std::size_t k = 0; k < inclinaciones.size(); ++k) {
            const double beta = inclinaciones[k];
            OpcionesVisionCielo o;
            o.direcciones = n;
            const FactoresVisionCielo f =
                CalcularFactoresVisionCielo(PanelSolo(beta, 17.0), PerfilHorizonte{}, o);
            ASSERT_EQ(f.paneles.size(), 1u);
            EXPECT_FALSE(f.interrumpido);
            const double exacto = (1.0 + std::cos(GradosARadianes(beta))) / 2.0;
            const double error = std::fabs(f.paneles[0].cielo - exacto);
            errores[k].push_back(error);
            peor = std::max(peor, error);
            // Nothing hides the band of a lone panel over open ground.
            EXPECT_NEAR(f.paneles[0].bandaHorizonte, 1.0, 1e-12) << beta;
        }
        peorPorTamano.push_back(peor);
    }
    for (std::size_t k = 0; k < inclinaciones.size(); ++k) {
        std::cout << inclinaciones[k];
        for (double e : errores[k]) {
            std::cout << "\t" << e;
        }
        std::cout << "\n";
    }
    for (std::size_t t = 1; t < tamanos.size(); ++t) {
        EXPECT_LT(peorPorTamano[t], peorPorTamano[t - 1]) << tamanos[t];
    }
    EXPECT_LT(peorPorTamano[1], 5e-4); // 1000 directions
    EXPECT_LT(peorPorTamano[3], 5e-5); // 16000
}

// A horizon of one elevation h all round leaves a level panel cos² h of its sky (the
// cosine-weighted cap above h) and, above the band, none of the band; one at 3° leaves the
// band's share above 3°, (sin² 6.5° − sin² 3°) / sin² 6.5°. A horizon over the northern half
// alone takes nothing from a vertical panel facing south.
TEST(VisionCielo, HorizonteQueTapaUnaParteConocida) {
    OpcionesVisionCielo o;
    o.direcciones = 40000;
    const auto seno2 = [](double g) { return std::pow(std::sin(GradosARadianes(g)), 2); };
    {
        const FactoresVisionCielo f = CalcularFactoresVisionCielo(
            PanelSolo(0.0), Horizonte({{-90.0, 20.0}, {90.0, 20.0}}), o);
        EXPECT_NEAR(f.paneles[0].cielo, 1.0 - seno2(20.0), 2e-3);
        EXPECT_EQ(f.paneles[0].bandaHorizonte, 0.0);
    }
    {
        const FactoresVisionCielo f =
            CalcularFactoresVisionCielo(PanelSolo(0.0), Horizonte({{0.0, 3.0}}), o);
        EXPECT_NEAR(f.paneles[0].cielo, 1.0 - seno2(3.0), 2e-3);
        EXPECT_NEAR(f.paneles[0].bandaHorizonte,
                    (seno2(kBandaHorizonteGrados) - seno2(3.0)) / seno2(kBandaHorizonteGrados),
                    0.03);
    }
    {
        // 40° over the northern half, 0° over the southern one.
        const PerfilHorizonte soloNorte =
            Horizonte({{-180.0, 40.0}, {-91.0, 40.0}, {-90.0, 0.0}, {90.0, 0.0}, {91.0, 40.0}});
        const FactoresVisionCielo f =
            CalcularFactoresVisionCielo(PanelSolo(90.0, 0.0), soloNorte, o);
        EXPECT_NEAR(f.paneles[0].cielo, 0.5, 2e-3);
        EXPECT_NEAR(f.paneles[0].bandaHorizonte, 1.0, 1e-12);
    }
}

TEST(VisionCielo, TrasHorizonte) {
    EXPECT_FALSE(TrasHorizonte(PerfilHorizonte{}, 0.0, 0.001));
    const PerfilHorizonte h = Horizonte({{0.0, 10.0}});
    EXPECT_TRUE(TrasHorizonte(h, 0.0, 10.0));
    EXPECT_TRUE(TrasHorizonte(h, 120.0, 5.0));
    EXPECT_FALSE(TrasHorizonte(h, 120.0, 10.5));
}

// Whether a ray from `o` along `d` meets the triangle (Möller–Trumbore), in front of o.
bool CortaTriangulo(const Vector3& o, const Vector3& d, const Vector3& a, const Vector3& b,
                    const Vector3& c) {
    const Vector3 e1 = Resta(b, a), e2 = Resta(c, a);
    const Vector3 p = ProductoVectorial(d, e2);
    const double det = ProductoEscalar(e1, p);
    if (std::fabs(det) < 1e-15) {
        return false;
    }
    const Vector3 t = Resta(o, a);
    const double u = ProductoEscalar(t, p) / det;
    if (u < 0.0 || u > 1.0) {
        return false;
    }
    const Vector3 q = ProductoVectorial(t, e1);
    const double v = ProductoEscalar(d, q) / det;
    if (v < 0.0 || u + v > 1.0) {
        return false;
    }
    return ProductoEscalar(e2, q) / det > 1e-7;
}

// The view factor by brute force, independent of the dome and of the shading: rays from a grid
// of points on the panel along a golden-angle spiral of cosine-weighted directions (equal
// weights), each open unless a triangle of the hall or another panel meets it.
double VisionPorRayos(const CGeometriaSombreado& g, int panel, int lado, int rayos) {
    const PanelSombreado& p = g.paneles[static_cast<std::size_t>(panel)];
    std::vector<std::array<Vector3, 3>> triangulos;
    for (const TrianguloSombreado& t : g.nave) {
        triangulos.push_back(t.esquinas);
    }
    for (int j = 0; j < g.NumPaneles(); ++j) {
        if (j != panel) {
            const auto& e = g.paneles[static_cast<std::size_t>(j)].esquinas;
            triangulos.push_back({e[0], e[1], e[2]});
            triangulos.push_back({e[0], e[2], e[3]});
        }
    }
    // A frame on the panel's normal.
    const Vector3& n = p.normal;
    const Vector3 u = p.ejeAncho, v = p.ejeAlto;
    const double aureo = kPi * (3.0 - std::sqrt(5.0));
    int abiertos = 0, todos = 0;
    for (int a = 0; a < lado; ++a) {
        for (int b = 0; b < lado; ++b) {
            const Vector3 o = Suma(Suma(p.esquinas[0], Escalar(u, p.ancho * (a + 0.5) / lado)),
                                   Suma(Escalar(v, p.alto * (b + 0.5) / lado), Escalar(n, 1e-6)));
            for (int k = 0; k < rayos; ++k) {
                // Cosine-weighted: the disc's equal areas lifted onto the hemisphere.
                const double r = std::sqrt((k + 0.5) / rayos);
                const double fi = k * aureo + 0.37 * (a * lado + b);
                const double h = std::sqrt(std::max(0.0, 1.0 - r * r));
                const Vector3 d =
                    Suma(Suma(Escalar(u, r * std::cos(fi)), Escalar(v, r * std::sin(fi))),
                         Escalar(n, h));
                ++todos;
                if (!(d[2] > 0.0)) {
                    continue; // the ground
                }
                const bool cortado = std::any_of(triangulos.begin(), triangulos.end(),
                                                 [&](const std::array<Vector3, 3>& t) {
                                                     return CortaTriangulo(o, d, t[0], t[1], t[2]);
                                                 });
                abiertos += cortado ? 0 : 1;
            }
        }
    }
    return static_cast<double>(abiertos) / todos;
}

// The default roof (rows that shade one another, the ridge, the hall) and a steeper one with
// rows close together: each panel sampled against the brute-force cast.
struct CasoRayos {
    const char* nombre;
    double inclinacionPanel;
    double separacionFilas;
};

void PrintTo(const CasoRayos& c, std::ostream* os) {
    *os << c.nombre;
}

class VisionCieloRayos : public testing::TestWithParam<CasoRayos> {};

TEST_P(VisionCieloRayos, ComoElTrazadoDeRayos) {
    const CasoRayos& c = GetParam();
    CNave nave;
    nave.largo = 8.0;
    nave.ancho = 8.0;
    nave.orientacion = 20.0;
    CVertiente v;
    v.inclinacion = c.inclinacionPanel;
    v.separacionFilas = c.separacionFilas;
    const CEscenario e = prueba::EscenarioCon(nave, v, v);
    const CGeometriaSombreado g = e.GeometriaSombreado();
    ASSERT_GT(g.NumPaneles(), 8);
    OpcionesVisionCielo o;
    o.direcciones = 4000;
    const FactoresVisionCielo f = CalcularFactoresVisionCielo(g, PerfilHorizonte{}, o);
    double menor = 1.0, mayor = 0.0, perdidoMayor = 0.0, peorDiferencia = 0.0;
    const int paso = std::max(1, g.NumPaneles() / 7);
    for (int i = 0; i < g.NumPaneles(); i += paso) {
        const double rayos = VisionPorRayos(g, i, 4, 1500);
        EXPECT_NEAR(f.paneles[static_cast<std::size_t>(i)].cielo, rayos, 0.005) << "panel " << i;
        peorDiferencia = std::max(peorDiferencia,
                                  std::fabs(f.paneles[static_cast<std::size_t>(i)].cielo - rayos));
        menor = std::min(menor, rayos);
        mayor = std::max(mayor, rayos);
        const double solo = (1.0 + g.paneles[static_cast<std::size_t>(i)].normal[2]) / 2.0;
        perdidoMayor = std::max(perdidoMayor, solo - rayos);
    }
    std::cout << c.nombre << ": |dome - rays| at most " << peorDiferencia << "\n";
    // Neighbours do take sky: the panels differ, and some see less than alone.
    EXPECT_GT(mayor - menor, 0.005);
    EXPECT_GT(perdidoMayor, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Tejados, VisionCieloRayos,
                         testing::Values(CasoRayos{"PorDefecto", CVertiente{}.inclinacion,
                                                   CVertiente{}.separacionFilas},
                                         CasoRayos{"FilasJuntas", 35.0, 1.2}),
                         [](const auto& i) { return std::string(i.param.nombre); });

// At grazing directions, the sun a hair over the ground or a hair in front of a panel's plane,
// the row-sharing engine gives the reference's fractions, finite and in [0, 1].
TEST_F(TejadoConPaneles, DireccionesRasantesComoLaReferencia) {
    std::vector<Vector3> direcciones;
    for (double elevacion : {1e-6, 1e-3, 0.01, 0.1, 0.5, 2.0}) {
        for (double azimut : {-170.0, -120.0, -60.0, -5.0, 0.0, 45.0, 95.0, 180.0}) {
            direcciones.push_back(DireccionHaciaSol(azimut, elevacion));
        }
    }
    // A hair in front of the first panel's plane of each slope, rising along it.
    for (int panel : {0, geometria.numPanelesDerecha}) {
        const PanelSombreado& p = geometria.paneles[static_cast<std::size_t>(panel)];
        for (double hilo : {1e-9, 1e-6, 1e-3}) {
            for (double giro : {0.2, 0.8, 1.4}) {
                const Vector3 enPlano =
                    Suma(Escalar(p.ejeAncho, std::cos(giro)), Escalar(p.ejeAlto, std::sin(giro)));
                Vector3 d = Suma(enPlano, Escalar(p.normal, hilo));
                d = Escalar(d, 1.0 / Modulo(d));
                if (d[2] > 0.0) {
                    direcciones.push_back(d);
                }
            }
        }
    }
    CSombreado rapido;
    CSombreadoGeneral referencia;
    std::vector<SombraPanel> a, b;
    for (const Vector3& d : direcciones) {
        rapido.Calcular(geometria, d, a);
        referencia.Calcular(geometria, d, b);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            ASSERT_TRUE(std::isfinite(a[i].fraccion));
            EXPECT_GE(a[i].fraccion, 0.0);
            EXPECT_LE(a[i].fraccion, 1.0);
            EXPECT_EQ(a[i].estado, b[i].estado);
            EXPECT_NEAR(a[i].fraccion, b[i].fraccion, 1e-7)
                << "panel " << i << " d " << d[0] << " " << d[1] << " " << d[2];
        }
    }
}

// The scene mirrored north–south (x → −x), as a hall of the southern hemisphere mirrors one of
// the northern: each panel keeps its frame right-handed by running its width the other way.
CGeometriaSombreado Espejo(const CGeometriaSombreado& g) {
    const auto m = [](const Vector3& v) { return Vector3{-v[0], v[1], v[2]}; };
    CGeometriaSombreado r;
    r.numPanelesDerecha = g.numPanelesDerecha;
    for (const PanelSombreado& p : g.paneles) {
        PanelSombreado q = p;
        q.esquinas = {m(p.esquinas[1]), m(p.esquinas[0]), m(p.esquinas[3]), m(p.esquinas[2])};
        q.ejeAncho = Escalar(m(p.ejeAncho), -1.0);
        q.ejeAlto = m(p.ejeAlto);
        q.normal = m(p.normal);
        r.paneles.push_back(q);
    }
    for (const TrianguloSombreado& t : g.nave) {
        r.nave.push_back({{m(t.esquinas[0]), m(t.esquinas[2]), m(t.esquinas[1])}, m(t.normal)});
    }
    r.filas = DetectarFilas(r);
    return r;
}

// On the default dome too: a horizon that cuts a ring of cells counts by the part of each cell
// above it, so that a level panel keeps cos² h of its sky and the band's share above h within
// what the open sky's own error is, not a ring's height (about 4.5° on this dome, 2 % of sky).
TEST(VisionCielo, HorizonteUniformeEnElDomoPorDefecto) {
    const auto seno2 = [](double g) { return std::pow(std::sin(GradosARadianes(g)), 2); };
    for (const double h : {1.0, 3.0, 5.0, 10.0, 20.0, 33.3, 45.0, 70.0}) {
        const FactoresVisionCielo f =
            CalcularFactoresVisionCielo(PanelSolo(0.0), Horizonte({{0.0, h}}));
        EXPECT_NEAR(f.paneles[0].cielo, 1.0 - seno2(h), 1e-3) << h;
        const double banda =
            std::max(0.0, seno2(kBandaHorizonteGrados) - seno2(h)) / seno2(kBandaHorizonteGrados);
        EXPECT_NEAR(f.paneles[0].bandaHorizonte, banda, 0.02) << h;
    }
}

// A hall at +latitude and its mirror at −latitude, under mirrored horizons: the same factors
// panel for panel. The latitude itself plays no part.
TEST(VisionCielo, NavesEspejoEnLatitudesOpuestas) {
    CNave nave;
    nave.orientacion = 25.0;
    CEscenario e = prueba::EscenarioCon(nave, CVertiente{}, CVertiente{});
    const CGeometriaSombreado g = e.GeometriaSombreado();
    e.latitud = -e.latitud;
    const CGeometriaSombreado gSur = e.GeometriaSombreado();
    const PerfilHorizonte norte = Horizonte({{-150.0, 4.0}, {-60.0, 12.0}, {30.0, 2.0}});
    const PerfilHorizonte sur = Horizonte({{-120.0, 12.0}, {-30.0, 4.0}, {150.0, 2.0}});
    const FactoresVisionCielo a = CalcularFactoresVisionCielo(g, norte);
    const FactoresVisionCielo b = CalcularFactoresVisionCielo(Espejo(gSur), sur);
    ASSERT_EQ(a.paneles.size(), b.paneles.size());
    ASSERT_FALSE(a.paneles.empty());
    double bandaMenor = 1.0;
    for (std::size_t i = 0; i < a.paneles.size(); ++i) {
        EXPECT_NEAR(a.paneles[i].cielo, b.paneles[i].cielo, 1e-9) << i;
        EXPECT_NEAR(a.paneles[i].bandaHorizonte, b.paneles[i].bandaHorizonte, 1e-9) << i;
        bandaMenor = std::min(bandaMenor, a.paneles[i].bandaHorizonte);
    }
    EXPECT_LT(bandaMenor, 0.9); // the horizon did take something
}

TEST_F(TejadoConPaneles, IgualConCualquierNumeroDeHilosYCancelable) {
    OpcionesVisionCielo o;
    o.hilos = 1;
    const FactoresVisionCielo uno = CalcularFactoresVisionCielo(geometria, PerfilHorizonte{}, o);
    o.hilos = 5;
    const FactoresVisionCielo cinco = CalcularFactoresVisionCielo(geometria, PerfilHorizonte{}, o);
    EXPECT_EQ(uno.paneles, cinco.paneles);
    EXPECT_EQ(uno.direcciones, kDireccionesCieloPorDefecto);
    EXPECT_FALSE(uno.interrumpido);
    std::atomic<bool> cancelar{true};
    o.cancelar = &cancelar;
    EXPECT_TRUE(CalcularFactoresVisionCielo(geometria, PerfilHorizonte{}, o).interrumpido);
}

} // namespace
