// The three irradiances, the air's temperature and the wind of every record: read where the
// format has them, the one missing worked out from the other two and counted, and the rows
// whose missing values cannot be worked out refused naming the line.
#include "modelo/clima/FicheroClima.h"
#include "modelo/geometria/Angulos.h"
#include "modelo/sol/SolSpa.h"
#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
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

// The fixture with line `linea` (from 1) put in place of its own.
std::string ConLinea(const char* nombre, std::size_t linea, const std::string& texto) {
    std::istringstream in(Fichero(nombre));
    std::string r;
    std::size_t n = 0;
    for (std::string l; std::getline(in, l);) {
        r += (++n == linea ? texto : l) + "\n";
    }
    return r;
}

// sin h of the sun over the file's own place at a record, as an observer there would see it.
double SenoAltura(const DatosClima& d, std::size_t registro) {
    CondicionesSpa c;
    c.latitud = d.latitud;
    c.longitud = d.longitud;
    c.elevacion = d.elevacion.value_or(0.0);
    const std::optional<ResultadoSpa> spa = CalcularSpa(d.registros[registro].instante, c);
    EXPECT_TRUE(spa);
    return std::sin(GradosARadianes(spa->sol.elevacion));
}

// Line 20 of the EPW fixture is 1 January hour 12 (record 11), the sun well up over Madrid.
constexpr const char* kEpw = "clima_madrid.epw";
constexpr std::size_t kLineaEpw = 20;
constexpr std::size_t kRegistroEpw = 11;
const std::string kInicioFilaEpw = "1991,1,1,12,60,A7A7,10.0,5.0,70,95000,0,0,300,";

struct CasoDeducida {
    const char* nombre;
    const char* tresValores; // GHI, DNI, DHI as the row writes them
    ComponenteDeducida deducida;
    double ghi, dni, dhi; // those given; the deduced one is ignored
};

class ComponenteQueFalta : public testing::TestWithParam<CasoDeducida> {};

TEST_P(ComponenteQueFalta, SeDeduceDeLasOtrasDosYSeCuenta) {
    const CasoDeducida& c = GetParam();
    const auto r = LeerClima(ConLinea(kEpw, kLineaEpw, kInicioFilaEpw + c.tresValores));
    ASSERT_TRUE(r) << r.Mensaje();
    const RegistroClima& g = r->registros[kRegistroEpw];
    const double seno = SenoAltura(*r, kRegistroEpw);
    ASSERT_GT(seno, 0.3);
    EXPECT_EQ(g.deducida, c.deducida);
    EXPECT_EQ(r->registrosDeducidos, 1u);
    switch (c.deducida) {
    case ComponenteDeducida::Directa:
        EXPECT_NEAR(g.dni, (c.ghi - c.dhi) / seno, 1e-9);
        EXPECT_EQ(g.ghi, c.ghi);
        EXPECT_EQ(g.dhi, c.dhi);
        break;
    case ComponenteDeducida::Difusa:
        EXPECT_NEAR(g.dhi, c.ghi - c.dni * seno, 1e-9);
        EXPECT_EQ(g.ghi, c.ghi);
        EXPECT_EQ(g.dni, c.dni);
        break;
    default:
        EXPECT_NEAR(g.ghi, c.dni * seno + c.dhi, 1e-9);
        EXPECT_EQ(g.dni, c.dni);
        EXPECT_EQ(g.dhi, c.dhi);
        break;
    }
    // Every record holds GHI = DNI · sin h + DHI once one of them is worked out.
    EXPECT_NEAR(g.ghi, g.dni * seno + g.dhi, 1e-9);
    EXPECT_NE(AvisoComponentesDeducidas(*r).find("1 hora sin"), std::string::npos)
        << AvisoComponentesDeducidas(*r);
}

INSTANTIATE_TEST_SUITE_P(
    Clima, ComponenteQueFalta,
    testing::Values(
        CasoDeducida{"DirectaQueFalta", "400,9999,100", ComponenteDeducida::Directa, 400, 0, 100},
        CasoDeducida{"DifusaQueFalta", "400,300,9999", ComponenteDeducida::Difusa, 400, 300, 0},
        CasoDeducida{"GlobalQueFalta", "9999,300,100", ComponenteDeducida::Global, 0, 300, 100},
        CasoDeducida{"GlobalIlegible", "x,300,100", ComponenteDeducida::Global, 0, 300, 100},
        CasoDeducida{"GlobalFueraDeRango", "-20,300,100", ComponenteDeducida::Global, 0, 300, 100}),
    [](const auto& info) { return std::string(info.param.nombre); });

struct CasoSinDeducir {
    const char* nombre;
    const char* tresValores;
    const char* fragmento;
};

class ComponentesQueNoSeDeducen : public testing::TestWithParam<CasoSinDeducir> {};

