// CatalogoInstalado: where the program finds the generic modules it installs and the modules
// the user adds, and a module by its name among them.
#pragma once

#include "modelo/base/Resultado.h"
#include "modelo/electrico/ModuloFV.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lineaordenes {

// The installed catalogue: beside the program, in its data folder
// (<prefijo>/share/tolveapaneles/modulos.txt); run from the build tree, the source's datos/.
std::filesystem::path RutaCatalogoInstalado();

// The user's own modules: $XDG_DATA_HOME/tolveapaneles/modulos.txt, or
// ~/.local/share/tolveapaneles/modulos.txt; nothing when neither can be named.
std::filesystem::path RutaCatalogoUsuario();

struct CatalogoModulos {
    std::vector<modelo::ModuloFV> instalados;
    std::vector<modelo::ModuloFV> usuario;
    std::string aviso; // a user catalogue that could not be read, said and passed over
};

// Both catalogues; the installed one refused or missing is an error, the user's missing is none.
modelo::Resultado<CatalogoModulos> LeerCatalogos();

// The module of that name, the user's first; the message names the name and the choices.
modelo::Resultado<modelo::ModuloFV> BuscarModulo(const CatalogoModulos& catalogo,
                                                 const std::string& nombre);

} // namespace lineaordenes
