// The camera model: axes from the viewpoint, the view matrix, rays through the window, framing.
#include "vista/CamaraVista.h"

#include "modelo/geometria/Angulos.h"
#include "modelo/sombreado/Seleccion.h"
#include "modelo/texto/SeisDecimales.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vista {

using modelo::Vector3;

namespace {

using modelo::Suma;

double TangenteMitadCampo() {
    return std::tan(modelo::GradosARadianes(kCampoVerticalGrados) / 2.0);
}

} // namespace

EjesCamara EjesDe(const modelo::CObservador& camara, const Vector3& objetivo, bool ortografica) {
    const double azimut = modelo::GradosARadianes(camara.azimut);
    EjesCamara e;
    e.ortografica = ortografica;
    e.objetivo = objetivo;
    e.atras = modelo::DireccionEsferica(camara.azimut, camara.elevacion);
    // Horizontal whatever the elevation: no singularity with the camera overhead.
    e.derecha = {-std::sin(azimut), std::cos(azimut), 0.0};
    e.arriba = modelo::ProductoVectorial(e.atras, e.derecha);
    e.ojo = Suma(objetivo, modelo::Escalar(e.atras, camara.distancia));
    return e;
}

double EjesCamara::MedioAlto() const {
    return modelo::Distancia(ojo, objetivo) * TangenteMitadCampo();
}

std::array<double, 16> EjesCamara::Vista() const {
    const Vector3& d = derecha;
    const Vector3& a = arriba;
    const Vector3& t = atras;
    return {d[0],
            a[0],
            t[0],
            0.0,
            d[1],
            a[1],
            t[1],
            0.0,
            d[2],
            a[2],
            t[2],
            0.0,
            -modelo::ProductoEscalar(d, ojo),
            -modelo::ProductoEscalar(a, ojo),
            -modelo::ProductoEscalar(t, ojo),
            1.0};
}

Rayo RayoPorPunto(const EjesCamara& ejes, double x, double y, double ancho, double alto) {
    const double tangente = TangenteMitadCampo();
    const double u = (2.0 * x / ancho - 1.0) * tangente * ancho / alto;
    const double v = (1.0 - 2.0 * y / alto) * tangente;
    if (ejes.ortografica) {
        const double d = modelo::Distancia(ejes.ojo, ejes.objetivo);
        const Vector3 enPlano = Suma(ejes.ojo, Suma(modelo::Escalar(ejes.derecha, u * d),
                                                    modelo::Escalar(ejes.arriba, v * d)));
        return {modelo::SumaEscalada(enPlano, ejes.atras, kRetrocesoOrtografico),
                modelo::Escalar(ejes.atras, -1.0)};
    }
    Vector3 d = Suma(Suma(modelo::Escalar(ejes.atras, -1.0), modelo::Escalar(ejes.derecha, u)),
                     modelo::Escalar(ejes.arriba, v));
    d = modelo::Escalar(d, 1.0 / modelo::Modulo(d));
    return {ejes.ojo, d};
}

double DistanciaParaEncuadrar(double radio, double aspecto) {
    // The narrower of the two half-angles of the view must take the sphere's.
    const double tangente = TangenteMitadCampo() * std::min(1.0, aspecto);
    return radio * std::sqrt(1.0 + tangente * tangente) / tangente;
}

Caja CajaDeBuffers(const modelo::CBuffersRender& buffers) {
    const std::vector<double>& v = buffers.bufferVertices;
    Caja caja;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            const double c = v[i + k];
            caja.minima[k] = i == 0 ? c : std::min(caja.minima[k], c);
            caja.maxima[k] = i == 0 ? c : std::max(caja.maxima[k], c);
        }
    }
    return caja;
}

