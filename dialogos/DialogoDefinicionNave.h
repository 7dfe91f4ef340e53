// CDialogoDefinicionNave: "Dimensiones de la nave", the five dimensions of the building.
#pragma once

#include "dialogos/DialogoEdicion.h"

namespace modelo {
class CNave;
}

class CDialogoDefinicionNave : public CDialogoEdicion {
    Q_OBJECT

public:
    explicit CDialogoDefinicionNave(QWidget* parent = nullptr);

    // Metres and degrees, as in the building; the command sets them all before opening.
    double alto = 10.0;
    double ancho = 20.0;
    double largo = 50.0;
    double orientacion = 0.0;
    double inclinacionTejado = 0.0;

protected:
    // The model's rules for a hall (lengths above 0, eaves above the ground), on the values as
    // the model would hold them.
    std::optional<FalloValidacion> ValidarConjunto() const override;

private:
    QLineEdit* editAlto_;
    QLineEdit* editAncho_;
    QLineEdit* editLargo_;
    QLineEdit* editOrientacion_;
    QLineEdit* editInclinacion_;
};

// Each dialog member carries the building member of the same name, both ways.
void CargarDesdeNave(CDialogoDefinicionNave& dialogo, const modelo::CNave& nave);
void GuardarEnNave(const CDialogoDefinicionNave& dialogo, modelo::CNave& nave);
