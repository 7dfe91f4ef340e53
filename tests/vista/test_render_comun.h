// Shared by the render tests: the EGL context, a frame captured with its depth, and the CPU
// ray cast over the render arrays that judges each pixel independently of the GL.
#pragma once

#include "modelo/escenario/Escenario.h"
#include "vista/ContextoEgl.h"
#include "vista/Renderizador.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace prueba {

using modelo::Vector3;

// One context and one renderer for each test suite. A missing surfaceless EGL fails every test
// with the reason: these tests must never pass by skipping.
class PruebaGl : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;

    static std::unique_ptr<vista::CContextoEgl> contexto;
    static std::unique_ptr<vista::CRenderizador> renderizador;
    static std::string error;
};

// A frame read back: rows bottom-up, as the GL numbers them.
struct Captura {
    int ancho = 0;
    int alto = 0;
    std::vector<std::uint8_t> color; // RGBA
    std::vector<float> profundidad;  // window depth 0…1
    // What the frame was drawn from and with.
    vista::MatricesFotograma matrices;
    modelo::CObservador camara;
    modelo::CObservador sol;
    double radio = 0.0;
    const std::uint8_t* Pixel(int x, int y) const { return &color[4 * (y * ancho + x)]; }
};

// The frame's options without the compass, of which the ray cast knows nothing.
inline vista::OpcionesFotograma SinBrujula() {
    vista::OpcionesFotograma o;
    o.brujula = false;
    return o;
}

// Draws the scenario into a fresh offscreen canvas of ancho × alto and reads it back.
Captura Dibujar(vista::CRenderizador& renderizador, modelo::CEscenario& escenario, int ancho,
                int alto, const vista::OpcionesFotograma& opciones = SinBrujula());

// The default hall with the default panels laid out on both slopes.
std::unique_ptr<modelo::CEscenario> EscenarioConPaneles();
// Viewpoint angles; the distance stays.
void Orientar(modelo::CObservador& observador, double azimut, double elevacion);

// What the CPU finds under one pixel.
enum class Luz : std::uint8_t { NoJuzgado, Iluminado, Sombra };

struct PixelJuzgado {
    int superficie = kCielo;     // triangle of the arrays, or kSuelo, or kCielo
    Vector3 punto{};             // scene-centred world point where the camera ray meets it
    Luz cpu = Luz::NoJuzgado;    // the ray to the sun, where the pixel can be judged
    Luz imagen = Luz::NoJuzgado; // the colour, nearer the lit or the dim one
    bool nucleo = false;         // judged, and clear of shadow and surface edges

    static constexpr int kSuelo = -1;
    static constexpr int kCielo = -2;
};

struct Juicio {
    std::vector<PixelJuzgado> pixeles; // bottom-up
    int nucleo = 0;
    int coinciden = 0;
    int profundidadIncoherente = 0; // surface found by the ray where the depth says otherwise
    int superficiesConProfundidad = 0;
    // Core pixels per kind of surface (ground, wall, roof, panel) and CPU verdict.
    int iluminados[4] = {};
    int sombreados[4] = {};
    double Acuerdo() const { return nucleo > 0 ? static_cast<double>(coinciden) / nucleo : 0.0; }
    std::string Resumen() const;
};

// Classifies every pixel of `captura` from its colour and, independently, by casting a ray from
// its world point towards the sun through the scene's triangles. Shadow edges are left out by
// `bordeSombra` pixels, surface edges by one.
Juicio Juzgar(const Captura& captura, const modelo::CEscenario& escenario, int bordeSombra = 2);

// Window coordinates of a world point under the captured frame's camera and projection.
Vector3 Proyectar(const Captura& captura, const Vector3& punto);

// Writes the frame and the verdict map (green agrees, red disagrees, grey not judged) into the
// build tree and returns the folder, for the failure message.
std::string GuardarFallo(const std::string& nombre, const Captura& captura, const Juicio& juicio);
std::string GuardarFallo(const std::string& nombre, const Captura& captura);

} // namespace prueba
