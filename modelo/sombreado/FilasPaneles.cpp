// Finding the lines: consecutive panels of a slope, same shape, one step along their width; then
// rows that repeat one another, turned into the lines across them when those are longer.
#include "modelo/sombreado/FilasPaneles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace modelo {

namespace {

// Loose enough for the rounding of any layout, far too tight for two rows to pass as one; the
// shading bounds its own error from the deviations actually measured.
constexpr double kToleranciaPosicion = 1e-9;
constexpr double kToleranciaForma = 1e-12;

double MaximaDiferencia(const Vector3& a, const Vector3& b) {
    return NormaMaxima(Resta(a, b));
}

bool MismaForma(const PanelSombreado& a, const PanelSombreado& b) {
    return std::fabs(a.ancho - b.ancho) <= kToleranciaForma * a.ancho &&
           std::fabs(a.alto - b.alto) <= kToleranciaForma * a.alto &&
           MaximaDiferencia(a.ejeAncho, b.ejeAncho) <= kToleranciaForma &&
           MaximaDiferencia(a.ejeAlto, b.ejeAlto) <= kToleranciaForma &&
           MaximaDiferencia(a.normal, b.normal) <= kToleranciaForma;
}

// Whether b stands where a stands moved by paso, corner by corner.
bool Sigue(const PanelSombreado& a, const PanelSombreado& b, const Vector3& paso) {
    for (int c = 0; c < 4; ++c) {
        const Vector3 esperado = SumaEscalada(a.esquinas[c], paso, 1.0);
        const double escala =
            std::max({1.0, std::fabs(esperado[0]), std::fabs(esperado[1]), std::fabs(esperado[2])});
        if (MaximaDiferencia(esperado, b.esquinas[c]) > kToleranciaPosicion * escala) {
            return false;
        }
    }
    return true;
}

// A step from one panel to the next of its row runs along the panel's width.
bool PasoEnFila(const PanelSombreado& a, const Vector3& paso) {
    const double largo = ProductoEscalar(paso, a.ejeAncho);
    const Vector3 resto = SumaEscalada(paso, a.ejeAncho, -largo);
    return largo > 0.0 && Modulo(resto) <= kToleranciaPosicion * std::max(1.0, largo);
}

// Slot k of a line: its panel, or panel primero moved by k steps where it has none.
PanelSombreado EnRanura(const PiezasSombreado& g, const FilaPaneles& f, int k) {
    const int i = f.Panel(k);
    if (i >= 0) {
        return g.paneles[i];
    }
    PanelSombreado p = g.paneles[f.primero];
    for (Vector3& q : p.esquinas) {
        q = SumaEscalada(q, f.paso, k);
    }
    return p;
}

void Medir(const PiezasSombreado& g, FilaPaneles& f) {
    const PanelSombreado& p0 = g.paneles[f.primero];
    f.paso = {0.0, 0.0, 0.0};
    f.desviacion = f.desviacionEjes = f.desviacionLados = 0.0;
    if (f.numero > 1) {
        const PanelSombreado& ultimo = g.paneles[f.Panel(f.numero - 1)];
        const double pasos = f.numero - 1;
        for (int i = 0; i < 3; ++i) {
            f.paso[i] = (ultimo.esquinas[0][i] - p0.esquinas[0][i]) / pasos;
        }
    }
    for (int k = 0; k < f.numero; ++k) {
        if (f.Panel(k) < 0) {
            continue;
        }
        const PanelSombreado& p = g.paneles[f.Panel(k)];
        for (int c = 0; c < 4; ++c) {
            f.desviacion =
                std::max(f.desviacion,
                         MaximaDiferencia(p.esquinas[c], SumaEscalada(p0.esquinas[c], f.paso, k)));
        }
        f.desviacionEjes = std::max({f.desviacionEjes, MaximaDiferencia(p.ejeAncho, p0.ejeAncho),
                                     MaximaDiferencia(p.ejeAlto, p0.ejeAlto),
                                     MaximaDiferencia(p.normal, p0.normal)});
        f.desviacionLados = std::max(
            {f.desviacionLados, std::fabs(p.ancho - p0.ancho), std::fabs(p.alto - p0.alto)});
    }
}

// How far line b stands from line a moved by the step between their first panels.
RepeticionFila MedirRepeticion(const PiezasSombreado& g, const std::vector<FilaPaneles>& lineas,
                               int a, int b) {
    const FilaPaneles& la = lineas[a];
    const FilaPaneles& lb = lineas[b];
    const Vector3 traslado =
        Resta(g.paneles[lb.primero].esquinas[0], g.paneles[la.primero].esquinas[0]);
    RepeticionFila r{a, traslado};
    for (int k = 0; k < la.numero; ++k) {
        const PanelSombreado p = EnRanura(g, la, k);
        const PanelSombreado q = EnRanura(g, lb, k);
        for (int c = 0; c < 4; ++c) {
            r.desviacion =
                std::max(r.desviacion, MaximaDiferencia(SumaEscalada(p.esquinas[c], traslado, 1.0),
                                                        q.esquinas[c]));
        }
        r.desviacionEjes = std::max({r.desviacionEjes, MaximaDiferencia(p.ejeAncho, q.ejeAncho),
                                     MaximaDiferencia(p.ejeAlto, q.ejeAlto),
                                     MaximaDiferencia(p.normal, q.normal)});
        r.desviacionLados =
            std::max({r.desviacionLados, std::fabs(p.ancho - q.ancho), std::fabs(p.alto - q.alto)});
    }
    return r;
}

} // namespace

