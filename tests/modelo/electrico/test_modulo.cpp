// A module's datasheet checks, its bypass groups and where its cells lie on a portrait or a
// landscape panel.
#include "modelo/electrico/DisposicionCelulas.h"
#include "modelo/electrico/ModuloFV.h"
#include "tests/comun/AyudasPrueba.h"
#include "tests/modelo/electrico/ModulosPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

namespace {

using namespace modelo;
using prueba::PrintTo;

// Each case turns a good module into a bad one: estropear edits the copy it is handed, and campo
// is the field name the resulting message must carry.
struct CasoModuloMalo {
    // Becomes the test's name suffix, so it must be unique within the suite and hold just letters,
    // digits and underscores.
    const char* nombre;
    std::function<void(ModuloFV&)> estropear;
    const char* campo; // the field the message must name
};

class ModuloMalo : public testing::TestWithParam<CasoModuloMalo> {};

// The module is valid before the edit, so the error seen afterwards can come from nothing but that
// edit.
TEST_P(ModuloMalo, SeRechazaNombrandoElCampo) {
    // Taken by value, so spoiling it leaves the generic module intact for the other tests.
    ModuloFV m = prueba::ModuloGenerico("Genérico 60 células 300 W");
    ASSERT_FALSE(ValidarModulo(m).has_value());
    GetParam().estropear(m);
    const auto error = ValidarModulo(m);
    ASSERT_TRUE(error.has_value());
    // The guillemets are part of the search: looking for «voc» does not match a message that names
    // «coef_voc».
    EXPECT_NE(error->find(std::string("«") + GetParam().campo + "»"), std::string::npos) << *error;
}

// Cases that move vmpp or impp move pmpp along with it, so that the power still agrees with the
// product and the intended field is the one reported: 368 W over 40 V is still 9.2 A.
INSTANTIATE_TEST_SUITE_P(
    ModuloFV, ModuloMalo,
    testing::Values(
        CasoModuloMalo{"nombre_vacio", [](ModuloFV& m) { m.nombre.clear(); }, "nombre"},
        CasoModuloMalo{"nombre_con_punto_y_coma", [](ModuloFV& m) { m.nombre = "a;b"; }, "nombre"},
        CasoModuloMalo{"pmpp_negativa", [](ModuloFV& m) { m.pmpp = -300; }, "pmpp"},
        CasoModuloMalo{"pmpp_no_es_v_por_i", [](ModuloFV& m) { m.pmpp = 330; }, "pmpp"},
        CasoModuloMalo{"voc_nan", [](ModuloFV& m) { m.voc = std::nan(""); }, "voc"},
        CasoModuloMalo{"vmpp_sobre_voc", [](ModuloFV& m) { m.vmpp = 40.0, m.pmpp = 368; }, "vmpp"},
        CasoModuloMalo{"impp_sobre_isc", [](ModuloFV& m) { m.impp = 9.8, m.pmpp = 319.5; }, "impp"},
        CasoModuloMalo{"isc_cero", [](ModuloFV& m) { m.isc = 0; }, "isc"},
        CasoModuloMalo{"coef_voc_positivo", [](ModuloFV& m) { m.coefVoc = 0.3; }, "coef_voc"},
        CasoModuloMalo{"coef_pmpp_enorme", [](ModuloFV& m) { m.coefPmpp = -5; }, "coef_pmpp"},
        CasoModuloMalo{"coef_isc_enorme", [](ModuloFV& m) { m.coefIsc = 2; }, "coef_isc"},
        CasoModuloMalo{"celulas_no_son_columnas_por_filas", [](ModuloFV& m) { m.filas = 12; },
                       "celulas_serie"},
        CasoModuloMalo{"voc_por_celula_imposible",
                       [](ModuloFV& m) {
                           // Rows times columns is kept equal to the series count, 2 × 10 = 20, so
                           // what stands out is Voc: a 60-cell module's voltage spread over 20
                           // cells, three times as much on each.
                           m.celulasSerie = 20, m.filas = 2;
                           m.columnas = 10;
                       },
                       "voc"},
        CasoModuloMalo{"medias_con_filas_impares",
                       [](ModuloFV& m) {
                           m.tipoCelula = TipoCelula::Media;
                           // With six columns, 21 rows make 126 cells, which is not twice 60
                           // either, so the message must name the odd rows even though the cell
                           // count is wrong too.
                           m.filas = 21;
                       },
                       "filas"},
        CasoModuloMalo{"medias_sin_el_doble", [](ModuloFV& m) { m.tipoCelula = TipoCelula::Media; },
                       "celulas_serie"},
        CasoModuloMalo{"diodos_que_no_dividen", [](ModuloFV& m) { m.diodos = 4; }, "diodos"},
        CasoModuloMalo{"sin_diodos", [](ModuloFV& m) { m.diodos = 0; }, "diodos"},
        CasoModuloMalo{"largo_menor_que_ancho", [](ModuloFV& m) { m.largo = 0.9; }, "largo"},
        CasoModuloMalo{"ancho_cero", [](ModuloFV& m) { m.ancho = 0; }, "ancho"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(ModuloFV, LosGenericosSonValidos) {
    // Without the count an empty list would pass the loop below; the single-diode suite also
    // indexes this list from 0 to 3.
    ASSERT_EQ(prueba::ModulosGenericos().size(), 4u);
    for (const ModuloFV& m : prueba::ModulosGenericos()) {
        EXPECT_FALSE(ValidarModulo(m).has_value()) << m.nombre;
    }
}

// Every cell in exactly one branch of one group; three diodes over two columns each; the halves
// of a half-cell module in parallel, one in each half.
TEST(DisposicionCelulas, CadaCelulaEnUnaRamaDeUnGrupo) {
    for (const ModuloFV& m : prueba::ModulosGenericos()) {
        SCOPED_TRACE(m.nombre);
        const auto grupos = GruposBypass(m);
        ASSERT_EQ(grupos.size(), 3u);
        // A multiset keeps repeats, so a cell placed in two branches shows up in the size and in
        // its count.
        std::multiset<int> todas;
        for (std::size_t g = 0; g < grupos.size(); ++g) {
            const auto ramas = grupos[g].ramas;
            ASSERT_EQ(ramas.size(), m.tipoCelula == TipoCelula::Media ? 2u : 1u);
            for (std::size_t r = 0; r < ramas.size(); ++r) {
                // For 72 cells in series each branch holds 24; two branches in each of three
                // groups make the 144 half cells.
                EXPECT_EQ(static_cast<int>(ramas[r].size()), m.celulasSerie / 3);
                for (const int c : ramas[r]) {
                    todas.insert(c);
                    // Cells are numbered row by row, so the remainder is the column and each pair
                    // of columns is a group: with six columns, cell 33 is in column 3, group 1.
                    EXPECT_EQ(c % m.columnas / 2, static_cast<int>(g)) << c;
                    if (ramas.size() == 2) {
                        // The row divided by half the rows tells the half: with 6 columns and 24
                        // rows, cell 80 is in row 13, and 13 / 12 gives branch 1.
                        EXPECT_EQ(c / m.columnas / (m.filas / 2), static_cast<int>(r)) << c;
                    }
                }
            }
        }
        ASSERT_EQ(static_cast<int>(todas.size()), m.NumeroCelulas());
        for (int c = 0; c < m.NumeroCelulas(); ++c) {
            EXPECT_EQ(todas.count(c), 1u) << c;
        }
    }
}

// Along the lower edge a portrait panel has a row of cells, one in each group; a landscape one a
// column of cells, all in one group.
TEST(DisposicionCelulas, BordeInferiorVerticalYApaisado) {
    const ModuloFV& m = prueba::ModuloGenerico("Genérico 60 células 300 W");
    std::set<int> vertical, apaisado;
    for (int k = 0; k < 100; ++k) {
        // Points are fractions of the panel's width and height. The half step keeps samples off
        // the borders between cells, whether six or ten lie along the edge, and 0.01 stays inside
        // the lowest row of either.
        const PuntoPanel p{(k + 0.5) / 100.0, 0.01};
        vertical.insert(CelulaEnPanel(m, true, p));
        apaisado.insert(CelulaEnPanel(m, false, p));
    }
    EXPECT_EQ(vertical, (std::set<int>{0, 1, 2, 3, 4, 5}));
    // Steps of six, the column count, walk up the module's column 0, which belongs to group 0.
    EXPECT_EQ(apaisado, (std::set<int>{0, 6, 12, 18, 24, 30, 36, 42, 48, 54}));
    for (const bool v : {true, false}) {
        for (int c = 0; c < m.NumeroCelulas(); ++c) {
            // Centre and lookup must be inverses of each other in both orientations.
            EXPECT_EQ(CelulaEnPanel(m, v, CentroCelula(m, v, c)), c);
        }
        // The far corner belongs to the last cell, 59 here; scaling 1.0 by the cell count without
        // a clamp would index one past the end.
        EXPECT_EQ(CelulaEnPanel(m, v, {1.0, 1.0}), m.NumeroCelulas() - 1);
    }
    EXPECT_TRUE(EsVertical(1.0, 1.65));
    EXPECT_FALSE(EsVertical(1.65, 1.0));
}

} // namespace
