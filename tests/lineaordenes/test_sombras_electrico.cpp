// "--sombras" with a module: the options, the DC columns after the old ones and the per-string
// table, their numbers those of the model for the same period, and every refusal writing nothing.
#include "lineaordenes/ModoSombras.h"

#include "tests/comun/AyudasPrueba.h"

#include "modelo/electrico/CatalogoModulos.h"
#include "modelo/electrico/ElectricoPeriodo.h"
#include "modelo/energia/CieloIneichen.h"
#include "modelo/energia/FactoresVisionCielo.h"
#include "modelo/energia/MuestrasEnergia.h"
#include "modelo/ficheros/FicheroEscenario.h"
#include "modelo/ficheros/LineasModulo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace lineaordenes;

// Checks the shadow mode's electrical side at two levels. The parameterised cases pass argument
// lists to the analyser alone and look only at its error text. The fixture's tests run the whole
// mode in a temporary folder, capture its two output streams and read back the CSV files it
// leaves. The expected figures are not stored: the test computes them by calling the model with
// the same scenario, date, step and module, so the two sets of settings have to be changed
// together.
const std::string k60 = "Genérico 60 células 300 W";

// The views point at string literals, which outlive the test run, so the case can be copied
// freely. The error must be a real string, never null, because the test reads its first character.
struct CasoArgumentos {
    const char* nombre;
    std::vector<std::string_view> argumentos;
    const char* error; // part of the message; empty: accepted
};

class ArgumentosElectricos : public testing::TestWithParam<CasoArgumentos> {};

TEST_P(ArgumentosElectricos, AceptaLoValidoYRechazaLoDemas) {
    const CasoArgumentos& c = GetParam();
    const AnalisisArgumentosSombras a = AnalizarArgumentosSombras(c.argumentos);
    // An accepted line must leave the message exactly empty, while a refused one only has to
    // contain the fragment, so the rest of the wording can change without touching these cases.
    if (*c.error == '\0') {
        EXPECT_EQ(a.error, "");
    } else {
        EXPECT_NE(a.error.find(c.error), std::string::npos) << a.error;
    }
}

// The counts 0 and 1001 lie just outside the accepted 1 to 1000. With "--salida a.csv" the name
// "a-tabla.csv" is refused for the strings as well as "a.csv" itself, because the run also uses
// that derived name.
INSTANTIATE_TEST_SUITE_P(
    ModoSombras, ArgumentosElectricos,
    testing::Values(
        CasoArgumentos{"Modulo", {"--periodo", "dia", "--modulo", "X"}, ""},
        CasoArgumentos{
            "Todo",
            {"--periodo", "anio", "--modulo=X", "--modulos-por-cadena=18", "--cadenas", "c.csv"},
            ""},
        CasoArgumentos{"ModuloSinPeriodo", {"--modulo", "X"}, "sólo valen con --periodo"},
        CasoArgumentos{"CadenasSinPeriodo", {"--modulos-por-cadena", "5"}, "--periodo"},
        CasoArgumentos{
            "CadenasCero", {"--periodo", "dia", "--modulos-por-cadena", "0"}, "1 a 1000"},
        CasoArgumentos{
            "CadenasDeMas", {"--periodo", "dia", "--modulos-por-cadena", "1001"}, "1 a 1000"},
        CasoArgumentos{"CadenasTexto",
                       {"--periodo", "dia", "--modulos-por-cadena", "doce"},
                       "--modulos-por-cadena"},
        CasoArgumentos{"CadenasSobreSalida",
                       {"--periodo", "dia", "--salida", "a.csv", "--cadenas", "a.csv"},
                       "--cadenas debe ser otro fichero"},
        CasoArgumentos{"CadenasSobreTabla",
                       {"--periodo", "dia", "--salida", "a.csv", "--cadenas", "a-tabla.csv"},
                       "--cadenas debe ser otro fichero"},
        CasoArgumentos{"ModuloVacio", {"--periodo", "dia", "--modulo", ""}, "--modulo"},
        CasoArgumentos{"ConSeparacion",
                       {"--separacion-sin-sombra", "derecha", "--modulo", "X"},
                       "--separacion-sin-sombra no vale"}),
    [](const testing::TestParamInfo<CasoArgumentos>& i) { return std::string(i.param.nombre); });

