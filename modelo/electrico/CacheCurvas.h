// CacheCurvas: the curves of one module type, each solved once for one pattern of light on its
// cells and one temperature bin, and the maximum power points of strings of them.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "modelo/electrico/CurvaModulo.h"

namespace modelo {

struct ConfiguracionCurvas {
    // Irradiance and temperature are rounded to these steps, and each curve is solved at the
    // rounded values, so that a curve never depends on which module asked for it first.
    double pasoIrradiancia = 1.0; // W/m²
    double pasoTemperatura = 0.5; // K
    double tensionBypass = kTensionBypass;
    // Off: every request solved anew (the baseline the benchmark measures the cache against).
    bool reutilizar = true;
};

// One cache for one thread: it is not shared between threads.
class CacheCurvas {
public:
    CacheCurvas(const ModuloFV& modulo, const ModeloDiodo& modelo, ConfiguracionCurvas config = {});

    // The curve of a module whose cells receive `irradiancias` (W/m², DisposicionCelulas' order,
    // one per cell of the module) at cell temperature tc_C. A light that is not a finite number
    // or is negative is darkness, and none is above 100 000 W/m²; the temperature is held within
    // −100 … 150 °C, and 25 °C when it is not a number.
    std::shared_ptr<const CurvaModulo> Curva(std::span<const double> irradiancias, double tc_C);
    // The same with every cell at one irradiance.
    std::shared_ptr<const CurvaModulo> CurvaUniforme(double irradiancia, double tc_C);

    // The global maximum power point of the modules in series (their order does not matter).
    // A string with a curve of no cache is solved and not kept.
    PuntoPotencia MppCadena(std::span<const CurvaModulo* const> modulos);

    // Forgets every curve and string point; done on its own past kMaxCurvasGuardadas curves, so
    // that a long period does not grow the memory without end.
    void Vaciar();
    static constexpr std::size_t kMaxCurvasGuardadas = 200'000;

    const ModuloFV& ModuloDatos() const { return modulo_; }
    const ModeloDiodo& Modelo() const { return modelo_; }
    const ConfiguracionCurvas& Configuracion() const { return config_; }
    // How many module curves and string points were solved, and how many were reused.
    std::int64_t CurvasResueltas() const { return curvasResueltas_; }
    std::int64_t CurvasReutilizadas() const { return curvasReutilizadas_; }
    std::int64_t CadenasResueltas() const { return cadenasResueltas_; }
    std::int64_t CadenasReutilizadas() const { return cadenasReutilizadas_; }

private:
    struct Hash {
        std::size_t operator()(const std::vector<std::int64_t>& clave) const;
    };

    ModuloFV modulo_;
    ModeloDiodo modelo_;
    ConfiguracionCurvas config_;
    std::vector<GrupoBypass> grupos_;
    std::unordered_map<std::vector<std::int64_t>, std::shared_ptr<const CurvaModulo>, Hash> curvas_;
    std::unordered_map<std::vector<std::int64_t>, PuntoPotencia, Hash> cadenas_;
    std::vector<double> redondeadas_, uniformes_;
    std::vector<std::int64_t> clave_, niveles_;
    // The last uniform curve asked for: most modules of an instant ask for the same.
    std::vector<std::int64_t> claveUniforme_;
    std::shared_ptr<const CurvaModulo> ultimaUniforme_;
    std::int64_t curvasResueltas_ = 0, curvasReutilizadas_ = 0;
    std::int64_t cadenasResueltas_ = 0, cadenasReutilizadas_ = 0;
    std::uint64_t ultimaIdentidad_ = 0;
};

// The global maximum power point of modules in series, solved without any cache: the sum of
// their voltages at each current, each distinct curve evaluated once per current.
PuntoPotencia MppEnSerie(std::span<const CurvaModulo* const> modulos);

// The string's voltage at current i: the sum of its modules'.
double TensionEnSerie(std::span<const CurvaModulo* const> modulos, double i);

// The bare curves of shared ones, for the two above.
std::vector<const CurvaModulo*>
Punteros(std::span<const std::shared_ptr<const CurvaModulo>> modulos);

} // namespace modelo
