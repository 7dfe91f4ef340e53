// An imported mesh's shadow on a panel as one polygon: its outline seen along the sun, found
// once per sun (and per plane that cuts it), mapped onto the panel's plane.
#pragma once

#include "modelo/geometria/Vectores.h"
#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/MallaSombreado.h"
#include "modelo/sombreado/SombraConvexa.h"
#include "modelo/sombreado/UnionSombras.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace modelo {

// The shadow of an open mesh (each triangle casting with whichever side faces the sun) on a
// panel is the union of its triangles' parts in front of the panel's plane, projected along the
// sun onto that plane. Seen along the sun, the sum of those parts, each turned counter-clockwise,
// covers a point as many times as parts lie over it; its boundary is what is left of the edges
// once the two sides of every edge that does not fold cancel, with the cut along the plane. So
// the outline is the non-zero region of a few loops of edges: a union of hundreds of thousands
// of triangles becomes one of a few thousand edges, taken once per sun and plane, and each
// panel maps it affinely onto its own plane.
//
// One object per thread: it keeps its working memory from one call to the next.
class CSiluetasMallas {
public:
    // For one sun; the work is done as panels ask for it.
    void Preparar(const CGeometriaSombreado& geometria, const Vector3& haciaSol);
    int NumMallas() const { return static_cast<int>(estados_.size()); }
    // Whether triangle k of the obstacles belongs to a mesh cast here, not one by one.
    bool EnMalla(int k) const { return k < static_cast<int>(enMalla_.size()) && enMalla_[k]; }
    // The mesh seen along the sun: its box and its extent towards the sun.
    const ProyeccionSol& Vista(int malla);

    // The shadow of mesh `malla` on the panel (which must face the sun), clipped to it.
    AlcanceSombra Sombra(int malla, const PanelSombreado& panel, SombraPoligonal& sombra);

private:
    // The outline in front of one plane, seen along the sun.
    struct Plano {
        Vector3 normal{};
        double desplazamiento = 0.0; // the plane holds the points q with q · normal = this
        double cercania = 0.0;       // least |height − kHolguraSombra| of the vertices over it
        double cota = 0.0;           // its area moves by at most this times the plane's shift
        std::vector<std::vector<Punto2>> anillos;
        std::vector<Caja2D> cajas;
    };
    struct Estado {
        const CMallaDiferida* diferida = nullptr;
        const MallaSombreado* malla = nullptr; // once seen along the sun
        bool vista = false;
        ProyeccionSol proyeccion{};
        std::vector<Punto2> puntos; // the vertices seen along the sun
        bool pliegues = false;
        std::vector<signed char> sentido; // of each face seen along the sun: +1, −1, 0 none
        std::vector<int> multiplicidad;   // of each edge in the faces' boundary, lower first
        std::vector<int> plegadas;        // the edges of non-zero multiplicity
        bool entera = false;
        Plano todo; // the whole mesh, once some plane leaves every vertex in front
        std::vector<Plano> planos;
    };
    // A directed piece of the boundary between two nodes (vertices, or cuts of an edge).
    struct Tramo {
        int desde, hasta;
        Punto2 origen;
    };

    void HacerVista(Estado& e);
    void HacerPliegues(Estado& e);
    const Plano& PlanoDe(Estado& e, const PanelSombreado& panel, double permitido);
    void Contorno(Estado& e, Plano& plano, bool cortado);
    void Anillos(const Estado& e, Plano& plano);

    MarcoSol marco_{};
    std::vector<char> enMalla_;
    std::vector<Estado> estados_;

    // The vertices' heights over the plane being cut, each found once it is needed.
    double Altura(const MallaSombreado& m, int v) {
        if (sellos_[v] != sello_) {
            sellos_[v] = sello_;
            alturas_[v] = ProductoEscalar(m.vertices[v], normal_) - desplazamiento_;
            cercania_ = std::min(cercania_, std::fabs(alturas_[v] - kHolguraSombra));
        }
        return alturas_[v];
    }
    bool Dentro(const MallaSombreado& m, int v) { return Altura(m, v) > kHolguraSombra; }

    // Working memory.
    Vector3 normal_{};
    double desplazamiento_ = 0.0, cercania_ = 0.0;
    int sello_ = 0;
    std::vector<int> sellos_, cortadas_;
    std::vector<double> alturas_;
    std::vector<Tramo> tramos_;
    std::vector<int> cabeza_, siguiente_;
    std::vector<char> usado_;
    ClipperLib::Paths caminos_, union_;
    ClipperLib::Clipper clipper_;
    std::vector<Punto2> anillo_, auxiliar_;
};

} // namespace modelo
