// The colour legend: painted from the same scale the frame colours the panels with.
#include "vista/LeyendaColores.h"

#include "vista/EscalaColor.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace {

// sizeHint adds up the same margins and bar sizes that paintEvent steps through; a row added to
// one needs its place in the other.
constexpr int kMargen = 8;
constexpr int kAnchoBarra = 18;
constexpr int kAltoBarra = 140;
// Four intervals make five labels, so the loops over it run to i <= kGradaciones. DecimalesEscala
// chooses its decimals for exactly these five marks.
constexpr int kGradaciones = 4; // labels at the ends of the range and its quarters

QColor Color(const vista::ColorEscala& c) {
    return QColor::fromRgbF(c[0], c[1], c[2]);
}

} // namespace

// Starts hidden: the texts are empty until Mostrar gives them a mode.
CLeyendaColores::CLeyendaColores(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("leyenda"));
    // The mouse goes on moving the camera over it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

// The value is a fraction: 0.25 is written as 25 followed by the decimals that the range asks for,
// with the default locale's decimal separator.
QString CLeyendaColores::Porcentaje(double valor, const vista::RangoEscala& rango) {
    return QLocale().toString(100.0 * valor, 'f', vista::DecimalesEscala(rango)) +
           QStringLiteral(" %");
}

// Values arrive negated, so -1234.5 reads as 1234.5. DecimalesEscala thinks in fractions that are
// shown times 100; dividing the range by 100 cancels that, so -1500 … -1200 is judged by marks
// from -1500 to -1200.
QString CLeyendaColores::Irradiacion(double valor, const vista::RangoEscala& rango) {
    // The decimals a percentage would need over a range a hundred times narrower.
    const int decimales = vista::DecimalesEscala({rango.minimo / 100.0, rango.maximo / 100.0});
    return QLocale().toString(-valor, 'f', decimales) + QStringLiteral(" kWh/m²");
}

// Both sizeHint and paintEvent take their labels from here, so the width measured is that of the
// texts painted. A range of 0.1 … 0.5 gives marks at 0.1, 0.2, 0.3, 0.4 and 0.5.
QStringList CLeyendaColores::marcas() const {
    QStringList textos;
    for (int i = 0; i <= kGradaciones; ++i) {
        const double v =
            rango_.minimo + (rango_.maximo - rango_.minimo) * i / static_cast<double>(kGradaciones);
        textos << (irradiacion_ && sinValores_ ? QStringLiteral("—")
                   : irradiacion_              ? Irradiacion(v, rango_)
                                               : Porcentaje(v, rango_));
    }
    return textos;
}

void CLeyendaColores::Mostrar(vista::ModoColor modo, bool conValores,
                              const vista::RangoEscala& rango) {
    // Without values the default 0 … 1 is kept, so the percentage modes still show marks from 0 to
    // 100 %.
    rango_ = conValores ? rango : vista::RangoEscala{};
    irradiacion_ = modo == vista::ModoColor::IrradiacionPeriodo;
    sinValores_ = false;
    switch (modo) {
    // The modes without a legend return before the resize; titulo_ and textoGris_ keep what the
    // last mode with a legend left in them.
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
    case vista::ModoColor::VisionCielo:
        titulo_ = QStringLiteral("Factor de visión del cielo");
        textoGris_ = conValores ? QStringLiteral("Calculando…") : QStringLiteral("Sin datos");
        break;
    case vista::ModoColor::IrradiacionPeriodo:
        titulo_ = QStringLiteral("Irradiación en el periodo");
        // RangoDeValores answers 0 … 1 when it finds no value, so a maximum above 0 shows the
        // dashes even if conValores is true.
        textoGris_ = QStringLiteral("Sin datos");
        // The values are at most 0: a range above it is that of no value at all.
        sinValores_ = !conValores || rango_.maximo > 0.0;
        break;
    case vista::ModoColor::Cadenas:
        // The colours name strings, not amounts: no scale to read.
        hide();
        return;
    case vista::ModoColor::PerdidaElectrica:
        titulo_ = QStringLiteral("Pérdida eléctrica");
        textoGris_ = QStringLiteral("Sin datos");
        break;
    }
    // Only now, since sizeHint measures the texts and the range set above.
    resize(sizeHint());
    show();
    // A legend already visible at the same size would not repaint for its new texts by itself.
    update();
}

QSize CLeyendaColores::sizeHint() const {
    const QFontMetrics m(font());
    int texto = std::max(m.horizontalAdvance(titulo_),
                         kAnchoBarra + kMargen + m.horizontalAdvance(textoGris_));
    for (const QString& marca : marcas()) {
        texto = std::max(texto, kAnchoBarra + kMargen + m.horizontalAdvance(marca));
    }
    // With a font 16 pixels high this is 16 + 8 + 140 + 8 + 16 = 188, and 204 with the outer
    // margins.
    const int alto = m.height() + kMargen + kAltoBarra + kMargen + m.height();
    return {texto + 2 * kMargen, alto + 2 * kMargen};
}

void CLeyendaColores::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 150));
    p.setPen(Qt::white);
    const QFontMetrics m(font());
    int y = kMargen;
    // drawText places the baseline, hence the ascent added to the top of the row.
    p.drawText(kMargen, y + m.ascent(), titulo_);
    y += m.height() + kMargen;

    // The range's minimum at the top, lit; the gradient through the scale's own colours.
    const QRect barra(kMargen, y, kAnchoBarra, kAltoBarra);
    QLinearGradient degradado(barra.topLeft(), barra.bottomLeft());
    // The bar runs over the whole scale whatever rango_ is: stretching changes which values the
    // ends stand for, which the labels tell, and not the colours.
    for (int i = 0; i <= vista::kPasosEscala; ++i) {
        const double v = static_cast<double>(i) / vista::kPasosEscala;
        degradado.setColorAt(v, Color(vista::ColorDeValor(v)));
    }
    p.fillRect(barra, degradado);
    const QStringList textos = marcas();
    for (int i = 0; i <= kGradaciones; ++i) {
        // One less than the height keeps the last tick on the bar's bottom row: 139 * i / 4 gives
        // offsets 0, 34, 69, 104 and 139.
        const int marca = barra.top() + (barra.height() - 1) * i / kGradaciones;
        p.drawLine(barra.right() + 1, marca, barra.right() + 4, marca);
        p.drawText(barra.right() + kMargen, marca + m.ascent() / 2, textos[i]);
    }
    y += kAltoBarra + kMargen;

    const QRect gris(kMargen, y, kAnchoBarra, m.height());
    p.fillRect(gris, Color(vista::kColorSinDatos));
    p.drawText(gris.right() + kMargen, y + m.ascent(), textoGris_);
}
