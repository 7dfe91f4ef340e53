// OBJ meshes: a check of every vertex and face line that names the line, then tinyobjloader's
// reading and splitting of the polygons, then the unit and the axes.
#include "modelo/ficheros/LecturaObj.h"

#include "modelo/entorno/LectorMallas.h"

#include <tiny_obj_loader.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <string>

namespace modelo {

namespace {

// Turns OBJ text into a CMalla in metres with z up, in two passes over the same text. Comprobar
// goes first and stops at the first bad vertex or face line, so that such faults are reported with
// their line number. tinyobjloader then parses the text again and splits the polygons, and
// LeerMallaObj copies the result into the mesh, scaling and turning the vertices on the way.
// AbrirMallaObj puts the file handling in front of that and the file's name before the messages.
bool EsBlanco(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// The next word of `linea` (blanks between), consumed; empty at the end.
std::string_view Palabra(std::string_view& linea) {
    std::size_t i = 0;
    while (i < linea.size() && EsBlanco(linea[i])) {
        ++i;
    }
    std::size_t j = i;
    while (j < linea.size() && !EsBlanco(linea[j])) {
        ++j;
    }
    const std::string_view palabra = linea.substr(i, j - i);
    linea.remove_prefix(j);
    return palabra;
}

// The whole word must be a number: from_chars stops at the first character it cannot use, so
// "1.5x" leaves r.ptr short of fin and is refused. It also accepts "inf" and "nan", which isfinite
// turns away.
bool Real(std::string_view texto, double& x) {
    const char* fin = texto.data() + texto.size();
    const char* inicio = texto.data();
    // from_chars takes no leading "+", which OBJ writers may put.
    if (inicio != fin && *inicio == '+') {
        ++inicio;
    }
    const auto r = std::from_chars(inicio, fin, x);
    return r.ec == std::errc() && r.ptr == fin && std::isfinite(x);
}

std::string EnLinea(long long linea, const std::string& motivo) {
    return "línea " + std::to_string(linea) + ": " + motivo;
}

// What the check found: the counts, or the first fault with its line.
struct Recuento {
    long long vertices = 0;
    long long triangulos = 0;
    long long mayorIndice = 0;      // the largest index from 1 that a face names
    long long lineaMayorIndice = 0; // and where
    std::string error;
};

Recuento Comprobar(std::string_view texto) {
    Recuento r;
    long long numero = 0;
    while (!texto.empty()) {
        const std::size_t salto = texto.find('\n');
        std::string_view linea = texto.substr(0, salto);
        // Without a line feed this is the last line and the text must be emptied explicitly: npos
        // + 1 wraps to 0, so substr would give the same text back and the loop would not end.
        texto = salto == std::string_view::npos ? std::string_view() : texto.substr(salto + 1);
        ++numero;
        const std::string_view orden = Palabra(linea);
        if (orden == "v") {
            for (int k = 0; k < 3; ++k) {
                double x = 0.0;
                const std::string_view valor = Palabra(linea);
                if (valor.empty()) {
                    r.error = EnLinea(numero, "el vértice no tiene tres coordenadas.");
                    return r;
                }
                if (!Real(valor, x)) {
                    r.error = EnLinea(numero, "«" + std::string(valor) +
                                                  "» no es una coordenada (un número finito).");
                    return r;
                }
            }
            ++r.vertices;
        } else if (orden == "f") {
            long long esquinas = 0;
            for (std::string_view esquina = Palabra(linea); !esquina.empty();
                 esquina = Palabra(linea)) {
                // A corner may be written 7, 7/2, 7//3 or 7/2/3; the vertex is the part before the
                // first slash. With no slash, find gives npos and the whole word is taken.
                const std::string_view indice = esquina.substr(0, esquina.find('/'));
                long long i = 0;
                const auto leido = std::from_chars(indice.data(), indice.data() + indice.size(), i);
                // Indices count from 1, so 0 is refused. A negative one counts back from the last
                // vertex read so far: after 4 vertices, -4 is the first and -5 names none. A
                // positive one may name a vertex further down the file, so it waits for the check
                // after the loop.
                if (leido.ec != std::errc() || leido.ptr != indice.data() + indice.size() ||
                    i == 0 || (i < 0 && -i > r.vertices)) {
                    r.error = EnLinea(numero, "«" + std::string(esquina) +
                                                  "» no es el índice de ningún vértice.");
                    return r;
                }
                // The largest index is enough to keep: if that vertex exists, so do those of the
                // smaller positive ones. The strict comparison keeps the first line that names it.
                if (i > r.mayorIndice) {
                    r.mayorIndice = i;
                    r.lineaMayorIndice = numero;
                }
                ++esquinas;
            }
            if (esquinas < 3) {
                r.error = EnLinea(numero, "la cara tiene menos de tres vértices.");
                return r;
            }
            // A quad adds 2 triangles, a triangle 1. The total is tested after each face, so a
            // file with too many is given up before tinyobjloader sees it.
            r.triangulos += esquinas - 2;
            if (r.triangulos > kMaximoTriangulosObj) {
                r.error = "tiene más de " + std::to_string(kMaximoTriangulosObj) +
                          " triángulos: es demasiado grande para un obstáculo.";
                return r;
            }
        }
    }
    // The number of vertices is final only here. With 8 vertices and 9 as the largest index, the
    // message gives the first face line that names 9.
    if (r.mayorIndice > r.vertices) {
        r.error = EnLinea(r.lineaMayorIndice, "la cara nombra el vértice " +
                                                  std::to_string(r.mayorIndice) + ", y sólo hay " +
                                                  std::to_string(r.vertices) + ".");
    } else if (r.triangulos == 0) {
        r.error = "no contiene ninguna cara (líneas «f»).";
    }
    return r;
}

// The y-up case is a rotation, not a mirror image, so the corners of a triangle keep their sense
// of turning. In centimetres, (100, 200, 300) becomes (1, -3, 2): the height of 200 ends as z = 2
// m.
Vector3 AMetrosZArriba(double x, double y, double z, double escala, EjeVerticalMalla ejes) {
    if (ejes == EjeVerticalMalla::Y) {
        return {escala * x, -escala * z, escala * y};
    }
    return {escala * x, escala * y, escala * z};
}

} // namespace

// Metres leave the switch for the 1.0 at the end, which also serves a value outside the
// enumeration.
double MetrosPorUnidad(UnidadMalla unidad) {
    switch (unidad) {
    case UnidadMalla::Metro:
        break;
    case UnidadMalla::Centimetro:
        return 0.01;
    case UnidadMalla::Milimetro:
        return 0.001;
    }
    return 1.0;
}

Resultado<CMalla> LeerMallaObj(std::string_view texto, UnidadMalla unidad, EjeVerticalMalla ejes) {
    if (texto.size() > kMaximoBytesObj) {
        return Resultado<CMalla>::Error("es demasiado grande (más de " +
                                        std::to_string(kMaximoBytesObj / (1024 * 1024)) + " MiB).");
    }
    const Recuento recuento = Comprobar(texto);
    if (!recuento.error.empty()) {
        return Resultado<CMalla>::Error(recuento.error);
    }
    tinyobj::ObjReaderConfig config;
    config.triangulate = true;
    // Colours play no part in the mesh, so the reader need not fill in default ones.
    config.vertex_color = false;
    tinyobj::ObjReader lector;
    // From memory, with no material text: the reader opens no file of its own.
    if (!lector.ParseFromString(std::string(texto), std::string(), config)) {
        return Resultado<CMalla>::Error("no es un fichero OBJ: " + lector.Error());
    }
    const std::vector<tinyobj::real_t>& v = lector.GetAttrib().vertices;
    const double escala = MetrosPorUnidad(unidad);
    CMalla malla;
    const int numVertices = static_cast<int>(v.size() / 3);
    std::size_t triangulos = 0;
    // The mesh is sized by the triangles the reader delivered, not by recuento.triangulos, because
    // its splitting need not yield the number counted beforehand.
    for (const tinyobj::shape_t& forma : lector.GetShapes()) {
        triangulos += forma.mesh.indices.size() / 3;
    }
    if (triangulos == 0) {
        return Resultado<CMalla>::Error("no contiene ninguna cara (líneas «f»).");
    }
    // The loops below write vertices and faces by index, so the sizes must be set first.
    malla.Dimensionar(numVertices, static_cast<int>(triangulos));
    for (int i = 0; i < numVertices; ++i) {
        malla.vertices[i] = AMetrosZArriba(v[3 * i], v[3 * i + 1], v[3 * i + 2], escala, ejes);
        for (const double c : malla.vertices[i]) {
            // Written as a negated <= so that a NaN fails too. The limit applies after scaling:
            // 2e9 in millimetres is 2e6 m and is refused, 5e8 is 5e5 m and passes.
            if (!(std::fabs(c) <= kMaximaCoordenadaObj)) {
                return Resultado<CMalla>::Error(
                    "el vértice " + std::to_string(i + 1) + " está a más de " +
                    std::to_string(static_cast<long long>(kMaximaCoordenadaObj)) +
                    " m del origen.");
            }
        }
    }
    // Runs on across the shapes, which all end in the one mesh. Their vertex indices refer to the
    // file's common vertex list, so they need no offset per shape.
    std::size_t f = 0;
    for (const tinyobj::shape_t& forma : lector.GetShapes()) {
        const std::vector<tinyobj::index_t>& indices = forma.mesh.indices;
        for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
            for (int e = 0; e < 3; ++e) {
                const int i = indices[k + e].vertex_index;
                if (i < 0 || i >= numVertices) {
                    return Resultado<CMalla>::Error("una cara nombra un vértice que no existe.");
                }
                malla.caras[f][e] = i;
            }
            ++f;
        }
    }
    // Works from the corners, so it has to follow the last write to vertices and faces.
    malla.CalcularNormales();
    return malla;
}

Resultado<CMalla> AbrirMallaObj(const std::filesystem::path& ruta, UnidadMalla unidad,
                                EjeVerticalMalla ejes) {
    const std::string nombre = "«" + ruta.string() + "»: ";
    const auto fallo = [&](const std::string& motivo) {
        return Resultado<CMalla>::Error(nombre + motivo);
    };
    // Without O_NONBLOCK, opening a FIFO with no writer would wait for ever.
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, since a later library call may change errno.
        const int error = errno;
        return fallo(error == ENOENT                     ? "no existe."
                     : error == EACCES || error == EPERM ? "no hay permiso para leerlo."
                                                         : "no se puede abrir.");
    }
    std::string texto;
    {
        // Closes the descriptor on every way out of this block, the early returns included, and
        // before the parsing starts.
        struct Cierre {
            int fd;
            ~Cierre() { ::close(fd); }
        } cierre{fd};
        struct stat st {};
        // Asks the open descriptor, not the path, so the file examined is the one read even if the
        // path is replaced meanwhile.
        if (::fstat(fd, &st) != 0) {
            return fallo("no se puede abrir.");
        }
        if (S_ISDIR(st.st_mode)) {
            return fallo("es una carpeta.");
        }
        if (!S_ISREG(st.st_mode)) {
            return fallo("no es un fichero normal (es una tubería, un socket o un dispositivo).");
        }
        if (static_cast<unsigned long long>(st.st_size) > kMaximoBytesObj) {
            return fallo("es demasiado grande (más de " +
                         std::to_string(kMaximoBytesObj / (1024 * 1024)) + " MiB).");
        }
        // One byte more than allowed tells a file that grew past the limit.
        texto.resize(static_cast<std::size_t>(st.st_size) + 1);
        std::size_t leidos = 0;
        // read may deliver less than asked, so it is repeated until the end of the file or a full
        // buffer; a call interrupted by a signal is simply tried again.
        while (leidos < texto.size()) {
            const ssize_t n = ::read(fd, texto.data() + leidos, texto.size() - leidos);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                return fallo("no se puede leer.");
            }
            if (n == 0) {
                break;
            }
            leidos += static_cast<std::size_t>(n);
            // A full buffer means the file is longer than fstat said: 100 bytes announced give a
            // buffer of 101, then 202. Growth stops at kMaximoBytesObj + 1, and filling that ends
            // the loop with a text LeerMallaObj refuses as too large.
            if (leidos == texto.size() && texto.size() <= kMaximoBytesObj) {
                texto.resize(std::min(kMaximoBytesObj + 1, 2 * texto.size()));
            }
        }
        // Drops the unused tail, at least the spare byte when the file kept its size.
        texto.resize(leidos);
    }
    Resultado<CMalla> malla = LeerMallaObj(texto, unidad, ejes);
    if (!malla) {
        return fallo(malla.Mensaje());
    }
    return malla;
}

Resultado<CMalla> LeerFicheroMallaObj(const std::string& ruta) {
    return AbrirMallaObj(ruta, UnidadMalla::Metro, EjeVerticalMalla::Z);
}

void InstalarLectorObj() {
    InstalarLectorMalla(&LeerFicheroMallaObj);
}

} // namespace modelo
