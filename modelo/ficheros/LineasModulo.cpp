// The module's line through the catalogue's reader and writer, one module on one line.
#include "modelo/ficheros/LineasModulo.h"

#include "modelo/electrico/CatalogoModulos.h"
#include "modelo/electrico/ModulosPorCadena.h"
#include "modelo/texto/LecturaValores.h"

#include <array>

namespace modelo {

std::string ValorModulo(const ModuloFV& modulo) {
    std::string texto = EscribirCatalogoModulos(std::array<ModuloFV, 1>{modulo});
    while (!texto.empty() && texto.back() == '\n') {
        texto.pop_back();
    }
    return texto;
}

Resultado<ModuloFV> LeerValorModulo(std::string_view valor) {
    // A line of its own: nothing the catalogue would take for a comment or a second module.
    if (valor.find('\n') != std::string_view::npos || valor.find('#') == 0 ||
        valor.find_first_not_of(" \t") == std::string_view::npos) {
        return Resultado<ModuloFV>::Error("el módulo debe ser una línea de campos «clave=valor».");
    }
    Resultado<std::vector<ModuloFV>> leidos = LeerCatalogoModulos(valor);
    if (!leidos) {
        // The catalogue names its own line, always the first here; the file names its own.
        std::string motivo = leidos.Mensaje();
        constexpr std::string_view kPrefijo = "Línea 1: ";
        if (motivo.starts_with(kPrefijo)) {
            motivo.erase(0, kPrefijo.size());
        }
        return Resultado<ModuloFV>::Error("módulo: " + motivo);
    }
    return std::move(leidos).Valor().front();
}

std::string ValorCadenas(int modulosPorCadena) {
    return std::to_string(modulosPorCadena);
}

Resultado<int> LeerValorCadenas(std::string_view valor) {
    const std::optional<int> n = LeerEntero(valor);
    if (!n) {
        return Resultado<int>::Error("módulos por cadena: " + CitarValor(valor) + " " +
                                     MotivoNumeroNoValido(valor, true));
    }
    if (!ModulosPorCadenaValidos(*n)) {
        return Resultado<int>::Error("módulos por cadena: deben estar entre " +
                                     std::to_string(kMinimoModulosPorCadena) + " y " +
                                     std::to_string(kMaximoModulosPorCadena) + ".");
    }
    return *n;
}

} // namespace modelo
