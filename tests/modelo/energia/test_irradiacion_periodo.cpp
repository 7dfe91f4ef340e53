// The irradiation over a period: the sums against a plain serial loop, the same bits on any
// number of threads, the split into parts adding up to the whole at every level, the twin
// halls at ±latitude, a far horizon that hides the winter sun, the sky view factors given or
// not, stopping, and the samples of a weather file.
#include "modelo/energia/IrradiacionPeriodo.h"

#include "modelo/clima/FicheroClima.h"
#include "modelo/energia/CieloIneichen.h"
#include "modelo/energia/IrradianciaPlano.h"
#include "modelo/escenario/Escenario.h"
#include "modelo/geometria/Angulos.h"
#include "modelo/sol/PeriodoSimulacion.h"
#include "modelo/sombreado/Sombreado.h"
#include "tests/comun/AyudasPrueba.h"
#include "tests/comun/EscenariosPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using prueba::PrintTo;

using namespace modelo;

constexpr double kLatitud = 40.4;

// Clear-sky samples of one day of 2009, with the step in minutes. The same step must go to
// Opciones when energies matter, since the samples do not pass their spacing on to it.
std::vector<MuestraEnergia> Dia(int mes, int dia, int paso, double latitud = kLatitud) {
    return MuestrasCieloClaro(MuestrasPeriodo({TipoPeriodo::Dia, 2009, mes, dia, paso}, latitud),
                              kLinkePorDefecto, 0.0);
}

// The step in minutes becomes the hours each sample stands for: 20 gives 1/3 h. The physical
// incidence modifier is on by default in these tests.
OpcionesIrradiacion Opciones(unsigned hilos, int paso = 20) {
    OpcionesIrradiacion o;
    o.iam.modelo = ModeloIam::Fisico;
    o.horasPorInstante = paso / 60.0;
    o.calculo.hilos = hilos;
    return o;
}

class IrradiacionEscenario : public prueba::TejadoConPaneles {};

// The tolerance is absolute and applies to each of the three parts, so errors in opposite
// directions cannot cancel out in a total.
void EsperarParecidas(const PartesIrradiacion& a, const PartesIrradiacion& b, double tolerancia) {
    EXPECT_NEAR(a.directa, b.directa, tolerancia);
    EXPECT_NEAR(a.difusa, b.difusa, tolerancia);
    EXPECT_NEAR(a.reflejada, b.reflejada, tolerancia);
}

