// CPaginador: the pages of the PDF report as a cursor running down them: headings, paragraphs,
// tables and room for a picture, a new A4 page whenever the next piece does not fit.
#pragma once

#include "informe/Graficos.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class QPainter;
class QPdfWriter;

namespace informe {

class CPaginador {
public:
    // `pie` is written at the foot of every page, with its number.
    CPaginador(QPdfWriter& escritor, QPainter& pintor, QString pie);

    QPainter& Pintor() { return p_; }
    // Device units per millimetre.
    double Mm(double milimetros) const;
    double Ancho() const { return contenido_.width(); }
    double Izquierda() const { return contenido_.left(); }
    // What is left of the page below the cursor.
    double Restante() const { return contenido_.bottom() - y_; }
    EstiloGrafico Estilo() const;
    const QFont& Fuente() const { return fuente_; }

    void NuevaPagina();
    // A new page unless the cursor stands at the top of one.
    void PaginaPropia();
    // A section's heading (with its number) and a subheading; a heading never ends a page.
    void Titulo(const QString& texto);
    void Subtitulo(const QString& texto);
    // Text wrapped to the width; `tamano` in points (0: the body's).
    void Parrafo(const QString& texto, double tamano = 0.0, bool negrita = false);
    // Rows of cells, columns `anchos` (fractions of the width, summing to 1 at most); the first
    // row in bold when `cabecera`.
    void Tabla(const std::vector<QStringList>& filas, const std::vector<double>& anchos,
               bool cabecera);
    // Room `alto` high across the width, on this page or the next; the cursor goes past it.
    QRectF Reservar(double alto);
    void Espacio(double milimetros);

    int Paginas() const { return paginas_; }

    // Whether a long drawing goes on: asked every few hundred pieces; false stops the report.
    void PonerSeguir(std::function<bool()> seguir) { seguir_ = std::move(seguir); }
    bool Seguir() const { return !seguir_ || seguir_(); }

private:
    void Pie();
    void ParrafoLargo(const QString& texto, const QFont& fuente);

    QPdfWriter& escritor_;
    QPainter& p_;
    QString pie_;
    QFont fuente_;
    QRectF contenido_;
    double y_ = 0.0;
    int paginas_ = 1;
    std::function<bool()> seguir_;
};

} // namespace informe
