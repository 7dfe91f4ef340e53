// Frames per second of the shadow-mapped frame at 1280 × 800 on this machine's GL (headless,
// EGL), in full and while orbiting, against one plain lit pass drawing the same triangles in the
// same context; one step of the time slider; and the frame with smooth edges, as this GL smooths
// them, against the plain frame.
#include "bench/EsferaObstaculo.h"
#include "modelo/escenario/Escenario.h"
#include "modelo/sombreado/Sombreado.h"
#include "vista/ContextoEgl.h"
#include "vista/Lienzo.h"
#include "vista/Renderizador.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kAncho = 1280;
constexpr int kAlto = 800;

// One context, canvas and renderer for every benchmark; the program stops at once without GL.
class Gl {
public:
    Gl() {
        std::string error;
        contexto = vista::CContextoEgl::Crear(error);
        if (contexto) {
            lienzo = vista::CLienzo::Crear(kAncho, kAlto, error, 0);
            suave = vista::CLienzo::Crear(kAncho, kAlto, error);
        }
        if (!lienzo || !suave || !renderizador.Inicializar(error)) {
            std::fprintf(stderr, "bench_render: sin OpenGL: %s\n", error.c_str());
            std::exit(1);
        }
        std::fprintf(stderr, "bench_render: %s\n", contexto->Descripcion().c_str());
    }
    std::unique_ptr<vista::CContextoEgl> contexto;
    std::unique_ptr<vista::CLienzo> lienzo; // one sample a pixel
    std::unique_ptr<vista::CLienzo> suave;  // multisampled as far as the GL allows, for comparison
    vista::CRenderizador renderizador;
};

Gl& ElGl() {
    static Gl gl;
    return gl;
}

// The default hall, or a 600 m × 150 m one, with the default panels on both slopes and a
// morning sun that casts shadows.
std::unique_ptr<modelo::CEscenario> Escenario(bool grande) {
    auto e = std::make_unique<modelo::CEscenario>(modelo::FechaHora{2024, 6, 21, 0, 0, 0},
                                                  modelo::FechaHora{2024, 6, 21, 9, 0, 0});
    if (grande) {
        modelo::CNave nave;
        nave.largo = 600.0;
        nave.ancho = 150.0;
        nave.alto = 25.0;
        e->AplicarNave(nave);
    }
    e->AplicarPaneles(e->Paneles());
    e->AjustarDistancias();
    return e;
}

void Contadores(benchmark::State& state, const modelo::CEscenario& e) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangulos"] = e.buffers.numTriangulos();
    state.counters["paneles"] = e.vertientes[0].numPaneles + e.vertientes[1].numPaneles;
}

// The full frame: the sun moves a millionth of a degree each time, so the map is drawn anew.
void BM_FotogramaConSombras(benchmark::State& state) {
    Gl& gl = ElGl();
    const auto e = Escenario(state.range(0) != 0);
    double paso = 1e-6;
    for (auto _ : state) {
        e->sol.azimut += paso;
        paso = -paso;
        gl.renderizador.DibujarEscena(e->buffers, e->camara, e->sol, kAncho, kAlto,
                                      gl.lienzo->Framebuffer());
        glFinish();
    }
    Contadores(state, *e);
}

// The same triangles in one glDrawElements, lit by the sun with no shadow, under the camera's
// own view: the floor under the shadowed frame.
class PasadaSimple {
public:
    PasadaSimple(Gl& gl, const modelo::CEscenario& e) : e(e) {
        // One frame gives the camera's view.
        const vista::MatricesFotograma matrices = gl.renderizador.DibujarEscena(
            e.buffers, e.camara, e.sol, kAncho, kAlto, gl.lienzo->Framebuffer());
        glGenBuffers(4, buffers);
        const auto subir = [](GLenum destino, GLuint nombre, const auto& v) {
            glBindBuffer(destino, nombre);
            glBufferData(destino, static_cast<GLsizeiptr>(v.size() * sizeof(v[0])), v.data(),
                         GL_STATIC_DRAW);
        };
        subir(GL_ARRAY_BUFFER, buffers[0], e.buffers.bufferVertices);
        subir(GL_ARRAY_BUFFER, buffers[1], e.buffers.bufferNormales);
        subir(GL_ARRAY_BUFFER, buffers[2], e.buffers.bufferColores);
        subir(GL_ELEMENT_ARRAY_BUFFER, buffers[3], e.buffers.bufferIndices);

        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
        glBindFramebuffer(GL_FRAMEBUFFER, gl.lienzo->Framebuffer());
        glViewport(0, 0, kAncho, kAlto);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_COLOR_MATERIAL);
        glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        const double r = e.buffers.radio;
        const double d = e.camara.distancia;
        const double alto = (d - r) * std::tan(12.5 * 3.141592653589793 / 180.0);
        glFrustum(-alto * kAncho / kAlto, alto * kAncho / kAlto, -alto, alto, d - r, d + r);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(matrices.vistaCamara.elementos.data());
        const modelo::Vector3 ojoSol = e.sol.Posicion();
        const GLfloat sol[4] = {static_cast<GLfloat>(ojoSol[0]), static_cast<GLfloat>(ojoSol[1]),
                                static_cast<GLfloat>(ojoSol[2]), 0.0f};
        glLightfv(GL_LIGHT0, GL_POSITION, sol);
        glEnable(GL_LIGHT0);
        glEnable(GL_LIGHTING);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glVertexPointer(3, GL_DOUBLE, 0, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
        glNormalPointer(GL_DOUBLE, 0, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[2]);
        glColorPointer(3, GL_FLOAT, 0, nullptr);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
    }
    ~PasadaSimple() {
        glPopClientAttrib();
        glPopAttrib();
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glDeleteBuffers(4, buffers);
    }
    PasadaSimple(const PasadaSimple&) = delete;
    PasadaSimple& operator=(const PasadaSimple&) = delete;

