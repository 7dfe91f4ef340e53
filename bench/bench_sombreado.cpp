// Shading speed: the row-sharing engine against the panel-by-panel one and against a brute-force
// ray cast with Embree; the month × hour table and a whole year for the default roof and a large
// hall, and the growth with the number of panels and of sun positions.
#include "modelo/escenario/Escenario.h"
#include "modelo/sol/PeriodoSimulacion.h"
#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/PerdidasSombra.h"
#include "modelo/sombreado/Sombreado.h"
#include "modelo/sombreado/SombreadoGeneral.h"

#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using namespace modelo;

// A hall of the given size with the default panels laid out on both slopes.
CEscenario Nave(double largo, double ancho) {
    CEscenario e(FechaHora{2009, 6, 21, 0, 0, 0}, FechaHora{2009, 6, 21, 12, 0, 0});
    CNave nave;
    nave.largo = largo;
    nave.ancho = ancho;
    e.AplicarNave(nave);
    e.AplicarPaneles(e.Paneles());
    return e;
}

// The sun's directions of a period, those above the horizon, every `cada`-th of them.
std::vector<Vector3> Soles(TipoPeriodo tipo, int pasoMinutos, std::size_t cada) {
    std::vector<Vector3> soles;
    std::size_t k = 0;
    for (const MuestraSolar& m :
         MuestrasPeriodo({tipo, 2009, 1, 1, pasoMinutos}, kLatitudPorDefecto)) {
        if (m.sol.elevacion > 0.0 && k++ % cada == 0) {
            soles.push_back(DireccionHaciaSol(m.sol.azimut, m.sol.elevacion));
        }
    }
    return soles;
}

template <class F> double Segundos(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Seconds for one engine over all the suns, on this thread.
template <class Motor>
double SegundosMotor(const CGeometriaSombreado& g, const std::vector<Vector3>& soles) {
    Motor motor;
    std::vector<SombraPanel> sombras;
    return Segundos([&] {
        for (const Vector3& s : soles) {
            motor.Calcular(g, s, sombras);
            benchmark::DoNotOptimize(sombras.data());
        }
    });
}

// The brute-force peer: 8 × 8 rays per panel from the centres of a grid on its face towards the
// sun, each tested for any hit among the render arrays' triangles, in single precision.
class CRayos {
public:
    explicit CRayos(const CBuffersRender& b) : dispositivo_(rtcNewDevice(nullptr)) {
        escena_ = rtcNewScene(dispositivo_);
        RTCGeometry geometria = rtcNewGeometry(dispositivo_, RTC_GEOMETRY_TYPE_TRIANGLE);
        const auto n = static_cast<std::size_t>(b.numTriangulos());
        auto* v = static_cast<float*>(rtcSetNewGeometryBuffer(
            geometria, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), 3 * n));
        auto* indices = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
            geometria, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), n));
        for (std::size_t k = 0; k < 9 * n; ++k) {
            v[k] = static_cast<float>(b.bufferVertices[k]);
        }
        for (std::size_t k = 0; k < 3 * n; ++k) {
            indices[k] = static_cast<unsigned>(k);
        }
        rtcCommitGeometry(geometria);
        rtcAttachGeometry(escena_, geometria);
        rtcReleaseGeometry(geometria);
        rtcCommitScene(escena_);
    }
    ~CRayos() {
        rtcReleaseScene(escena_);
        rtcReleaseDevice(dispositivo_);
    }
    CRayos(const CRayos&) = delete;
    CRayos& operator=(const CRayos&) = delete;

    void Calcular(const CGeometriaSombreado& g, const Vector3& s, std::vector<double>& fracciones) {
        constexpr int kLado = 8;
        fracciones.assign(g.paneles.size(), 1.0);
        RTCIntersectContext contexto;
        rtcInitIntersectContext(&contexto);
        for (std::size_t i = 0; i < g.paneles.size(); ++i) {
            const PanelSombreado& p = g.paneles[i];
            if (p.Degenerado() || !(ProductoEscalar(p.normal, s) > 0.0)) {
                continue;
            }
            int cortados = 0;
            for (int a = 0; a < kLado; ++a) {
                for (int c = 0; c < kLado; ++c) {
                    const double u = (a + 0.5) / kLado * p.ancho, w = (c + 0.5) / kLado * p.alto;
                    RTCRay rayo{};
                    // Off the face by a hair, so that the panel's own triangles are not met.
                    rayo.org_x = static_cast<float>(p.esquinas[0][0] + u * p.ejeAncho[0] +
                                                    w * p.ejeAlto[0] + 1e-4 * p.normal[0]);
                    rayo.org_y = static_cast<float>(p.esquinas[0][1] + u * p.ejeAncho[1] +
                                                    w * p.ejeAlto[1] + 1e-4 * p.normal[1]);
                    rayo.org_z = static_cast<float>(p.esquinas[0][2] + u * p.ejeAncho[2] +
                                                    w * p.ejeAlto[2] + 1e-4 * p.normal[2]);
                    rayo.dir_x = static_cast<float>(s[0]);
                    rayo.dir_y = static_cast<float>(s[1]);
                    rayo.dir_z = static_cast<float>(s[2]);
                    rayo.tnear = 0.0f;
                    rayo.tfar = 1e30f;
                    rayo.mask = 0xFFFFFFFFu;
                    rtcOccluded1(escena_, &contexto, &rayo);
                    cortados += rayo.tfar < 0.0f ? 1 : 0;
                }
            }
            fracciones[i] = static_cast<double>(cortados) / (kLado * kLado);
        }
    }

