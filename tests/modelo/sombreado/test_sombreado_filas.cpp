// The row-sharing shading against the panel-by-panel reference: the existing scenarios and
// random halls, slopes and suns; the lines of panels it finds; the union of convex shadows; and
// the period's sums for any number of threads.
#include "modelo/escenario/Escenario.h"
#include "modelo/ficheros/FicheroEscenario.h"
#include "modelo/sol/PeriodoSimulacion.h"
#include "modelo/sombreado/FilasPaneles.h"
#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/PerdidasSombra.h"
#include "modelo/sombreado/Sombreado.h"
#include "modelo/sombreado/SombreadoGeneral.h"
#include "modelo/sombreado/UnionSombras.h"
#include "modelo/sombreado/UnionesRecordadas.h"
#include "tests/comun/AyudasPrueba.h"
#include "tests/comun/EscenariosPrueba.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace modelo;

constexpr double kTolerancia = 1e-7;

using prueba::EscenarioCon;

struct Sol {
    double azimut, elevacion;
};

// Both engines for every sun: the same state and the fraction within the tolerance, panel by
// panel. Returns how many panels were lit and partly shaded, so that a case can show it tests
// something.
int CompararMotores(const CGeometriaSombreado& g, const std::vector<Vector3>& soles) {
    CSombreado rapido;
    CSombreadoGeneral general;
    std::vector<SombraPanel> a, b;
    int parciales = 0;
    for (const Vector3& s : soles) {
        rapido.Calcular(g, s, a);
        general.Calcular(g, s, b);
        EXPECT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            EXPECT_EQ(a[i].estado, b[i].estado)
                << "panel " << i << " sun " << s[0] << ", " << s[1] << ", " << s[2];
            EXPECT_NEAR(a[i].fraccion, b[i].fraccion, kTolerancia)
                << "panel " << i << " sun " << s[0] << ", " << s[1] << ", " << s[2];
            parciales += b[i].fraccion > 0.0 && b[i].fraccion < 1.0 ? 1 : 0;
        }
    }
    return parciales;
}
int CompararMotores(const CGeometriaSombreado& g, const std::vector<Sol>& soles) {
    std::vector<Vector3> direcciones;
    for (const Sol& sol : soles) {
        direcciones.push_back(DireccionHaciaSol(sol.azimut, sol.elevacion));
    }
    return CompararMotores(g, direcciones);
}

// Over the sky: low suns, suns behind the panels, along the rows, high and overhead.
std::vector<Sol> SolesDelCielo() {
    std::vector<Sol> soles;
    for (const double elevacion : {1.0, 4.0, 11.0, 27.0, 52.0, 89.0}) {
        for (double azimut = -180.0; azimut < 180.0; azimut += 37.0) {
            soles.push_back({azimut, elevacion});
        }
    }
    for (const double azimut : {0.0, 90.0, -90.0, 180.0}) {
        soles.push_back({azimut, 7.0}); // along or across the hall's axes, so along the rows
    }
    return soles;
}

struct CasoEscenario {
    const char* nombre;
    std::function<CEscenario()> crear;
    bool sombrea = true; // some panel is partly shaded under some of the suns
    int cadaSol = 1;     // every how many of the suns, for the large halls
};

using prueba::PrintTo;

class MotoresEscenario : public testing::TestWithParam<CasoEscenario> {};

TEST_P(MotoresEscenario, ElMotorPorFilasDaLoMismoQueElGeneral) {
    const CasoEscenario& caso = GetParam();
    const CEscenario e = caso.crear();
    const CGeometriaSombreado g = e.GeometriaSombreado();
    ASSERT_GT(g.NumPaneles(), 0);
    std::vector<Sol> soles;
    const std::vector<Sol> todos = SolesDelCielo();
    for (std::size_t k = 0; k < todos.size(); k += static_cast<std::size_t>(caso.cadaSol)) {
        soles.push_back(todos[k]);
    }
    const int parciales = CompararMotores(g, soles);
    if (caso.sombrea) {
        EXPECT_GT(parciales, 0) << "no panel was partly shaded";
    }
}

CEscenario TejadoPlanoFilasLargas() {
    CNave nave;
    nave.largo = 100.0;
    nave.ancho = 40.0;
    nave.alto = 6.0;
    nave.inclinacionTejado = 0.0;
    nave.orientacion = 90.0;
    CVertiente v;
    v.orientacion = 0.0;
    v.inclinacion = 30.0;
    v.altoPanel = 1.0;
    v.separacionPaneles = 0.0;
    v.separacionFilas = 2.0;
    return EscenarioCon(nave, v, v);
}

CEscenario DelFichero() {
    CEscenario e(FechaHora{2009, 6, 21, 0, 0, 0}, FechaHora{2009, 6, 21, 12, 0, 0});
    EXPECT_EQ(AbrirEscenario(e, std::string(TOLVEA_FICHEROS_PRUEBA) + "/paneles.esc"),
              ResultadoFichero::Correcto);
    return e;
}

