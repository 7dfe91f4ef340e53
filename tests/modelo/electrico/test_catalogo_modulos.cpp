// The module catalogue: the installed file, a written catalogue read back, and bad files refused
// whole, naming the line and the field.
#include "modelo/electrico/CatalogoModulos.h"
#include "tests/comun/AyudasPrueba.h"
#include "tests/modelo/electrico/ModulosPrueba.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

using namespace modelo;
using prueba::PrintTo;

// Checks reading and writing of the module catalogue, one module a line. kLinea is a complete
// valid line, and Cambiar derives the faulty texts from it by altering one piece, so that each
// refusal has a single cause. The texts go through LeerCatalogoModulos, which gives either the
// modules or a message, and the tests look for a fragment of that message. The installed file
// serves for the contents and for the round trip.
const char* const kLinea =
    "nombre=M; pmpp=300; vmpp=32.6; impp=9.2; voc=39.8; isc=9.75; coef_pmpp=-0.39; "
    "coef_voc=-0.3; coef_isc=0.05; celulas_serie=60; columnas=6; filas=10; "
    "tipo_celula=entera; diodos=3; largo=1.65; ancho=0.992";

// Replaces the first occurrence of de only. If de is missing the check fails, since the line would
// come back unchanged and a case meant to be faulty would hold a valid line.
std::string Cambiar(const std::string& linea, const std::string& de, const std::string& a) {
    std::string s = linea;
    const auto p = s.find(de);
    EXPECT_NE(p, std::string::npos) << de;
    return p == std::string::npos ? s : s.replace(p, de.size(), a);
}

TEST(CatalogoModulos, ElInstaladoTieneLosCuatroGenericos) {
    const auto& m = prueba::ModulosGenericos();
    // Stops the test on a wrong count, because the lines below index up to m[3].
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0].nombre, "Genérico 60 células 300 W");
    EXPECT_EQ(m[1].nombre, "Genérico 72 células 400 W");
    EXPECT_EQ(m[2].nombre, "Genérico 120 medias células 370 W");
    EXPECT_EQ(m[3].nombre, "Genérico 144 medias células 540 W");
    EXPECT_EQ(m[2].tipoCelula, TipoCelula::Media);
    EXPECT_EQ(m[2].celulasSerie, 60);
    // A half-cell module has two branches in parallel, so its 60 cells in series make 120 in all.
    EXPECT_EQ(m[2].NumeroCelulas(), 120);
    EXPECT_DOUBLE_EQ(m[3].impp, 12.98);
}

TEST(CatalogoModulos, LoEscritoSeLeeIgual) {
    const auto& modulos = prueba::ModulosGenericos();
    const std::string texto = EscribirCatalogoModulos(modulos);
    const auto leidos = LeerCatalogoModulos(texto);
    ASSERT_TRUE(leidos.Correcto()) << leidos.Mensaje();
    // The comparison is between whole modules, so the text has to carry each field closely enough
    // to be read back equal.
    EXPECT_EQ(leidos.Valor(), modulos);
}

// The numbers are read with a point whatever the process's locale says.
TEST(CatalogoModulos, IgualConLocaleDeComa) {
    // Copied into a string because a later setlocale call may overwrite the text the pointer
    // refers to.
    const std::string antes = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale returns null and changes nothing when the system lacks this locale, so there is
    // nothing to restore before skipping.
    if (!std::setlocale(LC_NUMERIC, "es_ES.UTF-8")) {
        GTEST_SKIP() << "sin locale de coma";
    }
    const auto leidos = LeerCatalogoModulos(kLinea);
    // Restored before the assertions: a failed ASSERT leaves the test at once, and the comma would
    // stay for the tests that follow.
    std::setlocale(LC_NUMERIC, antes.c_str());
    ASSERT_TRUE(leidos.Correcto()) << leidos.Mensaje();
    EXPECT_DOUBLE_EQ(leidos->front().vmpp, 32.6);
}

