// "--sombras" over a period writes the light on every panel's plane: the numbers of its two
// CSV files are the model's for the same scenario, settings and sky; the scenario's own
// settings hold unless an option replaces one; bad options are refused naming the option.
#include "lineaordenes/ModoSombras.h"
#include "tests/comun/AyudasPrueba.h"

#include "modelo/clima/FicheroClima.h"
#include "modelo/energia/FactoresVisionCielo.h"
#include "modelo/energia/IrradiacionPeriodo.h"
#include "modelo/energia/MuestrasEnergia.h"
#include "modelo/escenario/Escenario.h"
#include "modelo/ficheros/FicheroEscenario.h"
#include "modelo/sol/Lugar.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using lineaordenes::EjecutarModoSombras;

// A CSV file as rows of named fields; the comment lines apart.
struct Csv {
    // Kept in file order, since it gives each field of a row its name; the rows themselves are
    // looked up by name, so the tests do not depend on the order of the columns.
    std::vector<std::string> cabecera;
    std::vector<std::map<std::string, std::string>> filas;
    std::vector<std::string> comentarios;

    // A missing column is reported as a failure and read as 0, so the test goes on. A row out of
    // range throws from at(), and an empty cell throws from std::stod, so cells that may be empty
    // have to be read as text from the row.
    double Numero(std::size_t fila, const std::string& columna) const {
        const auto c = filas.at(fila).find(columna);
        EXPECT_NE(c, filas.at(fila).end()) << columna;
        return c == filas.at(fila).end() ? 0.0 : std::stod(c->second);
    }
};

// Splits at each comma, with no notion of quotes.
std::vector<std::string> Campos(const std::string& linea) {
    std::vector<std::string> campos;
    std::stringstream s(linea);
    for (std::string c; std::getline(s, c, ',');) {
        campos.push_back(c);
    }
    // std::getline yields no field after a final comma: "a,b," gives only "a" and "b". The empty
    // last field is added here, making three, so that a row ending in an empty cell still matches
    // the header's count. An empty line gives no fields.
    if (!linea.empty() && linea.back() == ',') {
        campos.emplace_back();
    }
    return campos;
}

// The first line is taken as the header whatever it holds. A file that cannot be opened gives an
// empty result without a failure of its own, so callers have to check the number of rows.
Csv LeerCsv(const std::filesystem::path& ruta) {
    std::ifstream f(ruta);
    Csv csv;
    std::string linea;
    std::getline(f, linea);
    csv.cabecera = Campos(linea);
    while (std::getline(f, linea)) {
        // Set apart before splitting, so that commas in a comment are harmless and row numbers
        // count data rows only.
        if (linea.starts_with('#')) {
            csv.comentarios.push_back(linea);
            continue;
        }
        const std::vector<std::string> campos = Campos(linea);
        EXPECT_EQ(campos.size(), csv.cabecera.size()) << linea;
        std::map<std::string, std::string> fila;
        // Bounded by both sizes: the expectation above does not stop the function, and a short or
        // long row must not index past either list.
        for (std::size_t i = 0; i < campos.size() && i < csv.cabecera.size(); ++i) {
            fila[csv.cabecera[i]] = campos[i];
        }
        csv.filas.push_back(std::move(fila));
    }
    return csv;
}

// Six decimals: what the file can tell apart.
constexpr double kSeisDecimales = 6e-7;

// These are the prefixes of the column names, in the order of the indexes that Parte takes;
// changing one without the other would compare different kinds of light.
constexpr const char* kPartes[] = {"directa", "difusa", "reflejada"};

double Parte(const modelo::PartesIrradiacion& p, int i) {
    return i == 0 ? p.directa : i == 1 ? p.difusa : p.reflejada;
}

