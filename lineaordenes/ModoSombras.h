// The "--sombras" command-line mode: shading of a scenario at an instant or over a period, as CSV.
#pragma once

#include "lineaordenes/EnergiaOpciones.h"
#include "lineaordenes/EstadoSalida.h"
#include "lineaordenes/ModoSeparacion.h"
#include "lineaordenes/SolOpciones.h"
#include "modelo/clima/MuestrasClima.h"
#include "modelo/electrico/ElectricoPeriodo.h"
#include "modelo/energia/FactoresVisionCielo.h"
#include "modelo/energia/IrradiacionPeriodo.h"
#include "modelo/escenario/Escenario.h"
#include "modelo/sol/Lugar.h"
#include "modelo/sol/PeriodoSimulacion.h"
#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/PerdidasSombra.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lineaordenes {

struct OpcionesModoSombras {
    std::optional<std::filesystem::path> escenario; // ".esc" file; none: the default with panels
    OpcionesSol sol;
    std::optional<modelo::TipoPeriodo> periodo; // none: one instant
    int pasoMinutos = 15;
    std::optional<std::filesystem::path> clima; // a weather file whose beam weights the period
    // A PVGIS horizon file in place of the scenario's own horizon.
    std::optional<std::filesystem::path> horizonte;
    int direccionesCielo = 1000; // of the sky dome of the sky view factors
    unsigned hilos = 0;          // 0: as many as the hardware runs at once
    std::filesystem::path salida = "sombras.csv";
    std::optional<std::filesystem::path> tabla; // none: beside salida, "-tabla" added to its name
    // The light model over the scenario's settings, and the irradiation's two CSV files (none:
    // beside salida, "-energia" and "-energia-meses" added to its name).
    OpcionesEnergia energia;
    std::optional<std::filesystem::path> salidaEnergia;
    std::optional<std::filesystem::path> salidaEnergiaMeses;
    // Instead of the shading, the separation free of shadow of one slope; no CSV is written.
    std::optional<OpcionesSeparacion> separacion;
    // The DC energy of a period: the module by its catalogue name instead of the scenario's,
    // the modules per string instead of the scenario's, and where the per-string CSV goes
    // (none: beside salida, "-cadenas" added to its name).
    std::optional<std::string> modulo;
    std::optional<int> modulosPorCadena;
    std::optional<std::filesystem::path> cadenas;
    bool ayuda = false;
    bool version = false;
};

struct AnalisisArgumentosSombras {
    OpcionesModoSombras opciones;
    std::string error; // empty when the arguments are right
};

// The arguments after "--sombras".
AnalisisArgumentosSombras
AnalizarArgumentosSombras(const std::vector<std::string_view>& argumentos);

// Where the month × hour table goes when no --tabla is given: "x.csv" gives "x-tabla.csv".
std::filesystem::path RutaTablaPorDefecto(const std::filesystem::path& salida);
// The same with another suffix: "x.csv" and "-energia" give "x-energia.csv".
std::filesystem::path RutaConSufijo(const std::filesystem::path& salida, const char* sufijo);
// Where the per-string table goes when no --cadenas is given: "x.csv" gives "x-cadenas.csv".
std::filesystem::path RutaCadenasPorDefecto(const std::filesystem::path& salida);

// The text of --help.
std::string AyudaModoSombras();

// The scenario the options name (or the default with panels on both slopes), its sun, its
// shading geometry and its own place before the options; otherwise the status, with the
// message written.
EstadoSalida PrepararEscenarioSombras(const OpcionesModoSombras& o, modelo::CEscenario& escenario,
                                      std::optional<modelo::CGeometriaSombreado>& geometria,
                                      modelo::PosicionSolar& sol,
                                      std::optional<modelo::Lugar>& lugarPropio);

// The weather file a period was weighed by, and its own place.
struct ClimaUsado {
    std::filesystem::path ruta;
    double latitud = 0.0;
    double longitud = 0.0;
    std::optional<double> elevacion;
};

struct PeriodoCalculado {
    modelo::PerdidasSombra perdidas;
    std::optional<ClimaUsado> clima;                       // with --clima
    std::optional<modelo::IrradiacionPerdida> irradiacion; // with --clima
    // The light on the panels' planes over the same instants and sky, with the settings and the
    // sky view factors used.
    modelo::AjustesEnergia ajustes;
    modelo::FactoresVisionCielo vision;
    modelo::IrradiacionPeriodo energia;
    std::optional<modelo::DatosClima> datosClima; // with --clima, the records used
};

// The module the period's DC energy takes: --modulo's from the catalogues, else the scenario's;
// nothing without either. Otherwise the status, with the message written.
EstadoSalida ModuloEnUso(const OpcionesModoSombras& o, const modelo::CEscenario& escenario,
                         std::optional<modelo::ModuloFV>& modulo, int& porCadena);

// The loss over the options' period (o.periodo must be set), with the progress line and
// Ctrl+C; otherwise the status, with the message written.
EstadoSalida CalcularPeriodoSombras(const OpcionesModoSombras& o,
                                    const modelo::CEscenario& escenario,
                                    const modelo::CGeometriaSombreado& geometria,
                                    const std::optional<modelo::Lugar>& lugarPropio,
                                    PeriodoCalculado& calculado);

// The period's DC energy of `modulo` in strings of `porCadena` on the instants, sky and light
// model of `calculado`, with the progress line and Ctrl+C; otherwise the status, with the
// message written.
EstadoSalida CalcularElectrico(const OpcionesModoSombras& o, const modelo::CEscenario& escenario,
                               const modelo::CGeometriaSombreado& g,
                               const std::optional<modelo::Lugar>& lugarPropio,
                               const PeriodoCalculado& calculado, const modelo::ModuloFV& modulo,
                               int porCadena, modelo::ElectricoPeriodo& electrico);

// The arguments after "--sombras". The default scenario's moment, and so the date and time the
// options leave out, is `reloj`'s.
EstadoSalida EjecutarModoSombras(std::span<const std::string_view> argumentos,
                                 const modelo::Reloj& reloj);

} // namespace lineaordenes
