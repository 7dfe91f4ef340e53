// EnergiaElectrica: the instants of a period summed into DC energy per module, per string, per
// slope and in all, with shade and without, the losses split, and the yield per kWp.
#pragma once

#include <vector>

#include "modelo/electrico/InstanteElectrico.h"

namespace modelo {

// kWh over the period.
struct EnergiaCadenas {
    double sinSombra = 0.0;
    double conSombra = 0.0;
    double sumaMppModulos = 0.0;
    double porCadenas = 0.0;

    double PerdidaIrradiancia() const { return sinSombra - sumaMppModulos; }
    double PerdidaElectrica() const { return sumaMppModulos - conSombra; }
    double PerdidaTotal() const { return sinSombra - conSombra; }
    double PerdidaPorCadenas() const { return sinSombra - porCadenas; }
};

struct EnergiaModulo {
    double enCadena = 0.0;     // kWh, its share of its string's energy
    double mppConSombra = 0.0; // kWh at its own maximum power point, with shade
    double mppSinSombra = 0.0; // kWh the same without shade
};

class EnergiaElectrica {
public:
    // pmpp_W: one module's rated power, for the kWp.
    EnergiaElectrica(const ReparticionCadenas& reparticion, double pmpp_W);

    // Adds one instant standing for `horas` hours (its weight in the period).
    void Sumar(const ResultadoInstante& instante, double horas);

    const std::vector<EnergiaModulo>& Modulos() const { return modulos_; }
    const std::vector<EnergiaCadenas>& Cadenas() const { return cadenas_; }
    // The strings of each slope; modules in no string add to its unshaded energy alone (their
    // own point), since unwired they give nothing.
    const std::vector<EnergiaCadenas>& Vertientes() const { return vertientes_; }
    const EnergiaCadenas& Total() const { return total_; }

    // kWh per kWp installed: of string k, of slope v, of the whole roof.
    double KwhPorKwpCadena(int k) const;
    double KwhPorKwpVertiente(int v) const;
    double KwhPorKwpTotal() const;

private:
    ReparticionCadenas reparticion_;
    double pmpp_W_;
    std::vector<int> vertienteModulo_;
    std::vector<EnergiaModulo> modulos_;
    std::vector<EnergiaCadenas> cadenas_;
    std::vector<EnergiaCadenas> vertientes_;
    EnergiaCadenas total_;
};

} // namespace modelo
