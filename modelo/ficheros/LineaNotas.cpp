// Escaping, writing and reading the notes line of the scenario file.
#include "modelo/ficheros/LineaNotas.h"

#include "modelo/escenario/NotasEscenario.h"

namespace modelo {

namespace {

// The next line of `texto`, taken off it; whether it ended with a line feed.
std::string_view SiguienteLinea(std::string_view& texto, bool& conSalto) {
    const std::size_t fin = texto.find('\n');
    conSalto = fin != std::string_view::npos;
    const std::string_view linea = texto.substr(0, fin);
    texto.remove_prefix(conSalto ? fin + 1 : texto.size());
    return linea;
}

} // namespace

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

std::string TextoNotas(std::string_view notas, bool conMomento, bool conLugar) {
    if (notas.empty()) {
        return {};
    }
    std::string texto;
    if (!conMomento) {
        texto += '\n';
    }
    if (!conLugar) {
        texto += '\n';
    }
    texto += '\n';
    texto += kClaveNotas;
    texto += EscaparNotas(notas);
    return texto;
}

LecturaNotas LeerNotas(std::string_view resto, int ultimaLinea) {
    bool conSalto = false;
    SiguienteLinea(resto, conSalto); // the end of the last line of values
    const auto mal = [](int linea, std::string motivo) {
        return LecturaNotas{{}, false, linea, std::move(motivo)};
    };
    for (int linea = ultimaLinea + 1; linea <= ultimaLinea + 2; ++linea) {
        if (SiguienteLinea(resto, conSalto).starts_with(kClaveNotas)) {
            return mal(linea, "las notas van en la línea " + std::to_string(ultimaLinea + 3) +
                                  "; las líneas " + std::to_string(ultimaLinea + 1) + " y " +
                                  std::to_string(ultimaLinea + 2) +
                                  " son el momento y el lugar, vacías si no los hay.");
        }
    }
    const int lineaNotas = ultimaLinea + 3;
    std::string_view linea = SiguienteLinea(resto, conSalto);
    if (!linea.starts_with(kClaveNotas)) {
        return {};
    }
    linea.remove_prefix(kClaveNotas.size());
    const bool conRetorno = !linea.empty() && linea.back() == '\r';
    if (conRetorno) {
        linea.remove_suffix(1); // CR LF: a carriage return of the notes is written "\r"
    }
    NotasDesescapadas leidas = DesescaparNotas(linea);
    if (!leidas.notas) {
        return mal(lineaNotas, std::move(leidas.motivo));
    }
    if (std::string error = ErrorDeNotas(*leidas.notas); !error.empty()) {
        return mal(lineaNotas, std::move(error));
    }
    return {std::move(*leidas.notas), conSalto && !conRetorno && resto.empty(), 0, {}};
}

} // namespace modelo
