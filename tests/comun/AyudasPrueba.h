// Helpers every test folder shares: the fixed clock, case names in test listings, the panels of
// two slopes as "Paneles" takes them, a place, and a snapshot of a whole scenario to tell "left
// exactly as it was".
#pragma once

#include "modelo/escenario/Escenario.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace prueba {

// The moment every test's default scenario is built at: a summer morning, the sun well up at
// the default latitude, whatever the machine's clock, zone or locale say.
inline constexpr modelo::FechaHora kMomentoPrueba{2024, 6, 21, 10, 0, 0};

// A clock stopped at `momento`, for whatever takes a modelo::Reloj.
inline modelo::Reloj RelojFijo(modelo::FechaHora momento = kMomentoPrueba) {
    return [momento] { return momento; };
}

// Cases print as their names in test listings. A test file brings it in with
// `using prueba::PrintTo;` inside the namespace of its case types.
template <class Caso>
requires requires(const Caso& c) {
    c.nombre;
}
void PrintTo(const Caso& caso, std::ostream* os) {
    *os << caso.nombre;
}

// What "Paneles" takes from two slopes: the panel size and gap of the right one.
inline modelo::DefinicionPaneles Definicion(const modelo::CVertiente& derecha,
                                            const modelo::CVertiente& izquierda) {
    modelo::DefinicionPaneles d{
        derecha.altoPanel, derecha.anchoPanel, derecha.separacionPaneles, {}};
    const modelo::CVertiente* vertientes[2] = {&derecha, &izquierda};
    for (int i = 0; i < 2; ++i) {
        const modelo::CVertiente& v = *vertientes[i];
        d.filas[i] = {v.inclinacion, v.orientacion, v.separacionFilas, v.inicio};
    }
    return d;
}

// A place whose zone text is known good.
inline modelo::Lugar LugarDe(double longitud, const char* huso, std::optional<double> elevacion,
                             modelo::ModoHora modo) {
    return {longitud, modelo::HusoHorario::Leer(huso).Valor(), elevacion, modo};
}

// Everything a CEscenario holds, copied out; `escena` tells whether the scene was replaced.
struct InstantaneaEscenario {
    std::vector<double> valores; // hall, slope scalars, centre, radius, latitude
    std::vector<double> camara;  // angles, distance, position
    std::vector<double> sol;
    std::vector<int> cuentas; // panels, rows, mesh sizes, render triangles
    std::vector<double> posiciones;
    std::vector<double> vertices;
    std::vector<double> normales;
    std::vector<float> colores;
    std::vector<std::uint32_t> indices;
    std::uint64_t generacion = 0;
    const modelo::CEscena* escena = nullptr;
    modelo::FechaHora fecha;
    modelo::FechaHora hora;
    std::optional<modelo::Lugar> lugar;
    modelo::Ocurrencia ocurrencia = modelo::Ocurrencia::Primera;
    bool tieneMomento = true;
    bool saltoDeLineaFinal = false;
    std::string notas;
    modelo::PerfilHorizonte horizonte;
    std::vector<modelo::CObstaculo> obstaculos;
    std::optional<modelo::ModuloFV> modulo;
    int modulosPorCadena = 0;
};

inline void AnadirVista(std::vector<double>& v, const modelo::CObservador& o) {
    const modelo::Vector3 p = o.Posicion();
    v.insert(v.end(), {o.azimut, o.elevacion, o.distancia, p[0], p[1], p[2]});
}

