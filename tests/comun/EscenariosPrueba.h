// Scenarios the shading and loss tests of the model share: a hall with given slopes laid out,
// and the default roof with its panels and their shading geometry.
#pragma once

#include "modelo/escenario/Escenario.h"
#include "modelo/sombreado/GeometriaSombreado.h"
#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

namespace prueba {

// The hall and both slopes' panels laid out, on a fixed date; a layout refused fails the test.
inline modelo::CEscenario EscenarioCon(const modelo::CNave& nave, const modelo::CVertiente& derecha,
                                       const modelo::CVertiente& izquierda) {
    modelo::CEscenario e(modelo::FechaHora{2009, 6, 21, 0, 0, 0},
                         modelo::FechaHora{2009, 6, 21, 12, 0, 0});
    EXPECT_EQ(e.AplicarNave(nave), modelo::ResultadoDistribucion::Correcta);
    EXPECT_EQ(e.AplicarPaneles(Definicion(derecha, izquierda)),
              modelo::ResultadoDistribucion::Correcta);
    return e;
}

// The default roof with the default panels on both slopes.
class TejadoConPaneles : public testing::Test {
protected:
    TejadoConPaneles()
        : escenario(modelo::FechaHora{2009, 6, 21, 0, 0, 0},
                    modelo::FechaHora{2009, 6, 21, 12, 0, 0}) {
        escenario.AplicarPaneles(escenario.Paneles());
        geometria = escenario.GeometriaSombreado();
    }

    modelo::CEscenario escenario;
    modelo::CGeometriaSombreado geometria;
};

} // namespace prueba
