// The report's page layout: body text of 9 points, margins of 18 mm, a foot on every page.
#include "informe/Paginador.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>

namespace informe {

namespace {

constexpr double kTamanoTexto = 9.0;
// Taken off all four sides. On A4 (210 by 297 mm) it leaves a column 174 mm wide and, with the 6
// mm also kept back at the bottom, 255 mm high.
constexpr double kMargenMm = 18.0;

} // namespace

// The painter must already be active on the writer, whose page size and resolution must be final:
// the content rectangle is computed once here, and the first page's foot is drawn at once. That
// page already exists, so the count starts at 1 without newPage().
CPaginador::CPaginador(QPdfWriter& escritor, QPainter& pintor, QString pie)
    : escritor_(escritor), p_(pintor), pie_(std::move(pie)) {
    fuente_ = QFont(QStringLiteral("DejaVu Sans"));
    fuente_.setPointSizeF(kTamanoTexto);
    // Any letter spacing turns the shaper's ligatures off: "fi" stays two letters that a search
    // of the PDF's text finds.
    fuente_.setLetterSpacing(QFont::AbsoluteSpacing, 0.1);
    const double ancho = escritor_.width();
    const double alto = escritor_.height();
    // The writer's own margins are 0: these are the page's.
    contenido_ = QRectF(Mm(kMargenMm), Mm(kMargenMm), ancho - 2 * Mm(kMargenMm),
                        alto - 2 * Mm(kMargenMm) - Mm(6));
    y_ = contenido_.top();
    p_.setFont(fuente_);
    Pie();
}

// Scales with the writer's resolution: at 1200 dpi, 25.4 mm gives 1200 units.
double CPaginador::Mm(double milimetros) const {
    return milimetros * escritor_.resolution() / 25.4;
}

EstiloGrafico CPaginador::Estilo() const {
    EstiloGrafico e;
    e.fuente = fuente_;
    e.local = QLocale(QLocale::Spanish, QLocale::Spain);
    // Without this the Spanish locale would group thousands with a dot, so 12345,6 could come out
    // as 12.345,6.
    e.local.setNumberOptions(QLocale::OmitGroupSeparator);
    return e;
}

// Draws below the content rectangle and leaves the cursor alone. A page may turn inside Reservar
// after the caller has set its font and pen, so save and restore keep the text that follows from
// coming out small and grey.
void CPaginador::Pie() {
    p_.save();
    QFont f = fuente_;
    f.setPointSizeF(7.5);
    p_.setFont(f);
    p_.setPen(QColor(90, 90, 90));
    const QRectF pie(contenido_.left(), contenido_.bottom() + Mm(2), contenido_.width(), Mm(6));
    p_.drawText(pie, Qt::AlignLeft | Qt::AlignVCenter, pie_);
    p_.drawText(pie, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Página %1").arg(paginas_));
    p_.restore();
}

void CPaginador::NuevaPagina() {
    escritor_.newPage();
    // Counted before Pie(), which prints this number.
    ++paginas_;
    y_ = contenido_.top();
    Pie();
}

void CPaginador::PaginaPropia() {
    if (y_ > contenido_.top()) {
        NuevaPagina();
    }
}

void CPaginador::Titulo(const QString& texto) {
    // Keeps room for the heading and the start of what follows: with 35 mm left it moves to the
    // next page. The gap above is decided after this possible turn, so a heading at the top of a
    // page gets none.
    if (Restante() < Mm(40)) {
        NuevaPagina();
    }
    Espacio(y_ > contenido_.top() ? 4 : 0);
    Parrafo(texto, 14.0, true);
    Espacio(1.5);
}

void CPaginador::Subtitulo(const QString& texto) {
    if (Restante() < Mm(30)) {
        NuevaPagina();
    }
    Espacio(2);
    Parrafo(texto, 11.0, true);
    Espacio(1);
}

void CPaginador::Parrafo(const QString& texto, double tamano, bool negrita) {
    QFont f = fuente_;
    if (tamano > 0.0) {
        f.setPointSizeF(tamano);
    }
    f.setBold(negrita);
    p_.setFont(f);
    // The huge height leaves the width as the only limit, so the result is the text's full wrapped
    // height.
    const QRectF medida = p_.boundingRect(QRectF(0, 0, contenido_.width(), 1e6),
                                          Qt::TextWordWrap | Qt::AlignLeft, texto);
    p_.setPen(Qt::black);
    // Reservar never splits a block, so text taller than a whole page has to go line by line
    // instead.
    if (medida.height() <= contenido_.height()) {
        const QRectF zona = Reservar(medida.height());
        p_.drawText(zona, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, texto);
    } else {
        ParrafoLargo(texto, f);
    }
    p_.setFont(fuente_);
    Espacio(1);
}

// Longer than a page (the scenario's notes may be): laid out line by line, the page turned
// between lines, so that none runs off the foot of a page.
void CPaginador::ParrafoLargo(const QString& texto, const QFont& fuente) {
    QString lineas = texto;
    // The layout breaks lines at LineSeparator, not at newline characters. The pair "\r\n" goes
    // first; otherwise it would become two separators and leave an empty line.
    lineas.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    lineas.replace(QLatin1Char('\n'), QChar::LineSeparator);
    lineas.replace(QLatin1Char('\r'), QChar::LineSeparator);
    // Given the painter's device, the layout measures the font at the PDF's resolution rather than
    // the screen's.
    QTextLayout disposicion(lineas, fuente, p_.device());
    QTextOption opcion;
    // A word wider than the column is cut instead of running past the margin.
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    disposicion.setTextOption(opcion);
    disposicion.beginLayout();
    double y = 0.0;
    for (QTextLine linea = disposicion.createLine(); linea.isValid();
         linea = disposicion.createLine()) {
        linea.setLineWidth(contenido_.width());
        linea.setPosition(QPointF(0.0, y));
        y += linea.height();
    }
    disposicion.endLayout();
    for (int i = 0; i < disposicion.lineCount(); ++i) {
        const QTextLine linea = disposicion.lineAt(i);
        const QRectF zona = Reservar(linea.height());
        // Drawing adds the line's own position in the tall layout, so that is subtracted. A line
        // laid out at 300 and reserved at 100 is drawn from -200 and lands at 100.
        linea.draw(&p_, QPointF(zona.left(), zona.top() - linea.y()));
    }
}

// Each row is measured, reserved whole and then drawn, so a row is not split between pages. Cells
// beyond the number of widths are dropped, and a row with fewer cells gets a shorter rule beneath
// it.
void CPaginador::Tabla(const std::vector<QStringList>& filas, const std::vector<double>& anchos,
                       bool cabecera) {
    const double relleno = Mm(0.8);
    for (std::size_t i = 0; i < filas.size(); ++i) {
        QFont f = fuente_;
        f.setBold(cabecera && i == 0);
        p_.setFont(f);
        double alto = 0.0;
        std::vector<QRectF> celdas;
        double x = contenido_.left();
        for (int c = 0; c < filas[i].size() && c < static_cast<int>(anchos.size()); ++c) {
            const double ancho = anchos[c] * contenido_.width();
            // Measured at the same width the text is drawn in, padding removed, so the wrapping
            // agrees; the tallest cell sets the row's height.
            const QRectF medida = p_.boundingRect(QRectF(0, 0, ancho - 2 * relleno, 1e6),
                                                  Qt::TextWordWrap, filas[i][c]);
            alto = std::max(alto, medida.height());
            celdas.emplace_back(x + relleno, 0, ancho - 2 * relleno, 0);
            x += ancho;
        }
        // Comes before any drawing of the row, because it may turn the page and only then is the
        // row's top known.
        const QRectF fila = Reservar(alto + 2 * relleno);
        if (cabecera && i == 0) {
            // Painted before the text, which it would otherwise cover.
            p_.fillRect(QRectF(contenido_.left(), fila.top(), x - contenido_.left(), fila.height()),
                        QColor(230, 234, 240));
        }
        p_.setPen(Qt::black);
        for (std::size_t c = 0; c < celdas.size(); ++c) {
            QRectF celda = celdas[c];
            celda.setTop(fila.top() + relleno);
            // Set after the top, since setTop keeps the bottom edge and so changes the height.
            celda.setHeight(alto);
            p_.drawText(celda, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                        filas[i][static_cast<int>(c)]);
        }
        p_.setPen(QPen(QColor(200, 200, 200), 0));
        p_.drawLine(QPointF(contenido_.left(), fila.bottom()), QPointF(x, fila.bottom()));
    }
    p_.setFont(fuente_);
    Espacio(1.5);
}

QRectF CPaginador::Reservar(double alto) {
    // The second condition stops a block taller than the page from leaving a blank page behind it:
    // at the top, turning would gain no room.
    if (y_ + alto > contenido_.bottom() && y_ > contenido_.top()) {
        NuevaPagina();
    }
    const QRectF zona(contenido_.left(), y_, contenido_.width(), alto);
    y_ += alto;
    return zona;
}

void CPaginador::Espacio(double milimetros) {
    // Space stops at the bottom edge and never turns the page itself; the next reservation does.
    y_ = std::min(y_ + Mm(milimetros), contenido_.bottom());
}

} // namespace informe
