// The "--render" mode as a user runs it: its flags, the PNG it writes, and its messages.
#include "vista/RenderSinVentana.h"

#include "tests/comun/AyudasPrueba.h"

#include "modelo/Escenario.h"
#include "modelo/FicheroEscenario.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// What one run leaves behind: its exit status and whatever it wrote to stdout and stderr.
struct Ejecucion {
    int estado;
    std::string salida;
    std::string errores;
};

// "tolveapaneles --render" followed by `argumentos`, as main hands them over.
class LineaDeOrdenes {
public:
    // The pointers are taken only after the two leading words are inserted, since inserting moves
    // the strings and would leave earlier pointers dangling. For the same reason textos must not
    // change afterwards.
    explicit LineaDeOrdenes(std::vector<std::string> argumentos) : textos(std::move(argumentos)) {
        textos.insert(textos.begin(), {"tolveapaneles", "--render"});
        for (std::string& t : textos) {
            punteros.push_back(t.data());
        }
    }
    // The count includes the program name and the flag, as argc does.
    int Ejecutar() {
        return vista::EjecutarRenderSinVentana(static_cast<int>(punteros.size()), punteros.data());
    }

private:
    std::vector<std::string> textos;
    std::vector<char*> punteros;
};

// Runs the mode inside the test process with both streams captured. Nothing reaches the console,
// so the tests add errores to their own failure messages.
Ejecucion Ejecutar(std::vector<std::string> argumentos) {
    LineaDeOrdenes linea(std::move(argumentos));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int estado = linea.Ejecutar();
    std::string salida = testing::internal::GetCapturedStdout();
    return {estado, salida, testing::internal::GetCapturedStderr()};
}

// One folder for all these tests, kept between runs; hence the separate file names and the removal
// of old images before a check that depends on them.
std::string Carpeta() {
    const std::filesystem::path carpeta =
        std::filesystem::path(TOLVEA_DIR_FALLOS) / "render_sin_ventana";
    std::filesystem::create_directories(carpeta);
    return carpeta.string();
}

// The word SALIDA in argumentos is a placeholder that the test replaces with the real path.
struct CasoOpciones {
    const char* nombre;
    std::vector<std::string> argumentos;
    const char* mensaje; // part of what stderr must say
};

using prueba::PrintTo;

class OpcionesIncorrectas : public ::testing::TestWithParam<CasoOpciones> {};

// Status 2 is for a command line that can't be accepted, as against 1 for a run that fails later.
TEST_P(OpcionesIncorrectas, SeRechazanConMensajeYEstado2SinEscribirNada) {
    const CasoOpciones& caso = GetParam();
    const std::string png = Carpeta() + "/rechazada.png";
    // An image left by an earlier run would otherwise look like one written by the rejected
    // command.
    std::filesystem::remove(png);
    std::vector<std::string> argumentos = caso.argumentos;
    for (std::string& a : argumentos) {
        if (a == "SALIDA") {
            a = png;
        }
    }
    const Ejecucion e = Ejecutar(argumentos);
    EXPECT_EQ(e.estado, 2);
    EXPECT_NE(e.errores.find(caso.mensaje), std::string::npos) << e.errores;
    EXPECT_FALSE(std::filesystem::exists(png));
}

