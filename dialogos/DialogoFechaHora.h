// CDialogoFechaHora: "Fecha y hora", the latitude, date and time of the simulation.
#pragma once

#include "dialogos/DialogoEdicion.h"

#include "modelo/FechaHora.h"

class QDateEdit;
class QTimeEdit;

class CDialogoFechaHora : public CDialogoEdicion {
    Q_OBJECT

public:
    explicit CDialogoFechaHora(QWidget* parent = nullptr);

    modelo::FechaHora hora;  // only its time of day is edited; its date is kept
    modelo::FechaHora fecha; // only its date is edited; its time of day is kept
    double latitud = 40.0;   // degrees north

protected:
    void MostrarOtros() override;
    void GuardarOtros() override;

private:
    QDateEdit* editFecha_;
    QTimeEdit* editHora_;
};
