// Helpers the dialog tests share: pressing "OK" through its warning, the tab order, a row's texts,
// and slopes laid out as the hall dialog receives them.
#pragma once

#include "modelo/edificio/Nave.h"
#include "modelo/edificio/Vertiente.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <array>
#include <utility>

// Texts to type, by edit object name.
using Textos = QMap<QString, QString>;

inline QLineEdit* Edit(const QWidget& dialogo, const QString& nombre) {
    auto* edit = dialogo.findChild<QLineEdit*>(nombre);
    if (edit == nullptr) {
        qFatal("no edit named %s", qPrintable(nombre));
    }
    return edit;
}

inline void Teclear(const QWidget& dialogo, const Textos& textos) {
    for (auto it = textos.cbegin(); it != textos.cend(); ++it) {
        Edit(dialogo, it.key())->setText(it.value());
    }
}

// Clicks "OK" and closes the warning it may raise; returns the warning's text, empty if none.
inline QString PulsarOk(QDialog& dialogo) {
    QString aviso;
    QTimer vigia;
    vigia.setInterval(5);
    QObject::connect(&vigia, &QTimer::timeout, [&aviso] {
        if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            aviso = caja->text();
            caja->button(QMessageBox::Ok)->click();
        }
    });
    vigia.start();
    QTest::mouseClick(dialogo.findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
    return aviso;
}

// Object names of the widgets Tab visits, from the first.
inline QStringList OrdenTabulacion(QWidget& dialogo) {
    QStringList nombres;
    for (QWidget* w = dialogo.nextInFocusChain(); w != &dialogo; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&dialogo) &&
            !w->objectName().startsWith(QLatin1String("qt_"))) {
            nombres << w->objectName();
        }
    }
    return nombres;
}

// The label and the unit that stand on the grid row of a field.
inline std::pair<QString, QString> Fila(const QWidget& dialogo, QWidget* campo) {
    const auto texto = [](QLayoutItem* item) {
        auto* rotulo = item != nullptr ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        return rotulo != nullptr ? rotulo->text() : QString();
    };
    for (QGridLayout* rejilla : dialogo.findChildren<QGridLayout*>()) {
        const int indice = rejilla->indexOf(campo);
        if (indice >= 0) {
            int fila = 0, columna = 0, filas = 0, columnas = 0;
            rejilla->getItemPosition(indice, &fila, &columna, &filas, &columnas);
            return {texto(rejilla->itemAtPosition(fila, columna - 1)),
                    texto(rejilla->itemAtPosition(fila, columna + 1))};
        }
    }
    return {};
}

// The rows both slopes carry, when they carry panels.
struct FilasDePrueba {
    bool conPaneles = true;
    double altoPanel = 0.5;
    double inclinacion = 45.0;
    double orientacion = 90.0;
    double separacionFilas = 0.75;
};
Q_DECLARE_METATYPE(FilasDePrueba)

// Both slopes with those rows, laid out on the default hall as "Paneles" would leave them.
inline std::array<modelo::CVertiente, 2> VertientesDistribuidas(const FilasDePrueba& filas) {
    const modelo::CNave nave;
    std::array<modelo::CVertiente, 2> vertientes;
    for (modelo::CVertiente& v : vertientes) {
        v.altoPanel = filas.altoPanel;
        v.inclinacion = filas.inclinacion;
        v.orientacion = filas.orientacion;
        v.separacionFilas = filas.separacionFilas;
        if (filas.conPaneles) {
            v.CalcularDistribucion(nave.largo, nave.LongitudVertiente());
        }
    }
    return vertientes;
}