class EjecucionElectrica : public testing::Test {
protected:
    // The folder carries the running test's name, so tests of this fixture do not share files. It
    // is removed before it is created because an interrupted run may have left old results that
    // the existence checks would take for new ones.
    void SetUp() override {
        carpeta_ = std::filesystem::temp_directory_path() /
                   ("tolvea_electrico_" +
                    std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(carpeta_);
        std::filesystem::create_directories(carpeta_);
        // The user's own modules are this test's: none.
        setenv("XDG_DATA_HOME", carpeta_.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(carpeta_); }

    // Runs the mode as the command line would and returns its exit status as a number. The views
    // refer to the strings in the argument vector, which lives until the call returns. Both
    // captures are closed on each run, leaving that run's text in the two members for the checks
    // that follow.
    int Ejecutar(const std::vector<std::string>& argumentos) {
        const std::vector<std::string_view> vistas(argumentos.begin(), argumentos.end());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int estado = static_cast<int>(EjecutarModoSombras(vistas, prueba::RelojFijo()));
        salida_ = testing::internal::GetCapturedStdout();
        errores_ = testing::internal::GetCapturedStderr();
        return estado;
    }

    // Drops the lines that begin with '#', so index 0 is the column header and the data starts at
    // 1. A file that cannot be opened gives an empty vector, which the size checks then catch.
    static std::vector<std::string> Lineas(const std::string& ruta) {
        std::ifstream f(ruta);
        std::vector<std::string> lineas;
        for (std::string l; std::getline(f, l);) {
            if (!l.starts_with('#')) {
                lineas.push_back(l);
            }
        }
        return lineas;
    }
    // Splits at each comma with no handling of quotes, so it suits only rows whose fields hold no
    // commas.
    static std::vector<std::string> Campos(const std::string& linea) {
        std::vector<std::string> c;
        std::stringstream s(linea);
        for (std::string x; std::getline(s, x, ',');) {
            c.push_back(x);
        }
        // Reading up to each comma loses an empty last field: "a,b," would give two fields instead
        // of three. It is added here so that positions counted from the end stay right.
        if (!linea.empty() && linea.back() == ',') {
            c.emplace_back();
        }
        return c;
    }
    std::string Ruta(const char* nombre) const { return (carpeta_ / nombre).string(); }

    std::filesystem::path carpeta_;
    std::string salida_, errores_;
};

// The default scenario's winter day: the old columns as they were, the DC ones after them, and
// the per-string table's numbers those of the model on the same instants.
TEST_F(EjecucionElectrica, LasColumnasYLasCadenasSonLasDelModelo) {
    // Both runs share these arguments, so a difference between their files can come only from the
    // module options.
    const std::vector<std::string> dia = {"--periodo",  "dia",    "--fecha",
                                          "2009-12-21", "--paso", "60"};
    std::vector<std::string> sin = dia;
    sin.insert(sin.end(), {"--salida", Ruta("sin.csv")});
    ASSERT_EQ(Ejecutar(sin), 0) << errores_;
    EXPECT_NE(salida_.find("Sin módulo"), std::string::npos);
    // With no module there is no per-string table, not even under the name derived from the output
    // file.
    EXPECT_FALSE(std::filesystem::exists(Ruta("sin-cadenas.csv")));

    std::vector<std::string> con = dia;
    // No --cadenas is given, so the per-string table takes its name from the output: "con.csv"
    // leads to "con-cadenas.csv", read further down.
    con.insert(con.end(),
               {"--salida", Ruta("con.csv"), "--modulo", k60, "--modulos-por-cadena", "10"});
    ASSERT_EQ(Ejecutar(con), 0) << errores_;
    const auto viejas = Lineas(Ruta("sin.csv"));
    const auto nuevas = Lineas(Ruta("con.csv"));
    ASSERT_EQ(nuevas.size(), viejas.size());
    for (std::size_t k = 0; k < viejas.size(); ++k) {
        // The comma is part of the comparison so that the last old field must end where it did: an
        // old "1.2" would otherwise also match a new "1.25".
        ASSERT_EQ(nuevas[k].substr(0, viejas[k].size() + 1), viejas[k] + ",") << k;
    }
    EXPECT_TRUE(nuevas[0].ends_with(
        ",cadena,dcSinSombra_kWh,dcLuzMedia_kWh,dcMppConSombra_kWh,dcConSombra_kWh"));

    // The model on the same scenario and instants.
    modelo::CEscenario e(prueba::RelojFijo()(), prueba::RelojFijo()());
    ASSERT_EQ(e.AplicarPaneles(e.Paneles()), modelo::ResultadoDistribucion::Correcta);
    auto catalogo = modelo::LeerFicheroCatalogoModulos(std::string(TOLVEA_DATOS) + "/" +
                                                       modelo::kNombreCatalogoModulos);
    ASSERT_TRUE(catalogo.Correcto());
    modelo::OpcionesElectrico o;
    // One hour per instant matches the "--paso 60" of the run; another step here would scale every
    // expected energy.
    o.luz.horasPorInstante = 1.0;
    // The diffuse light shaded by each panel's sky view, as the period's irradiation takes it.
    const modelo::CGeometriaSombreado g = e.GeometriaSombreado();
    o.luz.vision = modelo::CalcularFactoresVisionCielo(g, e.horizonte).paneles;
    // The first module of the catalogue has to be the one k60 names, and 10 the count given to the
    // run, or the two sides describe different installations.
    const modelo::ElectricoPeriodo r = modelo::CalcularElectricoPeriodo(
        g, e.vertientes, catalogo.Valor().front(), 10,
        modelo::MuestrasCieloClaro(
            modelo::MuestrasPeriodo({modelo::TipoPeriodo::Dia, 2009, 12, 21, 60}, e.latitud),
            modelo::kLinkePorDefecto, 0.0),
        {}, o);
    const auto cadenas = Lineas(Ruta("con-cadenas.csv"));
    // One header, a row for each string and three closing rows, the last of them the total.
    ASSERT_EQ(cadenas.size(), 1 + r.cadenas.cadenas.size() + 3);
    const auto cerca = [](const std::string& texto, double valor) {
        // The margin is half a unit of the sixth decimal, what rounding to six places can take
        // away.
        EXPECT_NEAR(std::stod(texto), valor, 5e-7) << texto;
    };
    for (std::size_t c = 0; c < r.cadenas.cadenas.size(); ++c) {
        const auto f = Campos(cadenas[1 + c]);
        ASSERT_EQ(f.size(), 16u) << cadenas[1 + c];
        // Strings count from 1 in the file and from 0 in the model.
        EXPECT_EQ(f[0], std::to_string(c + 1));
        cerca(f[4], r.energia.Cadenas()[c].sinSombra);
        cerca(f[5], r.energia.Cadenas()[c].conSombra);
        cerca(f[7], r.energia.Cadenas()[c].porCadenas);
        cerca(f[9], r.PerdidasCadena(static_cast<int>(c)).electrica);
    }
    const auto total = Campos(cadenas.back());
    EXPECT_EQ(total[0], "total");
    cerca(total[5], r.energia.Total().conSombra);
    cerca(total[8], r.PerdidasTotal().irradiancia);
    cerca(total[13], r.energia.KwhPorKwpTotal());
    cerca(total[11], r.PerdidasTotal().entreModulos);
    // A panel's columns: its string and its energies.
    const auto panel = Campos(nuevas[1]);
    // The five new columns close the row, so the string number is fifth from the end and the
    // shaded energy last.
    EXPECT_EQ(panel[panel.size() - 5], "1");
    cerca(panel.back(), r.energia.Modulos()[0].enCadena);
    const auto totalPaneles = Campos(nuevas.back());
    cerca(totalPaneles.back(), r.energia.Total().conSombra);
}

// The scenario's own module is used; --modulo takes its place; no module of that name, or a
// file with a malformed module line, stops before anything is written.
TEST_F(EjecucionElectrica, ElModuloDelEscenarioYLosRechazos) {
    modelo::CEscenario e(prueba::RelojFijo()(), prueba::RelojFijo()());
    ASSERT_EQ(e.AplicarPaneles(e.Paneles()), modelo::ResultadoDistribucion::Correcta);
    auto catalogo = modelo::LeerFicheroCatalogoModulos(std::string(TOLVEA_DATOS) + "/" +
                                                       modelo::kNombreCatalogoModulos);
    ASSERT_TRUE(catalogo.Correcto());
    // The second module and 9 per string differ from the values of the other test, so the names
    // and counts found in the output must come from the saved scenario.
    e.modulo = catalogo.Valor()[1];
    e.modulosPorCadena = 9;
    ASSERT_EQ(modelo::GuardarEscenario(e, Ruta("nave.esc")), modelo::ResultadoFichero::Correcto);
    const std::vector<std::string> dia = {"--escenario", Ruta("nave.esc"), "--periodo", "dia",
                                          "--fecha",     "2009-12-21",     "--paso",    "120"};
    std::vector<std::string> propio = dia;
    propio.insert(propio.end(), {"--salida", Ruta("p.csv"), "--cadenas", Ruta("c.csv")});
    ASSERT_EQ(Ejecutar(propio), 0) << errores_;
    EXPECT_NE(salida_.find(catalogo.Valor()[1].nombre), std::string::npos) << salida_;
    EXPECT_NE(salida_.find("cadenas de 9 módulos"), std::string::npos) << salida_;
    EXPECT_TRUE(std::filesystem::exists(Ruta("c.csv")));

    std::vector<std::string> desconocido = dia;
    desconocido.insert(desconocido.end(), {"--salida", Ruta("x.csv"), "--modulo", "Ninguno"});
    // An unknown name gives status 2, and the message also offers a name that does exist.
    EXPECT_EQ(Ejecutar(desconocido), 2);
    EXPECT_NE(errores_.find("No hay ningún módulo \"Ninguno\""), std::string::npos) << errores_;
    EXPECT_NE(errores_.find(k60), std::string::npos) << errores_;
    EXPECT_FALSE(std::filesystem::exists(Ruta("x.csv")));

    // The file's module line broken: refused naming its line.
    std::ifstream f(Ruta("nave.esc"));
    std::stringstream texto;
    texto << f.rdbuf();
    std::string malo = texto.str();
    const auto donde = malo.find("diodos=3");
    ASSERT_NE(donde, std::string::npos);
    // The 8 is the length of "diodos=3"; the replacement is as long, so the rest of the file keeps
    // its place.
    malo.replace(donde, 8, "diodos=5");
    // The stream is a temporary, flushed and closed at the end of this statement, so the file is
    // complete before the mode reads it.
    std::ofstream(Ruta("malo.esc"), std::ios::binary) << malo;
    // A file that cannot be read gives status 1, apart from the 2 of a bad argument.
    EXPECT_EQ(
        Ejecutar({"--escenario", Ruta("malo.esc"), "--periodo", "dia", "--salida", Ruta("y.csv")}),
        1);
    // Tied to where the module line falls in the saved scenario: a line added before it changes
    // this number.
    EXPECT_NE(errores_.find("14"), std::string::npos) << errores_;
    EXPECT_NE(errores_.find("diodos"), std::string::npos) << errores_;
    EXPECT_FALSE(std::filesystem::exists(Ruta("y.csv")));
}

} // namespace
