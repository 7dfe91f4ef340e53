// The roof plan written by dxflib: tables, the slopes' outlines, the panels and their numbers.
#include "modelo/ficheros/PlantaDxf.h"

#include "modelo/entorno/GeometriaObstaculo.h"
#include "modelo/ficheros/EscrituraSegura.h"
#include "modelo/geometria/Colocacion.h"

#include <dxflib/dl_dxf.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

namespace modelo {

namespace {

namespace fs = std::filesystem;

using Punto2 = std::array<double, 2>;

// The hall's corners of each slope's roof, eave first (Escena.cpp's hall mesh).
constexpr std::array<std::array<int, 4>, 2> kEsquinasTejado{{{1, 6, 7, 2}, {3, 8, 7, 2}}};

// Indexed by slope, 0 the right and 1 the left, like the layer names and escenario.vertientes.
constexpr std::array<int, 2> kCuerpos{kCuerpoVertienteDerecha, kCuerpoVertienteIzquierda};

// DXF colour numbers: the outlines white, the panels blue as in the view, the numbers grey.
constexpr int kColorContorno = 7;
constexpr int kColorPaneles = 5;
constexpr int kColorNumeros = 8;
constexpr int kColorNorte = 1;
constexpr int kColorObstaculos = 30;
// m, of an obstacle's name.
constexpr double kAlturaNombre = 0.3;

// A private file that is gone when this goes, whatever happened in between.
class FicheroTemporal {
public:
    // Creates the file at once under a unique name, readable by its owner alone, and closes it,
    // since dxflib opens it again by its path. When creation fails the path stays empty, which is
    // what Valido reports.
    FicheroTemporal() {
        std::error_code error;
        const fs::path carpeta = fs::temp_directory_path(error);
        std::string plantilla = (error ? fs::path("/tmp") : carpeta) / "tolveapaneles-XXXXXX";
        // mkostemp replaces the six X in the string itself, hence the writable copy and data().
        const int fd = ::mkostemp(plantilla.data(), O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            ruta_ = plantilla;
        }
    }
    ~FicheroTemporal() {
        // An empty path means that nothing was created, so there is nothing to remove.
        if (!ruta_.empty()) {
            ::unlink(ruta_.c_str());
        }
    }
    // A copy would share the path, and the first of the two to go would delete the file under the
    // other.
    FicheroTemporal(const FicheroTemporal&) = delete;
    FicheroTemporal& operator=(const FicheroTemporal&) = delete;

    bool Valido() const { return !ruta_.empty(); }
    const std::string& Ruta() const { return ruta_; }

    // Its bytes, or nothing when it cannot be read back.
    std::optional<std::string> Leer() const {
        const int fd = ::open(ruta_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return std::nullopt;
        }
        std::string texto;
        char bloque[65536];
        for (;;) {
            // One read may return fewer bytes than asked for, so the loop goes on until it returns
            // zero, the end of the file. A read interrupted by a signal is tried again.
            const ssize_t n = ::read(fd, bloque, sizeof bloque);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            // A real error discards what had been read, so a truncated drawing is never returned
            // as if it were whole.
            if (n < 0) {
                ::close(fd);
                return std::nullopt;
            }
            if (n == 0) {
                break;
            }
            texto.append(bloque, static_cast<std::size_t>(n));
        }
        ::close(fd);
        return texto;
    }

private:
    std::string ruta_;
};

// Seen from above: the height is dropped.
Punto2 Planta(const Vector3& p) {
    return {p[0], p[1]};
}

void Poligono(DL_Dxf& dxf, DL_WriterA& dw, std::span<const Punto2> esquinas,
              const DL_Attributes& capa) {
    // The closed flag joins the last corner to the first, so the first is not repeated. The number
    // of vertices declared here must be that of the vertices written before writePolylineEnd.
    dxf.writePolyline(dw, DL_PolylineData(static_cast<int>(esquinas.size()), 0, 0, DL_CLOSED_PLINE),
                      capa);
    for (const Punto2& p : esquinas) {
        dxf.writeVertex(dw, DL_VertexData(p[0], p[1], 0.0, 0.0));
    }
    dxf.writePolylineEnd(dw);
}

// The convex hull, counter-clockwise, of the points (Andrew's monotone chain); fewer than three
// corners when they span no area.
std::vector<Punto2> Envolvente(std::vector<Punto2> p) {
    // Sorts by x and then by y, the order both chains below rely on; repeated points go because
    // they make no turn.
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3) {
        return p;
    }
    // The cross product of o→a and o→b: positive for a turn to the left. With o (0,0), a (1,0) and
    // b (1,1) it gives 1.
    const auto giro = [](const Punto2& o, const Punto2& a, const Punto2& b) {
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
    };
    // Room for both chains, which together never hold more than twice the number of points.
    std::vector<Punto2> h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        // The lower chain, from left to right. Using <= also drops points in line with their
        // neighbours, so only true corners remain.
        while (k >= 2 && giro(h[k - 2], h[k - 1], p[i]) <= 0) {
            --k;
        }
        h[k++] = p[i];
    }
    // The upper chain, back from right to left. The limit t keeps the last point of the lower
    // chain from being removed.
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && giro(h[k - 2], h[k - 1], p[i - 1]) <= 0) {
            --k;
        }
        h[k++] = p[i - 1];
    }
    // The upper chain ends on the starting point, which is already first. For a unit square with a
    // point at its centre, five entries are stored and four corners remain.
    h.resize(k - 1);
    return h;
}

