// The days of a period and the instants of each day.
#include "modelo/sol/PeriodoSimulacion.h"

namespace modelo {

// Lists the sun's positions over one day, a whole year or the 15th of each month, at a fixed step
// in minutes from midnight. MuestrasPeriodo gives an empty list for a period that PeriodoValido
// refuses, and otherwise adds the samples in order of date and hour.
bool PeriodoValido(const PeriodoSimulacion& p) {
    if (p.pasoMinutos < 1 || p.pasoMinutos > kPasoMaximoMinutos) {
        return false;
    }
    // The other two kinds walk the months themselves, so mes and dia are not looked at for them.
    if (p.tipo != TipoPeriodo::Dia) {
        return true;
    }
    return p.mes >= 1 && p.mes <= 12 && p.dia >= 1 && p.dia <= DiasDelMes(p.anio, p.mes);
}

std::vector<MuestraSolar> MuestrasPeriodo(const PeriodoSimulacion& p, double latitud) {
    std::vector<MuestraSolar> muestras;
    if (!PeriodoValido(p)) {
        return muestras;
    }
    // Rounded up, so a step that does not divide the day still covers its end: 50 minutes give
    // 1489 / 50 = 29 samples, the last at 23:20.
    const int porDia = (24 * 60 + p.pasoMinutos - 1) / p.pasoMinutos;
    const auto dia = [&](int mes, int diaDelMes) {
        const double diaDelAnio = DiaDelAnio(p.anio, mes, diaDelMes);
        for (int k = 0; k < porDia; ++k) {
            // Worked out from k each time, so no rounding error builds up along the day.
            const double hora = k * p.pasoMinutos / 60.0;
            muestras.push_back({mes, hora, PosicionSol(latitud, diaDelAnio, hora)});
        }
    };
    switch (p.tipo) {
    case TipoPeriodo::Dia:
        muestras.reserve(porDia);
        dia(p.mes, p.dia);
        break;
    case TipoPeriodo::Anio:
        muestras.reserve(static_cast<std::size_t>(porDia) * kDiasMaximos);
        for (int mes = 1; mes <= 12; ++mes) {
            for (int d = 1; d <= DiasDelMes(p.anio, mes); ++d) {
                dia(mes, d);
            }
        }
        break;
    case TipoPeriodo::AnioDia15:
        muestras.reserve(static_cast<std::size_t>(porDia) * 12);
        for (int mes = 1; mes <= 12; ++mes) {
            dia(mes, 15);
        }
        break;
    }
    return muestras;
}

} // namespace modelo
