// Guion: the modal windows of a command answered as a user would, one scripted step each.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

// What one modal window gets done to it.
using Paso = std::function<void(QWidget&)>;

// Answers the modal windows as they come up, one step each, in order, and keeps what each said:
// a message box its text, any other dialog its title. Each step runs from the event loop, so
// that a window it opens in turn is answered by the next step. Windows beyond the script are
// refused and noted as unexpected.
class Guion {
public:
    QStringList vistos;

    explicit Guion(std::vector<Paso> pasos = {}) : pasos_(std::move(pasos)) {
        reloj_.setInterval(10);
        QObject::connect(&reloj_, &QTimer::timeout, [this] { Mirar(); });
        reloj_.start();
    }

    bool Terminado() const { return siguiente_ == pasos_.size(); }

private:
    void Mirar() {
        QWidget* ventana = QApplication::activeModalWidget();
        if (ventana == nullptr || !ventana->isVisible() || ventana == ultima_) {
            candidata_ = nullptr;
            return;
        }
        // Only a window still up one tick later: a dialog that a box's answer is about to close
        // shows through for a moment.
        if (ventana != candidata_) {
            candidata_ = ventana;
            return;
        }
        candidata_ = nullptr;
        ultima_ = ventana;
        const auto* caja = qobject_cast<QMessageBox*>(ventana);
        vistos << (caja != nullptr ? caja->text() : ventana->windowTitle());
        if (siguiente_ == pasos_.size()) {
            vistos << QStringLiteral("(inesperada)");
            if (auto* dialogo = qobject_cast<QDialog*>(ventana)) {
                dialogo->reject();
            }
            return;
        }
        const Paso paso = pasos_[siguiente_++];
        QPointer<QWidget> destino = ventana;
        QTimer::singleShot(0, ventana, [paso, destino] {
            if (destino) {
                paso(*destino);
            }
        });
    }

    std::vector<Paso> pasos_;
    std::size_t siguiente_ = 0;
    QPointer<QWidget> ultima_;
    QPointer<QWidget> candidata_;
    QTimer reloj_;
};
