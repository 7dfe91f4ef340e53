// The checks of a module's datasheet values, each naming its field.
#include "modelo/electrico/ModuloFV.h"

#include <cmath>

namespace modelo {

namespace {

// Puts a module's values through a fixed sequence of tests and stops at the first failure, so a
// caller learns of one problem at a time and an empty result means that all passed. The order
// matters: later tests divide by, or compare, values that earlier ones have already bounded. Campo
// words each refusal; Positivo serves the quantities that must be above zero.
std::string Campo(const char* campo, const char* motivo) {
    return std::string("El campo «") + campo + "» " + motivo;
}

// Infinity would pass the comparison alone, hence the finiteness test.
bool Positivo(double valor) {
    return std::isfinite(valor) && valor > 0.0;
}

} // namespace

std::optional<std::string> ValidarModulo(const ModuloFV& m) {
    if (m.nombre.empty()) {
        return Campo("nombre", "no puede estar vacío.");
    }
    if (m.nombre.size() > 120) {
        return Campo("nombre", "no puede pasar de 120 caracteres.");
    }
    for (const char c : m.nombre) {
        // Without the cast, where char is signed, the bytes of accented UTF-8 letters are negative
        // and would be refused as control characters.
        if (c == ';' || c == '=' || static_cast<unsigned char>(c) < 0x20) {
            return Campo("nombre", "no puede llevar «;», «=» ni caracteres de control.");
        }
    }
    const struct {
        const char* campo;
        double valor;
    } positivos[] = {{"pmpp", m.pmpp}, {"vmpp", m.vmpp},   {"impp", m.impp},  {"voc", m.voc},
                     {"isc", m.isc},   {"largo", m.largo}, {"ancho", m.ancho}};
    // With several bad values, the table's order decides which one is named.
    for (const auto& p : positivos) {
        if (!Positivo(p.valor)) {
            return Campo(p.campo, "debe ser un número positivo.");
        }
    }
    if (m.vmpp >= m.voc) {
        return Campo("vmpp", "debe ser menor que «voc».");
    }
    if (m.impp >= m.isc) {
        return Campo("impp", "debe ser menor que «isc».");
    }
    // Datasheets round each value; more than 1 % apart is a typing error.
    if (std::abs(m.pmpp - m.vmpp * m.impp) > 0.01 * m.pmpp) {
        return Campo("pmpp", "debe ser «vmpp» × «impp» (con un 1 % de margen).");
    }
    // NaN answers false to both comparisons, so without isfinite it would pass. Zero is accepted
    // here, but not for coefVoc.
    if (!std::isfinite(m.coefPmpp) || m.coefPmpp > 0.0 || m.coefPmpp < -2.0) {
        return Campo("coef_pmpp", "debe estar entre −2 y 0 %/K.");
    }
    if (!std::isfinite(m.coefVoc) || m.coefVoc >= 0.0 || m.coefVoc < -1.0) {
        return Campo("coef_voc", "debe ser negativo y no bajar de −1 %/K.");
    }
    if (!std::isfinite(m.coefIsc) || std::abs(m.coefIsc) > 0.5) {
        return Campo("coef_isc", "debe estar entre −0,5 y 0,5 %/K.");
    }
    if (m.celulasSerie < 1 || m.celulasSerie > 500) {
        return Campo("celulas_serie", "debe estar entre 1 y 500.");
    }
    // Crystalline silicon cells open at 0.5–0.8 V; the fit has no meaning far outside.
    const double vocCelula = m.voc / m.celulasSerie;
    // 41 V over 60 cells gives 0.68 V and passes; the same 41 V over 30 cells gives 1.37 V and is
    // refused.
    if (vocCelula < 0.3 || vocCelula > 1.0) {
        return Campo("voc", "dividido por «celulas_serie» debe dar de 0,3 a 1 V por célula.");
    }
    if (m.columnas < 1 || m.columnas > 100) {
        return Campo("columnas", "debe estar entre 1 y 100.");
    }
    if (m.filas < 1 || m.filas > 200) {
        return Campo("filas", "debe estar entre 1 y 200.");
    }
    if (m.tipoCelula == TipoCelula::Entera && m.columnas * m.filas != m.celulasSerie) {
        return Campo("celulas_serie", "debe ser «columnas» × «filas» en células enteras.");
    }
    if (m.tipoCelula == TipoCelula::Media) {
        if (m.filas % 2 != 0) {
            return Campo("filas", "debe ser par en medias células (dos mitades).");
        }
        // 6 columns by 20 rows are 120 half cells, which need celulasSerie = 60.
        if (m.columnas * m.filas != 2 * m.celulasSerie) {
            return Campo("celulas_serie",
                         "debe ser la mitad de «columnas» × «filas» en medias células.");
        }
    }
    // The lower bound comes first so that the remainder never divides by zero. Six columns take 1,
    // 2, 3 or 6 diodes; 4 leaves a remainder of 2.
    if (m.diodos < 1 || m.diodos > m.columnas || m.columnas % m.diodos != 0) {
        return Campo("diodos", "debe dividir exactamente el número de «columnas».");
    }
    if (m.largo < m.ancho) {
        return Campo("largo", "no puede ser menor que «ancho».");
    }
    // As ancho is no greater than largo by now, this limits both sides.
    if (m.largo > 5.0) {
        return Campo("largo", "no puede pasar de 5 m.");
    }
    return std::nullopt;
}

} // namespace modelo
