// Loss over a period: the clear-sky weights, the instants of a period, the weighted sums
// against a plain serial loop, one thread against four, stopping, the progress reports and the
// CSV text.
#include "modelo/sol/CieloDespejado.h"

#include "modelo/clima/MuestrasClima.h"
#include "modelo/escenario/Escenario.h"
#include "modelo/ficheros/InformeSombras.h"
#include "modelo/sol/PeriodoSimulacion.h"
#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/PerdidasSombra.h"
#include "modelo/sombreado/Sombreado.h"
#include "tests/comun/AyudasPrueba.h"
#include "tests/comun/EscenariosPrueba.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <locale>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace modelo;

// One row of the sky table, angles in degrees. At zenith 60 the cosine is 0.5 and the correction
// term about 0.00143, so the air mass is 1 / 0.50143 = 1.9943; then 0.7^(1.9943^0.678) = 0.5658,
// and 1353 times that gives 765.5.
struct CasoCielo {
    double zenit;
    double masaAire; // 1 / (cos z + 0.50572 (96.07995 − z)^−1.6364), by hand
    double dni;      // 1353 · 0.7^(AM^0.678)
};

// GoogleTest finds this by argument-dependent lookup and prints the zenith in a failure message
// instead of the bytes of the struct.
void PrintTo(const CasoCielo& c, std::ostream* os) {
    *os << "z = " << c.zenit;
}

class CieloDespejado : public testing::TestWithParam<CasoCielo> {};

TEST_P(CieloDespejado, MasaDeAireEIrradianciaDirecta) {
    const CasoCielo& c = GetParam();
    // The tolerance scales with the expected value, so rows from about 1 to 26 air masses are held
    // to the same nine digits.
    EXPECT_NEAR(MasaAireKastenYoung(c.zenit), c.masaAire, 1e-9 * c.masaAire);
    // The irradiance takes the sun's elevation while the table holds zenith angles, hence 90 − z:
    // the row of 60 asks for elevation 30.
    EXPECT_NEAR(IrradianciaDirectaMeinel(90.0 - c.zenit), c.dni, 1e-9 * c.dni);
}

// The low suns exercise the correction term: at zenith 89 a plain 1 / cos z would be about 57.3,
// against the 26.3 expected here.
INSTANTIATE_TEST_SUITE_P(Perdidas, CieloDespejado,
                         testing::Values(CasoCielo{0.0, 0.9997119918558381, 947.1659687364031},
                                         CasoCielo{30.0, 1.1539922333636758, 913.2695883499874},
                                         CasoCielo{60.0, 1.9942928525292494, 765.5026835450777},
                                         CasoCielo{75.0, 3.812911869220776, 559.0605961218405},
                                         CasoCielo{85.0, 10.305791327930303, 238.8198796392211},
                                         CasoCielo{89.0, 26.31055506838526, 51.20117258612768}));

// Exactly zero is required at the horizon and below it, not merely something small, so that a sun
// that is down adds no weight.
TEST(Perdidas, SinSolNoHayIrradianciaDirecta) {
    EXPECT_EQ(IrradianciaDirectaMeinel(0.0), 0.0);
    EXPECT_EQ(IrradianciaDirectaMeinel(-5.0), 0.0);
}

struct CasoPeriodo {
    const char* nombre;
    // Filled in the order type, year, month, day, step in minutes.
    PeriodoSimulacion periodo;
    std::size_t instantes; // 0: not a valid period
};

using prueba::PrintTo;

class Periodos : public testing::TestWithParam<CasoPeriodo> {};

// Instants start at 00:00 and stop before 24:00, so a step that does not divide the day still gets
// its last partial stretch: 1440 / 7 = 205.7 gives 206 instants, the last at 205 · 7 = 1435
// minutes, 23:55. A period that is not valid must give an empty list.
TEST_P(Periodos, CuentaLosInstantes) {
    const CasoPeriodo& c = GetParam();
    const std::vector<MuestraSolar> m = MuestrasPeriodo(c.periodo, 40.4);
    EXPECT_EQ(PeriodoValido(c.periodo), c.instantes > 0);
    ASSERT_EQ(m.size(), c.instantes);
    // The rejected periods end here: front() and back() on an empty vector are undefined.
    if (m.empty()) {
        return;
    }
    EXPECT_EQ(m.front().hora, 0.0);
    EXPECT_LT(m.back().hora, 24.0);
    // A single day keeps its own month from first to last instant; both kinds of year run from
    // January to December.
    EXPECT_EQ(m.front().mes, c.periodo.tipo == TipoPeriodo::Dia ? c.periodo.mes : 1);
    EXPECT_EQ(m.back().mes, c.periodo.tipo == TipoPeriodo::Dia ? c.periodo.mes : 12);
}

