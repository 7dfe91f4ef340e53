// CDialogoImportarObj: "Importar obstáculo OBJ", a Wavefront OBJ file as a mesh obstacle: its
// name, the file, the file's unit and up axis, and where it stands (support, position, turn).
#pragma once

#include "dialogos/DialogoEdicion.h"

#include "modelo/edificio/Nave.h"
#include "modelo/entorno/Obstaculo.h"

#include <QString>

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;

class CDialogoImportarObj : public CDialogoEdicion {
    Q_OBJECT

public:
    // `inicial` gives the fields on opening (its kind is taken as a mesh whatever it is); `nave`
    // names the slopes with where they face.
    explicit CDialogoImportarObj(const modelo::CNave& nave, QWidget* parent = nullptr,
                                 const modelo::CObstaculo& inicial = Inicial());

    // After a valid "OK", the mesh obstacle with what was typed and the file's triangles loaded
    // (in the file's units and axes, as a mesh obstacle keeps them); before it, the one given.
    const modelo::CObstaculo& obstaculo() const { return obstaculo_; }

    // A mesh at the hall's origin on the ground, in metres and z up, named "Malla importada".
    static modelo::CObstaculo Inicial();

protected:
    void MostrarOtros() override;
    void GuardarOtros() override;
    // The file read (a refusal names "Fichero" and says why, with the line), then the model's
    // checks of the obstacle (ValidarObstaculo) naming their field.
    std::optional<FalloValidacion> ValidarConjunto() const override;

private:
    // "Examinar...": the file chooser, on the folder of the file typed.
    void Examinar();
    // The obstacle as the fields hold it, without its triangles.
    modelo::CObstaculo Leido() const;

    modelo::CObstaculo obstaculo_;
    QLineEdit* nombre_;
    QLineEdit* fichero_;
    QPushButton* examinar_;
    QComboBox* unidad_;
    QComboBox* eje_;
    QComboBox* apoyo_;
    QLineEdit* x_;
    QLineEdit* y_;
    QLineEdit* rotacion_;
    // The triangles of the file last read on "OK", so that a valid one is read once.
    mutable std::shared_ptr<const modelo::CMalla> leida_;
    mutable QString rutaLeida_;
    double xValor_ = 0.0;
    double yValor_ = 0.0;
    double rotacionValor_ = 0.0;
};