PlanosProfundidad PlanosDeProfundidad(const EjesCamara& ejes, double aspecto, const Caja& caja,
                                      double alturaSuelo, double medioLadoSuelo) {
    constexpr double kInfinito = std::numeric_limits<double>::infinity();
    // Depth along the line of sight, as the projection measures it.
    const auto profundidad = [&](const Vector3& p) {
        return -modelo::ProductoEscalar(modelo::Resta(p, ejes.ojo), ejes.atras);
    };
    double cerca = kInfinito;
    double lejos = 0.0;

    // The box: no nearer than its nearest corner along the view, nor than its distance from the
    // eye seen at the frame's widest angle.
    double cercaCaja = kInfinito;
    double lejosCaja = -kInfinito;
    for (int esquina = 0; esquina < 8; ++esquina) {
        const Vector3 p{(esquina & 1) ? caja.maxima[0] : caja.minima[0],
                        (esquina & 2) ? caja.maxima[1] : caja.minima[1],
                        (esquina & 4) ? caja.maxima[2] : caja.minima[2]};
        const double z = profundidad(p);
        cercaCaja = std::min(cercaCaja, z);
        lejosCaja = std::max(lejosCaja, z);
    }
    const double tangente = TangenteMitadCampo();
    const double cosenoEsquina =
        1.0 / std::sqrt(1.0 + tangente * tangente * (1.0 + aspecto * aspecto));
    Vector3 fuera{};
    for (int k = 0; k < 3; ++k) {
        fuera[k] = std::max({caja.minima[k] - ejes.ojo[k], 0.0, ejes.ojo[k] - caja.maxima[k]});
    }
    if (lejosCaja > 0.0) {
        cerca = std::max(cercaCaja, modelo::Modulo(fuera) * cosenoEsquina);
        lejos = lejosCaja;
    }

    // The ground: depth is linear over its plane, so its nearest point in view lies on one of
    // the frame's four corner rays; its farthest is one of its corners.
    const double altura = ejes.ojo[2] - alturaSuelo;
    if (altura > 0.0) {
        for (const double u : {-1.0, 1.0}) {
            for (const double v : {-1.0, 1.0}) {
                // At depth 1 along the line of sight.
                const double bajada = -ejes.atras[2] + u * tangente * aspecto * ejes.derecha[2] +
                                      v * tangente * ejes.arriba[2];
                if (bajada < 0.0) {
                    cerca = std::min(cerca, altura / -bajada);
                }
            }
        }
        for (const double x : {-medioLadoSuelo, medioLadoSuelo}) {
            for (const double y : {-medioLadoSuelo, medioLadoSuelo}) {
                lejos = std::max(lejos, profundidad({x, y, alturaSuelo}));
            }
        }
    }

    // The far corners of the ground lie a hundred radii out: the box sets the precision.
    const double minimo = kRazonCercaLejos * std::max(modelo::Distancia(caja.minima, caja.maxima),
                                                      lejosCaja > 0.0 ? lejosCaja : lejos);
    if (!(minimo > 0.0)) {
        // Nothing in front at all: any valid range.
        return {1e-3, 1.0};
    }
    // A hair of room each way for what lies exactly on a plane.
    cerca = std::max(std::min(cerca, lejos) * (1.0 - 1e-3), minimo);
    lejos = std::max(lejos * (1.0 + 1e-3), 2.0 * cerca);
    return {cerca, lejos};
}

PlanosProfundidad PlanosOrtograficos(const EjesCamara& ejes, const Caja& caja, double alturaSuelo,
                                     double medioLadoSuelo) {
    const auto profundidad = [&](const Vector3& p) {
        return -modelo::ProductoEscalar(modelo::Resta(p, ejes.ojo), ejes.atras);
    };
    double cerca = std::numeric_limits<double>::infinity();
    double lejos = -cerca;
    const auto incluir = [&](const Vector3& p) {
        const double z = profundidad(p);
        cerca = std::min(cerca, z);
        lejos = std::max(lejos, z);
    };
    for (int esquina = 0; esquina < 8; ++esquina) {
        incluir({(esquina & 1) ? caja.maxima[0] : caja.minima[0],
                 (esquina & 2) ? caja.maxima[1] : caja.minima[1],
                 (esquina & 4) ? caja.maxima[2] : caja.minima[2]});
    }
    // Depth is linear over the ground's plane: its corners bound it.
    for (const double x : {-medioLadoSuelo, medioLadoSuelo}) {
        for (const double y : {-medioLadoSuelo, medioLadoSuelo}) {
            incluir({x, y, alturaSuelo});
        }
    }
    // Room for what lies exactly on a plane.
    const double holgura = std::max(1e-3 * (lejos - cerca), 1e-6);
    return {cerca - holgura, lejos + holgura};
}

