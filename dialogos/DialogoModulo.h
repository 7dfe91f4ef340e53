// CDialogoModulo: "Módulo y cadenas", the module every panel is, chosen from the catalogue or
// typed from a datasheet, and the modules in series of each string.
#pragma once

#include "dialogos/DialogoEdicion.h"

#include "modelo/electrico/ModuloFV.h"

#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;

class CDialogoModulo : public CDialogoEdicion {
    Q_OBJECT

public:
    explicit CDialogoModulo(QWidget* parent = nullptr);

    // In: the modules to choose from (the installed ones and the user's), set before showing.
    std::vector<modelo::ModuloFV> catalogo;
    // In and out: the scenario's module (nothing: "Sin módulo") and its modules per string.
    std::optional<modelo::ModuloFV> modulo;
    int modulosPorCadena = 20;
    // Out: the user asked to keep the module among their own.
    bool guardarEnCatalogo = false;

    // Datasheet fields in the catalogue's order, for tests: the edit of a catalogue key
    // ("pmpp", "coef_voc", "celulas_serie"…), null for none.
    QLineEdit* EditDe(const std::string& clave) const;

protected:
    void MostrarOtros() override;
    void GuardarOtros() override;
    // Whole numbers where the datasheet counts, the module's own checks (ValidarModulo), and a
    // datasheet the single-diode fit can follow.
    std::optional<FalloValidacion> ValidarConjunto() const override;

private:
    // The fields from `m`; the choice stays as it is.
    void Rellenar(const modelo::ModuloFV& m);
    void AlElegir(int indice);
    // The module the fields hold; only once every field passed its own check.
    modelo::ModuloFV Leido() const;
    bool ConModulo() const;

    struct Campo {
        const char* clave;
        QLineEdit* edit;
        double valor;
    };
    std::vector<Campo> campos_;
    double porCadena_ = 20.0;
    QComboBox* comboModulo_;
    QLineEdit* editNombre_;
    QComboBox* comboTipo_;
    QLineEdit* editPorCadena_;
    QCheckBox* checkGuardar_;
    // Entries of the choice: 0 "Sin módulo", then the catalogue, then the scenario's own when it
    // is none of those.
    std::optional<modelo::ModuloFV> propio_;
};
