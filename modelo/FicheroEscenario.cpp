// The ".esc" file: its table of fields, the writer and the all-or-nothing reader, and the
// save that replaces the target only once the new file is safely on disk.
#include "modelo/FicheroEscenario.h"

#include "modelo/EscrituraSegura.h"
#include "modelo/LecturaValores.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <variant>

namespace modelo {

namespace {

// A scenario is about 300 bytes; anything far larger is not one, and must not fill memory.
constexpr std::size_t kTamanoMaximoFichero = 1024 * 1024;

// Where a field lives: which record holds the member, and for slopes and viewpoints which one
// (0 the right slope or the camera, 1 the left slope or the sun). The member's type is the
// field's kind: a double is written "%f", an int "%d".
using Miembro = std::variant<double CNave::*, double CVertiente::*, int CVertiente::*,
                             double CObservador::*, std::monostate /* the latitude */>;

struct Campo {
    int linea;
    int indice;
    Miembro miembro;
};

// Every value of the file, in the order of the file. Reading and writing both walk this table,
// so they cannot drift apart. Note the orders: height before width, inclination before
// orientation.
constexpr auto kCampos = std::to_array<Campo>({
    {1, 0, &CNave::alto},
    {1, 0, &CNave::ancho},
    {1, 0, &CNave::largo},
    {2, 0, &CNave::inclinacionTejado},
    {2, 0, &CNave::orientacion},
    {3, 0, &CVertiente::altoPanel},
    {3, 0, &CVertiente::anchoPanel},
    {3, 0, &CVertiente::separacionPaneles},
    {4, 0, &CVertiente::inclinacion},
    {4, 0, &CVertiente::orientacion},
    {4, 0, &CVertiente::separacionFilas},
    {4, 0, &CVertiente::inicio},
    {5, 0, &CVertiente::numPaneles},
    {6, 1, &CVertiente::altoPanel},
    {6, 1, &CVertiente::anchoPanel},
    {6, 1, &CVertiente::separacionPaneles},
    {7, 1, &CVertiente::inclinacion},
    {7, 1, &CVertiente::orientacion},
    {7, 1, &CVertiente::separacionFilas},
    {7, 1, &CVertiente::inicio},
    {8, 1, &CVertiente::numPaneles},
    {9, 0, &CObservador::azimut},
    {9, 0, &CObservador::elevacion},
    {9, 0, &CObservador::distancia},
    {10, 1, &CObservador::azimut},
    {10, 1, &CObservador::elevacion},
    {10, 1, &CObservador::distancia},
    {11, 0, std::monostate{}},
});

// The writer's separators depend on the lines following each other: 1 to 11, none skipped.
constexpr bool LineasSeguidas() {
    int anterior = 1;
    for (const Campo& c : kCampos) {
        if (c.linea != anterior && c.linea != anterior + 1) {
            return false;
        }
        anterior = c.linea;
    }
    return kCampos.front().linea == 1 && anterior == 11;
}
static_assert(LineasSeguidas());

template <class... F> struct Sobrecarga : F... { using F::operator()...; };
template <class... F> Sobrecarga(F...) -> Sobrecarga<F...>;

// Hands each field's line and value (double& or int&, const when writing) to `visitar`, in
// file order. `Valores` has nave, vertientes, camara, sol and latitud.
template <class Valores, class Visitar> void RecorrerCampos(Valores& valores, Visitar&& visitar) {
    for (const Campo& c : kCampos) {
        std::visit(
            Sobrecarga{
                [&](double CNave::*m) { visitar(c.linea, valores.nave.*m); },
                [&](double CVertiente::*m) { visitar(c.linea, valores.vertientes[c.indice].*m); },
                [&](int CVertiente::*m) { visitar(c.linea, valores.vertientes[c.indice].*m); },
                [&](double CObservador::*m) {
                    // Through pointers: GCC 12 copies the object out of a ?: here.
                    auto* const vista = c.indice == 0 ? &valores.camara : &valores.sol;
                    visitar(c.linea, vista->*m);
                },
                [&](std::monostate) { visitar(c.linea, valores.latitud); },
            },
            c.miembro);
    }
}

// The scenario's values as they stand, for writing.
struct ValoresActuales {
    const CNave& nave;
    const std::array<CVertiente, 2>& vertientes;
    const CObservador& camara;
    const CObservador& sol;
    const double& latitud;
};

// The values read, held apart until every one of them has been read and the layout accepted.
struct ValoresLeidos {
    CNave nave;
    std::array<CVertiente, 2> vertientes;
    CObservador camara; // fresh, as the new scene's: only its angles and distance are read
    CObservador sol;
    double latitud;
};

// "%f" in the C locale: std::to_chars never looks at the locale and rounds exactly as printf.
void EscribirValor(std::string& texto, double valor) {
    std::array<char, 400> cifras; // 309 integer digits at most, the point and six decimals
    const auto r = std::to_chars(cifras.data(), cifras.data() + cifras.size(), valor,
                                 std::chars_format::fixed, 6);
    texto.append(cifras.data(), r.ptr);
}

void EscribirValor(std::string& texto, int valor) {
    std::array<char, 16> cifras;
    const auto r = std::to_chars(cifras.data(), cifras.data() + cifras.size(), valor);
    texto.append(cifras.data(), r.ptr);
}

// The white space that scanf skips before a number.
bool EsBlanco(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Hands out the values of a text one by one: each is the run of characters between blanks.
class LectorValores {
public:
    explicit LectorValores(std::string_view texto) : resto_(texto) {}

    // False, leaving `valor` alone, when the text has ended or the value is not a finite number.
    bool Leer(double& valor) { return Tomar(LeerReal(Siguiente()), valor); }

    // Counts are whole numbers: "108.0" is refused like any other non-integer.
    bool Leer(int& valor) { return Tomar(LeerEntero(Siguiente()), valor); }

private:
    std::string_view Siguiente() {
        std::size_t inicio = 0;
        while (inicio < resto_.size() && EsBlanco(resto_[inicio])) {
            ++inicio;
        }
        std::size_t fin = inicio;
        while (fin < resto_.size() && !EsBlanco(resto_[fin])) {
            ++fin;
        }
        const std::string_view valor = resto_.substr(inicio, fin - inicio);
        resto_.remove_prefix(fin);
        return valor;
    }

    template <class T> static bool Tomar(const std::optional<T>& leido, T& valor) {
        if (leido) {
            valor = *leido;
        }
        return leido.has_value();
    }

    std::string_view resto_;
};

} // namespace

std::string TextoEscenario(const CEscenario& escenario) {
    const ValoresActuales valores{escenario.nave, escenario.vertientes, escenario.camara,
                                  escenario.sol, escenario.latitud};
    std::string texto;
    int lineaAnterior = 0;
    RecorrerCampos(valores, [&](int linea, const auto& valor) {
        if (lineaAnterior != 0) {
            texto += linea == lineaAnterior ? '\t' : '\n';
        }
        lineaAnterior = linea;
        EscribirValor(texto, valor);
    });
    return texto;
}

ResultadoFichero LeerEscenario(CEscenario& escenario, std::string_view texto) {
    ValoresLeidos leidos{escenario.nave, escenario.vertientes, CObservador{}, CObservador{},
                         escenario.latitud};
    LectorValores lector(texto);
    bool completo = true;
    RecorrerCampos(leidos, [&](int, auto& valor) { completo = completo && lector.Leer(valor); });
    if (!completo) {
        return ResultadoFichero::FormatoIncorrecto;
    }

    if (escenario.Cargar(leidos.nave, leidos.vertientes, leidos.camara, leidos.sol,
                         leidos.latitud) != ResultadoDistribucion::Correcta) {
        return ResultadoFichero::DistribucionRechazada;
    }
    return ResultadoFichero::Correcto;
}

ResultadoFichero AbrirEscenario(CEscenario& escenario, const std::filesystem::path& ruta) {
    std::error_code error;
    if (std::filesystem::is_directory(ruta, error)) {
        return ResultadoFichero::NoSePuedeAbrir;
    }
    std::ifstream fichero(ruta, std::ios::binary);
    if (!fichero) {
        return ResultadoFichero::NoSePuedeAbrir;
    }
    // One byte more than allowed tells a file at the limit from a larger one.
    std::string texto(kTamanoMaximoFichero + 1, '\0');
    fichero.read(texto.data(), static_cast<std::streamsize>(texto.size()));
    if (fichero.bad()) {
        return ResultadoFichero::NoSePuedeAbrir;
    }
    texto.resize(static_cast<std::size_t>(fichero.gcount()));
    if (texto.size() > kTamanoMaximoFichero) {
        return ResultadoFichero::FormatoIncorrecto;
    }
    return LeerEscenario(escenario, texto);
}

ResultadoFichero GuardarEscenario(const CEscenario& escenario, const std::filesystem::path& ruta) {
    switch (EscribirFicheroSeguro(ruta, TextoEscenario(escenario))) {
    case ResultadoEscritura::Correcto:
        return ResultadoFichero::Correcto;
    case ResultadoEscritura::NoSePuedeCrear:
        return ResultadoFichero::NoSePuedeAbrir;
    case ResultadoEscritura::ErrorEscritura:
        break;
    }
    return ResultadoFichero::ErrorEscritura;
}

} // namespace modelo