TEST(CatalogoModulos, ComentariosBlancosYFinDeLineaCrlf) {
    // A comment and an empty line ending in CRLF, then a line of spaces ending in LF alone; none
    // of them may count as a module or as an error.
    const std::string texto = "# comentario\r\n\r\n   \n" + std::string(kLinea) + "\r\n";
    const auto leidos = LeerCatalogoModulos(texto);
    ASSERT_TRUE(leidos.Correcto()) << leidos.Mensaje();
    ASSERT_EQ(leidos->size(), 1u);
    EXPECT_EQ(leidos->front().nombre, "M");
    // ancho is the last field, so its value stands right before the carriage return, which must
    // not spoil the number.
    EXPECT_DOUBLE_EQ(leidos->front().ancho, 0.992);
}

// nombre becomes part of the test's name, so it has to be unique and keep to letters, digits and
// underscores.
struct CasoFicheroMalo {
    const char* nombre;
    std::string texto;
    std::string esperado; // a part of the message: the line and the field
};

class FicheroModulosMalo : public testing::TestWithParam<CasoFicheroMalo> {};

TEST_P(FicheroModulosMalo, SeRechazaEnteroConLineaYCampo) {
    const auto leidos = LeerCatalogoModulos(GetParam().texto);
    ASSERT_FALSE(leidos.Correcto());
    // Only a fragment is sought, so the rest of the message can be reworded without breaking the
    // case.
    EXPECT_NE(leidos.Mensaje().find(GetParam().esperado), std::string::npos) << leidos.Mensaje();
}

const std::string kBuena = std::string(kLinea) + "\n";

INSTANTIATE_TEST_SUITE_P(
    CatalogoModulos, FicheroModulosMalo,
    testing::Values(
        CasoFicheroMalo{"vacio", "", "ningún módulo"},
        CasoFicheroMalo{"solo_comentarios", "# nada\n\n", "ningún módulo"},
        CasoFicheroMalo{"numero_malo",
                        kBuena + Cambiar(kLinea, "nombre=M", "nombre=N") + "\n" +
                            Cambiar(kLinea, "pmpp=300", "pmpp=3o0"),
                        "Línea 3: campo «pmpp»"},
        CasoFicheroMalo{"coma_decimal", Cambiar(kLinea, "vmpp=32.6", "vmpp=32,6"),
                        "Línea 1: campo «vmpp»"},
        CasoFicheroMalo{"entero_con_decimales", Cambiar(kLinea, "diodos=3", "diodos=3.5"),
                        "Línea 1: campo «diodos»"},
        CasoFicheroMalo{"tipo_desconocido", Cambiar(kLinea, "tipo_celula=entera", "tipo_celula=x"),
                        "Línea 1: campo «tipo_celula»"},
        CasoFicheroMalo{"falta_un_campo", Cambiar(kLinea, "; diodos=3", ""),
                        "falta el campo «diodos»"},
        CasoFicheroMalo{"campo_repetido", std::string(kLinea) + "; voc=40",
                        "campo «voc»: aparece dos veces"},
        CasoFicheroMalo{"campo_desconocido", std::string(kLinea) + "; color=azul",
                        "«color» no existe"},
        CasoFicheroMalo{"sin_igual", std::string(kLinea) + "; basura", "«basura» no es un campo"},
        CasoFicheroMalo{"valor_imposible", kBuena + Cambiar(kLinea, "isc=9.75", "isc=-9.75"),
                        "Línea 2: El campo «isc»"},
        CasoFicheroMalo{"incoherente", Cambiar(kLinea, "coef_voc=-0.3", "coef_voc=0.3"),
                        "Línea 1: El campo «coef_voc»"},
        CasoFicheroMalo{"nombre_repetido", kBuena + kBuena, "Línea 2: campo «nombre»"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A file that can't be opened is an error with its own message, distinct from a catalogue without
// modules.
TEST(CatalogoModulos, FicheroQueNoExiste) {
    const auto leidos = LeerFicheroCatalogoModulos("/no/existe/modulos.txt");
    ASSERT_FALSE(leidos.Correcto());
    EXPECT_NE(leidos.Mensaje().find("No se puede abrir"), std::string::npos);
}

} // namespace
