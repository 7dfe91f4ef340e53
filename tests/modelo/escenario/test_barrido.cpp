// A randomized sweep of halls, panels, dates and latitudes through the scenario's commands and
// the file, checking after each step what must always hold. A fixed seed and a modest size
// here; TOLVEA_BARRIDO_CASOS=N (and TOLVEA_BARRIDO_SEMILLA=S) run it longer by hand:
//   TOLVEA_BARRIDO_CASOS=1000000 build/tests/modelo/tests_barrido
#include "modelo/ficheros/FicheroEscenario.h"
#include "modelo/ficheros/InformeSombras.h"
#include "modelo/sombreado/Sombreado.h"
#include "modelo/texto/SeisDecimales.h"

#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace {

using modelo::CEscenario;
using modelo::CNave;
using modelo::CVertiente;
using modelo::FechaHora;
using modelo::ResultadoDistribucion;
using modelo::ResultadoFichero;

std::uint64_t Entorno(const char* nombre, std::uint64_t porDefecto) {
    const char* valor = std::getenv(nombre);
    return valor != nullptr ? std::strtoull(valor, nullptr, 10) : porDefecto;
}

// Mostly values a user could type, now and then one no hall can have.
class Azar {
public:
    explicit Azar(std::uint64_t semilla) : motor_(semilla) {}

    double Entre(double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(motor_);
    }
    bool Probabilidad(double p) { return Entre(0.0, 1.0) < p; }
    int Entero(int a, int b) { return std::uniform_int_distribution<int>(a, b)(motor_); }

    // A length: from centimetres to hundreds of metres on a log scale, or a bad one.
    double Longitud(double minimo, double maximo) {
        if (Probabilidad(0.05)) {
            return Raro();
        }
        return std::exp(Entre(std::log(minimo), std::log(maximo)));
    }
    double Angulo(double a, double b) { return Probabilidad(0.03) ? Raro() : Entre(a, b); }

private:
    double Raro() {
        constexpr double kRaros[] = {0.0,
                                     -1.0,
                                     -0.5,
                                     4e-7,
                                     1e7,
                                     1e300,
                                     -4e18,
                                     2.2e39,
                                     std::numeric_limits<double>::infinity(),
                                     std::numeric_limits<double>::quiet_NaN()};
        return kRaros[Entero(0, std::size(kRaros) - 1)];
    }

    std::mt19937_64 motor_;
};

CNave NaveAlAzar(Azar& azar) {
    CNave n;
    n.ancho = azar.Longitud(1.0, 60.0);
    n.largo = azar.Longitud(1.0, 120.0);
    n.inclinacionTejado = azar.Angulo(0.0, 45.0);
    // Most of them tall enough for their roof, some not.
    const double subida = std::tan(n.inclinacionTejado * 3.141592653589793 / 180.0) * n.ancho / 2;
    n.alto = azar.Probabilidad(0.9) && std::isfinite(subida) ? subida + azar.Longitud(0.5, 15.0)
                                                             : azar.Longitud(0.5, 20.0);
    n.orientacion = azar.Angulo(-180.0, 180.0);
    return n;
}

std::array<CVertiente, 2> VertientesAlAzar(Azar& azar) {
    std::array<CVertiente, 2> v;
    for (CVertiente& x : v) {
        x.anchoPanel = azar.Longitud(0.3, 3.0);
        x.altoPanel = azar.Longitud(0.2, 2.0);
        x.separacionPaneles = azar.Probabilidad(0.9) ? azar.Entre(0.0, 0.5) : azar.Longitud(0.1, 1);
        x.orientacion = azar.Angulo(-180.0, 180.0);
        x.inclinacion = azar.Angulo(0.0, 60.0);
        x.separacionFilas = azar.Longitud(0.5, 5.0);
        x.inicio = azar.Probabilidad(0.95) ? azar.Entre(0.0, 1.0) : azar.Entre(-0.5, 1.5);
    }
    return v;
}

FechaHora MomentoAlAzar(Azar& azar) {
    return FechaHora{azar.Entero(1990, 2040), azar.Entero(1, 12), azar.Entero(1, 28),
                     azar.Entero(0, 23),      azar.Entero(0, 59), azar.Entero(0, 59)};
}

bool Finitos(const std::vector<double>& v) {
    for (const double x : v) {
        if (!std::isfinite(x)) {
            return false;
        }
    }
    return true;
}