double Distancia(const Punto2& a, const Punto2& b) {
    return std::hypot(b[0] - a[0], b[1] - a[1]);
}

// Centred text along the direction a → b, turned so that it never reads upside down.
void Texto(DL_Dxf& dxf, DL_WriterA& dw, const Punto2& centro, double altura, const Punto2& a,
           const Punto2& b, const std::string& texto, const DL_Attributes& capa) {
    // Brings the angle into the range from −90°, excluded, to 90°, included: 180° becomes 0° and
    // −90° becomes 90°. The 1e-9 margin absorbs rounding, so that vertical texts all read the same
    // way.
    double angulo = std::atan2(b[1] - a[1], b[0] - a[0]);
    if (angulo > std::numbers::pi / 2 + 1e-9) {
        angulo -= std::numbers::pi;
    } else if (angulo <= -std::numbers::pi / 2 + 1e-9) {
        angulo += std::numbers::pi;
    }
    // Horizontal centre (1) and middle (2): the alignment point is the centre itself.
    dxf.writeText(dw,
                  DL_TextData(centro[0], centro[1], 0.0, centro[0], centro[1], 0.0, altura, 1.0, 0,
                              1, 2, texto, "Standard", angulo),
                  capa);
}

// Writes all that comes before the entities: header, tables and blocks. The calls must keep this
// order, and each table is opened and ended around its entries. The layers listed in `capas` are
// the ones the entities later name through EnCapa.
void Tablas(DL_Dxf& dxf, DL_WriterA& dw, const std::vector<std::pair<std::string, int>>& capas) {
    dxf.writeHeader(dw);
    dw.sectionEnd();
    dw.sectionTables();
    dxf.writeVPort(dw);
    // The number is that of the line types written just below; adding one means raising it.
    dw.tableLinetypes(3);
    dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "BYBLOCK", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "BYLAYER", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Continuous", 0, 0, 0.0));
    dw.tableEnd();
    // One more than the list, for layer "0", which is written first.
    dw.tableLayers(static_cast<int>(capas.size()) + 1);
    dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 7, 100, "CONTINUOUS", 1.0));
    for (const auto& [nombre, color] : capas) {
        dxf.writeLayer(dw, DL_LayerData(nombre, 0),
                       DL_Attributes("", color, 100, "CONTINUOUS", 1.0));
    }
    dw.tableEnd();
    dw.tableStyle(1);
    dxf.writeStyle(dw, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
    dw.tableEnd();
    dxf.writeView(dw);
    dxf.writeUcs(dw);
    dw.tableAppid(1);
    dxf.writeAppid(dw, "ACAD");
    dw.tableEnd();
    dxf.writeDimStyle(dw, 1, 1, 1, 1, 1);
    dxf.writeBlockRecord(dw);
    dw.tableEnd();
    dw.sectionEnd();
    dw.sectionBlocks();
    for (const char* bloque : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
        dxf.writeBlock(dw, DL_BlockData(bloque, 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(dw, bloque);
    }
    dw.sectionEnd();
}

// Entities take their colour from the layer, so the list in TextoPlantaDxf alone decides how each
// group is drawn.
DL_Attributes EnCapa(const std::string& capa) {
    // Colour and line type by layer (256, "BYLAYER").
    return DL_Attributes(capa, 256, -1, "BYLAYER", 1.0);
}

// Needs a scenario whose scene is already built, since `escena` is dereferenced at once. Slopes
// come first, then panels with their numbers, obstacles and the north arrow, all in world
// coordinates seen from above.
void Entidades(DL_Dxf& dxf, DL_WriterA& dw, const CEscenario& escenario) {
    const CEscena& escena = *escenario.escena;
    const CColocacion nave = escena.ColocacionDe(kCuerpoNave);
    const CMalla& mallaNave = escena.mallas[escena.mallaCuerpo[kCuerpoNave]];
    // The extent of the roof, which the north arrow uses at the end. The infinite starting values
    // make the first corner replace them.
    double minX = HUGE_VAL, minY = HUGE_VAL, maxY = -HUGE_VAL;
    for (int v = 0; v < 2; ++v) {
        std::array<Punto2, 4> contorno;
        for (int k = 0; k < 4; ++k) {
            // The mesh holds the corners in the hall's own coordinates; the placement takes them
            // to the world before the height is dropped.
            contorno[k] = Planta(nave.Punto(mallaNave.vertices[kEsquinasTejado[v][k]]));
            minX = std::min(minX, contorno[k][0]);
            minY = std::min(minY, contorno[k][1]);
            maxY = std::max(maxY, contorno[k][1]);
        }
        Poligono(dxf, dw, contorno, EnCapa(kCapasVertiente[v]));
    }
    for (int v = 0; v < 2; ++v) {
        const int cuerpo = kCuerpos[v];
        const CColocacion colocacion = escena.ColocacionDe(cuerpo);
        const CMalla& malla = escena.mallas[escena.mallaCuerpo[cuerpo]];
        const CVertiente& vertiente = escenario.vertientes[v];
        const DL_Attributes capaPaneles = EnCapa(kCapasPaneles[v]);
        const DL_Attributes capaNumeros = EnCapa(kCapasNumeros[v]);
        for (int i = 0; i < vertiente.numPaneles; ++i) {
            std::array<Punto2, 4> esquinas;
            Punto2 centro{0.0, 0.0};
            for (int k = 0; k < 4; ++k) {
                // Each panel has four consecutive vertices in the slope's mesh, in the order of
                // its panels: panel 2 takes vertices 8 to 11. The mean of the four is the centre
                // of its number.
                esquinas[k] = Planta(colocacion.Punto(malla.vertices[4 * i + k]));
                centro[0] += esquinas[k][0] / 4;
                centro[1] += esquinas[k][1] / 4;
            }
            Poligono(dxf, dw, esquinas, capaPaneles);
            const std::optional<PuestoEnFila> puesto = vertiente.LocalizarPanel(i);
            // A panel that cannot be placed in a row keeps its outline, already drawn, but gets no
            // number.
            if (!puesto) {
                continue;
            }
            // A third of the shorter side in plan, so that the number stays inside its panel.
            const double lado =
                std::min(Distancia(esquinas[0], esquinas[1]), Distancia(esquinas[1], esquinas[2]));
            // A shorter side of 1.2 gives a text 0.4 high; the fixed 0.1 keeps the height above
            // zero when a panel has no width in plan.
            const double altura = lado > 0.0 ? lado / 3 : 0.1;
            // The number is row-position, so "2-5" is panel 5 of row 2, and it runs along the
            // panel's first edge.
            Texto(dxf, dw, centro, altura, esquinas[0], esquinas[1],
                  std::to_string(puesto->fila) + "-" + std::to_string(puesto->numero), capaNumeros);
        }
    }
    // Each obstacle's plan: a parapet's stretches as the slopes see them, any other body the
    // convex hull of its triangles seen from above; its name at the middle.
    const DL_Attributes capaObstaculos = EnCapa(kCapaObstaculos);
    for (const CObstaculo& o : escenario.obstaculos) {
        std::vector<std::vector<Punto2>> huellas;
        if (o.tipo == TipoObstaculo::Peto) {
            for (int v = 0; v < 2; ++v) {
                // Asks for the footprints of this parapet alone on one slope; every stretch
                // becomes a separate polygon.
                for (const HuellaObstaculo& h : HuellasEnVertiente({o}, escenario.nave, v)) {
                    std::vector<Punto2> plano;
                    for (const auto& [x, y] : h.contorno) {
                        // Two changes of coordinates: from the slope's plane to the hall, then
                        // from the hall to the world.
                        plano.push_back(
                            Planta(nave.Punto(PuntoEnVertiente(escenario.nave, v, x, y))));
                    }
                    huellas.push_back(Envolvente(std::move(plano)));
                }
            }
        } else {
            const CMalla malla = MallaObstaculo(o, escenario.nave);
            std::vector<Punto2> plano;
            plano.reserve(malla.vertices.size());
            for (const Vector3& p : malla.vertices) {
                // The hull needs only the vertices, as no point inside a triangle can lie beyond
                // its corners.
                plano.push_back(Planta(nave.Punto(p)));
            }
            huellas.push_back(Envolvente(std::move(plano)));
        }
        Punto2 centro{0.0, 0.0};
        int esquinas = 0;
        for (const std::vector<Punto2>& h : huellas) {
            // Fewer than three corners means no area in plan, so nothing is drawn and the corners
            // do not count towards the centre.
            if (h.size() < 3) {
                continue;
            }
            Poligono(dxf, dw, h, capaObstaculos);
            for (const Punto2& q : h) {
                centro = {centro[0] + q[0], centro[1] + q[1]};
                ++esquinas;
            }
        }
        // The name goes at the mean of the corners drawn; with none there would be a division by
        // zero. Parapets are left unnamed.
        if (esquinas > 0 && o.tipo != TipoObstaculo::Peto) {
            Texto(dxf, dw, {centro[0] / esquinas, centro[1] / esquinas}, kAlturaNombre, {0.0, 0.0},
                  {1.0, 0.0}, o.nombre, capaObstaculos);
        }
    }
    // North is −x: an arrow a tenth of the hall's width long, before its northern end.
    const double largo = std::max(1.0, (maxY - minY) / 10);
    const Punto2 base{minX - largo, minY};
    const Punto2 punta{base[0] - largo, base[1]};
    dxf.writeLine(dw, DL_LineData(base[0], base[1], 0.0, punta[0], punta[1], 0.0),
                  EnCapa(kCapaNorte));
    // The letter stands a quarter of the arrow's length past the tip, at the same height as that
    // gap, and is turned 90°.
    Texto(dxf, dw, {punta[0] - largo / 4, punta[1]}, largo / 4, {0.0, 0.0}, {0.0, 1.0}, "N",
          EnCapa(kCapaNorte));
}

} // namespace

// The dxflib writer works on a file path, so the drawing goes through a private temporary file
// that is read back into memory. The file disappears on every way out, errors included.
Resultado<std::string> TextoPlantaDxf(const CEscenario& escenario) {
    const FicheroTemporal temporal;
    if (!temporal.Valido()) {
        return Resultado<std::string>::Error("no se puede crear un fichero temporal para el DXF.");
    }
    {
        // This block ends the life of the writer before the file is read back, so that nothing of
        // the drawing is still waiting in its buffers.
        DL_Dxf dxf;
        // The writer that out() returns belongs to the caller, and it can be null when the file
        // does not open; hence the unique_ptr and both checks.
        const std::unique_ptr<DL_WriterA> dw(dxf.out(temporal.Ruta().c_str(), DL_VERSION_2000));
        if (!dw || dw->openFailed()) {
            return Resultado<std::string>::Error(
                "no se puede escribir el fichero temporal del DXF.");
        }
        std::vector<std::pair<std::string, int>> capas;
        // Three layers per slope plus obstacles and north make eight, and Tablas adds "0". A layer
        // used in Entidades has to be listed here to get its colour.
        for (int v = 0; v < 2; ++v) {
            capas.emplace_back(kCapasVertiente[v], kColorContorno);
            capas.emplace_back(kCapasPaneles[v], kColorPaneles);
            capas.emplace_back(kCapasNumeros[v], kColorNumeros);
        }
        capas.emplace_back(kCapaObstaculos, kColorObstaculos);
        capas.emplace_back(kCapaNorte, kColorNorte);
        Tablas(dxf, *dw, capas);
        dw->sectionEntities();
        Entidades(dxf, *dw, escenario);
        dw->sectionEnd();
        dxf.writeObjects(*dw);
        dxf.writeObjectsEnd(*dw);
        dw->dxfEOF();
        dw->close();
    }
    std::optional<std::string> texto = temporal.Leer();
    // A drawing always has at least its header, so an empty file counts as a failure too.
    if (!texto || texto->empty()) {
        return Resultado<std::string>::Error("no se puede leer el fichero temporal del DXF.");
    }
    return std::move(*texto);
}

std::string EscribirPlantaDxf(const CEscenario& escenario, const fs::path& ruta) {
    // The whole text is built before the destination is touched, so a failure while drawing leaves
    // any earlier file at `ruta` as it was.
    Resultado<std::string> texto = TextoPlantaDxf(escenario);
    if (!texto) {
        return texto.Mensaje();
    }
    int causa = 0;
    const ResultadoEscritura r = EscribirFicheroSeguro(ruta, *texto, &causa);
    return DescribirEscritura(r, causa);
}

} // namespace modelo
