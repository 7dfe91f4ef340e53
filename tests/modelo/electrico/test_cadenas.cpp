// Strings along the rows of each slope with their remainder, and the energy of a period summed
// per module, string, slope and roof.
#include "modelo/electrico/Cadenas.h"
#include "modelo/electrico/EnergiaElectrica.h"
#include "modelo/electrico/InstanteElectrico.h"
#include "tests/modelo/electrico/ModulosPrueba.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

namespace {

using namespace modelo;

// Checks how the modules of two slopes are shared out into strings, and how solved powers become
// energy. DosVertientes lays out the slopes, and CalcularDistribucion has to succeed there before
// the panel counts mean anything. FormarCadenas turns the layout into strings, ResolverInstante
// solves them for one instant, and EnergiaElectrica adds up the instants. One numbering of modules
// runs through all of it: slope 0 comes first and slope 1 starts at v[0].numPaneles, so strings,
// inputs and results share the same index.
std::array<CVertiente, 2> DosVertientes() {
    std::array<CVertiente, 2> v;
    for (auto& s : v) {
        s.anchoPanel = 1.0, s.altoPanel = 1.7, s.separacionPaneles = 0.02;
        s.separacionFilas = 3.0, s.inclinacion = 10.0;
    }
    EXPECT_EQ(v[0].CalcularDistribucion(20.0, 10.0), ResultadoDistribucion::Correcta);
    EXPECT_EQ(v[1].CalcularDistribucion(20.0, 7.0), ResultadoDistribucion::Correcta);
    return v;
}

// Every module once; strings never across slopes; within a string each module next to the one
// before it, along its row or round the row's end.
TEST(Cadenas, PorFilasYSinSaltos) {
    const auto v = DosVertientes();
    // With more than two rows, the strings have to turn at a row's end, so the checks on the turn
    // are really exercised.
    ASSERT_GT(v[0].numFilas, 2);
    const int n = 7;
    const auto r = FormarCadenas(v, n);
    std::set<int> vistos;
    for (const Cadena& c : r.cadenas) {
        // Module numbers run over the whole roof, while LocalizarPanel wants a number within its
        // slope, so the panels of slope 0 are taken off for slope 1.
        const int base = c.vertiente == 0 ? 0 : v[0].numPaneles;
        const CVertiente& s = v[c.vertiente];
        for (std::size_t k = 0; k < c.modulos.size(); ++k) {
            // insert reports false for a number already present, so a module wired twice fails
            // here. Together with the range check below and the final count, this proves that each
            // module is used exactly once.
            EXPECT_TRUE(vistos.insert(c.modulos[k]).second);
            const int local = c.modulos[k] - base;
            ASSERT_GE(local, 0);
            ASSERT_LT(local, s.numPaneles);
            if (k > 0) {
                const auto a = s.LocalizarPanel(c.modulos[k - 1] - base);
                const auto b = s.LocalizarPanel(local);
                ASSERT_TRUE(a && b);
                // The direction along the row is left free: from panel 4 both 3 and 5 are
                // neighbours.
                const bool mismaFila = a->fila == b->fila && std::abs(a->numero - b->numero) == 1;
                // A turn goes to the very next row. It may land on the same number, as when a row
                // is walked back, or have number 1 at either side of the turn, which covers rows
                // of different lengths.
                const bool vuelta = b->fila == a->fila + 1 &&
                                    (a->numero == b->numero || a->numero == 1 || b->numero == 1);
                EXPECT_TRUE(mismaFila || vuelta) << c.modulos[k];
            }
        }
    }
    EXPECT_EQ(static_cast<int>(vistos.size()), v[0].numPaneles + v[1].numPaneles);
    EXPECT_TRUE(r.sinCadena.empty());
    EXPECT_EQ(r.modulosPorVertiente, (std::vector<int>{v[0].numPaneles, v[1].numPaneles}));
    // One shorter string a slope at most, the last one of it.
    int cortas = 0;
    for (std::size_t k = 0; k < r.cadenas.size(); ++k) {
        const auto tam = static_cast<int>(r.cadenas[k].modulos.size());
        if (tam < n) {
            ++cortas;
            // A short string has to close its slope: either no string follows it or the next one
            // belongs to the other slope.
            EXPECT_TRUE(k + 1 == r.cadenas.size() ||
                        r.cadenas[k + 1].vertiente != r.cadenas[k].vertiente);
            // The remainder is counted per slope. With 7 to a string, a slope of 24 modules would
            // give three full strings and one of 3.
            EXPECT_EQ(tam, (r.cadenas[k].vertiente == 0 ? v[0] : v[1]).numPaneles % n);
        } else {
            EXPECT_EQ(tam, n);
        }
    }
    EXPECT_EQ(cortas, r.cadenasCortas);
    // Each comparison counts as 0 or 1, so a slope that divides evenly by n adds no short string.
    EXPECT_EQ(cortas, (v[0].numPaneles % n != 0) + (v[1].numPaneles % n != 0));
}

// With RestoCadenas::SinCadena the remainder of each slope goes to sinCadena instead of forming a
// short string. A slope of 40 modules at 9 to a string would give four strings and leave 4 modules
// out.
TEST(Cadenas, RestoSinCadena) {
    const auto v = DosVertientes();
    const int n = 9;
    const auto r = FormarCadenas(v, n, RestoCadenas::SinCadena);
    EXPECT_EQ(r.cadenasCortas, 0);
    for (const Cadena& c : r.cadenas) {
        EXPECT_EQ(static_cast<int>(c.modulos.size()), n);
    }
    EXPECT_EQ(static_cast<int>(r.sinCadena.size()), v[0].numPaneles % n + v[1].numPaneles % n);
    EXPECT_EQ(r.cadenas.size() * n + r.sinCadena.size(),
              static_cast<std::size_t>(v[0].numPaneles + v[1].numPaneles));
}

// A string length of 1 leaves no remainder, so the strings are as many as the modules. The
// default-built second slope must add no string, yet it keeps its entry in modulosPorVertiente,
// with 0.
TEST(Cadenas, UnaCadenaPorModuloYVertienteVacia) {
    std::array<CVertiente, 2> v = DosVertientes();
    v[1] = CVertiente{};
    const auto r = FormarCadenas(v, 1);
    EXPECT_EQ(static_cast<int>(r.cadenas.size()), v[0].numPaneles);
    EXPECT_EQ(r.modulosPorVertiente[1], 0);
}

// The whole path on two slopes without shade: every string gives the sum of its modules' own
// points, every slope and the roof the sum of their modules', and the yield per kWp follows.
TEST(EnergiaElectrica, TejadoSinSombra) {
    const auto v = DosVertientes();
    const ModuloFV& m = prueba::ModuloGenerico("Genérico 60 células 300 W");
    const auto ajuste = AjustarDeSoto(m);
    ASSERT_TRUE(ajuste.Correcto());
    CacheCurvas cache(m, *ajuste);
    const auto rep = FormarCadenas(v, 8);
    const int n = v[0].numPaneles + v[1].numPaneles;
    EnergiaElectrica e(rep, m.pmpp);
    double esperada = 0.0;
    for (const double s : {300.0, 700.0, 950.0}) {
        const std::vector<double> celulas(m.NumeroCelulas(), s);
        // Each module gets the same input: its cells' light, the unshaded light equal to it, a
        // fifth of that as diffuse, and 35 °C.
        const std::vector<EntradaModulo> entrada(n, {celulas, s, 0.2 * s, 35.0});
        const auto r = ResolverInstante(cache, rep, entrada);
        for (const auto& c : r.cadenas) {
            EXPECT_FALSE(c.tocada);
            EXPECT_NEAR(c.PerdidaTotal(), 0.0, 1e-9);
            EXPECT_NEAR(c.PerdidaPorCadenas(), 0.0, 1e-9);
        }
        e.Sumar(r, 0.25);
        // Watts for a quarter of an hour, in kWh: a module at 300 W would add 0.25 / 1000 × 300 =
        // 0.075.
        esperada += 0.25 / 1000.0 * n * cache.CurvaUniforme(s, 35.0)->Mpp().potencia;
    }
    EXPECT_NEAR(e.Total().conSombra, esperada, 1e-9 * esperada);
    EXPECT_NEAR(e.Total().sinSombra, esperada, 1e-9 * esperada);
    EXPECT_NEAR(e.Vertientes()[0].conSombra + e.Vertientes()[1].conSombra, esperada,
                1e-9 * esperada);
    EXPECT_NEAR(e.KwhPorKwpTotal(), esperada / (n * m.pmpp / 1000.0), 1e-9);
    // Under equal light the yield doesn't depend on how many modules a slope has, so slope 1 must
    // match the whole roof.
    EXPECT_NEAR(e.KwhPorKwpVertiente(1), e.KwhPorKwpTotal(), 1e-9);
    double modulos = 0.0;
    for (const auto& em : e.Modulos()) {
        modulos += em.enCadena;
    }
    EXPECT_NEAR(modulos, esperada, 1e-6 * esperada);
}

// Two instants summed by hand: power × hours in kWh, and kWh/kWp from the modules' rating.
TEST(EnergiaElectrica, SumaPorModuloCadenaVertienteYTotal) {
    ReparticionCadenas rep;
    rep.cadenas = {{0, {0, 1}}, {1, {3}}};
    // Module 2 is in no string but still belongs to slope 0, whose count of 3 takes in modules 0
    // to 2.
    rep.sinCadena = {2};
    rep.modulosPorVertiente = {3, 1};
    EnergiaElectrica e(rep, 300.0);
    ResultadoInstante a;
    // Watts per module: given within its string, its own maximum under shade, and without shade.
    // The first column agrees with the strings below: 200 + 180 = 380 and 240.
    a.modulos = {{200, 210, 250}, {180, 190, 250}, {0, 240, 250}, {240, 240, 250}};
    a.cadenas.resize(2);
    a.cadenas[0].conSombra.potencia = 380, a.cadenas[0].sinSombra = 500;
    a.cadenas[0].sumaMppModulos = 400, a.cadenas[0].porCadenas = 300;
    a.cadenas[1].conSombra.potencia = 240, a.cadenas[1].sinSombra = 250;
    a.cadenas[1].sumaMppModulos = 240, a.cadenas[1].porCadenas = 240;
    e.Sumar(a, 0.25);
    // The two steps make one hour, so each figure in watts is expected back divided by 1000.
    e.Sumar(a, 0.75);
    EXPECT_NEAR(e.Modulos()[0].enCadena, 0.2, 1e-12);
    EXPECT_NEAR(e.Modulos()[1].mppConSombra, 0.19, 1e-12);
    EXPECT_NEAR(e.Cadenas()[0].conSombra, 0.38, 1e-12);
    // The string's losses in watts: 500 − 400 = 100 to the light, 400 − 380 = 20 to mismatch, and
    // 500 − 300 = 200 by the bound.
    EXPECT_NEAR(e.Cadenas()[0].PerdidaIrradiancia(), 0.1, 1e-12);
    EXPECT_NEAR(e.Cadenas()[0].PerdidaElectrica(), 0.02, 1e-12);
    EXPECT_NEAR(e.Cadenas()[0].PerdidaPorCadenas(), 0.2, 1e-12);
    // The unwired module: its light counts as had, its energy as lost.
    EXPECT_NEAR(e.Vertientes()[0].sinSombra, 0.75, 1e-12);
    EXPECT_NEAR(e.Vertientes()[0].conSombra, 0.38, 1e-12);
    // The unwired module's own maximum is included: 210 + 190 + 240 = 640 W.
    EXPECT_NEAR(e.Vertientes()[0].sumaMppModulos, 0.64, 1e-12);
    EXPECT_NEAR(e.Total().conSombra, 0.62, 1e-12);
    EXPECT_NEAR(e.Total().sinSombra, 1.0, 1e-12);
    EXPECT_NEAR(e.KwhPorKwpCadena(0), 0.38 / 0.6, 1e-12);
    // The rating counts the unwired module too: 3 × 300 W = 0.9 kWp for the slope, against 0.6 for
    // its only string.
    EXPECT_NEAR(e.KwhPorKwpVertiente(0), 0.38 / 0.9, 1e-12);
    EXPECT_NEAR(e.KwhPorKwpTotal(), 0.62 / 1.2, 1e-12);
}

} // namespace
