// The period's DC energy through the whole path: the exact engine's shade on each cell of the
// module's layout, the cells' light from the plane, the strings solved: what a planner knows of
// it, on rows of panels that shade one another and on rows that do not.
#include "modelo/electrico/ElectricoPeriodo.h"
#include "modelo/energia/CieloIneichen.h"
#include "tests/comun/EscenariosPrueba.h"
#include "tests/modelo/electrico/ModulosPrueba.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numeric>

namespace {

using namespace modelo;

constexpr double kLatitud = 40.4;
const char* const k60 = "Genérico 60 células 300 W";
const char* const k144 = "Genérico 144 medias células 540 W";

// Rows on a flat roof; the panel's width and height decide portrait or landscape.
CEscenario Filas(double ancho, double alto, double separacionFilas) {
    CNave nave;
    nave.largo = 24.0;
    nave.ancho = 12.0;
    nave.alto = 6.0;
    nave.inclinacionTejado = 0.0;
    CVertiente v;
    v.inclinacion = 30.0;
    v.anchoPanel = ancho;
    v.altoPanel = alto;
    v.separacionPaneles = 0.02;
    v.separacionFilas = separacionFilas;
    return prueba::EscenarioCon(nave, v, v);
}

std::vector<MuestraEnergia> Dia(int mes, int dia, int paso) {
    return MuestrasCieloClaro(MuestrasPeriodo({TipoPeriodo::Dia, 2009, mes, dia, paso}, kLatitud),
                              kLinkePorDefecto, 0.0);
}

OpcionesElectrico Opciones(int paso, unsigned hilos = 2) {
    OpcionesElectrico o;
    o.luz.horasPorInstante = paso / 60.0;
    o.luz.calculo.hilos = hilos;
    return o;
}

ElectricoPeriodo Calcular(const CEscenario& e, const ModuloFV& m, int porCadena,
                          const std::vector<MuestraEnergia>& muestras, const OpcionesElectrico& o,
                          std::span<const AireInstante> aire = {}) {
    EXPECT_EQ(ErrorDeElectrico(m, porCadena, o), "");
    return CalcularElectricoPeriodo(e.GeometriaSombreado(), e.vertientes, m, porCadena, muestras,
                                    aire, o);
}

// The sun high at noon: nothing shades the rows, spaced far apart. Every string gives the sum of
// its modules' maximum power points, and the energy with shade is the energy without.
TEST(ElectricoPeriodo, SinSombraLaCadenaEsLaSumaDeSusModulos) {
    const CEscenario e = Filas(1.0, 1.7, 6.0);
    std::vector<MuestraEnergia> muestras;
    for (const MuestraEnergia& m : Dia(6, 21, 30)) {
        if (std::abs(m.hora - 12.0) <= 1.0) {
            muestras.push_back(m);
        }
    }
    ASSERT_EQ(muestras.size(), 5u);
    for (const char* nombre : {k60, k144}) {
        SCOPED_TRACE(nombre);
        const ElectricoPeriodo r =
            Calcular(e, prueba::ModuloGenerico(nombre), 5, muestras, Opciones(30));
        ASSERT_FALSE(r.interrumpido);
        ASSERT_GT(r.cadenas.cadenas.size(), 2u);
        const EnergiaCadenas& t = r.energia.Total();
        EXPECT_GT(t.sinSombra, 0.0);
        EXPECT_NEAR(t.conSombra, t.sinSombra, 1e-9 * t.sinSombra);
        EXPECT_NEAR(t.sumaMppModulos, t.conSombra, 1e-6 * t.conSombra);
        EXPECT_NEAR(t.porCadenas, t.conSombra, 1e-9 * t.conSombra);
        for (std::size_t k = 0; k < r.cadenas.cadenas.size(); ++k) {
            const EnergiaCadenas& c = r.energia.Cadenas()[k];
            double modulos = 0.0;
            for (const int m : r.cadenas.cadenas[k].modulos) {
                modulos += r.energia.Modulos()[m].mppSinSombra;
            }
            EXPECT_NEAR(c.conSombra, modulos, 1e-6 * modulos) << "cadena " << k;
        }
    }
}

// Rows close enough to shade each other on a winter day: the losses add up, the mismatch is never
// negative, the "por cadenas" bound is at or above the curves' loss for every string, each
// module's share adds up to its string, and the slopes add up to the total.
TEST(ElectricoPeriodo, FilasQueSeSombrean) {
    struct Caso {
        const char* nombre;
        const char* modulo;
        double ancho, alto, separacion;
        int porCadena;
    };
    const Caso casos[] = {
        {"Vertical60", k60, 1.0, 1.7, 2.2, 6},
        {"Apaisado60", k60, 1.7, 1.0, 1.4, 6},
        {"Vertical144", k144, 1.1, 2.2, 2.8, 4},
        {"CadenasLargas", k60, 1.0, 1.7, 2.2, 40},
    };
    const std::vector<MuestraEnergia> muestras = Dia(12, 21, 30);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const CEscenario e = Filas(c.ancho, c.alto, c.separacion);
        const ModuloFV& m = prueba::ModuloGenerico(c.modulo);
        const ElectricoPeriodo r = Calcular(e, m, c.porCadena, muestras, Opciones(30));
        EXPECT_EQ(r.vertical[0], c.alto >= c.ancho);
        const EnergiaCadenas& t = r.energia.Total();
        EXPECT_GT(t.PerdidaIrradiancia(), 0.0);
        EXPECT_GT(t.PerdidaElectrica(), 0.0);
        EXPECT_NEAR(t.PerdidaIrradiancia() + t.PerdidaElectrica(), t.PerdidaTotal(), 1e-9);
        EXPECT_GE(t.PerdidaPorCadenas(), t.PerdidaTotal() - 1e-9);
        // The light lost as if spread evenly, and the electrical loss beyond it: the bypass
        // groups inside the modules and the mismatch between them.
        const PerdidasDc p = r.PerdidasTotal();
        EXPECT_GT(p.irradiancia, 0.0);
        EXPECT_GT(p.enModulos, 0.0);
        EXPECT_NEAR(p.irradiancia + p.electrica, t.PerdidaTotal(), 1e-9);
        EXPECT_NEAR(p.enModulos + p.entreModulos, p.electrica, 1e-9);
        EXPECT_NEAR(p.entreModulos, t.PerdidaElectrica(), 1e-9);
        EXPECT_NEAR(r.PerdidasVertiente(0).electrica + r.PerdidasVertiente(1).electrica,
                    p.electrica, 1e-9);
        double suma = 0.0;
        for (std::size_t k = 0; k < r.cadenas.cadenas.size(); ++k) {
            const EnergiaCadenas& ec = r.energia.Cadenas()[k];
            EXPECT_GE(ec.PerdidaPorCadenas(), ec.PerdidaTotal() - 1e-9) << "cadena " << k;
            EXPECT_GE(ec.PerdidaElectrica(), -1e-6 * ec.sinSombra) << "cadena " << k;
            EXPECT_GE(r.PerdidasCadena(static_cast<int>(k)).enModulos, -1e-6 * ec.sinSombra)
                << "cadena " << k;
            double modulos = 0.0;
            for (const int i : r.cadenas.cadenas[k].modulos) {
                modulos += r.energia.Modulos()[i].enCadena;
            }
            EXPECT_NEAR(modulos, ec.conSombra, 1e-6 * ec.sinSombra) << "cadena " << k;
            suma += ec.conSombra;
        }
        EXPECT_NEAR(suma, t.conSombra, 1e-9 * t.sinSombra);
        EXPECT_NEAR(r.energia.Vertientes()[0].conSombra + r.energia.Vertientes()[1].conSombra,
                    t.conSombra, 1e-9 * t.sinSombra);
        EXPECT_NEAR(r.energia.KwhPorKwpTotal(), t.conSombra / r.kwp, 1e-12);
    }
}

