// Reading a far horizon from the CSV that PVGIS's horizon tool gives.
#pragma once

#include "modelo/base/Resultado.h"
#include "modelo/entorno/PerfilHorizonte.h"

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace modelo {

inline constexpr std::size_t kTamanoMaximoHorizonte = 1 << 20; // 1 MiB

// PVGIS's horizon CSV: first its lines of the place ("Latitude (decimal degrees):",
// "Longitude (decimal degrees):", "Elevation (m):", "Horizon height ...", "Radiation
// database:"), or empty ones; then the column line, "A" and "H_hor" first (the sun's paths may
// follow); then one line a point, azimuth and horizon height in degrees (PVGIS's azimuth is
// the program's: 0 south, 90 west, −90 east), the other columns numbers too and not read;
// after an empty line, the legend ("A: ...", "H_hor: ...", "A_sun(w): ..." and so on) and
// "PVGIS (c) ...". Values separated by tabs, commas, semicolons or blanks; CR LF accepted.
// PVGIS closes the circle with 180° after −180°: that point is dropped when it repeats the
// first. Every value held at six decimals, as the scenario file keeps it. Any other line, a
// value that is not a number, azimuths that do not increase or a height out of 0° to 90° are
// refused with the line: "Línea 12: ...".
Resultado<PerfilHorizonte> LeerHorizontePvgis(std::string_view texto);

// Only a regular file of at most kTamanoMaximoHorizonte; the message names the file.
Resultado<PerfilHorizonte> AbrirHorizonte(const std::filesystem::path& ruta);

} // namespace modelo
