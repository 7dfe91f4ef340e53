// The PVGIS horizon CSV: its place lines, its column line, its points and its legend.
#include "modelo/entorno/FicheroHorizonte.h"

#include "modelo/texto/LecturaValores.h"
#include "modelo/texto/SeisDecimales.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace modelo {

namespace {

// Reads a PVGIS horizon into a PerfilHorizonte, stopping at the first fault with a message that
// names its line where it has one. AbrirHorizonte loads a regular file of bounded size and hands
// its text to LeerHorizontePvgis, which can also be called on text already in memory. That reader
// moves forward through place lines, points and legend, never back, and gathers the points beside
// their line numbers. Only after the last line are the points checked as a whole and given to
// PerfilHorizonte::Crear.
std::string Linea(int n) {
    return "Línea " + std::to_string(n) + ": ";
}

// A comma parts the values only where nothing else does: beside tabs or semicolons, it is a
// decimal comma, and "20,5" must not be read as 20 and 5.
bool EsSeparador(char c, bool conComa) {
    return c == '\t' || c == ';' || c == ' ' || (conComa && c == ',');
}

// The carriage return is removed only at the end, which lets files with CRLF line ends read like
// the rest. The result is a view into the caller's text.
std::string_view Recortar(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// The role of the comma is settled line by line: "-180.0,20.5" gives two fields, and "-180.0;20,5"
// also gives two, with the second kept whole. Runs of separators count as one, so an empty column
// vanishes instead of giving an empty field. The fields are views and live only as long as the
// text.
std::vector<std::string_view> Campos(std::string_view linea) {
    std::vector<std::string_view> campos;
    const bool conComa = linea.find_first_of("\t;") == std::string_view::npos;
    std::size_t i = 0;
    while (i < linea.size()) {
        while (i < linea.size() && EsSeparador(linea[i], conComa)) {
            ++i;
        }
        const std::size_t inicio = i;
        while (i < linea.size() && !EsSeparador(linea[i], conComa)) {
            ++i;
        }
        if (i > inicio) {
            campos.push_back(linea.substr(inicio, i - inicio));
        }
    }
    return campos;
}

// Beginnings of lines, not whole lines: what follows them is not read, so the place in the file
// has no effect on the profile.
constexpr auto kLugar = std::to_array<std::string_view>(
    {"Latitude", "Longitude", "Elevation", "Horizon height", "Radiation database"});
constexpr auto kLeyenda = std::to_array<std::string_view>(
    {"A:", "H_hor:", "A_sun(w):", "H_sun(w):", "A_sun(s):", "H_sun(s):"});
constexpr std::string_view kDerechos = "PVGIS (c)";

bool EmpiezaPorAlguno(std::string_view linea, std::span<const std::string_view> inicios) {
    for (std::string_view i : inicios) {
        if (linea.starts_with(i)) {
            return true;
        }
    }
    return false;
}

} // namespace

Resultado<PerfilHorizonte> LeerHorizontePvgis(std::string_view texto) {
    using R = Resultado<PerfilHorizonte>;
    // A blank line is what ends the points; one before the column line or within the legend
    // changes nothing.
    enum class Parte { Lugar, Puntos, Leyenda } parte = Parte::Lugar;
    std::vector<PuntoHorizonte> puntos;
    // Kept in step with puntos, index by index, so that the checks after the loop can still name a
    // line. Whatever adds or removes a point must do the same here.
    std::vector<int> lineaDe; // the file's line of each point
    int numero = 0;
    int lineaColumnas = 0;
    std::size_t columnas = 0; // named by the column line
    std::size_t desde = 0;
    // The comparison admits desde equal to the size, which happens after a final line feed and for
    // an empty text. That extra pass is recognised below and not counted as a line.
    while (desde <= texto.size()) {
        std::size_t hasta = texto.find('\n', desde);
        if (hasta == std::string_view::npos) {
            hasta = texto.size();
        }
        const std::string_view bruta = texto.substr(desde, hasta - desde);
        desde = hasta + 1;
        ++numero;
        if (hasta == texto.size() && bruta.empty()) {
            --numero; // after the last line feed: no line
            break;
        }
        const std::string_view linea = Recortar(bruta);
        // Recortar does not remove the mark, so the first line would otherwise be refused as an
        // unknown place line, quoting bytes that an editor does not show.
        if (numero == 1 && linea.starts_with("\xEF\xBB\xBF")) {
            return R::Error(Linea(1) + "el fichero empieza con una marca de orden de bytes; "
                                       "PVGIS no la escribe.");
        }
        if (linea.empty()) {
            if (parte == Parte::Puntos) {
                parte = Parte::Leyenda;
            }
            continue;
        }
        const std::vector<std::string_view> campos = Campos(linea);
        // Each case ends in continue, which goes on with the next line of the while loop, or in a
        // return; none falls into the next.
        switch (parte) {
        case Parte::Lugar:
            // Further columns after these two are accepted, and their number becomes the most
            // values a point line may have.
            if (campos.size() >= 2 && campos[0] == "A" && campos[1] == "H_hor") {
                parte = Parte::Puntos;
                lineaColumnas = numero;
                columnas = campos.size();
                continue;
            }
            if (EmpiezaPorAlguno(linea, kLugar)) {
                continue;
            }
            return R::Error(Linea(numero) + CitarValor(linea) +
                            " no es una línea de un horizonte de PVGIS: antes de los puntos se "
                            "esperan las del lugar (\"Latitude\", \"Longitude\"...) y la de "
                            "columnas, que empieza por \"A\" y \"H_hor\".");
        case Parte::Puntos: {
            // Two values are enough even when the column line names more, since only the azimuth
            // and the height are kept.
            if (campos.size() < 2) {
                return R::Error(Linea(numero) +
                                "se esperan el azimut y la altura del horizonte; "
                                "la línea da " +
                                CitarValor(linea) + ".");
            }
            // More values than columns: a comma read as a separator where it was a decimal
            // one ("-180,0,20,5" is not -180 and 0).
            if (campos.size() > columnas) {
                return R::Error(Linea(numero) + "da " + std::to_string(campos.size()) +
                                " valores y la línea de columnas " + std::to_string(lineaColumnas) +
                                " nombra " + std::to_string(columnas) +
                                "; si los números llevan coma decimal, PVGIS los escribe con "
                                "punto.");
            }
            std::array<double, 2> valores{};
            // Every field must be a number, though those after the second are then dropped: a
            // damaged value in a later column refuses the file.
            for (std::size_t k = 0; k < campos.size(); ++k) {
                const std::optional<double> v = LeerReal(campos[k]);
                if (!v) {
                    // A comma can survive inside a field only when the line also has tabs or
                    // semicolons, so here it is taken for a decimal comma and gets its own
                    // message.
                    const bool coma = campos[k].find(',') != std::string_view::npos;
                    return R::Error(Linea(numero) + "columna " + std::to_string(k + 1) + ": " +
                                    CitarValor(campos[k]) + " " +
                                    (coma ? std::string("lleva coma decimal: PVGIS escribe los "
                                                        "números con punto decimal.")
                                          : MotivoNumeroNoValido(campos[k])));
                }
                if (k < 2) {
                    // Rounded before the checks further down, so that range and order are judged
                    // on the values the profile will hold. Two azimuths that become equal by
                    // rounding are refused as not increasing.
                    valores[k] = RedondearComoFichero(*v);
                }
            }
            puntos.push_back({valores[0], valores[1]});
            lineaDe.push_back(numero);
            continue;
        }
        case Parte::Leyenda:
            if (EmpiezaPorAlguno(linea, kLeyenda) || linea.starts_with(kDerechos)) {
                continue;
            }
            return R::Error(Linea(numero) + CitarValor(linea) +
                            " no es una línea de un horizonte de PVGIS: tras los puntos y una "
                            "línea vacía solo se espera la leyenda (\"A: ...\", \"H_hor: ...\") "
                            "y \"PVGIS (c) ...\".");
        }
    }
    if (parte == Parte::Lugar) {
        return R::Error(Linea(std::max(numero, 1)) +
                        "no se encuentra la línea de columnas que empieza por "
                        "\"A\" y \"H_hor\": no es un horizonte de PVGIS.");
    }
    // Also reached when a blank line follows the column line at once, with nothing but legend
    // after it.
    if (puntos.empty()) {
        return R::Error(Linea(lineaColumnas) +
                        "el horizonte no tiene ningún punto tras la línea de columnas.");
    }
    // PVGIS gives −180° and 180° both, the same direction.
    if (puntos.size() >= 2 && puntos.front().azimut == -180.0 && puntos.back().azimut == 180.0) {
        // Both values have been rounded alike, so the exact comparison does not trip over digits
        // that were dropped.
        if (puntos.back().elevacion != puntos.front().elevacion) {
            return R::Error(Linea(lineaDe.back()) +
                            "el azimut 180° es el mismo que −180° de la línea " +
                            std::to_string(lineaDe.front()) + ", pero con otra altura.");
        }
        // Azimuths −180, 0 and 180 become −180 and 0, leaving the direction in the profile once. A
        // file that gives only one of the two ends keeps it.
        puntos.pop_back();
        lineaDe.pop_back();
    }
    // The profile's own checks, each about its line.
    for (std::size_t i = 0; i < puntos.size(); ++i) {
        const PuntoHorizonte& p = puntos[i];
        std::string valor;
        // 180° itself passes, as it may be the last point of a file that does not begin at −180°.
        if (p.azimut < -180.0 || p.azimut > 180.0) {
            EscribirSeisDecimales(valor, p.azimut);
            return R::Error(Linea(lineaDe[i]) + "el azimut " + valor +
                            " está fuera de −180° a 180° (0 al sur, 90 al oeste).");
        }
        if (p.elevacion < 0.0 || p.elevacion >= 90.0) {
            EscribirSeisDecimales(valor, p.elevacion);
            return R::Error(Linea(lineaDe[i]) + "la altura del horizonte " + valor +
                            " está fuera de 0° a 90° (sin llegar a 90°).");
        }
        // Strict growth refuses repeated azimuths as well as unordered ones. Comparing with the
        // previous point is enough, because that one has already passed.
        if (i > 0 && p.azimut <= puntos[i - 1].azimut) {
            return R::Error(Linea(lineaDe[i]) + "el azimut no crece respecto al de la línea " +
                            std::to_string(lineaDe[i - 1]) +
                            ": deben crecer de −180° (norte) por el este, el sur y el oeste.");
        }
    }
    return PerfilHorizonte::Crear(std::move(puntos));
}

// Adds to the reader what concerns the file: its kind, its size and its path in front of each
// message.
Resultado<PerfilHorizonte> AbrirHorizonte(const std::filesystem::path& ruta) {
    using R = Resultado<PerfilHorizonte>;
    // Opened first, then the open file is looked at; without O_NONBLOCK a FIFO would wait.
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return R::Error("No se puede abrir el fichero de horizonte " + ruta.string() + ": " +
                        std::strerror(errno) + ".");
    }
    // Closes the descriptor on every way out, the error returns below included.
    struct Cierre {
        int fd;
        ~Cierre() { ::close(fd); }
    } cierre{fd};
    struct stat st {};
    // Asks about the open descriptor and not the path, so the answer is about the very file that
    // will be read. A directory can be opened for reading and is turned away here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        return R::Error("El fichero de horizonte " + ruta.string() + " no es un fichero normal.");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // One byte more than the limit: a file of exactly the limit leaves that byte unfilled, and a
    // longer one fills it. This tells them apart without reading the rest or relying on the size
    // reported by fstat.
    std::string texto(kTamanoMaximoHorizonte + 1, '\0');
    std::size_t leidos = 0;
    // A read may deliver less than was asked for, so the loop goes on until the end of the file or
    // a full buffer. A call interrupted by a signal is simply repeated.
    while (leidos < texto.size()) {
        const ssize_t n = ::read(fd, texto.data() + leidos, texto.size() - leidos);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return R::Error("Error al leer el fichero de horizonte " + ruta.string() + ": " +
                            std::strerror(errno) + ".");
        }
        if (n == 0) {
            break;
        }
        leidos += static_cast<std::size_t>(n);
    }
    // Cuts the unfilled zeros, which would otherwise reach the reader as part of the last line.
    texto.resize(leidos);
    if (texto.size() > kTamanoMaximoHorizonte) {
        return R::Error("El fichero de horizonte " + ruta.string() + " pasa de 1 MiB.");
    }
    Resultado<PerfilHorizonte> r = LeerHorizontePvgis(texto);
    // The reader's message keeps its line number and gains the path, which the reader does not
    // know.
    if (!r) {
        return R::Error("Fichero de horizonte " + ruta.string() + ": " + r.Mensaje());
    }
    return r;
}

} // namespace modelo
