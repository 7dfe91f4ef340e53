// The generic modules of the installed catalogue, and light patterns built cell by cell, for
// the electrical tests.
#pragma once

#include "modelo/electrico/CatalogoModulos.h"
#include "modelo/electrico/DisposicionCelulas.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace prueba {

inline const std::vector<modelo::ModuloFV>& ModulosGenericos() {
    static const std::vector<modelo::ModuloFV> modulos = [] {
        auto r = modelo::LeerFicheroCatalogoModulos(std::string(TOLVEA_DATOS) + "/" +
                                                    modelo::kNombreCatalogoModulos);
        EXPECT_TRUE(r.Correcto()) << r.Mensaje();
        return r.Correcto() ? r.Valor() : std::vector<modelo::ModuloFV>{};
    }();
    return modulos;
}

inline const modelo::ModuloFV& ModuloGenerico(const std::string& nombre) {
    for (const auto& m : ModulosGenericos()) {
        if (m.nombre == nombre) {
            return m;
        }
    }
    ADD_FAILURE() << "no hay módulo " << nombre;
    static const modelo::ModuloFV vacio;
    return vacio;
}

// Irradiance on every cell from where its centre lies on the panel.
inline std::vector<double> LuzPorCelula(const modelo::ModuloFV& m, bool vertical,
                                        const std::function<double(modelo::PuntoPanel)>& luz) {
    std::vector<double> celulas(m.NumeroCelulas());
    for (int c = 0; c < m.NumeroCelulas(); ++c) {
        celulas[c] = luz(modelo::CentroCelula(m, vertical, c));
    }
    return celulas;
}

} // namespace prueba
