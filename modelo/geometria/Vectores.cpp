// Distance, length, direction from angles, line-plane intersection and unit direction.
#include "modelo/geometria/Vectores.h"

#include "modelo/geometria/Angulos.h"

#include <algorithm>
#include <cmath>

namespace modelo {

double Distancia(const Vector3& p, const Vector3& q) {
    const double dx = p[0] - q[0];
    const double dy = p[1] - q[1];
    const double dz = p[2] - q[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Azimuth 90 with elevation 0 points along +y; at elevation 90 the result is +z whatever the
// azimuth, up to rounding.
Vector3 DireccionEsferica(double azimut, double elevacion) {
    const double az = GradosARadianes(azimut);
    const double el = GradosARadianes(elevacion);
    return {std::cos(el) * std::cos(az), std::cos(el) * std::sin(az), std::sin(el)};
}

bool InterseccionRectaPlano(const Plano& plano, const Vector3& punto, const Vector3& direccion,
                            Vector3& resultado) {
    const double denominador =
        plano[0] * direccion[0] + plano[1] * direccion[1] + plano[2] * direccion[2];
    // Only an exact zero counts as parallel; a nearly parallel line still gets its point, possibly
    // very far away.
    if (denominador == 0.0) {
        return false;
    }
    // Solves the plane equation for punto + t · direccion. For z = 1, a point at z = 3 and
    // direction (0, 0, 2), t is -1 and z comes to 1: t may be negative, and neither vector has to
    // be unit.
    const double t =
        -(plano[0] * punto[0] + plano[3] + plano[1] * punto[1] + plano[2] * punto[2]) / denominador;
    for (int i = 0; i < 3; ++i) {
        resultado[i] = t * direccion[i] + punto[i];
    }
    return true;
}

bool VectorUnitario(const Vector3& inicio, const Vector3& fin, Vector3& resultado) {
    for (int i = 0; i < 3; ++i) {
        resultado[i] = fin[i] - inicio[i];
    }
    const double longitud = Modulo(resultado);
    // Tested before dividing, so coincident points leave zeros in `resultado` and not NaN.
    if (longitud == 0.0) {
        return false;
    }
    for (double& componente : resultado) {
        componente /= longitud;
    }
    return true;
}

} // namespace modelo
