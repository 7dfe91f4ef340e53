// Entry point: the first argument picks the mode; the desktop's own line is read before any
// window system is touched, so that a wrong line or a missing display is said plainly.
#include "aplicacion/Aplicacion.h"
#include "lineaordenes/ArgumentosEscritorio.h"
#include "lineaordenes/ModoExportar.h"
#include "lineaordenes/ModoInforme.h"
#include "lineaordenes/ModoRender.h"
#include "lineaordenes/ModoSombras.h"
#include "lineaordenes/RecursosEquipo.h"
#include "modelo/ficheros/LecturaObj.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    using namespace lineaordenes;
    // In the window too a save past `ulimit -f` is refused with its reason, not a silent death.
    IgnorarLimiteTamano();
    // Every mode and the window read the mesh obstacles' OBJ files through the one reader.
    modelo::InstalarLectorObj();
    const std::vector<std::string_view> argumentos(argv + std::min(argc, 1), argv + argc);
    const std::string_view modo = argumentos.empty() ? std::string_view() : argumentos.front();
    const auto resto = std::span(argumentos).subspan(std::min<std::size_t>(argumentos.size(), 1));
    if (modo == "--render") {
        return static_cast<int>(EjecutarModoRender(resto, modelo::FechaHora::Ahora));
    }
    if (modo == "--informe") {
        return static_cast<int>(EjecutarModoInforme(resto, modelo::FechaHora::Ahora));
    }
    if (modo == "--sombras") {
        return static_cast<int>(EjecutarModoSombras(resto, modelo::FechaHora::Ahora));
    }
    if (modo == "--dxf") {
        return static_cast<int>(EjecutarModoDxf(resto, modelo::FechaHora::Ahora));
    }
    if (modo == "--obj") {
        return static_cast<int>(EjecutarModoObj(resto, modelo::FechaHora::Ahora));
    }
    const ArgumentosEscritorio escritorio = LeerArgumentosEscritorio(argumentos);
    if (const std::optional<EstadoSalida> fin =
            ComprobarArranqueEscritorio(escritorio, [](const char* n) { return std::getenv(n); })) {
        return static_cast<int>(*fin);
    }
    return EjecutarEscritorio(argc, argv, escritorio.fichero);
}
