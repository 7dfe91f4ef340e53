// Welding a mesh's vertices by position and finding the edges its faces share.
#include "modelo/sombreado/MallaSombreado.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <mutex>
#include <utility>

namespace modelo {

namespace {

// Corners equal under == must hash alike, yet −0 and +0 differ in their sign bit. Without the sum
// they could start probing at different slots and stay unwelded.
std::uint64_t Bits(double x) {
    return std::bit_cast<std::uint64_t>(x + 0.0); // −0 and +0 alike
}

// The table index takes the low bits of the hash, and round coordinates have none set: 1.0 ends in
// 52 zero bits, and so does its product. Each shift brings high bits down before they are lost to
// the mask.
std::uint64_t Mezcla(const Vector3& q) {
    std::uint64_t h = Bits(q[0]) * 0x9E3779B97F4A7C15ull;
    h = (h ^ (h >> 29) ^ Bits(q[1])) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 31) ^ Bits(q[2])) * 0x94D049BB133111EBull;
    return h ^ (h >> 32);
}

} // namespace

MallaSombreado PrepararMallaSombreado(const std::vector<Vector3>& vertices,
                                      const std::vector<std::array<int, 3>>& caras, int primero) {
    MallaSombreado m;
    m.primero = primero;
    // Welded by position in an open-addressing table: a file of loose triangles shares no
    // vertex, and without shared edges nothing cancels.
    std::size_t capacidad = 16;
    // A power of two, so that the mask wraps the index, and at most half full, so that a probe
    // meets a free slot: 100 vertices take 256.
    while (capacidad < 2 * vertices.size()) {
        capacidad *= 2;
    }
    std::vector<int> tabla(capacidad, -1);
    std::vector<int> soldado(vertices.size(), -1);
    // Vertices are numbered by first use in a face, so those no face uses are dropped. Only
    // exactly equal coordinates weld.
    const auto soldar = [&](int v) {
        if (soldado[v] >= 0) {
            return soldado[v];
        }
        const Vector3& q = vertices[v];
        std::size_t h = Mezcla(q) & (capacidad - 1);
        while (tabla[h] >= 0) {
            const Vector3& otro = m.vertices[tabla[h]];
            if (otro[0] == q[0] && otro[1] == q[1] && otro[2] == q[2]) {
                return soldado[v] = tabla[h];
            }
            h = (h + 1) & (capacidad - 1);
        }
        tabla[h] = static_cast<int>(m.vertices.size());
        m.vertices.push_back(q);
        m.radio = std::max(m.radio, Modulo(q));
        return soldado[v] = tabla[h];
    };
    m.caras.reserve(caras.size());
    for (const std::array<int, 3>& c : caras) {
        m.caras.push_back({soldar(c[0]), soldar(c[1]), soldar(c[2])});
    }
    // Box b covers faces 64b onwards, so faces must keep their order: 130 faces give three boxes,
    // the last of two faces.
    for (std::size_t k0 = 0; k0 < m.caras.size(); k0 += kCarasPorCaja) {
        Vector3 menor = m.vertices[m.caras[k0][0]], mayor = menor;
        for (std::size_t k = k0; k < std::min(m.caras.size(), k0 + kCarasPorCaja); ++k) {
            for (const int v : m.caras[k]) {
                const Vector3 q = m.vertices[v];
                for (int i = 0; i < 3; ++i) {
                    menor[i] = std::min(menor[i], q[i]);
                    mayor[i] = std::max(mayor[i], q[i]);
                }
            }
        }
        m.cajas.push_back({menor, mayor});
    }
    // The edges by their lower vertex, each bucket a few long.
    const std::size_t nv = m.vertices.size();
    // A counting sort: counts go in one place late, so that the running sum leaves bucket v at
    // inicio[v] to inicio[v + 1]. Faces (0,1,2) and (2,1,3) give 0, 2, 5, 6, 6.
    std::vector<int> inicio(nv + 1, 0);
    for (const std::array<int, 3>& c : m.caras) {
        for (int i = 0; i < 3; ++i) {
            ++inicio[static_cast<std::size_t>(std::min(c[i], c[(i + 1) % 3])) + 1];
        }
    }
    for (std::size_t v = 0; v < nv; ++v) {
        inicio[v + 1] += inicio[v];
    }
    std::vector<int> lleno(inicio.begin(), inicio.end() - 1);
    const std::size_t usos = static_cast<std::size_t>(inicio[nv]);
    std::vector<int> esquina(usos), alto(usos), arista(usos); // face · 3 + corner, its other end
    for (std::size_t k = 0; k < m.caras.size(); ++k) {
        const std::array<int, 3>& c = m.caras[k];
        for (int i = 0; i < 3; ++i) {
            const int u = c[i], v = c[(i + 1) % 3];
            const int p = lleno[std::min(u, v)]++;
            esquina[p] = static_cast<int>(3 * k) + i;
            alto[p] = std::max(u, v);
        }
    }
    m.aristasCara.resize(m.caras.size());
    for (std::size_t v = 0; v < nv; ++v) {
        for (int p = inicio[v]; p < inicio[v + 1]; ++p) {
            int e = -1;
            // Both directions of an edge fall in one bucket, so an earlier use with the same upper
            // end is the same edge, however many faces share it.
            for (int q = inicio[v]; q < p; ++q) {
                if (alto[q] == alto[p]) {
                    e = arista[q];
                    break;
                }
            }
            if (e < 0) {
                e = static_cast<int>(m.aristas.size());
                m.aristas.push_back({static_cast<int>(v), alto[p]});
                m.aristaMax =
                    std::max(m.aristaMax, Modulo(Resta(m.vertices[alto[p]], m.vertices[v])));
            }
            arista[p] = e;
        }
    }
    // Back from bucket order to face order: esquina 3 is face 1, corner 0.
    for (std::size_t p = 0; p < usos; ++p) {
        m.aristasCara[static_cast<std::size_t>(esquina[p] / 3)][esquina[p] % 3] = arista[p];
    }
    return m;
}

// Held by shared_ptr because a once_flag can be neither copied nor moved.
struct CMallaDiferida::Pendiente {
    std::once_flag hecha;
    std::vector<Vector3> vertices;
    std::vector<std::array<int, 3>> caras;
    MallaSombreado malla;
};

CMallaDiferida::CMallaDiferida(std::vector<Vector3> vertices, std::vector<std::array<int, 3>> caras,
                               int primero)
    : primero_(primero), numTriangulos_(2 * static_cast<int>(caras.size())),
      pendiente_(std::make_shared<Pendiente>()) {
    pendiente_->vertices = std::move(vertices);
    pendiente_->caras = std::move(caras);
}

// Threads that arrive during the preparation wait for it. If it throws, the flag stays unset and
// the inputs, emptied only afterwards, serve the next call. The reference lasts while some copy of
// this object does.
const MallaSombreado& CMallaDiferida::Malla() const {
    Pendiente& p = *pendiente_;
    std::call_once(p.hecha, [&p, this] {
        p.malla = PrepararMallaSombreado(p.vertices, p.caras, primero_);
        p.vertices = {};
        p.caras = {};
    });
    return p.malla;
}

} // namespace modelo
