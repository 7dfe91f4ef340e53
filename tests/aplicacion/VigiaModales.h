// Closes every modal window that comes up while it watches, and keeps what each one said.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <functional>

class VigiaModales {
public:
    // Called with each modal window before it is closed.
    std::function<void(QDialog&)> inspeccionar;
    // The text of each message box, or the title of any other dialog, in order of appearance.
    QStringList vistos;

    VigiaModales() {
        reloj_.setInterval(10);
        QObject::connect(&reloj_, &QTimer::timeout, [this] { Cerrar(); });
        reloj_.start();
    }

private:
    void Cerrar() {
        auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialogo == nullptr || !dialogo->isVisible()) {
            return;
        }
        const auto* caja = qobject_cast<QMessageBox*>(dialogo);
        vistos << (caja != nullptr ? caja->text() : dialogo->windowTitle());
        if (inspeccionar) {
            inspeccionar(*dialogo);
        }
        dialogo->reject();
    }

    QTimer reloj_;
};
