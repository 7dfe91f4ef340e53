// Curves keyed by the rounded light of each bypass branch (as counts of equal cells, since the
// order of cells in series does not matter) and the temperature bin; strings by their curves.
#include "modelo/electrico/CacheCurvas.h"

#include <algorithm>
#include <cmath>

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

namespace {

// Cells are never colder than −100 °C nor hotter than 150 °C; a temperature that is not a number
// is none: the standard 25 °C.
std::int64_t TramoTemperatura(double tc_C, double paso) {
    const double t = std::isfinite(tc_C) ? std::clamp(tc_C, -100.0, 150.0) : 25.0;
    return std::llround(t / paso);
}

// The rounded step of a light: darkness for one that is not a finite number or is negative, and
// no more than a hundred suns. Non-negative, so the cast rounds half up as floor(x + ½) would.
std::int64_t NivelIrradiancia(double s, double inversoPaso) {
    constexpr double kMaxima = 100'000.0; // W/m²
    const double acotada = std::isfinite(s) ? std::clamp(s, 0.0, kMaxima) : 0.0;
    return static_cast<std::int64_t>(acotada * inversoPaso + 0.5);
}

} // namespace

CacheCurvas::CacheCurvas(const ModuloFV& modulo, const ModeloDiodo& modelo,
                         ConfiguracionCurvas config)
    : modulo_(modulo), modelo_(modelo), config_(config), grupos_(GruposBypass(modulo)) {
    TOLVEA_AFIRMAR(config_.pasoIrradiancia > 0.0 && config_.pasoTemperatura > 0.0);
}

void CacheCurvas::Vaciar() {
    curvas_.clear();
    cadenas_.clear();
    claveUniforme_.clear();
    ultimaUniforme_.reset();
}

std::shared_ptr<const CurvaModulo> CacheCurvas::Curva(std::span<const double> irradiancias,
                                                      double tc_C) {
    TOLVEA_AFIRMAR(irradiancias.size() == static_cast<std::size_t>(modulo_.NumeroCelulas()));
    const double pasoS = config_.pasoIrradiancia, pasoT = config_.pasoTemperatura;
    const std::int64_t binT = TramoTemperatura(tc_C, pasoT);
    const double inverso = 1.0 / pasoS;
    const auto nivel = [inverso](double s) { return NivelIrradiancia(s, inverso); };
    clave_.clear();
    clave_.push_back(binT);
    const std::int64_t primero = nivel(irradiancias[0]);
    bool uniforme = true;
    for (const double s : irradiancias) {
        if (nivel(s) != primero) {
            uniforme = false;
            break;
        }
    }
    if (uniforme) {
        // Every cell alike: the shortest key, the one CurvaUniforme builds too.
        clave_.push_back(primero);
        clave_.push_back(-2);
    } else {
        for (const GrupoBypass& g : grupos_) {
            for (const auto& rama : g.ramas) {
                niveles_.clear();
                for (const int c : rama) {
                    niveles_.push_back(nivel(irradiancias[c]));
                }
                std::sort(niveles_.begin(), niveles_.end());
                // Runs of equal levels: level, count; −1 closes the branch.
                for (std::size_t k = 0; k < niveles_.size();) {
                    std::size_t fin = k;
                    while (fin < niveles_.size() && niveles_[fin] == niveles_[k]) {
                        ++fin;
                    }
                    clave_.push_back(niveles_[k]);
                    clave_.push_back(static_cast<std::int64_t>(fin - k));
                    k = fin;
                }
                clave_.push_back(-1);
            }
        }
    }
    if (config_.reutilizar) {
        if (uniforme && ultimaUniforme_ && clave_ == claveUniforme_) {
            ++curvasReutilizadas_;
            return ultimaUniforme_;
        }
        const auto it = curvas_.find(clave_);
        if (it != curvas_.end()) {
            ++curvasReutilizadas_;
            if (uniforme) {
                claveUniforme_ = clave_, ultimaUniforme_ = it->second;
            }
            return it->second;
        }
        if (curvas_.size() >= kMaxCurvasGuardadas) {
            Vaciar();
        }
    }
    ++curvasResueltas_;
    redondeadas_.resize(irradiancias.size());
    for (std::size_t c = 0; c < irradiancias.size(); ++c) {
        redondeadas_[c] = static_cast<double>(nivel(irradiancias[c])) * pasoS;
    }
    auto curva = std::make_shared<const CurvaModulo>(modelo_, grupos_, redondeadas_,
                                                     static_cast<double>(binT) * pasoT,
                                                     config_.tensionBypass, ++ultimaIdentidad_);
    if (config_.reutilizar) {
        curvas_.emplace(clave_, curva);
        if (uniforme) {
            claveUniforme_ = clave_, ultimaUniforme_ = curva;
        }
    }
    return curva;
}

std::shared_ptr<const CurvaModulo> CacheCurvas::CurvaUniforme(double irradiancia, double tc_C) {
    // The key Curva would build, without going through the cells, for the common case.
    if (config_.reutilizar && ultimaUniforme_) {
        const auto nivel = NivelIrradiancia(irradiancia, 1.0 / config_.pasoIrradiancia);
        if (claveUniforme_[0] == TramoTemperatura(tc_C, config_.pasoTemperatura) &&
            claveUniforme_[1] == nivel) {
            ++curvasReutilizadas_;
            return ultimaUniforme_;
        }
    }
    uniformes_.assign(modulo_.NumeroCelulas(), irradiancia);
    return Curva(uniformes_, tc_C);
}

PuntoPotencia CacheCurvas::MppCadena(std::span<const CurvaModulo* const> modulos) {
    const bool iguales = std::all_of(modulos.begin(), modulos.end(),
                                     [&](const CurvaModulo* c) { return c == modulos[0]; });
    if (!config_.reutilizar || iguales) {
        // Equal modules need no search: MppEnSerie scales the module's own point.
        ++cadenasResueltas_;
        return MppEnSerie(modulos);
    }
    // Curves are named by their numbers, never reused, so a key outlives nothing it names.
    std::vector<std::int64_t> clave;
    clave.reserve(modulos.size());
    for (const CurvaModulo* p : modulos) {
        if (p->Identidad() == 0) {
            ++cadenasResueltas_;
            return MppEnSerie(modulos);
        }
        clave.push_back(static_cast<std::int64_t>(p->Identidad()));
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
Distintas(std::span<const CurvaModulo* const> modulos) {
    std::vector<std::pair<const CurvaModulo*, int>> distintas;
    for (const CurvaModulo* m : modulos) {
        TOLVEA_AFIRMAR(m != nullptr);
        const auto it = std::find_if(distintas.begin(), distintas.end(),
                                     [&](const auto& d) { return d.first == m; });
        if (it == distintas.end()) {
            distintas.emplace_back(m, 1);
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

double TensionEnSerie(std::span<const CurvaModulo* const> modulos, double i) {
    return Suma(Distintas(modulos), i);
}

std::vector<const CurvaModulo*>
Punteros(std::span<const std::shared_ptr<const CurvaModulo>> modulos) {
    std::vector<const CurvaModulo*> p;
    p.reserve(modulos.size());
    for (const auto& m : modulos) {
        p.push_back(m.get());
    }
    return p;
}

PuntoPotencia MppEnSerie(std::span<const CurvaModulo* const> modulos) {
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
