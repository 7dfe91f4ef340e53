// Toolbar icons painted on a 32-unit grid and rendered at 32 and 64 pixels.
#include "aplicacion/Iconos.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace {

// Paints each toolbar picture with vector shapes laid out on a square of kLado units, so that one
// set of coordinates serves every size. ImagenIcono prepares a transparent image, scales the
// painter to it and lets Dibujar choose the shape function; IconoBarra gathers two such images
// into one icon. The shape functions get a fresh painter, so each sets its own pen and brush
// before drawing. Within a picture the order of calls matters, since later shapes cover earlier
// ones.
constexpr int kLado = 32;

const QColor kTrazo(40, 40, 40);

void Hoja(QPainter& p) {
    QPainterPath hoja;
    hoja.moveTo(7, 2);
    hoja.lineTo(20, 2);
    hoja.lineTo(26, 8);
    hoja.lineTo(26, 30);
    hoja.lineTo(7, 30);
    hoja.closeSubpath();
    p.setPen(QPen(kTrazo, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(hoja);
    // The dog-ear.
    p.setBrush(QColor(215, 215, 215));
    p.drawPolygon(QPolygonF({QPointF(20, 2), QPointF(20, 8), QPointF(26, 8)}));
}

void Carpeta(QPainter& p) {
    p.setPen(QPen(QColor(120, 85, 10), 1.2));
    // Back with its tab.
    p.setBrush(QColor(225, 170, 40));
    p.drawPolygon(QPolygonF({QPointF(2, 8), QPointF(11, 8), QPointF(13, 11), QPointF(26, 11),
                             QPointF(26, 27), QPointF(2, 27)}));
    // A sheet sticking out.
    p.setBrush(Qt::white);
    p.setPen(QPen(kTrazo, 1.0));
    // The sheet reaches down to y = 20, over the folder's back; the flap starts at y = 15 and,
    // drawn last, hides its lower part.
    p.drawRect(QRectF(6, 6, 16, 14));
    // The front flap, opened towards the viewer.
    p.setPen(QPen(QColor(120, 85, 10), 1.2));
    p.setBrush(QColor(250, 205, 80));
    p.drawPolygon(QPolygonF({QPointF(7, 15), QPointF(31, 15), QPointF(26, 27), QPointF(2, 27)}));
}

void Disquete(QPainter& p) {
    p.setPen(QPen(kTrazo, 1.2));
    p.setBrush(QColor(30, 60, 150));
    p.drawPolygon(QPolygonF(
        {QPointF(3, 3), QPointF(26, 3), QPointF(29, 6), QPointF(29, 29), QPointF(3, 29)}));
    // Metal shutter with its window.
    p.setBrush(QColor(200, 200, 205));
    p.drawRect(QRectF(9, 3, 14, 9));
    // The body's blue again, so that the window looks like a hole through the shutter.
    p.setBrush(QColor(30, 60, 150));
    p.drawRect(QRectF(18, 5, 3, 5));
    // Label.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 16, 18, 13));
    p.setPen(QPen(QColor(150, 150, 150), 1.0));
    for (const double y : {20.0, 23.0, 26.0}) {
        p.drawLine(QPointF(9, y), QPointF(23, y));
    }
}

void Edificio(QPainter& p) {
    p.setPen(QPen(QColor(10, 30, 80), 1.2));
    // Front, side and top of a box seen from above one corner.
    p.setBrush(QColor(40, 100, 210));
    // The three faces share their corners, (20, 12) being common to all; depth is a shift of 10
    // right and 6 up. Moving one corner means moving it in each face that has it.
    p.drawPolygon(QPolygonF({QPointF(2, 12), QPointF(20, 12), QPointF(20, 29), QPointF(2, 29)}));
    p.setBrush(QColor(20, 65, 160));
    p.drawPolygon(QPolygonF({QPointF(20, 12), QPointF(30, 6), QPointF(30, 23), QPointF(20, 29)}));
    p.setBrush(QColor(110, 160, 240));
    p.drawPolygon(QPolygonF({QPointF(2, 12), QPointF(12, 6), QPointF(30, 6), QPointF(20, 12)}));
    // A door and a window row.
    p.setBrush(QColor(230, 230, 240));
    p.drawRect(QRectF(8, 20, 6, 9));
    p.drawRect(QRectF(4, 15, 3, 3));
    p.drawRect(QRectF(15, 15, 3, 3));
}

void Calculadora(QPainter& p) {
    p.setPen(QPen(kTrazo, 1.2));
    p.setBrush(QColor(110, 110, 120));
    p.drawRoundedRect(QRectF(5, 2, 22, 28), 2, 2);
    p.setBrush(QColor(170, 210, 160));
    p.drawRect(QRectF(8, 5, 16, 6));
    p.setPen(QPen(kTrazo, 0.8));
    for (int fila = 0; fila < 4; ++fila) {
        for (int columna = 0; columna < 4; ++columna) {
            p.setBrush(columna == 3 ? QColor(230, 120, 40) : QColor(235, 235, 235));
            // Keys 3.0 wide every 4.2 units: the last column runs from 20.6 to 23.6, just inside
            // the display's right edge at 24, and the last row ends at 28.3, above the case's
            // bottom at 30.
            p.drawRect(QRectF(8 + columna * 4.2, 13.5 + fila * 4.0, 3.0, 2.8));
        }
    }
}

void Reloj(QPainter& p) {
    const QPointF centro(16, 16);
    p.setPen(QPen(kTrazo, 1.6));
    p.setBrush(QColor(245, 245, 235));
    p.drawEllipse(centro, 14, 14);
    for (int marca = 0; marca < 12; ++marca) {
        const double angulo = marca * std::numbers::pi / 6.0;
        // Every third mark, at 12, 3, 6 and 9, starts nearer the centre and so is longer: 3 units
        // against 1.5.
        const double interior = marca % 3 == 0 ? 9.5 : 11.0;
        // The angle runs clockwise from twelve; the cosine is negated because y grows downwards.
        // Mark 3 has angle π/2 and gives (1, 0), three o'clock.
        const QPointF direccion(std::sin(angulo), -std::cos(angulo));
        p.setPen(QPen(kTrazo, marca % 3 == 0 ? 1.6 : 1.0));
        p.drawLine(centro + direccion * interior, centro + direccion * 12.5);
    }
    // Ten past ten.
    p.setPen(QPen(kTrazo, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centro, centro + QPointF(-5.5, -3.2));
    p.setPen(QPen(kTrazo, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centro, centro + QPointF(6.6, -6.6));
    p.setPen(QPen(QColor(200, 30, 30), 0.8));
    p.drawLine(centro, centro + QPointF(0, 10));
}

void Rejilla(QPainter& p) {
    // Three by three panels, lit yellow in one corner to shaded dark red in the other.
    p.setPen(QPen(kTrazo, 1.0));
    for (int fila = 0; fila < 3; ++fila) {
        for (int columna = 0; columna < 3; ++columna) {
            // From 0 at the top left to 1 at the bottom right, as the largest sum is 2 + 2. The
            // colour goes from (255, 250, 200) to (130, 0, 20), with (192, 125, 110) along the
            // diagonal between, where t = 0.5.
            const double t = (fila + columna) / 4.0;
            p.setBrush(QColor(static_cast<int>(255 - 125 * t), static_cast<int>(250 - 250 * t),
                              static_cast<int>(200 - 180 * t)));
            p.drawRect(QRectF(3 + columna * 9, 3 + fila * 9, 8, 8));
        }
    }
}

void Dibujar(QPainter& p, Icono icono) {
    // A new Icono needs its case here; a value without one draws nothing and leaves the image
    // transparent.
    switch (icono) {
    case Icono::Nuevo:
        return Hoja(p);
    case Icono::Abrir:
        return Carpeta(p);
    case Icono::Guardar:
        return Disquete(p);
    case Icono::Nave:
        return Edificio(p);
    case Icono::Paneles:
        return Calculadora(p);
    case Icono::FechaHora:
        return Reloj(p);
    case Icono::MapaColor:
        return Rejilla(p);
    }
}

} // namespace

QImage ImagenIcono(Icono icono, int lado) {
    QImage imagen(lado, lado, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is painted on it.
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    // The casts keep the fraction: 48 pixels give 1.5, where integer division would give 1. Pen
    // widths scale as well, so a 1.2 line is 2.4 pixels wide at 64.
    p.scale(static_cast<double>(lado) / kLado, static_cast<double>(lado) / kLado);
    Dibujar(p, icono);
    return imagen;
}

QIcon IconoBarra(Icono icono) {
    QIcon resultado;
    // The double size is drawn anew rather than enlarged, which keeps its edges sharp.
    for (const int lado : {kLado, 2 * kLado}) {
        resultado.addPixmap(QPixmap::fromImage(ImagenIcono(icono, lado)));
    }
    return resultado;
}
