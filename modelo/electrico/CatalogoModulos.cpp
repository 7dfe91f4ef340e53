// The module catalogue through one table of fields, for reading and for writing.
#include "modelo/electrico/CatalogoModulos.h"

#include <array>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <type_traits>
#include <variant>

#include "modelo/texto/LecturaValores.h"

namespace modelo {

namespace {

// Ties a key of the text to the ModuloFV member it fills. The alternative held by the variant
// picks how the value is parsed in Asignar and printed in EscribirCatalogoModulos, so a new field
// of an existing type needs only a new row in kCampos, while a new type needs a branch in both
// visitors.
struct Campo {
    const char* clave;
    std::variant<std::string ModuloFV::*, double ModuloFV::*, int ModuloFV::*,
                 TipoCelula ModuloFV::*>
        miembro;
};

// The order here is the order fields are written in and the order in which missing ones are looked
// for. The size is spelled out and must match the rows: with too few, the rest would hold a null
// clave that the key search compares against.
const std::array<Campo, 16> kCampos{{
    {"nombre", &ModuloFV::nombre},
    {"pmpp", &ModuloFV::pmpp},
    {"vmpp", &ModuloFV::vmpp},
    {"impp", &ModuloFV::impp},
    {"voc", &ModuloFV::voc},
    {"isc", &ModuloFV::isc},
    {"coef_pmpp", &ModuloFV::coefPmpp},
    {"coef_voc", &ModuloFV::coefVoc},
    {"coef_isc", &ModuloFV::coefIsc},
    {"celulas_serie", &ModuloFV::celulasSerie},
    {"columnas", &ModuloFV::columnas},
    {"filas", &ModuloFV::filas},
    {"tipo_celula", &ModuloFV::tipoCelula},
    {"diodos", &ModuloFV::diodos},
    {"largo", &ModuloFV::largo},
    {"ancho", &ModuloFV::ancho},
}};

// Returns a view into the same characters, so it lives no longer than the text it came from.
// Dropping '\r' lets lines ending in CR LF read like those ending in LF.
std::string_view Recortar(std::string_view s) {
    const auto blanco = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blanco(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && blanco(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Empty when the value fits the field; why not otherwise.
std::string Asignar(ModuloFV& m, const Campo& campo, std::string_view valor) {
    // The visitor is compiled once per member type, and T selects the branch. A value that is
    // refused leaves the member as it was.
    return std::visit(
        [&](auto miembro) -> std::string {
            using T = std::remove_cvref_t<decltype(m.*miembro)>;
            if constexpr (std::is_same_v<T, std::string>) {
                m.*miembro = std::string(valor);
            } else if constexpr (std::is_same_v<T, double>) {
                const auto x = LeerReal(valor);
                if (!x) {
                    return CitarValor(valor) + " " + MotivoNumeroNoValido(valor);
                }
                m.*miembro = *x;
            } else if constexpr (std::is_same_v<T, int>) {
                const auto x = LeerEntero(valor);
                if (!x) {
                    return CitarValor(valor) + " " + MotivoNumeroNoValido(valor, true);
                }
                m.*miembro = *x;
            } else {
                // The match is exact, so "Media" with a capital is refused.
                if (valor == "entera") {
                    m.*miembro = TipoCelula::Entera;
                } else if (valor == "media") {
                    m.*miembro = TipoCelula::Media;
                } else {
                    return CitarValor(valor) + " no es «entera» ni «media».";
                }
            }
            return {};
        },
        campo.miembro);
}

std::string EnLinea(int linea, const std::string& mensaje) {
    return "Línea " + std::to_string(linea) + ": " + mensaje;
}

// Without a format or precision, to_chars gives the shortest text that reads back to the same
// double, with a "." in any locale. If it failed, nothing would be appended.
void EscribirReal(std::string& texto, double x) {
    std::array<char, 64> b{};
    const auto [fin, error] = std::to_chars(b.data(), b.data() + b.size(), x);
    texto.append(b.data(), error == std::errc() ? fin : b.data());
}

} // namespace

// Takes the text line by line and returns at the first error, so the modules already read are
// dropped with it. The pieces are views into texto; only what Asignar stores in the module
// outlives the call.
Resultado<std::vector<ModuloFV>> LeerCatalogoModulos(std::string_view texto) {
    using R = Resultado<std::vector<ModuloFV>>;
    std::vector<ModuloFV> modulos;
    int numero = 0;
    while (!texto.empty()) {
        const auto salto = texto.find('\n');
        const std::string_view linea = Recortar(texto.substr(0, salto));
        // A last line without a newline consumes all that is left, which ends the loop.
        texto.remove_prefix(salto == std::string_view::npos ? texto.size() : salto + 1);
        // Counted before blank and comment lines are skipped, so the number in a message is the
        // line's place in the file.
        ++numero;
        if (linea.empty() || linea.front() == '#') {
            continue;
        }
        ModuloFV m;
        std::array<bool, kCampos.size()> visto{};
        std::string_view resto = linea;
        while (true) {
            const auto fin = resto.find(';');
            const std::string_view par = Recortar(resto.substr(0, fin));
            // Empty pieces are passed over, so a ";" at the end of the line is allowed. A line
            // holding only ";" gets through here and then fails for lacking nombre.
            if (!par.empty()) {
                // The first "=" splits the pair and later ones stay in the value: "nombre=A=B"
                // names the module "A=B".
                const auto igual = par.find('=');
                if (igual == std::string_view::npos) {
                    return R::Error(
                        EnLinea(numero, CitarValor(par) + " no es un campo «clave=valor»."));
                }
                const std::string_view clave = Recortar(par.substr(0, igual));
                const std::string_view valor = Recortar(par.substr(igual + 1));
                std::size_t k = 0;
                while (k < kCampos.size() && clave != kCampos[k].clave) {
                    ++k;
                }
                if (k == kCampos.size()) {
                    return R::Error(
                        EnLinea(numero, "el campo " + CitarValor(clave) + " no existe."));
                }
                const std::string campo = std::string("campo «") + kCampos[k].clave + "»: ";
                if (visto[k]) {
                    return R::Error(EnLinea(numero, campo + "aparece dos veces."));
                }
                visto[k] = true;
                if (const std::string error = Asignar(m, kCampos[k], valor); !error.empty()) {
                    return R::Error(EnLinea(numero, campo + error));
                }
            }
            if (fin == std::string_view::npos) {
                break;
            }
            resto.remove_prefix(fin + 1);
        }
        // Needed before ValidarModulo, as a field not given would otherwise be judged by whatever
        // ModuloFV starts with.
        for (std::size_t k = 0; k < kCampos.size(); ++k) {
            if (!visto[k]) {
                return R::Error(
                    EnLinea(numero, std::string("falta el campo «") + kCampos[k].clave + "»."));
            }
        }
        if (const auto error = ValidarModulo(m)) {
            return R::Error(EnLinea(numero, *error));
        }
        // Names are compared byte for byte, so two that differ only in case are both kept.
        for (const ModuloFV& otro : modulos) {
            if (otro.nombre == m.nombre) {
                return R::Error(EnLinea(numero, "campo «nombre»: el módulo " +
                                                    CitarValor(m.nombre) + " ya está definido."));
            }
        }
        modulos.push_back(std::move(m));
    }
    // A text of nothing but comments and blank lines is an error, not an empty catalogue.
    if (modulos.empty()) {
        return R::Error("El fichero de módulos no contiene ningún módulo.");
    }
    return modulos;
}

Resultado<std::vector<ModuloFV>> LeerFicheroCatalogoModulos(const std::string& ruta) {
    std::ifstream fichero(ruta, std::ios::binary);
    if (!fichero) {
        return Resultado<std::vector<ModuloFV>>::Error("No se puede abrir el fichero de módulos " +
                                                       CitarValor(ruta) + ".");
    }
    std::ostringstream contenido;
    // With an empty file this sets the fail bit of contenido, but str() still returns an empty
    // text, which is then refused for having no modules.
    contenido << fichero.rdbuf();
    // The temporary string lasts until the call returns, long enough for the views taken into it.
    return LeerCatalogoModulos(contenido.str());
}

std::string EscribirCatalogoModulos(std::span<const ModuloFV> modulos) {
    std::string texto;
    for (const ModuloFV& m : modulos) {
        bool primero = true;
        for (const Campo& campo : kCampos) {
            // The separator goes before each field except the first, so no line ends in "; ".
            texto += primero ? "" : "; ";
            primero = false;
            texto += campo.clave;
            texto += '=';
            std::visit(
                [&](auto miembro) {
                    using T = std::remove_cvref_t<decltype(m.*miembro)>;
                    if constexpr (std::is_same_v<T, std::string>) {
                        texto += m.*miembro;
                    } else if constexpr (std::is_same_v<T, double>) {
                        EscribirReal(texto, m.*miembro);
                    } else if constexpr (std::is_same_v<T, int>) {
                        texto += std::to_string(m.*miembro);
                    } else {
                        texto += m.*miembro == TipoCelula::Media ? "media" : "entera";
                    }
                },
                campo.miembro);
        }
        texto += '\n';
    }
    return texto;
}

} // namespace modelo
