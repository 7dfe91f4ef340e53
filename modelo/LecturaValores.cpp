// Whole-text numbers, dates and times through std::from_chars, which never reads the locale:
// the one reader of numbers for files and command lines.
#include "modelo/LecturaValores.h"

#include "modelo/Sol.h"

#include <array>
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

std::optional<FechaHora> LeerFecha(std::string_view texto) {
    std::array<int, 3> v{};
    if (!LeerEnteros(texto, '-', v) || v[0] < 1 || v[0] > 9999 || v[1] < 1 || v[1] > 12 ||
        v[2] < 1 || v[2] > DiasDelMes(v[0], v[1])) {
        return std::nullopt;
    }
    FechaHora f;
    f.anio = v[0];
    f.mes = v[1];
    f.dia = v[2];
    return f;
}

std::optional<FechaHora> LeerHora(std::string_view texto) {
    std::array<int, 3> v{};
    const bool conSegundos = texto.find(':') != texto.rfind(':');
    if (!LeerEnteros(texto, ':', std::span(v).first(conSegundos ? 3 : 2)) || v[0] < 0 ||
        v[0] > 23 || v[1] < 0 || v[1] > 59 || v[2] < 0 || v[2] > 59) {
        return std::nullopt;
    }
    FechaHora h;
    h.hora = v[0];
    h.minuto = v[1];
    h.segundo = v[2];
    return h;
}

} // namespace modelo
