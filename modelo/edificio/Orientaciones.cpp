// Azimuths of the slopes and of their panels, from the placements the scene gives them.
#include "modelo/edificio/Orientaciones.h"

#include "modelo/edificio/Escena.h"
#include "modelo/geometria/Angulos.h"

#include <array>
#include <charconv>
#include <cmath>

namespace modelo {

double AzimutNormalizado(double azimut) {
    double a = std::fmod(azimut, 360.0);
    if (a > 180.0) {
        a -= 360.0;
    } else if (a <= -180.0) {
        a += 360.0;
    }
    return a;
}

double AzimutVertiente(const CNave& nave, int vertiente) {
    // The hall's y axis turned by its orientation lies at orientacion + 90°.
    return AzimutNormalizado(DentroDeUnaVuelta(nave.orientacion) + (vertiente == 0 ? -90.0 : 90.0));
}

std::optional<double> AzimutPaneles(const CNave& nave, int indice, const CVertiente& vertiente) {
    // The scene of a roof without panels holds the same placements, and costs nothing.
    const CEscena escena(nave, std::array<CVertiente, 2>{});
    const LadosPanel lados(vertiente);
    const Vector3 normal =
        escena.ColocacionDe(indice == 0 ? kCuerpoVertienteDerecha : kCuerpoVertienteIzquierda)
            .Normal(ProductoVectorial(lados.ancho, lados.alto));
    const double horizontal = std::hypot(normal[0], normal[1]);
    // Below a thousandth of a degree from the vertical the panels lie flat.
    if (!(horizontal > 1e-5 * Modulo(normal))) {
        return std::nullopt;
    }
    return AzimutNormalizado(RadianesAGrados(std::atan2(normal[1], normal[0])));
}

const char* RumboDeAzimut(double azimut) {
    static constexpr std::array<const char*, 8> kRumbos{"sur",   "suroeste", "oeste", "noroeste",
                                                        "norte", "noreste",  "este",  "sureste"};
    // Sector k spans [45k − 22.5°, 45k + 22.5°) from south through west.
    double a = std::fmod(azimut + 22.5, 360.0);
    if (a < 0.0) {
        a += 360.0;
    }
    const int sector = static_cast<int>(a / 45.0) % 8;
    return kRumbos[static_cast<std::size_t>(sector)];
}

std::string DescribirAzimut(double azimut) {
    // Rounded first, so that the point and the number shown agree at a sector's edge.
    const double a = AzimutNormalizado(std::round(AzimutNormalizado(azimut) * 10.0) / 10.0);
    const double decimas = std::round(std::fabs(a) * 10.0);
    // to_chars: no locale can turn the point into a comma.
    char numero[32];
    const bool entero = std::fmod(decimas, 10.0) == 0.0;
    const auto r = std::to_chars(numero, numero + sizeof numero, decimas / 10.0,
                                 std::chars_format::fixed, entero ? 0 : 1);
    std::string texto = RumboDeAzimut(a);
    texto += ", azimut ";
    if (decimas != 0.0 && a < 0.0) {
        texto += "\u2212";
    }
    texto.append(numero, r.ptr);
    texto += "\u00b0";
    return texto;
}

std::string NombreVertiente(const CNave& nave, int vertiente) {
    return std::string(vertiente == 0 ? "Vertiente Derecha" : "Vertiente Izquierda") + " (" +
           DescribirAzimut(AzimutVertiente(nave, vertiente)) + ")";
}

} // namespace modelo