// What holds after every step, accepted or refused.
void ExpectInvariantes(const CEscenario& e) {
    for (const CVertiente& v : e.vertientes) {
        ASSERT_EQ(v.posicionX.size(), static_cast<std::size_t>(v.numPaneles));
        ASSERT_EQ(v.posicionY.size(), v.posicionX.size());
    }
    const modelo::CBuffersRender& b = e.buffers;
    ASSERT_EQ(b.bufferVertices.size(), 9u * static_cast<std::size_t>(b.numTriangulos()));
    ASSERT_EQ(b.bufferNormales.size(), b.bufferVertices.size());
    ASSERT_TRUE(Finitos(b.bufferVertices)) << "render vertices";
    ASSERT_TRUE(Finitos(b.bufferNormales)) << "render normals";
    ASSERT_TRUE(std::isfinite(e.buffers.radio));
    // Every corner in the world (render array + centre) stands on or above the ground.
    const double centroZ = e.buffers.centro[2];
    const double tolerancia = 1e-9 * (1.0 + e.buffers.radio);
    for (std::size_t i = 2; i < b.bufferVertices.size(); i += 3) {
        ASSERT_GE(b.bufferVertices[i] + centroZ, -tolerancia) << "a corner below the ground in\n"
                                                              << modelo::TextoEscenario(e);
    }
    for (const double v : {e.nave.alto, e.nave.ancho, e.nave.largo, e.latitud}) {
        ASSERT_EQ(modelo::RedondearComoFichero(v), v) << "a value held beyond six decimals";
    }
}

void ExpectMismoTrasGuardar(const CEscenario& e) {
    const std::string texto = modelo::TextoEscenario(e);
    static CEscenario leido(FechaHora{}, FechaHora{});
    ASSERT_EQ(modelo::LeerEscenario(leido, texto), ResultadoFichero::Correcto) << texto;
    ASSERT_EQ(modelo::TextoEscenario(leido), texto);
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(leido.vertientes[i].posicionX, e.vertientes[i].posicionX);
        ASSERT_EQ(leido.vertientes[i].posicionY, e.vertientes[i].posicionY);
    }
}

// One command on the scenario: either it is taken, or nothing at all changes.
template <class Orden> void Aplicar(CEscenario& e, Orden&& orden) {
    const prueba::InstantaneaEscenario antes = prueba::Instantanea(e);
    if (!orden()) {
        EXPECT_EQ(prueba::DiferenciaEscenario(antes, prueba::Instantanea(e)), "");
    }
    ExpectInvariantes(e);
}

TEST(Barrido, CadaPasoDejaUnEscenarioSanoYGuardable) {
    const std::uint64_t semilla = Entorno("TOLVEA_BARRIDO_SEMILLA", 20240611);
    const std::uint64_t casos = Entorno("TOLVEA_BARRIDO_CASOS", 10000);
    Azar azar(semilla);
    CEscenario e(FechaHora{2009, 6, 21, 12, 0, 0}, FechaHora{2009, 6, 21, 12, 0, 0});
    std::uint64_t aceptados = 0;
    for (std::uint64_t caso = 0; caso < casos; ++caso) {
        SCOPED_TRACE("semilla " + std::to_string(semilla) + ", caso " + std::to_string(caso));
        const CNave nave = NaveAlAzar(azar);
        const std::array<CVertiente, 2> vertientes = VertientesAlAzar(azar);
        const double latitud =
            azar.Probabilidad(0.97) ? azar.Entre(-90.0, 90.0) : azar.Entre(-200.0, 200.0);
        const FechaHora momento = MomentoAlAzar(azar);
        // Now and then the slopes are cleared, as a new scenario would have them.
        if (azar.Probabilidad(0.05)) {
            e.Nuevo(momento, momento);
        }
        Aplicar(e, [&] {
            const bool si = e.AplicarNave(nave) == ResultadoDistribucion::Correcta;
            aceptados += si ? 1 : 0;
            return si;
        });
        Aplicar(e, [&] {
            return e.AplicarPaneles(prueba::Definicion(vertientes[0], vertientes[1])) ==
                   ResultadoDistribucion::Correcta;
        });
        Aplicar(e, [&] { return e.AplicarFechaHora(latitud, momento, momento); });
        ExpectMismoTrasGuardar(e);
        if (testing::Test::HasFatalFailure()) {
            return;
        }
    }
    // The sweep must reach the layout, not only the refusals.
    EXPECT_GT(aceptados, casos / 2);
}

// Files of random values, line by line: now and then one that no hall, slope or viewpoint can
// have (a tilt into the roof, an orientation whose radians overflow, a distance of 0). Every
// file accepted gives a scene, a shading and its CSV with finite numbers only.
std::string ValorAlAzar(Azar& azar, double a, double b, std::initializer_list<double> raros) {
    double x = azar.Entre(a, b);
    if (azar.Probabilidad(0.04)) {
        x = *(raros.begin() + azar.Entero(0, static_cast<int>(raros.size()) - 1));
    }
    std::ostringstream texto;
    texto.precision(17);
    texto << x;
    return texto.str();
}

