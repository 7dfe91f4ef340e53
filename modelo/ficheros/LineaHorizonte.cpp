// Writing and reading the horizon line of the scenario file.
#include "modelo/ficheros/LineaHorizonte.h"

#include "modelo/texto/LecturaValores.h"
#include "modelo/texto/SeisDecimales.h"

#include <vector>

namespace modelo {

// Converts a horizon profile to and from a flat list of numbers, azimuth and elevation in turn. A
// profile without points gives an empty text, which LeerValorHorizonte refuses, so the caller must
// leave the line out. Reading collects the numbers first, then pairs them and hands the points to
// PerfilHorizonte::Crear, whose verdict is returned as it is.
std::string EscribirValorHorizonte(const PerfilHorizonte& horizonte) {
    std::string texto;
    for (const PuntoHorizonte& p : horizonte.Puntos()) {
        if (!texto.empty()) {
            texto += '\t';
        }
        EscribirSeisDecimales(texto, p.azimut);
        texto += '\t';
        EscribirSeisDecimales(texto, p.elevacion);
    }
    return texto;
}

Resultado<PerfilHorizonte> LeerValorHorizonte(std::string_view valor) {
    using R = Resultado<PerfilHorizonte>;
    std::vector<double> numeros;
    std::size_t i = 0;
    while (i < valor.size()) {
        const std::size_t fin = std::min(valor.find('\t', i), valor.size());
        const std::string_view campo = valor.substr(i, fin - i);
        const std::optional<double> v = LeerReal(campo);
        if (!v) {
            return R::Error("el valor " + std::to_string(numeros.size() + 1) + " del horizonte, " +
                            CitarValor(campo) + ", " + MotivoNumeroNoValido(campo));
        }
        numeros.push_back(RedondearComoFichero(*v));
        i = fin + 1;
        // After a final tab i equals the size and the loop would end without noticing the absent
        // value. In "10", tab, "5", tab the size is 5 and the last fin is 4, so it is caught here.
        if (fin + 1 == valor.size()) {
            return R::Error("el horizonte acaba en un tabulador sin valor.");
        }
    }
    if (numeros.empty()) {
        return R::Error("la línea «Horizonte» no da ningún punto; un horizonte plano no lleva "
                        "línea.");
    }
    // The pairing below reads k + 1, so an odd count must not get past this point.
    if (numeros.size() % 2 != 0) {
        return R::Error("el horizonte da " + std::to_string(numeros.size()) +
                        " valores: van de dos en dos, azimut y elevación.");
    }
    std::vector<PuntoHorizonte> puntos;
    for (std::size_t k = 0; k < numeros.size(); k += 2) {
        puntos.push_back({numeros[k], numeros[k + 1]});
    }
    return PerfilHorizonte::Crear(std::move(puntos));
}

} // namespace modelo
