// CMapaCalor: the month × hour table of the shading loss drawn as coloured cells, with its scale.
#pragma once

#include "modelo/sombreado/PerdidasSombra.h"

#include <QColor>
#include <QWidget>

#include <array>
#include <optional>

class CMapaCalor : public QWidget {
    Q_OBJECT

public:
    using Tabla =
        std::array<std::array<std::optional<double>, modelo::kHorasTabla>, modelo::kMesesTabla>;

    explicit CMapaCalor(QWidget* parent = nullptr);

    // Empty cells (no direct light) are left blank; the scale runs from 0 to the largest loss.
    void MostrarTabla(const Tabla& tabla);
    void Vaciar();
    const Tabla& tabla() const { return tabla_; }
    // The top of the scale: the largest loss of the table, at least 1 %.
    double maximo() const { return maximo_; }

    // The colour of a loss on a scale from 0 to `maximo`: pale yellow to dark red.
    static QColor ColorDe(double perdida, double maximo);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    Tabla tabla_{};
    double maximo_ = 0.01;
};
