// ClimaCargado: a weather file the analysis uses, read whole, and where it came from.
#pragma once

#include "modelo/clima/FicheroClima.h"

#include <filesystem>

struct ClimaCargado {
    std::filesystem::path ruta;
    modelo::DatosClima datos;
};