INSTANTIATE_TEST_SUITE_P(
    SombreadoFilas, MotoresEscenario,
    testing::Values(CasoEscenario{"PorDefecto",
                                  [] { return EscenarioCon(CNave{}, CVertiente{}, CVertiente{}); }},
                    CasoEscenario{"TejadoPlanoFilasLargas", TejadoPlanoFilasLargas, true, 3},
                    CasoEscenario{"Tumbados",
                                  [] {
                                      CVertiente v;
                                      v.inclinacion = 0.0;
                                      return EscenarioCon(CNave{}, v, v);
                                  },
                                  false},
                    CasoEscenario{"TumbadosEnTejadoPlano",
                                  [] {
                                      CNave plana;
                                      plana.inclinacionTejado = 0.0;
                                      CVertiente v;
                                      v.inclinacion = 0.0;
                                      return EscenarioCon(plana, v, v);
                                  },
                                  false},
                    CasoEscenario{"IzquierdaHaciaElEste",
                                  [] {
                                      CVertiente este;
                                      este.orientacion = 0.0;
                                      return EscenarioCon(CNave{}, CVertiente{}, este);
                                  }},
                    CasoEscenario{"NaveGirada",
                                  [] {
                                      CNave nave;
                                      nave.orientacion = 35.0;
                                      return EscenarioCon(nave, CVertiente{}, CVertiente{});
                                  }},
                    CasoEscenario{"NaveGrande",
                                  [] {
                                      CNave nave;
                                      nave.largo = 100.0;
                                      nave.ancho = 40.0;
                                      return EscenarioCon(nave, CVertiente{}, CVertiente{});
                                  },
                                  true, 7},
                    CasoEscenario{"TejadoEnMariposa",
                                  [] {
                                      // Hollow: no face of the hall has the rest behind it.
                                      CNave nave;
                                      nave.inclinacionTejado = -12.0;
                                      return EscenarioCon(nave, CVertiente{}, CVertiente{});
                                  }},
                    CasoEscenario{"Fichero", DelFichero}),
    [](const testing::TestParamInfo<CasoEscenario>& i) { return std::string(i.param.nombre); });

// Halls and suns on which the row sharing does most of its own work, smaller than those it was
// slow on: tiled rows slanted across the slope, where lines across the rows and along them
// cast on each other; a low sun along a low roof's rows; a turned hall whose short slanted rows
// all overlap one another's view; steep roofs on tall halls.
struct CasoCostoso {
    const char* nombre;
    CNave nave;
    CVertiente vertiente;
    std::vector<Vector3> soles;
};

CNave NaveDe(double largo, double ancho, double alto, double pendiente, double orientacion) {
    CNave nave;
    nave.largo = largo;
    nave.ancho = ancho;
    nave.alto = alto;
    nave.inclinacionTejado = pendiente;
    nave.orientacion = orientacion;
    return nave;
}

CVertiente VertienteDe(double alto, double ancho, double inclinacion, double orientacion,
                       double separacionFilas) {
    CVertiente v;
    v.altoPanel = alto;
    v.anchoPanel = ancho;
    v.separacionPaneles = 0.0;
    v.inclinacion = inclinacion;
    v.orientacion = orientacion;
    v.separacionFilas = separacionFilas;
    return v;
}

class MotoresCostosos : public testing::TestWithParam<CasoCostoso> {};

TEST_P(MotoresCostosos, ElMotorPorFilasDaLoMismoQueElGeneral) {
    const CasoCostoso& caso = GetParam();
    const CEscenario e = EscenarioCon(caso.nave, caso.vertiente, caso.vertiente);
    const CGeometriaSombreado g = e.GeometriaSombreado();
    ASSERT_GT(g.NumPaneles(), 0);
    EXPECT_GT(CompararMotores(g, caso.soles), 0) << "no panel was partly shaded";
}

INSTANTIATE_TEST_SUITE_P(
    SombreadoFilas, MotoresCostosos,
    testing::Values(
        CasoCostoso{"TejasFilasA37",
                    NaveDe(12.0, 16.0, 45.0, 78.9, 0.0),
                    VertienteDe(0.95, 1.0, 45.0, 37.0, 0.42),
                    {{0.150921, -0.169711, 0.973869},
                     {-0.459723, -0.200392, 0.865157},
                     {0.824585, -0.181855, 0.535713}}},
        CasoCostoso{"TejasFilasA90",
                    NaveDe(6.0, 16.0, 45.0, 78.9, 0.0),
                    VertienteDe(0.95, 1.0, 45.0, 90.0, 0.42),
                    {{0.899384, -0.198837, 0.389324}, {0.150921, -0.169711, 0.973869}}},
        CasoCostoso{"SolRasanteSobreTejadoBajo",
                    NaveDe(8.0, 20.0, 30.0, 6.1, 0.0),
                    VertienteDe(0.6, 0.8, 30.0, 0.0, 0.7),
                    {{0.554735, -0.831420, 0.031794}, {-0.365308, -0.930372, 0.030939}}},
        CasoCostoso{"NaveGiradaFilasCortasInclinadas",
                    NaveDe(16.0, 14.0, 12.0, 8.5, 136.7),
                    VertienteDe(0.5, 0.7, 25.0, 37.0, 0.55),
                    {{0.382040, 0.923282, 0.039957},
                     {0.082317, 0.655772, 0.750457},
                     {0.845782, -0.513935, 0.143261}}},
        CasoCostoso{"NaveAltaTejadoEmpinado",
                    NaveDe(6.0, 20.0, 60.0, 73.2, -130.4),
                    VertienteDe(0.6, 0.9, 40.0, 20.0, 0.8),
                    {{-0.790481, -0.225647, 0.569406}, {0.506749, -0.854176, 0.116567}}},
        CasoCostoso{"LaderaDeSesentaGrados",
                    NaveDe(5.0, 14.0, 40.0, 60.3, 0.0),
                    VertienteDe(0.7, 0.6, 35.0, 90.0, 0.5),
                    {{0.079256, -0.444606, 0.892213}, {0.996855, -0.043756, 0.066074}}},
        CasoCostoso{"FilasAlAleroRotasPorElRedondeo",
                    NaveDe(30.0, 32.8, 38.2, 8.5, 136.7),
                    VertienteDe(0.5722, 1.4078, 50.6, 0.0, 0.1571),
                    {{0.382040, 0.923282, 0.039957}, {0.082317, 0.655772, 0.750457}}},
        CasoCostoso{"FilasAlAleroRotasLadera",
                    NaveDe(40.0, 16.6, 19.6, 56.1, 1.7),
                    VertienteDe(1.0905, 0.8766, 74.4, 0.0, 1.4023),
                    {{0.996855, -0.043756, 0.066074}, {0.666469, -0.389755, 0.635539}}}),
    [](const testing::TestParamInfo<CasoCostoso>& i) { return std::string(i.param.nombre); });

