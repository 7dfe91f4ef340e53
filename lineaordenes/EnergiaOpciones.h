// The light model's settings from the command line: the transposition model, the incidence
// modifier and its parameter, the albedo and the Linke turbidity, each over the scenario's own.
#pragma once

#include "lineaordenes/TablaOpciones.h"
#include "modelo/base/Resultado.h"
#include "modelo/escenario/AjustesEnergia.h"

#include <optional>

namespace lineaordenes {

struct OpcionesEnergia {
    std::optional<modelo::ModeloTransposicion> transposicion;
    std::optional<modelo::ModeloIam> iam;
    std::optional<double> parametroIam;
    std::optional<modelo::AlbedoSuelo> albedo;
    std::optional<double> linke;

    bool Alguna() const { return transposicion || iam || parametroIam || albedo || linke; }
};

// The options as given; an albedo of other than one or twelve values is refused naming
// --albedo.
modelo::Resultado<OpcionesEnergia> LeerOpcionesEnergia(const LineaLeida& linea);

// The scenario's settings with each option given in its place. A new --iam takes its own
// default parameter unless --parametro-iam gives one; a parameter without a modifier, or one
// out of the modifier's range, is refused naming the option.
modelo::Resultado<modelo::AjustesEnergia>
AjustesDeOpciones(const OpcionesEnergia& opciones, const modelo::AjustesEnergia& escenario);

} // namespace lineaordenes
