// HusoHorario: a time zone, either an IANA name read from the system's tz database or a fixed
// offset from UTC; local civil time to UTC and back, with a defined rule at clock changes.
#pragma once

#include "modelo/base/Resultado.h"
#include "modelo/sol/FechaHora.h"
#include "modelo/sol/Instante.h"

#include <string>
#include <string_view>
#include <vector>

namespace modelo {

// Which of the two instants an autumn repeated local time stands for.
enum class Ocurrencia { Primera, Segunda };

enum class TipoHoraLocal {
    Unica,       // one instant
    Inexistente, // in the spring gap: the clocks jump over it
    Repetida,    // in the autumn overlap: two instants, an hour (or the change) apart
};

// Fixed offsets admitted, as civil time zones go: UTC−12:00 to UTC+14:00.
inline constexpr int kDesfaseMinimoMinutos = -12 * 60;
inline constexpr int kDesfaseMaximoMinutos = 14 * 60;

class HusoHorario {
public:
    HusoHorario() = default; // UTC+00:00

    // "Europe/Madrid" (a name of NombresHusos()), or "UTC+05:30", "UTC-07:00", "UTC+5",
    // "UTC-3:30" for a fixed offset. The text is taken whole, without blanks around it.
    static Resultado<HusoHorario> Leer(std::string_view texto);
    static Resultado<HusoHorario> Fijo(int minutos);

    // The name, or "UTC±HH:MM": what the scenario file stores and Leer reads back.
    std::string Texto() const;
    bool EsFijo() const { return nombre_.empty(); }

    TipoHoraLocal Clasificar(const FechaHora& local) const;
    // A time in the spring gap is refused with a message naming the gap; a repeated autumn
    // time is the first instant unless the second is asked for. Fields must be a real date
    // and time (hour 0..23).
    Resultado<InstanteUtc> AUtc(const FechaHora& local,
                                Ocurrencia ocurrencia = Ocurrencia::Primera) const;
    FechaHora ALocal(InstanteUtc instante) const;
    // Local time minus UTC at that instant, in seconds.
    int DesfaseSegundos(InstanteUtc instante) const;

    friend bool operator==(const HusoHorario&, const HusoHorario&) = default;

private:
    std::string nombre_; // empty for a fixed offset
    int minutos_ = 0;
};

// Every zone name of the system's database (links too, such as "Asia/Calcutta"), sorted; read
// once. Empty when the database is not installed.
const std::vector<std::string>& NombresHusos();

} // namespace modelo
