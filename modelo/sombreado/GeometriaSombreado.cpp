// The panels' rectangles and the hall's triangles, placed from the scene's meshes.
#include "modelo/sombreado/GeometriaSombreado.h"

#include "modelo/base/Afirmacion.h"
#include "modelo/sombreado/MallaSombreado.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace modelo {

namespace {

PanelSombreado Panel(const std::array<Vector3, 4>& esquinas) {
    PanelSombreado p;
    p.esquinas = esquinas;
    const Vector3 lado = Resta(p.esquinas[1], p.esquinas[0]);
    const Vector3 subida = Resta(p.esquinas[3], p.esquinas[0]);
    p.ancho = Modulo(lado);
    p.alto = Modulo(subida);
    if (p.Degenerado()) {
        p.ancho = p.alto = 0.0;
        return p;
    }
    p.ejeAncho = Escalar(lado, 1.0 / p.ancho);
    const Vector3 n = ProductoVectorial(p.ejeAncho, subida);
    p.normal = Escalar(n, 1.0 / Modulo(n));
    // Square to the lower edge to the last bit, so that the frame is orthonormal.
    p.ejeAlto = ProductoVectorial(p.normal, p.ejeAncho);
    return p;
}

} // namespace

CGeometriaSombreado::CGeometriaSombreado(const CEscena& escena, const Vector3& centro)
    : centro(centro) {
    const CColocacion colocacionNave = escena.ColocacionDe(kCuerpoNave);
    const auto enLaNave = [&](const Vector3& punto) {
        return Resta(colocacionNave.Punto(punto), centro);
    };
    const CMalla& hall = escena.mallas[escena.mallaCuerpo[kCuerpoNave]];
    nave.reserve(hall.caras.size());
    for (std::size_t k = 0; k < hall.caras.size(); ++k) {
        const std::array<int, 3>& cara = hall.caras[k];
        nave.push_back({{enLaNave(hall.vertices[cara[0]]), enLaNave(hall.vertices[cara[1]]),
                         enLaNave(hall.vertices[cara[2]])},
                        colocacionNave.Normal(hall.normales[k])});
    }
    for (const int cuerpo : {kCuerpoVertienteDerecha, kCuerpoVertienteIzquierda}) {
        // Each panel is a quad of four corners of its own, anchor first.
        const CMalla& malla = escena.mallas[escena.mallaCuerpo[cuerpo]];
        const CColocacion colocacion = escena.ColocacionDe(cuerpo);
        const auto colocar = [&](std::size_t v) {
            return Resta(colocacion.Punto(malla.vertices[v]), centro);
        };
        TOLVEA_AFIRMAR(malla.vertices.size() % 4 == 0);
        paneles.reserve(paneles.size() + malla.vertices.size() / 4);
        for (std::size_t v = 0; v < malla.vertices.size(); v += 4) {
            paneles.push_back(Panel({colocar(v), colocar(v + 1), colocar(v + 2), colocar(v + 3)}));
        }
        if (cuerpo == kCuerpoVertienteDerecha) {
            numPanelesDerecha = NumPaneles();
        }
    }
    std::vector<Vector3> colocados;
    for (int o = 0; o < escena.numObstaculos(); ++o) {
        const int cuerpo = kPrimerObstaculo + o;
        const CMalla& malla = escena.mallas[escena.mallaCuerpo[cuerpo]];
        const CColocacion colocacion = escena.ColocacionDe(cuerpo);
        const bool cerrado = escena.obstaculoCerrado[o];
        // Each vertex placed once: the faces that share it take the very same point.
        colocados.resize(malla.vertices.size());
        for (std::size_t v = 0; v < malla.vertices.size(); ++v) {
            colocados[v] = Resta(colocacion.Punto(malla.vertices[v]), centro);
        }
        const int primero = static_cast<int>(obstaculos.size());
        obstaculos.reserve(obstaculos.size() + (cerrado ? 1 : 2) * malla.caras.size());
        for (std::size_t k = 0; k < malla.caras.size(); ++k) {
            const std::array<int, 3>& cara = malla.caras[k];
            TrianguloSombreado t{{colocados[cara[0]], colocados[cara[1]], colocados[cara[2]]},
                                 colocacion.Normal(malla.normales[k])};
            obstaculos.push_back(t);
            if (!cerrado) {
                std::swap(t.esquinas[1], t.esquinas[2]);
                t.normal = Escalar(t.normal, -1.0);
                obstaculos.push_back(t);
            }
        }
        if (!cerrado && static_cast<int>(malla.caras.size()) >= kMinCarasSilueta) {
            mallas.emplace_back(std::move(colocados), malla.caras, primero);
            colocados.clear();
        }
    }
    filas = DetectarFilas(*this);
}

Vector3 CGeometriaSombreado::CentroMundo(int panel) const {
    const PanelSombreado& p = paneles[panel];
    Vector3 c{};
    for (int i = 0; i < 3; ++i) {
        c[i] = centro[i] + 0.5 * (p.esquinas[0][i] + p.esquinas[2][i]);
    }
    return c;
}

} // namespace modelo
