// The window's suns, the row-on-row test on the exact engine and the bisection on separation.
#include "modelo/sombreado/SeparacionSinSombra.h"

#include "modelo/edificio/Escena.h"
#include "modelo/geometria/Angulos.h"
#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/Sombreado.h"

#include <algorithm>
#include <cmath>

namespace modelo {

namespace {

constexpr double kPasoMinutos = 5.0;
// The engines agree to 1e-7; less than that is rounding, not a shadow.
constexpr double kFraccionSombra = 1e-7;

// The slope alone, its panels only: the hall and the other slope cast nothing here.
CGeometriaSombreado GeometriaDeLaVertiente(const CNave& nave, const CVertiente& filas,
                                           int vertiente) {
    std::array<CVertiente, 2> vertientes{};
    for (CVertiente& v : vertientes) {
        v.numPaneles = 0;
    }
    vertientes[vertiente] = filas;
    const CEscena escena(nave, vertientes);
    const CGeometriaSombreado completa(escena, Vector3{0.0, 0.0, 0.0});
    CGeometriaSombreado g;
    const int primero = vertiente == 0 ? 0 : completa.numPanelesDerecha;
    const int ultimo = vertiente == 0 ? completa.numPanelesDerecha : completa.NumPaneles();
    // Centred on its own panels, so that small gaps keep their digits on a large hall.
    Vector3 centro{0.0, 0.0, 0.0};
    for (int p = primero; p < ultimo; ++p) {
        for (int i = 0; i < 3; ++i) {
            centro[i] += completa.paneles[p].esquinas[0][i] / (ultimo - primero);
        }
    }
    g.centro = centro;
    for (int p = primero; p < ultimo; ++p) {
        PanelSombreado panel = completa.paneles[p];
        for (Vector3& esquina : panel.esquinas) {
            esquina = Resta(esquina, centro);
        }
        g.paneles.push_back(panel);
    }
    g.numPanelesDerecha = vertiente == 0 ? g.NumPaneles() : 0;
    g.filas = DetectarFilas(g);
    return g;
}

double ElevacionA(double latitud, int dia, double hora) {
    return PosicionSol(latitud, dia, hora).elevacion;
}

// The hour between `a` and `b` at which the elevation crosses `umbral`, one of them on each side.
double Cruce(double latitud, int dia, double a, double b, double umbral) {
    const bool subeEnA = ElevacionA(latitud, dia, a) >= umbral;
    for (int i = 0; i < 50; ++i) {
        const double m = 0.5 * (a + b);
        ((ElevacionA(latitud, dia, m) >= umbral) == subeEnA ? a : b) = m;
    }
    return subeEnA ? a : b;
}

} // namespace

FechaHora SolsticioDeInvierno(double latitud, int anio) {
    return latitud >= 0.0 ? FechaHora{anio, 12, 21, 0, 0, 0} : FechaHora{anio, 6, 21, 0, 0, 0};
}

Resultado<std::vector<PosicionSolar>> SolesDeVentana(double latitud,
                                                     const VentanaSinSombra& ventana) {
    using R = Resultado<std::vector<PosicionSolar>>;
    if (!std::isfinite(latitud) || latitud < -90.0 || latitud > 90.0) {
        return R::Error("La latitud debe estar entre -90 y 90 grados.");
    }
    const int dia = ventana.fecha.DiaDelAnio();
    std::vector<double> horas;
    if (ventana.elevacionMinima) {
        const double umbral = *ventana.elevacionMinima;
        if (!std::isfinite(umbral) || umbral < 0.0 || umbral > 90.0) {
            return R::Error("La elevación mínima debe estar entre 0 y 90 grados.");
        }
        const double paso = kPasoMinutos / 60.0;
        double anterior = 0.0;
        bool dentroAnterior = ElevacionA(latitud, dia, 0.0) >= umbral;
        for (int k = 0; k * paso <= 24.0 + 1e-9; ++k) {
            const double h = std::min(24.0, k * paso);
            const bool dentro = ElevacionA(latitud, dia, h) >= umbral;
            if (k > 0 && dentro != dentroAnterior) {
                horas.push_back(Cruce(latitud, dia, anterior, h, umbral));
            }
            if (dentro) {
                horas.push_back(h);
            }
            anterior = h;
            dentroAnterior = dentro;
        }
    } else {
        if (!std::isfinite(ventana.desde) || !std::isfinite(ventana.hasta) || ventana.desde < 0.0 ||
            ventana.hasta > 24.0 || ventana.desde > ventana.hasta) {
            return R::Error("Las horas de la ventana deben ir de 00:00 a 24:00, la primera "
                            "no después de la última.");
        }
        for (int k = 0; ventana.desde + k * kPasoMinutos / 60.0 < ventana.hasta; ++k) {
            horas.push_back(ventana.desde + k * kPasoMinutos / 60.0);
        }
        horas.push_back(ventana.hasta);
    }
    std::vector<PosicionSolar> soles;
    for (const double h : horas) {
        const PosicionSolar s = PosicionSol(latitud, dia, h);
        if (SolSobreHorizonte(s.elevacion) &&
            (!ventana.elevacionMinima || s.elevacion >= *ventana.elevacionMinima - 1e-9)) {
            soles.push_back(s);
        }
    }
    return soles;
}

bool FilasSeSombrean(const CNave& nave, const CVertiente& filas, int vertiente,
                     const std::vector<PosicionSolar>& soles) {
    CVertiente v = filas;
    if (v.CalcularDistribucion(nave.largo, nave.LongitudVertiente()) !=
            ResultadoDistribucion::Correcta ||
        v.FilasSeCruzan()) {
        return true;
    }
    if (v.numFilas <= 1) {
        return false;
    }
    const CGeometriaSombreado g = GeometriaDeLaVertiente(nave, v, vertiente);
    CSombreado motor;
    std::vector<SombraPanel> sombras;
    for (const PosicionSolar& sol : soles) {
        motor.Calcular(g, DireccionHaciaSol(sol.azimut, sol.elevacion), sombras);
        for (const SombraPanel& s : sombras) {
            if (s.estado == EstadoPanel::Iluminado && s.fraccion > kFraccionSombra) {
                return true;
            }
        }
    }
    return false;
}

Resultado<SeparacionHallada> SeparacionSinSombra(const CNave& nave,
                                                 const std::array<CVertiente, 2>& vertientes,
                                                 int vertiente,
                                                 const std::vector<PosicionSolar>& soles) {
    using R = Resultado<SeparacionHallada>;
    if (vertiente < 0 || vertiente > 1) {
        return R::Error("La vertiente debe ser la derecha o la izquierda.");
    }
    if (soles.empty()) {
        return R::Error("El sol no está sobre el horizonte en ninguna hora de la ventana.");
    }
    CVertiente v = vertientes[vertiente];
    const double largo = nave.largo;
    const double ancho = nave.LongitudVertiente();
    if (!(largo > 0.0) || !(ancho > 0.0) || !(v.altoPanel > 0.0) || !(v.anchoPanel > 0.0)) {
        return R::Error("La vertiente no puede llevar paneles.");
    }
    const auto separacionMm = [&](long mm) {
        CVertiente w = v;
        w.separacionFilas = mm / 1000.0;
        return w;
    };
    // The lowest suns first: a shadow, when there is one, is found soonest.
    std::vector<PosicionSolar> ordenados = soles;
    std::stable_sort(
        ordenados.begin(), ordenados.end(),
        [](const PosicionSolar& a, const PosicionSolar& b) { return a.elevacion < b.elevacion; });
    const auto sombreada = [&](long mm) {
        return FilasSeSombrean(nave, separacionMm(mm), vertiente, ordenados);
    };
    // Past the slope's diagonal, at most one row fits. Rows closer than the panel's footprint
    // across them overlap like tiles, seen from above the roof: no layout anyone lays, and
    // thousands of shadows on every panel, so the search starts there.
    long alto = static_cast<long>(std::ceil(std::hypot(largo, ancho) * 1000.0)) + 1;
    const double huella = v.altoPanel * std::abs(std::cos(GradosARadianes(v.inclinacion)));
    long bajo = std::max(1L, static_cast<long>(std::floor(huella * 1000.0)));
    SeparacionHallada r;
    // bajo shades or is the floor; alto does not shade. Midpoints first: the costly floor
    // is asked only when everything above it is free.
    while (alto - bajo > 1) {
        const long m = bajo + (alto - bajo) / 2;
        (sombreada(m) ? bajo : alto) = m;
    }
    if (alto - bajo == 1 && !sombreada(bajo)) {
        alto = bajo;
        r.enElMinimo = true;
    }
    CVertiente hallada = separacionMm(alto);
    if (hallada.CalcularDistribucion(largo, ancho) != ResultadoDistribucion::Correcta ||
        hallada.numPaneles == 0) {
        return R::Error("La vertiente no puede llevar paneles.");
    }
    r.separacion = alto / 1000.0;
    r.numPaneles = hallada.numPaneles;
    r.numFilas = hallada.numFilas;
    r.unaSolaFila = hallada.numFilas <= 1;
    r.ocupacion = v.altoPanel / r.separacion;

    // The flat-ground rule for a panel of the same length, tilt over the horizontal and facing:
    // d = h·cos β + h·sin β · cos(Δazimut) / tan(elevación), the largest over the window.
    const CGeometriaSombreado g = GeometriaDeLaVertiente(nave, hallada, vertiente);
    const Vector3 n = g.paneles.front().normal;
    const double beta = std::acos(std::clamp(n[2], -1.0, 1.0));
    const double azimutFilas = std::atan2(n[1], n[0]);
    const double h = v.altoPanel;
    r.formulaPlana = -1.0;
    for (const PosicionSolar& s : soles) {
        const double dAz = GradosARadianes(s.azimut) - azimutFilas;
        const double d = h * std::cos(beta) + h * std::sin(beta) * std::cos(dAz) /
                                                  std::tan(GradosARadianes(s.elevacion));
        if (d > r.formulaPlana) {
            r.formulaPlana = d;
            r.solPeor = s;
        }
    }
    r.formulaPlana = std::max(r.formulaPlana, h * std::cos(beta));
    return r;
}

} // namespace modelo
