// The machine's cores and memory as a run is held to them: threads, and the size of an image.
#include "lineaordenes/RecursosEquipo.h"

#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

using namespace lineaordenes;
using prueba::PrintTo;

// Checks how a run is fitted to the machine: how many threads it gets, and whether an image fits
// in memory before it is drawn. Most checks pass cores and memory in as plain numbers, so their
// results don't depend on the computer running them; one test asks the real machine. Thread choice
// runs through a table of cases, while the readers and estimates are called directly with fixed
// values.
constexpr std::uint64_t kGiga = 1000000000;

struct CasoHilos {
    const char* nombre;
    unsigned pedidos;
    unsigned nucleos;
    // Empty stands for memory that could not be read; the core count then remains as the limit, as
    // in the case with 4 requested threads, 8 cores and 4 expected.
    std::optional<std::uint64_t> memoria;
    std::uint64_t porHilo;
    unsigned hilos;
    const char* aviso; // part of the warning; empty: none
};

class Hilos : public testing::TestWithParam<CasoHilos> {};

TEST_P(Hilos, NoMasQueLosNucleosNiQueLoQueCabeEnMemoria) {
    const CasoHilos& c = GetParam();
    const HilosElegidos h = ElegirHilos(c.pedidos, c.nucleos, c.memoria, c.porHilo);
    EXPECT_EQ(h.hilos, c.hilos);
    // An empty text demands no warning at all, while a non-empty one is matched as a fragment. The
    // pointer is dereferenced here, so a case must give "" and not null.
    if (*c.aviso == '\0') {
        EXPECT_EQ(h.aviso, "");
    } else {
        EXPECT_NE(h.aviso.find(c.aviso), std::string::npos) << h.aviso;
    }
}

// Zero requested threads means one per core. Memory is not divided to the last byte: 4 GB at 1 GB
// per thread is expected to give 3 threads, not 4, and 2 GB at 0.5 GB also gives 3. The result
// never drops below 1, even with 10 MB for a 1 GB thread or with zero cores.
INSTANTIATE_TEST_SUITE_P(
    RecursosEquipo, Hilos,
    testing::Values(CasoHilos{"por_defecto_los_nucleos", 0, 8, 64 * kGiga, kGiga / 10, 8, ""},
                    CasoHilos{"pocos_se_dan", 3, 8, 64 * kGiga, kGiga / 10, 3, ""},
                    CasoHilos{"mas_que_nucleos_se_reducen", 144, 8, 64 * kGiga, kGiga / 10, 8,
                              "con 8 hilos en lugar de 144: el equipo tiene 8 núcleos"},
                    CasoHilos{"la_memoria_reduce_los_pedidos", 8, 8, 4 * kGiga, kGiga, 3,
                              "con 3 hilos en lugar de 8: la memoria disponible (4.0 GB)"},
                    CasoHilos{"la_memoria_reduce_los_de_por_defecto", 0, 16, 2 * kGiga, kGiga / 2,
                              3, "con 3 hilos: la memoria"},
                    CasoHilos{"siempre_uno", 4, 4, kGiga / 100, kGiga, 1,
                              "con 1 hilo en lugar de 4"},
                    CasoHilos{"memoria_desconocida", 4, 8, std::nullopt, kGiga, 4, ""},
                    CasoHilos{"sin_nucleos_conocidos", 0, 0, std::nullopt, kGiga, 1, ""}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(RecursosEquipo, LaMemoriaDisponibleSaleDeSuLinea) {
    EXPECT_EQ(LeerMemoriaDisponible("MemTotal:       24000000 kB\n"
                                    "MemFree:        20000000 kB\n"
                                    "MemAvailable:   23000000 kB\n"
                                    "Buffers:           12345 kB\n"),
              std::optional<std::uint64_t>(23000000ull * 1024));
    // Without its own line the answer is empty; MemFree must not be used in its place.
    EXPECT_EQ(LeerMemoriaDisponible("MemTotal: 1 kB\nMemFree: 1 kB\n"), std::nullopt);
    EXPECT_EQ(LeerMemoriaDisponible("MemAvailable: mucha\n"), std::nullopt);
    EXPECT_EQ(LeerMemoriaDisponible(""), std::nullopt);
}

TEST(RecursosEquipo, EsteEquipoDaNucleosYMemoria) {
    EXPECT_GE(NucleosDisponibles(), 1u);
    const std::optional<std::uint64_t> memoria = MemoriaDisponible();
    // Stops here when the memory is unknown, since the next line dereferences the optional.
    ASSERT_TRUE(memoria.has_value());
    EXPECT_GT(*memoria, 0u);
}

TEST(RecursosEquipo, UnHiloCuestaMasEnUnTejadoMayor) {
    // A million panels: about 0.17 GB measured; the estimate must not fall below it.
    EXPECT_GE(BytesPorHiloSombras(1000000), 170000000u);
    EXPECT_LT(BytesPorHiloSombras(216), BytesPorHiloSombras(1000000));
}

TEST(RecursosEquipo, UnaImagenQueNoCabeSeRechazaAntesDeDibujarla) {
    // 16384 × 16384 took 4.4 to 5.6 GB before the canvas was freed ahead of the PNG.
    EXPECT_GE(BytesRender(16384, 16384), 4 * kGiga);
    const std::string mensaje = ComprobarMemoriaRender(16384, 16384, 2 * kGiga);
    EXPECT_NE(mensaje.find("16384x16384"), std::string::npos) << mensaje;
    EXPECT_NE(mensaje.find("2.0 GB disponibles"), std::string::npos) << mensaje;
    EXPECT_NE(mensaje.find("--tamano"), std::string::npos) << mensaje;
    EXPECT_EQ(ComprobarMemoriaRender(1280, 800, 2 * kGiga), "");
    // Together with the refusal at 2 GB, this brackets the estimate from above: 8 GB must be
    // enough for the same image.
    EXPECT_EQ(ComprobarMemoriaRender(16384, 16384, 8 * kGiga), "");
    // Unknown memory is no reason to refuse an image, however large.
    EXPECT_EQ(ComprobarMemoriaRender(16384, 16384, std::nullopt), "");
}

} // namespace
