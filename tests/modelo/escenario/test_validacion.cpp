// Impossible values: refused by the checks, by the scenario's API and by the file reader, each
// with its field and reason, and nothing changed; values held at the file's six decimals.
#include "modelo/escenario/ValidacionEscenario.h"
#include "modelo/ficheros/FicheroEscenario.h"
#include "modelo/texto/SeisDecimales.h"

#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

namespace {

using modelo::CampoEscenario;
using modelo::CEscenario;
using modelo::CNave;
using modelo::CVertiente;
using modelo::FechaHora;
using modelo::MotivoRechazo;
using modelo::ResultadoDistribucion;
using modelo::ResultadoFichero;

// Feeds tables of cases to the validators and to CEscenario. A hall or slope case holds a function
// that spoils an otherwise default object; one test rounds that object and checks the rejection's
// field, reason and slope, and a second sends the same edit through the scenario and compares
// snapshots taken before and after. Latitudes, a butterfly roof and the viewpoints get tests of
// their own, with accepted values beside the refused ones. The last part applies values with more
// than six decimals, saves the scenario, reads the text into a second one and demands an identical
// layout.
const FechaHora kMomento{2009, 6, 21, 15, 0, 0};
constexpr double kInf = std::numeric_limits<double>::infinity();
// NaN answers false to every ordered comparison, so a check written only as "below the minimum or
// above the maximum" would let it through. The cases that use it expect NoFinito, not a range
// reason.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// --- The hall --------------------------------------------------------------------------------

struct CasoNave {
    // Becomes the last part of the test's name, so it must be unique within its suite and hold
    // only letters, digits and underscores, as GoogleTest requires.
    const char* nombre;
    // Edits a default-constructed hall, so whatever it leaves alone keeps its default. A case
    // therefore depends on those defaults wherever the check combines several fields, as the
    // eaves' height does.
    std::function<void(CNave&)> cambiar;
    CampoEscenario campo;
    MotivoRechazo motivo;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasoNave. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const CasoNave& c, std::ostream* os) {
    *os << c.nombre;
}

class NaveImposible : public testing::TestWithParam<CasoNave> {};

// Rounding comes before the check because some cases turn impossible only then: a length of 4e-7
// is positive as written and 0 at six decimals. Without that step the expected NoPositivo would
// not be reached.
TEST_P(NaveImposible, SeRechazaConSuCampoYSuMotivo) {
    CNave nave;
    GetParam().cambiar(nave);
    modelo::RedondearComoFichero(nave); // as every way in takes values
    const auto r = modelo::ValidarNave(nave);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->campo, GetParam().campo);
    EXPECT_EQ(r->motivo, GetParam().motivo);
    // A hall's rejection belongs to neither slope, which is told by -1; 0 and 1 are the slopes'
    // own indices.
    EXPECT_EQ(r->vertiente, -1);
    // rfind with start position 0 can match only at the beginning, so a result of 0 means the
    // message opens with the field's name. A name found further on would give npos instead.
    EXPECT_EQ(r->Mensaje().rfind(modelo::NombreCampo(GetParam().campo), 0), 0u) << r->Mensaje();
    EXPECT_FALSE(r->razon.empty());
}

// The same hall through the scenario: refused, and nothing of the scenario changes.
TEST_P(NaveImposible, AplicarNaveNoCambiaNada) {
    // The scenario lays out its own panels before the first snapshot, so the comparison starts
    // from a state that AplicarPaneles has accepted. If that step failed, the test would stop here
    // instead of blaming the hall.
    CEscenario e(kMomento, kMomento);
    ASSERT_EQ(e.AplicarPaneles(e.Paneles()), ResultadoDistribucion::Correcta);
    const prueba::InstantaneaEscenario antes = prueba::Instantanea(e);
    CNave nave;
    GetParam().cambiar(nave);
    // The hall goes in unrounded, unlike in the test above. The 4e-7 length is refused here only
    // if AplicarNave does the rounding itself before it checks. The result gives no field, just
    // ValorImposible.
    EXPECT_EQ(e.AplicarNave(nave), ResultadoDistribucion::ValorImposible);
    EXPECT_EQ(prueba::DiferenciaEscenario(antes, prueba::Instantanea(e)), "");
}