namespace {

// Consecutive panels of a slope one step along their width apart.
std::vector<FilaPaneles> FilasDeLaDistribucion(const PiezasSombreado& g) {
    std::vector<FilaPaneles> filas;
    const int n = g.NumPaneles();
    int k = 0;
    while (k < n) {
        FilaPaneles f;
        f.primero = k;
        f.numero = 1;
        const PanelSombreado& a = g.paneles[k];
        if (!a.Degenerado() && k + 1 < n && g.VertienteDe(k + 1) == g.VertienteDe(k)) {
            const Vector3 paso = Resta(g.paneles[k + 1].esquinas[0], a.esquinas[0]);
            if (PasoEnFila(a, paso)) {
                while (k + f.numero < n && g.VertienteDe(k + f.numero) == g.VertienteDe(k)) {
                    const PanelSombreado& previo = g.paneles[k + f.numero - 1];
                    const PanelSombreado& siguiente = g.paneles[k + f.numero];
                    if (siguiente.Degenerado() || !MismaForma(a, siguiente) ||
                        !Sigue(previo, siguiente, paso)) {
                        break;
                    }
                    ++f.numero;
                }
            }
        }
        Medir(g, f);
        filas.push_back(f);
        k += f.numero;
    }
    return filas;
}

// Whether row b repeats row a moved by `traslado`, as far as its first panel and its step show.
bool Repite(const PiezasSombreado& g, const FilaPaneles& a, const FilaPaneles& b,
            const Vector3& traslado) {
    return a.numero == b.numero && g.VertienteDe(a.primero) == g.VertienteDe(b.primero) &&
           MaximaDiferencia(a.paso, b.paso) <= kToleranciaForma * std::max(1.0, Modulo(a.paso)) &&
           MismaForma(g.paneles[a.primero], g.paneles[b.primero]) &&
           Sigue(g.paneles[a.primero], g.paneles[b.primero], traslado);
}

// Whether row b stands from row a along a's own step, as the pieces of one broken row do.
bool AlineadasConSuPaso(const PiezasSombreado& g, const FilaPaneles& a, const FilaPaneles& b) {
    const Vector3 traslado =
        Resta(g.paneles[b.primero].esquinas[0], g.paneles[a.primero].esquinas[0]);
    const double tt = ProductoEscalar(traslado, traslado);
    const double tp = ProductoEscalar(traslado, a.paso);
    const double pp = ProductoEscalar(a.paso, a.paso);
    return pp > 0.0 && !(tt * pp - tp * tp > 1e-12 * tt * pp);
}

double DistanciaAlPlano(const TrianguloSombreado& cara, const Vector3& punto) {
    return ProductoEscalar(Resta(punto, cara.esquinas[0]), cara.normal);
}

// How far the hall stands in front of each face's plane at most: about its rounding for a face
// of a convex hull, more for one of a hollow. None for a face without a plane.
std::vector<std::optional<double>> SalientesDeLaNave(const PiezasSombreado& g) {
    std::vector<std::optional<double>> salientes(g.nave.size());
    for (std::size_t c = 0; c < g.nave.size(); ++c) {
        if (!(Modulo(g.nave[c].normal) > 0.5)) {
            continue;
        }
        double saliente = 0.0;
        for (const TrianguloSombreado& otra : g.nave) {
            for (const Vector3& v : otra.esquinas) {
                saliente = std::max(saliente, DistanciaAlPlano(g.nave[c], v));
            }
        }
        salientes[c] = saliente;
    }
    return salientes;
}

// A ray from a point at distance -d from a face's plane, d ≥ 0, that meets a hall standing at
// most e in front of that plane meets it within (e + d) / (normal · haciaSol) of the point, and
// so at most that far in front of the panel the point lies on: below the nanometre that casts
// once normal · haciaSol exceeds twice (e + d) / 1e-9. A line's panels are translates of its
// first, so how far they stand from a plane changes linearly along it: its first and last
// panels bound every other's.
std::vector<CaraDelante> CarasDelanteDe(const PiezasSombreado& g,
                                        const std::vector<std::optional<double>>& salientes,
                                        double redondeo, const FilaPaneles& f) {
    std::vector<CaraDelante> caras;
    for (std::size_t c = 0; c < g.nave.size(); ++c) {
        if (!salientes[c]) {
            continue;
        }
        double detras = 0.0;
        for (const int k : {0, f.numero - 1}) {
            for (const Vector3& q : g.paneles[f.Panel(k)].esquinas) {
                detras = std::max(detras, -DistanciaAlPlano(g.nave[c], q));
            }
        }
        const double umbral =
            2.0 * (*salientes[c] + detras + 4.0 * f.desviacion + redondeo) / kHolguraSombra;
        if (umbral < 1.0) {
            caras.push_back({static_cast<int>(c), umbral});
        }
    }
    return caras;
}

void MarcarCarasDelante(const PiezasSombreado& g, std::vector<FilaPaneles>& lineas) {
    // The rounding of a distance to a plane among coordinates of this size.
    double escala = 1.0;
    for (const TrianguloSombreado& cara : g.nave) {
        for (const Vector3& v : cara.esquinas) {
            escala = std::max(escala, NormaMaxima(v));
        }
    }
    for (const PanelSombreado& p : g.paneles) {
        escala = std::max(escala, NormaMaxima(p.esquinas[0]));
    }
    const double redondeo = 64.0 * std::numeric_limits<double>::epsilon() * escala;
    const std::vector<std::optional<double>> salientes = SalientesDeLaNave(g);
    for (FilaPaneles& linea : lineas) {
        linea.carasDelante = CarasDelanteDe(g, salientes, redondeo, linea);
    }
}

// The rows from segment f on that stand on the lattice of its panels: slot j of row r where
// filas[f]'s first panel stands moved by r · traslado + j · paso, slots 0 … largo − 1, each row
// one or more segments with gaps between them (panels the layout left out). Each row's slots
// hold their panel or -1; `fin` is the first segment off the lattice.
struct Reticula {
    std::vector<std::vector<int>> filas;
    std::size_t fin = 0;
};

Reticula ReticulaDesde(const PiezasSombreado& g, const std::vector<FilaPaneles>& filas,
                       std::size_t f, const Vector3& traslado) {
    const FilaPaneles& base = filas[f];
    const int largo = base.numero;
    const Vector3& paso = base.paso;
    const PanelSombreado& p0 = g.paneles[base.primero];
    Reticula r;
    r.filas.emplace_back(static_cast<std::size_t>(largo), -1);
    for (int k = 0; k < largo; ++k) {
        r.filas[0][static_cast<std::size_t>(k)] = base.Panel(k);
    }
    r.fin = f + 1;
    const double tt = ProductoEscalar(traslado, traslado);
    const double tp = ProductoEscalar(traslado, paso);
    const double pp = ProductoEscalar(paso, paso);
    const double det = tt * pp - tp * tp;
    if (!(det > 1e-12 * tt * pp)) {
        return r; // rows along their own line: no lattice
    }
    int fila = 0;
    int ultimaRanura = largo - 1; // of the current row
    for (std::size_t s = f + 1; s < filas.size(); ++s) {
        const FilaPaneles& tramo = filas[s];
        const PanelSombreado& q = g.paneles[tramo.primero];
        if (g.VertienteDe(tramo.primero) != g.VertienteDe(base.primero) || q.Degenerado() ||
            !MismaForma(p0, q) ||
            (tramo.numero > 1 &&
             MaximaDiferencia(tramo.paso, paso) > kToleranciaForma * std::max(1.0, Modulo(paso)))) {
            break;
        }
        const Vector3 d = Resta(q.esquinas[0], p0.esquinas[0]);
        const double dt = ProductoEscalar(d, traslado);
        const double dp = ProductoEscalar(d, paso);
        const long long ri = std::llround((dt * pp - dp * tp) / det);
        const long long mi = std::llround((dp * tt - dt * tp) / det);
        const bool mismaFila = ri == fila && mi > ultimaRanura;
        if (!(mismaFila || ri == fila + 1) || mi < 0 || mi + tramo.numero > largo) {
            break;
        }
        bool enSuSitio = true;
        for (int k = 0; k < tramo.numero && enSuSitio; ++k) {
            const Vector3 mover = SumaEscalada(Escalar(traslado, static_cast<double>(ri)), paso,
                                               static_cast<double>(mi + k));
            enSuSitio = Sigue(p0, g.paneles[tramo.Panel(k)], mover);
        }
        if (!enSuSitio) {
            break;
        }
        if (!mismaFila) {
            r.filas.emplace_back(static_cast<std::size_t>(largo), -1);
            ++fila;
        }
        for (int k = 0; k < tramo.numero; ++k) {
            r.filas.back()[static_cast<std::size_t>(mi + k)] = tramo.Panel(k);
        }
        ultimaRanura = static_cast<int>(mi) + tramo.numero - 1;
        r.fin = s + 1;
    }
    return r;
}

// Whether some line across the lattice's rows goes on through a slot without a panel.
bool ConHuecos(const Reticula& r) {
    for (std::size_t j = 0; j < r.filas.front().size(); ++j) {
        bool visto = false;
        int vacias = 0; // since the last panel seen
        for (const std::vector<int>& fila : r.filas) {
            if (fila[j] >= 0) {
                if (visto && vacias > 0) {
                    return true;
                }
                visto = true;
                vacias = 0;
            } else {
                ++vacias;
            }
        }
    }
    return false;
}

int PanelesEn(const Reticula& r) {
    int n = 0;
    for (const std::vector<int>& fila : r.filas) {
        n +=
            static_cast<int>(std::count_if(fila.begin(), fila.end(), [](int i) { return i >= 0; }));
    }
    return n;
}

// The lines across a lattice's rows: one for each slot, from the first row that holds it to
// the last, through the rows that do not (a gap an obstacle leaves): a line split there would
// take its ends' own unions at every gap, and its rows' work again for each piece. A line
// repeats the one before it when both run over the same rows.
void LineasDeReticula(const PiezasSombreado& g, const Reticula& r,
                      std::vector<FilaPaneles>& lineas) {
    const std::size_t largo = r.filas.front().size();
    int anteriorDesde = -1, anteriorNumero = -1;
    for (std::size_t j = 0; j < largo; ++j) {
        std::size_t desde = 0, hasta = r.filas.size();
        while (desde < hasta && r.filas[desde][j] < 0) {
            ++desde;
        }
        while (hasta > desde && r.filas[hasta - 1][j] < 0) {
            --hasta;
        }
        if (desde == hasta) {
            continue;
        }
        FilaPaneles linea;
        for (std::size_t fila = desde; fila < hasta; ++fila) {
            linea.indices.push_back(r.filas[fila][j]);
        }
        linea.primero = linea.indices.front();
        linea.numero = static_cast<int>(linea.indices.size());
        if (linea.numero == 1) {
            linea.indices.clear();
        }
        Medir(g, linea);
        lineas.push_back(std::move(linea));
        const int l = static_cast<int>(lineas.size()) - 1;
        if (static_cast<int>(desde) == anteriorDesde && lineas[l].numero == anteriorNumero) {
            lineas[l].repite = MedirRepeticion(g, lineas, l - 1, l);
        }
        anteriorDesde = static_cast<int>(desde);
        anteriorNumero = lineas[l].numero;
    }
}

} // namespace

