// The obstacles' shadows on the panels, from both engines, against rays cast towards the sun
// through every triangle of the render arrays.
#include "modelo/entorno/GeometriaObstaculo.h"
#include "modelo/escenario/Escenario.h"
#include "modelo/sol/Sol.h"
#include "modelo/sombreado/FilasPaneles.h"
#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/Sombreado.h"
#include "modelo/sombreado/SombreadoGeneral.h"
#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace modelo {
namespace {

// Möller–Trumbore: whether the ray from o along d meets the triangle t (9 doubles) ahead of o.
bool RayoCorta(const Vector3& o, const Vector3& d, const double* t) {
    const Vector3 a{t[0], t[1], t[2]};
    const Vector3 e1 = Resta(Vector3{t[3], t[4], t[5]}, a);
    const Vector3 e2 = Resta(Vector3{t[6], t[7], t[8]}, a);
    const Vector3 p = ProductoVectorial(d, e2);
    const double det = ProductoEscalar(e1, p);
    if (std::fabs(det) < 1e-15) {
        return false;
    }
    const Vector3 s = Resta(o, a);
    const double u = ProductoEscalar(s, p) / det;
    const Vector3 q = ProductoVectorial(s, e1);
    const double v = ProductoEscalar(d, q) / det;
    return u >= 0.0 && v >= 0.0 && u + v <= 1.0 && ProductoEscalar(e2, q) / det > 1e-9;
}

// The part of panel k's n × n grid of points whose rays towards the sun meet any triangle of
// the arrays but the panel's own two (the panels end the arrays).
double FraccionPorRayos(const CBuffersRender& b, const CGeometriaSombreado& g, int k,
                        const Vector3& sol, int n) {
    const PanelSombreado& p = g.paneles[k];
    const int propio = b.numTriangulos() - 2 * g.NumPaneles() + 2 * k;
    int cortados = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const double a = (i + 0.5) / n * p.ancho, c = (j + 0.5) / n * p.alto;
            const Vector3 o =
                SumaEscalada(SumaEscalada(p.esquinas[0], p.ejeAncho, a), p.ejeAlto, c);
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

CObstaculo Obstaculo(const char* nombre, TipoObstaculo tipo, ApoyoObstaculo apoyo, double x,
                     double y) {
    CObstaculo o;
    o.nombre = nombre;
    o.tipo = tipo;
    o.apoyo = apoyo;
    o.x = x;
    o.y = y;
    return o;
}

// A hall with both slopes full, a chimney on the right one, a silo by a gable, a tree by the
// left wall, a low parapet all round and an open shade sail (a mesh of two triangles) over the
// left slope.
CEscenario EscenarioConObstaculos(bool conObstaculos) {
    CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    CNave nave;
    nave.largo = 30.0;
    nave.ancho = 16.0;
    nave.alto = 8.0;
    nave.inclinacionTejado = 15.0;
    nave.orientacion = 10.0;
    EXPECT_EQ(e.AplicarNave(nave), ResultadoDistribucion::Correcta);
    EXPECT_EQ(e.AplicarPaneles(e.Paneles()), ResultadoDistribucion::Correcta);
    if (!conObstaculos) {
        return e;
    }
    std::vector<CObstaculo> lista;
    CObstaculo chimenea =
        Obstaculo("Chimenea", TipoObstaculo::Caja, ApoyoObstaculo::VertienteDerecha, 15.0, 4.0);
    chimenea.largo = 1.5;
    chimenea.ancho = 1.0;
    chimenea.alto = 3.0;
    chimenea.rotacion = 20.0;
    lista.push_back(chimenea);
    CObstaculo silo = Obstaculo("Silo", TipoObstaculo::Cilindro, ApoyoObstaculo::Suelo, -6.0, 8.0);
    silo.diametro = 5.0;
    silo.alto = 15.0;
    lista.push_back(silo);
    CObstaculo arbol = Obstaculo("Árbol", TipoObstaculo::Arbol, ApoyoObstaculo::Suelo, 15.0, 21.0);
    arbol.diametro = 0.4;
    arbol.alto = 4.0;
    arbol.copa = {FormaCopa::Elipsoide, 6.0, 7.0};
    lista.push_back(arbol);
    CObstaculo peto = Obstaculo("Peto", TipoObstaculo::Peto, ApoyoObstaculo::Suelo, 0.0, 0.0);
    peto.alto = 0.6;
    peto.grosor = 0.3;
    lista.push_back(peto);
    CObstaculo toldo =
        Obstaculo("Toldo", TipoObstaculo::Malla, ApoyoObstaculo::VertienteIzquierda, 8.0, 3.0);
    toldo.fichero = "toldo.obj";
    auto malla = std::make_shared<CMalla>();
    malla->vertices = {{0, 0, 1.5}, {4, 0, 1.5}, {4, 3, 2.5}, {0, 3, 2.5}};
    malla->caras = {{0, 1, 2}, {0, 2, 3}};
    toldo.malla = malla;
    lista.push_back(toldo);
    EXPECT_EQ(e.AplicarObstaculos(lista), ResultadoDistribucion::Correcta);
    return e;
}

struct CasoSol {
    const char* nombre;
    double azimut, elevacion;
};

class SombraObstaculos : public testing::TestWithParam<CasoSol> {};

TEST_P(SombraObstaculos, AmbosMotoresCoincidenConLosRayos) {
    const CasoSol& caso = GetParam();
    const CEscenario e = EscenarioConObstaculos(true);
    const CGeometriaSombreado g = e.GeometriaSombreado();
    ASSERT_FALSE(g.obstaculos.empty());
    const Vector3 sol = DireccionHaciaSol(caso.azimut, caso.elevacion);
    const std::vector<SombraPanel> filas = CalcularSombreado(g, caso.azimut, caso.elevacion);
    std::vector<SombraPanel> general;
    CSombreadoGeneral referencia;
    referencia.Calcular(g, sol, general);
    // Without the obstacles, on the panels that stay: what the obstacles add must show.
    const CEscenario sin = EscenarioConObstaculos(false);
    constexpr int kRejilla = 16;
    double suma = 0.0, sumaRayos = 0.0;
    int contados = 0;
    for (int k = 0; k < g.NumPaneles(); k += 3) {
        // A sun grazing the panel makes its rays' crossings ill-conditioned.
        if (filas[k].estado != EstadoPanel::Iluminado ||
            ProductoEscalar(g.paneles[k].normal, sol) < 0.05) {
            continue;
        }
        const double rayos = FraccionPorRayos(e.buffers, g, k, sol, kRejilla);
        EXPECT_NEAR(filas[k].fraccion, rayos, 0.07) << "panel " << k;
        EXPECT_NEAR(general[k].fraccion, filas[k].fraccion, 1e-7) << "panel " << k;
        suma += filas[k].fraccion;
        sumaRayos += rayos;
        ++contados;
    }
    ASSERT_GT(contados, 20);
    EXPECT_NEAR(suma / contados, sumaRayos / contados, 0.01);
    const auto con = FraccionesSombreadas(g, filas);
    const CGeometriaSombreado gs = sin.GeometriaSombreado();
    const auto sinObstaculos =
        FraccionesSombreadas(gs, CalcularSombreado(gs, caso.azimut, caso.elevacion));
    ASSERT_TRUE(con[2] && sinObstaculos[2]);
    EXPECT_GT(*con[2], *sinObstaculos[2] + 0.005);
}

INSTANTIATE_TEST_SUITE_P(Obstaculos, SombraObstaculos,
                         testing::Values(CasoSol{"MananaBaja", -70.0, 12.0},
                                         CasoSol{"Mediodia", 5.0, 35.0},
                                         CasoSol{"TardeDesdeElSilo", 100.0, 15.0},
                                         CasoSol{"DesdeElArbol", 75.0, 18.0}),
                         [](const testing::TestParamInfo<CasoSol>& i) { return i.param.nombre; });

// A box standing alone on the ground beside a flat row: its shadow on each panel, from the
// box's own planes (a slab test), not from its triangles.
TEST(SombraObstaculos, UnaCajaEnElSueloContraSusPlanos) {
    CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    CNave nave;
    nave.largo = 20.0;
    nave.ancho = 10.0;
    nave.alto = 4.0;
    nave.inclinacionTejado = 5.0;
    ASSERT_EQ(e.AplicarNave(nave), ResultadoDistribucion::Correcta);
    ASSERT_EQ(e.AplicarPaneles(e.Paneles()), ResultadoDistribucion::Correcta);
    CObstaculo caja =
        Obstaculo("Nave vecina", TipoObstaculo::Caja, ApoyoObstaculo::Suelo, 10.0, -8.0);
    caja.largo = 12.0;
    caja.ancho = 4.0;
    caja.alto = 9.0;
    ASSERT_EQ(e.AplicarObstaculos({caja}), ResultadoDistribucion::Correcta);
    const CGeometriaSombreado g = e.GeometriaSombreado();
    // The hall stands unturned: its frame is the world's, less the arrays' centre.
    const Vector3 minimo = Resta(Vector3{4.0, -10.0, 0.0}, g.centro);
    const Vector3 maximo = Resta(Vector3{16.0, -6.0, 9.0}, g.centro);
    const double azimut = -90.0, elevacion = 25.0; // the box stands east of the right slope
    const Vector3 sol = DireccionHaciaSol(azimut, elevacion);
    const auto dentro = [&](const Vector3& o) {
        double t0 = 0.0, t1 = 1e300;
        for (int c = 0; c < 3; ++c) {
            if (sol[c] == 0.0) {
                if (o[c] < minimo[c] || o[c] > maximo[c]) {
                    return false;
                }
                continue;
            }
            double a = (minimo[c] - o[c]) / sol[c], b = (maximo[c] - o[c]) / sol[c];
            if (a > b) {
                std::swap(a, b);
            }
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
        }
        return t0 <= t1;
    };
    const std::vector<SombraPanel> s = CalcularSombreado(g, azimut, elevacion);
    constexpr int n = 40;
    int sombreados = 0;
    for (int k = 0; k < g.numPanelesDerecha; ++k) {
        if (s[k].estado != EstadoPanel::Iluminado) {
            continue;
        }
        const PanelSombreado& p = g.paneles[k];
        int cortados = 0;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                cortados += dentro(SumaEscalada(
                                SumaEscalada(p.esquinas[0], p.ejeAncho, (i + 0.5) / n * p.ancho),
                                p.ejeAlto, (j + 0.5) / n * p.alto))
                                ? 1
                                : 0;
            }
        }
        // Where the box's shadow falls: the panels' own shadows on each other are left to the
        // other tests.
        const double rayos = static_cast<double>(cortados) / (n * n);
        if (rayos > 0.0) {
            ++sombreados;
            EXPECT_NEAR(s[k].fraccion, rayos, 0.04) << "panel " << k;
        }
    }
    EXPECT_GT(sombreados, 10);
}

} // namespace
} // namespace modelo

