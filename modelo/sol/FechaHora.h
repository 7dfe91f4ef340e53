// FechaHora: a local calendar date and time of one-second resolution, for any year.
#pragma once

#include <functional>

namespace modelo {

struct FechaHora {
    int anio = 2000;
    int mes = 1; // 1..12
    int dia = 1;
    int hora = 0;
    int minuto = 0;
    int segundo = 0;

    // The local clock now. Only the program's entry points read it; everything else is handed
    // a Reloj.
    static FechaHora Ahora();

    // hour + minute / 60 + second / 3600, as the sun wants it.
    double HoraDecimal() const { return hora + minuto / 60.0 + segundo / 3600.0; }
    int DiaDelAnio() const;

    friend bool operator==(const FechaHora&, const FechaHora&) = default;
};

// The date of `fecha` at the time of day of `hora`: the moment a scenario keeps in two halves.
constexpr FechaHora MomentoDe(const FechaHora& fecha, const FechaHora& hora) {
    return {fecha.anio, fecha.mes, fecha.dia, hora.hora, hora.minuto, hora.segundo};
}

// Where the present moment comes from: FechaHora::Ahora in the program, a fixed moment in tests.
using Reloj = std::function<FechaHora()>;

} // namespace modelo
