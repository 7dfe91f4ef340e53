// The ".esc" file: its table of fields, the writer and the all-or-nothing reader, and the
// save that replaces the target only once the new file is safely on disk.
#include "modelo/ficheros/FicheroEscenario.h"

#include "modelo/base/Afirmacion.h"
#include "modelo/entorno/LectorMallas.h"
#include "modelo/escenario/ValidacionEscenario.h"
#include "modelo/ficheros/EscrituraSegura.h"
#include "modelo/ficheros/LineaEnergia.h"
#include "modelo/ficheros/LineaHorizonte.h"
#include "modelo/ficheros/LineaNotas.h"
#include "modelo/ficheros/LineasClave.h"
#include "modelo/ficheros/LineasModulo.h"
#include "modelo/ficheros/LineasMomento.h"
#include "modelo/ficheros/LineasObstaculos.h"
#include "modelo/texto/LecturaValores.h"
#include "modelo/texto/SeisDecimales.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <system_error>
#include <type_traits>
#include <variant>
#include <vector>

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

void EscribirValor(std::string& texto, double valor) {
    EscribirSeisDecimales(texto, valor);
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

// Hands out the values of a text one by one: each is the run of characters between blanks. It
// counts the file's own lines as it goes, for the messages: blank lines or a value too many or
// too few put the values on other lines than the format's.
class LectorValores {
public:
    explicit LectorValores(std::string_view texto) : resto_(texto) {}

    // False, leaving `valor` alone, when the text has ended or the value is not a finite number.
    // More decimals than the file's six are rounded off, as a save would.
    bool Leer(double& valor) {
        const bool leido = Tomar(LeerReal(Siguiente()), valor);
        if (leido) {
            valor = RedondearComoFichero(valor);
        }
        return leido;
    }

    // Counts are whole numbers: "108.0" is refused like any other non-integer.
    bool Leer(int& valor) { return Tomar(LeerEntero(Siguiente()), valor); }

    // The text of the value read last: empty when the text had ended.
    std::string_view Ultimo() const { return ultimo_; }
    // The file's line, from 1, of the value read last (of the end when the text had ended).
    int LineaUltimo() const { return lineaUltimo_; }
    // What follows the value read last.
    std::string_view Resto() const { return resto_; }

private:
    std::string_view Siguiente() {
        std::size_t inicio = 0;
        while (inicio < resto_.size() && EsBlanco(resto_[inicio])) {
            linea_ += resto_[inicio] == '\n';
            ++inicio;
        }
        std::size_t fin = inicio;
        while (fin < resto_.size() && !EsBlanco(resto_[fin])) {
            ++fin;
        }
        ultimo_ = resto_.substr(inicio, fin - inicio);
        lineaUltimo_ = linea_;
        resto_.remove_prefix(fin);
        return ultimo_;
    }

    template <class T> static bool Tomar(const std::optional<T>& leido, T& valor) {
        if (leido) {
            valor = *leido;
        }
        return leido.has_value();
    }

    std::string_view resto_;
    std::string_view ultimo_;
    int linea_ = 1;
    int lineaUltimo_ = 1;
};

std::string Citar(std::string_view texto) {
    return CitarValor(texto);
}

// The line of the file that holds a field.
int LineaDelCampo(const ValorRechazado& r) {
    const bool derecha = r.vertiente <= 0;
    switch (r.campo) {
    case CampoEscenario::Alto:
    case CampoEscenario::Ancho:
    case CampoEscenario::Largo:
        return 1;
    case CampoEscenario::InclinacionTejado:
    case CampoEscenario::OrientacionNave:
        return 2;
    case CampoEscenario::AltoPanel:
    case CampoEscenario::AnchoPanel:
    case CampoEscenario::SeparacionPaneles:
        return derecha ? 3 : 6;
    case CampoEscenario::Inclinacion:
    case CampoEscenario::Orientacion:
    case CampoEscenario::SeparacionFilas:
    case CampoEscenario::Inicio:
        return derecha ? 4 : 7;
    case CampoEscenario::AzimutCamara:
    case CampoEscenario::ElevacionCamara:
    case CampoEscenario::DistanciaCamara:
        return 9;
    case CampoEscenario::AzimutSol:
    case CampoEscenario::ElevacionSol:
    case CampoEscenario::DistanciaSol:
        return 10;
    case CampoEscenario::Latitud:
        return 11;
    }
    return 0;
}

InformeFichero Fallo(ResultadoFichero tipo, std::string motivo, int linea = 0) {
    return {tipo, linea, std::move(motivo), {}};
}

// What the keyed lines hold, apart from the scenario until the whole file is accepted.
struct LineasLeidas {
    std::string notas;
    PerfilHorizonte horizonte;
    std::array<Retranqueos, 2> retranqueos{}; // none without the line
    std::vector<CObstaculo> obstaculos;
    AjustesEnergia energia; // the defaults without an "Energia" line
    std::optional<ModuloFV> modulo;
    int modulosPorCadena = kModulosPorCadenaPorDefecto;
};

struct ClaveConocida {
    std::string_view clave;
    bool repetible; // may stand on several lines (one item each)
    // The reason the value is refused, or empty once it is held in `leidas`.
    std::string (*leer)(std::string_view valor, LineasLeidas& leidas);
};

// The keyed lines this program reads, in the order it writes them. The notes first: readers
// that know no other key look for them on line 14. The light model's settings come after the
// far horizon's line.
constexpr auto kClaves = std::to_array<ClaveConocida>({
    {kClaveNotas, false,
     [](std::string_view valor, LineasLeidas& leidas) {
         Resultado<std::string> notas = LeerValorNotas(valor);
         if (notas) {
             leidas.notas = std::move(notas).Valor();
         }
         return notas.Mensaje();
     }},
    {kClaveHorizonte, false,
     [](std::string_view valor, LineasLeidas& leidas) {
         Resultado<PerfilHorizonte> horizonte = LeerValorHorizonte(valor);
         if (horizonte) {
             leidas.horizonte = std::move(horizonte).Valor();
         }
         return horizonte.Mensaje();
     }},
    {kClaveEnergia, false,
     [](std::string_view valor, LineasLeidas& leidas) {
         Resultado<AjustesEnergia> energia = LeerValorEnergia(valor);
         if (energia) {
             leidas.energia = std::move(energia).Valor();
         }
         return energia.Mensaje();
     }},
    {kClaveModulo, false,
     [](std::string_view valor, LineasLeidas& leidas) {
         Resultado<ModuloFV> modulo = LeerValorModulo(valor);
         if (modulo) {
             leidas.modulo = std::move(modulo).Valor();
         }
         return modulo.Mensaje();
     }},
    {kClaveCadenas, false,
     [](std::string_view valor, LineasLeidas& leidas) {
         const Resultado<int> n = LeerValorCadenas(valor);
         if (n) {
             leidas.modulosPorCadena = n.Valor();
         }
         return n.Mensaje();
     }},
    {kClaveRetranqueos, false,
     [](std::string_view valor, LineasLeidas& leidas) {
         Resultado<std::array<Retranqueos, 2>> r = LeerValorRetranqueos(valor);
         if (r) {
             leidas.retranqueos = r.Valor();
         }
         return r.Mensaje();
     }},
    {kClaveObstaculo, true,
     [](std::string_view valor, LineasLeidas& leidas) {
         Resultado<CObstaculo> o = LeerValorObstaculo(valor);
         if (o) {
             leidas.obstaculos.push_back(std::move(o).Valor());
         }
         return o.Mensaje();
     }},
});

// `carpeta`: the folder of the file written, for the meshes' paths; empty: as they are held.
std::vector<LineaClave> LineasDelEscenario(const CEscenario& escenario,
                                           const std::filesystem::path& carpeta) {
    std::vector<LineaClave> lineas;
    if (!escenario.notas.empty()) {
        lineas.push_back({kClaveNotas, EscaparNotas(escenario.notas)});
    }
    if (!escenario.horizonte.Plano()) {
        lineas.push_back({kClaveHorizonte, EscribirValorHorizonte(escenario.horizonte)});
    }
    // Only once changed: a file without the line comes back without it.
    if (!escenario.energia.PorDefecto()) {
        lineas.push_back({kClaveEnergia, TextoValorEnergia(escenario.energia)});
    }
    if (escenario.modulo) {
        lineas.push_back({kClaveModulo, ValorModulo(*escenario.modulo)});
    }
    // With a module always, so that its strings are written as they are; without one only
    // when the user chose other than the default.
    if (escenario.modulo || escenario.modulosPorCadena != kModulosPorCadenaPorDefecto) {
        lineas.push_back({kClaveCadenas, ValorCadenas(escenario.modulosPorCadena)});
    }
    const std::array<Retranqueos, 2> retranqueos{escenario.vertientes[0].retranqueos,
                                                 escenario.vertientes[1].retranqueos};
    if (retranqueos[0].Alguno() || retranqueos[1].Alguno()) {
        lineas.push_back({kClaveRetranqueos, TextoRetranqueos(retranqueos)});
    }
    for (const CObstaculo& o : escenario.obstaculos) {
        if (o.tipo == TipoObstaculo::Malla && !carpeta.empty()) {
            CObstaculo relativo = o;
            relativo.fichero = RutaParaFichero(o.fichero, carpeta);
            lineas.push_back({kClaveObstaculo, TextoObstaculo(relativo)});
        } else {
            lineas.push_back({kClaveObstaculo, TextoObstaculo(o)});
        }
    }
    return lineas;
}

struct LecturaClaves {
    LineasLeidas leidas;
    bool saltoDeLineaFinal = false; // the last keyed line ends the file with a lone line feed
    bool hayLineas = false;
    InformeFichero fallo; // Correcto when every keyed line could be read
};

LecturaClaves LeerClaves(std::string_view resto, int ultimaLinea) {
    std::array<std::string_view, kClaves.size()> nombres;
    std::transform(kClaves.begin(), kClaves.end(), nombres.begin(),
                   [](const ClaveConocida& c) { return c.clave; });
    const LecturaLineasClave lectura = LeerLineasClave(resto, ultimaLinea, nombres);
    LecturaClaves claves;
    if (lectura.lineaMala != 0) {
        claves.fallo =
            Fallo(ResultadoFichero::FormatoIncorrecto, lectura.motivo, lectura.lineaMala);
        return claves;
    }
    std::array<int, kClaves.size()> primeraLinea{};
    for (const LineaClaveLeida& l : lectura.lineas) {
        const auto i = static_cast<std::size_t>(std::find(nombres.begin(), nombres.end(), l.clave) -
                                                nombres.begin());
        if (primeraLinea[i] != 0 && !kClaves[i].repetible) {
            claves.fallo = Fallo(ResultadoFichero::FormatoIncorrecto,
                                 "la línea «" + std::string(l.clave) + "» ya estaba en la línea " +
                                     std::to_string(primeraLinea[i]) + "; solo puede haber una.",
                                 l.linea);
            return claves;
        }
        primeraLinea[i] = primeraLinea[i] == 0 ? l.linea : primeraLinea[i];
        if (std::string motivo = kClaves[i].leer(l.valor, claves.leidas); !motivo.empty()) {
            claves.fallo = Fallo(ResultadoFichero::FormatoIncorrecto, std::move(motivo), l.linea);
            return claves;
        }
    }
    claves.hayLineas = !lectura.lineas.empty();
    claves.saltoDeLineaFinal = lectura.saltoDeLineaFinal;
    return claves;
}

} // namespace

