// CTransformacion: places one body in the world (scale, rotation by axes, translation, mirror).
#pragma once

#include "modelo/geometria/Vectores.h"

#include <array>

namespace modelo {

using Matriz3 = std::array<std::array<double, 3>, 3>; // row-major

class CTransformacion {
public:
    Matriz3 rotacionNormalizada;
    Matriz3 rotacionInversa; // transpose of rotacionNormalizada; the one the mappings use
    Plano planoSimetria{0.0, 0.0, 0.0, 0.0};
    Vector3 traslacion{0.0, 0.0, 0.0};
    // Row i: world direction of the body's local axis i, of any non-zero length.
    Matriz3 rotacion{{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};
    double escala = 1.0;
    bool simetria = false;

    CTransformacion();

    // Re-derives the normalised and inverse rotations; false, changing nothing, on a zero row.
    bool Actualizar();

    Vector3 TransformarPunto(const Vector3& punto) const;
    // Rotation (and mirror) only; keeps the length of the direction unless mirrored.
    Vector3 TransformarNormal(const Vector3& direccion) const;

private:
    Vector3 Rotar(const Vector3& v) const;
    // A mirror plane without a normal has no perpendicular foot: such a mirror is skipped.
    bool Reflejando() const;
    Vector3 Reflejar(const Vector3& punto) const;
};

} // namespace modelo
