// The About box and its picture: a gabled hall with panel rows, painted at 128 × 128.
#include "aplicacion/DialogoAcercaDe.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QPushButton>

namespace {

constexpr int kLadoDibujo = 128;

// Oblique view: the hall's length runs to the right and up, its width straight right.
QPixmap DibujoNave() {
    QPixmap imagen(kLadoDibujo, kLadoDibujo);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);

    p.fillRect(QRectF(0, 0, 128, 128), QColor(170, 210, 245)); // sky
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 160, 50)); // ground
    p.drawPolygon(
        QPolygonF({QPointF(0, 62), QPointF(128, 52), QPointF(128, 128), QPointF(0, 128)}));

    // Gable wall corners (front), the ridge and the far end, offset by the length.
    const QPointF alero1(14, 84), alero2(60, 84), cumbrera(37, 66);
    const QPointF suelo1(14, 108), suelo2(60, 108);
    const QPointF largo(52, -30);

    // Shadow on the ground, thrown away from the sun on the left.
    p.setBrush(QColor(30, 95, 30));
    p.drawPolygon(QPolygonF(
        {suelo2, suelo2 + largo, suelo2 + largo + QPointF(22, 10), suelo2 + QPointF(22, 10)}));

    p.setPen(QPen(QColor(60, 60, 60), 0.8));
    // Long side wall (right, in shade) and gable (front, lit).
    p.setBrush(QColor(125, 125, 130));
    p.drawPolygon(QPolygonF({alero2, alero2 + largo, suelo2 + largo, suelo2}));
    p.setBrush(QColor(185, 185, 190));
    p.drawPolygon(QPolygonF({suelo1, alero1, cumbrera, alero2, suelo2}));
    // Near roof slope, from the ridge down to the right eave.
    const QPolygonF tejado({cumbrera, cumbrera + largo, alero2 + largo, alero2});
    p.setBrush(QColor(150, 150, 155));
    p.drawPolygon(tejado);
    // Far slope, just its edge above the ridge.
    p.setBrush(QColor(165, 165, 170));
    p.drawPolygon(QPolygonF({alero1, alero1 + largo, cumbrera + largo, cumbrera}));

    // Rows of panels across the near slope.
    p.setPen(QPen(QColor(15, 25, 70), 0.6));
    p.setBrush(QColor(35, 70, 170));
    constexpr int kFilas = 5;
    for (int fila = 0; fila < kFilas; ++fila) {
        const double a = (fila + 0.15) / kFilas;
        const double b = (fila + 0.75) / kFilas;
        const QPointF c1 = cumbrera + (alero2 - cumbrera) * 0.1;
        const QPointF c2 = cumbrera + (alero2 - cumbrera) * 0.9;
        p.drawPolygon(QPolygonF({c1 + largo * a, c1 + largo * b, c2 + largo * b, c2 + largo * a}));
    }
    return imagen;
}

} // namespace

CDialogoAcercaDe::CDialogoAcercaDe(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Acerca de Vuzuzoz 1.0"));

    auto* dibujo = new QLabel(this);
    dibujo->setObjectName(QStringLiteral("dibujo"));
    dibujo->setPixmap(DibujoNave());
    auto* nombre = new QLabel(QStringLiteral("Vuzuzoz Versión 1.0"), this);
    auto* lema =
        new QLabel(QStringLiteral("Sombras de paneles solares en naves industriales"), this);
    auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("aceptar"));
    aceptar->setDefault(true);
    connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);

    auto* rejilla = new QGridLayout(this);
    rejilla->addWidget(dibujo, 0, 0, 4, 1);
    rejilla->setColumnMinimumWidth(1, 12);
    rejilla->setRowStretch(0, 1);
    rejilla->addWidget(nombre, 1, 2);
    rejilla->addWidget(lema, 2, 2);
    rejilla->setRowStretch(3, 1);
    rejilla->addWidget(aceptar, 0, 3, Qt::AlignTop);
    rejilla->setSizeConstraint(QLayout::SetFixedSize);
}
