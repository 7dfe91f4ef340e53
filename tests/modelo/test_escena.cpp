// CEscena: the default hall and its panels placed as the layout left them.
#include "modelo/Escena.h"

#include <gtest/gtest.h>

namespace {

TEST(Escena, NaveSinPanelesTieneTresCuerposYCatorceTriangulos) {
    const modelo::CEscena escena(modelo::CNave{}, {modelo::CVertiente{}, modelo::CVertiente{}});
    ASSERT_EQ(escena.numCuerpos(), 3);
    EXPECT_EQ(escena.mallas[0].numVertices(), 10);
    EXPECT_EQ(escena.mallas[0].numCaras(), 14);
    EXPECT_EQ(escena.mallas[1].numCaras(), 0);
    EXPECT_EQ(escena.mallas[2].numCaras(), 0);
}

} // namespace
