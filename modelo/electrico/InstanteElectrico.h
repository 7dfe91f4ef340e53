// InstanteElectrico: every string of the roof at one instant: its power with shade and without,
// the loss split into light lost and mismatch, and the rough "por cadenas" bound beside them.
#pragma once

#include <span>
#include <vector>

#include "modelo/electrico/CacheCurvas.h"
#include "modelo/electrico/Cadenas.h"
#include "modelo/electrico/TemperaturaCelula.h"

namespace modelo {

// What one module receives at the instant.
struct EntradaModulo {
    // W/m² on each cell after shade, DisposicionCelulas' order; empty for a module nothing
    // shades (every cell at sinSombra), which spares the look at each cell.
    std::span<const double> celulas;
    double sinSombra = 0.0; // W/m² on every cell were nothing to shade it
    double difusa = 0.0;    // W/m² with its beam blocked: the diffuse and reflected part
    double temperatura = kTemperaturaSinClima_C; // °C, the cells', shade or no shade
    // W/m² on every cell with its beam unblocked and its diffuse as the sky view leaves it: a
    // cell below it is touched by beam shade ("por cadenas"); 0: sinSombra.
    double sinSombraDirecta = 0.0;
};

struct ResultadoCadena {
    PuntoPotencia conSombra;     // the string's global maximum power point under the shade
    double sinSombra = 0.0;      // W, the same string with every cell at sinSombra
    double sumaMppModulos = 0.0; // W, every module at its own maximum power point, with shade
    double porCadenas = 0.0;     // W, the bound: a string touched by shade at diffuse light alone
    bool tocada = false;         // some cell of the string loses beam light to shade

    // Light that never reached the cells, as the modules would turn it into power on their own.
    double PerdidaIrradiancia() const { return sinSombra - sumaMppModulos; }
    // What the series wiring loses besides: modules held to one current.
    double PerdidaElectrica() const { return sumaMppModulos - conSombra.potencia; }
    double PerdidaTotal() const { return sinSombra - conSombra.potencia; }
    double PerdidaPorCadenas() const { return sinSombra - porCadenas; }
};

struct ResultadoModulo {
    double enCadena = 0.0;     // W, its share of its string: string current × its own voltage
    double mppConSombra = 0.0; // W, its own maximum power point under the shade
    double mppSinSombra = 0.0; // W, the same without shade
};

struct ResultadoInstante {
    std::vector<ResultadoCadena> cadenas; // as the strings of the ReparticionCadenas
    std::vector<ResultadoModulo> modulos; // by global module index
};

// `modulos` by global module index (every index of the strings inside it), each with the module
// type's number of cells. Modules in no string get their own points and no share.
ResultadoInstante ResolverInstante(CacheCurvas& cache, const ReparticionCadenas& cadenas,
                                   std::span<const EntradaModulo> modulos);

} // namespace modelo
