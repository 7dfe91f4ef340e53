// PeriodoSimulacion: a day or a year of sun positions at a fixed step of clock minutes.
#pragma once

#include "modelo/sol/Sol.h"

#include <optional>
#include <vector>

namespace modelo {

enum class TipoPeriodo {
    Dia,       // one day
    Anio,      // every day of the year
    AnioDia15, // the 15th of each month, one day standing for its month
};

struct PeriodoSimulacion {
    TipoPeriodo tipo = TipoPeriodo::Dia;
    int anio = 2000;
    int mes = 1; // the day of a Dia period
    int dia = 1;
    int pasoMinutos = 15; // 1 to 1440; the instants of a day are 0:00, then every step before 24:00
};

struct MuestraSolar {
    int mes;     // 1..12
    double hora; // decimal hours of the day
    PosicionSolar sol;
    // W/m², 0 to 1500: a weather file's beam, in place of the clear-sky model's.
    std::optional<double> dni = std::nullopt;
};

// Longest step and number of instants accepted: one a minute over a leap year.
inline constexpr int kPasoMaximoMinutos = 1440;
inline constexpr int kDiasMaximos = 366;

// Whether the period names a real date (for a day) and a step of 1 to 1440 minutes.
bool PeriodoValido(const PeriodoSimulacion& periodo);

// Every instant of the period in time order, the sun from PosicionSol at the latitude and the
// day of the year of each date; nothing for a period that is not valid.
std::vector<MuestraSolar> MuestrasPeriodo(const PeriodoSimulacion& periodo, double latitud);

} // namespace modelo
