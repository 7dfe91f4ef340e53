// The shadow-mapped frame against geometry: shadows where a ray to the sun meets the scene,
// fixed in the world when the camera orbits, moved by the sun, sky where nothing is drawn.
#include "test_render_comun.h"

#include "tests/comun/AyudasPrueba.h"

#include "vista/Lienzo.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <memory>
#include <vector>

namespace prueba {
namespace {

// One row of the table below. Angles are in degrees; the camera distance is a multiple of the
// scene's radius, so a case keeps its framing if the hall changes size.
struct CasoSombras {
    const char* nombre;
    int ancho;
    int alto;
    double solAzimut;
    double solElevacion;
    double camaraAzimut;
    double camaraElevacion;
    double camaraDistanciaEnRadios;
    // Kinds of surface (bit 0 ground, 2 roof, 3 panel) that must show both lit and shadowed
    // core pixels for the case to mean something.
    unsigned tiposConAmbas;
};

// The bit position is also the index into the judged counts iluminados and sombreados, so the
// masks and those arrays must keep the same numbering. Bit 1 is not named here, and kTodos comes
// to 1 + 4 + 8 = 13.
constexpr unsigned kSuelo = 1u << 0;
constexpr unsigned kTejado = 1u << 2;
constexpr unsigned kPanel = 1u << 3;
constexpr unsigned kTodos = kSuelo | kTejado | kPanel;

using prueba::PrintTo;

class SombrasContraGeometria : public PruebaGl,
                               public ::testing::WithParamInterface<CasoSombras> {};

// Draws the scene once and has Juzgar compare the picture with the geometry. Passing needs three
// things together: enough pixels for the verdict to mean something, agreement on light and shadow,
// and coherent depths.
TEST_P(SombrasContraGeometria, CoincidenConElRayoHaciaElSol) {
    const CasoSombras& caso = GetParam();
    const auto escenario = EscenarioConPaneles();
    Orientar(escenario->sol, caso.solAzimut, caso.solElevacion);
    // The radius comes from the buffers already filled by EscenarioConPaneles, so the scene must
    // be built before the distance is worked out.
    escenario->camara.distancia = caso.camaraDistanciaEnRadios * escenario->buffers.radio;
    Orientar(escenario->camara, caso.camaraAzimut, caso.camaraElevacion);

    const Captura captura = Dibujar(*renderizador, *escenario, caso.ancho, caso.alto);
    const Juicio juicio = Juzgar(captura, *escenario);
    std::cout << caso.nombre << ": " << juicio.Resumen() << "\n";

    // Thresholds scale with the window. At 640 × 400 a required kind needs 128 lit and 128
    // shadowed pixels and the core needs 25600; at 300 × 200 the figures are 30 and 6000.
    const int minimo = caso.ancho * caso.alto / 2000;
    bool bastantes = juicio.nucleo >= caso.ancho * caso.alto / 10;
    for (int tipo = 0; tipo < 4; ++tipo) {
        // A mask of 0, as in the zenith case, skips this test for all kinds, leaving only the core
        // size to decide whether there is enough to judge.
        if (caso.tiposConAmbas & (1u << tipo)) {
            bastantes =
                bastantes && juicio.iluminados[tipo] >= minimo && juicio.sombreados[tipo] >= minimo;
        }
    }
    const bool acuerdo = juicio.Acuerdo() >= 0.98;
    // At most 2 % of the surfaces with a depth may disagree. The division is integral, so with
    // fewer than 50 such surfaces not one mismatch is tolerated.
    const bool profundidad = juicio.profundidadIncoherente <= juicio.superficiesConProfundidad / 50;
    // The three checks are joined so that a failing case writes its images once, with the whole
    // summary beside them.
    if (!bastantes || !acuerdo || !profundidad) {
        ADD_FAILURE() << juicio.Resumen() << "\nImágenes en "
                      << GuardarFallo(std::string("sombras_") + caso.nombre, captura, juicio);
    }
}

// The case name becomes the test's suffix and part of the saved images' name, so it has to be
// unique and made only of letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Render, SombrasContraGeometria,
    ::testing::Values(
        // Low sun from the south-east and south-west: rows shade rows, the hall the ground.
        CasoSombras{"manana", 640, 400, -30.0, 15.0, -45.0, 45.0, 3.0, kTodos},
        CasoSombras{"tarde", 640, 400, 30.0, 20.0, -45.0, 45.0, 3.0, kTodos},
        CasoSombras{"camara_cercana", 640, 400, -30.0, 15.0, 0.0, 45.0, 1.6, kTodos},
        // Straight overhead the look-at's up vector is parallel to the view; the shadows fall
        // under the panels, out of sight, and everything in view must come out lit.
        CasoSombras{"sol_en_el_cenit", 640, 400, 0.0, 90.0, -45.0, 45.0, 3.0, 0},
        // Smaller than the 512 × 512 map on one side or both.
        CasoSombras{"ventana_300x200", 300, 200, -30.0, 15.0, 0.0, 45.0, 1.6, kTodos},
        CasoSombras{"ventana_200x600", 200, 600, 30.0, 20.0, 0.0, 45.0, 1.6, kTejado | kPanel}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Image verdicts of two frames compared at the same world points: each core pixel of `b` is
// looked up where its point falls in `a`, and counts when `a` shows the same point there.
struct Comparacion {
    // Pixels of the second frame whose world point was found again in the first; iguales counts a
    // subset of these, so it never exceeds this number.
    int comparados = 0;
    int iguales = 0;
};
// Only the first capture is needed, because its matrices do the projecting; the second frame
// contributes its judged world points. The juicio `a` must come from `capturaA`, since the width
// used to index its pixels is the capture's.
Comparacion CompararEnElMundo(const Captura& capturaA, const Juicio& a, const Juicio& b,
                              double tolerancia) {
    const int ancho = capturaA.ancho;
    const int alto = capturaA.alto;
    Comparacion c;
    for (const PixelJuzgado& pb : b.pixeles) {
        if (!pb.nucleo) {
            continue;
        }
        const Vector3 v = Proyectar(capturaA, pb.punto);
        // Rounding to the nearest pixel comes before the bounds test, so -0.4 lands on column 0
        // and is kept, while -0.6 becomes -1 and is dropped.
        const int x = static_cast<int>(std::lround(v[0]));
        const int y = static_cast<int>(std::lround(v[1]));
        if (x < 0 || y < 0 || x >= ancho || y >= alto) {
            continue;
        }
        // Pixels are stored row after row: in a 640-wide frame, column 10 of row 2 is entry 1290.
        const PixelJuzgado& pa = a.pixeles[static_cast<std::size_t>(y) * ancho + x];
        // A point seen in the second frame may be hidden in the first behind something nearer. The
        // pixel there then holds a different world point, and comparing the two would report a
        // shadow change that did not happen.
        if (!pa.nucleo || modelo::Distancia(pa.punto, pb.punto) > tolerancia) {
            continue;
        }
        ++c.comparados;
        // Compares what the two pictures show, not what the ray cast expects, so the result speaks
        // of the renderer's own consistency between frames.
        c.iguales += pa.imagen == pb.imagen;
    }
    return c;
}

class Frame : public PruebaGl {};

// Takes two frames under one sun from different camera directions and compares them point by point
// in the world. Shadows that depended on the view would change the verdict at points common to
// both.
TEST_F(Frame, OrbitarLaCamaraNoMueveLasSombras) {
    const auto escenario = EscenarioConPaneles();
    Orientar(escenario->sol, -30.0, 15.0);
    const double r = escenario->buffers.radio;
    const Captura a = Dibujar(*renderizador, *escenario, 640, 400);
    const Juicio ja = Juzgar(a, *escenario);

    Orientar(escenario->camara, 10.0, 60.0);
    const Captura b = Dibujar(*renderizador, *escenario, 640, 400);
    const Juicio jb = Juzgar(b, *escenario);

    // Points count as the same within 1 % of the scene's radius, which leaves room for the two
    // frames sampling a surface at slightly different places.
    const Comparacion c = CompararEnElMundo(a, ja, jb, 0.01 * r);
    // Guards the ratio below: with nothing compared, 0 < 0 is false and the test would pass
    // without having looked at anything. At exactly 20000 points, 19600 must agree.
    EXPECT_GE(c.comparados, 20000);
    if (c.iguales < 0.98 * c.comparados) {
        ADD_FAILURE() << c.iguales << " de " << c.comparados << " iguales. Imágenes en "
                      << GuardarFallo("orbitar_a", a, ja) << " y "
                      << GuardarFallo("orbitar_b", b, jb);
    }
}

// The counterpart of the orbit test: here the camera stays and the sun moves, so a frame that kept
// the old shadows would agree with itself too well and fail.
TEST_F(Frame, MoverElSolMueveLasSombras) {
    const auto escenario = EscenarioConPaneles();
    Orientar(escenario->sol, -30.0, 15.0);
    const Captura a = Dibujar(*renderizador, *escenario, 640, 400);
    const Juicio ja = Juzgar(a, *escenario);
    Orientar(escenario->sol, 30.0, 20.0);
    const Captura b = Dibujar(*renderizador, *escenario, 640, 400);
    const Juicio jb = Juzgar(b, *escenario);

    const Comparacion c = CompararEnElMundo(a, ja, jb, 0.01 * escenario->buffers.radio);
    EXPECT_GE(c.comparados, 20000);
    // At least a tenth of the compared points must change between lit and shadowed; with 20000
    // compared, that is 2000.
    if (c.comparados - c.iguales < c.comparados / 10) {
        ADD_FAILURE() << "Solo cambian " << c.comparados - c.iguales << " de " << c.comparados
                      << ". Imágenes en " << GuardarFallo("mover_sol_a", a, ja) << " y "
                      << GuardarFallo("mover_sol_b", b, jb);
    }
}

TEST_F(Frame, ElCieloQuedaDondeNoHayNada) {
    const auto escenario = EscenarioConPaneles();
    // A camera only 5 degrees above the horizon brings plenty of sky into view.
    Orientar(escenario->camara, 30.0, 5.0);
    const Captura captura = Dibujar(*renderizador, *escenario, 320, 200);
    const Juicio juicio = Juzgar(captura, *escenario);
    int cielo = 0;
    int distintos = 0;
    // The ray cast decides which pixels are sky, and the picture is then checked only there. Entry
    // i of the judged pixels matches the four bytes starting at 4 * i in the colour array, so both
    // must have the same size and order.
    for (std::size_t i = 0; i < juicio.pixeles.size(); ++i) {
        if (juicio.pixeles[i].superficie != PixelJuzgado::kCielo) {
            continue;
        }
        ++cielo;
        const std::uint8_t* p = &captura.color[4 * i];
        // (0, 0.5, 1) in eight bits: 127.5 may round either way.
        distintos += !(p[0] == 0 && (p[1] == 127 || p[1] == 128) && p[2] == 255);
    }
    // At 320 × 200 this asks for 16000 sky pixels, without which the colour check would prove
    // little.
    EXPECT_GE(cielo, 320 * 200 / 4);
    // Half a percent may differ: 80 pixels when there are 16000 of sky.
    if (distintos > cielo / 200) {
        ADD_FAILURE() << distintos << " de " << cielo << " píxeles de cielo con otro color. "
                      << "Imagen en " << GuardarFallo("cielo", captura);
    }
}

// Seven metres from a panel at the far end of a 1000 m hall, as near as the wheel comes: the
// ground under the eye, the roof and the panel are all drawn, each at its own depth, with the
// shadows the ray cast finds.
TEST_F(Frame, CercaDeUnPanelDeUnaNaveDeMilMetros) {
    modelo::CEscenario escenario(modelo::FechaHora{2024, 6, 21, 0, 0, 0},
                                 modelo::FechaHora{2024, 6, 21, 10, 0, 0});
    // Works on a copy and hands it back through AplicarNave, so only the length differs from the
    // scenario's own hall and the result can be checked.
    modelo::CNave nave = escenario.nave;
    nave.largo = 1000.0;
    ASSERT_EQ(escenario.AplicarNave(nave), modelo::ResultadoDistribucion::Correcta);
    // Rows 25 m apart, for the ray cast's sake.
    modelo::DefinicionPaneles dispersos = escenario.Paneles();
    for (modelo::FilasVertiente& filas : dispersos.filas) {
        filas.separacionFilas = 25.0;
    }
    ASSERT_EQ(escenario.AplicarPaneles(dispersos), modelo::ResultadoDistribucion::Correcta);
    // Besides making the scene a large one, this ensures that panel 0 exists, which the search for
    // the farthest panel below takes as its starting point.
    ASSERT_GT(escenario.GeometriaSombreado().NumPaneles(), 40);
    Orientar(escenario.sol, -30.0, 25.0);
    Orientar(escenario.camara, 60.0, 35.0);
    // An absolute distance here, not a multiple of the radius as in the table of cases: the point
    // is to be close however large the hall is.
    escenario.camara.distancia = 7.0;

    const modelo::CGeometriaSombreado g = escenario.GeometriaSombreado();
    // Finds the panel with the greatest world x. The strict comparison keeps the first one when
    // several tie.
    int extremo = 0;
    for (int i = 0; i < g.NumPaneles(); ++i) {
        if (g.CentroMundo(i)[0] > g.CentroMundo(extremo)[0]) {
            extremo = i;
        }
    }
    vista::OpcionesFotograma opciones = SinBrujula();
    const Vector3 centro = g.CentroMundo(extremo);
    // The target is given relative to the centre of the buffers, hence the subtraction from the
    // panel's world position.
    opciones.objetivo = modelo::Resta(centro, escenario.buffers.centro);
    const Captura captura = Dibujar(*renderizador, escenario, 320, 200, opciones);
    const Juicio juicio = Juzgar(captura, escenario);
    std::cout << "cerca_nave_grande: " << juicio.Resumen() << "\n";

    int suelo = 0;
    int paneles = 0;
    // Surface numbers from zero up index the colour buffer, nine values to a surface. For surface
    // 5 the value read is 9 * 5 + 2 = 47, the third component of its first vertex, and 1.0 there
    // marks a panel. The sign is tested first so that a negative code never becomes an index.
    for (const PixelJuzgado& px : juicio.pixeles) {
        suelo += px.superficie == PixelJuzgado::kSuelo;
        paneles +=
            px.superficie >= 0 &&
            escenario.buffers.bufferColores[9 * static_cast<std::size_t>(px.superficie) + 2] ==
                1.0f;
    }
    // Ground and panels must each cover more than 3200 of the 64000 pixels, so losing either to
    // clipping or to the depth test fails even if the rest agrees.
    const bool vistos = suelo > 320 * 200 / 20 && paneles > 320 * 200 / 20;
    const bool profundidad = juicio.profundidadIncoherente <= juicio.superficiesConProfundidad / 50;
    const bool acuerdo = juicio.nucleo > 320 * 200 / 4 && juicio.Acuerdo() >= 0.97;
    if (!vistos || !profundidad || !acuerdo) {
        ADD_FAILURE() << "suelo " << suelo << ", paneles " << paneles << "; " << juicio.Resumen()
                      << "\nImágenes en " << GuardarFallo("cerca_nave_grande", captura, juicio);
    }
}

// Pixels of the panels' colour, lit or dim.
int PixelesDePanel(const Captura& c) {
    int n = 0;
    for (std::size_t i = 0; i < c.color.size(); i += 4) {
        // The sky is also strong in blue, but its green is about 127, so the limit of 30 on green
        // keeps it out of the count.
        n += c.color[i] < 30 && c.color[i + 1] < 30 && c.color[i + 2] > 90;
    }
    return n;
}

// One renderer draws three states of the same scenario: empty, with panels, and empty again.
// Geometry kept from an earlier frame would show as missing panels in the second picture or
// leftover ones in the third.
TEST_F(Frame, DibujaLosBuffersNuevosTrasCadaRelleno) {
    modelo::CEscenario escenario(modelo::FechaHora{2024, 6, 21, 0, 0, 0},
                                 modelo::FechaHora{2024, 6, 21, 10, 0, 0});
    EXPECT_EQ(PixelesDePanel(Dibujar(*renderizador, escenario, 320, 200)), 0);
    // Applies the scenario's own definition unchanged; it is the act of applying it that fills the
    // panels in.
    ASSERT_EQ(escenario.AplicarPaneles(escenario.Paneles()),
              modelo::ResultadoDistribucion::Correcta);
    EXPECT_GT(PixelesDePanel(Dibujar(*renderizador, escenario, 320, 200)), 1000);
    escenario.Nuevo(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    EXPECT_EQ(PixelesDePanel(Dibujar(*renderizador, escenario, 320, 200)), 0);
}

TEST_F(Frame, ElPrimerFotogramaEsIgualALosSiguientes) {
    const auto escenario = EscenarioConPaneles();
    Orientar(escenario->sol, -30.0, 15.0);
    // A renderer of its own, so that the first capture really is the first frame it draws after
    // Inicializar.
    vista::CRenderizador nuevo;
    std::string error;
    ASSERT_TRUE(nuevo.Inicializar(error)) << error;
    const Captura primero = Dibujar(nuevo, *escenario, 320, 200);
    const Captura segundo = Dibujar(nuevo, *escenario, 320, 200);
    nuevo.Liberar();
    // Compared byte for byte with no tolerance: scene, size and renderer are the same, so anything
    // set up only by the end of the first frame would show up here.
    if (primero.color != segundo.color) {
        ADD_FAILURE() << "Imágenes en " << GuardarFallo("primer_fotograma", primero) << " y "
                      << GuardarFallo("segundo_fotograma", segundo);
    }
}

// The state a caller (a widget, Qt's compositor) may rely on, read as numbers.
std::vector<double> EstadoGl() {
    // The values go in a fixed order and number, 17 switches and then 18 queries of 16 slots, 305
    // in all, so two readings can be compared as plain vectors. Framebuffer bindings are left out
    // because the frame is expected to change them.
    std::vector<double> estado;
    for (const GLenum capacidad :
         {GL_DEPTH_TEST, GL_LIGHTING, GL_LIGHT0, GL_COLOR_MATERIAL, GL_TEXTURE_2D, GL_TEXTURE_GEN_S,
          GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q, GL_ALPHA_TEST,
          GL_POLYGON_OFFSET_FILL, GL_BLEND, GL_CULL_FACE, GL_SCISSOR_TEST, GL_VERTEX_ARRAY,
          GL_NORMAL_ARRAY, GL_COLOR_ARRAY}) {
        estado.push_back(glIsEnabled(capacidad));
    }
    for (const GLenum consulta :
         {GL_VIEWPORT, GL_COLOR_CLEAR_VALUE, GL_DEPTH_CLEAR_VALUE, GL_DEPTH_FUNC, GL_MATRIX_MODE,
          GL_ARRAY_BUFFER_BINDING, GL_ELEMENT_ARRAY_BUFFER_BINDING, GL_TEXTURE_BINDING_2D,
          GL_ACTIVE_TEXTURE, GL_SHADE_MODEL, GL_COLOR_WRITEMASK, GL_CURRENT_PROGRAM,
          GL_VERTEX_ARRAY_BINDING, GL_POLYGON_OFFSET_FACTOR, GL_ALPHA_TEST_FUNC,
          GL_PROJECTION_MATRIX, GL_MODELVIEW_MATRIX, GL_TEXTURE_MATRIX}) {
        // Sixteen slots hold the largest answer, a matrix. Shorter ones, such as the four numbers
        // of the viewport, leave the rest at zero, so unused slots compare equal.
        double valores[16] = {};
        glGetDoublev(consulta, valores);
        estado.insert(estado.end(), valores, valores + 16);
    }
    return estado;
}

TEST_F(Frame, DejaElEstadoGlComoLoEncontroYElDestinoEnlazado) {
    const auto escenario = EscenarioConPaneles();
    std::string error;
    const auto destino = vista::CLienzo::Crear(200, 100, error);
    // A second, smaller framebuffer to have bound on entry, so that finding the destination bound
    // afterwards can only be the frame's doing.
    const auto otro = vista::CLienzo::Crear(16, 16, error);
    ASSERT_TRUE(destino && otro) << error;

    // A caller's state unlike the frame's own.
    GLuint buffer = 0;
    GLuint textura = 0;
    glGenBuffers(1, &buffer);
    glGenTextures(1, &textura);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBindTexture(GL_TEXTURE_2D, textura);
    glEnable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glViewport(3, 4, 50, 60);
    glClearColor(0.1f, 0.2f, 0.3f, 0.4f);
    glDepthFunc(GL_LESS);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A translation makes the projection matrix differ from the identity; a frame that merely
    // reset it instead of restoring it would be noticed.
    glTranslatef(1.0f, 2.0f, 3.0f);
    // The matrix mode is left on the texture stack, not on the usual model-view one, so that it
    // too has to be restored.
    glMatrixMode(GL_TEXTURE);
    glBindFramebuffer(GL_FRAMEBUFFER, otro->Framebuffer());
    // Read only after the whole setup, since any state changed later would look like something the
    // frame had altered.
    const std::vector<double> antes = EstadoGl();

    // Plain, and with smooth edges: drawn elsewhere first, then resolved or filtered into it.
    for (const bool suaves : {false, true}) {
        SCOPED_TRACE(suaves ? "bordes suaves" : "sin suavizar");
        // Needed on each pass: the previous one leaves the destination bound, and the second would
        // then not show whether the frame binds it itself.
        glBindFramebuffer(GL_FRAMEBUFFER, otro->Framebuffer());
        vista::OpcionesFotograma opciones;
        opciones.bordesSuaves = suaves;
        renderizador->DibujarEscena(escenario->buffers, escenario->camara, escenario->sol, 200, 100,
                                    destino->Framebuffer(), opciones);

        EXPECT_EQ(EstadoGl(), antes);
        GLint dibujo = 0;
        GLint lectura = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &dibujo);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &lectura);
        // Drawing and reading have separate bindings, and resolving or copying between
        // framebuffers can leave them different, so both are checked.
        EXPECT_EQ(static_cast<unsigned>(dibujo), destino->Framebuffer());
        EXPECT_EQ(static_cast<unsigned>(lectura), destino->Framebuffer());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDepthFunc(GL_LESS);
    // The matrix mode is still the texture one here, so this clears the texture matrix; the
    // projection is cleared next, and the mode ends on model-view.
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteBuffers(1, &buffer);
    glDeleteTextures(1, &textura);
}

// The matrices the frame gives back.
struct CasoVistas {
    const char* nombre;
    // Angles in degrees. Exactly 90 of elevation selects a different expected up direction in the
    // test.
    double solAzimut;
    double solElevacion;
    double camaraAzimut;
    double camaraElevacion;
};

class VistasLeidas : public PruebaGl, public ::testing::WithParamInterface<CasoVistas> {};

// Elements are stored by columns, so row 1 uses elements 1, 5, 9 and 13. With w = 1 the input is a
// point and is translated; with w = 0 it is a direction and is not. The fourth row is ignored and
// nothing is divided, which suits view and orthographic matrices but not a perspective one.
Vector3 Aplicar(const modelo::CMatriz& m, const Vector3& p, double w) {
    Vector3 r{};
    for (int f = 0; f < 3; ++f) {
        r[f] = m.elementos[f] * p[0] + m.elementos[4 + f] * p[1] + m.elementos[8 + f] * p[2] +
               m.elementos[12 + f] * w;
    }
    return r;
}

// A view from `observador` towards the centre with `arriba` up the screen.
void EsperarVista(const modelo::CMatriz& vista, const modelo::CObservador& observador,
                  const Vector3& arriba, double r) {
    // A look-at whose up vector is parallel to the view can yield NaN, so this comes before any
    // use of the matrix. The assertion leaves only this helper, and the calling test goes on.
    for (const float e : vista.elementos) {
        ASSERT_TRUE(std::isfinite(e));
    }
    // The observer must land on the origin and the world origin on the negative z axis at the
    // observer's distance. The tolerance grows with the scene because the elements are floats.
    const Vector3 ojo = Aplicar(vista, observador.Posicion(), 1.0);
    const Vector3 centro = Aplicar(vista, {0.0, 0.0, 0.0}, 1.0);
    const Vector3 a = Aplicar(vista, arriba, 0.0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(ojo[k], 0.0, 1e-5 * r);
        EXPECT_NEAR(centro[k], k == 2 ? -observador.distancia : 0.0, 1e-5 * r);
    }
    // No sideways component means the view is not rolled, and a positive vertical one that it is
    // not upside down. The length is not checked, since it shrinks as the view steepens.
    EXPECT_NEAR(a[0], 0.0, 1e-5);
    EXPECT_GT(a[1], 0.0);
}

TEST_P(VistasLeidas, SonLasDelSolYLaCamara) {
    const CasoVistas& caso = GetParam();
    const auto escenario = EscenarioConPaneles();
    Orientar(escenario->sol, caso.solAzimut, caso.solElevacion);
    Orientar(escenario->camara, caso.camaraAzimut, caso.camaraElevacion);
    // A small picture is enough, because only the matrices are examined.
    const Captura captura = Dibujar(*renderizador, *escenario, 64, 40);
    const vista::MatricesFotograma& m = captura.matrices;
    const double r = escenario->buffers.radio;

    // Points from the observer's azimuth back towards the centre: azimuth 0 gives (-1, 0, 0). It
    // stands in for the z axis, which would project to nothing when looking straight down.
    const auto horizontal = [](double azimut) {
        const double a = azimut * 3.141592653589793 / 180.0;
        return Vector3{-std::cos(a), -std::sin(a), 0.0};
    };
    // Straight down, the screen's up is the horizontal direction away from the viewer.
    EsperarVista(m.vistaSol, escenario->sol,
                 caso.solElevacion == 90.0 ? horizontal(caso.solAzimut) : Vector3{0.0, 0.0, 1.0},
                 r);
    EsperarVista(
        m.vistaCamara, escenario->camara,
        caso.camaraElevacion == 90.0 ? horizontal(caso.camaraAzimut) : Vector3{0.0, 0.0, 1.0}, r);

    // Orthographic, fitted to the arrays' box as the sun sees it: every corner inside the map
    // and its depth range, and the map's four sides and both depths reached within 5 %.
    const std::array<float, 16>& p = m.proyeccionSol.elementos;
    // These are the off-diagonal elements of the first three columns. With them at zero only scale
    // (0, 5, 10) and translation (12 to 14) remain, and p[15] = 1 keeps w at 1, which is why
    // Aplicar can be used below without dividing.
    for (const int i : {1, 2, 3, 4, 6, 7, 8, 9, 11}) {
        EXPECT_EQ(p[i], 0.0f) << "elemento " << i;
    }
    EXPECT_EQ(p[15], 1.0f);
    const std::vector<double>& v = escenario->buffers.bufferVertices;
    Vector3 minimo{v[0], v[1], v[2]};
    Vector3 maximo = minimo;
    for (std::size_t i = 0; i < v.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            minimo[k] = std::min(minimo[k], v[i + k]);
            maximo[k] = std::max(maximo[k], v[i + k]);
        }
    }
    // Starts beyond any clip coordinate expected here, in reverse, so the first corner replaces
    // both limits.
    Vector3 menor{1e9, 1e9, 1e9};
    Vector3 mayor{-1e9, -1e9, -1e9};
    // Each bit of the corner number picks the minimum or maximum on one axis: corner 5, binary
    // 101, takes maximum x, minimum y and maximum z.
    for (int esquina = 0; esquina < 8; ++esquina) {
        const Vector3 q{(esquina & 1) ? maximo[0] : minimo[0],
                        (esquina & 2) ? maximo[1] : minimo[1],
                        (esquina & 4) ? maximo[2] : minimo[2]};
        const Vector3 recorte = Aplicar(m.proyeccionSol, Aplicar(m.vistaSol, q, 1.0), 1.0);
        for (int k = 0; k < 3; ++k) {
            EXPECT_LE(std::fabs(recorte[k]), 1.0) << "esquina " << esquina << ", eje " << k;
            menor[k] = std::min(menor[k], recorte[k]);
            mayor[k] = std::max(mayor[k], recorte[k]);
        }
    }
    for (int k = 0; k < 3; ++k) {
        // The earlier check that corners stay inside would also pass with a far too large box,
        // which would waste the map's resolution; this one demands a tight fit on each side.
        EXPECT_LT(menor[k], -0.95) << "eje " << k;
        EXPECT_GT(mayor[k], 0.95) << "eje " << k;
    }
}

// Overhead views appear at azimuths 0 and 123 for the sun and 75 for the camera, so an up vector
// fixed to one axis instead of following the azimuth would fail.
INSTANTIATE_TEST_SUITE_P(Render, VistasLeidas,
                         ::testing::Values(CasoVistas{"manana", -30.0, 15.0, -45.0, 45.0},
                                           CasoVistas{"sol_en_el_cenit", 0.0, 90.0, -45.0, 45.0},
                                           CasoVistas{"cenit_al_oeste", 123.0, 90.0, 200.0, 30.0},
                                           CasoVistas{"camara_en_el_cenit", 60.0, 40.0, 75.0,
                                                      90.0}),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
} // namespace prueba
