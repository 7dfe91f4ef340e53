// Folding placements into one affine map: scale and rotation, translation, mirror.
#include "modelo/geometria/Colocacion.h"

namespace modelo {

namespace {

Matriz3 Producto(const Matriz3& a, const Matriz3& b) {
    Matriz3 c{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            c[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
        }
    }
    return c;
}

Vector3 Aplicar(const Matriz3& a, const Vector3& v) {
    return {ProductoEscalar(a[0], v), ProductoEscalar(a[1], v), ProductoEscalar(a[2], v)};
}

} // namespace

CColocacion::CColocacion(const CTransformacion& t) {
    // TransformarPunto: R (s p) + t, with R's rows those of rotacionInversa.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            puntos_[i][j] = t.escala * t.rotacionInversa[i][j];
        }
    }
    normales_ = t.rotacionInversa;
    traslacion_ = t.traslacion;
    const Vector3 n{t.planoSimetria[0], t.planoSimetria[1], t.planoSimetria[2]};
    const double nn = ProductoEscalar(n, n);
    if (!t.simetria || nn == 0.0) {
        return; // no mirror, or one without a normal, which the placement skips
    }
    // The mirror v − 2 n (n·v + d) / (n·n): linear part H, shift −2 n d / (n·n).
    Matriz3 h{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            h[i][j] = (i == j ? 1.0 : 0.0) - 2.0 * n[i] * n[j] / nn;
        }
    }
    puntos_ = Producto(h, puntos_);
    normales_ = Producto(h, normales_);
    traslacion_ = Resta(Aplicar(h, traslacion_), Escalar(n, 2.0 * t.planoSimetria[3] / nn));
    unitaria_ = true;
}

CColocacion::CColocacion(const CColocacion& padre, const CColocacion& propia)
    : puntos_(Producto(padre.puntos_, propia.puntos_)),
      traslacion_(Aplicar(padre.puntos_, propia.traslacion_)),
      normales_(Producto(padre.normales_, propia.normales_)),
      unitaria_(padre.unitaria_ || propia.unitaria_) {
    for (int i = 0; i < 3; ++i) {
        traslacion_[i] += padre.traslacion_[i];
    }
}

} // namespace modelo
