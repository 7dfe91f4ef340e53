// An imported mesh's outline as its shadow: both engines against the triangles cast one by one
// (the same geometry without its meshes), the cells alike, and rays cast towards the sun.
#include "modelo/escenario/Escenario.h"
#include "modelo/sol/Sol.h"
#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/MallaSombreado.h"
#include "modelo/sombreado/SombraCeldas.h"
#include "modelo/sombreado/Sombreado.h"
#include "modelo/sombreado/SombreadoGeneral.h"
#include "modelo/sombreado/UnionSombras.h"
#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

namespace modelo {
namespace {

CMalla Terminar(CMalla m) {
    m.normales.resize(m.caras.size());
    m.colorCara.assign(m.caras.size(), kColorObstaculo);
    m.CalcularNormales();
    return m;
}

// A sphere of `radio` on its lowest point, poles as fans: a closed mesh.
CMalla Esfera(double radio, int paralelos, int meridianos) {
    CMalla m;
    m.vertices.push_back({0.0, 0.0, 0.0});
    for (int i = 1; i < paralelos; ++i) {
        const double t = std::numbers::pi * i / paralelos;
        for (int j = 0; j < meridianos; ++j) {
            const double f = 2.0 * std::numbers::pi * j / meridianos;
            m.vertices.push_back({radio * std::sin(t) * std::cos(f),
                                  radio * std::sin(t) * std::sin(f), radio * (1.0 - std::cos(t))});
        }
    }
    m.vertices.push_back({0.0, 0.0, 2.0 * radio});
    const int polo = static_cast<int>(m.vertices.size()) - 1;
    const auto v = [&](int i, int j) { return 1 + (i - 1) * meridianos + j % meridianos; };
    for (int j = 0; j < meridianos; ++j) {
        m.caras.push_back({0, v(1, j + 1), v(1, j)});
        m.caras.push_back({polo, v(paralelos - 1, j), v(paralelos - 1, j + 1)});
        for (int i = 1; i + 1 < paralelos; ++i) {
            m.caras.push_back({v(i, j), v(i, j + 1), v(i + 1, j)});
            m.caras.push_back({v(i, j + 1), v(i + 1, j + 1), v(i + 1, j)});
        }
    }
    return Terminar(std::move(m));
}

// Each face with corners of its own, as a file of loose triangles gives them.
CMalla Suelta(const CMalla& malla) {
    CMalla m;
    for (const std::array<int, 3>& c : malla.caras) {
        const int n = static_cast<int>(m.vertices.size());
        for (const int v : c) {
            m.vertices.push_back(malla.vertices[v]);
        }
        m.caras.push_back({n, n + 1, n + 2});
    }
    return Terminar(std::move(m));
}

// A ring standing upright, its hole seen across the hall: radius R to the tube's middle.
CMalla Toro(double r, double tubo, int vueltas, int secciones) {
    CMalla m;
    for (int i = 0; i < vueltas; ++i) {
        const double a = 2.0 * std::numbers::pi * i / vueltas;
        for (int j = 0; j < secciones; ++j) {
            const double b = 2.0 * std::numbers::pi * j / secciones;
            const double d = r + tubo * std::cos(b);
            m.vertices.push_back({d * std::cos(a), tubo * std::sin(b), r + tubo + d * std::sin(a)});
        }
    }
    const auto v = [&](int i, int j) { return (i % vueltas) * secciones + j % secciones; };
    for (int i = 0; i < vueltas; ++i) {
        for (int j = 0; j < secciones; ++j) {
            m.caras.push_back({v(i, j), v(i + 1, j), v(i + 1, j + 1)});
            m.caras.push_back({v(i, j), v(i + 1, j + 1), v(i, j + 1)});
        }
    }
    return Terminar(std::move(m));
}

// An open, wavy sheet: it folds seen along a low sun, and its rim is its boundary.
CMalla Lona(double largo, double ancho, int n) {
    CMalla m;
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= n; ++j) {
            const double x = largo * i / n, y = ancho * j / n;
            m.vertices.push_back({x, y, 2.5 + 0.8 * std::sin(1.3 * x) * std::cos(0.9 * y)});
        }
    }
    const auto v = [&](int i, int j) { return i * (n + 1) + j; };
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            m.caras.push_back({v(i, j), v(i + 1, j), v(i + 1, j + 1)});
            m.caras.push_back({v(i, j), v(i + 1, j + 1), v(i, j + 1)});
        }
    }
    return Terminar(std::move(m));
}

struct Sol {
    double azimut, elevacion;
};

struct CasoMalla {
    const char* nombre;
    std::function<CMalla()> malla;
    ApoyoObstaculo apoyo;
    double x, y;
    std::vector<Sol> soles;
};