// Repeats the calculation with the single-instant functions, so what is really tested is the
// accumulation: which instants count, the units, and how the parts are grouped.
TEST_F(IrradiacionEscenario, SumaLaLuzDeCadaInstanteComoUnBuclePlano) {
    const std::vector<MuestraEnergia> m = Dia(12, 21, 20);
    OpcionesIrradiacion o = Opciones(3);
    o.transposicion = ModeloTransposicion::HayDavies;
    o.albedo = *AlbedoSuelo::Anual(0.3);
    const IrradiacionPeriodo r = CalcularIrradiacionPeriodo(geometria, m, o);
    ASSERT_FALSE(r.interrumpido);
    ASSERT_EQ(r.paneles.size(), geometria.paneles.size());

    // The same sums, one instant and one panel at a time.
    std::vector<BalanceIrradiacion> esperados(geometria.paneles.size());
    CSombreado sombreado;
    std::vector<SombraPanel> sombras;
    for (const MuestraEnergia& e : m) {
        // Instants with the sun below the horizon add nothing to the sums, so the reference leaves
        // them out entirely, diffuse light included.
        if (!SolSobreHorizonte(e.sol.elevacion)) {
            continue;
        }
        const Vector3 s = DireccionHaciaSol(e.sol.azimut, e.sol.elevacion);
        sombreado.Calcular(geometria, s, sombras);
        CieloInstante cielo;
        cielo.sol = e.sol;
        cielo.dni = e.dni;
        cielo.dhi = e.dhi;
        cielo.ghi = e.ghi;
        cielo.extraterrestre = e.extraterrestre;
        // The same value as the yearly albedo set in the options above; the single-instant
        // function takes it directly instead of by month.
        cielo.albedo = 0.3;
        for (std::size_t i = 0; i < geometria.paneles.size(); ++i) {
            const PanelSombreado& p = geometria.paneles[i];
            PanelPlano plano;
            plano.normal = p.normal;
            plano.fraccionSombreada = sombras[i].fraccion;
            // With no view factors in the options each panel sees the open sky: the normal's
            // vertical component is the cosine of the tilt, so a 30° panel gets (1 + 0.866) / 2 =
            // 0.933, with the whole horizon band open.
            plano.vision = {(1.0 + p.normal[2]) / 2.0, 1.0};
            // The arccosine of that same component gives back the tilt, which the integral takes
            // in degrees.
            plano.iamDifusas = IntegrarIamDifusas(o.iam, RadianesAGrados(std::acos(p.normal[2])));
            const IrradianciaPlano ip =
                CalcularIrradianciaPlano(o.transposicion, o.iam, cielo, plano);
            // From W/m² to kWh/m²: 600 W/m² held for 20 minutes is 600 · (1/3) / 1000 = 0.2.
            const double h = o.horasPorInstante / 1000.0;
            // Five parts fold into three. The circumsolar light goes with the beam because the
            // same shadow blocks both, and the horizon band goes with the isotropic sky.
            esperados[i].sinSombra += {(ip.sinSombra.haz + ip.sinSombra.circunsolar) * h,
                                       (ip.sinSombra.isotropica + ip.sinSombra.horizonte) * h,
                                       ip.sinSombra.reflejada * h};
            esperados[i].conSombra += {(ip.conSombra.haz + ip.conSombra.circunsolar) * h,
                                       (ip.conSombra.isotropica + ip.conSombra.horizonte) * h,
                                       ip.conSombra.reflejada * h};
        }
    }
    double perdidaDirecta = 0.0;
    for (std::size_t i = 0; i < esperados.size(); ++i) {
        EsperarParecidas(r.paneles[i].kwhM2.sinSombra, esperados[i].sinSombra, 1e-9);
        EsperarParecidas(r.paneles[i].kwhM2.conSombra, esperados[i].conSombra, 1e-9);
        perdidaDirecta += r.paneles[i].kwhM2.Perdida().directa;
    }
    // Without any shading the shaded and unshaded sums would be equal, and the comparison above
    // would not show that the shaded fraction is used.
    EXPECT_GT(perdidaDirecta, 0.0) << "a case where the rows shade each other";
    EXPECT_TRUE(r.visionAbierta);
}

// The comparisons are exact on purpose. Floating-point addition depends on order, so this holds
// only if the order of the sums does not change with the number of threads.
TEST_F(IrradiacionEscenario, LosMismosBitsConCualquierNumeroDeHilos) {
    const std::vector<MuestraEnergia> m = Dia(3, 10, 15);
    const IrradiacionPeriodo uno = CalcularIrradiacionPeriodo(geometria, m, Opciones(1, 15));
    const IrradiacionPeriodo cuatro = CalcularIrradiacionPeriodo(geometria, m, Opciones(4, 15));
    ASSERT_EQ(uno.paneles.size(), cuatro.paneles.size());
    for (std::size_t i = 0; i < uno.paneles.size(); ++i) {
        EXPECT_EQ(uno.paneles[i].kwh.conSombra.directa, cuatro.paneles[i].kwh.conSombra.directa);
        EXPECT_EQ(uno.paneles[i].kwh.conSombra.difusa, cuatro.paneles[i].kwh.conSombra.difusa);
        EXPECT_EQ(uno.paneles[i].kwh.sinSombra.Total(), cuatro.paneles[i].kwh.sinSombra.Total());
    }
    EXPECT_EQ(uno.total.kwh.conSombra.Total(), cuatro.total.kwh.conSombra.Total());
    // Index 2 is March, the month of the sampled day.
    EXPECT_EQ(uno.meses[2].conSombra.Total(), cuatro.meses[2].conSombra.Total());
}

// Checks the identities of one balance: the loss is unshaded minus shaded, and the losses over the
// total add up to the total relative loss.
void EsperarQueSuman(const BalanceIrradiacion& b, double escala) {
    // Grows with the size of the sums but keeps a floor of 1e-12, so a balance of zero can also
    // pass.
    const double tolerancia = 1e-12 * (1.0 + escala);
    const PartesIrradiacion p = b.Perdida();
    EXPECT_NEAR(p.Total(), b.sinSombra.Total() - b.conSombra.Total(), tolerancia);
    const PartesIrradiacion s = b.PerdidaSobreTotal();
    // These shares can be added because all three have the same denominator, the unshaded total.
    // PerdidaRelativa divides each part by its own unshaded amount, so its values would not add
    // up.
    EXPECT_NEAR(s.directa + s.difusa + s.reflejada, b.PerdidaRelativaTotal(), 1e-12);
    EXPECT_EQ(p.reflejada, 0.0) << "the ground's light is not shaded";
}

