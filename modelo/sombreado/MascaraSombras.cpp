// The mask of a point: one ray towards the middle of each cell, through the picking's ray test.
#include "modelo/sombreado/MascaraSombras.h"

#include "modelo/base/Afirmacion.h"
#include "modelo/sol/Sol.h"
#include "modelo/sombreado/Seleccion.h"

#include <cmath>
#include <limits>

namespace modelo {

// Sorts the directions of the sky, as seen from one point, into free, blocked and behind the face,
// and finds the panel nearest the middle of the layout. The grid is sized from the two angular
// steps and starts out all free; a cell changes only when its centre direction fails the facing
// test or its ray meets something. Both functions read the geometry without changing it.
MascaraSombras CalcularMascaraSombras(const CGeometriaSombreado& geometria, const Vector3& punto,
                                      const Vector3& normal, int excepto, double pasoAzimut,
                                      double pasoElevacion) {
    TOLVEA_AFIRMAR(pasoAzimut > 0.0 && pasoElevacion > 0.0);
    MascaraSombras m;
    m.pasoAzimut = pasoAzimut;
    m.pasoElevacion = pasoElevacion;
    // Rounded, not truncated, so a quotient a hair under a whole number loses no column. Steps of
    // 5 give 72 columns and 18 rows, 1296 cells.
    m.columnas = static_cast<int>(std::lround(360.0 / pasoAzimut));
    m.filas = static_cast<int>(std::lround(90.0 / pasoElevacion));
    m.celdas.resize(static_cast<std::size_t>(m.columnas) * m.filas, CeldaMascara::Libre);
    constexpr double kAlzado = 1e-6;
    const Vector3 origen = SumaEscalada(punto, normal, kAlzado);
    for (int f = 0; f < m.filas; ++f) {
        for (int c = 0; c < m.columnas; ++c) {
            const Vector3 d = DireccionHaciaSol(m.Azimut(c), m.Elevacion(f));
            CeldaMascara& celda = m.celdas[static_cast<std::size_t>(f) * m.columnas + c];
            // Tested before the ray, which is then not cast for these cells. The negated form also
            // puts directions lying exactly in the plane here.
            if (!(ProductoEscalar(d, normal) > 0.0)) {
                celda = CeldaMascara::DeEspaldas;
            } else if (RayoObstruido(geometria, origen, d, excepto)) {
                celda = CeldaMascara::Tapada;
            }
        }
    }
    return m;
}

int PanelCentral(const CGeometriaSombreado& geometria) {
    const int n = geometria.NumPaneles();
    if (n == 0) {
        return -1;
    }
    double x = 0.0;
    double y = 0.0;
    std::vector<Vector3> centros(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const PanelSombreado& p = geometria.paneles[i];
        // Corners 0 and 2 are opposite, so their midpoint is the centre of the rectangle.
        centros[i] = Escalar(Suma(p.esquinas[0], p.esquinas[2]), 0.5);
        x += centros[i][0] / n;
        y += centros[i][1] / n;
    }
    int mejor = 0;
    double distancia = std::numeric_limits<double>::infinity();
    for (int i = 0; i < n; ++i) {
        const double d = std::hypot(centros[i][0] - x, centros[i][1] - y);
        // Strict, so the lowest index wins a tie: centres at x = 0 and x = 2 are both 1 from the
        // mean, and panel 0 stays.
        if (d < distancia) {
            distancia = d;
            mejor = i;
        }
    }
    return mejor;
}

} // namespace modelo
