// CMapaCalor: the month × hour table of the shading loss drawn as coloured cells with the view's
// own colour scale, stretched over the table's values; the pointer tells a cell's value. The
// drawing is the report's (informe/Graficos.h), on the widget's palette.
#pragma once

#include "informe/Graficos.h"
#include "modelo/sombreado/PerdidasSombra.h"
#include "vista/EscalaColor.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>

class CMapaCalor : public QWidget {
    Q_OBJECT

public:
    using Tabla = informe::TablaMapaCalor;

    // A cell: month 0 … 11, hour 0 … 23.
    struct Celda {
        int mes = 0;
        int hora = 0;
        friend bool operator==(const Celda&, const Celda&) = default;
    };

    explicit CMapaCalor(QWidget* parent = nullptr);

    // Empty cells (no direct light) are left blank; the scale runs over the table's values.
    void MostrarTabla(const Tabla& tabla);
    void Vaciar();
    const Tabla& tabla() const { return tabla_; }
    // Whether any cell holds a value.
    bool ConValores() const;
    // What the colours run over: RangoDeValores of the cells, as the view's panels.
    const vista::RangoEscala& rango() const { return rango_; }

    // The colour of a cell's loss: the view's scale stretched over `rango`.
    static QColor ColorDe(double perdida, const vista::RangoEscala& rango);

    // The cell under a point of the widget, if any; and where a cell is drawn.
    std::optional<Celda> CeldaEn(const QPointF& punto) const;
    QRectF RectanguloDe(const Celda& celda) const;
    // What the pointer over a cell tells: "Junio, de 10:00 a 11:00: 7,23 %".
    QString TextoCelda(const Celda& celda) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    QRectF Rejilla() const;
    // The cell's value at `global`, or the whole table's description away from the cells.
    void MostrarAyuda(const QPointF& punto, const QPoint& global);

    Tabla tabla_{};
    vista::RangoEscala rango_;
};
