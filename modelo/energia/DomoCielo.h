// DomoCielo: directions over the sky's hemisphere, each standing for the same solid angle.
#pragma once

#include "modelo/geometria/Vectores.h"

#include <vector>

namespace modelo {

inline constexpr int kDireccionesCieloPorDefecto = 1000;
inline constexpr int kDireccionesCieloMinimas = 2;
inline constexpr int kDireccionesCieloMaximas = 1000000;

// The band of Perez's horizon brightening: elevations from 0° to this (Perez et al. 1987
// give the band 6.5° wide). The dome's directions whose elevation lies below it stand for it.
inline constexpr double kBandaHorizonteGrados = 6.5;

struct DireccionCielo {
    Vector3 haciaCielo; // unit, world axes (x south, y west, z up), z > 0
    double azimut;      // degrees, south 0, west positive, in (−180, 180)
    double elevacion;   // degrees, in (0, 90)
    double zBajo;       // the height span of its ring, 0 ≤ zBajo < zAlto ≤ 1: the cell's part
    double zAlto;       // above a horizon is read from it
};

// Equal-area rings: the hemisphere cut into rings by planes of constant height, each ring into
// cells of equal azimuth; the area of a ring is 2π times its height span (Archimedes), so a
// ring of n cells spans n/N in height and every cell has 2π/N sr. About as many rings as the
// cells' side fits in 90°, each with an even number of cells near its share of the area, so
// that cells are nearly square; each direction is its cell's centre, at the middle of the
// ring's height and the middle of its azimuths. The azimuths of a ring sit half a cell off
// ±180°, so that the dome is its own mirror east–west and north–south.
struct DomoCielo {
    std::vector<DireccionCielo> direcciones;

    // 2π / N: the solid angle of each direction.
    double AnguloSolido() const;
};

// `direcciones` rounded up to an even count, then clamped to kDireccionesCieloMinimas ..
// kDireccionesCieloMaximas; the dome holds exactly that many directions.
DomoCielo CrearDomoCielo(int direcciones);

} // namespace modelo
