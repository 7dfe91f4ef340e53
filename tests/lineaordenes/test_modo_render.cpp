// The "--render" mode as a user runs it: its flags, the PNG it writes, and its messages.
#include "lineaordenes/ModoRender.h"

#include "lineaordenes/TablaOpciones.h"

#include "tests/comun/AyudasPrueba.h"
#include "tests/lineaordenes/FicherosImposibles.h"

#include "modelo/escenario/Escenario.h"
#include "modelo/ficheros/FicheroEscenario.h"
#include "modelo/sol/Lugar.h"
#include "modelo/sol/Sol.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QColor>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Runs the render mode inside the test process, or in a child for the death tests, and checks its
// status, its messages and the PNG it leaves. Most tests hand an argument list to Ejecutar, which
// captures both streams and returns them here, and then reopen the image with QImage to look at
// its size or pixels. Status 2 stands for a refused line and 1 for a run that failed. The tests
// share one folder that is not emptied between runs, so those that check a file's absence remove
// it first. Expected sun angles come from the model, not from constants.
struct Ejecucion {
    int estado;
    std::string salida;
    std::string errores;
};

// What follows "tolveapaneles --render", as main hands it over.
class LineaDeOrdenes {
public:
    // Owns the strings of the line. It is separate from Ejecutar so that the death tests can run
    // the mode without capturing stderr, which EXPECT_EXIT needs to read itself.
    explicit LineaDeOrdenes(std::vector<std::string> argumentos) : textos(std::move(argumentos)) {}
    // The exit status, as the shell sees it.
    int Ejecutar() const {
        // The views borrow from textos, which lives as long as this object and so through the
        // call.
        const std::vector<std::string_view> vistas(textos.begin(), textos.end());
        return static_cast<int>(lineaordenes::EjecutarModoRender(vistas, prueba::RelojFijo()));
    }

private:
    std::vector<std::string> textos;
};

// Both captures are ended before returning, so the next test can start its own.
Ejecucion Ejecutar(std::vector<std::string> argumentos) {
    LineaDeOrdenes linea(std::move(argumentos));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int estado = linea.Ejecutar();
    std::string salida = testing::internal::GetCapturedStdout();
    return {estado, salida, testing::internal::GetCapturedStderr()};
}

// Creating a folder that already exists is not an error, so tests can call this freely. It does
// not empty the folder: files of earlier tests and earlier runs may still be there.
std::string Carpeta() {
    const std::filesystem::path carpeta =
        std::filesystem::path(TOLVEA_DIR_FALLOS) / "render_sin_ventana";
    std::filesystem::create_directories(carpeta);
    return carpeta.string();
}

struct CasoOpciones {
    const char* nombre;
    std::vector<std::string> argumentos;
    const char* mensaje; // part of what stderr must say
};

using prueba::PrintTo;

class OpcionesIncorrectas : public ::testing::TestWithParam<CasoOpciones> {};

TEST_P(OpcionesIncorrectas, SeRechazanConMensajeYEstado2SinEscribirNada) {
    const CasoOpciones& caso = GetParam();
    // The path is shared by all the cases. Removing it first makes the last check speak of this
    // run and not of an older file.
    const std::string png = Carpeta() + "/rechazada.png";
    std::filesystem::remove(png);
    std::vector<std::string> argumentos = caso.argumentos;
    for (std::string& a : argumentos) {
        // Only the exact word is replaced, so "otra.png" in the two-output case stays as written.
        if (a == "SALIDA") {
            a = png;
        }
    }
    const Ejecucion e = Ejecutar(argumentos);
    EXPECT_EQ(e.estado, 2);
    EXPECT_NE(e.errores.find(caso.mensaje), std::string::npos) << e.errores;
    EXPECT_FALSE(std::filesystem::exists(png));
}

