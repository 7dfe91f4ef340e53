// ElectricoPeriodo: the DC energy of the roof's strings over a period, each instant's shade
// taken cell by cell from the exact engine on the module's own cell layout, the light of each
// cell from the plane's irradiance, the cells' temperature from the weather, and the strings
// solved through the curve cache; on threads, with the same sums for any number of them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "modelo/edificio/Vertiente.h"
#include "modelo/electrico/CacheCurvas.h"
#include "modelo/electrico/Cadenas.h"
#include "modelo/electrico/EnergiaElectrica.h"
#include "modelo/electrico/ModuloFV.h"
#include "modelo/electrico/ModulosPorCadena.h"
#include "modelo/electrico/TemperaturaCelula.h"
#include "modelo/energia/IrradiacionPeriodo.h"
#include "modelo/energia/MuestrasEnergia.h"
#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/SombraCeldas.h"

namespace modelo {

// The air at one instant, where the weather file gives it.
struct AireInstante {
    std::optional<double> temperatura; // °C
    std::optional<double> viento;      // m/s
};

// Where the weather gives the air's temperature and no wind, this wind is taken.
inline constexpr double kVientoSinDato = 1.0; // m/s

struct OpcionesElectrico {
    // The light: transposition, IAM, albedo, far horizon, sky view factors, the hours each
    // instant stands for, and the threads, stop flag and progress.
    OpcionesIrradiacion luz;
    ParametrosFaiman faiman;
    ConfiguracionCurvas curvas;
    RestoCadenas resto = RestoCadenas::CadenaCorta;
};

// The loss split as a planner reads it: the light lost, as if each module's cells shared its
// light evenly (the module at its cells' mean irradiance), and the electrical loss beyond it,
// itself split into what the bypass groups lose inside each module and the mismatch between
// the modules of a string. kWh; the first two add up to the total loss.
struct PerdidasDc {
    double irradiancia = 0.0;
    double electrica = 0.0;
    double enModulos = 0.0;    // each module at its own maximum power point under the shade
    double entreModulos = 0.0; // the string held to one current
};
PerdidasDc Perdidas(const EnergiaCadenas& energia, double luzMedia);

struct ElectricoPeriodo {
    ReparticionCadenas cadenas;
    EnergiaElectrica energia{ReparticionCadenas{}, 0.0};
    // Each slope's panels as the cells lie on them: portrait when the panel is at least as high
    // as wide; and the grid of cells the shade was cut into (along the width, up the height).
    std::array<bool, 2> vertical{true, true};
    std::array<RejillaCeldas, 2> rejillas{};
    double kwp = 0.0; // the modules' rated power, kWp
    std::size_t instantes = 0;
    std::size_t instantesConLuz = 0; // the ones solved
    bool interrumpido = false;       // stopped by the flag: the sums are partial
    std::int64_t curvasResueltas = 0, curvasReutilizadas = 0;
    std::int64_t cadenasResueltas = 0, cadenasReutilizadas = 0; // string points
    // kWh of each module at its cells' mean irradiance with shade: per module, per string (as
    // the strings), per slope and in total (unwired modules add to their slope's).
    std::vector<double> luzMediaModulos;
    std::vector<double> luzMediaCadenas;
    std::array<double, 2> luzMediaVertientes{};
    double luzMediaTotal = 0.0;

    PerdidasDc PerdidasCadena(int k) const;
    PerdidasDc PerdidasVertiente(int v) const;
    PerdidasDc PerdidasTotal() const;
};

// The cell grid of a slope's panels for the module, and where each of its cells is in the
// module's own numbering (DisposicionCelulas' order).
RejillaCeldas RejillaDelModulo(const ModuloFV& modulo, bool vertical);
std::vector<int> CelulasDeRejilla(const ModuloFV& modulo, bool vertical);

// Empty when the period can be computed; otherwise the message naming what is wrong: the
// module (ValidarModulo, or a fit that fails), the modules per string, the light's options.
std::string ErrorDeElectrico(const ModuloFV& modulo, int modulosPorCadena,
                             const OpcionesElectrico& opciones);

// `vertientes` as the geometry was built from (the right slope first), `aire` one per sample
// or empty (no weather: cells at 25 °C). Every panel is one module of `modulo`, the strings
// formed along the rows (FormarCadenas). The cells' light: the beam and circumsolar by each
// cell's own shaded part, the diffuse by the panel's sky view, the reflected unshaded. The
// cells' temperature by Faiman from the air, the wind and the plane's unshaded irradiance; 25 °C
// where the weather gives no air temperature. ErrorDeElectrico must be empty.
ElectricoPeriodo CalcularElectricoPeriodo(const CGeometriaSombreado& geometria,
                                          std::span<const CVertiente> vertientes,
                                          const ModuloFV& modulo, int modulosPorCadena,
                                          const std::vector<MuestraEnergia>& muestras,
                                          std::span<const AireInstante> aire,
                                          const OpcionesElectrico& opciones = {});

// The air of each record of a weather file, in the order of MuestrasEnergiaClima.
std::vector<AireInstante> AireDeClima(const DatosClima& datos);

} // namespace modelo
