// The single-diode fit: an independent implementation's worked example, every generic module's
// datasheet point reproduced, the parameters moved with light and heat, the closed-form voltage
// against a plain bisection, and the cell temperature.
#include "modelo/electrico/DiodoSimple.h"
#include "modelo/electrico/TemperaturaCelula.h"
#include "tests/modelo/electrico/ModulosPrueba.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace modelo;

// I at voltage v from the implicit equation by bisection on I: f(I) falls as I grows.
double CorrientePorBiseccion(const ParametrosDiodo& p, double v) {
    const auto f = [&](double i) {
        const double vd = v + i * p.rs;
        return p.il - p.i0 * std::expm1(vd / p.a) - vd / p.rsh - i;
    };
    double lo = -1e3, hi = 1e3;
    for (int k = 0; k < 200; ++k) {
        const double m = 0.5 * (lo + hi);
        (f(m) > 0.0 ? lo : hi) = m;
    }
    return 0.5 * (lo + hi);
}

// V at current i the same way, f(V) falling as V grows.
double TensionPorBiseccion(const ParametrosDiodo& p, double i) {
    const auto f = [&](double v) {
        const double vd = v + i * p.rs;
        return p.il - p.i0 * std::expm1(vd / p.a) - vd / p.rsh - i;
    };
    double lo = -1e12, hi = 100.0;
    for (int k = 0; k < 300; ++k) {
        const double m = 0.5 * (lo + hi);
        (f(m) > 0.0 ? lo : hi) = m;
    }
    return 0.5 * (lo + hi);
}

// Maximum power of the module's curve by a plain scan of the voltage, no search of the model's.
double PotenciaMaximaPorBarrido(const ParametrosDiodo& p, double voc) {
    double mejor = 0.0, vMejor = 0.0;
    for (int k = 0; k <= 2000; ++k) {
        const double v = voc * k / 2000.0;
        const double pot = v * CorrientePorBiseccion(p, v);
        if (pot > mejor) {
            mejor = pot, vMejor = v;
        }
    }
    const double paso = voc / 2000.0;
    for (int k = -200; k <= 200; ++k) {
        const double v = vMejor + paso * k / 200.0;
        mejor = std::max(mejor, v * CorrientePorBiseccion(p, v));
    }
    return mejor;
}

// pvlib's test of its own De Soto fit (ivtools.sdm.fit_desoto, test_fit_desoto): a 60-cell
// module, Vmp 31.0 V, Imp 8.71 A, Voc 38.3 V, Isc 9.43 A, αIsc 0.005658 A/K, βVoc −0.13788 V/K,
// Voc's second point 2 K above the reference; its parameters agree to 1e-4.
TEST(DiodoSimple, EjemploDeReferenciaDeSoto) {
    ModuloFV m;
    m.nombre = "referencia";
    m.vmpp = 31.0, m.impp = 8.71, m.pmpp = 31.0 * 8.71, m.voc = 38.3, m.isc = 9.43;
    m.coefVoc = -0.13788 / 38.3 * 100.0, m.coefIsc = 0.005658 / 9.43 * 100.0, m.coefPmpp = -0.4;
    m.celulasSerie = 60, m.columnas = 6, m.filas = 10, m.diodos = 3, m.largo = 1.6, m.ancho = 1.0;
    const auto r = AjustarDeSoto(m);
    ASSERT_TRUE(r.Correcto()) << r.Mensaje();
    const ParametrosDiodo& p = r->referencia;
    EXPECT_NEAR(p.il, 9.45232, 1e-4 * 9.45232);
    EXPECT_NEAR(p.i0, 3.22460e-10, 1e-4 * 3.22460e-10);
    EXPECT_NEAR(p.rs, 0.297814, 1e-4 * 0.297814);
    EXPECT_NEAR(p.rsh, 125.798, 1e-4 * 125.798);
    EXPECT_NEAR(p.a, 1.59128, 1e-4 * 1.59128);
    EXPECT_NEAR(r->alfaIsc, 0.005658, 1e-9);
}

