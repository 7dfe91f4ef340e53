// Where the slopes and their panels face: named against the roof the scene builds and the sun.
#include "modelo/edificio/Orientaciones.h"

#include "modelo/edificio/Escena.h"
#include "modelo/geometria/Angulos.h"
#include "modelo/sol/Sol.h"
#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace {

using prueba::PrintTo;

using modelo::CEscena;
using modelo::CNave;
using modelo::CVertiente;

// Azimuth of the horizontal part of a world direction.
double AzimutDe(const modelo::Vector3& v) {
    return modelo::RadianesAGrados(std::atan2(v[1], v[0]));
}

// Distance between two azimuths, whatever turns lie between them.
double Separacion(double a, double b) {
    return std::fabs(modelo::AzimutNormalizado(a - b));
}

// The outward normal of one of the roof's triangles, as the scene places it: faces 10 and 11
// are the left slope, 12 and 13 the right.
modelo::Vector3 NormalTejado(const CEscena& escena, int vertiente) {
    const int cara = vertiente == 0 ? 12 : 10;
    return escena.ColocacionDe(modelo::kCuerpoNave).Normal(escena.mallas[0].normales[cara]);
}

struct CasoNave {
    const char* nombre;
    double orientacion; // of the hall
    const char* derecha;
    const char* izquierda;
};

class OrientacionVertientes : public testing::TestWithParam<CasoNave> {};

