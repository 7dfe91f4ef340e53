// Dates and times typed on a command line: what is taken and what is refused.
#include "modelo/sol/LecturaFechaHora.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>

namespace {

using modelo::FechaHora;

// A typed text and the date it must give; an empty expected value means the text must be refused.
struct CasoFecha {
    std::string texto;
    std::optional<std::array<int, 3>> esperada; // año, mes, día
};

// GoogleTest finds this overload through the argument's type and would otherwise print the
// struct's raw bytes. The quotes make an empty text or a leading blank visible.
void PrintTo(const CasoFecha& c, std::ostream* os) {
    *os << '"' << c.texto << '"';
}

class LeerFecha : public testing::TestWithParam<CasoFecha> {};

TEST_P(LeerFecha, ComoSeEscribe) {
    // The qualifier is needed: inside this test a bare LeerFecha names the fixture class, not the
    // function.
    const std::optional<FechaHora> f = modelo::LeerFecha(GetParam().texto);
    // Stops on any disagreement, so a text accepted by mistake never reaches the dereference of an
    // empty expected value below.
    ASSERT_EQ(f.has_value(), GetParam().esperada.has_value());
    if (f) {
        // The outer parentheses keep the macro from splitting its arguments at the commas inside
        // the braces.
        EXPECT_EQ((std::array<int, 3>{f->anio, f->mes, f->dia}), *GetParam().esperada);
    }
}

// Years run from 1 to 9999 and need no padding. The leap rule shows in 2000, divisible by 400 and
// accepted, against 2100, refused.
INSTANTIATE_TEST_SUITE_P(
    Tabla, LeerFecha,
    testing::Values(CasoFecha{"2009-06-21", {{2009, 6, 21}}},
                    CasoFecha{"2024-02-29", {{2024, 2, 29}}},
                    CasoFecha{"2000-02-29", {{2000, 2, 29}}}, CasoFecha{"1-01-01", {{1, 1, 1}}},
                    CasoFecha{"9999-12-31", {{9999, 12, 31}}},
                    CasoFecha{"2100-02-29", std::nullopt}, CasoFecha{"2023-02-29", std::nullopt},
                    CasoFecha{"2023-04-31", std::nullopt}, CasoFecha{"2023-13-01", std::nullopt},
                    CasoFecha{"2023-00-10", std::nullopt}, CasoFecha{"0-01-01", std::nullopt},
                    CasoFecha{"2023-06", std::nullopt}, CasoFecha{"2023-06-21-1", std::nullopt},
                    CasoFecha{"2023/06/21", std::nullopt}, CasoFecha{" 2023-06-21", std::nullopt},
                    CasoFecha{"", std::nullopt}));

struct CasoHora {
    std::string texto;
    std::optional<std::array<int, 3>> esperada; // hora, minuto, segundo
};

// CasoHora is a separate type, so it needs its own overload.
void PrintTo(const CasoHora& c, std::ostream* os) {
    *os << '"' << c.texto << '"';
}

class LeerHora : public testing::TestWithParam<CasoHora> {};

// Compares only the time fields; whatever date the result carries is not checked here.
TEST_P(LeerHora, ComoSeEscribe) {
    const std::optional<FechaHora> h = modelo::LeerHora(GetParam().texto);
    ASSERT_EQ(h.has_value(), GetParam().esperada.has_value());
    if (h) {
        EXPECT_EQ((std::array<int, 3>{h->hora, h->minuto, h->segundo}), *GetParam().esperada);
    }
}

// Seconds may be left out and count as zero, but minutes may not. Each field is tried just past
// its limit: 24:00, 12:60 and 12:30:60 are refused, not carried over.
INSTANTIATE_TEST_SUITE_P(
    Tabla, LeerHora,
    testing::Values(CasoHora{"15:00", {{15, 0, 0}}}, CasoHora{"15:00:30", {{15, 0, 30}}},
                    CasoHora{"00:00:00", {{0, 0, 0}}}, CasoHora{"23:59:59", {{23, 59, 59}}},
                    CasoHora{"24:00", std::nullopt}, CasoHora{"12:60", std::nullopt},
                    CasoHora{"12:30:60", std::nullopt}, CasoHora{"12", std::nullopt},
                    CasoHora{"12:30:00:00", std::nullopt}, CasoHora{"-1:30", std::nullopt},
                    CasoHora{"12:3a", std::nullopt}, CasoHora{"", std::nullopt}));

} // namespace
