// Writing the shading CSV with std::to_chars, so that no locale can change a decimal point.
#include "modelo/ficheros/InformeSombras.h"

#include "modelo/edificio/Orientaciones.h"
#include "modelo/sombreado/Seleccion.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <optional>

namespace modelo {

namespace {

// Builds the shading tables: an instant's shaded fractions, a period's losses by panel with or
// without lost irradiation, and the losses by month and hour. The per-panel tables share
// ColumnasPanel for the leading columns, ColumnasPuesto for the last two and the line end, and
// ComentariosOrientacion after the totals. Results are matched to panels by the scene's index k,
// so their vectors need an entry for each panel of the geometry. A value that does not exist
// becomes an empty field, never a zero.
constexpr const char* kNombresVertiente[2] = {"derecha", "izquierda"};
constexpr const char* kNombresTotal[3] = {"total_derecha", "total_izquierda", "total"};

// r.ptr gives the end of the text, which has no terminator. x must fit in 64 characters with its
// six decimals.
void Numero(std::string& s, double x) {
    char texto[64];
    const auto r = std::to_chars(texto, texto + sizeof texto, x, std::chars_format::fixed, 6);
    s.append(texto, r.ptr);
}

// Writes nothing for an empty value. Callers write the commas themselves, so the field is left
// empty and later columns keep their place.
void Numero(std::string& s, const std::optional<double>& x) {
    if (x) {
        Numero(s, *x);
    }
}

// The switch has no default, which lets a compiler warn when an enumerator is added without its
// text; the last return covers values outside the enumeration.
const char* TextoEstado(EstadoPanel e) {
    switch (e) {
    case EstadoPanel::Iluminado:
        return "iluminado";
    case EstadoPanel::DeEspaldas:
        return "de_espaldas";
    case EstadoPanel::SinSol:
        return "sin_sol";
    }
    return "";
}

// vertiente through centroZ of panel k, each followed by a comma.
void ColumnasPanel(std::string& s, const CEscenario& escenario, const CGeometriaSombreado& g,
                   int k) {
    // k runs over both slopes, while the anchors are stored by slope and need the index within it.
    // The centre below takes k itself.
    const int v = g.VertienteDe(k);
    const int i = g.IndiceEnVertiente(k);
    s += kNombresVertiente[v];
    s += ',';
    s += std::to_string(i);
    s += ',';
    Numero(s, escenario.vertientes[v].posicionX[i]);
    s += ',';
    Numero(s, escenario.vertientes[v].posicionY[i]);
    s += ',';
    for (const double c : g.CentroMundo(k)) {
        Numero(s, c);
        s += ',';
    }
}

constexpr const char* kCabeceraPanel =
    "vertiente,indice,posicionX,posicionY,centroX,centroY,centroZ,";
// Last, so that a reader of the columns before them reads what it always read.
constexpr const char* kCabeceraPuesto = ",fila,numeroEnFila\n";

// ",fila,numeroEnFila" of panel k and the line's end; empty fields where the layout recorded
// no rows, and for a row of totals (k < 0).
void ColumnasPuesto(std::string& s, const CEscenario& escenario, const CGeometriaSombreado& g,
                    int k) {
    // k = -1 stands for a total and must not reach UbicarPanel, as it names no panel.
    const std::optional<PuestoEnFila> puesto =
        k >= 0 ? UbicarPanel(escenario.vertientes, g, k).puesto : std::nullopt;
    s += ',';
    if (puesto) {
        s += std::to_string(puesto->fila);
        s += ',';
        s += std::to_string(puesto->numero);
    } else {
        // With the comma above, this makes two empty fields, so a row has the same number of
        // columns either way.
        s += ',';
    }
    s += '\n';
}

// After the totals, so that the header stays the first line: where each slope and its panels
// face, "# derecha: vertiente este, azimut −90°; paneles sureste, azimut −11.7°".
void ComentariosOrientacion(std::string& s, const CEscenario& escenario) {
    for (int v = 0; v < 2; ++v) {
        s += "# ";
        s += kNombresVertiente[v];
        s += ": vertiente ";
        s += DescribirAzimut(AzimutVertiente(escenario.nave, v));
        s += "; paneles ";
        // No azimuth means that the panels face no side, and the text says "horizontales" instead.
        const std::optional<double> paneles =
            AzimutPaneles(escenario.nave, v, escenario.vertientes[v]);
        s += paneles ? DescribirAzimut(*paneles) : "horizontales";
        s += '\n';
    }
}

// The loss of each panel and the totals, with the irradiation lost after it when there is one.
std::string CsvPerdidas(const CEscenario& escenario, const CGeometriaSombreado& g,
                        const PerdidasSombra& perdidas, const IrradiacionPerdida* irradiacion) {
    std::string s = kCabeceraPanel;
    // The same pointer decides the header here and the extra fields in fila, which keeps them in
    // step.
    s += irradiacion ? "perdidaSombra,irradiacionPerdida_kWh_m2,irradiacionPerdida_kWh"
                     : "perdidaSombra";
    s += kCabeceraPuesto;
    // perdida is read only when irradiacion is set; the calls below pass a null one only in the
    // other case.
    const auto fila = [&](const BalanceSombra& balance, const Irradiacion* perdida, int k) {
        Numero(s, balance.Perdida());
        if (irradiacion) {
            s += ',';
            Numero(s, perdida->kwhM2);
            s += ',';
            Numero(s, perdida->kwh);
        }
        ColumnasPuesto(s, escenario, g, k);
    };
    for (int k = 0; k < g.NumPaneles(); ++k) {
        ColumnasPanel(s, escenario, g, k);
        fila(perdidas.paneles[k], irradiacion ? &irradiacion->paneles[k] : nullptr, k);
    }
    const BalanceSombra* totales[3] = {&perdidas.vertientes[0], &perdidas.vertientes[1],
                                       &perdidas.total};
    for (int t = 0; t < 3; ++t) {
        s += kNombresTotal[t];
        // Seven commas: the name takes vertiente, the six columns from indice to centroZ stay
        // empty, and the loss lands in the eighth.
        s += ",,,,,,,";
        fila(*totales[t],
             irradiacion ? (t < 2 ? &irradiacion->vertientes[t] : &irradiacion->total) : nullptr,
             -1);
    }
    ComentariosOrientacion(s, escenario);
    return s;
}

} // namespace

// One row per panel with its fraction and state, then the totals from FraccionesSombreadas.
// sombras must follow the geometry's panel order.
std::string CsvSombreadoInstante(const CEscenario& escenario, const CGeometriaSombreado& g,
                                 const std::vector<SombraPanel>& sombras) {
    std::string s = kCabeceraPanel;
    s += "fraccionSombra,estado";
    s += kCabeceraPuesto;
    for (int k = 0; k < g.NumPaneles(); ++k) {
        ColumnasPanel(s, escenario, g, k);
        Numero(s, sombras[k].fraccion);
        s += ',';
        s += TextoEstado(sombras[k].estado);
        ColumnasPuesto(s, escenario, g, k);
    }
    const std::array<std::optional<double>, 3> totales = FraccionesSombreadas(g, sombras);
    for (int t = 0; t < 3; ++t) {
        s += kNombresTotal[t];
        s += ",,,,,,,";
        // Each total is optional; one without a value leaves its field empty.
        Numero(s, totales[t]);
        // Leaves estado empty, as a total has no single state; ColumnasPuesto adds the next comma.
        s += ',';
        ColumnasPuesto(s, escenario, g, -1);
    }
    ComentariosOrientacion(s, escenario);
    return s;
}

std::string CsvPerdidasPaneles(const CEscenario& escenario, const CGeometriaSombreado& g,
                               const PerdidasSombra& perdidas) {
    // The null irradiation drops the two weather columns from header and rows alike.
    return CsvPerdidas(escenario, g, perdidas, nullptr);
}

std::string CsvPerdidasPanelesConClima(const CEscenario& escenario, const CGeometriaSombreado& g,
                                       const PerdidasSombra& perdidas,
                                       const IrradiacionPerdida& irradiacion) {
    return CsvPerdidas(escenario, g, perdidas, &irradiacion);
}

std::string CsvTablaPerdidas(const PerdidasSombra& perdidas) {
    std::string s = "mes";
    for (int h = 0; h < kHorasTabla; ++h) {
        char columna[8];
        // Two digits with a leading zero, as in ",h07": four characters and the terminator, within
        // the eight of the buffer.
        std::snprintf(columna, sizeof columna, ",h%02d", h);
        s += columna;
    }
    s += '\n';
    for (int m = 0; m < kMesesTabla; ++m) {
        s += std::to_string(m + 1);
        // The comma goes in before each cell whether or not it has a loss, so a dark hour keeps
        // its column. Each month needs kHorasTabla cells to match the header.
        for (const BalanceSombra& celda : perdidas.tabla[m]) {
            s += ',';
            Numero(s, celda.Perdida());
        }
        s += '\n';
    }
    return s;
}

} // namespace modelo
