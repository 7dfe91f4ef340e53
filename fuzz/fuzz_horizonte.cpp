// libFuzzer target: the PVGIS horizon reader and the scenario's horizon line, on raw bytes; what
// they accept must be a profile that its own checks accept, and the line must come back as read.
#include "modelo/entorno/FicheroHorizonte.h"
#include "modelo/ficheros/LineaHorizonte.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

using namespace modelo;

void Exigir(bool condicion, const char* que) {
    if (!condicion) {
        std::fprintf(stderr, "fuzz_horizonte: %s\n", que);
        std::abort();
    }
}

void ExigirPerfil(const Resultado<PerfilHorizonte>& r) {
    if (!r) {
        Exigir(!r.Mensaje().empty(), "a refusal without a reason");
        return;
    }
    Exigir(PerfilHorizonte::Crear(r->Puntos()).Correcto(), "a profile its checks refuse");
    for (double azimut = -180.0; azimut <= 180.0; azimut += 7.25) {
        const double e = r->Elevacion(azimut);
        Exigir(std::isfinite(e) && e >= 0.0 && e < 90.0, "an elevation out of range");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
    const std::string_view texto(reinterpret_cast<const char*>(datos), tamano);
    const Resultado<PerfilHorizonte> pvgis = LeerHorizontePvgis(texto);
    ExigirPerfil(pvgis);
    const Resultado<PerfilHorizonte> linea = LeerValorHorizonte(texto);
    ExigirPerfil(linea);
    if (linea) {
        const Resultado<PerfilHorizonte> otra = LeerValorHorizonte(EscribirValorHorizonte(*linea));
        Exigir(otra.Correcto() && *otra == *linea, "the line does not come back as it was read");
    }
    return 0;
}
