// The horizon line of the scenario file: after the notes, back byte for byte, passed over by a
// reader of the moment alone, and refused whole, naming the line, when malformed.
#include "modelo/ficheros/LineaHorizonte.h"

#include "modelo/ficheros/FicheroEscenario.h"
#include "modelo/ficheros/LineasMomento.h"
#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

namespace {

using modelo::CEscenario;
using modelo::PerfilHorizonte;
using modelo::ResultadoFichero;

// Scenarios are built in memory, written with TextoEscenario and read back with LeerEscenario, and
// the second text is compared with the first. Files the program saved go through the same round
// trip. The malformed cases are appended to the eleven lines of a plain scenario, and then the
// report and a snapshot of the scenario are checked. The moment's own reader, LeerMomento, is run
// on the text with and without the added lines to show that its answer stays the same.
const modelo::FechaHora kDia{2025, 3, 20, 12, 0, 0};

// A refused profile fails the test here with its message, and the default one is returned so that
// the caller goes on without asking for a value that does not exist.
PerfilHorizonte Perfil(std::vector<modelo::PuntoHorizonte> puntos) {
    auto r = PerfilHorizonte::Crear(std::move(puntos));
    EXPECT_TRUE(r.Correcto()) << r.Mensaje();
    return r.Correcto() ? r.Valor() : PerfilHorizonte{};
}

std::string Contenido(const char* nombre) {
    std::ifstream f(std::string(TOLVEA_FICHEROS_PRUEBA) + "/" + nombre, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::string DespuesDeLaLinea11(const std::string& texto) {
    std::size_t p = 0;
    for (int i = 0; i < 11; ++i) {
        p = texto.find('\n', p) + 1;
    }
    return texto.substr(p - 1);
}

TEST(LineaHorizonte, DespuesDeLasNotasYDeVuelta) {
    CEscenario e(kDia, kDia);
    ASSERT_EQ(e.AplicarMomento(e.latitud, kDia, {2025, 1, 1, 15, 30, 0}, std::nullopt,
                               modelo::Ocurrencia::Primera),
              "");
    // Taken before the notes and the horizon are set: it serves below both as the reference for
    // the moment and as a file without the line.
    const std::string sinHorizonte = modelo::TextoEscenario(e);
    e.notas = "orientación del tejado";
    e.horizonte = Perfil({{-120.0, 4.25}, {0.0, 1.0}, {95.5, 10.125}});
    const std::string texto = modelo::TextoEscenario(e);
    // Each point goes out as azimuth and elevation with six decimals, so {95.5, 10.125} ends the
    // text as 95.500000 and 10.125000.
    EXPECT_TRUE(texto.ends_with("\nNotas\torientación del tejado\nHorizonte\t-120.000000\t4.250000"
                                "\t0.000000\t1.000000\t95.500000\t10.125000"))
        << texto;
    CEscenario leido(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    leido.horizonte = Perfil({{10.0, 1.0}});
    ASSERT_EQ(modelo::LeerEscenario(leido, texto), ResultadoFichero::Correcto);
    EXPECT_EQ(leido.horizonte, e.horizonte);
    EXPECT_EQ(modelo::TextoEscenario(leido), texto);
    // A reader of the moment alone finds the same moment.
    const modelo::LecturaMomento viejo = modelo::LeerMomento(DespuesDeLaLinea11(texto), 11);
    const modelo::LecturaMomento sinEl = modelo::LeerMomento(DespuesDeLaLinea11(sinHorizonte), 11);
    EXPECT_EQ(viejo.lineaMala, 0) << viejo.motivo;
    EXPECT_EQ(viejo.momento, sinEl.momento);
    // A file without the line has a flat horizon, whatever the scenario had.
    ASSERT_EQ(modelo::LeerEscenario(leido, sinHorizonte), ResultadoFichero::Correcto);
    EXPECT_TRUE(leido.horizonte.Plano());
}

TEST(LineaHorizonte, SinMomentoEnLaLinea14) {
    CEscenario e(kDia, kDia);
    e.tieneMomento = false;
    e.horizonte = Perfil({{0.0, 2.0}});
    const std::string texto = modelo::TextoEscenario(e);
    EXPECT_TRUE(texto.ends_with("\n40.400000\n\n\nHorizonte\t0.000000\t2.000000")) << texto;
}

// Opened and saved unchanged, byte for byte.
TEST(LineaHorizonte, FicherosDelProgramaByteAByte) {
    for (const char* nombre :
         {"programa_con_horizonte.esc", "programa_con_horizonte_sin_momento.esc"}) {
        SCOPED_TRACE(nombre);
        const std::string texto = Contenido(nombre);
        // A file that cannot be opened reads as an empty string and stops the test here.
        ASSERT_FALSE(texto.empty());
        CEscenario e(kDia, kDia);
        ASSERT_EQ(modelo::LeerEscenario(e, texto), ResultadoFichero::Correcto);
        EXPECT_FALSE(e.horizonte.Plano());
        EXPECT_EQ(modelo::TextoEscenario(e), texto);
    }
}

struct CasoHorizonteMalo {
    const char* nombre;
    std::string lineas; // after line 11
    int linea;
    const char* enElMotivo;
};

void PrintTo(const CasoHorizonteMalo& c, std::ostream* os) {
    *os << c.nombre;
}

class HorizonteMalo : public testing::TestWithParam<CasoHorizonteMalo> {};

std::string OnceLineas() {
    CEscenario e(kDia, kDia);
    e.tieneMomento = false;
    return modelo::TextoEscenario(e);
}

TEST_P(HorizonteMalo, SeRechazaTodoElFicheroNombrandoLaLinea) {
    const CasoHorizonteMalo& c = GetParam();
    CEscenario e(kDia, kDia);
    e.horizonte = Perfil({{5.0, 5.0}});
    e.notas = "las de antes";
    const prueba::InstantaneaEscenario antes = prueba::Instantanea(e);
    const modelo::InformeFichero informe = modelo::LeerEscenario(e, OnceLineas() + c.lineas);
    EXPECT_EQ(informe.tipo, ResultadoFichero::FormatoIncorrecto) << informe.motivo;
    EXPECT_EQ(informe.linea, c.linea) << informe.motivo;
    EXPECT_NE(informe.motivo.find(c.enElMotivo), std::string::npos) << informe.motivo;
    EXPECT_EQ(prueba::DiferenciaEscenario(antes, prueba::Instantanea(e)), "");
}

INSTANTIATE_TEST_SUITE_P(
    LineaHorizonte, HorizonteMalo,
    testing::Values(
        CasoHorizonteMalo{"SinValores", "\n\n\nHorizonte\t", 14, "ningún punto"},
        CasoHorizonteMalo{"Impar", "\n\n\nHorizonte\t0.000000\t1.000000\t5.000000", 14,
                          "de dos en dos"},
        CasoHorizonteMalo{"NoEsUnNumero", "\n\n\nNotas\tx\nHorizonte\t0.000000\tdos", 15,
                          "valor 2"},
        CasoHorizonteMalo{"TabuladorFinal", "\n\n\nHorizonte\t0.000000\t1.000000\t", 14,
                          "tabulador"},
        CasoHorizonteMalo{"AzimutQueNoCrece",
                          "\n\n\nHorizonte\t10.000000\t1.000000\t10.000000\t2.000000", 14,
                          "crecer"},
        CasoHorizonteMalo{"ElevacionNegativa", "\n\n\nHorizonte\t10.000000\t-1.000000", 14,
                          "0° a 90°"},
        CasoHorizonteMalo{"NorteDosVeces",
                          "\n\n\nHorizonte\t-180.000000\t1.000000\t180.000000\t1.000000", 14,
                          "mismo azimut"},
        CasoHorizonteMalo{"DosVeces",
                          "\n\n\nHorizonte\t0.000000\t1.000000\nHorizonte\t0.000000\t1.000000", 15,
                          "ya estaba en la línea 14"},
        CasoHorizonteMalo{"EnLaLineaDelMomento", "\nHorizonte\t0.000000\t1.000000", 12,
                          "línea 14"}),
    [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
