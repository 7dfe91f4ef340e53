// The rule that picks how the frame's edges are smoothed, from the GL's name and its samples.
#include "vista/Suavizado.h"

#include "modelo/geometria/Vectores.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace vista {

namespace {

// Search that ignores case. The casts to unsigned char are needed because tolower is undefined for
// the negative values a plain char can hold.
bool Contiene(std::string_view texto, std::string_view parte) {
    const auto igual = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    };
    return std::search(texto.begin(), texto.end(), parte.begin(), parte.end(), igual) !=
           texto.end();
}

} // namespace

// A name found anywhere in the string is enough, so versions or other details around it do not
// matter.
bool GlPorSoftware(std::string_view renderizador) {
    constexpr std::array<std::string_view, 4> kSoftware{"llvmpipe", "softpipe", "swrast",
                                                        "software rasterizer"};
    return std::any_of(kSoftware.begin(), kSoftware.end(),
                       [&](std::string_view nombre) { return Contiene(renderizador, nombre); });
}

Suavizado ElegirSuavizado(std::string_view renderizador, int muestrasMaximas) {
    // One sample a pixel smooths nothing, so a maximum of 0 or 1 falls to the filter even in
    // hardware. Otherwise the count is capped: a maximum of 8 gives 4, and 2 gives 2.
    if (GlPorSoftware(renderizador) || muestrasMaximas < 2) {
        return {MetodoSuavizado::Filtro, 0};
    }
    return {MetodoSuavizado::Muestras, std::min(kMuestrasSuavizado, muestrasMaximas)};
}

