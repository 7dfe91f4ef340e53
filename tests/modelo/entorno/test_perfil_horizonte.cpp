// The far horizon: its refusals and the elevation read between and round its points.
#include "modelo/entorno/PerfilHorizonte.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace modelo {
namespace {

// Builds horizons through PerfilHorizonte::Crear and checks the elevation read at, between and
// beyond their points, then the lists Crear refuses. Perfil serves the tests that expect success:
// a refusal is recorded as a failure and a flat profile returned, so the caller goes on with
// something valid. The readings also cover azimuths outside ±180°, which must give the same as
// their equivalent within a turn.
PerfilHorizonte Perfil(std::vector<PuntoHorizonte> puntos) {
    auto r = PerfilHorizonte::Crear(std::move(puntos));
    EXPECT_TRUE(r.Correcto()) << r.Mensaje();
    return r.Correcto() ? r.Valor() : PerfilHorizonte{};
}

TEST(PerfilHorizonte, PlanoEsCeroEnTodoAzimut) {
    const PerfilHorizonte plano;
    for (const double a : {-180.0, -37.0, 0.0, 90.0, 179.9, 720.0}) {
        EXPECT_EQ(plano.Elevacion(a), 0.0) << a;
    }
}

TEST(PerfilHorizonte, InterpolaEntrePuntosYDaLaVueltaPorDetras) {
    // Mountains to the south-east, flat to the west; the last point and the first are joined
    // the short way round through ±180°.
    const PerfilHorizonte p = Perfil({{-90.0, 10.0}, {0.0, 20.0}, {90.0, 0.0}, {170.0, 4.0}});
    struct Caso {
        double azimut;
        double elevacion;
    };
    // At 130 the reading is halfway from 0 to 4, so 2. At 180 it is 4 + 6 · 10/100 = 4.6, and −405
    // is −45 after one turn, so 15.
    for (const Caso c : {Caso{-90.0, 10.0}, Caso{-45.0, 15.0}, Caso{0.0, 20.0}, Caso{45.0, 10.0},
                         Caso{130.0, 2.0}, Caso{170.0, 4.0},
                         // 170 → 270 (= −90) over 100°: at 180 a tenth of the way, at −100 nine.
                         Caso{180.0, 4.6}, Caso{-180.0, 4.6}, Caso{-100.0, 9.4}, Caso{360.0, 20.0},
                         Caso{-405.0, 15.0}}) {
        EXPECT_NEAR(p.Elevacion(c.azimut), c.elevacion, 1e-12) << c.azimut;
    }
}

// With one point there is no second to interpolate towards, so its elevation holds all the way
// round.
TEST(PerfilHorizonte, UnPuntoEsUnHorizonteUniforme) {
    const PerfilHorizonte p = Perfil({{30.0, 5.0}});
    EXPECT_EQ(p.Elevacion(-150.0), 5.0);
    EXPECT_EQ(p.Elevacion(30.0), 5.0);
}

TEST(PerfilHorizonte, RechazaLoQueNoEsUnHorizonte) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Caso {
        const char* nombre;
        std::vector<PuntoHorizonte> puntos;
        const char* mensaje;
    };
    // Messages count points from 1. NaN is neither below −180 nor above 180, so a range check made
    // of those two comparisons alone would let it in. The last list is in range and rising, yet
    // both ends are the same direction.
    const Caso casos[] = {
        {"azimut fuera", {{0.0, 1.0}, {181.0, 1.0}}, "el punto 2 del horizonte tiene un azimut"},
        {"azimut NaN", {{nan, 1.0}}, "el punto 1 del horizonte tiene un azimut"},
        {"elevación negativa", {{0.0, -0.5}}, "el punto 1 del horizonte tiene una elevación"},
        {"elevación 90", {{0.0, 90.0}}, "el punto 1 del horizonte tiene una elevación"},
        {"azimut repetido", {{0.0, 1.0}, {0.0, 2.0}}, "el punto 2 del horizonte no sigue"},
        {"azimut que baja", {{10.0, 1.0}, {5.0, 2.0}}, "el punto 2 del horizonte no sigue"},
        {"±180 a la vez", {{-180.0, 1.0}, {180.0, 1.0}}, "el mismo azimut"},
    };
    for (const Caso& c : casos) {
        const auto r = PerfilHorizonte::Crear(c.puntos);
        ASSERT_FALSE(r.Correcto()) << c.nombre;
        EXPECT_NE(r.Mensaje().find(c.mensaje), std::string::npos)
            << c.nombre << ": " << r.Mensaje();
    }
}

} // namespace
} // namespace modelo
