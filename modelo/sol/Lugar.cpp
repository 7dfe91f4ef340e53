// Choosing the sun model by the clock mode, and finding the horizon crossings of a day by a
// scan every ten minutes refined by bisection.
#include "modelo/sol/Lugar.h"

#include "modelo/geometria/Angulos.h"
#include "modelo/sol/SolSpa.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace modelo {

namespace {

// Gives the sun at a moment, and the rise and set of a day, from one of two models: PosicionSol on
// solar time, or CalcularSpa on a UTC instant when the place is in official time. SolDelMomento
// and OrtoYOcaso both check latitude and place first through ErrorDeEntrada. OrtoYOcaso reduces
// either clock to a range of seconds and a function giving the elevation; BuscarCruces searches
// that range and AOrtoOcaso turns the seconds found into clock times.
bool FechaValida(const FechaHora& f) {
    return f.mes >= 1 && f.mes <= 12 && f.dia >= 1 && f.dia <= DiasDelMes(f.anio, f.mes);
}

// A place in solar time counts as no place here: its longitude and elevation are checked but do
// not enter the sun.
bool UsaHoraOficial(const std::optional<Lugar>& lugar) {
    return lugar && lugar->modo == ModoHora::Oficial;
}

std::string ErrorDeEntrada(double latitud, const std::optional<Lugar>& lugar) {
    if (!(std::isfinite(latitud) && latitud >= -90.0 && latitud <= 90.0)) {
        return "La latitud debe estar entre -90 y 90 grados.";
    }
    return lugar ? ErrorDeLugar(*lugar) : std::string();
}

// A day of 86400 s takes 144 steps, and each crossing at most 10 halvings more. The scan compares
// the two ends of each step, so the step sets how short a spell of sun or night it can tell.
constexpr std::int64_t kPasoBusqueda = 600; // s

// Crossings of elevacion(t) through 0 over [desde, hasta), t in seconds on any axis.
struct Cruces {
    std::optional<std::int64_t> salida;
    std::optional<std::int64_t> puesta;
    bool arriba = false; // the state at the start, meaningful when there is no crossing
};

Cruces BuscarCruces(std::int64_t desde, std::int64_t hasta,
                    const std::function<double(std::int64_t)>& elevacion) {
    const auto refinar = [&](std::int64_t a, std::int64_t b, bool subiendo) {
        // elevation ≤ 0 at a and > 0 at b when rising; the other way when setting
        while (b - a > 1) {
            const std::int64_t m = a + (b - a) / 2;
            ((elevacion(m) > 0.0) == subiendo ? b : a) = m;
        }
        // Here b is a + 1, so both cases give the first second of the new state: above the horizon
        // when rising, at or below it when setting.
        return subiendo ? b : a + 1;
    };
    Cruces c;
    std::int64_t t = desde;
    // An elevation of exactly 0 counts as below, here and in the bisection; the two must agree for
    // the bisection to start from opposite states.
    bool arriba = elevacion(t) > 0.0;
    c.arriba = arriba;
    while (t < hasta - 1) {
        // The last step is cut short because hasta belongs to the next day: for 0 to 86400 the
        // last second looked at is 86399.
        const std::int64_t siguiente = std::min(t + kPasoBusqueda, hasta - 1);
        const bool ahora = elevacion(siguiente) > 0.0;
        if (ahora != arriba) {
            const std::int64_t cruce = refinar(t, siguiente, ahora);
            if (ahora && !c.salida) {
                c.salida = cruce;
            } else if (!ahora) {
                // Each later set replaces the one before, while the first rise is kept. If the sun
                // is up at the start, sets at 0:30 and rises at 2:00 for the rest of the day,
                // puesta is earlier than salida.
                c.puesta = cruce;
            }
        }
        arriba = ahora;
        t = siguiente;
    }
    return c;
}

OrtoOcaso AOrtoOcaso(const Cruces& c, const std::function<FechaHora(std::int64_t)>& aLocal) {
    OrtoOcaso r;
    if (c.salida) {
        r.salida = aLocal(*c.salida);
    }
    if (c.puesta) {
        r.puesta = aLocal(*c.puesta);
    }
    // A day with a single crossing leaves the other time empty and both flags false.
    if (!c.salida && !c.puesta) {
        r.solTodoElDia = c.arriba;
        r.nocheTodoElDia = !c.arriba;
    }
    return r;
}

} // namespace

const char* TextoModoHora(ModoHora modo) {
    return modo == ModoHora::Oficial ? kTextoHoraOficial : kTextoHoraSolar;
}

// Compares with the same two texts that TextoModoHora gives, so its result reads back. The match
// is exact, capitals included.
std::optional<ModoHora> LeerModoHora(std::string_view texto) {
    if (texto == kTextoHoraSolar) {
        return ModoHora::Solar;
    }
    if (texto == kTextoHoraOficial) {
        return ModoHora::Oficial;
    }
    return std::nullopt;
}

CondicionesSpa CondicionesDeLugar(double latitud, const std::optional<Lugar>& lugar) {
    CondicionesSpa c;
    c.latitud = latitud;
    if (lugar) {
        c.longitud = lugar->longitud;
        c.elevacion = lugar->elevacion.value_or(0.0);
    }
    return c;
}

