// Placement of a body: normalised rotation, point and normal mapping, optional mirror plane.
#include "modelo/geometria/Transformacion.h"

namespace modelo {

// The two derived matrices have no initialisers of their own; they are filled here from the
// identity in `rotacion`.
CTransformacion::CTransformacion() {
    Actualizar();
}

bool CTransformacion::Actualizar() {
    // All three lengths are checked before anything is written, so a zero third row cannot leave
    // the matrices half updated. The mappings read only the derived matrix, so a change to
    // `rotacion` has no effect until this runs.
    std::array<double, 3> longitudes{};
    for (int i = 0; i < 3; ++i) {
        longitudes[i] = Modulo(rotacion[i]);
        if (longitudes[i] == 0.0) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            rotacionNormalizada[i][j] = rotacion[i][j] / longitudes[i];
            // The transpose is the inverse only while the three axes are perpendicular: lengths
            // are evened out here, angles are not.
            rotacionInversa[j][i] = rotacion[i][j] / longitudes[i];
        }
    }
    return true;
}

// The columns of rotacionInversa are the unit axes, so this adds them up weighted by v: local (1,
// 0, 0) lands on axis 0.
Vector3 CTransformacion::Rotar(const Vector3& v) const {
    Vector3 w;
    for (int k = 0; k < 3; ++k) {
        w[k] = v[0] * rotacionInversa[k][0] + v[1] * rotacionInversa[k][1] +
               v[2] * rotacionInversa[k][2];
    }
    return w;
}

bool CTransformacion::Reflejando() const {
    return simetria &&
           (planoSimetria[0] != 0.0 || planoSimetria[1] != 0.0 || planoSimetria[2] != 0.0);
}

// Goes to the foot of the perpendicular and as far again beyond it: for the plane z = 1, a point
// at z = 3 has its foot at 1 and its image at -1. Callers check Reflejando first, since without a
// normal `pie` would never be written.
Vector3 CTransformacion::Reflejar(const Vector3& punto) const {
    const Vector3 normal{planoSimetria[0], planoSimetria[1], planoSimetria[2]};
    Vector3 pie;
    InterseccionRectaPlano(planoSimetria, punto, normal, pie);
    Vector3 imagen;
    for (int k = 0; k < 3; ++k) {
        imagen[k] = punto[k] + 2.0 * (pie[k] - punto[k]);
    }
    return imagen;
}

// The order matters: scaling and rotating act about the body's own origin, and the mirror comes
// last, so its plane is given in the coordinates reached after the translation.
Vector3 CTransformacion::TransformarPunto(const Vector3& punto) const {
    Vector3 v = punto;
    for (double& c : v) {
        c *= escala;
    }
    const Vector3 w = Rotar(v);
    for (int k = 0; k < 3; ++k) {
        v[k] = w[k] + traslacion[k];
    }
    return Reflejando() ? Reflejar(v) : v;
}

Vector3 CTransformacion::TransformarNormal(const Vector3& direccion) const {
    const Vector3 r = Rotar(direccion);
    if (!Reflejando()) {
        return r;
    }
    // Mirrored as the segment from the origin to its tip, then made unit again.
    const Vector3 origen = Reflejar({0.0, 0.0, 0.0});
    // Subtracting the image of the origin cancels the plane's offset, so only its orientation
    // affects the direction.
    const Vector3 punta = Reflejar(r);
    Vector3 m;
    VectorUnitario(origen, punta, m);
    return m;
}

} // namespace modelo
