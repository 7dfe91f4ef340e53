// CBuffersRender: the scene flattened into world-space arrays, one indexed draw per pass.
#pragma once

#include "modelo/edificio/Escena.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace modelo {

// Corners are not shared: each triangle carries its own face normal and colour on its three
// corners. Every array is sized to the scene (192 bytes per triangle in all): exactly when its
// block is taken; a block at most 1/16 larger than the scene needs is kept.
class CBuffersRender {
public:
    std::vector<double> bufferVertices;       // 9 per triangle, centred on the scene's centro
    std::vector<double> bufferNormales;       // 9 per triangle, the face normal three times
    std::vector<float> bufferColores;         // 9 per triangle, the face colour three times
    std::vector<std::uint32_t> bufferIndices; // 0, 1, 2, ..., 3T − 1
    Vector3 centro{0.0, 0.0, 0.0}; // mean of the placed corners: add back for world coordinates
    double radio = 0.0;            // largest corner distance from centro
    // The first triangle of each obstacle's body, in the scene's order, then one past the last
    // obstacle's; empty without obstacles.
    std::vector<int> trianguloObstaculo;
    // Counts the fills, so that a GL copy of the arrays knows when it is stale.
    std::uint64_t generacion = 0;

    int numTriangulos() const { return static_cast<int>(bufferIndices.size() / 3); }

    // The hall, the obstacles in order, then the panels of both slopes (the panels' triangles
    // end the arrays, as the renderer and the picking read them), each corner placed in the world
    // as the scene places it and shifted so that centro, the plain mean of the corners, is the
    // origin; radio measured on the way. One pass over the arrays, whose blocks are kept when the
    // scene has about as many triangles as before.
    //
    // Only this writes the arrays: the normals and colours of a slope's panels (one of each for
    // the slope, see CEscena) that stand where the last fill left the same ones are not written
    // again, nor the indices it wrote. `carasIguales[i]`, when given, says that the first so many
    // faces of body i's mesh, and their corners, are those of the last fill: the sum of their
    // corners is taken from that fill, not added up again. Every array comes out as a fill from
    // nothing gives it.
    void RellenarBuffers(const CEscena& escena, const std::vector<std::size_t>& carasIguales = {});

private:
    // Triangles [desde, hasta) of the arrays with one normal and one colour.
    struct Tramo {
        std::size_t desde = 0;
        std::size_t hasta = 0;
        Vector3 normal{};
        Color color{};
    };
    std::vector<Tramo> tramos_;
    // Of the last fill, each body's mesh: its faces, and the sum of their corners in its own
    // frame after every kCarasPorParcial of them and after the last.
    struct Sumas {
        std::size_t caras = 0;
        std::vector<Vector3> parciales;
        Vector3 total{};
    };
    static constexpr std::size_t kCarasPorParcial = 512;
    std::vector<Sumas> sumas_;
};

} // namespace modelo
