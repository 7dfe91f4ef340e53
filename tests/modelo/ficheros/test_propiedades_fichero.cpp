// Properties of the ".esc" file over every fixture: CR LF reads as LF, and read → save → read
// gives the same scenario; and the moment and place lines at their edges: a blank line after
// the date, a longitude past six decimals, the place's elevation bounds, the size limit.
#include "modelo/ficheros/FicheroEscenario.h"

#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using prueba::PrintTo;

namespace fs = std::filesystem;
using modelo::CEscenario;
using modelo::FechaHora;
using modelo::ResultadoFichero;

constexpr FechaHora kDia{2024, 6, 21, 0, 0, 0};

std::string Contenido(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<fs::path> Fixtures() {
    std::vector<fs::path> r;
    for (const auto& e : fs::directory_iterator(TOLVEA_FICHEROS_PRUEBA)) {
        if (e.path().extension() == ".esc") {
            r.push_back(e.path());
        }
    }
    std::sort(r.begin(), r.end());
    return r;
}

std::string SinCr(std::string t) {
    t.erase(std::remove(t.begin(), t.end(), '\r'), t.end());
    return t;
}

std::string ConCrLf(const std::string& t) {
    std::string r;
    for (const char c : SinCr(t)) {
        if (c == '\n') {
            r += '\r';
        }
        r += c;
    }
    return r;
}

// What a scenario holds, without what tells one object from another (its scene, its
// generation) or the last line end, which a CR LF file never keeps.
prueba::InstantaneaEscenario Valores(const CEscenario& e) {
    prueba::InstantaneaEscenario i = prueba::Instantanea(e);
    i.escena = nullptr;
    i.generacion = 0;
    i.saltoDeLineaFinal = false;
    return i;
}

struct Lectura {
    modelo::InformeFichero informe;
    CEscenario escenario{kDia, kDia};
};

Lectura Leer(const std::string& texto) {
    Lectura l;
    l.informe = modelo::LeerEscenario(l.escenario, texto);
    return l;
}

class CadaFixture : public testing::TestWithParam<fs::path> {};

TEST_P(CadaFixture, CrLfSeLeeComoLf) {
    const std::string texto = Contenido(GetParam());
    const Lectura lf = Leer(SinCr(texto));
    const Lectura crlf = Leer(ConCrLf(texto));
    EXPECT_EQ(crlf.informe.tipo, lf.informe.tipo);
    EXPECT_EQ(crlf.informe.linea, lf.informe.linea);
    EXPECT_EQ(crlf.informe.motivo, lf.informe.motivo);
    EXPECT_EQ(prueba::DiferenciaEscenario(Valores(lf.escenario), Valores(crlf.escenario)), "");
    // Saved, both are the same file but for the last line end.
    std::string a = modelo::TextoEscenario(lf.escenario);
    std::string b = modelo::TextoEscenario(crlf.escenario);
    for (std::string* s : {&a, &b}) {
        if (!s->empty() && s->back() == '\n') {
            s->pop_back();
        }
    }
    EXPECT_EQ(a, b);
}

TEST_P(CadaFixture, LeerGuardarLeerDaElMismoEscenario) {
    const std::string texto = Contenido(GetParam());
    for (const std::string& variante : {texto, SinCr(texto), ConCrLf(texto)}) {
        const Lectura primera = Leer(variante);
        if (primera.informe != ResultadoFichero::Correcto) {
            continue;
        }
        const std::string guardado = modelo::TextoEscenario(primera.escenario);
        const Lectura segunda = Leer(guardado);
        ASSERT_EQ(segunda.informe, ResultadoFichero::Correcto) << segunda.informe.motivo;
        EXPECT_EQ(
            prueba::DiferenciaEscenario(Valores(primera.escenario), Valores(segunda.escenario)),
            "");
        EXPECT_EQ(segunda.escenario.saltoDeLineaFinal, primera.escenario.saltoDeLineaFinal);
        // And from then on the file comes back byte for byte.
        EXPECT_EQ(modelo::TextoEscenario(segunda.escenario), guardado);
    }
}

INSTANTIATE_TEST_SUITE_P(Fichero, CadaFixture, testing::ValuesIn(Fixtures()), [](const auto& info) {
    std::string n = info.param.stem().string();
    std::replace(n.begin(), n.end(), '-', '_');
    return n;
});

// At least the fixtures with a moment and a place are there to be gone over.
TEST(Fichero, LasFixturesTienenMomentoYLugar) {
    int conLugar = 0;
    for (const fs::path& p : Fixtures()) {
        const Lectura l = Leer(Contenido(p));
        conLugar += l.informe == ResultadoFichero::Correcto && l.escenario.tieneMomento &&
                    l.escenario.Momento().lugar.has_value();
    }
    EXPECT_GE(conLugar, 2);
}

// --- The moment and place lines at their edges ----------------------------------------------

// The eleven lines of a fixture without a moment.
std::string Once() {
    std::string t = SinCr(Contenido(fs::path(TOLVEA_FICHEROS_PRUEBA) / "a_mano_con_lugar.esc"));
    std::size_t fin = 0;
    for (int i = 0; i < 11; ++i) {
        fin = t.find('\n', fin) + 1;
    }
    return t.substr(0, fin);
}

TEST(LineasMomento, UnaLineaEnBlancoTrasLaFechaEsSinLugar) {
    for (const char* blanca : {"", " ", "\t", " \t \r", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(blanca)));
        const Lectura l = Leer(Once() + "2024-07-15\t16:30:00\n" + blanca + "\n");
        ASSERT_EQ(l.informe, ResultadoFichero::Correcto) << l.informe.motivo;
        ASSERT_TRUE(l.escenario.tieneMomento);
        EXPECT_EQ(l.escenario.Momento().fecha, (FechaHora{2024, 7, 15, 0, 0, 0}));
        EXPECT_EQ(l.escenario.Momento().hora.hora, 16);
        EXPECT_EQ(l.escenario.Momento().hora.minuto, 30);
        EXPECT_FALSE(l.escenario.Momento().lugar);
        // The same as without the blank line.
        const Lectura sin = Leer(Once() + "2024-07-15\t16:30:00\n");
        EXPECT_EQ(prueba::DiferenciaEscenario(Valores(sin.escenario), Valores(l.escenario)), "");
    }
    // A blank line in place of the date: no moment at all, whatever follows.
    const Lectura sinMomento =
        Leer(Once() + " \t\nHora oficial\t-3.703790\tEurope/Madrid\t650.000000\t1\n");
    ASSERT_EQ(sinMomento.informe, ResultadoFichero::Correcto) << sinMomento.informe.motivo;
    EXPECT_FALSE(sinMomento.escenario.tieneMomento);
}

