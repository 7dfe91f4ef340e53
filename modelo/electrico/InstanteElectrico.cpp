// One instant of every string: three solves of each (shade, no shade, the bound), the curves
// shared through the cache.
#include "modelo/electrico/InstanteElectrico.h"

#include <algorithm>

#include "modelo/base/Afirmacion.h"

namespace modelo {

namespace {

bool Tocado(const EntradaModulo& m, double tolerancia) {
    return std::any_of(m.celulas.begin(), m.celulas.end(),
                       [&](double s) { return s < m.sinSombra - tolerancia; });
}

} // namespace

ResultadoInstante ResolverInstante(CacheCurvas& cache, const ReparticionCadenas& reparticion,
                                   std::span<const EntradaModulo> modulos) {
    ResultadoInstante r;
    r.modulos.resize(modulos.size());
    std::vector<std::shared_ptr<const CurvaModulo>> conSombra(modulos.size());
    std::vector<std::shared_ptr<const CurvaModulo>> sinSombra(modulos.size());
    for (std::size_t k = 0; k < modulos.size(); ++k) {
        const EntradaModulo& m = modulos[k];
        conSombra[k] = cache.Curva(m.celulas, m.temperatura);
        sinSombra[k] = cache.CurvaUniforme(m.sinSombra, m.temperatura);
        r.modulos[k].mppConSombra = conSombra[k]->Mpp().potencia;
        r.modulos[k].mppSinSombra = sinSombra[k]->Mpp().potencia;
    }
    // Less than the rounding step is no shade.
    const double tolerancia = cache.Configuracion().pasoIrradiancia;
    std::vector<std::shared_ptr<const CurvaModulo>> con, sin, difusa;
    r.cadenas.reserve(reparticion.cadenas.size());
    for (const Cadena& cadena : reparticion.cadenas) {
        con.clear(), sin.clear(), difusa.clear();
        ResultadoCadena rc;
        for (const int k : cadena.modulos) {
            TOLVEA_AFIRMAR(k >= 0 && static_cast<std::size_t>(k) < modulos.size());
            con.push_back(conSombra[k]);
            sin.push_back(sinSombra[k]);
            rc.sumaMppModulos += r.modulos[k].mppConSombra;
            rc.tocada = rc.tocada || Tocado(modulos[k], tolerancia);
        }
        rc.conSombra = cache.MppCadena(con);
        rc.sinSombra = cache.MppCadena(sin).potencia;
        if (rc.tocada) {
            for (const int k : cadena.modulos) {
                difusa.push_back(cache.CurvaUniforme(modulos[k].difusa, modulos[k].temperatura));
            }
            rc.porCadenas = cache.MppCadena(difusa).potencia;
        } else {
            rc.porCadenas = rc.conSombra.potencia;
        }
        for (const int k : cadena.modulos) {
            r.modulos[k].enCadena =
                rc.conSombra.corriente * conSombra[k]->Tension(rc.conSombra.corriente);
        }
        r.cadenas.push_back(rc);
    }
    return r;
}

} // namespace modelo
