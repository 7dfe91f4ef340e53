// The options table: both modes' lines read through it, and the help it prints.
#include "lineaordenes/TablaOpciones.h"

#include "tests/comun/AyudasPrueba.h"

#include "modelo/sol/PeriodoSimulacion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace lineaordenes;

// Tests the table that describes the command line options of both modes, from three sides.
// Argument lists go through the reader and must give either one typed value or one exact message.
// The table itself is walked to see that its names and identifiers do not clash. The help
// generated from it must list what each mode accepts, with ranges and choices, and keep within the
// line width. The small builders for dates, times and zones exist to write expected values
// briefly.
modelo::FechaHora Fecha(int anio, int mes, int dia) {
    modelo::FechaHora f;
    f.anio = anio;
    f.mes = mes;
    f.dia = dia;
    return f;
}

// Only the time fields are set; the date keeps its defaults, as it must for the whole-value
// comparison with what the reader returns.
modelo::FechaHora Hora(int hora, int minuto, int segundo) {
    modelo::FechaHora h;
    h.hora = hora;
    h.minuto = minuto;
    h.segundo = segundo;
    return h;
}

// Takes the value without looking for an error, so it is meant only for zone texts known to be
// valid. Reading the expected zone from text lets a case show that two spellings are equal:
// "UTC-3:30" must give the same zone as "UTC-03:30".
modelo::HusoHorario Huso(std::string_view texto) {
    return modelo::HusoHorario::Leer(texto).Valor();
}

// One line of arguments with one of two outcomes. With an option present, that option must hold
// the value and the error is empty; without one, the error is the full text expected.
struct CasoLinea {
    const char* nombre;
    Modo modo;
    std::vector<std::string_view> argumentos;
    std::size_t maxPosicionales;
    // Either the value one option must get…
    std::optional<IdOpcion> opcion;
    ValorOpcion valor;
    // …or the whole message that refuses the line.
    const char* error;
};

using prueba::PrintTo;

// Builds an accepted line. It allows one positional argument, so a case can put "salida.png"
// before its options, and leaves the error empty, which makes the test demand that no message
// appears.
CasoLinea Valor(const char* nombre, Modo modo, std::vector<std::string_view> argumentos,
                IdOpcion opcion, ValorOpcion valor) {
    return {nombre, modo, std::move(argumentos), 1, opcion, std::move(valor), ""};
}

// Builds a refused line. The option is left out, so the value is not looked at and only the
// message counts. It also allows a single positional, which is why a second one, "b.png", is the
// one reported.
CasoLinea Error(const char* nombre, Modo modo, std::vector<std::string_view> argumentos,
                const char* error) {
    return {nombre, modo, std::move(argumentos), 1, std::nullopt, {}, error};
}

class LineaDeUnModo : public testing::TestWithParam<CasoLinea> {};

TEST_P(LineaDeUnModo, DaSusValoresOElMensajeQueLaRechaza) {
    const CasoLinea& c = GetParam();
    const LineaLeida linea = LeerLinea(c.modo, c.argumentos, c.maxPosicionales);
    // Compares the whole message, not a fragment, so a change of wording, range or punctuation in
    // the table shows up here.
    EXPECT_EQ(linea.error, c.error);
    if (c.opcion) {
        // Stops the test when the option is absent, because the next step reads the stored
        // optional directly.
        ASSERT_TRUE(linea.Tiene(*c.opcion));
        // The identifier's number is the index into the values, so identifiers must stay within
        // that array.
        EXPECT_EQ(*linea.valores[static_cast<std::size_t>(*c.opcion)], c.valor);
    }
}

// Short names for the two modes keep each case of the long list below on one or two lines.
constexpr Modo R = Modo::Render;
constexpr Modo S = Modo::Sombras;