private:
    RTCDevice dispositivo_;
    RTCScene escena_;
};

// The year at 15-minute steps on one thread: the loss computation with the row-sharing engine,
// then both engines alone over the same sun positions, and their ratio.
void AnioComparado(benchmark::State& estado, double largo, double ancho) {
    const CEscenario e = Nave(largo, ancho);
    const CGeometriaSombreado g = e.GeometriaSombreado();
    const std::vector<MuestraSolar> m =
        MuestrasPeriodo({TipoPeriodo::Anio, 2009, 1, 1, 15}, kLatitudPorDefecto);
    const std::vector<Vector3> soles = Soles(TipoPeriodo::Anio, 15, 1);
    OpcionesPerdidas o;
    o.hilos = 1;
    double perdidas = 0.0, rapido = 0.0, general = 0.0;
    for (auto _ : estado) {
        PerdidasSombra p;
        perdidas = Segundos([&] { p = CalcularPerdidasSombra(g, m, o); });
        benchmark::DoNotOptimize(p.total);
        rapido = SegundosMotor<CSombreado>(g, soles);
        general = SegundosMotor<CSombreadoGeneral>(g, soles);
    }
    estado.counters["paneles"] = g.NumPaneles();
    estado.counters["posiciones"] = static_cast<double>(soles.size());
    estado.counters["s_perdidas"] = perdidas;
    estado.counters["s_filas"] = rapido;
    estado.counters["s_general"] = general;
    estado.counters["filas/general"] = rapido / general;
}

void BM_AnioComparadoDefecto(benchmark::State& estado) {
    AnioComparado(estado, 20.0, 10.0);
}
BENCHMARK(BM_AnioComparadoDefecto)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_AnioComparadoNaveGrande(benchmark::State& estado) {
    AnioComparado(estado, 100.0, 40.0);
}
BENCHMARK(BM_AnioComparadoNaveGrande)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Against the ray cast: a whole year of it would take many minutes, so every 40th sun position
// of the year at 15-minute steps (about 440), the same ones for the three; per-instant times.
void BM_ContraRayos(benchmark::State& estado) {
    const CEscenario e = Nave(100.0, 40.0);
    const CGeometriaSombreado g = e.GeometriaSombreado();
    const std::vector<Vector3> soles = Soles(TipoPeriodo::Anio, 15, 40);
    CRayos rayos(e.buffers);
    double rapido = 0.0, general = 0.0, trazado = 0.0;
    for (auto _ : estado) {
        rapido = SegundosMotor<CSombreado>(g, soles);
        general = SegundosMotor<CSombreadoGeneral>(g, soles);
        std::vector<double> f;
        trazado = Segundos([&] {
            for (const Vector3& s : soles) {
                rayos.Calcular(g, s, f);
                benchmark::DoNotOptimize(f.data());
            }
        });
    }
    const auto n = static_cast<double>(soles.size());
    estado.counters["posiciones"] = n;
    estado.counters["ms_filas"] = 1e3 * rapido / n;
    estado.counters["ms_general"] = 1e3 * general / n;
    estado.counters["ms_rayos"] = 1e3 * trazado / n;
    estado.counters["filas/rayos"] = rapido / trazado;
    estado.counters["general/rayos"] = general / trazado;
}
BENCHMARK(BM_ContraRayos)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The shade of every cell (a 60-cell module, 6 × 10) over the year at 15-minute steps on one
// thread, against the panels' shade alone over the same suns.
void BM_AnioCeldasNaveGrande(benchmark::State& estado) {
    const CEscenario e = Nave(100.0, 40.0);
    const CGeometriaSombreado g = e.GeometriaSombreado();
    const std::vector<Vector3> soles = Soles(TipoPeriodo::Anio, 15, 1);
    const CeldasEscena celdas = CeldasDe(g, {RejillaCeldas{6, 10}, RejillaCeldas{6, 10}});
    double paneles = 0.0, conCeldas = 0.0;
    for (auto _ : estado) {
        paneles = SegundosMotor<CSombreado>(g, soles);
        CSombreado motor;
        std::vector<SombraPanel> sombras;
        CeldasSombreadas fracciones;
        conCeldas = Segundos([&] {
            for (const Vector3& s : soles) {
                motor.Calcular(g, s, sombras, celdas, fracciones);
                benchmark::DoNotOptimize(&fracciones);
            }
        });
    }
    estado.counters["paneles"] = g.NumPaneles();
    estado.counters["s_paneles"] = paneles;
    estado.counters["s_celdas"] = conCeldas;
    estado.counters["celdas/paneles"] = conCeldas / paneles;
}
BENCHMARK(BM_AnioCeldasNaveGrande)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void Perdidas(benchmark::State& estado, double largo, double ancho, TipoPeriodo tipo,
              int pasoMinutos) {
    const CEscenario e = Nave(largo, ancho);
    const CGeometriaSombreado g = e.GeometriaSombreado();
    const std::vector<MuestraSolar> m =
        MuestrasPeriodo({tipo, 2009, 1, 1, pasoMinutos}, kLatitudPorDefecto);
    OpcionesPerdidas o;
    o.hilos = static_cast<unsigned>(estado.range(0));
    PerdidasSombra p;
    for (auto _ : estado) {
        p = CalcularPerdidasSombra(g, m, o);
        benchmark::DoNotOptimize(p.total);
    }
    estado.counters["paneles"] = g.NumPaneles();
    estado.counters["posiciones"] = static_cast<double>(p.instantesConSol);
    estado.counters["perdida"] = p.total.Perdida().value_or(0.0);
}

