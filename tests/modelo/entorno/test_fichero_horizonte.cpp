// The PVGIS horizon file: a whole file as PVGIS writes it, its closing 180° dropped, and every
// line it may not hold refused with that line.
#include "modelo/entorno/FicheroHorizonte.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

namespace {

using namespace modelo;

// Runs horizon texts and files through LeerHorizontePvgis and AbrirHorizonte, checking either the
// points that come out or the message of the refusal. The good sample is read by Contenido and its
// points compared. The bad texts are rows of a table, most of them built on kCabecera, and one
// parameterized test asks of each its line number and a piece of its reason. The last test goes
// through the disk instead. A sample that cannot be opened leaves Contenido's text empty, and an
// empty text is itself refused.
std::string Contenido(const std::string& nombre) {
    std::ifstream f(std::string(TOLVEA_FICHEROS_PRUEBA) + "/" + nombre, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(FicheroHorizonte, ElDePvgisEnteroSinRepetirElNorte) {
    const Resultado<PerfilHorizonte> h = LeerHorizontePvgis(Contenido("horizonte_pvgis.csv"));
    // Stops here on a refusal, since the lines below reach into the value through h.
    ASSERT_TRUE(h.Correcto()) << h.Mensaje();
    const std::vector<PuntoHorizonte>& p = h->Puntos();
    ASSERT_EQ(p.size(), 48u); // −180 to 172.5 every 7.5°; 180 repeats −180
    EXPECT_EQ(p.front(), (PuntoHorizonte{-180.0, 0.5}));
    // Index 24 is −180 + 24 · 7.5 = 0; index 12, further down, is −180 + 12 · 7.5 = −90.
    EXPECT_EQ(p[24], (PuntoHorizonte{0.0, 5.5})); // south
    EXPECT_EQ(p.back().azimut, 172.5);
    // PVGIS's azimuth is the program's: −90 east.
    EXPECT_EQ(p[12].azimut, -90.0);
}

// No lines before the headings, no legend after the points, commas for tabs and a step of 90°:
// none of these is a reason to refuse.
TEST(FicheroHorizonte, SoloLaCabeceraYLosPuntosBastan) {
    const Resultado<PerfilHorizonte> h =
        LeerHorizontePvgis("A,H_hor\n-90,1.25\n0,2.1234567\n90,3\n");
    ASSERT_TRUE(h.Correcto()) << h.Mensaje();
    ASSERT_EQ(h->Puntos().size(), 3u);
    EXPECT_EQ(h->Puntos()[1].elevacion, 2.123457); // six decimals, as the scenario keeps it
}

struct CasoHorizonteMalo {
    const char* nombre;
    std::string texto;
    // Counted from 1 over the whole text, so the lines before the headings count too.
    int linea;
    const char* enElMotivo;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct; without it a failing case would be printed as raw bytes.
void PrintTo(const CasoHorizonteMalo& c, std::ostream* os) {
    *os << c.nombre;
}

class HorizonteMalo : public testing::TestWithParam<CasoHorizonteMalo> {};

TEST_P(HorizonteMalo, SeRechazaNombrandoLaLinea) {
    const CasoHorizonteMalo& c = GetParam();
    const Resultado<PerfilHorizonte> h = LeerHorizontePvgis(c.texto);
    ASSERT_FALSE(h.Correcto());
    EXPECT_TRUE(h.Mensaje().starts_with("Línea " + std::to_string(c.linea) + ": ")) << h.Mensaje();
    EXPECT_NE(h.Mensaje().find(c.enElMotivo), std::string::npos) << h.Mensaje();
}

const std::string kCabecera = "Latitude (decimal degrees):\t42.8\nLongitude (decimal "
                              "degrees):\t-1.6\n\nA\tH_hor\tA_sun(w)\tH_sun(w)\n";

INSTANTIATE_TEST_SUITE_P(
    FicheroHorizonte, HorizonteMalo,
    testing::Values(
        CasoHorizonteMalo{"Vacio", "", 1, "columnas"},
        CasoHorizonteMalo{"UnFicheroDeClima", "time,G(h),Gb(n)\n20200101:0010,0,0\n", 1,
                          "no es una línea de un horizonte"},
        CasoHorizonteMalo{"LineaDesconocidaAntes", "Latitude: 1\nHola\nA\tH_hor\n0\t1\n", 2,
                          "«Hola»"},
        CasoHorizonteMalo{"SinCabeceraDeColumnas", "Latitude (decimal degrees):\t42.8\n", 1,
                          "columnas"},
        CasoHorizonteMalo{"SinPuntos", kCabecera + "\nA: Azimuth\n", 4, "ningún punto"},
        CasoHorizonteMalo{"NoEsUnNumero", kCabecera + "0\t1\t2\t3\n7.5\tdos\t2\t3\n", 6,
                          "columna 2"},
        CasoHorizonteMalo{"OtraColumnaNoEsUnNumero", kCabecera + "0\t1\t2\tx\n", 5, "columna 4"},
        CasoHorizonteMalo{"UnaSolaColumna", kCabecera + "0\n", 5, "el azimut y la altura"},
        CasoHorizonteMalo{"AzimutQueNoCrece", kCabecera + "0\t1\n10\t1\n10\t2\n", 7, "línea 6"},
        CasoHorizonteMalo{"AzimutFueraDeRango", kCabecera + "0\t1\n200\t1\n", 6, "−180° a 180°"},
        CasoHorizonteMalo{"AlturaNegativa", kCabecera + "0\t1\n10\t-0.5\n", 6, "0° a 90°"},
        CasoHorizonteMalo{"AlturaDeNoventa", kCabecera + "0\t90\n", 5, "0° a 90°"},
        CasoHorizonteMalo{"NorteConDosAlturas", kCabecera + "-180\t1\n0\t2\n180\t3\n", 7,
                          "línea 5"},
        CasoHorizonteMalo{"TextoTrasLaLeyenda",
                          kCabecera + "0\t1\n\nA: Azimuth\nPVGIS (c) European Union\nmas\n", 9,
                          "«mas»"},
        CasoHorizonteMalo{"PuntosTrasLaLineaVacia", kCabecera + "0\t1\n\n10\t1\n", 7, "leyenda"},
        // As a spreadsheet in Spanish saves it: the decimal comma is no separator there.
        CasoHorizonteMalo{"ComaDecimalConPuntoYComa", "A;H_hor\n-180,0;20,5\n0,0;20,5\n", 2,
                          "coma decimal"},
        CasoHorizonteMalo{"ComaDecimalConTabuladores", "A\tH_hor\n-90\t20,5\n", 2, "coma decimal"},
        CasoHorizonteMalo{"ComaDecimalConComas", "A,H_hor\n-180,0,20,5\n0,0,20,5\n", 2,
                          "coma decimal"},
        CasoHorizonteMalo{"MasValoresQueColumnas", kCabecera + "0\t1\t2\t3\t4\n", 5,
                          "da 5 valores"}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST(FicheroHorizonte, AbrirNombraElFichero) {
    const Resultado<PerfilHorizonte> h = AbrirHorizonte("/no/existe/horizonte.csv");
    ASSERT_FALSE(h.Correcto());
    EXPECT_NE(h.Mensaje().find("/no/existe/horizonte.csv"), std::string::npos);
    // A directory exists, so it needs a reason of its own, apart from the missing file's.
    const Resultado<PerfilHorizonte> d = AbrirHorizonte("/");
    ASSERT_FALSE(d.Correcto());
    EXPECT_NE(d.Mensaje().find("no es un fichero normal"), std::string::npos);
    const Resultado<PerfilHorizonte> b =
        AbrirHorizonte(std::string(TOLVEA_FICHEROS_PRUEBA) + "/basura.esc");
    ASSERT_FALSE(b.Correcto());
    // Searched for anywhere in the message, not at its start as in the text reader's cases.
    EXPECT_NE(b.Mensaje().find("Línea 1: "), std::string::npos) << b.Mensaje();
    EXPECT_TRUE(
        AbrirHorizonte(std::string(TOLVEA_FICHEROS_PRUEBA) + "/horizonte_pvgis.csv").Correcto());
}

} // namespace
