// ModoColor: what colours the panels in the frame: the sun's shadows, or one value per panel.
#pragma once

namespace vista {

enum class ModoColor {
    Sombras,          // the shadow-mapped frame: lit where the sun reaches, dim elsewhere
    FraccionInstante, // each panel's exact shaded fraction at the instant
    PerdidaPeriodo,   // each panel's loss over the analysed period
    VisionCielo,      // each panel's sky view factor under the scene and the horizon
    // Each panel's irradiation over the period with its shading, kWh/m², given with its sign
    // turned: the scale's lit end (its minimum) is the most light.
    IrradiacionPeriodo,
    Cadenas,          // each string of modules its colour
    PerdidaElectrica, // each module's electrical loss over the analysed period
};

} // namespace vista
