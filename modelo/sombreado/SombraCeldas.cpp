// The cells' shares of a signed sum of polygons: each polygon cut to a row of cells, and the
// row's part shared among the columns by the trapezoids of its edges.
#include "modelo/sombreado/SombraCeldas.h"

#include <algorithm>
#include <cmath>

namespace modelo {

namespace {

// The part of a closed polygon on the side of the line y = corte where `encima` says. A
// polygon that is not convex, cut so, may keep edges doubled along the line, which add no
// area: the signed area of what is kept is that of its part on that side, holes included.
void RecortarEnY(const std::vector<Punto2>& entrada, std::vector<Punto2>& salida, double corte,
                 bool encima) {
    salida.clear();
    const std::size_t n = entrada.size();
    const auto dentro = [&](const Punto2& q) { return encima ? q.y >= corte : q.y <= corte; };
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Punto2& a = entrada[j];
        const Punto2& b = entrada[i];
        const bool enA = dentro(a), enB = dentro(b);
        if (enA != enB) {
            const double t = (corte - a.y) / (b.y - a.y);
            salida.push_back({a.x + t * (b.x - a.x), corte});
        }
        if (enB) {
            salida.push_back(b);
        }
    }
}

} // namespace

void CAreaPorCeldas::Empezar(double ancho, double alto, RejillaCeldas rejilla) {
    rejilla_ = rejilla;
    ancho_ = ancho;
    alto_ = alto;
    anchoCelda_ = ancho / rejilla.aLoAncho;
    altoCelda_ = alto / rejilla.aLoAlto;
    areas_.assign(static_cast<std::size_t>(rejilla.Celdas()), 0.0);
}

// The area of the polygon's part in the strip x0 ≤ x ≤ x1 is the sum over its edges, each cut
// to the strip, of (xa − xb)(ya + yb)/2: the strip's own sides are upright and add nothing.
// So each edge of a row's part gives each column it crosses the trapezoid of its piece there.
void CAreaPorCeldas::SumarEntrada(double signo) {
    if (entrada_.size() < 3) {
        return;
    }
    double yMin = entrada_[0].y, yMax = entrada_[0].y;
    for (const Punto2& q : entrada_) {
        yMin = std::min(yMin, q.y);
        yMax = std::max(yMax, q.y);
    }
    const int columnas = rejilla_.aLoAncho;
    const auto fila = [&](double y) {
        return std::clamp(static_cast<int>(std::floor(y / altoCelda_)), 0, rejilla_.aLoAlto - 1);
    };
    const auto columna = [&](double x) {
        return std::clamp(static_cast<int>(std::floor(x / anchoCelda_)), 0, columnas - 1);
    };
    for (int f = fila(yMin), ultima = fila(yMax); f <= ultima; ++f) {
        const std::vector<Punto2>* parte = &entrada_;
        // The lowest row takes all below it and the highest all above: rounding a hair outside
        // the panel stays in its border cells.
        if (f > 0) {
            RecortarEnY(*parte, auxiliar_, f * altoCelda_, true);
            parte = &auxiliar_;
        }
        if (f + 1 < rejilla_.aLoAlto) {
            RecortarEnY(*parte, franja_, (f + 1) * altoCelda_, false);
            parte = &franja_;
        }
        if (parte->size() < 3) {
            continue;
        }
        double* enFila = areas_.data() + static_cast<std::size_t>(f * columnas);
        const std::vector<Punto2>& p = *parte;
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            const Punto2 a = p[j], b = p[i];
            if (a.x == b.x) {
                continue;
            }
            const int ca = columna(a.x), cb = columna(b.x);
            if (ca == cb) {
                enFila[ca] += signo * 0.5 * (a.x - b.x) * (a.y + b.y);
                continue;
            }
            // Piece by piece across the columns, from a towards b.
            const double pendiente = (b.y - a.y) / (b.x - a.x);
            const int paso = cb > ca ? 1 : -1;
            Punto2 desde = a;
            for (int c = ca; c != cb; c += paso) {
                const double x = (paso > 0 ? c + 1 : c) * anchoCelda_;
                const Punto2 hasta{x, a.y + (x - a.x) * pendiente};
                enFila[c] += signo * 0.5 * (desde.x - hasta.x) * (desde.y + hasta.y);
                desde = hasta;
            }
            enFila[cb] += signo * 0.5 * (desde.x - b.x) * (desde.y + b.y);
        }
    }
}

void CAreaPorCeldas::SumarPanel(double signo) {
    for (int f = 0; f < rejilla_.aLoAlto; ++f) {
        for (int c = 0; c < rejilla_.aLoAncho; ++c) {
            // The last row and column reach the panel's own edges.
            const double w = c + 1 == rejilla_.aLoAncho ? ancho_ - c * anchoCelda_ : anchoCelda_;
            const double h = f + 1 == rejilla_.aLoAlto ? alto_ - f * altoCelda_ : altoCelda_;
            areas_[static_cast<std::size_t>(f * rejilla_.aLoAncho + c)] += signo * w * h;
        }
    }
}

void CAreaPorCeldas::Llenar(double fraccion) {
    std::fill(areas_.begin(), areas_.end(), 0.0);
    if (fraccion > 0.0) {
        SumarPanel(fraccion);
    }
}

void CAreaPorCeldas::Fracciones(double* salida) const {
    for (int f = 0; f < rejilla_.aLoAlto; ++f) {
        for (int c = 0; c < rejilla_.aLoAncho; ++c) {
            const double w = c + 1 == rejilla_.aLoAncho ? ancho_ - c * anchoCelda_ : anchoCelda_;
            const double h = f + 1 == rejilla_.aLoAlto ? alto_ - f * altoCelda_ : altoCelda_;
            const std::size_t k = static_cast<std::size_t>(f * rejilla_.aLoAncho + c);
            salida[k] = std::clamp(areas_[k] / (w * h), 0.0, 1.0);
        }
    }
}

CeldasEscena CeldasDe(const CGeometriaSombreado& geometria, std::array<RejillaCeldas, 2> rejillas) {
    return {rejillas, geometria.numPanelesDerecha};
}

void CeldasSombreadas::Empezar(int paneles) {
    desde_.assign(static_cast<std::size_t>(paneles), -1);
    uniforme_.assign(static_cast<std::size_t>(paneles), 1.0);
    fracciones_.clear();
}

void CeldasSombreadas::Uniformes(int panel, double fraccion) {
    desde_[static_cast<std::size_t>(panel)] = -1;
    uniforme_[static_cast<std::size_t>(panel)] = fraccion;
}

double* CeldasSombreadas::Nuevas(int panel, int cuantas) {
    desde_[static_cast<std::size_t>(panel)] = static_cast<int>(fracciones_.size());
    fracciones_.resize(fracciones_.size() + static_cast<std::size_t>(cuantas));
    return fracciones_.data() + desde_[static_cast<std::size_t>(panel)];
}

void CeldasSombreadas::Compartir(int desde, int panel) {
    desde_[static_cast<std::size_t>(panel)] = desde_[static_cast<std::size_t>(desde)];
    uniforme_[static_cast<std::size_t>(panel)] = uniforme_[static_cast<std::size_t>(desde)];
}

} // namespace modelo