// The rejected rows sit just past the limits: steps of 0 and 1441 minutes, month 0, and 29
// February in 2009, which the same date in 2024 pairs with as a valid one. The leap year must
// yield 366 · 24 = 8784 instants.
INSTANTIATE_TEST_SUITE_P(
    Perdidas, Periodos,
    testing::Values(CasoPeriodo{"Dia15Minutos", {TipoPeriodo::Dia, 2009, 6, 21, 15}, 96},
                    CasoPeriodo{"DiaPasoQueNoDivide", {TipoPeriodo::Dia, 2009, 6, 21, 7}, 206},
                    CasoPeriodo{"DiaPasoMaximo", {TipoPeriodo::Dia, 2009, 6, 21, 1440}, 1},
                    CasoPeriodo{"Anio", {TipoPeriodo::Anio, 2009, 1, 1, 15}, 365 * 96},
                    CasoPeriodo{"AnioBisiesto", {TipoPeriodo::Anio, 2024, 1, 1, 60}, 366 * 24},
                    CasoPeriodo{"Dia15", {TipoPeriodo::AnioDia15, 2009, 1, 1, 15}, 12 * 96},
                    CasoPeriodo{"PasoCero", {TipoPeriodo::Dia, 2009, 6, 21, 0}, 0},
                    CasoPeriodo{"PasoDeMas", {TipoPeriodo::Anio, 2009, 1, 1, 1441}, 0},
                    CasoPeriodo{"DiaQueNoExiste", {TipoPeriodo::Dia, 2009, 2, 29, 15}, 0},
                    CasoPeriodo{"DiaBisiesto", {TipoPeriodo::Dia, 2024, 2, 29, 15}, 96},
                    CasoPeriodo{"MesCero", {TipoPeriodo::Dia, 2009, 0, 1, 15}, 0}),
    [](const testing::TestParamInfo<CasoPeriodo>& i) { return std::string(i.param.nombre); });

TEST(Perdidas, LosInstantesSiguenAlSol) {
    const std::vector<MuestraSolar> m = MuestrasPeriodo({TipoPeriodo::Dia, 2009, 6, 21, 30}, 40.4);
    // 21 June 2009 is day 172; 15:00 is instant 30.
    const PosicionSolar esperada = PosicionSol(40.4, 172.0, 15.0);
    // The comparisons are exact: the period must hand PosicionSol the same latitude, day and hour
    // as the direct call above, and 30 steps of 30 minutes come to 15.0 without rounding.
    EXPECT_EQ(m[30].hora, 15.0);
    EXPECT_EQ(m[30].sol.azimut, esperada.azimut);
    EXPECT_EQ(m[30].sol.elevacion, esperada.elevacion);
}

// South of the tropic the noon sun of every day of a period stands north, as at an instant.
TEST(Perdidas, ElMediodiaDelSurMiraAlNorte) {
    // Counts the noons checked. Without the final comparison with 365, a list that never hits 12.0
    // exactly would pass with nothing tested.
    int mediodias = 0;
    for (const MuestraSolar& m : MuestrasPeriodo({TipoPeriodo::Anio, 2009, 1, 1, 60}, -35.0)) {
        if (m.hora == 12.0) {
            ++mediodias;
            // Azimuth is 0 at south and reaches 180 at north from either side, so north may come
            // out as +180 or −180; the absolute value accepts both.
            EXPECT_GT(std::abs(m.sol.azimut), 179.99) << "month " << m.mes;
        }
    }
    EXPECT_EQ(mediodias, 365);
}

// Adds nothing to the shared fixture, which supplies the scenario and its geometry; it gives these
// tests a suite name and serves as the base of CsvSombras.
class PerdidasEscenario : public prueba::TejadoConPaneles {};

// Twin halls mirrored across the east-west line: the hall of orientation o at latitude φ on
// day d, and the hall of orientation 180° − o at −φ on the day of opposite declination (day
// 162 − d of the circular model), see the same sun paths mirrored north for south, hour by
// hour, and so lose the same beam. The rows have no gap between panels, so that each slope's
// layout is the other's mirror image across the ridge: the mirror of the hall is then the twin,
// its right slope the twin's left one. A whole year holds every day and its twin.
struct CasoGemelas {
    const char* nombre;
    // Latitude of the first hall; the twin stands at its negative. The case names beginning with
    // "Sur" speak of the twin, so a row dated 21 December is the one named for June.
    double latitud;
    double orientacion; // of the hall
    TipoPeriodo tipo;
    int mes; // of a day period, at latitud; the twin takes the mirrored day
    int dia;
    int paso;
};

class NavesGemelas : public testing::TestWithParam<CasoGemelas> {};

// Both slopes get the same settings, so each holds half of the panels and can be matched with the
// opposite slope of the twin. Two threads are harmless here, since the sums do not depend on the
// number of threads.
PerdidasSombra PerdidasDeNave(double orientacion, double latitud, const PeriodoSimulacion& p) {
    CNave nave;
    nave.orientacion = orientacion;
    CVertiente vertiente;
    vertiente.separacionPaneles = 0.0;
    const CEscenario e = prueba::EscenarioCon(nave, vertiente, vertiente);
    OpcionesPerdidas o;
    o.hilos = 2;
    return CalcularPerdidasSombra(e.GeometriaSombreado(), MuestrasPeriodo(p, latitud), o);
}

