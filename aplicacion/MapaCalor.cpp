// Painting the month × hour loss table: a grid of cells, month and hour labels, a colour scale.
#include "aplicacion/MapaCalor.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace {

constexpr const char* kMeses[modelo::kMesesTabla] = {"E", "F", "M", "A", "M", "J",
                                                     "J", "A", "S", "O", "N", "D"};
constexpr int kMargenIzquierdo = 18;
constexpr int kMargenInferior = 16;
constexpr int kAnchoEscala = 48;
constexpr double kMaximoMinimo = 0.01;

QString Porcentaje(double x) {
    return QLocale().toString(100.0 * x, 'f', 0) + QStringLiteral(" %");
}

} // namespace

CMapaCalor::CMapaCalor(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mapaCalor"));
    setToolTip(QStringLiteral("Pérdida por sombras por mes (filas) y hora solar (columnas)"));
}

void CMapaCalor::MostrarTabla(const Tabla& tabla) {
    tabla_ = tabla;
    maximo_ = kMaximoMinimo;
    for (const auto& mes : tabla_) {
        for (const std::optional<double>& celda : mes) {
            maximo_ = std::max(maximo_, celda.value_or(0.0));
        }
    }
    update();
}

void CMapaCalor::Vaciar() {
    MostrarTabla({});
}

QColor CMapaCalor::ColorDe(double perdida, double maximo) {
    const double t = maximo > 0.0 ? std::clamp(perdida / maximo, 0.0, 1.0) : 0.0;
    // Pale yellow (255, 250, 200) through orange to dark red (130, 0, 20).
    const auto mezcla = [t](int a, int b) { return static_cast<int>(a + (b - a) * t + 0.5); };
    return QColor(mezcla(255, 130), mezcla(250, 0), mezcla(200, 20));
}

QSize CMapaCalor::sizeHint() const {
    return {kMargenIzquierdo + 24 * 10 + kAnchoEscala, 12 * 12 + kMargenInferior};
}

QSize CMapaCalor::minimumSizeHint() const {
    return {kMargenIzquierdo + 24 * 5 + kAnchoEscala, 12 * 6 + kMargenInferior};
}

void CMapaCalor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF rejilla(kMargenIzquierdo, 0, width() - kMargenIzquierdo - kAnchoEscala,
                         height() - kMargenInferior);
    const double anchoCelda = rejilla.width() / modelo::kHorasTabla;
    const double altoCelda = rejilla.height() / modelo::kMesesTabla;
    p.fillRect(rejilla, palette().color(QPalette::Base));
    for (int m = 0; m < modelo::kMesesTabla; ++m) {
        const double y = rejilla.top() + m * altoCelda;
        p.drawText(QRectF(0, y, kMargenIzquierdo - 2, altoCelda), Qt::AlignRight | Qt::AlignVCenter,
                   QString::fromLatin1(kMeses[m]));
        for (int h = 0; h < modelo::kHorasTabla; ++h) {
            if (const std::optional<double>& celda = tabla_[m][h]) {
                p.fillRect(QRectF(rejilla.left() + h * anchoCelda, y, anchoCelda, altoCelda),
                           ColorDe(*celda, maximo_));
            }
        }
    }
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rejilla);
    p.setPen(palette().color(QPalette::WindowText));
    for (int h = 0; h <= modelo::kHorasTabla; h += 6) {
        const double x = rejilla.left() + h * anchoCelda;
        p.drawText(QRectF(x - 12, rejilla.bottom(), 24, kMargenInferior), Qt::AlignCenter,
                   QString::number(h));
    }
    // The scale: top is the largest loss, bottom 0.
    const QRectF escala(rejilla.right() + 6, rejilla.top(), 10, rejilla.height());
    constexpr int kPasos = 32;
    for (int i = 0; i < kPasos; ++i) {
        const double t = 1.0 - (i + 0.5) / kPasos;
        p.fillRect(QRectF(escala.left(), escala.top() + i * escala.height() / kPasos,
                          escala.width(), escala.height() / kPasos + 1),
                   ColorDe(t * maximo_, maximo_));
    }
    const QRectF textos(escala.right() + 2, escala.top(), kAnchoEscala - 18, escala.height());
    p.drawText(textos, Qt::AlignLeft | Qt::AlignTop, Porcentaje(maximo_));
    p.drawText(textos, Qt::AlignLeft | Qt::AlignBottom, Porcentaje(0.0));
}
