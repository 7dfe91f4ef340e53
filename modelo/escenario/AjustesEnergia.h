// AjustesEnergia: the user's settings of the light on the panels' planes: the transposition
// model, the incidence modifier and its one parameter, the ground's albedo and the clear sky's
// Linke turbidity, with the checks that name the field.
#pragma once

#include "modelo/base/Resultado.h"
#include "modelo/energia/AlbedoSuelo.h"
#include "modelo/energia/CieloIneichen.h"
#include "modelo/energia/IrradiacionPeriodo.h"
#include "modelo/energia/ModificadorIncidencia.h"
#include "modelo/energia/Transposicion.h"

#include <optional>
#include <string>
#include <vector>

namespace modelo {

enum class CampoEnergia { Transposicion, ModeloIam, ParametroIam, Albedo, Linke };

// The field's Spanish name, as the dialog labels it: "Turbidez de Linke".
const char* NombreCampoEnergia(CampoEnergia campo);

struct AjustesEnergia {
    ModeloTransposicion transposicion = ModeloTransposicion::Perez;
    ModeloIam iam = ModeloIam::Ninguno;
    // The chosen modifier's one parameter: b0 (ASHRAE), the cover's refraction index n
    // (physical; K = 4 1/m and L = 2 mm stay), ar (Martin–Ruiz); 0 without a modifier.
    double parametroIam = 0.0;
    AlbedoSuelo albedo;
    double linke = kLinkePorDefecto;

    // The model's own parameters with this one's in its place.
    ParametrosIam Iam() const;
    bool PorDefecto() const { return *this == AjustesEnergia{}; }

    friend bool operator==(const AjustesEnergia&, const AjustesEnergia&) = default;
};

// The parameter a modifier takes until the user gives another: 0.05, 1.526, 0.16; 0 for none.
double ParametroIamPorDefecto(ModeloIam modelo);
// "b0", "n" or "ar"; empty for none.
const char* NombreParametroIam(ModeloIam modelo);

struct RechazoEnergia {
    CampoEnergia campo;
    int mes = 0; // of a monthly albedo, 1 to 12; 0 otherwise
    std::string razon;

    // "nombre: razón", as the user reads it.
    std::string Mensaje() const;
};

// The first value that cannot be: the modifier's parameter, then the turbidity. The albedo is
// checked as it is made (CrearAlbedo).
std::optional<RechazoEnergia> ValidarAjustesEnergia(const AjustesEnergia& ajustes);

// One value for the year or twelve, January first, each from 0 to 1; otherwise the reason
// (naming the month), in lower case after the field's name.
Resultado<AlbedoSuelo> CrearAlbedo(const std::vector<double>& valores);
// The one value, or the twelve of a monthly albedo.
std::vector<double> ValoresAlbedo(const AlbedoSuelo& albedo);

// The period's options these settings give: transposition, modifier and albedo; the rest
// (horizon, view factors, hours per instant, threads) as OpcionesIrradiacion has them.
OpcionesIrradiacion OpcionesDeAjustes(const AjustesEnergia& ajustes);

// Each value as the file gives it back (six decimals); without a modifier its parameter is 0.
void RedondearComoFichero(AjustesEnergia& ajustes);

} // namespace modelo
