// Module and string curves under shade, against what a planner knows: no shade sums the modules,
// uniform shade scales them, one shaded cell takes its group, a row shadow on portrait and on
// landscape modules, the global maximum among several, an independent point of the curve, the
// "por cadenas" bound and the cache.
#include "modelo/electrico/CacheCurvas.h"
#include "modelo/electrico/InstanteElectrico.h"
#include "tests/comun/AyudasPrueba.h"
#include "tests/modelo/electrico/ModulosPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace modelo;
using prueba::PrintTo;

using Curvas = std::vector<std::shared_ptr<const CurvaModulo>>;

CacheCurvas NuevaCache(const ModuloFV& m, ConfiguracionCurvas config = {}) {
    const auto r = AjustarDeSoto(m);
    EXPECT_TRUE(r.Correcto()) << r.Mensaje();
    return CacheCurvas(m, r.Valor(), config);
}

// The string's maximum by a dense scan of its summed voltage, no search of the model's.
double MaximoPorBarrido(const Curvas& curvas) {
    double maxima = 0.0;
    for (const auto& c : curvas) {
        maxima = std::max(maxima, c->CorrienteMaxima());
    }
    double mejor = 0.0;
    for (int k = 0; k <= 20000; ++k) {
        const double i = maxima * k / 20000.0;
        mejor = std::max(mejor, i * TensionEnSerie(Punteros(curvas), i));
    }
    return mejor;
}

class PorModulo : public testing::TestWithParam<int> {
protected:
    const ModuloFV& M() const { return prueba::ModulosGenericos().at(GetParam()); }
};

// No shade: the string's power is the sum of its modules' own maxima, and a module's own maximum
// is its scanned one.
TEST_P(PorModulo, SinSombraLaCadenaSumaSusModulos) {
    CacheCurvas cache = NuevaCache(M());
    const auto curva = cache.CurvaUniforme(800.0, 40.0);
    EXPECT_NEAR(curva->Mpp().potencia, MaximoPorBarrido({curva}), 1e-5 * curva->Mpp().potencia);
    const Curvas cadena(20, curva);
    EXPECT_NEAR(cache.MppCadena(Punteros(cadena)).potencia, 20.0 * curva->Mpp().potencia, 1e-9);
    // Modules of slightly different heat in one string still sum within a hair.
    Curvas mezcla;
    double suma = 0.0;
    for (int k = 0; k < 20; ++k) {
        mezcla.push_back(cache.CurvaUniforme(800.0, 38.0 + 0.2 * k));
        suma += mezcla.back()->Mpp().potencia;
    }
    const double p = MppEnSerie(Punteros(mezcla)).potencia;
    EXPECT_LE(p, suma + 1e-6);
    EXPECT_GT(p, 0.9995 * suma);
}

// Uniform shade: power nearly proportional to the light, the model's low-light efficiency aside
// (a few percent at 200 W/m², falling with the light).
TEST_P(PorModulo, SombraUniformeProporcional) {
    CacheCurvas cache = NuevaCache(M());
    const double stc = cache.CurvaUniforme(1000.0, 25.0)->Mpp().potencia;
    EXPECT_NEAR(stc, M().pmpp, 1e-3 * M().pmpp);
    // Less current loses less in the series resistance: a little above 1 in between.
    const auto relativa = [&](double s) {
        return cache.CurvaUniforme(s, 25.0)->Mpp().potencia / (stc * s / 1000.0);
    };
    for (const double s : {800.0, 600.0, 400.0, 200.0, 100.0}) {
        EXPECT_GT(relativa(s), 0.92) << s;
        EXPECT_LT(relativa(s), 1.02) << s;
    }
    EXPECT_LT(relativa(100.0), relativa(200.0));
    EXPECT_LT(relativa(200.0), relativa(600.0));
}

// One fully shaded cell: its bypass group out, about a third of the module lost, whether the
// cell is dark or has diffuse light; the half-cell module too (its twin branch cannot carry the
// group's current alone).
TEST_P(PorModulo, UnaCelulaTapadaQuitaSuGrupo) {
    CacheCurvas cache = NuevaCache(M());
    const double sin = cache.CurvaUniforme(1000.0, 25.0)->Mpp().potencia;
    for (const double tapada : {0.0, 100.0}) {
        std::vector<double> celulas(M().NumeroCelulas(), 1000.0);
        celulas[M().columnas * 3 + 2] = tapada;
        const auto curva = cache.Curva(celulas, 25.0);
        const double perdida = 1.0 - curva->Mpp().potencia / sin;
        EXPECT_GT(perdida, 0.30) << tapada;
        EXPECT_LT(perdida, 0.38) << tapada;
        EXPECT_NEAR(curva->Mpp().potencia, MaximoPorBarrido({curva}), 1e-4 * curva->Mpp().potencia);
    }
}

