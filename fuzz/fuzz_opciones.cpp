// libFuzzer target: the command-line options reader over the table, both modes, any arguments.
#include "lineaordenes/ModoSombras.h"
#include "lineaordenes/SolOpciones.h"
#include "lineaordenes/TablaOpciones.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

using namespace lineaordenes;

// Stops at the first broken rule, so the code after a call can count on its condition.
void Exigir(bool condicion, const char* que) {
    if (!condicion) {
        std::fprintf(stderr, "fuzz_opciones: %s\n", que);
        std::abort();
    }
}

// The arguments of one command line: the input split at each NUL or line break.
std::vector<std::string_view> Argumentos(std::string_view texto) {
    // The loop goes one step past the last byte to take the tail as an argument as well. Empty
    // pieces stay: "a", two line breaks and "b" give "a", "" and "b", and an empty input gives one
    // empty argument.
    std::vector<std::string_view> argumentos;
    std::size_t inicio = 0;
    for (std::size_t i = 0; i <= texto.size(); ++i) {
        // The end is tested first, so that texto[i] is not read past the input.
        if (i == texto.size() || texto[i] == '\0' || texto[i] == '\n') {
            // The pieces are views into the input and hold only while its bytes do.
            argumentos.push_back(texto.substr(inicio, i - inicio));
            inicio = i + 1;
        }
    }
    return argumentos;
}

// Both ends are included. A value must be finite even when the option has no range.
bool EnRango(double x, const std::optional<Rango>& rango) {
    return std::isfinite(x) && (!rango || (x >= rango->minimo && x <= rango->maximo));
}

// Each value read is of its option's kind, within its range; a refusal says why.
void ExigirLinea(Modo modo, const LineaLeida& linea, std::size_t maxPosicionales) {
    // The text of the error is itself the reason for the refusal. The checks below are for
    // accepted lines.
    if (!linea.error.empty()) {
        return;
    }
    Exigir(linea.posicionales.size() <= maxPosicionales, "more positional arguments than allowed");
    for (const Opcion& o : TablaOpciones()) {
        // The option's id is the index into the values, so each id in the table must be lower than
        // their number.
        const std::optional<ValorOpcion>& v = linea.valores[static_cast<std::size_t>(o.id)];
        if (!v) {
            continue;
        }
        Exigir(o.En(modo), "a value for an option of the other mode");
        // There is no default case, so that a compiler warning can point here when TipoValor gains
        // a value.
        switch (o.tipo) {
        case TipoValor::Ninguno:
            // A flag that was given holds monostate, which differs from the empty optional skipped
            // above.
            Exigir(std::holds_alternative<std::monostate>(*v), "a flag with a value");
            break;
        case TipoValor::Real:
            // The kind is tested before std::get, which throws when the variant holds another one.
            // The cases below keep the same order.
            Exigir(std::holds_alternative<double>(*v) && EnRango(std::get<double>(*v), o.rango),
                   "a number out of its range");
            break;
        case TipoValor::Entero:
            Exigir(std::holds_alternative<int>(*v) && EnRango(std::get<int>(*v), o.rango),
                   "a whole number out of its range");
            break;
        case TipoValor::Eleccion: {
            Exigir(std::holds_alternative<int>(*v), "a choice that is no choice");
            bool conocida = false;
            for (const Eleccion& e : o.elecciones) {
                // The choice is held as the number of one of the option's `elecciones`. With an
                // empty list no number passes.
                conocida = conocida || e.valor == std::get<int>(*v);
            }
            Exigir(conocida, "a choice outside the option's choices");
            break;
        }
        case TipoValor::Fecha:
        case TipoValor::Hora:
            // Both share one type, so a date and an hour cannot be told apart here.
            Exigir(std::holds_alternative<modelo::FechaHora>(*v), "a date that is no date");
            break;
        case TipoValor::Tamano: {
            Exigir(std::holds_alternative<Tamano>(*v), "a size that is no size");
            const Tamano t = std::get<Tamano>(*v);
            // One range serves for both sides.
            Exigir(EnRango(t.ancho, o.rango) && EnRango(t.alto, o.rango), "a side out of range");
            break;
        }
        case TipoValor::Ruta:
            Exigir(std::holds_alternative<std::string>(*v) && !std::get<std::string>(*v).empty(),
                   "an empty path");
            break;
        case TipoValor::Huso:
            Exigir(std::holds_alternative<modelo::HusoHorario>(*v), "a zone that is no zone");
            break;
        case TipoValor::Reales:
            // An empty list is refused first, since the loop below would pass over it without a
            // word.
            Exigir(std::holds_alternative<std::vector<double>>(*v) &&
                       !std::get<std::vector<double>>(*v).empty(),
                   "no numbers");
            for (const double x : std::get<std::vector<double>>(*v)) {
                Exigir(EnRango(x, o.rango), "a number of a list out of its range");
            }
            break;
        }
    }
    const modelo::Resultado<OpcionesSol> sol = LeerOpcionesSol(linea);
    Exigir(sol.Correcto() || !sol.Mensaje().empty(), "a refusal of the sun options without reason");
    // Reads as an implication: if the options were accepted and ask for legal time, they must
    // carry a zone. Testing Correcto() first keeps sol-> from being used on a refusal.
    Exigir(!sol.Correcto() || !sol->horaOficial || sol->huso, "a legal time without a zone");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
    // The same arguments are read four times, in two modes and with no or one positional argument
    // allowed, and then once more by AnalizarArgumentosSombras.
    const std::vector<std::string_view> argumentos =
        Argumentos({reinterpret_cast<const char*>(datos), tamano});
    for (const Modo modo : {Modo::Render, Modo::Sombras}) {
        for (const std::size_t maxPosicionales : {std::size_t{0}, std::size_t{1}}) {
            ExigirLinea(modo, LeerLinea(modo, argumentos, maxPosicionales), maxPosicionales);
        }
    }
    const AnalisisArgumentosSombras sombras = AnalizarArgumentosSombras(argumentos);
    if (sombras.error.empty()) {
        const OpcionesModoSombras& o = sombras.opciones;
        Exigir(o.hilos <= 256 && o.pasoMinutos >= 1, "threads or step out of range");
        // Asking for help or the version lifts the rule that a weather file needs a period.
        Exigir(o.ayuda || o.version || !o.clima || o.periodo, "a weather file without a period");
    }
    return 0;
}
