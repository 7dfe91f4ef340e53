// Flattening the placed scene into the render arrays, and measuring and centring it.
#include "modelo/BuffersRender.h"

#include <cstddef>

namespace modelo {

namespace {

// Exact size with no spare capacity, and the old block freed before the new one is taken.
template <class T> void DimensionarExacto(std::vector<T>& v, std::size_t n) {
    v.clear();
    v.shrink_to_fit();
    v.resize(n);
}

} // namespace

// Flattening must come first: CentrarEscena reads its corners back from bufferVertices, not from
// the scene.
void CBuffersRender::RellenarBuffers(const CEscena& escena) {
    AplanarEscena(escena);
    CentrarEscena();
}

void CBuffersRender::AplanarEscena(const CEscena& escena) {
    std::size_t triangulos = 0;
    for (int i = 0; i < escena.numCuerpos(); ++i) {
        // Counted per body, not per mesh: a mesh shared by two bodies is written out twice and
        // needs room twice.
        triangulos += escena.mallas[escena.mallaCuerpo[i]].caras.size();
    }
    // Three corners of three components per triangle. The hall alone, 14 triangles, takes 9 * 14 =
    // 126 vertex values and 3 * 14 = 42 indices.
    DimensionarExacto(bufferVertices, 9 * triangulos);
    DimensionarExacto(bufferNormales, 9 * triangulos);
    DimensionarExacto(bufferColores, 9 * triangulos);
    DimensionarExacto(bufferIndices, 3 * triangulos);
    ++generacion;

    std::size_t j = 0;
    for (int i = 0; i < escena.numCuerpos(); ++i) {
        const CMalla& malla = escena.mallas[escena.mallaCuerpo[i]];
        for (std::size_t k = 0; k < malla.caras.size(); ++k) {
            const Vector3 normal = escena.ColocarNormal(i, malla.normales[k]);
            const Color& color = escena.colores[malla.colorCara[k]];
            // Corners are not shared between triangles, because each carries its own face's normal
            // and colour. The indices therefore just count 0, 1, 2 and so on.
            for (const int v : malla.caras[k]) {
                const Vector3 punto = escena.ColocarPunto(i, malla.vertices[v]);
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
}

// The centre is the mean over triangle corners, so a vertex weighs as often as triangles use it:
// in a panel split as 0-1-2 and 0-2-3, corners 0 and 2 count twice. With no corners, centre and
// radius stay zero.
void CBuffersRender::CentrarEscena() {
    const std::size_t esquinas = bufferVertices.size() / 3;
    centro = {0.0, 0.0, 0.0};
    for (std::size_t j = 0; j < esquinas; ++j) {
        for (int c = 0; c < 3; ++c) {
            centro[c] += bufferVertices[3 * j + c];
        }
    }
    if (esquinas > 0) {
        for (double& c : centro) {
            c /= static_cast<double>(esquinas);
        }
    }
    radio = 0.0;
    for (std::size_t j = 0; j < esquinas; ++j) {
        const Vector3 esquina{bufferVertices[3 * j], bufferVertices[3 * j + 1],
                              bufferVertices[3 * j + 2]};
        const double d = Distancia(centro, esquina);
        if (d >= radio) {
            radio = d;
        }
    }
    // Shifted last, since the radius above compares unshifted corners with centro. Normals are
    // directions and need no shift.
    for (std::size_t j = 0; j < esquinas; ++j) {
        for (int c = 0; c < 3; ++c) {
            bufferVertices[3 * j + c] -= centro[c];
        }
    }
}

} // namespace modelo
