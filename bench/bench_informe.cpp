// The PDF report of the 100 m × 40 m hall with a year's loss already computed: its time on one
// thread against writing the CSV files of the same results (the baseline, in the same run), and
// the size of the file.
#include "informe/ImagenEscena.h"
#include "informe/Informe.h"
#include "modelo/escenario/Escenario.h"
#include "modelo/ficheros/EscrituraSegura.h"
#include "modelo/ficheros/InformeSombras.h"
#include "modelo/sombreado/PerdidasSombra.h"
#include "modelo/sombreado/Sombreado.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace modelo;
namespace fs = std::filesystem;

struct Preparado {
    std::unique_ptr<CEscenario> escenario;
    std::unique_ptr<CGeometriaSombreado> geometria;
    informe::PeriodoInforme periodo;
    informe::DatosInforme datos;
};

// The hall, its year at 15-minute steps (on every core: the report is what is measured) and
// its view as "--informe" draws it.
const Preparado& Nave() {
    static const std::unique_ptr<Preparado> p = [] {
        auto r = std::make_unique<Preparado>();
        const FechaHora momento{2009, 6, 21, 10, 0, 0};
        r->escenario = std::make_unique<CEscenario>(momento, momento);
        CNave nave;
        nave.largo = 100.0;
        nave.ancho = 40.0;
        r->escenario->AplicarNave(nave);
        r->escenario->AplicarPaneles(r->escenario->Paneles());
        r->geometria = std::make_unique<CGeometriaSombreado>(r->escenario->GeometriaSombreado());
        r->periodo.periodo = {TipoPeriodo::Anio, 2009, 1, 1, 15};
        r->periodo.perdidas = CalcularPerdidasSombra(
            *r->geometria, MuestrasPeriodo(r->periodo.periodo, r->escenario->latitud));
        informe::DatosInforme& d = r->datos;
        d.escenario = r->escenario.get();
        d.geometria = r->geometria.get();
        d.sombras =
            CalcularSombreado(*r->geometria, r->escenario->sol.azimut, r->escenario->sol.elevacion);
        d.periodo = &r->periodo;
        d.falta = informe::FaltaPeriodo::Ninguna;
        d.fichero = QStringLiteral("nave_100x40.esc");
        d.fecha = momento;
        std::string error;
        d.vista = informe::DibujarEscenaSinPantalla(*r->escenario, 1600, 1000, error);
        if (d.vista.isNull()) { // a picture of the same size all the same
            d.vista = QImage(1600, 1000, QImage::Format_RGB888);
            d.vista.fill(Qt::darkGreen);
        }
        return r;
    }();
    return *p;
}

fs::path Carpeta() {
    const fs::path carpeta = fs::temp_directory_path() / "bench_informe";
    fs::create_directories(carpeta);
    return carpeta;
}

// The CSV files "--sombras --periodo anio" writes for the same results.
double SegundosCsv(const Preparado& p) {
    const auto inicio = std::chrono::steady_clock::now();
    const std::string paneles = CsvPerdidasPaneles(*p.escenario, *p.geometria, p.periodo.perdidas);
    const std::string tabla = CsvTablaPerdidas(p.periodo.perdidas);
    const FicheroPorEscribir ficheros[] = {{Carpeta() / "paneles.csv", paneles},
                                           {Carpeta() / "paneles-tabla.csv", tabla}};
    EscribirFicherosSeguros(ficheros);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

void Informe(benchmark::State& estado) {
    const Preparado& p = Nave();
    const fs::path ruta = Carpeta() / "informe.pdf";
    double segundos = 0.0;
    double csv = 0.0;
    std::size_t bytes = 0;
    for (auto _ : estado) {
        csv += SegundosCsv(p);
        const auto inicio = std::chrono::steady_clock::now();
        const informe::PdfInforme pdf = informe::GenerarInformePdf(p.datos);
        informe::EscribirInforme(ruta, pdf.bytes);
        segundos +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        bytes = static_cast<std::size_t>(pdf.bytes.size());
    }
    const double n = static_cast<double>(estado.iterations());
    estado.counters["paneles"] = p.geometria->NumPaneles();
    estado.counters["informe_s"] = segundos / n;
    estado.counters["csv_s"] = csv / n;
    estado.counters["informe/csv"] = segundos / csv;
    estado.counters["MiB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(Informe)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication aplicacion(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
