// The panel-row layout of one slope: rows by the case table, counted, then placed.
#include "modelo/edificio/Vertiente.h"

#include "modelo/geometria/Angulos.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>

namespace modelo {

const char* DescribirResultado(ResultadoDistribucion resultado) {
    switch (resultado) {
    case ResultadoDistribucion::Correcta:
        return "";
    case ResultadoDistribucion::DatosNoValidos:
        return "Las medidas de la nave o de los paneles no son números válidos "
               "o dan una vertiente de tamaño negativo.";
    case ResultadoDistribucion::SeparacionFilasNula:
        return "La separación entre filas debe ser mayor que cero.";
    case ResultadoDistribucion::PasoPanelNulo:
        return "El ancho del panel más la separación entre paneles debe ser mayor que cero.";
    case ResultadoDistribucion::DemasiadasFilas:
        return "La separación entre filas es tan pequeña para esta nave que saldrían más de "
               "cuatro millones de filas.";
    case ResultadoDistribucion::DemasiadosPaneles:
        return "La distribución pasaría de 500000 paneles en una vertiente. "
               "Revise la inclinación del tejado, las medidas y las separaciones.";
    case ResultadoDistribucion::ValorImposible:
        return "La nave o los paneles tienen un valor imposible: una medida que no es mayor que "
               "0, un tejado demasiado inclinado para su alto, un inicio fuera de 0 a 100 %, "
               "paneles que colgarían del alero hasta bajo el suelo o un valor que no es un "
               "número.";
    }
    return "";
}

namespace {

struct OrientacionFilas {
    double grados;  // in [0, 180)
    bool invertida; // the row direction was turned by an odd number of half turns
};

// Exact for every finite angle: std::fmod has no rounding error, and the half turn taken off
// an angle in [180, 360) is exact too. A quotient grados / 180 would lose the turns of large
// angles and give an angle outside [0, 180).
OrientacionFilas ReducirOrientacion(double grados) {
    double resto = DentroDeUnaVuelta(grados);
    if (resto < 0.0) {
        resto += 360.0;
    }
    if (resto >= 360.0) { // a tiny negative angle rounds up to the full turn
        resto = 0.0;
    }
    if (resto >= 180.0) {
        return {resto - 180.0, true};
    }
    return {resto, false};
}

// One row of the slope: its foot, its length on the slope and where it enters.
struct Fila {
    double pie;
    double longitud;
    double entrada;
};

// The rows of one layout, visited in order of increasing foot.
class RecorridoFilas {
public:
    RecorridoFilas(double a, double b, double theta, double separacion, double inicio)
        : a_(a), b_(b), theta_(theta), alfa_(std::atan(b / a)), t_(b / std::tan(theta)),
          p0_(-b / std::tan(theta) + inicio * separacion / std::sin(theta)),
          paso_(separacion / std::sin(theta)) {}

    // Upper estimate of the rows visited; not finite when the rows never advance.
    double NumeroFilas() const { return p0_ < a_ ? (a_ - p0_) / paso_ + 1.0 : 0.0; }

    // Visits the rows with feet p0, p0 + Δp, … below A, at most `maximo` of them: the walk
    // ends whatever the step, even one that does not advance.
    template <class Visitar> void Recorrer(long long maximo, Visitar&& visitar) const {
        double p = p0_;
        for (long long i = 0; i < maximo && p < a_; ++i, p = p + paso_) {
            visitar(Medir(p));
        }
    }

private:
    Fila Medir(double p) const {
        const double seno = std::sin(theta_);
        const double coseno = std::cos(theta_);
        if (theta_ <= alfa_) {
            if (-t_ <= p && p <= a_ - t_) {
                return {p, b_ / seno + p / coseno, -p / coseno};
            }
            if (a_ - t_ < p && p <= 0.0) {
                return {p, a_ / coseno, -p / coseno};
            }
            return {p, (a_ - p) / coseno, 0.0};
        }
        if (-t_ <= p && p <= 0.0) {
            return {p, b_ / seno + p / coseno, -p / coseno};
        }
        if (0.0 < p && p <= a_ - t_) {
            return {p, b_ / seno, 0.0};
        }
        return {p, (a_ - p) / coseno, 0.0};
    }