PuntoBajoRayo PuntoBajo(const Rayo& rayo, const EjesCamara& ejes,
                        const modelo::CBuffersRender& buffers, int numPaneles,
                        double tamanoPorDefecto) {
    PuntoBajoRayo bajo;
    bajo.tamano = tamanoPorDefecto;
    const modelo::TrianguloTocado tocado =
        modelo::PrimerTriangulo(buffers, rayo.origen, rayo.direccion);
    if (tocado.triangulo >= 0) {
        bajo.punto = modelo::SumaEscalada(rayo.origen, rayo.direccion, tocado.distancia);
        bajo.triangulo = tocado.triangulo;
        const int triangulos = buffers.numTriangulos();
        const int primerPanel = triangulos - 2 * numPaneles;
        if (numPaneles > 0 && primerPanel >= 0 && tocado.triangulo >= primerPanel) {
            // The quad's first triangle holds two of its sides.
            const int primero = primerPanel + 2 * ((tocado.triangulo - primerPanel) / 2);
            const double* e = &buffers.bufferVertices[9 * static_cast<std::size_t>(primero)];
            const Vector3 a{e[0], e[1], e[2]};
            const Vector3 b{e[3], e[4], e[5]};
            const Vector3 c{e[6], e[7], e[8]};
            bajo.tamano = std::max(modelo::Distancia(a, b), modelo::Distancia(b, c));
        }
        return bajo;
    }
    const double alturaSuelo = -buffers.centro[2];
    const double medioLado = kSueloEnRadios * buffers.radio;
    if (rayo.direccion[2] < 0.0 && rayo.origen[2] > alturaSuelo) {
        const double t = (alturaSuelo - rayo.origen[2]) / rayo.direccion[2];
        const Vector3 p = modelo::SumaEscalada(rayo.origen, rayo.direccion, t);
        if (std::fabs(p[0]) <= medioLado && std::fabs(p[1]) <= medioLado) {
            bajo.punto = p;
            return bajo;
        }
    }
    // The sky: at the objetivo's depth, which every ray of the frame reaches in front.
    const double hacia = -modelo::ProductoEscalar(rayo.direccion, ejes.atras);
    const double t =
        hacia > 0.0
            ? -modelo::ProductoEscalar(modelo::Resta(ejes.objetivo, rayo.origen), ejes.atras) /
                  hacia
            : 0.0;
    bajo.punto = modelo::SumaEscalada(rayo.origen, rayo.direccion, t);
    return bajo;
}

double DistanciaMinimaA(double tamano, double aspecto) {
    return kDetallesEnVista * tamano / (2.0 * TangenteMitadCampo() * std::min(1.0, aspecto));
}

double AcercarHacia(modelo::CObservador& camara, Vector3& objetivo, const Vector3& punto,
                    double razon, double cercaMinima, double distanciaMaxima, bool ortografica) {
    const Vector3 ojo = EjesDe(camara, objetivo).ojo;
    const double alPunto = ortografica ? camara.distancia : modelo::Distancia(ojo, punto);
    double k = razon;
    if (k < 1.0) {
        k = std::max(k, alPunto > 0.0 ? std::min(1.0, cercaMinima / alPunto) : 1.0);
    } else if (k > 1.0) {
        k = std::min(k, camara.distancia > 0.0 ? std::max(1.0, distanciaMaxima / camara.distancia)
                                               : 1.0);
    }
    if (k == 1.0) {
        return k;
    }
    // The distance as the file holds it, and never 0, which a file may not hold; the target
    // moves by the ratio so kept, so that the point stays under the cursor all the same.
    const double distancia = std::max(0.000001, modelo::RedondearComoFichero(camara.distancia * k));
    k = camara.distancia > 0.0 ? distancia / camara.distancia : k;
    objetivo = modelo::SumaEscalada(punto, modelo::Resta(objetivo, punto), k);
    camara.distancia = distancia;
    return k;
}

