// The results of a shading sized for its geometry, and the answer to a sun below the level or
// behind the far horizon.
#include "modelo/sombreado/SombraPanel.h"

#include <algorithm>

namespace modelo {

bool PrepararSombras(const CGeometriaSombreado& geometria, const Vector3& haciaSol,
                     std::vector<SombraPanel>& sombras) {
    sombras.resize(static_cast<std::size_t>(geometria.NumPaneles()));
    if (!(haciaSol[2] > 0.0)) {
        std::fill(sombras.begin(), sombras.end(), SombraPanel{1.0, EstadoPanel::SinSol});
        return false;
    }
    return true;
}

bool SinSolTrasHorizonte(const PerfilHorizonte& horizonte, double azimut, double elevacion,
                         std::vector<SombraPanel>& sombras) {
    if (!TrasHorizonte(horizonte, azimut, elevacion)) {
        return false;
    }
    std::fill(sombras.begin(), sombras.end(), SombraPanel{1.0, EstadoPanel::SinSol});
    return true;
}

} // namespace modelo
