// MallaSombreado: an imported mesh among the shading's obstacles, with the edges its faces share.
#pragma once

#include "modelo/geometria/Vectores.h"

#include <array>
#include <memory>
#include <vector>

namespace modelo {

// An imported mesh among the obstacles, as its outline seen along the sun is found from: its
// corners once each (those at one position welded), its faces and the edges they share. Face k
// is triangle primero + 2k of the obstacles' triangles, and its other side the one after it.
struct MallaSombreado {
    int primero = 0;
    std::vector<Vector3> vertices;
    std::vector<std::array<int, 3>> caras;       // into vertices, as the file turns them
    std::vector<std::array<int, 3>> aristasCara; // the edge from corner i to corner i + 1
    std::vector<std::array<int, 2>> aristas;     // its two vertices, the lower first
    // The box of each run of kCarasPorCaja faces: a plane that leaves it whole on one side cuts
    // none of them.
    std::vector<std::array<Vector3, 2>> cajas;
    double radio = 0.0;     // of the farthest vertex from the origin
    double aristaMax = 0.0; // the longest edge

    int NumTriangulos() const { return 2 * static_cast<int>(caras.size()); }
};

inline constexpr int kCarasPorCaja = 64;

// Open meshes of fewer faces cast triangle by triangle: their few shadows cost less than an
// outline.
inline constexpr int kMinCarasSilueta = 32;

// The mesh of `caras` over `vertices` (already placed in the shading's frame), whose face k is
// triangle primero + 2k of the obstacles' triangles: vertices at one position welded into one,
// and the edges the faces share.
MallaSombreado PrepararMallaSombreado(const std::vector<Vector3>& vertices,
                                      const std::vector<std::array<int, 3>>& caras, int primero);

// A mesh of the shading's geometry whose welding and edges are found the first time a shading
// asks for them, once, whichever thread asks first: a geometry that no shading of a mesh reads
// (the sky view's), or one rebuilt on the window's thread as a mesh is moved, does not pay for
// them there. Copies share them.
class CMallaDiferida {
public:
    CMallaDiferida(std::vector<Vector3> vertices, std::vector<std::array<int, 3>> caras,
                   int primero);

    int Primero() const { return primero_; }
    int NumTriangulos() const { return numTriangulos_; }
    const MallaSombreado& Malla() const;

private:
    struct Pendiente;
    int primero_ = 0;
    int numTriangulos_ = 0;
    std::shared_ptr<Pendiente> pendiente_;
};

} // namespace modelo
