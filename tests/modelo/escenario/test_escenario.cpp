// CEscenario: the default scenario, "&Nuevo", and the model side of the editing commands.
#include "modelo/escenario/Escenario.h"

#include "modelo/sol/Sol.h"
#include "modelo/texto/SeisDecimales.h"
#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <functional>

namespace {

using modelo::CEscenario;
using modelo::CObservador;
using modelo::FechaHora;
using modelo::ResultadoDistribucion;

constexpr double kPi = 3.141592653589793;
const FechaHora kSolsticio{2009, 6, 21, 15, 0, 0};
const FechaHora kInvierno{2011, 12, 21, 9, 30, 15};

// The position a viewpoint must have for its angles and distance.
void ExpectPosicionDe(const CObservador& o) {
    const double az = o.azimut * kPi / 180.0;
    const double el = o.elevacion * kPi / 180.0;
    EXPECT_DOUBLE_EQ(o.Posicion()[0], std::cos(az) * o.distancia * std::cos(el));
    EXPECT_DOUBLE_EQ(o.Posicion()[1], std::sin(az) * o.distancia * std::cos(el));
    EXPECT_DOUBLE_EQ(o.Posicion()[2], std::sin(el) * o.distancia);
}

void ExpectMismaVista(const CObservador& a, const CObservador& b) {
    EXPECT_EQ(a.azimut, b.azimut);
    EXPECT_EQ(a.elevacion, b.elevacion);
    EXPECT_EQ(a.distancia, b.distancia);
    EXPECT_EQ(a.Posicion(), b.Posicion());
}

void ExpectEscenarioPorDefecto(const CEscenario& e, const FechaHora& fecha, const FechaHora& hora) {
    EXPECT_EQ(e.latitud, 40.4);
    EXPECT_EQ(e.fecha, fecha);
    EXPECT_EQ(e.hora, hora);
    EXPECT_EQ(e.nave.largo, 20.0);
    for (const modelo::CVertiente& v : e.vertientes) {
        EXPECT_EQ(v.numPaneles, 0);
        EXPECT_EQ(v.separacionFilas, 0.75);
    }
    EXPECT_EQ(e.buffers.numTriangulos(), 14);
    ASSERT_GT(e.buffers.radio, 0.0);

    EXPECT_EQ(e.camara.azimut, -45.0);
    EXPECT_EQ(e.camara.elevacion, 45.0);
    EXPECT_EQ(e.camara.distancia, modelo::RedondearComoFichero(3.0 * e.buffers.radio));
    ExpectPosicionDe(e.camara);

    const modelo::PosicionSolar sol = modelo::PosicionSol(
        40.4, static_cast<double>(modelo::DiaDelAnio(fecha.anio, fecha.mes, fecha.dia)),
        hora.hora + hora.minuto / 60.0 + hora.segundo / 3600.0);
    // The circular path's own numbers, but for a sun on the meridian to the north, which that
    // path's rule put due south.
    const bool alNorte = sol.azimut == 0.0 && (hora.hora == 0 || hora.hora == 24);
    EXPECT_EQ(e.sol.azimut, alNorte ? -180.0 : sol.azimut);
    EXPECT_EQ(e.sol.elevacion, sol.elevacion);
    EXPECT_EQ(e.sol.distancia, modelo::RedondearComoFichero(5.0 * e.buffers.radio));
    ExpectPosicionDe(e.sol);
}

// The distances the scenario sets are held at the file's six decimals, as what the user types
// is: a save and a reopen give back the same camera and sun, and so the same exports.
class DistanciasAjustadas : public testing::TestWithParam<modelo::CNave> {};

TEST_P(DistanciasAjustadas, QuedanComoLasGuardaElFichero) {
    CEscenario e(kSolsticio, kSolsticio);
    ASSERT_EQ(e.AplicarNave(GetParam()), modelo::ResultadoDistribucion::Correcta);
    e.AjustarDistancias();
    EXPECT_EQ(e.camara.distancia, modelo::RedondearComoFichero(e.camara.distancia));
    EXPECT_EQ(e.sol.distancia, modelo::RedondearComoFichero(e.sol.distancia));
    EXPECT_GT(e.camara.distancia, 0.0);
    EXPECT_GT(e.sol.distancia, 0.0);
}

modelo::CNave Nave(double alto, double ancho, double largo, double inclinacion) {
    modelo::CNave n;
    n.alto = alto;
    n.ancho = ancho;
    n.largo = largo;
    n.inclinacionTejado = inclinacion;
    return n;
}

INSTANTIATE_TEST_SUITE_P(Escenario, DistanciasAjustadas,
                         testing::Values(Nave(5, 10, 20, 12), Nave(7.3, 13.7, 41.9, 17.3),
                                         Nave(169, 59.7, 46.8, 78.9), Nave(0.001, 0.001, 0.001, 0),
                                         Nave(1000, 1000, 1000000, 30)),
                         [](const auto& info) { return "nave" + std::to_string(info.index); });

TEST(Escenario, PorDefecto) {
    const CEscenario e(kSolsticio, kSolsticio);
    ExpectEscenarioPorDefecto(e, kSolsticio, kSolsticio);
}

TEST(Escenario, PorDefectoConElSolBajoElHorizonte) {
    const FechaHora medianoche{2009, 6, 21, 0, 0, 0};
    const CEscenario e(medianoche, medianoche);
    ExpectEscenarioPorDefecto(e, medianoche, medianoche);
    EXPECT_LT(e.sol.elevacion, 0.0); // not clamped
}

TEST(Escenario, NuevoDevuelveElEscenarioPorDefecto) {
    CEscenario e(kSolsticio, kSolsticio);
    modelo::CNave nave;
    nave.largo = 33.0;
    nave.orientacion = 20.0;
    ASSERT_EQ(e.AplicarPaneles(e.Paneles()), ResultadoDistribucion::Correcta);
    ASSERT_EQ(e.AplicarNave(nave), ResultadoDistribucion::Correcta);
    e.AplicarFechaHora(10.0, kInvierno, kInvierno);
    e.camara.azimut = 100.0;
    // As after opening a file without a moment whose last line ended with a line feed.
    e.tieneMomento = false;
    e.saltoDeLineaFinal = true;

    e.Nuevo(kInvierno, kInvierno);
    ExpectEscenarioPorDefecto(e, kInvierno, kInvierno);
    EXPECT_TRUE(e.vertientes[0].posicionX.empty());

    const CEscenario nuevo(kInvierno, kInvierno);
    prueba::InstantaneaEscenario despues = prueba::Instantanea(e);
    despues.generacion = prueba::Instantanea(nuevo).generacion; // refilled more often, alone
    EXPECT_EQ(prueba::DiferenciaEscenario(prueba::Instantanea(nuevo), despues), "");
}

TEST(Escenario, PanelesEnUnEscenarioNuevoDan108PorVertiente) {
    CEscenario e(kSolsticio, kSolsticio);
    ASSERT_EQ(e.AplicarPaneles(e.Paneles()), ResultadoDistribucion::Correcta);
    EXPECT_EQ(e.vertientes[0].numPaneles, 108);
    EXPECT_EQ(e.vertientes[1].numPaneles, 108);
    EXPECT_EQ(e.buffers.numTriangulos(), 14 + 2 * 108 + 2 * 108);
}

TEST(Escenario, PanelesTomaElPanelDeLaPrimeraYLasFilasDeCadaUna) {
    CEscenario e(kSolsticio, kSolsticio);
    std::array<modelo::CVertiente, 2> nuevas;
    nuevas[0].altoPanel = 0.8;
    nuevas[1].altoPanel = 3.0; // the panel model is the right slope's
    nuevas[1].anchoPanel = 7.0;
    nuevas[1].orientacion = 0.0;
    nuevas[1].inclinacion = 30.0;
    ASSERT_EQ(e.AplicarPaneles(prueba::Definicion(nuevas[0], nuevas[1])),
              ResultadoDistribucion::Correcta);
    for (const modelo::CVertiente& v : e.vertientes) {
        EXPECT_EQ(v.altoPanel, 0.8);
        EXPECT_EQ(v.anchoPanel, 1.0);
        EXPECT_EQ(v.separacionPaneles, 0.2);
    }
    EXPECT_EQ(e.vertientes[0].orientacion, 90.0);
    EXPECT_EQ(e.vertientes[1].orientacion, 0.0);
    EXPECT_EQ(e.vertientes[1].inclinacion, 30.0);
    EXPECT_EQ(e.vertientes[0].numPaneles, 108);
    EXPECT_EQ(e.vertientes[1].numPaneles, 112); // rows along the eave: 7 rows of 16
}

// Both commands rebuild the scene but leave the camera and the sun exactly where they were,
// whatever the new radius.
// "Paneles" shows one panel for the whole roof: the right slope's, whatever the left one holds;
// each slope keeps its own rows. Applied back, both slopes carry that panel.
TEST(Escenario, LosPanelesSonLosDeLaVertienteDerecha) {
    CEscenario e(kSolsticio, kSolsticio);
    e.vertientes[1].anchoPanel = 2.0;
    e.vertientes[1].altoPanel = 1.25;
    e.vertientes[1].separacionPaneles = 0.1;
    e.vertientes[1].orientacion = 60.0;
    e.vertientes[1].inicio = 0.25;
    const modelo::DefinicionPaneles d = e.Paneles();
    EXPECT_EQ(d.anchoPanel, 1.0);
    EXPECT_EQ(d.altoPanel, 0.5);
    EXPECT_EQ(d.separacionPaneles, 0.2);
    EXPECT_EQ(d.filas[0].orientacion, 90.0);
    EXPECT_EQ(d.filas[1].orientacion, 60.0);
    EXPECT_EQ(d.filas[1].inicio, 0.25);

    ASSERT_EQ(e.AplicarPaneles(d), ResultadoDistribucion::Correcta);
    for (const modelo::CVertiente& v : e.vertientes) {
        EXPECT_EQ(v.anchoPanel, 1.0);
        EXPECT_EQ(v.altoPanel, 0.5);
        EXPECT_EQ(v.separacionPaneles, 0.2);
    }
    EXPECT_EQ(e.vertientes[1].orientacion, 60.0);
}

TEST(Escenario, NaveYPanelesConservanCamaraYSol) {
    CEscenario e(kSolsticio, kSolsticio);
    e.camara.azimut = 12.0;
    e.camara.elevacion = 34.0;
    e.camara.distancia = 56.0;
    const CObservador camara = e.camara;
    const CObservador sol = e.sol;

    ASSERT_EQ(e.AplicarPaneles(e.Paneles()), ResultadoDistribucion::Correcta);
    ExpectMismaVista(e.camara, camara);
    ExpectMismaVista(e.sol, sol);

    const double radioAntes = e.buffers.radio;
    modelo::CNave larga;
    larga.largo = 60.0;
    ASSERT_EQ(e.AplicarNave(larga), ResultadoDistribucion::Correcta);
    EXPECT_GT(e.buffers.radio, radioAntes);
    EXPECT_GT(e.vertientes[0].numPaneles, 108); // laid out again on the longer hall
    EXPECT_EQ(e.vertientes[0].numPaneles, e.vertientes[1].numPaneles);
    ExpectMismaVista(e.camara, camara);
    ExpectMismaVista(e.sol, sol);
}

TEST(Escenario, NaveNoPonePanelesEnVertientesSinEllos) {
    CEscenario e(kSolsticio, kSolsticio);
    modelo::CNave ancha;
    ancha.ancho = 30.0;
    ASSERT_EQ(e.AplicarNave(ancha), ResultadoDistribucion::Correcta);
    EXPECT_EQ(e.vertientes[0].numPaneles, 0);
    EXPECT_EQ(e.vertientes[1].numPaneles, 0);
    EXPECT_EQ(e.buffers.numTriangulos(), 14);
    EXPECT_EQ(e.escena->mallas[0].vertices[9][1], 30.0);
}

// A command whose layout is refused says why and changes nothing at all.
struct CasoRechazo {
    const char* nombre;
    std::function<ResultadoDistribucion(CEscenario&)> aplicar;
    ResultadoDistribucion esperado;
};

using prueba::PrintTo;

class DistribucionRechazada : public testing::TestWithParam<CasoRechazo> {};

TEST_P(DistribucionRechazada, DejaElEscenarioComoEstaba) {
    CEscenario e(kSolsticio, kSolsticio);
    ASSERT_EQ(e.AplicarPaneles(e.Paneles()), ResultadoDistribucion::Correcta);
    e.camara.azimut = 77.0;
    const prueba::InstantaneaEscenario antes = prueba::Instantanea(e);
    EXPECT_EQ(GetParam().aplicar(e), GetParam().esperado);
    EXPECT_EQ(prueba::DiferenciaEscenario(antes, prueba::Instantanea(e)), "");
}

// Tall enough for its eaves to stand above the ground, and with a slope 286 km long.
ResultadoDistribucion TejadoCasiVertical(CEscenario& e) {
    modelo::CNave nave;
    nave.alto = 300000.0;
    nave.inclinacionTejado = 89.999;
    return e.AplicarNave(nave);
}

ResultadoDistribucion FilasSinSeparacion(CEscenario& e) {
    std::array<modelo::CVertiente, 2> nuevas;
    nuevas[0].separacionFilas = 0.0;
    return e.AplicarPaneles(prueba::Definicion(nuevas[0], nuevas[1]));
}

ResultadoDistribucion SoloLaIzquierdaSinSeparacion(CEscenario& e) {
    std::array<modelo::CVertiente, 2> nuevas;
    nuevas[0].orientacion = 0.0; // would change the right slope, if anything were applied
    nuevas[1].separacionFilas = 0.0;
    return e.AplicarPaneles(prueba::Definicion(nuevas[0], nuevas[1]));
}

ResultadoDistribucion PanelSinPaso(CEscenario& e) {
    std::array<modelo::CVertiente, 2> nuevas;
    nuevas[0].anchoPanel = 0.0;
    nuevas[0].separacionPaneles = 0.0;
    return e.AplicarPaneles(prueba::Definicion(nuevas[0], nuevas[1]));
}

INSTANTIATE_TEST_SUITE_P(
    Escenario, DistribucionRechazada,
    testing::Values(CasoRechazo{"TejadoCasiVertical", TejadoCasiVertical,
                                ResultadoDistribucion::DemasiadosPaneles},
                    CasoRechazo{"FilasSinSeparacion", FilasSinSeparacion,
                                ResultadoDistribucion::SeparacionFilasNula},
                    CasoRechazo{"SoloLaIzquierdaSinSeparacion", SoloLaIzquierdaSinSeparacion,
                                ResultadoDistribucion::SeparacionFilasNula},
                    CasoRechazo{"PanelSinPaso", PanelSinPaso,
                                ResultadoDistribucion::ValorImposible}),
    [](const testing::TestParamInfo<CasoRechazo>& info) { return info.param.nombre; });

TEST(Escenario, FechaYHoraSoloMuevenElSol) {
    CEscenario e(kInvierno, kInvierno);
    ASSERT_EQ(e.AplicarPaneles(e.Paneles()), ResultadoDistribucion::Correcta);
    const prueba::InstantaneaEscenario antes = prueba::Instantanea(e);
    const CObservador solAntes = e.sol;

    e.AplicarFechaHora(40.4, kSolsticio, kSolsticio);
    CObservador& sol = e.sol;
    EXPECT_NEAR(sol.azimut, 79.743, 1e-3);
    EXPECT_NEAR(sol.elevacion, 48.758, 1e-3);
    EXPECT_EQ(sol.distancia, solAntes.distancia);
    ExpectPosicionDe(sol);
    EXPECT_EQ(e.latitud, 40.4);
    EXPECT_EQ(e.fecha, kSolsticio);
    EXPECT_EQ(e.hora, kSolsticio);

    // Put back what the command was meant to change: nothing else may differ.
    sol = solAntes;
    e.fecha = kInvierno;
    e.hora = kInvierno;
    EXPECT_EQ(prueba::DiferenciaEscenario(antes, prueba::Instantanea(e)), "");
}

} // namespace

