// The row-sharing engine against the panel-by-panel one over a wider random search of halls
// (butterfly roofs too, where the layout accepts them) and slopes than the quick seeds cover,
// and over line tables built by hand: honest ones must give the reference's shading, and ones
// that do not describe the panels must not be trusted.
#include "modelo/escenario/Escenario.h"
#include "modelo/escenario/ValidacionEscenario.h"
#include "modelo/sombreado/FilasPaneles.h"
#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/Sombreado.h"
#include "modelo/sombreado/SombreadoGeneral.h"
#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace modelo;

constexpr double kTolerancia = 1e-7;

// The same on every machine: a 64-bit LCG, not the library's distributions.
class Aleatorio {
public:
    explicit Aleatorio(std::uint64_t semilla) : estado_(semilla * 0x9E3779B97F4A7C15ull + 1) {}
    double Entre(double a, double b) {
        estado_ = estado_ * 6364136223846793005ull + 1442695040888963407ull;
        return a + (b - a) * static_cast<double>(estado_ >> 11) * 0x1.0p-53;
    }

private:
    std::uint64_t estado_;
};

// Both engines for each sun; the number of panels partly shaded, to show a case tests
// something. Stops at the first difference, with the case named.
int Comparar(const CGeometriaSombreado& g, const std::vector<Vector3>& soles,
             const std::string& caso) {
    CSombreado rapido;
    CSombreadoGeneral general;
    std::vector<SombraPanel> a, b;
    int parciales = 0;
    for (const Vector3& s : soles) {
        rapido.Calcular(g, s, a);
        general.Calcular(g, s, b);
        EXPECT_EQ(a.size(), b.size()) << caso;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            if (a[i].estado != b[i].estado ||
                !(std::abs(a[i].fraccion - b[i].fraccion) <= kTolerancia)) {
                ADD_FAILURE() << caso << ": panel " << i << " sun " << s[0] << ", " << s[1] << ", "
                              << s[2] << ": " << a[i].fraccion << " against " << b[i].fraccion;
                return parciales;
            }
            parciales += b[i].fraccion > 0.0 && b[i].fraccion < 1.0 ? 1 : 0;
        }
    }
    return parciales;
}

// A random hall and slopes as the dialogs could give them: nothing the validation or the
// layout refuses (such a draw is none).
std::optional<CEscenario> EscenarioAleatorio(Aleatorio& az) {
    CNave nave;
    nave.largo = az.Entre(4.0, 36.0);
    nave.ancho = az.Entre(4.0, 20.0);
    nave.alto = az.Entre(3.0, 10.0);
    // Butterfly roofs, flat ones and steep ones.
    nave.inclinacionTejado = az.Entre(0.0, 1.0) < 0.15 ? 0.0 : az.Entre(-30.0, 40.0);
    nave.orientacion = az.Entre(-180.0, 180.0);
    std::array<CVertiente, 2> v;
    for (CVertiente& x : v) {
        x.orientacion = az.Entre(0.0, 1.0) < 0.3 ? 90.0 * static_cast<int>(az.Entre(0.0, 4.0))
                                                 : az.Entre(-180.0, 180.0);
        x.inclinacion = az.Entre(0.0, 1.0) < 0.15 ? 0.0 : az.Entre(0.0, 80.0);
        x.anchoPanel = az.Entre(0.4, 2.2);
        x.altoPanel = az.Entre(0.3, 1.4);
        x.separacionPaneles = az.Entre(0.0, 1.0) < 0.3 ? 0.0 : az.Entre(0.0, 0.5);
        // Rows from overlapping their neighbours' shadows to standing well clear of them.
        x.separacionFilas = x.altoPanel * az.Entre(0.6, 3.5);
        x.inicio = az.Entre(0.0, 1.0);
    }
    if (ValidarNave(nave) || ValidarVertientes(v)) {
        return std::nullopt;
    }
    CEscenario e(FechaHora{2009, 6, 21, 0, 0, 0}, FechaHora{2009, 6, 21, 12, 0, 0});
    if (e.AplicarNave(nave) != ResultadoDistribucion::Correcta ||
        e.AplicarPaneles(prueba::Definicion(v[0], v[1])) != ResultadoDistribucion::Correcta ||
        ValidarPanelesSobreElSuelo(e.nave, e.vertientes)) {
        return std::nullopt;
    }
    return e;
}

