// The panel-row layout of one slope: rows by the case table, counted, then placed.
#include "modelo/edificio/Vertiente.h"

#include "modelo/geometria/Angulos.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>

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
    return DistribuirSinDejarFuera(largo, anchoVertiente);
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

namespace {

// The panels' shape in layout coordinates and the slope after the setbacks, for the slots'
// fate.
struct Forma {
    Forma(const CVertiente& v, double largo, double anchoVertiente, int vertiente) {
        // The slope after the setbacks, in layout coordinates: the right slope's eave is at
        // y = 0, the left one's at y = anchoVertiente.
        const Retranqueos& r = v.retranqueos;
        const bool derecha = vertiente == 0;
        x0 = r.hastialOrigen;
        x1 = largo - r.hastialFinal;
        y0 = derecha ? r.alero : r.cumbrera;
        y1 = anchoVertiente - (derecha ? r.cumbrera : r.alero);
        conRetranqueos = r.Alguno();
        // The corners' heights over the roof are dropped: a tilted panel stands over its
        // footprint.
        const double a = GradosARadianes(DentroDeUnaVuelta(v.orientacion));
        const double b = GradosARadianes(DentroDeUnaVuelta(v.inclinacion));
        ancho = {v.anchoPanel * std::cos(a), v.anchoPanel * std::sin(a)};
        alto = {-v.altoPanel * std::sin(a) * std::cos(b), v.altoPanel * std::cos(a) * std::cos(b)};
    }

    void Huella(double px, double py, std::vector<Punto2>& huella) const {
        huella[0] = {px, py};
        huella[1] = {px + ancho[0], py + ancho[1]};
        huella[2] = {px + ancho[0] + alto[0], py + ancho[1] + alto[1]};
        huella[3] = {px + alto[0], py + alto[1]};
    }

    bool FueraPorRetranqueo(const std::vector<Punto2>& huella) const {
        bool fuera = false;
        for (const Punto2& q : huella) {
            fuera = fuera || q[0] < x0 || q[0] > x1 || q[1] < y0 || q[1] > y1;
        }
        return conRetranqueos && fuera;
    }

    double x0, x1, y0, y1;
    bool conRetranqueos;
    Punto2 ancho, alto;
};

struct Caja {
    double x0, y0, x1, y1;

    bool Separada(const Caja& c) const { return x1 < c.x0 || x0 > c.x1 || y1 < c.y0 || y0 > c.y1; }
};

Caja CajaDe(const std::vector<Punto2>& puntos) {
    Caja c{1e300, 1e300, -1e300, -1e300};
    for (const Punto2& q : puntos) {
        c = {std::min(c.x0, q[0]), std::min(c.y0, q[1]), std::max(c.x1, q[0]), std::max(c.y1, q[1])};
    }
    return c;
}

// A footprint's box grown by its clearance: a panel whose box stays clear of it is nowhere
// near, which spares the polygon tests for almost every panel of a large roof.
Caja CajaCrecida(const HuellaObstaculo& h) {
    const Caja c = CajaDe(h.contorno);
    const double m = std::max(h.holgura, 0.0);
    return {c.x0 - m, c.y0 - m, c.x1 + m, c.y1 + m};
}

constexpr std::uint8_t kQueda = 0;
constexpr std::uint8_t kPorRetranqueo = 1;
constexpr std::uint8_t kPorObstaculo = 2;

} // namespace

const CVertiente::Ranuras& CVertiente::RanurasActuales(double largo, double anchoVertiente) {
    const Ranuras* r = ranuras_.get();
    if (r && r->largo == largo && r->anchoVertiente == anchoVertiente &&
        r->orientacion == orientacion && r->anchoPanel == anchoPanel &&
        r->separacionPaneles == separacionPaneles && r->separacionFilas == separacionFilas &&
        r->inicio == inicio) {
        return *r;
    }
    auto nuevas = std::make_shared<Ranuras>();
    nuevas->resultado = DistribuirSinDejarFuera(largo, anchoVertiente);
    nuevas->largo = largo;
    nuevas->anchoVertiente = anchoVertiente;
    nuevas->orientacion = orientacion;
    nuevas->anchoPanel = anchoPanel;
    nuevas->separacionPaneles = separacionPaneles;
    nuevas->separacionFilas = separacionFilas;
    nuevas->inicio = inicio;
    nuevas->x = posicionX;
    nuevas->y = posicionY;
    nuevas->inicioFilas = inicioFilas;
    for (std::size_t f = 0; f < inicioFilas.size(); ++f) {
        const auto desde = static_cast<std::size_t>(inicioFilas[f]);
        const std::size_t hasta = f + 1 < inicioFilas.size()
                                      ? static_cast<std::size_t>(inicioFilas[f + 1])
                                      : posicionX.size();
        std::array<double, 4> c{1e300, 1e300, -1e300, -1e300};
        for (std::size_t i = desde; i < hasta; ++i) {
            c = {std::min(c[0], posicionX[i]), std::min(c[1], posicionY[i]),
                 std::max(c[2], posicionX[i]), std::max(c[3], posicionY[i])};
        }
        nuevas->cajasFilas.push_back(c);
    }
    estados_.reset();
    ranuras_ = std::move(nuevas);
    return *ranuras_;
}

