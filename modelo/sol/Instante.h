// InstanteUtc: a point in time as whole seconds from 1970-01-01 00:00:00 UTC, with its civil
// UTC date and its Julian day.
#pragma once

#include "modelo/sol/FechaHora.h"

#include <compare>
#include <cstdint>

namespace modelo {

struct InstanteUtc {
    std::int64_t segundos = 0;

    friend auto operator<=>(const InstanteUtc&, const InstanteUtc&) = default;
};

// Days from 1970-01-01 to a proleptic Gregorian date; negative before it.
std::int64_t DiasDesdeEpoca(int anio, int mes, int dia);

// The civil fields read as UTC. Fields out of their ranges carry over (hour 24 is the next
// day's 0:00), so callers can step through days and hours by arithmetic.
InstanteUtc InstanteDeFechaUtc(const FechaHora& utc);
FechaHora FechaUtcDeInstante(InstanteUtc instante);

// Julian day of the instant on the UT scale.
double DiaJuliano(InstanteUtc instante);

} // namespace modelo