// Each entry runs through both tests of NaveImposible, so a new one must be impossible for
// ValidarNave and for AplicarNave alike. Several entries sit just past a limit: -360.000001 is the
// first six-decimal value beyond a whole turn, and 89.99999 stays below 90 after rounding, so it
// is refused for its eaves, which would lie millions of metres down, and not as a vertical roof.
INSTANTIATE_TEST_SUITE_P(
    Validacion, NaveImposible,
    testing::Values(
        CasoNave{"LargoNegativo", [](CNave& n) { n.largo = -5; }, CampoEscenario::Largo,
                 MotivoRechazo::NoPositivo},
        CasoNave{"LargoCero", [](CNave& n) { n.largo = 0; }, CampoEscenario::Largo,
                 MotivoRechazo::NoPositivo},
        CasoNave{"LargoQueSeRedondeaACero", [](CNave& n) { n.largo = 4e-7; }, CampoEscenario::Largo,
                 MotivoRechazo::NoPositivo},
        CasoNave{"AnchoNegativo", [](CNave& n) { n.ancho = -10; }, CampoEscenario::Ancho,
                 MotivoRechazo::NoPositivo},
        CasoNave{"AltoCero", [](CNave& n) { n.alto = 0; }, CampoEscenario::Alto,
                 MotivoRechazo::NoPositivo},
        CasoNave{"AltoNaN", [](CNave& n) { n.alto = kNaN; }, CampoEscenario::Alto,
                 MotivoRechazo::NoFinito},
        CasoNave{"AnchoInfinito", [](CNave& n) { n.ancho = kInf; }, CampoEscenario::Ancho,
                 MotivoRechazo::NoFinito},
        CasoNave{"LargoDemasiadoGrande", [](CNave& n) { n.largo = 1e300; }, CampoEscenario::Largo,
                 MotivoRechazo::DemasiadoGrande},
        CasoNave{"Tejado90", [](CNave& n) { n.inclinacionTejado = 90; },
                 CampoEscenario::InclinacionTejado, MotivoRechazo::TejadoVertical},
        CasoNave{"TejadoMenos90", [](CNave& n) { n.inclinacionTejado = -90; },
                 CampoEscenario::InclinacionTejado, MotivoRechazo::TejadoVertical},
        CasoNave{"TejadoNaN", [](CNave& n) { n.inclinacionTejado = kNaN; },
                 CampoEscenario::InclinacionTejado, MotivoRechazo::NoFinito},
        CasoNave{"CumbreraBajoElTejado",
                 [](CNave& n) {
                     // The eaves lie below the ridge by half the width times the tangent of the
                     // pitch. With the default 12° that is 20 · 0.21256 = 4.25 m, more than the 3
                     // m of height, so the eaves would be underground though height and width are
                     // each acceptable alone.
                     n.alto = 3;
                     n.ancho = 40;
                 },
                 CampoEscenario::InclinacionTejado, MotivoRechazo::AleroBajoElSuelo},
        CasoNave{"AleroARasDelSuelo",
                 [](CNave& n) {
                     // Half the width is 1 m and tan 45° is 1, so the eaves drop the whole 1 m and
                     // end level with the ground. That is refused as well: touching the ground
                     // counts as being under it.
                     n.alto = 1;
                     n.ancho = 2;
                     n.inclinacionTejado = 45;
                 },
                 CampoEscenario::InclinacionTejado, MotivoRechazo::AleroBajoElSuelo},
        CasoNave{"TejadoMuyInclinado", [](CNave& n) { n.inclinacionTejado = 89.99999; },
                 CampoEscenario::InclinacionTejado, MotivoRechazo::AleroBajoElSuelo},
        // Held at six decimals, 89.9999999 is 90.
        CasoNave{"TejadoCasiVertical", [](CNave& n) { n.inclinacionTejado = 89.9999999; },
                 CampoEscenario::InclinacionTejado, MotivoRechazo::TejadoVertical},
        CasoNave{"OrientacionInfinita", [](CNave& n) { n.orientacion = -kInf; },
                 CampoEscenario::OrientacionNave, MotivoRechazo::NoFinito},
        // Past a whole turn either way: 1e308 once gave NaN coordinates.
        CasoNave{"OrientacionEnorme", [](CNave& n) { n.orientacion = 4e18; },
                 CampoEscenario::OrientacionNave, MotivoRechazo::FueraDeRango},
        CasoNave{"OrientacionQueDesbordaLosRadianes", [](CNave& n) { n.orientacion = 1e308; },
                 CampoEscenario::OrientacionNave, MotivoRechazo::FueraDeRango},
        CasoNave{"OrientacionPasadaUnaVuelta", [](CNave& n) { n.orientacion = -360.000001; },
                 CampoEscenario::OrientacionNave, MotivoRechazo::FueraDeRango},
        // The first bad field in the order alto, ancho, largo, pitch, orientation.
        CasoNave{"AltoAntesQueLargo",
                 [](CNave& n) {
                     // Both fields are bad, and only the first in checking order is reported. The
                     // length is spoilt first here to show that the order of assignment has no say
                     // in it.
                     n.largo = -1;
                     n.alto = kNaN;
                 },
                 CampoEscenario::Alto, MotivoRechazo::NoFinito},
        CasoNave{"LongitudAntesQueTejado",
                 [](CNave& n) {
                     // A pitch of 95° is impossible too, but the length is looked at before it, so
                     // the answer must name Largo. This also keeps the eaves' calculation from
                     // hiding a bad dimension.
                     n.inclinacionTejado = 95;
                     n.largo = 0;
                 },
                 CampoEscenario::Largo, MotivoRechazo::NoPositivo}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Compares the whole message, so any change of wording, of units or of the number format breaks
// it. The figures follow from the drop of 20 · tan 12° = 4.25113 m: 3 - 4.25113 gives the eaves'
// -1.25113 m, and the drop itself is the height that must be exceeded.
TEST(Validacion, ElMensajeDelAleroDiceQueAltoHaceFalta) {
    CNave nave;
    nave.alto = 3;
    nave.ancho = 40;
    const auto r = modelo::ValidarNave(nave);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->Mensaje(), "Inclinación tejado: con 12° y un ancho de 40 m el alero quedaría a "
                            "-1.25113 m, a ras del suelo o bajo él; el alto debe ser mayor que "
                            "4.25113 m.");
}

// Carries no expected field or reason, since its test asks only that nothing is refused.
struct CasoNaveValida {
    const char* nombre;
    std::function<void(CNave&)> cambiar;
};

class NaveValida : public testing::TestWithParam<CasoNaveValida> {};

TEST_P(NaveValida, SeAcepta) {
    CNave nave;
    GetParam().cambiar(nave);
    const auto r = modelo::ValidarNave(nave);
    // The message is read from an empty optional only in appearance: GoogleTest evaluates what
    // follows << just when the expectation fails, and then r does hold a rejection.
    EXPECT_FALSE(r.has_value()) << r->Mensaje();
}

// The accepted side of the limits tried above: a flat roof, one pitched downwards, a length of 1e6
// m and exactly one turn back. For the eaves, half the default 10 m of width times tan 12° is
// about 1.062783 m, so a height of 1.062791 m leaves them barely above the ground.
INSTANTIATE_TEST_SUITE_P(
    Validacion, NaveValida,
    testing::Values(CasoNaveValida{"PorDefecto", [](CNave&) {}},
                    CasoNaveValida{"TejadoPlano", [](CNave& n) { n.inclinacionTejado = 0; }},
                    CasoNaveValida{"TejadoInvertido", [](CNave& n) { n.inclinacionTejado = -30; }},
                    CasoNaveValida{"AleroApenasSobreElSuelo",
                                   [](CNave& n) { n.alto = 1.062791; }}, // eaves at 1e-6
                    CasoNaveValida{"CasiVerticalPeroAlta",
                                   [](CNave& n) {
                                       // tan 89.999° is about 57296, so over the 5 m of half width
                                       // the eaves drop some 286,500 m. A height of 300,000 m
                                       // still leaves them above the ground, which shows that a
                                       // steep pitch below 90° is refused only for where it puts
                                       // the eaves.
                                       n.alto = 300000;
                                       n.inclinacionTejado = 89.999;
                                   }},
                    CasoNaveValida{"LongitudMaxima", [](CNave& n) { n.largo = 1e6; }},
                    CasoNaveValida{"OrientacionDeUnaVuelta",
                                   [](CNave& n) { n.orientacion = -360; }}),
    [](const auto& info) { return std::string(info.param.nombre); });

// --- The slopes ------------------------------------------------------------------------------

struct CasoVertiente {
    const char* nombre;
    int indice; // the slope changed
    // Takes a single slope, so one test can spoil just the slope at `indice` and the other can
    // spoil both with the same function.
    std::function<void(CVertiente&)> cambiar;
    CampoEscenario campo;
    MotivoRechazo motivo;
};

void PrintTo(const CasoVertiente& c, std::ostream* os) {
    *os << c.nombre;
}

class VertienteImposible : public testing::TestWithParam<CasoVertiente> {};

// Only the slope at `indice` is spoilt and the other stays at its defaults, so the index in the
// rejection shows which one was found at fault. Both are rounded first, which is what makes a
// panel width of 4e-7 count as 0.
TEST_P(VertienteImposible, SeRechazaConSuCampoYSuVertiente) {
    std::array<CVertiente, 2> vertientes;
    GetParam().cambiar(vertientes[static_cast<std::size_t>(GetParam().indice)]);
    for (CVertiente& v : vertientes) {
        modelo::RedondearComoFichero(v);
    }
    const auto r = modelo::ValidarVertientes(vertientes);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->campo, GetParam().campo);
    EXPECT_EQ(r->motivo, GetParam().motivo);
    EXPECT_EQ(r->vertiente, GetParam().indice);
    // Index 0 is the right slope and 1 the left. The rejection must say so in its name as well as
    // in its number, because the name is the text that tells the two apart.
    EXPECT_NE(r->nombre.find(GetParam().indice == 0 ? "Derecha" : "Izquierda"), std::string::npos);
}

