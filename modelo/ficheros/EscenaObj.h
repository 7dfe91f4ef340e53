// The whole scene as a Wavefront OBJ mesh with its materials beside it (.mtl), in metres.
#pragma once

#include "modelo/escenario/Escenario.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace modelo {

// Groups (`g`) and their materials (`usemtl`), in this order: "nave" (materials "pared" and
// "tejado"), "paneles_derecha", "paneles_izquierda", and "obstaculos" when the scene has any.
inline constexpr const char* kGrupoNave = "nave";
inline constexpr std::array<const char*, 2> kGruposPaneles{"paneles_derecha", "paneles_izquierda"};
inline constexpr const char* kGrupoObstaculos = "obstaculos";

// The scene's own coordinates, z up (+x due south, +y due west), metres from the hall's corner
// at its origin, six decimals and "." whatever the locale; triangles counter-clockwise seen from
// their front, exactly those of the scene. `mtllib` names `nombreMtl`.
std::string TextoEscenaObj(const CEscenario& escenario, std::string_view nombreMtl);
// The materials: the scene's colours as diffuse colours.
std::string TextoMaterialesObj(const CEscenario& escenario);

// `ruta` ends in ".obj": the same name with ".mtl", beside it.
std::filesystem::path RutaMateriales(const std::filesystem::path& ruta);

// Both files through EscribirFicherosSeguros: neither is replaced unless both are safe on disk.
// Empty when written, or the Spanish reason.
std::string EscribirEscenaObj(const CEscenario& escenario, const std::filesystem::path& ruta);

} // namespace modelo