std::shared_ptr<const CVertiente::Estados>
CVertiente::EstadosPara(int vertiente, double largo, double anchoVertiente,
                        const std::vector<HuellaObstaculo>& huellas) const {
    const Ranuras& ranuras = *ranuras_;
    const Forma forma(*this, largo, anchoVertiente, vertiente);
    std::vector<Caja> cajas;
    cajas.reserve(huellas.size());
    for (const HuellaObstaculo& h : huellas) {
        cajas.push_back(CajaCrecida(h));
    }
    std::vector<Punto2> huella(4);
    // Slot i's fate; `candidatas` are the footprints near it.
    const auto estadoDe = [&](std::size_t i, const std::vector<int>& candidatas) {
        forma.Huella(ranuras.x[i], ranuras.y[i], huella);
        if (forma.FueraPorRetranqueo(huella)) {
            return kPorRetranqueo;
        }
        const Caja panel = CajaDe(huella);
        for (const int h : candidatas) {
            if (!panel.Separada(cajas[static_cast<std::size_t>(h)]) &&
                Toca(huella, huellas[static_cast<std::size_t>(h)])) {
                return kPorObstaculo;
            }
        }
        return kQueda;
    };

    auto nuevos = std::make_shared<Estados>();
    nuevos->ranuras = ranuras_;
    nuevos->vertiente = vertiente;
    nuevos->retranqueos = retranqueos;
    nuevos->inclinacion = inclinacion;
    nuevos->altoPanel = altoPanel;
    nuevos->huellas = huellas;
    const Estados* viejos = estados_.get();
    if (viejos && viejos->ranuras == ranuras_ && viejos->vertiente == vertiente &&
        viejos->retranqueos == retranqueos && viejos->inclinacion == inclinacion &&
        viejos->altoPanel == altoPanel) {
        // Only the footprints that came or went change a slot's fate, and only of the slots
        // whose box meets theirs: the others keep theirs.
        std::vector<bool> emparejada(viejos->huellas.size(), false);
        std::vector<Caja> cambiadas;
        for (const HuellaObstaculo& h : huellas) {
            bool hallada = false;
            for (std::size_t k = 0; k < viejos->huellas.size() && !hallada; ++k) {
                if (!emparejada[k] && viejos->huellas[k] == h) {
                    emparejada[k] = true;
                    hallada = true;
                }
            }
            if (!hallada) {
                cambiadas.push_back(CajaCrecida(h));
            }
        }
        for (std::size_t k = 0; k < viejos->huellas.size(); ++k) {
            if (!emparejada[k]) {
                cambiadas.push_back(CajaCrecida(viejos->huellas[k]));
            }
        }
        if (cambiadas.empty() && viejos->huellas == huellas) {
            return estados_; // the same footprints in the same order: nothing to look at
        }
        nuevos->estado = viejos->estado;
        std::vector<int> todas(huellas.size());
        for (std::size_t h = 0; h < todas.size(); ++h) {
            todas[h] = static_cast<int>(h);
        }
        // A row's panels lie within its anchors' box grown by a panel's reach (and a hair for
        // the rounding of the corners).
        const double dx0 = std::min({0.0, forma.ancho[0], forma.alto[0], forma.ancho[0] + forma.alto[0]});
        const double dx1 = std::max({0.0, forma.ancho[0], forma.alto[0], forma.ancho[0] + forma.alto[0]});
        const double dy0 = std::min({0.0, forma.ancho[1], forma.alto[1], forma.ancho[1] + forma.alto[1]});
        const double dy1 = std::max({0.0, forma.ancho[1], forma.alto[1], forma.ancho[1] + forma.alto[1]});
        for (std::size_t f = 0; f < ranuras.inicioFilas.size() && !cambiadas.empty(); ++f) {
            const auto& a = ranuras.cajasFilas[f];
            const double holgura =
                1e-6 + 1e-9 * std::max({std::abs(a[0]), std::abs(a[1]), std::abs(a[2]), std::abs(a[3])});
            const Caja fila{a[0] + dx0 - holgura, a[1] + dy0 - holgura, a[2] + dx1 + holgura,
                            a[3] + dy1 + holgura};
            bool cerca = false;
            for (const Caja& c : cambiadas) {
                cerca = cerca || !fila.Separada(c);
            }
            if (!cerca) {
                continue;
            }
            const auto desde = static_cast<std::size_t>(ranuras.inicioFilas[f]);
            const std::size_t hasta = f + 1 < ranuras.inicioFilas.size()
                                          ? static_cast<std::size_t>(ranuras.inicioFilas[f + 1])
                                          : ranuras.x.size();
            for (std::size_t i = desde; i < hasta; ++i) {
                if (nuevos->estado[i] == kPorRetranqueo) {
                    continue; // the setbacks did not change
                }
                forma.Huella(ranuras.x[i], ranuras.y[i], huella);
                const Caja panel = CajaDe(huella);
                bool toca = false;
                for (const Caja& c : cambiadas) {
                    toca = toca || !panel.Separada(c);
                }
                if (toca) {
                    nuevos->estado[i] = estadoDe(i, todas);
                }
            }
        }
        return nuevos;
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
    // A footprint in several strips the panel spans is looked at more than once: harmless.
    std::vector<int> candidatas;
    nuevos->estado.resize(ranuras.x.size());
    for (std::size_t i = 0; i < ranuras.x.size(); ++i) {
        forma.Huella(ranuras.x[i], ranuras.y[i], huella);
        const Caja panel = CajaDe(huella);
        candidatas.clear();
        for (int t = tira(panel.x0); t <= tira(panel.x1); ++t) {
            const auto& en = enTira[static_cast<std::size_t>(t)];
            candidatas.insert(candidatas.end(), en.begin(), en.end());
        }
        nuevos->estado[i] = estadoDe(i, candidatas);
    }
    return nuevos;
}

ResultadoDistribucion
CVertiente::CalcularDistribucion(double largo, double anchoVertiente, int vertiente,
                                 const std::vector<HuellaObstaculo>& huellas) {
    const Ranuras& ranuras = RanurasActuales(largo, anchoVertiente);
    omitidos = {};
    if (ranuras.resultado != ResultadoDistribucion::Correcta ||
        (!retranqueos.Alguno() && huellas.empty())) {
        posicionX = ranuras.x;
        posicionY = ranuras.y;
        inicioFilas = ranuras.inicioFilas;
        numPaneles = static_cast<int>(posicionX.size());
        numFilas = static_cast<int>(inicioFilas.size());
        return ranuras.resultado;
    }
    estados_ = EstadosPara(vertiente, largo, anchoVertiente, huellas);
    // The panels kept keep their order; the first kept of each row starts a row of the layout.
    const std::vector<std::uint8_t>& estado = estados_->estado;
    posicionX.resize(estado.size());
    posicionY.resize(estado.size());
    inicioFilas.clear();
    std::size_t k = 0;
    for (std::size_t f = 0; f < ranuras.inicioFilas.size(); ++f) {
        const auto desde = static_cast<std::size_t>(ranuras.inicioFilas[f]);
        const std::size_t hasta = f + 1 < ranuras.inicioFilas.size()
                                      ? static_cast<std::size_t>(ranuras.inicioFilas[f + 1])
                                      : ranuras.x.size();
        const std::size_t primero = k;
        for (std::size_t i = desde; i < hasta; ++i) {
            const std::uint8_t e = estado[i];
            posicionX[k] = ranuras.x[i];
            posicionY[k] = ranuras.y[i];
            k += e == kQueda ? 1 : 0;
            omitidos.porRetranqueo += e == kPorRetranqueo ? 1 : 0;
            omitidos.porObstaculo += e == kPorObstaculo ? 1 : 0;
        }
        if (k > primero) {
            inicioFilas.push_back(static_cast<int>(primero));
        }
    }
    posicionX.resize(k);
    posicionY.resize(k);
    numPaneles = static_cast<int>(k);
    numFilas = static_cast<int>(inicioFilas.size());
    return ResultadoDistribucion::Correcta;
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
