// CDialogoDefinicionNave: "Dimensiones de la nave", the five dimensions of the building.
#pragma once

#include "dialogos/DialogoEdicion.h"

#include "modelo/edificio/Vertiente.h"

#include <array>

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

    // The slopes as they stand: those that carry panels are laid out again on the new hall, and
    // "OK" refuses a hall on which that cannot be done. Without them, no slope carries panels.
    void FijarVertientes(const std::array<modelo::CVertiente, 2>& vertientes);

protected:
    // The model's rules for a hall (lengths above 0, eaves above the ground), on the values as
    // the model would hold them, then the layout of the slopes that carry panels.
    std::optional<FalloValidacion> ValidarConjunto() const override;

private:
    std::optional<FalloValidacion> ValidarDistribucion(const modelo::CNave& nave) const;

    QLineEdit* editAlto_;
    QLineEdit* editAncho_;
    QLineEdit* editLargo_;
    QLineEdit* editOrientacion_;
    QLineEdit* editInclinacion_;
    std::array<modelo::CVertiente, 2> vertientes_;
};

// Each dialog member carries the building member of the same name, both ways; `vertientes` are
// the slopes the new hall will carry.
void CargarDesdeNave(CDialogoDefinicionNave& dialogo, const modelo::CNave& nave,
                     const std::array<modelo::CVertiente, 2>& vertientes);
void GuardarEnNave(const CDialogoDefinicionNave& dialogo, modelo::CNave& nave);
