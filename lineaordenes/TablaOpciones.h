// The one table of the command-line modes' options, the parser it drives and the help it prints.
#pragma once

#include "modelo/sol/FechaHora.h"
#include "modelo/sol/HusoHorario.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lineaordenes {

// The modes whose command line the table describes; an option may belong to several.
enum class Modo : unsigned {
    Render = 1u << 0,
    Sombras = 1u << 1,
    Informe = 1u << 2,
    Dxf = 1u << 3,
    Obj = 1u << 4,
};

enum class IdOpcion {
    Escenario,
    Latitud,
    Longitud,
    ElevacionLugar,
    Huso,
    Fecha,
    Hora,
    HoraOficial,
    SegundaVez,
    Tamano,
    Paneles,
    Azimut,
    Elevacion,
    Periodo,
    Paso,
    Clima,
    Horizonte,
    DireccionesCielo,
    Hilos,
    Salida,
    Tabla,
    SeparacionSinSombra,
    Desde,
    Hasta,
    ElevacionMinima,
    Transposicion,
    Iam,
    ParametroIam,
    Albedo,
    Linke,
    SalidaEnergia,
    SalidaEnergiaMeses,
    Modulo,
    ModulosPorCadena,
    Cadenas,
    Version,
    Ayuda, // the last
};
inline constexpr std::size_t kNumOpciones = static_cast<std::size_t>(IdOpcion::Ayuda) + 1;

enum class TipoValor {
    Ninguno,  // a flag: its presence is the value
    Real,     // a finite number, "." as decimal point
    Entero,   // a whole number
    Fecha,    // AAAA-MM-DD, a day that exists
    Hora,     // HH:MM or HH:MM:SS
    Tamano,   // ANCHOxALTO, whole numbers
    Ruta,     // any non-empty text
    Huso,     // a time zone as HusoHorario::Leer takes it
    Eleccion, // one of the entry's choices, by name or alias
    Reales,   // one or more Real values separated by commas, each within the range
};

struct Rango {
    double minimo;
    double maximo;
};

struct Eleccion {
    std::string_view nombre; // as the help lists it
    std::string_view alias;  // also accepted (the spelling with accents), or empty
    int valor;               // what the mode reads back
    std::string_view ayuda;
};

struct Opcion {
    IdOpcion id;
    unsigned modos; // Modo bits
    std::string_view nombre;
    std::string_view alias; // a short spelling, or empty
    TipoValor tipo;
    std::optional<Rango> rango; // bounds of a Real or Entero, of each side of a Tamano
    std::string_view marcador;  // the value's placeholder in the help
    std::string_view ayuda;     // "{rango}" stands for the range, "de 1 a 256"
    std::span<const Eleccion> elecciones = {};

    bool En(Modo modo) const { return (modos & static_cast<unsigned>(modo)) != 0; }
};

// Every option of every mode.
std::span<const Opcion> TablaOpciones();

// "tolveapaneles 1.0": what --version prints, in every mode and in the desktop's own line.
const char* TextoVersion();

struct Tamano {
    int ancho;
    int alto;
    friend bool operator==(const Tamano&, const Tamano&) = default;
};
// monostate for a flag; double, int (Entero and Eleccion's valor), FechaHora (Fecha, Hora),
// Tamano, std::string (Ruta), HusoHorario (Huso), std::vector<double> (Reales).
using ValorOpcion = std::variant<std::monostate, double, int, modelo::FechaHora, Tamano,
                                 std::string, modelo::HusoHorario, std::vector<double>>;

// What a mode's command line says, or why it cannot be understood.
struct LineaLeida {
    std::array<std::optional<ValorOpcion>, kNumOpciones> valores{};
    std::vector<std::string> posicionales;
    std::string error; // empty when the line is right

    bool Tiene(IdOpcion id) const { return valores[static_cast<std::size_t>(id)].has_value(); }
    // T is the type the option's kind gives.
    template <class T> std::optional<T> Valor(IdOpcion id) const {
        const std::optional<ValorOpcion>& v = valores[static_cast<std::size_t>(id)];
        if (!v) {
            return std::nullopt;
        }
        const T* valor = std::get_if<T>(&*v);
        assert(valor != nullptr && "LineaLeida::Valor: T is not the type of the option's kind");
        return *valor;
    }
};

// The arguments after the mode's word: "--opcion valor" and "--opcion=valor", flags, and up to
// `maxPosicionales` arguments that are no option. An argument that starts with "-" is an option.
// The first fault stops the reading; the last of a repeated option wins.
LineaLeida LeerLinea(Modo modo, std::span<const std::string_view> argumentos,
                     std::size_t maxPosicionales);

// "Opciones:" and one entry per option of the mode, in table order, wrapped to 79 columns.
std::string AyudaOpciones(Modo modo);

// "de -90 a 90", as the help and the messages say a range.
std::string TextoRango(const Rango& rango);

} // namespace lineaordenes
