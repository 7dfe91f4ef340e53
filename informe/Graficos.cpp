// The charts: heat map and colour scale, plan of a slope, sun-path diagram, north arrow, scale bar.
#include "informe/Graficos.h"

#include "modelo/sol/Sol.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace informe {

namespace {

// Index 0 is January. The letters are plain ASCII, so fromLatin1 reads them unchanged.
constexpr const char* kLetrasMeses[modelo::kMesesTabla] = {"E", "F", "M", "A", "M", "J",
                                                           "J", "A", "S", "O", "N", "D"};
// Also counted from 0, while the sun-path diagram counts months from 1 and subtracts one.
constexpr const char* kMesesCortos[modelo::kMesesTabla] = {
    "ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"};

// Plan coordinates of a world point: north up, west left (x runs south, y west).
QPointF EnPlanta(const modelo::Vector3& v) {
    // The painter's y grows downwards: a point 1 m north, x = −1, gets y = −1 and is drawn higher,
    // and one 1 m west, y = 1, goes to −1, on the left.
    return {-v[1], v[0]};
}

// The azimuth seen from `centro`, in [−180, 180).
double Relativo(double azimut, double centro) {
    // fmod keeps the sign of its first argument, hence the turn added below. For −170 seen from
    // 180 it gives −170, then 190, and the result is 10.
    double a = std::fmod(azimut - centro + 180.0, 360.0);
    if (a < 0.0) {
        a += 360.0;
    }
    return a - 180.0;
}

// Azimuths count from the south, west positive, in steps of 45°. Adding 8 keeps the index from
// going negative: −90 gives −2 + 8 = 6, "E", and 90 gives 10 % 8 = 2, "O".
const char* Rumbo(double azimut) {
    static constexpr const char* kRumbos[] = {"S", "SO", "O", "NO", "N", "NE", "E", "SE"};
    const int i = static_cast<int>(std::lround(Relativo(azimut, 0.0) / 45.0 + 8.0)) % 8;
    return kRumbos[i];
}

} // namespace

QColor ColorDeEscala(double valor, const vista::RangoEscala& rango) {
    const vista::ColorEscala c = vista::ColorDeValor(valor, rango);
    return QColor::fromRgbF(c[0], c[1], c[2]);
}

// `valor` is a fraction: 0.25 is shown as 25 %. The decimals come from the range, so that the
// labels of one scale agree.
QString PorcentajeEscala(double valor, const vista::RangoEscala& rango, const QLocale& local) {
    return local.toString(100.0 * valor, 'f', vista::DecimalesEscala(rango)) + QStringLiteral(" %");
}

void DibujarEscalaColor(QPainter& p, const QRectF& barra, const vista::RangoEscala& rango,
                        const EstiloGrafico& estilo, double anchoTextos) {
    constexpr int kPasos = 32;
    for (int i = 0; i < kPasos; ++i) {
        // Each band takes the colour of its middle: the first t is 0.5 / 32, the last 31.5 / 32.
        // The bands are 5 % taller than their step, so that rounding leaves no gaps between them.
        const double t = (i + 0.5) / kPasos;
        p.fillRect(QRectF(barra.left(), barra.top() + i * barra.height() / kPasos, barra.width(),
                          barra.height() / kPasos * 1.05),
                   ColorDeEscala(rango.minimo + t * (rango.maximo - rango.minimo), rango));
    }
    p.setPen(estilo.texto);
    // One rectangle serves both labels: aligned to the top it holds the minimum, to the bottom the
    // maximum, in the order of the bands.
    const QRectF textos(barra.right() + barra.width() * 0.2, barra.top(), anchoTextos,
                        barra.height());
    p.drawText(textos, Qt::AlignLeft | Qt::AlignTop,
               PorcentajeEscala(rango.minimo, rango, estilo.local));
    p.drawText(textos, Qt::AlignLeft | Qt::AlignBottom,
               PorcentajeEscala(rango.maximo, rango, estilo.local));
}

// The bars and their legend both take the colours from these four functions, so a change here
// keeps them in step.
QColor ColorDirecta() {
    return {230, 159, 0};
}
QColor ColorDifusa() {
    return {86, 180, 233};
}
QColor ColorReflejada() {
    return {0, 158, 115};
}
QColor ColorPerdida() {
    return {160, 160, 160};
}

