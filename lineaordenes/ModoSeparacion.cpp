// The separation free of shadow on the command line: the window, the search, its lines.
#include "lineaordenes/ModoSeparacion.h"

#include "modelo/edificio/Orientaciones.h"
#include "modelo/sombreado/SeparacionSinSombra.h"

#include <cstdio>

namespace lineaordenes {

namespace {

// Turns the options into a window of sun positions, asks the model for the row separation that
// keeps one slope free of shadow under those suns, and words the answer as lines of text. A window
// or a search that fails comes back as the model's own message. The report is built whole as one
// string before anything is printed, so the printing function sends either the full report to
// stdout or one message to stderr.
std::string Formato(const char* formato, double a, double b = 0.0, double c = 0.0) {
    char texto[256];
    std::snprintf(texto, sizeof texto, formato, a, b, c);
    return texto;
}

// Rounds to the nearest minute before splitting into hours and minutes, so the minutes cannot come
// out as 60: 9.9999 h gives int(600.494) = 600, printed as 10:00.
std::string HoraTexto(double horas) {
    const int minutos = static_cast<int>(horas * 60.0 + 0.5);
    char texto[16];
    std::snprintf(texto, sizeof texto, "%02d:%02d", minutos / 60, minutos % 60);
    return texto;
}

} // namespace

modelo::Resultado<std::string> LineasSeparacion(const modelo::CEscenario& escenario,
                                                const OpcionesSeparacion& o) {
    using R = modelo::Resultado<std::string>;
    modelo::VentanaSinSombra ventana;
    ventana.fecha =
        o.fecha.value_or(modelo::SolsticioDeInvierno(escenario.latitud, escenario.fecha.anio));
    // An hour left out keeps the value the window type starts with, read from the field about to
    // be filled.
    ventana.desde = o.desde.value_or(ventana.desde);
    ventana.hasta = o.hasta.value_or(ventana.hasta);
    ventana.elevacionMinima = o.elevacionMinima;
    const auto soles = modelo::SolesDeVentana(escenario.latitud, ventana);
    if (!soles) {
        return R::Error(soles.Mensaje());
    }
    const auto r =
        modelo::SeparacionSinSombra(escenario.nave, escenario.vertientes, o.vertiente, *soles);
    if (!r) {
        return R::Error(r.Mensaje());
    }
    std::string t = modelo::NombreVertiente(escenario.nave, o.vertiente) + "\n";
    char fecha[32];
    std::snprintf(fecha, sizeof fecha, "%04d-%02d-%02d", ventana.fecha.anio, ventana.fecha.mes,
                  ventana.fecha.dia);
    t += "Ventana: " + std::string(fecha) +
         (o.elevacionMinima ? Formato(", sol a %g° o más", *o.elevacionMinima)
                            : ", de " + HoraTexto(ventana.desde) + " a " +
                                  HoraTexto(ventana.hasta) + " hora solar") +
         Formato(" (%g posiciones del sol)\n", static_cast<double>(soles->size()));
    t += Formato("Separación sin sombra: %.3f m\n", r->separacion) +
         (r->unaSolaFila ? "Sólo cabe una fila sin sombra en la vertiente.\n" : "") +
         (r->enElMinimo ? "Sin sombra ya con las filas juntas (la huella del panel).\n" : "");
    t += Formato("Fórmula en suelo plano: %.3f m (sol de azimut %.1f°, elevación %.1f°)\n",
                 r->formulaPlana, r->solPeor.azimut, r->solPeor.elevacion);
    t += Formato("Ocupación del suelo (GCR): %.3f\n", r->ocupacion);
    // Formato takes doubles, so the counts go through %g, which prints a whole number without
    // decimals: 42.0 comes out as 42.
    t += Formato("Paneles: %g en %g filas\n", r->numPaneles, r->numFilas);
    return t;
}

EstadoSalida EjecutarSeparacion(const modelo::CEscenario& escenario,
                                const OpcionesSeparacion& opciones) {
    const auto lineas = LineasSeparacion(escenario, opciones);
    if (!lineas) {
        std::fprintf(stderr, "%s\n", lineas.Mensaje().c_str());
        return EstadoSalida::Argumentos;
    }
    std::fputs(lineas->c_str(), stdout);
    return EstadoSalida::Correcto;
}

} // namespace lineaordenes
