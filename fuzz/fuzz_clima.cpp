// libFuzzer target: the weather-file readers, each and the one that tells the format, on raw
// bytes; what they accept must be a whole year of measurements that the sun samples can use.
#include "modelo/clima/FicheroClima.h"
#include "modelo/clima/MuestrasClima.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

using namespace modelo;

// abort() makes libFuzzer report a crash and keep the input. Unlike assert, it also works with
// NDEBUG defined.
void Exigir(bool condicion, const char* que) {
    if (!condicion) {
        std::fprintf(stderr, "fuzz_clima: %s\n", que);
        std::abort();
    }
}

bool Irradiancia(double x) {
    // Both limits are included, so the zeros of the night pass. NaN and infinity do not.
    return std::isfinite(x) && x >= 0.0 && x <= kIrradianciaMaxima;
}

// A refusal only has to give its reason. Accepted data must also pass through MuestrasClima, which
// catches a year that reads well but cannot be used.
void ExigirDatos(const Resultado<DatosClima>& r) {
    if (!r) {
        Exigir(!r.Mensaje().empty(), "a refusal without a reason");
        return;
    }
    const DatosClima& d = *r;
    Exigir(std::isfinite(d.latitud) && std::abs(d.latitud) <= 90.0, "a latitude out of range");
    Exigir(std::isfinite(d.longitud) && std::abs(d.longitud) <= 180.0, "a longitude out of range");
    // Elevation and time zone are optional: absent they pass, present they must make sense.
    Exigir(!d.elevacion || std::isfinite(*d.elevacion), "an elevation that is not finite");
    Exigir(!d.husoHoras || (std::isfinite(*d.husoHoras) && std::abs(*d.husoHoras) <= 14.0),
           "a time zone out of range");
    // 365 × 24 = 8760 hours, or 366 × 24 = 8784 in a leap year.
    Exigir(d.registros.size() == 8760 || d.registros.size() == 8784, "not a year of hours");
    for (const RegistroClima& registro : d.registros) {
        Exigir(Irradiancia(registro.dni) && Irradiancia(registro.dhi),
               "an irradiance that is no measurement");
    }
    CondicionesSpa lugar;
    lugar.latitud = d.latitud;
    lugar.longitud = d.longitud;
    // Without an elevation the place is taken at sea level.
    lugar.elevacion = d.elevacion.value_or(0.0);
    const std::vector<MuestraSolar> muestras = MuestrasClima(d, lugar);
    // One sample for each record: a dropped record shows up here as a shorter list.
    Exigir(muestras.size() == d.registros.size(), "records whose sun cannot be placed");
    for (const MuestraSolar& m : muestras) {
        Exigir(m.mes >= 1 && m.mes <= 12 && m.hora >= 0.0 && m.hora < 24.0,
               "a sample outside the month-by-hour table");
        Exigir(std::isfinite(m.sol.azimut) && std::isfinite(m.sol.elevacion),
               "a sun that is not finite");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
    // A view over the fuzzer's bytes, with no NUL at the end, so the readers must keep to its
    // length.
    const std::string_view texto(reinterpret_cast<const char*>(datos), tamano);
    const Resultado<DatosClima> epw = LeerEpw(texto);
    const Resultado<DatosClima> tmy3 = LeerTmy3(texto);
    const Resultado<DatosClima> pvgis = LeerPvgis(texto);
    const Resultado<DatosClima> clima = LeerClima(texto);
    for (const Resultado<DatosClima>* r : {&epw, &tmy3, &pvgis, &clima}) {
        ExigirDatos(*r);
    }
    if (clima) {
        // Whatever is neither Epw nor Tmy3 is taken as PVGIS, so a further format needs its own
        // branch here. Only the number of records is compared, not their values.
        const Resultado<DatosClima>& propio = clima->formato == FormatoClima::Epw    ? epw
                                              : clima->formato == FormatoClima::Tmy3 ? tmy3
                                                                                     : pvgis;
        Exigir(propio.Correcto() && propio->registros.size() == clima->registros.size(),
               "the format told reads otherwise than its own reader");
    }
    return 0;
}
