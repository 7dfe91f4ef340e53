// PerfilHorizonte: the far horizon of a place (mountains, hills) as an elevation for every
// azimuth, read between the points given; flat at 0° when it has none.
#pragma once

#include "modelo/base/Resultado.h"

#include <vector>

namespace modelo {

// Degrees. Azimuth as the program's sun: south 0, west positive, in [−180, 180]; elevation of
// the horizon's line above the level, in [0, 90).
struct PuntoHorizonte {
    double azimut = 0.0;
    double elevacion = 0.0;

    friend bool operator==(const PuntoHorizonte&, const PuntoHorizonte&) = default;
};

class PerfilHorizonte {
public:
    PerfilHorizonte() = default; // flat: no point, 0° everywhere

    // Refused, with the point named from 1, unless every value is finite and in range and the
    // azimuths strictly increase; −180 and 180 are one direction, so not both may be given.
    static Resultado<PerfilHorizonte> Crear(std::vector<PuntoHorizonte> puntos);

    // The horizon's elevation at `azimut` (degrees, any turn): linear between the neighbouring
    // points, round the circle past ±180; the one value with one point; 0 when flat.
    double Elevacion(double azimut) const;

    bool Plano() const { return puntos_.empty(); }
    const std::vector<PuntoHorizonte>& Puntos() const { return puntos_; }

    friend bool operator==(const PerfilHorizonte&, const PerfilHorizonte&) = default;

private:
    explicit PerfilHorizonte(std::vector<PuntoHorizonte> puntos) : puntos_(std::move(puntos)) {}

    std::vector<PuntoHorizonte> puntos_;
};

// Whether a direction (degrees: the sun's azimuth, an elevation above the level) lies behind the
// far horizon: at or below its elevation there. Never with a flat horizon, which leaves the
// ground's own rule (SolSobreHorizonte) alone.
bool TrasHorizonte(const PerfilHorizonte& horizonte, double azimut, double elevacion);

} // namespace modelo