struct CasoLugar {
    const char* nombre;
    const char* longitud;
    const char* elevacion;
    bool aceptado;
    double longitudLeida;
    std::optional<double> elevacionLeida;
};

class LineaDeLugar : public testing::TestWithParam<CasoLugar> {};

TEST_P(LineaDeLugar, SeisDecimalesYLimites) {
    const auto& c = GetParam();
    const std::string texto = Once() + "2024-07-15\t16:30:00\nHora oficial\t" + c.longitud +
                              "\tEurope/Madrid\t" + c.elevacion + "\t1\n";
    const Lectura l = Leer(texto);
    if (!c.aceptado) {
        EXPECT_NE(l.informe, ResultadoFichero::Correcto);
        EXPECT_EQ(l.informe.linea, 13) << l.informe.motivo;
        // Nothing of the file was taken.
        const CEscenario limpio(kDia, kDia);
        EXPECT_EQ(prueba::DiferenciaEscenario(Valores(limpio), Valores(l.escenario)), "");
        return;
    }
    ASSERT_EQ(l.informe, ResultadoFichero::Correcto) << l.informe.motivo;
    const auto lugar = l.escenario.Momento().lugar;
    ASSERT_TRUE(lugar);
    EXPECT_EQ(lugar->longitud, c.longitudLeida);
    EXPECT_EQ(lugar->elevacion, c.elevacionLeida);
    // What is used is what is saved: read back, the same place to the bit.
    const Lectura otra = Leer(modelo::TextoEscenario(l.escenario));
    ASSERT_EQ(otra.informe, ResultadoFichero::Correcto);
    EXPECT_EQ(otra.escenario.Momento().lugar, lugar);
    EXPECT_EQ(modelo::TextoEscenario(otra.escenario), modelo::TextoEscenario(l.escenario));
}

