// The "--informe" mode as a user runs it, read back with poppler's tools: an A4 PDF in Spanish
// with every section, the numbers of "--sombras" for the same options, one label per panel.
#include "lineaordenes/ModoInforme.h"
#include "lineaordenes/ModoSombras.h"

#include "tests/comun/AyudasPrueba.h"

#include "modelo/escenario/Escenario.h"
#include "modelo/ficheros/FicheroEscenario.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder of this test's own, empty.
fs::path Carpeta(const std::string& nombre) {
    const fs::path carpeta = fs::path(TOLVEA_DIR_PRUEBAS) / nombre;
    // Two tests using one name would delete each other's files, so each test needs its own.
    // Anything a test puts in the folder must be written after this call.
    fs::remove_all(carpeta);
    fs::create_directories(carpeta);
    return carpeta;
}

// Runs the mode inside this process and returns its exit status: the tests expect 0 for a written
// report, 1 for a run that fails and 2 for rejected options. The vector is taken by value so the
// views have strings to point to during the call. The fixed clock makes the report's date
// predictable.
int Informe(std::vector<std::string> argumentos) {
    const std::vector<std::string_view> vistas(argumentos.begin(), argumentos.end());
    return static_cast<int>(lineaordenes::EjecutarModoInforme(vistas, prueba::RelojFijo()));
}

// Called like Informe. For a period the mode writes further tables beside the "--salida" file,
// with a suffix before the extension: "periodo.csv" brings "periodo-energia.csv" and
// "periodo-energia-meses.csv".
int Sombras(std::vector<std::string> argumentos) {
    const std::vector<std::string_view> vistas(argumentos.begin(), argumentos.end());
    return static_cast<int>(lineaordenes::EjecutarModoSombras(vistas, prueba::RelojFijo()));
}

// What a shell command prints on its standard output.
std::string Salida(const std::string& orden) {
    std::string texto;
    // If the command cannot be started the result is empty, and its exit status is not passed on;
    // callers notice a failure by the text they do not find.
    if (FILE* tubo = popen(orden.c_str(), "r")) {
        std::array<char, 4096> trozo{};
        std::size_t n = 0;
        while ((n = std::fread(trozo.data(), 1, trozo.size(), tubo)) > 0) {
            // Appended by length, not as a C string: the output may be a binary picture with zero
            // bytes in it.
            texto.append(trozo.data(), n);
        }
        pclose(tubo);
    }
    return texto;
}

// The final "-" sends the text to standard output. "-layout" keeps the cells of a table row on one
// line, which the row patterns below depend on; an empty option gives reading order, "-raw" the
// order of drawing, and "-bbox" each word inside its page. The quotes allow blanks in the path.
std::string Texto(const fs::path& pdf, const std::string& opciones = "-layout") {
    return Salida("pdftotext " + opciones + " '" + pdf.string() + "' -");
}

// The totals of a "--sombras" CSV: total_derecha, total_izquierda, total, in that order.
std::vector<double> Totales(const fs::path& csv, const std::string& columna) {
    std::ifstream f(csv);
    std::string linea;
    std::getline(f, linea);
    std::vector<std::string> cabecera;
    std::stringstream c(linea);
    for (std::string campo; std::getline(c, campo, ',');) {
        cabecera.push_back(campo);
    }
    // The column is found by name, so its position in the CSV may change. For a name that is not
    // in the header the index equals the number of columns, and at() throws on a row of that width
    // instead of reading some other column.
    const auto indice = std::find(cabecera.begin(), cabecera.end(), columna) - cabecera.begin();
    std::vector<double> totales;
    while (std::getline(f, linea)) {
        std::vector<std::string> campos;
        std::stringstream s(linea);
        for (std::string campo; std::getline(s, campo, ',');) {
            campos.push_back(campo);
        }
        // A prefix test: it takes "total_derecha", "total_izquierda" and "total" in file order and
        // skips the rows before them.
        if (!campos.empty() && campos[0].rfind("total", 0) == 0) {
            totales.push_back(std::stod(campos.at(static_cast<std::size_t>(indice))));
        }
    }
    return totales;
}

// "12,34 %": a fraction as the report prints it.
std::string Porcentaje(double x) {
    char texto[32];
    // Values are compared as printed text, so they agree once rounded: 0.123456 becomes "12.35 %"
    // here and "12,35 %" after the replacement.
    std::snprintf(texto, sizeof texto, "%.2f %%", 100.0 * x);
    std::string t = texto;
    std::replace(t.begin(), t.end(), '.', ',');
    return t;
}

// The three values of the table that follows `titulo` in the report's text: right, left, total.
std::vector<std::string> TablaTras(const std::string& texto, const std::string& titulo) {
    std::vector<std::string> valores;
    // Uses the first place where the title appears, with its exact capitals. Without it the list
    // is empty, and the callers' check for three values reports that.
    const std::size_t desde = texto.find(titulo);
    if (desde == std::string::npos) {
        return valores;
    }
    std::stringstream s(texto.substr(desde));
    // A row starts with one of the three names, and its value is the first percentage that has at
    // least two blanks before it. For "Total     12,34 %" the second group is "12,34 %". The word
    // boundary keeps out longer words such as "Totales".
    const std::regex fila(R"(^(Vertiente Derecha|Vertiente Izquierda|Total)\b.*?\s{2,}(\S+ %))");
    // Stops at three values so that the rows of a later table are not taken as well.
    for (std::string linea; std::getline(s, linea) && valores.size() < 3;) {
        std::smatch m;
        if (std::regex_search(linea, m, fila)) {
            valores.push_back(m[2]);
        }
    }
    return valores;
}

const std::vector<std::string> kMomento = {"--fecha", "2024-12-21", "--hora", "10:00"};
// A step of 20 minutes gives 3 instants an hour, 72 in the day.
const std::vector<std::string> kPeriodo = {"--periodo", "dia", "--paso", "20"};

