// CColocacion: where a body's mesh lands in the world, its own placement and its parent's folded
// into one affine map, so that flattening a large scene costs a few multiplies a corner.
#pragma once

#include "modelo/geometria/Transformacion.h"
#include "modelo/geometria/Vectores.h"

#include <cmath>

namespace modelo {

class CColocacion {
public:
    // The identity.
    CColocacion() = default;
    // As `t.TransformarPunto` and `t.TransformarNormal`, mirror included.
    explicit CColocacion(const CTransformacion& t);
    // `padre` applied after `propia`.
    CColocacion(const CColocacion& padre, const CColocacion& propia);

    Vector3 Punto(const Vector3& p) const {
        return {ProductoEscalar(puntos_[0], p) + traslacion_[0],
                ProductoEscalar(puntos_[1], p) + traslacion_[1],
                ProductoEscalar(puntos_[2], p) + traslacion_[2]};
    }
    // Σ Punto(p_i) over n points whose sum is `suma`: one map for the lot.
    Vector3 Suma(const Vector3& suma, double n) const {
        return {ProductoEscalar(puntos_[0], suma) + n * traslacion_[0],
                ProductoEscalar(puntos_[1], suma) + n * traslacion_[1],
                ProductoEscalar(puntos_[2], suma) + n * traslacion_[2]};
    }
    Vector3 Normal(const Vector3& n) const {
        const Vector3 r{ProductoEscalar(normales_[0], n), ProductoEscalar(normales_[1], n),
                        ProductoEscalar(normales_[2], n)};
        if (!unitaria_) {
            return r;
        }
        // A mirror keeps lengths; the unit length is restored against rounding only.
        const double m = Modulo(r);
        return m == 0.0 ? r : Escalar(r, 1.0 / m);
    }

private:
    Matriz3 puntos_{{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}}; // row-major
    Vector3 traslacion_{0.0, 0.0, 0.0};
    Matriz3 normales_{{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};
    bool unitaria_ = false; // a mirror on the way: normals come out unit
};

} // namespace modelo
