// The situation line over the frame: the sun's angles, the panels, and a night without sun.
#include "vista/SituacionEscenario.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using modelo::CEscenario;
using modelo::FechaHora;

TEST(Situacion, DiceDondeEstaElSolYCuantosPanelesHay) {
    CEscenario e(FechaHora{2009, 6, 21, 0, 0, 0}, FechaHora{2009, 6, 21, 15, 0, 0});
    EXPECT_EQ(TextoSituacion(e).toStdString(),
              "Latitud 40.4° · Sol: azimut 79.7°, elevación 48.8° · "
              "Sin paneles (Editar > Paneles)");
    ASSERT_EQ(e.AplicarPaneles(e.Paneles()), modelo::ResultadoDistribucion::Correcta);
    EXPECT_EQ(TextoSituacion(e).toStdString(),
              "Latitud 40.4° · Sol: azimut 79.7°, elevación 48.8° · "
              "Paneles: 108 derecha + 108 izquierda");
}

TEST(Situacion, DeNocheAvisaDeQueNoHayLuzDirecta) {
    const CEscenario e(FechaHora{2009, 6, 21, 0, 0, 0}, FechaHora{2009, 6, 21, 0, 0, 0});
    const QStringList lineas = TextoSituacion(e).split(QLatin1Char('\n'));
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_TRUE(lineas[0].contains(QStringLiteral("elevación -26.2°")));
    EXPECT_EQ(lineas[1].toStdString(),
              "El sol está bajo el horizonte: no hay luz directa ni sombras.");
}

} // namespace
