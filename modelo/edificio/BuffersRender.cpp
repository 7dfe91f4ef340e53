// Flattening the placed scene into the render arrays, centred and measured in the same pass.
#include "modelo/edificio/BuffersRender.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace modelo {

namespace {

// Sized for n. A block that holds n and is at most 1/16 larger is kept with its contents (its
// pages already mapped); otherwise the old block is freed before an exact one is taken. Whether
// the first elements are those the array held.
template <class T> bool Dimensionar(std::vector<T>& v, std::size_t n) {
    if (v.capacity() >= n && v.capacity() - n <= n / 16) {
        v.resize(n);
        return true;
    }
    v.clear();
    v.shrink_to_fit();
    v.resize(n);
    return false;
}

// The sum of a mesh's corners, face by face, in its own frame, from face `desde` on with the
// sum of those before; held in registers, as the additions follow each other. The sum after
// every `cada` faces goes to `parciales`.
Vector3 SumaEsquinas(const CMalla& malla, std::size_t desde, const Vector3& antes, std::size_t cada,
                     std::vector<Vector3>& parciales) {
    double x = antes[0], y = antes[1], z = antes[2];
    const Vector3* vertices = malla.vertices.data();
    const std::size_t n = malla.caras.size();
    parciales.resize(n / cada);
    for (std::size_t k = desde; k < n; ++k) {
        for (const int v : malla.caras[k]) {
            x += vertices[v][0];
            y += vertices[v][1];
            z += vertices[v][2];
        }
        if ((k + 1) % cada == 0) {
            parciales[k / cada] = {x, y, z};
        }
    }
    return {x, y, z};
}

// The hall, the obstacles, then the slopes' panels: the panels' triangles end the arrays.
std::vector<int> OrdenCuerpos(const CEscena& escena) {
    std::vector<int> orden{kCuerpoNave};
    for (int i = kPrimerObstaculo; i < escena.numCuerpos(); ++i) {
        orden.push_back(i);
    }
    for (const int i : {kCuerpoVertienteDerecha, kCuerpoVertienteIzquierda}) {
        if (i < escena.numCuerpos()) {
            orden.push_back(i);
        }
    }
    return orden;
}

bool MismosBits(const Vector3& a, const Vector3& b) {
    return std::memcmp(a.data(), b.data(), sizeof(Vector3)) == 0;
}

bool MismosBits(const Color& a, const Color& b) {
    return std::memcmp(a.data(), b.data(), sizeof(Color)) == 0;
}

void EscribirNormalYColor(double* normales, float* colores, std::size_t desde, std::size_t hasta,
                          const Vector3& normal, const Color& color) {
    for (std::size_t t = desde; t < hasta; ++t) {
        for (int k = 0; k < 3; ++k) {
            for (int c = 0; c < 3; ++c) {
                normales[9 * t + 3 * k + c] = normal[c];
                colores[9 * t + 3 * k + c] = color[c];
            }
        }
    }
}

// The corners of `paneles` quads of a slope placed and centred into `destino`, six a quad in
// the order of its two faces (4i, 4i + 1, 4i + 2) and (4i, 4i + 2, 4i + 3); the largest squared
// distance, from `mayor` on. One running maximum a corner: the same whatever the order.
double ColocarPaneles(const CColocacion& colocacion, const Vector3& centro, const Vector3* esquinas,
                      std::size_t paneles, double* destino, double mayor) {
    double m0 = mayor, m1 = mayor, m2 = mayor, m3 = mayor;
    for (std::size_t q = 0; q < paneles; ++q) {
        const Vector3 p0 = Resta(colocacion.Punto(esquinas[4 * q]), centro);
        const Vector3 p1 = Resta(colocacion.Punto(esquinas[4 * q + 1]), centro);
        const Vector3 p2 = Resta(colocacion.Punto(esquinas[4 * q + 2]), centro);
        const Vector3 p3 = Resta(colocacion.Punto(esquinas[4 * q + 3]), centro);
        m0 = std::max(m0, ProductoEscalar(p0, p0));
        m1 = std::max(m1, ProductoEscalar(p1, p1));
        m2 = std::max(m2, ProductoEscalar(p2, p2));
        m3 = std::max(m3, ProductoEscalar(p3, p3));
        double* d = destino + 18 * q;
        for (int c = 0; c < 3; ++c) {
            d[c] = p0[c];
            d[3 + c] = p1[c];
            d[6 + c] = p2[c];
            d[9 + c] = p0[c];
            d[12 + c] = p2[c];
            d[15 + c] = p3[c];
        }
    }
    return std::max({m0, m1, m2, m3});
}

} // namespace

