// The toolbar's icons, drawn by the program itself.
#pragma once

#include <QIcon>
#include <QImage>

enum class Icono { Nuevo, Abrir, Guardar, Nave, Paneles, FechaHora, MapaColor };

// One 32 × 32 picture (and its double for dense screens) of the command's kind: a blank sheet,
// an open folder, a diskette, a blue box-shaped building, a calculator, a clock face, a grid of
// panels coloured from lit to shaded.
QIcon IconoBarra(Icono icono);

// The same picture drawn at `lado` × `lado` pixels: the program's icon for the desktop is the
// building's, at every size the icon theme asks for.
QImage ImagenIcono(Icono icono, int lado);
