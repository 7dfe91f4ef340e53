// Edges of a triangle soup, matched by their corners, and the outline seen from a point.
#include "modelo/geometria/Aristas.h"

#include "modelo/geometria/Angulos.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace modelo {

namespace {

using Clave = std::array<std::int64_t, 3>;

// Micrometres: the file keeps six decimals of a metre, so nothing finer is a distinct corner.
Clave ClaveDe(const Vector3& p) {
    // Rounded to nearest, so coordinates 1.9999996 and 2.0000004 both give 2000000, where cutting
    // off the decimals would part them.
    return {std::llround(p[0] * 1e6), std::llround(p[1] * 1e6), std::llround(p[2] * 1e6)};
}

// Mixes the six coordinates of both corners, multiplying after each xor so that their order
// counts. It only picks the bucket: equal hashes are still told apart by comparing the keys.
struct HashAristas {
    std::size_t operator()(const std::pair<Clave, Clave>& a) const {
        std::size_t h = 0;
        for (const Clave& c : {a.first, a.second}) {
            for (const std::int64_t v : c) {
                h = (h ^ static_cast<std::size_t>(v)) * 0x100000001b3ULL;
            }
        }
        return h;
    }
};

} // namespace

std::vector<Arista> AristasDe(std::span<const double> vertices) {
    std::vector<Arista> aristas;
    const std::size_t n = vertices.size() / 9;
    // A large imported mesh is outlined when selected: hashed, not sorted.
    std::unordered_map<std::pair<Clave, Clave>, std::size_t, HashAristas> indice;
    indice.reserve(3 * n);
    // In a closed mesh two triangles share each edge, hence 3n/2: the 12 triangles of a cube have
    // 18 edges, and 21 places are reserved.
    aristas.reserve(3 * n / 2 + 3);
    for (std::size_t t = 0; t < n; ++t) {
        const double* e = &vertices[9 * t];
        const std::array<Vector3, 3> p{Vector3{e[0], e[1], e[2]}, Vector3{e[3], e[4], e[5]},
                                       Vector3{e[6], e[7], e[8]}};
        Vector3 normal = ProductoVectorial(Resta(p[1], p[0]), Resta(p[2], p[0]));
        const double modulo = Modulo(normal);
        // Written as a negation so that a NaN length is left out too, before the division below.
        if (!(modulo > 0.0)) {
            continue;
        }
        normal = Escalar(normal, 1.0 / modulo);
        for (int k = 0; k < 3; ++k) {
            const Vector3& a = p[k];
            const Vector3& b = p[(k + 1) % 3];
            Clave ca = ClaveDe(a);
            Clave cb = ClaveDe(b);
            // Two corners under one key make an edge without length; the triangle's other edges
            // are still recorded.
            if (ca == cb) {
                continue;
            }
            // Neighbouring faces usually walk their shared edge in opposite directions; with the
            // smaller key first, both find the same entry. Only the keys are swapped: the stored a
            // and b keep the order of the first face.
            if (cb < ca) {
                std::swap(ca, cb);
            }
            // The stored value is the position the edge takes if it is new; for a known edge the
            // map is left alone and gives the earlier position.
            const auto [it, nueva] = indice.try_emplace({ca, cb}, aristas.size());
            if (nueva) {
                aristas.push_back({a, b, normal, {0.0, 0.0, 0.0}, 1});
                continue;
            }
            Arista& arista = aristas[it->second];
            // Only the second face supplies normal2. Later ones just raise the count, which
            // AristaViva then reads as sharp.
            if (arista.caras == 1) {
                arista.normal2 = normal;
            }
            ++arista.caras;
        }
    }
    return aristas;
}

bool AristaViva(const Arista& arista, double anguloGrados) {
    if (arista.caras != 2) {
        return true;
    }
    // With unit normals the product is the cosine of the angle between them, which falls as the
    // angle grows: for a limit of 30° the threshold is about 0.866, and faces at 90° give 0, so
    // the edge is live.
    return ProductoEscalar(arista.normal1, arista.normal2) <
           std::cos(GradosARadianes(anguloGrados));
}

void SegmentosContorno(const std::vector<Arista>& aristas, double anguloGrados, const Vector3& ojo,
                       const std::optional<Vector3>& haciaOjo, std::vector<double>& segmentos) {
    for (const Arista& arista : aristas) {
        bool trazar = AristaViva(arista, anguloGrados);
        if (!trazar) {
            // The edge lies in the planes of both faces, so one of its ends is enough to tell on
            // which side of each plane the eye stands.
            const Vector3 vista = haciaOjo ? *haciaOjo : Resta(ojo, arista.a);
            const double d1 = ProductoEscalar(arista.normal1, vista);
            const double d2 = ProductoEscalar(arista.normal2, vista);
            // A face seen exactly edge-on gives 0 and counts as turned away.
            trazar = (d1 > 0.0) != (d2 > 0.0);
        }
        if (trazar) {
            segmentos.insert(segmentos.end(), {arista.a[0], arista.a[1], arista.a[2], arista.b[0],
                                               arista.b[1], arista.b[2]});
        }
    }
}

} // namespace modelo
