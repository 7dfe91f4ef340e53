// The panels' rectangles and the hall's triangles, placed from the scene's meshes.
#include "modelo/sombreado/GeometriaSombreado.h"

#include "modelo/base/Afirmacion.h"
#include "modelo/sombreado/MallaSombreado.h"

#include <algorithm>
#include <cmath>
#include <optional>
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

// Frames and sides that differ by no more than this, per component, are one frame rounded apart.
constexpr double kMismoMarco = 1e-12;

bool MismoMarco(const PanelSombreado& a, const PanelSombreado& b) {
    const auto cerca = [](const Vector3& u, const Vector3& v) {
        return std::fabs(u[0] - v[0]) <= kMismoMarco && std::fabs(u[1] - v[1]) <= kMismoMarco &&
               std::fabs(u[2] - v[2]) <= kMismoMarco;
    };
    const double lados = kMismoMarco * std::max({1.0, b.ancho, b.alto});
    return cerca(a.ejeAncho, b.ejeAncho) && cerca(a.ejeAlto, b.ejeAlto) &&
           cerca(a.normal, b.normal) && std::fabs(a.ancho - b.ancho) <= lados &&
           std::fabs(a.alto - b.alto) <= lados;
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
        // A slope's panels are one rectangle moved: a panel whose frame is the slope's last one
        // to its corners' rounding takes that frame bit for bit, so that what a row's panels
        // deviate from one another is their positions alone, and the shadows they share are
        // bounded by that.
        std::optional<std::size_t> marco;
        for (std::size_t v = 0; v < malla.vertices.size(); v += 4) {
            PanelSombreado p = Panel({colocar(v), colocar(v + 1), colocar(v + 2), colocar(v + 3)});
            if (marco && !p.Degenerado() && MismoMarco(p, paneles[*marco])) {
                const PanelSombreado& m = paneles[*marco];
                p.ejeAncho = m.ejeAncho;
                p.ejeAlto = m.ejeAlto;
                p.normal = m.normal;
                p.ancho = m.ancho;
                p.alto = m.alto;
            } else if (!p.Degenerado()) {
                marco = paneles.size();
            }
            paneles.push_back(p);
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
