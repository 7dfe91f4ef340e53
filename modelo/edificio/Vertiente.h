// CVertiente: one roof slope's panels and rows, and the layout that places them.
#pragma once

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
// at 2 triangles of 192 render bytes plus about 190 mesh bytes a panel, both slopes full
// need under 0.6 GB, which a desktop holds. A roof pitched near 90° asks for far more.
inline constexpr int kMaxPanelesPorVertiente = 500'000;
// Rows cost time even when empty: four million keep both passes well under a second.
inline constexpr double kMaxFilas = 4'000'000.0;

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
    ResultadoDistribucion CalcularDistribucion(double largo, double anchoVertiente);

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
};

} // namespace modelo
