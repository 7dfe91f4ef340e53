// Power × hours, summed per module, string, slope and roof.
#include "modelo/electrico/EnergiaElectrica.h"

#include <numeric>

#include "modelo/base/Afirmacion.h"

namespace modelo {

// Sizes every sum once from the wiring, all at zero; the order of modules and strings fixed here
// is the one each instant given to Sumar must follow.
EnergiaElectrica::EnergiaElectrica(const ReparticionCadenas& reparticion, double pmpp_W)
    : reparticion_(reparticion), pmpp_W_(pmpp_W) {
    for (std::size_t v = 0; v < reparticion_.modulosPorVertiente.size(); ++v) {
        // Modules are numbered slope after slope, so counts of 3 and 2 give 0, 0, 0, 1, 1; a slope
        // without modules adds no entry here but keeps its place in vertientes_.
        vertienteModulo_.insert(vertienteModulo_.end(), reparticion_.modulosPorVertiente[v],
                                static_cast<int>(v));
    }
    modulos_.resize(vertienteModulo_.size());
    cadenas_.resize(reparticion_.cadenas.size());
    vertientes_.resize(reparticion_.modulosPorVertiente.size());
}

void EnergiaElectrica::Sumar(const ResultadoInstante& instante, double horas) {
    TOLVEA_AFIRMAR(instante.modulos.size() == modulos_.size());
    TOLVEA_AFIRMAR(instante.cadenas.size() == cadenas_.size());
    const double k = horas / 1000.0; // W·h to kWh
    for (std::size_t m = 0; m < modulos_.size(); ++m) {
        modulos_[m].enCadena += k * instante.modulos[m].enCadena;
        modulos_[m].mppConSombra += k * instante.modulos[m].mppConSombra;
        modulos_[m].mppSinSombra += k * instante.modulos[m].mppSinSombra;
    }
    // One weighting for string, slope and total, so that the three levels stay consistent and the
    // losses can be taken as differences of the sums.
    const auto sumar = [k](EnergiaCadenas& e, const ResultadoCadena& r) {
        e.sinSombra += k * r.sinSombra;
        e.conSombra += k * r.conSombra.potencia;
        e.sumaMppModulos += k * r.sumaMppModulos;
        e.porCadenas += k * r.porCadenas;
    };
    for (std::size_t c = 0; c < cadenas_.size(); ++c) {
        const ResultadoCadena& r = instante.cadenas[c];
        sumar(cadenas_[c], r);
        sumar(vertientes_[reparticion_.cadenas[c].vertiente], r);
        sumar(total_, r);
    }
    // An unwired module gives nothing with shade or without; its light is all lost to wiring.
    for (const int m : reparticion_.sinCadena) {
        // With conSombra left alone, a module at 300 W unshaded and 200 W shaded for one hour adds
        // 0.3 and 0.2 kWh: 0.1 counts as irradiance loss and 0.2 as electrical loss.
        const double sin = k * instante.modulos[m].mppSinSombra;
        vertientes_[vertienteModulo_[m]].sinSombra += sin;
        total_.sinSombra += sin;
        const double con = k * instante.modulos[m].mppConSombra;
        vertientes_[vertienteModulo_[m]].sumaMppModulos += con;
        total_.sumaMppModulos += con;
    }
}

// Ten modules of 400 W make 4 kWp, so 4800 kWh yield 1200; a rating of zero yields 0 instead of a
// division by zero.
double EnergiaElectrica::KwhPorKwpCadena(int k) const {
    TOLVEA_AFIRMAR(k >= 0 && static_cast<std::size_t>(k) < cadenas_.size());
    const double kwp = reparticion_.cadenas[k].modulos.size() * pmpp_W_ / 1000.0;
    return kwp > 0.0 ? cadenas_[k].conSombra / kwp : 0.0;
}

double EnergiaElectrica::KwhPorKwpVertiente(int v) const {
    TOLVEA_AFIRMAR(v >= 0 && static_cast<std::size_t>(v) < vertientes_.size());
    // Counts the slope's unwired modules too, which lowers its yield below that of its strings.
    const double kwp = reparticion_.modulosPorVertiente[v] * pmpp_W_ / 1000.0;
    return kwp > 0.0 ? vertientes_[v].conSombra / kwp : 0.0;
}

double EnergiaElectrica::KwhPorKwpTotal() const {
    const int n = std::accumulate(reparticion_.modulosPorVertiente.begin(),
                                  reparticion_.modulosPorVertiente.end(), 0);
    const double kwp = n * pmpp_W_ / 1000.0;
    return kwp > 0.0 ? total_.conSombra / kwp : 0.0;
}

} // namespace modelo
