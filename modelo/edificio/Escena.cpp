// Building the scene: the hall's 10 vertices and 14 triangles, and one quad per laid-out panel.
#include "modelo/edificio/Escena.h"

#include "modelo/base/Afirmacion.h"
#include "modelo/geometria/Angulos.h"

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
    const bool valida = t.Actualizar();
    TOLVEA_AFIRMAR(valida); // rows of a rotation by a finite angle are never zero
    return t;
}

// Empties `v` for n elements. Its block stays when it holds them and is not more than twice
// their size; otherwise it goes before the new one is taken, so that the two never coexist.
template <class T> void VaciarPara(std::vector<T>& v, std::size_t n) {
    v.clear();
    if (v.capacity() < n || v.capacity() > 2 * n) {
        std::vector<T>().swap(v);
    }
    v.reserve(n);
}

// Every panel of a slope faces the same way: one normal for all, as the mesh's own face normal
// would give it, (0, 0, 0) for a panel without area.
Vector3 NormalPaneles(const LadosPanel& lados) {
    Plano plano;
    PlanoPorTresPuntos({0.0, 0.0, 0.0}, lados.ancho, Suma(lados.ancho, lados.alto), plano);
    return {plano[0], plano[1], plano[2]};
}

// The left slope's frame has y = 0 on its eave and the ridge at y = −S.
double DesplazamientoY(const CNave& nave, int vertiente) {
    const double p = GradosARadianes(nave.inclinacionTejado);
    return vertiente == 0 ? 0.0 : -(nave.ancho / (2.0 * std::cos(p)));
}

// `desplazamientoY` moves the layout's y (0 at the side y = 0 of the hall) into the frame.
// Written into `m`, whose blocks are kept where they are large enough: a rebuild of a large roof
// then touches no fresh page.
void MallaPaneles(const CVertiente& vertiente, double desplazamientoY, CMalla& m) {
    const int n = vertiente.numPaneles;
    TOLVEA_AFIRMAR(n >= 0 && static_cast<std::size_t>(n) == vertiente.posicionX.size() &&
                   vertiente.posicionX.size() == vertiente.posicionY.size());
    const LadosPanel lados(vertiente);
    const Vector3 normal = NormalPaneles(lados);
    // Filled in place: large slopes would otherwise be written twice.
    const auto caras = 2 * static_cast<std::size_t>(n);
    VaciarPara(m.vertices, 2 * caras);
    VaciarPara(m.caras, caras);
    VaciarPara(m.normales, caras);
    VaciarPara(m.colorCara, caras);
    for (int i = 0; i < n; ++i) {
        const auto esquinas =
            lados.En(vertiente.posicionX[i], vertiente.posicionY[i] + desplazamientoY);
        m.vertices.insert(m.vertices.end(), esquinas.begin(), esquinas.end());
        m.caras.push_back({4 * i, 4 * i + 1, 4 * i + 2});
        m.caras.push_back({4 * i, 4 * i + 2, 4 * i + 3});
    }
    m.normales.assign(m.caras.size(), normal);
    m.colorCara.assign(m.caras.size(), kColorPanel);
}

} // namespace

std::array<Vector3, 4> RectanguloPanel(const CVertiente& vertiente, double x0, double y0) {
    return LadosPanel(vertiente).En(x0, y0);
}

LadosPanel::LadosPanel(const CVertiente& vertiente) {
    const double a = GradosARadianes(DentroDeUnaVuelta(vertiente.orientacion));
    const double b = GradosARadianes(DentroDeUnaVuelta(vertiente.inclinacion));
    const double w = vertiente.anchoPanel;
    const double h = vertiente.altoPanel;
    const Vector3 u{std::cos(a), std::sin(a), 0.0};
    const Vector3 v{-std::sin(a) * std::cos(b), std::cos(a) * std::cos(b), std::sin(b)};
    ancho = {w * u[0], w * u[1], w * u[2]};
    alto = {h * v[0], h * v[1], h * v[2]};
}

std::array<Vector3, 4> LadosPanel::En(double x0, double y0) const {
    const Vector3 p0{x0, y0, 0.0};
    const Vector3 p1{p0[0] + ancho[0], p0[1] + ancho[1], p0[2] + ancho[2]};
    const Vector3 p2{p1[0] + alto[0], p1[1] + alto[1], p1[2] + alto[2]};
    const Vector3 p3{p0[0] + alto[0], p0[1] + alto[1], p0[2] + alto[2]};
    return {p0, p1, p2, p3};
}