// The same row shadow along the panel's lower edge: on a portrait module it crosses all three
// bypass groups, on a landscape one it lies along one. For shadows of the same light lost, the
// portrait rows lose far more to mismatch.
TEST(ElectricoPeriodo, VerticalPierdeMasQueApaisadoBajoLaMismaSombraDeFila) {
    const std::vector<MuestraEnergia> muestras = Dia(12, 21, 30);
    const ModuloFV& m = prueba::ModuloGenerico(k60);
    const ElectricoPeriodo vertical = Calcular(Filas(1.0, 1.7, 2.4), m, 6, muestras, Opciones(30));
    const ElectricoPeriodo apaisado = Calcular(Filas(1.7, 1.0, 1.41), m, 6, muestras, Opciones(30));
    ASSERT_TRUE(vertical.vertical[0]);
    ASSERT_FALSE(apaisado.vertical[0]);
    const PerdidasDc pv = vertical.PerdidasTotal();
    const PerdidasDc pa = apaisado.PerdidasTotal();
    ASSERT_GT(pv.irradiancia, 0.0);
    ASSERT_GT(pa.irradiancia, 0.0);
    const double razonV = pv.electrica / pv.irradiancia;
    const double razonA = pa.electrica / pa.irradiancia;
    EXPECT_GT(razonV, 3.0 * razonA) << razonV << " " << razonA;
}