Vector3 DesplazarObjetivo(const modelo::CObservador& camara, const Vector3& objetivo, double dx,
                          double dy, double alto) {
    if (!(alto > 0.0)) {
        return objetivo;
    }
    const double azimut = modelo::GradosARadianes(camara.azimut);
    const double metrosPorPixel = 2.0 * camara.distancia * TangenteMitadCampo() / alto;
    const Vector3 derecha{-std::sin(azimut), std::cos(azimut), 0.0};
    const Vector3 adelante{-std::cos(azimut), -std::sin(azimut), 0.0};
    // A step along the ground ahead shows foreshortened by the sine of the elevation.
    const double seno = std::sin(modelo::GradosARadianes(camara.elevacion));
    const double avance = seno > 0.0 ? dy / seno : 0.0;
    return Suma(objetivo, Suma(modelo::Escalar(derecha, -dx * metrosPorPixel),
                               modelo::Escalar(adelante, avance * metrosPorPixel)));
}

Vector3 DesplazarEnPantalla(const EjesCamara& ejes, double dx, double dy, double alto) {
    if (!(alto > 0.0)) {
        return ejes.objetivo;
    }
    const double metrosPorPixel = 2.0 * ejes.MedioAlto() / alto;
    return Suma(ejes.objetivo, Suma(modelo::Escalar(ejes.derecha, -dx * metrosPorPixel),
                                    modelo::Escalar(ejes.arriba, dy * metrosPorPixel)));
}

AngulosVista AngulosDeVista(VistaFija vista, const modelo::CNave& nave, double azimutSol,
                            double elevacionSol) {
    // The hall's +x (its length) lies at its orientation; its right side faces 90° short of it.
    const double o = nave.orientacion;
    switch (vista) {
    case VistaFija::Perspectiva:
        return {-45.0, 45.0, false};
    case VistaFija::Planta:
        // Overhead the screen's up is away from the camera's azimuth: azimuth 0 puts north
        // (−x) up.
        return {0.0, 90.0, true};
    case VistaFija::FachadaDerecha:
        return {o - 90.0, 0.0, true};
    case VistaFija::FachadaIzquierda:
        return {o + 90.0, 0.0, true};
    case VistaFija::HastialInicial:
        return {o + 180.0, 0.0, true};
    case VistaFija::HastialFinal:
        return {o, 0.0, true};
    case VistaFija::DesdeElSol:
        return {azimutSol, elevacionSol, true};
    }
    return {-45.0, 45.0, false};
}

BarraEscala BarraDeEscala(double distancia, double alto, double maximoPixeles) {
    BarraEscala barra;
    if (!(distancia > 0.0) || !(alto > 0.0) || !(maximoPixeles > 0.0)) {
        return barra;
    }
    const double pixelesPorMetro = alto / (2.0 * distancia * TangenteMitadCampo());
    const double maximo = maximoPixeles / pixelesPorMetro;
    const double potencia = std::pow(10.0, std::floor(std::log10(maximo)));
    for (const double factor : {5.0, 2.0, 1.0}) {
        if (factor * potencia <= maximo) {
            barra.metros = factor * potencia;
            break;
        }
    }
    barra.pixeles = barra.metros * pixelesPorMetro;
    return barra;
}

Vector3 LimitarA(const Caja& caja, const Vector3& punto) {
    Vector3 p{};
    for (int k = 0; k < 3; ++k) {
        p[k] = std::clamp(punto[k], caja.minima[k], std::max(caja.minima[k], caja.maxima[k]));
    }
    return p;
}

} // namespace vista