inline InstantaneaEscenario Instantanea(const modelo::CEscenario& e) {
    InstantaneaEscenario i;
    const modelo::CNave& n = e.nave;
    i.valores = {n.alto, n.ancho, n.largo, n.inclinacionTejado, n.orientacion};
    for (const modelo::CVertiente& v : e.vertientes) {
        i.valores.insert(i.valores.end(),
                         {v.orientacion, v.inclinacion, v.anchoPanel, v.altoPanel,
                          v.separacionPaneles, v.separacionFilas, v.inicio, v.retranqueos.alero,
                          v.retranqueos.cumbrera, v.retranqueos.hastialOrigen,
                          v.retranqueos.hastialFinal});
        i.cuentas.insert(i.cuentas.end(), {v.numPaneles, v.numFilas, v.omitidos.porRetranqueo,
                                           v.omitidos.porObstaculo});
        i.posiciones.insert(i.posiciones.end(), v.posicionX.begin(), v.posicionX.end());
        i.posiciones.insert(i.posiciones.end(), v.posicionY.begin(), v.posicionY.end());
    }
    AnadirVista(i.camara, e.camara);
    AnadirVista(i.sol, e.sol);
    i.valores.insert(i.valores.end(), {e.buffers.centro[0], e.buffers.centro[1],
                                       e.buffers.centro[2], e.buffers.radio, e.latitud});
    for (const modelo::CMalla& m : e.escena->mallas) {
        i.cuentas.insert(i.cuentas.end(), {m.numVertices(), m.numCaras()});
    }
    i.cuentas.push_back(e.buffers.numTriangulos());
    i.vertices = e.buffers.bufferVertices;
    i.normales = e.buffers.bufferNormales;
    i.colores = e.buffers.bufferColores;
    i.indices = e.buffers.bufferIndices;
    i.generacion = e.buffers.generacion;
    i.escena = e.escena.get();
    i.fecha = e.fecha;
    i.hora = e.hora;
    i.lugar = e.lugar;
    i.ocurrencia = e.ocurrencia;
    i.tieneMomento = e.tieneMomento;
    i.saltoDeLineaFinal = e.saltoDeLineaFinal;
    i.notas = e.notas;
    i.horizonte = e.horizonte;
    i.obstaculos = e.obstaculos;
    i.modulo = e.modulo;
    i.modulosPorCadena = e.modulosPorCadena;
    return i;
}

// Empty when both are bit for bit the same scenario with render arrays of the same fill;
// otherwise what differs first.
inline std::string DiferenciaEscenario(const InstantaneaEscenario& antes,
                                       const InstantaneaEscenario& despues) {
    const auto valores = [](const std::vector<double>& v) {
        std::ostringstream texto;
        texto.precision(17);
        for (const double x : v) {
            texto << x << ' ';
        }
        return texto.str();
    };
    if (antes.valores != despues.valores) {
        return "values changed: " + valores(antes.valores) + "-> " + valores(despues.valores);
    }
    const std::pair<bool, const char*> comprobaciones[] = {
        {antes.camara == despues.camara, "the camera moved"},
        {antes.sol == despues.sol, "the sun moved"},
        {antes.cuentas == despues.cuentas, "counts changed"},
        {antes.posiciones == despues.posiciones, "panel positions changed"},
        {antes.vertices == despues.vertices, "render vertices changed"},
        {antes.normales == despues.normales, "render normals changed"},
        {antes.colores == despues.colores, "render colours changed"},
        {antes.indices == despues.indices, "render indices changed"},
        {antes.generacion == despues.generacion, "the render arrays were refilled"},
        {antes.fecha == despues.fecha, "the date changed"},
        {antes.hora == despues.hora, "the time changed"},
        {antes.lugar == despues.lugar, "the place changed"},
        {antes.ocurrencia == despues.ocurrencia, "the occurrence changed"},
        {antes.tieneMomento == despues.tieneMomento, "whether it has a moment changed"},
        {antes.saltoDeLineaFinal == despues.saltoDeLineaFinal, "the file's last line end changed"},
        {antes.notas == despues.notas, "the notes changed"},
        {antes.horizonte == despues.horizonte, "the horizon changed"},
        {antes.obstaculos == despues.obstaculos, "the obstacles changed"},
        {antes.modulo == despues.modulo, "the module changed"},
        {antes.modulosPorCadena == despues.modulosPorCadena, "the modules per string changed"},
    };
    for (const auto& [igual, texto] : comprobaciones) {
        if (!igual) {
            return texto;
        }
    }
    return {};
}

} // namespace prueba
