// The render tests' shared pieces: context fixture, capture, CPU ray cast and failure images.
#include "test_render_comun.h"

#include "vista/Lienzo.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace prueba {

// These statics are shared by every suite built on PruebaGl, one suite at a time. The renderer's
// GL objects need a live context, so the context is made first and destroyed last; error keeps the
// text of whichever step failed.
std::unique_ptr<vista::CContextoEgl> PruebaGl::contexto;
std::unique_ptr<vista::CRenderizador> PruebaGl::renderizador;
std::string PruebaGl::error;

// Asserts nothing here: a failure leaves renderizador null, and SetUp turns that into a failure of
// each test. The renderer is tried only once a context exists.
void PruebaGl::SetUpTestSuite() {
    contexto = vista::CContextoEgl::Crear(error);
    if (contexto) {
        renderizador = std::make_unique<vista::CRenderizador>();
        if (!renderizador->Inicializar(error)) {
            renderizador.reset();
        }
    }
}

// Liberar runs while the context still exists, because GL objects can't be deleted without one.
// The resets leave both pointers null, so the next suite starts from nothing.
void PruebaGl::TearDownTestSuite() {
    if (renderizador) {
        renderizador->Liberar();
    }
    renderizador.reset();
    contexto.reset();
}

// A fatal failure in SetUp makes GoogleTest skip the test body, so bodies may dereference
// renderizador without checking it.
void PruebaGl::SetUp() {
    ASSERT_TRUE(contexto && renderizador) << "Sin contexto OpenGL de EGL sin superficie: " << error;
}

// Failure to make the canvas is recorded with EXPECT, since ASSERT can't be used in a function
// that returns a value. The caller then gets an empty capture with zero sizes.
Captura Dibujar(vista::CRenderizador& renderizador, modelo::CEscenario& escenario, int ancho,
                int alto, const vista::OpcionesFotograma& opciones) {
    std::string error;
    // One sample at each pixel's centre: the pixels are judged against rays through them.
    const std::unique_ptr<vista::CLienzo> lienzo = vista::CLienzo::Crear(ancho, alto, error, 0);
    EXPECT_TRUE(lienzo) << error;
    Captura c;
    if (!lienzo) {
        return c;
    }
    c.matrices = renderizador.DibujarEscena(escenario.buffers, escenario.camara, escenario.sol,
                                            ancho, alto, lienzo->Framebuffer(), opciones);
    // Copies, so a test may turn the scenario's camera or sun afterwards and still judge this
    // frame with the values it was drawn with.
    c.camara = escenario.camara;
    c.sol = escenario.sol;
    c.radio = escenario.buffers.radio;
    glFinish();
    c.ancho = ancho;
    c.alto = alto;
    c.color = lienzo->LeerColor();
    c.profundidad = lienzo->LeerProfundidad();
    return c;
}

// The scenario's own panel settings are handed back to it unchanged, which lays them out. A failed
// layout fails the test, yet the scenario is still returned.
std::unique_ptr<modelo::CEscenario> EscenarioConPaneles() {
    auto e = std::make_unique<modelo::CEscenario>(modelo::FechaHora{2024, 6, 21, 0, 0, 0},
                                                  modelo::FechaHora{2024, 6, 21, 10, 0, 0});
    EXPECT_EQ(e->AplicarPaneles(e->Paneles()), modelo::ResultadoDistribucion::Correcta);
    return e;
}

void Orientar(modelo::CObservador& observador, double azimut, double elevacion) {
    observador.azimut = azimut;
    observador.elevacion = elevacion;
}

