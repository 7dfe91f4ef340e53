// The cost of one instant over a fixed random sweep of accepted scenarios, tiled layouts among
// them: the slowest one's time per panel against the 100 m × 40 m hall's, run here too.
#include "modelo/escenario/Escenario.h"
#include "modelo/sol/Sol.h"
#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/Sombreado.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace modelo;

// The generator's own draws, so that the sweep is the same with every standard library.
class CAzar {
public:
    explicit CAzar(std::uint64_t semilla) : estado_(semilla) {}
    double Uniforme(double a, double b) {
        estado_ = estado_ * 6364136223846793005ULL + 1442695040888963407ULL;
        const double u = static_cast<double>(estado_ >> 11) * 0x1.0p-53;
        return a + (b - a) * u;
    }
    bool Moneda(double p) { return Uniforme(0.0, 1.0) < p; }

private:
    std::uint64_t estado_;
};

struct Caso {
    std::string nombre;
    CEscenario escenario{FechaHora{2009, 6, 21, 0, 0, 0}, FechaHora{2009, 6, 21, 12, 0, 0}};
    std::vector<Vector3> soles;
};

// One slope's rows: tiled (each panel reaching over the next row), steep, flat or plain.
CVertiente Vertiente(CAzar& azar, bool conPaneles) {
    CVertiente v;
    v.altoPanel = azar.Uniforme(0.3, 2.0);
    v.anchoPanel = azar.Uniforme(0.3, 2.0);
    v.separacionPaneles = azar.Moneda(0.3) ? 0.0 : azar.Uniforme(0.0, 0.5);
    const double forma = azar.Uniforme(0.0, 1.0);
    if (forma < 0.4) { // tiled
        v.inclinacion = azar.Uniforme(10.0, 80.0);
        const double fondo = v.altoPanel * std::cos(v.inclinacion * M_PI / 180.0);
        v.separacionFilas = azar.Uniforme(0.2, 0.9) * fondo;
    } else if (forma < 0.55) { // flat, rows no nearer than the panels are deep
        v.inclinacion = 0.0;
        v.separacionFilas = v.altoPanel * azar.Uniforme(1.0, 1.5);
    } else {
        v.inclinacion = azar.Uniforme(0.0, 89.0);
        v.separacionFilas = v.altoPanel * azar.Uniforme(0.3, 3.0);
    }
    v.orientacion = azar.Moneda(0.5) ? (azar.Moneda(0.5) ? 0.0 : 90.0) : azar.Uniforme(0.0, 180.0);
    v.inicio = azar.Uniforme(0.0, 1.0);
    v.numPaneles = conPaneles ? 1 : 0;
    return v;
}

// TOLVEA_BARRIDO_PANELES, TOLVEA_BARRIDO_CASOS and TOLVEA_BARRIDO_LARGO_TEJAS (the tiled hall's
// length) change the sweep's size.
double Entorno(const char* nombre, double porDefecto) {
    const char* valor = std::getenv(nombre);
    return valor ? std::atof(valor) : porDefecto;
}

// The scenario's camera and sun stand at a positive distance, as a scenario must; they do not
// move the shading, which takes each instant's sun.
CObservador Observador() {
    return {100.0, 0.0, 30.0};
}

// The tiled hall: 169 m high, 59.7 m wide, pitched 78.9°, its left slope covered with panels
// 0.95 m high tilted 45° in rows 0.42 m apart, each reaching over the next row.
bool Tejas(Caso& caso, double largo, double orientacionFilas) {
    CNave nave;
    nave.alto = 169.0;
    nave.ancho = 59.7;
    nave.largo = largo;
    nave.inclinacionTejado = 78.9;
    CVertiente sin, tejas;
    tejas.altoPanel = 0.95;
    tejas.anchoPanel = 1.0;
    tejas.separacionPaneles = 0.0;
    tejas.inclinacion = 45.0;
    tejas.orientacion = orientacionFilas;
    tejas.separacionFilas = 0.42;
    tejas.inicio = 0.0;
    tejas.numPaneles = 1;
    CObservador camara = Observador(), sol = Observador();
    return caso.escenario.Cargar(nave, {sin, tejas}, camara, sol, 40.0, std::nullopt).Correcto();
}

// Suns from every side and height, those that light some panel.
void Soles(CAzar& azar, Caso& caso, int cuantos) {
    const CGeometriaSombreado g = caso.escenario.GeometriaSombreado();
    while (static_cast<int>(caso.soles.size()) < cuantos) {
        const double elevacion =
            azar.Moneda(0.3) ? azar.Uniforme(1.0, 10.0) : azar.Uniforme(1.0, 89.0);
        const Vector3 s = DireccionHaciaSol(azar.Uniforme(-180.0, 180.0), elevacion);
        const bool alguno =
            std::any_of(g.paneles.begin(), g.paneles.end(), [&](const PanelSombreado& p) {
                return ProductoEscalar(p.normal, s) > 0.0;
            });
        if (alguno) {
            caso.soles.push_back(s);
        }
    }
}

