// The incidence-angle modifiers at given angles against hand computations, their integrals
// over the sky and the ground against Martin and Ruiz's closed forms and an exact integral,
// the parameters' checks; the albedo's months and the reflected light.
#include "modelo/energia/AlbedoSuelo.h"
#include "modelo/energia/ModificadorIncidencia.h"
#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using prueba::PrintTo;

using namespace modelo;

// Changes the model alone and leaves all other parameters at their defaults, so the expected
// values in the tables below depend on those defaults (b0 of 0.05, ar of 0.16).
ParametrosIam Con(ModeloIam m) {
    ParametrosIam p;
    p.modelo = m;
    return p;
}

// The incidence is in degrees from the panel's normal, and the factor is relative to normal
// incidence, where it is 1.
struct CasoHaz {
    const char* nombre;
    ModeloIam modelo;
    double incidencia;
    double factor;
};

class IamHaz : public testing::TestWithParam<CasoHaz> {};

TEST_P(IamHaz, ContraElCalculoAMano) {
    const CasoHaz& c = GetParam();
    EXPECT_NEAR(FactorIam(Con(c.modelo), c.incidencia), c.factor, 1e-9);
}

// Worked cases: Ashrae60 has 1 / cos 60° = 2, so 1 − 0.05 · (2 − 1) = 0.95; MartinRuiz60 is (1 −
// e^(−0.5/0.16)) / (1 − e^(−1/0.16)) = 0.95606 / 0.99807 = 0.95791. Even with no modifier the
// factor drops to 0 once the light comes from behind the plane, and the physical model is already
// 0 at exactly 90°.
INSTANTIATE_TEST_SUITE_P(
    Iam, IamHaz,
    testing::Values(CasoHaz{"NingunoRasante", ModeloIam::Ninguno, 89, 1.0},
                    CasoHaz{"NingunoDetras", ModeloIam::Ninguno, 95, 0.0},
                    CasoHaz{"AshraeNormal", ModeloIam::Ashrae, 0, 1.0},
                    CasoHaz{"Ashrae60", ModeloIam::Ashrae, 60, 0.95},
                    // 1 − 0.05 (1 / cos 88° − 1) < 0: clipped.
                    CasoHaz{"AshraeRasante", ModeloIam::Ashrae, 88.9, 0.0},
                    CasoHaz{"FisicoNormal", ModeloIam::Fisico, 0, 1.0},
                    CasoHaz{"Fisico30", ModeloIam::Fisico, 30, 0.9978868630200606},
                    CasoHaz{"Fisico60", ModeloIam::Fisico, 60, 0.9460029142226124},
                    CasoHaz{"Fisico80", ModeloIam::Fisico, 80, 0.6341166932367233},
                    CasoHaz{"FisicoDetras", ModeloIam::Fisico, 90, 0.0},
                    CasoHaz{"MartinRuiz30", ModeloIam::MartinRuiz, 30, 0.9974657950464362},
                    CasoHaz{"MartinRuiz60", ModeloIam::MartinRuiz, 60, 0.9579122720843811},
                    CasoHaz{"MartinRuiz80", ModeloIam::MartinRuiz, 80, 0.6634807637212051}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(IamDifusas, ElCieloDeUnPlanoHorizontalContraLaIntegralExacta) {
    // 2 ∫₀¹ u (1 − e^(−u/a)) du / (1 − e^(−1/a)) = (1 − 2a² (1 − e^(−1/a) (1 + 1/a))) / (1 −
    // e^(−1/a)), the Martin–Ruiz beam modifier over the whole upper hemisphere.
    const double a = 0.16;
    // With a = 0.16, e^(−6.25) is about 0.00193 and the whole expression comes to about 0.9514.
    // The value of a has to match the default ar that Con leaves in place.
    const double exacta = (1.0 - 2.0 * a * a * (1.0 - std::exp(-1.0 / a) * (1.0 + 1.0 / a))) /
                          (1.0 - std::exp(-1.0 / a));
    // At tilt 0 the sky fills the plane's entire hemisphere, so the sky's share is the full
    // integral with no cut at the horizon.
    EXPECT_NEAR(IntegrarIamDifusas(Con(ModeloIam::MartinRuiz), 0.0).cielo, exacta, 1e-9);
    // Facing the ground the same integral is the ground's.
    EXPECT_NEAR(IntegrarIamDifusas(Con(ModeloIam::MartinRuiz), 180.0).suelo, exacta, 1e-9);
}

// The integral as a plain double sum over a grid of directions about the plane's normal, each
// sorted into sky or ground by its height in the world: no ring lengths, no Simpson.
IamDifusas PorDirecciones(const ParametrosIam& p, double inclinacion) {
    // The angle is turned into radians by hand here, so that this reference shares only FactorIam
    // with the code it checks.
    const double b = inclinacion * 3.141592653589793 / 180.0;
    constexpr int kN = 300;
    // Slot 0 gathers the sky and slot 1 the ground: con holds the weights times the modifier, sin
    // the bare weights. The local name hides the unqualified function, hence std::sin in the calls
    // below.
    double con[2] = {0, 0}, sin[2] = {0, 0};
    for (int i = 0; i < kN; ++i) {
        // Midpoints of 0.3° steps, which never land on 0° or 90°, the two ends where the weight
        // vanishes.
        const double theta = (i + 0.5) * (3.141592653589793 / 2.0) / kN;
        for (int j = 0; j < 2 * kN; ++j) {
            // 600 steps of 0.6° make the full turn about the normal.
            const double phi = (j + 0.5) * 3.141592653589793 / kN;
            const double x = std::sin(theta) * std::cos(phi), z = std::cos(theta);
            // The direction's height after tilting the plane by b about its y axis, which is why y
            // is never computed. With b = 0 it is z, so everything is sky; with b = 90° it is −x,
            // so the directions split in half.
            const double alturaMundo = -x * std::sin(b) + z * std::cos(b);
            const int k = alturaMundo > 0.0 ? 0 : 1;
            // The cosine of incidence times the solid angle's sin θ. The constant step sizes are
            // left out because they cancel in the quotient below.
            const double w = z * std::sin(theta);
            con[k] += w * FactorIam(p, theta * 180.0 / 3.141592653589793);
            sin[k] += w;
        }
    }
    // A level plane sees no ground, so its weight is zero and 1.0 stands in for 0 / 0. The sky's
    // quotient has no such guard: the function needs a tilt below 180°, and the cases stop at 90°.
    return {con[0] / sin[0], sin[1] > 0.0 ? con[1] / sin[1] : 1.0};
}

// Martin and Ruiz fitted their closed forms to the integral of their own beam modifier: the
// numeric integral lands on them to within the fit's error (about 1 %, largest near 45°), and
// on the plain double sum over directions to within that sum's own error.
class IntegralMartinRuiz : public testing::TestWithParam<double> {};

TEST_P(IntegralMartinRuiz, IntegralNumericaContraFormaCerrada) {
    const double beta = GetParam();
    const IamDifusas numerica = IntegrarIamDifusas(Con(ModeloIam::MartinRuiz), beta);
    // The 0.16 must equal the ar used by Con, or the two results would describe different glass.
    const IamDifusas cerrada = IamDifusasMartinRuiz(0.16, beta);
    EXPECT_NEAR(numerica.cielo, cerrada.cielo, 0.012);
    // At tilt 0 no ground is in view, so there is nothing to compare; the ground checks begin at
    // 10°.
    if (beta >= 10.0) {
        EXPECT_NEAR(numerica.suelo, cerrada.suelo, 0.012);
    }
    // The closed forms exist for one model only, so the other two are checked against the double
    // sum alone.
    for (const ModeloIam m : {ModeloIam::Ashrae, ModeloIam::Fisico, ModeloIam::MartinRuiz}) {
        const IamDifusas directa = PorDirecciones(Con(m), beta);
        const IamDifusas anillos = IntegrarIamDifusas(Con(m), beta);
        EXPECT_NEAR(anillos.cielo, directa.cielo, 2e-4) << TextoModeloIam(m);
        if (beta >= 10.0) {
            // Ten times the sky's tolerance: at small tilts the ground is a thin sliver at grazing
            // angles, where few grid directions fall and the modifier changes fastest.
            EXPECT_NEAR(anillos.suelo, directa.suelo, 2e-3) << TextoModeloIam(m);
        }
    }
    EXPECT_LT(numerica.cielo, 1.0);
    EXPECT_GT(numerica.cielo, 0.85);
}

INSTANTIATE_TEST_SUITE_P(Iam, IntegralMartinRuiz,
                         testing::Values(0.0, 10.0, 20.0, 30.0, 45.0, 60.0, 75.0, 90.0));

TEST(IamDifusas, SinModificadorTodoPasa) {
    const IamDifusas d = IntegrarIamDifusas(Con(ModeloIam::Ninguno), 30.0);
    EXPECT_EQ(d.cielo, 1.0);
    EXPECT_EQ(d.suelo, 1.0);
    TablaIam tabla(Con(ModeloIam::Ashrae));
    const IamDifusas& una = tabla.Difusas(30.0);
    // Comparing addresses shows that the second request returns the stored entry; equal values
    // would also pass if it were computed again.
    EXPECT_EQ(&una, &tabla.Difusas(30.0)) << "computed once per tilt";
    EXPECT_LT(una.cielo, 1.0);
    EXPECT_LT(una.suelo, una.cielo) << "the ground is seen at grazing angles only";
}

struct CasoErrorIam {
    const char* nombre;
    ParametrosIam parametros;
    const char* fragmento; // empty: accepted
};

// Each case carries a full parameter set and a piece of text that the error message must contain.
class ErroresIam : public testing::TestWithParam<CasoErrorIam> {};

TEST_P(ErroresIam, MensajeQueNombraElValor) {
    const CasoErrorIam& c = GetParam();
    const std::string e = ErrorDeIam(c.parametros);
    if (std::string(c.fragmento).empty()) {
        EXPECT_EQ(e, "");
    } else {
        EXPECT_NE(e.find(c.fragmento), std::string::npos) << e;
    }
}

// The pointer to member lets one table row spoil a single field. The rest keep their defaults, so
// an error can only come from the changed value.
ParametrosIam Cambiado(ModeloIam m, double ParametrosIam::*campo, double valor) {
    ParametrosIam p = Con(m);
    p.*campo = valor;
    return p;
}

// The limits themselves are tested: a refractive index of exactly 1 and an ar of exactly 0 are
// both refused, the latter being a divisor in the exponent.
INSTANTIATE_TEST_SUITE_P(
    Iam, ErroresIam,
    testing::Values(
        CasoErrorIam{"PorDefecto", Con(ModeloIam::Fisico), ""},
        CasoErrorIam{"B0Negativo", Cambiado(ModeloIam::Ashrae, &ParametrosIam::b0, -0.1), "b0"},
        CasoErrorIam{"IndiceUno",
                     Cambiado(ModeloIam::Fisico, &ParametrosIam::indiceRefraccion, 1.0),
                     "índice de refracción"},
        CasoErrorIam{"ExtincionNaN",
                     Cambiado(ModeloIam::Fisico, &ParametrosIam::extincion, std::nan("")),
                     "extinción"},
        CasoErrorIam{"EspesorGrande", Cambiado(ModeloIam::Fisico, &ParametrosIam::espesor, 1.0),
                     "espesor"},
        CasoErrorIam{"ArCero", Cambiado(ModeloIam::MartinRuiz, &ParametrosIam::ar, 0.0), "ar"},
        // The parameters of another model are not read.
        CasoErrorIam{"OtroModelo", Cambiado(ModeloIam::Ashrae, &ParametrosIam::ar, 0.0), ""}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Writing a model's name and reading it back must give the same model. A spelling in capitals is
// not accepted as a variant and yields an empty optional.
TEST(Iam, NombresDeLosModelos) {
    for (const ModeloIam m :
         {ModeloIam::Ninguno, ModeloIam::Ashrae, ModeloIam::Fisico, ModeloIam::MartinRuiz}) {
        EXPECT_EQ(LeerModeloIam(TextoModeloIam(m)), m);
    }
    EXPECT_EQ(LeerModeloIam("ASHRAE"), std::nullopt);
}

// The expected values follow 500 · 0.2 · (1 − cos β) / 2: 50 at 90°, 25 at 60° and the full 100
// when facing straight down. At 0° the cosine is exactly 1, so the comparison can be exact.
TEST(Albedo, ReflejadaSegunLaInclinacion) {
    EXPECT_EQ(IrradianciaReflejada(500, 0.2, 0), 0.0);
    EXPECT_NEAR(IrradianciaReflejada(500, 0.2, 90), 50.0, 1e-12);
    EXPECT_NEAR(IrradianciaReflejada(500, 0.2, 60), 25.0, 1e-12);
    EXPECT_NEAR(IrradianciaReflejada(500, 0.2, 180), 100.0, 1e-12);
}

// Months are numbered from 1 in DelMes but from 0 in the vector, so meses[0] is read back as
// DelMes(1).
TEST(Albedo, AnualYMensual) {
    EXPECT_EQ(AlbedoSuelo().DelMes(7), kAlbedoPorDefecto);
    const auto anual = AlbedoSuelo::Anual(0.3);
    ASSERT_TRUE(anual);
    EXPECT_EQ(anual->DelMes(1), 0.3);
    EXPECT_FALSE(anual->EsMensual());
    std::vector<double> meses(12, 0.2);
    meses[0] = 0.6; // snow in January
    const auto mensual = AlbedoSuelo::Mensual(meses);
    ASSERT_TRUE(mensual);
    EXPECT_EQ(mensual->DelMes(1), 0.6);
    EXPECT_EQ(mensual->DelMes(2), 0.2);
    EXPECT_TRUE(mensual->EsMensual());
}

struct CasoAlbedoMalo {
    const char* nombre;
    std::vector<double> meses;
    const char* fragmento;
};

// GoogleTest finds this overload through the argument's type and prints the case's name in reports
// in place of the raw bytes of the struct.
void PrintTo(const CasoAlbedoMalo& c, std::ostream* os) {
    *os << c.nombre;
}

class AlbedosMalos : public testing::TestWithParam<CasoAlbedoMalo> {};

TEST_P(AlbedosMalos, RechazadosNombrandoElMes) {
    const auto r = AlbedoSuelo::Mensual(GetParam().meses);
    // Must stop the test here, since the message read next belongs to a failed result.
    ASSERT_FALSE(r);
    EXPECT_NE(r.Mensaje().find(GetParam().fragmento), std::string::npos) << r.Mensaje();
}

// Twelve valid albedos with one replaced. The month runs from 1 to 12, because mes − 1 indexes the
// vector unchecked.
std::vector<double> ConMes(std::size_t mes, double valor) {
    std::vector<double> v(12, 0.2);
    v[mes - 1] = valor;
    return v;
}

// A wrong count is reported by the expected number of albedos, as no single month is at fault; a
// bad value is reported by its month's name. NaN needs its own case because it fails every ordered
// comparison.
INSTANTIATE_TEST_SUITE_P(
    Albedo, AlbedosMalos,
    testing::Values(CasoAlbedoMalo{"Once", std::vector<double>(11, 0.2), "12 albedos"},
                    CasoAlbedoMalo{"MarzoNegativo", ConMes(3, -0.1), "marzo"},
                    CasoAlbedoMalo{"DiciembreMayorQueUno", ConMes(12, 1.5), "diciembre"},
                    CasoAlbedoMalo{"JulioNaN", ConMes(7, std::nan("")), "julio"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The yearly constructor applies range checks too, and refuses NaN as well as a negative value.
TEST(Albedo, AnualFueraDeRango) {
    EXPECT_FALSE(AlbedoSuelo::Anual(-0.01));
    EXPECT_FALSE(AlbedoSuelo::Anual(std::nan("")));
}

} // namespace
