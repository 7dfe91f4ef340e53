// Whole-text numbers through std::from_chars, which never reads the locale: the one reader of
// numbers for files and command lines.
#include "modelo/texto/LecturaValores.h"

#include <charconv>
#include <cmath>

namespace modelo {

namespace {

// The whole text must be the number; out of range (1e999) is an error, not infinity. A leading
// '+' is taken, as scanf takes it.
template <class T> std::optional<T> LeerNumero(std::string_view texto) {
    if (texto.size() > 1 && texto.front() == '+' && texto[1] != '-' && texto[1] != '+') {
        texto.remove_prefix(1);
    }
    T valor{};
    const char* const fin = texto.data() + texto.size();
    const auto r = std::from_chars(texto.data(), fin, valor);
    if (texto.empty() || r.ec != std::errc() || r.ptr != fin) {
        return std::nullopt;
    }
    return valor;
}

} // namespace

std::optional<int> LeerEntero(std::string_view texto) {
    return LeerNumero<int>(texto);
}

std::optional<double> LeerReal(std::string_view texto) {
    const std::optional<double> valor = LeerNumero<double>(texto);
    if (!valor || !std::isfinite(*valor)) {
        return std::nullopt;
    }
    return valor;
}

bool LeerEnteros(std::string_view texto, char separador, std::span<int> valores) {
    for (std::size_t i = 0; i < valores.size(); ++i) {
        const bool ultimo = i + 1 == valores.size();
        const std::size_t corte = ultimo ? texto.size() : texto.find(separador);
        if (corte == std::string_view::npos) {
            return false;
        }
        const std::optional<int> valor = LeerEntero(texto.substr(0, corte));
        if (!valor) {
            return false;
        }
        valores[i] = *valor;
        texto.remove_prefix(ultimo ? corte : corte + 1);
    }
    return true;
}

} // namespace modelo