// One shaded cell in a string of 20 three-diode modules costs a third of one module, about
// 1.7 % of the string; the group's mean light would say a tenth of that.
TEST_P(PorModulo, UnaCelulaEnCadenaDeVeinte) {
    CacheCurvas cache = NuevaCache(M());
    const auto lleno = cache.CurvaUniforme(1000.0, 25.0);
    std::vector<double> celulas(M().NumeroCelulas(), 1000.0);
    celulas[0] = 0.0;
    Curvas cadena(20, lleno);
    cadena[7] = cache.Curva(celulas, 25.0);
    const double sin = 20.0 * lleno->Mpp().potencia;
    const double perdida = 1.0 - cache.MppCadena(Punteros(cadena)).potencia / sin;
    EXPECT_GT(perdida, 0.015);
    EXPECT_LT(perdida, 0.019);
    const double media = 1000.0 * (1.0 - 3.0 / M().NumeroCelulas());
    std::vector<double> grupoMedio(M().NumeroCelulas(), 1000.0);
    const auto grupos = GruposBypass(M());
    for (const int c : grupos[0].ramas[0]) {
        grupoMedio[c] = media;
    }
    cadena[7] = cache.Curva(grupoMedio, 25.0);
    EXPECT_LT(1.0 - cache.MppCadena(Punteros(cadena)).potencia / sin, 0.3 * perdida);
}

INSTANTIATE_TEST_SUITE_P(Curvas, PorModulo, testing::Range(0, 4));

struct CasoFilaSombra {
    const char* nombre;
    const char* modulo;
    bool vertical;
    double perdidaMinima, perdidaMaxima;
};

class SombraDeFila : public testing::TestWithParam<CasoFilaSombra> {};

// The next row's shadow along the lower edge, a strip of 12 % of the panel's height at diffuse
// light (100 W/m² of 1000). A portrait full-cell module has its lower row of cells there, one in
// every group: all three are held to the shaded cells' current. A landscape one has one column
// there, of one group: it loses that group. A portrait half-cell module loses only its lower
// half, the upper half carrying on in parallel.
TEST_P(SombraDeFila, VerticalContraApaisado) {
    const auto& c = GetParam();
    const ModuloFV& m = prueba::ModuloGenerico(c.modulo);
    CacheCurvas cache = NuevaCache(m);
    const double sin = cache.CurvaUniforme(1000.0, 25.0)->Mpp().potencia;
    const auto celulas = prueba::LuzPorCelula(
        m, c.vertical, [](PuntoPanel p) { return p.v < 0.12 ? 100.0 : 1000.0; });
    const double perdida = 1.0 - cache.Curva(celulas, 25.0)->Mpp().potencia / sin;
    EXPECT_GT(perdida, c.perdidaMinima);
    EXPECT_LT(perdida, c.perdidaMaxima);
}

INSTANTIATE_TEST_SUITE_P(
    Curvas, SombraDeFila,
    testing::Values(
        CasoFilaSombra{"enteras_vertical", "Genérico 60 células 300 W", true, 0.85, 0.95},
        CasoFilaSombra{"enteras_apaisado", "Genérico 60 células 300 W", false, 0.30, 0.38},
        CasoFilaSombra{"enteras72_vertical", "Genérico 72 células 400 W", true, 0.85, 0.95},
        CasoFilaSombra{"enteras72_apaisado", "Genérico 72 células 400 W", false, 0.30, 0.38},
        CasoFilaSombra{"medias_vertical", "Genérico 120 medias células 370 W", true, 0.40, 0.55},
        CasoFilaSombra{"medias_apaisado", "Genérico 120 medias células 370 W", false, 0.30, 0.38}),
    [](const auto& info) { return std::string(info.param.nombre); });

struct CasoVariosMaximos {
    const char* nombre;
    const char* modulo;
    std::vector<double> tapadas; // per module: the light on one cell of its first group, or −1
};