// The sweep: halls of every size and pitch whose slopes carry about `paneles` panels, each at
// suns from every side and height, those that light some panel.
std::vector<Caso> Barrido(int casos, int solesPorCaso, double paneles) {
    CAzar azar(20091221);
    std::vector<Caso> barrido;
    for (const double orientacion : {0.0, 90.0, 37.0}) {
        Caso caso;
        if (Tejas(caso, Entorno("TOLVEA_BARRIDO_LARGO_TEJAS", 46.8), orientacion)) {
            Soles(azar, caso, 3 * solesPorCaso);
            caso.nombre = "tejas, filas a " + std::to_string(orientacion) + "°";
            barrido.push_back(std::move(caso));
        }
    }
    while (static_cast<int>(barrido.size()) < casos) {
        Caso caso;
        CNave nave;
        nave.inclinacionTejado =
            azar.Moneda(0.3) ? azar.Uniforme(60.0, 85.0) : azar.Uniforme(0.0, 60.0);
        nave.ancho = azar.Uniforme(5.0, 80.0);
        nave.orientacion = azar.Moneda(0.5) ? 0.0 : azar.Uniforme(-180.0, 180.0);
        const double vertiente = 0.5 * nave.ancho / std::cos(nave.inclinacionTejado * M_PI / 180.0);
        nave.alto = azar.Uniforme(0.5, 3.0) * vertiente + 3.0;
        std::array<CVertiente, 2> v = {Vertiente(azar, azar.Moneda(0.6)), Vertiente(azar, true)};
        // The length that gives about the panels asked for.
        double porMetro = 0.0;
        for (const CVertiente& s : v) {
            if (s.numPaneles > 0) {
                porMetro += vertiente / (s.separacionFilas * (s.anchoPanel + s.separacionPaneles));
            }
        }
        nave.largo = std::clamp(paneles / porMetro, 2.0, 5000.0);
        CObservador camara = Observador(), sol = Observador();
        if (!caso.escenario.Cargar(nave, v, camara, sol, 40.0, std::nullopt).Correcto()) {
            continue;
        }
        const int numPaneles = caso.escenario.GeometriaSombreado().NumPaneles();
        if (numPaneles < paneles / 4) {
            continue;
        }
        Soles(azar, caso, solesPorCaso);
        char nombre[200];
        std::snprintf(nombre, sizeof nombre,
                      "nave %.1fx%.1fx%.1f pendiente %.1f orientacion %.1f; paneles %d", nave.largo,
                      nave.ancho, nave.alto, nave.inclinacionTejado, nave.orientacion, numPaneles);
        caso.nombre = nombre;
        barrido.push_back(std::move(caso));
    }
    return barrido;
}

// Each instant of the sweep is timed as the baseline is, warm: the fastest of a few runs, so that
// neither the first touch of the engine's memory nor the machine's load is taken for its cost.
constexpr int kRepeticiones = 3;

// Seconds per panel of the fastest of `repeticiones` runs of one instant.
double SegundosPorPanel(CSombreado& motor, const CGeometriaSombreado& g, const Vector3& s,
                        int repeticiones) {
    std::vector<SombraPanel> sombras;
    double mejor = 1e300;
    for (int r = 0; r < repeticiones; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        motor.Calcular(g, s, sombras);
        benchmark::DoNotOptimize(sombras.data());
        mejor = std::min(
            mejor, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return mejor / std::max(1, g.NumPaneles());
}

// The baseline: the 100 m × 40 m hall of default panels, the winter morning of the slider.
double BasePorPanel() {
    CEscenario e(FechaHora{2009, 6, 21, 0, 0, 0}, FechaHora{2009, 6, 21, 12, 0, 0});
    CNave nave;
    nave.largo = 100.0;
    nave.ancho = 40.0;
    e.AplicarNave(nave);
    e.AplicarPaneles(e.Paneles());
    const CGeometriaSombreado g = e.GeometriaSombreado();
    CSombreado motor;
    return SegundosPorPanel(motor, g, DireccionHaciaSol(-41.9, 13.7), 20);
}

void BM_BarridoPeorInstante(benchmark::State& estado) {
    const std::vector<Caso> barrido = Barrido(static_cast<int>(Entorno("TOLVEA_BARRIDO_CASOS", 40)),
                                              4, Entorno("TOLVEA_BARRIDO_PANELES", 20000));
    // TOLVEA_BARRIDO_DETALLE: every instant above 5 times the baseline, on the error output.
    const bool detalle = std::getenv("TOLVEA_BARRIDO_DETALLE") != nullptr;
    double base = 0.0, peor = 0.0;
    std::string cual;
    for (auto _ : estado) {
        base = BasePorPanel();
        CSombreado motor;
        for (const Caso& caso : barrido) {
            const CGeometriaSombreado g = caso.escenario.GeometriaSombreado();
            for (const Vector3& s : caso.soles) {
                const double t = SegundosPorPanel(motor, g, s, kRepeticiones);
                if (detalle && t > 5.0 * base) {
                    std::fprintf(stderr, "%6.1f× %s; sol (%.6f, %.6f, %.6f)\n", t / base,
                                 caso.nombre.c_str(), s[0], s[1], s[2]);
                }
                if (t > peor) {
                    peor = t;
                    char sol[120];
                    std::snprintf(sol, sizeof sol, "; sol (%.6f, %.6f, %.6f)", s[0], s[1], s[2]);
                    cual = caso.nombre + sol;
                }
            }
        }
    }
    estado.counters["escenarios"] = static_cast<double>(barrido.size());
    estado.counters["us_panel_base"] = 1e6 * base;
    estado.counters["us_panel_peor"] = 1e6 * peor;
    estado.counters["peor/base"] = peor / base;
    estado.SetLabel(cual);
}
BENCHMARK(BM_BarridoPeorInstante)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
