// Dates and times as whole numbers between their separators, checked against the calendar.
#include "modelo/sol/LecturaFechaHora.h"

#include "modelo/sol/Sol.h"
#include "modelo/texto/LecturaValores.h"

#include <array>
#include <span>

namespace modelo {

// Splits a text into whole numbers with LeerEnteros and gives a value only if each one is in
// range, leaving the fields it does not read at FechaHora's defaults.
std::optional<FechaHora> LeerFecha(std::string_view texto) {
    std::array<int, 3> v{};
    if (!LeerEnteros(texto, '-', v) || v[0] < 1 || v[0] > 9999 || v[1] < 1 || v[1] > 12 ||
        v[2] < 1 || v[2] > DiasDelMes(v[0], v[1])) {
        return std::nullopt;
    }
    FechaHora f;
    f.anio = v[0];
    f.mes = v[1];
    f.dia = v[2];
    return f;
}

std::optional<FechaHora> LeerHora(std::string_view texto) {
    std::array<int, 3> v{};
    // The first and last colon differ when there are two or more. Otherwise two numbers are read
    // and the seconds stay 0.
    const bool conSegundos = texto.find(':') != texto.rfind(':');
    if (!LeerEnteros(texto, ':', std::span(v).first(conSegundos ? 3 : 2)) || v[0] < 0 ||
        v[0] > 23 || v[1] < 0 || v[1] > 59 || v[2] < 0 || v[2] > 59) {
        return std::nullopt;
    }
    FechaHora h;
    h.hora = v[0];
    h.minuto = v[1];
    h.segundo = v[2];
    return h;
}

} // namespace modelo