namespace modelo {
namespace {

// Boxes on a long roof leave gaps in its rows: the lines across the rows go on through them,
// one per run of each slot, and the row-sharing engine still gives the reference's fractions.
TEST(SombraObstaculos, LasLineasSiguenPorLosHuecosYDanLoMismoQueLaReferencia) {
    CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    CNave nave;
    nave.largo = 60.0;
    nave.ancho = 30.0;
    nave.alto = 7.0;
    ASSERT_EQ(e.AplicarNave(nave), ResultadoDistribucion::Correcta);
    ASSERT_EQ(e.AplicarPaneles(e.Paneles()), ResultadoDistribucion::Correcta);
    std::vector<CObstaculo> lista;
    for (int k = 0; k < 6; ++k) {
        CObstaculo caja = Obstaculo("Equipo", TipoObstaculo::Caja,
                                    k % 2 == 0 ? ApoyoObstaculo::VertienteDerecha
                                               : ApoyoObstaculo::VertienteIzquierda,
                                    5.0 + 9.0 * k, k % 3 == 0 ? 4.0 : 10.0);
        caja.largo = 1.2;
        caja.ancho = 1.2;
        caja.alto = 1.5;
        caja.rotacion = 15.0 * k;
        caja.holgura = 0.5;
        lista.push_back(caja);
    }
    ASSERT_EQ(e.AplicarObstaculos(lista), ResultadoDistribucion::Correcta);
    const CGeometriaSombreado g = e.GeometriaSombreado();
    const auto conHuecos = std::count_if(g.filas.begin(), g.filas.end(),
                                         [](const FilaPaneles& f) { return !f.indices.empty(); });
    EXPECT_GT(conHuecos, 0);
    for (const auto& [azimut, elevacion] : {std::pair{-75.0, 8.0}, std::pair{-20.0, 25.0},
                                            std::pair{30.0, 50.0}, std::pair{95.0, 12.0}}) {
        const std::vector<SombraPanel> filas = CalcularSombreado(g, azimut, elevacion);
        std::vector<SombraPanel> referencia;
        CSombreadoGeneral general;
        general.Calcular(g, DireccionHaciaSol(azimut, elevacion), referencia);
        int sombreados = 0;
        for (int k = 0; k < g.NumPaneles(); ++k) {
            ASSERT_NEAR(filas[k].fraccion, referencia[k].fraccion, 1e-7)
                << "panel " << k << " sol " << azimut << " " << elevacion;
            EXPECT_EQ(filas[k].estado, referencia[k].estado);
            sombreados += filas[k].fraccion > 0.0 && filas[k].fraccion < 1.0;
        }
        EXPECT_GT(sombreados, 0);
    }
}

} // namespace
} // namespace modelo

