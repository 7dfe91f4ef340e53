// The edges of a triangle soup and the outline seen from a point: a box shows its twelve edges
// and not the diagonals of its faces, a faceted cylinder its rims and its two silhouette lines.
#include "modelo/geometria/Aristas.h"

#include "modelo/geometria/Angulos.h"
#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

using modelo::Vector3;

void Triangulo(std::vector<double>& v, const Vector3& a, const Vector3& b, const Vector3& c) {
    v.insert(v.end(), {a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]});
}

// Counter-clockwise seen from outside.
void Cuadrilatero(std::vector<double>& v, const Vector3& a, const Vector3& b, const Vector3& c,
                  const Vector3& d) {
    Triangulo(v, a, b, c);
    Triangulo(v, a, c, d);
}

std::vector<double> Caja(double lado) {
    const double l = lado;
    std::vector<double> v;
    Cuadrilatero(v, {0, 0, 0}, {0, l, 0}, {l, l, 0}, {l, 0, 0}); // bottom
    Cuadrilatero(v, {0, 0, l}, {l, 0, l}, {l, l, l}, {0, l, l}); // top
    Cuadrilatero(v, {0, 0, 0}, {l, 0, 0}, {l, 0, l}, {0, 0, l});
    Cuadrilatero(v, {l, 0, 0}, {l, l, 0}, {l, l, l}, {l, 0, l});
    Cuadrilatero(v, {l, l, 0}, {0, l, 0}, {0, l, l}, {l, l, l});
    Cuadrilatero(v, {0, l, 0}, {0, 0, 0}, {0, 0, l}, {0, l, l});
    return v;
}

// A closed cylinder of `lados` facets about the z axis, radius 1, height 1.
std::vector<double> Cilindro(int lados) {
    std::vector<double> v;
    const auto punto = [lados](int i, double z) {
        const double a = 2.0 * modelo::kPi * i / lados;
        return Vector3{std::cos(a), std::sin(a), z};
    };
    for (int i = 0; i < lados; ++i) {
        Cuadrilatero(v, punto(i, 0), punto(i + 1, 0), punto(i + 1, 1), punto(i, 1));
        Triangulo(v, {0, 0, 1}, punto(i, 1), punto(i + 1, 1));
        Triangulo(v, {0, 0, 0}, punto(i + 1, 0), punto(i, 0));
    }
    return v;
}

int Segmentos(const std::vector<double>& triangulos, const Vector3& ojo,
              const std::optional<Vector3>& haciaOjo) {
    std::vector<double> s;
    modelo::SegmentosContorno(modelo::AristasDe(triangulos), 30.0, ojo, haciaOjo, s);
    EXPECT_EQ(s.size() % 6, 0u);
    return static_cast<int>(s.size() / 6);
}

TEST(Aristas, UnaCajaTieneDoceVivasYSeisDiagonales) {
    const std::vector<modelo::Arista> aristas = modelo::AristasDe(Caja(2.0));
    ASSERT_EQ(aristas.size(), 18u);
    int vivas = 0;
    for (const modelo::Arista& a : aristas) {
        EXPECT_EQ(a.caras, 2);
        vivas += modelo::AristaViva(a, 30.0) ? 1 : 0;
    }
    EXPECT_EQ(vivas, 12);
    // From anywhere, the outline of a box is its edges and never a face's diagonal.
    EXPECT_EQ(Segmentos(Caja(2.0), {10.0, -7.0, 5.0}, std::nullopt), 12);
    EXPECT_EQ(Segmentos(Caja(2.0), {}, Vector3{0.0, 0.0, 1.0}), 12);
}

TEST(Aristas, UnTrianguloSueltoTieneTresBordes) {
    std::vector<double> v;
    Triangulo(v, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const std::vector<modelo::Arista> aristas = modelo::AristasDe(v);
    ASSERT_EQ(aristas.size(), 3u);
    for (const modelo::Arista& a : aristas) {
        EXPECT_EQ(a.caras, 1);
        EXPECT_TRUE(modelo::AristaViva(a, 30.0));
    }
}

TEST(Aristas, EsquinasCasiIgualesSonUna) {
    // Two faces built apart from the same corners, off by rounding: one edge between them.
    std::vector<double> v;
    Triangulo(v, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    Triangulo(v, {1.0 + 1e-10, 0, 0}, {1, 1, 0}, {0, 1.0 - 1e-10, 0});
    EXPECT_EQ(modelo::AristasDe(v).size(), 5u);
}

TEST(Aristas, LosDegeneradosNoCuentan) {
    std::vector<double> v;
    Triangulo(v, {0, 0, 0}, {1, 0, 0}, {2, 0, 0});
    Triangulo(v, {0, 0, 0}, {0, 0, 0}, {0, 1, 0});
    EXPECT_TRUE(modelo::AristasDe(v).empty());
}

TEST(Aristas, UnCilindroMuestraSusBordesYSuSilueta) {
    // 16 facets, 22.5° apart: none of the side's edges is sharp at 30°. From the side the two
    // rims (16 segments each) and the two vertical lines where the facets turn away; from above
    // only the rims.
    const std::vector<double> cilindro = Cilindro(16);
    EXPECT_EQ(Segmentos(cilindro, {}, Vector3{1.0, 0.0, 0.0}), 34);
    EXPECT_EQ(Segmentos(cilindro, {}, Vector3{0.0, 0.0, 1.0}), 32);
    // A near eye sees the silhouette closer in, but still two lines of it.
    EXPECT_EQ(Segmentos(cilindro, {5.0, 0.0, 0.5}, std::nullopt), 34);
}

} // namespace