CEscenario Nave(const CasoMalla* caso) {
    CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    CNave nave;
    nave.largo = 30.0;
    nave.ancho = 16.0;
    nave.alto = 8.0;
    nave.inclinacionTejado = 15.0;
    EXPECT_EQ(e.AplicarNave(nave), ResultadoDistribucion::Correcta);
    EXPECT_EQ(e.AplicarPaneles(e.Paneles()), ResultadoDistribucion::Correcta);
    if (caso) {
        CObstaculo o;
        o.nombre = caso->nombre;
        o.tipo = TipoObstaculo::Malla;
        o.apoyo = caso->apoyo;
        o.fichero = "malla.obj";
        o.x = caso->x;
        o.y = caso->y;
        o.malla = std::make_shared<const CMalla>(caso->malla());
        EXPECT_EQ(e.AplicarObstaculos({o}), ResultadoDistribucion::Correcta);
    }
    return e;
}

// Möller–Trumbore, either side: whether the ray from o along d meets the triangle ahead of o.
bool RayoCorta(const Vector3& o, const Vector3& d, const std::array<Vector3, 3>& t) {
    const Vector3 e1 = Resta(t[1], t[0]), e2 = Resta(t[2], t[0]);
    const Vector3 p = ProductoVectorial(d, e2);
    const double det = ProductoEscalar(e1, p);
    if (std::fabs(det) < 1e-15) {
        return false;
    }
    const Vector3 s = Resta(o, t[0]);
    const double u = ProductoEscalar(s, p) / det;
    const Vector3 q = ProductoVectorial(s, e1);
    const double v = ProductoEscalar(d, q) / det;
    return u >= 0.0 && v >= 0.0 && u + v <= 1.0 && ProductoEscalar(e2, q) / det > 1e-9;
}

// The part of panel k's n × n grid of points whose rays towards the sun meet the hall, the
// obstacles or another panel.
double FraccionPorRayos(const CGeometriaSombreado& g, int k, const Vector3& sol, int n) {
    std::vector<std::array<Vector3, 3>> triangulos;
    for (const auto* cuerpo : {&g.nave, &g.obstaculos}) {
        for (const TrianguloSombreado& t : *cuerpo) {
            triangulos.push_back(t.esquinas);
        }
    }
    for (int j = 0; j < g.NumPaneles(); ++j) {
        const auto& e = g.paneles[j].esquinas;
        if (j != k) {
            triangulos.push_back({e[0], e[1], e[2]});
            triangulos.push_back({e[0], e[2], e[3]});
        }
    }
    const PanelSombreado& p = g.paneles[k];
    int cortados = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const Vector3 o =
                SumaEscalada(SumaEscalada(p.esquinas[0], p.ejeAncho, (i + 0.5) / n * p.ancho),
                             p.ejeAlto, (j + 0.5) / n * p.alto);
            for (const auto& t : triangulos) {
                if (RayoCorta(o, sol, t)) {
                    ++cortados;
                    break;
                }
            }
        }
    }
    return static_cast<double>(cortados) / (n * n);
}

class SiluetaMalla : public testing::TestWithParam<CasoMalla> {};

