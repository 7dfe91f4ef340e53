// Weather files: hourly beam (DNI), diffuse (DHI) and global (GHI) irradiance, with the air's
// temperature and the wind where the format has them, from EPW, TMY3 CSV and PVGIS hourly CSV,
// each turned from its own time base into UTC instants, all or nothing.
#pragma once

#include "modelo/base/Resultado.h"
#include "modelo/sol/Instante.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace modelo {

enum class FormatoClima { Epw, Tmy3, Pvgis };

// Irradiances above this are not measurements: the solar constant is about 1361 W/m².
inline constexpr double kIrradianciaMaxima = 1500.0;         // W/m²
inline constexpr std::size_t kTamanoMaximoClima = 16u << 20; // bytes read at most

// The one irradiance of a record that the file did not give (missing or unreadable) and the
// reader worked out from the other two and the sun's elevation h: GHI = DNI · sin h + DHI.
enum class ComponenteDeducida { Ninguna, Global, Directa, Difusa };

struct RegistroClima {
    InstanteUtc instante;                // where the sun is taken for the hour's value
    double dni;                          // W/m², beam on a plane facing the sun
    double dhi;                          // W/m², diffuse on the horizontal
    double ghi = 0.0;                    // W/m², global on the horizontal
    std::optional<double> temperatura{}; // °C, the air's, where the file has it
    std::optional<double> viento{};      // m/s, the wind's speed, where the file has it
    ComponenteDeducida deducida = ComponenteDeducida::Ninguna;
};

struct DatosClima {
    FormatoClima formato = FormatoClima::Epw;
    double latitud = 0.0;            // degrees, north positive
    double longitud = 0.0;           // degrees, east positive
    std::optional<double> elevacion; // m
    std::optional<double> husoHoras; // standard time minus UTC, hours, when the file says
    // One a hour in the file's order, 8760, or 8784 with 29 February. A typical year takes
    // each month from a year of its own, and each record keeps its year.
    std::vector<RegistroClima> registros;
    // Whether the file's year has 29 February (366 days). Whatever years its months come from,
    // the file is read as one year of this calendar.
    bool bisiesto = false;
    // Records with one irradiance worked out from the other two (see ComponenteDeducida).
    std::size_t registrosDeducidos = 0;
};

// The sentence that tells the user how many hours had an irradiance worked out, and which;
// empty when none had.
std::string AvisoComponentesDeducidas(const DatosClima& datos);

// EPW: 8 header lines (LOCATION with latitude, longitude, time zone and elevation in fields 7
// to 10, then DESIGN CONDITIONS ... DATA PERIODS); records of year, month, day, hour 1..24,
// minute, ..., dry-bulb temperature in field 7, GHI in field 14, DNI in field 15, DHI in field
// 16, wind speed in field 22. Hour-ending local standard time: the value of hour h is taken at
// h − 0.5. A DNI or DHI of 9999 (missing) is worked out from the other two when the GHI is
// there; a GHI missing or unreadable is worked out always. Temperature 99.9 and wind 999 are
// missing.
Resultado<DatosClima> LeerEpw(std::string_view texto);
// TMY3: a line of site values (USAF, name, state, TZ, latitude, longitude, elevation), a line of
// column names ("Date (MM/DD/YYYY)", "Time (HH:MM)", ..., "DNI (W/m^2)", ..., "DHI (W/m^2)"),
// then one record a line; hour-ending local standard time as EPW. "GHI (W/m^2)", "Dry-bulb (C)"
// and "Wspd (m/s)" where the file has them.
Resultado<DatosClima> LeerTmy3(std::string_view texto);
// PVGIS hourly CSV: "Latitude (decimal degrees):", "Longitude (decimal degrees):",
// "Elevation (m):" and other "name: value" lines, a column line starting with "time", records
// until an empty line, then the legend. Times are UTC, "yyyymmdd:hhmm", the minutes saying
// where in the hour the value stands; the sun is taken there. The beam is "Gb(n)" with "Gd(h)",
// or, on a horizontal plane ("Slope: 0 deg."), "Gb(i)" / sin("H_sun") with "Gd(i)". The global
// is "G(h)", or on the horizontal plane Gb(i) + Gd(i), else worked out; "T2m" and "WS10m" the
// temperature and the wind.
Resultado<DatosClima> LeerPvgis(std::string_view texto);

// The format told by the first lines.
Resultado<DatosClima> LeerClima(std::string_view texto);
Resultado<DatosClima> AbrirClima(const std::filesystem::path& ruta);

// Whether the file's place lies more than 1° from the given one, in latitude or in longitude
// (across the antimeridian too): the file then describes another climate.
bool LugarAlejado(const DatosClima& datos, double latitud, double longitud);

} // namespace modelo