namespace {

constexpr double kPi = 3.141592653589793;
// Must equal the field of view the renderer projects with: Proyectar and the rays of Juzgar both
// rebuild the projection from it, with f = 1 / tan(12.5°) ≈ 4.51.
constexpr double kCampoVertical = 25.0 * kPi / 180.0;
// The ground isn't among the triangle arrays, so its colour is held here. Tipo compares it
// exactly.
const modelo::Color kColorSuelo{0.0f, 0.75f, 0.0f};

Vector3 Resta(const Vector3& a, const Vector3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
double Punto(const Vector3& a, const Vector3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
Vector3 Cruz(const Vector3& a, const Vector3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vector3 Avance(const Vector3& o, const Vector3& d, double t) {
    return {o[0] + t * d[0], o[1] + t * d[1], o[2] + t * d[2]};
}

// A rigid view matrix as read back from the GL, and its inverse.
struct Vista {
    double r[3][3]; // eye = r · world + t
    Vector3 t;
    // The matrix is column-major, as the GL stores it: row f, column c is element 4c + f, so
    // r[1][2] is element 9 and the translation is elements 12 to 14.
    explicit Vista(const modelo::CMatriz& m) {
        for (int f = 0; f < 3; ++f) {
            for (int c = 0; c < 3; ++c) {
                r[f][c] = m.elementos[4 * c + f];
            }
            t[f] = m.elementos[12 + f];
        }
    }
    Vector3 AOjo(const Vector3& p) const {
        Vector3 e{};
        for (int f = 0; f < 3; ++f) {
            e[f] = r[f][0] * p[0] + r[f][1] * p[1] + r[f][2] * p[2] + t[f];
        }
        return e;
    }
    // Multiplies by the transpose, which is the inverse only while r is a pure rotation; a scale
    // in the view matrix would break it. Directions take no translation.
    Vector3 DireccionAlMundo(const Vector3& d) const {
        Vector3 w{};
        for (int c = 0; c < 3; ++c) {
            w[c] = r[0][c] * d[0] + r[1][c] * d[1] + r[2][c] * d[2];
        }
        return w;
    }
    // Undoes eye = r · world + t. Given the eye-space origin, it yields the camera's position in
    // the world.
    Vector3 AlMundo(const Vector3& e) const { return DireccionAlMundo(Resta(e, t)); }
};

// One corner and the two edges leaving it, worked out once because each triangle is tested against
// many rays.
struct Triangulo {
    Vector3 v0, e1, e2;
};

// Möller–Trumbore, both faces; the distance along d, or a negative value for a miss.
double Cortar(const Triangulo& tri, const Vector3& o, const Vector3& d) {
    const Vector3 p = Cruz(d, tri.e2);
    const double det = Punto(tri.e1, p);
    // A determinant near zero means the ray runs parallel to the triangle's plane, or the triangle
    // has no area; dividing by it would give meaningless coordinates.
    if (std::fabs(det) < 1e-14) {
        return -1.0;
    }
    const double inv = 1.0 / det;
    const Vector3 s = Resta(o, tri.v0);
    const double u = Punto(s, p) * inv;
    // u and v are the hit's coordinates along e1 and e2; it is inside when both are at least 0 and
    // their sum is at most 1. Borders count as inside, so a ray through a shared edge can't slip
    // between two triangles.
    if (u < 0.0 || u > 1.0) {
        return -1.0;
    }
    const Vector3 q = Cruz(s, tri.e1);
    const double v = Punto(d, q) * inv;
    if (v < 0.0 || u + v > 1.0) {
        return -1.0;
    }
    // Measured in lengths of d, which need not be a unit vector. It is also negative for a
    // triangle behind the origin, so a caller's test for tt > 0 rejects both that and a miss.
    return Punto(tri.e2, q) * inv;
}

// Ground 0, wall 1, roof 2, panel 3, from the scene's colour table.
int Tipo(const modelo::Color& c) {
    if (c == kColorSuelo) {
        return 0;
    }
    // The order matters: full blue decides for a panel before red is looked at, then full red
    // means roof and whatever is left counts as wall.
    if (c[2] == 1.0f) {
        return 3;
    }
    return c[0] == 1.0f ? 2 : 1;
}

// Clamps before rounding, as the GL does with a colour above 1: 0.45 gives 114.75 and so 115,
// while 1.2 gives 255.
std::uint8_t Canal(double v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

} // namespace

std::string Juicio::Resumen() const {
    const char* nombres[4] = {"suelo", "pared", "tejado", "panel"};
    char texto[512];
    int n = std::snprintf(
        texto, sizeof texto, "acuerdo %d/%d (%.2f %%); profundidad incoherente %d de %d;",
        coinciden, nucleo, 100.0 * Acuerdo(), profundidadIncoherente, superficiesConProfundidad);
    // n is the running write position, so each kind's lit/dim pair is appended after the previous
    // text.
    for (int k = 0; k < 4; ++k) {
        n += std::snprintf(texto + n, sizeof texto - n, " %s %d/%d", nombres[k], iluminados[k],
                           sombreados[k]);
    }
    return std::string(texto) + " (núcleo iluminado/sombra)";
}

// Repeats the GL's projection in double precision, using the captured view matrix and clip
// distances. The point must lie in front of the camera, since the result is divided by its
// distance ahead.
Vector3 Proyectar(const Captura& captura, const Vector3& punto) {
    const int ancho = captura.ancho;
    const int alto = captura.alto;
    const Vista vista(captura.matrices.vistaCamara);
    const vista::MatricesFotograma& p = captura.matrices;
    const double f = 1.0 / std::tan(kCampoVertical / 2.0);
    const double aspecto = static_cast<double>(ancho) / alto;
    const Vector3 e = vista.AOjo(punto);
    // The eye looks along −z, so this is positive for points ahead.
    const double w = -e[2];
    const double xn = f / aspecto * e[0] / w;
    const double yn = f * e[1] / w;
    // Perspective depth: a point at distance cerca gives −1 and one at lejos gives +1.
    const double zn = ((p.lejos + p.cerca) / (p.cerca - p.lejos) * e[2] +
                       2.0 * p.lejos * p.cerca / (p.cerca - p.lejos)) /
                      w;
    // The half pixel taken off puts whole numbers at pixel centres, so a result can be rounded
    // straight to a pixel index. In an 800-wide frame the middle, xn = 0, becomes 399.5, between
    // pixels 399 and 400.
    return {(xn + 1.0) / 2.0 * ancho - 0.5, (yn + 1.0) / 2.0 * alto - 0.5, (zn + 1.0) / 2.0};
}

// Each pixel passes through stages: the surface its ray hits, the depth check, the ray to the sun,
// the colour. Leaving before the sun ray keeps cpu at NoJuzgado, which also bars the pixel's
// neighbours from the core. The scenario's geometry must still be what the capture was drawn from.
Juicio Juzgar(const Captura& captura, const modelo::CEscenario& escenario, int bordeSombra) {
    const modelo::CBuffersRender& b = escenario.buffers;
    const double r = b.radio;
    const double h = b.centro[2];
    const int ancho = captura.ancho;
    const int alto = captura.alto;

    std::vector<Triangulo> triangulos(static_cast<std::size_t>(b.numTriangulos()));
    for (std::size_t t = 0; t < triangulos.size(); ++t) {
        // Nine numbers a triangle, three corners of three coordinates: triangle 2 starts at index
        // 18.
        const double* v = &b.bufferVertices[9 * t];
        const Vector3 v0{v[0], v[1], v[2]};
        triangulos[t] = {v0, Resta({v[3], v[4], v[5]}, v0), Resta({v[6], v[7], v[8]}, v0)};
    }
    // A negative index stands for the ground. Colour and normal are read from a triangle's first
    // corner, which takes each triangle to be flat and of one colour.
    const auto colorDe = [&](int s) {
        return s < 0 ? kColorSuelo
                     : modelo::Color{b.bufferColores[9 * s], b.bufferColores[9 * s + 1],
                                     b.bufferColores[9 * s + 2]};
    };
    const auto normalDe = [&](int s) {
        return s < 0 ? Vector3{0.0, 0.0, 1.0}
                     : Vector3{b.bufferNormales[9 * s], b.bufferNormales[9 * s + 1],
                               b.bufferNormales[9 * s + 2]};
    };

    Vector3 luz = captura.sol.Posicion();
    const double largoLuz = modelo::Modulo(luz);
    // With unit length, its dot product with a normal is the cosine the lighting needs, and
    // distances along it are in scene units. One direction serves every point, as for a sun
    // infinitely far away.
    for (double& c : luz) {
        c /= largoLuz;
    }
    const Vista camara(captura.matrices.vistaCamara);
    const Vector3 origen = camara.AlMundo({0.0, 0.0, 0.0});
    const double f = 1.0 / std::tan(kCampoVertical / 2.0);
    const double aspecto = static_cast<double>(ancho) / alto;

    // The reverse of Proyectar: pixel centre to a direction with eye depth 1. For x = 0 of 800, xn
    // = 1/800 − 1 = −0.99875. Since it isn't normalised, t along it is the depth ahead of the
    // camera.
    const auto rayo = [&](int x, int y) {
        const double xn = 2.0 * (x + 0.5) / ancho - 1.0;
        const double yn = 2.0 * (y + 0.5) / alto - 1.0;
        return camara.DireccionAlMundo({xn * aspecto / f, yn / f, -1.0});
    };

    Juicio juicio;
    juicio.pixeles.resize(static_cast<std::size_t>(ancho) * alto);
    for (int y = 0; y < alto; ++y) {
        for (int x = 0; x < ancho; ++x) {
            PixelJuzgado& px = juicio.pixeles[static_cast<std::size_t>(y) * ancho + x];
            const Vector3 dir = rayo(x, y);

            // What the camera ray meets first: a triangle, else the ground square.
            double tMin = -1.0;
            for (std::size_t t = 0; t < triangulos.size(); ++t) {
                const double tt = Cortar(triangulos[t], origen, dir);
                if (tt > 0.0 && (tMin < 0.0 || tt < tMin)) {
                    tMin = tt;
                    px.superficie = static_cast<int>(t);
                }
            }
            // The ground is tried only when no triangle was hit. Requiring a downward ray also
            // keeps the division below away from zero.
            if (tMin < 0.0 && dir[2] < 0.0) {
                const double tt = (-h - origen[2]) / dir[2];
                const Vector3 p = Avance(origen, dir, tt);
                if (std::fabs(p[0]) <= 100.0 * r && std::fabs(p[1]) <= 100.0 * r) {
                    tMin = tt;
                    px.superficie = PixelJuzgado::kSuelo;
                }
            }
            if (tMin < 0.0) {
                continue;
            }

            // The depth buffer must show the same surface: the hit's own window depth, pushed
            // back by the frame's polygon offset of 2 × the depth slope, which the GL may take
            // anywhere between the larger partial derivative and the sum of both.
            px.punto = Avance(origen, dir, tMin);
            const Vector3 n = normalDe(px.superficie);
            const double z0 = Proyectar(captura, px.punto)[2];
            // Meets the neighbouring pixel's ray with this surface's plane, extended past its
            // edges, so the slope is the surface's own even when the neighbour shows something
            // else.
            const auto zVecino = [&](int vx, int vy) {
                const Vector3 d = rayo(vx, vy);
                const double t = Punto(n, Resta(px.punto, origen)) / Punto(n, d);
                return Proyectar(captura, Avance(origen, d, t))[2] - z0;
            };
            const double dzx = std::fabs(zVecino(x + 1, y));
            const double dzy = std::fabs(zVecino(x, y + 1));
            const double zBuffer = captura.profundidad[static_cast<std::size_t>(y) * ancho + x];
            ++juicio.superficiesConProfundidad;
            // With slopes of 1e-4 and 5e-5 the offset may be from 2e-4 to 3e-4, widened by 2e-5
            // either way. Written as a negated range, so a NaN depth counts as incoherent too.
            if (!(zBuffer >= z0 + 2.0 * std::max(dzx, dzy) - 2e-5 &&
                  zBuffer <= z0 + 2.0 * (dzx + dzy) + 2e-5)) {
                ++juicio.profundidadIncoherente;
                continue;
            }

            // Lit and dim look alike where the sun grazes. Whatever lies outside the sun's view
            // is judged too: nothing there casts a shadow.
            const double nl = Punto(n, luz);
            // Also drops faces turned away from the sun. At the limit a full channel is still 153
            // when lit and 124 when dim, well apart for the tolerance used below.
            if (nl < 0.15) {
                continue;
            }
            // Starts slightly off the surface, or rounding could make the triangle shade itself.
            const Vector3 salida = Avance(px.punto, luz, 1e-3 * r);
            bool tapado = false;
            // Any blocker settles it, so unlike the camera ray this one stops at the first hit.
            for (std::size_t t = 0; t < triangulos.size() && !tapado; ++t) {
                const double tt = Cortar(triangulos[t], salida, luz);
                tapado = tt > 0.0 && tt < 10.0 * r;
            }
            px.cpu = tapado ? Luz::Sombra : Luz::Iluminado;

            // Fixed-function lighting: global ambient 0.2, light ambient 0.25, diffuse 1 or 0.25.
            const modelo::Color c = colorDe(px.superficie);
            const std::uint8_t* p = captura.Pixel(x, y);
            int dIluminado = 0;
            int dTenue = 0;
            for (int k = 0; k < 3; ++k) {
                // Keeps the worst channel's error. Ground green 0.75 with nl = 0.8 is expected at
                // 239 lit and 124 dim.
                dIluminado = std::max(dIluminado, std::abs(p[k] - Canal(c[k] * (0.45 + nl))));
                dTenue = std::max(dTenue, std::abs(p[k] - Canal(c[k] * (0.45 + 0.25 * nl))));
            }
            // A colour more than 8 levels from both leaves imagen at NoJuzgado, which can't match
            // the CPU verdict, so a core pixel of a wrong colour counts as a disagreement.
            if (std::min(dIluminado, dTenue) <= 8) {
                px.imagen = dIluminado < dTenue ? Luz::Iluminado : Luz::Sombra;
            }
        }
    }

    // The core: judged pixels whose neighbourhood has the same CPU verdict and the same surface.
    const auto en = [&](int x, int y) -> const PixelJuzgado& {
        return juicio.pixeles[static_cast<std::size_t>(y) * ancho + x];
    };
    // Joins the triangles of one flat face, whose shared diagonal isn't a visible edge. 0.9999
    // allows normals about 0.8° apart.
    const auto mismaCara = [&](const PixelJuzgado& a, const PixelJuzgado& o) {
        return a.superficie == o.superficie ||
               (a.superficie >= 0 && o.superficie >= 0 &&
                colorDe(a.superficie) == colorDe(o.superficie) &&
                Punto(normalDe(a.superficie), normalDe(o.superficie)) > 0.9999);
    };
    // The margin keeps the neighbourhood inside the image, so pixels near the frame's border are
    // never core.
    for (int y = bordeSombra; y < alto - bordeSombra; ++y) {
        for (int x = bordeSombra; x < ancho - bordeSombra; ++x) {
            const PixelJuzgado& px = en(x, y);
            if (px.cpu == Luz::NoJuzgado) {
                continue;
            }
            bool nucleo = true;
            for (int dy = -bordeSombra; dy <= bordeSombra && nucleo; ++dy) {
                for (int dx = -bordeSombra; dx <= bordeSombra && nucleo; ++dx) {
                    const PixelJuzgado& o = en(x + dx, y + dy);
                    // With a border of 2, the verdict must agree over 5 × 5 pixels but the surface
                    // only over the inner 3 × 3.
                    nucleo = o.cpu == px.cpu &&
                             (std::abs(dx) > 1 || std::abs(dy) > 1 || mismaCara(px, o));
                }
            }
            if (!nucleo) {
                continue;
            }
            juicio.pixeles[static_cast<std::size_t>(y) * ancho + x].nucleo = true;
            ++juicio.nucleo;
            juicio.coinciden += px.imagen == px.cpu;
            const int tipo = Tipo(colorDe(px.superficie));
            (px.cpu == Luz::Iluminado ? juicio.iluminados : juicio.sombreados)[tipo]++;
        }
    }
    return juicio;
}

namespace {

std::filesystem::path CarpetaFallo(const std::string& nombre) {
    const std::filesystem::path carpeta = std::filesystem::path(TOLVEA_DIR_FALLOS) / nombre;
    std::filesystem::create_directories(carpeta);
    return carpeta;
}

void GuardarImagen(const std::vector<std::uint8_t>& rgba, int ancho, int alto,
                   const std::filesystem::path& ruta) {
    // Flips top to bottom, because the capture's first row is the lowest and a PNG's is the
    // highest. RGBX ignores the alpha byte.
    QImage(rgba.data(), ancho, alto, 4 * ancho, QImage::Format_RGBX8888)
        .mirrored(false, true)
        .save(QString::fromStdString(ruta.string()), "PNG");
}

} // namespace

std::string GuardarFallo(const std::string& nombre, const Captura& captura) {
    const std::filesystem::path carpeta = CarpetaFallo(nombre);
    GuardarImagen(captura.color, captura.ancho, captura.alto, carpeta / "imagen.png");
    return carpeta.string();
}

std::string GuardarFallo(const std::string& nombre, const Captura& captura, const Juicio& juicio) {
    const std::filesystem::path carpeta = GuardarFallo(nombre, captura);
    // Starts all zero, so each branch below sets only the channels it needs. It shares the
    // capture's bottom-up order, and GuardarImagen flips both alike.
    std::vector<std::uint8_t> mapa(captura.color.size());
    for (std::size_t i = 0; i < juicio.pixeles.size(); ++i) {
        const PixelJuzgado& px = juicio.pixeles[i];
        std::uint8_t* m = &mapa[4 * i];
        if (!px.nucleo) {
            // Dark grey was never judged; lighter grey was judged but lies too near an edge or the
            // frame's border.
            const std::uint8_t gris = px.cpu == Luz::NoJuzgado ? 40 : 110;
            m[0] = m[1] = m[2] = gris;
        } else if (px.imagen == px.cpu) {
            // Bright green for agreed light, darker green for agreed shadow.
            m[1] = px.cpu == Luz::Iluminado ? 255 : 140;
        } else {
            m[0] = 255;
        }
        m[3] = 255;
    }
    GuardarImagen(mapa, captura.ancho, captura.alto, carpeta / "veredicto.png");
    return carpeta.string();
}

} // namespace prueba
