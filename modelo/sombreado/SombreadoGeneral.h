// CSombreadoGeneral: the reference shading, every panel against every body in the sun's line.
#pragma once

#include "modelo/geometria/Vectores.h"
#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/SombraPanel.h"
#include "modelo/sombreado/UnionSombras.h"

#include <memory>
#include <vector>

namespace modelo {

// The shadow on a panel is the union, clipped to the panel, of every other body's part on the
// sun side of the panel's plane projected along the sun onto that plane: the hall's triangles
// and the other panels of both slopes (the ground casts nothing). Polygons are exact; the union
// is Clipper's on integer coordinates of a few nanometres. A grid over the plane square to the
// sun keeps the work per panel to its neighbours in the sun's line.
//
// One object per thread: it keeps its working memory from one call to the next.
class CSombreadoGeneral {
public:
    CSombreadoGeneral();
    ~CSombreadoGeneral();
    CSombreadoGeneral(CSombreadoGeneral&&) noexcept;
    CSombreadoGeneral& operator=(CSombreadoGeneral&&) noexcept;

    // One entry per panel of `geometria`, in its order. `haciaSol` must be a unit vector.
    void Calcular(const CGeometriaSombreado& geometria, const Vector3& haciaSol,
                  std::vector<SombraPanel>& sombras);

    // The same one panel at a time: Preparar once per sun above the horizon, then Panel for
    // any panel of one geometria. The sun's view of the scene is built at the first panel that
    // needs it: none where every panel faces away. The union is Clipper's, as the reference
    // takes it, unless `metodo` says otherwise.
    void Preparar(const Vector3& haciaSol);
    // With `celdas`, started on the panel, each cell's shaded area is summed into it.
    SombraPanel Panel(const CGeometriaSombreado& geometria, int panel,
                      CUnionSombras::Metodo metodo = CUnionSombras::Metodo::Clipper,
                      CAreaPorCeldas* celdas = nullptr);

private:
    void HacerVista(const CGeometriaSombreado& geometria);

    struct Trabajo;
    std::unique_ptr<Trabajo> trabajo_;
};

} // namespace modelo
