// Reading the local clock into a calendar value.
#include "modelo/sol/FechaHora.h"

#include "modelo/sol/Sol.h"

#include <ctime>

namespace modelo {

FechaHora FechaHora::Ahora() {
    const std::time_t ahora = std::time(nullptr);
    std::tm local{};
    localtime_r(&ahora, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

int FechaHora::DiaDelAnio() const {
    return modelo::DiaDelAnio(anio, mes, dia);
}

} // namespace modelo