CEscena::CEscena(const CNave& nave, const std::array<CVertiente, 2>& vertientes,
                 std::vector<CMalla> bloques)
    : transformaciones(3), mallas(std::move(bloques)), colores{{0.75f, 0.75f, 0.75f},
                                                               {1.0f, 0.0f, 0.0f},
                                                               {0.0f, 0.0f, 1.0f},
                                                               {0.62f, 0.58f, 0.52f}},
      mallaCuerpo{0, 1, 2}, padreCuerpo{-1, 0, 0} {
    const double p = GradosARadianes(nave.inclinacionTejado);
    const double o = GradosARadianes(nave.orientacion);
    const double alero = nave.AlturaAlero();

    CTransformacion& colocacionNave = transformaciones[kCuerpoNave];
    colocacionNave.rotacion = {
        {{std::cos(o), std::sin(o), 0.0}, {-std::sin(o), std::cos(o), 0.0}, {0.0, 0.0, 1.0}}};
    const bool valida = colocacionNave.Actualizar();
    TOLVEA_AFIRMAR(valida);
    transformaciones[kCuerpoVertienteDerecha] = ColocacionVertiente(0.0, alero, p);
    transformaciones[kCuerpoVertienteIzquierda] = ColocacionVertiente(nave.ancho, alero, -p);

    mallas.resize(3);
    mallas[kCuerpoNave] = MallaNave(nave.largo, nave.ancho, nave.alto, alero);
    MallaPaneles(vertientes[0], DesplazamientoY(nave, 0), mallas[kCuerpoVertienteDerecha]);
    MallaPaneles(vertientes[1], DesplazamientoY(nave, 1), mallas[kCuerpoVertienteIzquierda]);
}

std::size_t CEscena::CambiarPaneles(const CNave& nave, int vertiente, const CVertiente& antes,
                             const CVertiente& despues) {
    CMalla& m = mallas[static_cast<std::size_t>(kCuerpoVertienteDerecha + vertiente)];
    const auto nA = static_cast<std::size_t>(antes.numPaneles);
    const auto nD = static_cast<std::size_t>(despues.numPaneles);
    TOLVEA_AFIRMAR(m.vertices.size() == 4 * nA && despues.posicionX.size() == nD &&
                   despues.posicionY.size() == nD);
    const LadosPanel lados(despues);
    const Vector3 normal = NormalPaneles(lados);
    const double desplazamientoY = DesplazamientoY(nave, vertiente);
    // Panels of another shape than the mesh's share nothing with it.
    const bool mismaForma =
        nA == 0 || (m.normales.size() == 2 * nA && m.normales[0] == normal &&
                    lados.En(m.vertices[0][0], m.vertices[0][1]) ==
                        std::array<Vector3, 4>{m.vertices[0], m.vertices[1], m.vertices[2],
                                               m.vertices[3]});
    const std::size_t menor = mismaForma ? std::min(nA, nD) : 0;
    std::size_t inicio = 0;
    while (inicio < menor && antes.posicionX[inicio] == despues.posicionX[inicio] &&
           antes.posicionY[inicio] == despues.posicionY[inicio]) {
        ++inicio;
    }
    if (inicio == nA && nA == nD) {
        return inicio;
    }
    std::size_t fin = 0; // panels both end with
    while (fin < menor - inicio && antes.posicionX[nA - 1 - fin] == despues.posicionX[nD - 1 - fin] &&
           antes.posicionY[nA - 1 - fin] == despues.posicionY[nD - 1 - fin]) {
        ++fin;
    }
    // The block at the end moves once, then the panels between are placed.
    auto& v = m.vertices;
    if (nD > nA) {
        v.resize(4 * nD);
        std::move_backward(v.begin() + static_cast<std::ptrdiff_t>(4 * (nA - fin)),
                           v.begin() + static_cast<std::ptrdiff_t>(4 * nA), v.end());
    } else {
        std::move(v.begin() + static_cast<std::ptrdiff_t>(4 * (nA - fin)), v.end(),
                  v.begin() + static_cast<std::ptrdiff_t>(4 * (nD - fin)));
        v.resize(4 * nD);
    }
    for (std::size_t i = inicio; i < nD - fin; ++i) {
        const auto esquinas =
            lados.En(despues.posicionX[i], despues.posicionY[i] + desplazamientoY);
        std::copy(esquinas.begin(), esquinas.end(), v.begin() + static_cast<std::ptrdiff_t>(4 * i));
    }
    // Faces, normals and colours depend on the count only.
    m.caras.resize(2 * nD);
    for (std::size_t i = nA; i < nD; ++i) {
        const int k = static_cast<int>(4 * i);
        m.caras[2 * i] = {k, k + 1, k + 2};
        m.caras[2 * i + 1] = {k, k + 2, k + 3};
    }
    if (!mismaForma) {
        m.normales.clear();
    }
    m.normales.resize(2 * nD, normal);
    m.colorCara.resize(2 * nD, kColorPanel);
    return inicio;
}

void CEscena::AnadirObstaculo(CMalla malla, bool cerrado) {
    transformaciones.emplace_back();
    mallaCuerpo.push_back(numMallas());
    padreCuerpo.push_back(kCuerpoNave);
    mallas.push_back(std::move(malla));
    obstaculoCerrado.push_back(cerrado);
}

CColocacion CEscena::ColocacionDe(int cuerpo) const {
    const CColocacion propia(transformaciones[cuerpo]);
    const int padre = padreCuerpo[cuerpo];
    return padre >= 0 ? CColocacion(CColocacion(transformaciones[padre]), propia) : propia;
}

} // namespace modelo
