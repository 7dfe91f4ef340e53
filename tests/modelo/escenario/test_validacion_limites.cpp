// The checks of a slope's values at their edges: every value not finite named with its field
// and its slope, the start's closed interval, and the roof pitch's bound either way.
#include "modelo/escenario/ValidacionEscenario.h"

#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>

namespace {

using modelo::CampoEscenario;
using modelo::CVertiente;
using modelo::MotivoRechazo;

// Tries the validators directly at the ends of their ranges, without rounding or a scenario in
// between. A table pairs each numeric field of a slope with its expected identifier and visible
// name, and one test puts NaN and both infinities into that field on either slope. The remaining
// tests walk the start, the roof pitch and the latitude across their limits, with values on the
// limit and values one millionth beyond it.
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct CasoNoFinito {
    const char* nombre;
    // A pointer to member, so a single test body can write to whichever field the case names. It
    // works only for fields of type double.
    double CVertiente::*campo;
    CampoEscenario esperado;
    const char* texto; // the field's name as the user reads it
};

using prueba::PrintTo;

class NoFinitoEnVertiente : public testing::TestWithParam<CasoNoFinito> {};

// Runs three values on two slopes for each field, six rejections in all. Everything else in the
// pair stays at its default, so the field and slope reported must be the ones spoilt.
TEST_P(NoFinitoEnVertiente, NombraCampoYVertiente) {
    const auto& c = GetParam();
    for (const double valor : {kNaN, kInf, -kInf}) {
        for (int indice = 0; indice < 2; ++indice) {
            // Adds the value and the slope to any failure inside the loop, since the case's name
            // tells only the field.
            SCOPED_TRACE(std::to_string(valor) + " en la vertiente " + std::to_string(indice));
            std::array<CVertiente, 2> v;
            // Reads as v[indice].*(c.campo): the member access on c binds tighter than .*, so no
            // parentheses are needed.
            v[static_cast<std::size_t>(indice)].*c.campo = valor;
            const auto r = modelo::ValidarVertientes(v);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->campo, c.esperado);
            EXPECT_EQ(r->motivo, MotivoRechazo::NoFinito);
            EXPECT_EQ(r->vertiente, indice);
            // The full name is the field's text plus its slope, for instance "Inicio (Vertiente
            // Derecha)", and the message must open with it and a colon.
            const std::string nombre =
                std::string(c.texto) +
                (indice == 0 ? " (Vertiente Derecha)" : " (Vertiente Izquierda)");
            EXPECT_EQ(r->nombre, nombre);
            EXPECT_TRUE(r->Mensaje().starts_with(nombre + ": ")) << r->Mensaje();
            EXPECT_FALSE(r->razon.empty());
        }
    }
}

// A numeric field added to CVertiente is not covered until it gets an entry here.
INSTANTIATE_TEST_SUITE_P(
    Limites, NoFinitoEnVertiente,
    testing::Values(CasoNoFinito{"AltoPanel", &CVertiente::altoPanel, CampoEscenario::AltoPanel,
                                 "Alto del panel"},
                    CasoNoFinito{"AnchoPanel", &CVertiente::anchoPanel, CampoEscenario::AnchoPanel,
                                 "Ancho del panel"},
                    CasoNoFinito{"SeparacionPaneles", &CVertiente::separacionPaneles,
                                 CampoEscenario::SeparacionPaneles, "Separación de paneles"},
                    CasoNoFinito{"Inclinacion", &CVertiente::inclinacion,
                                 CampoEscenario::Inclinacion, "Inclinación de los paneles"},
                    CasoNoFinito{"Orientacion", &CVertiente::orientacion,
                                 CampoEscenario::Orientacion, "Orientación de las filas"},
                    CasoNoFinito{"SeparacionFilas", &CVertiente::separacionFilas,
                                 CampoEscenario::SeparacionFilas, "Separación de filas"},
                    CasoNoFinito{"Inicio", &CVertiente::inicio, CampoEscenario::Inicio, "Inicio"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// One millionth is the smallest step at six decimals, so 1e-6 and 1 - 1e-6 are the nearest values
// inside the ends and -1e-6 and 1.000001 the nearest outside. The last refused value is simply -1.
TEST(ValidacionLimites, ElInicioVaDeCeroAUnoAmbosIncluidos) {
    for (const double inicio : {0.0, 1e-6, 0.5, 1.0 - 1e-6, 1.0}) {
        CVertiente v;
        v.inicio = inicio;
        EXPECT_FALSE(modelo::ValidarVertiente(v, 0)) << inicio;
    }
    for (const double inicio : {-1e-6, 1.000001, -0.0 - 1.0}) {
        CVertiente v;
        v.inicio = inicio;
        const auto r = modelo::ValidarVertiente(v, 1);
        ASSERT_TRUE(r) << inicio;
        EXPECT_EQ(r->campo, CampoEscenario::Inicio);
        EXPECT_EQ(r->motivo, MotivoRechazo::FueraDeCeroAUno);
    }
}

TEST(ValidacionLimites, LaPendienteDelTejadoNoLlegaANoventa) {
    modelo::CNave nave;
    // At 89.99° the eaves of the default 10 m wide hall drop 5 · 5730, about 28,600 m, well within
    // this height. No accepted pitch here can then fail for its eaves.
    nave.alto = 1e5; // eaves well above the ground at any pitch below 90°
    for (const double pendiente : {0.0, 45.0, 89.99}) {
        nave.inclinacionTejado = pendiente;
        EXPECT_FALSE(modelo::ValidarNave(nave)) << pendiente;
    }
    // 135° is the telling case: its tangent is -1, so the eaves would come out above the ridge and
    // pass the ground check. Only a bound on the pitch itself refuses it.
    for (const double pendiente : {90.0, -90.0, 90.000001, 135.0}) {
        nave.inclinacionTejado = pendiente;
        const auto r = modelo::ValidarNave(nave);
        ASSERT_TRUE(r) << pendiente;
        EXPECT_EQ(r->campo, CampoEscenario::InclinacionTejado);
        EXPECT_EQ(r->motivo, MotivoRechazo::TejadoVertical);
        EXPECT_EQ(r->vertiente, -1);
    }
}

// Both poles are accepted and one millionth of a degree beyond either is refused, with a reason
// that belongs to latitude alone and not the general FueraDeRango.
TEST(ValidacionLimites, LatitudDeMenosNoventaANoventa) {
    for (const double latitud : {-90.0, 0.0, 90.0}) {
        EXPECT_FALSE(modelo::ValidarLatitud(latitud)) << latitud;
    }
    for (const double latitud : {-90.000001, 90.000001}) {
        const auto r = modelo::ValidarLatitud(latitud);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->motivo, MotivoRechazo::LatitudFueraDeRango);
    }
}

} // namespace
