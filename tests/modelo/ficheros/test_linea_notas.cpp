// The notes line of the scenario file: its escape, its place after the moment and the place, what
// an older reader makes of it, and the refusals of a malformed one.
#include "modelo/ficheros/LineaNotas.h"
#include "modelo/ficheros/LineasClave.h"

#include "modelo/escenario/NotasEscenario.h"
#include "modelo/ficheros/FicheroEscenario.h"
#include "modelo/ficheros/LineasMomento.h"
#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using modelo::CEscenario;
using modelo::ResultadoFichero;

const modelo::FechaHora kDia{2025, 3, 20, 12, 0, 0};

// Random notes: runs of pieces that an escape could confuse (the escape characters themselves,
// the escapes written out, the key, multi-byte UTF-8 of 2, 3 and 4 bytes).
std::string NotasAlAzar(std::mt19937& azar) {
    static const std::vector<std::string> piezas = {
        "a",    "Z",       " ",    "\n", "\r", "\t", "\\", "n",   "t",  "r",   "\\n",
        "\\\\", "Notas\t", "\r\n", "ñ",  "€",  "😀",  "·",  "0.5", "  ", "\n\n"};
    // Both bounds are included, so the last index is size() - 1; size() itself would read past the
    // vector. At least one piece is drawn, so the notes are not empty.
    std::uniform_int_distribution<std::size_t> largo(1, 40);
    std::uniform_int_distribution<std::size_t> cual(0, piezas.size() - 1);
    std::string notas;
    for (std::size_t n = largo(azar); n > 0; --n) {
        notas += piezas[cual(azar)];
    }
    return notas;
}

// What follows the last value of line 11.
std::string DespuesDeLaLinea11(const std::string& texto) {
    std::size_t fin = 0;
    for (int linea = 0; linea < 11; ++linea) {
        // Later searches start one past the break just found, since starting on it would find the
        // same one again. A text of eleven lines with no final break has just ten breaks and gives
        // an empty string; otherwise the tail starts with the eleventh break itself.
        fin = texto.find('\n', linea == 0 ? 0 : fin + 1);
        if (fin == std::string::npos) {
            return {};
        }
    }
    return texto.substr(fin);
}

TEST(LineaNotas, ElEscapeVaYVuelveEnUnaSolaLinea) {
    // The fixed seed repeats the same sequence from run to run, so a failure can be reproduced.
    std::mt19937 azar(20261225);
    for (int i = 0; i < 2000; ++i) {
        const std::string notas = NotasAlAzar(azar);
        const std::string escapadas = modelo::EscaparNotas(notas);
        // The escaped text has to be one value on one line, so none of the three raw characters
        // may be left in it.
        ASSERT_EQ(escapadas.find_first_of("\n\r\t"), std::string::npos) << escapadas;
        const modelo::NotasDesescapadas vuelta = modelo::DesescaparNotas(escapadas);
        ASSERT_TRUE(vuelta.notas.has_value()) << vuelta.motivo;
        ASSERT_EQ(*vuelta.notas, notas);
    }
}

