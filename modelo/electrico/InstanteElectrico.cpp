// One instant of every string: three solves of each (shade, no shade, the bound), the curves
// shared through the cache.
#include "modelo/electrico/InstanteElectrico.h"

#include <algorithm>

#include "modelo/base/Afirmacion.h"

namespace modelo {

namespace {

// Some cell below the unshaded light by more than the tolerance; a light that is not a number is
// darkness to the cache, and so below too.
bool Tocado(const EntradaModulo& m, double tolerancia) {
    const double referencia = m.sinSombraDirecta > 0.0 ? m.sinSombraDirecta : m.sinSombra;
    const double umbral = referencia - tolerancia;
    return std::any_of(m.celulas.begin(), m.celulas.end(),
                       [umbral](double s) { return !(s >= umbral); });
}

} // namespace

ResultadoInstante ResolverInstante(CacheCurvas& cache, const ReparticionCadenas& reparticion,
                                   std::span<const EntradaModulo> modulos) {
    ResultadoInstante r;
    r.modulos.resize(modulos.size());
    // The shared curves keep alive what the bare pointers below name.
    std::vector<std::shared_ptr<const CurvaModulo>> guardadas;
    guardadas.reserve(2 * modulos.size());
    std::vector<const CurvaModulo*> conSombra(modulos.size()), sinSombra(modulos.size());
    std::vector<char> tocado(modulos.size());
    // Less than the rounding step is no shade.
    const double tolerancia = cache.Configuracion().pasoIrradiancia;
    for (std::size_t k = 0; k < modulos.size(); ++k) {
        const EntradaModulo& m = modulos[k];
        TOLVEA_AFIRMAR(m.celulas.empty() ||
                       m.celulas.size() ==
                           static_cast<std::size_t>(cache.ModuloDatos().NumeroCelulas()));
        guardadas.push_back(cache.CurvaUniforme(m.sinSombra, m.temperatura));
        sinSombra[k] = guardadas.back().get();
        tocado[k] = Tocado(m, tolerancia);
        const bool comoSinSombra = std::all_of(m.celulas.begin(), m.celulas.end(),
                                               [&](double s) { return s == m.sinSombra; });
        if (comoSinSombra) {
            conSombra[k] = sinSombra[k];
        } else {
            guardadas.push_back(cache.Curva(m.celulas, m.temperatura));
            conSombra[k] = guardadas.back().get();
        }
        r.modulos[k].mppConSombra = conSombra[k]->Mpp().potencia;
        r.modulos[k].mppSinSombra = sinSombra[k]->Mpp().potencia;
    }
    std::vector<const CurvaModulo*> con, sin, difusa;
    std::vector<std::pair<const CurvaModulo*, double>> tensiones;
    r.cadenas.reserve(reparticion.cadenas.size());
    for (const Cadena& cadena : reparticion.cadenas) {
        con.clear(), sin.clear(), difusa.clear();
        ResultadoCadena rc;
        for (const int k : cadena.modulos) {
            TOLVEA_AFIRMAR(k >= 0 && static_cast<std::size_t>(k) < modulos.size());
            con.push_back(conSombra[k]);
            sin.push_back(sinSombra[k]);
            rc.sumaMppModulos += r.modulos[k].mppConSombra;
            rc.tocada = rc.tocada || tocado[k];
        }
        rc.conSombra = cache.MppCadena(con);
        rc.sinSombra = cache.MppCadena(sin).potencia;
        if (rc.tocada) {
            for (const int k : cadena.modulos) {
                guardadas.push_back(cache.CurvaUniforme(modulos[k].difusa, modulos[k].temperatura));
                difusa.push_back(guardadas.back().get());
            }
            rc.porCadenas = cache.MppCadena(difusa).potencia;
        } else {
            rc.porCadenas = rc.conSombra.potencia;
        }
        // Each module's share at the string's current, each distinct curve evaluated once.
        tensiones.clear();
        for (const int k : cadena.modulos) {
            auto it = std::find_if(tensiones.begin(), tensiones.end(),
                                   [&](const auto& t) { return t.first == conSombra[k]; });
            if (it == tensiones.end()) {
                tensiones.emplace_back(conSombra[k], conSombra[k]->Tension(rc.conSombra.corriente));
                it = tensiones.end() - 1;
            }
            r.modulos[k].enCadena = rc.conSombra.corriente * it->second;
        }
        r.cadenas.push_back(rc);
    }
    return r;
}

} // namespace modelo
