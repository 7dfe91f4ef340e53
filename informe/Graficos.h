// The program's charts, drawn with QPainter on any device: the window's docks paint them on a
// widget and the PDF report on its pages, through these same functions. Vector throughout.
#pragma once

#include "modelo/edificio/Vertiente.h"
#include "modelo/energia/IrradiacionPeriodo.h"
#include "modelo/entorno/PerfilHorizonte.h"
#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/MascaraSombras.h"
#include "modelo/sombreado/PerdidasSombra.h"
#include "vista/EscalaColor.h"

#include <QColor>
#include <QFont>
#include <QLocale>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QFontMetricsF;
class QPainter;

namespace informe {

// The colours, font and number locale a chart is drawn with: a widget's palette, or the page's.
struct EstiloGrafico {
    QColor fondo = Qt::white;
    QColor texto = Qt::black;
    QColor borde = Qt::gray;
    QFont fuente;
    QLocale local;
};

// A colour of the view's scale stretched over `rango`, as the panels of the frame take it.
QColor ColorDeEscala(double valor, const vista::RangoEscala& rango);
// "7,23 %": a fraction as a percentage with the decimals the range needs.
QString PorcentajeEscala(double valor, const vista::RangoEscala& rango, const QLocale& local);

// The colour scale as a bar in `barra`, lit (the range's minimum) at the top, with the range's
// ends written beside it on the right, over `anchoTextos`.
void DibujarEscalaColor(QPainter& p, const QRectF& barra, const vista::RangoEscala& rango,
                        const EstiloGrafico& estilo, double anchoTextos);

// The month × hour table: months down the rows (January at the top), hours along the columns.
using TablaMapaCalor =
    std::array<std::array<std::optional<double>, modelo::kHorasTabla>, modelo::kMesesTabla>;

// The loss of each cell of a period's table; nothing where no direct light fell.
TablaMapaCalor TablaDePerdidas(const modelo::PerdidasSombra& perdidas);
// The range the heat map's colours run over: RangoDeValores of its cells.
vista::RangoEscala RangoDeTabla(const TablaMapaCalor& tabla);
bool TablaConValores(const TablaMapaCalor& tabla);

// Where the labels and the scale go around the grid, in the painter's units.
struct MedidasMapaCalor {
    double margenIzquierdo = 18.0; // month letters
    double margenInferior = 16.0;  // hour labels
    double anchoEscala = 66.0;     // the scale and its texts, right of the grid
};

// The grid of cells within `zona`; and where the cell of month `mes` (0 … 11) and hour `hora`
// (0 … 23) lies in it.
QRectF RejillaMapaCalor(const QRectF& zona, const MedidasMapaCalor& medidas);
QRectF CeldaMapaCalor(const QRectF& rejilla, int mes, int hora);

// The heat map in `zona`: the cells in the scale's colours (empty ones left blank), the month
// letters, the hours every six and, when any cell holds a value, the colour scale.
void DibujarMapaCalor(QPainter& p, const QRectF& zona, const TablaMapaCalor& tabla,
                      const vista::RangoEscala& rango, const EstiloGrafico& estilo,
                      const MedidasMapaCalor& medidas = {});

// The months of a period's irradiation on the panels' planes, in kWh of all panels.
using MesesIrradiacion = std::array<modelo::BalanceIrradiacion, modelo::kMesesTabla>;

// The colours of the beam, the diffuse and the reflected parts, and of what shading takes.
QColor ColorDirecta();
QColor ColorDifusa();
QColor ColorReflejada();
QColor ColorPerdida();

// The top of the value axis for bars up to `maximo`: 1, 2 or 5 times a power of ten at or
// above it, and its step (a fifth or a quarter of it, or a half for 1).
struct EjeValores {
    double maximo = 1.0;
    double paso = 0.2;
};
EjeValores EjeDeValores(double maximo);

// Where the bar of month `mes` (0 … 11) stands in the plot of `zona`.
QRectF ColumnaMes(const QRectF& grafico, int mes);
// The plot within `zona`: room left for the axis labels, below for the months and above for
// the legend.
QRectF GraficoMeses(const QRectF& zona, const QFontMetricsF& letra);

// One bar a month over the months' largest unshaded irradiation: the shaded beam, diffuse and
// reflected stacked from the bottom, and what shading takes on top (the total loss, when
// above 0), so that the bar's full height is the unshaded irradiation. A value axis in kWh
// with its lines, the months' initials and a legend above. Months without light stay empty.
void DibujarBarrasMeses(QPainter& p, const QRectF& zona, const MesesIrradiacion& meses,
                        const EstiloGrafico& estilo);

// An arrow pointing up with "N" under it, filling `zona`: north is up on every plan.
void DibujarFlechaNorte(QPainter& p, const QRectF& zona, const EstiloGrafico& estilo);

// A bar of 1, 2 or 5 times a power of ten metres, at most `anchoMaximo` long at `escala` units
// per metre, from `origen` (its left end, on its baseline), with its length written over it.
// Gives the length it chose, in metres.
double DibujarBarraEscala(QPainter& p, const QPointF& origen, double escala, double anchoMaximo,
                          const EstiloGrafico& estilo);

// What a plan of one slope shows.
struct DatosPlanta {
    const modelo::CGeometriaSombreado* geometria = nullptr;
    const modelo::CVertiente* vertiente = nullptr; // the slope's layout: rows and places
    int indiceVertiente = 0;                       // 0 right, 1 left
    // One value per panel of the geometry (NaN: none), coloured on the scale over `rango`;
    // empty: the panels drawn in one colour.
    const std::vector<double>* valores = nullptr;
    vista::RangoEscala rango;
    // Called every few hundred panels; false stops the drawing.
    std::function<bool()> seguir;
};

// The plan in `zona`, north up and west to the left, to scale: every face of what casts
// (the hall and whatever stands on it) seen from above, the slope's panels in their colours,
// each with its row and place "fila.número", a scale bar and a north arrow. False when stopped.
bool DibujarPlanta(QPainter& p, const QRectF& zona, const DatosPlanta& datos,
                   const EstiloGrafico& estilo);

// What a sun-path diagram shows.
struct DatosDiagramaSolar {
    double latitud = 0.0;
    int anio = 2000;
    modelo::PerfilHorizonte horizonte;             // flat: the line at 0°
    std::optional<modelo::MascaraSombras> mascara; // what hides the sky from the chosen point
    std::optional<modelo::PosicionSolar> sol;      // the scenario's sun, marked
};

// Elevation against azimuth: the paths of the 21st of each month, the lines of the whole solar
// hours, the horizon, the mask over them and the scenario's sun. The azimuth axis is centred
// on the equator's side (south north of the equator, north south of it).
void DibujarDiagramaSolar(QPainter& p, const QRectF& zona, const DatosDiagramaSolar& datos,
                          const EstiloGrafico& estilo);

} // namespace informe
