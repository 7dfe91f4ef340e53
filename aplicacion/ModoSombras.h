// The "--sombras" command-line mode: shading of a scenario at an instant or over a period, as CSV.
#pragma once

#include "modelo/FechaHora.h"
#include "modelo/PeriodoSimulacion.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct OpcionesModoSombras {
    std::optional<std::filesystem::path> escenario; // ".esc" file; none: the default with panels
    std::optional<double> latitud;                  // replaces the scenario's
    std::optional<modelo::FechaHora> fecha;         // only the date is read
    std::optional<modelo::FechaHora> hora;          // only the time of day is read
    std::optional<modelo::TipoPeriodo> periodo;     // none: one instant
    int pasoMinutos = 15;
    unsigned hilos = 0; // 0: as many as the hardware runs at once
    std::filesystem::path salida = "sombras.csv";
    std::optional<std::filesystem::path> tabla; // none: beside salida, "-tabla" added to its name
    bool ayuda = false;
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
const char* AyudaModoSombras();

// argv[0] is the program; "--sombras", if it comes next, is skipped. Returns the exit status:
// 0 done, 1 a file could not be read or written, 2 wrong arguments, 130 stopped by Ctrl+C.
int EjecutarModoSombras(int argc, char** argv);
