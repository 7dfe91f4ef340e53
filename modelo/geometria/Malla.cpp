// Plane through three points and the face normals of a mesh.
#include "modelo/geometria/Malla.h"

namespace modelo {

// Each coefficient is a determinant of the coordinates, written out. The normal follows the turn
// p1, p2, p3: (0,0,2), (1,0,2), (0,1,2) give (0, 0, 1, -2), the plane z = 2; swapping two points
// flips all four signs.
bool PlanoPorTresPuntos(const Vector3& p1, const Vector3& p2, const Vector3& p3, Plano& plano) {
    const auto [x1, y1, z1] = p1;
    const auto [x2, y2, z2] = p2;
    const auto [x3, y3, z3] = p3;
    plano[0] = (z2 - z3) * y1 + (z1 - z2) * y3 + (z3 - z1) * y2;
    plano[1] = (z2 - z1) * x3 + (z1 - z3) * x2 + (z3 - z2) * x1;
    plano[2] = (y1 - y2) * x3 + (y3 - y1) * x2 + (y2 - y3) * x1;
    plano[3] = (y2 * z1 - z2 * y1) * x3 + (y1 * z3 - z1 * y3) * x2 + (y3 * z2 - y2 * z3) * x1;
    const double n = Modulo({plano[0], plano[1], plano[2]});
    if (n == 0.0) {
        return false;
    }
    // The fourth value is divided as well, so the plane stays where it was and evaluating it at a
    // point gives a signed distance.
    for (double& v : plano) {
        v /= n;
    }
    return true;
}

void CMalla::Dimensionar(int numVertices, int numCaras) {
    vertices.assign(numVertices, Vector3{});
    normales.assign(numCaras, Vector3{});
    caras.assign(numCaras, {0, 0, 0});
    colorCara.assign(numCaras, 0);
}

// Nothing else here refreshes the normals, so this has to run again after vertices or caras
// change. Corner indices are used unchecked and must lie within vertices.
void CMalla::CalcularNormales() {
    for (std::size_t f = 0; f < caras.size(); ++f) {
        const auto [a, b, c] = caras[f];
        Plano plano;
        PlanoPorTresPuntos(vertices[a], vertices[b], vertices[c], plano);
        normales[f] = {plano[0], plano[1], plano[2]};
    }
}

} // namespace modelo
