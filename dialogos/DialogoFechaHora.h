// CDialogoFechaHora: "Fecha y hora", the latitude, date and time of the simulation, and the place
// and clock they are read on.
#pragma once

#include "dialogos/DialogoEdicion.h"

#include "modelo/entorno/PerfilHorizonte.h"
#include "modelo/sol/FechaHora.h"
#include "modelo/sol/HusoHorario.h"
#include "modelo/sol/Lugar.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTimeEdit;

class CDialogoFechaHora : public CDialogoEdicion {
    Q_OBJECT

public:
    explicit CDialogoFechaHora(QWidget* parent = nullptr);

    modelo::FechaHora hora;  // only its time of day is edited; its date is kept
    modelo::FechaHora fecha; // only its date is edited; its time of day is kept
    double latitud = 40.0;   // degrees, north positive
    // Nothing: "Hora solar" with no longitude, zone or elevation typed, as scenarios without a
    // place have.
    std::optional<modelo::Lugar> lugar;
    modelo::Ocurrencia ocurrencia = modelo::Ocurrencia::Primera;
    // The far horizon typed in the "Lugar" group's table, one azimuth and elevation a row;
    // flat without rows.
    modelo::PerfilHorizonte horizonte;

    // Fills the table from a PVGIS horizon file; the reader's message when it is refused, and
    // the table stays as it was. Empty when read.
    QString LeerFicheroHorizonte(const QString& ruta);

protected:
    void MostrarOtros() override;
    void GuardarOtros() override;
    // The place's fields, then, in "Hora oficial", a time the zone's clock skips.
    std::optional<FalloValidacion> ValidarConjunto() const override;

private:
    // The place the group's fields describe, or the first field that cannot be read.
    struct LecturaLugar {
        std::optional<modelo::Lugar> lugar;
        std::optional<FalloValidacion> fallo;
    };
    LecturaLugar LeerLugar() const;
    struct LecturaHorizonte {
        modelo::PerfilHorizonte horizonte;
        std::optional<FalloValidacion> fallo;
    };
    // The table's rows, those left wholly empty passed over.
    LecturaHorizonte LeerHorizonte() const;
    void MostrarHorizonte(const modelo::PerfilHorizonte& perfil);
    modelo::FechaHora MomentoTecleado() const;
    modelo::Ocurrencia OcurrenciaElegida() const;
    // The choice of the second occurrence only for a time the zone's clock shows twice.
    void ActualizarSegundaVez();

    QLineEdit* editLatitud_;
    QDateEdit* editFecha_;
    QTimeEdit* editHora_;
    QLineEdit* editLongitud_;
    QComboBox* huso_;
    QLineEdit* editElevacion_;
    QRadioButton* horaSolar_;
    QRadioButton* horaOficial_;
    QCheckBox* segundaVez_;
    QTableWidget* horizonte_;
    QPushButton* agregarPunto_;
    QPushButton* quitarPunto_;
    QPushButton* leerHorizonte_;
};