std::string TextoEscenario(const CEscenario& escenario) {
    return TextoEscenario(escenario, {});
}

std::string TextoEscenario(const CEscenario& escenario, const std::filesystem::path& carpeta) {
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
    if (escenario.tieneMomento) {
        texto += TextoMomento(escenario.Momento());
    }
    texto += TextoLineasClave(LineasDelEscenario(escenario, carpeta), escenario.tieneMomento,
                              escenario.tieneMomento && escenario.lugar.has_value());
    if (escenario.saltoDeLineaFinal) {
        texto += '\n';
    }
    return texto;
}

InformeFichero LeerEscenario(CEscenario& escenario, std::string_view texto) {
    return LeerEscenario(escenario, texto, {});
}

InformeFichero LeerEscenario(CEscenario& escenario, std::string_view texto,
                             const std::filesystem::path& carpeta) {
    ValoresLeidos leidos{escenario.nave, escenario.vertientes, CObservador{}, CObservador{},
                         escenario.latitud};
    LectorValores lector(texto);
    // The file's line of the first value of each line of the format, for the messages.
    std::array<int, 12> lineaEnFichero{};
    int lineaMala = 0;          // of the format
    int lineaMalaEnFichero = 0; // of the file
    std::string_view textoMalo;
    bool esEntero = false;
    int desfase = 0; // the file's line less the format's, at the last value read
    RecorrerCampos(leidos, [&](int linea, auto& valor) {
        if (lineaMala != 0) {
            return;
        }
        if (!lector.Leer(valor)) {
            lineaMala = linea;
            textoMalo = lector.Ultimo();
            // A value missing at the end belongs where the format puts it, as far as the
            // lines read so far had it.
            lineaMalaEnFichero = textoMalo.empty() ? linea + desfase : lector.LineaUltimo();
            esEntero = std::is_same_v<std::remove_cvref_t<decltype(valor)>, int>;
            return;
        }
        desfase = lector.LineaUltimo() - linea;
        if (lineaEnFichero[static_cast<std::size_t>(linea)] == 0) {
            lineaEnFichero[static_cast<std::size_t>(linea)] = lector.LineaUltimo();
        }
    });
    if (lineaMala != 0) {
        std::string motivo =
            textoMalo.empty() ? "falta un número; el fichero acaba antes."
                              : Citar(textoMalo) + " " + MotivoNumeroNoValido(textoMalo, esEntero);
        if (lineaMalaEnFichero != lineaMala) {
            motivo += " Ahí se esperaba un valor de la línea " + std::to_string(lineaMala) +
                      " del formato: una línea en blanco, o un valor de más o de menos antes, "
                      "desplazan los valores.";
        }
        return Fallo(ResultadoFichero::FormatoIncorrecto, std::move(motivo), lineaMalaEnFichero);
    }
    const int ultimaLinea = lector.LineaUltimo();
    const auto enFichero = [&](int linea) {
        return linea >= 1 && linea <= 11 && lineaEnFichero[static_cast<std::size_t>(linea)] != 0
                   ? lineaEnFichero[static_cast<std::size_t>(linea)]
                   : linea;
    };
    // First: a keyed line on the moment's line is named as such, not as a bad date.
    LecturaClaves claves = LeerClaves(lector.Resto(), ultimaLinea);
    if (claves.fallo != ResultadoFichero::Correcto) {
        return claves.fallo;
    }
    const LecturaMomento lectura = LeerMomento(lector.Resto(), ultimaLinea);
    if (lectura.lineaMala != 0) {
        return Fallo(ResultadoFichero::FormatoIncorrecto, lectura.motivo, lectura.lineaMala);
    }
    for (int i = 0; i < 2; ++i) {
        leidos.vertientes[i].retranqueos = claves.leidas.retranqueos[i];
    }
    // The meshes through the reader installed, if any; one that cannot be read stays, without
    // its triangles, and is saved as it was.
    std::string aviso;
    for (const MallaNoCargada& m :
         CargarMallasObstaculos(claves.leidas.obstaculos, carpeta.string())) {
        aviso += (aviso.empty() ? "" : "\n") + std::string("La malla de «") +
                 claves.leidas.obstaculos[static_cast<std::size_t>(m.obstaculo)].nombre +
                 "» no se ha podido leer: " + m.motivo +
                 " El obstáculo se conserva sin triángulos y se guarda como estaba.";
    }
    const ResultadoCarga carga =
        escenario.Cargar(leidos.nave, leidos.vertientes, leidos.camara, leidos.sol, leidos.latitud,
                         lectura.momento, std::move(claves.leidas.obstaculos));
    if (carga.obstaculoRechazado) {
        return Fallo(ResultadoFichero::ValorImposible,
                     "valor imposible. " + carga.obstaculoRechazado->Mensaje());
    }
    if (!carga.momentoImposible.empty()) {
        return Fallo(ResultadoFichero::ValorImposible, "valor imposible. " + carga.momentoImposible,
                     ultimaLinea + 1);
    }
    if (carga.rechazado) {
        return Fallo(ResultadoFichero::ValorImposible,
                     "valor imposible. " + carga.rechazado->Mensaje(),
                     enFichero(LineaDelCampo(*carga.rechazado)));
    }
    if (!carga.Correcto()) {
        return Fallo(ResultadoFichero::DistribucionRechazada,
                     std::string("los paneles no se pueden distribuir. ") +
                         DescribirResultado(carga.distribucion));
    }
    // Only a line feed right after the last value: blanks, CR LF or empty lines at the end could
    // not come back byte for byte anyway.
    escenario.saltoDeLineaFinal = claves.hayLineas ? claves.saltoDeLineaFinal
                                                   : texto.size() >= 2 && texto.back() == '\n' &&
                                                         !EsBlanco(texto[texto.size() - 2]);
    escenario.notas = std::move(claves.leidas.notas);
    escenario.horizonte = std::move(claves.leidas.horizonte);
    escenario.energia = claves.leidas.energia;
    escenario.modulo = std::move(claves.leidas.modulo);
    escenario.modulosPorCadena = claves.leidas.modulosPorCadena;
    InformeFichero informe;
    informe.aviso = std::move(aviso);
    return informe;
}

