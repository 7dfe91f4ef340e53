// The busy cue: the cursor and the status line, shown at once and painted before the work starts.
#include "aplicacion/IndicadorOcupado.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QStatusBar>

CIndicadorOcupado::CIndicadorOcupado(QWidget* ventana, const QString& mensaje) : mensaje_(mensaje) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto* marco = ventana != nullptr ? qobject_cast<QMainWindow*>(ventana->window()) : nullptr;
    barra_ = marco != nullptr ? marco->findChild<QStatusBar*>() : nullptr;
    if (barra_ != nullptr) {
        barra_->showMessage(mensaje_);
        // The work blocks the event loop: paint the line now or it would never show.
        barra_->repaint();
    }
}

CIndicadorOcupado::~CIndicadorOcupado() {
    if (barra_ != nullptr && barra_->currentMessage() == mensaje_) {
        barra_->clearMessage();
    }
    QGuiApplication::restoreOverrideCursor();
}