// Every column of a row against the model's surface.
void CompararFila(const Csv& csv, std::size_t fila, const modelo::IrradiacionSuperficie& s) {
    // Each turn builds the names of four columns. For "directa" they are directaSinSombra_kWh_m2,
    // directaConSombra_kWh_m2, directaConSombra_kWh and perdidaDirecta_kWh. The first two are
    // compared with the values per square metre and the last two with those of the whole surface.
    for (int i = 0; i < 3; ++i) {
        const std::string parte = kPartes[i];
        EXPECT_NEAR(csv.Numero(fila, parte + "SinSombra_kWh_m2"), Parte(s.kwhM2.sinSombra, i),
                    kSeisDecimales)
            << fila << parte;
        EXPECT_NEAR(csv.Numero(fila, parte + "ConSombra_kWh_m2"), Parte(s.kwhM2.conSombra, i),
                    kSeisDecimales)
            << fila << parte;
        EXPECT_NEAR(csv.Numero(fila, parte + "ConSombra_kWh"), Parte(s.kwh.conSombra, i),
                    kSeisDecimales)
            << fila << parte;
        // Subtracting 32 turns an ASCII lowercase letter into its capital: 'd' is 100 and becomes
        // 68, 'D'. This holds only while the names in kPartes begin with an unaccented lowercase
        // letter.
        EXPECT_NEAR(csv.Numero(fila, "perdida" + std::string(1, static_cast<char>(parte[0] - 32)) +
                                         parte.substr(1) + "_kWh"),
                    Parte(s.kwh.Perdida(), i), kSeisDecimales)
            << fila << parte;
    }
    EXPECT_NEAR(csv.Numero(fila, "totalSinSombra_kWh"), s.kwh.sinSombra.Total(), kSeisDecimales);
    EXPECT_NEAR(csv.Numero(fila, "totalConSombra_kWh_m2"), s.kwhM2.conSombra.Total(),
                kSeisDecimales);
    // A relative loss, unlike the perdida columns in kWh above. The cell must not be empty, or
    // Numero throws, so this function suits only surfaces that receive light.
    EXPECT_NEAR(csv.Numero(fila, "perdidaTotal"), s.kwh.PerdidaRelativaTotal(), kSeisDecimales);
}

