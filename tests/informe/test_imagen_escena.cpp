// The report's 3-D view for the command line is the frame "--render" draws: the same pixels for
// the same scenario and size, smooth edges by the renderer's one rule included.
#include "informe/ImagenEscena.h"
#include "lineaordenes/ModoRender.h"

#include "tests/comun/AyudasPrueba.h"

#include "modelo/escenario/Escenario.h"
#include "modelo/ficheros/FicheroEscenario.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(ImagenEscena, EsElFotogramaDeRender) {
    const fs::path carpeta = fs::path(TOLVEA_DIR_PRUEBAS) / "imagen_escena";
    // A render.png left by an earlier run could otherwise be compared in place of a new one.
    fs::remove_all(carpeta);
    fs::create_directories(carpeta);
    const std::string escenario = std::string(TOLVEA_FICHEROS_PRUEBA) + "/programa_con_momento.esc";
    const fs::path png = carpeta / "render.png";
    const std::vector<std::string> argumentos = {png.string(), "--escenario", escenario, "--tamano",
                                                 "320x200"};
    // The views point into `argumentos`, which has to stay alive and unchanged during the call.
    const std::vector<std::string_view> vistas(argumentos.begin(), argumentos.end());
    ASSERT_EQ(static_cast<int>(lineaordenes::EjecutarModoRender(vistas, prueba::RelojFijo())), 0);

    modelo::CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    ASSERT_EQ(modelo::AbrirEscenario(e, escenario).tipo, modelo::ResultadoFichero::Correcto);
    std::string error;
    const QImage vista = informe::DibujarEscenaSinPantalla(e, 320, 200, error);
    ASSERT_FALSE(vista.isNull()) << error;
    // A PNG may load in another pixel format than the drawn image has, so it is converted before
    // comparing.
    const QImage render =
        QImage(QString::fromStdString(png.string())).convertToFormat(vista.format());
    // Stops here on a different size, since the loop takes its bounds from `vista` and would read
    // outside `render`.
    ASSERT_EQ(render.size(), vista.size());
    int distintos = 0;
    for (int y = 0; y < vista.height(); ++y) {
        for (int x = 0; x < vista.width(); ++x) {
            // Each comparison adds 0 or 1, so a failure tells how many pixels differ.
            distintos += vista.pixel(x, y) != render.pixel(x, y);
        }
    }
    EXPECT_EQ(distintos, 0);
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Qt picks its platform when the application is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication aplicacion(argc, argv);
    return RUN_ALL_TESTS();
}
