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