// `a` is a copy, so the shared constants stay as they are and calls can be nested to build up a
// command line.
std::vector<std::string> Con(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ModoInforme, EsUnPdfA4EnCastellanoConSusSecciones) {
    const fs::path pdf = Carpeta("secciones") / "informe.pdf";
    ASSERT_EQ(Informe(Con(Con({pdf.string()}, kMomento), kPeriodo)), 0);
    // With "-rawdates" the date is printed as the PDF stores it, so the digits can be compared
    // without any time zone or language changing them.
    const std::string info = Salida("pdfinfo -rawdates '" + pdf.string() + "'");
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    EXPECT_NE(info.find("Creator:         TolveaPaneles 1.0"), std::string::npos) << info;
    // The document is dated by the program's clock, not the machine's.
    EXPECT_NE(info.find("D:20240621100000"), std::string::npos) << info;
    const std::string texto = Texto(pdf);
    for (const char* parte : {"Informe del escenario",
                              "TolveaPaneles 1.0",
                              "Fecha del informe",
                              "21/06/2024 10:00",
                              "1. Escenario",
                              "2. Vista 3D",
                              "3. Planta de las vertientes",
                              "4. Sombreado",
                              "En el instante del escenario",
                              "En el periodo",
                              "Pérdida por mes y hora",
                              "Diagrama solar",
                              "5. Energía",
                              "Irradiación en el periodo",
                              "Pérdida por componentes",
                              "Irradiación por mes",
                              "Paneles con más pérdida",
                              "6. Sistema eléctrico",
                              "Sin módulo: el escenario no dice qué módulo son los paneles",
                              "7. Cadenas (strings)",
                              "8. Obstáculos",
                              "El escenario no tiene obstáculos",
                              "9. Modelos",
                              "Cielo despejado",
                              "Largo",
                              "Latitud",
                              "21/12/2024",
                              "Página 1"}) {
        EXPECT_NE(texto.find(parte), std::string::npos) << "Falta «" << parte << "»";
    }
    // Finding the heading "2. Vista 3D" does not prove that there is a picture under it; this
    // check and the count of pictures do.
    EXPECT_EQ(texto.find("Vista 3D no disponible"), std::string::npos);
    // Plans and charts are drawn as vectors: the one picture is the 3-D view.
    const std::string imagenes = Salida("pdfimages -list '" + pdf.string() + "' | tail -n +3");
    EXPECT_EQ(std::count(imagenes.begin(), imagenes.end(), '\n'), 1) << imagenes;
    // Nothing of the page furniture or the labels in another language.
    for (const char* ingles : {"Page ", "Report", "Shading", "Loss", "Azimuth", "Elevation",
                               "Panels", "Scenario", "not available"}) {
        // The search heeds capitals and whole spellings: the program's name contains "Paneles",
        // which "Panels" does not match.
        EXPECT_EQ(texto.find(ingles), std::string::npos) << "«" << ingles << "»";
    }
}

// The same scenario, moment and period as "--sombras", to the digits the report prints.
TEST(ModoInforme, SusNumerosSonLosDeLosCsvDeSombras) {
    const fs::path carpeta = Carpeta("numeros");
    const fs::path pdf = carpeta / "informe.pdf";
    ASSERT_EQ(Informe(Con(Con({pdf.string()}, kMomento), kPeriodo)), 0);
    // Two runs are needed for one report: with a time and no period the mode gives the instant,
    // and with a period it gives the sums. The shade is in a different column of each,
    // "fraccionSombra" and "perdidaSombra".
    ASSERT_EQ(Sombras(Con(kMomento, {"--salida", (carpeta / "instante.csv").string()})), 0);
    ASSERT_EQ(Sombras(Con(Con({"--fecha", "2024-12-21"}, kPeriodo),
                          {"--salida", (carpeta / "periodo.csv").string()})),
              0);
    const std::string texto = Texto(pdf);
    const std::vector<double> instante = Totales(carpeta / "instante.csv", "fraccionSombra");
    const std::vector<double> periodo = Totales(carpeta / "periodo.csv", "perdidaSombra");
    // The loop below indexes up to 2 in both lists, so a short list has to stop the test here.
    ASSERT_EQ(instante.size(), 3u);
    ASSERT_EQ(periodo.size(), 3u);
    // A winter morning shades the rows: the comparison is not one of zeros.
    EXPECT_GT(periodo[2], 0.001);
    EXPECT_GT(instante[2], 0.001);
    const std::vector<std::string> enInstante = TablaTras(texto, "En el instante del escenario");
    // The capital letter matters: "Irradiación en el periodo" is the title of another table and
    // does not match this one.
    const std::vector<std::string> enPeriodo = TablaTras(texto, "En el periodo");
    ASSERT_EQ(enInstante.size(), 3u) << texto;
    ASSERT_EQ(enPeriodo.size(), 3u) << texto;
    for (std::size_t i = 0; i < 3; ++i) {
        // The CSV totals and the report's rows come in the same order, right, left and both, so
        // one index serves for the two.
        EXPECT_EQ(enInstante[i], Porcentaje(instante[i])) << i;
        EXPECT_EQ(enPeriodo[i], Porcentaje(periodo[i])) << i;
    }
}

// A row of a "--sombras" CSV by its first field, as named columns.
std::map<std::string, std::string> FilaCsv(const fs::path& csv, const std::string& primero) {
    std::ifstream f(csv);
    std::string linea;
    std::getline(f, linea);
    std::vector<std::string> cabecera;
    std::stringstream c(linea);
    for (std::string campo; std::getline(c, campo, ',');) {
        cabecera.push_back(campo);
    }
    while (std::getline(f, linea)) {
        std::vector<std::string> campos;
        std::stringstream s(linea);
        for (std::string campo; std::getline(s, campo, ',');) {
            campos.push_back(campo);
        }
        // The whole field must be equal, unlike in Totales: asking for "total" has to skip
        // "total_derecha" and "total_izquierda".
        if (!campos.empty() && campos[0] == primero) {
            std::map<std::string, std::string> fila;
            // Stops at the shorter of the row and the header. A column without a value is left out
            // of the map, and the callers' at() then throws instead of comparing an empty text.
            for (std::size_t i = 0; i < campos.size() && i < cabecera.size(); ++i) {
                fila[cabecera[i]] = campos[i];
            }
            return fila;
        }
    }
    // An empty map means that no row has that first field, or that the file could not be read.
    return {};
}

