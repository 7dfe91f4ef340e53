// CVertiente: one roof slope's panels and rows, and the layout that places them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace modelo {

// Where a panel stands among the rows of its slope, both counted from 1: the row, in the order
// the layout lays the rows that hold panels, and the panel's number along that row.
struct PuestoEnFila {
    int fila = 0;
    int numero = 0;
    friend bool operator==(const PuestoEnFila&, const PuestoEnFila&) = default;
};

// Outcome of a layout. Anything but Correcta leaves the slope without panels.
enum class ResultadoDistribucion {
    Correcta,            // laid out; a slope of zero length or width rightly holds none
    DatosNoValidos,      // a value that is not finite, or a slope of negative size
    SeparacionFilasNula, // rows not separated: they would never advance
    PasoPanelNulo,       // panel width plus gap not positive: no slot has a length
    DemasiadasFilas,     // more rows to visit than kMaxFilas
    DemasiadosPaneles,   // more panels than kMaxPanelesPorVertiente
    ValorImposible,      // refused before any layout: ValidarNave / ValidarVertiente say which
};

// Spanish text for the user; empty for Correcta.
const char* DescribirResultado(ResultadoDistribucion resultado);

// Half a million panels a slope is ten times the largest real halls (tens of thousands);
// at 2 triangles of 192 render bytes plus about 190 mesh bytes and 33 layout bytes a panel (its
// place, its slot's and the slot's fate), both slopes full need about 0.6 GB, which a desktop
// holds. A roof pitched near 90° asks for far more.
inline constexpr int kMaxPanelesPorVertiente = 500'000;
// Rows cost time even when empty: four million keep both passes well under a second.
inline constexpr double kMaxFilas = 4'000'000.0;

// m, that the panels keep from each edge of the slope: the eave, the ridge and the gables x = 0
// and x = largo. A slope without any keeps the layout as it always was (see CalcularDistribucion).
struct Retranqueos {
    double alero = 0.0;
    double cumbrera = 0.0;
    double hastialOrigen = 0.0; // gable x = 0
    double hastialFinal = 0.0;  // gable x = largo

    bool Alguno() const {
        return alero != 0.0 || cumbrera != 0.0 || hastialOrigen != 0.0 || hastialFinal != 0.0;
    }
    friend bool operator==(const Retranqueos&, const Retranqueos&) = default;
};

// What an obstacle on the slope takes from the layout: its footprint, a convex polygon in the
// slope's layout coordinates (those of posicionX, posicionY), counter-clockwise, and the
// clearance, m, that panels keep from it.
struct HuellaObstaculo {
    std::vector<std::array<double, 2>> contorno;
    double holgura = 0.0;
    friend bool operator==(const HuellaObstaculo&, const HuellaObstaculo&) = default;
};

// How many panels of the slots a layout found it left out, and why: standing out of the slope
// after the setbacks (counted first), or within an obstacle's footprint plus its clearance.
struct PanelesOmitidos {
    int porRetranqueo = 0;
    int porObstaculo = 0;

    int Total() const { return porRetranqueo + porObstaculo; }
    friend bool operator==(const PanelesOmitidos&, const PanelesOmitidos&) = default;
};

class CVertiente {
public:
    std::vector<double> posicionX;  // anchor along the eave, from the gable x = 0
    std::vector<double> posicionY;  // anchor across the slope, in the slope frame
    double orientacion = 90.0;      // degrees, rows from the slope's x axis towards its y axis
    double inclinacion = 45.0;      // degrees, panel tilt above the roof
    double anchoPanel = 1.0;        // m, edge along the row
    double altoPanel = 0.5;         // m, edge rising from the roof
    double separacionPaneles = 0.2; // m, gap between panels of a row
    double separacionFilas = 1.5 * altoPanel; // m, perpendicular to the rows
    double inicio = 0.5;                      // first row offset, as a fraction of separacionFilas
    int numPaneles = 0; // valid entries of posicionX and posicionY; 0: no panels
    int numFilas = 0;   // rows of the last layout that hold at least one panel
    // Index of the first panel of each of those rows, increasing; numFilas entries.
    std::vector<int> inicioFilas;
    Retranqueos retranqueos;
    // Of the last layout: the slots left out (they hold no panel, and number none).
    PanelesOmitidos omitidos;

