// The DC columns and the string table, in the number format of the other tables.
#include "modelo/ficheros/InformeElectrico.h"

#include <array>
#include <charconv>
#include <numeric>

namespace modelo {

namespace {

// Renders one period's DC results as text in two ways: columns appended to an existing per-panel
// table, and a new table with a row a string and three totals. Each function fills one std::string
// through Numero and only reads the ElectricoPeriodo. Rows are tied to results by position alone,
// so the table, the strings and the energies must keep the same order: right slope, left slope,
// then both together.
constexpr const char* kVertiente[2] = {"derecha", "izquierda"};
constexpr const char* kTotales[3] = {"total_derecha", "total_izquierda", "total"};

// std::to_chars writes no terminator, so r.ptr marks where the append ends. The buffer fits a
// sign, 56 integer digits, the point and six decimals; x must stay within that.
void Numero(std::string& s, double x) {
    char texto[64];
    const auto r = std::to_chars(texto, texto + sizeof texto, x, std::chars_format::fixed, 6);
    s.append(texto, r.ptr);
}

// Four fields of a total row, in the header's order, with no comma at either end: the caller has
// already written the one before. The mean-light energy comes apart because it is held outside
// EnergiaCadenas.
void Energias(std::string& s, const EnergiaCadenas& e, double luzMedia) {
    Numero(s, e.sinSombra);
    s += ',';
    Numero(s, luzMedia);
    s += ',';
    Numero(s, e.sumaMppModulos);
    s += ',';
    Numero(s, e.conSombra);
}

} // namespace

std::string AnadirColumnasElectricas(std::string_view tabla, const ElectricoPeriodo& electrico) {
    const std::vector<EnergiaModulo>& modulos = electrico.energia.Modulos();
    // -1 marks a module that no string holds; its cadena field stays empty. Indices run over both
    // slopes, as the panel rows do.
    std::vector<int> cadenaDe(modulos.size(), -1);
    for (std::size_t c = 0; c < electrico.cadenas.cadenas.size(); ++c) {
        for (const int m : electrico.cadenas.cadenas[c].modulos) {
            cadenaDe[static_cast<std::size_t>(m)] = static_cast<int>(c);
        }
    }
    std::string s;
    s.reserve(tabla.size() + 64 * modulos.size());
    std::size_t fila = 0; // data rows seen: panels, then totals
    bool cabecera = true;
    while (!tabla.empty()) {
        const auto salto = tabla.find('\n');
        const std::string_view linea = tabla.substr(0, salto);
        // Without a line break the rest is dropped whole: npos + 1 wraps to 0, which would remove
        // nothing and loop forever.
        tabla.remove_prefix(salto == std::string_view::npos ? tabla.size() : salto + 1);
        s += linea;
        // Empty and '#' lines are copied untouched and leave fila alone, so they cannot shift the
        // match between rows and modules.
        if (!linea.empty() && linea.front() != '#') {
            s += ',';
            if (cabecera) {
                s += "cadena,dcSinSombra_kWh,dcLuzMedia_kWh,dcMppConSombra_kWh,dcConSombra_kWh";
                cabecera = false;
            } else if (fila < modulos.size()) {
                const EnergiaModulo& m = modulos[fila];
                if (cadenaDe[fila] >= 0) {
                    s += std::to_string(cadenaDe[fila] + 1);
                }
                s += ',';
                Numero(s, m.mppSinSombra);
                s += ',';
                Numero(s, electrico.luzMediaModulos[fila]);
                s += ',';
                Numero(s, m.mppConSombra);
                s += ',';
                Numero(s, m.enCadena);
                ++fila;
            } else {
                // With 20 modules, data rows 20, 21 and 22 give t = 0, 1 and 2: right, left, both.
                const std::size_t t = fila - modulos.size();
                // Second comma in a row, which leaves cadena empty for a total.
                s += ',';
                if (t < 2) {
                    Energias(s, electrico.energia.Vertientes()[t], electrico.luzMediaVertientes[t]);
                } else {
                    Energias(s, electrico.energia.Total(), electrico.luzMediaTotal);
                }
                ++fila;
            }
        }
        // A last line without a break stays without one.
        if (salto != std::string_view::npos) {
            s += '\n';
        }
    }
    return s;
}

std::string CsvCadenas(const ElectricoPeriodo& electrico) {
    const ReparticionCadenas& r = electrico.cadenas;
    // The installed power shared evenly among the modules: 8 kWp over 12 + 8 modules gives 0.4
    // each. Starting the sum at 0.0 makes it a double. With no slopes or no power, the kWp column
    // is 0.
    const double pmpp = r.modulosPorVertiente.empty() || electrico.kwp <= 0.0
                            ? 0.0
                            : electrico.kwp / std::accumulate(r.modulosPorVertiente.begin(),
                                                              r.modulosPorVertiente.end(), 0.0);
    std::string s = "cadena,vertiente,modulos,kWp,sinSombra_kWh,conSombra_kWh,sumaMppModulos_kWh,"
                    "porCadenas_kWh,perdidaIrradiancia_kWh,perdidaElectrica_kWh,"
                    "perdidaEnModulos_kWh,perdidaEntreModulos_kWh,perdidaPorCadenas_kWh,kWh_kWp,"
                    "primerIndice,ultimoIndice\n";
    // The ten fields from sinSombra_kWh to kWh_kWp, each after its own comma, shared by string
    // rows and totals so that both follow the header.
    const auto resto = [&](const EnergiaCadenas& e, const PerdidasDc& p, double kwhKwp) {
        s += ',';
        Numero(s, e.sinSombra);
        s += ',';
        Numero(s, e.conSombra);
        s += ',';
        Numero(s, e.sumaMppModulos);
        s += ',';
        Numero(s, e.porCadenas);
        s += ',';
        Numero(s, p.irradiancia);
        s += ',';
        Numero(s, p.electrica);
        s += ',';
        Numero(s, p.enModulos);
        s += ',';
        Numero(s, p.entreModulos);
        s += ',';
        Numero(s, e.PerdidaPorCadenas());
        s += ',';
        Numero(s, kwhKwp);
    };
    const int derecha = r.modulosPorVertiente.empty() ? 0 : r.modulosPorVertiente[0];
    for (std::size_t c = 0; c < r.cadenas.size(); ++c) {
        const Cadena& cadena = r.cadenas[c];
        s += std::to_string(c + 1);
        s += ',';
        s += kVertiente[cadena.vertiente == 0 ? 0 : 1];
        s += ',';
        s += std::to_string(cadena.modulos.size());
        s += ',';
        Numero(s, static_cast<double>(cadena.modulos.size()) * pmpp);
        resto(electrico.energia.Cadenas()[c], electrico.PerdidasCadena(static_cast<int>(c)),
              electrico.energia.KwhPorKwpCadena(static_cast<int>(c)));
        // Module indices count on from the right slope, so its size is taken off for the left one:
        // with 12 modules on the right, module 15 is index 3 on the left.
        const int base = cadena.vertiente == 0 ? 0 : derecha;
        s += ',';
        // front() and back() need at least one module; a string with none leaves both index fields
        // empty.
        s += cadena.modulos.empty() ? "" : std::to_string(cadena.modulos.front() - base);
        s += ',';
        s += cadena.modulos.empty() ? "" : std::to_string(cadena.modulos.back() - base);
        s += '\n';
    }
    for (std::size_t t = 0; t < 3; ++t) {
        s += kTotales[t];
        const double modulos =
            t < 2
                ? (t < r.modulosPorVertiente.size() ? r.modulosPorVertiente[t] : 0)
                : std::accumulate(r.modulosPorVertiente.begin(), r.modulosPorVertiente.end(), 0.0);
        // The total's name stands in the first column; these commas leave vertiente empty.
        s += ",,";
        s += std::to_string(static_cast<long long>(modulos));
        s += ',';
        Numero(s, modulos * pmpp);
        if (t < 2 && t < r.modulosPorVertiente.size()) {
            resto(electrico.energia.Vertientes()[t],
                  electrico.PerdidasVertiente(static_cast<int>(t)),
                  electrico.energia.KwhPorKwpVertiente(static_cast<int>(t)));
        } else if (t < 2) {
            // A slope without an entry in modulosPorVertiente still gets its row, in zeros, so the
            // three totals are present in any case.
            resto(EnergiaCadenas{}, PerdidasDc{}, 0.0);
        } else {
            resto(electrico.energia.Total(), electrico.PerdidasTotal(),
                  electrico.energia.KwhPorKwpTotal());
        }
        s += ",,\n";
    }
    return s;
}

} // namespace modelo
