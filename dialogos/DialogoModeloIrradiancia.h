// CDialogoModeloIrradiancia: "Modelo de irradiancia", how the light on the panels' planes is
// modelled: the transposition, the incidence modifier and its parameter, the albedo (one for the
// year or one per month) and the clear sky's Linke turbidity.
#pragma once

#include "dialogos/DialogoEdicion.h"
#include "modelo/escenario/AjustesEnergia.h"

class QComboBox;
class QLabel;
class QLineEdit;

class CDialogoModeloIrradiancia : public CDialogoEdicion {
    Q_OBJECT

public:
    explicit CDialogoModeloIrradiancia(QWidget* parent = nullptr);

    // Shown on opening; written on a valid "OK" only.
    modelo::AjustesEnergia ajustes;

    // The albedo as the box shows it: one value, or twelve separated by ";", January first.
    static QString TextoAlbedo(const modelo::AlbedoSuelo& albedo);

protected:
    void MostrarOtros() override;
    void GuardarOtros() override;
    // The modifier's parameter and the albedo against the model's checks.
    std::optional<FalloValidacion> ValidarConjunto() const override;

private:
    // The parameter's label and its enabling follow the modifier chosen; a new modifier shows
    // its own default.
    void AlCambiarIam();
    modelo::AjustesEnergia Leidos() const;

    QComboBox* transposicion_;
    QComboBox* iam_;
    QLabel* rotuloParametro_;
    QLineEdit* parametro_;
    QLineEdit* albedo_;
    QLineEdit* linke_;
    double linke = 0.0; // the numeric field's member
    modelo::ModeloIam iamMostrado_ = modelo::ModeloIam::Ninguno;
};