namespace {

using Clave = std::array<std::int64_t, 3>;

// Micrometres, as the edges of the selection's outline: corners built apart still meet.
Clave ClaveDe(const double* p) {
    // Rounding gives integers that compare and hash exactly: 1.0000002 and 1.0 both become
    // 1000000.
    return {std::llround(p[0] * 1e6), std::llround(p[1] * 1e6), std::llround(p[2] * 1e6)};
}

// The mix depends on the order of the two corners, so keys must come from ClaveArista, which sorts
// them.
struct HashArista {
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

// The smaller corner goes first, because two neighbouring faces usually run along their common
// edge in opposite directions and must still find the same entry.
std::pair<Clave, Clave> ClaveArista(const double* a, const double* b) {
    Clave ca = ClaveDe(a);
    Clave cb = ClaveDe(b);
    if (cb < ca) {
        std::swap(ca, cb);
    }
    return {ca, cb};
}

using Punto = std::array<double, 3>;

// The line of face `cara` along edge a–b, the face's third corner `c`, both ends.
void AnadirLinea(BordesEscena& bordes, const Punto& a, const Punto& b, const Punto& c,
                 const Punto& normal, const Punto& normalOtra, bool cerrada, int cara) {
    // Each end is written from its own side, itself first and the opposite end second. Five points
    // of three floats and the flag make the 16 of kFlotantesExtremo, so a line takes 32.
    for (const auto& [p, q] : {std::pair{a, b}, std::pair{b, a}}) {
        for (const Punto* v : {&p, &q, &c, &normal, &normalOtra}) {
            for (const double x : *v) {
                bordes.extremos.push_back(static_cast<float>(x));
            }
        }
        bordes.extremos.push_back(cerrada ? 1.0f : 0.0f);
    }
    bordes.triangulos.push_back(cara);
}

} // namespace

// Works in two passes: the first gathers the faces of each edge, the second writes lines, since
// whether an edge shows depends on all the faces that meet there.
BordesEscena BordesDeEscena(const modelo::CBuffersRender& buffers, double ladoSuelo,
                            double alturaSuelo) {
    BordesEscena bordes;
    const int n = buffers.numTriangulos();
    // Nothing is returned here, not even the ground's four sides.
    if (n > kTriangulosMaximosBordes) {
        return bordes;
    }
    const double l = ladoSuelo;
    const double z = alturaSuelo;
    const std::array<Punto, 4> suelo{Punto{-l, -l, z}, Punto{l, -l, z}, Punto{l, l, z},
                                     Punto{-l, l, z}};
    // The third corner is the next one round the square, which tells on which side the ground
    // lies: side 3 runs from corner 3 to corner 0, with corner 1 as third.
    for (std::size_t k = 0; k < suelo.size(); ++k) {
        AnadirLinea(bordes, suelo[k], suelo[(k + 1) % 4], suelo[(k + 2) % 4], {0.0, 0.0, 1.0},
                    {0.0, 0.0, 0.0}, false, -1);
    }

    const auto vertice = [&](int t, int k) {
        return &buffers.bufferVertices[9 * static_cast<std::size_t>(t) + 3 * k];
    };
    const auto punto = [&](int t, int k) {
        const double* v = vertice(t, k);
        return Punto{v[0], v[1], v[2]};
    };
    // The normal each face is lit and seen by, as the frame draws it.
    const auto normal = [&](int t) {
        // Only the first corner's normal is read, and it stands for the whole face.
        const double* v = &buffers.bufferNormales[9 * static_cast<std::size_t>(t)];
        return Punto{v[0], v[1], v[2]};
    };
    // A degenerate face has no edges to show.
    std::vector<bool> validas(static_cast<std::size_t>(n), false);
    for (int t = 0; t < n; ++t) {
        // The cross product of two sides has zero length when the corners coincide or lie in line.
        // Both passes skip such faces, so they never count as a neighbour either.
        validas[t] = modelo::Modulo(modelo::ProductoVectorial(
                         modelo::Resta(punto(t, 1), punto(t, 0)),
                         modelo::Resta(punto(t, 2), punto(t, 0)))) > 0.0;
    }
    // The faces of each edge.
    std::unordered_map<std::pair<Clave, Clave>, std::vector<int>, HashArista> caras;
    caras.reserve(3 * static_cast<std::size_t>(n));
    for (int t = 0; t < n; ++t) {
        for (int k = 0; k < 3 && validas[t]; ++k) {
            const auto clave = ClaveArista(vertice(t, k), vertice(t, (k + 1) % 3));
            // A side whose ends round to the same corner has no direction to lay a line along. The
            // second pass makes the same test, so every edge it looks up is already in the map.
            if (clave.first != clave.second) {
                caras[clave].push_back(t);
            }
        }
    }
    const auto mismoColor = [&](int a, int b) {
        // Compares the three components of each face's first corner exactly, so the slightest
        // difference keeps the edge.
        return std::equal(&buffers.bufferColores[9 * static_cast<std::size_t>(a)],
                          &buffers.bufferColores[9 * static_cast<std::size_t>(a) + 3],
                          &buffers.bufferColores[9 * static_cast<std::size_t>(b)]);
    };
    // Faces of one plane and one colour show the same on both sides of their edge.
    const double cosenoPlano = std::cos(1e-4);
    for (int t = 0; t < n; ++t) {
        for (int k = 0; k < 3 && validas[t]; ++k) {
            const auto clave = ClaveArista(vertice(t, k), vertice(t, (k + 1) % 3));
            if (clave.first == clave.second) {
                continue;
            }
            const std::vector<int>& junto = caras[clave];
            // Only an edge with exactly two faces has one across it. A border with one face, or a
            // junction of three or more, is written as open with a zero normal.
            const bool cerrada = junto.size() == 2;
            const int otra = cerrada ? (junto[0] == t ? junto[1] : junto[0]) : -1;
            // With unit normals the product is the cosine of the angle between the faces: a
            // panel's diagonal gives about 1 and is dropped, a box's edge gives 0 and stays. An
            // edge that stays is written twice in all, once from each face.
            if (cerrada && modelo::ProductoEscalar(normal(t), normal(otra)) > cosenoPlano &&
                mismoColor(t, otra)) {
                continue;
            }
            AnadirLinea(bordes, punto(t, k), punto(t, (k + 1) % 3), punto(t, (k + 2) % 3),
                        normal(t), cerrada ? normal(otra) : Punto{0.0, 0.0, 0.0}, cerrada, t);
        }
    }
    return bordes;
}

// The allowance grows with the frame: 1280 × 720 gives 1000 + 921600 / 256 = 4600 lines, that
// number included. Working in double keeps the product of the sides from overflowing an int.
bool FiltroPorBordes(int lineas, int ancho, int alto) {
    return static_cast<double>(lineas) <= kLineasSinFiltro + static_cast<double>(ancho) *
                                                                 static_cast<double>(alto) /
                                                                 kPixelesPorBorde;
}

} // namespace vista
