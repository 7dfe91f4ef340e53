// The light model's options over the scenario's settings.
#include "lineaordenes/EnergiaOpciones.h"

#include <string>
#include <vector>

namespace lineaordenes {

using modelo::AjustesEnergia;
using modelo::Resultado;

// Turns the parsed line into optional settings, then lays those over a scenario's own.
// LeerOpcionesEnergia leaves an absent option empty, so that AjustesDeOpciones can tell "not
// given" from a given value. The albedo is checked in the first step, since it needs nothing else;
// the modifier's parameter waits for the second, because the modifier in force may come from the
// scenario.
Resultado<OpcionesEnergia> LeerOpcionesEnergia(const LineaLeida& linea) {
    OpcionesEnergia o;
    if (const auto t = linea.Valor<int>(IdOpcion::Transposicion)) {
        // The cast checks nothing: the option table's integers have to match the enumerators.
        o.transposicion = static_cast<modelo::ModeloTransposicion>(*t);
    }
    if (const auto iam = linea.Valor<int>(IdOpcion::Iam)) {
        o.iam = static_cast<modelo::ModeloIam>(*iam);
    }
    o.parametroIam = linea.Valor<double>(IdOpcion::ParametroIam);
    o.linke = linea.Valor<double>(IdOpcion::Linke);
    if (const auto albedos = linea.Valor<std::vector<double>>(IdOpcion::Albedo)) {
        Resultado<modelo::AlbedoSuelo> albedo = modelo::CrearAlbedo(*albedos);
        if (!albedo) {
            return Resultado<OpcionesEnergia>::Error("Valor no válido para --albedo: " +
                                                     albedo.Mensaje());
        }
        o.albedo = std::move(albedo).Valor();
    }
    return o;
}

Resultado<AjustesEnergia> AjustesDeOpciones(const OpcionesEnergia& o,
                                            const AjustesEnergia& escenario) {
    AjustesEnergia a = escenario;
    a.transposicion = o.transposicion.value_or(a.transposicion);
    // Naming the modifier the scenario already has keeps its parameter; a change resets it, as one
    // model's value means nothing in another.
    if (o.iam && *o.iam != a.iam) {
        a.iam = *o.iam;
        a.parametroIam = modelo::ParametroIamPorDefecto(a.iam);
    }
    // After the reset, so a given parameter beats the default. The test looks at the modifier in
    // force, not at --iam, so the scenario's own is enough.
    if (o.parametroIam) {
        if (a.iam == modelo::ModeloIam::Ninguno) {
            return Resultado<AjustesEnergia>::Error(
                "--parametro-iam necesita un modificador de incidencia: --iam ashrae, fisico o "
                "martin-ruiz, o un escenario que tenga uno.");
        }
        a.parametroIam = *o.parametroIam;
    }
    if (o.albedo) {
        a.albedo = *o.albedo;
    }
    a.linke = o.linke.value_or(a.linke);
    // Rounded before the check, so that the values validated are the very ones returned.
    modelo::RedondearComoFichero(a);
    if (const std::optional<modelo::RechazoEnergia> r = modelo::ValidarAjustesEnergia(a)) {
        const char* opcion =
            r->campo == modelo::CampoEnergia::Linke ? "--linke" : "--parametro-iam";
        return Resultado<AjustesEnergia>::Error("Valor no válido para " + std::string(opcion) +
                                                ": " + r->razon);
    }
    return a;
}

} // namespace lineaordenes