    void Dibujar() const {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawElements(GL_TRIANGLES, 3 * e.buffers.numTriangulos(), GL_UNSIGNED_INT, nullptr);
        glFinish();
    }

private:
    const modelo::CEscenario& e;
    GLuint buffers[4] = {};
};

void BM_PasadaSimple(benchmark::State& state) {
    Gl& gl = ElGl();
    const auto e = Escenario(state.range(0) != 0);
    {
        const PasadaSimple pasada(gl, *e);
        for (auto _ : state) {
            pasada.Dibujar();
        }
    }
    Contadores(state, *e);
}

// Orbiting: each frame the camera moves a degree, the sun and the scene stay, so the shadow map
// of the first frame serves them all. Counter "orbita_entre_pasada": one such frame over one
// plain pass of the same triangles, the two taken in turn so that the machine's load weighs on
// both alike.
void BM_FotogramaOrbita(benchmark::State& state) {
    Gl& gl = ElGl();
    const auto e = Escenario(state.range(0) != 0);
    const PasadaSimple simple(gl, *e);
    gl.renderizador.DibujarEscena(e->buffers, e->camara, e->sol, kAncho, kAlto,
                                  gl.lienzo->Framebuffer());
    glFinish();
    double orbita = 0.0;
    double pasada = 0.0;
    const auto segundos = [](auto&& dibujar) {
        const auto inicio = std::chrono::steady_clock::now();
        dibujar();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    };
    for (auto _ : state) {
        const double t = segundos([&] {
            e->camara.azimut += 1.0;
            gl.renderizador.DibujarEscena(e->buffers, e->camara, e->sol, kAncho, kAlto,
                                          gl.lienzo->Framebuffer());
            glFinish();
        });
        state.SetIterationTime(t);
        orbita += t;
        pasada += segundos([&] { simple.Dibujar(); });
    }
    Contadores(state, *e);
    state.counters["orbita_entre_pasada"] = orbita / pasada;
}

// One step of the "Hora" slider on the default roof on a winter morning: the sun moved one
// minute, the exact fractions computed, their colour values uploaded and the frame drawn, in the
// shadow-mapped mode (argument 0; the map drawn anew, since the sun moved) or the colour map of
// the fractions (argument 1). Counters: the step in milliseconds (the target is 10) and over one
// plain pass of the same triangles, taken in turn as in the orbit.
void BM_PasoDeslizador(benchmark::State& state) {
    Gl& gl = ElGl();
    auto e = std::make_unique<modelo::CEscenario>(modelo::FechaHora{2009, 12, 21, 0, 0, 0},
                                                  modelo::FechaHora{2009, 12, 21, 9, 0, 0});
    e->AplicarPaneles(e->Paneles());
    e->AjustarDistancias();
    const modelo::CGeometriaSombreado geometria = e->GeometriaSombreado();
    const PasadaSimple simple(gl, *e);
    modelo::CSombreado sombreado;
    std::vector<modelo::SombraPanel> sombras;
    std::vector<double> valores;
    vista::OpcionesFotograma opciones;
    opciones.modo =
        state.range(0) == 0 ? vista::ModoColor::Sombras : vista::ModoColor::FraccionInstante;
    opciones.numPaneles = geometria.NumPaneles();
    modelo::FechaHora hora = e->hora;
    int minuto = 0;
    double pasos = 0.0, pasada = 0.0;
    const auto segundos = [](auto&& hacer) {
        const auto inicio = std::chrono::steady_clock::now();
        hacer();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    };
    for (auto _ : state) {
        const double t = segundos([&] {
            hora.minuto = minuto++ % 60;
            e->AplicarFechaHora(e->latitud, e->fecha, hora);
            sombreado.Calcular(geometria,
                               modelo::DireccionHaciaSol(e->sol.azimut, e->sol.elevacion), sombras);
            valores.resize(sombras.size());
            for (std::size_t k = 0; k < sombras.size(); ++k) {
                valores[k] = sombras[k].fraccion;
            }
            opciones.valores = &valores;
            gl.renderizador.DibujarEscena(e->buffers, e->camara, e->sol, kAncho, kAlto,
                                          gl.lienzo->Framebuffer(), opciones);
            glFinish();
        });
        state.SetIterationTime(t);
        pasos += t;
        pasada += segundos([&] { simple.Dibujar(); });
    }
    Contadores(state, *e);
    const auto n = static_cast<double>(state.iterations());
    state.counters["paso_ms"] = 1e3 * pasos / n;
    state.counters["paso_entre_pasada"] = pasos / pasada;
}