// The panels' sums of one slope, in order of their shaded part.
std::vector<BalanceSombra> Ordenados(const PerdidasSombra& p, std::size_t desde,
                                     std::size_t hasta) {
    // Works on a copy, leaving the result in panel order. Mirroring changes which index a panel
    // has, so the twins' slopes can only be compared as sorted lists. The casts are there because
    // iterator offsets are signed.
    std::vector<BalanceSombra> v(p.paneles.begin() + static_cast<std::ptrdiff_t>(desde),
                                 p.paneles.begin() + static_cast<std::ptrdiff_t>(hasta));
    std::sort(v.begin(), v.end(), [](const BalanceSombra& a, const BalanceSombra& b) {
        return a.sombreada < b.sombreada;
    });
    return v;
}

// Runs the hall and its twin and compares total, slopes and panels. For a day period the twin's
// date is worked out first; a whole year needs none, as it contains both days of each pair.
TEST_P(NavesGemelas, PierdenLoMismoALosDosLadosDelEcuador) {
    const CasoGemelas& c = GetParam();
    constexpr int kAnio = 2009; // 365 days: the twin of each day is a day of the year
    int mesGemelo = c.mes, diaGemelo = c.dia;
    if (c.tipo == TipoPeriodo::Dia) {
        // Wraps 162 − d into 1…365. The remainder of a negative number is negative in C++, hence
        // the + 365; the − 1 and + 1 around the last remainder make 0 come out as 365. For 21
        // December, day 355: −193 becomes 172, which is 21 June.
        const int gemelo = ((162 - DiaDelAnio(kAnio, c.mes, c.dia)) % 365 + 365 - 1) % 365 + 1;
        // Walks from the original month to the one that holds the twin day, back here or forward
        // in the next loop; at most one of them moves. For day 172 starting at December it goes
        // back to June, whose first day is 152, and the date is 172 − 152 + 1 = 21.
        while (mesGemelo > 1 && DiaDelAnio(kAnio, mesGemelo, 1) > gemelo) {
            --mesGemelo;
        }
        while (mesGemelo < 12 && DiaDelAnio(kAnio, mesGemelo + 1, 1) <= gemelo) {
            ++mesGemelo;
        }
        diaGemelo = gemelo - DiaDelAnio(kAnio, mesGemelo, 1) + 1;
    }
    const PerdidasSombra norte =
        PerdidasDeNave(c.orientacion, c.latitud, {c.tipo, kAnio, c.mes, c.dia, c.paso});
    const PerdidasSombra sur = PerdidasDeNave(180.0 - c.orientacion, -c.latitud,
                                              {c.tipo, kAnio, mesGemelo, diaGemelo, c.paso});
    // The loss is an optional value, so its presence is asserted before it is dereferenced. The
    // lower bound that follows keeps the test from passing on two halls without shade, where both
    // losses would be zero.
    ASSERT_TRUE(norte.total.Perdida());
    ASSERT_GT(*norte.total.Perdida(), 0.001) << "a case where the panels are shaded";
    ASSERT_EQ(sur.instantesConSol, norte.instantesConSol);
    ASSERT_EQ(sur.paneles.size(), norte.paneles.size());
    EXPECT_NEAR(*sur.total.Perdida(), *norte.total.Perdida(), 1e-9);
    const std::size_t n = norte.paneles.size();
    // Slope 0 is the right one and 1 the left one. The mirror swaps them, so slope v of the hall
    // is compared with slope 1 − v of the twin.
    for (int v = 0; v < 2; ++v) {
        // Both must have a loss or both lack it; after this the single check on the hall's slope
        // also covers the dereference of the twin's.
        ASSERT_EQ(sur.vertientes[1 - v].Perdida().has_value(),
                  norte.vertientes[v].Perdida().has_value());
        if (norte.vertientes[v].Perdida()) {
            EXPECT_NEAR(*sur.vertientes[1 - v].Perdida(), *norte.vertientes[v].Perdida(), 1e-9)
                << "slope " << v;
        }
        // Panels are stored right slope first, n / 2 on each. For v = 0 the hall's range is 0…n/2
        // and the twin's n/2…n; for v = 1 they change places.
        const std::vector<BalanceSombra> a =
            Ordenados(norte, v == 0 ? 0 : n / 2, v == 0 ? n / 2 : n);
        const std::vector<BalanceSombra> b = Ordenados(sur, v == 0 ? n / 2 : 0, v == 0 ? n : n / 2);
        for (std::size_t i = 0; i < a.size(); ++i) {
            // Relative to the panel's available beam, with an absolute floor of 1e-9 so that a
            // panel that received almost nothing does not demand an exact match.
            EXPECT_NEAR(b[i].sombreada, a[i].sombreada, 1e-9 * (1.0 + a[i].disponible)) << i;
        }
    }
}