// The 12 × 24 table: the 15th of each month every 15 minutes, 216 panels.
void BM_TablaDefecto(benchmark::State& estado) {
    Perdidas(estado, 20.0, 10.0, TipoPeriodo::AnioDia15, 15);
}
BENCHMARK(BM_TablaDefecto)
    ->Arg(1)
    ->Arg(2)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Every day of the year every 15 minutes, 216 panels.
void BM_AnioDefecto(benchmark::State& estado) {
    Perdidas(estado, 20.0, 10.0, TipoPeriodo::Anio, 15);
}
BENCHMARK(BM_AnioDefecto)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 100 m × 40 m hall full of default panels, the table's instants.
void BM_TablaNaveGrande(benchmark::State& estado) {
    Perdidas(estado, 100.0, 40.0, TipoPeriodo::AnioDia15, 15);
}
BENCHMARK(BM_TablaNaveGrande)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same hall over the whole year, on two threads.
void BM_AnioNaveGrande(benchmark::State& estado) {
    Perdidas(estado, 100.0, 40.0, TipoPeriodo::Anio, 15);
}
BENCHMARK(BM_AnioNaveGrande)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Growth with the panels: one thread, the table's instants, the hall's length doubling from
// 25 m to 400 m at a width of 40 m.
void BM_CrecimientoPaneles(benchmark::State& estado) {
    Perdidas(estado, static_cast<double>(estado.range(1)), 40.0, TipoPeriodo::AnioDia15, 15);
}
BENCHMARK(BM_CrecimientoPaneles)
    ->ArgsProduct({{1}, {25, 50, 100, 200, 400}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Growth with the sun positions: one thread, the large hall, the step halving from 60 to 15
// minutes.
void BM_CrecimientoPosiciones(benchmark::State& estado) {
    Perdidas(estado, 100.0, 40.0, TipoPeriodo::AnioDia15, static_cast<int>(estado.range(1)));
}
BENCHMARK(BM_CrecimientoPosiciones)
    ->ArgsProduct({{1}, {60, 30, 15}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One instant of the large hall, the shading alone, a winter morning sun: the slider's step.
template <class Motor> void InstanteNaveGrande(benchmark::State& estado) {
    const CEscenario e = Nave(100.0, 40.0);
    const CGeometriaSombreado g = e.GeometriaSombreado();
    const Vector3 s = DireccionHaciaSol(-41.9, 13.7);
    Motor sombreado;
    std::vector<SombraPanel> sombras;
    for (auto _ : estado) {
        sombreado.Calcular(g, s, sombras);
        benchmark::DoNotOptimize(sombras.data());
    }
    estado.counters["paneles"] = g.NumPaneles();
    estado.counters["paneles/s"] =
        benchmark::Counter(g.NumPaneles(), benchmark::Counter::kIsIterationInvariantRate);
}
void BM_InstanteNaveGrande(benchmark::State& estado) {
    InstanteNaveGrande<CSombreado>(estado);
}
BENCHMARK(BM_InstanteNaveGrande)->Unit(benchmark::kMicrosecond);
void BM_InstanteNaveGrandeGeneral(benchmark::State& estado) {
    InstanteNaveGrande<CSombreadoGeneral>(estado);
}
BENCHMARK(BM_InstanteNaveGrandeGeneral)->Unit(benchmark::kMicrosecond);

} // namespace
