// Flattening the placed scene into the render arrays, centred and measured in the same pass.
#include "modelo/edificio/BuffersRender.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace modelo {

namespace {

// Exact size with no spare capacity. A block of the same size is kept, its pages already
// mapped; otherwise the old block is freed before the new one is taken.
template <class T> void DimensionarExacto(std::vector<T>& v, std::size_t n) {
    if (v.size() == n && v.capacity() == n) {
        return;
    }
    v.clear();
    v.shrink_to_fit();
    v.resize(n);
}

// Mean of the placed corners, from the meshes: the placement is affine, so each body maps the
// sum of its corners once.
Vector3 CentroDeEsquinas(const CEscena& escena, std::size_t esquinas) {
    Vector3 total{0.0, 0.0, 0.0};
    if (esquinas == 0) {
        return total;
    }
    for (int i = 0; i < escena.numCuerpos(); ++i) {
        const CMalla& malla = escena.mallas[escena.mallaCuerpo[i]];
        Vector3 suma{0.0, 0.0, 0.0};
        for (const auto& cara : malla.caras) {
            for (const int v : cara) {
                for (int c = 0; c < 3; ++c) {
                    suma[c] += malla.vertices[v][c];
                }
            }
        }
        const Vector3 colocada =
            escena.ColocacionDe(i).Suma(suma, 3.0 * static_cast<double>(malla.caras.size()));
        for (int c = 0; c < 3; ++c) {
            total[c] += colocada[c];
        }
    }
    return Escalar(total, 1.0 / static_cast<double>(esquinas));
}

// The hall, the obstacles, then the slopes' panels: the panels' triangles end the arrays.
std::vector<int> OrdenCuerpos(const CEscena& escena) {
    std::vector<int> orden{kCuerpoNave};
    for (int i = kPrimerObstaculo; i < escena.numCuerpos(); ++i) {
        orden.push_back(i);
    }
    for (const int i : {kCuerpoVertienteDerecha, kCuerpoVertienteIzquierda}) {
        if (i < escena.numCuerpos()) {
            orden.push_back(i);
        }
    }
    return orden;
}

} // namespace

void CBuffersRender::RellenarBuffers(const CEscena& escena) {
    std::size_t triangulos = 0;
    for (int i = 0; i < escena.numCuerpos(); ++i) {
        triangulos += escena.mallas[escena.mallaCuerpo[i]].caras.size();
    }
    DimensionarExacto(bufferVertices, 9 * triangulos);
    DimensionarExacto(bufferNormales, 9 * triangulos);
    DimensionarExacto(bufferColores, 9 * triangulos);
    DimensionarExacto(bufferIndices, 3 * triangulos);
    ++generacion;

    centro = CentroDeEsquinas(escena, 3 * triangulos);
    double radio2 = 0.0;
    std::size_t j = 0;
    trianguloObstaculo.clear();
    for (const int i : OrdenCuerpos(escena)) {
        if (i >= kPrimerObstaculo) {
            trianguloObstaculo.push_back(static_cast<int>(j / 3));
        }
        const CMalla& malla = escena.mallas[escena.mallaCuerpo[i]];
        const CColocacion colocacion = escena.ColocacionDe(i);
        for (std::size_t k = 0; k < malla.caras.size(); ++k) {
            const Vector3 normal = colocacion.Normal(malla.normales[k]);
            const Color& color = escena.colores[malla.colorCara[k]];
            for (const int v : malla.caras[k]) {
                const Vector3 punto = Resta(colocacion.Punto(malla.vertices[v]), centro);
                radio2 = std::max(radio2, ProductoEscalar(punto, punto));
                for (int c = 0; c < 3; ++c) {
                    bufferVertices[3 * j + c] = punto[c];
                    bufferNormales[3 * j + c] = normal[c];
                    bufferColores[3 * j + c] = color[c];
                }
                bufferIndices[j] = static_cast<std::uint32_t>(j);
                ++j;
            }
        }
    }
    if (escena.numCuerpos() > kPrimerObstaculo) {
        trianguloObstaculo.push_back(trianguloObstaculo.back() +
                                     escena.mallas[escena.mallaCuerpo.back()].numCaras());
    }
    radio = std::sqrt(radio2);
}

} // namespace modelo
