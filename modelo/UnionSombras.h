// CUnionSombras: the shaded area of a panel, the area of the union of its convex shadows.
#pragma once

#include "modelo/GeometriaSombreado.h"
#include "modelo/SombraConvexa.h"

#include <polyclipping/clipper.hpp>

#include <vector>

namespace modelo {

// One object per thread: it keeps its working memory from one call to the next.
class CUnionSombras {
public:
    enum class Metodo {
        Clipper, // Clipper's union on integer coordinates of a few nanometres
        Exacta,  // inclusion–exclusion over convex intersections, Clipper past a few overlaps
    };

    // Shadows whose boxes meet no other's add their areas; the rest go through the union. A
    // union within 1e-7 of nothing or of the whole panel is that.
    double AreaSombreada(const std::vector<const PoligonoSombra*>& sombras,
                         const PanelSombreado& receptor, Metodo metodo);

private:
    double AreaClipper(const PanelSombreado& receptor);
    bool AreaInclusionExclusion(double& area);
    void QuitarContenidas();

    std::vector<const PoligonoSombra*> juntas_;
    std::vector<const PoligonoSombra*> sueltas_;
    std::vector<char> suelta_;
    ClipperLib::Paths caminos_;
    ClipperLib::Paths union_;
    ClipperLib::Clipper clipper_;
};

} // namespace modelo
