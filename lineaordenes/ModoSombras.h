// The "--sombras" command-line mode: shading of a scenario at an instant or over a period, as CSV.
#pragma once

#include "lineaordenes/EstadoSalida.h"
#include "lineaordenes/ModoSeparacion.h"
#include "lineaordenes/SolOpciones.h"
#include "modelo/sol/PeriodoSimulacion.h"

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
    // Instead of the shading, the separation free of shadow of one slope; no CSV is written.
    std::optional<OpcionesSeparacion> separacion;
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

// The text of --help.
std::string AyudaModoSombras();

// The arguments after "--sombras". The default scenario's moment, and so the date and time the
// options leave out, is `reloj`'s.
EstadoSalida EjecutarModoSombras(std::span<const std::string_view> argumentos,
                                 const modelo::Reloj& reloj);

} // namespace lineaordenes
