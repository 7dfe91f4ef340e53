// Writing and reading the light model's line of the scenario file.
#include "modelo/ficheros/LineaEnergia.h"

#include "modelo/texto/LecturaValores.h"
#include "modelo/texto/SeisDecimales.h"

#include <optional>
#include <vector>

namespace modelo {

namespace {

// Converts the light settings to and from one tab-separated value. Reading splits it with Campos,
// which returns an empty last field after a final tab and at least one field even for empty text,
// so c[0] exists. LeerValorEnergia then takes the fields from left to right and stops at the first
// fault, which Rechazo labels with the field's name. The albedo comes last because its number of
// values varies, and the ranges are checked once the settings are complete.
std::vector<std::string_view> Campos(std::string_view valor) {
    std::vector<std::string_view> campos;
    for (;;) {
        const std::size_t tab = valor.find('\t');
        campos.push_back(valor.substr(0, tab));
        if (tab == std::string_view::npos) {
            return campos;
        }
        valor.remove_prefix(tab + 1);
    }
}

Resultado<AjustesEnergia> Rechazo(CampoEnergia campo, const std::string& razon) {
    return Resultado<AjustesEnergia>::Error(std::string(NombreCampoEnergia(campo)) + ": " + razon);
}

// Rounds as the file does, so that a value typed with more decimals is held as it would be written
// back.
std::optional<double> Numero(std::string_view texto) {
    std::optional<double> x = LeerReal(texto);
    if (x) {
        *x = RedondearComoFichero(*x);
    }
    return x;
}

} // namespace

std::string TextoValorEnergia(const AjustesEnergia& a) {
    std::string texto = TextoModeloTransposicion(a.transposicion);
    texto += '\t';
    EscribirSeisDecimales(texto, a.linke);
    texto += '\t';
    texto += TextoModeloIam(a.iam);
    texto += '\t';
    // The dash holds the parameter's place, so the albedo starts at the fifth field with or
    // without a modifier.
    if (a.iam == ModeloIam::Ninguno) {
        texto += '-';
    } else {
        EscribirSeisDecimales(texto, a.parametroIam);
    }
    for (const double v : ValoresAlbedo(a.albedo)) {
        texto += '\t';
        EscribirSeisDecimales(texto, v);
    }
    return texto;
}

Resultado<AjustesEnergia> LeerValorEnergia(std::string_view valor) {
    const std::vector<std::string_view> c = Campos(valor);
    AjustesEnergia a;
    const std::optional<ModeloTransposicion> transposicion = LeerModeloTransposicion(c[0]);
    if (!transposicion) {
        return Rechazo(CampoEnergia::Transposicion,
                       CitarValor(c[0]) + " no es ningún modelo: se admiten isotropico, "
                                          "hay-davies y perez.");
    }
    a.transposicion = *transposicion;
    // Tested after the model, so a wrong model is reported before a short line. The number of
    // fields picks the first one absent: with 3 fields, kFaltan[2] is the modifier's parameter.
    if (c.size() < 5) {
        static constexpr CampoEnergia kFaltan[] = {CampoEnergia::Linke, CampoEnergia::ModeloIam,
                                                   CampoEnergia::ParametroIam,
                                                   CampoEnergia::Albedo};
        return Rechazo(kFaltan[c.size() - 1], "falta su valor; la línea acaba antes.");
    }
    const std::optional<double> linke = Numero(c[1]);
    if (!linke) {
        return Rechazo(CampoEnergia::Linke, CitarValor(c[1]) + " " + MotivoNumeroNoValido(c[1]));
    }
    a.linke = *linke;
    const std::optional<ModeloIam> iam = LeerModeloIam(c[2]);
    if (!iam) {
        return Rechazo(CampoEnergia::ModeloIam,
                       CitarValor(c[2]) + " no es ningún modificador: se admiten ninguno, "
                                          "ashrae, fisico y martin-ruiz.");
    }
    a.iam = *iam;
    // Without a modifier nothing but the dash is accepted, and a.parametroIam keeps its default.
    if (a.iam == ModeloIam::Ninguno) {
        if (c[3] != "-") {
            return Rechazo(CampoEnergia::ParametroIam,
                           CitarValor(c[3]) + " sobra: sin modificador se escribe «-».");
        }
    } else {
        const std::optional<double> p = Numero(c[3]);
        if (!p) {
            return Rechazo(CampoEnergia::ParametroIam,
                           CitarValor(c[3]) + " " + MotivoNumeroNoValido(c[3]));
        }
        a.parametroIam = *p;
    }
    std::vector<double> albedos;
    // Takes everything from the fifth field to the end, so a surplus field counts as one more
    // albedo value and it is CrearAlbedo that judges how many there may be.
    for (std::size_t i = 4; i < c.size(); ++i) {
        const std::optional<double> x = Numero(c[i]);
        if (!x) {
            return Rechazo(CampoEnergia::Albedo,
                           CitarValor(c[i]) + " " + MotivoNumeroNoValido(c[i]));
        }
        albedos.push_back(*x);
    }
    Resultado<AlbedoSuelo> albedo = CrearAlbedo(albedos);
    if (!albedo) {
        return Rechazo(CampoEnergia::Albedo, albedo.Mensaje());
    }
    a.albedo = std::move(albedo).Valor();
    // Comes last because it needs all the settings, and it sees them already rounded. Its message
    // is passed on without Rechazo's prefix.
    if (const std::optional<RechazoEnergia> r = ValidarAjustesEnergia(a)) {
        return Resultado<AjustesEnergia>::Error(r->Mensaje());
    }
    return a;
}

} // namespace modelo
