// ModoColor: what the colours of the panels show in the view.
#pragma once

namespace vista {

enum class ModoColor { Sombras, FraccionInstante, PerdidaPeriodo };

} // namespace vista