// Whatever the number of threads, the same sums to the last bit; a stop flag set before the start
// stops it, partial and said so.
TEST(ElectricoPeriodo, HilosYCancelacion) {
    const CEscenario e = Filas(1.0, 1.7, 2.2);
    const ModuloFV& m = prueba::ModuloGenerico(k60);
    const std::vector<MuestraEnergia> muestras = Dia(3, 21, 60);
    const ElectricoPeriodo uno = Calcular(e, m, 7, muestras, Opciones(60, 1));
    const ElectricoPeriodo tres = Calcular(e, m, 7, muestras, Opciones(60, 3));
    EXPECT_EQ(uno.energia.Total().conSombra, tres.energia.Total().conSombra);
    EXPECT_EQ(uno.energia.Total().porCadenas, tres.energia.Total().porCadenas);
    for (std::size_t i = 0; i < uno.energia.Modulos().size(); ++i) {
        ASSERT_EQ(uno.energia.Modulos()[i].enCadena, tres.energia.Modulos()[i].enCadena) << i;
    }
    std::atomic<bool> parar{true};
    OpcionesElectrico o = Opciones(60, 2);
    o.luz.calculo.cancelar = &parar;
    std::size_t ultimo = 99;
    o.luz.calculo.progreso = [&](std::size_t hechos, std::size_t) { ultimo = hechos; };
    const ElectricoPeriodo parado = Calcular(e, m, 7, muestras, o);
    EXPECT_TRUE(parado.interrumpido);
    EXPECT_EQ(ultimo, 0u);
    EXPECT_EQ(parado.energia.Total().conSombra, 0.0);
}

// Hot cells give less: the weather's air temperature and wind move the energy, and without a
// weather the cells stand at 25 °C.
TEST(ElectricoPeriodo, TemperaturaDelClima) {
    const CEscenario e = Filas(1.0, 1.7, 6.0);
    const ModuloFV& m = prueba::ModuloGenerico(k60);
    const std::vector<MuestraEnergia> muestras = Dia(6, 21, 60);
    const auto energia = [&](std::optional<double> t, std::optional<double> viento) {
        const std::vector<AireInstante> aire(muestras.size(), AireInstante{t, viento});
        return Calcular(e, m, 10, muestras, Opciones(60), aire).energia.Total().conSombra;
    };
    const double sinClima = Calcular(e, m, 10, muestras, Opciones(60)).energia.Total().conSombra;
    EXPECT_EQ(energia(std::nullopt, 3.0), sinClima);
    EXPECT_GT(energia(0.0, 5.0), energia(35.0, 5.0));
    EXPECT_GT(energia(30.0, 8.0), energia(30.0, 0.0));
    EXPECT_EQ(energia(30.0, std::nullopt), energia(30.0, kVientoSinDato));
}

// The grid the shade is cut into follows the module's layout as the panel holds it, and every
// cell of the module appears in it once.
TEST(ElectricoPeriodo, RejillaDeCelulas) {
    for (const ModuloFV& m : prueba::ModulosGenericos()) {
        for (const bool vertical : {true, false}) {
            SCOPED_TRACE(m.nombre + (vertical ? " vertical" : " apaisado"));
            const RejillaCeldas r = RejillaDelModulo(m, vertical);
            EXPECT_EQ(r.aLoAncho, vertical ? m.columnas : m.filas);
            std::vector<int> celulas = CelulasDeRejilla(m, vertical);
            std::sort(celulas.begin(), celulas.end());
            std::vector<int> todas(m.NumeroCelulas());
            std::iota(todas.begin(), todas.end(), 0);
            EXPECT_EQ(celulas, todas);
            // The grid's lower-left cell is the module's cell 0.
            EXPECT_EQ(CelulasDeRejilla(m, vertical).front(), 0);
        }
    }
}

