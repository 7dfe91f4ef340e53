// CIndiceEspacial: a uniform grid of 2-D boxes that finds the boxes overlapping a query box.
#pragma once

#include <algorithm>
#include <vector>

namespace modelo {

struct Caja2D {
    double xMin, yMin, xMax, yMax;

    // Open overlap: boxes that only touch do not overlap, so nothing of zero area is found.
    bool Solapa(const Caja2D& otra) const {
        return xMin < otra.xMax && otra.xMin < xMax && yMin < otra.yMax && otra.yMin < yMax;
    }
};

// Cells about the size of an average box, so each box sits in a few cells and a query looks
// at a few boxes whatever their number. Rebuilding reuses the storage: no allocation once
// the sizes have been reached.
class CIndiceEspacial {
public:
    // The boxes are copied; element k of a query is box k.
    void Construir(const std::vector<Caja2D>& cajas);

    // Calls visitar(k) once for every box k that overlaps the query.
    template <class Visitar> void Recorrer(const Caja2D& consulta, Visitar&& visitar) {
        if (cajas_.empty()) {
            return;
        }
        if (++marcaActual_ == 0) { // wrapped round: forget every old mark
            std::fill(marca_.begin(), marca_.end(), 0u);
            marcaActual_ = 1;
        }
        const int cx0 = Columna(consulta.xMin), cx1 = Columna(consulta.xMax);
        const int cy0 = Fila(consulta.yMin), cy1 = Fila(consulta.yMax);
        for (int cy = cy0; cy <= cy1; ++cy) {
            for (int cx = cx0; cx <= cx1; ++cx) {
                const int celda = cy * columnas_ + cx;
                for (int e = inicioCelda_[celda]; e < inicioCelda_[celda + 1]; ++e) {
                    const int k = elementos_[e];
                    if (marca_[k] == marcaActual_) {
                        continue;
                    }
                    marca_[k] = marcaActual_;
                    if (cajas_[k].Solapa(consulta)) {
                        visitar(k);
                    }
                }
            }
        }
    }

private:
    int Columna(double x) const;
    int Fila(double y) const;

    std::vector<Caja2D> cajas_;
    double x0_ = 0.0, y0_ = 0.0, inversoCelda_ = 1.0;
    int columnas_ = 0, filas_ = 0;
    std::vector<int> inicioCelda_; // element range of cell c: [inicioCelda_[c], inicioCelda_[c+1])
    std::vector<int> elementos_;
    std::vector<int> cursor_;
    std::vector<unsigned> marca_; // query that last saw each box, so none is visited twice
    unsigned marcaActual_ = 0;
};

} // namespace modelo