class AjusteGenerico : public testing::TestWithParam<int> {};

// Pmpp, Voc and Isc at STC within 0.1 %, each found from the parameters by bisection.
TEST_P(AjusteGenerico, ReproduceLaHojaEnStc) {
    const ModuloFV& m = prueba::ModulosGenericos().at(GetParam());
    const auto r = AjustarDeSoto(m);
    ASSERT_TRUE(r.Correcto()) << r.Mensaje();
    const ParametrosDiodo p = Trasladar(*r, 1000.0, 25.0);
    EXPECT_NEAR(CorrientePorBiseccion(p, 0.0), m.isc, 1e-3 * m.isc);
    EXPECT_NEAR(TensionPorBiseccion(p, 0.0), m.voc, 1e-3 * m.voc);
    EXPECT_NEAR(CorrientePorBiseccion(p, m.vmpp), m.impp, 1e-3 * m.impp);
    EXPECT_NEAR(PotenciaMaximaPorBarrido(p, m.voc), m.pmpp, 1e-3 * m.pmpp);
    // Physical parameters, an ideality factor of crystalline silicon.
    const double n = p.a / (m.celulasSerie * 0.0256926);
    EXPECT_GT(n, 0.8);
    EXPECT_LT(n, 1.5);
    EXPECT_GT(p.rs, 0.0);
    EXPECT_GT(p.rsh, 10.0);
}

// Voc's temperature coefficient as the datasheet gives it, 10 K and 25 K away.
TEST_P(AjusteGenerico, ReproduceElCoeficienteDeVoc) {
    const ModuloFV& m = prueba::ModulosGenericos().at(GetParam());
    const auto r = AjustarDeSoto(m);
    ASSERT_TRUE(r.Correcto()) << r.Mensaje();
    for (const double t : {15.0, 35.0, 50.0}) {
        const double voc = TensionPorBiseccion(Trasladar(*r, 1000.0, t), 0.0);
        const double coef = (voc / m.voc - 1.0) / (t - 25.0) * 100.0;
        EXPECT_NEAR(coef, m.coefVoc, 0.02 * std::abs(m.coefVoc)) << t;
    }
    // Power falls with heat at about the datasheet's rate (De Soto does not fit it).
    const double p25 = PotenciaMaximaPorBarrido(Trasladar(*r, 1000.0, 25.0), m.voc);
    const double p50 = PotenciaMaximaPorBarrido(Trasladar(*r, 1000.0, 50.0), m.voc);
    const double coefP = (p50 / p25 - 1.0) / 25.0 * 100.0;
    EXPECT_NEAR(coefP, m.coefPmpp, 0.1);
}

INSTANTIATE_TEST_SUITE_P(DiodoSimple, AjusteGenerico, testing::Range(0, 4));

TEST(DiodoSimple, TrasladoConLuzYCalor) {
    const auto r = AjustarDeSoto(prueba::ModuloGenerico("Genérico 60 células 300 W"));
    ASSERT_TRUE(r.Correcto());
    const ParametrosDiodo stc = Trasladar(*r, 1000.0, 25.0);
    const ParametrosDiodo mitad = Trasladar(*r, 500.0, 25.0);
    EXPECT_NEAR(mitad.il, stc.il / 2.0, 1e-12);
    EXPECT_NEAR(mitad.rsh, 2.0 * stc.rsh, 1e-9);
    EXPECT_DOUBLE_EQ(mitad.i0, stc.i0);
    EXPECT_DOUBLE_EQ(mitad.a, stc.a);
    const ParametrosDiodo caliente = Trasladar(*r, 1000.0, 75.0);
    EXPECT_NEAR(caliente.a / stc.a, (75.0 + 273.15) / 298.15, 1e-12);
    EXPECT_NEAR(caliente.il - stc.il, 50.0 * r->alfaIsc, 1e-12);
    EXPECT_DOUBLE_EQ(caliente.rs, stc.rs);
    EXPECT_GT(caliente.i0, 100.0 * stc.i0);
    // In the dark the shunt stays finite and no current is made.
    const ParametrosDiodo oscuro = Trasladar(*r, 0.0, 25.0);
    EXPECT_TRUE(std::isfinite(oscuro.rsh));
    EXPECT_LT(oscuro.il, 1e-4);
}