// Random scenarios from a fixed seed, the same on every machine: a 64-bit LCG, not the
// library's distributions, whose results the standard leaves to each implementation.
class Aleatorio {
public:
    explicit Aleatorio(std::uint64_t semilla) : estado_(semilla) {}
    double Entre(double a, double b) {
        estado_ = estado_ * 6364136223846793005ull + 1442695040888963407ull;
        return a + (b - a) * static_cast<double>(estado_ >> 11) * 0x1.0p-53;
    }
    template <class T, std::size_t N> T Uno(const T (&valores)[N]) {
        return valores[static_cast<std::size_t>(Entre(0.0, N - 1e-9))];
    }

private:
    std::uint64_t estado_;
};

struct CasoAleatorio {
    const char* nombre;
    std::uint64_t semilla;
};

class MotoresAleatorios : public testing::TestWithParam<CasoAleatorio> {};

TEST_P(MotoresAleatorios, ElMotorPorFilasDaLoMismoQueElGeneral) {
    Aleatorio az(GetParam().semilla);
    CNave nave;
    nave.largo = az.Entre(6.0, 30.0);
    nave.ancho = az.Entre(5.0, 16.0);
    nave.alto = az.Entre(4.0, 9.0);
    const double pendientes[] = {-12.0, 0.0, 5.0, 12.0, 25.0, 35.0};
    nave.inclinacionTejado = az.Uno(pendientes);
    const double orientacionesNave[] = {0.0, 90.0, 35.0, -60.0, 180.0};
    nave.orientacion = az.Uno(orientacionesNave);
    const double orientacionesFilas[] = {0.0, 90.0, 30.0, 135.0, -20.0, 60.0};
    const double inclinaciones[] = {0.0, 10.0, 30.0, 45.0, 70.0};
    const auto sortear = [&] {
        std::array<CVertiente, 2> v;
        for (CVertiente& x : v) {
            x.orientacion = az.Uno(orientacionesFilas);
            x.inclinacion = az.Uno(inclinaciones);
            x.anchoPanel = az.Entre(0.6, 1.8);
            x.altoPanel = az.Entre(0.4, 1.2);
            x.separacionPaneles = az.Entre(0.0, 1.0) < 0.3 ? 0.0 : az.Entre(0.0, 0.4);
            // Rows from touching their neighbours' shadows to standing well clear of them.
            x.separacionFilas = x.altoPanel * az.Entre(0.9, 3.0);
            if (x.inclinacion == 0.0) { // flat panels must not reach over the next row
                x.separacionFilas = std::max(x.separacionFilas, x.altoPanel);
            }
            x.inicio = az.Entre(0.0, 1.0);
        }
        return prueba::Definicion(v[0], v[1]);
    };
    CEscenario e(FechaHora{2009, 6, 21, 0, 0, 0}, FechaHora{2009, 6, 21, 12, 0, 0});
    ASSERT_EQ(e.AplicarNave(nave), modelo::ResultadoDistribucion::Correcta);
    // On a butterfly roof panels that would rise over the valley into the other slope are
    // refused: such a draw is drawn again, so that every seed compares a roof.
    int intentos = 0;
    while (e.AplicarPaneles(sortear()) != modelo::ResultadoDistribucion::Correcta) {
        ASSERT_LT(++intentos, 100) << "no buildable layout for this hall";
    }
    const CGeometriaSombreado g = e.GeometriaSombreado();
    if (g.NumPaneles() == 0) {
        GTEST_SKIP() << "the slopes hold no panel";
    }
    std::vector<Sol> soles;
    for (int k = 0; k < 14; ++k) {
        const double elevacion = k < 4 ? az.Entre(0.5, 6.0) : az.Entre(6.0, 89.0);
        soles.push_back({az.Entre(-180.0, 180.0), elevacion});
    }
    CompararMotores(g, soles);
}

INSTANTIATE_TEST_SUITE_P(
    SombreadoFilas, MotoresAleatorios,
    testing::Values(CasoAleatorio{"Semilla1", 1}, CasoAleatorio{"Semilla2", 2},
                    CasoAleatorio{"Semilla3", 3}, CasoAleatorio{"Semilla4", 4},
                    CasoAleatorio{"Semilla5", 5}, CasoAleatorio{"Semilla6", 6},
                    CasoAleatorio{"Semilla7", 7}, CasoAleatorio{"Semilla8", 8},
                    CasoAleatorio{"Semilla9", 9}, CasoAleatorio{"Semilla10", 10},
                    CasoAleatorio{"Semilla11", 11}, CasoAleatorio{"Semilla12", 12},
                    CasoAleatorio{"Semilla13", 13}, CasoAleatorio{"Semilla14", 14},
                    CasoAleatorio{"Semilla15", 15}, CasoAleatorio{"Semilla16", 16}),
    [](const testing::TestParamInfo<CasoAleatorio>& i) { return std::string(i.param.nombre); });

