// The setbacks line and the obstacle lines of a ".esc" file: "Retranqueos", a tab and the eight
// setbacks of both slopes; "Obstaculo", a tab and one obstacle, one line each, as many as the
// scenario has (LineasClave.h).
#pragma once

#include "modelo/base/Resultado.h"
#include "modelo/edificio/Vertiente.h"
#include "modelo/entorno/Obstaculo.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace modelo {

inline constexpr std::string_view kClaveRetranqueos = "Retranqueos";
inline constexpr std::string_view kClaveObstaculo = "Obstaculo";

// Eave, ridge, gable x = 0 and gable x = largo of the right slope, then of the left one, each
// with six decimals, tab-separated.
std::string TextoRetranqueos(const std::array<Retranqueos, 2>& retranqueos);
// Refused, naming the value, when there are not eight finite numbers or a setback is impossible
// (ValidarRetranqueos).
Resultado<std::array<Retranqueos, 2>> LeerValorRetranqueos(std::string_view valor);

// Tab-separated: the kind ("Caja", "Peto", "Cilindro", "Arbol", "Malla"), the name, the
// clearance, then for all but a parapet the support ("Suelo", "VertienteDerecha",
// "VertienteIzquierda"), x, y and the rotation, then the kind's own values:
//   Caja      largo ancho alto
//   Cilindro  diametro alto
//   Arbol     diametro alto, the crown's form ("Elipsoide", "Cono"), diametro and alto
//   Peto      alto grosor and its edges, four 0 or 1: right eave, left eave, gable x = 0,
//             gable x = largo
//   Malla     unit ("m", "cm", "mm"), up axis ("Z", "Y") and the mesh file's path, last
// Numbers with six decimals. The name and the path are written as they are: neither may hold a
// tab or a control character. The mesh's triangles are not in the file: its reader loads them
// (LectorMallas.h).
std::string TextoObstaculo(const CObstaculo& obstaculo);
// Refused, naming the value, for a field missing or left over, an unknown word, a number not
// finite or an obstacle ValidarObstaculo refuses. A mesh comes back without its triangles.
Resultado<CObstaculo> LeerValorObstaculo(std::string_view valor);

// How a mesh's path is written for a scenario file in `carpeta`: a path under that folder
// relative to it, so that the folder can move as a whole; any other as it is.
std::string RutaParaFichero(const std::string& fichero, const std::filesystem::path& carpeta);

} // namespace modelo