// Through AplicarPaneles the panel of slope 0 goes to both; the rows are each slope's own.
TEST_P(VertienteImposible, AplicarPanelesNoCambiaNada) {
    CEscenario e(kMomento, kMomento);
    ASSERT_EQ(e.AplicarPaneles(e.Paneles()), ResultadoDistribucion::Correcta);
    const prueba::InstantaneaEscenario antes = prueba::Instantanea(e);
    std::array<CVertiente, 2> nuevas;
    // Both slopes are spoilt whatever the case's `indice`. Were only slope 1 changed, a bad panel
    // value there would be replaced by the good one of slope 0 and the scenario would accept it.
    // For the rows, either slope is enough.
    GetParam().cambiar(nuevas[0]);
    GetParam().cambiar(nuevas[1]);
    EXPECT_EQ(e.AplicarPaneles(prueba::Definicion(nuevas[0], nuevas[1])),
              ResultadoDistribucion::ValorImposible);
    EXPECT_EQ(prueba::DiferenciaEscenario(antes, prueba::Instantanea(e)), "");
}

// The cases marked 0 and 1 are spread over both slopes so that neither index is taken for granted.
// Where a limit is closed the value lies just outside it: 90.000001 for the panels' tilt is still
// above 90 after rounding to six decimals.
INSTANTIATE_TEST_SUITE_P(
    Validacion, VertienteImposible,
    testing::Values(
        CasoVertiente{"AnchoPanelCero", 0, [](CVertiente& v) { v.anchoPanel = 0; },
                      CampoEscenario::AnchoPanel, MotivoRechazo::NoPositivo},
        CasoVertiente{"AnchoPanelQueSeRedondeaACero", 1, [](CVertiente& v) { v.anchoPanel = 4e-7; },
                      CampoEscenario::AnchoPanel, MotivoRechazo::NoPositivo},
        CasoVertiente{"AltoPanelNegativo", 1, [](CVertiente& v) { v.altoPanel = -0.5; },
                      CampoEscenario::AltoPanel, MotivoRechazo::NoPositivo},
        CasoVertiente{"AltoPanelNaN", 0, [](CVertiente& v) { v.altoPanel = kNaN; },
                      CampoEscenario::AltoPanel, MotivoRechazo::NoFinito},
        CasoVertiente{"SeparacionPanelesNegativa", 0,
                      [](CVertiente& v) { v.separacionPaneles = -0.5; },
                      CampoEscenario::SeparacionPaneles, MotivoRechazo::Negativo},
        CasoVertiente{"InclinacionInfinita", 1, [](CVertiente& v) { v.inclinacion = kInf; },
                      CampoEscenario::Inclinacion, MotivoRechazo::NoFinito},
        CasoVertiente{"OrientacionNaN", 0, [](CVertiente& v) { v.orientacion = kNaN; },
                      CampoEscenario::Orientacion, MotivoRechazo::NoFinito},
        CasoVertiente{"InicioNegativo", 0, [](CVertiente& v) { v.inicio = -1; },
                      CampoEscenario::Inicio, MotivoRechazo::FueraDeCeroAUno},
        CasoVertiente{"InicioMayorQueUno", 1, [](CVertiente& v) { v.inicio = 1.5; },
                      CampoEscenario::Inicio, MotivoRechazo::FueraDeCeroAUno},
        // Panels inside the roof they stand on.
        CasoVertiente{"InclinacionNegativa", 0, [](CVertiente& v) { v.inclinacion = -45; },
                      CampoEscenario::Inclinacion, MotivoRechazo::FueraDeRango},
        CasoVertiente{"InclinacionPasadaLaVertical", 1,
                      [](CVertiente& v) { v.inclinacion = 90.000001; }, CampoEscenario::Inclinacion,
                      MotivoRechazo::FueraDeRango},
        CasoVertiente{"OrientacionEnorme", 1, [](CVertiente& v) { v.orientacion = 1e300; },
                      CampoEscenario::Orientacion, MotivoRechazo::FueraDeRango},
        CasoVertiente{"SeparacionFilasNegativa", 0, [](CVertiente& v) { v.separacionFilas = -5; },
                      CampoEscenario::SeparacionFilas, MotivoRechazo::Negativo},
        CasoVertiente{"SeparacionFilasDemasiadoGrande", 1,
                      [](CVertiente& v) { v.separacionFilas = 2e6; },
                      CampoEscenario::SeparacionFilas, MotivoRechazo::DemasiadoGrande},
        // Flat panels 1 m deep in rows 0.8 m apart: each lies over the next row's.
        CasoVertiente{"PanelesPlanosMasHondosQueLaSeparacion", 0,
                      [](CVertiente& v) {
                          // All three values are set so that the case does not hang on the
                          // defaults. At 0° the full 1 m of the panel lies along the roof, 0.2 m
                          // more than the 0.8 m between rows. Each value is acceptable alone, so
                          // only the check that combines them can refuse.
                          v.inclinacion = 0;
                          v.altoPanel = 1;
                          v.separacionFilas = 0.8;
                      },
                      CampoEscenario::SeparacionFilas, MotivoRechazo::FilasSeCruzan}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Validacion, LatitudesImposiblesNoMuevenNada) {
    // A new scenario is built for each latitude, so a change left by one value cannot be hidden
    // by, or blamed on, the next.
    for (const double latitud : {91.0, -90.5, 1e300, kNaN, kInf}) {
        CEscenario e(kMomento, kMomento);
        const prueba::InstantaneaEscenario antes = prueba::Instantanea(e);
        ASSERT_TRUE(modelo::ValidarLatitud(latitud).has_value()) << latitud;
        // The date differs from kMomento on purpose: if the moments were stored before the
        // latitude was refused, the snapshots would differ. With the same date that partial change
        // would go unseen.
        EXPECT_FALSE(e.AplicarFechaHora(latitud, FechaHora{2011, 1, 1, 9, 0, 0},
                                        FechaHora{2011, 1, 1, 9, 0, 0}))
            << latitud;
        EXPECT_EQ(prueba::DiferenciaEscenario(antes, prueba::Instantanea(e)), "");
    }
    // Both poles belong to the range. The stored latitude is compared exactly, which holds because
    // these values have no decimals to lose.
    for (const double latitud : {90.0, -90.0, 0.0}) {
        CEscenario e(kMomento, kMomento);
        EXPECT_TRUE(e.AplicarFechaHora(latitud, kMomento, kMomento)) << latitud;
        EXPECT_EQ(e.latitud, latitud);
    }
}

// A butterfly roof: rows along the eave whose panels rise over the valley into the other
// slope are refused on the panel height of that slope; lower panels pass.
TEST(Validacion, PanelesQueEntranEnElTejadoEnMariposa) {
    // A negative pitch makes the roof fall towards the middle, so the two slopes meet in a valley.
    // Each slope is laid out for this hall before the check, as the check is about where the
    // panels stand.
    CNave nave;
    nave.inclinacionTejado = -30;
    std::array<CVertiente, 2> vertientes;
    for (CVertiente& v : vertientes) {
        v.altoPanel = 3;
        v.inclinacion = 10;
        v.orientacion = 0;
        // Wider than the panel's 3 m, so rows do not run into each other and the roof beyond the
        // valley is the only obstacle.
        v.separacionFilas = 4.5;
        ASSERT_EQ(v.CalcularDistribucion(nave.largo, nave.LongitudVertiente()),
                  ResultadoDistribucion::Correcta);
    }
    const auto r = modelo::ValidarPanelesSobreElSuelo(nave, vertientes);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->motivo, MotivoRechazo::PanelEnElTejado);
    // Both slopes hold the same values, yet a single rejection comes back, and it names slope 0.
    EXPECT_EQ(r->vertiente, 0) << "the right slope's panels rise towards the valley";
    EXPECT_EQ(r->campo, CampoEscenario::AltoPanel);
    EXPECT_NE(r->razon.find("mariposa"), std::string::npos) << r->razon;
    // The same panels on a gable roof go over the ridge, above the other slope.
    nave.inclinacionTejado = 30;
    // The layout is calculated again because the pitch has changed. The panels are the same as
    // before, so a pass here shows that the refusal came from the valley and not from the panels'
    // size.
    for (CVertiente& v : vertientes) {
        ASSERT_EQ(v.CalcularDistribucion(nave.largo, nave.LongitudVertiente()),
                  ResultadoDistribucion::Correcta);
    }
    EXPECT_FALSE(modelo::ValidarPanelesSobreElSuelo(nave, vertientes).has_value());
}

