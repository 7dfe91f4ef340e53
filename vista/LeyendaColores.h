// CLeyendaColores: the legend of a colour mode over the frame: what the colours measure, the
// scale from 0 % to 100 %, and the grey of the panels without a value.
#pragma once

#include "vista/ModoColor.h"

#include <QString>
#include <QWidget>

class CLeyendaColores : public QWidget {
    Q_OBJECT

public:
    explicit CLeyendaColores(QWidget* parent = nullptr);

    // Shown in the colour modes only. `conValores` false: no panel has a value.
    void Mostrar(vista::ModoColor modo, bool conValores);

    // "Fracción sombreada" or "Pérdida en el periodo".
    const QString& titulo() const { return titulo_; }
    // What the grey stands for: "De espaldas al sol" or "Sin datos".
    const QString& textoGris() const { return textoGris_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString titulo_;
    QString textoGris_;
};
