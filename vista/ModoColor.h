// ModoColor: what colours the panels in the frame: the sun's shadows, or one value per panel.
#pragma once

namespace vista {

enum class ModoColor {
    Sombras,          // the shadow-mapped frame: lit where the sun reaches, dim elsewhere
    FraccionInstante, // each panel's exact shaded fraction at the instant
    PerdidaPeriodo,   // each panel's loss over the analysed period
    Cadenas,          // each string of modules its colour
    PerdidaElectrica, // each module's electrical loss over the analysed period
};

} // namespace vista
