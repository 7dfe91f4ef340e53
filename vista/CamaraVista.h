// The camera as the frame draws it: eye, look-at point and screen axes from the camera viewpoint
// and the pan offset, the ray through a point of the window, the distance that frames the
// scene, the depth range that holds what is in view, and the wheel's and the pan's moves. One
// model for the renderer and for the view's mouse. No Qt, no GL.
#pragma once

#include "modelo/edificio/BuffersRender.h"
#include "modelo/edificio/Nave.h"
#include "modelo/geometria/Observador.h"
#include "modelo/geometria/Vectores.h"

#include <array>

namespace vista {

// Vertical field of view of the camera's projections.
inline constexpr double kCampoVerticalGrados = 25.0;
// Half the side of the ground square about the scene's centre, in scene radii.
inline constexpr double kSueloEnRadios = 100.0;
// Nearest the wheel brings the eye to what is under the cursor: this many of its details (a
// panel's larger side) across the narrower side of the view.
inline constexpr double kDetallesEnVista = 3.0;

struct EjesCamara {
    modelo::Vector3 ojo;      // scene-centred
    modelo::Vector3 objetivo; // the point looked at, scene-centred
    modelo::Vector3 derecha;  // unit, right on the screen
    modelo::Vector3 arriba;   // unit, up on the screen: world +z, or away from the eye overhead
    modelo::Vector3 atras;    // unit, from the objetivo towards the eye
    // Parallel rays along −atras: the frame shows, at every depth, the half height the
    // perspective shows at the objetivo's, distancia · tan(half the field).
    bool ortografica = false;

