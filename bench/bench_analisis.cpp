// The window's shading: one step of the "Hora" slider on the default roof with panels (the sun
// moved, the exact fractions and the colour values), against the shading alone; and the year's
// loss of the same roof through the background computation, against the model's own call.
#include "aplicacion/SombrasEscenario.h"
#include "aplicacion/TolveaPanelesDoc.h"
#include "modelo/sombreado/Sombreado.h"
#include "tests/comun/AyudasPrueba.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>

namespace {

using Reloj = std::chrono::steady_clock;

void PrepararTejado(CTolveaPanelesDoc& doc) {
    doc.AplicarPaneles(doc.escenario().Paneles());
    doc.AplicarFechaHora(40.4, {2009, 12, 21}, {2009, 12, 21, 9, 0, 0});
}

double Segundos(Reloj::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Steps of one minute back and forth over the morning, as a drag gives them.
void BM_PasoDeslizador(benchmark::State& estado) {
    CTolveaPanelesDoc doc(prueba::RelojFijo());
    PrepararTejado(doc);
    CSombrasEscenario sombras(doc);
    modelo::FechaHora hora = doc.escenario().hora;
    int paso = 0;
    const auto inicioPasos = Reloj::now();
    for (auto _ : estado) {
        hora.minuto = paso++ % 60;
        doc.AplicarFechaHora(40.4, doc.escenario().fecha, hora);
        benchmark::DoNotOptimize(sombras.ValoresColor(vista::ModoColor::FraccionInstante));
    }
    const double porPaso = Segundos(Reloj::now() - inicioPasos) / paso;
    // The baseline: the model's shading of the same suns, nothing around it.
    const auto inicio = Reloj::now();
    for (int i = 0; i < paso; ++i) {
        hora.minuto = i % 60;
        const modelo::PosicionSolar s =
            modelo::PosicionSol(40.4, doc.escenario().fecha.DiaDelAnio(), hora.HoraDecimal());
        benchmark::DoNotOptimize(
            modelo::CalcularSombreado(sombras.geometria(), s.azimut, s.elevacion));
    }
    const double soloSombreado = Segundos(Reloj::now() - inicio) / paso;
    estado.counters["paneles"] = sombras.geometria().NumPaneles();
    estado.counters["sombreado_ms"] = 1e3 * soloSombreado;
    estado.counters["paso/sombreado"] = porPaso / soloSombreado;
}
BENCHMARK(BM_PasoDeslizador)->Unit(benchmark::kMillisecond);

// The year every 15 minutes through "Calcular", waited for on the event loop.
void BM_AnioEnSegundoPlano(benchmark::State& estado) {
    CTolveaPanelesDoc doc(prueba::RelojFijo());
    PrepararTejado(doc);
    CSombrasEscenario sombras(doc);
    int avisos = 0;
    QObject::connect(&sombras, &CSombrasEscenario::PeriodoCambiado, [&] { ++avisos; });
    const auto inicioVentana = Reloj::now();
    for (auto _ : estado) {
        avisos = 0;
        QEventLoop bucle;
        QObject::connect(&sombras, &CSombrasEscenario::PeriodoCambiado, &bucle, [&] {
            if (sombras.estadoPeriodo() != CSombrasEscenario::EstadoPeriodo::Calculando) {
                bucle.quit();
            }
        });
        sombras.CalcularPeriodo(modelo::TipoPeriodo::Anio, 15);
        bucle.exec();
    }
    const double porCalculo =
        Segundos(Reloj::now() - inicioVentana) / static_cast<double>(estado.iterations());
    const auto inicio = Reloj::now();
    benchmark::DoNotOptimize(modelo::CalcularPerdidasSombra(
        sombras.geometria(), modelo::MuestrasPeriodo(sombras.resultado()->periodo, 40.4)));
    const double modelo = Segundos(Reloj::now() - inicio);
    estado.counters["avisos"] = avisos;
    estado.counters["modelo_s"] = modelo;
    estado.counters["ventana/modelo"] = porCalculo / modelo;
}
BENCHMARK(BM_AnioEnSegundoPlano)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication aplicacion(argc, argv); // the worker's replies come through its loop
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