// The day pairs vary: 22 March is day 81 and 162 − 81 = 81, so it is its own twin, while 15
// February, day 46, pairs with day 116, 26 April. Orientations 0 and 120 become 180 and 60 in the
// twin; 90 stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Perdidas, NavesGemelas,
    testing::Values(
        // South of the tropic the noon sun stands north of the zenith on every day.
        CasoGemelas{"Sur35AlSurEnJunioCadaHora", 35.0, 90.0, TipoPeriodo::Dia, 12, 21, 60},
        CasoGemelas{"Sur35AlSurEnJunioCadaCuarto", 35.0, 90.0, TipoPeriodo::Dia, 12, 21, 15},
        CasoGemelas{"Sur35AlSurEnDiciembre", 35.0, 90.0, TipoPeriodo::Dia, 6, 21, 60},
        CasoGemelas{"Sur35AlEsteEquinoccio", 35.0, 0.0, TipoPeriodo::Dia, 3, 22, 20},
        CasoGemelas{"Sur50Sesgada", 50.0, 30.0, TipoPeriodo::Dia, 2, 15, 60},
        CasoGemelas{"Sur60PasoQueNoDivide", 60.0, 90.0, TipoPeriodo::Dia, 11, 10, 7},
        // Inside the tropic the noon sun crosses the zenith through the year.
        CasoGemelas{"Tropico10EnJunio", 10.0, 90.0, TipoPeriodo::Dia, 6, 21, 60},
        CasoGemelas{"Tropico10Sesgada", 10.0, 120.0, TipoPeriodo::Dia, 4, 15, 30},
        CasoGemelas{"Ecuador", 0.0, 90.0, TipoPeriodo::Dia, 6, 21, 60},
        CasoGemelas{"Sur35AnioEntero", 35.0, 90.0, TipoPeriodo::Anio, 1, 1, 60},
        CasoGemelas{"Tropico10AnioEntero", 10.0, 90.0, TipoPeriodo::Anio, 1, 1, 120}),
    [](const testing::TestParamInfo<CasoGemelas>& i) { return std::string(i.param.nombre); });

// Recomputes the sums serially from the shading of each instant and the beam formula, then
// compares them with the threaded run per panel, per hour and in total.
TEST_F(PerdidasEscenario, SumaLaFraccionPesadaPorLaLuzDirecta) {
    const std::vector<MuestraSolar> m = MuestrasPeriodo({TipoPeriodo::Dia, 2009, 12, 21, 20}, 40.4);
    OpcionesPerdidas o;
    o.hilos = 3;
    const PerdidasSombra p = CalcularPerdidasSombra(geometria, m, o);
    ASSERT_FALSE(p.interrumpido);
    EXPECT_EQ(p.instantes, m.size());

    // The same sums, by the formula, one instant after another.
    std::vector<BalanceSombra> paneles(geometria.paneles.size());
    std::array<BalanceSombra, kHorasTabla> horas{};
    std::size_t conSol = 0;
    for (const MuestraSolar& mu : m) {
        // An instant with the sun at or below the horizon is neither summed nor counted, and
        // instantesConSol must follow the same rule.
        if (mu.sol.elevacion <= 0.0) {
            continue;
        }
        ++conSol;
        const Vector3 s = DireccionHaciaSol(mu.sol.azimut, mu.sol.elevacion);
        const std::vector<SombraPanel> f =
            CalcularSombreado(geometria, mu.sol.azimut, mu.sol.elevacion);
        for (std::size_t i = 0; i < paneles.size(); ++i) {
            const PanelSombreado& panel = geometria.paneles[i];
            // Clamped at zero: a panel turned away from the sun receives no beam, and a negative
            // cosine would subtract from the sums of the other instants.
            const double c = std::max(0.0, panel.normal[0] * s[0] + panel.normal[1] * s[1] +
                                               panel.normal[2] * s[2]);
            const double w = panel.Area() * c * IrradianciaDirectaMeinel(mu.sol.elevacion);
            // Each instant adds its shaded beam and its available beam. A panel half shaded at
            // weight 100 and then free at weight 300 ends with 50 and 400, so the strong hours
            // count for more than in a plain mean of the fractions.
            paneles[i] += {f[i].fraccion * w, w};
            // The cast drops the minutes: the instants 14:00, 14:20 and 14:40 all go to hour 14.
            // Hours stay below 24, so the index stays inside the array.
            horas[static_cast<std::size_t>(mu.hora)] += {f[i].fraccion * w, w};
        }
    }
    EXPECT_EQ(p.instantesConSol, conSol);
    BalanceSombra total;
    for (std::size_t i = 0; i < paneles.size(); ++i) {
        // Both tolerances scale with the available beam, because the shaded part can be zero and
        // would then leave no margin of its own.
        EXPECT_NEAR(p.paneles[i].disponible, paneles[i].disponible, 1e-9 * paneles[i].disponible);
        EXPECT_NEAR(p.paneles[i].sombreada, paneles[i].sombreada, 1e-9 * paneles[i].disponible);
        total += paneles[i];
    }
    ASSERT_GT(*total.Perdida(), 0.01) << "a winter day on the default rows shades them";
    EXPECT_NEAR(*p.total.Perdida(), *total.Perdida(), 1e-9);
    for (int h = 0; h < kHorasTabla; ++h) {
        // Months count from 0 in the table, so 11 is December and 5 is June. With a single day in
        // the period, the December row must equal the hourly sums built above.
        EXPECT_EQ(p.tabla[11][h].Perdida().has_value(), horas[h].Perdida().has_value()) << h;
        if (horas[h].Perdida()) {
            EXPECT_NEAR(*p.tabla[11][h].Perdida(), *horas[h].Perdida(), 1e-9) << h;
        }
        EXPECT_FALSE(p.tabla[5][h].Perdida()) << "June is not in the period";
    }
    EXPECT_FALSE(p.tabla[11][0].Perdida()) << "no sun at midnight";
}

