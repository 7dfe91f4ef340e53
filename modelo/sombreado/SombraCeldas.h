// The shade on every cell of a panel: the panel's rectangle cut into equal cells, and the part
// of each that the union of the panel's shadows covers. A bypass group's current is held by its
// most shaded cell, so the panel's total is not enough for its power.
#pragma once

#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/SombraConvexa.h"

#include <array>
#include <vector>

namespace modelo {

// Cells along the panel's width (its lower edge) and along its height.
struct RejillaCeldas {
    int aLoAncho = 1;
    int aLoAlto = 1;

    int Celdas() const { return aLoAncho * aLoAlto; }
    friend bool operator==(const RejillaCeldas&, const RejillaCeldas&) = default;
};

// Signed areas of polygons in a panel's frame [0, ancho] × [0, alto], split among its cells:
// the union's area is a signed sum of polygons (shadows that meet no other, the terms of an
// inclusion–exclusion, the panel less what it leaves lit), and so is each cell's part of it.
// Each polygon is cut once by each row of cells it reaches, and that row's part is shared out
// among the columns edge by edge, never cut cell by cell.
class CAreaPorCeldas {
public:
    void Empezar(double ancho, double alto, RejillaCeldas rejilla);

    // A simple polygon, counter-clockwise for a positive area, times `signo`.
    template <class Poligono> void Sumar(const Poligono& p, double signo) {
        entrada_.assign(p.v.begin(), p.v.begin() + p.n);
        SumarEntrada(signo);
    }
    void Sumar(const std::vector<Punto2>& p, double signo) {
        entrada_ = p;
        SumarEntrada(signo);
    }
    // Every cell whole, times `signo`.
    void SumarPanel(double signo);
    // Every cell covered (1) or free (0), whatever was summed.
    void Llenar(double fraccion);

    // The areas summed so far, to go back to where a union's method gives up half-way.
    const std::vector<double>& Areas() const { return areas_; }
    void Restaurar(const std::vector<double>& areas) { areas_ = areas; }

    // Row by row from the lower edge: cell (columna, fila) at fila · aLoAncho + columna; each the
    // part of it covered, 0 to 1.
    void Fracciones(double* salida) const;

private:
    void SumarEntrada(double signo);

    RejillaCeldas rejilla_;
    double ancho_ = 0.0, alto_ = 0.0, anchoCelda_ = 0.0, altoCelda_ = 0.0;
    std::vector<double> areas_;
    std::vector<Punto2> entrada_, franja_, auxiliar_;
};

// How the panels of each slope are cut into cells: the right slope's grid for its panels,
// which the geometry puts first, the left one's for the rest.
struct CeldasEscena {
    std::array<RejillaCeldas, 2> rejillas; // right slope, left slope
    int numPanelesDerecha = 0;

    RejillaCeldas De(int panel) const { return rejillas[panel < numPanelesDerecha ? 0 : 1]; }
};

CeldasEscena CeldasDe(const CGeometriaSombreado& geometria, std::array<RejillaCeldas, 2> rejillas);

// The shaded part of every cell of every panel at one sun. Most panels are in full sun or full
// shade, or share one union with the rest of their run: only each union taken keeps its own
// cells, and a panel holds either one value for all its cells or the cells of its union.
class CeldasSombreadas {
public:
    // The shaded part, 0 to 1, of cell `celda` (RejillaCeldas' order) of panel `panel`.
    double Fraccion(int panel, int celda) const {
        const int d = desde_[static_cast<std::size_t>(panel)];
        return d < 0 ? uniforme_[static_cast<std::size_t>(panel)]
                     : fracciones_[static_cast<std::size_t>(d + celda)];
    }
    // Whether every cell of the panel has the same shade (then Fraccion(panel, 0) is it).
    bool Uniforme(int panel) const { return desde_[static_cast<std::size_t>(panel)] < 0; }
    // The first cell of a panel that is not uniform, in the panel's grid order; a run of panels
    // that share one union points to the same cells.
    const double* Celdas(int panel) const {
        return fracciones_.data() + desde_[static_cast<std::size_t>(panel)];
    }

    // For the engine that fills it.
    void Empezar(int paneles);
    void Uniformes(int panel, double fraccion);
    double* Nuevas(int panel, int cuantas);
    void Compartir(int desde, int panel);

private:
    std::vector<int> desde_;
    std::vector<double> uniforme_;
    std::vector<double> fracciones_;
};

} // namespace modelo
