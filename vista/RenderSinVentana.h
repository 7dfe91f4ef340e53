// The program's "--render" mode: one frame of a scenario drawn into a PNG without any display.
#pragma once

namespace vista {

// argv[1] is "--render"; the rest are the flags that "--render --help" lists. Returns the exit
// status: 0 with the image written, 1 when it cannot be drawn or written, 2 for bad flags.
int EjecutarRenderSinVentana(int argc, char** argv);

} // namespace vista
