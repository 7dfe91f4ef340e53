// Lists of shadows compared corner by corner, with the bound on the area that their distance
// gives.
#include "modelo/sombreado/UnionesRecordadas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace modelo {

namespace {

// Of the panel's area: far below the 1e-7 to which the shading answers.
constexpr double kErrorRecordada = 1e-9;
// Panels whose sides differ by more than this part are not alike.
constexpr double kMismoLado = 1e-12;

bool MismoLado(double a, double b) {
    return std::fabs(a - b) <= kMismoLado * std::max(a, b);
}

// So few unions are cheaper looked through than found by their corners.
constexpr std::size_t kPocasUniones = 512;

// The sum of the coordinates of every corner of the shadows, in their order.
void Sumar(const Poligono2& p, double& suma) {
    for (int i = 0; i < p.n; ++i) {
        suma += p.v[i].x + p.v[i].y;
    }
}
double Clave(const std::vector<const PoligonoSombra*>& sombras) {
    double suma = 0.0;
    for (const PoligonoSombra* s : sombras) {
        Sumar(s->esquinas, suma);
    }
    return suma;
}

double Permitido(const PanelSombreado& receptor) {
    return kErrorRecordada * receptor.Area();
}

} // namespace

// The same sum from the copies kept of a union's shadows.
double CUnionesRecordadas::ClaveDe(const Union& u) const {
    double suma = 0.0;
    for (std::size_t k = 0; k < u.n; ++k) {
        const Guardada& g = sombras_[u.desde + k];
        for (int i = 0; i < g.n; ++i) {
            suma += esquinas_[g.desde + i].x + esquinas_[g.desde + i].y;
        }
    }
    return suma;
}

void CUnionesRecordadas::Olvidar() {
    uniones_.clear();
    sombras_.clear();
    esquinas_.clear();
    porEsquinas_.clear();
}

std::optional<double> CUnionesRecordadas::Buscar(const std::vector<const PoligonoSombra*>& sombras,
                                                 const PanelSombreado& receptor) {
    double sumaAreas = 0.0;
    for (const PoligonoSombra* s : sombras) {
        sumaAreas += s->area;
    }
    const double permitido = Permitido(receptor);
    // Every shadow lies in the panel, so its perimeter is at most the panel's.
    const double perimetro = 2.0 * (receptor.ancho + receptor.alto);
    // A corner moved by d in each coordinate moves by at most √2·d, and a convex shadow whose
    // corners move by at most r stays within r of it: its area changes by at most its perimeter
    // times r plus a disc of radius r, and so does the union's by at most the sum of those.
    const auto coincide = [&](const Union& u) {
        double error = 0.0;
        for (std::size_t k = 0; k < u.n; ++k) {
            // The largest difference of a coordinate between corresponding corners.
            const Guardada& a = sombras_[u.desde + k];
            const Poligono2& b = sombras[k]->esquinas;
            if (a.n != b.n) {
                return false;
            }
            const Punto2* esquina = esquinas_.data() + a.desde;
            double d = 0.0;
            for (int i = 0; i < a.n; ++i) {
                d = std::max(d, std::fabs(esquina[i].x - b.v[i].x));
                d = std::max(d, std::fabs(esquina[i].y - b.v[i].y));
            }
            const double r = std::numbers::sqrt2 * d;
            error += perimetro * r + std::numbers::pi * r * r;
            if (!(error <= permitido)) {
                return false;
            }
        }
        return true;
    };
    const auto encaja = [&](const Union& u) {
        return u.n == sombras.size() && std::fabs(u.sumaAreas - sumaAreas) <= permitido &&
               MismoLado(u.ancho, receptor.ancho) && MismoLado(u.alto, receptor.alto) &&
               coincide(u);
    };
    // The newest first: the panel before is the likeliest alike.
    if (uniones_.size() <= kPocasUniones) {
        for (auto u = uniones_.rbegin(); u != uniones_.rend(); ++u) {
            if (u->n == sombras.size() && std::fabs(u->sumaAreas - sumaAreas) <= permitido &&
                MismoLado(u->ancho, receptor.ancho) && MismoLado(u->alto, receptor.alto) &&
                coincide(*u)) {
                return u->area;
            }
        }
        return std::nullopt;
    }
    // Only the unions whose shadows' corners could lie that near are looked at: shadow k's
    // corners within d_k of them in each coordinate, with Σ √2 · perimetro · d_k ≤ permitido,
    // so the sum of the coordinates of its at most kMaxEsquinasSombra corners moves by at most
    // 2 · kMaxEsquinasSombra · Σ d_k (taken twice, for the rounding of the sums). Shadows moved
    // along a row have equal areas: the corners tell them apart where the areas cannot.
    // Still the newest first, as a search through them all would find them.
    const double clave = Clave(sombras);
    const double radio = 4.0 * kMaxEsquinasSombra * permitido / (std::numbers::sqrt2 * perimetro);
    candidatos_.clear();
    for (auto c = porEsquinas_.lower_bound(clave - radio);
         c != porEsquinas_.end() && c->first <= clave + radio; ++c) {
        candidatos_.push_back(c->second);
    }
    std::sort(candidatos_.begin(), candidatos_.end(), std::greater<>());
    for (const std::size_t k : candidatos_) {
        if (encaja(uniones_[k])) {
            return uniones_[k].area;
        }
    }
    return std::nullopt;
}

void CUnionesRecordadas::Recordar(const std::vector<const PoligonoSombra*>& sombras,
                                  const PanelSombreado& receptor, double area) {
    double sumaAreas = 0.0;
    for (const PoligonoSombra* s : sombras) {
        sumaAreas += s->area;
        sombras_.push_back({esquinas_.size(), s->esquinas.n});
        esquinas_.insert(esquinas_.end(), s->esquinas.v.begin(),
                         s->esquinas.v.begin() + s->esquinas.n);
    }
    uniones_.push_back({receptor.ancho, receptor.alto, sumaAreas, sombras_.size() - sombras.size(),
                        sombras.size(), area});
    // Past a few unions they are found by their corners: all of them then, this one too.
    if (uniones_.size() == kPocasUniones + 1) {
        for (std::size_t k = 0; k < uniones_.size(); ++k) {
            porEsquinas_.emplace(ClaveDe(uniones_[k]), k);
        }
    } else if (uniones_.size() > kPocasUniones + 1) {
        porEsquinas_.emplace(ClaveDe(uniones_.back()), uniones_.size() - 1);
    }
}

} // namespace modelo