// The closed form against the bisection, forward and driven into reverse, for a whole module
// and for one cell, lit and dark.
TEST(DiodoSimple, TensionCerradaContraBiseccion) {
    for (const ModuloFV& m : prueba::ModulosGenericos()) {
        const auto r = AjustarDeSoto(m);
        ASSERT_TRUE(r.Correcto());
        for (const double s : {1000.0, 300.0, 20.0, 0.0}) {
            const ParametrosDiodo modulo = Trasladar(*r, s, 40.0);
            const ParametrosDiodo celula = ParametrosCelula(*r, modulo);
            for (const ParametrosDiodo& p : {modulo, celula}) {
                for (const double f : {0.0, 0.3, 0.9, 0.999, 1.2, 3.0}) {
                    const double i = f * (p.il + 0.5);
                    const double v = TensionPorBiseccion(p, i);
                    EXPECT_NEAR(TensionDiodo(p, i).v, v, 1e-6 * (1.0 + std::abs(v)))
                        << m.nombre << " S " << s << " I " << i;
                }
            }
        }
    }
}

TEST(DiodoSimple, OmegaDeWright) {
    for (const double x : {-800.0, -30.0, -1.0, 0.0, 1.0, 30.0, 1e3, 1e8}) {
        const double y = LogOmegaWright(x);
        EXPECT_NEAR(std::exp(y) + y, x, 1e-12 * (1.0 + std::abs(x))) << x;
    }
    EXPECT_NEAR(LogOmegaWright(1.0), 0.0, 1e-15); // W(e) = 1
}

// A fill factor no diode reaches: no positive resistances fit; the message names the module.
TEST(DiodoSimple, HojaImposibleSeRechaza) {
    ModuloFV m = prueba::ModuloGenerico("Genérico 60 células 300 W");
    m.nombre = "Imposible";
    m.vmpp = 39.0, m.impp = 9.6, m.pmpp = 39.0 * 9.6;
    const auto r = AjustarDeSoto(m);
    ASSERT_FALSE(r.Correcto());
    EXPECT_NE(r.Mensaje().find("«Imposible»"), std::string::npos) << r.Mensaje();
}

struct CasoTemperatura {
    const char* nombre;
    double ambiente, irradiancia, viento, esperada;
};

class TemperaturaCelulaFaiman : public testing::TestWithParam<CasoTemperatura> {};

// By hand: Tc = Ta + G / (25 + 6.84 · v).
TEST_P(TemperaturaCelulaFaiman, PorMano) {
    const auto& c = GetParam();
    EXPECT_NEAR(TemperaturaFaiman(c.ambiente, c.irradiancia, c.viento), c.esperada, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    TemperaturaCelula, TemperaturaCelulaFaiman,
    testing::Values(CasoTemperatura{"de_noche", 12.0, 0.0, 3.0, 12.0},
                    CasoTemperatura{"sin_viento", 20.0, 1000.0, 0.0, 60.0},
                    CasoTemperatura{"viento_2", 20.0, 800.0, 2.0, 20.0 + 800.0 / 38.68},
                    CasoTemperatura{"viento_negativo_es_calma", 20.0, 1000.0, -4.0, 60.0}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(TemperaturaCelula, Noct) {
    EXPECT_NEAR(TemperaturaNoct(20.0, 800.0), 45.0, 1e-12);
    EXPECT_NEAR(TemperaturaNoct(10.0, 400.0, 48.0), 24.0, 1e-12);
    EXPECT_DOUBLE_EQ(TemperaturaNoct(10.0, 0.0), 10.0);
    EXPECT_DOUBLE_EQ(kTemperaturaSinClima_C, 25.0);
}

} // namespace
