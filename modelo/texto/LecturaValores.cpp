// Whole-text numbers through std::from_chars, which never reads the locale: the one reader of
// numbers for files and command lines.
#include "modelo/texto/LecturaValores.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace modelo {

namespace {

// The whole text must be the number; out of range (1e999) is an error, not infinity. A leading
// '+' is taken, as scanf takes it.
std::string_view SinMas(std::string_view texto);

template <class T> std::optional<T> LeerNumero(std::string_view texto) {
    texto = SinMas(texto);
    T valor{};
    const char* const fin = texto.data() + texto.size();
    const auto r = std::from_chars(texto.data(), fin, valor);
    if (texto.empty() || r.ec != std::errc() || r.ptr != fin) {
        return std::nullopt;
    }
    return valor;
}

// The leading '+' taken as LeerNumero takes it.
std::string_view SinMas(std::string_view texto) {
    if (texto.size() > 1 && texto.front() == '+' && texto[1] != '-' && texto[1] != '+') {
        texto.remove_prefix(1);
    }
    return texto;
}

// Of a decimal number from_chars found out of range: whether it lies below 1 in size (it
// underflowed) rather than above (it overflowed). The power of ten of its first significant
// digit, from the digits before the point and the exponent, tells.
bool EsDiminuto(std::string_view texto) {
    if (!texto.empty() && (texto.front() == '-' || texto.front() == '+')) {
        texto.remove_prefix(1);
    }
    const std::size_t e = texto.find_first_of("eE");
    const std::string_view mantisa = texto.substr(0, e);
    long long exponente = 0;
    if (e != std::string_view::npos) {
        std::string_view t = texto.substr(e + 1);
        const bool negativo = t.starts_with('-');
        if (negativo || t.starts_with('+')) {
            t.remove_prefix(1);
        }
        for (const char c : t) {
            exponente = std::min(exponente * 10 + (c - '0'), 1000000000LL); // beyond any double
        }
        exponente = negativo ? -exponente : exponente;
    }
    const std::size_t punto = std::min(mantisa.find('.'), mantisa.size());
    long long orden = static_cast<long long>(punto); // digits before the point
    for (const char c : mantisa) {
        if (c == '.') {
            continue;
        }
        if (c != '0') {
            break;
        }
        --orden; // a leading zero
    }
    return orden + exponente <= 0;
}

} // namespace

std::string MotivoNumeroNoValido(std::string_view texto, bool entero) {
    const std::string_view t = SinMas(texto);
    const char* const fin = t.data() + t.size();
    if (entero) {
        int valor = 0;
        const auto r = std::from_chars(t.data(), fin, valor);
        if (!t.empty() && r.ec == std::errc::result_out_of_range && r.ptr == fin) {
            return "es demasiado grande: un número entero va de -2147483648 a 2147483647.";
        }
        return "no es un número válido.";
    }
    double valor = 0;
    const auto r = std::from_chars(t.data(), fin, valor);
    if (!t.empty() && r.ec == std::errc::result_out_of_range && r.ptr == fin) {
        return EsDiminuto(t) ? "es tan pequeño que no se distingue de 0 (por debajo de 4.9e-324 "
                               "sin ser 0); escriba 0 si es lo que quiere."
                             : "es demasiado grande: ningún número pasa de 1.7976931e308.";
    }
    if (!t.empty() && r.ec == std::errc() && r.ptr == fin && !std::isfinite(valor)) {
        return "no es un número válido: es infinito o NaN.";
    }
    return "no es un número válido.";
}

std::string CitarValor(std::string_view texto) {
    constexpr std::size_t kMaximo = 24;
    std::string cita = "«";
    for (const char c : texto.substr(0, kMaximo)) {
        const auto u = static_cast<unsigned char>(c);
        cita += u < 0x20 || u == 0x7f ? '?' : c;
    }
    return cita + (texto.size() > kMaximo ? "…»" : "»");
}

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