namespace modelo {
namespace {

// A hall of the given size with both slopes laid out as `v` says, and the obstacles.
CEscenario NaveConObstaculos(const CNave& nave, const CVertiente& v,
                             const std::vector<CObstaculo>& obstaculos) {
    CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    EXPECT_EQ(e.AplicarNave(nave), ResultadoDistribucion::Correcta);
    EXPECT_EQ(e.AplicarPaneles(prueba::Definicion(v, v)), ResultadoDistribucion::Correcta);
    EXPECT_EQ(e.AplicarObstaculos(obstaculos), ResultadoDistribucion::Correcta);
    return e;
}

CObstaculo Peto() {
    CObstaculo peto = Obstaculo("Peto", TipoObstaculo::Peto, ApoyoObstaculo::Suelo, 0.0, 0.0);
    peto.alto = 0.6;
    peto.grosor = 0.3;
    peto.holgura = 0.3;
    return peto;
}

// `cuantas` boxes on each slope, spread along it at a third and two thirds of its width, each
// turned `giro` degrees more than the one before.
std::vector<CObstaculo> Cajas(const CNave& nave, int cuantas, double giro) {
    std::vector<CObstaculo> lista;
    const double s = nave.LongitudVertiente();
    for (int v = 0; v < 2; ++v) {
        for (int k = 0; k < cuantas; ++k) {
            CObstaculo caja = Obstaculo(
                "Equipo", TipoObstaculo::Caja,
                v == 0 ? ApoyoObstaculo::VertienteDerecha : ApoyoObstaculo::VertienteIzquierda,
                nave.largo * (k + 0.5) / cuantas, s * (k % 2 == 0 ? 1.0 / 3.0 : 2.0 / 3.0));
            caja.largo = 1.2;
            caja.ancho = 1.2;
            caja.alto = 1.5;
            caja.rotacion = giro * k;
            caja.holgura = 0.5;
            lista.push_back(caja);
        }
    }
    return lista;
}

struct CasoNaveObstaculos {
    const char* nombre;
    std::function<CEscenario()> crear;
    bool conHuecos; // some line goes on through slots the obstacles leave empty
};

void PrintTo(const CasoNaveObstaculos& c, std::ostream* os) {
    *os << c.nombre;
}

class MotoresConObstaculos : public testing::TestWithParam<CasoNaveObstaculos> {};

// The row-sharing engine against the reference, panel by panel, under suns from every side of
// the hall (so on both slopes), low ones whose shadows of the parapet and the boxes run far
// along the lines, and suns along the hall's axes, along the parapet's long sides.
TEST_P(MotoresConObstaculos, ElMotorPorFilasDaLoMismoQueElGeneral) {
    const CasoNaveObstaculos& caso = GetParam();
    const CEscenario e = caso.crear();
    const CGeometriaSombreado g = e.GeometriaSombreado();
    ASSERT_GT(g.NumPaneles(), 0);
    ASSERT_FALSE(g.obstaculos.empty());
    const bool conHuecos = std::any_of(g.filas.begin(), g.filas.end(),
                                       [](const FilaPaneles& f) { return f.ConHuecos(); });
    EXPECT_EQ(conHuecos, caso.conHuecos);
    std::vector<Vector3> soles;
    for (const double elevacion : {1.5, 4.0, 9.0, 22.0, 48.0, 80.0}) {
        for (double azimut = -170.0; azimut < 180.0; azimut += 47.0) {
            soles.push_back(DireccionHaciaSol(azimut, elevacion));
        }
    }
    for (const double azimut : {0.0, 90.0, -90.0, 180.0, 88.0, -2.0}) {
        soles.push_back(DireccionHaciaSol(azimut, 5.0));
    }
    CSombreado rapido;
    CSombreadoGeneral general;
    std::vector<SombraPanel> a, b;
    std::array<int, 2> parciales{};
    for (const Vector3& s : soles) {
        rapido.Calcular(g, s, a);
        general.Calcular(g, s, b);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a[i].estado, b[i].estado) << "panel " << i;
            ASSERT_NEAR(a[i].fraccion, b[i].fraccion, 1e-7)
                << "panel " << i << " sun " << s[0] << ", " << s[1] << ", " << s[2];
            parciales[g.VertienteDe(static_cast<int>(i))] +=
                b[i].fraccion > 0.0 && b[i].fraccion < 1.0 ? 1 : 0;
        }
    }
    EXPECT_GT(parciales[0], 0);
    EXPECT_GT(parciales[1], 0);
}

