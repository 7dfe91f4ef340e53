// Entry point: the headless modes are chosen before any window system is touched.
#include "aplicacion/Aplicacion.h"
#include "aplicacion/ModoSombras.h"
#include "vista/RenderSinVentana.h"

#include <cstdio>
#include <cstring>

namespace {

void MostrarUso() {
    std::puts(
        "Uso:\n"
        "  tolveapaneles [escenario.esc]   abre el programa, con el escenario dado si lo hay\n"
        "  tolveapaneles --render ...      dibuja un escenario en un PNG sin pantalla\n"
        "                                  (tolveapaneles --render --help da sus opciones)\n"
        "  tolveapaneles --sombras ...     calcula las sombras sobre los paneles en un CSV\n"
        "                                  (tolveapaneles --sombras --help da sus opciones)\n"
        "  tolveapaneles --help | -h       muestra esta ayuda");
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        const char* modo = argv[1];
        if (std::strcmp(modo, "--render") == 0) {
            return vista::EjecutarRenderSinVentana(argc, argv);
        }
        if (std::strcmp(modo, "--sombras") == 0) {
            return EjecutarModoSombras(argc, argv);
        }
        if (std::strcmp(modo, "--help") == 0 || std::strcmp(modo, "-h") == 0) {
            MostrarUso();
            return 0;
        }
    }
    return EjecutarEscritorio(argc, argv);
}