// What cannot be computed is said, naming the value.
TEST(ElectricoPeriodo, OpcionesRechazadas) {
    const ModuloFV& m = prueba::ModuloGenerico(k60);
    EXPECT_NE(ErrorDeElectrico(m, 0, {}).find("entre 1 y 1000"), std::string::npos);
    EXPECT_NE(ErrorDeElectrico(m, 1001, {}).find("entre 1 y 1000"), std::string::npos);
    ModuloFV malo = m;
    malo.diodos = 4;
    EXPECT_NE(ErrorDeElectrico(malo, 10, {}).find("diodos"), std::string::npos);
    OpcionesElectrico o;
    o.luz.horasPorInstante = 0.0;
    EXPECT_NE(ErrorDeElectrico(m, 10, o), "");
}

} // namespace

namespace {

// One flat panel under the sun at its zenith, and a flat square above it whose shadow falls
// straight down on [x0, x1] × [y0, y1] of the panel (metres from its lower corner).
CGeometriaSombreado PanelConSombra(double ancho, double alto, double x0, double x1, double y0,
                                   double y1) {
    CGeometriaSombreado g;
    PanelSombreado p;
    p.esquinas = {Vector3{0, 0, 0}, Vector3{ancho, 0, 0}, Vector3{ancho, alto, 0},
                  Vector3{0, alto, 0}};
    p.ejeAncho = {1, 0, 0};
    p.ejeAlto = {0, 1, 0};
    p.normal = {0, 0, 1};
    p.ancho = ancho;
    p.alto = alto;
    g.paneles.push_back(p);
    g.numPanelesDerecha = 1;
    const double z = 0.5;
    const Vector3 a{x0, y0, z}, b{x1, y0, z}, c{x1, y1, z}, d{x0, y1, z};
    g.nave.push_back({{a, b, c}, Vector3{0, 0, 1}});
    g.nave.push_back({{a, c, d}, Vector3{0, 0, 1}});
    return g;
}

// What the module keeps of its power under that shadow, at one instant of high sun.
double PotenciaQueQueda(const CGeometriaSombreado& g, bool isotropico = false) {
    MuestraEnergia m;
    m.mes = 6;
    m.hora = 12.0;
    m.sol = {0.0, 90.0};
    m.dni = 850.0, m.dhi = 100.0, m.ghi = 950.0;
    std::array<CVertiente, 2> v;
    v[0].numPaneles = 1;
    OpcionesElectrico o = Opciones(60, 1);
    if (isotropico) {
        o.luz.transposicion = ModeloTransposicion::Isotropico;
        o.luz.iam.modelo = ModeloIam::Ninguno;
    }
    const ElectricoPeriodo r =
        CalcularElectricoPeriodo(g, v, prueba::ModuloGenerico(k60), 1, {m}, {}, o);
    const EnergiaModulo& e = r.energia.Modulos().at(0);
    EXPECT_GT(e.mppSinSombra, 0.0);
    return e.mppConSombra / e.mppSinSombra;
}

} // namespace

// One cell in full shade takes its bypass group out: about a third of a three-diode module's
// power goes, however small the cell. A shadow along the panel's lower edge crosses all three
// groups of a portrait module and lies along one of a landscape module.
TEST(ElectricoPeriodo, UnaCelulaSombreadaSacaSuGrupo) {
    const double anchoCelula = 0.992 / 6, altoCelula = 1.65 / 10;
    const double celula =
        PotenciaQueQueda(PanelConSombra(0.992, 1.65, -0.01, anchoCelula, -0.01, altoCelula));
    EXPECT_GT(celula, 0.60);
    EXPECT_LT(celula, 0.70);
    // A row's shadow, as high as a cell's short side, along the lower edge.
    const double vertical =
        PotenciaQueQueda(PanelConSombra(0.992, 1.65, -0.01, 1.0, -0.01, 0.97 * altoCelula));
    const double apaisado =
        PotenciaQueQueda(PanelConSombra(1.65, 0.992, -0.01, 1.7, -0.01, 0.97 * altoCelula));
    EXPECT_LT(vertical, 0.35);
    EXPECT_GT(apaisado, 0.60);
    EXPECT_LT(apaisado, 0.75);
}

// A shadow over the whole panel leaves every cell the diffuse light alone: the power falls
// nearly in proportion, the model's own lower efficiency in low light aside.
TEST(ElectricoPeriodo, SombraUniformeCasiProporcional) {
    const double queda = PotenciaQueQueda(PanelConSombra(0.992, 1.65, -0.1, 1.1, -0.1, 1.8), true);
    // At the zenith the flat panel, under an isotropic sky and no incidence losses, gets the
    // beam whole and the diffuse whole: 100 W/m² of 950 are left.
    const double luz = 100.0 / 950.0;
    EXPECT_LT(queda, luz);
    EXPECT_GT(queda, 0.8 * luz);
}
