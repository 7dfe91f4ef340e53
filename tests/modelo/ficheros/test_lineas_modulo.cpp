// The scenario's "Modulo" and "Cadenas" lines: written after the notes, read back the same, byte
// for byte from a file the program wrote, and a malformed one refusing the whole file by its line.
#include "modelo/electrico/CatalogoModulos.h"
#include "modelo/ficheros/FicheroEscenario.h"
#include "modelo/ficheros/LineasModulo.h"
#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using modelo::CEscenario;
using modelo::ResultadoFichero;

const modelo::FechaHora kDia{2009, 6, 21, 0, 0, 0};

std::string Contenido(const std::string& nombre) {
    std::ifstream f(std::string(TOLVEA_FICHEROS_PRUEBA) + "/" + nombre, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

modelo::ModuloFV Generico() {
    auto r = modelo::LeerFicheroCatalogoModulos(std::string(TOLVEA_DATOS) + "/" +
                                                modelo::kNombreCatalogoModulos);
    EXPECT_TRUE(r.Correcto()) << r.Mensaje();
    return r.Correcto() ? r.Valor().front() : modelo::ModuloFV{};
}

TEST(LineasModulo, FicheroDelProgramaByteAByte) {
    const std::string texto = Contenido("programa_con_modulo.esc");
    ASSERT_FALSE(texto.empty());
    CEscenario e(kDia, kDia);
    ASSERT_EQ(modelo::LeerEscenario(e, texto), ResultadoFichero::Correcto);
    ASSERT_TRUE(e.modulo.has_value());
    EXPECT_EQ(*e.modulo, Generico());
    EXPECT_EQ(e.modulosPorCadena, 12);
    EXPECT_FALSE(e.notas.empty());
    EXPECT_EQ(modelo::TextoEscenario(e), texto);

    // Another file without the lines takes the module away: nothing stays of the one before.
    const std::string sinModulo = Contenido("programa_con_notas.esc");
    ASSERT_EQ(modelo::LeerEscenario(e, sinModulo), ResultadoFichero::Correcto);
    EXPECT_FALSE(e.modulo.has_value());
    EXPECT_EQ(e.modulosPorCadena, modelo::kModulosPorCadenaPorDefecto);
    EXPECT_EQ(modelo::TextoEscenario(e), sinModulo);
}

// Modulo after the notes, Cadenas after it; strings alone only when not the default; each state
// read back gives the same text.
TEST(LineasModulo, OrdenYVuelta) {
    struct Caso {
        const char* nombre;
        bool modulo;
        int cadenas;
        bool notas;
        const char* claves; // the keys after line 13, in order
    };
    const Caso casos[] = {
        {"Nada", false, modelo::kModulosPorCadenaPorDefecto, false, ""},
        {"SoloCadenas", false, 8, false, "Cadenas"},
        {"ModuloPorDefecto", true, modelo::kModulosPorCadenaPorDefecto, false, "Modulo,Cadenas"},
        {"NotasModuloCadenas", true, 7, true, "Notas,Modulo,Cadenas"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CEscenario e(kDia, kDia);
        if (c.modulo) {
            e.modulo = Generico();
        }
        e.modulosPorCadena = c.cadenas;
        e.notas = c.notas ? "nota" : "";
        const std::string texto = modelo::TextoEscenario(e);
        std::string claves;
        std::istringstream lineas(texto);
        std::string linea;
        for (int n = 1; std::getline(lineas, linea); ++n) {
            if (n >= 14) {
                claves += (claves.empty() ? "" : ",") + linea.substr(0, linea.find('\t'));
            }
        }
        EXPECT_EQ(claves, c.claves);
        CEscenario leido(kDia, kDia);
        leido.modulo = Generico();
        leido.modulosPorCadena = 3;
        ASSERT_EQ(modelo::LeerEscenario(leido, texto), ResultadoFichero::Correcto);
        EXPECT_EQ(leido.modulo, e.modulo);
        EXPECT_EQ(leido.modulosPorCadena, e.modulosPorCadena);
        EXPECT_EQ(modelo::TextoEscenario(leido), texto);
    }
}

// A malformed line refuses the file naming its line and what is wrong, and the scenario read
// into keeps every value it had.
TEST(LineasModulo, LineaMalaRechazaTodo) {
    const std::string base = Contenido("programa_con_modulo.esc");
    const std::string modulo = modelo::ValorModulo(Generico());
    struct Caso {
        const char* nombre;
        std::string de, a; // replaced in the fixture
        int linea;
        const char* dice;
    };
    const Caso casos[] = {
        {"PmppNoNumero", "pmpp=300", "pmpp=3o0", 15, "«pmpp»"},
        {"PmppNegativo", "pmpp=300", "pmpp=-300", 15, "«pmpp» debe ser"},
        {"FaltaCampo", "; diodos=3", "", 15, "«diodos»"},
        {"CampoDesconocido", "; ancho=0.992", "; ancho=0.992; color=azul", 15, "«color»"},
        {"DiodosNoDividen", "diodos=3", "diodos=4", 15, "diodos"},
        {"ModuloVacio", "Modulo\t" + modulo, "Modulo\t", 15, "clave=valor"},
        {"CadenasCero", "Cadenas\t12", "Cadenas\t0", 16, "entre 1 y 1000"},
        {"CadenasTexto", "Cadenas\t12", "Cadenas\tdoce", 16, "«doce»"},
        {"CadenasRepetida", "Cadenas\t12", "Cadenas\t12\nCadenas\t13", 17, "solo puede haber una"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::string texto = base;
        const auto donde = texto.find(c.de);
        ASSERT_NE(donde, std::string::npos);
        texto.replace(donde, c.de.size(), c.a);
        CEscenario e(kDia, kDia);
        e.modulosPorCadena = 5;
        const std::string antes = modelo::TextoEscenario(e);
        const modelo::InformeFichero informe = modelo::LeerEscenario(e, texto);
        EXPECT_EQ(informe.tipo, ResultadoFichero::FormatoIncorrecto);
        EXPECT_EQ(informe.linea, c.linea);
        EXPECT_NE(informe.motivo.find(c.dice), std::string::npos) << informe.motivo;
        EXPECT_EQ(modelo::TextoEscenario(e), antes);
        EXPECT_FALSE(e.modulo.has_value());
    }
}

// Readers that know only the notes, or nothing after line 11, pass over the new lines.
TEST(LineasModulo, LectoresAnterioresLasPasanPorAlto) {
    const std::string texto = Contenido("programa_con_modulo.esc");
    const std::string notas = Contenido("programa_con_notas.esc");
    ASSERT_EQ(texto.substr(0, notas.size()), notas);
    EXPECT_EQ(texto.substr(notas.size(), 8), "\nModulo\t");
}

} // namespace