TEST(SombreadoFilas, UnaGeometriaHechaAManoSeSombreaIgual) {
    // Without the lines found at construction, and with a panel moved after it, the shading
    // must still find the right ones.
    const CEscenario e = EscenarioCon(CNave{}, CVertiente{}, CVertiente{});
    CGeometriaSombreado g = e.GeometriaSombreado();
    CGeometriaSombreado aMano;
    aMano.paneles = g.paneles;
    aMano.nave = g.nave;
    aMano.numPanelesDerecha = g.numPanelesDerecha;
    aMano.centro = g.centro;
    EXPECT_GT(CompararMotores(aMano, std::vector<Sol>{{-52.9, 5.2}, {41.9, 13.7}}), 0);
}

TEST(FilasPaneles, CubrenCadaPanelUnaVezConSuPaso) {
    CNave nave;
    nave.largo = 60.0;
    const CEscenario e = EscenarioCon(nave, CVertiente{}, CVertiente{});
    const CGeometriaSombreado g = e.GeometriaSombreado();
    std::vector<int> vistos(static_cast<std::size_t>(g.NumPaneles()), 0);
    int largas = 0, repetidas = 0;
    for (const FilaPaneles& f : g.filas) {
        const PanelSombreado& p0 = g.paneles[f.primero];
        for (int k = 0; k < f.numero; ++k) {
            const int i = f.primero + k * f.salto;
            ASSERT_LT(i, g.NumPaneles());
            ++vistos[static_cast<std::size_t>(i)];
            EXPECT_EQ(g.VertienteDe(i), g.VertienteDe(f.primero));
            for (int c = 0; c < 4; ++c) {
                for (int x = 0; x < 3; ++x) {
                    EXPECT_NEAR(g.paneles[i].esquinas[c][x], p0.esquinas[c][x] + k * f.paso[x],
                                f.desviacion + 1e-15);
                }
            }
        }
        EXPECT_LT(f.desviacion, 1e-12);
        largas += f.numero > 1 ? 1 : 0;
        // A line that repeats an earlier one stands where that one stands moved.
        if (f.repite.linea >= 0) {
            const FilaPaneles& otra = g.filas[static_cast<std::size_t>(f.repite.linea)];
            ASSERT_LT(otra.primero, f.primero);
            ASSERT_EQ(otra.numero, f.numero);
            for (int k = 0; k < f.numero; ++k) {
                const PanelSombreado& p = g.paneles[f.primero + k * f.salto];
                const PanelSombreado& q = g.paneles[otra.primero + k * otra.salto];
                for (int c = 0; c < 4; ++c) {
                    for (int x = 0; x < 3; ++x) {
                        EXPECT_NEAR(p.esquinas[c][x], q.esquinas[c][x] + f.repite.traslado[x],
                                    f.repite.desviacion + 1e-15);
                    }
                }
            }
            ++repetidas;
        }
    }
    // Each slope's four lines repeat one another across the slope.
    EXPECT_EQ(repetidas, static_cast<int>(g.filas.size()) - 2);
    for (const int v : vistos) {
        EXPECT_EQ(v, 1);
    }
    // The default rows are 4 panels up the slope and many along it: the lines run along the
    // hall, across the rows.
    ASSERT_GT(largas, 0);
    EXPECT_GT(g.filas.front().numero, 4);
    EXPECT_GT(g.filas.front().salto, 1);
}

// Each line of the default roof stands on its slope's roof, which has the whole hall behind it:
// those faces are the ones it stands in front of, and only while the sun stands in front of
// them too does the line see past the hall. A roof hollowed into a V has no such face.
TEST(FilasPaneles, LasCarasDelanteSonLasDelTejadoQueLasSostiene) {
    const CEscenario tejado = EscenarioCon(CNave{}, CVertiente{}, CVertiente{});
    const CGeometriaSombreado g = tejado.GeometriaSombreado();
    ASSERT_FALSE(g.filas.empty());
    for (const FilaPaneles& f : g.filas) {
        ASSERT_EQ(f.carasDelante.size(), 2u) << "line from panel " << f.primero;
        for (const CaraDelante& c : f.carasDelante) {
            const Vector3& n = g.nave[c.cara].normal;
            EXPECT_GT(n[2], 0.9) << "a roof face";
            // The slope the line stands on: its normal leans the same way as the panels'.
            EXPECT_GT(n[1] * g.paneles[f.primero].normal[1], 0.0);
            EXPECT_GT(c.umbral, 0.0);
            EXPECT_LT(c.umbral, 1e-3);
        }
    }
    CNave hueca;
    hueca.inclinacionTejado = -12.0;
    const CEscenario mariposa = EscenarioCon(hueca, CVertiente{}, CVertiente{});
    for (const FilaPaneles& f : mariposa.GeometriaSombreado().filas) {
        EXPECT_TRUE(f.carasDelante.empty()) << "line from panel " << f.primero;
    }
}

