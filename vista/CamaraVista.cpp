// The camera model: axes from the viewpoint, the view matrix, rays through the window, framing.
#include "vista/CamaraVista.h"

#include "modelo/geometria/Angulos.h"

#include <algorithm>
#include <cmath>

namespace vista {

using modelo::Vector3;

namespace {

Vector3 Suma(const Vector3& a, const Vector3& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

double TangenteMitadCampo() {
    return std::tan(modelo::GradosARadianes(kCampoVerticalGrados) / 2.0);
}

} // namespace

EjesCamara EjesDe(const modelo::CObservador& camara, const Vector3& objetivo) {
    const double azimut = modelo::GradosARadianes(camara.azimut);
    EjesCamara e;
    e.objetivo = objetivo;
    e.atras = modelo::DireccionEsferica(camara.azimut, camara.elevacion);
    // Horizontal whatever the elevation: no singularity with the camera overhead.
    e.derecha = {-std::sin(azimut), std::cos(azimut), 0.0};
    e.arriba = modelo::ProductoVectorial(e.atras, e.derecha);
    e.ojo = Suma(objetivo, modelo::Escalar(e.atras, camara.distancia));
    return e;
}

std::array<double, 16> EjesCamara::Vista() const {
    const Vector3& d = derecha;
    const Vector3& a = arriba;
    const Vector3& t = atras;
    return {d[0],
            a[0],
            t[0],
            0.0,
            d[1],
            a[1],
            t[1],
            0.0,
            d[2],
            a[2],
            t[2],
            0.0,
            -modelo::ProductoEscalar(d, ojo),
            -modelo::ProductoEscalar(a, ojo),
            -modelo::ProductoEscalar(t, ojo),
            1.0};
}

Rayo RayoPorPunto(const EjesCamara& ejes, double x, double y, double ancho, double alto) {
    const double tangente = TangenteMitadCampo();
    const double u = (2.0 * x / ancho - 1.0) * tangente * ancho / alto;
    const double v = (1.0 - 2.0 * y / alto) * tangente;
    Vector3 d = Suma(Suma(modelo::Escalar(ejes.atras, -1.0), modelo::Escalar(ejes.derecha, u)),
                     modelo::Escalar(ejes.arriba, v));
    d = modelo::Escalar(d, 1.0 / modelo::Modulo(d));
    return {ejes.ojo, d};
}

double DistanciaParaEncuadrar(double radio, double aspecto) {
    // The narrower of the two half-angles of the view must take the sphere's.
    const double tangente = TangenteMitadCampo() * std::min(1.0, aspecto);
    return radio * std::sqrt(1.0 + tangente * tangente) / tangente;
}

} // namespace vista
