// IrradianciaPlano: the light on one panel's plane at one instant, W/m², in its five parts,
// each with the shading of its own: the beam and the circumsolar by the exact shaded fraction
// along the sun, the isotropic sky by the panel's sky view factor, the horizon band by the part
// of it left open, the ground's reflection unshaded; and the same parts with nothing shading.
#pragma once

#include "modelo/energia/ModificadorIncidencia.h"
#include "modelo/energia/Transposicion.h"
#include "modelo/energia/VisionCielo.h"
#include "modelo/geometria/Vectores.h"
#include "modelo/sol/Sol.h"

namespace modelo {

// W/m² on the plane.
struct PartesPlano {
    double haz = 0.0;         // the beam, DNI · cos θ · IAM(θ)
    double circunsolar = 0.0; // the diffuse around the sun, as the beam
    double isotropica = 0.0;
    double horizonte = 0.0; // negative where Perez darkens the horizon
    double reflejada = 0.0; // from the ground

    double Total() const { return haz + circunsolar + isotropica + horizonte + reflejada; }
};

struct IrradianciaPlano {
    PartesPlano sinSombra; // nothing in the way: open sky, no scene, no far horizon
    PartesPlano conSombra; // the scene and the far horizon in the way
};

// What one instant's sky gives every plane.
struct CieloInstante {
    PosicionSolar sol; // degrees; the sun's direction for the angles
    double dni = 0.0;  // W/m²
    double dhi = 0.0;  // W/m²
    double ghi = 0.0;  // W/m²
    double extraterrestre = kConstanteSolarExtraterrestre; // W/m², normal
    double albedo = 0.2;
    double elevacionHorizonte = 0.0; // of the far horizon at the sun's azimuth, degrees
};

// What one panel brings.
struct PanelPlano {
    Vector3 normal;                 // unit, the front face's, in the world (z up)
    double fraccionSombreada = 0.0; // the exact shaded part of the panel for this sun, 0 to 1
    VisionCielo vision;             // the open (1 + cos β) / 2 and 1 for a panel alone
    IamDifusas iamDifusas;          // for the panel's tilt
};

// The sun behind the far horizon (its elevation not above the horizon's at its azimuth), or
// at or below the level, gives no beam and no circumsolar; with the sun below the level the
// diffuse is all isotropic, for the models read the sun's place. The view factor of the
// isotropic part replaces the open (1 + cos β) / 2; the horizon part is multiplied by the band
// left open. The diffuse parts take the sky's integrated IAM, the ground's its own.
IrradianciaPlano CalcularIrradianciaPlano(ModeloTransposicion modelo, const ParametrosIam& iam,
                                          const CieloInstante& cielo, const PanelPlano& panel);

// The same, with the instant's sky read once for every panel (PrepararCielo) and the sun's
// unit direction given: the period's path.
IrradianciaPlano CalcularIrradianciaPlano(const CieloTransposicion& transposicion,
                                          const ParametrosIam& iam, const CieloInstante& cielo,
                                          const Vector3& haciaSol, const PanelPlano& panel);

} // namespace modelo
