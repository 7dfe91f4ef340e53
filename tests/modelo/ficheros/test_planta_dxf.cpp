// The roof plan read back by dxflib's own reader: closed outlines and panels in their layers, at
// the corners the hall and the layout give by hand to 1 mm, every panel numbered once.
#include "modelo/ficheros/PlantaDxf.h"

#include "tests/comun/EscenariosPrueba.h"

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Punto2 = std::array<double, 2>;

struct Polilinea {
    std::string capa;
    bool cerrada = false;
    std::vector<Punto2> vertices;
};

struct Texto {
    std::string capa;
    std::string texto;
    Punto2 punto;
};

// What the reader hands over, entity by entity.
class Lector : public DL_CreationAdapter {
public:
    void addLayer(const DL_LayerData& d) override { capas.insert(d.name); }
    void addPolyline(const DL_PolylineData& d) override {
        polilineas.push_back({getAttributes().getLayer(), (d.flags & DL_CLOSED_PLINE) != 0, {}});
    }
    void addVertex(const DL_VertexData& d) override {
        ASSERT_FALSE(polilineas.empty());
        polilineas.back().vertices.push_back({d.x, d.y});
    }
    void addText(const DL_TextData& d) override {
        // Centred text: the alignment point is where it stands.
        textos.push_back({getAttributes().getLayer(), d.text, {d.apx, d.apy}});
    }

    std::set<std::string> capas;
    std::vector<Polilinea> polilineas;
    std::vector<Texto> textos;
};

Lector Leer(const std::string& dxf) {
    Lector lector;
    std::stringstream flujo(dxf);
    DL_Dxf lectorDxf;
    EXPECT_TRUE(lectorDxf.in(flujo, &lector));
    return lector;
}

constexpr double kMilimetro = 1e-3;

// The plan point of point (x, y) of a slope's frame, pitched at `pendiente` with its y = 0 on
// the hall's line y = `base`, the hall turned by its orientation `o` (radians).
Punto2 EnPlanta(double x, double y, double pendiente, double base, double o) {
    const double yn = base + y * std::cos(pendiente);
    return {x * std::cos(o) - yn * std::sin(o), x * std::sin(o) + yn * std::cos(o)};
}

bool Cerca(const Punto2& a, const Punto2& b) {
    return std::fabs(a[0] - b[0]) < kMilimetro && std::fabs(a[1] - b[1]) < kMilimetro;
}

// Some rotation of `b`'s corners, in either direction, equals `a`'s.
bool MismoPoligono(const std::vector<Punto2>& a, const std::vector<Punto2>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    const auto n = static_cast<long>(a.size());
    for (long desde = 0; desde < n; ++desde) {
        for (const long paso : {1L, -1L}) {
            bool iguales = true;
            for (long k = 0; k < n && iguales; ++k) {
                const long j = ((desde + paso * k) % n + n) % n;
                iguales = Cerca(a[static_cast<std::size_t>(k)], b[static_cast<std::size_t>(j)]);
            }
            if (iguales) {
                return true;
            }
        }
    }
    return false;
}

class PlantaDxf : public testing::Test {
protected:
    PlantaDxf() {
        nave.largo = 23.5;
        nave.ancho = 12.0;
        nave.alto = 6.0;
        nave.inclinacionTejado = 15.0;
        nave.orientacion = 30.0;
        // Rows running up the roof (90°), panels flat on it: each panel's plan is the layout's
        // rectangle, the roof's rise foreshortened.
        derecha.inclinacion = 0.0;
        derecha.anchoPanel = 1.7;
        derecha.altoPanel = 1.0;
        derecha.separacionPaneles = 0.05;
        derecha.separacionFilas = 1.2;
        izquierda = derecha;
        izquierda.inicio = 0.25;
    }

    modelo::CNave nave;
    modelo::CVertiente derecha;
    modelo::CVertiente izquierda;
};

