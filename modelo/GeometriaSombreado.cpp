// Reading the panels' rectangles and the hall's triangles out of the render arrays.
#include "modelo/GeometriaSombreado.h"

#include <algorithm>
#include <cmath>

namespace modelo {

namespace {

Vector3 Resta(const Vector3& a, const Vector3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vector3 Cruz(const Vector3& a, const Vector3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vector3 Escalar(const Vector3& a, double k) {
    return {a[0] * k, a[1] * k, a[2] * k};
}

// The vertex array holds nine numbers per triangle, three per corner, so corner 1 of triangle 2
// starts at 9 * 2 + 3 * 1 = 21.
Vector3 Esquina(const CBuffersRender& buffers, std::size_t triangulo, int esquina) {
    const std::size_t j = 9 * triangulo + 3 * static_cast<std::size_t>(esquina);
    return {buffers.bufferVertices[j], buffers.bufferVertices[j + 1],
            buffers.bufferVertices[j + 2]};
}

PanelSombreado Panel(const CBuffersRender& buffers, std::size_t primerTriangulo) {
    // The quad's triangles are (0, 1, 2) and (0, 2, 3) of its corners.
    PanelSombreado p;
    // The second triangle repeats corners 0 and 2, so only its last corner is new: the quad's
    // corner 3.
    p.esquinas = {Esquina(buffers, primerTriangulo, 0), Esquina(buffers, primerTriangulo, 1),
                  Esquina(buffers, primerTriangulo, 2), Esquina(buffers, primerTriangulo + 1, 2)};
    const Vector3 lado = Resta(p.esquinas[1], p.esquinas[0]);
    const Vector3 subida = Resta(p.esquinas[3], p.esquinas[0]);
    p.ancho = Modulo(lado);
    p.alto = Modulo(subida);
    // Tested before the divisions below, which need a non-zero width; a panel returned here keeps
    // its axes and normal at zero.
    if (p.Degenerado()) {
        p.ancho = p.alto = 0.0;
        return p;
    }
    p.ejeAncho = Escalar(lado, 1.0 / p.ancho);
    const Vector3 n = Cruz(p.ejeAncho, subida);
    p.normal = Escalar(n, 1.0 / Modulo(n));
    // Square to the lower edge to the last bit, so that the frame is orthonormal.
    p.ejeAlto = Cruz(p.normal, p.ejeAncho);
    return p;
}

} // namespace

CGeometriaSombreado::CGeometriaSombreado(const CEscena& escena, const CBuffersRender& buffers)
    : centro(escena.centro) {
    const auto caras = [&](int cuerpo) {
        return escena.mallas[escena.mallaCuerpo[cuerpo]].caras.size();
    };
    const std::size_t total = static_cast<std::size_t>(buffers.numTriangulos());
    // The arrays are read as hall, right slope, left slope. Each count is capped by the triangles
    // left, so the unsigned subtractions cannot wrap. With 20 triangles, 8 of the hall and 6 of
    // the right slope, enDerecha is 3 and enIzquierda is (20 - 8 - 6) / 2 = 3.
    const std::size_t enNave = std::min(caras(kCuerpoNave), total);
    const std::size_t enDerecha = std::min(caras(kCuerpoVertienteDerecha), total - enNave) / 2;
    const std::size_t enIzquierda = (total - enNave - 2 * enDerecha) / 2;

    nave.reserve(enNave);
    for (std::size_t t = 0; t < enNave; ++t) {
        const std::size_t j = 9 * t;
        // The normal stored for the triangle's first corner stands for the whole face.
        nave.push_back({{Esquina(buffers, t, 0), Esquina(buffers, t, 1), Esquina(buffers, t, 2)},
                        {buffers.bufferNormales[j], buffers.bufferNormales[j + 1],
                         buffers.bufferNormales[j + 2]}});
    }
    paneles.reserve(enDerecha + enIzquierda);
    for (std::size_t k = 0; k < enDerecha + enIzquierda; ++k) {
        // Two triangles per panel, starting after the hall's.
        paneles.push_back(Panel(buffers, enNave + 2 * k));
    }
    numPanelesDerecha = static_cast<int>(enDerecha);
    // Comes last because it is handed this object, with its panels and the right slope's count
    // already set.
    filas = DetectarFilas(*this);
}

Vector3 CGeometriaSombreado::CentroMundo(int panel) const {
    const PanelSombreado& p = paneles[panel];
    Vector3 c{};
    for (int i = 0; i < 3; ++i) {
        // The midpoint of the diagonal from corner 0 to corner 2, moved back by centro: 1 and 3
        // with a centro of 10 give 12.
        c[i] = centro[i] + 0.5 * (p.esquinas[0][i] + p.esquinas[2][i]);
    }
    return c;
}

} // namespace modelo
