// The reader of imported meshes that the file formats' layer plugs in, and the loading of the
// scenario's mesh obstacles through it: the model reads no mesh format of its own.
#pragma once

#include "modelo/base/Resultado.h"
#include "modelo/entorno/Obstaculo.h"
#include "modelo/geometria/Malla.h"

#include <string>
#include <vector>

namespace modelo {

// Reads the mesh file at `ruta` (a path the system opens as it is) into triangles in the file's
// own units and axes; the Spanish reason when it cannot (not found, malformed, too large).
using LectorMalla = Resultado<CMalla> (*)(const std::string& ruta);

// The reader every later load goes through; nullptr takes it away. Set once at start-up, before
// any thread loads.
void InstalarLectorMalla(LectorMalla lector);
LectorMalla LectorMallaInstalado();

// Where the mesh file of an obstacle lies: `fichero` as it is when absolute, otherwise taken
// from `carpeta` (the folder of the scenario file that names it; empty: the current folder).
std::string RutaMalla(const std::string& fichero, const std::string& carpeta);

// One mesh that could not be loaded: the obstacle's index and the reader's reason.
struct MallaNoCargada {
    int obstaculo;
    std::string motivo;
};

// Gives every mesh obstacle without triangles those of its file, read by the installed reader.
// Without a reader nothing is loaded and nothing is reported; a mesh that cannot be read stays
// without triangles (it is kept, and saved, as it was) and is reported.
std::vector<MallaNoCargada> CargarMallasObstaculos(std::vector<CObstaculo>& obstaculos,
                                                   const std::string& carpeta);

} // namespace modelo
