// One module's curve: each distinct light on its cells solved once, the branches and groups
// summed, the diodes' clamp, and its own maximum power point.
#include "modelo/electrico/CurvaModulo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "modelo/base/Afirmacion.h"

namespace modelo {

CurvaModulo::CurvaModulo(const ModeloDiodo& modelo, const std::vector<GrupoBypass>& grupos,
                         std::span<const double> irradiancias, double tc_C, double tensionBypass,
                         std::uint64_t identidad)
    : tensionBypass_(tensionBypass), identidad_(identidad) {
    std::map<double, int> indices;
    const auto nivel = [&](double s) {
        const auto [it, nuevo] = indices.try_emplace(s, static_cast<int>(niveles_.size()));
        if (nuevo) {
            niveles_.push_back(ParametrosCelula(modelo, Trasladar(modelo, s, tc_C)));
        }
        return it->second;
    };
    // The module's current is the branch current times the branches in parallel.
    double porRamas = 1.0;
    for (const GrupoBypass& g : grupos) {
        Grupo grupo;
        std::vector<double> ilMinimas;
        for (const auto& celulas : g.ramas) {
            std::map<int, int> cuenta;
            double ilMinima = 0.0;
            bool primera = true;
            for (const int c : celulas) {
                TOLVEA_AFIRMAR(c >= 0 && static_cast<std::size_t>(c) < irradiancias.size());
                const int n = nivel(irradiancias[c]);
                ++cuenta[n];
                ilMinima = primera ? niveles_[n].il : std::min(ilMinima, niveles_[n].il);
                primera = false;
            }
            Rama rama;
            for (const auto& [n, k] : cuenta) {
                rama.push_back({n, k});
            }
            grupo.ramas.push_back(std::move(rama));
            ilMinimas.push_back(ilMinima);
        }
        // Every group with as many branches: Tension shares the cell voltages between them.
        TOLVEA_AFIRMAR(!grupo.ramas.empty());
        TOLVEA_AFIRMAR(grupos_.empty() || grupos_[0].ramas.size() == grupo.ramas.size());
        porRamas = static_cast<double>(grupo.ramas.size());
        double suma = 0.0;
        for (std::size_t r = 0; r < grupo.ramas.size(); ++r) {
            // Tramos are ordered by level index, which is the same for equal branches.
            const auto& a = grupo.ramas[r];
            const auto& b = grupo.ramas[0];
            grupo.ramasIguales = grupo.ramasIguales && a.size() == b.size() &&
                                 std::equal(a.begin(), a.end(), b.begin(), [](auto x, auto y) {
                                     return x.nivel == y.nivel && x.celulas == y.celulas;
                                 });
            suma += ilMinimas[r];
            rodillas_.push_back(ilMinimas[r] * porRamas);
        }
        if (grupo.ramas.size() > 1) {
            rodillas_.push_back(suma);
        }
        grupos_.push_back(std::move(grupo));
    }
    for (const auto& p : niveles_) {
        corrienteMaxima_ = std::max(corrienteMaxima_, p.il * porRamas);
    }
    std::sort(rodillas_.begin(), rodillas_.end());
    rodillas_.erase(std::unique(rodillas_.begin(), rodillas_.end()), rodillas_.end());
    mpp_ =
        BuscarMaximaPotencia([this](double i) { return Tension(i); }, rodillas_, corrienteMaxima_);
}

double CurvaModulo::TensionRama(const Rama& rama, double i, double* dvdi) const {
    double v = 0.0, d = 0.0;
    for (const Tramo& t : rama) {
        const PuntoTension p = TensionDiodo(niveles_[t.nivel], i);
        v += t.celulas * p.v;
        d += t.celulas * p.dvdi;
    }
    if (dvdi) {
        *dvdi = d;
    }
    return v;
}

double CurvaModulo::TensionGrupo(const Grupo& grupo, double i) const {
    const auto n = grupo.ramas.size();
    double v = 0.0;
    if (n == 1 || grupo.ramasIguales) {
        v = TensionRama(grupo.ramas[0], i / static_cast<double>(n), nullptr);
    } else {
        // Two unequal halves: the split i1 + i2 = i where both show one voltage.
        // h(i1) = V1(i1) − V2(i − i1) falls as i1 grows.
        TOLVEA_AFIRMAR(n == 2);
        const auto h = [&](double i1, double* dh) {
            double d1 = 0.0, d2 = 0.0;
            const double r =
                TensionRama(grupo.ramas[0], i1, &d1) - TensionRama(grupo.ramas[1], i - i1, &d2);
            *dh = d1 + d2;
            return r;
        };
        double lo = 0.5 * i, hi = 0.5 * i, dh = 0.0;
        double paso = std::max(1e-3, 0.05 * corrienteMaxima_);
        while (h(lo, &dh) < 0.0 && paso < 1e6) {
            lo -= paso, paso *= 2.0;
        }
        while (h(hi, &dh) > 0.0 && paso < 1e6) {
            hi += paso, paso *= 2.0;
        }
        // Newton kept inside the bracket; a bisection wherever Newton would leave it or would
        // not halve the step (Numerical Recipes' rtsafe).
        double x = 0.5 * (lo + hi);
        double pasoAnterior = hi - lo, paso2 = pasoAnterior;
        double f = h(x, &dh);
        const double tolerancia = 1e-12 * (1.0 + std::abs(i));
        for (int k = 0; k < 200 && f != 0.0; ++k) {
            if (f > 0.0) {
                lo = x;
            } else {
                hi = x;
            }
            const bool fuera = ((x - hi) * dh - f) * ((x - lo) * dh - f) > 0.0;
            if (fuera || std::abs(2.0 * f) > std::abs(pasoAnterior * dh)) {
                pasoAnterior = paso2;
                paso2 = 0.5 * (hi - lo);
                x = lo + paso2;
            } else {
                pasoAnterior = paso2;
                paso2 = f / dh;
                x -= paso2;
            }
            if (std::abs(paso2) < tolerancia || hi - lo < tolerancia) {
                break;
            }
            f = h(x, &dh);
        }
        v = TensionRama(grupo.ramas[0], x, nullptr);
    }
    return std::max(v, -tensionBypass_);
}

double CurvaModulo::Tension(double i) const {
    // Most modules have one or two lights on their cells, shared by all their groups: each
    // light's cell voltage is found once for the branch current of groups whose branches carry
    // equal shares.
    constexpr std::size_t kMaxNiveles = 8;
    if (niveles_.size() > kMaxNiveles || grupos_.empty()) {
        double v = 0.0;
        for (const Grupo& g : grupos_) {
            v += TensionGrupo(g, i);
        }
        return v;
    }
    std::array<double, kMaxNiveles> celula;
    std::array<bool, kMaxNiveles> hecha{};
    double v = 0.0;
    for (const Grupo& g : grupos_) {
        if (g.ramas.size() > 1 && !g.ramasIguales) {
            v += TensionGrupo(g, i);
            continue;
        }
        const double corriente = i / static_cast<double>(g.ramas.size());
        double vg = 0.0;
        for (const Tramo& t : g.ramas[0]) {
            if (!hecha[t.nivel]) {
                celula[t.nivel] = TensionDiodo(niveles_[t.nivel], corriente).v;
                hecha[t.nivel] = true;
            }
            vg += t.celulas * celula[t.nivel];
        }
        v += std::max(vg, -tensionBypass_);
    }
    return v;
}

} // namespace modelo