// The type of each expected value matters as well as its amount: latitude is compared as a double,
// -45.0, and the step as an integer, 30. Several cases sit on a limit or just past it, such as
// 16384 against 16385 for a side and -90 against 90.5 for a latitude. A text such as "-45" after
// an option that takes a value is read as that value, not as another option. The last case is
// built by hand because it allows no positional arguments at all.
INSTANTIATE_TEST_SUITE_P(
    TablaOpciones, LineaDeUnModo,
    testing::Values(
        Valor("latitud_sur_render", R, {"--latitud", "-45"}, IdOpcion::Latitud, -45.0),
        Valor("latitud_sur_sombras", S, {"--latitud", "-45"}, IdOpcion::Latitud, -45.0),
        Valor("latitud_polo_sur", S, {"--latitud", "-90"}, IdOpcion::Latitud, -90.0),
        Valor("latitud_con_igual_render", R, {"--latitud=-45"}, IdOpcion::Latitud, -45.0),
        Valor("paso_con_igual_sombras", S, {"--paso=30"}, IdOpcion::Paso, 30),
        Valor("fecha_bisiesta", S, {"--fecha", "2024-02-29"}, IdOpcion::Fecha, Fecha(2024, 2, 29)),
        Valor("hora_con_segundos", R, {"--hora=09:30:15"}, IdOpcion::Hora, Hora(9, 30, 15)),
        Valor("tamano", R, {"--tamano", "640x480"}, IdOpcion::Tamano, Tamano{640, 480}),
        Valor("tamano_en_el_limite", R, {"--tamano", "16384x1"}, IdOpcion::Tamano,
              Tamano{16384, 1}),
        Valor("eleccion_por_nombre", S, {"--periodo", "anio-dia-15"}, IdOpcion::Periodo,
              static_cast<int>(modelo::TipoPeriodo::AnioDia15)),
        Valor("eleccion_por_alias", S, {"--periodo=año"}, IdOpcion::Periodo,
              static_cast<int>(modelo::TipoPeriodo::Anio)),
        Valor("bandera", R, {"salida.png", "--paneles"}, IdOpcion::Paneles, std::monostate{}),
        Valor("ruta_con_igual_dentro", S, {"--salida=a=b.csv"}, IdOpcion::Salida,
              std::string("a=b.csv")),
        Valor("ayuda_corta_render", R, {"-h"}, IdOpcion::Ayuda, std::monostate{}),
        Valor("ayuda_larga_sombras", S, {"--help"}, IdOpcion::Ayuda, std::monostate{}),
        Valor("version_render", R, {"--version"}, IdOpcion::Version, std::monostate{}),
        Valor("version_sombras", S, {"--version"}, IdOpcion::Version, std::monostate{}),
        Valor("gana_la_ultima", R, {"--azimut", "10", "--azimut=20"}, IdOpcion::Azimut, 20.0),
        Valor("valor_que_empieza_por_guion", R, {"--azimut", "-30"}, IdOpcion::Azimut, -30.0),
        Valor("longitud_oeste_render", R, {"--longitud", "-105.1786"}, IdOpcion::Longitud,
              -105.1786),
        Valor("longitud_en_el_antimeridiano", S, {"--longitud=180"}, IdOpcion::Longitud, 180.0),
        Valor("elevacion_lugar", S, {"--elevacion-lugar", "1830.14"}, IdOpcion::ElevacionLugar,
              1830.14),
        Valor("elevacion_lugar_bajo_el_mar", R, {"--elevacion-lugar=-500"},
              IdOpcion::ElevacionLugar, -500.0),
        Valor("huso_por_nombre", R, {"--huso", "Europe/Madrid"}, IdOpcion::Huso,
              Huso("Europe/Madrid")),
        Valor("huso_fijo", S, {"--huso=UTC+05:30"}, IdOpcion::Huso, Huso("UTC+05:30")),
        Valor("huso_fijo_corto", S, {"--huso", "UTC-3:30"}, IdOpcion::Huso, Huso("UTC-03:30")),
        Valor("hora_oficial_render", R, {"--hora-oficial"}, IdOpcion::HoraOficial,
              std::monostate{}),
        Valor("segunda_vez_render", R, {"--segunda-vez"}, IdOpcion::SegundaVez, std::monostate{}),
        Valor("segunda_vez_sombras", S, {"--segunda-vez"}, IdOpcion::SegundaVez, std::monostate{}),
        Valor("hora_oficial_sombras", S, {"--hora-oficial"}, IdOpcion::HoraOficial,
              std::monostate{}),
        Valor("clima", S, {"--clima", "madrid.epw"}, IdOpcion::Clima, std::string("madrid.epw")),
        Error("desconocida_render", R, {"x.png", "--bogus"}, "Opción desconocida: --bogus"),
        Error("desconocida_sombras", S, {"--bogus"}, "Opción desconocida: --bogus"),
        Error("desconocida_con_igual", S, {"--bogus=3"}, "Opción desconocida: --bogus"),
        Error("desconocida_de_un_guion", R, {"-x"}, "Opción desconocida: -x"),
        Error("de_sombras_en_render", R, {"--periodo", "dia"}, "Opción desconocida: --periodo"),
        Error("de_render_en_sombras", S, {"--tamano", "8x8"}, "Opción desconocida: --tamano"),
        Error("falta_el_valor", S, {"--hora"}, "Falta el valor de --hora."),
        Error("valor_vacio", R, {"--escenario="}, "Falta el valor de --escenario."),
        Error("valor_vacio_separado", S, {"--salida", ""}, "Falta el valor de --salida."),
        Error("bandera_con_valor", R, {"--paneles=si"}, "La opción --paneles no lleva valor."),
        Error("latitud_fuera", R, {"--latitud", "90.5"},
              "Valor no válido para --latitud: \"90.5\" (se espera un número de -90 a 90)."),
        Error("latitud_con_coma", S, {"--latitud", "40,4"},
              "Valor no válido para --latitud: \"40,4\" (se espera un número de -90 a 90)."),
        Error("latitud_no_finita", S, {"--latitud=inf"},
              "Valor no válido para --latitud: \"inf\" (se espera un número de -90 a 90)."),
        Error("paso_fuera", S, {"--paso", "1441"},
              "Valor no válido para --paso: \"1441\" (se espera un entero de 1 a 1440)."),
        Error("hilos_no_entero", S, {"--hilos", "2.5"},
              "Valor no válido para --hilos: \"2.5\" (se espera un entero de 1 a 256)."),
        Error("tamano_lado_fuera", R, {"--tamano", "16385x1"},
              "Valor no válido para --tamano: \"16385x1\" (se espera ANCHOxALTO, cada lado de "
              "1 a 16384)."),
        Error("fecha_que_no_existe", R, {"--fecha", "2023-02-29"},
              "Valor no válido para --fecha: \"2023-02-29\" (se espera una fecha AAAA-MM-DD "
              "que exista)."),
        Error("hora_fuera", S, {"--hora", "24:00"},
              "Valor no válido para --hora: \"24:00\" (se espera una hora HH:MM o HH:MM:SS de "
              "00:00 a 23:59:59)."),
        Error("eleccion_desconocida", S, {"--periodo", "semana"},
              "Valor no válido para --periodo: \"semana\" (se espera dia, anio o anio-dia-15)."),
        Error("elevacion_bajo_el_minimo", R, {"--elevacion", "4.9"},
              "Valor no válido para --elevacion: \"4.9\" (se espera un número de 5 a 90)."),
        Error("longitud_fuera", R, {"--longitud", "180.5"},
              "Valor no válido para --longitud: \"180.5\" (se espera un número de -180 a 180)."),
        Error("longitud_no_finita", S, {"--longitud=nan"},
              "Valor no válido para --longitud: \"nan\" (se espera un número de -180 a 180)."),
        Error("elevacion_lugar_fuera", S, {"--elevacion-lugar", "9000.5"},
              "Valor no válido para --elevacion-lugar: \"9000.5\" (se espera un número de -500 "
              "a 9000)."),
        Error("huso_desconocido", S, {"--huso", "Europe/Atlantida"},
              "Valor no válido para --huso: \"Europe/Atlantida\" (se espera un huso horario IANA "
              "como Europe/Madrid, o UTC+HH:MM o UTC-HH:MM)."),
        Error("huso_fijo_fuera", R, {"--huso=UTC+15:00"},
              "Valor no válido para --huso: \"UTC+15:00\" (se espera un huso horario IANA como "
              "Europe/Madrid, o UTC+HH:MM o UTC-HH:MM)."),
        Error("huso_con_blancos", R, {"--huso", " Europe/Madrid"},
              "Valor no válido para --huso: \" Europe/Madrid\" (se espera un huso horario IANA "
              "como Europe/Madrid, o UTC+HH:MM o UTC-HH:MM)."),
        Error("huso_que_es_una_ruta", S, {"--huso", "../../../etc/passwd"},
              "Valor no válido para --huso: \"../../../etc/passwd\" (se espera un huso horario "
              "IANA como Europe/Madrid, o UTC+HH:MM o UTC-HH:MM)."),
        Error("falta_el_huso", S, {"--huso"}, "Falta el valor de --huso."),
        Error("hora_oficial_con_valor", R, {"--hora-oficial=si"},
              "La opción --hora-oficial no lleva valor."),
        Error("clima_en_render", R, {"--clima", "madrid.epw"}, "Opción desconocida: --clima"),
        Error("clima_vacio", S, {"--clima="}, "Falta el valor de --clima."),
        Error("sobra_un_posicional", R, {"a.png", "b.png"}, "Sobra el argumento \"b.png\"."),
        CasoLinea{"sin_posicionales",
                  S,
                  {"sombras.csv"},
                  0,
                  std::nullopt,
                  {},
                  "Sobra el argumento \"sombras.csv\"."}),
    [](const testing::TestParamInfo<CasoLinea>& i) { return std::string(i.param.nombre); });