// Runs the mode inside the test process, with a folder of its own for each test, and hands back
// the status and both output streams.
class EnergiaSombras : public testing::Test {
protected:
    void SetUp() override {
        // The process number and the test's name keep apart tests that run at the same time in
        // different processes.
        carpeta_ = std::filesystem::temp_directory_path() /
                   ("tolvea_energia_" + std::to_string(::getpid()) + "_" +
                    std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Process numbers are reused, and files left by an earlier run would break the tests that
        // expect a file not to exist.
        std::filesystem::remove_all(carpeta_);
        // The name of a parameterized test contains a slash, as in
        // "SeRechazaNombrandoLaOpcion/SinPeriodo", so more than one level may have to be created.
        std::filesystem::create_directories(carpeta_);
    }
    void TearDown() override { std::filesystem::remove_all(carpeta_); }

    struct Capturada {
        int estado;
        std::string salida;
        std::string errores;
    };
    Capturada Ejecutar(const std::vector<std::string>& argumentos) {
        // The views point into the strings of argumentos, which the caller keeps alive until this
        // call returns.
        const std::vector<std::string_view> vistas(argumentos.begin(), argumentos.end());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // Turned into a plain number because the tests compare the exit status itself, 0 or 2.
        const int estado = static_cast<int>(EjecutarModoSombras(vistas, prueba::RelojFijo()));
        std::string salida = testing::internal::GetCapturedStdout();
        return {estado, std::move(salida), testing::internal::GetCapturedStderr()};
    }

    std::string Ruta(const char* nombre) const { return (carpeta_ / nombre).string(); }

    // The default scenario with panels, as the mode makes it, with `ajustes`, saved.
    std::string GuardarEscenario(const modelo::AjustesEnergia& ajustes,
                                 modelo::CEscenario& escenario) const {
        // Applies the scenario's own panel settings to itself. The object comes in by reference
        // and the caller later takes its geometry from it, so the expected values and the saved
        // file describe the same panels.
        EXPECT_EQ(escenario.AplicarPaneles(escenario.Paneles()),
                  modelo::ResultadoDistribucion::Correcta);
        // Must come before saving, since the mode learns these settings only from the file.
        escenario.energia = ajustes;
        const std::string ruta = Ruta("nave.esc");
        EXPECT_EQ(modelo::GuardarEscenario(escenario, ruta), modelo::ResultadoFichero::Correcto);
        return ruta;
    }

    std::filesystem::path carpeta_;
};

// The scenario's modifier and albedo stay, the option's transposition and turbidity replace
// its own; each panel, each slope, the total and each month are the model's for those settings
// over the clear sky of the same instants.
TEST_F(EnergiaSombras, CadaPanelYCadaMesSonLosDelModelo) {
    // The two settings that the options replace differ from the options' values, Isotropico
    // against hay-davies and 2.5 against 4.5, so using the wrong source changes the numbers. The
    // modifier and the albedo are given no option and can reach the result only through the file.
    modelo::AjustesEnergia propios;
    propios.transposicion = modelo::ModeloTransposicion::Isotropico;
    propios.iam = modelo::ModeloIam::MartinRuiz;
    propios.parametroIam = 0.2;
    propios.albedo = modelo::AlbedoSuelo::Anual(0.3).Valor();
    propios.linke = 2.5;
    modelo::CEscenario escenario(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    const std::string esc = GuardarEscenario(propios, escenario);
    const Capturada r =
        Ejecutar({"--escenario", esc, "--periodo", "dia", "--fecha", "2024-12-10", "--paso", "20",
                  "--transposicion", "hay-davies", "--linke", "4.5", "--salida", Ruta("p.csv")});
    ASSERT_EQ(r.estado, 0) << r.errores;
    // Only p.csv is named in the arguments; the energy files take its stem and add "-energia" and
    // "-energia-meses".
    EXPECT_NE(r.salida.find("Escrito \"" + Ruta("p-energia.csv") + "\""), std::string::npos);
    // The diffuse light is shaded by each panel's view of the sky, not an open sky.
    EXPECT_EQ(r.salida.find("cielo abierto"), std::string::npos);

    // Rebuilds by hand the mix the mode should arrive at: the file's settings with the two options
    // on top.
    modelo::AjustesEnergia usados = propios;
    usados.transposicion = modelo::ModeloTransposicion::HayDavies;
    usados.linke = 4.5;
    const modelo::CGeometriaSombreado g = escenario.GeometriaSombreado();
    modelo::OpcionesIrradiacion opciones = modelo::OpcionesDeAjustes(usados);
    // Must agree with "--paso 20": each instant stands for a third of an hour. The decimals
    // matter, as 20 / 60 in integers would be 0 and remove all the energy.
    opciones.horasPorInstante = 20.0 / 60.0;
    // Has to be filled in before the calculation, from the same geometry and the scenario's
    // horizon; the later check that visionAbierta is false depends on it.
    opciones.vision = modelo::CalcularFactoresVisionCielo(g, escenario.horizonte).paneles;
    // The date, the step and the turbidity repeat the arguments passed to the mode, so a change in
    // one place needs the same change in the other.
    const modelo::IrradiacionPeriodo esperada = modelo::CalcularIrradiacionPeriodo(
        g,
        modelo::MuestrasCieloClaro(
            modelo::MuestrasPeriodo({modelo::TipoPeriodo::Dia, 2024, 12, 10, 20},
                                    escenario.latitud),
            4.5, 0.0),
        opciones);
    // Makes sure that the chosen day has some shading loss; with none, mixing up the shaded and
    // unshaded columns would go unnoticed.
    ASSERT_GT(esperada.total.kwh.Perdida().Total(), 0.0);

    const Csv paneles = LeerCsv(Ruta("p-energia.csv"));
    // One row for each panel, in the model's order, followed by the right slope, the left slope
    // and the total.
    ASSERT_EQ(paneles.filas.size(), static_cast<std::size_t>(g.NumPaneles()) + 3);
    for (int k = 0; k < g.NumPaneles(); ++k) {
        CompararFila(paneles, static_cast<std::size_t>(k), esperada.paneles[k]);
        EXPECT_NEAR(paneles.Numero(static_cast<std::size_t>(k), "factorVisionCielo"),
                    esperada.vision[k].cielo, kSeisDecimales);
    }
    // With N panels, t = 0 and 1 are the slopes at rows N and N + 1, and t = 2 is the whole roof
    // at row N + 2. The order of the names must match that of esperada.vertientes.
    for (int t = 0; t < 3; ++t) {
        const std::size_t fila = static_cast<std::size_t>(g.NumPaneles() + t);
        EXPECT_EQ(paneles.filas[fila].at("vertiente"),
                  std::vector<std::string>({"total_derecha", "total_izquierda", "total"})[t]);
        CompararFila(paneles, fila, t < 2 ? esperada.vertientes[t] : esperada.total);
    }
    EXPECT_EQ(paneles.filas[0].at("fila"), "1");
    ASSERT_EQ(paneles.comentarios.size(), 2u);
    EXPECT_FALSE(esperada.visionAbierta);

    const Csv meses = LeerCsv(Ruta("p-energia-meses.csv"));
    // Twelve months and a total row, even though the period is a single day.
    ASSERT_EQ(meses.filas.size(), 13u);
    for (std::size_t m = 0; m < 12; ++m) {
        EXPECT_EQ(meses.filas[m].at("mes"), std::to_string(m + 1));
        EXPECT_NEAR(meses.Numero(m, "totalSinSombra_kWh"), esperada.meses[m].sinSombra.Total(),
                    kSeisDecimales);
        EXPECT_NEAR(meses.Numero(m, "perdidaDifusa_kWh"), esperada.meses[m].Perdida().difusa,
                    kSeisDecimales);
        // Index 11 is December, the month of the chosen day. The other months have no energy to
        // take a relative loss of, so their cell must be empty rather than 0; it is read as text
        // because Numero would throw on it.
        EXPECT_EQ(meses.filas[m].at("perdidaTotal").empty(), m != 11) << m;
    }
    EXPECT_EQ(meses.filas[12].at("mes"), "total");
    EXPECT_NEAR(meses.Numero(12, "totalConSombra_kWh"), esperada.total.kwh.conSombra.Total(), 1e-5);
}

// A weather file's year: each record an hour of its own sky, the sun at the file's place
// (the scenario has none), and its months in the monthly table.
TEST_F(EnergiaSombras, UnAnioDeClimaEsElDelModelo) {
    const std::string clima = std::string(TOLVEA_FICHEROS_CLIMA) + "/clima_madrid.epw";
    // No scenario is given, so the mode starts from the default one, and the latitude comes from
    // the option.
    const Capturada r = Ejecutar({"--periodo", "anio", "--latitud", "40.45", "--clima", clima,
                                  "--albedo", "0.25", "--salida", Ruta("c.csv")});
    ASSERT_EQ(r.estado, 0) << r.errores;

    modelo::CEscenario escenario(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    ASSERT_EQ(escenario.AplicarPaneles(escenario.Paneles()),
              modelo::ResultadoDistribucion::Correcta);
    const modelo::Resultado<modelo::DatosClima> datos = modelo::AbrirClima(clima);
    ASSERT_TRUE(datos) << datos.Mensaje();
    // The place has two sources: the latitude is the one in the arguments, while longitude and
    // elevation come from the weather file, with 0 when the file gives no elevation.
    modelo::CondicionesSpa lugar;
    lugar.latitud = 40.45;
    lugar.longitud = datos->longitud;
    lugar.elevacion = datos->elevacion.value_or(0.0);
    // Starts from the default settings, as there is no scenario file to bring others, and changes
    // only the albedo given as an option.
    modelo::AjustesEnergia usados;
    usados.albedo = modelo::AlbedoSuelo::Anual(0.25).Valor();
    modelo::OpcionesIrradiacion opciones = modelo::OpcionesDeAjustes(usados);
    opciones.horasPorInstante = 1.0;
    const modelo::CGeometriaSombreado g = escenario.GeometriaSombreado();
    opciones.vision = modelo::CalcularFactoresVisionCielo(g, escenario.horizonte).paneles;
    const modelo::IrradiacionPeriodo esperada = modelo::CalcularIrradiacionPeriodo(
        g, modelo::MuestrasEnergiaClima(*datos, lugar), opciones);

    const Csv paneles = LeerCsv(Ruta("c-energia.csv"));
    // The total is the last row, so its index follows from the number of rows without asking for
    // the number of panels.
    const std::size_t total = paneles.filas.size() - 1;
    CompararFila(paneles, total, esperada.total);
    CompararFila(paneles, 0, esperada.paneles[0]);
    const Csv meses = LeerCsv(Ruta("c-energia-meses.csv"));
    for (std::size_t m = 0; m < 12; ++m) {
        EXPECT_NEAR(meses.Numero(m, "reflejadaSinSombra_kWh"),
                    esperada.meses[m].sinSombra.reflejada, kSeisDecimales);
        EXPECT_NEAR(meses.Numero(m, "directaConSombra_kWh"), esperada.meses[m].conSombra.directa,
                    kSeisDecimales);
        // A whole year puts light in each month, so none of the twelve cells may be empty, unlike
        // in the test of a single day.
        EXPECT_FALSE(meses.filas[m].at("perdidaTotal").empty()) << m;
    }
}

struct CasoOpcionMala {
    const char* nombre;
    std::vector<std::string> argumentos;
    const char* enElMensaje;
};

// gtest finds this overload by the argument's namespace and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const CasoOpcionMala& c, std::ostream* os) {
    *os << c.nombre;
}

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second copy of that base.
class OpcionEnergiaMala : public EnergiaSombras,
                          public testing::WithParamInterface<CasoOpcionMala> {};

// Refused with status 2 and the option named; nothing is written.
TEST_P(OpcionEnergiaMala, SeRechazaNombrandoLaOpcion) {
    const CasoOpcionMala& c = GetParam();
    std::vector<std::string> argumentos = c.argumentos;
    // Points the output into the test's folder, so that the two names checked below are the ones a
    // successful run would have written.
    argumentos.insert(argumentos.end(), {"--salida", Ruta("p.csv")});
    const Capturada r = Ejecutar(argumentos);
    EXPECT_EQ(r.estado, 2);
    EXPECT_NE(r.errores.find(c.enElMensaje), std::string::npos) << r.errores;
    EXPECT_FALSE(std::filesystem::exists(Ruta("p.csv")));
    EXPECT_FALSE(std::filesystem::exists(Ruta("p-energia.csv")));
}

// Some rows give values that are fine by themselves and are refused for what surrounds them: three
// albedos within range, where only one or twelve are taken; a parameter of 0.1 with no modifier
// chosen; a turbidity of 3 without a period; and the same name for both energy files. The names
// use only letters and digits because gtest builds test names from them.
INSTANTIATE_TEST_SUITE_P(
    ModoSombras, OpcionEnergiaMala,
    testing::Values(
        CasoOpcionMala{"TransposicionDesconocida",
                       {"--periodo", "dia", "--transposicion", "klucher"},
                       "Valor no válido para --transposicion: \"klucher\""},
        CasoOpcionMala{"IamDesconocido",
                       {"--periodo", "dia", "--iam", "sandia"},
                       "Valor no válido para --iam"},
        CasoOpcionMala{"AlbedoFueraDeRango",
                       {"--periodo", "dia", "--albedo", "1.5"},
                       "Valor no válido para --albedo: \"1.5\""},
        CasoOpcionMala{"TresAlbedos",
                       {"--periodo", "dia", "--albedo", "0.2,0.3,0.4"},
                       "Valor no válido para --albedo: se da un albedo para todo el año o doce"},
        CasoOpcionMala{"LinkeFueraDeRango",
                       {"--periodo", "dia", "--linke", "12"},
                       "Valor no válido para --linke"},
        CasoOpcionMala{"B0FueraDeRango",
                       {"--periodo", "dia", "--iam", "ashrae", "--parametro-iam", "2"},
                       "Valor no válido para --parametro-iam: el coeficiente b0"},
        CasoOpcionMala{"ParametroSinModificador",
                       {"--periodo", "dia", "--parametro-iam", "0.1"},
                       "--parametro-iam necesita un modificador de incidencia"},
        CasoOpcionMala{"SinPeriodo", {"--linke", "3"}, "sólo valen con --periodo"},
        CasoOpcionMala{"MismoFichero",
                       {"--periodo", "dia", "--energia", "x.csv", "--energia-meses", "x.csv"},
                       "deben ser ficheros distintos"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Twelve albedos, one a month, and the physical modifier at its own default parameter.
TEST_F(EnergiaSombras, DoceAlbedosYElModificadorPorDefecto) {
    // Both energy files are named outright here, so the names derived from p.csv must not be used;
    // the last two checks confirm it.
    const Capturada r =
        Ejecutar({"--periodo", "anio-dia-15", "--paso", "60", "--iam", "fisico", "--albedo",
                  "0.8,0.8,0.2,0.2,0.2,0.2,0.2,0.2,0.2,0.2,0.2,0.8", "--salida", Ruta("p.csv"),
                  "--energia", Ruta("e.csv"), "--energia-meses", Ruta("m.csv")});
    ASSERT_EQ(r.estado, 0) << r.errores;
    const Csv meses = LeerCsv(Ruta("m.csv"));
    ASSERT_EQ(meses.filas.size(), 13u);
    // Snow in January, four times March's albedo: more than twice its share of reflected light,
    // under a lower sun.
    const double enero =
        meses.Numero(0, "reflejadaSinSombra_kWh") / meses.Numero(0, "totalSinSombra_kWh");
    // Row 2 is March and row 0 January. Each month's reflected light is divided by its own total,
    // so the comparison does not depend on how much more sun one month has than the other.
    const double marzo =
        meses.Numero(2, "reflejadaSinSombra_kWh") / meses.Numero(2, "totalSinSombra_kWh");
    EXPECT_GT(enero, 2.0 * marzo);
    EXPECT_TRUE(std::filesystem::exists(Ruta("e.csv")));
    EXPECT_FALSE(std::filesystem::exists(Ruta("p-energia.csv")));
}

} // namespace
