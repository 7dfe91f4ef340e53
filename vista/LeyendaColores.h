// CLeyendaColores: the legend of a colour mode over the frame: what the colours measure, the
// range of values the scale is stretched over, and the grey of the panels without a value.
#pragma once

#include "vista/EscalaColor.h"
#include "vista/ModoColor.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class CLeyendaColores : public QWidget {
    Q_OBJECT

public:
    explicit CLeyendaColores(QWidget* parent = nullptr);

    // Shown in the colour modes only. `conValores` false: no panel has a value. `rango` is what
    // the frame's scale runs over (RangoDeValores of the values drawn).
    void Mostrar(vista::ModoColor modo, bool conValores, const vista::RangoEscala& rango = {});

    // "Fracción sombreada" or "Pérdida en el periodo".
    const QString& titulo() const { return titulo_; }
    // What the grey stands for: "De espaldas al sol" or "Sin datos".
    const QString& textoGris() const { return textoGris_; }
    const vista::RangoEscala& rango() const { return rango_; }
    // The labels beside the bar, top (lit, the range's minimum) to bottom: its ends and quarters.
    QStringList marcas() const;

    // A value as the legend and the heat map write it, with the decimals of the range.
    static QString Porcentaje(double valor, const vista::RangoEscala& rango);
    // A value of "Irradiación en el periodo" (its sign turned back): "1234,5 kWh/m²".
    static QString Irradiacion(double valor, const vista::RangoEscala& rango);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString titulo_;
    QString textoGris_;
    vista::RangoEscala rango_;
    bool irradiacion_ = false; // the marks are kWh/m², not percentages
    bool sinValores_ = false;  // of the irradiation: no panel has one, the marks say "—"
};