TEST_F(IrradiacionEscenario, LasPartesSumanElTodoEnCadaNivel) {
    std::vector<MuestraEnergia> m = Dia(1, 15, 30);
    const std::vector<MuestraEnergia> julio = Dia(7, 15, 30);
    // Two days in separate months, so that the monthly sums have two filled entries and empty ones
    // between them.
    m.insert(m.end(), julio.begin(), julio.end());
    OpcionesIrradiacion o = Opciones(2, 30);
    // Views that hide some sky and a darkened horizon, so that every part loses something.
    for (const PanelSombreado& p : geometria.paneles) {
        // One entry per panel in the panels' order. A level panel would get 0.8 instead of 1, and
        // every panel loses half of its horizon band.
        o.vision.push_back({0.8 * (1.0 + p.normal[2]) / 2.0, 0.5});
    }
    const IrradiacionPeriodo r = CalcularIrradiacionPeriodo(geometria, m, o);
    EXPECT_FALSE(r.visionAbierta);
    EXPECT_EQ(r.vision, o.vision);
    BalanceIrradiacion paneles, vertientes, meses;
    double area = 0.0;
    for (std::size_t i = 0; i < r.paneles.size(); ++i) {
        EsperarQueSuman(r.paneles[i].kwh, r.paneles[i].kwh.sinSombra.Total());
        paneles += r.paneles[i].kwh;
        area += geometria.paneles[i].Area();
        // The energy of a panel is its energy per square metre times its own area.
        EXPECT_NEAR(r.paneles[i].kwh.conSombra.Total(),
                    r.paneles[i].kwhM2.conSombra.Total() * geometria.paneles[i].Area(), 1e-9);
    }
    for (const IrradiacionSuperficie& v : r.vertientes) {
        EsperarQueSuman(v.kwh, v.kwh.sinSombra.Total());
        vertientes += v.kwh;
    }
    for (const BalanceIrradiacion& mes : r.meses) {
        meses += mes;
    }
    const double escala = r.total.kwh.sinSombra.Total();
    // These stop the test if nothing was lost, as the identities would then hold trivially with
    // zeros.
    ASSERT_GT(r.total.kwh.Perdida().directa, 0.0);
    ASSERT_GT(r.total.kwh.Perdida().difusa, 0.0);
    EsperarQueSuman(r.total.kwh, escala);
    // Adding up by panel, by slope or by month must reach the same total, since each is a
    // different split of the same energy.
    for (const BalanceIrradiacion* b : {&paneles, &vertientes, &meses}) {
        EsperarParecidas(b->sinSombra, r.total.kwh.sinSombra, 1e-9 * escala);
        EsperarParecidas(b->conSombra, r.total.kwh.conSombra, 1e-9 * escala);
    }
    // The total per square metre refers to the area of all panels together, so it is an average
    // weighted by area and not a plain mean of the panels.
    EXPECT_NEAR(r.total.kwhM2.conSombra.Total() * area, r.total.kwh.conSombra.Total(),
                1e-9 * escala);
    EXPECT_GT(r.meses[0].sinSombra.Total(), 0.0);
    EXPECT_GT(r.meses[6].sinSombra.Total(), 0.0);
    // No sample falls in April, so its entry must still be exactly zero.
    EXPECT_EQ(r.meses[3].sinSombra.Total(), 0.0);
}

// Twin halls mirrored across the east-west line, as for the beam-only loss: the hall of
// orientation o at latitude φ and the hall of orientation 180° − o at −φ over a whole year,
// whose days pair off by opposite declination. The clear sky of a period has no day of the
// year in it, so both see the same light, and their slopes swap.
struct CasoGemelas {
    const char* nombre;
    double latitud;
    double orientacion;
    ModeloTransposicion modelo;
    ModeloIam iam;
};

class NavesGemelas : public testing::TestWithParam<CasoGemelas> {};

// The same slope is given to both sides, so the hall itself is symmetric and only its orientation
// and latitude tell the twins apart. The 120 minutes appear in both the options and the samples
// and must agree.
IrradiacionPeriodo DeNave(const CasoGemelas& c, double orientacion, double latitud) {
    CNave nave;
    nave.orientacion = orientacion;
    CVertiente vertiente;
    vertiente.separacionPaneles = 0.0;
    const CEscenario e = prueba::EscenarioCon(nave, vertiente, vertiente);
    OpcionesIrradiacion o = Opciones(2, 120);
    o.transposicion = c.modelo;
    o.iam.modelo = c.iam;
    return CalcularIrradiacionPeriodo(
        e.GeometriaSombreado(),
        MuestrasCieloClaro(MuestrasPeriodo({TipoPeriodo::Anio, 2009, 1, 1, 120}, latitud), 3.0,
                           0.0),
        o);
}

// The panels' values of one slope, in order.
std::vector<double> Ordenados(const IrradiacionPeriodo& r, std::size_t desde, std::size_t hasta,
                              bool conSombra) {
    // Mirroring changes which index a panel has, so values are matched by rank after sorting. The
    // range is half open, from desde up to but not including hasta.
    std::vector<double> v;
    for (std::size_t i = desde; i < hasta; ++i) {
        const BalanceIrradiacion& b = r.paneles[i].kwhM2;
        v.push_back((conSombra ? b.conSombra : b.sinSombra).Total());
    }
    std::sort(v.begin(), v.end());
    return v;
}

TEST_P(NavesGemelas, RecibenLoMismoALosDosLadosDelEcuador) {
    const CasoGemelas& c = GetParam();
    const IrradiacionPeriodo norte = DeNave(c, c.orientacion, c.latitud);
    // A hall of orientation 30° at latitude 50° is compared with one of 150° at −50°. An
    // orientation of 90° is its own mirror image, so there only the latitude changes sign.
    const IrradiacionPeriodo sur = DeNave(c, 180.0 - c.orientacion, -c.latitud);
    ASSERT_EQ(norte.paneles.size(), sur.paneles.size());
    const double escala = norte.total.kwh.sinSombra.Total();
    ASSERT_GT(norte.total.kwh.Perdida().directa, 0.0);
    EsperarParecidas(sur.total.kwh.sinSombra, norte.total.kwh.sinSombra, 1e-9 * escala);
    EsperarParecidas(sur.total.kwh.conSombra, norte.total.kwh.conSombra, 1e-9 * escala);
    const std::size_t n = norte.paneles.size();
    for (int v = 0; v < 2; ++v) {
        // Slope 0 of the northern hall corresponds to slope 1 of the southern one, and the other
        // way round.
        EsperarParecidas(sur.vertientes[1 - v].kwh.conSombra, norte.vertientes[v].kwh.conSombra,
                         1e-9 * escala);
        for (const bool conSombra : {false, true}) {
            // Relies on the panels being stored slope by slope with equal counts: the first n / 2
            // belong to slope 0, the rest to slope 1. The southern ranges are therefore the
            // opposite halves.
            const std::vector<double> a =
                Ordenados(norte, v == 0 ? 0 : n / 2, v == 0 ? n / 2 : n, conSombra);
            const std::vector<double> b =
                Ordenados(sur, v == 0 ? n / 2 : 0, v == 0 ? n : n / 2, conSombra);
            for (std::size_t i = 0; i < a.size(); ++i) {
                EXPECT_NEAR(b[i], a[i], 1e-9 * (1.0 + a[i])) << i;
            }
        }
    }
}

