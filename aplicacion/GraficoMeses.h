// CGraficoMeses: the monthly bars of a period's irradiation on the panels' planes and what
// shading takes, in the "Sombras" dock: the report's drawing (informe/Graficos.h) on the
// widget's palette; the pointer tells a month's numbers.
#pragma once

#include "informe/Graficos.h"

#include <QString>
#include <QWidget>

#include <optional>

class CGraficoMeses : public QWidget {
    Q_OBJECT

public:
    explicit CGraficoMeses(QWidget* parent = nullptr);

    void MostrarMeses(const informe::MesesIrradiacion& meses);
    void Vaciar();
    const informe::MesesIrradiacion& meses() const { return meses_; }
    bool ConValores() const;

    // The month (0 … 11) under a point of the widget, and what the pointer tells of it:
    // "Marzo: 1234,56 kWh sin sombras, 1100,00 con ellas; pérdida 10,90 %".
    std::optional<int> MesEn(const QPointF& punto) const;
    QString TextoMes(int mes) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    informe::EstiloGrafico Estilo() const;

    informe::MesesIrradiacion meses_{};
};
