// The line the view shows over the frame: where the sun stands and how many panels there are.
#pragma once

#include "modelo/escenario/Escenario.h"

#include <QString>

// With a second line when the sun is at or below the horizon, where the frame shows no
// direct light and so no shadows to judge.
QString TextoSituacion(const modelo::CEscenario& escenario);