std::string FicheroAlAzar(Azar& azar) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const auto v = [&](double a, double b, std::initializer_list<double> raros) {
        return ValorAlAzar(azar, a, b, raros);
    };
    const std::initializer_list<double> longitud{0.0, -1.0, 4e-7, 1e7, 1e300, kInf};
    const std::initializer_list<double> angulo{1e308, -1e308, 4e18, 361.0, -400.0, kInf};
    std::string t;
    const double ancho = azar.Entre(2.0, 30.0);
    t += v(ancho, ancho + 12.0, longitud) + "\t" + std::to_string(ancho) + "\t" +
         v(2.0, 60.0, longitud) + "\n";
    t += v(-30.0, 45.0, {90.0, -90.0, 1e300}) + "\t" + v(-200.0, 200.0, angulo) + "\n";
    for (int i = 0; i < 2; ++i) {
        t += v(0.2, 2.0, longitud) + "\t" + v(0.5, 2.0, longitud) + "\t" +
             v(0.0, 0.5, {-0.5, 1e7}) + "\n";
        t += v(0.0, 90.0, {-45.0, -0.5, 90.5, 180.0, 1e300}) + "\t" + v(-200.0, 200.0, angulo) +
             "\t" + v(0.5, 3.0, {-5.0, 0.0, 0.1, 1e300}) + "\t" + v(0.0, 1.0, {-0.5, 1.5}) + "\n";
        t += azar.Probabilidad(0.7) ? "1\n" : "0\n";
    }
    for (int i = 0; i < 2; ++i) { // the camera, then the sun
        t += v(-1000.0, 1000.0, angulo) + "\t" + v(-90.0, 90.0, {-91.0, 400.0, 1e308}) + "\t" +
             v(1.0, 300.0, {0.0, -1.0, 1e300, kInf}) + "\n";
    }
    t += v(-90.0, 90.0, {91.0, 1e300});
    return t;
}

// Every number of a CSV, cell by cell: finite, and no cell that reads as NaN or infinity.
void ExpectCsvFinito(const std::string& csv) {
    std::istringstream lineas(csv);
    std::string linea;
    std::getline(lineas, linea); // the header
    while (std::getline(lineas, linea)) {
        std::istringstream celdas(linea);
        std::string celda;
        while (std::getline(celdas, celda, ',')) {
            ASSERT_EQ(celda.find("nan"), std::string::npos) << linea;
            ASSERT_EQ(celda.find("inf"), std::string::npos) << linea;
            if (!celda.empty() &&
                (std::isdigit(static_cast<unsigned char>(celda[0])) || celda[0] == '-')) {
                ASSERT_TRUE(std::isfinite(std::strtod(celda.c_str(), nullptr))) << linea;
            }
        }
    }
}

TEST(Barrido, CadaFicheroAceptadoDaSoloNumerosFinitos) {
    const std::uint64_t semilla = Entorno("TOLVEA_BARRIDO_SEMILLA", 20261225);
    const std::uint64_t casos = Entorno("TOLVEA_BARRIDO_FICHEROS", 300);
    Azar azar(semilla);
    CEscenario e(FechaHora{2009, 6, 21, 12, 0, 0}, FechaHora{2009, 6, 21, 12, 0, 0});
    std::uint64_t aceptados = 0;
    for (std::uint64_t caso = 0; caso < casos; ++caso) {
        const std::string texto = FicheroAlAzar(azar);
        SCOPED_TRACE("semilla " + std::to_string(semilla) + ", caso " + std::to_string(caso) +
                     ":\n" + texto);
        if (modelo::LeerEscenario(e, texto) != ResultadoFichero::Correcto) {
            continue;
        }
        aceptados += 1;
        ExpectInvariantes(e);
        for (const modelo::CObservador* o : {&e.camara, &e.sol}) {
            const modelo::Vector3 p = o->Posicion();
            ASSERT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]));
        }
        const modelo::CGeometriaSombreado g = e.GeometriaSombreado();
        const std::vector<modelo::SombraPanel> sombras =
            modelo::CalcularSombreado(g, e.sol.azimut, e.sol.elevacion);
        ExpectCsvFinito(modelo::CsvSombreadoInstante(e, g, sombras));
        if (testing::Test::HasFatalFailure()) {
            return;
        }
    }
    // Reaches the layout, not only the refusals.
    EXPECT_GT(aceptados, casos / 10);
}

} // namespace
