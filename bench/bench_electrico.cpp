// Electrical speed: the 100 m × 40 m hall's modules (of 60 full cells, or of 144 half cells) in
// strings of 20, under the row shadows of
// the 15th of every month every 15 minutes, solved with the curve cache; against the beam-only
// shading of the same instants, and against the same solves with the cache off.
#include "modelo/electrico/Cadenas.h"
#include "modelo/electrico/CatalogoModulos.h"
#include "modelo/electrico/InstanteElectrico.h"
#include "modelo/electrico/TemperaturaCelula.h"
#include "modelo/escenario/Escenario.h"
#include "modelo/sol/CieloDespejado.h"
#include "modelo/sol/PeriodoSimulacion.h"
#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/Sombreado.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace modelo;

// The catalogue's 60-cell module (0) and its 144 half-cell one (1), as the data file gives them.
ModuloFV ModuloGenerico(int cual) {
    ModuloFV m;
    if (cual == 0) {
        m.nombre = "Genérico 60 células 300 W";
        m.pmpp = 300, m.vmpp = 32.6, m.impp = 9.2, m.voc = 39.8, m.isc = 9.75;
        m.coefPmpp = -0.39, m.coefVoc = -0.3, m.coefIsc = 0.05;
        m.celulasSerie = 60, m.columnas = 6, m.filas = 10, m.diodos = 3;
        m.largo = 1.65, m.ancho = 0.992;
    } else {
        m.nombre = "Genérico 144 medias células 540 W";
        m.pmpp = 540, m.vmpp = 41.6, m.impp = 12.98, m.voc = 49.6, m.isc = 13.85;
        m.coefPmpp = -0.35, m.coefVoc = -0.27, m.coefIsc = 0.048;
        m.celulasSerie = 72, m.columnas = 6, m.filas = 24, m.tipoCelula = TipoCelula::Media;
        m.diodos = 3, m.largo = 2.256, m.ancho = 1.133;
    }
    return m;
}