// Suns grazing the plane of the roof a line stands on, a hair behind it, in it and a hair in
// front, about the threshold past which the line sees past the hall.
TEST(SombreadoFilas, UnSolRasanteAlTejadoSombreaIgual) {
    const CEscenario e = EscenarioCon(CNave{}, CVertiente{}, CVertiente{});
    const CGeometriaSombreado g = e.GeometriaSombreado();
    const FilaPaneles& f = g.filas.front();
    ASSERT_FALSE(f.carasDelante.empty());
    const Vector3 n = g.nave[f.carasDelante.front().cara].normal;
    const double umbral = f.carasDelante.front().umbral;
    const auto unitario = [](const Vector3& v) { return Escalar(v, 1.0 / Modulo(v)); };
    // Up the roof and along the hall, in the roof's plane.
    const Vector3 subida = ProductoVectorial(n, Vector3{1.0, 0.0, 0.0});
    std::vector<Vector3> soles;
    for (const double lado : {1.0, -1.0}) {
        const Vector3 plano = unitario(
            SumaEscalada(Escalar(subida, subida[2] > 0.0 ? 1.0 : -1.0), {0.6, 0.0, 0.0}, lado));
        for (const double fuera : {-1e-3, -1e-6, 0.0, 0.5 * umbral, umbral, 2.0 * umbral, 1e-3}) {
            soles.push_back(unitario(SumaEscalada(plano, n, fuera)));
        }
    }
    CompararMotores(g, soles);
}

// Shadows as counter-clockwise polygons inside a unit panel.
PoligonoSombra Rectangulo(double x0, double y0, double x1, double y1) {
    PoligonoSombra p;
    p.esquinas.v[0] = {x0, y0};
    p.esquinas.v[1] = {x1, y0};
    p.esquinas.v[2] = {x1, y1};
    p.esquinas.v[3] = {x0, y1};
    p.esquinas.n = 4;
    p.area = (x1 - x0) * (y1 - y0);
    p.caja = {x0, y0, x1, y1};
    return p;
}

PoligonoSombra Triangulo(Punto2 a, Punto2 b, Punto2 c) {
    PoligonoSombra p;
    p.esquinas.v[0] = a;
    p.esquinas.v[1] = b;
    p.esquinas.v[2] = c;
    p.esquinas.n = 3;
    p.area = 0.5 * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    p.caja = {std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
              std::max({a.y, b.y, c.y})};
    return p;
}

struct CasoUnion {
    const char* nombre;
    std::vector<PoligonoSombra> sombras;
    double area; // of their union, by hand
};

class UnionSombras : public testing::TestWithParam<CasoUnion> {};

TEST_P(UnionSombras, AmbosMetodosDanElAreaDeLaUnion) {
    const CasoUnion& caso = GetParam();
    PanelSombreado panel;
    panel.ancho = panel.alto = 1.0;
    std::vector<const PoligonoSombra*> punteros;
    for (const PoligonoSombra& p : caso.sombras) {
        punteros.push_back(&p);
    }
    CUnionSombras u;
    EXPECT_NEAR(u.AreaSombreada(punteros, panel, CUnionSombras::Metodo::Exacta), caso.area, 1e-14);
    EXPECT_NEAR(u.AreaSombreada(punteros, panel, CUnionSombras::Metodo::Clipper), caso.area, 1e-8);
}

// Ten strips of 0.1 × 0.5, each overlapping the next by half: deeper than inclusion–exclusion
// goes, so the exact method hands it to the sweep.
std::vector<PoligonoSombra> Escalera() {
    std::vector<PoligonoSombra> s;
    for (int k = 0; k < 10; ++k) {
        s.push_back(Rectangulo(0.05 * k, 0.2, 0.05 * k + 0.3, 0.7));
    }
    return s;
}

// Two grids of small triangles, as a fine mesh casts them, overlapping over a rectangle: the
// second grid's diagonals cross the first's, hundreds of shadows go to the sweep at once.
std::vector<PoligonoSombra> MallaDeTriangulos() {
    std::vector<PoligonoSombra> s;
    const auto rejilla = [&](double x0, double y0, double x1, double y1, int nx, int ny) {
        for (int i = 0; i < nx; ++i) {
            for (int j = 0; j < ny; ++j) {
                const double a = x0 + (x1 - x0) * i / nx, b = x0 + (x1 - x0) * (i + 1) / nx;
                const double c = y0 + (y1 - y0) * j / ny, d = y0 + (y1 - y0) * (j + 1) / ny;
                s.push_back(Triangulo({a, c}, {b, c}, {b, d}));
                s.push_back(Triangulo({a, c}, {b, d}, {a, d}));
            }
        }
    };
    rejilla(0.1, 0.2, 0.7, 0.7, 12, 10);
    rejilla(0.4, 0.1, 0.9, 0.5, 10, 8);
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    SombreadoFilas, UnionSombras,
    testing::Values(
        CasoUnion{"Ninguna", {}, 0.0},
        CasoUnion{"Separadas", {Rectangulo(0, 0, 0.2, 0.2), Rectangulo(0.5, 0.5, 0.7, 0.6)}, 0.06},
        CasoUnion{
            "Solapadas", {Rectangulo(0, 0, 0.5, 0.5), Rectangulo(0.25, 0.25, 0.75, 0.75)}, 0.4375},
        CasoUnion{"UnaDentroDeOtra",
                  {Rectangulo(0.1, 0.1, 0.9, 0.9), Rectangulo(0.3, 0.3, 0.4, 0.4)},
                  0.64},
        CasoUnion{"TresEnCadena",
                  {Rectangulo(0, 0, 0.4, 0.5), Rectangulo(0.3, 0, 0.7, 0.5),
                   Rectangulo(0.6, 0, 1.0, 0.5)},
                  0.5},
        CasoUnion{"TresEnUnPunto",
                  {Rectangulo(0, 0, 0.6, 0.6), Rectangulo(0.4, 0, 1.0, 0.6),
                   Rectangulo(0.2, 0.4, 0.8, 1.0)},
                  3 * 0.36 - 0.12 - 0.08 - 0.08 + 0.04},
        CasoUnion{"TriangulosQueCubrenElPanel",
                  {Triangulo({0, 0}, {1, 0}, {1, 1}), Triangulo({0, 0}, {1, 1}, {0, 1})},
                  1.0},
        CasoUnion{"CuatroQueCubrenElPanel",
                  {Rectangulo(0, 0, 0.6, 0.6), Rectangulo(0.4, 0, 1, 0.6),
                   Rectangulo(0, 0.4, 0.6, 1), Rectangulo(0.4, 0.4, 1, 1)},
                  1.0},
        CasoUnion{"CuatroConUnHueco",
                  {Rectangulo(0, 0, 0.65, 0.4), Rectangulo(0.6, 0, 1, 0.65),
                   Rectangulo(0.35, 0.6, 1, 1), Rectangulo(0, 0.35, 0.4, 1)},
                  1.0 - 0.2 * 0.2},
        CasoUnion{"Escalera", Escalera(), 0.3 * 0.5 + 9 * 0.05 * 0.5},
        CasoUnion{"MallaDeTriangulos", MallaDeTriangulos(), 0.6 * 0.5 + 0.5 * 0.4 - 0.3 * 0.3}),
    [](const testing::TestParamInfo<CasoUnion>& i) { return std::string(i.param.nombre); });

// A remembered union is found again only from shadows so near those it came from that its area
// cannot have moved by a billionth of the panel's.
struct CasoRecordada {
    const char* nombre;
    double movimiento;      // added to every corner's x
    double anchoPanel;      // of the panel asked about; the union was found on a unit one
    bool quitarUna = false; // the last shadow left out
    bool cambiarOrden = false;
    bool encontrada = true;
};

class UnionesRecordadas : public testing::TestWithParam<CasoRecordada> {};

TEST_P(UnionesRecordadas, SeEncuentraSoloDondeElAreaNoPuedeHaberCambiado) {
    const CasoRecordada& caso = GetParam();
    PanelSombreado unidad;
    unidad.ancho = unidad.alto = 1.0;
    const std::vector<PoligonoSombra> sombras = {Rectangulo(0, 0, 0.5, 0.5),
                                                 Rectangulo(0.25, 0.25, 0.75, 0.75),
                                                 Triangulo({0.5, 0}, {1, 0}, {1, 0.6})};
    std::vector<const PoligonoSombra*> punteros;
    for (const PoligonoSombra& p : sombras) {
        punteros.push_back(&p);
    }
    CUnionesRecordadas recordadas;
    EXPECT_FALSE(recordadas.Buscar(punteros, unidad));
    recordadas.Recordar(punteros, unidad, 0.6);

    std::vector<PoligonoSombra> otras = sombras;
    for (PoligonoSombra& p : otras) {
        for (int i = 0; i < p.esquinas.n; ++i) {
            p.esquinas.v[i].x += caso.movimiento;
        }
    }
    std::vector<const PoligonoSombra*> preguntadas;
    for (const PoligonoSombra& p : otras) {
        preguntadas.push_back(&p);
    }
    if (caso.quitarUna) {
        preguntadas.pop_back();
    }
    if (caso.cambiarOrden) {
        std::swap(preguntadas[0], preguntadas[2]);
    }
    PanelSombreado panel;
    panel.ancho = caso.anchoPanel;
    panel.alto = 1.0;
    const std::optional<double> area = recordadas.Buscar(preguntadas, panel);
    ASSERT_EQ(area.has_value(), caso.encontrada);
    if (area) {
        EXPECT_EQ(*area, 0.6);
    }
    recordadas.Olvidar();
    EXPECT_FALSE(recordadas.Buscar(punteros, unidad)) << "forgotten";
}

INSTANTIATE_TEST_SUITE_P(
    SombreadoFilas, UnionesRecordadas,
    testing::Values(CasoRecordada{"Iguales", 0.0, 1.0},
                    CasoRecordada{"MovidasPorRedondeo", 3e-15, 1.0},
                    CasoRecordada{"MovidasUnNanometro", 1e-9, 1.0, false, false, false},
                    CasoRecordada{"OtroPanel", 0.0, 1.2, false, false, false},
                    CasoRecordada{"PanelIgualSalvoRedondeo", 0.0, 1.0 + 1e-15},
                    CasoRecordada{"UnaMenos", 0.0, 1.0, true, false, false},
                    CasoRecordada{"EnOtroOrden", 0.0, 1.0, false, true, false}),
    [](const testing::TestParamInfo<CasoRecordada>& i) { return std::string(i.param.nombre); });

struct CasoUnionAleatoria {
    const char* nombre;
    std::uint64_t semilla;
    int sombras;
};

class UnionAleatoria : public testing::TestWithParam<CasoUnionAleatoria> {};

