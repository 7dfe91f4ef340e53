// The light model's line of the scenario file: written only once the settings differ from the
// defaults, after the notes; read back to the same settings and the same bytes; passed over by
// readers that know only the notes; and refused whole, naming the line and the field.
#include "modelo/ficheros/LineaEnergia.h"

#include "modelo/ficheros/FicheroEscenario.h"
#include "modelo/ficheros/LineaNotas.h"
#include "modelo/ficheros/LineasClave.h"
#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using modelo::AjustesEnergia;
using modelo::CEscenario;
using modelo::ResultadoFichero;

// Both dates of each scenario built here, fixed so that the tests take nothing from the clock.
const modelo::FechaHora kDia{2025, 3, 20, 12, 0, 0};

// Opened in binary so that line ends reach the comparison untouched. A file that cannot be opened
// gives an empty string and no error, so the caller has to check for it.
std::string Contenido(const char* nombre) {
    std::ifstream f(std::filesystem::path(TOLVEA_FICHEROS_PRUEBA) / nombre, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Settings away from the defaults, for instance albedo 0.35 against 0.2. They serve as the earlier
// state that a read must replace, or leave alone when it fails.
AjustesEnergia Cambiados() {
    AjustesEnergia a;
    a.transposicion = modelo::ModeloTransposicion::HayDavies;
    a.iam = modelo::ModeloIam::Fisico;
    a.parametroIam = 1.4;
    // Anual returns a result that may be a refusal; Valor can be taken directly because 0.35 lies
    // between 0 and 1.
    a.albedo = modelo::AlbedoSuelo::Anual(0.35).Valor();
    a.linke = 4.25;
    return a;
}

// Program-written files with the line come back byte for byte and with the settings they say,
// whatever settings the scenario had before.
struct CasoFichero {
    // A sample file by name and the settings it must give; the path is completed in Contenido.
    const char* nombre;
    const char* fichero;
    AjustesEnergia esperados;
};

void PrintTo(const CasoFichero& c, std::ostream* os) {
    *os << c.nombre;
}

class FicheroConEnergia : public testing::TestWithParam<CasoFichero> {};

TEST_P(FicheroConEnergia, VaYVuelveByteAByte) {
    const CasoFichero& c = GetParam();
    const std::string texto = Contenido(c.fichero);
    // A missing sample would otherwise be reported as a bad format, hiding the real cause.
    ASSERT_FALSE(texto.empty());
    // Two starting points, because a file without the line must bring the defaults back: beginning
    // only from the defaults, a reader that left the old settings in place would pass.
    for (const AjustesEnergia& antes : {AjustesEnergia{}, Cambiados()}) {
        CEscenario e(kDia, kDia);
        e.energia = antes;
        const modelo::InformeFichero informe = modelo::LeerEscenario(e, texto);
        ASSERT_EQ(informe, ResultadoFichero::Correcto) << informe.motivo;
        EXPECT_EQ(e.energia, c.esperados);
        // Writing what was just read must give the same bytes, so a change in the number of
        // decimals, the order of lines or the final line feed fails here.
        EXPECT_EQ(modelo::TextoEscenario(e), texto);
    }
}

// What programa_con_energia.esc says; the file and these values must change together.
AjustesEnergia ConMomentoYNotas() {
    AjustesEnergia a;
    a.transposicion = modelo::ModeloTransposicion::HayDavies;
    a.linke = 4.5;
    a.iam = modelo::ModeloIam::Ashrae;
    a.parametroIam = 0.07;
    a.albedo = modelo::AlbedoSuelo::Anual(0.3).Valor();
    return a;
}

// Twelve albedos from January to December: 0.6 is January, 0.35 November and 0.55 December.
AjustesEnergia AlbedoMensual() {
    AjustesEnergia a;
    a.transposicion = modelo::ModeloTransposicion::Isotropico;
    a.iam = modelo::ModeloIam::MartinRuiz;
    a.parametroIam = 0.18;
    a.albedo = modelo::AlbedoSuelo::Mensual(
                   {0.6, 0.55, 0.3, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.35, 0.55})
                   .Valor();
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    LineaEnergia, FicheroConEnergia,
    testing::Values(CasoFichero{"TrasLasNotas", "programa_con_energia.esc", ConMomentoYNotas()},
                    // Without moment, place or notes: lines 12 to 14 empty; a line feed at the end.
                    CasoFichero{"AlbedoMensualSinMomento", "programa_con_albedo_mensual.esc",
                                AlbedoMensual()},
                    // Without the line: the defaults.
                    CasoFichero{"SinLinea", "programa_con_momento_y_notas.esc", AjustesEnergia{}},
                    CasoFichero{"SinLineaNiMomento", "paneles.esc", AjustesEnergia{}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The line is written once the settings are changed, after the notes, and not once they are
// back to the defaults; a reader that knows only the notes finds the same notes on line 14.
TEST(LineaEnergia, SoloSeEscribeCambiadaYTrasLasNotas) {
    CEscenario e(kDia, kDia);
    e.tieneMomento = false;
    // A note with a line feed inside still has to take a single line of the file, or the settings
    // line would not follow it directly.
    e.notas = "tejado\nde chapa";
    const std::string sinEnergia = modelo::TextoEscenario(e);
    EXPECT_EQ(sinEnergia.find("Energia"), std::string::npos);
    e.energia = Cambiados();
    const std::string texto = modelo::TextoEscenario(e);
    // Fields are parted by tabs and numbers carry six decimals; an albedo for the whole year is
    // written once, not twelve times. The line feed goes in front, so the text ends without one.
    const std::string linea = "\nEnergia\thay-davies\t4.250000\tfisico\t1.400000\t0.350000";
    EXPECT_TRUE(texto.ends_with(linea)) << texto;
    // Stricter than the ending alone: everything before the new line must be unchanged too.
    EXPECT_EQ(texto, sinEnergia + linea);

    constexpr std::string_view soloNotas[] = {modelo::kClaveNotas};
    const modelo::LecturaLineasClave viejo = modelo::LeerLineasClave(
        std::string_view(texto).substr(sinEnergia.find("\n\n\nNotas")), 11, soloNotas);
    // Zero means that no line was bad: the unknown Energia key is skipped and not taken as an
    // error.
    EXPECT_EQ(viejo.lineaMala, 0) << viejo.motivo;
    // An ASSERT, since the next check indexes the first element.
    ASSERT_EQ(viejo.lineas.size(), 1u);
    EXPECT_EQ(viejo.lineas[0].clave, modelo::kClaveNotas);

    e.energia = AjustesEnergia{};
    EXPECT_EQ(modelo::TextoEscenario(e), sinEnergia);
}

// A parameter typed with more decimals than the file keeps is rounded as it would be read.
TEST(LineaEnergia, LosValoresSeGuardanComoSeLeen) {
    AjustesEnergia a = Cambiados();
    a.parametroIam = 1.23456789;
    a.linke = 2.0000004;
    // Rounded before saving, so the settings in memory equal those read back; without this step
    // the comparison of leido.energia with a would fail.
    modelo::RedondearComoFichero(a);
    CEscenario e(kDia, kDia);
    e.energia = a;
    CEscenario leido(kDia, kDia);
    ASSERT_EQ(modelo::LeerEscenario(leido, modelo::TextoEscenario(e)), ResultadoFichero::Correcto);
    EXPECT_EQ(leido.energia, a);
    // Exact equality on purpose: 1.23456789 must become the very number that reading 1.234568
    // gives, and 2.0000004 must drop to 2.
    EXPECT_EQ(a.parametroIam, 1.234568);
    EXPECT_EQ(a.linke, 2.0);
}

// A faulty value for the line and the part of the message that must name the field at fault.
struct CasoEnergiaMala {
    const char* nombre;
    std::string valor; // after "Energia" and its tab
    const char* enElMotivo;
};

void PrintTo(const CasoEnergiaMala& c, std::ostream* os) {
    *os << c.nombre;
}

class EnergiaMala : public testing::TestWithParam<CasoEnergiaMala> {};

TEST_P(EnergiaMala, SeRechazaTodoElFicheroNombrandoLaLineaYElCampo) {
    const CasoEnergiaMala& c = GetParam();
    CEscenario e(kDia, kDia);
    // The scenario starts with settings and notes of its own, so a read that failed halfway and
    // had already changed something would be noticed.
    e.energia = Cambiados();
    e.notas = "las de antes";
    const prueba::InstantaneaEscenario antes = prueba::Instantanea(e);
    CEscenario plantilla(kDia, kDia);
    plantilla.tieneMomento = false;
    const std::string texto = modelo::TextoEscenario(plantilla) + "\n\n\nEnergia\t" + c.valor;
    const modelo::InformeFichero informe = modelo::LeerEscenario(e, texto);
    EXPECT_EQ(informe.tipo, ResultadoFichero::FormatoIncorrecto) << informe.motivo;
    EXPECT_EQ(informe.linea, 14) << informe.motivo;
    EXPECT_NE(informe.motivo.find(c.enElMotivo), std::string::npos) << informe.motivo;
    // An empty string means no difference between the two snapshots; the settings and the notes
    // are also compared directly below.
    EXPECT_EQ(prueba::DiferenciaEscenario(antes, prueba::Instantanea(e)), "");
    EXPECT_EQ(e.energia, Cambiados());
    EXPECT_EQ(e.notas, "las de antes");
}

// The value's fields go in this order: transposition model, Linke turbidity, incidence modifier,
// its parameter and the albedo, one value or twelve. The parameter is a dash exactly when the
// modifier is ninguno, so 0.05 after ninguno is refused, and so is a dash after ashrae. In the
// monthly case the tenth value is -0.1, hence October in the message.
INSTANTIATE_TEST_SUITE_P(
    LineaEnergia, EnergiaMala,
    testing::Values(
        CasoEnergiaMala{"ModeloDesconocido", "klucher\t3\tninguno\t-\t0.2",
                        "Modelo de transposición: «klucher»"},
        CasoEnergiaMala{"Vacia", "", "Modelo de transposición"},
        CasoEnergiaMala{"SinAlbedo", "perez\t3\tninguno\t-", "Albedo: falta su valor"},
        CasoEnergiaMala{"SoloElModelo", "perez", "Turbidez de Linke: falta su valor"},
        CasoEnergiaMala{"LinkeNoNumero", "perez\ttres\tninguno\t-\t0.2",
                        "Turbidez de Linke: «tres»"},
        CasoEnergiaMala{"LinkeFueraDeRango", "perez\t12\tninguno\t-\t0.2",
                        "Turbidez de Linke: la turbidez de Linke (12) debe estar entre 1 y 10"},
        CasoEnergiaMala{"IamDesconocido", "perez\t3\tsandia\t-\t0.2",
                        "Modificador de incidencia: «sandia»"},
        CasoEnergiaMala{"ParametroSinModificador", "perez\t3\tninguno\t0.05\t0.2",
                        "Parámetro del modificador: «0.05» sobra"},
        CasoEnergiaMala{"ParametroNoNumero", "perez\t3\tashrae\t-\t0.2",
                        "Parámetro del modificador: «-»"},
        CasoEnergiaMala{"B0FueraDeRango", "perez\t3\tashrae\t1.5\t0.2",
                        "Parámetro del modificador: el coeficiente b0"},
        CasoEnergiaMala{"IndiceDeRefraccionUno", "perez\t3\tfisico\t1\t0.2",
                        "el índice de refracción"},
        CasoEnergiaMala{"AlbedoFueraDeRango", "perez\t3\tninguno\t-\t1.2",
                        "Albedo: el albedo debe ser un número de 0 a 1"},
        CasoEnergiaMala{"AlbedoDeUnMesFueraDeRango",
                        "perez\t3\tninguno\t-\t0.2\t0.2\t0.2\t0.2\t0.2\t0.2\t0.2\t0.2\t0.2\t-0.1"
                        "\t0.2\t0.2",
                        "Albedo: el albedo de octubre"},
        CasoEnergiaMala{"TresAlbedos", "perez\t3\tninguno\t-\t0.2\t0.3\t0.4",
                        "Albedo: se da un albedo para todo el año o doce"},
        CasoEnergiaMala{"AlbedoNoNumero", "perez\t3\tninguno\t-\tnieve", "Albedo: «nieve»"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(LineaEnergia, DosLineasSeRechazan) {
    CEscenario plantilla(kDia, kDia);
    plantilla.tieneMomento = false;
    const std::string linea = "Energia\tperez\t3.000000\tninguno\t-\t0.200000";
    CEscenario e(kDia, kDia);
    const modelo::InformeFichero informe = modelo::LeerEscenario(
        e, modelo::TextoEscenario(plantilla) + "\n\n\n" + linea + "\n" + linea);
    EXPECT_EQ(informe.tipo, ResultadoFichero::FormatoIncorrecto);
    EXPECT_EQ(informe.linea, 15);
}

// The checks name the field: the dialog and the command line show these.
TEST(AjustesEnergia, LosRechazosNombranElCampo) {
    AjustesEnergia a;
    a.iam = modelo::ModeloIam::MartinRuiz;
    a.parametroIam = 0.0;
    // The check returns something only when a setting is wrong, so true here means refused, and
    // the ASSERT protects the dereferences that follow.
    ASSERT_TRUE(modelo::ValidarAjustesEnergia(a));
    EXPECT_EQ(modelo::ValidarAjustesEnergia(a)->campo, modelo::CampoEnergia::ParametroIam);
    EXPECT_TRUE(modelo::ValidarAjustesEnergia(a)->Mensaje().starts_with(
        "Parámetro del modificador: el coeficiente ar"));
    // With the modifier's own default the remaining settings pass, so the next refusal can only
    // come from the turbidity.
    a.parametroIam = modelo::ParametroIamPorDefecto(modelo::ModeloIam::MartinRuiz);
    EXPECT_FALSE(modelo::ValidarAjustesEnergia(a));
    // Below the lowest turbidity allowed, 1.
    a.linke = 0.5;
    ASSERT_TRUE(modelo::ValidarAjustesEnergia(a));
    EXPECT_EQ(modelo::ValidarAjustesEnergia(a)->campo, modelo::CampoEnergia::Linke);
    // Iam() hands parametroIam over as the coefficient of the chosen model: the Martin-Ruiz
    // default set above comes out as ar = 0.16. It does so even while the turbidity is out of
    // range.
    EXPECT_EQ(a.Iam().ar, 0.16);
    EXPECT_EQ(a.Iam().modelo, modelo::ModeloIam::MartinRuiz);
    // An empty list is refused, while twelve values are taken as one per month.
    EXPECT_FALSE(modelo::CrearAlbedo({}));
    EXPECT_TRUE(modelo::CrearAlbedo(std::vector<double>(12, 0.25)));
    // The default albedo holds for the whole year and comes back as a single value, not as twelve
    // equal ones.
    EXPECT_EQ(modelo::ValoresAlbedo(modelo::AlbedoSuelo{}), std::vector<double>{0.2});
}

} // namespace
