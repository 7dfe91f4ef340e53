// Sun positions weighted by a weather file's beam for a scenario's place, and the beam
// irradiation that shading takes, in kWh/m² and kWh.
#pragma once

#include "modelo/clima/FicheroClima.h"
#include "modelo/sol/Lugar.h"
#include "modelo/sol/SolSpa.h"
#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/PerdidasSombra.h"

#include <array>
#include <optional>
#include <vector>

namespace modelo {

// Each record of the file is one hour.
inline constexpr double kHorasPorRegistroClima = 1.0;

// Where the suns of a weather file stand for a scenario: its own place, or without one the
// file's longitude and elevation. Longitude 0 would put the file's hours on another meridian.
Lugar LugarConClima(const std::optional<Lugar>& lugar, const DatosClima& datos);

// One sample a record: the sun from the solar position algorithm at the record's instant for
// the place of `lugar` (the scenario's, not the file's), the record's DNI as the weight. Month
// and hour (for the month-by-hour table) are on the file's standard time, or on the mean solar
// time of the place's longitude when the file gives no zone. Nothing for a place out of range.
std::vector<MuestraSolar> MuestrasClima(const DatosClima& datos, const CondicionesSpa& lugar);

// The date and time at which MuestrasClima places an instant for the month-by-hour table: the
// file's standard time, or the mean solar time of `longitud` when the file gives no zone, on
// the calendar of the file's one year (365 or 366 days, the last day followed by the first), so
// that each day of it has its 24 records. The year is the instant's own on that clock.
FechaHora FechaLocalClima(const DatosClima& datos, double longitud, InstanteUtc instante);

struct Irradiacion {
    double kwhM2 = 0.0; // per square metre of panel
    double kwh = 0.0;   // over the panel's area
};

struct IrradiacionPerdida {
    std::vector<Irradiacion> paneles;      // in the geometry's order
    std::array<Irradiacion, 2> vertientes; // right, left; per square metre of each one's panels
    Irradiacion total;                     // all panels; per square metre of their total area
};

// From Σ f·w of each panel (w in W, summed over the instants) and the hours each instant
// stands for: Σ f·w · h / 1000 kWh, divided by the panel's area for kWh/m². Panels without area
// get zeros.
IrradiacionPerdida CalcularIrradiacionPerdida(const PerdidasSombra& perdidas,
                                              const CGeometriaSombreado& geometria,
                                              double horasPorInstante);

} // namespace modelo