void CBuffersRender::RellenarBuffers(const CEscena& escena,
                                     const std::vector<std::size_t>& carasIguales) {
    const std::size_t antes = bufferIndices.size() / 3;
    std::size_t triangulos = 0;
    for (int i = 0; i < escena.numCuerpos(); ++i) {
        triangulos += escena.mallas[escena.mallaCuerpo[i]].caras.size();
    }
    Dimensionar(bufferVertices, 9 * triangulos);
    const bool normalesQuedan = Dimensionar(bufferNormales, 9 * triangulos);
    const bool coloresQuedan = Dimensionar(bufferColores, 9 * triangulos);
    const bool indicesQuedan = Dimensionar(bufferIndices, 3 * triangulos);
    ++generacion;
    std::vector<Tramo> tramosAntes;
    if (normalesQuedan && coloresQuedan) {
        tramosAntes = std::move(tramos_);
    }
    tramos_.clear();

    // Mean of the placed corners, from the meshes: the placement is affine, so each body maps
    // the sum of its corners once.
    const auto numCuerpos = static_cast<std::size_t>(escena.numCuerpos());
    sumas_.resize(numCuerpos);
    Vector3 total{0.0, 0.0, 0.0};
    for (std::size_t i = 0; i < numCuerpos; ++i) {
        const CMalla& malla = escena.mallas[escena.mallaCuerpo[i]];
        Sumas& s = sumas_[i];
        const std::size_t n = malla.caras.size();
        // The faces the last fill summed that are still there, in whole stretches.
        const std::size_t iguales =
            std::min({i < carasIguales.size() ? carasIguales[i] : 0, s.caras, n});
        if (iguales < s.caras || iguales < n) {
            const std::size_t tramos = iguales / kCarasPorParcial;
            const Vector3 antes = tramos > 0 ? s.parciales[tramos - 1] : Vector3{0.0, 0.0, 0.0};
            s.total = SumaEsquinas(malla, tramos * kCarasPorParcial, antes, kCarasPorParcial,
                                   s.parciales);
            s.caras = n;
        }
        const Vector3 colocada =
            escena.ColocacionDe(static_cast<int>(i)).Suma(s.total, 3.0 * static_cast<double>(n));
        for (int c = 0; c < 3; ++c) {
            total[c] += colocada[c];
        }
    }
    centro = triangulos == 0 ? Vector3{0.0, 0.0, 0.0}
                             : Escalar(total, 1.0 / static_cast<double>(3 * triangulos));

    double radio2 = 0.0;
    std::size_t t = 0; // triangles written
    double* vertices = bufferVertices.data();
    double* normales = bufferNormales.data();
    float* colores = bufferColores.data();
    trianguloObstaculo.clear();
    for (const int i : OrdenCuerpos(escena)) {
        if (i >= kPrimerObstaculo) {
            trianguloObstaculo.push_back(static_cast<int>(t));
        }
        const CMalla& malla = escena.mallas[escena.mallaCuerpo[i]];
        const CColocacion colocacion = escena.ColocacionDe(i);
        const std::size_t n = malla.caras.size();
        const bool uniforme =
            (i == kCuerpoVertienteDerecha || i == kCuerpoVertienteIzquierda) && n > 0;
        if (uniforme) {
            // One normal and one colour for the slope: written where the last fill left others.
            Tramo tramo{t, t + n, colocacion.Normal(malla.normales[0]),
                        escena.colores[malla.colorCara[0]]};
            std::size_t desde = tramo.desde;
            for (const Tramo& viejo : tramosAntes) {
                if (!MismosBits(viejo.normal, tramo.normal) ||
                    !MismosBits(viejo.color, tramo.color)) {
                    continue;
                }
                const std::size_t a = std::max(viejo.desde, desde);
                const std::size_t b = std::min(viejo.hasta, tramo.hasta);
                if (a < b && a == desde) {
                    desde = b; // the start is already there
                }
            }
            std::size_t hasta = tramo.hasta;
            for (const Tramo& viejo : tramosAntes) {
                if (!MismosBits(viejo.normal, tramo.normal) ||
                    !MismosBits(viejo.color, tramo.color)) {
                    continue;
                }
                const std::size_t a = std::max(viejo.desde, desde);
                const std::size_t b = std::min(viejo.hasta, hasta);
                if (a < b && b == hasta) {
                    hasta = a; // and the end
                }
            }
            EscribirNormalYColor(normales, colores, desde, std::max(desde, hasta), tramo.normal,
                                 tramo.color);
            tramos_.push_back(tramo);
        } else {
            Vector3 entrada{};
            Vector3 normal{};
            bool hay = false;
            for (std::size_t k = 0; k < n; ++k) {
                // Faces in a row share their normal: one turn for them all.
                if (!hay || !MismosBits(entrada, malla.normales[k])) {
                    entrada = malla.normales[k];
                    normal = colocacion.Normal(entrada);
                    hay = true;
                }
                EscribirNormalYColor(normales, colores, t + k, t + k + 1, normal,
                                     escena.colores[malla.colorCara[k]]);
            }
        }
        if (uniforme) {
            // A slope's panels are quads of two faces: four corners placed for six.
            radio2 = ColocarPaneles(colocacion, centro, malla.vertices.data(), n / 2,
                                    vertices + 9 * t, radio2);
            t += n - n % 2;
            continue;
        }
        // Corners shared with the face before are placed once.
        int previos[3] = {-1, -1, -1};
        Vector3 colocados[3]{};
        for (std::size_t k = 0; k < n; ++k, ++t) {
            const auto& cara = malla.caras[k];
            int indices[3];
            Vector3 puntos[3];
            for (int e = 0; e < 3; ++e) {
                const int v = cara[e];
                indices[e] = v;
                if (v == previos[0]) {
                    puntos[e] = colocados[0];
                } else if (v == previos[1]) {
                    puntos[e] = colocados[1];
                } else if (v == previos[2]) {
                    puntos[e] = colocados[2];
                } else {
                    puntos[e] = Resta(colocacion.Punto(malla.vertices[v]), centro);
                    radio2 = std::max(radio2, ProductoEscalar(puntos[e], puntos[e]));
                }
                double* destino = vertices + 9 * t + 3 * e;
                destino[0] = puntos[e][0];
                destino[1] = puntos[e][1];
                destino[2] = puntos[e][2];
            }
            for (int e = 0; e < 3; ++e) {
                previos[e] = indices[e];
                colocados[e] = puntos[e];
            }
        }
    }
    if (escena.numCuerpos() > kPrimerObstaculo) {
        trianguloObstaculo.push_back(trianguloObstaculo.back() +
                                     escena.mallas[escena.mallaCuerpo.back()].numCaras());
    }
    for (std::size_t j = indicesQuedan ? 3 * std::min(antes, triangulos) : 0; j < 3 * triangulos;
         ++j) {
        bufferIndices[j] = static_cast<std::uint32_t>(j);
    }
    radio = std::sqrt(radio2);
}

} // namespace modelo