CNave NaveLarga(double orientacion, double pendiente) {
    CNave nave;
    nave.largo = 48.0;
    nave.ancho = 20.0;
    nave.alto = 7.0;
    nave.orientacion = orientacion;
    nave.inclinacionTejado = pendiente;
    return nave;
}

INSTANTIATE_TEST_SUITE_P(
    Obstaculos, MotoresConObstaculos,
    testing::Values(
        // The parapet's long sides run along the lines: bands along them.
        CasoNaveObstaculos{
            "PetoTodoAlrededor",
            [] { return NaveConObstaculos(NaveLarga(0.0, 12.0), CVertiente{}, {Peto()}); }, false},
        // Boxes leave gaps in the rows: the lines go on through them.
        CasoNaveObstaculos{"CajasPartenLasFilas",
                           [] {
                               CNave nave = NaveLarga(0.0, 12.0);
                               nave.ancho = 30.0;
                               return NaveConObstaculos(nave, CVertiente{}, Cajas(nave, 5, 0.0));
                           },
                           true},
        CasoNaveObstaculos{"CajasGiradasYPeto",
                           [] {
                               const CNave nave = NaveLarga(0.0, 12.0);
                               std::vector<CObstaculo> lista = Cajas(nave, 6, 17.0);
                               lista.push_back(Peto());
                               return NaveConObstaculos(nave, CVertiente{}, lista);
                           },
                           true},
        CasoNaveObstaculos{"NaveGiradaConPetoYCajas",
                           [] {
                               const CNave nave = NaveLarga(35.0, 20.0);
                               std::vector<CObstaculo> lista = Cajas(nave, 4, 30.0);
                               lista.push_back(Peto());
                               return NaveConObstaculos(nave, CVertiente{}, lista);
                           },
                           true},
        // Rows along the hall: the layout's own rows run along the parapet's long sides.
        CasoNaveObstaculos{"FilasALoLargoConPetoYCajas",
                           [] {
                               const CNave nave = NaveLarga(0.0, 8.0);
                               CVertiente v;
                               v.orientacion = 0.0;
                               v.inclinacion = 25.0;
                               v.altoPanel = 1.0;
                               v.separacionFilas = 1.8;
                               std::vector<CObstaculo> lista = Cajas(nave, 3, 45.0);
                               lista.push_back(Peto());
                               return NaveConObstaculos(nave, v, lista);
                           },
                           false},
        // A roof with no pitch, the parapet standing round it level.
        CasoNaveObstaculos{"TejadoPlanoConPeto",
                           [] {
                               std::vector<CObstaculo> lista{Peto()};
                               lista.front().alto = 1.1;
                               return NaveConObstaculos(NaveLarga(-60.0, 0.0), CVertiente{}, lista);
                           },
                           false},
        // Tall boxes turned every way among tilted panels: the panels' planes cut them, so
        // that only a part of each box stands before a panel, and the low suns stretch them.
        CasoNaveObstaculos{"CajasAltasEntrePanelesInclinados",
                           [] {
                               const CNave nave = NaveLarga(20.0, 6.0);
                               CVertiente v;
                               v.orientacion = 0.0;
                               v.inclinacion = 30.0;
                               v.altoPanel = 1.0;
                               v.separacionFilas = 2.2;
                               std::vector<CObstaculo> lista = Cajas(nave, 4, 23.0);
                               for (CObstaculo& caja : lista) {
                                   caja.alto = 2.5;
                                   caja.largo = 0.7;
                               }
                               return NaveConObstaculos(nave, v, lista);
                           },
                           false},
        // Cylinders have more corners than their outline may keep: they cast face by face,
        // among boxes that cast whole.
        CasoNaveObstaculos{"CilindrosYCajas",
                           [] {
                               const CNave nave = NaveLarga(-15.0, 12.0);
                               std::vector<CObstaculo> lista = Cajas(nave, 4, 31.0);
                               for (std::size_t k = 0; k < lista.size(); k += 2) {
                                   lista[k].tipo = TipoObstaculo::Cilindro;
                                   lista[k].diametro = 1.1;
                               }
                               return NaveConObstaculos(nave, CVertiente{}, lista);
                           },
                           false}),
    [](const testing::TestParamInfo<CasoNaveObstaculos>& i) {
        return std::string(i.param.nombre);
    });

// Lines through empty slots whose panels no longer stand as they did when the lines were found
// (one moved a centimetre, or the lines' slots emptied by hand): the shading must not trust
// them, and still gives the reference's fractions.
TEST(SombraObstaculos, LineasConHuecosQueYaNoCuadranSeSombreanIgual) {
    CNave nave = NaveLarga(0.0, 12.0);
    nave.ancho = 30.0;
    const CEscenario e = NaveConObstaculos(nave, CVertiente{}, Cajas(nave, 4, 20.0));
    const CGeometriaSombreado buena = e.GeometriaSombreado();
    const auto conHuecos = std::find_if(buena.filas.begin(), buena.filas.end(),
                                        [](const FilaPaneles& f) { return f.ConHuecos(); });
    ASSERT_NE(conHuecos, buena.filas.end());
    // Its first panel after its first empty slot.
    const auto hueco = std::find(conHuecos->indices.begin(), conHuecos->indices.end(), -1);
    const auto despues =
        std::find_if(hueco, conHuecos->indices.end(), [](int i) { return i >= 0; });
    ASSERT_NE(despues, conHuecos->indices.end());
    CGeometriaSombreado movida = buena;
    for (Vector3& q : movida.paneles[static_cast<std::size_t>(*despues)].esquinas) {
        q[2] += 0.01;
    }
    CGeometriaSombreado vaciada = buena;
    for (FilaPaneles& f : vaciada.filas) {
        if (f.numero > 2 && f.indices.size() == static_cast<std::size_t>(f.numero)) {
            f.indices[1] = -1; // its panel then belongs to no line
        }
    }
    for (const CGeometriaSombreado* g : {&movida, &vaciada}) {
        for (const auto& [azimut, elevacion] : {std::pair{-80.0, 6.0}, std::pair{20.0, 35.0}}) {
            const std::vector<SombraPanel> filas = CalcularSombreado(*g, azimut, elevacion);
            std::vector<SombraPanel> referencia;
            CSombreadoGeneral general;
            general.Calcular(*g, DireccionHaciaSol(azimut, elevacion), referencia);
            ASSERT_EQ(filas.size(), referencia.size());
            for (std::size_t k = 0; k < filas.size(); ++k) {
                ASSERT_NEAR(filas[k].fraccion, referencia[k].fraccion, 1e-7) << "panel " << k;
                ASSERT_EQ(filas[k].estado, referencia[k].estado) << "panel " << k;
            }
        }
    }
}

// A prism over a polygon of the plane z = z0 (counter-clockwise from above), its top moved by
// `arriba`, each face turned outward; with its base or its top, or without.
std::vector<TrianguloSombreado> Prisma(const std::vector<Vector3>& base, const Vector3& arriba,
                                       bool conBase, bool conTecho) {
    std::vector<TrianguloSombreado> t;
    const auto triangulo = [&](const Vector3& a, const Vector3& b, const Vector3& c) {
        const Vector3 n = ProductoVectorial(Resta(b, a), Resta(c, a));
        t.push_back({{a, b, c}, Escalar(n, 1.0 / Modulo(n))});
    };
    const std::size_t n = base.size();
    std::vector<Vector3> techo;
    for (const Vector3& q : base) {
        techo.push_back(Suma(q, arriba));
    }
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t j = (k + 1) % n;
        triangulo(base[k], base[j], techo[j]);
        triangulo(base[k], techo[j], techo[k]);
    }
    for (std::size_t k = 1; k + 1 < n; ++k) {
        if (conTecho) {
            triangulo(techo[0], techo[k], techo[k + 1]);
        }
        if (conBase) {
            triangulo(base[0], base[k + 1], base[k]);
        }
    }
    return t;
}

// The corners of a w × l rectangle about (x, y) at height z, turned by `giro` radians.
std::vector<Vector3> Rectangulo(double x, double y, double z, double w, double l, double giro) {
    std::vector<Vector3> r;
    for (const auto& [u, v] : {std::pair{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}}) {
        const double a = u * w, b = v * l;
        r.push_back({x + a * std::cos(giro) - b * std::sin(giro),
                     y + a * std::sin(giro) + b * std::cos(giro), z});
    }
    return r;
}