// Rounds the maximum up to 1, 2, 5 or 10 times a power of ten and cuts it into four or five steps.
// 1700 gives 2000 in steps of 500, and 3400 gives 5000 in steps of 1000.
EjeValores EjeDeValores(double maximo) {
    // Written with a negation so that NaN falls in here too. DibujarBarrasMeses divides by
    // `maximo` and advances by `paso`, so the defaults of EjeValores must be above zero.
    if (!(maximo > 0.0) || !std::isfinite(maximo)) {
        return {};
    }
    const double potencia = std::pow(10.0, std::floor(std::log10(maximo)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        // A hair over, so that 2000 stays 2000 and is not lifted to 5000 by rounding.
        if (factor * potencia >= maximo * (1.0 - 1e-12)) {
            const double tope = factor * potencia;
            return {tope, factor == 1.0 || factor == 10.0 ? tope / 5.0
                          : factor == 2.0                 ? tope / 4.0
                                                          : tope / 5.0};
        }
    }
    // Ten times the power covers the ordinary maximum. This is for a power that rounding has left
    // too low.
    return {10.0 * potencia, 2.0 * potencia};
}

// The margins follow the font: on the left a label as wide as "00000 kWh", above the legend, below
// the letters of the months.
QRectF GraficoMeses(const QRectF& zona, const QFontMetricsF& letra) {
    const double izquierda = letra.horizontalAdvance(QStringLiteral("00000 kWh")) + 4.0;
    const double arriba = 1.6 * letra.height();
    const double abajo = 1.3 * letra.height();
    return {zona.left() + izquierda, zona.top() + arriba, zona.width() - izquierda - 2.0,
            zona.height() - arriba - abajo};
}

// A month has an equal share of the width and its bar the middle 70 %: in a plot 1200 wide,
// January's goes from 15 to 85.
QRectF ColumnaMes(const QRectF& grafico, int mes) {
    const double ancho = grafico.width() / modelo::kMesesTabla;
    return {grafico.left() + mes * ancho + 0.15 * ancho, grafico.top(), 0.7 * ancho,
            grafico.height()};
}

void DibujarBarrasMeses(QPainter& p, const QRectF& zona, const MesesIrradiacion& meses,
                        const EstiloGrafico& estilo) {
    p.save();
    p.setFont(estilo.fuente);
    // Measured for the painter's device, so that the layout holds on screen and on paper, whose
    // resolutions differ.
    const QFontMetricsF letra(estilo.fuente, p.device());
    const QRectF g = GraficoMeses(zona, letra);
    double maximo = 0.0;
    for (const modelo::BalanceIrradiacion& m : meses) {
        // The axis must hold the taller of the two totals, with and without shading.
        maximo = std::max({maximo, m.sinSombra.Total(), m.conSombra.Total()});
    }
    const EjeValores eje = EjeDeValores(maximo);
    // Zero falls on the bottom edge and eje.maximo on the top one.
    const auto y = [&](double valor) { return g.bottom() - valor / eje.maximo * g.height(); };
    p.fillRect(g, estilo.fondo);
    // The axis: its lines and values.
    for (double v = 0.0; v <= eje.maximo * (1.0 + 1e-9); v += eje.paso) {
        // A pen of width 0 draws one device pixel at any scale. The slack in the loop's limit
        // keeps the top line when the repeated sums end a hair above the maximum.
        p.setPen(QPen(estilo.borde, 0));
        p.drawLine(QPointF(g.left(), y(v)), QPointF(g.right(), y(v)));
        p.setPen(estilo.texto);
        // Steps of 500, 0.5 and 0.05 give 0, 1 and 2 decimals.
        const int decimales = eje.paso >= 1.0 ? 0 : eje.paso >= 0.1 ? 1 : 2;
        p.drawText(QRectF(zona.left(), y(v) - letra.height() / 2, g.left() - zona.left() - 3.0,
                          letra.height()),
                   Qt::AlignRight | Qt::AlignVCenter,
                   estilo.local.toString(v, 'f', decimales) + QStringLiteral(" kWh"));
    }
    // The bars: the shaded parts from the bottom, the loss on top.
    p.setPen(Qt::NoPen);
    for (int mes = 0; mes < modelo::kMesesTabla; ++mes) {
        const modelo::BalanceIrradiacion& m = meses[static_cast<std::size_t>(mes)];
        const QRectF columna = ColumnaMes(g, mes);
        double base = 0.0;
        // Puts one part on top of the last and raises `base`. Parts of 60, 30, 10 and 20 end at
        // 60, 90, 100 and 120. One that is not above zero is skipped and leaves `base` where it
        // was.
        const auto tramo = [&](double valor, const QColor& color) {
            if (valor > 0.0) {
                p.setBrush(color);
                p.drawRect(QRectF(QPointF(columna.left(), y(base + valor)),
                                  QPointF(columna.right(), y(base))));
                base += valor;
            }
        };
        tramo(m.conSombra.directa, ColorDirecta());
        tramo(m.conSombra.difusa, ColorDifusa());
        tramo(m.conSombra.reflejada, ColorReflejada());
        tramo(m.Perdida().Total(), ColorPerdida());
        p.setPen(estilo.texto);
        // Three times as wide as the bar, so that a large font is not cut.
        p.drawText(QRectF(columna.left() - columna.width(), g.bottom(), 3 * columna.width(),
                          zona.bottom() - g.bottom()),
                   Qt::AlignHCenter | Qt::AlignVCenter, QString::fromLatin1(kLetrasMeses[mes]));
        // The letter needed a pen, but the next month's bars have no outline.
        p.setPen(Qt::NoPen);
    }
    // The frame goes after the bars, which would otherwise cover its lines.
    p.setPen(QPen(estilo.borde, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(g);
    // The legend over the plot.
    const std::pair<QColor, QString> partes[] = {
        {ColorDirecta(), QStringLiteral("Directa")},
        {ColorDifusa(), QStringLiteral("Difusa")},
        {ColorReflejada(), QStringLiteral("Reflejada")},
        {ColorPerdida(), QStringLiteral("Pérdida por sombras")}};
    // Each entry moves `x` on by its measured width, so the legend adapts to the font.
    double x = g.left();
    const double lado = 0.7 * letra.height();
    for (const auto& [color, texto] : partes) {
        p.fillRect(QRectF(x, zona.top() + 0.3 * letra.height(), lado, lado), color);
        x += lado + 3.0;
        p.setPen(estilo.texto);
        p.drawText(QPointF(x, zona.top() + 0.3 * letra.height() + letra.ascent() * 0.8), texto);
        x += letra.horizontalAdvance(texto) + 2.0 * lado;
    }
    p.restore();
}

// A cell without a loss stays empty, not zero, and the map then leaves its background showing.
TablaMapaCalor TablaDePerdidas(const modelo::PerdidasSombra& perdidas) {
    TablaMapaCalor tabla{};
    for (int m = 0; m < modelo::kMesesTabla; ++m) {
        for (int h = 0; h < modelo::kHorasTabla; ++h) {
            tabla[m][h] = perdidas.tabla[m][h].Perdida();
        }
    }
    return tabla;
}

// Only cells with a value count, since taking the empty ones as zero would stretch the range.
vista::RangoEscala RangoDeTabla(const TablaMapaCalor& tabla) {
    std::vector<double> valores;
    for (const auto& mes : tabla) {
        for (const std::optional<double>& celda : mes) {
            if (celda) {
                valores.push_back(*celda);
            }
        }
    }
    return vista::RangoDeValores(valores);
}

// One filled cell is enough. Without any, DibujarMapaCalor leaves the colour scale out.
bool TablaConValores(const TablaMapaCalor& tabla) {
    return std::any_of(tabla.begin(), tabla.end(), [](const auto& mes) {
        return std::any_of(mes.begin(), mes.end(), [](const auto& c) { return c.has_value(); });
    });
}

// The room taken away is for the month letters on the left, the scale on the right and the hours
// below. The top has no margin.
QRectF RejillaMapaCalor(const QRectF& zona, const MedidasMapaCalor& medidas) {
    return {zona.left() + medidas.margenIzquierdo, zona.top(),
            zona.width() - medidas.margenIzquierdo - medidas.anchoEscala,
            zona.height() - medidas.margenInferior};
}

// Months are rows and hours columns: with 24 columns in a width of 480, hour 6 begins 120 from the
// left edge.
QRectF CeldaMapaCalor(const QRectF& rejilla, int mes, int hora) {
    const double ancho = rejilla.width() / modelo::kHorasTabla;
    const double alto = rejilla.height() / modelo::kMesesTabla;
    return {rejilla.left() + hora * ancho, rejilla.top() + mes * alto, ancho, alto};
}

void DibujarMapaCalor(QPainter& p, const QRectF& zona, const TablaMapaCalor& tabla,
                      const vista::RangoEscala& rango, const EstiloGrafico& estilo,
                      const MedidasMapaCalor& medidas) {
    p.save();
    p.setFont(estilo.fuente);
    const QRectF rejilla = RejillaMapaCalor(zona, medidas);
    p.fillRect(rejilla, estilo.fondo);
    p.setPen(estilo.texto);
    for (int m = 0; m < modelo::kMesesTabla; ++m) {
        // Only the top and height of this cell are used, to line the letter up with its row.
        const QRectF fila = CeldaMapaCalor(rejilla, m, 0);
        p.drawText(QRectF(zona.left(), fila.top(), medidas.margenIzquierdo * 0.9, fila.height()),
                   Qt::AlignRight | Qt::AlignVCenter, QString::fromLatin1(kLetrasMeses[m]));
        for (int h = 0; h < modelo::kHorasTabla; ++h) {
            if (const std::optional<double>& celda = tabla[m][h]) {
                p.fillRect(CeldaMapaCalor(rejilla, m, h), ColorDeEscala(*celda, rango));
            }
        }
    }
    p.setPen(estilo.borde);
    p.setBrush(Qt::NoBrush);
    p.drawRect(rejilla);
    p.setPen(estilo.texto);
    const double anchoCelda = rejilla.width() / modelo::kHorasTabla;
    const double anchoHora = 1.5 * medidas.margenInferior;
    // The limit is included because the numbers name the edges between cells, not the cells: the
    // last one stands on the right edge.
    for (int h = 0; h <= modelo::kHorasTabla; h += 6) {
        const double x = rejilla.left() + h * anchoCelda;
        p.drawText(QRectF(x - anchoHora / 2, rejilla.bottom(), anchoHora, medidas.margenInferior),
                   Qt::AlignCenter, QString::number(h));
    }
    if (TablaConValores(tabla)) {
        // The scale as the view's legend draws it: the range's minimum at the top, lit.
        const double unidad = medidas.anchoEscala / 66.0;
        const QRectF barra(rejilla.right() + 6 * unidad, rejilla.top(), 10 * unidad,
                           rejilla.height());
        // Of the 66 units of the scale's width, 18 are taken: 6 of gap, 10 of bar and the 2 that
        // DibujarEscalaColor leaves before its texts. The other 48 are for the labels.
        DibujarEscalaColor(p, barra, rango, estilo, medidas.anchoEscala - 18 * unidad);
    }
    p.restore();
}

// The arrow takes the upper 60 % of the zone and the letter the rest. The point at three quarters
// of its height makes the notch in the base.
void DibujarFlechaNorte(QPainter& p, const QRectF& zona, const EstiloGrafico& estilo) {
    p.save();
    const double alto = zona.height() * 0.6;
    const double cx = zona.center().x();
    const QPolygonF flecha({QPointF(cx, zona.top()), QPointF(cx + alto * 0.3, zona.top() + alto),
                            QPointF(cx, zona.top() + alto * 0.75),
                            QPointF(cx - alto * 0.3, zona.top() + alto)});
    p.setPen(QPen(estilo.texto, 0));
    p.setBrush(estilo.texto);
    p.drawPolygon(flecha);
    p.setFont(estilo.fuente);
    p.drawText(QRectF(zona.left(), zona.top() + alto, zona.width(), zona.height() - alto),
               Qt::AlignCenter, QStringLiteral("N"));
    p.restore();
}

// Draws the longest bar of 1, 2 or 5 times a power of ten metres that fits, and returns its
// metres. `escala` is drawing units per metre and must be above zero: 300 units at 20 per metre
// leave room for 15 m, so the bar is 10 m, 200 units long.
double DibujarBarraEscala(QPainter& p, const QPointF& origen, double escala, double anchoMaximo,
                          const EstiloGrafico& estilo) {
    const double maximo = anchoMaximo / escala;
    double largo = std::pow(10.0, std::floor(std::log10(maximo)));
    // 5 goes before 2 to keep the longer one that fits: with room for 70 m, 10 becomes 50.
    for (const double factor : {5.0, 2.0}) {
        if (largo * factor <= maximo) {
            largo *= factor;
            break;
        }
    }
    const double ancho = largo * escala;
    const QFontMetricsF m(estilo.fuente, p.device());
    const double alto = m.height() * 0.35;
    p.save();
    p.setPen(QPen(estilo.texto, 0));
    p.setBrush(estilo.texto);
    p.drawRect(QRectF(origen.x(), origen.y() - alto, ancho / 2, alto));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(origen.x() + ancho / 2, origen.y() - alto, ancho / 2, alto));
    p.setFont(estilo.fuente);
    // Twice the width of the bar, so that the label of a short one has room.
    p.drawText(QRectF(origen.x(), origen.y() - alto - m.height(), ancho * 2, m.height()),
               Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("%1 m").arg(estilo.local.toString(largo, 'g', 6)));
    p.restore();
    return largo;
}

// Gathers the faces and the slope's panels, fits a frame round them, then draws the roof and the
// panels over it. Returns false only when datos.seguir asks to stop. A slope with nothing to frame
// gives true and draws nothing. The geometry must be set, and the slope too when there are panels
// to label.
bool DibujarPlanta(QPainter& p, const QRectF& zona, const DatosPlanta& datos,
                   const EstiloGrafico& estilo) {
    const modelo::CGeometriaSombreado& g = *datos.geometria;
    const QFontMetricsF metricas(estilo.fuente, p.device());
    const double margen = metricas.height() * 2.2;
    // The strips left free on the right and below are for the north arrow and the scale bar.
    const QRectF dibujo = zona.adjusted(0, 0, -margen, -margen);

    // What casts, seen from above: the faces that look up.
    std::vector<QPolygonF> caras;
    for (const modelo::TrianguloSombreado& t : g.nave) {
        // A vertical wall would be a mere line in plan. The small threshold keeps rounding from
        // letting one in.
        if (t.normal[2] > 1e-9) {
            caras.push_back(QPolygonF(
                {EnPlanta(t.esquinas[0]), EnPlanta(t.esquinas[1]), EnPlanta(t.esquinas[2])}));
        }
    }
    std::vector<int> paneles;
    QRectF limites;
    const auto Extender = [&limites](const QRectF& caja) {
        limites = limites.isNull() ? caja : limites | caja;
    };
    for (int i = 0; i < g.NumPaneles(); ++i) {
        if (g.VertienteDe(i) == datos.indiceVertiente) {
            // These are indices into the whole geometry, not into the slope.
            paneles.push_back(i);
            const auto& e = g.paneles[i].esquinas;
            Extender(QPolygonF({EnPlanta(e[0]), EnPlanta(e[1]), EnPlanta(e[2]), EnPlanta(e[3])})
                         .boundingRect());
        }
    }
    // The plan frames the slope: its panels and the faces they stand on; the rest of the roof
    // and whatever stands near shows up to the frame's edge.
    const QRectF dePaneles = limites;
    // A face counts when the middle of some panel, halfway between opposite corners, lies within
    // it. One such panel is enough.
    for (const QPolygonF& c : caras) {
        for (const int i : paneles) {
            const auto& e = g.paneles[i].esquinas;
            if (c.containsPoint((EnPlanta(e[0]) + EnPlanta(e[2])) / 2, Qt::OddEvenFill)) {
                Extender(c.boundingRect());
                break;
            }
        }
    }
    // The frame may pass the panels by a tenth of their extent plus 1 m on each side: 3 m for
    // panels spread over 20 m.
    if (!dePaneles.isNull()) {
        // A face much larger than the slope (a flat roof in one piece) does not shrink the plan.
        limites = limites & dePaneles.adjusted(
                                -0.1 * dePaneles.width() - 1.0, -0.1 * dePaneles.height() - 1.0,
                                0.1 * dePaneles.width() + 1.0, 0.1 * dePaneles.height() + 1.0);
    }
    // A frame without width or height would make the scale divide by zero. This comes before
    // p.save(), so there is nothing to restore.
    if (limites.isNull() || limites.width() <= 0.0 || limites.height() <= 0.0) {
        return true;
    }
    // The smaller ratio fits both ways without distortion: 30 × 10 m in 600 × 400 gives min(20,
    // 40) = 20.
    const double escala =
        std::min(dibujo.width() / limites.width(), dibujo.height() / limites.height());
    // Brings the frame's corner to the origin and then centres it in the space left over.
    const QPointF desplazamiento(
        dibujo.left() + (dibujo.width() - escala * limites.width()) / 2 - escala * limites.left(),
        dibujo.top() + (dibujo.height() - escala * limites.height()) / 2 - escala * limites.top());
    const auto APapel = [&](const modelo::Vector3& v) {
        return EnPlanta(v) * escala + desplazamiento;
    };

    p.save();
    // The faces come from the whole geometry and would otherwise run past the frame.
    p.setClipRect(QRectF(limites.topLeft() * escala + desplazamiento,
                         limites.bottomRight() * escala + desplazamiento));
    const QColor tejado(226, 226, 226);
    // A pen of the fill's colour hides the seams between triangles.
    p.setPen(QPen(tejado, 0));
    p.setBrush(tejado);
    for (const QPolygonF& c : caras) {
        p.drawPolygon(QPolygonF({c[0] * escala + desplazamiento, c[1] * escala + desplazamiento,
                                 c[2] * escala + desplazamiento}));
    }

    // The values are indexed by panel of the whole geometry, so there must be one for each, also
    // those of the other slope. A list of another length is ignored and the panels get a plain
    // blue.
    const bool conValores =
        datos.valores != nullptr && static_cast<int>(datos.valores->size()) == g.NumPaneles();
    const QColor sinDatos = QColor::fromRgbF(vista::kColorSinDatos[0], vista::kColorSinDatos[1],
                                             vista::kColorSinDatos[2]);
    // One font per label length: the panels of a slope are alike, their labels fit alike.
    QFont referencia = estilo.fuente;
    // Labels are measured at this size and scaled from it in proportion.
    const double tamanoReferencia = 10.0;
    referencia.setPointSizeF(tamanoReferencia);
    const QFontMetricsF m(referencia, p.device());
    std::map<int, QFont> fuentes;
    const QPen borde(QColor(40, 40, 40), 0);
    int hechos = 0;
    for (const int i : paneles) {
        const modelo::PanelSombreado& panel = g.paneles[i];
        const QPolygonF cuadro({APapel(panel.esquinas[0]), APapel(panel.esquinas[1]),
                                APapel(panel.esquinas[2]), APapel(panel.esquinas[3])});
        double valor = std::numeric_limits<double>::quiet_NaN();
        if (conValores) {
            valor = (*datos.valores)[static_cast<std::size_t>(i)];
        }
        // NaN marks a panel without a result, which gets the no-data colour and does not go
        // through the scale.
        const QColor color = !conValores         ? QColor(70, 110, 170)
                             : std::isnan(valor) ? sinDatos
                                                 : ColorDeEscala(valor, datos.rango);
        p.setPen(borde);
        p.setBrush(color);
        p.drawPolygon(cuadro);

        // LocalizarPanel counts within the slope, hence the change of index. A panel it does not
        // place is drawn without a label.
        const std::optional<modelo::PuestoEnFila> puesto =
            datos.vertiente->LocalizarPanel(g.IndiceEnVertiente(i));
        if (puesto) {
            const QString texto = QStringLiteral("%1.%2").arg(puesto->fila).arg(puesto->numero);
            const double lado = std::min(QLineF(cuadro[0], cuadro[1]).length(),
                                         QLineF(cuadro[0], cuadro[3]).length());
            auto fuente = fuentes.find(static_cast<int>(texto.size()));
            if (fuente == fuentes.end()) {
                const double ancho = m.horizontalAdvance(texto);
                // The label may take 85 % of the shorter side in width and 45 % in height. With a
                // side of 40 and a text 20 wide and 15 high at 10 points, the factors are 1.7 and
                // 1.2, so it is set at 12 points.
                const double tamano =
                    tamanoReferencia * std::min(0.85 * lado / ancho, 0.45 * lado / m.height());
                QFont f = estilo.fuente;
                // Qt only takes point sizes above zero.
                f.setPointSizeF(std::max(tamano, 0.2));
                fuente = fuentes.emplace(static_cast<int>(texto.size()), f).first;
            }
            p.setFont(fuente->second);
            const QColor tinta = color.lightnessF() > 0.5 ? Qt::black : Qt::white;
            p.setPen(tinta);
            const QPointF c = cuadro.boundingRect().center();
            p.drawText(QRectF(c.x() - lado, c.y() - lado / 2, 2 * lado, lado), Qt::AlignCenter,
                       texto);
        }
        // Asked once every 256 panels, to keep the call cheap. The painter's state is restored
        // before leaving early.
        if (++hechos % 256 == 0 && datos.seguir && !datos.seguir()) {
            p.restore();
            return false;
        }
    }
    // The bar and the arrow stand in the margins, outside the clipped frame.
    p.setClipping(false);
    p.setFont(estilo.fuente);
    DibujarBarraEscala(p, QPointF(zona.left(), zona.bottom() - metricas.height() * 0.3), escala,
                       zona.width() / 4, estilo);
    DibujarFlechaNorte(p, QRectF(zona.right() - margen, zona.top(), margen, margen * 1.6), estilo);
    p.restore();
    return true;
}

// Paints in layers, each over the one before: mask, grid, horizon, hour lines, monthly paths, sun
// and frame. Changing the order would hide some of them.
void DibujarDiagramaSolar(QPainter& p, const QRectF& zona, const DatosDiagramaSolar& datos,
                          const EstiloGrafico& estilo) {
    p.save();
    p.setFont(estilo.fuente);
    const QFontMetricsF m(estilo.fuente, p.device());
    const QRectF area = zona.adjusted(m.horizontalAdvance(QStringLiteral("90°")) * 1.6,
                                      m.height() * 0.8, -m.height() * 0.5, -m.height() * 2.6);
    // The axis is centred on the south in the northern hemisphere and on the north in the southern
    // one, so that the midday part of the paths is not cut at the ends.
    const double centro = datos.latitud >= 0.0 ? 0.0 : 180.0;
    const auto X = [&](double azimut) {
        return area.left() + (Relativo(azimut, centro) + 180.0) / 360.0 * area.width();
    };
    const auto Y = [&](double elevacion) {
        return area.bottom() - elevacion / 90.0 * area.height();
    };
    p.fillRect(area, estilo.fondo);

    // The mask first: the paths stay readable over it.
    if (datos.mascara) {
        const modelo::MascaraSombras& mascara = *datos.mascara;
        const QColor tapada(40, 40, 40, 120);
        const QColor espaldas(150, 150, 150, 70);
        for (int f = 0; f < mascara.filas; ++f) {
            for (int c = 0; c < mascara.columnas; ++c) {
                const modelo::CeldaMascara celda = mascara.En(c, f);
                if (celda == modelo::CeldaMascara::Libre) {
                    continue;
                }
                const double az = mascara.Azimut(c);
                // Half a step left and, below, half a step up lead from the middle of the cell to
                // its top left corner, where the rectangle starts.
                const double x = X(az - mascara.pasoAzimut / 2);
                const double ancho = mascara.pasoAzimut / 360.0 * area.width();
                const double y = Y(mascara.Elevacion(f) + mascara.pasoElevacion / 2);
                p.fillRect(
                    QRectF(x, y, ancho * 1.02, mascara.pasoElevacion / 90.0 * area.height() * 1.02),
                    celda == modelo::CeldaMascara::Tapada ? tapada : espaldas);
            }
        }
    }

    // Grid and axes.
    p.setPen(QPen(QColor(210, 210, 210), 0));
    for (int el = 10; el < 90; el += 10) {
        p.drawLine(QPointF(area.left(), Y(el)), QPointF(area.right(), Y(el)));
    }
    for (int i = -180; i <= 180; i += 45) {
        // Not through X(), which folds +180 onto −180 and would put the last line on the left
        // edge.
        const double x = area.left() + (i + 180.0) / 360.0 * area.width();
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    p.setPen(estilo.texto);
    for (int el = 0; el <= 90; el += 10) {
        p.drawText(
            QRectF(zona.left(), Y(el) - m.height() / 2, area.left() - zona.left() - 4, m.height()),
            Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1°").arg(el));
    }
    for (int i = -180; i <= 180; i += 45) {
        const double x = area.left() + (i + 180.0) / 360.0 * area.width();
        // Relativo gives −180 for due north, shown here as 180. With the axis centred on 180, the
        // middle mark reads "180° N" and both ends "0° S".
        const double azimut =
            Relativo(i + centro, 0.0) == -180.0 ? 180.0 : Relativo(i + centro, 0.0);
        p.drawText(QRectF(x - 40 * m.averageCharWidth(), area.bottom(), 80 * m.averageCharWidth(),
                          m.height()),
                   Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("%1° %2").arg(estilo.local.toString(azimut, 'f', 0),
                                                QString::fromLatin1(Rumbo(azimut))));
    }
    p.drawText(QRectF(area.left(), area.bottom() + m.height(), area.width(), m.height() * 1.5),
               Qt::AlignCenter, QStringLiteral("Azimut (sur 0°, oeste positivo)"));

    // The horizon.
    QPolygonF horizonte;
    // The outline starts and ends on the base line, so that the fill closes under the horizon.
    horizonte << QPointF(area.left(), area.bottom());
    for (int i = 0; i <= 360; ++i) {
        const double relativo = -180.0 + i;
        horizonte << QPointF(area.left() + i / 360.0 * area.width(),
                             Y(datos.horizonte.Elevacion(relativo + centro)));
    }
    horizonte << QPointF(area.right(), area.bottom());
    p.setPen(QPen(QColor(120, 90, 50), 0));
    p.setBrush(QColor(160, 120, 70, 90));
    p.drawPolygon(horizonte);
    p.setBrush(Qt::NoBrush);

    // A curve of sun positions, broken where the sun is down or where it crosses the axis' ends.
    const auto Curva = [&](const std::vector<modelo::PosicionSolar>& posiciones) {
        QPainterPath camino;
        bool abierto = false;
        double anterior = 0.0;
        for (const modelo::PosicionSolar& s : posiciones) {
            // The next point above the horizon then starts a new stroke, and nothing is drawn
            // across the night.
            if (s.elevacion <= 0.0) {
                abierto = false;
                continue;
            }
            const double relativo = Relativo(s.azimut, centro);
            const QPointF punto(X(s.azimut), Y(s.elevacion));
            // From 178 to −179 the sun moves 3°, but the line would cross the whole chart. A jump
            // of 90° or more therefore lifts the pen.
            if (abierto && std::abs(relativo - anterior) < 90.0) {
                camino.lineTo(punto);
            } else {
                camino.moveTo(punto);
            }
            abierto = true;
            anterior = relativo;
        }
        p.drawPath(camino);
    };

    // Whole solar hours, through the year.
    p.setPen(QPen(QColor(130, 130, 130), 0, Qt::DashLine));
    for (int h = 1; h < 24; ++h) {
        std::vector<modelo::PosicionSolar> linea;
        // Starts at the lowest elevation there is, so that any higher position replaces it.
        modelo::PosicionSolar alta{0.0, -90.0};
        // From the June solstice, day 172, to the December one, day 355. The other half of the
        // year goes back through nearly the same positions.
        for (int d = 172; d <= 172 + 183; d += 3) {
            linea.push_back(modelo::PosicionSol(datos.latitud, d, h));
            if (linea.back().elevacion > alta.elevacion) {
                alta = linea.back();
            }
        }
        Curva(linea);
        // The number stands over the highest point of its line. An hour with the sun down on all
        // these days gets none.
        if (alta.elevacion > 0.0) {
            p.save();
            p.setPen(QColor(90, 90, 90));
            p.drawText(QRectF(X(alta.azimut) - m.height(), Y(alta.elevacion) - m.height() * 1.1,
                              2 * m.height(), m.height()),
                       Qt::AlignCenter, QString::number(h));
            p.restore();
        }
    }
    // The 21st of each month.
    for (int mes = 1; mes <= 12; ++mes) {
        // The year matters because in a leap year the dates after February fall one day later.
        const int dia = modelo::DiaDelAnio(datos.anio, mes, 21);
        std::vector<modelo::PosicionSolar> camino;
        // One point every three minutes, with both ends of the day included.
        for (int i = 0; i <= 24 * 20; ++i) {
            camino.push_back(modelo::PosicionSol(datos.latitud, dia, i / 20.0));
        }
        const double t = std::abs(mes - 6.5) / 5.5; // 0 at midsummer months, 1 at December/January
        // Runs from orange red in June and July to blue in December and January, where t = 1 gives
        // 0.2, 0.35 and 0.85.
        p.setPen(QPen(QColor::fromRgbF(0.85 - 0.65 * t, 0.35, 0.15 + 0.7 * t), 0));
        Curva(camino);
        const modelo::PosicionSolar mediodia = modelo::PosicionSol(datos.latitud, dia, 12.0);
        // In the polar night there is no noon point to label.
        if (mediodia.elevacion > 0.0) {
            // Paths of months such as May and July almost coincide, so the first half of the year
            // is labelled to the left of noon and the second to the right.
            const double x =
                X(mediodia.azimut) + (mes <= 6 ? -1.0 : 0.2) * 4 * m.averageCharWidth();
            p.drawText(
                QRectF(x, Y(mediodia.elevacion) - m.height(), 4 * m.averageCharWidth(), m.height()),
                mes <= 6 ? Qt::AlignRight | Qt::AlignBottom : Qt::AlignLeft | Qt::AlignBottom,
                QString::fromLatin1(kMesesCortos[mes - 1]));
        }
    }
    // The sun is optional and is drawn only above the horizontal.
    if (datos.sol && datos.sol->elevacion > 0.0) {
        const QPointF s(X(datos.sol->azimut), Y(datos.sol->elevacion));
        const double r = m.height() * 0.35;
        p.setPen(QPen(Qt::black, 0));
        p.setBrush(QColor(255, 210, 0));
        p.drawEllipse(s, r, r);
    }
    // The frame comes last, over whatever reaches the edges of the area.
    p.setPen(estilo.borde);
    p.setBrush(Qt::NoBrush);
    p.drawRect(area);
    p.restore();
}

} // namespace informe
