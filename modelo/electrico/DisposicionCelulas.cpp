// Bypass groups from the cell layout, and cells placed on a portrait or landscape panel.
#include "modelo/electrico/DisposicionCelulas.h"

#include <algorithm>
#include <cmath>

#include "modelo/base/Afirmacion.h"

namespace modelo {

// Splits a module's cells among its bypass diodes by whole columns, and converts both ways between
// a point on the panel and a cell number. The two conversions swap the axes for landscape in the
// same manner, so the cell found under a cell's centre is that same cell; a change to one has to
// be made in the other.
std::vector<GrupoBypass> GruposBypass(const ModuloFV& m) {
    TOLVEA_AFIRMAR(m.diodos > 0 && m.columnas % m.diodos == 0);
    const int porDiodo = m.columnas / m.diodos;
    const bool medias = m.tipoCelula == TipoCelula::Media;
    const int mitades = medias ? 2 : 1;
    const int filasRama = m.filas / mitades;
    std::vector<GrupoBypass> grupos(m.diodos);
    for (int d = 0; d < m.diodos; ++d) {
        grupos[d].ramas.resize(mitades);
        for (int mitad = 0; mitad < mitades; ++mitad) {
            auto& rama = grupos[d].ramas[mitad];
            for (int fila = mitad * filasRama; fila < (mitad + 1) * filasRama; ++fila) {
                for (int columna = d * porDiodo; columna < (d + 1) * porDiodo; ++columna) {
                    rama.push_back(fila * m.columnas + columna);
                }
            }
        }
    }
    return grupos;
}

namespace {

int Tramo(double t, int n) {
    // At t = 1 the floor gives n, one past the last cell, so the clamp brings it back to n − 1.
    const int i = static_cast<int>(std::floor(t * n));
    return std::clamp(i, 0, n - 1);
}

} // namespace

int CelulaEnPanel(const ModuloFV& m, bool vertical, PuntoPanel p) {
    // Portrait: the short side (columns) runs along the width; landscape: the long side does.
    const int columna = vertical ? Tramo(p.u, m.columnas) : Tramo(p.v, m.columnas);
    const int fila = vertical ? Tramo(p.v, m.filas) : Tramo(p.u, m.filas);
    return fila * m.columnas + columna;
}

PuntoPanel CentroCelula(const ModuloFV& m, bool vertical, int celula) {
    TOLVEA_AFIRMAR(celula >= 0 && celula < m.NumeroCelulas());
    // With 6 columns, cell 8 has columna (2 + 0.5) / 6 ≈ 0.417; its row below comes from the
    // integer division 8 / 6 = 1.
    const double columna = (celula % m.columnas + 0.5) / m.columnas;
    const double fila = (celula / m.columnas + 0.5) / m.filas;
    return vertical ? PuntoPanel{columna, fila} : PuntoPanel{fila, columna};
}

} // namespace modelo
