// Six-decimal text without the locale: std::to_chars rounds exactly as printf's "%f".
#include "modelo/texto/SeisDecimales.h"

#include <array>
#include <charconv>

namespace modelo {

namespace {

// 309 integer digits at most, the sign, the point and six decimals.
using Cifras = std::array<char, 400>;

std::to_chars_result Formatear(Cifras& cifras, double valor) {
    return std::to_chars(cifras.data(), cifras.data() + cifras.size(), valor,
                         std::chars_format::fixed, 6);
}

} // namespace

void EscribirSeisDecimales(std::string& texto, double valor) {
    Cifras cifras;
    texto.append(cifras.data(), Formatear(cifras, valor).ptr);
}

double RedondearComoFichero(double valor) {
    Cifras cifras;
    const char* const fin = Formatear(cifras, valor).ptr;
    double leido = valor;
    std::from_chars(cifras.data(), fin, leido);
    return leido;
}

} // namespace modelo
