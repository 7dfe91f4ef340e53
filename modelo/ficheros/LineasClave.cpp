// Writing and reading the keyed lines after the moment and the place.
#include "modelo/ficheros/LineasClave.h"

#include <algorithm>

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

// The key `linea` starts with, followed by a tab; empty when none of `claves`.
std::string_view ClaveDe(std::string_view linea, std::span<const std::string_view> claves) {
    const auto es = [&](std::string_view clave) {
        return linea.size() > clave.size() && linea.starts_with(clave) &&
               linea[clave.size()] == '\t';
    };
    const auto it = std::find_if(claves.begin(), claves.end(), es);
    return it == claves.end() ? std::string_view{} : *it;
}

} // namespace

std::string TextoLineasClave(const std::vector<LineaClave>& lineas, bool conMomento,
                             bool conLugar) {
    if (lineas.empty()) {
        return {};
    }
    std::string texto;
    if (!conMomento) {
        texto += '\n';
    }
    if (!conLugar) {
        texto += '\n';
    }
    for (const LineaClave& l : lineas) {
        texto += '\n';
        texto += l.clave;
        texto += '\t';
        texto += l.valor;
    }
    return texto;
}

LecturaLineasClave LeerLineasClave(std::string_view resto, int ultimaLinea,
                                   std::span<const std::string_view> claves) {
    bool conSalto = false;
    SiguienteLinea(resto, conSalto); // the end of the last line of values
    LecturaLineasClave lectura;
    for (int linea = ultimaLinea + 1; conSalto; ++linea) {
        std::string_view texto = SiguienteLinea(resto, conSalto);
        const std::string_view clave = ClaveDe(texto, claves);
        if (clave.empty()) {
            continue;
        }
        if (linea <= ultimaLinea + 2) {
            lectura.lineaMala = linea;
            lectura.motivo = "la línea «" + std::string(clave) + "» va en la línea " +
                             std::to_string(ultimaLinea + 3) + " o después; las líneas " +
                             std::to_string(ultimaLinea + 1) + " y " +
                             std::to_string(ultimaLinea + 2) +
                             " son el momento y el lugar, vacías si no los hay.";
            lectura.lineas.clear();
            return lectura;
        }
        texto.remove_prefix(clave.size() + 1);
        const bool conRetorno = !texto.empty() && texto.back() == '\r';
        if (conRetorno) {
            texto.remove_suffix(1); // CR LF: the CR is the line's end, not the value's
        }
        lectura.lineas.push_back({clave, texto, linea});
        lectura.saltoDeLineaFinal = conSalto && !conRetorno && resto.empty();
    }
    return lectura;
}

} // namespace modelo