TEST_P(OrientacionVertientes, NombreYAzimutComoElTejadoQueSeVe) {
    const CasoNave& c = GetParam();
    CNave nave;
    nave.orientacion = c.orientacion;
    const CEscena escena(nave, {});
    const char* esperados[2] = {c.derecha, c.izquierda};
    for (int v = 0; v < 2; ++v) {
        SCOPED_TRACE(v == 0 ? "derecha" : "izquierda");
        const double azimut = modelo::AzimutVertiente(nave, v);
        EXPECT_GT(azimut, -180.0);
        EXPECT_LE(azimut, 180.0);
        // The roof's own face, drawn and shaded, looks that way.
        EXPECT_LT(Separacion(azimut, AzimutDe(NormalTejado(escena, v))), 1e-9);
        EXPECT_EQ(modelo::DescribirAzimut(azimut), esperados[v]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Naves, OrientacionVertientes,
    testing::Values(
        CasoNave{"Cero", 0.0, "este, azimut \u221290\u00b0", "oeste, azimut 90\u00b0"},
        CasoNave{"Ejemplo45", 45.0, "sureste, azimut \u221245\u00b0", "noroeste, azimut 135\u00b0"},
        CasoNave{"CumbreleraEsteOeste", 90.0, "sur, azimut 0\u00b0", "norte, azimut 180\u00b0"},
        CasoNave{"Ciento35", 135.0, "suroeste, azimut 45\u00b0", "noreste, azimut \u2212135\u00b0"},
        CasoNave{"MediaVuelta", 180.0, "oeste, azimut 90\u00b0", "este, azimut \u221290\u00b0"},
        CasoNave{"Negativa", -90.0, "norte, azimut 180\u00b0", "sur, azimut 0\u00b0"},
        CasoNave{"MasDeUnaVuelta", 400.0, "sureste, azimut \u221250\u00b0",
                 "noroeste, azimut 130\u00b0"},
        CasoNave{"ConDecimales", 12.34, "este, azimut \u221277.7\u00b0",
                 "oeste, azimut 102.3\u00b0"},
        CasoNave{"JustoEnElLimite", 67.5, "sur, azimut \u221222.5\u00b0",
                 "norte, azimut 157.5\u00b0"}),
    [](const testing::TestParamInfo<CasoNave>& i) { return i.param.nombre; });

struct CasoTexto {
    const char* nombre;
    double azimut;
    const char* texto;
};

class TextoAzimut : public testing::TestWithParam<CasoTexto> {};

TEST_P(TextoAzimut, PuntoYNumeroConcuerdan) {
    EXPECT_EQ(modelo::DescribirAzimut(GetParam().azimut), GetParam().texto);
}

INSTANTIATE_TEST_SUITE_P(
    Rumbos, TextoAzimut,
    testing::Values(CasoTexto{"Sur", 0.0, "sur, azimut 0\u00b0"},
                    CasoTexto{"CeroNegativoSinSigno", -0.04, "sur, azimut 0\u00b0"},
                    CasoTexto{"NorteDesdeMenos180", -180.0, "norte, azimut 180\u00b0"},
                    CasoTexto{"LimiteSurSuroeste", 22.5, "suroeste, azimut 22.5\u00b0"},
                    CasoTexto{"BajoElLimite", 22.44, "sur, azimut 22.4\u00b0"},
                    // Rounded up to the edge: named as what it shows.
                    CasoTexto{"RedondeadoAlLimite", 22.46, "suroeste, azimut 22.5\u00b0"},
                    CasoTexto{"Noreste", -135.0, "noreste, azimut \u2212135\u00b0"},
                    CasoTexto{"VueltasEnteras", 720.0 + 270.0, "este, azimut \u221290\u00b0"}),
    [](const testing::TestParamInfo<CasoTexto>& i) { return i.param.nombre; });

TEST(TextoAzimut, PuntoDecimalConCualquierConfiguracionRegional) {
    bool conComa = false;
    for (const char* nombre : {"es_ES.UTF-8", "es_ES.utf8", "de_DE.UTF-8"}) {
        if (std::setlocale(LC_ALL, nombre) != nullptr) {
            conComa = true;
            break;
        }
    }
    const std::string texto = modelo::DescribirAzimut(102.3);
    std::setlocale(LC_ALL, "C");
    if (!conComa) {
        GTEST_SKIP() << "sin configuración regional de coma decimal";
    }
    EXPECT_EQ(texto, "oeste, azimut 102.3\u00b0");
}

// The slope the noon sun strikes more squarely is the one named after the equator's side: the
// naming holds in both hemispheres with the sun's own azimuths.
struct CasoHemisferio {
    const char* nombre;
    double latitud;
    double orientacion;
    int soleada;          // the slope nearer the noon sun
    const char* rumboSol; // of the noon sun
};

class HemisferioVertientes : public testing::TestWithParam<CasoHemisferio> {};

TEST_P(HemisferioVertientes, LaVertienteAlSolSeLlamaComoElSol) {
    const CasoHemisferio& c = GetParam();
    CNave nave;
    nave.orientacion = c.orientacion;
    nave.inclinacionTejado = 20.0;
    const CEscena escena(nave, {});
    // Noon of the June solstice.
    const modelo::PosicionSolar sol = modelo::PosicionSol(c.latitud, 172.0, 12.0);
    const modelo::Vector3 haciaSol = modelo::DireccionHaciaSol(sol.azimut, sol.elevacion);
    EXPECT_STREQ(modelo::RumboDeAzimut(sol.azimut), c.rumboSol);
    const double luz[2] = {modelo::ProductoEscalar(NormalTejado(escena, 0), haciaSol),
                           modelo::ProductoEscalar(NormalTejado(escena, 1), haciaSol)};
    const int soleada = luz[0] > luz[1] ? 0 : 1;
    EXPECT_EQ(soleada, c.soleada);
    EXPECT_LT(Separacion(modelo::AzimutVertiente(nave, soleada), sol.azimut), 90.0);
    EXPECT_GT(Separacion(modelo::AzimutVertiente(nave, 1 - soleada), sol.azimut), 90.0);
}

INSTANTIATE_TEST_SUITE_P(
    Latitudes, HemisferioVertientes,
    testing::Values(CasoHemisferio{"NorteCumbreraEsteOeste", 40.4, 90.0, 0, "sur"},
                    CasoHemisferio{"SurCumbreraEsteOeste", -33.9, 90.0, 1, "norte"},
                    CasoHemisferio{"NorteGirada", 40.4, -60.0, 1, "sur"},
                    CasoHemisferio{"SurGirada", -33.9, -60.0, 0, "norte"}),
    [](const testing::TestParamInfo<CasoHemisferio>& i) { return i.param.nombre; });

struct CasoPaneles {
    const char* nombre;
    double orientacionNave;
    double pendiente;   // of the roof
    double orientacion; // of the rows
    double inclinacion; // of the panels
    double derecha;     // azimuth the right slope's panels face
};

class AzimutPaneles : public testing::TestWithParam<CasoPaneles> {};

TEST_P(AzimutPaneles, ComoLaNormalDeLosPanelesDibujados) {
    const CasoPaneles& c = GetParam();
    CNave nave;
    nave.orientacion = c.orientacionNave;
    nave.inclinacionTejado = c.pendiente;
    std::array<CVertiente, 2> vertientes;
    for (CVertiente& v : vertientes) {
        v.orientacion = c.orientacion;
        v.inclinacion = c.inclinacion;
        v.CalcularDistribucion(nave.largo, nave.LongitudVertiente());
        ASSERT_GT(v.numPaneles, 0);
    }
    const CEscena escena(nave, vertientes);
    for (int v = 0; v < 2; ++v) {
        SCOPED_TRACE(v == 0 ? "derecha" : "izquierda");
        const int cuerpo =
            v == 0 ? modelo::kCuerpoVertienteDerecha : modelo::kCuerpoVertienteIzquierda;
        const modelo::Vector3 normal =
            escena.ColocacionDe(cuerpo).Normal(escena.mallas[cuerpo].normales[0]);
        const std::optional<double> azimut =
            modelo::AzimutPaneles(nave, v, vertientes[static_cast<std::size_t>(v)]);
        ASSERT_TRUE(azimut.has_value());
        EXPECT_LT(Separacion(*azimut, AzimutDe(normal)), 1e-9);
        if (v == 0) {
            EXPECT_NEAR(*azimut, c.derecha, 1e-6);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Filas, AzimutPaneles,
    testing::Values(
        // The default rows run up the roof and tilt their panels along the ridge, south; the
        // east roof tips them east by atan(sin 12° / tan 45°).
        CasoPaneles{"PorDefecto", 0.0, 12.0, 90.0, 45.0, -11.745134},
        CasoPaneles{"NaveGirada", 30.0, 12.0, 90.0, 45.0, 30.0 - 11.745134},
        CasoPaneles{"FilasContrarias", 0.0, 12.0, -90.0, 45.0, -180.0 + 11.745134},
        // Rows along the eave tilt their panels down the slope: as the slope faces.
        CasoPaneles{"FilasAlAlero", 0.0, 12.0, 0.0, 30.0, -90.0},
        // On a flat roof the panels of rows along the eave face the right side.
        CasoPaneles{"TejadoPlano", 90.0, 0.0, 0.0, 10.0, 0.0}),
    [](const testing::TestParamInfo<CasoPaneles>& i) { return i.param.nombre; });

TEST(AzimutPaneles, PanelesTumbadosNoMiranANingunLado) {
    CNave nave;
    nave.inclinacionTejado = 0.0;
    CVertiente v;
    v.inclinacion = 0.0;
    EXPECT_FALSE(modelo::AzimutPaneles(nave, 0, v).has_value());
    EXPECT_FALSE(modelo::AzimutPaneles(nave, 1, v).has_value());
    // Tilted, they face somewhere.
    v.inclinacion = 5.0;
    EXPECT_TRUE(modelo::AzimutPaneles(nave, 0, v).has_value());
}

} // namespace

namespace {

TEST(NombreVertiente, ElNombreDeSiempreYAdondeMira) {
    CNave nave;
    nave.orientacion = 45.0;
    EXPECT_EQ(modelo::NombreVertiente(nave, 0),
              "Vertiente Derecha (sureste, azimut \u221245\u00b0)");
    EXPECT_EQ(modelo::NombreVertiente(nave, 1), "Vertiente Izquierda (noroeste, azimut 135\u00b0)");
}

} // namespace