TEST_P(SiluetaMalla, LaSiluetaDaLoQueLosTriangulosUnoAUno) {
    const CasoMalla& caso = GetParam();
    const CEscenario e = Nave(&caso);
    const CGeometriaSombreado g = e.GeometriaSombreado();
    ASSERT_EQ(g.mallas.size(), 1u);
    CGeometriaSombreado triangulos = g;
    triangulos.mallas.clear();
    CGeometriaSombreado sin = triangulos;
    sin.obstaculos.clear();

    const CeldasEscena celdas = CeldasDe(g, {RejillaCeldas{3, 2}, RejillaCeldas{2, 3}});
    double masSombra = 0.0;
    int conRayos = 0;
    for (const Sol& sol : caso.soles) {
        SCOPED_TRACE(testing::Message() << "sol " << sol.azimut << ", " << sol.elevacion);
        const Vector3 s = DireccionHaciaSol(sol.azimut, sol.elevacion);
        std::vector<SombraPanel> referencia, general, filas, sinMalla;
        CSombreadoGeneral().Calcular(triangulos, s, referencia);
        CSombreadoGeneral motor;
        motor.Calcular(g, s, general);
        CeldasSombreadas celdasFilas;
        CSombreado().Calcular(g, s, filas, celdas, celdasFilas);
        CSombreadoGeneral().Calcular(sin, s, sinMalla);
        CSombreadoGeneral porTriangulos;
        porTriangulos.Preparar(s);
        CAreaPorCeldas con, uno;
        std::vector<double> fCon, fUno;
        for (int i = 0; i < g.NumPaneles(); ++i) {
            EXPECT_NEAR(general[i].fraccion, referencia[i].fraccion, 1e-7) << "panel " << i;
            EXPECT_NEAR(filas[i].fraccion, referencia[i].fraccion, 1e-7) << "panel " << i;
            EXPECT_EQ(general[i].estado, referencia[i].estado);
            masSombra += referencia[i].fraccion - sinMalla[i].fraccion;
            if (std::fabs(referencia[i].fraccion - sinMalla[i].fraccion) < 1e-9) {
                continue; // the mesh casts nothing on it
            }
            // Its cells get the outline's polygon as they got the triangles.
            const RejillaCeldas rejilla = celdas.De(i);
            const PanelSombreado& p = g.paneles[i];
            con.Empezar(p.ancho, p.alto, rejilla);
            uno.Empezar(p.ancho, p.alto, rejilla);
            motor.Panel(g, i, CUnionSombras::Metodo::Clipper, &con);
            porTriangulos.Panel(triangulos, i, CUnionSombras::Metodo::Clipper, &uno);
            fCon.resize(rejilla.Celdas());
            fUno.resize(rejilla.Celdas());
            con.Fracciones(fCon.data());
            uno.Fracciones(fUno.data());
            for (int c = 0; c < rejilla.Celdas(); ++c) {
                EXPECT_NEAR(fCon[c], fUno[c], 1e-6) << "panel " << i << " celda " << c;
                EXPECT_NEAR(celdasFilas.Fraccion(i, c), fUno[c], 1e-6)
                    << "panel " << i << " celda " << c;
            }
            // And a few such panels against rays, where the sun does not graze them.
            if (conRayos < 8 && referencia[i].estado == EstadoPanel::Iluminado &&
                ProductoEscalar(p.normal, s) > 0.1) {
                ++conRayos;
                EXPECT_NEAR(general[i].fraccion, FraccionPorRayos(triangulos, i, s, 16), 0.07)
                    << "panel " << i;
            }
        }
    }
    EXPECT_GT(masSombra, 0.5) << "the mesh must shade some panels";
    EXPECT_GT(conRayos, 0);
}

CMalla EsferaBaja() {
    return Esfera(6.0, 12, 24);
}

INSTANTIATE_TEST_SUITE_P(
    Mallas, SiluetaMalla,
    testing::Values(
        // A closed sphere on the ground beside the right eave, low morning suns across it.
        CasoMalla{"Esfera",
                  EsferaBaja,
                  ApoyoObstaculo::Suelo,
                  15.0,
                  -8.0,
                  {{-75.0, 10.0}, {-105.0, 18.0}, {-45.0, 10.0}}},
        // Standing on the right slope: the panels' planes cut it, part before and part behind.
        CasoMalla{"EsferaSobreLaVertiente",
                  [] { return Esfera(1.5, 10, 20); },
                  ApoyoObstaculo::VertienteDerecha,
                  15.0,
                  3.0,
                  {{-15.0, 10.0}, {-60.0, 10.0}, {0.0, 18.0}}},
        // The same faces with no vertex shared: welded by position.
        CasoMalla{"TriangulosSueltos",
                  [] { return Suelta(EsferaBaja()); },
                  ApoyoObstaculo::Suelo,
                  15.0,
                  -8.0,
                  {{-75.0, 10.0}, {-45.0, 10.0}}},
        // An open wavy sheet over the left slope, folding seen along a low sun.
        CasoMalla{"LonaAbierta",
                  [] { return Lona(6.0, 4.0, 12); },
                  ApoyoObstaculo::VertienteIzquierda,
                  10.0,
                  2.0,
                  {{90.0, 18.0}, {75.0, 26.0}, {-15.0, 26.0}}},
        // A ring beside the eave, its hole seen along the sun: the outline has a hole.
        CasoMalla{"ToroConHueco",
                  [] { return Toro(5.0, 1.2, 32, 12); },
                  ApoyoObstaculo::Suelo,
                  15.0,
                  -4.0,
                  {{-90.0, 18.0}, {-75.0, 10.0}}},
        // A sun grazing the roof and the panels on it.
        CasoMalla{"SolRasante",
                  EsferaBaja,
                  ApoyoObstaculo::Suelo,
                  15.0,
                  -8.0,
                  {{-75.0, 2.0}, {-105.0, 1.5}, {-60.0, 0.5}}}),
    [](const testing::TestParamInfo<CasoMalla>& i) { return i.param.nombre; });