// The sums must match bit for bit with 1, 4 and 7 threads. Floating-point addition depends on its
// order, so combining partial sums in whatever way the threads happen to split or finish the work
// can break this.
TEST_F(PerdidasEscenario, ElResultadoNoDependeDelNumeroDeHilos) {
    const std::vector<MuestraSolar> m =
        MuestrasPeriodo({TipoPeriodo::AnioDia15, 2009, 1, 1, 30}, 40.4);
    PerdidasSombra resultados[3];
    const unsigned hilos[3] = {1, 4, 7};
    for (int r = 0; r < 3; ++r) {
        OpcionesPerdidas o;
        o.hilos = hilos[r];
        resultados[r] = CalcularPerdidasSombra(geometria, m, o);
    }
    for (int r = 1; r < 3; ++r) {
        ASSERT_EQ(resultados[r].paneles.size(), resultados[0].paneles.size());
        for (std::size_t i = 0; i < resultados[0].paneles.size(); ++i) {
            EXPECT_EQ(resultados[r].paneles[i].sombreada, resultados[0].paneles[i].sombreada);
            EXPECT_EQ(resultados[r].paneles[i].disponible, resultados[0].paneles[i].disponible);
        }
        EXPECT_EQ(resultados[r].total.sombreada, resultados[0].total.sombreada);
        for (int mes = 0; mes < kMesesTabla; ++mes) {
            for (int h = 0; h < kHorasTabla; ++h) {
                EXPECT_EQ(resultados[r].tabla[mes][h].sombreada,
                          resultados[0].tabla[mes][h].sombreada);
                EXPECT_EQ(resultados[r].tabla[mes][h].disponible,
                          resultados[0].tabla[mes][h].disponible);
            }
        }
    }
}

TEST_F(PerdidasEscenario, LaBanderaDetieneElCalculoYLoDice) {
    const std::vector<MuestraSolar> m =
        MuestrasPeriodo({TipoPeriodo::AnioDia15, 2009, 1, 1, 60}, 40.4);
    // Raised before the run starts, which makes the outcome certain: no instant may be done,
    // whatever the speed of the threads.
    std::atomic<bool> cancelar{true};
    std::size_t ultimoHecho = 0, ultimoTotal = 0;
    OpcionesPerdidas o;
    o.hilos = 2;
    // The options hold only the address, so the flag must outlive both runs; clearing it later is
    // enough to reuse the same options.
    o.cancelar = &cancelar;
    o.progreso = [&](std::size_t hechos, std::size_t total) {
        ultimoHecho = hechos;
        ultimoTotal = total;
    };
    const PerdidasSombra p = CalcularPerdidasSombra(geometria, m, o);
    EXPECT_TRUE(p.interrumpido);
    EXPECT_EQ(ultimoHecho, 0u);
    // Shows that a stopped run still reports: ultimoTotal starts at 0 and only the callback can
    // bring it to the number of instants with sun.
    EXPECT_EQ(ultimoTotal, p.instantesConSol);

    cancelar = false;
    const PerdidasSombra completo = CalcularPerdidasSombra(geometria, m, o);
    EXPECT_FALSE(completo.interrumpido);
    EXPECT_EQ(ultimoHecho, completo.instantesConSol) << "the last report is the end";
}

struct CasoAvance {
    const char* nombre;
    std::size_t instantes; // with the sun up, taken from a year of the 15th at hourly steps
    unsigned hilos;
};

class AvancePerdidas : public testing::TestWithParam<CasoAvance> {};