std::vector<Vector3> SolesAleatorios(Aleatorio& az) {
    std::vector<Vector3> soles;
    for (int k = 0; k < 8; ++k) {
        const double elevacion = k < 3 ? az.Entre(0.3, 6.0) : az.Entre(6.0, 89.5);
        soles.push_back(DireccionHaciaSol(az.Entre(-180.0, 180.0), elevacion));
    }
    return soles;
}

struct Tanda {
    const char* nombre;
    std::uint64_t desde;
    std::uint64_t hasta;
};

using prueba::PrintTo;

class BusquedaAmplia : public testing::TestWithParam<Tanda> {};

TEST_P(BusquedaAmplia, ElMotorPorFilasDaLoMismoQueElGeneral) {
    int comparados = 0, mariposas = 0, parciales = 0;
    for (std::uint64_t semilla = GetParam().desde; semilla < GetParam().hasta; ++semilla) {
        Aleatorio az(semilla);
        const std::optional<CEscenario> e = EscenarioAleatorio(az);
        if (!e) {
            continue;
        }
        const CGeometriaSombreado g = e->GeometriaSombreado();
        if (g.NumPaneles() == 0) {
            continue;
        }
        ++comparados;
        mariposas += e->nave.inclinacionTejado < 0.0 ? 1 : 0;
        const int antes = testing::Test::HasFailure() ? 1 : 0;
        parciales += Comparar(g, SolesAleatorios(az), "seed " + std::to_string(semilla));
        if (!antes && testing::Test::HasFailure()) {
            return; // one case named is enough to look into
        }
    }
    // Most draws make a scenario, and some partial shade is found.
    EXPECT_GT(comparados, static_cast<int>(GetParam().hasta - GetParam().desde) / 3);
    EXPECT_GT(parciales, 0);
    RecordProperty("comparados", comparados);
    RecordProperty("mariposas", mariposas);
}