TEST_P(ComponentesQueNoSeDeducen, RechazadoNombrandoLaLinea) {
    const CasoSinDeducir& c = GetParam();
    const auto r = LeerClima(ConLinea(kEpw, kLineaEpw, kInicioFilaEpw + c.tresValores));
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.Mensaje().starts_with("Línea 20:")) << r.Mensaje();
    EXPECT_NE(r.Mensaje().find(c.fragmento), std::string::npos) << r.Mensaje();
}

INSTANTIATE_TEST_SUITE_P(
    Clima, ComponentesQueNoSeDeducen,
    testing::Values(
        CasoSinDeducir{"DirectaYGlobal", "9999,9999,100", "directa normal falta (9999)"},
        CasoSinDeducir{"DifusaYGlobal", "9999,300,9999", "difusa falta (9999)"},
        CasoSinDeducir{"DirectaYDifusa", "400,9999,9999", "falta (9999)"},
        CasoSinDeducir{"GlobalMenorQueLaDifusa", "50,9999,100", "no se puede deducir"},
        CasoSinDeducir{"GlobalMenorQueLaDirecta", "50,300,9999", "no se puede deducir"}),
    [](const auto& info) { return std::string(info.param.nombre); });

struct CasoAire {
    const char* nombre;
    std::string texto;
    std::size_t registro;
    double ghi;
    std::optional<double> temperatura;
    std::optional<double> viento;
};

void PrintTo(const CasoAire& c, std::ostream* os) {
    *os << c.nombre;
}

class LoQueDaCadaFormato : public testing::TestWithParam<CasoAire> {};

TEST_P(LoQueDaCadaFormato, GlobalTemperaturaYViento) {
    const CasoAire& c = GetParam();
    const auto r = LeerClima(c.texto);
    ASSERT_TRUE(r) << r.Mensaje();
    const RegistroClima& g = r->registros[c.registro];
    EXPECT_DOUBLE_EQ(g.ghi, c.ghi);
    EXPECT_EQ(g.temperatura, c.temperatura);
    EXPECT_EQ(g.viento, c.viento);
    EXPECT_EQ(g.deducida, ComponenteDeducida::Ninguna);
    EXPECT_EQ(r->registrosDeducidos, 0u);
    EXPECT_EQ(AvisoComponentesDeducidas(*r), "");
}

INSTANTIATE_TEST_SUITE_P(
    Clima, LoQueDaCadaFormato,
    testing::Values(
        // Without the wind's field 22 the record has no wind; 99.9 and 999 mark missing ones.
        CasoAire{"EpwSinViento", Fichero(kEpw), 0, 0.0, 10.0, std::nullopt},
        CasoAire{"EpwConViento",
                 ConLinea(kEpw, kLineaEpw, kInicioFilaEpw + "250,300,100,0,0,0,0,180,3.5"),
                 kRegistroEpw, 250.0, 10.0, 3.5},
        CasoAire{"EpwMarcasDeFalta",
                 ConLinea(kEpw, kLineaEpw,
                          "1991,1,1,12,60,A7A7,99.9,5.0,70,95000,0,0,300,250,300,100,0,0,0,0,"
                          "180,999"),
                 kRegistroEpw, 250.0, std::nullopt, std::nullopt},
        CasoAire{"Tmy3SinAire", Fichero("clima_phoenix_tmy3.csv"), 0, 0.0, std::nullopt,
                 std::nullopt},
        // On the horizontal plane the global is Gb(i) + Gd(i).
        CasoAire{"PvgisHorizontal", Fichero("clima_sidney_pvgis.csv"), 0, 150.0, 20.5, 1.2},
        CasoAire{"PvgisNormal", Fichero("clima_normal_pvgis.csv"), 0, 0.0, std::nullopt,
                 std::nullopt},
        CasoAire{"PvgisAnioTipico", Fichero("clima_tmy_pvgis.csv"), 0, 0.0, 10.0, 1.0}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(ComponentesClima, UnaColumnaGlobalQueFaltaSeDeduceEnTodasLasHoras) {
    const auto r = LeerClima(ConLinea("clima_normal_pvgis.csv", 4, "time(UTC),Otra,Gb(n),Gd(h)"));
    ASSERT_TRUE(r) << r.Mensaje();
    EXPECT_EQ(r->registrosDeducidos, r->registros.size());
    // Noon of 1 January at 45° N: DNI 121, DHI 1 in the fixture.
    const std::size_t mediodia = 12;
    const RegistroClima& g = r->registros[mediodia];
    EXPECT_EQ(g.deducida, ComponenteDeducida::Global);
    EXPECT_NEAR(g.ghi, 121.0 * SenoAltura(*r, mediodia) + 1.0, 1e-9);
    // At midnight the sun is down: the beam adds nothing to the horizontal.
    EXPECT_DOUBLE_EQ(r->registros[0].ghi, 1.0);
    EXPECT_EQ(AvisoComponentesDeducidas(*r),
              "El fichero de clima no da todas las irradiancias: 8760 horas sin la global. Se "
              "deducen de las otras dos con la altura del sol (global = directa normal · sen h + "
              "difusa).");
}

} // namespace
