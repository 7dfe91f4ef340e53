// CurvaModulo: the current–voltage curve of one module under one pattern of light on its cells
// and one cell temperature: cells in series in each branch, branches of a group in parallel,
// each group held at −tensionBypass at worst by its diode, the groups in series.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "modelo/electrico/DiodoSimple.h"
#include "modelo/electrico/DisposicionCelulas.h"
#include "modelo/electrico/MaximaPotencia.h"

namespace modelo {

// A bypass diode conducts at about half a volt: a group's voltage never falls below −0.5 V.
inline constexpr double kTensionBypass = 0.5; // V

class CurvaModulo {
public:
    // `irradiancias`: the effective irradiance on every cell (W/m², after shade), in the order
    // of DisposicionCelulas; tc_C the cells' temperature. The module's grupos from GruposBypass.
    // `identidad` names the curve for the strings' cache (CacheCurvas numbers its curves from 1
    // and never reuses a number); 0 for a curve of no cache.
    CurvaModulo(const ModeloDiodo& modelo, const std::vector<GrupoBypass>& grupos,
                std::span<const double> irradiancias, double tc_C,
                double tensionBypass = kTensionBypass, std::uint64_t identidad = 0);

    // The module's voltage at current i ≥ 0.
    double Tension(double i) const;
    // Where a group may give out: the light currents of the weakest cells, and for two halves in
    // parallel their sums.
    std::span<const double> Rodillas() const { return rodillas_; }
    // Above it every cell is in reverse and the module gives no power.
    double CorrienteMaxima() const { return corrienteMaxima_; }
    // The module's own maximum power point, as if it had an MPPT of its own.
    const PuntoPotencia& Mpp() const { return mpp_; }
    std::uint64_t Identidad() const { return identidad_; }

private:
    struct Tramo {
        int nivel;   // index into niveles_
        int celulas; // how many cells of the branch are at that light
    };
    using Rama = std::vector<Tramo>;
    struct Grupo {
        std::vector<Rama> ramas;
        bool ramasIguales = true; // equal branches share the current in halves
    };

    double TensionRama(const Rama& rama, double i, double* dvdi) const;
    double TensionGrupo(const Grupo& grupo, double i) const;

    std::vector<ParametrosDiodo> niveles_; // one cell's parameters per distinct irradiance
    std::vector<Grupo> grupos_;
    std::vector<double> rodillas_;
    double corrienteMaxima_ = 0.0;
    double tensionBypass_ = kTensionBypass;
    PuntoPotencia mpp_;
    std::uint64_t identidad_ = 0;
};

} // namespace modelo
