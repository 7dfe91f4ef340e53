// CObstaculo: one body on or around the hall that casts and takes shadows (a box, a parapet, a
// cylinder, a tree or an imported mesh), what each kind measures and the checks of its values.
#pragma once

#include "modelo/edificio/Nave.h"
#include "modelo/edificio/Vertiente.h"
#include "modelo/geometria/Malla.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace modelo {

enum class TipoObstaculo {
    Caja,     // chimney, plant, skylight, a neighbouring building: largo × ancho × alto
    Peto,     // parapet on the chosen edges of the roof: alto above the roof's edge, grosor
    Cilindro, // tank, silo: diametro × alto
    Arbol,    // trunk (diametro × alto) under a crown (copa)
    Malla,    // imported triangles: malla, read from fichero in unidad and eje
};

// Where the obstacle stands, and so what its x and y are measured in:
// - Suelo: the hall's ground frame, x along the ridge from the gable x = 0, y across from the
//   wall y = 0 (the side of the right slope's eave), z up from the ground; the surroundings turn
//   with the hall's orientation.
// - A slope: that slope's own layout coordinates, those of its panels' anchors (CVertiente):
//   x along the eave from the gable x = 0, y across the roof measured on it from the hall's side
//   y = 0. On the right slope y = 0 is its eave and the ridge is at its width; on the left one
//   y = 0 is the ridge and its eave is at its width.
enum class ApoyoObstaculo { Suelo, VertienteDerecha, VertienteIzquierda };

enum class FormaCopa { Elipsoide, Cono };

// The length one unit of an imported mesh's file stands for.
enum class UnidadMalla { Metro, Centimetro, Milimetro };
// Which axis of the mesh's file points up.
enum class EjeVerticalMalla { Z, Y };

// The edges of the roof a parapet runs along: the eaves on the walls y = 0 (right slope) and
// y = ancho (left slope), and the gables x = 0 and x = largo, where it follows the roof line.
struct BordesPeto {
    bool aleroDerecho = true;
    bool aleroIzquierdo = true;
    bool hastialOrigen = true; // gable x = 0
    bool hastialFinal = true;  // gable x = largo

    bool Alguno() const { return aleroDerecho || aleroIzquierdo || hastialOrigen || hastialFinal; }
    friend bool operator==(const BordesPeto&, const BordesPeto&) = default;
};

struct CopaArbol {
    FormaCopa forma = FormaCopa::Elipsoide;
    double diametro = 4.0; // m, widest, horizontal
    double alto = 5.0;     // m, from its foot on the trunk's top to its top
    friend bool operator==(const CopaArbol&, const CopaArbol&) = default;
};

// The sizes a mesh may have; far above the 200 000 triangles that stay interactive.
inline constexpr int kMaximoTriangulosObstaculo = 2'000'000;
// A name fits a list row and a file line.
inline constexpr std::size_t kMaximoBytesNombreObstaculo = 200;

class CObstaculo {
public:
    std::string nombre = "Obstáculo"; // UTF-8, one line, not empty
    TipoObstaculo tipo = TipoObstaculo::Caja;
    ApoyoObstaculo apoyo = ApoyoObstaculo::Suelo;
    // m, where the obstacle's centre stands (the axis of a cylinder or a tree, the origin of a
    // mesh), in the frame `apoyo` names; not read for a parapet, which the hall places.
    double x = 0.0;
    double y = 0.0;
    // Degrees, about the vertical, counter-clockwise seen from above, from the hall's x axis
    // (which is also every slope's x axis).
    double rotacion = 0.0;
    // Sizes, m. A box: largo along its own x, ancho along its own y, alto. A cylinder and a
    // tree's trunk: diametro, alto. A parapet: alto above the roof's edge and grosor inwards
    // from the wall's outer face. A mesh: none (its own units).
    double largo = 1.0;
    double ancho = 1.0;
    double alto = 1.0;
    double diametro = 1.0;
    double grosor = 0.2;
    BordesPeto bordes;
    CopaArbol copa;
    // m, that panels keep from the obstacle's footprint on the roof; read only on a slope and
    // for a parapet.
    double holgura = 0.0;
    // An imported mesh: the file it came from (as the scenario file keeps it, see
    // docs/obstaculos.md), its unit and up axis, and its triangles in the file's own units and
    // axes. Null while not loaded (a scenario read before the mesh reader was given): the
    // obstacle is then kept, and saved, without casting anything.
    std::string fichero;
    UnidadMalla unidad = UnidadMalla::Metro;
    EjeVerticalMalla eje = EjeVerticalMalla::Z;
    std::shared_ptr<const CMalla> malla;

    // Whether it stands on a slope (and so keeps panels away).
    bool EnVertiente() const { return apoyo != ApoyoObstaculo::Suelo; }
    // 0 the right slope, 1 the left; -1 on the ground.
    int Vertiente() const;

    // Every value equal, and the meshes' vertices and faces (not only the pointers).
    friend bool operator==(const CObstaculo& a, const CObstaculo& b);
};

// Spanish names, for the dock, the dialog and the file.
const char* NombreTipoObstaculo(TipoObstaculo tipo);    // "Caja", "Peto", "Cilindro", ...
const char* NombreApoyoObstaculo(ApoyoObstaculo apoyo); // "Suelo", "Vertiente Derecha", ...
// Where it stands, for the user (the dock, the report): "Suelo", the slope named with where it
// faces on `nave`, or a parapet's edges ("Bordes: alero derecho, hastial x = 0").
std::string DondeObstaculo(const CObstaculo& obstaculo, const CNave& nave);

// The fields of an obstacle and of a slope's setbacks that a check can refuse.
enum class CampoObstaculo {
    Nombre,
    X,
    Y,
    Rotacion,
    Largo,
    Ancho,
    Alto,
    Diametro,
    Grosor,
    Bordes,
    DiametroCopa,
    AltoCopa,
    Holgura,
    Fichero,
    Malla,
    RetranqueoAlero,
    RetranqueoCumbrera,
    RetranqueoHastialOrigen,
    RetranqueoHastialFinal,
};

// The field's Spanish name as the dialog labels it: "Alto de la copa".
const char* NombreCampoObstaculo(CampoObstaculo campo);

struct ObstaculoRechazado {
    CampoObstaculo campo;
    std::string nombre; // the field's, with the obstacle's or the slope's: "Alto (Chimenea)"
    std::string razon;  // why, e.g. "debe ser mayor que 0 m."

    std::string Mensaje() const { return nombre + ": " + razon; }
};

// The first impossible value of `obstaculo`, reading only the fields its kind uses: a name
// empty, too long, not UTF-8 or with a control character; a position or an angle not finite or
// beyond the hall lengths' bound; a size not above 0 m (a clearance below 0 m) or beyond that
// bound; a parapet on no edge; a mesh without a file, or with more than
// kMaximoTriangulosObstaculo triangles or a vertex not finite.
std::optional<ObstaculoRechazado> ValidarObstaculo(const CObstaculo& obstaculo);
// The first setback of slope `vertiente` (0 right, 1 left) not finite, below 0 m or beyond the
// hall lengths' bound, in the order eave, ridge, gable x = 0, gable x = largo.
std::optional<ObstaculoRechazado> ValidarRetranqueos(const Retranqueos& retranqueos, int vertiente);

} // namespace modelo
