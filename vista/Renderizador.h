// CRenderizador: the shadow-mapped frame drawn from the render arrays and the two viewpoints,
// into whatever framebuffer the caller names (a widget's or an offscreen one), with the panels
// in the sun's shadows or coloured by one value each, and the compass over it; edges smoothed as
// the GL allows when asked.
#pragma once

#include "modelo/edificio/BuffersRender.h"
#include "modelo/geometria/Aristas.h"
#include "modelo/geometria/Matriz.h"
#include "modelo/geometria/Observador.h"
#include "vista/CamaraVista.h"
#include "vista/ModoColor.h"
#include "vista/Suavizado.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vista {

// The matrices one frame was drawn with, as the GL holds them.
struct MatricesFotograma {
    modelo::CMatriz proyeccionSol;
    modelo::CMatriz vistaSol;
    modelo::CMatriz vistaCamara;
    modelo::CMatriz proyeccionCamara; // of the ground and the render arrays alike
    double cerca = 0.0;               // its near and far planes
    double lejos = 0.0;
};

// What the frame shows besides the scene, the camera and the sun.
struct OpcionesFotograma {
    modelo::Vector3 objetivo{0.0, 0.0, 0.0}; // the point the camera looks at, scene-centred
    ModoColor modo = ModoColor::Sombras;
    // In the colour modes, one value per panel (see EscalaColor.h), the scale stretched over
    // RangoDeValores of them; any other size is no data.
    const std::vector<double>* valores = nullptr;
    // The panels close the arrays, two triangles each, in the order of the values.
    int numPaneles = 0;
    int panelSeleccionado = -1; // outlined; -1 for none
    // The edges of the selected obstacle, in the arrays' coordinates: its sharp and open edges
    // and its silhouette from this camera are drawn over the frame in the selection colour.
    const std::vector<modelo::Arista>* contorno = nullptr;
    // The compass in the lower right corner: north and the sun's bearing.
    bool brujula = true;
    // Parallel projection (see EjesCamara::ortografica) instead of the perspective.
    bool ortografica = false;
    // Smooth edges, as this GL allows (CRenderizador::SuavizadoDelGl): the window and the
    // offscreen render ask for them; a frame judged pixel by pixel against rays does not.
    bool bordesSuaves = false;
};

// The outline of the selected panel or obstacle.
inline constexpr std::array<float, 3> kColorSeleccion{1.0f, 0.0f, 1.0f};
// Faces of an obstacle meeting at more than this are edges of its outline from anywhere: a
// box's edges, a cylinder's rims, not the facets of a round side.
inline constexpr double kAnguloContornoGrados = 30.0;

class CRenderizador {
public:
    CRenderizador() = default;
    // Holds GL names of one context: copying would free them twice.
    CRenderizador(const CRenderizador&) = delete;
    CRenderizador& operator=(const CRenderizador&) = delete;

    // With a current compatibility-profile context: makes the shadow map (2048 × 2048 where the
    // GL holds it, else 512 × 512), its framebuffer and the camera pass's shaders. False, with a
    // message for the user in `error`, when the GL lacks them.
    bool Inicializar(std::string& error);
    // Frees the GL objects; the context that made them must be current.
    void Liberar();

    // Side of the shadow map in texels; 0 before Inicializar succeeds.
    int TamanoMapa() const { return tamanoMapa; }
    // How many times the shadow map was drawn: a frame where only the camera moved reuses it.
    std::uint64_t MapasDibujados() const { return mapasDibujados; }
    // How a frame with bordesSuaves is smoothed on this GL (ElegirSuavizado); known after
    // Inicializar.
    const Suavizado& SuavizadoDelGl() const { return suavizado; }

    // Draws one frame of the arrays seen from `camara` and lit from `sol` into framebuffer
    // `destino` of ancho × alto pixels, and gives the matrices it used. The GL state is left as
    // it was found, with `destino` bound. Draws nothing before Inicializar succeeds. With
    // bordesSuaves, the frame is drawn into a framebuffer of the renderer's own and only its
    // colour comes to `destino` (resolved, or through the filter over the whole frame): the depth
    // there is not the frame's; where that framebuffer cannot be had, the frame is drawn plain.
    // Where the filter lays the faces along their edges instead, the frame is drawn into
    // `destino`, depth and all; and a `destino` with samples of its own is smoothed by them.
    MatricesFotograma DibujarEscena(const modelo::CBuffersRender& buffers,
                                    const modelo::CObservador& camara,
                                    const modelo::CObservador& sol, int ancho, int alto,
                                    unsigned destino, const OpcionesFotograma& opciones = {});

private:
    // What the shadow map was drawn from: the same sun over the same arrays gives the same map.
    struct ClaveMapa {
        double azimut = 0.0;
        double elevacion = 0.0;
        double distancia = 0.0;
        std::uint64_t arrays = 0; // subidas at the upload of the arrays it saw
        friend bool operator==(const ClaveMapa&, const ClaveMapa&) = default;
    };
    // What the panel colours were made from.
    struct ClaveColores {
        std::uint64_t arrays = 0;
        ModoColor modo = ModoColor::Sombras;
        int numPaneles = 0;
        std::vector<double> valores;
    };

