// Picking by ray: rectangles of the panels and triangles of the hall, nearest hit wins; and
// where a panel stands on the roof.
#include "modelo/sombreado/Seleccion.h"

#include "modelo/base/Afirmacion.h"

#include <cmath>
#include <limits>

namespace modelo {

namespace {

// Distance along the ray to the plane through `punto` with `normal`; negative or infinite for
// a plane behind the origin or parallel to the ray.
double HastaPlano(const Vector3& origen, const Vector3& direccion, const Vector3& punto,
                  const Vector3& normal) {
    const double paso = ProductoEscalar(normal, direccion);
    // With the origin in the plane as well, the division would be 0 / 0; infinity instead fails
    // the caller's nearer-than test.
    if (paso == 0.0) {
        return std::numeric_limits<double>::infinity();
    }
    // The normal's sign cancels in the quotient, so either face can be hit, and the result counts
    // lengths of direccion: 10 above a level plane, direction (0, 0, -2) gives -10 / -2 = 5.
    return ProductoEscalar(normal, Resta(punto, origen)) / paso;
}

Vector3 Avance(const Vector3& origen, const Vector3& direccion, double t) {
    return {origen[0] + t * direccion[0], origen[1] + t * direccion[1],
            origen[2] + t * direccion[2]};
}

// Möller–Trumbore, both faces.
double HastaTriangulo(const std::array<Vector3, 3>& esquinas, const Vector3& origen,
                      const Vector3& direccion) {
    const Vector3 e1 = Resta(esquinas[1], esquinas[0]);
    const Vector3 e2 = Resta(esquinas[2], esquinas[0]);
    const Vector3 p = ProductoVectorial(direccion, e2);
    const double det = ProductoEscalar(e1, p);
    // The ray runs parallel to the triangle, or the triangle has no area. The callers accept only
    // t > 0, so -1 means a miss.
    if (det == 0.0) {
        return -1.0;
    }
    const Vector3 s = Resta(origen, esquinas[0]);
    const double u = ProductoEscalar(s, p) / det;
    const Vector3 q = ProductoVectorial(s, e1);
    const double v = ProductoEscalar(direccion, q) / det;
    // u and v are the weights of corners 1 and 2. Edges count as inside: 0.5 and 0.5 hit, 0.6 and
    // 0.5 miss.
    if (u < 0.0 || v < 0.0 || u + v > 1.0) {
        return -1.0;
    }
    // May be negative for a triangle behind the origin; the callers must test the sign.
    return ProductoEscalar(e2, q) / det;
}

} // namespace

PanelEnTejado UbicarPanel(const std::array<CVertiente, 2>& vertientes,
                          const CGeometriaSombreado& geometria, int panel) {
    TOLVEA_AFIRMAR(panel >= 0 && panel < geometria.NumPaneles());
    const int v = geometria.VertienteDe(panel);
    const int i = geometria.IndiceEnVertiente(panel);
    // The slope is asked with its own index, not with the one that runs through both slopes.
    return {v, i, vertientes[v].LocalizarPanel(i)};
}

int PanelTocado(const CGeometriaSombreado& geometria, const Vector3& origen,
                const Vector3& direccion) {
    double masCerca = std::numeric_limits<double>::infinity();
    int tocado = -1;
    for (int i = 0; i < geometria.NumPaneles(); ++i) {
        const PanelSombreado& p = geometria.paneles[i];
        if (p.Degenerado()) {
            continue;
        }
        const double t = HastaPlano(origen, direccion, p.esquinas[0], p.normal);
        // Drops planes behind the origin, parallel ones and those no nearer than the best hit,
        // before the costlier rectangle test.
        if (!(t > 0.0 && t < masCerca)) {
            continue;
        }
        // Measured from corner 0 along unit axes, so a and b are lengths to compare with ancho and
        // alto.
        const Vector3 local = Resta(Avance(origen, direccion, t), p.esquinas[0]);
        const double a = ProductoEscalar(local, p.ejeAncho);
        const double b = ProductoEscalar(local, p.ejeAlto);
        if (a >= 0.0 && a <= p.ancho && b >= 0.0 && b <= p.alto) {
            masCerca = t;
            tocado = i;
        }
    }
    // Runs after the panels because it needs their final nearest distance. One closer triangle
    // settles the answer, so the nearest is not sought; at an equal distance the panel is kept.
    for (const auto* cuerpo : {&geometria.nave, &geometria.obstaculos}) {
        for (const TrianguloSombreado& tri : *cuerpo) {
            const double t = HastaTriangulo(tri.esquinas, origen, direccion);
            if (t > 0.0 && t < masCerca) {
                return -1;
            }
        }
    }
    return tocado;
}

TrianguloTocado PrimerTriangulo(const CBuffersRender& buffers, const Vector3& origen,
                                const Vector3& direccion) {
    TrianguloTocado tocado;
    const std::vector<double>& v = buffers.bufferVertices;
    // Nine doubles make a triangle, three corners of three coordinates; an incomplete tail is left
    // out by the integer division.
    const int n = static_cast<int>(v.size() / 9);
    for (int i = 0; i < n; ++i) {
        const double* e = &v[9 * static_cast<std::size_t>(i)];
        const double t = HastaTriangulo(
            {Vector3{e[0], e[1], e[2]}, Vector3{e[3], e[4], e[5]}, Vector3{e[6], e[7], e[8]}},
            origen, direccion);
        // The distance starts infinite, so the first hit in front is taken; later ones must be
        // strictly nearer.
        if (t > 0.0 && t < tocado.distancia) {
            tocado = {i, t};
        }
    }
    return tocado;
}

} // namespace modelo
