// The situation line over the frame: the sun's angles, the panels, and a night without sun.
#include "vista/SituacionEscenario.h"

#include "modelo/sombreado/Sombreado.h"
#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include <QStringList>

namespace {

using modelo::CEscenario;
using modelo::FechaHora;

TEST(Situacion, DiceDondeEstaElSolYCuantosPanelesHay) {
    CEscenario e(FechaHora{2009, 6, 21, 0, 0, 0}, FechaHora{2009, 6, 21, 15, 0, 0});
    EXPECT_EQ(TextoSituacion(e).toStdString(),
              "Latitud 40.4° · Sol: azimut 79.7°, elevación 48.8° · "
              "Sin paneles (Editar > Paneles)");
    // The scenario starts with a panel definition but no panels placed, as the text above shows;
    // applying that same definition unchanged is what lays out the 108 on each slope.
    ASSERT_EQ(e.AplicarPaneles(e.Paneles()), modelo::ResultadoDistribucion::Correcta);
    EXPECT_EQ(TextoSituacion(e).toStdString(),
              "Latitud 40.4° · Sol: azimut 79.7°, elevación 48.8° · "
              "Paneles: 108 derecha + 108 izquierda");
}

// At midnight on the June solstice the sun is at its lowest: latitude 40.4 + declination 23.4 − 90
// gives the −26.2° expected here.
TEST(Situacion, DeNocheAvisaDeQueNoHayLuzDirecta) {
    const CEscenario e(FechaHora{2009, 6, 21, 0, 0, 0}, FechaHora{2009, 6, 21, 0, 0, 0});
    const QStringList lineas = TextoSituacion(e).split(QLatin1Char('\n'));
    // Must stop the test on failure, since both lines are indexed below.
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_TRUE(lineas[0].contains(QStringLiteral("elevación -26.2°")));
    EXPECT_EQ(lineas[1].toStdString(),
              "El sol está bajo el horizonte: no hay luz directa ni sombras.");
}

// A sun angle as a file may hold it: the note and the shading must tell the same story.
struct CasoHorizonte {
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* nombre;
    double elevacion;
    bool bajo; // no direct light
};
using prueba::PrintTo;

class SolEnElHorizonte : public testing::TestWithParam<CasoHorizonte> {};

TEST_P(SolEnElHorizonte, LaNotaYElSombreadoCoinciden) {
    const CasoHorizonte& caso = GetParam();
    CEscenario e(FechaHora{2009, 6, 21, 0, 0, 0}, FechaHora{2009, 6, 21, 15, 0, 0});
    ASSERT_EQ(e.AplicarPaneles(e.Paneles()), modelo::ResultadoDistribucion::Correcta);
    // Written over the elevation computed from the date, so that angles no date can give, such as
    // 200° or NaN, reach both the text and the shading.
    e.sol.elevacion = caso.elevacion;

    const bool nota = TextoSituacion(e).contains(QStringLiteral("bajo el horizonte"));
    EXPECT_EQ(nota, caso.bajo);
    const std::vector<modelo::SombraPanel> sombras =
        modelo::CalcularSombreado(e.GeometriaSombreado(), e.sol.azimut, e.sol.elevacion);
    // all_of holds on an empty range, so without panels the cases with no direct light would pass
    // unproved.
    ASSERT_FALSE(sombras.empty());
    const bool sinSol = std::all_of(sombras.begin(), sombras.end(), [](const auto& s) {
        return s.estado == modelo::EstadoPanel::SinSol;
    });
    EXPECT_EQ(sinSol, caso.bajo);
}

// The sign of the angle alone does not settle these: 200° is positive, yet its sine is about
// −0.34, below the horizon. NaN makes every ordered comparison false, so a bare "elevation <= 0"
// would take it for day.
INSTANTIATE_TEST_SUITE_P(
    Elevaciones, SolEnElHorizonte,
    testing::Values(CasoHorizonte{"exactamente_0", 0.0, true}, CasoHorizonte{"menos_0", -0.0, true},
                    CasoHorizonte{"apenas_encima", 1e-9, false},
                    CasoHorizonte{"apenas_debajo", -1e-9, true},
                    CasoHorizonte{"cenit", 90.0, false},
                    CasoHorizonte{"vuelta_entera", 360.0, true},
                    CasoHorizonte{"pasado_el_horizonte_opuesto", 200.0, true},
                    CasoHorizonte{"no_numero", std::numeric_limits<double>::quiet_NaN(), true}),
    [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
