// CIndicadorOcupado: while it lives, the wait cursor and a line in the status bar say that the
// program is at work, so that a long rebuild or file open is not taken for a freeze.
#pragma once

#include <QPointer>
#include <QString>

class QStatusBar;
class QWidget;

class CIndicadorOcupado {
public:
    // `ventana`: the main window whose status bar speaks, or any widget inside it; may be null.
    CIndicadorOcupado(QWidget* ventana, const QString& mensaje);
    ~CIndicadorOcupado();
    CIndicadorOcupado(const CIndicadorOcupado&) = delete;
    CIndicadorOcupado& operator=(const CIndicadorOcupado&) = delete;

private:
    QPointer<QStatusBar> barra_;
    QString mensaje_;
};