// The viewpoints of a file: angles within their range, distances above 0 m.
struct CasoObservador {
    const char* nombre;
    // Receives both viewpoints, so a case can spoil the camera or the sun and leave the other as
    // it was.
    std::function<void(modelo::CObservador& camara, modelo::CObservador& sol)> cambiar;
    CampoEscenario campo; // kept empty for accepted values: Alto
    MotivoRechazo motivo;
    // False unless a case says otherwise, so a refusal is the normal expectation. When true, the
    // test returns before it reads `campo` and `motivo`, and what they hold does not matter.
    bool aceptado = false;
};

void PrintTo(const CasoObservador& c, std::ostream* os) {
    *os << c.nombre;
}

class Observadores : public testing::TestWithParam<CasoObservador> {};

// Starts from two viewpoints that pass, so a refusal can come only from the value the case
// changes. The accepted cases rely on this too: with a bad starting value they would fail.
TEST_P(Observadores, SeRechazanConSuCampoOSeAceptan) {
    modelo::CObservador camara{30.0, -45.0, 45.0};
    modelo::CObservador sol{50.0, 120.0, 40.0};
    GetParam().cambiar(camara, sol);
    const auto r = modelo::ValidarObservadores(camara, sol);
    if (GetParam().aceptado) {
        EXPECT_FALSE(r.has_value()) << r->Mensaje();
        return;
    }
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->campo, GetParam().campo);
    EXPECT_EQ(r->motivo, GetParam().motivo);
    EXPECT_EQ(r->Mensaje().rfind(modelo::NombreCampo(GetParam().campo), 0), 0u) << r->Mensaje();
}