INSTANTIATE_TEST_SUITE_P(
    LineasMomento, LineaDeLugar,
    testing::Values(
        CasoLugar{"SeisDecimales", "-3.703790", "650.000000", true, -3.70379, 650.0},
        CasoLugar{"DiezDecimalesHaciaAbajo", "-3.7037904999", "650", true, -3.70379, 650.0},
        CasoLugar{"DiezDecimalesHaciaArriba", "-3.7037905001", "650", true, -3.703791, 650.0},
        CasoLugar{"CasiCientoOchenta", "179.9999996", "-", true, 180.0, std::nullopt},
        CasoLugar{"PasadoCientoOchenta", "180.0000006", "-", false, 0, std::nullopt},
        CasoLugar{"ElevacionConMuchosDecimales", "0", "12.3456789", true, 0.0, 12.345679},
        CasoLugar{"Menos500", "0", "-500", true, 0.0, -500.0},
        CasoLugar{"CasiMenos500", "0", "-500.0000004", true, 0.0, -500.0},
        CasoLugar{"Menos600", "0", "-600.000000", false, 0, std::nullopt},
        CasoLugar{"JustoBajoMenos500", "0", "-500.000001", false, 0, std::nullopt},
        CasoLugar{"Nueve000", "0", "9000", true, 0.0, 9000.0},
        CasoLugar{"SobreNueve000", "0", "9000.000001", false, 0, std::nullopt},
        CasoLugar{"ElevacionNoFinita", "0", "nan", false, 0, std::nullopt},
        CasoLugar{"LongitudNoFinita", "inf", "-", false, 0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.nombre); });

// --- The size limit -------------------------------------------------------------------------

class TamanoDelFichero : public testing::Test {
protected:
    void SetUp() override {
        carpeta_ = fs::temp_directory_path() /
                   ("tolvea_tamano_" + std::to_string(::getpid()) + "_" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(carpeta_);
        fs::create_directories(carpeta_);
    }
    void TearDown() override { fs::remove_all(carpeta_); }

    // The fixture with its moment and place, then lines a later version might add, to `bytes`.
    fs::path DeTamano(std::size_t bytes) {
        std::string t = SinCr(Contenido(fs::path(TOLVEA_FICHEROS_PRUEBA) / "a_mano_con_lugar.esc"));
        while (t.size() < bytes) {
            t += std::string(std::min<std::size_t>(99, bytes - t.size() - 1), 'x') + "\n";
            if (t.size() + 1 == bytes) {
                t += "\n";
            }
        }
        EXPECT_EQ(t.size(), bytes);
        const fs::path ruta = carpeta_ / "grande.esc";
        std::ofstream(ruta, std::ios::binary) << t;
        return ruta;
    }
    fs::path carpeta_;
};

TEST_F(TamanoDelFichero, UnMebibyteJustoSeAbreUnByteMasNo) {
    const Lectura referencia =
        Leer(Contenido(fs::path(TOLVEA_FICHEROS_PRUEBA) / "a_mano_con_lugar.esc"));
    ASSERT_EQ(referencia.informe, ResultadoFichero::Correcto);

    CEscenario justo(kDia, kDia);
    const modelo::InformeFichero bien = modelo::AbrirEscenario(justo, DeTamano(1024 * 1024));
    ASSERT_EQ(bien, ResultadoFichero::Correcto) << bien.motivo;
    EXPECT_EQ(prueba::DiferenciaEscenario(Valores(referencia.escenario), Valores(justo)), "");

    CEscenario grande(kDia, kDia);
    const prueba::InstantaneaEscenario antes = Valores(grande);
    const modelo::InformeFichero mal = modelo::AbrirEscenario(grande, DeTamano(1024 * 1024 + 1));
    EXPECT_EQ(mal, ResultadoFichero::FormatoIncorrecto);
    EXPECT_NE(mal.motivo.find("1 MiB"), std::string::npos) << mal.motivo;
    EXPECT_EQ(prueba::DiferenciaEscenario(antes, Valores(grande)), "");
}

} // namespace
