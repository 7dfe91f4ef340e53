// Strings along the rows of each slope, serpentine, with the remainder as asked.
#include "modelo/electrico/Cadenas.h"

#include <algorithm>

#include "modelo/base/Afirmacion.h"

namespace modelo {

// Lays out each slope's panels as global indices in the order the cable visits them, then cuts
// that list into strings of modulosPorCadena. The list starts empty for each slope, which is what
// keeps a string from crossing into the next one.
ReparticionCadenas FormarCadenas(std::span<const CVertiente> vertientes, int modulosPorCadena,
                                 RestoCadenas resto) {
    TOLVEA_AFIRMAR(modulosPorCadena >= 1);
    ReparticionCadenas r;
    r.modulosPorCadena = modulosPorCadena;
    int base = 0;
    for (std::size_t v = 0; v < vertientes.size(); ++v) {
        const CVertiente& vert = vertientes[v];
        std::vector<int> orden;
        orden.reserve(vert.numPaneles);
        // Rows as the layout recorded them; without a record, the panels in their own order.
        if (vert.inicioFilas.empty()) {
            for (int p = 0; p < vert.numPaneles; ++p) {
                orden.push_back(base + p);
            }
        }
        for (std::size_t f = 0; f < vert.inicioFilas.size(); ++f) {
            const int desde = vert.inicioFilas[f];
            // Only row starts are recorded, so a row ends where the next begins and the last one
            // at numPaneles.
            const int hasta =
                f + 1 < vert.inicioFilas.size() ? vert.inicioFilas[f + 1] : vert.numPaneles;
            for (int k = 0; k < hasta - desde; ++k) {
                // With base 10, six panels and rows starting at 0 and 3, this gives 10, 11, 12,
                // 15, 14, 13.
                orden.push_back(base + (f % 2 == 0 ? desde + k : hasta - 1 - k));
            }
        }
        for (std::size_t k = 0; k < orden.size(); k += modulosPorCadena) {
            const std::size_t fin = std::min(orden.size(), k + modulosPorCadena);
            // Only the last cut can fall short: 7 panels in strings of 3 leave 1.
            if (fin - k < static_cast<std::size_t>(modulosPorCadena)) {
                if (resto == RestoCadenas::SinCadena) {
                    r.sinCadena.insert(r.sinCadena.end(), orden.begin() + k, orden.end());
                    break;
                }
                ++r.cadenasCortas;
            }
            r.cadenas.push_back({static_cast<int>(v), {orden.begin() + k, orden.begin() + fin}});
        }
        r.modulosPorVertiente.push_back(vert.numPaneles);
        // Unwired panels count too, so the next slope's global indices stay in step with the panel
        // numbering.
        base += vert.numPaneles;
    }
    return r;
}

} // namespace modelo