template <class F> double Segundos(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// One instant's light: a stand-in for the plane-of-array irradiance (the clear-sky beam at 80 %
// and 100 W/m² of diffuse), the shaded fraction of each panel laid along its lower edge, as the
// next row's shadow falls, cell by cell.
struct Luz {
    std::vector<std::vector<double>> celulas;
    std::vector<EntradaModulo> entrada;
};

void Iluminar(const ModuloFV& m, const std::array<CVertiente, 2>& vertientes,
              const std::vector<SombraPanel>& sombras, double elevacion, Luz& luz) {
    const double difusa = 100.0;
    const double directa = 0.8 * IrradianciaDirectaMeinel(elevacion);
    luz.celulas.resize(sombras.size());
    luz.entrada.resize(sombras.size());
    const bool vertical[2] = {EsVertical(vertientes[0].anchoPanel, vertientes[0].altoPanel),
                              EsVertical(vertientes[1].anchoPanel, vertientes[1].altoPanel)};
    for (std::size_t p = 0; p < sombras.size(); ++p) {
        const bool v = vertical[static_cast<int>(p) < vertientes[0].numPaneles ? 0 : 1];
        const bool iluminado = sombras[p].estado == EstadoPanel::Iluminado;
        const double haz = iluminado ? directa : 0.0;
        // An unshaded panel gives no cells: the shading knows it has none in shade.
        auto& c = luz.celulas[p];
        c.clear();
        if (haz > 0.0 && sombras[p].fraccion > 0.0) {
            c.resize(m.NumeroCelulas());
            for (int k = 0; k < m.NumeroCelulas(); ++k) {
                const bool sombra = CentroCelula(m, v, k).v < sombras[p].fraccion;
                c[k] = difusa + (sombra ? 0.0 : haz);
            }
        }
        const double plano = difusa + haz;
        luz.entrada[p] = {c, plano, difusa, TemperaturaFaiman(15.0, plano, 2.0)};
    }
}

void BM_CadenasNaveGrande(benchmark::State& estado) {
    CEscenario e(FechaHora{2009, 6, 21, 0, 0, 0}, FechaHora{2009, 6, 21, 12, 0, 0});
    CNave nave;
    nave.largo = 100.0;
    nave.ancho = 40.0;
    e.AplicarNave(nave);
    e.AplicarPaneles(e.Paneles());
    const CGeometriaSombreado g = e.GeometriaSombreado();
    const ModuloFV m = ModuloGenerico(static_cast<int>(estado.range(0)));
    const auto ajuste = AjustarDeSoto(m);
    if (!ajuste) {
        estado.SkipWithError(ajuste.Mensaje().c_str());
        return;
    }
    const ReparticionCadenas cadenas = FormarCadenas(e.vertientes, 20);
    std::vector<MuestraSolar> muestras;
    for (const MuestraSolar& s :
         MuestrasPeriodo({TipoPeriodo::AnioDia15, 2009, 1, 1, 15}, kLatitudPorDefecto)) {
        if (s.sol.elevacion > 0.0) {
            muestras.push_back(s);
        }
    }
    // The cache-less solves cost far more: every eighth instant stands for them
    // (TOLVEA_ELECTRICO_CADA for another share).
    const char* cada = std::getenv("TOLVEA_ELECTRICO_CADA");
    const std::size_t kCadaSinCache = cada ? std::max(1, std::atoi(cada)) : 8;
    double tSombra = 0.0, tCache = 0.0, tCruda = 0.0, tCacheMuestra = 0.0;
    std::int64_t resueltas = 0, reutilizadas = 0, cadenasSombra = 0;
    for (auto _ : estado) {
        tSombra = tCache = tCruda = tCacheMuestra = 0.0;
        CSombreado motor;
        CacheCurvas cache(m, *ajuste);
        ConfiguracionCurvas sinCache;
        sinCache.reutilizar = false;
        CacheCurvas cruda(m, *ajuste, sinCache);
        std::vector<SombraPanel> sombras;
        Luz luz;
        cadenasSombra = 0;
        for (std::size_t k = 0; k < muestras.size(); ++k) {
            const auto& s = muestras[k].sol;
            tSombra += Segundos(
                [&] { motor.Calcular(g, DireccionHaciaSol(s.azimut, s.elevacion), sombras); });
            Iluminar(m, e.vertientes, sombras, s.elevacion, luz);
            ResultadoInstante r;
            const double t = Segundos([&] { r = ResolverInstante(cache, cadenas, luz.entrada); });
            tCache += t;
            for (const auto& c : r.cadenas) {
                cadenasSombra += c.tocada;
            }
            benchmark::DoNotOptimize(r.cadenas.data());
            if (k % kCadaSinCache == 0) {
                tCacheMuestra += t;
                tCruda += Segundos([&] {
                    const auto rc = ResolverInstante(cruda, cadenas, luz.entrada);
                    benchmark::DoNotOptimize(rc.cadenas.data());
                });
            }
        }
        resueltas = cache.CurvasResueltas();
        reutilizadas = cache.CurvasReutilizadas();
    }
    const double n = static_cast<double>(muestras.size());
    estado.counters["modulos"] = g.NumPaneles();
    estado.counters["cadenas"] = static_cast<double>(cadenas.cadenas.size());
    estado.counters["instantes"] = n;
    estado.counters["cadenas_con_sombra/instante"] = cadenasSombra / n;
    estado.counters["curvas_resueltas"] = static_cast<double>(resueltas);
    estado.counters["curvas_reutilizadas"] = static_cast<double>(reutilizadas);
    estado.counters["ms_sombra/instante"] = 1e3 * tSombra / n;
    estado.counters["ms_electrico/instante"] = 1e3 * tCache / n;
    estado.counters["us/cadena"] = 1e6 * tCache / (n * cadenas.cadenas.size());
    // The targets: sun to DC power against the beam-only shading alone, and the cache's gain.
    estado.counters["(sombra+electrico)/sombra"] = (tSombra + tCache) / tSombra;
    estado.counters["sin_cache/con_cache"] = tCruda / tCacheMuestra;
}
BENCHMARK(BM_CadenasNaveGrande)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
