// The irradiation on every panel's plane over a period (a day, a month, a year), kWh/m² and
// kWh, without shading and with it, split into beam (with the circumsolar), diffuse (isotropic
// and horizon) and reflected, per panel, per slope, in total and by month; computed on several
// threads with the same result for any number of them.
#pragma once

#include "modelo/energia/AlbedoSuelo.h"
#include "modelo/energia/ModificadorIncidencia.h"
#include "modelo/energia/MuestrasEnergia.h"
#include "modelo/energia/Transposicion.h"
#include "modelo/energia/VisionCielo.h"
#include "modelo/entorno/PerfilHorizonte.h"
#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/PerdidasSombra.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace modelo {

struct PartesIrradiacion {
    double directa = 0.0;   // the beam and the circumsolar
    double difusa = 0.0;    // the isotropic sky and the horizon band
    double reflejada = 0.0; // from the ground

    double Total() const { return directa + difusa + reflejada; }
    PartesIrradiacion& operator+=(const PartesIrradiacion& p) {
        directa += p.directa;
        difusa += p.difusa;
        reflejada += p.reflejada;
        return *this;
    }
    friend PartesIrradiacion operator-(PartesIrradiacion a, const PartesIrradiacion& b) {
        a.directa -= b.directa;
        a.difusa -= b.difusa;
        a.reflejada -= b.reflejada;
        return a;
    }
};

struct BalanceIrradiacion {
    PartesIrradiacion sinSombra;
    PartesIrradiacion conSombra;

    // What shading takes from each part, in the balance's unit; the parts add up to the
    // total's loss. The diffuse's may be negative: a scene that hides a darkened horizon.
    PartesIrradiacion Perdida() const { return sinSombra - conSombra; }
    // Each part's loss over the unshaded total, 0 to 1: they add up to PerdidaRelativaTotal.
    PartesIrradiacion PerdidaSobreTotal() const;
    // Each part's loss over that part's own unshaded value; 0 where the part brought nothing.
    PartesIrradiacion PerdidaRelativa() const;
    double PerdidaRelativaTotal() const;

    BalanceIrradiacion& operator+=(const BalanceIrradiacion& b) {
        sinSombra += b.sinSombra;
        conSombra += b.conSombra;
        return *this;
    }
};

struct IrradiacionSuperficie {
    BalanceIrradiacion kwhM2; // per square metre of panel
    BalanceIrradiacion kwh;   // over the panels' area
};

struct OpcionesIrradiacion {
    ModeloTransposicion transposicion = ModeloTransposicion::Perez;
    ParametrosIam iam;
    AlbedoSuelo albedo;
    PerfilHorizonte horizonte; // flat: the level
    // One per panel of the geometry, in its order; empty (or of another size): every panel as
    // if alone, (1 + cos β) / 2 of the sky and the whole horizon band, and the result says so.
    std::vector<VisionCielo> vision;
    double horasPorInstante = 0.25; // the period's step; 1 for a weather file's records
    OpcionesPerdidas calculo;       // threads, the stop flag and the progress, as for the beam
};

struct IrradiacionPeriodo {
    std::vector<IrradiacionSuperficie> paneles;      // in the geometry's order
    std::array<IrradiacionSuperficie, 2> vertientes; // right, left
    IrradiacionSuperficie total;
    std::array<BalanceIrradiacion, kMesesTabla> meses; // kWh of all panels, January first
    std::vector<VisionCielo> vision;                   // the factors each panel took
    bool visionAbierta = false; // no factors given: each panel saw the open sky
    std::size_t instantes = 0;
    std::size_t instantesConLuz = 0; // with the sun up or light from the sky: the ones computed
    bool interrumpido = false;
};

// Empty when the options can be computed; otherwise the message naming the value.
std::string ErrorDeOpcionesIrradiacion(const OpcionesIrradiacion& opciones);

// The sums of CalcularIrradianciaPlano over the instants, each instant's W/m² standing for
// `horasPorInstante` hours: kWh/m² = Σ W/m² · h / 1000. Panels without area get zeros. The
// beam's shaded fraction is the exact engine's (CSombreado) at every instant with the sun above
// the level and the far horizon.
IrradiacionPeriodo CalcularIrradiacionPeriodo(const CGeometriaSombreado& geometria,
                                              const std::vector<MuestraEnergia>& muestras,
                                              const OpcionesIrradiacion& opciones = {});

} // namespace modelo
