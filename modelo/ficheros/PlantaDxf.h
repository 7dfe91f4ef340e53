// The roof plan as DXF: both slopes' outlines and their panels, seen from above, in metres.
#pragma once

#include "modelo/base/Resultado.h"
#include "modelo/escenario/Escenario.h"

#include <array>
#include <filesystem>
#include <string>

namespace modelo {

// Layers, right slope first. Every outline and every panel is a closed LWPOLYLINE of its four
// corners; each panel's number is a TEXT "fila-numero" (CVertiente::LocalizarPanel, both from 1)
// at the panel's centre, in its slope's numbers layer.
inline constexpr std::array<const char*, 2> kCapasVertiente{"VERTIENTE_DERECHA",
                                                            "VERTIENTE_IZQUIERDA"};
inline constexpr std::array<const char*, 2> kCapasPaneles{"PANELES_DERECHA", "PANELES_IZQUIERDA"};
inline constexpr std::array<const char*, 2> kCapasNumeros{"NUMEROS_DERECHA", "NUMEROS_IZQUIERDA"};
// Each obstacle's footprint seen from above as a closed LWPOLYLINE (a parapet's, one per stretch
// along an edge of a slope; any other obstacle's, the convex hull of its body), and its name as
// a TEXT at its middle (not a parapet's).
inline constexpr const char* kCapaObstaculos = "OBSTACULOS";
// A line from beside the hall towards north, and an "N" at its tip.
inline constexpr const char* kCapaNorte = "NORTE";

// The scene's own x and y (z dropped): +x due south, +y due west, so north is −x; metres from
// the hall's corner at its origin, as every placement of the scene. AutoCAD 2000 format (AC1015).
// Made by dxflib through a private temporary file, removed before returning.
Resultado<std::string> TextoPlantaDxf(const CEscenario& escenario);

// TextoPlantaDxf through EscribirFicheroSeguro: all or nothing. Empty when written, or the
// Spanish reason.
std::string EscribirPlantaDxf(const CEscenario& escenario, const std::filesystem::path& ruta);

} // namespace modelo