    // Half the height the frame shows at the objetivo's depth, in metres.
    double MedioAlto() const;
    // Column-major 4 × 4 world-to-eye matrix, as the GL takes it.
    std::array<double, 16> Vista() const;
};

// The camera on its sphere of `distancia` about `objetivo`, at its azimuth and elevation.
EjesCamara EjesDe(const modelo::CObservador& camara, const modelo::Vector3& objetivo,
                  bool ortografica = false);

// Where an orthographic ray starts behind the eye's plane: farther than any scene reaches, so
// that a ray meets whatever the frame shows along it, also nearer than the eye.
inline constexpr double kRetrocesoOrtografico = 1e6;

struct Rayo {
    modelo::Vector3 origen;
    modelo::Vector3 direccion; // unit
};

// Through the point (x, y) of a window ancho × alto, x to the right and y down from the top left
// corner, in the units of ancho and alto. Orthographic: along −atras, from that point of the
// eye's plane moved back by kRetrocesoOrtografico.
Rayo RayoPorPunto(const EjesCamara& ejes, double x, double y, double ancho, double alto);

// How far the camera must stand from the scene's centre for a sphere of `radio` about it to
// fit a window of this aspect (width / height).
double DistanciaParaEncuadrar(double radio, double aspecto);

// An axis-aligned box, in the render arrays' coordinates.
struct Caja {
    modelo::Vector3 minima{};
    modelo::Vector3 maxima{};
};

// The box of the arrays' corners; all zero for empty arrays.
Caja CajaDeBuffers(const modelo::CBuffersRender& buffers);

// Near and far planes of the camera's projection.
struct PlanosProfundidad {
    double cerca = 0.0;
    double lejos = 0.0;
};

// The planes that hold whatever of `caja` and of the ground square (half side `medioLadoSuelo`
// about the centre, at height `alturaSuelo`) lies in view of a window of this aspect, the near
// one as far out as that allows: the 24-bit depth buffer keeps its precision for a close
// camera on a large scene. Never nearer than kRazonCercaLejos of the box's diagonal or of its
// farthest depth.
inline constexpr double kRazonCercaLejos = 1e-4;
PlanosProfundidad PlanosDeProfundidad(const EjesCamara& ejes, double aspecto, const Caja& caja,
                                      double alturaSuelo, double medioLadoSuelo);
// Orthographic: the slab along the line of sight that holds the whole box and the ground
// square, whatever side of the eye; the near plane may lie behind it.
PlanosProfundidad PlanosOrtograficos(const EjesCamara& ejes, const Caja& caja, double alturaSuelo,
                                     double medioLadoSuelo);

// The point a ray of the camera meets, and the size of the detail it meets there.
struct PuntoBajoRayo {
    modelo::Vector3 punto{};
    double tamano = 0.0; // m
    int triangulo = -1;  // of the arrays; -1 for the ground or the fallback plane
};

// The first triangle of the arrays the ray meets, else the ground square (z = −centro[2]),
// else the plane through the objetivo square to the line of sight. The last `numPaneles` quads
// (two triangles each) of the arrays are the panels: a panel's detail is its own larger side;
// the hall's, the ground's and the plane's is `tamanoPorDefecto`.
PuntoBajoRayo PuntoBajo(const Rayo& rayo, const EjesCamara& ejes,
                        const modelo::CBuffersRender& buffers, int numPaneles,
                        double tamanoPorDefecto);

// The eye's nearest distance to a point whose detail measures `tamano`: kDetallesEnVista of
// them across the narrower side of a window of this aspect.
double DistanciaMinimaA(double tamano, double aspecto);

// One wheel step of ratio `razon` (below 1 nearer): the eye and the objetivo drawn towards
// `punto`, or pushed away from it, in that ratio, so that the point stays where it was on the
// screen and the angles stay. The eye comes no nearer the point than `cercaMinima` and the
// objetivo no farther from the eye than `distanciaMaxima`; a step held at a limit stops there,
// and never goes the other way. Gives the ratio applied.
// Orthographic, the same step keeps the point under the cursor too (the frame's scale follows
// the distance); there `cercaMinima` bounds the distance itself, since the eye's own place
// shows nothing.
double AcercarHacia(modelo::CObservador& camara, modelo::Vector3& objetivo,
                    const modelo::Vector3& punto, double razon, double cercaMinima,
                    double distanciaMaxima, bool ortografica = false);

// The objetivo moved over the horizontal plane through it so that, at its depth, it follows a
// mouse move of (dx, dy) pixels (y down) in a window `alto` pixels high.
modelo::Vector3 DesplazarObjetivo(const modelo::CObservador& camara,
                                  const modelo::Vector3& objetivo, double dx, double dy,
                                  double alto);

// Orthographic: the objetivo moved in the screen's plane so that the frame follows a mouse
// move of (dx, dy) pixels (y down) in a window `alto` pixels high, also looking level.
modelo::Vector3 DesplazarEnPantalla(const EjesCamara& ejes, double dx, double dy, double alto);

// The views of "Ver > Vista": the orbit in perspective, and the fixed orthographic ones.
enum class VistaFija {
    Perspectiva,      // the default orbit, −45° and 45°
    Planta,           // from straight above, north up
    FachadaDerecha,   // level, facing the hall's right side (that of the right slope)
    FachadaIzquierda, // the left side
    HastialInicial,   // the gable at the hall's origin
    HastialFinal,     // the gable at its far end
    DesdeElSol,       // along the sun's rays: what the sun sees
};

struct AngulosVista {
    double azimut = 0.0;
    double elevacion = 0.0;
    bool ortografica = false;
};

// The camera's angles for a view of `nave` under the sun at (azimutSol, elevacionSol). The
// façades look level at the side from outside it.
AngulosVista AngulosDeVista(VistaFija vista, const modelo::CNave& nave, double azimutSol,
                            double elevacionSol);

// A scale bar: `metros`, 1, 2 or 5 times a power of ten, drawn `pixeles` long.
struct BarraEscala {
    double metros = 0.0;
    double pixeles = 0.0;
};

// The longest round length of at most `maximoPixeles` in an orthographic frame `alto` pixels
// high whose camera stands at `distancia`.
BarraEscala BarraDeEscala(double distancia, double alto, double maximoPixeles);

// The nearest point of `caja` to `punto`.
modelo::Vector3 LimitarA(const Caja& caja, const modelo::Vector3& punto);

} // namespace vista
