// CDialogoSeparacionSinSombra: "Separación sin sombra", the window and the separation found.
#pragma once

#include "modelo/edificio/Nave.h"
#include "modelo/edificio/Vertiente.h"

#include <QDialog>

#include <array>
#include <optional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;

// The user gives a day and solar hours, or a minimum sun elevation; "Calcular" searches the
// slope's rows as they stand in "Paneles", and "Aplicar" closes with the separation found.
class CDialogoSeparacionSinSombra : public QDialog {
    Q_OBJECT

public:
    // `vertientes` as the fields of "Paneles" stand; the window's day is the winter solstice of
    // the hemisphere of `latitud` in `anio`.
    CDialogoSeparacionSinSombra(const modelo::CNave& nave,
                                const std::array<modelo::CVertiente, 2>& vertientes, int vertiente,
                                double latitud, int anio, QWidget* parent = nullptr);

    // The separation found, in metres, once "Calcular" found one.
    std::optional<double> Separacion() const { return separacion_; }

private:
    void Calcular();

    modelo::CNave nave_;
    std::array<modelo::CVertiente, 2> vertientes_;
    int vertiente_;
    double latitud_;
    QDateEdit* fecha_;
    QRadioButton* porHoras_;
    QTimeEdit* desde_;
    QTimeEdit* hasta_;
    QRadioButton* porElevacion_;
    QLineEdit* elevacion_;
    QLabel* resultado_;
    QPushButton* aplicar_;
    std::optional<double> separacion_;
};