TEST_F(PlantaDxf, ContornosPanelesYNumerosEnSusCapas) {
    const modelo::CEscenario e = prueba::EscenarioCon(nave, derecha, izquierda);
    ASSERT_GT(e.vertientes[0].numPaneles, 10);
    ASSERT_GT(e.vertientes[1].numPaneles, 10);
    const modelo::Resultado<std::string> dxf = modelo::TextoPlantaDxf(e);
    ASSERT_TRUE(dxf) << dxf.Mensaje();
    const Lector l = Leer(*dxf);

    for (const char* capa :
         {"VERTIENTE_DERECHA", "VERTIENTE_IZQUIERDA", "PANELES_DERECHA", "PANELES_IZQUIERDA",
          "NUMEROS_DERECHA", "NUMEROS_IZQUIERDA", "NORTE"}) {
        EXPECT_TRUE(l.capas.count(capa)) << capa;
    }
    const double p = nave.inclinacionTejado * std::numbers::pi / 180.0;
    const double o = nave.orientacion * std::numbers::pi / 180.0;
    const double L = nave.largo;
    const double W = nave.ancho;
    const std::map<std::string, std::vector<Punto2>> contornos{
        {"VERTIENTE_DERECHA",
         {EnPlanta(0, 0, 0, 0, o), EnPlanta(L, 0, 0, 0, o), EnPlanta(L, W / 2, 0, 0, o),
          EnPlanta(0, W / 2, 0, 0, o)}},
        {"VERTIENTE_IZQUIERDA",
         {EnPlanta(0, W, 0, 0, o), EnPlanta(L, W, 0, 0, o), EnPlanta(L, W / 2, 0, 0, o),
          EnPlanta(0, W / 2, 0, 0, o)}},
    };
    std::map<std::string, std::vector<const Polilinea*>> porCapa;
    for (const Polilinea& pl : l.polilineas) {
        EXPECT_TRUE(pl.cerrada) << pl.capa;
        EXPECT_EQ(pl.vertices.size(), 4u) << pl.capa;
        porCapa[pl.capa].push_back(&pl);
    }
    for (const auto& [capa, esquinas] : contornos) {
        ASSERT_EQ(porCapa[capa].size(), 1u) << capa;
        EXPECT_TRUE(MismoPoligono(porCapa[capa].front()->vertices, esquinas)) << capa;
    }

    const double S = W / (2 * std::cos(p)); // the slope's width on the roof
    const char* capasPaneles[2] = {"PANELES_DERECHA", "PANELES_IZQUIERDA"};
    const char* capasNumeros[2] = {"NUMEROS_DERECHA", "NUMEROS_IZQUIERDA"};
    for (int v = 0; v < 2; ++v) {
        const modelo::CVertiente& vt = e.vertientes[v];
        const std::vector<const Polilinea*>& paneles = porCapa[capasPaneles[v]];
        ASSERT_EQ(static_cast<int>(paneles.size()), vt.numPaneles) << capasPaneles[v];
        // The right slope's frame starts on its eave at y = 0 and rises; the left one's on its
        // eave at y = W, pitched the other way, and its layout runs from the ridge, S up it.
        const double base = v == 0 ? 0.0 : W;
        const double desplazamiento = v == 0 ? 0.0 : -S;
        std::map<std::string, Punto2> numeros;
        for (const Texto& t : l.textos) {
            if (t.capa == capasNumeros[v]) {
                EXPECT_TRUE(numeros.emplace(t.texto, t.punto).second) << "repeated " << t.texto;
            }
        }
        EXPECT_EQ(static_cast<int>(numeros.size()), vt.numPaneles);
        for (int i = 0; i < vt.numPaneles; ++i) {
            const double x0 = vt.posicionX[i];
            const double y0 = vt.posicionY[i] + desplazamiento;
            // A flat panel of rows at 90°: its width along the frame's y, its height back along
            // its x.
            const double w = vt.anchoPanel;
            const double h = vt.altoPanel;
            const double pv = v == 0 ? p : -p;
            const std::vector<Punto2> esperado{
                EnPlanta(x0, y0, pv, base, o),
                EnPlanta(x0, y0 + w, pv, base, o),
                EnPlanta(x0 - h, y0 + w, pv, base, o),
                EnPlanta(x0 - h, y0, pv, base, o),
            };
            const auto coincide = [&](const Polilinea* pl) {
                return MismoPoligono(pl->vertices, esperado);
            };
            EXPECT_EQ(std::count_if(paneles.begin(), paneles.end(), coincide), 1)
                << "panel " << i << " of slope " << v;
            const std::optional<modelo::PuestoEnFila> puesto = vt.LocalizarPanel(i);
            ASSERT_TRUE(puesto);
            const std::string nombre =
                std::to_string(puesto->fila) + "-" + std::to_string(puesto->numero);
            ASSERT_TRUE(numeros.count(nombre)) << nombre;
            Punto2 centro{0, 0};
            for (const Punto2& q : esperado) {
                centro = {centro[0] + q[0] / 4, centro[1] + q[1] / 4};
            }
            EXPECT_TRUE(Cerca(numeros[nombre], centro)) << nombre;
        }
    }
}