std::vector<FilaPaneles> DetectarFilas(const PiezasSombreado& g) {
    const std::vector<FilaPaneles> filas = FilasDeLaDistribucion(g);
    std::vector<FilaPaneles> lineas;
    // Lines across a slope's rows only where they take nearly all of its panels: a line of one
    // kind and one of the other step differently and share no shadow, so that a slope's lines
    // across among many rows would make both cast panel by panel on each other.
    std::size_t finVertiente = 0;
    int panelesVertiente = 0;
    const auto mayoria = [&](int paneles) { return 6 * paneles >= 5 * panelesVertiente; };
    std::size_t f = 0;
    while (f < filas.size()) {
        if (f >= finVertiente) {
            finVertiente = f;
            panelesVertiente = 0;
            while (finVertiente < filas.size() &&
                   g.VertienteDe(filas[finVertiente].primero) == g.VertienteDe(filas[f].primero)) {
                panelesVertiente += filas[finVertiente].numero;
                ++finVertiente;
            }
        }
        // The block of rows from f on that repeat one another by one translation.
        std::size_t fin = f + 1;
        if (filas[f].numero > 1 && fin < filas.size()) {
            const Vector3 traslado = Resta(g.paneles[filas[fin].primero].esquinas[0],
                                           g.paneles[filas[f].primero].esquinas[0]);
            while (fin < filas.size() && Repite(g, filas[fin - 1], filas[fin], traslado)) {
                ++fin;
            }
        }
        const int numFilas = static_cast<int>(fin - f);
        const int largo = filas[f].numero;
        // Rows broken by panels left out: the lattice of the rows before the first break may
        // go on through them, and its lines across the rows are far fewer than its rows.
        if (numFilas >= 2 && numFilas <= largo && fin < filas.size()) {
            const Vector3 traslado = Resta(g.paneles[filas[f + 1].primero].esquinas[0],
                                           g.paneles[filas[f].primero].esquinas[0]);
            const Reticula r = ReticulaDesde(g, filas, f, traslado);
            if (r.fin > fin && static_cast<int>(r.filas.size()) > largo &&
                (ConHuecos(r) || mayoria(PanelesEn(r)))) {
                LineasDeReticula(g, r, lineas);
                f = r.fin;
                continue;
            }
        }
        // Each line of the block repeats the one before it. Rows that follow one another along
        // their own line (a long row broken where its positions round apart) stay rows: lines
        // across them would step by a multiple of the rows' step, unlike every other line of
        // the slope, and so share nothing with them.
        const int primeraDelBloque = static_cast<int>(lineas.size());
        if (numFilas > largo && mayoria(numFilas * largo) &&
            !AlineadasConSuPaso(g, filas[f], filas[f + 1])) {
            for (int j = 0; j < largo; ++j) {
                FilaPaneles linea;
                linea.primero = filas[f].primero + j;
                linea.numero = numFilas;
                linea.salto = largo;
                Medir(g, linea);
                lineas.push_back(linea);
            }
        } else {
            lineas.insert(lineas.end(), filas.begin() + static_cast<std::ptrdiff_t>(f),
                          filas.begin() + static_cast<std::ptrdiff_t>(fin));
        }
        for (int l = primeraDelBloque + 1; l < static_cast<int>(lineas.size()); ++l) {
            lineas[l].repite = MedirRepeticion(g, lineas, l - 1, l);
        }
        f = fin;
    }
    MarcarCarasDelante(g, lineas);
    return lineas;
}

} // namespace modelo