using Cam = modelo::CObservador;
// Camera and sun do not share the same azimuth limit. The sun's 400° is refused, while the
// camera's -7245.5°, a little over twenty turns, is accepted; the camera still has a bound, as
// 1e308 shows. Elevation ends at the vertical for both, with -90 itself allowed.
INSTANTIATE_TEST_SUITE_P(
    Validacion, Observadores,
    testing::Values(
        CasoObservador{"DistanciaCamaraCero", [](Cam& c, Cam&) { c.distancia = 0; },
                       CampoEscenario::DistanciaCamara, MotivoRechazo::NoPositivo},
        CasoObservador{"DistanciaCamaraNegativa", [](Cam& c, Cam&) { c.distancia = -3; },
                       CampoEscenario::DistanciaCamara, MotivoRechazo::NoPositivo},
        CasoObservador{"DistanciaSolCero", [](Cam&, Cam& s) { s.distancia = 0; },
                       CampoEscenario::DistanciaSol, MotivoRechazo::NoPositivo},
        CasoObservador{"DistanciaSolEnorme", [](Cam&, Cam& s) { s.distancia = 1e300; },
                       CampoEscenario::DistanciaSol, MotivoRechazo::DemasiadoGrande},
        CasoObservador{"AzimutCamaraNaN", [](Cam& c, Cam&) { c.azimut = kNaN; },
                       CampoEscenario::AzimutCamara, MotivoRechazo::NoFinito},
        CasoObservador{"AzimutCamaraQueDesborda", [](Cam& c, Cam&) { c.azimut = 1e308; },
                       CampoEscenario::AzimutCamara, MotivoRechazo::FueraDeRango},
        CasoObservador{"ElevacionCamaraPasadaLaVertical", [](Cam& c, Cam&) { c.elevacion = 91; },
                       CampoEscenario::ElevacionCamara, MotivoRechazo::FueraDeRango},
        CasoObservador{"AzimutSolPasadaUnaVuelta", [](Cam&, Cam& s) { s.azimut = 400; },
                       CampoEscenario::AzimutSol, MotivoRechazo::FueraDeRango},
        CasoObservador{"ElevacionSolBajoElNadir", [](Cam&, Cam& s) { s.elevacion = -90.5; },
                       CampoEscenario::ElevacionSol, MotivoRechazo::FueraDeRango},
        // The view turns the camera round without bound: many turns are still read.
        CasoObservador{"CamaraDeMuchasVueltas", [](Cam& c, Cam&) { c.azimut = -7245.5; },
                       CampoEscenario::Alto, MotivoRechazo::NoFinito, true},
        CasoObservador{"SolBajoElHorizonte", [](Cam&, Cam& s) { s.elevacion = -90; },
                       CampoEscenario::Alto, MotivoRechazo::NoFinito, true}),
    [](const auto& info) { return std::string(info.param.nombre); });

