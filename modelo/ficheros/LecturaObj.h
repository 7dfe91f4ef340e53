// Reading a Wavefront OBJ file into one triangle mesh, in metres and z up, through tinyobjloader.
#pragma once

#include "modelo/base/Resultado.h"
#include "modelo/entorno/Obstaculo.h"
#include "modelo/geometria/Malla.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace modelo {

// The unit (UnidadMalla) is the length one unit of the file stands for; the up axis
// (EjeVerticalMalla) is z for CAD tools and this program's own export, y for most modelling
// tools: a y-up file is turned a quarter turn about x, (x, y, z) → (x, −z, y), as a mesh
// obstacle is (GeometriaObstaculo.h).

// A file larger than this, or of more triangles once its polygons are split, is refused before
// any mesh is built: a chimney or a neighbouring building needs far fewer, and the shading of
// every panel looks at each of them.
inline constexpr std::size_t kMaximoBytesObj = 64u * 1024u * 1024u;
inline constexpr int kMaximoTriangulosObj = 1'000'000;
// Coordinates beyond this (in metres, once the unit is applied) are no building.
inline constexpr double kMaximaCoordenadaObj = 1.0e6;

double MetrosPorUnidad(UnidadMalla unidad);

// The file's faces as triangles (a polygon of n corners gives n − 2), their corners as the file
// lists them, scaled to metres and turned to z up; each triangle's normal computed. Only `v`
// and `f` matter: normals, texture coordinates, groups and materials are passed over, and no
// other file (.mtl) is read. Refused, with the line: a vertex without three finite numbers, a
// face of fewer than three corners or with an index of no vertex; and a file without faces or
// past the limits above.
Resultado<CMalla> LeerMallaObj(std::string_view texto, UnidadMalla unidad, EjeVerticalMalla ejes);

// Opens only a regular file (never blocks on a FIFO or reads a device) of at most
// kMaximoBytesObj, and reads it as LeerMallaObj does. The message names the file.
Resultado<CMalla> AbrirMallaObj(const std::filesystem::path& ruta, UnidadMalla unidad,
                                EjeVerticalMalla ejes);

// The reader of the mesh obstacles' files (LectorMallas.h): AbrirMallaObj in the file's own
// units and axes, which the obstacle then applies.
Resultado<CMalla> LeerFicheroMallaObj(const std::string& ruta);
// Makes it the reader every mesh obstacle is loaded through; the program does so at start.
void InstalarLectorObj();

} // namespace modelo