InformeFichero AbrirEscenario(CEscenario& escenario, const std::filesystem::path& ruta) {
    // Without O_NONBLOCK, opening a FIFO with no writer would wait for ever.
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return Fallo(ResultadoFichero::NoSePuedeAbrir, error == ENOENT ? "no existe."
                                                       : error == EACCES || error == EPERM
                                                           ? "no hay permiso para leerlo."
                                                           : "no se puede abrir.");
    }
    std::string texto;
    {
        struct Cierre {
            int fd;
            ~Cierre() { ::close(fd); }
        } cierre{fd};
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            return Fallo(ResultadoFichero::NoSePuedeAbrir, "no se puede abrir.");
        }
        if (S_ISDIR(st.st_mode)) {
            return Fallo(ResultadoFichero::NoSePuedeAbrir, "es una carpeta.");
        }
        if (!S_ISREG(st.st_mode)) {
            return Fallo(ResultadoFichero::NoSePuedeAbrir,
                         DescribirEscritura(ResultadoEscritura::NoEsFicheroNormal));
        }
        // One byte more than allowed tells a file at the limit from a larger one.
        texto.resize(kTamanoMaximoFichero + 1);
        std::size_t leidos = 0;
        while (leidos < texto.size()) {
            const ssize_t n = ::read(fd, texto.data() + leidos, texto.size() - leidos);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                return Fallo(ResultadoFichero::NoSePuedeAbrir, "no se puede leer.");
            }
            if (n == 0) {
                break;
            }
            leidos += static_cast<std::size_t>(n);
        }
        texto.resize(leidos);
    }
    if (texto.size() > kTamanoMaximoFichero) {
        return Fallo(ResultadoFichero::FormatoIncorrecto,
                     "es demasiado grande para ser un escenario (más de 1 MiB).");
    }
    return LeerEscenario(escenario, texto, ruta.parent_path());
}

