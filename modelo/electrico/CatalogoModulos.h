// CatalogoModulos: the file of modules the program installs and the user may extend, one module
// a line, read whole or refused whole naming the line and the field.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "modelo/base/Resultado.h"
#include "modelo/electrico/ModuloFV.h"

namespace modelo {

// The installed catalogue's file name, in the program's data folder.
inline constexpr const char* kNombreCatalogoModulos = "modulos.txt";

// One module a line: "clave=valor" fields separated by ";", every field of the table once, in
// any order; spaces around keys and values are not part of them. Lines that are blank or start
// with "#" are comments. Keys: nombre, pmpp (W), vmpp (V), impp (A), voc (V), isc (A),
// coef_pmpp, coef_voc, coef_isc (%/K), celulas_serie, columnas, filas, tipo_celula ("entera"
// or "media"), diodos, largo, ancho (m). Numbers with a "." whatever the locale.
Resultado<std::vector<ModuloFV>> LeerCatalogoModulos(std::string_view texto);
Resultado<std::vector<ModuloFV>> LeerFicheroCatalogoModulos(const std::string& ruta);

// The text LeerCatalogoModulos reads back into the same modules.
std::string EscribirCatalogoModulos(std::span<const ModuloFV> modulos);

} // namespace modelo