TEST(TablaOpciones, LosPosicionalesSeGuardanEnOrden) {
    // A lone "-" counts as a positional argument and not as an unknown option, and a flag between
    // two positionals does not take the second as its value.
    const std::vector<std::string_view> argumentos = {"-", "--paneles", "b.png"};
    const LineaLeida linea = LeerLinea(Modo::Render, argumentos, 2);
    ASSERT_EQ(linea.error, "");
    EXPECT_EQ(linea.posicionales, (std::vector<std::string>{"-", "b.png"}));
    // An option that was not written stays without a value, even one that the mode accepts.
    EXPECT_FALSE(linea.Tiene(IdOpcion::Latitud));
}

// Every option reaches its mode through the table, and none of the modes has two entries that
// answer to the same spelling.
TEST(TablaOpciones, CadaModoTieneCadaNombreUnaVez) {
    for (const Modo modo : {Modo::Render, Modo::Sombras}) {
        // The set starts empty for each mode, since the same spelling may serve both; only a
        // repeat within one mode is a clash.
        std::set<std::string_view> nombres;
        for (const Opcion& o : TablaOpciones()) {
            if (!o.En(modo)) {
                continue;
            }
            // The insertion reports false when the spelling is already there, whether it came from
            // another name or from an alias.
            EXPECT_TRUE(nombres.insert(o.nombre).second) << o.nombre;
            if (!o.alias.empty()) {
                EXPECT_TRUE(nombres.insert(o.alias).second) << o.alias;
            }
        }
    }
    // Gathered over the whole table with no regard to mode. Entries that share an identifier count
    // once, so the total matches only if as many different identifiers appear as the constant
    // says. One added without its entry would leave the count short.
    std::set<IdOpcion> ids;
    for (const Opcion& o : TablaOpciones()) {
        ids.insert(o.id);
    }
    EXPECT_EQ(ids.size(), kNumOpciones);
}