INSTANTIATE_TEST_SUITE_P(SombreadoFilas, BusquedaAmplia,
                         testing::Values(Tanda{"Semillas0a99", 0, 100},
                                         Tanda{"Semillas100a199", 100, 200},
                                         Tanda{"Semillas200a299", 200, 300},
                                         Tanda{"Semillas300a399", 300, 400}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// --- Line tables built by hand ------------------------------------------------------------

// A roof with rows that shade one another, and suns that make them do so.
CEscenario TejadoConFilas() {
    CNave nave;
    nave.largo = 14.0;
    std::array<CVertiente, 2> v;
    for (CVertiente& x : v) {
        x.inclinacion = 30.0;
        x.separacionFilas = 1.3;
    }
    v[1].orientacion = 90.0;
    CEscenario e(FechaHora{2009, 6, 21, 0, 0, 0}, FechaHora{2009, 6, 21, 12, 0, 0});
    EXPECT_EQ(e.AplicarNave(nave), ResultadoDistribucion::Correcta);
    EXPECT_EQ(e.AplicarPaneles(prueba::Definicion(v[0], v[1])), ResultadoDistribucion::Correcta);
    return e;
}

std::vector<Vector3> SolesBajos() {
    std::vector<Vector3> soles;
    for (double azimut = -170.0; azimut < 180.0; azimut += 40.0) {
        for (const double elevacion : {3.0, 12.0, 35.0}) {
            soles.push_back(DireccionHaciaSol(azimut, elevacion));
        }
    }
    return soles;
}

struct CasoTabla {
    const char* nombre;
    // Turns the lines found for the geometry into the table the case hands the engine.
    void (*cambiar)(CGeometriaSombreado& g);
};

class TablaAMano : public testing::TestWithParam<CasoTabla> {};

TEST_P(TablaAMano, SombreaComoElMotorGeneral) {
    CGeometriaSombreado g = TejadoConFilas().GeometriaSombreado();
    ASSERT_GT(g.filas.size(), 2u);
    GetParam().cambiar(g);
    EXPECT_GT(Comparar(g, SolesBajos(), GetParam().nombre), 0);
}

INSTANTIATE_TEST_SUITE_P(
    SombreadoFilas, TablaAMano,
    testing::Values(
        // Honest tables that say less than the ones found.
        CasoTabla{"CadaPanelSolo",
                  [](CGeometriaSombreado& g) {
                      g.filas.clear();
                      for (int i = 0; i < g.NumPaneles(); ++i) {
                          FilaPaneles f;
                          f.primero = i;
                          f.numero = 1;
                          g.filas.push_back(f);
                      }
                  }},
        CasoTabla{"SinCarasNiRepeticiones",
                  [](CGeometriaSombreado& g) {
                      for (FilaPaneles& f : g.filas) {
                          f.carasDelante.clear();
                          f.repite = {};
                      }
                  }},
        CasoTabla{"EnOrdenInverso",
                  [](CGeometriaSombreado& g) {
                      std::reverse(g.filas.begin(), g.filas.end());
                      for (FilaPaneles& f : g.filas) {
                          f.repite = {};
                      }
                  }},
        CasoTabla{"LineasPartidasEnDos",
                  [](CGeometriaSombreado& g) {
                      std::vector<FilaPaneles> partidas;
                      for (const FilaPaneles& f : g.filas) {
                          FilaPaneles a = f, b = f;
                          a.repite = b.repite = {};
                          a.numero = f.numero / 2;
                          b.numero = f.numero - a.numero;
                          b.primero = f.primero + a.numero * f.salto;
                          for (FilaPaneles* x : {&a, &b}) {
                              if (x->numero > 0) {
                                  partidas.push_back(*x);
                              }
                          }
                      }
                      g.filas = partidas;
                  }},
        // Tables with as many panels as the geometry that do not describe it: a panel twice and
        // another never, and lines kept after a panel was moved.
        CasoTabla{"UnPanelDosVecesYOtroNinguna",
                  [](CGeometriaSombreado& g) {
                      FilaPaneles& ultima = g.filas.back();
                      for (FilaPaneles& f : g.filas) {
                          f.repite = {};
                      }
                      if (ultima.numero > 1) {
                          --ultima.numero;
                      } else {
                          g.filas.pop_back();
                      }
                      FilaPaneles repetida;
                      repetida.primero = g.filas.front().primero;
                      repetida.numero = 1;
                      g.filas.push_back(repetida);
                  }},
        CasoTabla{"UnPanelMovidoDespues",
                  [](CGeometriaSombreado& g) {
                      PanelSombreado& p = g.paneles[static_cast<std::size_t>(g.NumPaneles() / 3)];
                      for (Vector3& c : p.esquinas) {
                          c = Suma(c, Escalar(p.normal, 0.4));
                      }
                  }},
        CasoTabla{"LineasDeDosVertientes",
                  [](CGeometriaSombreado& g) {
                      // Every panel a line of one, but the last of the right slope and the first
                      // of the left one joined as if they were one line.
                      const int d = g.numPanelesDerecha;
                      g.filas.clear();
                      for (int i = 0; i < g.NumPaneles(); ++i) {
                          if (i == d) {
                              continue;
                          }
                          FilaPaneles f;
                          f.primero = i;
                          f.numero = i == d - 1 ? 2 : 1;
                          if (f.numero == 2) {
                              f.paso =
                                  Resta(g.paneles[d].esquinas[0], g.paneles[d - 1].esquinas[0]);
                          }
                          g.filas.push_back(f);
                      }
                  }}),
    [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
