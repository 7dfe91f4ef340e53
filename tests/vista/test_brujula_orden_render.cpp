// The compass in what "--render" writes: the same frame as the window, read from the PNG's corner.
#include "lineaordenes/ModoRender.h"

#include "tests/comun/AyudasPrueba.h"

#include "modelo/escenario/Escenario.h"
#include "modelo/ficheros/FicheroEscenario.h"
#include "vista/Brujula.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>

#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string Carpeta() {
    const std::filesystem::path carpeta = std::filesystem::path(TOLVEA_DIR_FALLOS) / "brujula";
    std::filesystem::create_directories(carpeta);
    return carpeta.string();
}

// Angle of the centroid of the pixels that pass `es`, about the compass's centre, y up.
template <class Prueba>
double AnguloDe(const QImage& imagen, double alcance, Prueba es, int& pixeles) {
    const vista::Brujula b = vista::ColocarBrujula(imagen.width(), imagen.height());
    double sx = 0.0;
    double sy = 0.0;
    pixeles = 0;
    for (int fila = 0; fila < imagen.height(); ++fila) {
        for (int x = 0; x < imagen.width(); ++x) {
            // The file's rows run top-down, the compass's y up.
            const double dx = x + 0.5 - b.x;
            const double dy = imagen.height() - fila - 0.5 - b.y;
            if (std::hypot(dx, dy) <= alcance * b.radio && es(imagen.pixelColor(x, fila))) {
                ++pixeles;
                sx += dx;
                sy += dy;
            }
        }
    }
    return std::atan2(sy, sx) * 180.0 / 3.141592653589793;
}

// A scenario whose sun stands 40° west of south, seen from straight above with the camera's
// azimuth 0: north (−x) is up in the picture and +y (west) to the right, so the sun lies at
// (sin 40°, −cos 40°) on the compass. No clock: the file keeps its sun.
TEST(BrujulaDeLaOrdenRender, ElPngLlevaElNorteArribaYElSolAlSuroeste) {
    modelo::CEscenario escenario(modelo::FechaHora{2024, 6, 21, 0, 0, 0},
                                 modelo::FechaHora{2024, 6, 21, 10, 0, 0});
    escenario.sol.azimut = 40.0;
    escenario.sol.elevacion = 35.0;
    escenario.camara.azimut = 0.0;
    escenario.camara.elevacion = 90.0;
    const std::string esc = Carpeta() + "/desde_arriba.esc";
    ASSERT_EQ(modelo::GuardarEscenario(escenario, esc), modelo::ResultadoFichero::Correcto);
    const std::string png = Carpeta() + "/desde_arriba.png";
    std::filesystem::remove(png);

    const std::vector<std::string> textos{png, "--escenario", esc, "--tamano", "480x300"};
    const std::vector<std::string_view> argumentos(textos.begin(), textos.end());
    testing::internal::CaptureStdout();
    const auto estado = lineaordenes::EjecutarModoRender(argumentos, prueba::RelojFijo());
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(static_cast<int>(estado), 0);

    const QImage imagen(QString::fromStdString(png));
    ASSERT_EQ(imagen.size(), QSize(480, 300));
    int rojos = 0;
    const double norte = AnguloDe(
        imagen, 0.9,
        [](const QColor& c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; }, rojos);
    EXPECT_GT(rojos, 30);
    EXPECT_NEAR(norte, 90.0, 4.0) << "imagen en " << png;
    int amarillos = 0;
    const double sol = AnguloDe(
        imagen, 1.2,
        [](const QColor& c) { return c.red() > 200 && c.green() > 160 && c.blue() < 90; },
        amarillos);
    EXPECT_GT(amarillos, 20);
    EXPECT_NEAR(sol, -50.0, 4.0) << "imagen en " << png;
}

} // namespace
