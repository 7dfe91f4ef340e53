// Test helper: everything a CEscenario holds, copied out so that "left exactly as it was" can
// be checked in full.
#pragma once

#include "modelo/Escenario.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace prueba {

// Copies a scenario's state into plain vectors and values, so that a test can take one copy before
// an operation, another after it, and compare them. The copies own their data and do not follow
// later changes to the scenario. Numbers of different origin share a vector with no labels, so
// both copies must be filled in the same order, which holds because one function fills them.
struct InstantaneaEscenario {
    std::vector<double> valores; // hall, slope scalars, viewpoints, centre, radius, latitude
    std::vector<int> cuentas;    // panels, rows, mesh sizes, render triangles
    std::vector<double> posiciones;
    std::vector<double> vertices;
    std::vector<double> normales;
    std::vector<float> colores;
    std::vector<std::uint32_t> indices;
    std::uint64_t generacion;
    modelo::FechaHora fecha;
    modelo::FechaHora hora;
};

// Appends the position and both matrices of one viewpoint; the camera and the sun go through it
// alike.
inline void AnadirVista(std::vector<double>& v, const modelo::CObservador& o) {
    v.insert(v.end(),
             {o.azimut, o.elevacion, o.distancia, o.posicion[0], o.posicion[1], o.posicion[2]});
    v.insert(v.end(), o.proyeccion.elementos.begin(), o.proyeccion.elementos.end());
    v.insert(v.end(), o.vista.elementos.begin(), o.vista.elementos.end());
}

inline InstantaneaEscenario Instantanea(const modelo::CEscenario& e) {
    InstantaneaEscenario i;
    const modelo::CNave& n = e.nave;
    i.valores = {n.alto, n.ancho, n.largo, n.inclinacionTejado, n.orientacion};
    for (const modelo::CVertiente& v : e.vertientes) {
        i.valores.insert(i.valores.end(), {v.orientacion, v.inclinacion, v.anchoPanel, v.altoPanel,
                                           v.separacionPaneles, v.separacionFilas, v.inicio});
        // The counts go in beside the positions, so two layouts that flatten to the same
        // coordinates but split them differently still compare as different.
        i.cuentas.insert(i.cuentas.end(), {v.numPaneles, v.numFilas});
        i.posiciones.insert(i.posiciones.end(), v.posicionX.begin(), v.posicionX.end());
        i.posiciones.insert(i.posiciones.end(), v.posicionY.begin(), v.posicionY.end());
    }
    AnadirVista(i.valores, e.escena->camara);
    AnadirVista(i.valores, e.escena->sol);
    i.valores.insert(i.valores.end(), {e.escena->centro[0], e.escena->centro[1],
                                       e.escena->centro[2], e.escena->radio, e.latitud});
    for (const modelo::CMalla& m : e.escena->mallas) {
        i.cuentas.insert(i.cuentas.end(), {m.numVertices(), m.numCaras()});
    }
    i.cuentas.push_back(e.buffers.numTriangulos());
    i.vertices = e.buffers.bufferVertices;
    i.normales = e.buffers.bufferNormales;
    i.colores = e.buffers.bufferColores;
    i.indices = e.buffers.bufferIndices;
    // The contents alone cannot show that the arrays were refilled with equal data; this number is
    // kept to reveal it.
    i.generacion = e.buffers.generacion;
    i.fecha = e.fecha;
    i.hora = e.hora;
    return i;
}

// Bit for bit the same scenario, and its render arrays not refilled.
inline void ExpectMismoEscenario(const InstantaneaEscenario& antes,
                                 const InstantaneaEscenario& despues) {
    EXPECT_EQ(antes.valores, despues.valores);
    EXPECT_EQ(antes.cuentas, despues.cuentas);
    // The large arrays are compared inside a true-or-false check, so a failure prints the short
    // message and not thousands of elements.
    EXPECT_TRUE(antes.posiciones == despues.posiciones) << "panel positions changed";
    EXPECT_TRUE(antes.vertices == despues.vertices) << "render vertices changed";
    EXPECT_TRUE(antes.normales == despues.normales) << "render normals changed";
    EXPECT_TRUE(antes.colores == despues.colores) << "render colours changed";
    EXPECT_TRUE(antes.indices == despues.indices) << "render indices changed";
    EXPECT_EQ(antes.generacion, despues.generacion) << "the render arrays were refilled";
    EXPECT_EQ(antes.fecha, despues.fecha);
    EXPECT_EQ(antes.hora, despues.hora);
}

} // namespace prueba