// --- Six decimals: what is saved is what is used ---------------------------------------------

TEST(SeisDecimales, RedondeaComoEscribeElFichero) {
    // The comparisons are exact: the result must be the very double that the six-decimal number
    // stands for, or a value read back from a file would differ from the one in use. NaN needs
    // isnan because it is not equal even to itself.
    EXPECT_EQ(modelo::RedondearComoFichero(0.0000004), 0.0);
    EXPECT_EQ(modelo::RedondearComoFichero(0.0000006), 0.000001);
    EXPECT_EQ(modelo::RedondearComoFichero(1.0 / 3.0), 0.333333);
    EXPECT_EQ(modelo::RedondearComoFichero(-45.1234567), -45.123457);
    EXPECT_EQ(modelo::RedondearComoFichero(1e300), 1e300);
    EXPECT_TRUE(std::isnan(modelo::RedondearComoFichero(kNaN)));
    EXPECT_EQ(modelo::RedondearComoFichero(-kInf), -kInf);
    for (const double v : {0.1, 40.4, 123456789.123456, 9.87654321e12, -0.75}) {
        // Rounding a value already rounded must leave it as it is. Otherwise a scenario saved and
        // read several times would drift a little each time.
        const double una = modelo::RedondearComoFichero(v);
        EXPECT_EQ(modelo::RedondearComoFichero(una), una) << v;
    }
}

