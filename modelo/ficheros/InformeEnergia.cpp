// Writing the irradiation CSV with std::to_chars, so that no locale can change a decimal point.
#include "modelo/ficheros/InformeEnergia.h"

#include "modelo/edificio/Orientaciones.h"
#include "modelo/sombreado/Seleccion.h"

#include <charconv>
#include <optional>

namespace modelo {

namespace {

// Turns an IrradiacionPeriodo into two CSV texts, one by panel and one by month. Headers and
// values are produced by separate helpers that agree only through their order: unshaded before
// shaded, and within each beam, diffuse, reflected and total. A change to one side needs the same
// change on the other. The value helpers write a comma before each field, so a row starts with its
// labels and no trailing comma.
constexpr const char* kNombresVertiente[2] = {"derecha", "izquierda"};
constexpr const char* kNombresTotal[3] = {"total_derecha", "total_izquierda", "total"};
// Same order as the array Cuatro returns; the headers take their names from here and the values
// from there.
constexpr const char* kPartes[4] = {"directa", "difusa", "reflejada", "total"};

// The length comes from r.ptr, as std::to_chars adds no terminator. x must fit in 64 characters,
// six decimals included.
void Numero(std::string& s, double x) {
    char texto[64];
    const auto r = std::to_chars(texto, texto + sizeof texto, x, std::chars_format::fixed, 6);
    s.append(texto, r.ptr);
}

std::array<double, 4> Cuatro(const PartesIrradiacion& p) {
    return {p.directa, p.difusa, p.reflejada, p.Total()};
}

// "directaSinSombra_kWh_m2,…,totalConSombra_kWh_m2" for one unit, without a trailing comma.
std::string CabeceraBalance(const char* unidad) {
    std::string s;
    for (const char* estado : {"SinSombra", "ConSombra"}) {
        for (const char* parte : kPartes) {
            s += s.empty() ? "" : ",";
            s += std::string(parte) + estado + unidad;
        }
    }
    return s;
}

// Capitalises the part's first letter and appends the rest: "directa" becomes 'D' + "irecta",
// hence perdidaDirecta_kWh, or perdidaDirecta for the relative loss.
std::string CabeceraPerdidas(bool enKwh) {
    std::string s;
    for (const char* parte : kPartes) {
        s += s.empty() ? "" : ",";
        s += std::string("perdida") + static_cast<char>(parte[0] - 'a' + 'A') + (parte + 1) +
             (enKwh ? "_kWh" : "");
    }
    return s;
}

void Balance(std::string& s, const BalanceIrradiacion& b) {
    for (const PartesIrradiacion* p : {&b.sinSombra, &b.conSombra}) {
        for (const double v : Cuatro(*p)) {
            s += ',';
            Numero(s, v);
        }
    }
}

void Perdidas(std::string& s, const BalanceIrradiacion& b) {
    for (const double v : Cuatro(b.Perdida())) {
        s += ',';
        Numero(s, v);
    }
}

// The total has its own call because the three ratios have different denominators and cannot be
// added: losing 10 of 100 and 20 of 50 is 0.1 and 0.4, but 30 of 150 is 0.2.
void PerdidasRelativas(std::string& s, const BalanceIrradiacion& b) {
    const PartesIrradiacion r = b.PerdidaRelativa();
    for (const double v : {r.directa, r.difusa, r.reflejada, b.PerdidaRelativaTotal()}) {
        s += ',';
        Numero(s, v);
    }
}

} // namespace

std::string CsvEnergiaPaneles(const CEscenario& escenario, const CGeometriaSombreado& g,
                              const IrradiacionPeriodo& r) {
    std::string s = "vertiente,indice,fila,numeroEnFila," + CabeceraBalance("_kWh_m2") + ',' +
                    CabeceraBalance("_kWh") + ',' + CabeceraPerdidas(true) + ',' +
                    CabeceraPerdidas(false) + ",factorVisionCielo,bandaHorizonte\n";
    // The 24 value fields shared by panels and totals: eight per square metre, eight in kWh, then
    // four losses and four relative losses, both taken from the kWh balance.
    const auto cuerpo = [&](const IrradiacionSuperficie& superficie) {
        Balance(s, superficie.kwhM2);
        Balance(s, superficie.kwh);
        Perdidas(s, superficie.kwh);
        PerdidasRelativas(s, superficie.kwh);
    };
    // Stops at the shorter of the scene and the results. r.vision is read at the same k, so it
    // needs an entry for each row written.
    for (int k = 0; k < g.NumPaneles() && k < static_cast<int>(r.paneles.size()); ++k) {
        const PanelEnTejado t = UbicarPanel(escenario.vertientes, g, k);
        s += kNombresVertiente[t.vertiente];
        s += ',';
        s += std::to_string(t.indice);
        s += ',';
        if (t.puesto) {
            s += std::to_string(t.puesto->fila) + ',' + std::to_string(t.puesto->numero);
        } else {
            // One comma is enough to leave fila and numeroEnFila empty, since cuerpo opens with
            // another.
            s += ',';
        }
        cuerpo(r.paneles[static_cast<std::size_t>(k)]);
        s += ',';
        Numero(s, r.vision[static_cast<std::size_t>(k)].cielo);
        s += ',';
        Numero(s, r.vision[static_cast<std::size_t>(k)].bandaHorizonte);
        s += '\n';
    }
    const IrradiacionSuperficie* totales[3] = {&r.vertientes[0], &r.vertientes[1], &r.total};
    for (int t = 0; t < 3; ++t) {
        s += kNombresTotal[t];
        // Empties indice, fila and numeroEnFila; the two commas after cuerpo do the same for the
        // sky view columns.
        s += ",,,";
        cuerpo(*totales[t]);
        s += ",,\n";
    }
    for (int v = 0; v < 2; ++v) {
        s += "# ";
        s += kNombresVertiente[v];
        s += ": vertiente ";
        s += DescribirAzimut(AzimutVertiente(escenario.nave, v));
        s += "; paneles ";
        // Empty when the panels have no azimuth to give, which is written as "horizontales".
        const std::optional<double> paneles =
            AzimutPaneles(escenario.nave, v, escenario.vertientes[v]);
        s += paneles ? DescribirAzimut(*paneles) : "horizontales";
        s += '\n';
    }
    if (r.visionAbierta) {
        s += "# visión del cielo: abierta; la difusa de cada panel se sombrea como si viera todo "
             "el cielo ante su plano, (1 + cos β)/2\n";
    }
    return s;
}

std::string CsvEnergiaMeses(const IrradiacionPeriodo& r) {
    std::string s =
        "mes," + CabeceraBalance("_kWh") + ',' + CabeceraPerdidas(true) + ",perdidaTotal\n";
    const auto fila = [&](const BalanceIrradiacion& b) {
        Balance(s, b);
        Perdidas(s, b);
        s += ',';
        // Without unshaded light there is nothing to divide by, so the field stays empty and is
        // not mistaken for a loss of 0.
        if (b.sinSombra.Total() > 0.0) {
            Numero(s, b.PerdidaRelativaTotal());
        }
        s += '\n';
    };
    for (std::size_t m = 0; m < r.meses.size(); ++m) {
        s += std::to_string(m + 1);
        fila(r.meses[m]);
    }
    s += "total";
    // The total row comes from the period's own total, not from adding up the months above.
    fila(r.total.kwh);
    return s;
}

} // namespace modelo
