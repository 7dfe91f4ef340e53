// Escaping, writing and reading the notes line of the scenario file.
#include "modelo/ficheros/LineaNotas.h"

#include "modelo/escenario/NotasEscenario.h"

namespace modelo {

// Keeps notes of several lines on one line of the file by escaping the four characters that would
// break it or be ambiguous. The backslash is escaped too, so a typed backslash and n come back as
// those two characters and not as a line feed. LeerValorNotas undoes the escapes first and checks
// the resulting notes afterwards.
std::string EscaparNotas(std::string_view notas) {
    std::string texto;
    texto.reserve(notas.size());
    for (const char c : notas) {
        switch (c) {
        case '\\':
            texto += "\\\\";
            break;
        case '\n':
            texto += "\\n";
            break;
        case '\r':
            texto += "\\r";
            break;
        case '\t':
            texto += "\\t";
            break;
        default:
            texto += c;
        }
    }
    return texto;
}

NotasDesescapadas DesescaparNotas(std::string_view escapadas) {
    std::string notas;
    notas.reserve(escapadas.size());
    for (std::size_t i = 0; i < escapadas.size(); ++i) {
        if (escapadas[i] != '\\') {
            notas += escapadas[i];
            continue;
        }
        // Steps onto the character after the backslash, so both are consumed together: in two
        // backslashes and an n, the pair gives one backslash and the n stays a letter.
        if (++i == escapadas.size()) {
            return {std::nullopt,
                    "las notas acaban en una barra invertida sola; se escribe «\\\\»."};
        }
        switch (escapadas[i]) {
        case '\\':
            notas += '\\';
            break;
        case 'n':
            notas += '\n';
            break;
        case 'r':
            notas += '\r';
            break;
        case 't':
            notas += '\t';
            break;
        default: {
            // Only printable ASCII is quoted in the message; a single byte of a longer UTF-8
            // character would make it invalid text.
            const auto u = static_cast<unsigned char>(escapadas[i]);
            const std::string cual = u >= 0x20 && u < 0x7f ? std::string("«\\") + escapadas[i] + "»"
                                                           : "una barra invertida";
            return {std::nullopt, "en el carácter " + std::to_string(i) + " de las notas, " + cual +
                                      " no es un escape válido: se admiten «\\\\», "
                                      "«\\n», «\\r» y «\\t»."};
        }
        }
    }
    return {std::move(notas), {}};
}

Resultado<std::string> LeerValorNotas(std::string_view valor) {
    NotasDesescapadas leidas = DesescaparNotas(valor);
    // Tests whether there are notes, not whether they are empty: an empty value unescapes to empty
    // notes and goes on.
    if (!leidas.notas) {
        return Resultado<std::string>::Error(std::move(leidas.motivo));
    }
    if (std::string error = ErrorDeNotas(*leidas.notas); !error.empty()) {
        return Resultado<std::string>::Error(std::move(error));
    }
    return std::move(*leidas.notas);
}

} // namespace modelo
