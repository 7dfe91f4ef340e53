// A randomized sweep of halls, panels, dates and latitudes through the scenario's commands and
// the file, checking after each step what must always hold. A fixed seed and a modest size
// here; TOLVEA_BARRIDO_CASOS=N (and TOLVEA_BARRIDO_SEMILLA=S) run it longer by hand:
//   TOLVEA_BARRIDO_CASOS=1000000 build/tests/modelo/tests_barrido
#include "modelo/ficheros/FicheroEscenario.h"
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
        ASSERT_GE(b.bufferVertices[i] + centroZ, -tolerancia) << "a corner below the ground in\n" << modelo::TextoEscenario(e);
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
        Aplicar(e, [&] { return e.AplicarPaneles(prueba::Definicion(vertientes[0], vertientes[1])) == ResultadoDistribucion::Correcta; });
        Aplicar(e, [&] { return e.AplicarFechaHora(latitud, momento, momento); });
        ExpectMismoTrasGuardar(e);
        if (testing::Test::HasFatalFailure()) {
            return;
        }
    }
    // The sweep must reach the layout, not only the refusals.
    EXPECT_GT(aceptados, casos / 2);
}

} // namespace