TEST_F(PlantaDxf, SinPanelesSoloLosContornos) {
    modelo::CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    ASSERT_EQ(e.vertientes[0].numPaneles, 0);
    const modelo::Resultado<std::string> dxf = modelo::TextoPlantaDxf(e);
    ASSERT_TRUE(dxf) << dxf.Mensaje();
    const Lector l = Leer(*dxf);
    ASSERT_EQ(l.polilineas.size(), 2u);
    EXPECT_EQ(l.polilineas[0].capa, "VERTIENTE_DERECHA");
    EXPECT_EQ(l.polilineas[1].capa, "VERTIENTE_IZQUIERDA");
    // Only the "N" of the north arrow.
    ASSERT_EQ(l.textos.size(), 1u);
    EXPECT_EQ(l.textos[0].texto, "N");
    EXPECT_EQ(l.textos[0].capa, "NORTE");
}

// North is −x: the "N" stands beyond the hall on that side, whatever the hall's orientation.
TEST_F(PlantaDxf, ElNorteHaciaMenosX) {
    const modelo::CEscenario e = prueba::EscenarioCon(nave, derecha, izquierda);
    const Lector l = Leer(*modelo::TextoPlantaDxf(e));
    double minX = HUGE_VAL;
    for (const Polilinea& pl : l.polilineas) {
        for (const Punto2& q : pl.vertices) {
            minX = std::min(minX, q[0]);
        }
    }
    const auto n = std::find_if(l.textos.begin(), l.textos.end(),
                                [](const Texto& t) { return t.texto == "N"; });
    ASSERT_NE(n, l.textos.end());
    EXPECT_LT(n->punto[0], minX);
}

} // namespace

namespace {

// A box on the ground, turned, and a parapet round the roof: the box's footprint is its
// rectangle turned twice (its own turn, then the hall's), the parapet's stretches lie on the
// roof's plan, and the box is named.
TEST_F(PlantaDxf, LasHuellasDeLosObstaculos) {
    modelo::CEscenario e = prueba::EscenarioCon(nave, derecha, izquierda);
    modelo::CObstaculo caja;
    caja.nombre = "Silo cuadrado";
    caja.x = 30.0;
    caja.y = -8.0;
    caja.rotacion = 20.0;
    caja.largo = 4.0;
    caja.ancho = 2.0;
    caja.alto = 9.0;
    modelo::CObstaculo peto;
    peto.nombre = "Peto";
    peto.tipo = modelo::TipoObstaculo::Peto;
    peto.alto = 0.8;
    peto.grosor = 0.25;
    ASSERT_EQ(e.AplicarObstaculos({caja, peto}), modelo::ResultadoDistribucion::Correcta);
    const Lector l = Leer(*modelo::TextoPlantaDxf(e));
    EXPECT_TRUE(l.capas.count("OBSTACULOS"));

    const double o = nave.orientacion * std::numbers::pi / 180.0;
    const double g = caja.rotacion * std::numbers::pi / 180.0;
    std::vector<Punto2> esperada;
    for (const auto& [a, b] :
         {std::pair{1, 1}, std::pair{-1, 1}, std::pair{-1, -1}, std::pair{1, -1}}) {
        const double lx = a * caja.largo / 2;
        const double ly = b * caja.ancho / 2;
        esperada.push_back(EnPlanta(caja.x + lx * std::cos(g) - ly * std::sin(g),
                                    caja.y + lx * std::sin(g) + ly * std::cos(g), 0, 0, o));
    }
    std::vector<const Polilinea*> huellas;
    for (const Polilinea& pl : l.polilineas) {
        if (pl.capa == "OBSTACULOS") {
            EXPECT_TRUE(pl.cerrada);
            huellas.push_back(&pl);
        }
    }
    ASSERT_GE(huellas.size(), 2u);
    EXPECT_TRUE(MismoPoligono(huellas.front()->vertices, esperada));
    // The parapet's stretches stand on the roof: within its plan, the hall's rectangle.
    for (std::size_t k = 1; k < huellas.size(); ++k) {
        for (const Punto2& q : huellas[k]->vertices) {
            const double x = q[0] * std::cos(o) + q[1] * std::sin(o);
            const double y = -q[0] * std::sin(o) + q[1] * std::cos(o);
            EXPECT_GE(x, -kMilimetro);
            EXPECT_LE(x, nave.largo + kMilimetro);
            EXPECT_GE(y, -kMilimetro);
            EXPECT_LE(y, nave.ancho + kMilimetro);
        }
    }
    const auto nombre = std::find_if(l.textos.begin(), l.textos.end(),
                                     [](const Texto& t) { return t.capa == "OBSTACULOS"; });
    ASSERT_NE(nombre, l.textos.end());
    EXPECT_EQ(nombre->texto, "Silo cuadrado");
}

} // namespace