// Threads shading one fresh geometry find its mesh's edges once among them, and all alike.
TEST(MallaSombreado, LosHilosCompartenLasAristasDeUnaGeometriaNueva) {
    const CasoMalla caso{"Esfera", EsferaBaja, ApoyoObstaculo::Suelo, 15.0, -8.0, {}};
    const CEscenario e = Nave(&caso);
    const Vector3 s = DireccionHaciaSol(-75.0, 10.0);
    std::vector<SombraPanel> solo;
    CSombreado().Calcular(e.GeometriaSombreado(), s, solo);
    const CGeometriaSombreado g = e.GeometriaSombreado();
    std::vector<std::vector<SombraPanel>> porHilo(4);
    std::vector<std::thread> hilos;
    for (std::vector<SombraPanel>& sombras : porHilo) {
        hilos.emplace_back([&g, &s, &sombras] { CSombreado().Calcular(g, s, sombras); });
    }
    for (std::thread& h : hilos) {
        h.join();
    }
    for (const std::vector<SombraPanel>& sombras : porHilo) {
        ASSERT_EQ(sombras.size(), solo.size());
        for (std::size_t i = 0; i < solo.size(); ++i) {
            EXPECT_EQ(sombras[i].fraccion, solo[i].fraccion) << "panel " << i;
        }
    }
}

// Euler's V − E + F = 2 for a closed sphere, whether its file shares vertices or not.
TEST(MallaSombreado, SueldaLosVerticesYHallaLasAristasCompartidas) {
    for (const CMalla& malla : {EsferaBaja(), Suelta(EsferaBaja())}) {
        const MallaSombreado m = PrepararMallaSombreado(malla.vertices, malla.caras, 7);
        EXPECT_EQ(m.primero, 7);
        EXPECT_EQ(m.vertices.size(), 2u + 11u * 24u);
        EXPECT_EQ(static_cast<long>(m.vertices.size()) - static_cast<long>(m.aristas.size()) +
                      static_cast<long>(m.caras.size()),
                  2);
        // Every edge of a closed mesh belongs to two faces.
        std::vector<int> usos(m.aristas.size(), 0);
        for (const std::array<int, 3>& a : m.aristasCara) {
            for (const int e : a) {
                ++usos[e];
            }
        }
        for (const int u : usos) {
            EXPECT_EQ(u, 2);
        }
    }
}

// A polygonal shadow with a hole among convex ones: apart they add, meeting they unite.
TEST(UnionSombras, UnaSombraPoligonalConHuecoEntreLasConvexas) {
    PanelSombreado panel;
    panel.ancho = 4.0;
    panel.alto = 2.0;
    SombraPoligonal anillo;
    anillo.anillos = {{{0.5, 0.5}, {2.5, 0.5}, {2.5, 1.5}, {0.5, 1.5}},
                      {{1.0, 0.75}, {1.0, 1.25}, {2.0, 1.25}, {2.0, 0.75}}};
    anillo.area = 2.0 - 0.5;
    anillo.caja = {0.5, 0.5, 2.5, 1.5};
    const auto cuadrado = [](double x0, double y0, double lado) {
        PoligonoSombra p;
        p.esquinas.v[0] = {x0, y0};
        p.esquinas.v[1] = {x0 + lado, y0};
        p.esquinas.v[2] = {x0 + lado, y0 + lado};
        p.esquinas.v[3] = {x0, y0 + lado};
        p.esquinas.n = 4;
        p.area = lado * lado;
        p.caja = {x0, y0, x0 + lado, y0 + lado};
        return p;
    };
    struct Caso {
        const char* nombre;
        PoligonoSombra convexa;
        double area;
    };
    for (const Caso& caso : {Caso{"Aparte", cuadrado(3.0, 0.2, 0.5), 1.5 + 0.25},
                             Caso{"EnElHueco", cuadrado(1.25, 0.8, 0.4), 1.5 + 0.16},
                             Caso{"TapaUnBorde", cuadrado(2.0, 1.0, 1.0), 1.5 + 1.0 - 0.25},
                             Caso{"Dentro", cuadrado(0.55, 0.55, 0.1), 1.5}}) {
        SCOPED_TRACE(caso.nombre);
        const std::vector<const PoligonoSombra*> convexas{&caso.convexa};
        const std::vector<const SombraPoligonal*> poligonales{&anillo};
        for (const auto metodo : {CUnionSombras::Metodo::Clipper, CUnionSombras::Metodo::Exacta}) {
            CUnionSombras u;
            CAreaPorCeldas celdas;
            celdas.Empezar(panel.ancho, panel.alto, RejillaCeldas{4, 2});
            EXPECT_NEAR(u.AreaSombreada(convexas, panel, metodo, &celdas, &poligonales), caso.area,
                        1e-7);
            double suma = 0.0;
            for (const double a : celdas.Areas()) {
                suma += a;
            }
            EXPECT_NEAR(suma, caso.area, 1e-7);
        }
    }
}

} // namespace
} // namespace modelo
