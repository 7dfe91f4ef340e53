// The light model's settings: their names, their checks and their rounding.
#include "modelo/escenario/AjustesEnergia.h"

#include "modelo/texto/SeisDecimales.h"

#include <vector>

namespace modelo {

const char* NombreCampoEnergia(CampoEnergia campo) {
    switch (campo) {
    case CampoEnergia::Transposicion:
        return "Modelo de transposición";
    case CampoEnergia::ModeloIam:
        return "Modificador de incidencia";
    case CampoEnergia::ParametroIam:
        return "Parámetro del modificador";
    case CampoEnergia::Albedo:
        return "Albedo";
    case CampoEnergia::Linke:
        return "Turbidez de Linke";
    }
    // Reached only by a value that is none of the enumerators; the switch has no default.
    return "";
}

// The values are read from a fresh ParametrosIam, so its member initialisers remain the one place
// that sets them.
double ParametroIamPorDefecto(ModeloIam modelo) {
    const ParametrosIam p;
    switch (modelo) {
    case ModeloIam::Ninguno:
        return 0.0;
    case ModeloIam::Ashrae:
        return p.b0;
    case ModeloIam::Fisico:
        return p.indiceRefraccion;
    case ModeloIam::MartinRuiz:
        return p.ar;
    }
    return 0.0;
}

const char* NombreParametroIam(ModeloIam modelo) {
    switch (modelo) {
    case ModeloIam::Ninguno:
        return "";
    case ModeloIam::Ashrae:
        return "b0";
    case ModeloIam::Fisico:
        return "n";
    case ModeloIam::MartinRuiz:
        return "ar";
    }
    return "";
}

// Only the member the chosen modifier reads is replaced; the others keep their defaults. Without a
// modifier parametroIam is not read.
ParametrosIam AjustesEnergia::Iam() const {
    ParametrosIam p;
    p.modelo = iam;
    switch (iam) {
    case ModeloIam::Ninguno:
        break;
    case ModeloIam::Ashrae:
        p.b0 = parametroIam;
        break;
    case ModeloIam::Fisico:
        p.indiceRefraccion = parametroIam;
        break;
    case ModeloIam::MartinRuiz:
        p.ar = parametroIam;
        break;
    }
    return p;
}

std::string RechazoEnergia::Mensaje() const {
    return std::string(NombreCampoEnergia(campo)) + ": " + razon;
}

namespace {

// "El albedo de marzo debe ser…" → "el albedo de marzo debe ser…": the reason after the name.
std::string Minuscula(std::string texto) {
    // Only an ASCII capital changes. An accented first letter in UTF-8 begins with a byte outside
    // this range and stays as it is.
    if (!texto.empty() && texto[0] >= 'A' && texto[0] <= 'Z') {
        texto[0] = static_cast<char>(texto[0] - 'A' + 'a');
    }
    return texto;
}

} // namespace

std::optional<RechazoEnergia> ValidarAjustesEnergia(const AjustesEnergia& a) {
    // Checks the parameters as Iam() builds them, so the value tested is the one OpcionesDeAjustes
    // hands on. Month 0 marks a refusal that belongs to no month.
    if (std::string e = ErrorDeIam(a.Iam()); !e.empty()) {
        return RechazoEnergia{CampoEnergia::ParametroIam, 0, Minuscula(std::move(e))};
    }
    if (std::string e = ErrorDeLinke(a.linke); !e.empty()) {
        return RechazoEnergia{CampoEnergia::Linke, 0, Minuscula(std::move(e))};
    }
    return std::nullopt;
}

Resultado<AlbedoSuelo> CrearAlbedo(const std::vector<double>& valores) {
    // The number of values alone chooses between annual and monthly. Another count, none included,
    // is refused with that count in the message; the range of each value is left to AlbedoSuelo.
    if (valores.size() == 1 || valores.size() == 12) {
        Resultado<AlbedoSuelo> r = valores.size() == 1 ? AlbedoSuelo::Anual(valores.front())
                                                       : AlbedoSuelo::Mensual(valores);
        if (!r) {
            return Resultado<AlbedoSuelo>::Error(Minuscula(r.Mensaje()));
        }
        return r;
    }
    return Resultado<AlbedoSuelo>::Error("se da un albedo para todo el año o doce, uno por mes; "
                                         "hay " +
                                         std::to_string(valores.size()) + ".");
}

std::vector<double> ValoresAlbedo(const AlbedoSuelo& albedo) {
    std::vector<double> valores;
    // An annual albedo is asked for month 1 alone, so the size of the result, 1 or 12, lets
    // CrearAlbedo rebuild the same kind.
    for (int mes = 1; mes <= (albedo.EsMensual() ? 12 : 1); ++mes) {
        valores.push_back(albedo.DelMes(mes));
    }
    return valores;
}

// The turbidity has no place in these options; a caller that needs it reads it from the settings.
OpcionesIrradiacion OpcionesDeAjustes(const AjustesEnergia& a) {
    OpcionesIrradiacion o;
    o.transposicion = a.transposicion;
    o.iam = a.Iam();
    o.albedo = a.albedo;
    return o;
}

void RedondearComoFichero(AjustesEnergia& a) {
    // The inner calls take a double and use the overload for single numbers, not this function
    // again.
    a.parametroIam = a.iam == ModeloIam::Ninguno ? 0.0 : RedondearComoFichero(a.parametroIam);
    a.linke = RedondearComoFichero(a.linke);
    std::vector<double> valores = ValoresAlbedo(a.albedo);
    for (double& v : valores) {
        v = RedondearComoFichero(v);
    }
    // The albedo is rebuilt through its own checks instead of being changed in place. If they
    // refused the rounded values, the albedo would stay as it was.
    if (Resultado<AlbedoSuelo> r = CrearAlbedo(valores)) {
        a.albedo = std::move(r).Valor();
    }
}

} // namespace modelo