    // Copies the arrays into the GL buffers when they are not the ones uploaded last.
    void SubirBuffers(const modelo::CBuffersRender& buffers);
    // The panels' colours of a colour mode, when they changed.
    void SubirColores(const OpcionesFotograma& opciones, int primerPanel);
    // The depth seen from the sun, into the map, when the sun or the arrays changed.
    void DibujarMapa(const modelo::CBuffersRender& buffers, const modelo::CObservador& sol);
    void DibujarTriangulos(int primero, int cuantos) const;
    // The smoothed frame's own framebuffer of ancho × alto, made when the size changes; false
    // when the GL cannot complete it.
    bool PrepararIntermedio(int ancho, int alto);
    void LiberarIntermedio();
    // Its colour into `destino`: the samples resolved, or the filter run over it.
    void Presentar(unsigned destino, int ancho, int alto) const;
    // The lines along the edges of the arrays (BordesDeEscena) into their GL buffers, when the
    // arrays changed, and the colours of a colour mode's panels into theirs, when they changed.
    void SubirBordes(const modelo::CBuffersRender& buffers, bool colores);
    // Each face laid over the pixels beyond its edges, with the camera pass's light uniforms
    // set on programaBordes.
    void DibujarBordes(bool colores, int primerPanel, int ancho, int alto, bool ortografica);

    int tamanoMapa = 0;
    int ladoMapa = 0; // of the map's corner that the last sun's view filled
    unsigned texturaProfundidad = 0;
    unsigned framebufferSombra = 0;
    unsigned programa = 0;
    // Positions, normals, colours, indices, and the panel colours of a colour mode.
    std::array<unsigned, 5> buffersGl{};

    // What the GL buffers hold: which arrays object, at which fill.
    const modelo::CBuffersRender* buffersSubidos = nullptr;
    std::uint64_t generacionSubida = 0;
    const void* datosSubidos = nullptr;
    int triangulosSubidos = 0;
    std::uint64_t subidas = 0;
    // The arrays' bounding box, which the sun's view and the camera's depth range are fitted to.
    Caja caja;

    bool mapaValido = false;
    ClaveMapa claveMapa;
    modelo::CMatriz proyeccionSol;
    modelo::CMatriz vistaSol;
    std::uint64_t mapasDibujados = 0;

    bool coloresValidos = false;
    ClaveColores claveColores;
    // The panel colours last uploaded, 9 a triangle as the arrays, and how many uploads so far.
    std::vector<float> coloresPaneles;
    std::uint64_t subidasColores = 0;

    Suavizado suavizado;
    unsigned programaFiltro = 0; // over the whole frame
    unsigned programaBordes = 0; // along the edges
    // Of otroExtremo, tercero, normalOtra and cerrada in programaBordes.
    std::array<int, 4> atributosBordes{-1, -1, -1, -1};
    // Multisampled colour, or a texture the filter over the frame reads; depth of as many
    // samples.
    struct Intermedio {
        unsigned framebuffer = 0;
        unsigned color = 0;
        unsigned profundidad = 0;
        int ancho = 0;
        int alto = 0;
        bool fallido = false; // at that size: not tried again until the size changes
    };
    Intermedio intermedio;
    // The lines along the edges of the arrays of `subida` (see subidas): their ends, their colours
    // as lit, and those of a colour mode's panels as of `subidaColores`.
    struct Bordes {
        std::array<unsigned, 3> buffers{};
        std::vector<int> triangulos;
        int numLineas = 0;
        bool muchas = false; // too many triangles to look for them
        std::uint64_t subida = 0;
        bool validos = false;
        std::uint64_t subidaColores = 0;
    };
    Bordes bordes;
};

} // namespace vista