// Slanted triangles and quads piled on one panel, many overlapping at once, some sharing the
// panel's border: the exact union against Clipper's on integer coordinates.
TEST_P(UnionAleatoria, LaUnionExactaCoincideConClipper) {
    const CasoUnionAleatoria& caso = GetParam();
    Aleatorio az(caso.semilla);
    PanelSombreado panel;
    panel.ancho = 1.7;
    panel.alto = 1.1;
    std::vector<PoligonoSombra> sombras;
    for (int k = 0; k < caso.sombras; ++k) {
        const double cx = az.Entre(0.0, panel.ancho), cy = az.Entre(0.0, panel.alto);
        const double r = az.Entre(0.2, 0.9), giro = az.Entre(0.0, 6.2831853);
        const int lados = az.Entre(0.0, 1.0) < 0.5 ? 3 : 4;
        PoligonoSombra p;
        for (int i = 0; i < lados; ++i) {
            const double a = giro + 6.2831853 * i / lados;
            // Clamped to the panel, as a clipped shadow is: still convex and counter-clockwise.
            p.esquinas.v[p.esquinas.n++] = {std::clamp(cx + r * std::cos(a), 0.0, panel.ancho),
                                            std::clamp(cy + r * std::sin(a), 0.0, panel.alto)};
        }
        double doble = 0.0;
        Caja2D c{1e300, 1e300, -1e300, -1e300};
        for (int i = 0, j = p.esquinas.n - 1; i < p.esquinas.n; j = i++) {
            const Punto2 a = p.esquinas.v[j], b = p.esquinas.v[i];
            doble += a.x * b.y - b.x * a.y;
            c = {std::min(c.xMin, b.x), std::min(c.yMin, b.y), std::max(c.xMax, b.x),
                 std::max(c.yMax, b.y)};
        }
        p.area = 0.5 * doble;
        p.caja = c;
        if (p.area > 1e-3) {
            sombras.push_back(p);
        }
    }
    std::vector<const PoligonoSombra*> punteros;
    for (const PoligonoSombra& p : sombras) {
        punteros.push_back(&p);
    }
    CUnionSombras u;
    const double exacta = u.AreaSombreada(punteros, panel, CUnionSombras::Metodo::Exacta);
    const double clipper = u.AreaSombreada(punteros, panel, CUnionSombras::Metodo::Clipper);
    EXPECT_NEAR(exacta, clipper, 1e-8 * panel.Area()) << sombras.size() << " shadows";
}

INSTANTIATE_TEST_SUITE_P(SombreadoFilas, UnionAleatoria,
                         testing::Values(CasoUnionAleatoria{"TresSombras", 21, 3},
                                         CasoUnionAleatoria{"CincoSombras", 22, 5},
                                         CasoUnionAleatoria{"SieteSombras", 23, 7},
                                         CasoUnionAleatoria{"DiezSombras", 24, 10},
                                         CasoUnionAleatoria{"QuinceSombras", 25, 15},
                                         CasoUnionAleatoria{"VeinticincoSombras", 26, 25},
                                         CasoUnionAleatoria{"CuarentaSombras", 27, 40},
                                         CasoUnionAleatoria{"DoscientasSombras", 28, 200}),
                         [](const testing::TestParamInfo<CasoUnionAleatoria>& i) {
                             return std::string(i.param.nombre);
                         });

TEST(SombreadoFilas, LasPerdidasNoDependenDelNumeroDeHilos) {
    CNave nave;
    nave.largo = 40.0;
    nave.ancho = 16.0;
    const CEscenario e = EscenarioCon(nave, CVertiente{}, CVertiente{});
    const CGeometriaSombreado g = e.GeometriaSombreado();
    const std::vector<MuestraSolar> m =
        MuestrasPeriodo({TipoPeriodo::AnioDia15, 2009, 1, 1, 30}, 40.4);
    std::vector<PerdidasSombra> r;
    for (const unsigned hilos : {1u, 2u, 7u}) {
        OpcionesPerdidas o;
        o.hilos = hilos;
        r.push_back(CalcularPerdidasSombra(g, m, o));
    }
    ASSERT_GT(*r[0].total.Perdida(), 0.0);
    for (std::size_t k = 1; k < r.size(); ++k) {
        ASSERT_EQ(r[k].paneles.size(), r[0].paneles.size());
        for (std::size_t i = 0; i < r[0].paneles.size(); ++i) {
            EXPECT_EQ(r[k].paneles[i].sombreada, r[0].paneles[i].sombreada) << i;
            EXPECT_EQ(r[k].paneles[i].disponible, r[0].paneles[i].disponible) << i;
        }
        EXPECT_EQ(r[k].total.sombreada, r[0].total.sombreada);
        EXPECT_EQ(r[k].total.disponible, r[0].total.disponible);
        for (int mes = 0; mes < kMesesTabla; ++mes) {
            for (int h = 0; h < kHorasTabla; ++h) {
                EXPECT_EQ(r[k].tabla[mes][h].sombreada, r[0].tabla[mes][h].sombreada);
                EXPECT_EQ(r[k].tabla[mes][h].disponible, r[0].tabla[mes][h].disponible);
            }
        }
    }
}

} // namespace

// A steep, very high hall whose slopes carry panels tilted 45° in rows nearer than the panels
// are deep, each reaching over the next row like a roof tile, the hall cut short: dozens of
// overlapping shadows a panel, the rows along the eave, across it or slanted.
CEscenario Tejas(double orientacionFilas) {
    CNave nave;
    nave.alto = 169.0;
    nave.ancho = 59.7;
    nave.largo = 2.5;
    nave.inclinacionTejado = 78.9;
    CVertiente v;
    v.altoPanel = 0.95;
    v.anchoPanel = 1.0;
    v.separacionPaneles = 0.0;
    v.inclinacion = 45.0;
    v.orientacion = orientacionFilas;
    v.separacionFilas = 0.42;
    v.inicio = 0.0;
    return EscenarioCon(nave, v, v);
}

struct CasoTejas {
    const char* nombre;
    double orientacionFilas;
};

class MotoresTejas : public testing::TestWithParam<CasoTejas> {};