namespace {

// "Fecha y hora" with a place: refusals leave everything as it was and say why.
struct CasoMomento {
    const char* nombre;
    double latitud;
    FechaHora fecha;
    FechaHora hora;
    std::optional<modelo::Lugar> lugar;
};

using prueba::PrintTo;

class MomentoRechazado : public testing::TestWithParam<CasoMomento> {};

TEST_P(MomentoRechazado, NoCambiaNada) {
    const CasoMomento& c = GetParam();
    CEscenario e(kSolsticio, kSolsticio);
    const prueba::InstantaneaEscenario antes = prueba::Instantanea(e);
    EXPECT_NE(e.AplicarMomento(c.latitud, c.fecha, c.hora, c.lugar, modelo::Ocurrencia::Primera),
              "");
    EXPECT_EQ(prueba::DiferenciaEscenario(antes, prueba::Instantanea(e)), "");
    EXPECT_FALSE(e.lugar.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Escenario, MomentoRechazado,
    testing::Values(CasoMomento{"LatitudBajoElPolo", -90.5, kSolsticio, kSolsticio, std::nullopt},
                    CasoMomento{"LongitudFueraDeRango", 40.4, kSolsticio, kSolsticio,
                                prueba::LugarDe(181.0, "Europe/Madrid", std::nullopt,
                                                modelo::ModoHora::Oficial)},
                    // 02:30 on the last Sunday of March: Madrid's clock jumps from 02:00 to 03:00.
                    CasoMomento{"HoraQueElRelojSalta",
                                40.4,
                                {2024, 3, 31, 0, 0, 0},
                                {2024, 1, 1, 2, 30, 0},
                                prueba::LugarDe(-3.7, "Europe/Madrid", std::nullopt,
                                                modelo::ModoHora::Oficial)}),
    [](const auto& info) { return std::string(info.param.nombre); });

// 15:00 in Madrid in July is legal summer time, about two hours before solar 15:00 there.
TEST(Escenario, LaHoraOficialDeMadridNoEsLaSolar) {
    const FechaHora dia{2024, 7, 15, 0, 0, 0};
    const FechaHora tres{2024, 1, 1, 15, 0, 0};
    CEscenario solar(kSolsticio, kSolsticio);
    ASSERT_EQ(solar.AplicarMomento(40.4, dia, tres, std::nullopt, modelo::Ocurrencia::Primera), "");
    CEscenario oficial(kSolsticio, kSolsticio);
    ASSERT_EQ(oficial.AplicarMomento(
                  40.4, dia, tres,
                  prueba::LugarDe(-3.7, "Europe/Madrid", std::nullopt, modelo::ModoHora::Oficial),
                  modelo::Ocurrencia::Primera),
              "");
    // Solar 15:00 stands well to the west; legal 15:00 is near solar 12:45, nearly south.
    EXPECT_GT(solar.sol.azimut, 60.0);
    EXPECT_LT(std::abs(oficial.sol.azimut), 30.0);
    EXPECT_GT(oficial.sol.elevacion, solar.sol.elevacion);
}

// South of the tropic the noon sun stands due north.
TEST(Escenario, AlSurDelTropicoElSolDelMediodiaEstaAlNorte) {
    CEscenario e(kSolsticio, kSolsticio);
    ASSERT_EQ(e.AplicarMomento(-33.9, {2024, 6, 21, 0, 0, 0}, {2024, 1, 1, 12, 0, 0}, std::nullopt,
                               modelo::Ocurrencia::Primera),
              "");
    EXPECT_EQ(std::abs(e.sol.azimut), 180.0);
    EXPECT_GT(e.sol.elevacion, 0.0);
}

} // namespace
