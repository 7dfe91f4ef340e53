// The monthly irradiation bars on the widget: the shared chart painted with the palette.
#include "aplicacion/GraficoMeses.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QLocale>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace {

// Shows a period's irradiation as monthly bars and answers the pointer with the figures of the
// month beneath it. MostrarMeses keeps its own copy in meses_ and asks for a repaint; paintEvent
// hands that copy to the shared chart drawing with a style taken from the widget. A tooltip
// request goes from event through MesEn to TextoMes. MesEn measures with the same rect() and
// font() that painting uses, so the two must change together.
constexpr const char* kNombresMeses[modelo::kMesesTabla] = {
    "Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
    "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};

} // namespace

CGraficoMeses::CGraficoMeses(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("graficoMeses"));
}

void CGraficoMeses::MostrarMeses(const informe::MesesIrradiacion& meses) {
    meses_ = meses;
    update();
}

void CGraficoMeses::Vaciar() {
    MostrarMeses({});
}

bool CGraficoMeses::ConValores() const {
    return std::any_of(meses_.begin(), meses_.end(), [](const modelo::BalanceIrradiacion& m) {
        return m.sinSombra.Total() > 0.0;
    });
}

informe::EstiloGrafico CGraficoMeses::Estilo() const {
    informe::EstiloGrafico estilo;
    estilo.fondo = palette().color(QPalette::Base);
    estilo.texto = palette().color(QPalette::WindowText);
    estilo.borde = palette().color(QPalette::Mid);
    estilo.fuente = font();
    estilo.local = QLocale();
    return estilo;
}

std::optional<int> CGraficoMeses::MesEn(const QPointF& punto) const {
    const QRectF grafico = informe::GraficoMeses(QRectF(rect()), QFontMetricsF(font()));
    if (!grafico.contains(punto)) {
        return std::nullopt;
    }
    // The plot's width is split into equal months: with the plot from x = 50 to 290, x = 95 gives
    // 45 / 240 * 12 = 2.25, so month 2, March.
    const int mes =
        static_cast<int>((punto.x() - grafico.left()) / grafico.width() * modelo::kMesesTabla);
    // The right edge itself counts as inside and would give 12, one past December.
    return std::clamp(mes, 0, modelo::kMesesTabla - 1);
}

// `mes` indexes both arrays unchecked, so it must be 0 to 11, as MesEn returns it.
QString CGraficoMeses::TextoMes(int mes) const {
    const modelo::BalanceIrradiacion& m = meses_[static_cast<std::size_t>(mes)];
    const QLocale local;
    // Written as a negation so that a NaN total lands here too, not only zero.
    if (!(m.sinSombra.Total() > 0.0)) {
        return QStringLiteral("%1: sin luz en el periodo")
            .arg(QString::fromLatin1(kNombresMeses[mes]));
    }
    return QStringLiteral("%1: %2 kWh sin sombras, %3 con ellas; pérdida %4 %")
        .arg(QString::fromLatin1(kNombresMeses[mes]), local.toString(m.sinSombra.Total(), 'f', 2),
             local.toString(m.conSombra.Total(), 'f', 2),
             local.toString(100.0 * m.PerdidaRelativaTotal(), 'f', 2));
}

QSize CGraficoMeses::sizeHint() const {
    return {320, 180};
}

QSize CGraficoMeses::minimumSizeHint() const {
    return {220, 120};
}

bool CGraficoMeses::event(QEvent* evento) {
    if (evento->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        // Without any light in the period there is nothing to tell, even over the plot.
        if (const std::optional<int> mes = MesEn(ayuda->pos()); mes && ConValores()) {
            QToolTip::showText(ayuda->globalPos(), TextoMes(*mes), this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QWidget::event(evento);
}

void CGraficoMeses::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    informe::DibujarBarrasMeses(p, QRectF(rect()), meses_, Estilo());
}
