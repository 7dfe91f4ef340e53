// Weather files against physical bounds: a horizontal beam turned to the sun's direction never
// exceeds the solar constant, however low the sun; a year holds 29 February once; and the beam
// lost per square metre of a slope without panels is nothing, not 0/0.
#include "modelo/clima/FicheroClima.h"
#include "modelo/clima/MuestrasClima.h"
#include "modelo/sol/Instante.h"
#include "modelo/sol/Sol.h"
#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

using prueba::PrintTo;

using namespace modelo;

std::string Fichero(const char* nombre) {
    std::ifstream f(std::string(TOLVEA_FICHEROS_PRUEBA) + "/" + nombre, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<std::string> Lineas(const std::string& texto) {
    std::vector<std::string> l;
    std::istringstream in(texto);
    for (std::string s; std::getline(in, s);) {
        l.push_back(s);
    }
    return l;
}

std::string Unir(const std::vector<std::string>& lineas) {
    std::string r;
    for (const std::string& l : lineas) {
        r += l + "\n";
    }
    return r;
}

// --- PVGIS on the horizontal plane: Gb(i) / sin(H_sun) ----------------------------------------

struct CasoRasante {
    const char* nombre;
    double gbi;    // W/m² on the horizontal
    double altura; // degrees
    double dni;    // W/m² expected
};

class PvgisRasante : public testing::TestWithParam<CasoRasante> {};

// The first hour (line 10 of the fixture, 01/01 at 00:10 UTC) carries the case.
TEST_P(PvgisRasante, LaDirectaNormalNoPasaDeLaConstanteSolar) {
    const auto& c = GetParam();
    std::vector<std::string> l = Lineas(Fichero("clima_sidney_pvgis.csv"));
    ASSERT_EQ(l[9].substr(0, 13), "20200101:0010");
    char linea[128];
    std::snprintf(linea, sizeof linea, "20200101:0010,%.3f,1.0,0.0,%.3f,20.5,1.2,0.0", c.gbi,
                  c.altura);
    l[9] = linea;
    const auto r = LeerPvgis(Unir(l));
    ASSERT_TRUE(r) << r.Mensaje();
    const RegistroClima& registro = r->registros.front();
    EXPECT_EQ(registro.instante.segundos, InstanteDeFechaUtc({2020, 1, 1, 0, 10, 0}).segundos);
    // Gb(i) is written to three decimals: 0.0005 / sin 2° at most off.
    EXPECT_NEAR(registro.dni, c.dni, 0.02);
    for (const RegistroClima& otro : r->registros) {
        EXPECT_GE(otro.dni, 0.0);
        EXPECT_LE(otro.dni, 1361.0);
    }
}

double Sin(double grados) {
    return std::sin(grados * std::numbers::pi / 180.0);
}

INSTANTIATE_TEST_SUITE_P(
    Limites, PvgisRasante,
    testing::Values(CasoRasante{"SolAlto", 100.0, 30.0, 200.0},
                    CasoRasante{"SolEnElCenit", 1000.0, 90.0, 1000.0},
                    // 5 W/m² at 0.1° would be 2865 W/m² facing the sun: more than the sun has.
                    CasoRasante{"SolRasante", 5.0, 0.1, 1361.0},
                    CasoRasante{"JustoBajoLaConstante", 1360.0 * Sin(2.0), 2.0, 1360.0},
                    CasoRasante{"JustoSobreLaConstante", 1362.0 * Sin(2.0), 2.0, 1361.0},
                    CasoRasante{"SolEnElHorizonte", 3.0, 0.0, 0.0},
                    CasoRasante{"SolBajoElHorizonte", 3.0, -2.0, 0.0}),
    [](const auto& info) { return std::string(info.param.nombre); });

// --- 29 February ---------------------------------------------------------------------------

// An EPW of 2024, each hour of each day in order, with 29 February; `repetirBisiesto` puts the
// day a second time after it.
std::string EpwBisiesto(bool repetirBisiesto) {
    std::vector<std::string> l = Lineas(Fichero("clima_madrid.epw"));
    l.resize(8);
    const auto dia = [&](int mes, int d) {
        for (int h = 1; h <= 24; ++h) {
            char t[128];
            std::snprintf(t, sizeof t, "2024,%d,%d,%d,60,A7A7,10.0,5.0,70,95000,0,0,300,0,%d,%d",
                          mes, d, h, 10 * h + mes, d);
            l.emplace_back(t);
        }
    };
    for (int mes = 1; mes <= 12; ++mes) {
        for (int d = 1; d <= DiasDelMes(2024, mes); ++d) {
            dia(mes, d);
            if (repetirBisiesto && mes == 2 && d == 29) {
                dia(2, 29);
            }
        }
    }
    return Unir(l);
}

TEST(LimitesClima, UnAnioBisiestoTieneSu29DeFebreroUnaVez) {
    const auto bueno = LeerEpw(EpwBisiesto(false));
    ASSERT_TRUE(bueno) << bueno.Mensaje();
    EXPECT_EQ(bueno->registros.size(), 8784u);
    EXPECT_TRUE(bueno->bisiesto);

    const auto dos = LeerEpw(EpwBisiesto(true));
    ASSERT_FALSE(dos);
    // The 8 header lines, January and February's 29 days, then the first hour repeated.
    const int linea = 8 + (31 + 29) * 24 + 1;
    EXPECT_TRUE(dos.Mensaje().starts_with("Línea " + std::to_string(linea) + ":")) << dos.Mensaje();
}

TEST(LimitesClima, Un29DeFebreroDeUnAnioComunNoExiste) {
    std::vector<std::string> l = Lineas(Fichero("clima_madrid.epw"));
    // Line 8 + 59 × 24 + 1 is 1 March 1993, hour 1, after a February of 28 days; a 29 February
    // of 1993 put there is no day.
    const int linea = 8 + 59 * 24 + 1;
    ASSERT_EQ(l[linea - 1].substr(0, 11), "1993,3,1,1,");
    l.insert(l.begin() + linea - 1, "1993,2,29,1,60,A7A7,10.0,5.0,70,95000,0,0,300,0,12,29");
    const auto r = LeerEpw(Unir(l));
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.Mensaje().starts_with("Línea " + std::to_string(linea) + ":")) << r.Mensaje();
    EXPECT_NE(r.Mensaje().find("no existe"), std::string::npos) << r.Mensaje();
}

// --- The beam lost per square metre --------------------------------------------------------

PanelSombreado Panel(double ancho, double alto) {
    PanelSombreado p;
    p.ancho = ancho;
    p.alto = alto;
    p.ejeAncho = {1, 0, 0};
    p.ejeAlto = {0, 1, 0};
    p.normal = {0, 0, 1};
    p.esquinas = {Vector3{0, 0, 0}, Vector3{ancho, 0, 0}, Vector3{ancho, alto, 0},
                  Vector3{0, alto, 0}};
    return p;
}

struct CasoIrradiacion {
    const char* nombre;
    int derecha;   // panels of 2 m² on the right slope
    int izquierda; // and on the left one
};

class IrradiacionPorArea : public testing::TestWithParam<CasoIrradiacion> {};

// Σ f·w of 4000 W·instant per panel at one hour each: 4 kWh per panel, 2 kWh/m².
TEST_P(IrradiacionPorArea, SinPanelesEsCeroYNoNada) {
    const auto& c = GetParam();
    CGeometriaSombreado g;
    for (int i = 0; i < c.derecha + c.izquierda; ++i) {
        g.paneles.push_back(Panel(1.0, 2.0));
    }
    g.numPanelesDerecha = c.derecha;
    PerdidasSombra p;
    p.paneles.assign(g.paneles.size(), BalanceSombra{4000.0, 8000.0});
    const IrradiacionPerdida r = CalcularIrradiacionPerdida(p, g, 1.0);
    const int cuantos[2] = {c.derecha, c.izquierda};
    for (int v = 0; v < 2; ++v) {
        SCOPED_TRACE(v);
        EXPECT_TRUE(std::isfinite(r.vertientes[v].kwhM2));
        EXPECT_DOUBLE_EQ(r.vertientes[v].kwh, 4.0 * cuantos[v]);
        EXPECT_DOUBLE_EQ(r.vertientes[v].kwhM2, cuantos[v] > 0 ? 2.0 : 0.0);
    }
    EXPECT_TRUE(std::isfinite(r.total.kwhM2));
    EXPECT_DOUBLE_EQ(r.total.kwh, 4.0 * (c.derecha + c.izquierda));
    EXPECT_DOUBLE_EQ(r.total.kwhM2, c.derecha + c.izquierda > 0 ? 2.0 : 0.0);
    for (const Irradiacion& i : r.paneles) {
        EXPECT_DOUBLE_EQ(i.kwh, 4.0);
        EXPECT_DOUBLE_EQ(i.kwhM2, 2.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Limites, IrradiacionPorArea,
                         testing::Values(CasoIrradiacion{"Ambas", 3, 2},
                                         CasoIrradiacion{"SoloDerecha", 3, 0},
                                         CasoIrradiacion{"SoloIzquierda", 0, 2},
                                         CasoIrradiacion{"Ninguna", 0, 0}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// A panel without area weighs nothing and gives zeros, and its slope's area is that of the rest.
TEST(LimitesClima, UnPanelSinAreaDaCeros) {
    CGeometriaSombreado g;
    g.paneles = {Panel(1.0, 2.0), Panel(0.0, 2.0), Panel(1.0, 2.0)};
    g.numPanelesDerecha = 2;
    PerdidasSombra p;
    p.paneles.assign(3, BalanceSombra{4000.0, 8000.0});
    const IrradiacionPerdida r = CalcularIrradiacionPerdida(p, g, 0.5);
    EXPECT_DOUBLE_EQ(r.paneles[1].kwh, 0.0);
    EXPECT_DOUBLE_EQ(r.paneles[1].kwhM2, 0.0);
    EXPECT_DOUBLE_EQ(r.vertientes[0].kwh, 2.0);
    EXPECT_DOUBLE_EQ(r.vertientes[0].kwhM2, 1.0);
    EXPECT_DOUBLE_EQ(r.total.kwhM2, 1.0);
}

} // namespace