// Smooth edges: the frame as the window and "--render" draw it, smoothed in the way this GL
// was given (ElegirSuavizado), against the same frame plain, and for comparison the frame into a
// multisampled canvas resolved; the three taken in turn, so that the machine's load weighs on
// them alike. Arguments: the large hall, and orbiting (the shadow map kept, so the camera pass
// is all the cost) or the sun moving (the map drawn anew each frame). Counters:
// "suavizado_entre_plano", the target at most 1.3; "muestras_entre_plano", the multisampled
// frame; "metodo" (1 samples, 2 the filter) and the samples the GL gave the canvas.
void BM_FotogramaSuavizado(benchmark::State& state) {
    Gl& gl = ElGl();
    const auto e = Escenario(state.range(0) != 0);
    const bool orbita = state.range(1) != 0;
    double paso = 1e-6;
    const auto dibujar = [&](const vista::CLienzo& lienzo, bool suave) {
        if (orbita) {
            e->camara.azimut += 0.5;
        } else {
            e->sol.azimut += paso;
            paso = -paso;
        }
        vista::OpcionesFotograma opciones;
        opciones.bordesSuaves = suave;
        gl.renderizador.DibujarEscena(e->buffers, e->camara, e->sol, kAncho, kAlto,
                                      lienzo.Framebuffer(), opciones);
        lienzo.Resolver();
        glFinish();
    };
    const auto segundos = [](auto&& hacer) {
        const auto inicio = std::chrono::steady_clock::now();
        hacer();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    };
    dibujar(*gl.lienzo, true);
    dibujar(*gl.lienzo, false);
    dibujar(*gl.suave, false);
    double suave = 0.0;
    double plano = 0.0;
    double muestras = 0.0;
    for (auto _ : state) {
        const double t = segundos([&] { dibujar(*gl.lienzo, true); });
        state.SetIterationTime(t);
        suave += t;
        plano += segundos([&] { dibujar(*gl.lienzo, false); });
        muestras += segundos([&] { dibujar(*gl.suave, false); });
    }
    Contadores(state, *e);
    state.counters["suavizado_entre_plano"] = suave / plano;
    state.counters["muestras_entre_plano"] = muestras / plano;
    state.counters["metodo"] = static_cast<double>(gl.renderizador.SuavizadoDelGl().metodo);
    state.counters["muestras"] = gl.suave->Muestras();
}

// A 199,000-triangle imported mesh beside the 100 m × 40 m hall: a frame with it against the same
// frame of the hall without it, the two taken in turn. Argument 0: orbiting (the shadow map
// kept), 1: the sun moving (the map drawn anew). Counters: the frame with the mesh in
// milliseconds, and "con_entre_sin".
void BM_FotogramaConMalla(benchmark::State& state) {
    Gl& gl = ElGl();
    modelo::CEscenario con = bench::NaveConEsfera(true);
    modelo::CEscenario sin = bench::NaveConEsfera(false);
    const bool orbita = state.range(0) == 0;
    double paso = 1e-6;
    const auto dibujar = [&](modelo::CEscenario& e) {
        if (orbita) {
            e.camara.azimut += 1.0;
        } else {
            e.sol.azimut += paso;
        }
        gl.renderizador.DibujarEscena(e.buffers, e.camara, e.sol, kAncho, kAlto,
                                      gl.lienzo->Framebuffer());
        glFinish();
    };
    const auto segundos = [](auto&& hacer) {
        const auto inicio = std::chrono::steady_clock::now();
        hacer();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    };
    dibujar(con);
    dibujar(sin);
    double tiempoCon = 0.0;
    double tiempoSin = 0.0;
    for (auto _ : state) {
        paso = -paso;
        const double t = segundos([&] { dibujar(con); });
        state.SetIterationTime(t);
        tiempoCon += t;
        tiempoSin += segundos([&] { dibujar(sin); });
    }
    Contadores(state, con);
    state.counters["ms_con"] = 1e3 * tiempoCon / static_cast<double>(state.iterations());
    state.counters["con_entre_sin"] = tiempoCon / tiempoSin;
}

// Argument 0: the default hall; 1: the large one. Real time: the GL draws on its own threads.
BENCHMARK(BM_FotogramaConSombras)
    ->ArgName("grande")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PasadaSimple)
    ->ArgName("grande")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FotogramaOrbita)
    ->ArgName("grande")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

BENCHMARK(BM_FotogramaConMalla)
    ->ArgName("sol")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

BENCHMARK(BM_FotogramaSuavizado)
    ->ArgNames({"grande", "orbita"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

BENCHMARK(BM_PasoDeslizador)
    ->ArgName("colores")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace
