// Painting the month × hour loss table: a grid of cells, month and hour labels, the colour scale
// with its range, and the value of the cell under the pointer.
#include "aplicacion/MapaCalor.h"

#include "vista/LeyendaColores.h"

#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>
#include <vector>

namespace {

constexpr const char* kMeses[modelo::kMesesTabla] = {"E", "F", "M", "A", "M", "J",
                                                     "J", "A", "S", "O", "N", "D"};
constexpr const char* kNombresMeses[modelo::kMesesTabla] = {
    "Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
    "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
constexpr int kMargenIzquierdo = 18;
constexpr int kMargenInferior = 16;
constexpr int kAnchoEscala = 66;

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
    std::vector<double> valores;
    for (const auto& mes : tabla_) {
        for (const std::optional<double>& celda : mes) {
            if (celda) {
                valores.push_back(*celda);
            }
        }
    }
    rango_ = vista::RangoDeValores(valores);
    update();
}

void CMapaCalor::Vaciar() {
    MostrarTabla({});
}

bool CMapaCalor::ConValores() const {
    for (const auto& mes : tabla_) {
        for (const std::optional<double>& celda : mes) {
            if (celda) {
                return true;
            }
        }
    }
    return false;
}

QColor CMapaCalor::ColorDe(double perdida, const vista::RangoEscala& rango) {
    const vista::ColorEscala c = vista::ColorDeValor(perdida, rango);
    return QColor::fromRgbF(c[0], c[1], c[2]);
}

QSize CMapaCalor::sizeHint() const {
    return {kMargenIzquierdo + 24 * 10 + kAnchoEscala, 12 * 12 + kMargenInferior};
}

QSize CMapaCalor::minimumSizeHint() const {
    return {kMargenIzquierdo + 24 * 5 + kAnchoEscala, 12 * 6 + kMargenInferior};
}

QRectF CMapaCalor::Rejilla() const {
    return {static_cast<double>(kMargenIzquierdo), 0.0,
            static_cast<double>(width() - kMargenIzquierdo - kAnchoEscala),
            static_cast<double>(height() - kMargenInferior)};
}

QRectF CMapaCalor::RectanguloDe(const Celda& celda) const {
    const QRectF rejilla = Rejilla();
    const double ancho = rejilla.width() / modelo::kHorasTabla;
    const double alto = rejilla.height() / modelo::kMesesTabla;
    return {rejilla.left() + celda.hora * ancho, rejilla.top() + celda.mes * alto, ancho, alto};
}

std::optional<CMapaCalor::Celda> CMapaCalor::CeldaEn(const QPointF& punto) const {
    const QRectF rejilla = Rejilla();
    if (!rejilla.contains(punto) || rejilla.width() <= 0.0 || rejilla.height() <= 0.0) {
        return std::nullopt;
    }
    const int hora = static_cast<int>(
        std::floor((punto.x() - rejilla.left()) / rejilla.width() * modelo::kHorasTabla));
    const int mes = static_cast<int>(
        std::floor((punto.y() - rejilla.top()) / rejilla.height() * modelo::kMesesTabla));
    if (hora < 0 || hora >= modelo::kHorasTabla || mes < 0 || mes >= modelo::kMesesTabla) {
        return std::nullopt; // the far edges
    }
    return Celda{mes, hora};
}

QString CMapaCalor::TextoCelda(const Celda& celda) const {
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
        return true;
    }
    return QWidget::event(evento);
}

void CMapaCalor::mouseMoveEvent(QMouseEvent* evento) {
    if (QToolTip::isVisible()) {
        MostrarAyuda(evento->position(), evento->globalPosition().toPoint());
    }
    QWidget::mouseMoveEvent(evento);
}

void CMapaCalor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF rejilla = Rejilla();
    p.fillRect(rejilla, palette().color(QPalette::Base));
    for (int m = 0; m < modelo::kMesesTabla; ++m) {
        const QRectF fila = RectanguloDe({m, 0});
        p.drawText(QRectF(0, fila.top(), kMargenIzquierdo - 2, fila.height()),
                   Qt::AlignRight | Qt::AlignVCenter, QString::fromLatin1(kMeses[m]));
        for (int h = 0; h < modelo::kHorasTabla; ++h) {
            if (const std::optional<double>& celda = tabla_[m][h]) {
                p.fillRect(RectanguloDe({m, h}), ColorDe(*celda, rango_));
            }
        }
    }
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rejilla);
    p.setPen(palette().color(QPalette::WindowText));
    const double anchoCelda = rejilla.width() / modelo::kHorasTabla;
    for (int h = 0; h <= modelo::kHorasTabla; h += 6) {
        const double x = rejilla.left() + h * anchoCelda;
        p.drawText(QRectF(x - 12, rejilla.bottom(), 24, kMargenInferior), Qt::AlignCenter,
                   QString::number(h));
    }
    if (!ConValores()) {
        return;
    }
    // The scale as the view's legend draws it: the range's minimum at the top, lit.
    const QRectF escala(rejilla.right() + 6, rejilla.top(), 10, rejilla.height());
    constexpr int kPasos = 32;
    for (int i = 0; i < kPasos; ++i) {
        const double t = (i + 0.5) / kPasos;
        p.fillRect(QRectF(escala.left(), escala.top() + i * escala.height() / kPasos,
                          escala.width(), escala.height() / kPasos + 1),
                   ColorDe(rango_.minimo + t * (rango_.maximo - rango_.minimo), rango_));
    }
    const QRectF textos(escala.right() + 2, escala.top(), kAnchoEscala - 18, escala.height());
    p.drawText(textos, Qt::AlignLeft | Qt::AlignTop,
               CLeyendaColores::Porcentaje(rango_.minimo, rango_));
    p.drawText(textos, Qt::AlignLeft | Qt::AlignBottom,
               CLeyendaColores::Porcentaje(rango_.maximo, rango_));
}
