// CUnionSombras: the shaded area of a panel, the area of the union of its convex shadows.
#pragma once

#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/SombraCeldas.h"
#include "modelo/sombreado/SombraConvexa.h"

#include <polyclipping/clipper.hpp>

#include <array>
#include <utility>
#include <vector>

namespace modelo {

// A shadow that need not be convex, as a mesh's outline casts it: rings in the panel's frame,
// clipped to the panel, whose windings sum to 1 inside and 0 outside (outer rings
// counter-clockwise, holes clockwise).
struct SombraPoligonal {
    std::vector<std::vector<Punto2>> anillos;
    double area = 0.0;
    Caja2D caja{};
};

// One object per thread: it keeps its working memory from one call to the next.
class CUnionSombras {
public:
    enum class Metodo {
        Clipper, // Clipper's union on integer coordinates of a few nanometres
        Exacta,  // inclusion–exclusion, the panel less the shadows, or a sweep
    };

    // Shadows whose boxes meet no other's add their areas; the rest go through the union. A
    // union within 1e-7 of nothing or of the whole panel is that. With `celdas` (started on the
    // receptor), each cell's part of the union is summed into it too. Polygonal shadows that
    // meet another shadow take Clipper's union with every shadow that meets one.
    double AreaSombreada(const std::vector<const PoligonoSombra*>& sombras,
                         const PanelSombreado& receptor, Metodo metodo,
                         CAreaPorCeldas* celdas = nullptr,
                         const std::vector<const SombraPoligonal*>* poligonales = nullptr);

    // The edges of a shadow that a clip needs.
    struct Aristas {
        std::array<Punto2, kMaxEsquinasSombra> desde, hasta;
        int n = 0;
    };

private:
    bool AreaComplementoDeTodas(const std::vector<const PoligonoSombra*>& sombras,
                                const PanelSombreado& receptor, double& area,
                                CAreaPorCeldas* celdas);
    double Redondear(double area, const PanelSombreado& receptor, CAreaPorCeldas* celdas) const;
    void MarcarSueltas(const std::vector<const PoligonoSombra*>& sombras);
    double AreaClipper(const PanelSombreado& receptor,
                       const std::vector<const SombraPoligonal*>* poligonales = nullptr);
    void CeldasClipper(double escala, CAreaPorCeldas& celdas) const;
    void PrepararAristas(const PanelSombreado& receptor);
    bool AreaInclusionExclusion(double& area, CAreaPorCeldas* celdas);
    bool AreaComplemento(const PanelSombreado& receptor, double& area, CAreaPorCeldas* celdas);
    bool QuitarSombra(const PoligonoSombra& pieza, const Aristas& bordes, double despreciable);
    double AreaBarrido();
    void QuitarContenidas();

    // An edge of a shadow for the sweep: x0 < x1 on the lower side of its polygon, x0 > x1 on
    // the upper one.
    struct Borde {
        double x0, y0, x1, y1, pendiente;
        int poligono;
    };
    std::vector<Aristas> aristas_;
    // Convex parts of the panel that no shadow taken so far covers.
    std::vector<PoligonoSombra> piezas_, nuevas_;
    std::vector<std::size_t> orden_;
    std::vector<double> alcances_;
    std::vector<Borde> bordes_;
    std::vector<double> cortes_;
    std::vector<std::pair<double, double>> tramos_;
    std::vector<double> sumadas_; // the cells' areas before an inclusion–exclusion
    // The sweep's edges by their left ends, those spanning the slab, and each shadow's place
    // among the slab's sections (-1: none yet).
    std::vector<std::size_t> ordenBordes_, activos_;
    std::vector<int> ranuras_, poligonosTramo_;

    std::vector<const PoligonoSombra*> juntas_;
    std::vector<const PoligonoSombra*> sueltas_;
    std::vector<char> suelta_;
    ClipperLib::Paths caminos_;
    ClipperLib::Paths union_;
    ClipperLib::Clipper clipper_;
};

} // namespace modelo
