// Cartesian position of a viewpoint from its azimuth, elevation and distance.
#include "modelo/Observador.h"

#include "modelo/Angulos.h"

#include <cmath>

namespace modelo {

void CObservador::CalcularPosicion() {
    const double az = GradosARadianes(azimut);
    const double el = GradosARadianes(elevacion);
    posicion = {std::cos(az) * distancia * std::cos(el), std::sin(az) * distancia * std::cos(el),
                std::sin(el) * distancia};
}

} // namespace modelo
