// The "--sombras" command-line mode: its arguments, and whole runs into a scratch folder.
#include "lineaordenes/ModoSombras.h"

#include "tests/comun/AyudasPrueba.h"

#include "lineaordenes/TablaOpciones.h"
#include "modelo/Sol.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace lineaordenes;

struct CasoArgumentos {
    const char* nombre;
    std::vector<std::string_view> argumentos;
    bool correcto;
};

using prueba::PrintTo;

class ArgumentosSombras : public testing::TestWithParam<CasoArgumentos> {};

TEST_P(ArgumentosSombras, AceptaLoValidoYRechazaLoDemas) {
    const CasoArgumentos& c = GetParam();
    const AnalisisArgumentosSombras a = AnalizarArgumentosSombras(c.argumentos);
    EXPECT_EQ(a.error.empty(), c.correcto) << a.error;
}

INSTANTIATE_TEST_SUITE_P(
    ModoSombras, ArgumentosSombras,
    testing::Values(
        CasoArgumentos{"Nada", {}, true},
        CasoArgumentos{"Instante", {"--fecha", "2009-06-21", "--hora", "15:00"}, true},
        CasoArgumentos{"HoraConSegundos", {"--hora", "09:30:15"}, true},
        CasoArgumentos{"Anio", {"--periodo", "año", "--paso", "30", "--tabla", "t.csv"}, true},
        CasoArgumentos{"Dia15", {"--periodo", "anio-dia-15", "--hilos", "2"}, true},
        CasoArgumentos{"Latitud", {"--latitud", "-33.5"}, true},
        CasoArgumentos{
            "FormaConIgual", {"--fecha=2009-06-21", "--hora=15:00", "--latitud=-45"}, true},
        CasoArgumentos{"SinSitioParaUnFichero", {"sombras.csv"}, false},
        CasoArgumentos{"Ayuda", {"--help"}, true}, CasoArgumentos{"Version", {"--version"}, true},
        CasoArgumentos{"Desconocida", {"--sombra"}, false},
        CasoArgumentos{"SinValor", {"--fecha"}, false},
        CasoArgumentos{"ValorVacio", {"--salida", ""}, false},
        CasoArgumentos{"FechaQueNoExiste", {"--fecha", "2009-02-29"}, false},
        CasoArgumentos{"FechaMalEscrita", {"--fecha", "21/06/2009"}, false},
        CasoArgumentos{"HoraDeMas", {"--hora", "24:00"}, false},
        CasoArgumentos{"LatitudConComa", {"--latitud", "40,4"}, false},
        CasoArgumentos{"LatitudFuera", {"--latitud", "91"}, false},
        CasoArgumentos{"PeriodoDesconocido", {"--periodo", "semana"}, false},
        CasoArgumentos{"PasoCero", {"--periodo", "dia", "--paso", "0"}, false},
        CasoArgumentos{"PasoSinPeriodo", {"--paso", "10"}, false},
        CasoArgumentos{"HoraConPeriodo", {"--periodo", "dia", "--hora", "12:00"}, false},
        CasoArgumentos{"TablaSobreSalida",
                       {"--periodo", "dia", "--salida", "a.csv", "--tabla", "a.csv"},
                       false},
        CasoArgumentos{"HilosCero", {"--hilos", "0"}, false}),
    [](const testing::TestParamInfo<CasoArgumentos>& i) { return std::string(i.param.nombre); });

TEST(ModoSombras, LeeLosValores) {
    const AnalisisArgumentosSombras a =
        AnalizarArgumentosSombras({"--fecha", "2024-02-29", "--periodo", "día", "--paso", "10",
                                   "--latitud", "37.25", "--salida", "x/y.csv", "--hilos", "3"});
    ASSERT_TRUE(a.error.empty()) << a.error;
    const OpcionesModoSombras& o = a.opciones;
    EXPECT_EQ(o.sol.fecha->anio, 2024);
    EXPECT_EQ(o.sol.fecha->mes, 2);
    EXPECT_EQ(o.sol.fecha->dia, 29);
    EXPECT_EQ(o.periodo, modelo::TipoPeriodo::Dia);
    EXPECT_EQ(o.pasoMinutos, 10);
    EXPECT_EQ(*o.sol.latitud, 37.25);
    EXPECT_EQ(o.hilos, 3u);
    EXPECT_EQ(RutaTablaPorDefecto(o.salida), std::filesystem::path("x/y-tabla.csv"));
}

TEST(ModoSombras, UnaOpcionDesconocidaSeNombra) {
    EXPECT_EQ(AnalizarArgumentosSombras({"--fecha", "2009-06-21", "--sombra"}).error,
              "Opción desconocida: --sombra");
}

TEST(ModoSombras, LaFormaConIgualDaLosMismosValores) {
    const AnalisisArgumentosSombras a = AnalizarArgumentosSombras(
        {"--periodo=anio", "--paso=20", "--hilos=4", "--salida=s.csv", "--tabla=t.csv"});
    ASSERT_TRUE(a.error.empty()) << a.error;
    EXPECT_EQ(a.opciones.periodo, modelo::TipoPeriodo::Anio);
    EXPECT_EQ(a.opciones.pasoMinutos, 20);
    EXPECT_EQ(a.opciones.hilos, 4u);
    EXPECT_EQ(a.opciones.salida, std::filesystem::path("s.csv"));
    EXPECT_EQ(a.opciones.tabla, std::filesystem::path("t.csv"));
}