// Each case pairs a different sky model with a different incidence modifier, so the symmetry is
// tested across all three of both without running every combination.
INSTANTIATE_TEST_SUITE_P(
    Irradiacion, NavesGemelas,
    testing::Values(CasoGemelas{"PerezAlSur", 35.0, 90.0, ModeloTransposicion::Perez,
                                ModeloIam::Fisico},
                    CasoGemelas{"HayDaviesSesgada", 50.0, 30.0, ModeloTransposicion::HayDavies,
                                ModeloIam::MartinRuiz},
                    CasoGemelas{"IsotropicoTropico", 10.0, 120.0, ModeloTransposicion::Isotropico,
                                ModeloIam::Ashrae}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(IrradiacionEscenario, UnHorizonteQueTapaElSolDeInvierno) {
    // At 40.4° N the sun of 21 December culminates at 26°: a 30° horizon all round hides it.
    OpcionesIrradiacion o = Opciones(2);
    // One profile point is enough for a constant height: it applies at every azimuth.
    o.horizonte = *PerfilHorizonte::Crear({{0.0, 30.0}});
    const IrradiacionPeriodo invierno = CalcularIrradiacionPeriodo(geometria, Dia(12, 21, 20), o);
    // The unshaded side ignores the far horizon, so the hidden beam shows up as a loss and not as
    // light that never existed.
    EXPECT_GT(invierno.total.kwh.sinSombra.directa, 0.0);
    EXPECT_EQ(invierno.total.kwh.conSombra.directa, 0.0);
    EXPECT_NEAR(invierno.total.kwh.PerdidaRelativa().directa, 1.0, 1e-12);
    // In June the sun climbs over it at midday, and the horizon takes only the low hours.
    const IrradiacionPeriodo verano = CalcularIrradiacionPeriodo(geometria, Dia(6, 21, 20), o);
    // The same June day without a horizon, as the reference for what the low hours contribute.
    const IrradiacionPeriodo abierto =
        CalcularIrradiacionPeriodo(geometria, Dia(6, 21, 20), Opciones(2));
    EXPECT_GT(verano.total.kwh.conSombra.directa, 0.0);
    EXPECT_LT(verano.total.kwh.conSombra.directa, abierto.total.kwh.conSombra.directa);
    // The horizon's effect on the diffuse comes through the view factors alone.
    EXPECT_EQ(verano.total.kwh.conSombra.difusa, abierto.total.kwh.conSombra.difusa);
}

TEST_F(IrradiacionEscenario, SinFactoresDeVisionCadaPanelVeElCieloAbierto) {
    const IrradiacionPeriodo r = CalcularIrradiacionPeriodo(geometria, Dia(6, 21, 60), Opciones(2));
    EXPECT_TRUE(r.visionAbierta);
    // The views actually used are returned even when none were given, one per panel.
    ASSERT_EQ(r.vision.size(), geometria.paneles.size());
    for (std::size_t i = 0; i < r.vision.size(); ++i) {
        EXPECT_NEAR(r.vision[i].cielo, (1.0 + geometria.paneles[i].normal[2]) / 2.0, 1e-15);
        EXPECT_EQ(r.vision[i].bandaHorizonte, 1.0);
    }
    // With the whole sky hidden, only the beam and the ground's light are left.
    OpcionesIrradiacion o = Opciones(2);
    // Zero for both the sky and the horizon band. Giving any views at all also turns visionAbierta
    // off.
    o.vision.assign(geometria.paneles.size(), VisionCielo{0.0, 0.0});
    const IrradiacionPeriodo ciego = CalcularIrradiacionPeriodo(geometria, Dia(6, 21, 60), o);
    EXPECT_FALSE(ciego.visionAbierta);
    // Exactly zero, since both diffuse parts are multiplied by zero; the unshaded side keeps its
    // diffuse light, which makes the relative loss 1.
    EXPECT_EQ(ciego.total.kwh.conSombra.difusa, 0.0);
    EXPECT_GT(ciego.total.kwh.sinSombra.difusa, 0.0);
    EXPECT_NEAR(ciego.total.kwh.PerdidaRelativa().difusa, 1.0, 1e-12);
}

TEST_F(IrradiacionEscenario, ParaCuandoSeLePide) {
    // Raised before the calculation starts, so the outcome does not depend on timing between
    // threads.
    std::atomic<bool> cancelar{true};
    OpcionesIrradiacion o = Opciones(2);
    o.calculo.cancelar = &cancelar;
    const IrradiacionPeriodo r = CalcularIrradiacionPeriodo(geometria, Dia(6, 21, 20), o);
    EXPECT_TRUE(r.interrumpido);
    // The count of lit instants is filled in even for an interrupted run, so it cannot be read as
    // the number of instants completed.
    EXPECT_GT(r.instantesConLuz, 0u);
}

TEST_F(IrradiacionEscenario, ElAlbedoDeCadaMes) {
    std::vector<MuestraEnergia> m = Dia(1, 15, 30);
    const std::vector<MuestraEnergia> julio = Dia(7, 15, 30);
    m.insert(m.end(), julio.begin(), julio.end());
    const IrradiacionPeriodo fijo = CalcularIrradiacionPeriodo(geometria, m, Opciones(2, 30));
    OpcionesIrradiacion o = Opciones(2, 30);
    // Every month but January keeps the default, so any difference between the two runs must come
    // from January.
    std::vector<double> meses(12, kAlbedoPorDefecto);
    meses[0] = 0.6; // snow in January
    o.albedo = *AlbedoSuelo::Mensual(meses);
    const IrradiacionPeriodo nieve = CalcularIrradiacionPeriodo(geometria, m, o);
    ASSERT_GT(fijo.meses[0].sinSombra.reflejada, 0.0);
    // Reflected light is proportional to the albedo: 0.6 against the default 0.2 gives three times
    // as much. July and the direct light must not change by a single bit.
    EXPECT_NEAR(nieve.meses[0].sinSombra.reflejada, 3.0 * fijo.meses[0].sinSombra.reflejada, 1e-9);
    EXPECT_EQ(nieve.meses[6].sinSombra.reflejada, fijo.meses[6].sinSombra.reflejada);
    EXPECT_EQ(nieve.meses[0].sinSombra.directa, fijo.meses[0].sinSombra.directa);
}

TEST_F(IrradiacionEscenario, InformaDelProgresoHastaElFinal) {
    OpcionesIrradiacion o = Opciones(3, 15);
    std::vector<std::pair<std::size_t, std::size_t>> informes;
    // Appending to a plain vector with no lock counts on the progress calls not overlapping,
    // although three threads do the work.
    o.calculo.progreso = [&](std::size_t hechos, std::size_t total) {
        informes.emplace_back(hechos, total);
    };
    const IrradiacionPeriodo r = CalcularIrradiacionPeriodo(geometria, Dia(6, 21, 15), o);
    ASSERT_GE(informes.size(), 10u);
    // Starts at 1 because each report is compared with the one before it. Counts may repeat but
    // not go back, and the total is the number of lit instants, not of all samples.
    for (std::size_t i = 1; i < informes.size(); ++i) {
        EXPECT_GE(informes[i].first, informes[i - 1].first);
        EXPECT_EQ(informes[i].second, r.instantesConLuz);
    }
    EXPECT_EQ(informes.back().first, r.instantesConLuz);
}

TEST(IrradiacionOpciones, ErroresConMensaje) {
    OpcionesIrradiacion o;
    EXPECT_EQ(ErrorDeOpcionesIrradiacion(o), "");
    o.horasPorInstante = 0.0;
    EXPECT_NE(ErrorDeOpcionesIrradiacion(o), "");
    // Restores a valid duration, so that the next error can only come from b0.
    o.horasPorInstante = 1.0;
    o.iam.modelo = ModeloIam::Ashrae;
    o.iam.b0 = 2.0;
    EXPECT_NE(ErrorDeOpcionesIrradiacion(o).find("b0"), std::string::npos);
}

TEST(MuestrasEnergia, DeUnFicheroDeClima) {
    DatosClima d;
    d.latitud = 40.45;
    d.longitud = -3.55;
    d.husoHoras = 1.0;
    // 11:30 UTC in a zone one hour ahead is 12.5 in local decimal hours, as checked below. The two
    // values given here are the direct and the diffuse irradiance; the global one is set
    // separately.
    RegistroClima r{InstanteDeFechaUtc({2009, 1, 1, 11, 30, 0}), 500.0, 80.0};
    r.ghi = 300.0;
    d.registros.push_back(r);
    CondicionesSpa lugar;
    lugar.latitud = 40.45;
    lugar.longitud = -3.55;
    const std::vector<MuestraEnergia> m = MuestrasEnergiaClima(d, lugar);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].mes, 1);
    EXPECT_EQ(m[0].hora, 12.5);
    EXPECT_EQ(m[0].dni, 500.0);
    EXPECT_EQ(m[0].dhi, 80.0);
    EXPECT_EQ(m[0].ghi, 300.0);
    // 1 January is day 1 of the year, the argument of the extraterrestrial irradiance.
    EXPECT_EQ(m[0].extraterrestre, IrradianciaExtraterrestre(1));
    // The winter sun near noon at this latitude stands at about 26°, so a mistake in the time
    // zone's sign or in the longitude's would tend to show here.
    EXPECT_GT(m[0].sol.elevacion, 20.0);
}

TEST(MuestrasEnergia, CieloClaroSoloConElSolArriba) {
    const std::vector<MuestraEnergia> m = Dia(6, 21, 60);
    // Night hours are kept as samples with no light, so the index follows the hour of the day and
    // m[12] lies near noon.
    ASSERT_EQ(m.size(), 24u);
    EXPECT_EQ(m[0].ghi, 0.0);
    EXPECT_GT(m[12].ghi, 800.0);
    // The global irradiance must close with its parts: the beam projected on the horizontal by the
    // sine of the elevation, plus the diffuse.
    EXPECT_NEAR(m[12].ghi, m[12].dni * std::sin(GradosARadianes(m[12].sol.elevacion)) + m[12].dhi,
                1e-9);
}

} // namespace
