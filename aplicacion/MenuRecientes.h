// CMenuRecientes: "Archivo > Recientes", one entry per recent scenario, newest first.
#pragma once

#include <QMenu>
#include <QString>

class CFicherosRecientes;

class CMenuRecientes : public QMenu {
    Q_OBJECT

public:
    // Follows `recientes`, which must outlive the menu; disabled while the list is empty.
    CMenuRecientes(const CFicherosRecientes& recientes, QWidget* parent);

signals:
    void Elegido(const QString& ruta);

private:
    void Rehacer();

    const CFicherosRecientes& recientes_;
};