namespace {

// The folder a file goes in, absolute, for the meshes' relative paths; empty when unknown.
std::filesystem::path CarpetaAbsoluta(const std::filesystem::path& ruta) {
    std::error_code error;
    const std::filesystem::path absoluta = std::filesystem::absolute(ruta, error);
    return error ? std::filesystem::path{} : absoluta.parent_path();
}

} // namespace

InformeFichero GuardarEscenario(const CEscenario& escenario, const std::filesystem::path& ruta) {
    int causa = 0;
    const ResultadoEscritura r =
        EscribirFicheroSeguro(ruta, TextoEscenario(escenario, CarpetaAbsoluta(ruta)), &causa);
    switch (r) {
    case ResultadoEscritura::Correcto:
        return {};
    case ResultadoEscritura::NoSePuedeCrear:
    case ResultadoEscritura::NoEsFicheroNormal:
        return Fallo(ResultadoFichero::NoSePuedeAbrir, DescribirEscritura(r, causa));
    case ResultadoEscritura::ErrorEscritura:
        break;
    }
    return Fallo(ResultadoFichero::ErrorEscritura, DescribirEscritura(r, causa));
}

std::string DescribirInforme(const InformeFichero& informe, const std::filesystem::path& ruta) {
    if (informe.tipo == ResultadoFichero::Correcto) {
        return {};
    }
    std::string texto = "«" + ruta.string() + "»";
    if (informe.linea > 0) {
        texto += ", línea " + std::to_string(informe.linea);
    }
    return texto + ": " + informe.motivo;
}

} // namespace modelo