// Splits at line ends and leaves them out; a final line end adds no empty line.
std::vector<std::string> Lineas(const std::string& texto) {
    std::vector<std::string> lineas;
    std::istringstream flujo(texto);
    for (std::string l; std::getline(flujo, l);) {
        lineas.push_back(l);
    }
    return lineas;
}

// Columns of a UTF-8 line.
std::size_t Columnas(const std::string& linea) {
    // Counts the bytes that start a character and skips the continuation ones, whose top two bits
    // are 10. "año" takes four bytes but gives three: the second byte of the ñ, 0xB1, masks to
    // 0x80 and is not counted. Each character is taken as one column wide, enough for the accented
    // Latin letters of the help.
    return static_cast<std::size_t>(std::count_if(linea.begin(), linea.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Takes the mode as its parameter, so the same checks run on both helps.
class AyudaDeUnModo : public testing::TestWithParam<Modo> {};

TEST_P(AyudaDeUnModo, ListaCadaOpcionDelModoConSuRangoYNingunaOtra) {
    const Modo modo = GetParam();
    const std::string ayuda = AyudaOpciones(modo);
    for (const Opcion& o : TablaOpciones()) {
        // Rebuilds the start of an option's help line: two spaces, the name and, for options that
        // take a value, its marker.
        const std::string cabecera = "  " + std::string(o.nombre) +
                                     (o.marcador.empty() ? "" : " " + std::string(o.marcador));
        // The space or comma after the heading marks its end; without it a name could be found as
        // the beginning of a longer one.
        const bool listada = ayuda.find(cabecera + ' ') != std::string::npos ||
                             ayuda.find(cabecera + ',') != std::string::npos;
        // Works in both directions: an option of this mode must be listed, and one of the other
        // mode must not be.
        EXPECT_EQ(listada, o.En(modo)) << o.nombre;
        if (o.En(modo) && o.rango) {
            // The range is written by the same function that the table offers, so this proves that
            // the text is present, not that its limits are right.
            EXPECT_NE(ayuda.find(TextoRango(*o.rango)), std::string::npos) << o.nombre;
        }
        // Choices follow their option: in a mode that lacks it, neither the names nor the quoted
        // aliases may appear. The two spaces after a name stand for the gap before its
        // description.
        for (const Eleccion& e : o.elecciones) {
            EXPECT_EQ(ayuda.find(std::string(e.nombre) + "  ") != std::string::npos, o.En(modo));
            EXPECT_EQ(ayuda.find("\"" + std::string(e.alias) + "\"") != std::string::npos,
                      o.En(modo));
        }
    }
    // Help texts may hold this mark where the range goes; one that survives means that it was not
    // replaced.
    EXPECT_EQ(ayuda.find("{rango}"), std::string::npos);
    for (const std::string& linea : Lineas(ayuda)) {
        // Measured in columns and not in bytes, or lines with accents would seem longer than they
        // are.
        EXPECT_LE(Columnas(linea), 79u) << linea;
    }
}

// The names given here become part of the test names, so they keep to plain letters.
INSTANTIATE_TEST_SUITE_P(TablaOpciones, AyudaDeUnModo, testing::Values(Modo::Render, Modo::Sombras),
                         [](const testing::TestParamInfo<Modo>& i) {
                             return i.param == Modo::Render ? "render" : "sombras";
                         });

// A long help text goes on under its own column, not under the option names.
TEST(TablaOpciones, LaAyudaSigueEnLaColumnaDeSuOpcion) {
    // The shadow mode is used because --hilos belongs to it and its description runs past one
    // line.
    const std::vector<std::string> lineas = Lineas(AyudaOpciones(Modo::Sombras));
    const auto hilos = std::find_if(lineas.begin(), lineas.end(), [](const std::string& l) {
        return l.starts_with("  --hilos N");
    });
    ASSERT_NE(hilos, lineas.end());
    // Where the description starts in its first line, counted in bytes; the accented letter comes
    // after that point and does not shift it.
    const std::size_t columna = hilos->find("Hilos de cálculo");
    ASSERT_NE(columna, std::string::npos);
    // Checked before the next line is read, since --hilos could be the last one.
    ASSERT_NE(hilos + 1, lineas.end());
    const std::string& siguiente = *(hilos + 1);
    // The first character that is not a space must fall in that same column. If the text were
    // shortened to a single line, the next option's heading would be found here instead and the
    // test would fail.
    EXPECT_EQ(siguiente.find_first_not_of(' '), columna) << siguiente;
}

} // namespace