    // Lays straight rows across the slope rectangle 0 ≤ x ≤ largo, 0 ≤ y ≤ anchoVertiente,
    // starting from the corner (0, anchoVertiente), and fills each row with centred slots of
    // anchoPanel + separacionPaneles. Afterwards numPaneles equals the length of both arrays.
    //
    // Outside the well-defined range the layout still ends at once:
    // - An orientation outside [0°, 180°) describes the same lines as its value reduced into
    //   that range by whole half turns, and is laid out as that. When the reduction flips the
    //   row direction (an odd number of half turns, e.g. -90° for 90°), each panel is anchored
    //   at the far end of its own width, so that it covers the same place on the roof while
    //   rising and facing the other way, as the negative orientation asks.
    // - Zero length or width: no panels (Correcta). Negative or non-finite values, a row
    //   separation ≤ 0 and a slot ≤ 0 give no panels and say why.
    // - More than kMaxFilas rows or kMaxPanelesPorVertiente panels: refused, no panels.
    // Every slot of the whole slope: `retranqueos` are not read (the next overload keeps them),
    // and `omitidos` is none.
    ResultadoDistribucion CalcularDistribucion(double largo, double anchoVertiente);
    // The same, leaving out of their rows (not shifting) the panels that would stand out of the
    // slope after `retranqueos` (when it has Alguno) or come closer than an obstacle's clearance
    // to its footprint (or overlap it), both on the roof (a panel's corners with their height
    // over the roof dropped). Those that stay keep their order and are numbered along their rows
    // from 1; rows left empty are no rows. `omitidos` says how many went and why.
    // `vertiente` (0 right, 1 left) says which end of y is the eave: y = 0 on the right slope,
    // y = anchoVertiente on the left one.
    //
    // The slots of the last layout and what became of each are kept (shared by copies): a
    // layout with the same slope and panels lays out no row again, and one whose footprints
    // differ only in some looks again only at the slots near those that came or went. The
    // outcome is always that of a layout from nothing.
    ResultadoDistribucion CalcularDistribucion(double largo, double anchoVertiente, int vertiente,
                                               const std::vector<HuellaObstaculo>& huellas);

    // Whether the panels of neighbouring rows would cut through each other. Every panel of a
    // slope is one rectangle moved over the roof, so those of two rows S = separacionFilas apart
    // lie in parallel planes S · sin(inclinacion) apart, whatever the hall and the orientation:
    // tilted panels never meet (a tall one reaches over the next row like a roof tile). Only flat
    // ones (a tilt of a whole number of half turns) share a plane, and they overlap when their
    // depth across the rows, altoPanel, passes S; at exactly S their edges only touch.
    bool FilasSeCruzan() const;

    // The row and place of panel `indice` of the last layout; nothing for an index outside
    // 0 … numPaneles − 1, or for panels whose rows no layout recorded.
    std::optional<PuestoEnFila> LocalizarPanel(int indice) const;

private:
    // Every slot of a layout that leaves none out, for the values it was made with.
    struct Ranuras {
        double largo, anchoVertiente, orientacion, anchoPanel, separacionPaneles,
            separacionFilas, inicio;
        ResultadoDistribucion resultado;
        std::vector<double> x, y;
        std::vector<int> inicioFilas;
        // Of each of those rows, the box of its slots' anchors: x0, y0, x1, y1.
        std::vector<std::array<double, 4>> cajasFilas;
    };
    // What became of each slot of `ranuras`: 0 kept, 1 out by a setback, 2 by an obstacle.
    struct Estados {
        std::shared_ptr<const Ranuras> ranuras;
        int vertiente;
        Retranqueos retranqueos;
        double inclinacion, altoPanel;
        std::vector<HuellaObstaculo> huellas;
        std::vector<std::uint8_t> estado;
    };
    std::shared_ptr<const Ranuras> ranuras_;
    std::shared_ptr<const Estados> estados_;

    ResultadoDistribucion DistribuirSinDejarFuera(double largo, double anchoVertiente);
    // The slots for the values as they stand: those kept, or laid out anew.
    const Ranuras& RanurasActuales(double largo, double anchoVertiente);
    std::shared_ptr<const Estados> EstadosPara(int vertiente, double largo, double anchoVertiente,
                                               const std::vector<HuellaObstaculo>& huellas) const;
};

} // namespace modelo
