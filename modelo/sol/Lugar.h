// Lugar: the place and the kind of clock of a scenario's moment, and the sun it gives at a date
// and time, with the day's sunrise and sunset.
#pragma once

#include "modelo/base/Resultado.h"
#include "modelo/sol/FechaHora.h"
#include "modelo/sol/HusoHorario.h"
#include "modelo/sol/Sol.h"
#include "modelo/sol/SolSpa.h"

#include <optional>
#include <string_view>

namespace modelo {

enum class ModoHora {
    Solar,   // the time typed is solar time: 12:00 is the culmination
    Oficial, // the time typed is the zone's legal time, summer time included
};

inline constexpr const char* kTextoHoraSolar = "Hora solar";
inline constexpr const char* kTextoHoraOficial = "Hora oficial";

const char* TextoModoHora(ModoHora modo);
std::optional<ModoHora> LeerModoHora(std::string_view texto);

inline constexpr double kElevacionMinimaLugar = -500.0; // m, below sea level on land
inline constexpr double kElevacionMaximaLugar = 9000.0; // m

struct Lugar {
    double longitud = 0.0; // degrees, −180..180, east positive
    HusoHorario huso;
    std::optional<double> elevacion; // metres; nothing: sea level
    ModoHora modo = ModoHora::Solar;

    friend bool operator==(const Lugar&, const Lugar&) = default;
};

// Empty when the longitude and the elevation are finite and in range; otherwise the message.
std::string ErrorDeLugar(const Lugar& lugar);

// Where the solar position algorithm stands for a scenario: its latitude, the place's longitude
// and elevation, or longitude 0 at sea level without a place; the default air.
CondicionesSpa CondicionesDeLugar(double latitud, const std::optional<Lugar>& lugar);

// The sun at a date and time (`momento`) and latitude (−90..90). Without a place, or in
// "Hora solar", it is PosicionSol of the day of the year and the decimal hour. In "Hora
// oficial" the time is the zone's: it is turned into
// UTC (refused in a spring gap; an autumn repeat is the `ocurrencia` asked for) and the sun comes
// from the solar position algorithm at the place's longitude and elevation, with the default
// pressure and temperature and ΔT for the date.
Resultado<PosicionSolar> SolDelMomento(double latitud, const FechaHora& momento,
                                       const std::optional<Lugar>& lugar,
                                       Ocurrencia ocurrencia = Ocurrencia::Primera);

// The times of the day on the clock of the mode at which the sun's centre, as SolDelMomento
// gives it, rises above and sets below the horizon (elevation 0), to the second. With several
// crossings (near the poles), the first rise and the last set. Refused for a date that does not
// exist or whose local day reaches beyond the years -2000 to 6000 of the precise sun.
struct OrtoOcaso {
    std::optional<FechaHora> salida;
    std::optional<FechaHora> puesta;
    bool solTodoElDia = false;   // above the horizon all day: polar day
    bool nocheTodoElDia = false; // below it all day: polar night
};

Resultado<OrtoOcaso> OrtoYOcaso(double latitud, const FechaHora& dia,
                                const std::optional<Lugar>& lugar);

} // namespace modelo