TEST(ModoSombras, LaAyudaListaCadaOpcionDeLaTabla) {
    const std::string ayuda = AyudaModoSombras();
    EXPECT_EQ(ayuda.rfind("Uso: tolveapaneles --sombras [opciones]\n", 0), 0u);
    EXPECT_NE(ayuda.find("Estado de salida: 0 correcto"), std::string::npos);
    for (const Opcion& o : TablaOpciones()) {
        EXPECT_EQ(ayuda.find("  " + std::string(o.nombre)) != std::string::npos,
                  o.En(Modo::Sombras))
            << o.nombre;
    }
}

// Each option of the table is read by the mode: with a valid value none is refused as unknown
// or wrong (some need --periodo beside them; that is another message).
TEST(ModoSombras, CadaOpcionDeLaTablaSeLee) {
    for (const Opcion& o : TablaOpciones()) {
        if (!o.En(Modo::Sombras)) {
            continue;
        }
        std::vector<std::string> linea = {std::string(o.nombre)};
        switch (o.tipo) {
        case TipoValor::Ninguno:
            break;
        case TipoValor::Fecha:
            linea.push_back("2024-06-21");
            break;
        case TipoValor::Hora:
            linea.push_back("10:00");
            break;
        case TipoValor::Ruta:
            linea.push_back("x.csv");
            break;
        case TipoValor::Eleccion:
            linea.push_back(std::string(o.elecciones.front().nombre));
            break;
        default:
            linea.push_back(o.rango ? std::to_string(static_cast<int>(o.rango->minimo)) : "1");
        }
        const AnalisisArgumentosSombras a =
            AnalizarArgumentosSombras(std::vector<std::string_view>(linea.begin(), linea.end()));
        EXPECT_EQ(a.error.find("Opción desconocida"), std::string::npos) << a.error;
        EXPECT_EQ(a.error.find("Valor no válido"), std::string::npos) << a.error;
    }
}

class EjecucionSombras : public testing::Test {
protected:
    void SetUp() override {
        carpeta_ = std::filesystem::temp_directory_path() /
                   ("tolvea_sombras_" +
                    std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(carpeta_);
        std::filesystem::create_directories(carpeta_);
    }
    void TearDown() override { std::filesystem::remove_all(carpeta_); }

    // The exit status, as the shell sees it.
    int Ejecutar(const std::vector<std::string>& argumentos) {
        const std::vector<std::string_view> vistas(argumentos.begin(), argumentos.end());
        return static_cast<int>(EjecutarModoSombras(vistas));
    }

    std::string Ruta(const char* nombre) const { return (carpeta_ / nombre).string(); }

    static std::vector<std::string> Lineas(const std::string& ruta) {
        std::ifstream f(ruta);
        std::vector<std::string> lineas;
        for (std::string l; std::getline(f, l);) {
            lineas.push_back(l);
        }
        return lineas;
    }

    std::filesystem::path carpeta_;
};

TEST_F(EjecucionSombras, UnInstanteDelEscenarioPorDefecto) {
    ASSERT_EQ(Ejecutar({"--fecha", "2009-12-21", "--hora", "09:00", "--salida", Ruta("i.csv")}), 0);
    const auto lineas = Lineas(Ruta("i.csv"));
    ASSERT_EQ(lineas.size(), 1u + 216u + 3u);
    EXPECT_EQ(lineas[0],
              "vertiente,indice,posicionX,posicionY,centroX,centroY,centroZ,fraccionSombra,estado");
    EXPECT_EQ(lineas.back().rfind("total,", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(Ruta("i.csv.tmp")));
}

TEST_F(EjecucionSombras, UnDiaEscribeLosDosFicheros) {
    ASSERT_EQ(Ejecutar({"--periodo", "dia", "--fecha", "2009-12-21", "--paso", "60", "--salida",
                        Ruta("d.csv")}),
              0);
    EXPECT_EQ(Lineas(Ruta("d.csv")).size(), 220u);
    const auto tabla = Lineas(Ruta("d-tabla.csv"));
    ASSERT_EQ(tabla.size(), 13u);
    EXPECT_EQ(tabla[12].rfind("12,,", 0), 0u) << tabla[12];
}

TEST_F(EjecucionSombras, LosErroresDanSuEstadoYNoEscribenNada) {
    EXPECT_EQ(Ejecutar({"--paso", "10", "--salida", Ruta("a.csv")}), 2);
    EXPECT_EQ(Ejecutar({"--escenario", Ruta("no-existe.esc"), "--salida", Ruta("a.csv")}), 1);
    EXPECT_FALSE(std::filesystem::exists(Ruta("a.csv")));
    EXPECT_EQ(Ejecutar({"--fecha", "2009-06-21", "--salida", Ruta("no/hay/carpeta.csv")}), 1);
    EXPECT_EQ(Ejecutar({"--help"}), 0);
}

// The southern hemisphere: the same latitude range as "--render", and the sun placed for it.
TEST_F(EjecucionSombras, UnaLatitudDelSurSituaElSolParaElla) {
    testing::internal::CaptureStdout();
    const int estado = Ejecutar({"--latitud", "-45", "--fecha", "2009-06-21", "--hora", "10:00",
                                 "--salida", Ruta("s.csv")});
    const std::string salida = testing::internal::GetCapturedStdout();
    ASSERT_EQ(estado, 0);
    const modelo::PosicionSolar sol =
        modelo::PosicionSol(-45.0, modelo::DiaDelAnio(2009, 6, 21), 10.0);
    char esperado[96];
    std::snprintf(esperado, sizeof esperado, "Sol: azimut %.3f°, elevación %.3f°\n", sol.azimut,
                  sol.elevacion);
    EXPECT_NE(salida.find(esperado), std::string::npos) << salida;
}

} // namespace
