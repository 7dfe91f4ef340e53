// The checks of the scenario's notes.
#include "modelo/escenario/NotasEscenario.h"

namespace modelo {

namespace {

// The offset of the first byte that does not belong to a well-formed UTF-8 sequence (no
// overlong forms, no surrogates, nothing above U+10FFFF), or npos.
std::size_t PrimerByteMalo(std::string_view texto) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(texto[i]); };
    std::size_t i = 0;
    while (i < texto.size()) {
        const unsigned char b = byte(i);
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t largo = 0;
        unsigned char minimo = 0x80;
        unsigned char maximo = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            largo = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            largo = 3;
            minimo = b == 0xE0 ? 0xA0 : 0x80; // overlong below U+0800
            maximo = b == 0xED ? 0x9F : 0xBF; // surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            largo = 4;
            minimo = b == 0xF0 ? 0x90 : 0x80; // overlong below U+10000
            maximo = b == 0xF4 ? 0x8F : 0xBF; // above U+10FFFF
        } else {
            return i;
        }
        if (i + largo > texto.size()) {
            return i;
        }
        if (byte(i + 1) < minimo || byte(i + 1) > maximo) {
            return i;
        }
        for (std::size_t k = 2; k < largo; ++k) {
            if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) {
                return i;
            }
        }
        i += largo;
    }
    return std::string_view::npos;
}

} // namespace

std::string ErrorDeNotas(std::string_view notas) {
    if (notas.size() > kMaximoBytesNotas) {
        return "las notas ocupan " + std::to_string(notas.size()) + " bytes; caben como mucho " +
               std::to_string(kMaximoBytesNotas) + ".";
    }
    if (const std::size_t malo = PrimerByteMalo(notas); malo != std::string_view::npos) {
        return "las notas no son texto UTF-8 válido (byte " + std::to_string(malo + 1) + ").";
    }
    return {};
}

} // namespace modelo
