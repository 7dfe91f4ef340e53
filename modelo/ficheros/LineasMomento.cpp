// Writing and reading the moment and place lines of the scenario file.
#include "modelo/ficheros/LineasMomento.h"

#include "modelo/sol/LecturaFechaHora.h"
#include "modelo/texto/LecturaValores.h"
#include "modelo/texto/SeisDecimales.h"

#include <array>
#include <cstdio>
#include <vector>

namespace modelo {

namespace {

// Zero-pads to two digits, so 7 becomes "07". A longer number is printed whole, and the longest
// int fits the buffer.
std::string Dos(int valor) {
    std::array<char, 16> cifras;
    std::snprintf(cifras.data(), cifras.size(), "%02d", valor);
    return cifras.data();
}

// The fields of a line between tabs, without a CR at its end.
std::vector<std::string_view> Campos(std::string_view linea) {
    // A file with CRLF ends leaves a CR on the last field, and "1\r" would then fail the
    // comparison with "1" in LeerMomento.
    if (!linea.empty() && linea.back() == '\r') {
        linea.remove_suffix(1);
    }
    std::vector<std::string_view> campos;
    // Each tab closes one field, so two tabs in a row give an empty field between them and the
    // count of fields is that of the tabs plus one. The fields are views into the caller's text.
    for (std::size_t corte; (corte = linea.find('\t')) != std::string_view::npos;) {
        campos.push_back(linea.substr(0, corte));
        linea.remove_prefix(corte + 1);
    }
    campos.push_back(linea);
    return campos;
}

// True for an empty line too, which is how LeerMomento takes a text that has run out as an absent
// line.
bool EnBlanco(std::string_view linea) {
    return linea.find_first_not_of(" \t\r\v\f") == std::string_view::npos;
}

// The next line of `texto`, taken off it.
std::string_view SiguienteLinea(std::string_view& texto) {
    const std::size_t fin = texto.find('\n');
    const std::string_view linea = texto.substr(0, fin);
    // With no newline left, fin + 1 would wrap round to 0 and take nothing off, so the whole
    // remainder is removed instead.
    texto.remove_prefix(fin == std::string_view::npos ? texto.size() : fin + 1);
    return linea;
}

} // namespace

// The text opens with the newline that ends the line before it and closes without one. Without a
// place it stops after the time, which LeerMomento reads back as a moment with no place.
std::string TextoMomento(const MomentoEscenario& m) {
    std::string texto = "\n" + std::to_string(m.fecha.anio) + "-" + Dos(m.fecha.mes) + "-" +
                        Dos(m.fecha.dia) + "\t" + Dos(m.hora.hora) + ":" + Dos(m.hora.minuto) +
                        ":" + Dos(m.hora.segundo);
    if (!m.lugar) {
        return texto;
    }
    const Lugar& l = *m.lugar;
    texto += "\n";
    texto += TextoModoHora(l.modo);
    texto += "\t";
    EscribirSeisDecimales(texto, l.longitud);
    texto += "\t" + l.huso.Texto() + "\t";
    // The dash keeps "no elevation" distinct from an elevation of zero, written 0.000000.
    if (l.elevacion) {
        EscribirSeisDecimales(texto, *l.elevacion);
    } else {
        texto += "-";
    }
    texto += m.ocurrencia == Ocurrencia::Segunda ? "\t2" : "\t1";
    return texto;
}

// Stops at the first refusal and returns no moment with it, even when the date line was good.
// Whatever follows the place line is not looked at.
LecturaMomento LeerMomento(std::string_view resto, int ultimaLinea) {
    SiguienteLinea(resto); // the end of the last line of values
    const int lineaMomento = ultimaLinea + 1;
    const std::string_view primera = SiguienteLinea(resto);
    if (EnBlanco(primera)) {
        return {};
    }
    const auto mal = [](int linea, std::string motivo) {
        return LecturaMomento{std::nullopt, linea, std::move(motivo)};
    };

    // Date and time, by blanks or tabs.
    std::vector<std::string_view> partes;
    // Runs of blanks count as one separator and a CR as a blank, so "2026-06-21  15:00:00\r" still
    // gives two parts.
    for (std::string_view linea = primera; !linea.empty();) {
        const std::size_t inicio = linea.find_first_not_of(" \t\r");
        if (inicio == std::string_view::npos) {
            break;
        }
        linea.remove_prefix(inicio);
        const std::size_t fin = linea.find_first_of(" \t\r");
        partes.push_back(linea.substr(0, fin));
        linea.remove_prefix(fin == std::string_view::npos ? linea.size() : fin);
    }
    // The count is checked before the parts are indexed; a wrong count leaves both values empty
    // and ends in the same refusal as a bad date.
    const std::optional<FechaHora> fecha = partes.size() == 2 ? LeerFecha(partes[0]) : std::nullopt;
    const std::optional<FechaHora> hora = partes.size() == 2 ? LeerHora(partes[1]) : std::nullopt;
    if (!fecha || !hora) {
        return mal(lineaMomento, "se espera la fecha y la hora, «AAAA-MM-DD HH:MM:SS», y se lee " +
                                     CitarValor(primera) + ".");
    }
    MomentoEscenario m{*fecha, *hora, std::nullopt, Ocurrencia::Primera};

    const std::string_view segunda = SiguienteLinea(resto);
    if (EnBlanco(segunda)) {
        return {m, 0, {}};
    }
    const int lineaLugar = lineaMomento + 1;
    const std::vector<std::string_view> c = Campos(segunda);
    // The exact count is settled first because the checks below index c[0] to c[4] directly.
    if (c.size() != 5) {
        return mal(lineaLugar, "se esperan cinco campos separados por tabuladores: modo, "
                               "longitud, huso, elevación y ocurrencia; la línea tiene " +
                                   std::to_string(c.size()) + ": " + CitarValor(segunda) + ".");
    }
    const std::optional<ModoHora> modo = LeerModoHora(c[0]);
    if (!modo) {
        return mal(lineaLugar,
                   "el modo debe ser «Hora solar» u «Hora oficial», no " + CitarValor(c[0]) + ".");
    }
    const std::optional<double> longitud = LeerReal(c[1]);
    if (!longitud) {
        return mal(lineaLugar,
                   "la longitud " + CitarValor(c[1]) + " " + MotivoNumeroNoValido(c[1]));
    }
    const Resultado<HusoHorario> huso = HusoHorario::Leer(c[2]);
    if (!huso) {
        return mal(lineaLugar, huso.Mensaje());
    }
    std::optional<double> elevacion;
    if (c[3] != "-") {
        elevacion = LeerReal(c[3]);
        if (!elevacion) {
            return mal(lineaLugar, "la elevación " + CitarValor(c[3]) + " no es «-» y " +
                                       MotivoNumeroNoValido(c[3]));
        }
    }
    if (c[4] != "1" && c[4] != "2") {
        return mal(lineaLugar,
                   "la ocurrencia de la hora debe ser 1 o 2, no " + CitarValor(c[4]) + ".");
    }
    // Rounded before ErrorDeLugar runs, so that the values checked are the very ones kept in the
    // scenario.
    Lugar lugar{RedondearComoFichero(*longitud), *huso, std::nullopt, *modo};
    if (elevacion) {
        lugar.elevacion = RedondearComoFichero(*elevacion);
    }
    if (const std::string error = ErrorDeLugar(lugar); !error.empty()) {
        return mal(lineaLugar, error);
    }
    m.lugar = lugar;
    m.ocurrencia = c[4] == "2" ? Ocurrencia::Segunda : Ocurrencia::Primera;
    return {m, 0, {}};
}

} // namespace modelo