    double a_, b_, theta_, alfa_, t_, p0_, paso_;
};

// Whole slots of a row; a hair below zero for a row through the start corner counts as none.
double PanelesEnFila(const Fila& fila, double paso) {
    const double n = std::floor(fila.longitud / paso);
    return n > 0.0 ? n : 0.0;
}

bool Finitos(std::initializer_list<double> valores) {
    for (const double v : valores) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

} // namespace

ResultadoDistribucion CVertiente::CalcularDistribucion(double largo, double anchoVertiente) {
    return CalcularDistribucion(largo, anchoVertiente, 0, {});
}

ResultadoDistribucion
CVertiente::CalcularDistribucion(double largo, double anchoVertiente, int vertiente,
                                 const std::vector<HuellaObstaculo>& huellas) {
    const ResultadoDistribucion r = DistribuirSinDejarFuera(largo, anchoVertiente);
    if (r == ResultadoDistribucion::Correcta && (retranqueos.Alguno() || !huellas.empty())) {
        DejarFuera(largo, anchoVertiente, vertiente, huellas);
    }
    return r;
}

ResultadoDistribucion CVertiente::DistribuirSinDejarFuera(double largo, double anchoVertiente) {
    omitidos = {};
    numPaneles = 0;
    numFilas = 0;
    inicioFilas.clear();
    posicionX.clear();
    posicionY.clear();

    const double a = largo;
    const double b = anchoVertiente;
    const double paso = separacionPaneles + anchoPanel;
    const double separacion = separacionFilas;
    if (!Finitos({a, b, orientacion, anchoPanel, separacionPaneles, paso, separacion, inicio})) {
        return ResultadoDistribucion::DatosNoValidos;
    }
    if (a == 0.0 || b == 0.0) {
        return ResultadoDistribucion::Correcta;
    }
    if (a < 0.0 || b < 0.0) {
        return ResultadoDistribucion::DatosNoValidos;
    }
    if (!(separacion > 0.0)) {
        return ResultadoDistribucion::SeparacionFilasNula;
    }
    if (!(paso > 0.0)) {
        return ResultadoDistribucion::PasoPanelNulo;
    }

    const OrientacionFilas filas = ReducirOrientacion(orientacion);
    double theta = GradosARadianes(filas.grados);
    // Rows along the eave go through the same formulas as all others. Below 1e-10 rad the feet
    // would lie so far out that the positions lose every digit, so smaller angles count as 0.
    if (theta < 1e-10) {
        theta = 1e-10;
    }
    const RecorridoFilas recorrido(a, b, theta, separacion, inicio);
    const double filasEstimadas = recorrido.NumeroFilas();
    if (!(filasEstimadas <= kMaxFilas)) {
        return ResultadoDistribucion::DemasiadasFilas;
    }
    // One row more than the estimate covers the rounding of the summed feet; the walk stops
    // at A before that in every real case, and both passes stop at the same row.
    const auto maximoFilas = static_cast<long long>(filasEstimadas) + 2;

    double total = 0.0;
    recorrido.Recorrer(maximoFilas, [&](const Fila& fila) { total += PanelesEnFila(fila, paso); });
    if (total > kMaxPanelesPorVertiente) {
        return ResultadoDistribucion::DemasiadosPaneles;
    }

    const auto cuenta = static_cast<std::size_t>(total);
    posicionX.resize(cuenta);
    posicionY.resize(cuenta);
    const double seno = std::sin(theta);
    const double coseno = std::cos(theta);
    const double extremo = filas.invertida ? anchoPanel : 0.0;
    std::size_t k = 0;
    recorrido.Recorrer(maximoFilas, [&](const Fila& fila) {
        const double n = PanelesEnFila(fila, paso);
        const double desplazamiento = fila.entrada + (fila.longitud - n * paso) * 0.5;
        if (n > 0.0 && k < cuenta) {
            inicioFilas.push_back(static_cast<int>(k));
        }
        for (double j = 0.0; j < n && k < cuenta; j += 1.0, ++k) {
            const double s = j * paso + desplazamiento + extremo;
            posicionX[k] = coseno * s + fila.pie;
            posicionY[k] = seno * s;
        }
    });
    numPaneles = static_cast<int>(k);
    numFilas = static_cast<int>(inicioFilas.size());
    return ResultadoDistribucion::Correcta;
}

namespace {

using Punto2 = std::array<double, 2>;

// Whether the convex polygons a and b (counter-clockwise or clockwise) share more than a
// boundary: no edge of either separates them.
bool SeSolapan(const std::vector<Punto2>& a, const std::vector<Punto2>& b) {
    const auto separa = [](const std::vector<Punto2>& p, const std::vector<Punto2>& q) {
        const std::size_t n = p.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Punto2& u = p[i];
            const Punto2& w = p[(i + 1) % n];
            const double nx = w[1] - u[1];
            const double ny = u[0] - w[0];
            double pMin = 1e300, pMax = -1e300, qMin = 1e300, qMax = -1e300;
            for (const Punto2& v : p) {
                const double d = nx * v[0] + ny * v[1];
                pMin = std::min(pMin, d);
                pMax = std::max(pMax, d);
            }
            for (const Punto2& v : q) {
                const double d = nx * v[0] + ny * v[1];
                qMin = std::min(qMin, d);
                qMax = std::max(qMax, d);
            }
            if (pMax <= qMin || qMax <= pMin) {
                return true;
            }
        }
        return false;
    };
    return !separa(a, b) && !separa(b, a);
}

double DistanciaCuadradaPuntoSegmento(const Punto2& p, const Punto2& a, const Punto2& b) {
    const double dx = b[0] - a[0];
    const double dy = b[1] - a[1];
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0.0 ? ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / l2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = p[0] - (a[0] + t * dx);
    const double ey = p[1] - (a[1] + t * dy);
    return ex * ex + ey * ey; // squared: only compared
}

// Between convex polygons that do not overlap: the least squared distance of a corner of either
// to an edge of the other.
double DistanciaCuadrada(const std::vector<Punto2>& a, const std::vector<Punto2>& b) {
    double d = 1e300;
    for (const auto& [p, q] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        const std::size_t n = q->size();
        for (const Punto2& v : *p) {
            for (std::size_t i = 0; i < n; ++i) {
                d = std::min(d, DistanciaCuadradaPuntoSegmento(v, (*q)[i], (*q)[(i + 1) % n]));
            }
        }
    }
    return d;
}

// Whether a panel's footprint comes within the footprint's clearance of an obstacle's: it
// overlaps it, or (with a clearance) stands nearer than the clearance.
bool Toca(const std::vector<Punto2>& panel, const HuellaObstaculo& h) {
    if (h.contorno.empty()) {
        return false;
    }
    if (h.contorno.size() >= 3 && SeSolapan(panel, h.contorno)) {
        return true;
    }
    return h.holgura > 0.0 && DistanciaCuadrada(panel, h.contorno) < h.holgura * h.holgura;
}

} // namespace

void CVertiente::DejarFuera(double largo, double anchoVertiente, int vertiente,
                            const std::vector<HuellaObstaculo>& huellas) {
    // The slope after the setbacks, in layout coordinates: the right slope's eave is at y = 0,
    // the left one's at y = anchoVertiente.
    const bool derecha = vertiente == 0;
    const double x0 = retranqueos.hastialOrigen;
    const double x1 = largo - retranqueos.hastialFinal;
    const double y0 = derecha ? retranqueos.alero : retranqueos.cumbrera;
    const double y1 = anchoVertiente - (derecha ? retranqueos.cumbrera : retranqueos.alero);
    const bool conRetranqueos = retranqueos.Alguno();
    // The corners' heights over the roof are dropped: a tilted panel stands over its footprint.
    const double a = GradosARadianes(DentroDeUnaVuelta(orientacion));
    const double b = GradosARadianes(DentroDeUnaVuelta(inclinacion));
    const Punto2 ancho{anchoPanel * std::cos(a), anchoPanel * std::sin(a)};
    const Punto2 alto{-altoPanel * std::sin(a) * std::cos(b),
                      altoPanel * std::cos(a) * std::cos(b)};
    // Each footprint's box grown by its clearance: a panel whose box stays clear of it is
    // nowhere near, which spares the polygon tests for almost every panel of a large roof.
    struct Caja {
        double x0, y0, x1, y1;
    };
    std::vector<Caja> cajas;
    cajas.reserve(huellas.size());
    for (const HuellaObstaculo& h : huellas) {
        Caja c{1e300, 1e300, -1e300, -1e300};
        for (const Punto2& q : h.contorno) {
            c = {std::min(c.x0, q[0]), std::min(c.y0, q[1]), std::max(c.x1, q[0]),
                 std::max(c.y1, q[1])};
        }
        const double m = std::max(h.holgura, 0.0);
        cajas.push_back({c.x0 - m, c.y0 - m, c.x1 + m, c.y1 + m});
    }
    // The boxes by strips along the eave, so that a panel looks at those of its strip only.
    const int numTiras =
        huellas.empty() ? 1 : static_cast<int>(std::min<std::size_t>(256, 4 * huellas.size()));
    const double anchoTira = largo > 0.0 ? largo / numTiras : 1.0;
    const auto tira = [&](double x) {
        const double t = std::floor(x / anchoTira);
        return static_cast<int>(std::clamp(t, 0.0, static_cast<double>(numTiras - 1)));
    };
    std::vector<std::vector<int>> enTira(static_cast<std::size_t>(numTiras));
    for (std::size_t h = 0; h < cajas.size(); ++h) {
        if (!(cajas[h].x0 <= cajas[h].x1)) {
            continue; // no corner
        }
        for (int t = tira(cajas[h].x0); t <= tira(cajas[h].x1); ++t) {
            enTira[static_cast<std::size_t>(t)].push_back(static_cast<int>(h));
        }
    }
    std::vector<int> inicios;
    std::size_t filaDelUltimo = 0;
    std::size_t k = 0;
    std::size_t fila = 0;
    std::vector<Punto2> huella(4);
    for (int i = 0; i < numPaneles; ++i) {
        const bool empiezaFila = fila < inicioFilas.size() && inicioFilas[fila] == i;
        if (empiezaFila) {
            ++fila;
        }
        const double px = posicionX[i];
        const double py = posicionY[i];
        huella[0] = {px, py};
        huella[1] = {px + ancho[0], py + ancho[1]};
        huella[2] = {px + ancho[0] + alto[0], py + ancho[1] + alto[1]};
        huella[3] = {px + alto[0], py + alto[1]};
        bool fuera = false;
        if (conRetranqueos) {
            for (const Punto2& q : huella) {
                fuera = fuera || q[0] < x0 || q[0] > x1 || q[1] < y0 || q[1] > y1;
            }
            if (fuera) {
                ++omitidos.porRetranqueo;
                continue;
            }
        }
        Caja panel{1e300, 1e300, -1e300, -1e300};
        for (const Punto2& q : huella) {
            panel = {std::min(panel.x0, q[0]), std::min(panel.y0, q[1]), std::max(panel.x1, q[0]),
                     std::max(panel.y1, q[1])};
        }
        // A box in several strips the panel spans is tested more than once: harmless.
        for (int t = tira(panel.x0); t <= tira(panel.x1) && !fuera; ++t) {
            for (const int h : enTira[static_cast<std::size_t>(t)]) {
                const Caja& c = cajas[static_cast<std::size_t>(h)];
                if (panel.x1 < c.x0 || panel.x0 > c.x1 || panel.y1 < c.y0 || panel.y0 > c.y1) {
                    continue;
                }
                if (Toca(huella, huellas[static_cast<std::size_t>(h)])) {
                    fuera = true;
                    break;
                }
            }
        }
        if (fuera) {
            ++omitidos.porObstaculo;
            continue;
        }
        // The first panel kept since the row began starts a row of the new layout.
        if (inicios.empty() || fila != filaDelUltimo) {
            inicios.push_back(static_cast<int>(k));
            filaDelUltimo = fila;
        }
        posicionX[k] = px;
        posicionY[k] = py;
        ++k;
    }
    posicionX.resize(k);
    posicionY.resize(k);
    numPaneles = static_cast<int>(k);
    inicioFilas = std::move(inicios);
    numFilas = static_cast<int>(inicioFilas.size());
}

bool CVertiente::FilasSeCruzan() const {
    return std::fmod(inclinacion, 180.0) == 0.0 && altoPanel > separacionFilas;
}

std::optional<PuestoEnFila> CVertiente::LocalizarPanel(int indice) const {
    if (indice < 0 || indice >= numPaneles || inicioFilas.empty() || inicioFilas.front() != 0 ||
        inicioFilas.back() >= numPaneles) {
        return std::nullopt;
    }
    // The last row that starts at or before the panel.
    const auto fila = std::upper_bound(inicioFilas.begin(), inicioFilas.end(), indice) - 1;
    return PuestoEnFila{static_cast<int>(fila - inicioFilas.begin()) + 1, indice - *fila + 1};
}

} // namespace modelo
