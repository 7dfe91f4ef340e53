// CDialogoObstaculo: "Obstáculo", the values of one obstacle, its fields those its kind uses: a
// box's sizes, a cylinder's, a tree's trunk and crown, a parapet's edges, height and thickness,
// a mesh's place; the model checks them and names the field it refuses.
#pragma once

#include "dialogos/DialogoEdicion.h"

#include "modelo/edificio/Nave.h"
#include "modelo/entorno/Obstaculo.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CDialogoObstaculo : public CDialogoEdicion {
    Q_OBJECT

public:
    // `obstaculo` as it stands, whose kind stays; `nave` names the slopes with where they face.
    CDialogoObstaculo(const modelo::CObstaculo& obstaculo, const modelo::CNave& nave,
                      QWidget* parent = nullptr);

    // After a valid "OK", the obstacle with what was typed; before it, the one given.
    const modelo::CObstaculo& obstaculo() const { return obstaculo_; }

    // The title of the dialog for an obstacle of kind `tipo`: "Obstáculo: Caja".
    static QString Titulo(modelo::TipoObstaculo tipo);

protected:
    void MostrarOtros() override;
    void GuardarOtros() override;
    // The model's checks (ValidarObstaculo) on the values as the file would keep them.
    std::optional<FalloValidacion> ValidarConjunto() const override;

private:
    // The obstacle as the fields hold it; only once every field parses.
    modelo::CObstaculo Leido() const;
    QWidget* CampoDe(modelo::CampoObstaculo campo) const;
    // The clearance counts only on a slope and along a parapet.
    void ActualizarHolgura();

    modelo::CObstaculo obstaculo_;
    QLineEdit* nombre_ = nullptr;
    QComboBox* apoyo_ = nullptr; // none for a parapet, which the hall places
    QLineEdit* x_ = nullptr;
    QLineEdit* y_ = nullptr;
    QLineEdit* rotacion_ = nullptr;
    QLineEdit* largo_ = nullptr;
    QLineEdit* ancho_ = nullptr;
    QLineEdit* alto_ = nullptr;
    QLineEdit* diametro_ = nullptr;
    QLineEdit* grosor_ = nullptr;
    QComboBox* formaCopa_ = nullptr;
    QLineEdit* diametroCopa_ = nullptr;
    QLineEdit* altoCopa_ = nullptr;
    QLineEdit* holgura_ = nullptr;
    // Right eave, left eave, gable x = 0, gable x = largo.
    std::array<QCheckBox*, 4> bordes_{};
};
