// EnsayoDistribucion: the layout a new hall or new panels would give, tried on copies of the
// slopes before the dialog closes, so that a refusal names its slope and keeps what was typed.
#pragma once

#include "modelo/edificio/Nave.h"
#include "modelo/edificio/Vertiente.h"
#include "modelo/escenario/ValidacionEscenario.h"

#include <QString>

#include <array>
#include <optional>

struct FalloDistribucion {
    int vertiente; // 0 the right slope, 1 the left
    // ValorImposible: panels hanging below the ground, as `bajoElSuelo` says.
    modelo::ResultadoDistribucion resultado;
    std::optional<modelo::ValorRechazado> bajoElSuelo;
};

// As the scenario lays out: each slope marked in `distribuir` on `nave`, in order, the first
// refusal; then every panel on or above the ground. Values as the file would hold them.
std::optional<FalloDistribucion> EnsayarDistribucion(const modelo::CNave& nave,
                                                     std::array<modelo::CVertiente, 2> vertientes,
                                                     const std::array<bool, 2>& distribuir);

// What the refusal means for its slope, in lower case to follow the value that brought it
// about: "la Vertiente Derecha llevaría más de 500000 paneles; …".
QString ConsecuenciaDe(const FalloDistribucion& fallo);
