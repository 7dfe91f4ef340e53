// The far horizon in the period loss: a sun behind it gives no beam, as one below the ground.
#include "modelo/entorno/PerfilHorizonte.h"
#include "modelo/sol/PeriodoSimulacion.h"
#include "modelo/sombreado/PerdidasSombra.h"
#include "tests/comun/EscenariosPrueba.h"

#include <gtest/gtest.h>

namespace {

using namespace modelo;
using prueba::TejadoConPaneles;

PerfilHorizonte Horizonte(std::vector<PuntoHorizonte> puntos) {
    auto r = PerfilHorizonte::Crear(std::move(puntos));
    EXPECT_TRUE(r.Correcto()) << r.Mensaje();
    return r.Correcto() ? r.Valor() : PerfilHorizonte{};
}

// 30° over the whole southern half: the winter solstice's sun at 40.4° N, 26° at noon and
// never far from the south, stays behind it all day; at the equinox it clears it around midday
// only.
TEST_F(TejadoConPaneles, UnHorizonteQueTapaElSolDeInvierno) {
    const PerfilHorizonte sierra =
        Horizonte({{-100.0, 0.0}, {-90.0, 30.0}, {90.0, 30.0}, {100.0, 0.0}});
    OpcionesPerdidas con;
    con.horizonte = &sierra;
    const OpcionesPerdidas sin;
    const auto muestras = [](int mes) {
        return MuestrasPeriodo({TipoPeriodo::Dia, 2009, mes, 21, 15}, kLatitudPorDefecto);
    };
    const PerdidasSombra invierno = CalcularPerdidasSombra(geometria, muestras(12), con);
    EXPECT_EQ(invierno.instantesConSol, 0u);
    EXPECT_EQ(invierno.total.disponible, 0.0);
    EXPECT_FALSE(invierno.total.Perdida().has_value());
    EXPECT_GT(CalcularPerdidasSombra(geometria, muestras(12), sin).instantesConSol, 30u);

    const PerdidasSombra verano = CalcularPerdidasSombra(geometria, muestras(3), con);
    const PerdidasSombra veranoSin = CalcularPerdidasSombra(geometria, muestras(3), sin);
    EXPECT_GT(verano.instantesConSol, 0u);
    EXPECT_LT(verano.instantesConSol, veranoSin.instantesConSol);
    EXPECT_LT(verano.total.disponible, veranoSin.total.disponible);
    // Only instants were taken away: each one left counts as before.
    const std::vector<MuestraSolar> m = muestras(3);
    std::size_t libres = 0;
    for (const MuestraSolar& s : m) {
        libres += s.sol.elevacion > 0.0 && !TrasHorizonte(sierra, s.sol.azimut, s.sol.elevacion);
    }
    EXPECT_EQ(verano.instantesConSol, libres);
    // A flat horizon changes nothing, bit for bit.
    const PerfilHorizonte plano;
    OpcionesPerdidas conPlano;
    conPlano.horizonte = &plano;
    const PerdidasSombra veranoPlano = CalcularPerdidasSombra(geometria, muestras(3), conPlano);
    EXPECT_EQ(veranoPlano.total.sombreada, veranoSin.total.sombreada);
    EXPECT_EQ(veranoPlano.total.disponible, veranoSin.total.disponible);
}

} // namespace