// Under the suns that were slowest on the full-length hall, where the rows' shared shadows are
// many and their bound is near its limit, and a spread of the sky.
TEST_P(MotoresTejas, ElMotorPorFilasDaLoMismoQueElGeneral) {
    const CEscenario e = Tejas(GetParam().orientacionFilas);
    const CGeometriaSombreado g = e.GeometriaSombreado();
    ASSERT_GT(g.NumPaneles(), 0);
    std::vector<Vector3> soles = {
        {0.150921, -0.169711, 0.973869}, {0.767432, -0.095197, 0.634023},
        {0.824585, -0.181855, 0.535713}, {-0.459723, -0.200392, 0.865157},
        {0.899384, -0.198837, 0.389324}, {-0.430723, -0.026726, 0.902088}};
    for (Vector3& s : soles) {
        s = Escalar(s, 1.0 / Modulo(s));
    }
    const std::vector<Sol> cielo = SolesDelCielo();
    for (std::size_t k = 0; k < cielo.size(); k += 5) {
        soles.push_back(DireccionHaciaSol(cielo[k].azimut, cielo[k].elevacion));
    }
    const int parciales = CompararMotores(g, soles);
    EXPECT_GT(parciales, 0) << "no panel was partly shaded";
}

INSTANTIATE_TEST_SUITE_P(SombreadoFilas, MotoresTejas,
                         testing::Values(CasoTejas{"FilasAlAlero", 0.0},
                                         CasoTejas{"FilasCruzadas", 90.0},
                                         CasoTejas{"FilasOblicuas", 37.0}),
                         [](const testing::TestParamInfo<CasoTejas>& i) {
                             return std::string(i.param.nombre);
                         });

// Many shadows on one unit panel, as a roof of tiles casts them: their union by hand.
std::vector<PoligonoSombra> Tiras(int n, double paso, double ancho, double y0, double y1) {
    std::vector<PoligonoSombra> s;
    for (int k = 0; k < n; ++k) {
        s.push_back(Rectangulo(paso * k, y0, paso * k + ancho, y1));
    }
    return s;
}

// Sixty strips that cover the panel, each over the next, and a few inside them.
std::vector<PoligonoSombra> CubrenElPanel() {
    std::vector<PoligonoSombra> s = Tiras(60, 0.9 / 59.0, 0.1, 0.0, 1.0);
    s.push_back(Rectangulo(0.2, 0.2, 0.3, 0.3));
    s.push_back(Triangulo({0.5, 0.1}, {0.9, 0.1}, {0.7, 0.8}));
    return s;
}

// One large shadow and fifty inside it: only the large one counts.
std::vector<PoligonoSombra> DentroDeUna() {
    std::vector<PoligonoSombra> s = {Rectangulo(0.1, 0.1, 0.9, 0.8)};
    for (int k = 0; k < 50; ++k) {
        const double x = 0.1 + 0.014 * k, y = 0.1 + 0.01 * (k % 7);
        s.push_back(Rectangulo(x, y, x + 0.1, y + 0.3));
    }
    return s;
}

// Boxes that only touch overlap nothing; a long box overlaps one far along it, past one that
// overlaps nothing.
std::vector<PoligonoSombra> SueltasYJuntas() {
    return {Rectangulo(0, 0, 0.2, 0.2),     Rectangulo(0.2, 0, 0.4, 0.2),
            Rectangulo(0.4, 0, 0.6, 0.2),   Rectangulo(0, 0.3, 1, 0.4),
            Rectangulo(0.3, 0.5, 0.4, 0.6), Rectangulo(0.8, 0.35, 0.9, 0.7),
            Rectangulo(0.95, 0.8, 1.0, 1.0)};
}

INSTANTIATE_TEST_SUITE_P(
    Tejas, UnionSombras,
    testing::Values(CasoUnion{"CienTirasSolapadas", Tiras(100, 0.009, 0.1, 0.2, 0.7),
                              (0.891 + 0.1) * 0.5},
                    CasoUnion{"MuchasQueCubrenElPanel", CubrenElPanel(), 1.0},
                    CasoUnion{"CincuentaDentroDeUna", DentroDeUna(), 0.8 * 0.7},
                    CasoUnion{"SueltasYJuntas", SueltasYJuntas(),
                              3 * 0.04 + 0.1 + 0.035 - 0.005 + 0.01 + 0.01}),
    [](const testing::TestParamInfo<CasoUnion>& i) { return std::string(i.param.nombre); });

// Shadows moved along a row have equal areas: among fifty unions of such shadows the one whose
// shadows these are is found, and none for shadows between two of them.
TEST(UnionesRecordadas, EntreSombrasDeIgualAreaHallaLaSuya) {
    PanelSombreado unidad;
    unidad.ancho = unidad.alto = 1.0;
    const std::vector<PoligonoSombra> tiras = Tiras(50, 0.01, 0.5, 0.0, 0.5);
    CUnionesRecordadas recordadas;
    for (std::size_t k = 0; k < tiras.size(); ++k) {
        recordadas.Recordar({&tiras[k], &tiras[(k + 1) % tiras.size()]}, unidad,
                            static_cast<double>(k));
    }
    for (const std::size_t k : {0u, 17u, 49u}) {
        const std::optional<double> area =
            recordadas.Buscar({&tiras[k], &tiras[(k + 1) % tiras.size()]}, unidad);
        ASSERT_TRUE(area) << k;
        EXPECT_EQ(*area, static_cast<double>(k));
    }
    const PoligonoSombra entre = Rectangulo(0.175, 0.0, 0.675, 0.5);
    EXPECT_FALSE(recordadas.Buscar({&entre, &tiras[18]}, unidad));
    EXPECT_FALSE(recordadas.Buscar({&tiras[18], &tiras[17]}, unidad)) << "in another order";
}