// Every kind of scenario with random notes: saved, read into another scenario and saved again,
// the same notes and the same bytes; and the moment a reader that knows only the moment's lines
// finds is the one of the same scenario without notes.
TEST(LineaNotas, ElFicheroConNotasVaYVuelveSinConfundirAlLectorDelMomento) {
    const modelo::Lugar madrid{-3.70379, modelo::HusoHorario::Leer("Europe/Madrid").Valor(), 650.0,
                               modelo::ModoHora::Oficial};
    struct Clase {
        const char* nombre;
        bool conMomento;
        std::optional<modelo::Lugar> lugar;
    };
    const Clase clases[] = {
        {"sin momento", false, std::nullopt},
        {"con momento", true, std::nullopt},
        {"con momento y lugar", true, madrid},
    };
    // One generator runs through the 3 × 2 × 100 combinations, so the notes are drawn afresh for
    // each scenario instead of repeating the same hundred.
    std::mt19937 azar(7);
    for (const Clase& clase : clases) {
        for (const bool salto : {false, true}) {
            for (int i = 0; i < 100; ++i) {
                SCOPED_TRACE(std::string(clase.nombre) + (salto ? ", salto final, " : ", ") +
                             std::to_string(i));
                CEscenario e(kDia, kDia);
                if (clase.conMomento) {
                    ASSERT_EQ(e.AplicarMomento(e.latitud, kDia, {2025, 1, 1, 15, 30, 0},
                                               clase.lugar, modelo::Ocurrencia::Primera),
                              "");
                } else {
                    e.tieneMomento = false;
                }
                e.saltoDeLineaFinal = salto;
                const std::string sinNotas = modelo::TextoEscenario(e);
                e.notas = NotasAlAzar(azar);
                const std::string texto = modelo::TextoEscenario(e);

                // The target starts with another moment and other notes, so what it holds after
                // the read comes from the text.
                CEscenario leido(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
                leido.notas = "otras";
                ASSERT_EQ(modelo::LeerEscenario(leido, texto), ResultadoFichero::Correcto);
                EXPECT_EQ(leido.notas, e.notas);
                EXPECT_EQ(leido.tieneMomento, clase.conMomento);
                EXPECT_EQ(leido.saltoDeLineaFinal, salto);
                EXPECT_EQ(modelo::TextoEscenario(leido), texto);

                const modelo::LecturaMomento viejo =
                    modelo::LeerMomento(DespuesDeLaLinea11(texto), 11);
                const modelo::LecturaMomento sinEllas =
                    modelo::LeerMomento(DespuesDeLaLinea11(sinNotas), 11);
                EXPECT_EQ(viejo.lineaMala, 0) << viejo.motivo;
                EXPECT_EQ(viejo.momento, sinEllas.momento);
            }
        }
    }
}

TEST(LineasClave, SinLineasNoHayNadaYLasLineasVaciasSoloSiHayAlguna) {
    using modelo::TextoLineasClave;
    const std::vector<modelo::LineaClave> notas{{modelo::kClaveNotas, "x"}};
    EXPECT_EQ(TextoLineasClave({}, false, false), "");
    EXPECT_EQ(TextoLineasClave({}, true, true), "");
    EXPECT_EQ(TextoLineasClave(notas, false, false), "\n\n\nNotas\tx");
    EXPECT_EQ(TextoLineasClave(notas, true, false), "\n\nNotas\tx");
    EXPECT_EQ(TextoLineasClave(notas, true, true), "\nNotas\tx");
    EXPECT_EQ(TextoLineasClave({{"A", "1"}, {"B", ""}}, true, true), "\nA\t1\nB\t");
    EXPECT_EQ(modelo::EscaparNotas("a\\b\nc\td\re"), "a\\\\b\\nc\\td\\re");
}

TEST(LineasClave, UnaLineaSinUnaClaveConocidaSePasaPorAlto) {
    constexpr std::string_view claves[] = {modelo::kClaveNotas, "Otra"};
    // Each of these misses a key by a different thing: no tab, a small letter, a space for the
    // tab, a longer word that begins with the known key Otra, and plain text. A match needs the
    // exact key and the tab after it.
    for (const char* linea : {"Notas", "notas\tx", "Notas x", "Otras\tx", "una versión futura"}) {
        const modelo::LecturaLineasClave l =
            modelo::LeerLineasClave(std::string("\n\n\n") + linea, 11, claves);
        EXPECT_EQ(l.lineaMala, 0) << linea;
        EXPECT_TRUE(l.lineas.empty()) << linea;
    }
    // CR LF: the CR is the line's end, not the value's.
    const modelo::LecturaLineasClave crlf =
        modelo::LeerLineasClave("\r\n\r\n\r\nNotas\ta\\rb\r\n", 11, claves);
    ASSERT_EQ(crlf.lineas.size(), 1u);
    // The \\r of the source is a backslash and an r, so the value comes out still escaped; undoing
    // that is the work of DesescaparNotas.
    EXPECT_EQ(crlf.lineas[0].valor, "a\\rb");
    EXPECT_FALSE(crlf.saltoDeLineaFinal);
}

TEST(LineasClave, CadaLineaConSuClaveSuValorYSuLinea) {
    constexpr std::string_view claves[] = {modelo::kClaveNotas, "Otra"};
    const modelo::LecturaLineasClave l =
        modelo::LeerLineasClave("\n\n\nNotas\tn\nfutura\tz\nOtra\t1\t2\nOtra\t3\n", 11, claves);
    ASSERT_EQ(l.lineaMala, 0) << l.motivo;
    ASSERT_EQ(l.lineas.size(), 3u);
    EXPECT_EQ(l.lineas[0].clave, "Notas");
    EXPECT_EQ(l.lineas[0].linea, 14);
    EXPECT_EQ(l.lineas[1].valor, "1\t2");
    EXPECT_EQ(l.lineas[1].linea, 16);
    EXPECT_EQ(l.lineas[2].linea, 17);
    EXPECT_TRUE(l.saltoDeLineaFinal);
    // A line after the last keyed one, even one of a later version, is not the file's end.
    EXPECT_FALSE(modelo::LeerLineasClave("\n\n\nOtra\t1\nfutura\n", 11, claves).saltoDeLineaFinal);
}

// The default scenario's eleven lines, as the program writes them.
std::string OnceLineas() {
    CEscenario e(kDia, kDia);
    e.tieneMomento = false;
    return modelo::TextoEscenario(e);
}

struct CasoNotasMalas {
    const char* nombre;
    std::string lineas; // after line 11
    int linea;
    const char* enElMotivo;
};

void PrintTo(const CasoNotasMalas& c, std::ostream* os) {
    *os << c.nombre;
}

class NotasMalas : public testing::TestWithParam<CasoNotasMalas> {};

TEST_P(NotasMalas, SeRechazaTodoElFicheroNombrandoLaLinea) {
    const CasoNotasMalas& c = GetParam();
    CEscenario e(kDia, kDia);
    e.notas = "las de antes";
    const prueba::InstantaneaEscenario antes = prueba::Instantanea(e);
    const modelo::InformeFichero informe = modelo::LeerEscenario(e, OnceLineas() + c.lineas);
    EXPECT_EQ(informe.tipo, ResultadoFichero::FormatoIncorrecto) << informe.motivo;
    EXPECT_EQ(informe.linea, c.linea) << informe.motivo;
    EXPECT_NE(informe.motivo.find(c.enElMotivo), std::string::npos) << informe.motivo;
    EXPECT_EQ(prueba::DiferenciaEscenario(antes, prueba::Instantanea(e)), "");
    EXPECT_NE(modelo::DescribirInforme(informe, "/obra/nave.esc")
                  .find("«/obra/nave.esc», línea " + std::to_string(c.linea) + ": "),
              std::string::npos);
}

// C0 AF is a two-byte form of the one-byte slash, ED A0 80 would be the surrogate U+D800, and F4
// 90 80 80 would be U+110000, one past the last code point; UTF-8 forbids the three. The literal
// in ByteSueltoDeLatin1 is cut after \xed because a hex escape takes every hex digit that follows,
// and the a would join it. The case names become test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    LineaNotas, NotasMalas,
    testing::Values(
        CasoNotasMalas{"EscapeDesconocido", "\n\n\nNotas\tuna \\x rara", 14, "«\\x»"},
        CasoNotasMalas{"BarraAlFinal", "\n\n\nNotas\tacaba en \\", 14, "barra invertida sola"},
        CasoNotasMalas{"BarraAntesDeUnaEnie", "\n\n\nNotas\t\\ñ", 14, "barra invertida"},
        CasoNotasMalas{"ByteSueltoDeLatin1",
                       "\n\n\nNotas\tporter\xed"
                       "a",
                       14, "UTF-8"},
        CasoNotasMalas{"SecuenciaCortada", "\n\n\nNotas\t\xe2\x82", 14, "UTF-8"},
        CasoNotasMalas{"FormaLarga", "\n\n\nNotas\t\xc0\xaf", 14, "UTF-8"},
        CasoNotasMalas{"MitadDeUnPar", "\n\n\nNotas\t\xed\xa0\x80", 14, "UTF-8"},
        CasoNotasMalas{"MasAllaDeUnicode", "\n\n\nNotas\t\xf4\x90\x80\x80", 14, "UTF-8"},
        CasoNotasMalas{"DemasiadoLargas",
                       "\n\n\nNotas\t" + std::string(modelo::kMaximoBytesNotas + 1, 'a'), 14,
                       "caben como mucho"},
        // Where an older reader expects the moment or the place.
        CasoNotasMalas{"DosVeces", "\n\n\nNotas\tuna\nNotas\totra", 15, "ya estaba en la línea 14"},
        CasoNotasMalas{"EnLaLineaDelMomento", "\nNotas\tantes de tiempo", 12, "línea 14"},
        CasoNotasMalas{"EnLaLineaDelLugar", "\n2026-06-21\t10:00:00\nNotas\tantes de tiempo", 13,
                       "línea 14"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(NotasEscenario, LoQueCabeEnLasNotas) {
    EXPECT_EQ(modelo::ErrorDeNotas(""), "");
    EXPECT_EQ(modelo::ErrorDeNotas("Ñandú 😀 €\n\t\\"), "");
    // Exactly the limit is accepted. The next text has one byte less plus the two bytes of ñ,
    // which makes one byte too many.
    EXPECT_EQ(modelo::ErrorDeNotas(std::string(modelo::kMaximoBytesNotas, 'a')), "");
    // The limit is in bytes: a last character that would pass it is refused whole.
    EXPECT_NE(modelo::ErrorDeNotas(std::string(modelo::kMaximoBytesNotas - 1, 'a') + "ñ"), "");
    EXPECT_NE(modelo::ErrorDeNotas("\xef\xbf"), "");
    EXPECT_EQ(modelo::ErrorDeNotas("\xef\xbf\xbf\xf4\x8f\xbf\xbf"), ""); // U+FFFF, U+10FFFF
    // The message counts bytes from 1: a and b are bytes 1 and 2, so \xff is byte 3.
    EXPECT_EQ(modelo::ErrorDeNotas("ab\xff"), "las notas no son texto UTF-8 válido (byte 3).");
}

} // namespace