// Most values sit just past a limit: 24:00, 12:60, 4.9 below 5, and 29 February in 2023, not a
// leap year. Others have trailing characters, no number, or a NaN, which slips through plain range
// comparisons. Both "--fecha x" and "--fecha=x" are tried.
INSTANTIATE_TEST_SUITE_P(
    Render, OpcionesIncorrectas,
    ::testing::Values(
        CasoOpciones{"sin_salida", {"--paneles"}, "falta el fichero PNG de salida"},
        CasoOpciones{"dos_salidas", {"SALIDA", "otra.png"}, "sobra el argumento"},
        CasoOpciones{"opcion_desconocida", {"SALIDA", "--zoom", "2"}, "opción desconocida"},
        CasoOpciones{"falta_valor", {"SALIDA", "--hora"}, "falta el valor de --hora"},
        CasoOpciones{"fecha_inexistente", {"SALIDA", "--fecha", "2023-02-29"}, "--fecha"},
        CasoOpciones{"fecha_con_basura", {"SALIDA", "--fecha=2024-06-21x"}, "--fecha"},
        CasoOpciones{"hora_fuera_de_rango", {"SALIDA", "--hora", "24:00"}, "--hora"},
        CasoOpciones{"minutos_de_mas", {"SALIDA", "--hora", "12:60"}, "--hora"},
        CasoOpciones{"latitud_negativa", {"SALIDA", "--latitud", "-1"}, "de 0 a 90"},
        CasoOpciones{"latitud_no_finita", {"SALIDA", "--latitud", "nan"}, "--latitud"},
        CasoOpciones{"tamano_cero", {"SALIDA", "--tamano", "0x10"}, "ANCHOxALTO"},
        CasoOpciones{"tamano_enorme", {"SALIDA", "--tamano", "20000x10"}, "ANCHOxALTO"},
        CasoOpciones{"tamano_sin_alto", {"SALIDA", "--tamano", "640"}, "ANCHOxALTO"},
        CasoOpciones{"elevacion_bajo_5", {"SALIDA", "--elevacion", "4.9"}, "de 5 a 90"},
        CasoOpciones{"azimut_no_numero", {"SALIDA", "--azimut", "norte"}, "--azimut"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Asking for help is a success: status 0, with the text on stdout rather than stderr. Each option
// is sought by itself, so the failure names the one left out.
TEST(RenderSinVentana, LaAyudaListaTodasLasOpciones) {
    const Ejecucion e = Ejecutar({"--help"});
    EXPECT_EQ(e.estado, 0);
    for (const char* opcion : {"SALIDA.png", "--escenario", "--fecha", "--hora", "--latitud",
                               "--tamano", "--paneles", "--azimut", "--elevacion"}) {
        EXPECT_NE(e.salida.find(opcion), std::string::npos) << opcion;
    }
}

// Joins nearly all the options in one run and checks the size and which way up the image is, which
// a capture written without flipping its rows would get wrong.
TEST(RenderSinVentana, EscribeUnPngDelTamanoPedidoConElCieloArriba) {
    const std::string png = Carpeta() + "/cielo_arriba.png";
    std::filesystem::remove(png);
    const Ejecucion e =
        Ejecutar({png, "--tamano", "160x100", "--fecha", "2024-06-21", "--hora", "10:30",
                  "--latitud", "40.4", "--paneles", "--elevacion", "5", "--azimut", "30"});
    ASSERT_EQ(e.estado, 0) << e.errores;
    EXPECT_NE(e.salida.find(png), std::string::npos) << e.salida;
    // A file that can't be read gives a null image of width 0, so the size checks catch that too.
    const QImage imagen(QString::fromStdString(png));
    ASSERT_EQ(imagen.width(), 160);
    ASSERT_EQ(imagen.height(), 100);
    // From 5° above the ground the sky fills the top row and the ground the bottom one.
    EXPECT_EQ(imagen.pixelColor(80, 0).red(), 0);
    // QImage counts rows from the top, so row 0 must be sky and row 99 ground.
    EXPECT_EQ(imagen.pixelColor(80, 0).blue(), 255);
    EXPECT_EQ(imagen.pixelColor(80, 99).blue(), 0);
    EXPECT_GT(imagen.pixelColor(80, 99).green(), 0);
}

// The two runs differ only in the hour, so any difference in the images comes from the sun.
// Options are given in the "=" form here.
TEST(RenderSinVentana, LasOpcionesDelSolCambianLaImagen) {
    const std::string manana = Carpeta() + "/manana.png";
    const std::string tarde = Carpeta() + "/tarde.png";
    ASSERT_EQ(
        Ejecutar({manana, "--tamano=200x120", "--fecha=2024-06-21", "--hora=08:00", "--paneles"})
            .estado,
        0);
    ASSERT_EQ(
        Ejecutar({tarde, "--tamano=200x120", "--fecha=2024-06-21", "--hora=16:00", "--paneles"})
            .estado,
        0);
    // Two images that failed to load would compare equal and fail here.
    EXPECT_NE(QImage(QString::fromStdString(manana)), QImage(QString::fromStdString(tarde)));
}

// Pixels of the panels' colour, lit or dim.
int PixelesDePanel(const QImage& imagen) {
    int n = 0;
    for (int y = 0; y < imagen.height(); ++y) {
        for (int x = 0; x < imagen.width(); ++x) {
            const QColor c = imagen.pixelColor(x, y);
            // A panel's blue channel is full, and ambient light alone brings it to 0.45 × 255,
            // about 115, so the limit of 90 takes in panels in shadow as well as lit ones.
            n += c.red() < 30 && c.green() < 30 && c.blue() > 90;
        }
    }
    return n;
}

// Takes a scenario through a file and back into the mode. Neither --paneles nor an hour is given,
// so the panels seen can only come from the file.
TEST(RenderSinVentana, UnEscenarioGuardadoSeDibujaConSusPaneles) {
    modelo::CEscenario escenario(modelo::FechaHora{2024, 6, 21, 0, 0, 0},
                                 modelo::FechaHora{2024, 6, 21, 9, 0, 0});
    // The panels must be laid out before saving for the file to hold them.
    ASSERT_EQ(escenario.AplicarPaneles(escenario.Paneles()),
              modelo::ResultadoDistribucion::Correcta);
    const std::string esc = Carpeta() + "/con_paneles.esc";
    ASSERT_EQ(modelo::GuardarEscenario(escenario, esc), modelo::ResultadoFichero::Correcto);
    const std::string png = Carpeta() + "/con_paneles.png";

    const Ejecucion e = Ejecutar({png, "--escenario", esc, "--tamano", "160x100"});
    ASSERT_EQ(e.estado, 0) << e.errores;
    // 500 of the 16,000 pixels: enough to rule out a few stray ones without fixing the exact view.
    EXPECT_GT(PixelesDePanel(QImage(QString::fromStdString(png))), 500);
}

// The command line itself is valid, so the status is 1 and not 2, and the message is the one for
// files.
TEST(RenderSinVentana, UnEscenarioIlegibleDaElMensajeDelFicheroYEstado1) {
    const std::string png = Carpeta() + "/sin_escenario.png";
    const Ejecucion e = Ejecutar({png, "--escenario", Carpeta() + "/no_existe.esc"});
    EXPECT_EQ(e.estado, 1);
    EXPECT_NE(e.errores.find("Error en el fichero"), std::string::npos) << e.errores;
}

// The parent folders don't exist, and the mode is expected to report that rather than create them.
// A tiny image keeps the drawing before the failure short.
TEST(RenderSinVentana, UnaSalidaQueNoSePuedeEscribirDaEstado1) {
    const Ejecucion e =
        Ejecutar({Carpeta() + "/no/existe/imagen.png", "--tamano", "32x20", "--hora", "12:00"});
    EXPECT_EQ(e.estado, 1);
    EXPECT_NE(e.errores.find("no se puede escribir la imagen"), std::string::npos) << e.errores;
}

// Without any EGL vendor the mode must say so and fail, not crash or write a blank image. The
// child starts afresh, so the empty vendor list is what EGL reads when it first loads.
TEST(RenderSinVentanaDeathTest, SinOpenGLFallaConMensajeYEstado1) {
    // In this style the child runs the test program anew instead of just forking, so it doesn't
    // inherit an EGL already loaded by the tests before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string png = Carpeta() + "/sin_gl.png";
    // The variable is set only in the child, leaving the other tests' EGL alone. If an image
    // exists the child leaves with 3, so status 1 proves both the failure and that no image was
    // written; the message is matched against the child's stderr.
    EXPECT_EXIT(
        {
            setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/vendor.json", 1);
            LineaDeOrdenes linea({png, "--tamano", "32x20", "--hora", "12:00"});
            const int estado = linea.Ejecutar();
            std::exit(std::filesystem::exists(png) ? 3 : estado);
        },
        ::testing::ExitedWithCode(1), "no hay OpenGL sin pantalla");
}

} // namespace
