// Curves keyed by the rounded light of each bypass branch (as counts of equal cells, since the
// order of cells in series does not matter) and the temperature bin; strings by their curves.
#include "modelo/electrico/CacheCurvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "modelo/base/Afirmacion.h"

namespace modelo {

std::size_t CacheCurvas::Hash::operator()(const std::vector<std::int64_t>& clave) const {
    std::uint64_t h = 1469598103934665603ull;
    for (const std::int64_t x : clave) {
        h ^= static_cast<std::uint64_t>(x);
        h *= 1099511628211ull;
        h ^= h >> 29;
    }
    return static_cast<std::size_t>(h);
}

CacheCurvas::CacheCurvas(const ModuloFV& modulo, const ModeloDiodo& modelo,
                         ConfiguracionCurvas config)
    : modulo_(modulo), modelo_(modelo), config_(config), grupos_(GruposBypass(modulo)) {
    TOLVEA_AFIRMAR(config_.pasoIrradiancia > 0.0 && config_.pasoTemperatura > 0.0);
}

void CacheCurvas::Vaciar() {
    curvas_.clear();
    cadenas_.clear();
}

std::shared_ptr<const CurvaModulo> CacheCurvas::Curva(std::span<const double> irradiancias,
                                                      double tc_C) {
    TOLVEA_AFIRMAR(irradiancias.size() == static_cast<std::size_t>(modulo_.NumeroCelulas()));
    const double pasoS = config_.pasoIrradiancia, pasoT = config_.pasoTemperatura;
    const std::int64_t binT = std::llround(tc_C / pasoT);
    redondeadas_.resize(irradiancias.size());
    clave_.clear();
    clave_.push_back(binT);
    std::vector<std::int64_t> niveles;
    for (const GrupoBypass& g : grupos_) {
        for (const auto& rama : g.ramas) {
            niveles.clear();
            for (const int c : rama) {
                const double s =
                    std::isfinite(irradiancias[c]) ? std::max(irradiancias[c], 0.0) : 0.0;
                const std::int64_t q = std::llround(s / pasoS);
                redondeadas_[c] = static_cast<double>(q) * pasoS;
                niveles.push_back(q);
            }
            std::sort(niveles.begin(), niveles.end());
            // Runs of equal levels: level, count; a negative count closes the branch.
            for (std::size_t k = 0; k < niveles.size();) {
                std::size_t fin = k;
                while (fin < niveles.size() && niveles[fin] == niveles[k]) {
                    ++fin;
                }
                clave_.push_back(niveles[k]);
                clave_.push_back(static_cast<std::int64_t>(fin - k));
                k = fin;
            }
            clave_.push_back(-1);
        }
    }
    if (config_.reutilizar) {
        const auto it = curvas_.find(clave_);
        if (it != curvas_.end()) {
            ++curvasReutilizadas_;
            return it->second;
        }
        if (curvas_.size() >= kMaxCurvasGuardadas) {
            Vaciar();
        }
    }
    ++curvasResueltas_;
    auto curva = std::make_shared<const CurvaModulo>(
        modelo_, grupos_, redondeadas_, static_cast<double>(binT) * pasoT, config_.tensionBypass);
    if (config_.reutilizar) {
        curvas_.emplace(clave_, curva);
    }
    return curva;
}

std::shared_ptr<const CurvaModulo> CacheCurvas::CurvaUniforme(double irradiancia, double tc_C) {
    const std::vector<double> celulas(modulo_.NumeroCelulas(), irradiancia);
    return Curva(celulas, tc_C);
}

PuntoPotencia CacheCurvas::MppCadena(std::span<const std::shared_ptr<const CurvaModulo>> modulos) {
    if (!config_.reutilizar) {
        ++cadenasResueltas_;
        return MppEnSerie(modulos);
    }
    // The cache holds every curve it handed out, so their addresses name them until Vaciar.
    std::vector<std::int64_t> clave;
    clave.reserve(modulos.size());
    for (const auto& m : modulos) {
        std::int64_t id = 0;
        const CurvaModulo* p = m.get();
        std::memcpy(&id, &p, sizeof(p) < sizeof(id) ? sizeof(p) : sizeof(id));
        clave.push_back(id);
    }
    std::sort(clave.begin(), clave.end());
    const auto it = cadenas_.find(clave);
    if (it != cadenas_.end()) {
        ++cadenasReutilizadas_;
        return it->second;
    }
    ++cadenasResueltas_;
    const PuntoPotencia punto = MppEnSerie(modulos);
    cadenas_.emplace(std::move(clave), punto);
    return punto;
}

namespace {

// Distinct curves of a string and how many modules share each.
std::vector<std::pair<const CurvaModulo*, int>>
Distintas(std::span<const std::shared_ptr<const CurvaModulo>> modulos) {
    std::vector<std::pair<const CurvaModulo*, int>> distintas;
    for (const auto& m : modulos) {
        TOLVEA_AFIRMAR(m != nullptr);
        const auto it = std::find_if(distintas.begin(), distintas.end(),
                                     [&](const auto& d) { return d.first == m.get(); });
        if (it == distintas.end()) {
            distintas.emplace_back(m.get(), 1);
        } else {
            ++it->second;
        }
    }
    return distintas;
}

double Suma(const std::vector<std::pair<const CurvaModulo*, int>>& distintas, double i) {
    double v = 0.0;
    for (const auto& [curva, n] : distintas) {
        v += n * curva->Tension(i);
    }
    return v;
}

} // namespace

double TensionEnSerie(std::span<const std::shared_ptr<const CurvaModulo>> modulos, double i) {
    return Suma(Distintas(modulos), i);
}

PuntoPotencia MppEnSerie(std::span<const std::shared_ptr<const CurvaModulo>> modulos) {
    const auto distintas = Distintas(modulos);
    std::vector<double> rodillas;
    double maxima = 0.0;
    for (const auto& [curva, n] : distintas) {
        rodillas.insert(rodillas.end(), curva->Rodillas().begin(), curva->Rodillas().end());
        maxima = std::max(maxima, curva->CorrienteMaxima());
    }
    // Knees closer than a thousandth share one tight stretch of the grid.
    std::sort(rodillas.begin(), rodillas.end());
    rodillas.erase(std::unique(rodillas.begin(), rodillas.end(),
                               [](double a, double b) { return b - a <= 1e-3 * b; }),
                   rodillas.end());
    if (distintas.size() == 1) {
        // Equal modules: the string is the module times n.
        PuntoPotencia p = distintas[0].first->Mpp();
        p.tension *= distintas[0].second;
        p.potencia *= distintas[0].second;
        return p;
    }
    return BuscarMaximaPotencia([&](double i) { return Suma(distintas, i); }, rodillas, maxima);
}

} // namespace modelo