// Values are held as the file would give them back: the same layout before and after a save.
struct CasoRedondeo {
    const char* nombre;
    // Gets both slopes, so each case picks the one it changes. The panel's width is changed in
    // slope 0 because AplicarPaneles takes the panel from there.
    std::function<void(std::array<CVertiente, 2>&)> cambiar;
};

class MismoEscenarioTrasGuardar : public testing::TestWithParam<CasoRedondeo> {};

// Applies the values, saves them as text and reads that text into a second scenario. The first
// keeps the layout made when the values went in, so the two agree only if AplicarPaneles already
// worked with the rounded values.
TEST_P(MismoEscenarioTrasGuardar, LaDistribucionNoCambia) {
    CEscenario e(kMomento, kMomento);
    std::array<CVertiente, 2> nuevas;
    GetParam().cambiar(nuevas);
    ASSERT_EQ(e.AplicarPaneles(prueba::Definicion(nuevas[0], nuevas[1])),
              ResultadoDistribucion::Correcta);
    const std::string texto = modelo::TextoEscenario(e);
    CEscenario leido(kMomento, kMomento);
    ASSERT_EQ(modelo::LeerEscenario(leido, texto), ResultadoFichero::Correcto);
    // Equal text is not proof enough. A start held as 0.0000004 would also be written as 0.000000,
    // while its panels stood elsewhere, so the panel counts, positions and vertices are compared
    // as well, without tolerance.
    EXPECT_EQ(modelo::TextoEscenario(leido), texto);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(leido.vertientes[i].numPaneles, e.vertientes[i].numPaneles);
        EXPECT_EQ(leido.vertientes[i].posicionX, e.vertientes[i].posicionX);
        EXPECT_EQ(leido.vertientes[i].posicionY, e.vertientes[i].posicionY);
    }
    EXPECT_EQ(leido.buffers.bufferVertices, e.buffers.bufferVertices);
}