// "1234,57": a CSV value as the report prints it, two decimals.
std::string DosDecimales(const std::string& valor) {
    char texto[64];
    // "1234.567" becomes "1234,57", with no separator for the thousands. A value that is not a
    // number makes stod throw, which fails the test.
    std::snprintf(texto, sizeof texto, "%.2f", std::stod(valor));
    std::string t = texto;
    std::replace(t.begin(), t.end(), '.', ',');
    return t;
}

// The numbers on the first line after `titulo` that starts with `nombre`.
std::vector<std::string> NumerosDeFila(const std::string& texto, const std::string& titulo,
                                       const std::string& nombre) {
    const std::size_t desde = texto.find(titulo);
    if (desde == std::string::npos) {
        return {};
    }
    std::stringstream s(texto.substr(desde));
    // A number needs a blank before it and a decimal comma, so whole numbers are passed over. A
    // percent sign after it is kept: "Total  12,50  11,25  10,00 %" gives "12,50", "11,25" and
    // "10,00 %".
    const std::regex numero(R"(\s(-?[0-9]+,[0-9]+( %)?))");
    for (std::string linea; std::getline(s, linea);) {
        // The name has to open the line. Only the first such line counts, even if it holds no
        // numbers, so a row of a later table is not taken by mistake.
        if (linea.rfind(nombre, 0) != 0) {
            continue;
        }
        std::vector<std::string> numeros;
        for (auto m = std::sregex_iterator(linea.begin(), linea.end(), numero);
             m != std::sregex_iterator(); ++m) {
            numeros.push_back((*m)[1]);
        }
        return numeros;
    }
    return {};
}

