// libFuzzer target: the ".esc" reader, all or nothing, and its write-back round trip.
#include "modelo/ficheros/FicheroEscenario.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// A fixed moment, so that the same bytes meet the same starting scenario in every run.
const modelo::FechaHora kMomento{2009, 6, 21, 12, 0, 0};

void Exigir(bool condicion, const char* que) {
    if (!condicion) {
        // Written before the abort, so that the report says which rule failed.
        std::fprintf(stderr, "fuzz_escenario: %s\n", que);
        std::abort();
    }
}

// A template, so that arrays of different number types share the check. An empty array passes.
template <class Valores> bool Finitos(const Valores& valores) {
    for (const auto v : valores) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

void ExigirInvariantes(const modelo::CEscenario& e) {
    for (const modelo::CVertiente& v : e.vertientes) {
        // A negative numPaneles turns into a huge number in the cast and fails too.
        Exigir(v.posicionX.size() == static_cast<std::size_t>(v.numPaneles) &&
                   v.posicionY.size() == v.posicionX.size(),
               "a panel count that is not the length of its arrays");
    }
    const modelo::CBuffersRender& b = e.buffers;
    Exigir(Finitos(b.bufferVertices) && Finitos(b.bufferNormales) && Finitos(b.bufferColores),
           "a value that is not finite in the render arrays");
    // Three values make a vertex: 12 values are 4 vertices, and 3 is the highest index that
    // passes. Without vertices no index does.
    const std::size_t vertices = b.bufferVertices.size() / 3;
    for (const std::uint32_t i : b.bufferIndices) {
        Exigir(i < vertices, "a render index past the vertices");
    }
    Exigir(std::isfinite(b.radio), "a scene radius that is not finite");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
    const std::string_view texto(reinterpret_cast<const char*>(datos), tamano);
    // Built once: a successful read sets every value the file holds, whatever the scenario held
    // before, and a refused one changes nothing, so each input still meets the same scenario.
    static modelo::CEscenario e(kMomento, kMomento);
    // Kept apart from `e`, since it only receives text that `e` has written.
    static modelo::CEscenario otro(kMomento, kMomento);
    // Taken before reading, to show afterwards that a refused file left the scenario as it was.
    const std::string antes = modelo::TextoEscenario(e);
    const modelo::InformeFichero informe = modelo::LeerEscenario(e, texto);
    if (informe != modelo::ResultadoFichero::Correcto) {
        Exigir(!informe.motivo.empty(), "a refusal without a reason");
        Exigir(modelo::TextoEscenario(e) == antes, "a refused file changed the scenario");
        return 0;
    }
    ExigirInvariantes(e);

    // The input itself is not compared with what is written. The round trip starts from this text,
    // which must read back and be written again byte for byte.
    const std::string escrito = modelo::TextoEscenario(e);
    Exigir(modelo::LeerEscenario(otro, escrito) == modelo::ResultadoFichero::Correcto,
           "the text written does not read back");
    ExigirInvariantes(otro);
    Exigir(modelo::TextoEscenario(otro) == escrito, "the text written reads as another scenario");
    for (std::size_t i = 0; i < e.vertientes.size(); ++i) {
        // Equal texts are not enough: the positions in memory must match exactly, without
        // tolerance.
        Exigir(otro.vertientes[i].posicionX == e.vertientes[i].posicionX &&
                   otro.vertientes[i].posicionY == e.vertientes[i].posicionY,
               "the text written lays the panels out elsewhere");
    }
    return 0;
}
