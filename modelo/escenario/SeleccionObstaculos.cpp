// The obstacles' triangles as drawn, and the ray's first obstacle.
#include "modelo/escenario/SeleccionObstaculos.h"

#include "modelo/base/Afirmacion.h"
#include "modelo/sombreado/Seleccion.h"

#include <cmath>
#include <span>

namespace modelo {

std::vector<double> TriangulosObstaculo(const CEscenario& escenario, int indice) {
    TOLVEA_AFIRMAR(indice >= 0 && indice < static_cast<int>(escenario.obstaculos.size()));
    // The scene's own body, placed as the arrays place it: the same corners to the last bit.
    const CEscena& escena = *escenario.escena;
    TOLVEA_AFIRMAR(escena.numObstaculos() == static_cast<int>(escenario.obstaculos.size()));
    const int cuerpo = kPrimerObstaculo + indice;
    const CMalla& malla = escena.mallas[static_cast<std::size_t>(escena.mallaCuerpo[cuerpo])];
    const CColocacion colocacion = escena.ColocacionDe(cuerpo);
    const Vector3& centro = escenario.buffers.centro;
    std::vector<double> v;
    v.reserve(9 * malla.caras.size());
    for (const auto& cara : malla.caras) {
        for (const int i : cara) {
            const Vector3 p = Resta(colocacion.Punto(malla.vertices[i]), centro);
            v.insert(v.end(), p.begin(), p.end());
        }
    }
    return v;
}

ObstaculoTocado PrimerObstaculo(const CEscenario& escenario, const Vector3& origen,
                                const Vector3& direccion) {
    ObstaculoTocado tocado;
    for (int i = 0; i < static_cast<int>(escenario.obstaculos.size()); ++i) {
        const std::vector<double> v = TriangulosObstaculo(escenario, i);
        const TrianguloTocado t = PrimerTriangulo(std::span<const double>(v), origen, direccion);
        if (t.triangulo >= 0 && t.distancia < tocado.distancia) {
            tocado = {i, t.distancia};
        }
    }
    return tocado;
}

bool ObstaculoDelante(const ObstaculoTocado& obstaculo, double distanciaArrays) {
    if (obstaculo.obstaculo < 0) {
        return false;
    }
    // A millionth of the distance: the same triangle placed twice lands within rounding.
    return obstaculo.distancia <= distanciaArrays + 1e-6 * std::fabs(obstaculo.distancia);
}

} // namespace modelo
