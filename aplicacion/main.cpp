// Command-line summary of the default scenario: the panels laid on both slopes and the sun now.
#include "modelo/FechaHora.h"
#include "modelo/Nave.h"
#include "modelo/Sol.h"
#include "modelo/Vertiente.h"

#include <array>
#include <cstdio>

int main() {
    using namespace modelo;
    const CNave nave;
    std::array<CVertiente, 2> vertientes;
    const char* const nombres[] = {"Vertiente Derecha", "Vertiente Izquierda"};

    std::printf("Nave: largo %.2f m, ancho %.2f m, alto %.2f m, tejado %.1f°, orientación %.1f°\n",
                nave.largo, nave.ancho, nave.alto, nave.inclinacionTejado, nave.orientacion);
    std::printf("Alero a %.4f m; vertiente de %.4f m\n", nave.AlturaAlero(),
                nave.LongitudVertiente());
    int total = 0;
    for (std::size_t i = 0; i < vertientes.size(); ++i) {
        CVertiente& v = vertientes[i];
        const ResultadoDistribucion r =
            v.CalcularDistribucion(nave.largo, nave.LongitudVertiente());
        if (r != ResultadoDistribucion::Correcta) {
            std::printf("%s: %s\n", nombres[i], DescribirResultado(r));
            continue;
        }
        std::printf("%s: %d paneles en %d filas (filas a %.1f°, paneles inclinados %.1f°)\n",
                    nombres[i], v.numPaneles, v.numFilas, v.orientacion, v.inclinacion);
        total += v.numPaneles;
    }
    std::printf("Total: %d paneles\n", total);

    const double latitud = 40.4;
    const FechaHora ahora = FechaHora::Ahora();
    const PosicionSolar sol = PosicionSol(latitud, ahora.DiaDelAnio(), ahora.HoraDecimal());
    std::printf("Sol el %02d/%02d/%04d a las %02d:%02d:%02d, latitud %.1f: azimut %.3f°, "
                "elevación %.3f°%s\n",
                ahora.dia, ahora.mes, ahora.anio, ahora.hora, ahora.minuto, ahora.segundo, latitud,
                sol.azimut, sol.elevacion, sol.elevacion <= 0.0 ? " (bajo el horizonte)" : "");
    return 0;
}
