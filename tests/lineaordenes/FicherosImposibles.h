// Scenario files both command-line modes must refuse: the default scenario's file with one line
// replaced, and the line and field the refusal names.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace prueba {

struct CasoFicheroImposible {
    const char* nombre;
    int linea;
    const char* texto;
    const char* campo;
};

inline void PrintTo(const CasoFicheroImposible& c, std::ostream* os) {
    *os << c.nombre;
}

inline std::string FicheroCon(const CasoFicheroImposible& c) {
    const char* lineas[] = {
        "5\t10\t20",         "12\t0", "0.5\t1\t0.2", "45\t90\t0.75\t0.5",  "1",   "0.5\t1\t0.2",
        "45\t90\t0.75\t0.5", "1",     "-45\t45\t36", "79.743\t48.758\t60", "40.4"};
    std::string texto;
    for (int n = 1; n <= 11; ++n) {
        texto += std::string(n == c.linea ? c.texto : lineas[n - 1]) + (n < 11 ? "\n" : "");
    }
    return texto;
}

// Layouts that cannot be built and values no hall or viewpoint can have.
inline const CasoFicheroImposible kFicherosImposibles[] = {
    {"filas_planas_que_se_cruzan", 7, "0\t90\t0.4\t0.5",
     "Separación de filas (Vertiente Izquierda)"},
    {"paneles_dentro_del_tejado", 4, "-45\t90\t0.75\t0.5",
     "Inclinación de los paneles (Vertiente Derecha)"},
    {"orientacion_que_da_nan", 2, "12\t1e308", "Orientación"},
    {"camara_a_distancia_cero", 9, "-45\t45\t0", "Distancia de la cámara"},
    {"sol_a_distancia_negativa", 10, "79.743\t48.758\t-60", "Distancia del sol"},
};

inline std::string
NombreFicheroImposible(const testing::TestParamInfo<CasoFicheroImposible>& info) {
    return info.param.nombre;
}

} // namespace prueba
