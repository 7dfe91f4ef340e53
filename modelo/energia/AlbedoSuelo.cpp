// The albedo's checks and the reflected light.
#include "modelo/energia/AlbedoSuelo.h"

#include "modelo/geometria/Angulos.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace modelo {

namespace {

// Builds a table of twelve monthly albedos, and turns global light into the part a tilted plane
// gets back from the ground. Both factories validate before handing out an object, so DelMes and
// IrradianciaReflejada do no range check on the albedo.
constexpr std::array<const char*, 12> kMeses{"enero",      "febrero", "marzo",     "abril",
                                             "mayo",       "junio",   "julio",     "agosto",
                                             "septiembre", "octubre", "noviembre", "diciembre"};

bool AlbedoValido(double a) {
    return std::isfinite(a) && a >= 0.0 && a <= 1.0;
}

} // namespace

Resultado<AlbedoSuelo> AlbedoSuelo::Anual(double albedo) {
    if (!AlbedoValido(albedo)) {
        return Resultado<AlbedoSuelo>::Error("El albedo debe ser un número de 0 a 1.");
    }
    AlbedoSuelo a;
    a.meses_.fill(albedo);
    return a;
}

Resultado<AlbedoSuelo> AlbedoSuelo::Mensual(const std::vector<double>& albedos) {
    if (albedos.size() != 12) {
        return Resultado<AlbedoSuelo>::Error("Se esperaban 12 albedos mensuales y hay " +
                                             std::to_string(albedos.size()) + ".");
    }
    AlbedoSuelo a;
    // The first bad month ends the loop, and the half-filled table is dropped with it.
    for (std::size_t i = 0; i < 12; ++i) {
        if (!AlbedoValido(albedos[i])) {
            return Resultado<AlbedoSuelo>::Error(std::string("El albedo de ") + kMeses[i] +
                                                 " debe ser un número de 0 a 1.");
        }
        a.meses_[i] = albedos[i];
    }
    // The flag takes part in equality: twelve equal months still differ from the same value set
    // through Anual.
    a.mensual_ = true;
    return a;
}

double AlbedoSuelo::DelMes(int mes) const {
    // Month 0 reads January and 13 reads December, so the index stays inside the table.
    return meses_[static_cast<std::size_t>(std::clamp(mes, 1, 12) - 1)];
}

double VistaSuelo(double inclinacion) {
    // 0 for a horizontal plane, 0.5 for a vertical one.
    return (1.0 - std::cos(GradosARadianes(inclinacion))) / 2.0;
}

double IrradianciaReflejada(double ghi, double albedo, double inclinacion) {
    // 800 W/m² at albedo 0.2 and 30° of tilt give 800 · 0.2 · 0.067, about 10.7 W/m².
    return std::max(0.0, ghi) * albedo * VistaSuelo(inclinacion);
}

} // namespace modelo
