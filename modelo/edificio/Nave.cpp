// Eave height and slope length of the hall.
#include "modelo/edificio/Nave.h"

#include "modelo/geometria/Angulos.h"

#include <cmath>

namespace modelo {

double CNave::AlturaAlero() const {
    return alto - std::tan(GradosARadianes(inclinacionTejado)) * (ancho / 2.0);
}

double CNave::LongitudVertiente() const {
    return ancho / (2.0 * std::cos(GradosARadianes(inclinacionTejado)));
}

} // namespace modelo
