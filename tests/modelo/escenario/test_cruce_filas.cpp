// Layouts that cannot be built: the closed-form checks per slope against a brute-force
// intersection of the built panels' rectangles, on named layouts and a fixed random sample.
#include "modelo/edificio/Escena.h"
#include "modelo/edificio/Vertiente.h"
#include "modelo/escenario/Escenario.h"
#include "modelo/escenario/ValidacionEscenario.h"
#include "modelo/texto/SeisDecimales.h"

#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using modelo::CEscenario;
using modelo::CNave;
using modelo::CVertiente;
using modelo::FechaHora;
using modelo::ResultadoDistribucion;
using modelo::Vector3;

using Rectangulo = std::array<Vector3, 4>;

Vector3 Menos(const Vector3& a, const Vector3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
double Punto(const Vector3& a, const Vector3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
Vector3 Cruz(const Vector3& a, const Vector3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Where a point lies on a rectangle's plane, in its own edges: (s, t) in [0, 1]² is inside.
struct Marco {
    explicit Marco(const Rectangulo& r)
        : origen(r[0]), ancho(Menos(r[1], r[0])), alto(Menos(r[3], r[0])),
          normal(Cruz(ancho, alto)) {
        const double n = std::sqrt(Punto(normal, normal));
        normal = {normal[0] / n, normal[1] / n, normal[2] / n};
    }
    double Distancia(const Vector3& p) const { return Punto(Menos(p, origen), normal); }
    std::array<double, 2> Coordenadas(const Vector3& p) const {
        const Vector3 d = Menos(p, origen);
        return {Punto(d, ancho) / Punto(ancho, ancho), Punto(d, alto) / Punto(alto, alto)};
    }
    Vector3 origen, ancho, alto, normal;
};

// Whether two rectangles share more than an edge or a corner: the part of b on a's plane
// (all of b when coplanar) cut down to a's inside, shrunk by `e` so that touching is not met.
bool SeCortan(const Rectangulo& a, const Rectangulo& b, double e) {
    const Marco ma(a);
    std::array<double, 4> d{};
    for (int i = 0; i < 4; ++i) {
        d[i] = ma.Distancia(b[i]);
    }
    if (*std::min_element(d.begin(), d.end()) > -e || *std::max_element(d.begin(), d.end()) < e) {
        const bool coplanar =
            std::all_of(d.begin(), d.end(), [e](double x) { return std::fabs(x) <= e; });
        if (!coplanar) {
            return false; // wholly on one side, at most touching
        }
        // Coplanar: separating axes of both in a's own coordinates.
        std::array<std::array<double, 2>, 4> pb;
        for (int i = 0; i < 4; ++i) {
            pb[i] = ma.Coordenadas(b[i]);
        }
        std::array<std::array<double, 2>, 4> pa{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
        const double la = std::sqrt(Punto(ma.ancho, ma.ancho));
        const double lt = std::sqrt(Punto(ma.alto, ma.alto));
        for (const auto* poligono : {&pa, &pb}) {
            for (int i = 0; i < 4; ++i) {
                const auto& p = (*poligono)[i];
                const auto& q = (*poligono)[(i + 1) % 4];
                // The edge's normal in metres, so that the margin is one.
                const std::array<double, 2> eje{-(q[1] - p[1]) * lt, (q[0] - p[0]) * la};
                const double n = std::hypot(eje[0], eje[1]);
                const auto proyectar = [&](const std::array<double, 2>& x) {
                    return (x[0] * la * eje[0] + x[1] * lt * eje[1]) / n;
                };
                double minA = 1e300, maxA = -1e300, minB = 1e300, maxB = -1e300;
                for (int k = 0; k < 4; ++k) {
                    minA = std::min(minA, proyectar(pa[k]));
                    maxA = std::max(maxA, proyectar(pa[k]));
                    minB = std::min(minB, proyectar(pb[k]));
                    maxB = std::max(maxB, proyectar(pb[k]));
                }
                if (std::min(maxA, maxB) - std::max(minA, minB) <= e) {
                    return false;
                }
            }
        }
        return true;
    }
    // Crossing: the segment where b's edges pass through a's plane, clipped to a's inside.
    std::vector<std::array<double, 2>> corte;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        if ((d[i] < 0.0) != (d[j] < 0.0)) {
            const double f = d[i] / (d[i] - d[j]);
            const Vector3 p{b[i][0] + f * (b[j][0] - b[i][0]), b[i][1] + f * (b[j][1] - b[i][1]),
                            b[i][2] + f * (b[j][2] - b[i][2])};
            corte.push_back(ma.Coordenadas(p));
        }
    }
    if (corte.size() < 2) {
        return false;
    }
    const double margen =
        e / std::sqrt(std::min(Punto(ma.ancho, ma.ancho), Punto(ma.alto, ma.alto)));
    double t0 = 0.0, t1 = 1.0;
    for (int eje = 0; eje < 2; ++eje) {
        const double p = corte[0][eje], q = corte[1][eje] - corte[0][eje];
        for (const auto& [limite, signo] :
             {std::pair{margen, 1.0}, std::pair{1.0 - margen, -1.0}}) {
            // signo · (p + t q − limite) ≥ 0
            const double a0 = signo * (p - limite), a1 = signo * q;
            if (a1 == 0.0) {
                if (a0 < 0.0) {
                    return false;
                }
            } else if (a1 > 0.0) {
                t0 = std::max(t0, -a0 / a1);
            } else {
                t1 = std::min(t1, -a0 / a1);
            }
        }
    }
    return t1 > t0;
}

// What the brute force finds in one slope's layout, in the slope frame.
struct Hallazgo {
    bool cruce = false;      // two panels of different rows cut through each other
    bool bajoTejado = false; // a corner below the slope's plane
};

Hallazgo FuerzaBruta(const CVertiente& v) {
    Hallazgo h;
    const double e = 1e-7 * (1.0 + v.altoPanel + v.anchoPanel);
    std::vector<Rectangulo> r;
    r.reserve(v.posicionX.size());
    for (std::size_t k = 0; k < v.posicionX.size(); ++k) {
        r.push_back(modelo::RectanguloPanel(v, v.posicionX[k], v.posicionY[k]));
        for (const Vector3& c : r.back()) {
            h.bajoTejado = h.bajoTejado || c[2] < -e;
        }
    }
    // A panel reaches at most altoPanel across the rows, so rows further apart than that in
    // the order laid (each at least separacionFilas from the last) cannot meet.
    std::vector<int> inicio = v.inicioFilas;
    inicio.push_back(v.numPaneles);
    const int alcance = static_cast<int>(std::ceil(v.altoPanel / v.separacionFilas)) + 1;
    const auto caja = [](const Rectangulo& x, int eje) {
        return std::pair{std::min({x[0][eje], x[1][eje], x[2][eje], x[3][eje]}),
                         std::max({x[0][eje], x[1][eje], x[2][eje], x[3][eje]})};
    };
    for (int f = 0; f + 1 < static_cast<int>(inicio.size()) && !h.cruce; ++f) {
        for (int g = f + 1; g < std::min<int>(f + 1 + alcance, inicio.size() - 1) && !h.cruce;
             ++g) {
            for (int i = inicio[f]; i < inicio[f + 1] && !h.cruce; ++i) {
                for (int j = inicio[g]; j < inicio[g + 1] && !h.cruce; ++j) {
                    bool separadas = false;
                    for (int eje = 0; eje < 3; ++eje) {
                        const auto [a0, a1] = caja(r[i], eje);
                        const auto [b0, b1] = caja(r[j], eje);
                        separadas = separadas || a1 < b0 - e || b1 < a0 - e;
                    }
                    h.cruce = !separadas && SeCortan(r[i], r[j], e);
                }
            }
        }
    }
    return h;
}

struct Disposicion {
    const char* nombre;
    double largo, anchoVertiente;
    double alto, ancho, separacion; // the panel and its gap along the row
    double inclinacion, orientacion, separacionFilas, inicio;
    bool rechazada;
};

void PrintTo(const Disposicion& d, std::ostream* os) {
    *os << d.nombre;
}

CVertiente Vertiente(const Disposicion& d) {
    CVertiente v;
    v.altoPanel = d.alto;
    v.anchoPanel = d.ancho;
    v.separacionPaneles = d.separacion;
    v.inclinacion = d.inclinacion;
    v.orientacion = d.orientacion;
    v.separacionFilas = d.separacionFilas;
    v.inicio = d.inicio;
    return v;
}

// The rule refuses exactly what the brute force finds, on these layouts.
class CruceDeFilas : public testing::TestWithParam<Disposicion> {};

TEST_P(CruceDeFilas, LaReglaDiceLoQueLaFuerzaBrutaEncuentra) {
    const Disposicion& d = GetParam();
    CVertiente v = Vertiente(d);
    ASSERT_EQ(v.CalcularDistribucion(d.largo, d.anchoVertiente), ResultadoDistribucion::Correcta);
    ASSERT_GT(v.numFilas, 1) << "a layout with neighbouring rows";
    const Hallazgo h = FuerzaBruta(v);
    EXPECT_EQ(h.cruce || h.bajoTejado, d.rechazada);
    EXPECT_EQ(modelo::ValidarVertiente(v, 1).has_value(), d.rechazada);
}

// 59.7 m wide at 78.9°: the slope is 59.7 / (2 cos 78.9°) on the roof.
const double kTejas = 59.7 / (2.0 * std::cos(78.9 * 3.141592653589793 / 180.0));

INSTANTIATE_TEST_SUITE_P(
    Vertiente, CruceDeFilas,
    testing::Values(
        // Each 0.95 m panel tilted 45° reaches over the next row, 0.42 m away, like a roof tile.
        Disposicion{"TejasDeLaNaveAlta", 46.8, kTejas, 0.95, 1.0, 0.2, 45, 90, 0.42, 0.5, false},
        Disposicion{"PlanosDeUnMetroA80cm", 20, 5.1, 1.0, 1.0, 0.2, 0, 90, 0.8, 0.5, true},
        Disposicion{"PlanosQueSoloSeTocan", 20, 5.1, 0.8, 1.0, 0.2, 0, 90, 0.8, 0.5, false},
        Disposicion{"PlanosAlLargoDelAlero", 20, 5.1, 1.0, 1.0, 0.0, 0, 0, 0.5, 0.5, true},
        Disposicion{"PlanosGiradosAlReves", 20, 5.1, 1.2, 0.8, 0.1, 0, -120, 1.0, 0.3, true},
        Disposicion{"CasiPlanosYHondos", 20, 5.1, 2.0, 1.0, 0.2, 1, 90, 0.3, 0.5, false},
        Disposicion{"VerticalesYJuntas", 20, 5.1, 2.0, 1.0, 0.2, 90, 30, 0.2, 0.5, false},
        Disposicion{"DentroDelTejado", 20, 5.1, 0.5, 1.0, 0.2, -45, 90, 0.75, 0.5, true}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A 64-bit LCG: the same sample on every machine.
class Azar {
public:
    explicit Azar(std::uint64_t semilla) : estado_(semilla) {}
    double Entre(double a, double b) {
        estado_ = estado_ * 6364136223846793005ull + 1442695040888963407ull;
        return a + (b - a) * static_cast<double>(estado_ >> 11) * 0x1.0p-53;
    }
    template <class T, std::size_t N> T Uno(const T (&valores)[N]) {
        return valores[static_cast<std::size_t>(Entre(0.0, N - 1e-9))];
    }

private:
    std::uint64_t estado_;
};

TEST(CruceDeFilas, EnUnaMuestraAlAzarLaReglaNoDejaPasarNingunCruce) {
    Azar azar(26);
    int rechazadasConCruce = 0, aceptadas = 0;
    for (int caso = 0; caso < 400; ++caso) {
        CVertiente v;
        const double inclinaciones[] = {0.0, 0.0, 0.0, -30.0, -0.5, 90.0, 10.0, 45.0, 70.0};
        v.inclinacion =
            azar.Entre(0.0, 1.0) < 0.3 ? azar.Entre(0.0, 90.0) : azar.Uno(inclinaciones);
        const double orientaciones[] = {0.0, 90.0, -90.0, 180.0, 45.0};
        v.orientacion =
            azar.Entre(0.0, 1.0) < 0.5 ? azar.Entre(-180.0, 180.0) : azar.Uno(orientaciones);
        v.altoPanel = modelo::RedondearComoFichero(azar.Entre(0.2, 2.0));
        v.anchoPanel = azar.Entre(0.3, 2.0);
        v.separacionPaneles = azar.Entre(0.0, 1.0) < 0.5 ? 0.0 : azar.Entre(0.0, 0.5);
        // Now and then exactly the panel's depth: flat panels that only touch.
        v.separacionFilas = azar.Entre(0.0, 1.0) < 0.15
                                ? v.altoPanel
                                : modelo::RedondearComoFichero(azar.Entre(0.25, 2.5));
        v.inicio = azar.Entre(0.0, 1.0);
        const double largo = azar.Entre(2.0, 12.0);
        const double ancho = azar.Entre(2.0, 8.0);
        SCOPED_TRACE("caso " + std::to_string(caso));
        ASSERT_EQ(v.CalcularDistribucion(largo, ancho), ResultadoDistribucion::Correcta);
        const Hallazgo h = FuerzaBruta(v);
        const bool rechazada = modelo::ValidarVertiente(v, 0).has_value();
        if (h.cruce || h.bajoTejado) {
            EXPECT_TRUE(rechazada) << "an impossible layout accepted";
            rechazadasConCruce += 1;
        }
        aceptadas += rechazada ? 0 : 1;
        // The rule is only a little stricter than the brute force: refused without a crossing
        // only where the slots of neighbouring rows can fall between each other (a gap along
        // the row) or there is no neighbouring row to meet.
        if (rechazada && !(h.cruce || h.bajoTejado)) {
            EXPECT_TRUE(v.separacionPaneles > 0.0 || v.numFilas < 2)
                << "flat panels " << v.altoPanel << " deep at " << v.separacionFilas;
        }
    }
    // The sample reaches both sides of the rule.
    EXPECT_GT(rechazadasConCruce, 40);
    EXPECT_GT(aceptadas, 100);
}

// On a butterfly roof no accepted panel has a corner inside the other slope: the corners of
// the built scene, placed in the world, against both roof planes.
TEST(CruceDeFilas, EnTejadoEnMariposaNingunPanelAceptadoEntraEnElTejado) {
    Azar azar(1226);
    int aceptados = 0, rechazados = 0;
    for (int caso = 0; caso < 120; ++caso) {
        SCOPED_TRACE("caso " + std::to_string(caso));
        CNave nave;
        nave.inclinacionTejado = modelo::RedondearComoFichero(azar.Entre(-40.0, -1.0));
        nave.ancho = modelo::RedondearComoFichero(azar.Entre(4.0, 14.0));
        nave.largo = modelo::RedondearComoFichero(azar.Entre(4.0, 14.0));
        nave.alto = modelo::RedondearComoFichero(azar.Entre(3.0, 8.0));
        CVertiente v;
        v.altoPanel = modelo::RedondearComoFichero(azar.Entre(0.5, 4.0));
        v.inclinacion = modelo::RedondearComoFichero(azar.Entre(0.0, 90.0));
        const double orientaciones[] = {0.0, 90.0, 180.0, -90.0, 30.0};
        v.orientacion = azar.Uno(orientaciones);
        v.separacionFilas = v.altoPanel * 1.5;
        v.inicio = modelo::RedondearComoFichero(azar.Entre(0.0, 1.0));
        CEscenario e(FechaHora{2009, 6, 21, 0, 0, 0}, FechaHora{2009, 6, 21, 12, 0, 0});
        ASSERT_EQ(e.AplicarNave(nave), ResultadoDistribucion::Correcta);
        const ResultadoDistribucion r = e.AplicarPaneles(prueba::Definicion(v, v));
        if (r != ResultadoDistribucion::Correcta) {
            rechazados += 1;
            continue;
        }
        aceptados += 1;
        const double tangente = std::tan(nave.inclinacionTejado * 3.141592653589793 / 180.0);
        const double alero = nave.AlturaAlero();
        const double e9 = 1e-9 * (1.0 + nave.alto);
        const modelo::CEscena& escena = *e.escena;
        for (int i = 0; i < 2; ++i) {
            const CVertiente& x = e.vertientes[static_cast<std::size_t>(i)];
            const double desplazamiento = i == 0 ? 0.0 : -nave.LongitudVertiente();
            for (std::size_t k = 0; k < x.posicionX.size(); ++k) {
                for (const Vector3& c :
                     modelo::RectanguloPanel(x, x.posicionX[k], x.posicionY[k] + desplazamiento)) {
                    // Orientation 0: the hall's frame is the world's.
                    const Vector3 p = escena.transformaciones[0].TransformarPunto(
                        escena.transformaciones[static_cast<std::size_t>(i) + 1].TransformarPunto(
                            c));
                    if (p[0] < 0.0 || p[0] > nave.largo || p[1] < 0.0 || p[1] > nave.ancho) {
                        continue; // over no roof
                    }
                    const double tejado = alero + std::min(p[1], nave.ancho - p[1]) * tangente;
                    ASSERT_GE(p[2], tejado - e9) << "a panel corner inside the roof";
                }
            }
        }
    }
    EXPECT_GT(aceptados, 20);
    EXPECT_GT(rechazados, 10);
}

} // namespace
