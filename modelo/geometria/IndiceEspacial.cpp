// The uniform grid: cell size from the boxes, then cell lists counted and filled in place.
#include "modelo/geometria/IndiceEspacial.h"

#include <algorithm>
#include <cmath>

namespace modelo {

namespace {

// Few enough cells that an empty part of the grid costs little next to the boxes.
constexpr double kCeldasPorCaja = 4.0;

} // namespace

int CIndiceEspacial::Columna(double x) const {
    const double c = std::floor((x - x0_) * inversoCelda_);
    return static_cast<int>(std::clamp(c, 0.0, static_cast<double>(columnas_ - 1)));
}

int CIndiceEspacial::Fila(double y) const {
    const double c = std::floor((y - y0_) * inversoCelda_);
    return static_cast<int>(std::clamp(c, 0.0, static_cast<double>(filas_ - 1)));
}

void CIndiceEspacial::Construir(const std::vector<Caja2D>& cajas) {
    cajas_ = cajas;
    if (marca_.size() < cajas_.size()) {
        marca_.resize(cajas_.size(), marcaActual_);
    }
    if (cajas_.empty()) {
        columnas_ = filas_ = 0;
        return;
    }

    Caja2D todo = cajas_.front();
    double sumaLado = 0.0;
    for (const Caja2D& c : cajas_) {
        todo.xMin = std::min(todo.xMin, c.xMin);
        todo.yMin = std::min(todo.yMin, c.yMin);
        todo.xMax = std::max(todo.xMax, c.xMax);
        todo.yMax = std::max(todo.yMax, c.yMax);
        sumaLado += std::max(c.xMax - c.xMin, c.yMax - c.yMin);
    }
    const double ancho = todo.xMax - todo.xMin;
    const double alto = todo.yMax - todo.yMin;
    const double n = static_cast<double>(cajas_.size());
    double celda = sumaLado / n;
    // Never more cells than kCeldasPorCaja per box, whatever the spread of the boxes.
    celda = std::max(celda, std::sqrt(ancho * alto / (kCeldasPorCaja * n)));
    celda = std::max({celda, ancho / (kCeldasPorCaja * n), alto / (kCeldasPorCaja * n)});
    if (!(celda > 0.0) || !std::isfinite(celda)) {
        celda = 1.0; // every box is a point, or they all coincide
    }
    x0_ = todo.xMin;
    y0_ = todo.yMin;
    inversoCelda_ = 1.0 / celda;
    columnas_ = static_cast<int>(std::floor(ancho * inversoCelda_)) + 1;
    filas_ = static_cast<int>(std::floor(alto * inversoCelda_)) + 1;
    const auto celdas = static_cast<std::size_t>(columnas_) * static_cast<std::size_t>(filas_);

    inicioCelda_.assign(celdas + 1, 0);
    for (const Caja2D& c : cajas_) {
        for (int cy = Fila(c.yMin); cy <= Fila(c.yMax); ++cy) {
            for (int cx = Columna(c.xMin); cx <= Columna(c.xMax); ++cx) {
                ++inicioCelda_[cy * columnas_ + cx + 1];
            }
        }
    }
    for (std::size_t c = 0; c < celdas; ++c) {
        inicioCelda_[c + 1] += inicioCelda_[c];
    }
    elementos_.resize(static_cast<std::size_t>(inicioCelda_[celdas]));
    cursor_.assign(inicioCelda_.begin(), inicioCelda_.end() - 1);
    for (int k = 0; k < static_cast<int>(cajas_.size()); ++k) {
        const Caja2D& c = cajas_[k];
        for (int cy = Fila(c.yMin); cy <= Fila(c.yMax); ++cy) {
            for (int cx = Columna(c.xMin); cx <= Columna(c.xMax); ++cx) {
                elementos_[cursor_[cy * columnas_ + cx]++] = k;
            }
        }
    }
}

} // namespace modelo
