// VisionCielo: how much of the sky one panel sees past the scene and the far horizon, the
// factors that shade its diffuse light. They hang on the geometry alone, not on the sun.
#pragma once

namespace modelo {

struct VisionCielo {
    // The cosine-weighted share of the hemisphere in front of the panel that is open sky: the
    // isotropic diffuse on the panel is DHI · cielo. A lone panel of tilt β over open ground
    // has (1 + cos β) / 2.
    double cielo = 1.0;
    // The cosine-weighted share of the horizon band in front of the panel that neither the
    // scene nor the far horizon hides, against the same band unhidden: 1 leaves the Perez
    // horizon brightening whole, 0 takes all of it.
    double bandaHorizonte = 1.0;

    friend bool operator==(const VisionCielo&, const VisionCielo&) = default;
};

} // namespace modelo
