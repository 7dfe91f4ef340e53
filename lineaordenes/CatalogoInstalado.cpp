// The catalogues' places from the program's own path and the user's data folder.
#include "lineaordenes/CatalogoInstalado.h"

#include "modelo/electrico/CatalogoModulos.h"

#include <cstdlib>
#include <system_error>

namespace lineaordenes {

// Resolves two catalogue paths, reads both files and looks a module up by name. LeerCatalogos asks
// the two path functions where to look and fills one CatalogoModulos, and BuscarModulo then works
// on that value alone, without touching the disk. The installed list is obligatory; the user's may
// be absent, or unreadable with the reason left in aviso. When both lists hold the same name, the
// user's module wins.
std::filesystem::path RutaCatalogoInstalado() {
    std::error_code error;
    // The kernel's link to the running executable, so the result depends neither on the working
    // folder nor on how the program was called.
    const std::filesystem::path programa = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path instalado =
            (programa.parent_path() / TOLVEA_DATOS_RELATIVOS / modelo::kNombreCatalogoModulos)
                .lexically_normal();
        if (std::filesystem::is_regular_file(instalado, error)) {
            return instalado;
        }
    }
    // Also reached when the link cannot be read. The path is not checked here: a missing file
    // shows up when LeerCatalogos reads it.
    return std::filesystem::path(TOLVEA_DATOS_FUENTE) / modelo::kNombreCatalogoModulos;
}

std::filesystem::path RutaCatalogoUsuario() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    // An unset, empty or relative value is passed over and HOME is tried, under the same rule.
    if (xdg != nullptr && *xdg == '/') {
        base = xdg;
    } else if (const char* casa = std::getenv("HOME"); casa != nullptr && *casa == '/') {
        base = std::filesystem::path(casa) / ".local" / "share";
    } else {
        return {};
    }
    return base / "tolveapaneles" / modelo::kNombreCatalogoModulos;
}

modelo::Resultado<CatalogoModulos> LeerCatalogos() {
    CatalogoModulos c;
    const std::filesystem::path instalado = RutaCatalogoInstalado();
    auto leidos = modelo::LeerFicheroCatalogoModulos(instalado.string());
    if (!leidos) {
        return modelo::Resultado<CatalogoModulos>::Error(
            "Catálogo de módulos \"" + instalado.string() + "\": " + leidos.Mensaje());
    }
    c.instalados = std::move(leidos).Valor();
    const std::filesystem::path usuario = RutaCatalogoUsuario();
    std::error_code error;
    // With an error code, exists answers false instead of throwing, so a path that cannot be
    // examined counts as absent.
    if (!usuario.empty() && std::filesystem::exists(usuario, error)) {
        auto propios = modelo::LeerFicheroCatalogoModulos(usuario.string());
        if (propios) {
            c.usuario = std::move(propios).Valor();
        } else {
            c.aviso = "Aviso: no se leen los módulos del usuario \"" + usuario.string() +
                      "\": " + propios.Mensaje();
        }
    }
    return c;
}

modelo::Resultado<modelo::ModuloFV> BuscarModulo(const CatalogoModulos& catalogo,
                                                 const std::string& nombre) {
    for (const auto* lista : {&catalogo.usuario, &catalogo.instalados}) {
        for (const modelo::ModuloFV& m : *lista) {
            if (m.nombre == nombre) {
                return m;
            }
        }
    }
    std::string nombres;
    // Installed names come first here, the reverse of the search, and a name present in both lists
    // is printed twice.
    for (const auto* lista : {&catalogo.instalados, &catalogo.usuario}) {
        for (const modelo::ModuloFV& m : *lista) {
            nombres += "\n  " + m.nombre;
        }
    }
    return modelo::Resultado<modelo::ModuloFV>::Error(
        "No hay ningún módulo \"" + nombre + "\" en el catálogo. Los módulos son:" + nombres);
}

} // namespace lineaordenes
