// CDialogoDefinicionPaneles: "Distribución de paneles", the panel and each slope's rows.
#pragma once

#include "dialogos/DialogoEdicion.h"

#include "modelo/edificio/Nave.h"
#include "modelo/edificio/Vertiente.h"
#include "modelo/escenario/DefinicionPaneles.h"

#include <array>

class QGroupBox;
class QLabel;

class CDialogoDefinicionPaneles : public CDialogoEdicion {
    Q_OBJECT

public:
    explicit CDialogoDefinicionPaneles(QWidget* parent = nullptr);

    // Metres and degrees; the starts are percentages of the row separation. The command sets
    // them all before opening.
    double altoPanel = 0.0;
    double anchoPanel = 0.0;
    double inclinacionDerecha = 0.0;
    double orientacionDerecha = 0.0;
    double separacionDerecha = 0.0;
    double inclinacionIzquierda = 0.0;
    double orientacionIzquierda = 0.0;
    double separacionIzquierda = 0.0;
    double inicioDerecha = 0.0;
    double inicioIzquierda = 0.0;
    double separacionPaneles = 0.0;

    // The hall the rows are laid on: "OK" refuses a layout it cannot take (rows without
    // separation, too many panels, panels hanging below the ground). The default hall until set.
    // Each slope's group is titled with where the slope faces on it, "Vertiente Derecha (este,
    // azimut −90°)", and says where its panels face as the fields stand.
    void FijarNave(const modelo::CNave& nave);
    // The scenario's latitude and year, the window of "Separación sin sombra..." by default.
    void FijarSol(double latitud, int anio) {
        latitud_ = latitud;
        anio_ = anio;
    }

    // One slope's edits, in the order of its group.
    struct EditsVertiente {
        QLineEdit* orientacion;
        QLineEdit* inclinacion;
        QLineEdit* separacion;
        QLineEdit* inicio;
    };

protected:
    // The model's rules for the panels and the rows (a panel of some size, a start within the
    // row separation), on the values as the model would hold them, then the layout on the hall.
    std::optional<FalloValidacion> ValidarConjunto() const override;

private:
    const EditsVertiente& Lado(int vertiente) const {
        return vertiente == 1 ? izquierda_ : derecha_;
    }
    std::optional<FalloValidacion>
    ValidarDistribucion(const std::array<modelo::CVertiente, 2>& vertientes) const;
    // The slopes' titles and where their panels face, from the hall and the fields.
    void NombrarVertientes();
    // "Separación sin sombra...": the helper on the fields as they stand; its result goes to the
    // slope's "Separacion" field, to be taken with "OK".
    void BuscarSeparacion(int vertiente);

    QLineEdit* editAlto_;
    QLineEdit* editAncho_;
    QLineEdit* editSeparacion_;
    EditsVertiente derecha_;
    EditsVertiente izquierda_;
    std::array<QGroupBox*, 2> gruposVertiente_{};
    std::array<QLabel*, 2> azimutPaneles_{}; // "Paneles: sur, azimut 0°"
    modelo::CNave nave_;
    double latitud_ = 40.4;
    int anio_ = 2000;
};

// The panel size and gap, and each side's rows, the start as a fraction times 100; `nave` is
// the hall they will be laid on.
void CargarDesdePaneles(CDialogoDefinicionPaneles& dialogo,
                        const modelo::DefinicionPaneles& paneles, const modelo::CNave& nave);
// Back into `paneles`, the start divided by 100.
void GuardarEnPaneles(const CDialogoDefinicionPaneles& dialogo, modelo::DefinicionPaneles& paneles);
