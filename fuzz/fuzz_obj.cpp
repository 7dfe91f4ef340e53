// libFuzzer target: the OBJ mesh reader on raw bytes, in every unit and up axis; what it accepts
// must be a mesh of finite, bounded vertices whose every face names three of them.
#include "modelo/ficheros/LecturaObj.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

using namespace modelo;

void Exigir(bool condicion, const char* que) {
    if (!condicion) {
        std::fprintf(stderr, "fuzz_obj: %s\n", que);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
    const std::string_view texto(reinterpret_cast<const char*>(datos), n);
    for (const UnidadMalla unidad :
         {UnidadMalla::Metro, UnidadMalla::Centimetro, UnidadMalla::Milimetro}) {
        for (const EjeVerticalMalla eje : {EjeVerticalMalla::Z, EjeVerticalMalla::Y}) {
            const Resultado<CMalla> r = LeerMallaObj(texto, unidad, eje);
            if (!r) {
                Exigir(!r.Mensaje().empty(), "a refusal without a reason");
                continue;
            }
            const CMalla& m = *r;
            Exigir(m.numCaras() > 0 && m.numCaras() <= kMaximoTriangulosObj, "a face count out");
            Exigir(m.normales.size() == m.caras.size(), "a normal per face");
            for (const Vector3& v : m.vertices) {
                for (const double c : v) {
                    Exigir(std::isfinite(c) && std::fabs(c) <= kMaximaCoordenadaObj,
                           "a vertex not finite or too far");
                }
            }
            for (const auto& cara : m.caras) {
                for (const int i : cara) {
                    Exigir(i >= 0 && i < m.numVertices(), "a face naming no vertex");
                }
            }
        }
    }
    return 0;
}
