// CDialogoAcercaDe: "Acerca de Vuzuzoz 1.0", the program's name, version and picture.
#pragma once

#include <QDialog>

class CDialogoAcercaDe : public QDialog {
    Q_OBJECT

public:
    explicit CDialogoAcercaDe(QWidget* parent = nullptr);
};
