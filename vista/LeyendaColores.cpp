// The colour legend: painted from the same scale the frame colours the panels with.
#include "vista/LeyendaColores.h"

#include "vista/EscalaColor.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kMargen = 8;
constexpr int kAnchoBarra = 18;
constexpr int kAltoBarra = 140;
constexpr int kGradaciones = 4; // labels at 0, 25, 50, 75 and 100 %

QColor Color(const vista::ColorEscala& c) {
    return QColor::fromRgbF(c[0], c[1], c[2]);
}

} // namespace

CLeyendaColores::CLeyendaColores(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("leyenda"));
    // The mouse goes on moving the camera over it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void CLeyendaColores::Mostrar(vista::ModoColor modo, bool conValores) {
    switch (modo) {
    case vista::ModoColor::Sombras:
        hide();
        return;
    case vista::ModoColor::FraccionInstante:
        titulo_ = QStringLiteral("Fracción sombreada");
        textoGris_ =
            conValores ? QStringLiteral("De espaldas al sol") : QStringLiteral("Sin datos");
        break;
    case vista::ModoColor::PerdidaPeriodo:
        titulo_ = QStringLiteral("Pérdida en el periodo");
        textoGris_ = QStringLiteral("Sin datos");
        break;
    }
    resize(sizeHint());
    show();
    update();
}

QSize CLeyendaColores::sizeHint() const {
    const QFontMetrics m(font());
    const int texto =
        std::max({m.horizontalAdvance(titulo_),
                  kAnchoBarra + kMargen + m.horizontalAdvance(QStringLiteral("100 %")),
                  kAnchoBarra + kMargen + m.horizontalAdvance(textoGris_)});
    const int alto = m.height() + kMargen + kAltoBarra + kMargen + m.height();
    return {texto + 2 * kMargen, alto + 2 * kMargen};
}

void CLeyendaColores::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 150));
    p.setPen(Qt::white);
    const QFontMetrics m(font());
    int y = kMargen;
    p.drawText(kMargen, y + m.ascent(), titulo_);
    y += m.height() + kMargen;

    // 0 % at the top, lit; the gradient through the scale's own colours.
    const QRect barra(kMargen, y, kAnchoBarra, kAltoBarra);
    QLinearGradient degradado(barra.topLeft(), barra.bottomLeft());
    for (int i = 0; i <= vista::kPasosEscala; ++i) {
        const double v = static_cast<double>(i) / vista::kPasosEscala;
        degradado.setColorAt(v, Color(vista::ColorDeValor(v)));
    }
    p.fillRect(barra, degradado);
    for (int i = 0; i <= kGradaciones; ++i) {
        const int marca = barra.top() + (barra.height() - 1) * i / kGradaciones;
        p.drawLine(barra.right() + 1, marca, barra.right() + 4, marca);
        p.drawText(barra.right() + kMargen, marca + m.ascent() / 2,
                   QStringLiteral("%1 %").arg(100 * i / kGradaciones));
    }
    y += kAltoBarra + kMargen;

    const QRect gris(kMargen, y, kAnchoBarra, m.height());
    p.fillRect(gris, Color(vista::kColorSinDatos));
    p.drawText(gris.right() + kMargen, y + m.ascent(), textoGris_);
}
