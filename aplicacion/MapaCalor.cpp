// The month × hour loss table on the widget: the shared chart painted with the palette, and the
// value of the cell under the pointer.
#include "aplicacion/MapaCalor.h"

#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>
#include <vector>

namespace {

// Shows a table of losses by month and hour as a heat map and tells the value of the cell under
// the pointer. MostrarTabla keeps the table together with the colour range worked out from it and
// asks for a repaint; paintEvent passes both to the drawing shared with the report. CeldaEn turns
// a pointer position back into a cell over the same grid and margins, so the tooltip speaks of the
// cell that is painted there. event opens the tooltip, and mouseMoveEvent only keeps an open one
// up to date.
constexpr const char* kNombresMeses[modelo::kMesesTabla] = {
    "Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
    "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
// The chart's margins in pixels.
const informe::MedidasMapaCalor kMedidas{};
// Whole pixels for the size hints. kMedidas has to stay above these: variables of one file are
// initialised in the order they are defined.
const int kMargenIzquierdo = static_cast<int>(kMedidas.margenIzquierdo);
const int kMargenInferior = static_cast<int>(kMedidas.margenInferior);
const int kAnchoEscala = static_cast<int>(kMedidas.anchoEscala);

// Pads to two digits: 7 gives "07:00". The end of the last hour of the day comes out as "24:00".
QString Hora(int h) {
    return QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0'));
}

} // namespace

CMapaCalor::CMapaCalor(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mapaCalor"));
    // A pointer moving over the cells while their value shows updates it.
    setMouseTracking(true);
}

void CMapaCalor::MostrarTabla(const Tabla& tabla) {
    tabla_ = tabla;
    // Worked out once per table, not at each paint; it has to change with the table or the colours
    // would follow the old range.
    rango_ = informe::RangoDeTabla(tabla_);
    update();
}

void CMapaCalor::Vaciar() {
    MostrarTabla({});
}

bool CMapaCalor::ConValores() const {
    return informe::TablaConValores(tabla_);
}

QColor CMapaCalor::ColorDe(double perdida, const vista::RangoEscala& rango) {
    return informe::ColorDeEscala(perdida, rango);
}

QSize CMapaCalor::sizeHint() const {
    // Ten pixels per hour and twelve per month, 240 by 144 plus the margins; the minimum below
    // halves both.
    return {kMargenIzquierdo + 24 * 10 + kAnchoEscala, 12 * 12 + kMargenInferior};
}

QSize CMapaCalor::minimumSizeHint() const {
    return {kMargenIzquierdo + 24 * 5 + kAnchoEscala, 12 * 6 + kMargenInferior};
}

QRectF CMapaCalor::Rejilla() const {
    return informe::RejillaMapaCalor(QRectF(rect()), kMedidas);
}

QRectF CMapaCalor::RectanguloDe(const Celda& celda) const {
    return informe::CeldaMapaCalor(Rejilla(), celda.mes, celda.hora);
}

std::optional<CMapaCalor::Celda> CMapaCalor::CeldaEn(const QPointF& punto) const {
    const QRectF rejilla = Rejilla();
    // The size is tested before the divisions below, which would otherwise divide by zero in a
    // widget too small for a grid.
    if (!rejilla.contains(punto) || rejilla.width() <= 0.0 || rejilla.height() <= 0.0) {
        return std::nullopt;
    }
    // With 24 hours over 240 pixels, a point 125 pixels from the left gives 12.5, so hour 12.
    const int hora = static_cast<int>(
        std::floor((punto.x() - rejilla.left()) / rejilla.width() * modelo::kHorasTabla));
    const int mes = static_cast<int>(
        std::floor((punto.y() - rejilla.top()) / rejilla.height() * modelo::kMesesTabla));
    // QRectF counts its right and bottom edges as inside, where the result is one past the last
    // index.
    if (hora < 0 || hora >= modelo::kHorasTabla || mes < 0 || mes >= modelo::kMesesTabla) {
        return std::nullopt; // the far edges
    }
    return Celda{mes, hora};
}

QString CMapaCalor::TextoCelda(const Celda& celda) const {
    // The cell is used as an index unchecked, so it has to come from CeldaEn or be in range. A
    // stored 0.125 reads as 12.50 % in the locale's format; an empty value is not a loss of zero
    // and gets its own words.
    const std::optional<double>& valor = tabla_[celda.mes][celda.hora];
    return QStringLiteral("%1, de %2 a %3: %4")
        .arg(QString::fromUtf8(kNombresMeses[celda.mes]), Hora(celda.hora), Hora(celda.hora + 1),
             valor ? QLocale().toString(100.0 * *valor, 'f', 2) + QStringLiteral(" %")
                   : QStringLiteral("sin luz directa en el periodo"));
}

void CMapaCalor::MostrarAyuda(const QPointF& punto, const QPoint& global) {
    const std::optional<Celda> celda = CeldaEn(punto);
    if (celda && ConValores()) {
        // Shown until the pointer leaves the cell; a move over another one shows that one.
        QToolTip::showText(global, TextoCelda(*celda), this, RectanguloDe(*celda).toAlignedRect());
        return;
    }
    QToolTip::showText(global,
                       ConValores() ? QStringLiteral("Pérdida por sombras por mes (filas) y hora "
                                                     "(columnas)")
                                    : QStringLiteral("Pérdida por sombras por mes y hora: sin "
                                                     "resultado"),
                       this);
}

bool CMapaCalor::event(QEvent* evento) {
    if (evento->type() == QEvent::ToolTip) {
        const auto* ayuda = static_cast<QHelpEvent*>(evento);
        MostrarAyuda(ayuda->pos(), ayuda->globalPos());
        // Marks the event as handled, so QWidget does not put up its own tooltip.
        return true;
    }
    return QWidget::event(evento);
}

void CMapaCalor::mouseMoveEvent(QMouseEvent* evento) {
    // Moving the pointer never opens a tooltip by itself; that is left to Qt's usual delay.
    if (QToolTip::isVisible()) {
        MostrarAyuda(evento->position(), evento->globalPosition().toPoint());
    }
    QWidget::mouseMoveEvent(evento);
}

void CMapaCalor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    informe::EstiloGrafico estilo;
    // Colours and font are read at each paint, so a change of theme shows at the next one.
    estilo.fondo = palette().color(QPalette::Base);
    estilo.borde = palette().color(QPalette::Mid);
    estilo.texto = palette().color(QPalette::WindowText);
    estilo.fuente = font();
    estilo.local = QLocale();
    informe::DibujarMapaCalor(p, QRectF(rect()), tabla_, rango_, estilo, kMedidas);
}