class VariosMaximos : public testing::TestWithParam<CasoVariosMaximos> {};

// Several local maxima: the search finds the highest, as a dense scan does.
TEST_P(VariosMaximos, ElGlobalComoUnBarridoDenso) {
    const auto& c = GetParam();
    const ModuloFV& m = prueba::ModuloGenerico(c.modulo);
    CacheCurvas cache = NuevaCache(m);
    Curvas cadena;
    for (const double s : c.tapadas) {
        std::vector<double> celulas(m.NumeroCelulas(), 900.0);
        if (s >= 0.0) {
            celulas[m.columnas + 1] = s;
        }
        cadena.push_back(cache.Curva(celulas, 45.0));
    }
    const double barrido = MaximoPorBarrido(cadena);
    const PuntoPotencia p = MppEnSerie(Punteros(cadena));
    EXPECT_GE(p.potencia, barrido - 1e-6);
    EXPECT_LT(p.potencia, barrido * (1.0 + 2e-4));
    EXPECT_NEAR(p.potencia, p.corriente * TensionEnSerie(Punteros(cadena), p.corriente), 1e-9);
}

std::vector<double> Repetir(std::vector<double> v, int veces) {
    std::vector<double> r;
    for (int k = 0; k < veces; ++k) {
        r.insert(r.end(), v.begin(), v.end());
    }
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Curvas, VariosMaximos,
    testing::Values(
        // Few weak groups: best to bypass them at full current.
        CasoVariosMaximos{"cinco_de_veinte_al_30", "Genérico 60 células 300 W",
                          Repetir({300, -1, -1, -1}, 5)},
        // Every module weak by a little: best to run them all at the weak current.
        CasoVariosMaximos{"todos_al_80", "Genérico 60 células 300 W", Repetir({720}, 20)},
        // A staircase of shade: four humps.
        CasoVariosMaximos{"escalera", "Genérico 72 células 400 W",
                          Repetir({180, 360, 540, 720, -1}, 4)},
        CasoVariosMaximos{"medias_escalera", "Genérico 144 medias células 540 W",
                          Repetir({0, 300, 600, -1}, 5)}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Random shade on strings of 12, of full and of half cells (a fixed seed, the engine's raw numbers
// alone, so that every platform draws the same): a few cells of a few modules, each at its own
// light, and the search's maximum never below a scan of 6000 currents, nor above it by more than
// the scan's step can hide.
TEST(Curvas, SombraAlAzarContraBarrido) {
    for (const char* nombre : {"Genérico 60 células 300 W", "Genérico 144 medias células 540 W"}) {
        const ModuloFV& m = prueba::ModuloGenerico(nombre);
        CacheCurvas cache = NuevaCache(m);
        std::mt19937 azar(20240621);
        const auto uniforme = [&](double a, double b) {
            return a + (b - a) * static_cast<double>(azar()) / 4294967296.0;
        };
        for (int cadena = 0; cadena < 16; ++cadena) {
            Curvas curvas;
            for (int k = 0; k < 12; ++k) {
                std::vector<double> celulas(m.NumeroCelulas(), 950.0);
                if (azar() % 3 == 0) {
                    for (unsigned n = azar() % 8; n > 0; --n) {
                        celulas[azar() % m.NumeroCelulas()] = std::round(uniforme(0.0, 900.0));
                    }
                }
                curvas.push_back(cache.Curva(celulas, 50.0));
            }
            const auto p = Punteros(curvas);
            double maxima = 0.0;
            for (const auto* c : p) {
                maxima = std::max(maxima, c->CorrienteMaxima());
            }
            double barrido = 0.0;
            for (int k = 0; k <= 6000; ++k) {
                const double i = maxima * k / 6000.0;
                barrido = std::max(barrido, i * TensionEnSerie(p, i));
            }
            const double hallada = MppEnSerie(p).potencia;
            EXPECT_GE(hallada, barrido - 1e-6) << nombre << " " << cadena;
            EXPECT_LT(hallada, barrido * 1.002) << nombre << " " << cadena;
        }
    }
}

// One point of a shaded string solved apart: every cell's voltage by bisection on its own
// single-diode equation, each group clamped at −0.5 V by its diode, all summed.
TEST(Curvas, PuntoIndependienteDeUnaCadena) {
    const ModuloFV& m = prueba::ModuloGenerico("Genérico 60 células 300 W");
    const auto ajuste = AjustarDeSoto(m);
    ASSERT_TRUE(ajuste.Correcto());
    CacheCurvas cache(m, *ajuste);
    std::vector<std::vector<double>> luz;
    Curvas cadena;
    for (int k = 0; k < 6; ++k) {
        std::vector<double> celulas(m.NumeroCelulas(), 850.0);
        for (int c = 0; c < k * 3; ++c) {
            celulas[(c * 7) % m.NumeroCelulas()] = 120.0 + 40.0 * c;
        }
        cadena.push_back(cache.Curva(celulas, 41.0));
        luz.push_back(celulas);
    }
    const auto tension = [](const ParametrosDiodo& p, double i) {
        double lo = -1e7, hi = 10.0;
        for (int k = 0; k < 300; ++k) {
            const double v = 0.5 * (lo + hi);
            const double vd = v + i * p.rs;
            (p.il - p.i0 * std::expm1(vd / p.a) - vd / p.rsh - i > 0.0 ? lo : hi) = v;
        }
        return 0.5 * (lo + hi);
    };
    // 41 °C is a bin centre and the lights are whole watts: the cache rounds nothing here.
    for (const double i : {0.5, 2.0, 4.0, 5.5, 7.0, 7.7}) {
        double v = 0.0;
        for (const auto& celulas : luz) {
            for (const GrupoBypass& g : GruposBypass(m)) {
                double vg = 0.0;
                for (const int c : g.ramas[0]) {
                    vg +=
                        tension(ParametrosCelula(*ajuste, Trasladar(*ajuste, celulas[c], 41.0)), i);
                }
                v += std::max(vg, -0.5);
            }
        }
        EXPECT_NEAR(TensionEnSerie(Punteros(cadena), i), v, 1e-6 * (1.0 + std::abs(v))) << i;
    }
}

// Two unequal halves of a half-cell group share the current so that both show one voltage.
TEST(Curvas, MediasCelulasRepartenLaCorriente) {
    const ModuloFV& m = prueba::ModuloGenerico("Genérico 120 medias células 370 W");
    CacheCurvas cache = NuevaCache(m);
    std::vector<double> celulas(m.NumeroCelulas(), 1000.0);
    celulas[0] = 200.0; // lower half, first group
    const auto curva = cache.Curva(celulas, 25.0);
    const auto lleno = cache.CurvaUniforme(1000.0, 25.0);
    const auto& p = cache.Modelo();
    const ParametrosDiodo mitadLlena = ParametrosCelula(p, Trasladar(p, 1000.0, 25.0));
    const ParametrosDiodo mitadTapada = ParametrosCelula(p, Trasladar(p, 200.0, 25.0));
    const int n = m.celulasSerie / 3;
    // Up to the light current of the upper half and the shaded lower one together; past it the
    // diode takes the rest.
    for (const double i : {2.0, 4.0, 5.5, 6.4}) {
        // The first group's voltage: the whole module's less the two unshaded groups'.
        const double vGrupo = curva->Tension(i) - 2.0 / 3.0 * lleno->Tension(i);
        ASSERT_GT(vGrupo, -kTensionBypass) << i;
        // Its upper branch at that voltage and its lower one must carry i between them.
        const auto corriente = [&](const std::vector<std::pair<ParametrosDiodo, int>>& rama) {
            double lo = -50.0, hi = 50.0;
            for (int k = 0; k < 200; ++k) {
                const double c = 0.5 * (lo + hi);
                double v = 0.0;
                for (const auto& [q, cuantas] : rama) {
                    v += cuantas * TensionDiodo(q, c).v;
                }
                (v > vGrupo ? lo : hi) = c;
            }
            return 0.5 * (lo + hi);
        };
        const double arriba = corriente({{mitadLlena, n}});
        const double abajo = corriente({{mitadLlena, n - 1}, {mitadTapada, 1}});
        EXPECT_NEAR(arriba + abajo, i, 1e-6) << i;
        EXPECT_GT(arriba, abajo) << i;
    }
}

// The sky view takes diffuse light from every panel alike: no cell loses beam light, so no string
// is touched and the bound is what the curves give; a cell under the beam's shade touches it.
TEST(Curvas, LaVistaDelCieloNoTocaLaCadena) {
    const ModuloFV& m = prueba::ModuloGenerico("Genérico 60 células 300 W");
    CacheCurvas cache = NuevaCache(m);
    // 900 W/m² under the open sky; 880 with the diffuse the sky view leaves.
    const std::vector<double> vista(static_cast<std::size_t>(m.NumeroCelulas()), 880.0);
    std::vector<double> sombra = vista;
    sombra[0] = 100.0;
    ReparticionCadenas rep;
    rep.cadenas.push_back({0, {0, 1, 2, 3}});
    rep.modulosPorVertiente = {4};
    EntradaModulo soloVista{vista, 900.0, 100.0, 45.0, 880.0};
    const auto libre = ResolverInstante(cache, rep, std::vector<EntradaModulo>(4, soloVista));
    EXPECT_FALSE(libre.cadenas[0].tocada);
    EXPECT_EQ(libre.cadenas[0].porCadenas, libre.cadenas[0].conSombra.potencia);
    std::vector<EntradaModulo> conSombra(4, soloVista);
    conSombra[2].celulas = sombra;
    const auto tocada = ResolverInstante(cache, rep, conSombra);
    EXPECT_TRUE(tocada.cadenas[0].tocada);
    EXPECT_LT(tocada.cadenas[0].porCadenas, tocada.cadenas[0].conSombra.potencia);
}

struct CasoEscena {
    const char* nombre;
    // Per module of a string of 10, the light on every cell from its centre (portrait).
    std::function<double(int modulo, PuntoPanel p)> luz;
};

class EscenaPorCadenas : public testing::TestWithParam<CasoEscena> {};

// The bound: a string touched by shade at diffuse light alone (100 W/m²) loses at least what
// its curves lose; the loss splits exactly into light and mismatch, neither negative.
TEST_P(EscenaPorCadenas, CotaPorCadenasYReparto) {
    const ModuloFV& m = prueba::ModuloGenerico("Genérico 60 células 300 W");
    CacheCurvas cache = NuevaCache(m);
    std::vector<std::vector<double>> celulas;
    for (int k = 0; k < 10; ++k) {
        celulas.push_back(
            prueba::LuzPorCelula(m, true, [&](PuntoPanel p) { return GetParam().luz(k, p); }));
    }
    std::vector<EntradaModulo> entrada;
    for (const auto& c : celulas) {
        entrada.push_back({c, 900.0, 100.0, 45.0});
    }
    ReparticionCadenas rep;
    rep.cadenas.push_back({0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}});
    rep.modulosPorVertiente = {10};
    const auto r = ResolverInstante(cache, rep, entrada);
    ASSERT_EQ(r.cadenas.size(), 1u);
    const ResultadoCadena& c = r.cadenas[0];
    EXPECT_TRUE(c.tocada);
    EXPECT_GE(c.PerdidaPorCadenas(), c.PerdidaTotal() - 1e-9);
    EXPECT_GE(c.PerdidaIrradiancia(), -1e-9);
    EXPECT_GE(c.PerdidaElectrica(), -1e-6);
    EXPECT_NEAR(c.PerdidaIrradiancia() + c.PerdidaElectrica(), c.PerdidaTotal(), 1e-9);
    double enCadena = 0.0;
    for (const auto& mod : r.modulos) {
        enCadena += mod.enCadena;
    }
    EXPECT_NEAR(enCadena, c.conSombra.potencia, 1e-6 * c.sinSombra);
}

INSTANTIATE_TEST_SUITE_P(
    Curvas, EscenaPorCadenas,
    testing::Values(
        CasoEscena{
            "una_celula",
            [](int k, PuntoPanel p) { return k == 3 && p.u < 0.17 && p.v < 0.1 ? 100.0 : 900.0; }},
        CasoEscena{"borde_inferior_de_todos",
                   [](int, PuntoPanel p) { return p.v < 0.08 ? 100.0 : 900.0; }},
        CasoEscena{"diagonal",
                   [](int k, PuntoPanel p) { return p.u + p.v < 0.1 * k ? 100.0 : 900.0; }},
        CasoEscena{"penumbra",
                   [](int k, PuntoPanel p) { return p.v < 0.3 ? 100.0 + 80.0 * k : 900.0; }},
        CasoEscena{"mitad_de_la_cadena", [](int k, PuntoPanel) { return k < 5 ? 100.0 : 900.0; }}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Values no sensor gives: darkness for a light that is not a number or is negative, 25 °C for a
// temperature that is not one, and the cells' range for the rest.
TEST(Curvas, ValoresImposiblesNoRompenNada) {
    const ModuloFV& m = prueba::ModuloGenerico("Genérico 60 células 300 W");
    CacheCurvas cache = NuevaCache(m);
    std::vector<double> celulas(m.NumeroCelulas(), 800.0);
    celulas[3] = std::nan("");
    celulas[4] = -50.0;
    celulas[5] = std::numeric_limits<double>::infinity();
    std::vector<double> oscuras(m.NumeroCelulas(), 800.0);
    oscuras[3] = oscuras[4] = oscuras[5] = 0.0;
    EXPECT_EQ(cache.Curva(celulas, 30.0), cache.Curva(oscuras, 30.0));
    EXPECT_EQ(cache.CurvaUniforme(800.0, std::nan("")), cache.CurvaUniforme(800.0, 25.0));
    EXPECT_EQ(cache.CurvaUniforme(800.0, 1e300), cache.CurvaUniforme(800.0, 150.0));
    EXPECT_GT(cache.CurvaUniforme(800.0, -1e300)->Mpp().potencia, 0.0);
    EXPECT_EQ(cache.CurvaUniforme(1e300, 25.0), cache.CurvaUniforme(100'000.0, 25.0));
}

// The same pattern and temperature bin is never solved twice; with the cache off every request
// is solved, to the same powers.
TEST(Curvas, CacheNoResuelveDosVecesLoMismo) {
    const ModuloFV& m = prueba::ModuloGenerico("Genérico 72 células 400 W");
    std::vector<std::vector<double>> celulas(20, std::vector<double>(m.NumeroCelulas(), 850.0));
    celulas[4][0] = 120.0;
    celulas[9][0] = 120.0;
    celulas[13][5] = 120.4; // rounds with the others: a cell of another group, though
    std::vector<EntradaModulo> entrada;
    for (const auto& c : celulas) {
        entrada.push_back({c, 850.0, 120.0, 40.1}); // 40.1 °C falls in the 40 °C bin
    }
    ReparticionCadenas rep;
    rep.cadenas.push_back({0, {}});
    for (int k = 0; k < 20; ++k) {
        rep.cadenas[0].modulos.push_back(k);
    }
    rep.modulosPorVertiente = {20};

    CacheCurvas cache = NuevaCache(m);
    const auto r1 = ResolverInstante(cache, rep, entrada);
    // Unshaded, one cell shaded in group 0, one in group 2, and the diffuse bound.
    EXPECT_EQ(cache.CurvasResueltas(), 4);
    const auto resueltas = cache.CurvasResueltas();
    const auto r2 = ResolverInstante(cache, rep, entrada);
    EXPECT_EQ(cache.CurvasResueltas(), resueltas);
    EXPECT_EQ(r2.cadenas[0].conSombra.potencia, r1.cadenas[0].conSombra.potencia);

    ConfiguracionCurvas sinCache;
    sinCache.reutilizar = false;
    CacheCurvas cruda = NuevaCache(m, sinCache);
    const auto r3 = ResolverInstante(cruda, rep, entrada);
    EXPECT_GT(cruda.CurvasResueltas(), 40);
    EXPECT_DOUBLE_EQ(r3.cadenas[0].conSombra.potencia, r1.cadenas[0].conSombra.potencia);
    EXPECT_DOUBLE_EQ(r3.cadenas[0].porCadenas, r1.cadenas[0].porCadenas);
    // A module nothing shades may come without its cells: the same results.
    std::vector<EntradaModulo> sinCeldas = entrada;
    for (int k : {0, 1, 2, 19}) {
        sinCeldas[k].celulas = {};
    }
    const auto r4 = ResolverInstante(cache, rep, sinCeldas);
    EXPECT_EQ(r4.cadenas[0].conSombra.potencia, r1.cadenas[0].conSombra.potencia);
    EXPECT_EQ(r4.modulos[0].enCadena, r1.modulos[0].enCadena);
    // Three of the twenty lose a group each.
    EXPECT_NEAR(r1.cadenas[0].PerdidaTotal() / r1.cadenas[0].sinSombra, 3.0 / 60.0, 0.01);
}

} // namespace