// Most values sit just past a limit: 2023 is not a leap year, 24:00 is one minute past the last
// valid time, and 4.9 is just under the lowest elevation of 5. "0x10" means a width of 0 and a
// height of 10, not a hexadecimal number. Some rows write --option=value in place of two
// arguments, so both forms are checked. The last row asks for 02:30 on the night when Madrid's
// clock goes from 02:00 straight to 03:00.
INSTANTIATE_TEST_SUITE_P(
    Render, OpcionesIncorrectas,
    ::testing::Values(
        CasoOpciones{"sin_salida", {"--paneles"}, "Falta el fichero PNG de salida"},
        CasoOpciones{"dos_salidas", {"SALIDA", "otra.png"}, "Sobra el argumento"},
        CasoOpciones{"opcion_desconocida", {"SALIDA", "--zoom", "2"}, "Opción desconocida: --zoom"},
        CasoOpciones{"falta_valor", {"SALIDA", "--hora"}, "Falta el valor de --hora"},
        CasoOpciones{"fecha_inexistente", {"SALIDA", "--fecha", "2023-02-29"}, "--fecha"},
        CasoOpciones{"fecha_con_basura", {"SALIDA", "--fecha=2024-06-21x"}, "--fecha"},
        CasoOpciones{"hora_fuera_de_rango", {"SALIDA", "--hora", "24:00"}, "--hora"},
        CasoOpciones{"minutos_de_mas", {"SALIDA", "--hora", "12:60"}, "--hora"},
        CasoOpciones{"latitud_bajo_el_polo_sur", {"SALIDA", "--latitud", "-90.5"}, "de -90 a 90"},
        CasoOpciones{"latitud_no_finita", {"SALIDA", "--latitud", "nan"}, "--latitud"},
        CasoOpciones{"tamano_cero", {"SALIDA", "--tamano", "0x10"}, "ANCHOxALTO"},
        CasoOpciones{"tamano_enorme", {"SALIDA", "--tamano", "20000x10"}, "ANCHOxALTO"},
        CasoOpciones{"tamano_sin_alto", {"SALIDA", "--tamano", "640"}, "ANCHOxALTO"},
        CasoOpciones{"elevacion_bajo_5", {"SALIDA", "--elevacion", "4.9"}, "de 5 a 90"},
        CasoOpciones{"azimut_no_numero", {"SALIDA", "--azimut", "norte"}, "--azimut"},
        // Past a whole turn: 1e308 once reached the frame as NaN.
        CasoOpciones{"azimut_mas_de_una_vuelta", {"SALIDA", "--azimut", "1e308"}, "de -360 a 360"},
        CasoOpciones{"elevacion_no_finita", {"SALIDA", "--elevacion", "inf"}, "--elevacion"},
        CasoOpciones{"longitud_fuera", {"SALIDA", "--longitud", "-181"}, "de -180 a 180"},
        CasoOpciones{
            "elevacion_lugar_fuera", {"SALIDA", "--elevacion-lugar=9500"}, "de -500 a 9000"},
        CasoOpciones{"huso_desconocido", {"SALIDA", "--huso", "Europa/Madrid"}, "--huso"},
        CasoOpciones{"hora_oficial_sin_huso",
                     {"SALIDA", "--hora-oficial", "--longitud", "-3.7"},
                     "--hora-oficial necesita --huso"},
        CasoOpciones{
            "clima_es_de_sombras", {"SALIDA", "--clima", "m.epw"}, "Opción desconocida: --clima"},
        CasoOpciones{"hora_que_el_reloj_se_salta",
                     {"SALIDA", "--huso", "Europe/Madrid", "--hora-oficial", "--fecha",
                      "2024-03-31", "--hora", "02:30"},
                     "no existe en Europe/Madrid"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The names are written out here and not taken from the table, so an option dropped from the table
// by mistake still fails a test.
TEST(RenderSinVentana, LaAyudaListaTodasLasOpciones) {
    const Ejecucion e = Ejecutar({"--help"});
    EXPECT_EQ(e.estado, 0);
    for (const char* opcion : {"SALIDA.png", "--escenario", "--fecha", "--hora", "--latitud",
                               "--tamano", "--paneles", "--azimut", "--elevacion"}) {
        EXPECT_NE(e.salida.find(opcion), std::string::npos) << opcion;
    }
}

TEST(RenderSinVentana, LaAyudaListaCadaOpcionDeLaTabla) {
    const Ejecucion e = Ejecutar({"-h"});
    EXPECT_EQ(e.estado, 0);
    // The short form -h must print the whole help text and nothing else on stdout.
    EXPECT_EQ(e.salida, lineaordenes::AyudaModoRender());
    for (const lineaordenes::Opcion& o : lineaordenes::TablaOpciones()) {
        // Holds in both directions: options of other modes must be absent from this help.
        EXPECT_EQ(e.salida.find("  " + std::string(o.nombre)) != std::string::npos,
                  o.En(lineaordenes::Modo::Render))
            << o.nombre;
    }
}

// Each option of the table is read by the mode: a line without its PNG gets past them all and
// is refused only for the missing output.
TEST(RenderSinVentana, CadaOpcionDeLaTablaSeLee) {
    for (const lineaordenes::Opcion& o : lineaordenes::TablaOpciones()) {
        // The help and the version end the line before the output is missed.
        if (!o.En(lineaordenes::Modo::Render) || o.id == lineaordenes::IdOpcion::Ayuda ||
            o.id == lineaordenes::IdOpcion::Version) {
            continue;
        }
        // The line holds the option and, if it takes one, a valid value. The output is left out on
        // purpose, so that reading ends in a known message.
        std::vector<std::string> linea = {std::string(o.nombre)};
        switch (o.tipo) {
        case lineaordenes::TipoValor::Ninguno:
            break;
        case lineaordenes::TipoValor::Tamano:
            linea.push_back("10x10");
            break;
        case lineaordenes::TipoValor::Fecha:
            linea.push_back("2024-06-21");
            break;
        case lineaordenes::TipoValor::Hora:
            linea.push_back("10:00");
            break;
        case lineaordenes::TipoValor::Ruta:
            // The file need not exist: the missing output is reported before a scenario is opened.
            linea.push_back("x.esc");
            break;
        case lineaordenes::TipoValor::Huso:
            linea.push_back("America/Denver");
            break;
        default:
            // Numeric options get the top of their range, which also checks that the limit itself
            // is accepted: for a range of -90 to 90 that is 90. An option without a range gets 1.
            linea.push_back(o.rango ? std::to_string(o.rango->maximo) : "1");
        }
        const Ejecucion e = Ejecutar(linea);
        EXPECT_EQ(e.estado, 2) << o.nombre;
        // Other errors in the line give status 2 as well, so the message is what shows that the
        // option and its value were accepted.
        EXPECT_NE(e.errores.find("Falta el fichero PNG de salida"), std::string::npos)
            << o.nombre << ": " << e.errores;
    }
}

struct CasoSufijo {
    const char* nombre;
    const char* fichero;
    bool aceptado;
};

class SufijoDeLaSalida : public ::testing::TestWithParam<CasoSufijo> {};

// An accepted name must give a real image, and a refused one must leave no file.
TEST_P(SufijoDeLaSalida, SoloUnPngSeEscribe) {
    const CasoSufijo& c = GetParam();
    const std::string ruta = Carpeta() + "/" + c.fichero;
    std::filesystem::remove(ruta);
    // A tiny image keeps the accepted cases quick.
    const Ejecucion e = Ejecutar({ruta, "--tamano", "16x10", "--hora", "12:00"});
    if (c.aceptado) {
        EXPECT_EQ(e.estado, 0) << e.errores;
        // QImage gives a width of 0 for a file it cannot load, so this also checks that the file
        // is a readable image.
        EXPECT_EQ(QImage(QString::fromStdString(ruta)).width(), 16);
    } else {
        EXPECT_EQ(e.estado, 2);
        EXPECT_NE(e.errores.find("La salida debe ser un fichero .png"), std::string::npos)
            << e.errores;
        EXPECT_FALSE(std::filesystem::exists(ruta));
    }
}

// The last extension decides, whatever its case: "imagen.png.jpg" is refused and "imagen.Png"
// accepted. "imagenpng" has the letters but no dot, so it has no extension.
INSTANTIATE_TEST_SUITE_P(Render, SufijoDeLaSalida,
                         ::testing::Values(CasoSufijo{"jpg", "imagen.jpg", false},
                                           CasoSufijo{"sin_sufijo", "imagen", false},
                                           CasoSufijo{"png_sin_punto", "imagenpng", false},
                                           CasoSufijo{"png_detras_de_otro", "imagen.png.jpg",
                                                      false},
                                           CasoSufijo{"png", "imagen.png", true},
                                           CasoSufijo{"png_en_mayusculas", "IMAGEN.PNG", true},
                                           CasoSufijo{"png_mezclado", "imagen.Png", true}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// The southern hemisphere: the same latitude range as "--sombras", and the sun placed for it.
TEST(RenderSinVentana, UnaLatitudDelSurSituaElSolParaElla) {
    const std::string png = Carpeta() + "/sur.png";
    const Ejecucion e = Ejecutar(
        {png, "--latitud", "-45", "--fecha=2024-06-21", "--hora=10:00", "--tamano", "32x20"});
    ASSERT_EQ(e.estado, 0) << e.errores;
    // The expected angles come from the model for the same latitude, day and solar hour. 21 June
    // 2024 is day 173, the year being a leap one.
    const modelo::PosicionSolar sol =
        modelo::PosicionSol(-45.0, modelo::DiaDelAnio(2024, 6, 21), 10.0);
    char esperado[96];
    // Built with the same wording and single decimal as the mode's message, so the two can be
    // compared as text. A change to that message must be repeated here and in SolDelLugar.
    std::snprintf(esperado, sizeof esperado, "(sol: azimut %.1f°, elevación %.1f°)", sol.azimut,
                  sol.elevacion);
    EXPECT_NE(e.salida.find(esperado), std::string::npos) << e.salida;
}

// The sun of the place options: a legal time gives the solar position algorithm's sun for the
// moment, and the noon of the southern hemisphere stands due north (±180), in solar time and
// in legal time at the culmination of a place on its zone's meridian.
struct CasoSolDelLugar {
    // A row gives its moment twice, as arguments for the mode and as values for the model. Both
    // must be changed together, or the two suns will differ.
    const char* nombre;
    std::vector<std::string> argumentos;
    double latitud;
    std::optional<modelo::Lugar> lugar; // the sun expected is SolDelMomento's
    modelo::FechaHora momento;
    bool alNorte; // the azimuth printed must also be ±180
    // Matters for a legal time that the clock shows twice. The default lets the other rows leave
    // it out.
    modelo::Ocurrencia ocurrencia = modelo::Ocurrencia::Primera;
};

class SolDelLugar : public ::testing::TestWithParam<CasoSolDelLugar> {};

TEST_P(SolDelLugar, EsElDelModeloParaEseMomento) {
    const CasoSolDelLugar& c = GetParam();
    // The output and a small size come first, and the row's own options are added after them.
    std::vector<std::string> argumentos = {Carpeta() + "/lugar.png", "--tamano", "32x20"};
    argumentos.insert(argumentos.end(), c.argumentos.begin(), c.argumentos.end());
    const Ejecucion e = Ejecutar(argumentos);
    ASSERT_EQ(e.estado, 0) << e.errores;
    const modelo::Resultado<modelo::PosicionSolar> sol =
        modelo::SolDelMomento(c.latitud, c.momento, c.lugar, c.ocurrencia);
    // The result is dereferenced below, so a moment the model rejects has to stop the test here.
    ASSERT_TRUE(sol) << sol.Mensaje();
    char esperado[96];
    std::snprintf(esperado, sizeof esperado, "(sol: azimut %.1f°, elevación %.1f°)", sol->azimut,
                  sol->elevacion);
    EXPECT_NE(e.salida.find(esperado), std::string::npos) << e.salida;
    if (c.alNorte) {
        const std::size_t inicio = e.salida.find("(sol: azimut ");
        ASSERT_NE(inicio, std::string::npos);
        // 13 is the length of "(sol: azimut ", so the number starts right there, and stod stops at
        // the degree sign. The absolute value accepts both 180.0 and -180.0 for due north. With
        // one decimal printed, a tolerance of 0.05 admits no other value: 179.9 is already 0.1
        // away.
        EXPECT_NEAR(std::abs(std::stod(e.salida.substr(inicio + 13))), 180.0, 0.05) << e.salida;
    }
}

// A place that keeps legal time. The zone is unwrapped without a check, so the name must be one
// that HusoHorario::Leer accepts.
modelo::Lugar LugarOficial(double longitud, const char* huso) {
    return {longitud, modelo::HusoHorario::Leer(huso).Valor(), std::nullopt,
            modelo::ModoHora::Oficial};
}

// The rows cover a legal time in summer, the southern noon in solar and in legal time, and a
// repeated hour. The two Madrid rows are not at noon in the south, so they skip the due-north
// check.
INSTANTIATE_TEST_SUITE_P(
    Render, SolDelLugar,
    ::testing::Values(
        CasoSolDelLugar{"madrid_verano_hora_oficial",
                        {"--latitud", "40.4168", "--longitud", "-3.7038", "--huso", "Europe/Madrid",
                         "--hora-oficial", "--fecha", "2024-07-15", "--hora", "15:00"},
                        40.4168,
                        LugarOficial(-3.7038, "Europe/Madrid"),
                        {2024, 7, 15, 15, 0, 0},
                        false},
        CasoSolDelLugar{"sur_mediodia_solar",
                        {"--latitud", "-33.9", "--fecha", "2024-06-21", "--hora", "12:00"},
                        -33.9,
                        std::nullopt,
                        {2024, 6, 21, 12, 0, 0},
                        true},
        // On UTC+10:00 at 150° east the sun culminates about 12:02 on 21 June (the equation
        // of time is −1.6 min).
        CasoSolDelLugar{"sur_mediodia_hora_oficial",
                        {"--latitud", "-33.9", "--longitud", "150", "--huso", "UTC+10:00",
                         "--hora-oficial", "--fecha", "2024-06-21", "--hora", "12:01:40"},
                        -33.9,
                        LugarOficial(150.0, "UTC+10:00"),
                        {2024, 6, 21, 12, 1, 40},
                        true},
        // The hour Madrid's clock repeats in autumn, asked for the second time.
        CasoSolDelLugar{"madrid_segunda_vez_de_la_hora_repetida",
                        {"--latitud", "40.4168", "--longitud", "-3.7038", "--huso", "Europe/Madrid",
                         "--hora-oficial", "--fecha", "2024-10-27", "--hora", "02:30",
                         "--segunda-vez"},
                        40.4168,
                        LugarOficial(-3.7038, "Europe/Madrid"),
                        {2024, 10, 27, 2, 30, 0},
                        false,
                        modelo::Ocurrencia::Segunda}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A new image replaces an old file whole and leaves nothing beside it; the old file is never
// written into (a second name for it keeps its bytes), so a write cut short cannot spoil it.
TEST(RenderSinVentana, UnaImagenNuevaSustituyeALaAnterior) {
    const std::filesystem::path carpeta = std::filesystem::path(Carpeta()) / "sustitucion";
    // The folder is emptied first because the test ends by comparing its whole listing.
    std::filesystem::remove_all(carpeta);
    std::filesystem::create_directories(carpeta);
    const std::string png = (carpeta / "escena.png").string();
    ASSERT_EQ(Ejecutar({png, "--tamano", "64x40", "--hora", "12:00"}).estado, 0);
    // If the new image were written over the old one without shortening it, these extra bytes
    // would stay at its end. The temporary stream closes at the end of the statement, so the size
    // read next includes them.
    std::ofstream(png, std::ios::app) << std::string(100000, 'x'); // longer than the new one
    const std::uintmax_t tamanoAnterior = std::filesystem::file_size(png);
    const std::filesystem::path otroNombre = carpeta / "anterior.png";
    // A hard link is a second name for the same data. Writing into the old file would change what
    // this name shows, while putting a new file in its place leaves it alone.
    std::filesystem::create_hard_link(png, otroNombre);

    const Ejecucion e = Ejecutar({png, "--tamano", "32x20", "--hora", "12:00"});
    ASSERT_EQ(e.estado, 0) << e.errores;
    const QImage imagen(QString::fromStdString(png));
    EXPECT_EQ(imagen.width(), 32);
    EXPECT_EQ(imagen.height(), 20);
    // The old file was longer than 100000 bytes, so this shows that no tail of it remains.
    EXPECT_LT(std::filesystem::file_size(png), 100000u);
    EXPECT_EQ(std::filesystem::file_size(otroNombre), tamanoAnterior);
    // The old image still opens at its first width of 64, so its contents were kept and not just
    // its size.
    EXPECT_EQ(QImage(QString::fromStdString(otroNombre.string())).width(), 64);
    std::vector<std::string> ficheros;
    for (const auto& f : std::filesystem::directory_iterator(carpeta)) {
        ficheros.push_back(f.path().filename().string());
    }
    // A directory is listed in no set order, so the names are sorted before comparing. A temporary
    // file left behind would appear here as a third name.
    std::sort(ficheros.begin(), ficheros.end());
    EXPECT_EQ(ficheros, (std::vector<std::string>{"anterior.png", "escena.png"}));
}

TEST(RenderSinVentana, EscribeUnPngDelTamanoPedidoConElCieloArriba) {
    const std::string png = Carpeta() + "/cielo_arriba.png";
    std::filesystem::remove(png);
    const Ejecucion e =
        Ejecutar({png, "--tamano", "160x100", "--fecha", "2024-06-21", "--hora", "10:30",
                  "--latitud", "40.4", "--paneles", "--elevacion", "5", "--azimut", "30"});
    ASSERT_EQ(e.estado, 0) << e.errores;
    // The success message must name the file that was written.
    EXPECT_NE(e.salida.find(png), std::string::npos) << e.salida;
    const QImage imagen(QString::fromStdString(png));
    ASSERT_EQ(imagen.width(), 160);
    ASSERT_EQ(imagen.height(), 100);
    // From 5° above the ground the sky fills the top row and the ground the bottom one (there
    // beside the hall's corner, which its smoothed edge blends in a little).
    EXPECT_EQ(imagen.pixelColor(80, 0).red(), 0);
    // Row 0 is the top of a QImage, while OpenGL counts rows from the bottom. An image saved
    // without turning it over would have the ground here and fail.
    EXPECT_EQ(imagen.pixelColor(80, 0).blue(), 255);
    // Little blue and some green tell the ground from both the sky and an empty black pixel.
    EXPECT_LT(imagen.pixelColor(80, 99).blue(), 32);
    EXPECT_GT(imagen.pixelColor(80, 99).green(), 0);
}

// The two lines differ in the hour alone, 08:00 against 16:00, so a difference between the images
// must come from the sun.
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
    // QImage compares size and pixels, not files, so differences in how the PNGs were packed would
    // not count.
    EXPECT_NE(QImage(QString::fromStdString(manana)), QImage(QString::fromStdString(tarde)));
}

// Pixels of the panels' colour, lit or dim.
int PixelesDePanel(const QImage& imagen) {
    int n = 0;
    for (int y = 0; y < imagen.height(); ++y) {
        for (int x = 0; x < imagen.width(); ++x) {
            const QColor c = imagen.pixelColor(x, y);
            // The condition is added as 0 or 1. A pixel of (10, 20, 120) counts, and (40, 20, 120)
            // does not, because its red is not below 30.
            n += c.red() < 30 && c.green() < 30 && c.blue() > 90;
        }
    }
    return n;
}

TEST(RenderSinVentana, UnEscenarioGuardadoSeDibujaConSusPaneles) {
    modelo::CEscenario escenario(modelo::FechaHora{2024, 6, 21, 0, 0, 0},
                                 modelo::FechaHora{2024, 6, 21, 9, 0, 0});
    // The panels are laid out before saving, and the run below does not pass --paneles, so the
    // ones drawn must come from the file.
    ASSERT_EQ(escenario.AplicarPaneles(escenario.Paneles()),
              modelo::ResultadoDistribucion::Correcta);
    const std::string esc = Carpeta() + "/con_paneles.esc";
    ASSERT_EQ(modelo::GuardarEscenario(escenario, esc), modelo::ResultadoFichero::Correcto);
    const std::string png = Carpeta() + "/con_paneles.png";

    const Ejecucion e = Ejecutar({png, "--escenario", esc, "--tamano", "160x100"});
    ASSERT_EQ(e.estado, 0) << e.errores;
    // 500 of the 16000 pixels is about 3%, a floor that tells drawn panels from a few stray pixels
    // without depending on the exact view.
    EXPECT_GT(PixelesDePanel(QImage(QString::fromStdString(png))), 500);
}

TEST(RenderSinVentana, UnEscenarioIlegibleDaElMensajeDelFicheroYEstado1) {
    const std::string png = Carpeta() + "/sin_escenario.png";
    const Ejecucion e = Ejecutar({png, "--escenario", Carpeta() + "/no_existe.esc"});
    // The line is correct and the file is what fails, hence 1 and not 2.
    EXPECT_EQ(e.estado, 1);
    EXPECT_NE(e.errores.find("Error en el fichero"), std::string::npos) << e.errores;
}

using prueba::CasoFicheroImposible;
using prueba::FicheroCon;

class FicheroImposibleRender : public ::testing::TestWithParam<CasoFicheroImposible> {};

TEST_P(FicheroImposibleRender, DaEstado1ConLaLineaYElCampoSinDibujar) {
    // The case's name goes into both paths, so cases do not overwrite each other in the shared
    // folder.
    const std::string esc = Carpeta() + "/imposible_" + GetParam().nombre + ".esc";
    const std::string png = Carpeta() + "/imposible_" + GetParam().nombre + ".png";
    std::filesystem::remove(png);
    // Binary mode writes the bytes as given, so the line numbers expected below hold. The
    // temporary stream is closed before the mode opens the file.
    std::ofstream(esc, std::ios::binary) << FicheroCon(GetParam());
    const Ejecucion e = Ejecutar({png, "--escenario", esc});
    EXPECT_EQ(e.estado, 1);
    EXPECT_NE(e.errores.find("Error en el fichero"), std::string::npos) << e.errores;
    // The message must lead the user to the place: the line number and the field, as well as the
    // fact that the file is wrong.
    EXPECT_NE(e.errores.find("línea " + std::to_string(GetParam().linea)), std::string::npos)
        << e.errores;
    EXPECT_NE(e.errores.find(GetParam().campo), std::string::npos) << e.errores;
    EXPECT_FALSE(std::filesystem::exists(png));
}

INSTANTIATE_TEST_SUITE_P(Render, FicheroImposibleRender,
                         testing::ValuesIn(prueba::kFicherosImposibles),
                         prueba::NombreFicheroImposible);

// The parent folders do not exist, and the run must fail instead of creating them.
TEST(RenderSinVentana, UnaSalidaQueNoSePuedeEscribirDaEstado1) {
    const Ejecucion e =
        Ejecutar({Carpeta() + "/no/existe/imagen.png", "--tamano", "32x20", "--hora", "12:00"});
    EXPECT_EQ(e.estado, 1);
    EXPECT_NE(e.errores.find("no se puede escribir la imagen"), std::string::npos) << e.errores;
}

TEST(RenderSinVentana, UnaSalidaQueNoSePuedeEscribirDiceElMotivoDelSistema) {
    const Ejecucion e =
        Ejecutar({Carpeta() + "/no/existe/imagen.png", "--tamano", "32x20", "--hora", "12:00"});
    EXPECT_EQ(e.estado, 1);
    // The expected text is asked of the C library in the same process, so the test does not depend
    // on how the system words the error.
    EXPECT_NE(e.errores.find(std::strerror(ENOENT)), std::string::npos) << e.errores;
}

// Under a file-size limit (ulimit -f) the PNG cannot be written: the mode says why and fails,
// instead of SIGXFSZ killing it without a word; the older image stays. In a child, whose
// limit goes with it.
TEST(RenderSinVentanaDeathTest, UnLimiteDeTamanoDaSuMensajeYEstado1) {
    // In this style the child starts the test program again and runs this test up to EXPECT_EXIT.
    // The setup above that point therefore runs in both processes and must be repeatable, as
    // emptying the folder and rewriting the old file are.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::filesystem::path carpeta = std::filesystem::path(Carpeta()) / "limite";
    std::filesystem::remove_all(carpeta);
    std::filesystem::create_directories(carpeta);
    const std::string png = (carpeta / "limitada.png").string();
    // Stands for the older image. Its short text is easy to recognise afterwards, and it need not
    // be a real PNG because nothing opens it as one.
    std::ofstream(png) << "antes";
    const std::string motivo = std::strerror(EFBIG);
    const auto limitado = [&] {
        // Soft and hard limit are the same 1000 bytes. The call affects the process that makes it,
        // so it belongs in the lambda, which runs in the child.
        const rlimit limite{1000, 1000}; // above the message, below the image
        ::setrlimit(RLIMIT_FSIZE, &limite);
        LineaDeOrdenes linea({png, "--tamano", "320x200", "--hora", "12:00"});
        // The mode's status becomes the child's exit code, which ExitedWithCode then checks.
        std::exit(linea.Ejecutar());
    };
    // The pattern is matched against the child's stderr, and the system's reason must follow the
    // mode's own words.
    EXPECT_EXIT(limitado(), ::testing::ExitedWithCode(1),
                "no se puede escribir la imagen .*" + motivo);
    std::ifstream leida(png);
    std::string contenido;
    std::getline(leida, contenido);
    // Read back in the parent once the child has ended: the failed write must leave the old
    // contents in place.
    EXPECT_EQ(contenido, "antes");
    // Counts the folder's entries. One means that no half-written temporary file was left beside
    // the old image.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(carpeta),
                            std::filesystem::directory_iterator()),
              1);
}

// An image larger than the memory the process may take is refused with a message before any
// canvas is made, not left to fail an allocation. The limit is an address-space one, in a child.
TEST(RenderSinVentanaDeathTest, UnaImagenQueNoCabeEnLaMemoriaSeRechaza) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string png = Carpeta() + "/enorme.png";
    std::filesystem::remove(png);
    const auto limitado = [&] {
        // 3 GiB, or 3221225472 bytes. The ull suffix makes the shift 64 bits wide, since the value
        // does not fit in an int.
        const rlimit limite{3ull << 30, 3ull << 30};
        ::setrlimit(RLIMIT_AS, &limite);
        // Each side is within the size the option accepts, unlike the 20000 refused earlier, so
        // the line passes and the memory check has to stop it. At four bytes a pixel, one buffer
        // of 268435456 pixels alone takes 1 GiB.
        LineaDeOrdenes linea({png, "--tamano", "16384x16384", "--hora", "12:00"});
        const int estado = linea.Ejecutar();
        // Exit code 3 marks a file that was written, whatever status the mode returned, so the
        // expected 1 also proves that there was none.
        std::exit(std::filesystem::exists(png) ? 3 : estado);
    };
    // The message must give the size asked for, an estimate of the memory and a way out. The
    // amount is left open in the pattern.
    EXPECT_EXIT(
        limitado(), ::testing::ExitedWithCode(1),
        "una imagen de 16384x16384 necesita unos .* GB de memoria .*pida un --tamano menor");
    EXPECT_FALSE(std::filesystem::exists(png));
}

// Without any EGL vendor the mode must say so and fail, not crash or write a blank image. The
// child starts afresh, so the empty vendor list is what EGL reads when it first loads.
TEST(RenderSinVentanaDeathTest, SinOpenGLFallaConMensajeYEstado1) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string png = Carpeta() + "/sin_gl.png";
    // The variable is set inside the statement, so the parent and the tests that run after it keep
    // their OpenGL. As in the memory test, code 3 would mean that a file was written despite the
    // failure.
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

// A tall block standing in front of the camera's default view hides panels and shows itself in
// the hall's look: the frame draws the scenario's obstacles.
TEST(RenderSinVentana, LosObstaculosDelEscenarioSeDibujan) {
    // Saves the same scenario with or without the block, so that the block is the one difference
    // between the two images. It uses EXPECT, so a failure here is reported and the test goes on.
    const auto guardar = [](const std::string& esc, bool conBloque) {
        modelo::CEscenario e(modelo::FechaHora{2024, 6, 21, 0, 0, 0},
                             modelo::FechaHora{2024, 6, 21, 9, 0, 0});
        EXPECT_EQ(e.AplicarPaneles(e.Paneles()), modelo::ResultadoDistribucion::Correcta);
        if (conBloque) {
            modelo::CObstaculo bloque;
            bloque.nombre = "Bloque";
            bloque.x = 3.0;
            bloque.y = -4.0;
            bloque.largo = 8.0;
            bloque.ancho = 3.0;
            // The block is 12 high, so that from the default view it covers part of the panels as
            // well as standing before them.
            bloque.alto = 12.0;
            EXPECT_EQ(e.AplicarObstaculos({bloque}), modelo::ResultadoDistribucion::Correcta);
        }
        EXPECT_EQ(modelo::GuardarEscenario(e, esc), modelo::ResultadoFichero::Correcto);
    };
    const std::string sin = Carpeta() + "/sin_bloque.esc";
    const std::string con = Carpeta() + "/con_bloque.esc";
    guardar(sin, false);
    guardar(con, true);
    const std::string pngSin = Carpeta() + "/sin_bloque.png";
    const std::string pngCon = Carpeta() + "/con_bloque.png";
    // Both runs use the same size and default camera, which makes the pixel counts comparable.
    ASSERT_EQ(Ejecutar({pngSin, "--escenario", sin, "--tamano", "160x100"}).estado, 0);
    const Ejecucion e = Ejecutar({pngCon, "--escenario", con, "--tamano", "160x100"});
    ASSERT_EQ(e.estado, 0) << e.errores;
    const QImage a(QString::fromStdString(pngSin));
    const QImage b(QString::fromStdString(pngCon));
    ASSERT_EQ(a.size(), b.size());
    // Pixels of the obstacles' warm grey, lit or in shade: red ≥ green ≥ blue, close together.
    const auto grisCalido = [](const QImage& imagen) {
        int n = 0;
        for (int y = 0; y < imagen.height(); ++y) {
            for (int x = 0; x < imagen.width(); ++x) {
                const QColor c = imagen.pixelColor(x, y);
                // Green must be strictly above blue, so a neutral grey such as (100, 100, 100) is
                // left out. (120, 115, 105) counts, its red being 15 above its blue, within 6 to
                // 40. Red above 40 leaves out pixels too dark to judge.
                n += c.red() > 40 && c.red() >= c.green() && c.green() > c.blue() &&
                     c.red() - c.blue() >= 6 && c.red() - c.blue() <= 40;
            }
        }
        return n;
    };
    // The picture without the block may already hold some pixels of this grey, so the test asks
    // for a gain of more than 300 and not for a fixed total.
    EXPECT_GT(grisCalido(b), grisCalido(a) + 300);
    // The second half of the proof: the block hides panels behind it, so it is drawn in front of
    // them and not merely added to the picture.
    EXPECT_LT(PixelesDePanel(b), PixelesDePanel(a));
}