std::string ErrorDeLugar(const Lugar& lugar) {
    if (!(std::isfinite(lugar.longitud) && lugar.longitud >= -180.0 && lugar.longitud <= 180.0)) {
        return "La longitud debe estar entre -180 y 180 grados.";
    }
    // A place without an elevation passes; CondicionesDeLugar then takes 0 m.
    if (lugar.elevacion &&
        !(std::isfinite(*lugar.elevacion) && *lugar.elevacion >= kElevacionMinimaLugar &&
          *lugar.elevacion <= kElevacionMaximaLugar)) {
        return "La elevación del lugar debe estar entre -500 y 9000 m.";
    }
    return {};
}

Resultado<PosicionSolar> SolDelMomento(double latitud, const FechaHora& momento,
                                       const std::optional<Lugar>& lugar, Ocurrencia ocurrencia) {
    if (const std::string error = ErrorDeEntrada(latitud, lugar); !error.empty()) {
        return Resultado<PosicionSolar>::Error(error);
    }
    if (!UsaHoraOficial(lugar)) {
        return PosicionSol(latitud, momento.DiaDelAnio(), momento.HoraDecimal());
    }
    // AUtc checks the fields as well, so a date that does not exist comes back as its message,
    // wrapped again for this result type.
    const Resultado<InstanteUtc> utc = lugar->huso.AUtc(momento, ocurrencia);
    if (!utc) {
        return Resultado<PosicionSolar>::Error(utc.Mensaje());
    }
    const std::optional<ResultadoSpa> spa = CalcularSpa(*utc, CondicionesDeLugar(latitud, lugar));
    if (!spa) {
        return Resultado<PosicionSolar>::Error(
            "La fecha queda fuera de los años -2000 a 6000 que abarca el cálculo del sol.");
    }
    return spa->sol;
}

Resultado<OrtoOcaso> OrtoYOcaso(double latitud, const FechaHora& dia,
                                const std::optional<Lugar>& lugar) {
    if (const std::string error = ErrorDeEntrada(latitud, lugar); !error.empty()) {
        return Resultado<OrtoOcaso>::Error(error);
    }
    // Needed before the arithmetic below, which would carry 31 April over to 1 May without a word.
    if (!FechaValida(dia) || dia.anio < -2000 || dia.anio > 6000) {
        return Resultado<OrtoOcaso>::Error("La fecha no existe o queda fuera de los años -2000 "
                                           "a 6000.");
    }
    // The scan stays within 0 to 86399, so the hour never passes 23.
    const auto enHora = [&](std::int64_t segundos) {
        FechaHora f = dia;
        f.hora = static_cast<int>(segundos / 3600);
        f.minuto = static_cast<int>(segundos % 3600 / 60);
        f.segundo = static_cast<int>(segundos % 60);
        return f;
    };
    if (!UsaHoraOficial(lugar)) {
        const double diaDelAnio = dia.DiaDelAnio();
        // A solar day has exactly 86400 seconds, and the day of the year is held fixed through it.
        const Cruces c = BuscarCruces(0, 86400, [&](std::int64_t s) {
            return PosicionSol(latitud, diaDelAnio, s / 3600.0).elevacion;
        });
        return AOrtoOcaso(c, enHora);
    }
    // The UTC instants whose local date is the day: the zone's offset lies within −12 h and
    // +14 h, so they lie within a window about the day read as UTC.
    const HusoHorario& huso = lugar->huso;
    FechaHora medianoche = dia;
    // Any time of day that came with the date is dropped, so the window below hangs from midnight.
    medianoche.hora = medianoche.minuto = medianoche.segundo = 0;
    const std::int64_t base = InstanteDeFechaUtc(medianoche).segundos;
    const auto diaLocal = [&](std::int64_t s) {
        const FechaHora f = huso.ALocal({s});
        return DiasDesdeEpoca(f.anio, f.mes, f.dia);
    };
    const std::int64_t numeroDia = DiasDesdeEpoca(dia.anio, dia.mes, dia.dia);
    // First instant whose local date is at least `n`.
    const auto primerInstante = [&](std::int64_t n) {
        // Local midnight falls 14 h before base at UTC+14 and 12 h after it at UTC-12. One hour
        // more on each side puts a before the day and b inside it or later, as the bisection
        // needs.
        std::int64_t a = base + (n - numeroDia) * 86400 - 15 * 3600;
        std::int64_t b = base + (n - numeroDia) * 86400 + 13 * 3600;
        while (b - a > 1) {
            const std::int64_t m = a + (b - a) / 2;
            (diaLocal(m) >= n ? b : a) = m;
        }
        return b;
    };
    // Searched for rather than assumed to be 0:00: where the clocks jump forward at midnight, the
    // day begins at 1:00. With hasta found the same way, a day of clock change may span 23 or 25
    // hours.
    const std::int64_t desde = primerInstante(numeroDia);
    const std::int64_t hasta = primerInstante(numeroDia + 1);
    const CondicionesSpa condiciones = CondicionesDeLugar(latitud, lugar);
    // The local day of the first or last date may reach into a UTC year the sun is not stated for.
    if (!CalcularSpa({desde}, condiciones) || !CalcularSpa({hasta - 1}, condiciones)) {
        return Resultado<OrtoOcaso>::Error("El día queda en parte fuera de los años -2000 a 6000 "
                                           "que abarca el cálculo del sol.");
    }
    // Both ends of the day have just given a result, which is what lets the scan dereference
    // CalcularSpa without a test.
    const Cruces c = BuscarCruces(
        desde, hasta, [&](std::int64_t s) { return CalcularSpa({s}, condiciones)->sol.elevacion; });
    // Each instant goes back through the zone, so a crossing after a clock change reads on the new
    // clock.
    return AOrtoOcaso(c, [&](std::int64_t s) { return huso.ALocal({s}); });
}

} // namespace modelo