// The energy section: the irradiation of each slope and in total, the loss of each component
// and the month's, equal to those of "--sombras" for the same options to the digits printed.
TEST(ModoInforme, SuEnergiaEsLaDeLosCsvDeSombras) {
    const fs::path carpeta = Carpeta("energia");
    const fs::path pdf = carpeta / "informe.pdf";
    // Both runs get the same model options. The sentences checked below show that the report names
    // them, and the numbers that it calculates with them.
    const std::vector<std::string> modelo = {"--transposicion", "hay-davies", "--albedo", "0.3"};
    ASSERT_EQ(Informe(Con(Con(Con({pdf.string()}, kMomento), kPeriodo), modelo)), 0);
    ASSERT_EQ(Sombras(Con(Con(Con({"--fecha", "2024-12-21"}, kPeriodo), modelo),
                          {"--salida", (carpeta / "periodo.csv").string()})),
              0);
    const std::string texto = Texto(pdf);
    const fs::path energia = carpeta / "periodo-energia.csv";
    EXPECT_NE(texto.find("Difusa: modelo Hay y Davies"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Albedo: 0,3."), std::string::npos) << texto;
    // Pairs the name of a row in the report with the first field of the same row in the CSV.
    const struct {
        const char* nombre;
        const char* fila;
    } filas[] = {{"Vertiente Derecha", "total_derecha"},
                 {"Vertiente Izquierda", "total_izquierda"},
                 {"Total", "total"}};
    for (const auto& f : filas) {
        const std::map<std::string, std::string> csv = FilaCsv(energia, f.fila);
        ASSERT_FALSE(csv.empty()) << f.fila;
        const std::vector<std::string> impresos =
            NumerosDeFila(texto, "Irradiación en el periodo\n", f.nombre);
        // Five columns in this order: energy per square metre without and with shade, energy in
        // kWh without and with shade, and the share lost. The indices below depend on it.
        ASSERT_EQ(impresos.size(), 5u) << f.nombre << "\n" << texto;
        EXPECT_EQ(impresos[0], DosDecimales(csv.at("totalSinSombra_kWh_m2"))) << f.nombre;
        EXPECT_EQ(impresos[1], DosDecimales(csv.at("totalConSombra_kWh_m2"))) << f.nombre;
        EXPECT_EQ(impresos[2], DosDecimales(csv.at("totalSinSombra_kWh"))) << f.nombre;
        EXPECT_EQ(impresos[3], DosDecimales(csv.at("totalConSombra_kWh"))) << f.nombre;
        EXPECT_EQ(impresos[4], Porcentaje(std::stod(csv.at("perdidaTotal")))) << f.nombre;
    }
    const std::map<std::string, std::string> total = FilaCsv(energia, "total");
    // Makes sure that the shade takes more than 1 kWh of direct light, so the loss columns are not
    // compared as zeros.
    ASSERT_GT(std::stod(total.at("perdidaDirecta_kWh")), 1.0);
    for (const char* parte : {"Directa", "Difusa", "Reflejada"}) {
        std::string minuscula = parte;
        // The CSV names use both spellings: "Directa" gives "directaSinSombra_kWh" with a small
        // letter, but "perdidaDirecta_kWh" with the capital. 'D' - 'A' + 'a' is 'd'.
        minuscula[0] = static_cast<char>(minuscula[0] - 'A' + 'a');
        const std::vector<std::string> impresos =
            NumerosDeFila(texto, "Pérdida por componentes", parte);
        // The row has five numbers; the four that follow are compared with the CSV.
        ASSERT_EQ(impresos.size(), 5u) << parte;
        EXPECT_EQ(impresos[0], DosDecimales(total.at(minuscula + "SinSombra_kWh"))) << parte;
        EXPECT_EQ(impresos[1], DosDecimales(total.at(minuscula + "ConSombra_kWh"))) << parte;
        EXPECT_EQ(impresos[2], DosDecimales(total.at("perdida" + std::string(parte) + "_kWh")))
            << parte;
        EXPECT_EQ(impresos[3], Porcentaje(std::stod(total.at("perdida" + std::string(parte)))))
            << parte;
    }
    const std::map<std::string, std::string> diciembre =
        FilaCsv(carpeta / "periodo-energia-meses.csv", "12");
    const std::vector<std::string> mes = NumerosDeFila(texto, "Irradiación por mes", "Diciembre");
    ASSERT_EQ(mes.size(), 4u) << texto;
    EXPECT_EQ(mes[0], DosDecimales(diciembre.at("totalSinSombra_kWh")));
    EXPECT_EQ(mes[1], DosDecimales(diciembre.at("totalConSombra_kWh")));
    EXPECT_EQ(mes[2], DosDecimales(diciembre.at("perdidaTotal_kWh")));
    EXPECT_EQ(mes[3], Porcentaje(std::stod(diciembre.at("perdidaTotal"))));
}

// With a weather file: its name and place, and the beam lost as "--sombras --clima" gives it.
TEST(ModoInforme, ConClimaSusNumerosSonLosDelCsvDeSombras) {
    const fs::path carpeta = Carpeta("clima");
    const fs::path pdf = carpeta / "informe.pdf";
    const std::string clima = std::string(TOLVEA_FICHEROS_CLIMA) + "/clima_madrid.epw";
    // kPeriodo is not used here because it carries "--paso", which the mode refuses together with
    // "--clima".
    const std::vector<std::string> opciones = {"--fecha", "2024-12-21", "--periodo",
                                               "dia",     "--clima",    clima};
    // The time goes to the report alone, which also describes an instant; the period run of
    // "--sombras" does without it.
    ASSERT_EQ(Informe(Con(Con({pdf.string()}, opciones), {"--hora", "10:00"})), 0);
    ASSERT_EQ(Sombras(Con(opciones, {"--salida", (carpeta / "periodo.csv").string()})), 0);
    const std::string texto = Texto(pdf);
    EXPECT_NE(texto.find("clima_madrid.epw"), std::string::npos);
    EXPECT_NE(texto.find("latitud 40,45°"), std::string::npos);
    const fs::path csv = carpeta / "periodo.csv";
    const std::vector<double> perdidas = Totales(csv, "perdidaSombra");
    const std::vector<double> porM2 = Totales(csv, "irradiacionPerdida_kWh_m2");
    const std::vector<double> kwh = Totales(csv, "irradiacionPerdida_kWh");
    ASSERT_EQ(kwh.size(), 3u);
    // Without some beam lost, the comparison would hold for any two columns of zeros.
    EXPECT_GT(kwh[2], 0.001);
    // Starts at the table's title so that rows of earlier tables are not read. If the title is
    // missing, substr throws and the test fails.
    std::stringstream s(texto.substr(texto.find("En el periodo")));
    // The pattern of TablaTras with two more columns: after the share lost come the energy lost
    // per square metre and the energy lost in kWh.
    const std::regex fila(
        R"(^(Vertiente Derecha|Vertiente Izquierda|Total)\b.*?\s{2,}(\S+ %)\s+(\S+)\s+(\S+))");
    std::size_t i = 0;
    for (std::string linea; std::getline(s, linea) && i < 3;) {
        std::smatch m;
        if (!std::regex_search(linea, m, fila)) {
            continue;
        }
        // These columns have three decimals, not two: 0.0126 becomes "0,013".
        const auto Decimal = [](double x) {
            char t[32];
            std::snprintf(t, sizeof t, "%.3f", x);
            std::string r = t;
            std::replace(r.begin(), r.end(), '.', ',');
            return r;
        };
        EXPECT_EQ(m[2], Porcentaje(perdidas[i])) << linea;
        EXPECT_EQ(m[3], Decimal(porM2[i])) << linea;
        EXPECT_EQ(m[4], Decimal(kwh[i])) << linea;
        // Counts matching rows only, so it is also the index into the CSV totals. The check after
        // the loop catches a table with fewer than three rows, which the loop alone would pass.
        ++i;
    }
    EXPECT_EQ(i, 3u) << texto;
}

// A PVGIS horizon 20° high all round: on 21 December at 40.4° N it hides the sun but around noon.
fs::path HorizonteAlto(const fs::path& carpeta) {
    const fs::path ruta = carpeta / "horizonte.csv";
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete when its path is returned. Each row is an azimuth and a height separated by
    // a tab.
    std::ofstream(ruta) << "Latitude (decimal degrees):\t40.4\nLongitude (decimal degrees):\t-3.7\n"
                           "\nA\tH_hor\n-180.0\t20.0\n-90.0\t20.0\n0.0\t20.0\n90.0\t20.0\n";
    return ruta;
}

// "--horizonte" replaces the scenario's far horizon in the report as it does in "--sombras".
TEST(ModoInforme, ElHorizonteDeUnFicheroCuentaComoEnSombras) {
    const fs::path carpeta = Carpeta("horizonte");
    const fs::path pdf = carpeta / "informe.pdf";
    const fs::path sinHorizonte = carpeta / "plano.pdf";
    // The horizon file is written after Carpeta has emptied the folder; the other way round it
    // would be deleted.
    const std::vector<std::string> horizonte = {"--horizonte", HorizonteAlto(carpeta).string()};
    ASSERT_EQ(Informe(Con(Con(Con({pdf.string()}, kMomento), kPeriodo), horizonte)), 0);
    // The same report without the file, as a control for the count of instants below.
    ASSERT_EQ(Informe(Con(Con({sinHorizonte.string()}, kMomento), kPeriodo)), 0);
    ASSERT_EQ(Sombras(Con(Con(Con({"--fecha", "2024-12-21"}, kPeriodo), horizonte),
                          {"--salida", (carpeta / "periodo.csv").string()})),
              0);
    const std::string texto = Texto(pdf);
    const std::vector<double> periodo = Totales(carpeta / "periodo.csv", "perdidaSombra");
    ASSERT_EQ(periodo.size(), 3u);
    const std::vector<std::string> enPeriodo = TablaTras(texto, "En el periodo");
    ASSERT_EQ(enPeriodo.size(), 3u) << texto;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(enPeriodo[i], Porcentaje(periodo[i])) << i;
    }
    // The sun is over 20° for about four hours round noon: 13 of the 72 instants of 20 minutes.
    EXPECT_NE(texto.find("72 instantes, 13 con el sol"), std::string::npos) << texto;
    // The count must change when the file is left out; otherwise it would say nothing about the
    // horizon.
    EXPECT_EQ(Texto(sinHorizonte).find("72 instantes, 13 con el sol"), std::string::npos);
}

// The pixels of the page headed `titulo`, drawn at 50 dpi, that have the horizon's fill over
// white in the sun-path diagram.
int PixelesDelHorizonte(const fs::path& pdf, const std::string& titulo) {
    // Looks page by page, up to 20, because the page with the diagram depends on what comes before
    // it. A page that gives no text, as one past the end, stops the search with -1, which fails
    // both a check for many pixels and a check for 0.
    for (int pagina = 1; pagina <= 20; ++pagina) {
        // The same first and last page limits both tools to one page. It also takes the place of
        // "-layout", which a search for a title does not need.
        const std::string rango = "-f " + std::to_string(pagina) + " -l " + std::to_string(pagina);
        const std::string texto = Texto(pdf, rango);
        if (texto.empty()) {
            return -1;
        }
        if (texto.find(titulo) == std::string::npos) {
            continue;
        }
        // A binary PPM: "P6", width, height, 255, then the RGB bytes.
        std::stringstream ppm(Salida("pdftoppm -r 50 " + rango + " '" + pdf.string() + "'"));
        std::string magia;
        int ancho = 0, alto = 0, maximo = 0;
        ppm >> magia >> ancho >> alto >> maximo;
        // Exactly one blank separates the header from the pixels. Left unread, it would shift
        // every colour by one byte.
        ppm.get();
        int cuenta = 0;
        for (int i = 0; i < ancho * alto; ++i) {
            // The three are read in this order because each declarator is completed before the
            // next one; as arguments of one call their order would not be fixed.
            const int r = ppm.get(), g = ppm.get(), b = ppm.get();
            // Each channel may differ by up to 6 from the fill, which allows for small rounding in
            // the drawing. White is 33 away in red alone, so the paper is not counted.
            cuenta += std::abs(r - 222) <= 6 && std::abs(g - 207) <= 6 && std::abs(b - 190) <= 6;
        }
        return cuenta;
    }
    return -1;
}

// At 9:00 solar on 21 December the sun stands under 14°, behind a horizon of 20°.
TEST(ModoInforme, UnSolTrasElHorizonteLejanoSeDiceEnElInstante) {
    const fs::path carpeta = Carpeta("tras_horizonte");
    const fs::path pdf = carpeta / "informe.pdf";
    // An hour before that of kMomento, so the sun is up but lower than the horizon of the file.
    ASSERT_EQ(Informe(Con({pdf.string(), "--fecha", "2024-12-21", "--hora", "09:00", "--horizonte",
                           HorizonteAlto(carpeta).string()},
                          kPeriodo)),
              0);
    EXPECT_NE(Texto(pdf, "").find("El sol está tras el horizonte lejano: no da luz directa."),
              std::string::npos);
}

// The scenario's own far horizon is said, drawn in the sun-path diagram and named in the models.
TEST(ModoInforme, ElHorizonteDelEscenarioSeDiceYSeDibuja) {
    const fs::path carpeta = Carpeta("horizonte_escenario");
    const fs::path conHorizonte = carpeta / "con.pdf";
    const fs::path plano = carpeta / "plano.pdf";
    const std::string escenario =
        std::string(TOLVEA_FICHEROS_CLIMA) + "/programa_con_horizonte.esc";
    ASSERT_EQ(Informe(Con({conHorizonte.string(), "--escenario", escenario}, kPeriodo)), 0);
    // The control without a scenario file: its horizon is flat, so it must say so and have no
    // pixel of the fill.
    ASSERT_EQ(Informe(Con({plano.string()}, kPeriodo)), 0);
    const std::string texto = Texto(conHorizonte);
    EXPECT_NE(texto.find("4 puntos; el más alto, 12° al azimut 90°"), std::string::npos) << texto;
    EXPECT_NE(texto.find("en marrón, el horizonte lejano del escenario"), std::string::npos);
    EXPECT_NE(texto.find("Horizonte lejano. "), std::string::npos);
    EXPECT_EQ(texto.find("plano en esta versión"), std::string::npos);
    EXPECT_NE(Texto(plano).find("plano (sin horizonte lejano)"), std::string::npos);
    // From 0° to 12° across the whole diagram: hundreds of pixels at 50 dpi.
    EXPECT_GT(PixelesDelHorizonte(conHorizonte, "Diagrama solar"), 200);
    EXPECT_EQ(PixelesDelHorizonte(plano, "Diagrama solar"), 0);
}

// Where the panels face is written with the decimal comma of every number of the report.
TEST(ModoInforme, LosRumbosLlevanComaDecimal) {
    const fs::path pdf = Carpeta("rumbos") / "informe.pdf";
    const std::string escenario =
        std::string(TOLVEA_FICHEROS_CLIMA) + "/programa_con_horizonte.esc";
    ASSERT_EQ(Informe(Con({pdf.string(), "--escenario", escenario}, kPeriodo)), 0);
    const std::string texto = Texto(pdf);
    // The report's minus is the typographic sign, not a hyphen, and the text searched for has to
    // use it too. The next check looks for the same number with a decimal point.
    EXPECT_NE(texto.find("sureste, azimut −50,7°"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("−50.7"), std::string::npos);
}

// One panel on a flat roof: its counts in the singular, the sun-path mask's sentence in Spanish.
TEST(ModoInforme, UnSoloPanelSeCuentaEnSingular) {
    const fs::path carpeta = Carpeta("un_panel");
    const fs::path pdf = carpeta / "informe.pdf";
    const fs::path escenario = carpeta / "uno.esc";
    // The panel measures 0.9 by 1.6 metres, which gives the "1,44 m²" looked for below. The stream
    // is a temporary, so the file is closed before the report reads it.
    std::ofstream(escenario) << "5.000000\t4.000000\t2.000000\n0.000000\t0.000000\n"
                                "0.900000\t1.600000\t0.050000\n30.000000\t90.000000\t3.000000\t"
                                "0.500000\n1\n0.900000\t1.600000\t0.050000\n30.000000\t90.000000\t"
                                "3.000000\t0.500000\n0\n-45.000000\t45.000000\t36.000000\n"
                                "0.000000\t48.758000\t60.000000\n40.400000";
    ASSERT_EQ(Informe(Con({pdf.string(), "--escenario", escenario.string()}, kPeriodo)), 0);
    const std::string texto = Texto(pdf, "");
    for (const char* parte : {"En total, 1 panel y 1,44 m² de paneles.", "1 panel en 1 fila;",
                              "tapan al centro del panel 1.1 de la Vertiente Derecha"}) {
        EXPECT_NE(texto.find(parte), std::string::npos) << "Falta «" << parte << "»";
    }
    // The plural after a 1, and "a el" where Spanish contracts it to "al".
    for (const char* mal : {"1 paneles", "1 filas", "a el centro"}) {
        EXPECT_EQ(texto.find(mal), std::string::npos) << "«" << mal << "»";
    }
}

// Notes longer than a page go on over the next ones, every word of them, none cut at a foot.
TEST(ModoInforme, UnasNotasLargasSiguenEnLasPaginasSiguientes) {
    const fs::path carpeta = Carpeta("notas_largas");
    const fs::path pdf = carpeta / "informe.pdf";
    const fs::path escenario = carpeta / "notas.esc";
    std::ifstream original(std::string(TOLVEA_FICHEROS_CLIMA) +
                           "/programa_con_momento_y_notas.esc");
    std::ofstream copia(escenario);
    // Enough words to need more than one page. Each is unique, "n1" to "n6000", so a lost one can
    // be told from the others.
    constexpr int kPalabras = 6000;
    for (std::string linea; std::getline(original, linea);) {
        if (linea.rfind("Notas\t", 0) == 0) {
            // Only the notes line is replaced; the rest of the scenario is copied as it stands so
            // the file remains readable.
            linea = "Notas\t";
            for (int i = 1; i <= kPalabras; ++i) {
                // Every 500th word is followed by a backslash and an "n", two characters and not a
                // line break, because the notes have to stay on one line of the file. That makes
                // 12 breaks in 6000 words.
                linea += "n" + std::to_string(i) + (i % 500 == 0 ? "\\n" : " ");
            }
        }
        copia << linea << '\n';
    }
    // Closed before the report reads the file, as the last part could still be in the stream's
    // buffer.
    copia.close();
    ASSERT_EQ(Informe(Con({pdf.string(), "--escenario", escenario.string()}, kPeriodo)), 0);
    std::stringstream texto(Texto(pdf, ""));
    // One place more than there are words, so a word's number is its index; place 0 is not used.
    std::vector<bool> vistas(kPalabras + 1, false);
    // The whole word has to match. If "n1234" were cut in two, its number would stay unmarked even
    // if the first half looked like another word.
    const std::regex nota(R"(^n([0-9]+)$)");
    // Reading by words ignores line and page breaks, so it does not matter where the notes were
    // divided.
    for (std::string palabra; texto >> palabra;) {
        std::smatch m;
        if (std::regex_match(palabra, m, nota)) {
            const int i = std::stoi(m[1]);
            if (i >= 1 && i <= kPalabras) {
                vistas[static_cast<std::size_t>(i)] = true;
            }
        }
    }
    // Marks, not a count of words: a word printed twice cannot make up for one that is missing.
    EXPECT_EQ(std::count(vistas.begin() + 1, vistas.end(), true), kPalabras);
    // The last word is checked by itself because it is the first to go when the end of the notes
    // is cut off.
    EXPECT_TRUE(vistas[kPalabras]);
}

// A file without date and time is shaded at its own sun: the report gives no clock's time.
TEST(ModoInforme, UnFicheroSinMomentoNoTomaLaHoraDelReloj) {
    const fs::path pdf = Carpeta("sin_momento") / "informe.pdf";
    const std::string escenario = std::string(TOLVEA_FICHEROS_CLIMA) + "/a_mano_once_lineas.esc";
    ASSERT_EQ(Informe(Con({pdf.string(), "--escenario", escenario}, kPeriodo)), 0);
    const std::string texto = Texto(pdf, "");
    const std::size_t instante = texto.find("En el instante del escenario");
    ASSERT_NE(instante, std::string::npos);
    // Just the start of the paragraph, 200 bytes, because a time may rightly appear elsewhere in
    // the report.
    const std::string parrafo = texto.substr(instante, 200);
    EXPECT_NE(parrafo.find("Sin fecha ni hora (el fichero no las guarda), sol a azimut 10° y "
                           "elevación 50°"),
              std::string::npos)
        << parrafo;
    EXPECT_EQ(parrafo.find("a las"), std::string::npos) << parrafo;
}

// Every panel of the layout once on its slope's plan, named by its row and place.
TEST(ModoInforme, LosPlanosNumeranCadaPanelDeLaDistribucion) {
    const fs::path pdf = Carpeta("planos") / "informe.pdf";
    ASSERT_EQ(Informe(Con(Con({pdf.string()}, kMomento), kPeriodo)), 0);
    modelo::CEscenario escenario(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    // The report was made without a scenario file, so a default scenario gives the same roof. Its
    // panels have to be laid out before their number, rows and places can be asked for.
    ASSERT_EQ(escenario.AplicarPaneles(escenario.Paneles()),
              modelo::ResultadoDistribucion::Correcta);

    const std::string cajas = Texto(pdf, "-bbox");
    const std::regex palabra(R"(<word[^>]*>([^<]*)</word>)");
    // Row and place with a point between them, such as "3.12", neither starting with a zero. The
    // report's decimals have a comma, so measurements do not match.
    const std::regex etiqueta(R"(^[1-9][0-9]*\.[1-9][0-9]*$)");
    int planos = 0;
    // Where the last plan ended. The second slope is looked for after it; from the start, the
    // first slope's page would be found again.
    std::size_t desde = 0;
    for (int v = 0; v < 2; ++v) {
        // Each slope's plan is a page of its own, after the heading of the plans.
        std::map<std::string, int> esperadas;
        const modelo::CVertiente& vertiente = escenario.vertientes[v];
        for (int i = 0; i < vertiente.numPaneles; ++i) {
            // Gives no value for an index that has no place in the layout, so it is checked before
            // use.
            const auto puesto = vertiente.LocalizarPanel(i);
            ASSERT_TRUE(puesto);
            // Counts each label, so two panels given the same name would show as 2.
            ++esperadas[std::to_string(puesto->fila) + "." + std::to_string(puesto->numero)];
        }
        const std::string cuenta = std::to_string(vertiente.numPaneles) + " paneles en " +
                                   std::to_string(vertiente.numFilas) + " filas";
        const std::size_t pagina = cajas.find("<page", desde);
        ASSERT_NE(pagina, std::string::npos);
        std::size_t fin = cajas.find("</page>", pagina);
        std::string texto = cajas.substr(pagina, fin - pagina);
        // Skip pages until the one with this slope's plan.
        while (texto.find(">filas;<") == std::string::npos) {
            const std::size_t siguiente = cajas.find("<page", fin);
            // Running out of pages has to stop the test: npos would send the searches back nowhere
            // and the loop would not end properly.
            ASSERT_NE(siguiente, std::string::npos) << "No hay plano de la vertiente " << v;
            fin = cajas.find("</page>", siguiente);
            texto = cajas.substr(siguiente, fin - siguiente);
        }
        desde = fin;
        std::map<std::string, int> halladas;
        for (auto it = std::sregex_iterator(texto.begin(), texto.end(), palabra);
             it != std::sregex_iterator(); ++it) {
            const std::string w = (*it)[1];
            if (std::regex_match(w, etiqueta)) {
                ++halladas[w];
            }
        }
        // Comparing the whole maps finds a missing label, one too many and one drawn twice, all at
        // once.
        EXPECT_EQ(halladas, esperadas) << "vertiente " << v;
        ++planos;
        const std::string plano = Texto(pdf);
        EXPECT_NE(plano.find(cuenta), std::string::npos) << cuenta;
    }
    EXPECT_EQ(planos, 2);
}

TEST(ModoInforme, ListaLosObstaculosYLosPanelesQueApartan) {
    const fs::path pdf = Carpeta("obstaculos") / "informe.pdf";
    const std::string esc = std::string(TOLVEA_FICHEROS_CLIMA) + "/programa_con_obstaculos.esc";
    ASSERT_EQ(Informe(Con({pdf.string(), "--escenario", esc}, kMomento)), 0);
    modelo::CEscenario escenario(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    // Opens the same file as the report to know what it must list, so the names and counts are not
    // written by hand here.
    ASSERT_EQ(modelo::AbrirEscenario(escenario, esc), modelo::ResultadoFichero::Correcto);
    ASSERT_FALSE(escenario.obstaculos.empty());

    // In the order it is drawn, each run of blanks one space: a cell's or a line's wrap is no
    // matter.
    const std::string texto =
        std::regex_replace(Texto(pdf, "-raw"), std::regex(R"(\s+)"), std::string(" "));
    // Searches start at this section, since a name found earlier in the report would not prove
    // that it is listed here.
    const std::size_t seccion = texto.find("8. Obstáculos");
    ASSERT_NE(seccion, std::string::npos);
    for (const modelo::CObstaculo& o : escenario.obstaculos) {
        EXPECT_NE(texto.find(o.nombre, seccion), std::string::npos) << o.nombre;
    }
    for (int v = 0; v < 2; ++v) {
        const modelo::PanelesOmitidos& omitidos = escenario.vertientes[v].omitidos;
        // A slope that leaves out no panels is not required to have the sentence.
        if (omitidos.Total() > 0) {
            EXPECT_NE(texto.find("(" + std::to_string(omitidos.porRetranqueo) +
                                     " por los retranqueos, " +
                                     std::to_string(omitidos.porObstaculo) + " por los obstáculos)",
                                 seccion),
                      std::string::npos)
                << "vertiente " << v;
        }
    }
    EXPECT_EQ(texto.find("Obstáculos: no disponible"), std::string::npos);
}

// With the scenario's module, the DC energy per slope and in total is the one --sombras writes in
// its per-string table's totals, to the report's two decimals.
TEST(ModoInforme, SuEnergiaEnContinuaEsLaDeSombras) {
    const fs::path carpeta = Carpeta("electrico");
    const fs::path pdf = carpeta / "informe.pdf";
    // The default roof with its panels and the fixture's module.
    modelo::CEscenario conModulo(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    ASSERT_EQ(modelo::AbrirEscenario(conModulo, std::string(TOLVEA_FICHEROS_CLIMA) +
                                                    "/programa_con_modulo.esc"),
              modelo::ResultadoFichero::Correcto);
    ASSERT_TRUE(conModulo.modulo);
    modelo::CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    ASSERT_EQ(e.AplicarPaneles(e.Paneles()), modelo::ResultadoDistribucion::Correcta);
    // The module and the string length come from the fixture, the roof from the defaults. Saving
    // them to a new file lets both modes read exactly the same scenario.
    e.modulo = conModulo.modulo;
    e.modulosPorCadena = conModulo.modulosPorCadena;
    const std::string esc = (carpeta / "con_modulo.esc").string();
    ASSERT_EQ(modelo::GuardarEscenario(e, esc), modelo::ResultadoFichero::Correcto);
    const std::vector<std::string> verano = {"--fecha", "2024-06-21", "--hora", "10:00"};
    ASSERT_EQ(Informe(Con(Con({pdf.string(), "--escenario", esc}, verano), kPeriodo)), 0);
    const fs::path csv = carpeta / "s.csv";
    ASSERT_EQ(Sombras(Con(Con({"--escenario", esc, "--fecha", "2024-06-21"}, kPeriodo),
                          {"--salida", csv.string()})),
              0);
    // The per-string table ends with the totals: right slope, left slope, both.
    std::ifstream cadenas(carpeta / "s-cadenas.csv");
    std::string linea, cabecera;
    std::getline(cadenas, cabecera);
    std::vector<std::string> totales;
    while (std::getline(cadenas, linea)) {
        if (linea.starts_with("total")) {
            totales.push_back(linea);
        }
    }
    ASSERT_EQ(totales.size(), 3u);
    std::vector<std::string> columnas;
    std::stringstream c(cabecera);
    for (std::string campo; std::getline(c, campo, ',');) {
        columnas.push_back(campo);
    }
    const auto indice = std::find(columnas.begin(), columnas.end(), "conSombra_kWh");
    // Checked before the index is used: end() would point past the last field of each row.
    ASSERT_NE(indice, columnas.end()) << cabecera;
    const std::string texto =
        std::regex_replace(Texto(pdf, "-raw"), std::regex(R"(\s+)"), std::string(" "));
    const std::size_t seccion = texto.find("6. Sistema eléctrico");
    ASSERT_NE(seccion, std::string::npos);
    for (const std::string& t : totales) {
        std::vector<std::string> campos;
        std::stringstream f(t);
        for (std::string campo; std::getline(f, campo, ',');) {
            campos.push_back(campo);
        }
        char cifra[32];
        // The unit is part of the text searched for, so the same digits in a column of another
        // kind do not count.
        std::snprintf(cifra, sizeof cifra, "%.2f kWh",
                      std::stod(campos.at(static_cast<std::size_t>(indice - columnas.begin()))));
        std::string esperado = cifra;
        std::replace(esperado.begin(), esperado.end(), '.', ',');
        EXPECT_NE(texto.find(esperado, seccion), std::string::npos) << esperado << " (" << t << ")";
        // A roof that makes nothing would print zeros that agree with a CSV of zeros.
        EXPECT_NE(esperado, "0,00 kWh") << "the roof should make energy";
    }
    EXPECT_NE(texto.find("7. Cadenas (strings)", seccion), std::string::npos);
    // Each slope's plan with its strings in their colours.
    EXPECT_NE(texto.find("Cadenas de la Vertiente Derecha", seccion), std::string::npos);
    EXPECT_NE(texto.find("Cadenas de la Vertiente Izquierda", seccion), std::string::npos);
    EXPECT_EQ(texto.find("no disponible"), std::string::npos);
}

TEST(ModoInforme, UnDestinoImposibleFallaSinDejarNada) {
    const fs::path carpeta = Carpeta("imposible");
    const fs::path fichero = carpeta / "no_es_carpeta";
    std::ofstream(fichero) << "x";
    // The PDF's folder is an ordinary file, so it cannot be written into or created, whatever
    // permissions the user running the tests has.
    const fs::path pdf = fichero / "informe.pdf";
    testing::internal::CaptureStderr();
    const int estado = Informe(Con(Con({pdf.string()}, kMomento), kPeriodo));
    // Takes the captured text and restores the error stream; each capture has to be ended this way
    // before the next one starts.
    const std::string errores = testing::internal::GetCapturedStderr();
    EXPECT_EQ(estado, 1);
    EXPECT_NE(errores.find("No se puede escribir el informe \"" + pdf.string() + "\""),
              std::string::npos)
        << errores;
    // Only the file that was there.
    std::vector<fs::path> hay;
    // Goes through the folders inside as well, so a temporary file left beside the target would be
    // found too.
    for (const auto& e : fs::recursive_directory_iterator(carpeta)) {
        hay.push_back(e.path());
    }
    EXPECT_EQ(hay, std::vector<fs::path>{fichero});
}

TEST(ModoInforme, UnInformeAnteriorQuedaEnteroSiElNuevoNoSePuedeHacer) {
    const fs::path pdf = Carpeta("anterior") / "informe.pdf";
    ASSERT_EQ(Informe(Con(Con({pdf.string()}, kMomento), kPeriodo)), 0);
    // The size stands for the whole content: an emptied or half-written report would change it.
    const auto antes = fs::file_size(pdf);
    testing::internal::CaptureStderr();
    // A scenario that cannot be read stops the run before anything is written.
    EXPECT_EQ(Informe({pdf.string(), "--escenario", "/no/existe.esc"}), 1);
    // Ends the capture and drops the text; the status and the old file are what count here.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(fs::file_size(pdf), antes);
}

struct CasoOpciones {
    // Becomes the last part of the test's name, so it may have only letters, digits and
    // underscores, and may not be repeated.
    const char* nombre;
    std::vector<std::string> argumentos;
    const char* mensaje;
};
using prueba::PrintTo;

class OpcionesRechazadas : public testing::TestWithParam<CasoOpciones> {};

// Status 2 sets a wrong command line apart from a run that fails, which gives 1. The message must
// name the mistake and also point to the help.
TEST_P(OpcionesRechazadas, DicenPorQueConEstado2) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Informe(GetParam().argumentos), 2);
    const std::string errores = testing::internal::GetCapturedStderr();
    EXPECT_NE(errores.find(GetParam().mensaje), std::string::npos) << errores;
    EXPECT_NE(errores.find("tolveapaneles --informe --help"), std::string::npos);
}

// The weather file of the last case is not created by this test: the clash between the options is
// what must be reported, not the file.
INSTANTIATE_TEST_SUITE_P(
    ModoInforme, OpcionesRechazadas,
    testing::Values(CasoOpciones{"sin_salida", {}, "Falta el fichero PDF de salida."},
                    CasoOpciones{"salida_png", {"x.png"}, "La salida debe ser un fichero .pdf"},
                    CasoOpciones{"opcion_de_render",
                                 {"x.pdf", "--tamano", "10x10"},
                                 "Opción desconocida: --tamano"},
                    CasoOpciones{"dos_salidas", {"x.pdf", "y.pdf"}, "Sobra el argumento"},
                    CasoOpciones{"clima_con_paso",
                                 {"x.pdf", "--clima", "c.epw", "--paso", "10"},
                                 "--paso no vale con --clima"}),
    [](const testing::TestParamInfo<CasoOpciones>& i) { return std::string(i.param.nombre); });

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The mode makes its own application when there is none; the tests lend it this one, on
    // the platform without a screen (also while CTest lists the cases).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives until main returns, so the cases run in one process share it.
    QGuiApplication aplicacion(argc, argv);
    return RUN_ALL_TESTS();
}