INSTANTIATE_TEST_SUITE_P(
    Validacion, MismoEscenarioTrasGuardar,
    testing::Values(
        CasoRedondeo{"InicioDiminuto", [](auto& v) { v[0].inicio = 0.0000004; }},
        CasoRedondeo{"InicioConSieteDecimales", [](auto& v) { v[1].inicio = 0.4999996; }},
        CasoRedondeo{"SeparacionConMuchosDecimales",
                     [](auto& v) { v[0].separacionFilas = 0.7500004; }},
        CasoRedondeo{"PanelConMuchosDecimales", [](auto& v) { v[0].anchoPanel = 1.1999996; }},
        CasoRedondeo{"OrientacionConMuchosDecimales",
                     [](auto& v) { v[1].orientacion = 30.0000004; }}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Reaches the same rule without a file: one scenario gets 0.0000004 and the other a true 0. The
// stored start must be exactly 0 and the panels' positions must match to the last bit.
TEST(SeisDecimales, UnInicioDiminutoEsElInicioCero) {
    CEscenario diminuto(kMomento, kMomento);
    std::array<CVertiente, 2> nuevas;
    nuevas[0].inicio = 0.0000004;
    ASSERT_EQ(diminuto.AplicarPaneles(prueba::Definicion(nuevas[0], nuevas[1])),
              ResultadoDistribucion::Correcta);
    EXPECT_EQ(diminuto.vertientes[0].inicio, 0.0);
    CEscenario cero(kMomento, kMomento);
    nuevas[0].inicio = 0.0;
    ASSERT_EQ(cero.AplicarPaneles(prueba::Definicion(nuevas[0], nuevas[1])),
              ResultadoDistribucion::Correcta);
    EXPECT_EQ(diminuto.vertientes[0].posicionX, cero.vertientes[0].posicionX);
}

} // namespace
