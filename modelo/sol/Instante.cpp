// Civil dates to day counts and back, by the era-based Gregorian day-count algorithm.
#include "modelo/sol/Instante.h"

namespace modelo {

namespace {

// Converts between civil UTC fields and a signed count of seconds, by way of a count of days, and
// gives the Julian day of such a count. Both directions begin the year in March, so that the leap
// day comes last, and work in eras of 400 years, which are 146097 days long. Splits that may meet
// negative numbers go through DividirHaciaAbajo, so dates before 1970 follow the same path.
constexpr std::int64_t kSegundosDia = 86400;
constexpr double kDiaJulianoEpoca = 2440587.5; // 1970-01-01 00:00 UT

// Rounds towards minus infinity, where plain division rounds towards zero: second -1 falls on day
// -1, at second 86399 of it.
std::int64_t DividirHaciaAbajo(std::int64_t a, std::int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

} // namespace

std::int64_t DiasDesdeEpoca(int anio, int mes, int dia) {
    // Months out of 1..12 carry into the year first.
    std::int64_t y = anio + DividirHaciaAbajo(mes - 1, 12);
    // Month 13 becomes month 1 of the next year, and month 0 becomes month 12 of the year before.
    const std::int64_t m = mes - 1 - 12 * DividirHaciaAbajo(mes - 1, 12) + 1;
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = DividirHaciaAbajo(y, 400);
    const std::int64_t anioEra = y - era * 400;                                     // [0, 399]
    // With March as month 0, (153 * month + 2) / 5 is the number of days before it: 31 for April.
    // The day is simply added, so one past the month's end carries over.
    const std::int64_t diaAnio = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + dia - 1; // [0, 365]
    const std::int64_t diaEra =
        anioEra * 365 + anioEra / 4 - anioEra / 100 + diaAnio; // [0, 146096]
    return era * 146097 + diaEra - 719468;
}

InstanteUtc InstanteDeFechaUtc(const FechaHora& f) {
    return {DiasDesdeEpoca(f.anio, f.mes, f.dia) * kSegundosDia + std::int64_t{f.hora} * 3600 +
            std::int64_t{f.minuto} * 60 + f.segundo};
}

FechaHora FechaUtcDeInstante(InstanteUtc instante) {
    const std::int64_t dias = DividirHaciaAbajo(instante.segundos, kSegundosDia);
    const std::int64_t s = instante.segundos - dias * kSegundosDia;
    const std::int64_t z = dias + 719468;
    const std::int64_t era = DividirHaciaAbajo(z, 146097);
    const std::int64_t diaEra = z - era * 146097;
    // The leap days come out before dividing by 365. The era's last day, 146096, gives 145999 /
    // 365 = 399; undivided by the corrections it would give 400.
    const std::int64_t anioEra = (diaEra - diaEra / 1460 + diaEra / 36524 - diaEra / 146096) / 365;
    const std::int64_t diaAnio = diaEra - (365 * anioEra + anioEra / 4 - anioEra / 100);
    const std::int64_t mp = (5 * diaAnio + 2) / 153;
    const int dia = static_cast<int>(diaAnio - (153 * mp + 2) / 5 + 1);
    const int mes = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close the year that began the March before, so they get the 1 back.
    const int anio = static_cast<int>(anioEra + era * 400 + (mes <= 2 ? 1 : 0));
    return {anio,
            mes,
            dia,
            static_cast<int>(s / 3600),
            static_cast<int>(s % 3600 / 60),
            static_cast<int>(s % 60)};
}

double DiaJuliano(InstanteUtc instante) {
    // Whole days and the day's fraction apart, so the large count loses no second.
    const std::int64_t dias = DividirHaciaAbajo(instante.segundos, kSegundosDia);
    const double fraccion =
        static_cast<double>(instante.segundos - dias * kSegundosDia) / kSegundosDia;
    return kDiaJulianoEpoca + static_cast<double>(dias) + fraccion;
}

} // namespace modelo
