// CIndiceEspacial against brute force: every query finds exactly the boxes that overlap it, each
// once, whatever the sizes, the spread and the degenerate boxes.
#include "modelo/geometria/IndiceEspacial.h"

#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using modelo::Caja2D;
using modelo::CIndiceEspacial;
using prueba::PrintTo;

std::vector<int> FuerzaBruta(const std::vector<Caja2D>& cajas, const Caja2D& consulta) {
    std::vector<int> k;
    for (int i = 0; i < static_cast<int>(cajas.size()); ++i) {
        if (cajas[i].Solapa(consulta)) {
            k.push_back(i);
        }
    }
    return k;
}

std::vector<int> PorIndice(CIndiceEspacial& indice, const Caja2D& consulta) {
    std::vector<int> k;
    indice.Recorrer(consulta, [&](int i) { k.push_back(i); });
    std::sort(k.begin(), k.end());
    return k;
}

struct CasoCajas {
    const char* nombre;
    std::vector<Caja2D> cajas;
    std::vector<Caja2D> consultas;
};

class IndiceEspacial : public testing::TestWithParam<CasoCajas> {};

TEST_P(IndiceEspacial, HallaLoMismoQueLaFuerzaBruta) {
    const CasoCajas& c = GetParam();
    CIndiceEspacial indice;
    indice.Construir(c.cajas);
    for (const Caja2D& q : c.consultas) {
        EXPECT_EQ(PorIndice(indice, q), FuerzaBruta(c.cajas, q))
            << "consulta " << q.xMin << " " << q.yMin << " " << q.xMax << " " << q.yMax;
    }
}

// Boxes of varied sizes scattered over a field, and queries of all sizes, some outside it.
CasoCajas Aleatorio(const char* nombre, int numCajas, double campo, double tamanoMaximo,
                    unsigned semilla) {
    std::mt19937 azar(semilla);
    std::uniform_real_distribution<double> posicion(-campo, campo);
    std::uniform_real_distribution<double> tamano(0.0, tamanoMaximo);
    const auto caja = [&](double escala) {
        const double x = posicion(azar), y = posicion(azar);
        return Caja2D{x, y, x + escala * tamano(azar), y + escala * tamano(azar)};
    };
    CasoCajas c{nombre, {}, {}};
    for (int i = 0; i < numCajas; ++i) {
        c.cajas.push_back(caja(1.0));
    }
    for (int i = 0; i < 200; ++i) {
        c.consultas.push_back(caja(i % 3 == 0 ? 10.0 : 1.0));
    }
    c.consultas.push_back({-10 * campo, -10 * campo, 10 * campo, 10 * campo}); // everything
    c.consultas.push_back({5 * campo, 5 * campo, 6 * campo, 6 * campo});       // far outside
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    IndiceEspacial, IndiceEspacial,
    testing::Values(
        CasoCajas{"Vacio", {}, {{0, 0, 1, 1}}},
        CasoCajas{"UnaCaja", {{0, 0, 1, 1}}, {{0.5, 0.5, 2, 2}, {1, 1, 2, 2}, {-1, -1, 0, 0}}},
        // Touching is not overlapping: the shared edge and corner find nothing.
        CasoCajas{"SoloSeTocan", {{0, 0, 1, 1}, {1, 0, 2, 1}}, {{1, 0, 1, 1}, {2, 1, 3, 2}}},
        // A box of no width overlaps nothing, and a query of no width finds nothing.
        CasoCajas{"SinAnchura", {{0, 0, 0, 5}, {0, 0, 3, 3}}, {{-1, 1, 1, 2}, {1, 1, 1, 2}}},
        CasoCajas{"MismaCajaRepetida", {{0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}}, {{0, 0, 1, 1}}},
        // One huge box over many small ones: cells sized for the average still find it.
        CasoCajas{"UnaEnormeYMuchasPequenas",
                  {{-1e3, -1e3, 1e3, 1e3}, {0, 0, 0.1, 0.1}, {5, 5, 5.1, 5.1}, {9, 9, 9.2, 9.1}},
                  {{4.9, 4.9, 5.05, 5.05}, {2e3, 2e3, 3e3, 3e3}, {-5, -5, 10, 10}}},
        CasoCajas{"Alineadas", {{0, 0, 1, 1}, {0, 2, 1, 3}, {0, 4, 1, 5}}, {{0.5, -1, 0.6, 10}}},
        Aleatorio("AleatorioDenso", 500, 10.0, 2.0, 1),
        Aleatorio("AleatorioDisperso", 300, 1000.0, 5.0, 2),
        Aleatorio("AleatorioGrande", 3000, 100.0, 1.0, 3)),
    [](const auto& info) { return std::string(info.param.nombre); });

// Rebuilding reuses the storage and must forget the old boxes.
TEST(IndiceEspacialReconstruido, OlvidaLasCajasAnteriores) {
    CIndiceEspacial indice;
    indice.Construir({{0, 0, 1, 1}, {2, 2, 3, 3}});
    indice.Construir({{10, 10, 11, 11}});
    EXPECT_EQ(PorIndice(indice, {0, 0, 3, 3}), std::vector<int>{});
    EXPECT_EQ(PorIndice(indice, {10.5, 10.5, 12, 12}), std::vector<int>{0});
}

// Many queries in a row: each box still comes once per query after the marks wrap.
TEST(IndiceEspacialReconstruido, CadaCajaUnaVezPorConsulta) {
    CIndiceEspacial indice;
    indice.Construir({{0, 0, 10, 10}});
    for (int i = 0; i < 1000; ++i) {
        int veces = 0;
        indice.Recorrer({1, 1, 9, 9}, [&](int) { ++veces; });
        ASSERT_EQ(veces, 1) << "consulta " << i;
    }
}

} // namespace