// However fast the run, every tenth of the instants gets its own report on the calling thread,
// the counts never go down and the last one is the whole.
TEST_P(AvancePerdidas, UnAvisoPorCadaDecimaEnElHiloQueLlama) {
    const CasoAvance& caso = GetParam();
    const CEscenario e(FechaHora{2009, 6, 21, 0, 0, 0}, FechaHora{2009, 6, 21, 12, 0, 0});
    const CGeometriaSombreado g = e.GeometriaSombreado(); // no panels: each instant is quick
    std::vector<MuestraSolar> m;
    for (const MuestraSolar& mu : MuestrasPeriodo({TipoPeriodo::AnioDia15, 2009, 1, 1, 60}, 40.4)) {
        // Takes the first sunlit instants up to the number wanted, so the total reported equals
        // caso.instantes with no dark ones to discount. The assertion after the loop confirms that
        // the period had enough of them.
        if (mu.sol.elevacion > 0.0 && m.size() < caso.instantes) {
            m.push_back(mu);
        }
    }
    ASSERT_EQ(m.size(), caso.instantes);
    const std::thread::id llamante = std::this_thread::get_id();
    // Filled by the callback without a lock, which is correct only because the callback must run
    // on the calling thread, as its first check demands.
    std::vector<std::size_t> avisos;
    OpcionesPerdidas o;
    o.hilos = caso.hilos;
    o.progreso = [&](std::size_t hechos, std::size_t total) {
        EXPECT_EQ(std::this_thread::get_id(), llamante);
        EXPECT_EQ(total, caso.instantes);
        EXPECT_LE(hechos, total);
        if (!avisos.empty()) {
            EXPECT_GE(hechos, avisos.back()) << "the count went down";
        }
        avisos.push_back(hechos);
    };
    const PerdidasSombra p = CalcularPerdidasSombra(g, m, o);
    ASSERT_FALSE(p.interrumpido);
    ASSERT_FALSE(avisos.empty());
    EXPECT_EQ(avisos.back(), caso.instantes) << "the last report is the end";
    // With fewer than ten instants some tenths contain no count at all: of 7, two done is tenth 2
    // and three done is already tenth 4. From ten on, nine inner tenths and the end make at least
    // ten reports.
    if (caso.instantes >= 10) {
        EXPECT_GE(avisos.size(), 10u);
        for (std::size_t decima = 1; decima < 10; ++decima) {
            // Integer division gives the tenth a count falls in. With 11 instants, 1 done is tenth
            // 0, 2 done is tenth 1 and 10 done is tenth 9, so each count from 2 to 10 has to be
            // reported.
            EXPECT_TRUE(
                std::any_of(avisos.begin(), avisos.end(),
                            [&](std::size_t h) { return 10 * h / caso.instantes == decima; }))
                << "no report in tenth " << decima;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Perdidas, AvancePerdidas,
    testing::Values(CasoAvance{"UnoSolo", 1, 1}, CasoAvance{"MenosDeDiez", 7, 2},
                    CasoAvance{"DiezEnUnHilo", 10, 1},
                    CasoAvance{"DiezEnMasHilosQueInstantes", 10, 16},
                    CasoAvance{"OnceEnDosHilos", 11, 2}, CasoAvance{"CientoEnUnHilo", 100, 1},
                    CasoAvance{"CientoEnTresHilos", 100, 3}),
    [](const testing::TestParamInfo<CasoAvance>& i) { return std::string(i.param.nombre); });

// With no panels there is no beam to divide by, so the loss is absent rather than zero, and the
// totals keep their ten columns with everything after the name blank.
TEST(Perdidas, UnTejadoSinPanelesNoFalla) {
    const CEscenario e(FechaHora{2009, 6, 21, 0, 0, 0}, FechaHora{2009, 6, 21, 12, 0, 0});
    const CGeometriaSombreado g = e.GeometriaSombreado();
    const PerdidasSombra p =
        CalcularPerdidasSombra(g, MuestrasPeriodo({TipoPeriodo::Dia, 2009, 6, 21, 60}, 40.4));
    EXPECT_FALSE(p.interrumpido);
    EXPECT_TRUE(p.paneles.empty());
    EXPECT_FALSE(p.total.Perdida());
    const std::string csv = CsvPerdidasPaneles(e, g, p);
    EXPECT_EQ(csv, "vertiente,indice,posicionX,posicionY,centroX,centroY,centroZ,perdidaSombra,"
                   "fila,numeroEnFila\n"
                   "total_derecha,,,,,,,,,\ntotal_izquierda,,,,,,,,,\ntotal,,,,,,,,,\n"
                   "# derecha: vertiente este, azimut \u221290\u00b0; paneles sur, azimut "
                   "\u221211.7\u00b0\n"
                   "# izquierda: vertiente oeste, azimut 90\u00b0; paneles sur, azimut "
                   "11.7\u00b0\n");
}

// Splits CSV text into rows of fields; the closing comment lines ("# ...") are no rows.
std::vector<std::vector<std::string>> Filas(const std::string& csv) {
    std::vector<std::vector<std::string>> filas;
    std::istringstream lineas(csv);
    std::string linea;
    while (std::getline(lineas, linea)) {
        if (linea.starts_with('#')) {
            continue;
        }
        // Starts with one empty field, so a trailing comma yields a trailing empty field and blank
        // columns keep their place. Quotes are not interpreted. A number written with a decimal
        // comma would split in two and upset the column counts that the tests assert.
        std::vector<std::string> campos(1);
        for (const char c : linea) {
            if (c == ',') {
                campos.emplace_back();
            } else {
                campos.back() += c;
            }
        }
        filas.push_back(campos);
    }
    return filas;
}

// Reads a field as the file means it, "." whatever the locale.
double Valor(const std::string& campo) {
    // from_chars leaves the variable untouched when it finds no number, so an empty field reads as
    // NaN and fails any comparison with an expected value.
    double v = std::nan("");
    std::from_chars(campo.data(), campo.data() + campo.size(), v);
    return v;
}

// Decimal comma for C++ streams, for when the system has no such locale installed.
struct ComaDecimal : std::numpunct<char> {
    // Only the decimal point changes; digit grouping keeps the default of the base facet, which is
    // none.
    char do_decimal_point() const override { return ','; }
};

// Runs the CSV tests under a decimal comma in both places a program can pick one up: the C locale
// used by printf and its kin, and the global C++ locale used by new streams.
class CsvSombras : public PerdidasEscenario {
protected:
    void SetUp() override {
        // Whatever locale the user runs under must not change the file.
        for (const char* nombre : {"es_ES.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
            // setlocale returns null for a locale that is not installed; the first one available
            // is kept. If none is, the C++ side still gets its comma below.
            if (std::setlocale(LC_ALL, nombre)) {
                break;
            }
        }
        // The locale takes ownership of the facet through its reference count, so the new needs no
        // delete. The previous global locale is returned here and kept for TearDown.
        anterior_ = std::locale::global(std::locale(std::locale::classic(), new ComaDecimal));
    }
    void TearDown() override {
        // Both locales are process-wide, so they are put back after each test; otherwise the comma
        // would leak into the tests that follow.
        std::locale::global(anterior_);
        std::setlocale(LC_ALL, "C");
    }

private:
    std::locale anterior_;
};

TEST_F(CsvSombras, InstanteUnaFilaPorPanelYLosTotales) {
    const std::vector<SombraPanel> s = CalcularSombreado(geometria, -52.9, 5.2);
    const auto filas = Filas(CsvSombreadoInstante(escenario, geometria, s));
    // Row 0 is the header, 1 to 108 the right slope, 109 to 216 the left one, and 217 to 219 the
    // right, left and overall totals. The index column starts again at 0 on each slope.
    ASSERT_EQ(filas.size(), 1u + 216u + 3u);
    EXPECT_EQ(filas[0], (std::vector<std::string>{"vertiente", "indice", "posicionX", "posicionY",
                                                  "centroX", "centroY", "centroZ", "fraccionSombra",
                                                  "estado", "fila", "numeroEnFila"}));
    for (std::size_t r = 1; r < filas.size(); ++r) {
        ASSERT_EQ(filas[r].size(), 11u) << r;
    }
    const auto& primera = filas[1];
    EXPECT_EQ(primera[0], "derecha");
    EXPECT_EQ(primera[1], "0");
    // The file carries six decimals, so the expected value is rounded the same way before the
    // exact comparison.
    EXPECT_EQ(Valor(primera[2]), std::round(escenario.vertientes[0].posicionX[0] * 1e6) / 1e6);
    const Vector3 c = geometria.CentroMundo(0);
    EXPECT_NEAR(Valor(primera[6]), c[2], 1e-6);
    EXPECT_NE(primera[6].find('.'), std::string::npos) << primera[6];
    EXPECT_EQ(primera[8], "iluminado");
    EXPECT_EQ(filas[109][0], "izquierda");
    EXPECT_EQ(filas[109][1], "0");
    EXPECT_EQ(filas[217][0], "total_derecha");
    EXPECT_EQ(filas[219][0], "total");
    EXPECT_EQ(filas[219][1], "");
    // The default rows run across each slope, four panels each; the totals have no row.
    EXPECT_EQ(primera[9], "1");
    EXPECT_EQ(primera[10], "1");
    // Panel 6 of the slope, with four to a row: 6 / 4 + 1 = row 2 and 6 % 4 + 1 = number 3.
    // Likewise the last panel, 107, is number 4 of row 27.
    EXPECT_EQ(filas[1 + 6][9], "2");
    EXPECT_EQ(filas[1 + 6][10], "3");
    EXPECT_EQ(filas[109 + 107][9], "27");
    EXPECT_EQ(filas[109 + 107][10], "4");
    EXPECT_EQ(filas[219][9], "");
    EXPECT_EQ(filas[219][10], "");
    double suma = 0.0;
    for (const SombraPanel& p : s) {
        suma += p.fraccion;
    }
    // Every default panel has the same area: the total is the plain mean.
    EXPECT_NEAR(Valor(filas[219][7]), suma / 216.0, 1e-6);
}

TEST_F(CsvSombras, InstanteMarcaLosPanelesSinLuz) {
    // A sun due north at 30° is behind these south-facing panels, and below the horizon there is
    // none; both give a fraction of 1 and only the state column tells them apart.
    const auto espaldas = Filas(
        CsvSombreadoInstante(escenario, geometria, CalcularSombreado(geometria, 180.0, 30.0)));
    EXPECT_EQ(espaldas[1][7], "1.000000");
    EXPECT_EQ(espaldas[1][8], "de_espaldas");
    const auto noche =
        Filas(CsvSombreadoInstante(escenario, geometria, CalcularSombreado(geometria, 0.0, -3.0)));
    EXPECT_EQ(noche[1][8], "sin_sol");
    EXPECT_EQ(noche[219][7], "1.000000");
}

TEST_F(CsvSombras, TablaDeDoceMesesPorVeinticuatroHoras) {
    const PerdidasSombra p = CalcularPerdidasSombra(
        geometria, MuestrasPeriodo({TipoPeriodo::AnioDia15, 2009, 1, 1, 60}, 40.4));
    const auto filas = Filas(CsvTablaPerdidas(p));
    ASSERT_EQ(filas.size(), 13u);
    ASSERT_EQ(filas[0].size(), 25u);
    EXPECT_EQ(filas[0][0], "mes");
    EXPECT_EQ(filas[0][1], "h00");
    EXPECT_EQ(filas[0][24], "h23");
    for (int m = 1; m <= 12; ++m) {
        ASSERT_EQ(filas[m].size(), 25u);
        EXPECT_EQ(filas[m][0], std::to_string(m));
        EXPECT_EQ(filas[m][1], "") << "no sun at midnight";
        // Column 0 is the month, so hour h stands in column h + 1: noon is column 13 of the file
        // and index 12 of the table.
        const double mediodia = Valor(filas[m][13]);
        EXPECT_NEAR(mediodia, *p.tabla[m - 1][12].Perdida(), 1e-6);
    }
    const auto paneles = Filas(CsvPerdidasPaneles(escenario, geometria, p));
    ASSERT_EQ(paneles.size(), 220u);
    EXPECT_EQ(paneles[0][7], "perdidaSombra");
    EXPECT_EQ(paneles[0].back(), "numeroEnFila");
    EXPECT_NEAR(Valor(paneles[219][7]), *p.total.Perdida(), 1e-6);
}

TEST_F(CsvSombras, ConClimaLaIrradiacionPerdidaTrasLaPerdida) {
    // A winter day of hourly beam that changes hour by hour, as a weather file gives it.
    DatosClima d;
    d.husoHoras = 1.0;
    // One record an hour, at the half hour. The beam cycles through seven values from 100 to 322,
    // so using the record of a neighbouring hour would alter the weights.
    for (int h = 0; h < 24; ++h) {
        d.registros.push_back(
            {InstanteDeFechaUtc({2023, 12, 21, h, 30, 0}), 100.0 + 37.0 * (h % 7), 50.0});
    }
    CondicionesSpa lugar;
    lugar.latitud = 40.4;
    lugar.longitud = -3.7;
    const PerdidasSombra p = CalcularPerdidasSombra(geometria, MuestrasClima(d, lugar));
    const IrradiacionPerdida e = CalcularIrradiacionPerdida(p, geometria, kHorasPorRegistroClima);
    const auto filas = Filas(CsvPerdidasPanelesConClima(escenario, geometria, p, e));
    ASSERT_EQ(filas.size(), 1u + 216u + 3u);
    EXPECT_EQ(filas[0], (std::vector<std::string>{
                            "vertiente", "indice", "posicionX", "posicionY", "centroX", "centroY",
                            "centroZ", "perdidaSombra", "irradiacionPerdida_kWh_m2",
                            "irradiacionPerdida_kWh", "fila", "numeroEnFila"}));
    // The same columns as without weather around the two of the irradiation.
    const auto sinClima = Filas(CsvPerdidasPaneles(escenario, geometria, p));
    for (std::size_t r = 0; r < filas.size(); ++r) {
        ASSERT_EQ(filas[r].size(), 12u) << r;
        // The two irradiation columns are inserted at positions 8 and 9: the first eight columns
        // and the last two must match the file without weather, 8 + 2 + 2 = 12.
        EXPECT_EQ(std::vector<std::string>(filas[r].begin(), filas[r].begin() + 8),
                  std::vector<std::string>(sinClima[r].begin(), sinClima[r].begin() + 8))
            << r;
        EXPECT_EQ(std::vector<std::string>(filas[r].end() - 2, filas[r].end()),
                  std::vector<std::string>(sinClima[r].end() - 2, sinClima[r].end()))
            << r;
    }
    double sumaDerecha = 0.0, sumaTotal = 0.0;
    for (int k = 0; k < geometria.NumPaneles(); ++k) {
        EXPECT_NEAR(Valor(filas[1 + k][8]), e.paneles[k].kwhM2, 1e-6) << k;
        EXPECT_NEAR(Valor(filas[1 + k][9]), e.paneles[k].kwh, 1e-6) << k;
        sumaTotal += e.paneles[k].kwh;
        if (geometria.VertienteDe(k) == 0) {
            sumaDerecha += e.paneles[k].kwh;
        }
    }
    ASSERT_GT(sumaTotal, 0.0) << "a winter day on the default rows shades them";
    const auto& derecha = filas[1 + 216];
    const auto& izquierda = filas[2 + 216];
    const auto& total = filas[3 + 216];
    EXPECT_EQ(derecha[0], "total_derecha");
    EXPECT_EQ(total[0], "total");
    // The sums use the unrounded values. Totals added up from the printed rows could be off by 216
    // · 0.0000005, about 0.0001, and would fail this tolerance.
    EXPECT_NEAR(Valor(derecha[9]), sumaDerecha, 1e-6);
    EXPECT_NEAR(Valor(izquierda[9]), sumaTotal - sumaDerecha, 1e-6);
    EXPECT_NEAR(Valor(total[9]), sumaTotal, 1e-6);
    // Figures per square metre do not add up from panel to panel, so these columns are checked
    // against the computed totals and not against a sum of rows.
    EXPECT_NEAR(Valor(total[8]), e.total.kwhM2, 1e-6);
    EXPECT_NEAR(Valor(derecha[8]), e.vertientes[0].kwhM2, 1e-6);
    EXPECT_NEAR(e.vertientes[0].kwh + e.vertientes[1].kwh, e.total.kwh, 1e-9);
    EXPECT_NEAR(Valor(total[7]), *p.total.Perdida(), 1e-6);
}

} // namespace
