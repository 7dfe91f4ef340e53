// Reading a Wavefront OBJ file into one triangle mesh, in metres and z up, through tinyobjloader.
#pragma once

#include "modelo/base/Resultado.h"
#include "modelo/geometria/Malla.h"

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace modelo {

// The length one unit of the file stands for.
enum class UnidadObj { Metros, Centimetros, Milimetros };
// Which of the file's axes is up: z (CAD tools, this program's own export) or y (most modelling
// tools). A y-up file is turned a quarter turn about x: (x, y, z) → (x, −z, y).
enum class EjesObj { ZArriba, YArriba };

// A file larger than this, or of more triangles once its polygons are split, is refused before
// any mesh is built: a chimney or a neighbouring building needs far fewer, and the shading of
// every panel looks at each of them.
inline constexpr std::size_t kMaximoBytesObj = 64u * 1024u * 1024u;
inline constexpr int kMaximoTriangulosObj = 1'000'000;
// Coordinates beyond this (in metres, once the unit is applied) are no building.
inline constexpr double kMaximaCoordenadaObj = 1.0e6;

double MetrosPorUnidad(UnidadObj unidad);

// The file's faces as triangles (a polygon of n corners gives n − 2), their corners as the file
// lists them, scaled to metres and turned to z up; each triangle's normal computed. Only `v`
// and `f` matter: normals, texture coordinates, groups and materials are passed over, and no
// other file (.mtl) is read. Refused, with the line: a vertex without three finite numbers, a
// face of fewer than three corners or with an index of no vertex; and a file without faces or
// past the limits above.
Resultado<CMalla> LeerMallaObj(std::string_view texto, UnidadObj unidad, EjesObj ejes);

// Opens only a regular file (never blocks on a FIFO or reads a device) of at most
// kMaximoBytesObj, and reads it as LeerMallaObj does. The message names the file.
Resultado<CMalla> AbrirMallaObj(const std::filesystem::path& ruta, UnidadObj unidad, EjesObj ejes);

} // namespace modelo