struct CasoCuerpo {
    const char* nombre;
    // The bodies, from the hall's centre and the height of its panels' centres.
    std::function<std::vector<TrianguloSombreado>(const Vector3& centro, double z)> cuerpos;
};

void PrintTo(const CasoCuerpo& c, std::ostream* os) {
    *os << c.nombre;
}

class CuerposConvexos : public testing::TestWithParam<CasoCuerpo> {};

// Bodies put into the geometry by hand among the panels: closed boxes whose bottoms sink
// below the panels' planes or stand above them, leaning prisms, bodies that a convex hull
// would not cast as their faces do (an L-shaped prism, a box without its top, two boxes
// sharing a face), under low suns and high ones: the row-sharing engine casts what the
// reference does.
TEST_P(CuerposConvexos, ElMotorPorFilasDaLoMismoQueElGeneral) {
    const CNave nave = NaveLarga(10.0, 10.0);
    CVertiente v;
    v.orientacion = 0.0;
    v.inclinacion = 25.0;
    v.altoPanel = 1.0;
    v.separacionFilas = 2.0;
    const CEscenario e = NaveConObstaculos(nave, v, {});
    CGeometriaSombreado g = e.GeometriaSombreado();
    ASSERT_GT(g.NumPaneles(), 0);
    double z = 0.0;
    Vector3 centro{0.0, 0.0, 0.0};
    for (const PanelSombreado& p : g.paneles) {
        for (int c = 0; c < 3; ++c) {
            centro[c] += p.esquinas[0][c] / g.NumPaneles();
        }
        z += 0.5 * (p.esquinas[0][2] + p.esquinas[2][2]) / g.NumPaneles();
    }
    g.obstaculos = GetParam().cuerpos(centro, z);
    CSombreado rapido;
    CSombreadoGeneral general;
    std::vector<SombraPanel> a, b;
    int parciales = 0;
    for (const double elevacion : {1.0, 3.0, 7.0, 15.0, 30.0, 60.0, 85.0}) {
        for (double azimut = -175.0; azimut < 180.0; azimut += 25.0) {
            const Vector3 s = DireccionHaciaSol(azimut, elevacion);
            rapido.Calcular(g, s, a);
            general.Calcular(g, s, b);
            ASSERT_EQ(a.size(), b.size());
            for (std::size_t i = 0; i < a.size(); ++i) {
                ASSERT_EQ(a[i].estado, b[i].estado) << "panel " << i;
                ASSERT_NEAR(a[i].fraccion, b[i].fraccion, 1e-7)
                    << "panel " << i << " sun " << azimut << ", " << elevacion;
                parciales += b[i].fraccion > 0.0 && b[i].fraccion < 1.0 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(parciales, 100);
}

// Boxes along the hall at a few heights about the panels' centres.
std::vector<TrianguloSombreado> CajasCerradas(const Vector3& c, double z, double giro, double bajo,
                                              double alto, bool conBase, bool conTecho) {
    std::vector<TrianguloSombreado> t;
    for (int k = 0; k < 5; ++k) {
        const std::vector<TrianguloSombreado> caja =
            Prisma(Rectangulo(c[0] - 16.0 + 8.0 * k, c[1] + (k % 2 == 0 ? -3.0 : 4.0), z + bajo,
                              1.3, 0.9, giro * k),
                   {0.0, 0.0, alto}, conBase, conTecho);
        t.insert(t.end(), caja.begin(), caja.end());
    }
    return t;
}

INSTANTIATE_TEST_SUITE_P(
    Obstaculos, CuerposConvexos,
    testing::Values(CasoCuerpo{"CajasCerradasHundidas",
                               [](const Vector3& c, double z) {
                                   return CajasCerradas(c, z, 0.0, -1.0, 2.0, true, true);
                               }},
                    CasoCuerpo{"CajasCerradasGiradas",
                               [](const Vector3& c, double z) {
                                   return CajasCerradas(c, z, 0.37, -0.4, 1.6, true, true);
                               }},
                    CasoCuerpo{"CajasSinBaseSobreLosPaneles",
                               [](const Vector3& c, double z) {
                                   return CajasCerradas(c, z, 0.9, 0.8, 1.2, false, true);
                               }},
                    CasoCuerpo{"CajasSinTecho",
                               [](const Vector3& c, double z) {
                                   return CajasCerradas(c, z, 0.5, -0.5, 1.5, true, false);
                               }},
                    CasoCuerpo{"PrismaInclinado",
                               [](const Vector3& c, double z) {
                                   return Prisma(Rectangulo(c[0], c[1], z - 0.6, 1.5, 1.0, 0.2),
                                                 {0.7, -0.4, 1.8}, true, true);
                               }},
                    CasoCuerpo{"PrismaEnL",
                               [](const Vector3& c, double z) {
                                   const double x = c[0], y = c[1], b = z - 0.5;
                                   return Prisma({{x, y, b},
                                                  {x + 3.0, y, b},
                                                  {x + 3.0, y + 1.0, b},
                                                  {x + 1.0, y + 1.0, b},
                                                  {x + 1.0, y + 3.0, b},
                                                  {x, y + 3.0, b}},
                                                 {0.0, 0.0, 1.7}, true, true);
                               }},
                    CasoCuerpo{"DosCajasConUnaCaraComun",
                               [](const Vector3& c, double z) {
                                   std::vector<TrianguloSombreado> t =
                                       Prisma(Rectangulo(c[0], c[1], z - 0.3, 1.0, 1.0, 0.0),
                                              {0.0, 0.0, 1.4}, true, true);
                                   const std::vector<TrianguloSombreado> otra =
                                       Prisma(Rectangulo(c[0] + 1.0, c[1], z - 0.3, 1.0, 1.0, 0.0),
                                              {0.0, 0.0, 1.4}, true, true);
                                   t.insert(t.end(), otra.begin(), otra.end());
                                   return t;
                               }}),
    [](const testing::TestParamInfo<CasoCuerpo>& i) { return std::string(i.param.nombre); });

} // namespace
} // namespace modelo
