// Building the scene: the hall's 10 vertices and 14 triangles, and one quad per laid-out panel.
#include "modelo/Escena.h"

#include "modelo/Angulos.h"

#include <algorithm>
#include <cmath>

namespace modelo {

namespace {

CMalla MallaNave(double largo, double ancho, double alto, double alero) {
    CMalla m;
    m.vertices = {
        {0, 0, 0},
        {0, 0, alero},
        {0, ancho / 2, alto},
        {0, ancho, alero},
        {0, ancho, 0},
        {largo, 0, 0},
        {largo, 0, alero},
        {largo, ancho / 2, alto},
        {largo, ancho, alero},
        {largo, ancho, 0},
    };
    // Counter-clockwise seen from outside: every normal points out. There is no floor.
    m.caras = {{0, 1, 2}, {2, 3, 4}, {0, 2, 4}, // gable x = 0
               {8, 9, 3}, {3, 9, 4},            // wall y = ancho
               {5, 7, 6}, {5, 9, 7}, {7, 9, 8}, // gable x = largo
               {5, 6, 1}, {5, 1, 0},            // wall y = 0
               {2, 8, 3}, {2, 7, 8},            // roof, left slope
               {1, 6, 7}, {1, 7, 2}};           // roof, right slope
    m.colorCara = {kColorPared,  kColorPared,  kColorPared,  kColorPared, kColorPared,
                   kColorPared,  kColorPared,  kColorPared,  kColorPared, kColorPared,
                   kColorTejado, kColorTejado, kColorTejado, kColorTejado};
    m.normales.resize(m.caras.size());
    m.CalcularNormales();
    return m;
}

// Rotation rows of a slope frame: x along the eave, y across the roof, z the roof's normal.
CTransformacion ColocacionVertiente(double y, double alero, double inclinacion) {
    CTransformacion t;
    t.traslacion = {0.0, y, alero};
    t.rotacion = {{{1.0, 0.0, 0.0},
                   {0.0, std::cos(inclinacion), std::sin(inclinacion)},
                   {0.0, -std::sin(inclinacion), std::cos(inclinacion)}}};
    t.Actualizar();
    return t;
}

// `desplazamientoY` moves the layout's y (0 at the side y = 0 of the hall) into the frame.
CMalla MallaPaneles(const CVertiente& vertiente, double desplazamientoY) {
    // Never more panels than positions, whoever set the count.
    const int n = std::min({vertiente.numPaneles, static_cast<int>(vertiente.posicionX.size()),
                            static_cast<int>(vertiente.posicionY.size())});
    CMalla m;
    m.Dimensionar(4 * n, 2 * n);
    for (int i = 0; i < n; ++i) {
        const auto esquinas = RectanguloPanel(vertiente, vertiente.posicionX[i],
                                              vertiente.posicionY[i] + desplazamientoY);
        for (int c = 0; c < 4; ++c) {
            m.vertices[4 * i + c] = esquinas[c];
        }
        m.caras[2 * i] = {4 * i, 4 * i + 1, 4 * i + 2};
        m.caras[2 * i + 1] = {4 * i, 4 * i + 2, 4 * i + 3};
        m.colorCara[2 * i] = m.colorCara[2 * i + 1] = kColorPanel;
    }
    m.CalcularNormales();
    return m;
}

} // namespace

std::array<Vector3, 4> RectanguloPanel(const CVertiente& vertiente, double x0, double y0) {
    const double a = GradosARadianes(DentroDeUnaVuelta(vertiente.orientacion));
    const double b = GradosARadianes(DentroDeUnaVuelta(vertiente.inclinacion));
    const double w = vertiente.anchoPanel;
    const double h = vertiente.altoPanel;
    const Vector3 u{std::cos(a), std::sin(a), 0.0};
    const Vector3 v{-std::sin(a) * std::cos(b), std::cos(a) * std::cos(b), std::sin(b)};
    const Vector3 p0{x0, y0, 0.0};
    const Vector3 p1{p0[0] + w * u[0], p0[1] + w * u[1], p0[2] + w * u[2]};
    const Vector3 p2{p1[0] + h * v[0], p1[1] + h * v[1], p1[2] + h * v[2]};
    const Vector3 p3{p0[0] + h * v[0], p0[1] + h * v[1], p0[2] + h * v[2]};
    return {p0, p1, p2, p3};
}

CEscena::CEscena(const CNave& nave, const std::array<CVertiente, 2>& vertientes)
    : transformaciones(3), colores{{0.75f, 0.75f, 0.75f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
      mallaCuerpo{0, 1, 2}, padreCuerpo{-1, 0, 0} {
    const double p = GradosARadianes(nave.inclinacionTejado);
    const double o = GradosARadianes(nave.orientacion);
    const double alero = nave.AlturaAlero();

    CTransformacion& colocacionNave = transformaciones[kCuerpoNave];
    colocacionNave.rotacion = {
        {{std::cos(o), std::sin(o), 0.0}, {-std::sin(o), std::cos(o), 0.0}, {0.0, 0.0, 1.0}}};
    colocacionNave.Actualizar();
    transformaciones[kCuerpoVertienteDerecha] = ColocacionVertiente(0.0, alero, p);
    transformaciones[kCuerpoVertienteIzquierda] = ColocacionVertiente(nave.ancho, alero, -p);

    mallas.reserve(3);
    mallas.push_back(MallaNave(nave.largo, nave.ancho, nave.alto, alero));
    mallas.push_back(MallaPaneles(vertientes[0], 0.0));
    // The left slope's frame has y = 0 on its eave and the ridge at y = −S.
    mallas.push_back(MallaPaneles(vertientes[1], -(nave.ancho / (2.0 * std::cos(p)))));
}

} // namespace modelo
