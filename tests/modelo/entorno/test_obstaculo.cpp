// The obstacles: the checks of their values, and each kind's triangles and footprints.
#include "modelo/edificio/Escena.h"
#include "modelo/entorno/GeometriaObstaculo.h"
#include "modelo/entorno/LectorMallas.h"
#include "modelo/entorno/Obstaculo.h"
#include "modelo/geometria/Angulos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace modelo {
namespace {

// Tests obstacles in three stages: the checks of their values, the triangles and footprints they
// give on a hall, and the loading of their mesh files. DeTipo supplies a valid obstacle that each
// test then alters, and NaveDePrueba the hall. The meshes from MallaObstaculo are judged through
// AristasSueltas, which finds the edges left open, and Volumen, which closes them and measures the
// body, so the expected figures can be worked out by hand. The loading test swaps a reader shared
// by the whole program and must take it out again.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// Valid as it comes, the fields not set here keeping their defaults. A mesh needs its file name to
// pass, though not the mesh itself loaded.
CObstaculo DeTipo(TipoObstaculo tipo) {
    CObstaculo o;
    o.nombre = "Chimenea";
    o.tipo = tipo;
    if (tipo == TipoObstaculo::Malla) {
        o.fichero = "equipo.obj";
    }
    return o;
}

struct CasoRechazo {
    const char* nombre;
    TipoObstaculo tipo;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*cambiar)(CObstaculo&);
    CampoObstaculo campo;
    const char* mensaje; // whole, as the user reads it
};

class RechazoObstaculo : public testing::TestWithParam<CasoRechazo> {};

TEST_P(RechazoObstaculo, NombraElCampo) {
    const CasoRechazo& c = GetParam();
    CObstaculo o = DeTipo(c.tipo);
    // The untouched obstacle must pass first, or the refusal below could not be put down to the
    // change. The message is read only if the assertion fails, which is when the optional holds a
    // value.
    ASSERT_FALSE(ValidarObstaculo(o)) << ValidarObstaculo(o)->Mensaje();
    c.cambiar(o);
    const auto r = ValidarObstaculo(o);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->campo, c.campo);
    EXPECT_EQ(r->Mensaje(), c.mensaje);
}

// Messages about the name stand alone, while the others add the obstacle's name in brackets. In
// NombreNoUtf8 the byte C3 opens a two-byte sequence and the bracket after it cannot continue one.
INSTANTIATE_TEST_SUITE_P(
    Obstaculo, RechazoObstaculo,
    testing::Values(
        CasoRechazo{"NombreVacio", TipoObstaculo::Caja, [](CObstaculo& o) { o.nombre.clear(); },
                    CampoObstaculo::Nombre, "Nombre: no puede estar vacío."},
        CasoRechazo{"NombreConTabulador", TipoObstaculo::Caja,
                    [](CObstaculo& o) { o.nombre = "a\tb"; }, CampoObstaculo::Nombre,
                    "Nombre: debe ser texto UTF-8 válido de una línea, sin tabuladores ni "
                    "caracteres de control."},
        CasoRechazo{"NombreNoUtf8", TipoObstaculo::Caja, [](CObstaculo& o) { o.nombre = "\xC3("; },
                    CampoObstaculo::Nombre,
                    "Nombre: debe ser texto UTF-8 válido de una línea, sin tabuladores ni "
                    "caracteres de control."},
        CasoRechazo{"XNoFinita", TipoObstaculo::Cilindro, [](CObstaculo& o) { o.x = kNan; },
                    CampoObstaculo::X, "Posición X (Chimenea): no es un número válido."},
        CasoRechazo{"RotacionFuera", TipoObstaculo::Caja, [](CObstaculo& o) { o.rotacion = 400; },
                    CampoObstaculo::Rotacion,
                    "Rotación (Chimenea): debe estar entre -360° y 360°."},
        CasoRechazo{"AltoCero", TipoObstaculo::Caja, [](CObstaculo& o) { o.alto = 0.0; },
                    CampoObstaculo::Alto,
                    "Alto (Chimenea): debe ser mayor que 0 m; con los seis decimales que se "
                    "guardan, 0.000001 m como poco."},
        CasoRechazo{"DiametroEnorme", TipoObstaculo::Cilindro,
                    [](CObstaculo& o) { o.diametro = 2e6; }, CampoObstaculo::Diametro,
                    "Diámetro (Chimenea): no puede pasar de 1000000 m."},
        CasoRechazo{"PetoSinBordes", TipoObstaculo::Peto,
                    [](CObstaculo& o) {
                        // One edge is enough for a parapet, so only the four turned off together
                        // are refused.
                        o.bordes = {false, false, false, false};
                    },
                    CampoObstaculo::Bordes,
                    "Bordes (Chimenea): el peto debe ir al menos por un borde."},
        CasoRechazo{"CopaSinAlto", TipoObstaculo::Arbol, [](CObstaculo& o) { o.copa.alto = -1; },
                    CampoObstaculo::AltoCopa,
                    "Alto de la copa (Chimenea): debe ser mayor que 0 m; con los seis decimales "
                    "que se guardan, 0.000001 m como poco."},
        CasoRechazo{"HolguraNegativa", TipoObstaculo::Caja, [](CObstaculo& o) { o.holgura = -0.1; },
                    CampoObstaculo::Holgura,
                    "Holgura (Chimenea): no puede ser negativa: 0 m como poco."},
        CasoRechazo{"MallaSinFichero", TipoObstaculo::Malla,
                    [](CObstaculo& o) { o.fichero.clear(); }, CampoObstaculo::Fichero,
                    "Fichero (Chimenea): no puede estar vacío."},
        CasoRechazo{"MallaConIndiceMalo", TipoObstaculo::Malla,
                    [](CObstaculo& o) {
                        auto m = std::make_shared<CMalla>();
                        m->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
                        // Three vertices allow indices 0 to 2; 3 is the first past the end.
                        m->caras = {{0, 1, 3}};
                        o.malla = m;
                    },
                    CampoObstaculo::Malla,
                    "Malla (Chimenea): tiene un triángulo con un vértice que no existe."}),
    [](const testing::TestParamInfo<CasoRechazo>& i) { return i.param.nombre; });

TEST(Obstaculo, SoloSeLeenLosCamposDeSuTipo) {
    CObstaculo o = DeTipo(TipoObstaculo::Cilindro);
    o.largo = kNan; // a box's
    // Would be refused in a tree, whose crown must be higher than 0 m.
    o.copa.alto = 0.0;
    EXPECT_FALSE(ValidarObstaculo(o));
    CObstaculo peto = DeTipo(TipoObstaculo::Peto);
    peto.x = kNan; // the hall places it
    EXPECT_FALSE(ValidarObstaculo(peto));
}

TEST(Obstaculo, RetranqueosNombranLaVertiente) {
    Retranqueos r;
    EXPECT_FALSE(ValidarRetranqueos(r, 0));
    r.cumbrera = -0.5;
    // The second argument is the slope's index and serves to name it in the message: 1 is the left
    // one.
    const auto malo = ValidarRetranqueos(r, 1);
    ASSERT_TRUE(malo);
    EXPECT_EQ(malo->Mensaje(),
              "Retranqueo de la cumbrera (Vertiente Izquierda): no puede ser negativa: 0 m como "
              "poco.");
}

// Two separately allocated meshes with the same content are equal, and a loaded mesh differs from
// none at all.
TEST(Obstaculo, LaIgualdadMiraLaMallaNoElPuntero) {
    CObstaculo a = DeTipo(TipoObstaculo::Malla);
    CObstaculo b = a;
    auto m1 = std::make_shared<CMalla>();
    m1->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m1->caras = {{0, 1, 2}};
    a.malla = m1;
    b.malla = std::make_shared<CMalla>(*m1);
    EXPECT_EQ(a, b);
    b.malla = nullptr;
    EXPECT_NE(a, b);
}

// Every edge of a closed body standing on its support is shared by two of its triangles, once
// each way round, but those of its foot, which lie on the support.
std::map<std::pair<int, int>, int> AristasSueltas(const CMalla& m) {
    // Keyed by directed edge, from one vertex index to the next. Triangles (0,1,2) and (2,1,3)
    // share 1→2 and 2→1, which cancel, leaving 0→1, 2→0, 1→3 and 3→2. Edges are matched by index
    // and not by position, so faces that meet must share their vertices.
    std::map<std::pair<int, int>, int> cuenta;
    for (const auto& c : m.caras) {
        for (int e = 0; e < 3; ++e) {
            const int a = c[e], b = c[(e + 1) % 3];
            auto inversa = cuenta.find({b, a});
            if (inversa != cuenta.end() && --inversa->second == 0) {
                // Erased rather than left at zero, so that an empty map means a body with no
                // opening.
                cuenta.erase(inversa);
            } else {
                // A second edge the same way round raises the count to 2, the sign of a face wound
                // against its neighbour; CuerpoCerrado asks for 1.
                ++cuenta[{a, b}];
            }
        }
    }
    return cuenta;
}

// The volume closed by the triangles and the foot's polygon (the loose edges), by the
// divergence theorem over the triangles plus a fan over the foot.
double Volumen(const CMalla& m) {
    double v = 0.0;
    // Signed volume of the tetrahedron from the origin to the triangle, positive when the triangle
    // faces away from it: the unit vectors x, y, z give 1/6. The parts outside the body cancel
    // once the surface is closed, so the body may stand anywhere.
    const auto tetra = [&](const Vector3& a, const Vector3& b, const Vector3& c) {
        v += ProductoEscalar(a, ProductoVectorial(b, c)) / 6.0;
    };
    for (const auto& c : m.caras) {
        tetra(m.vertices[c[0]], m.vertices[c[1]], m.vertices[c[2]]);
    }
    const auto sueltas = AristasSueltas(m);
    if (!sueltas.empty()) {
        // Any vertex of the foot will do as the fan's apex, and the edges may come in any order,
        // because each triangle counts with its sign. Those edges that touch the apex add zero.
        // The foot has to be flat for the fan to close it exactly.
        const Vector3& o = m.vertices[sueltas.begin()->first.first];
        for (const auto& [arista, n] : sueltas) {
            // The foot seen from below: its loose edges run the other way round.
            tetra(o, m.vertices[arista.second], m.vertices[arista.first]);
        }
    }
    return v;
}

// The ridge runs at y = 8 and z = 8, and the eaves lie 8 · tan 15° lower, at about 5.86 m. The
// expected values use kTan15 and kCos15, so the tilt here cannot change without them.
CNave NaveDePrueba() {
    CNave n;
    n.largo = 30.0;
    n.ancho = 16.0;
    n.alto = 8.0;
    n.inclinacionTejado = 15.0;
    return n;
}

TEST(GeometriaObstaculo, LaVertienteVaDeSuAleroASuCumbreraYVuelve) {
    const CNave n = NaveDePrueba();
    const double s = n.LongitudVertiente();
    for (const int v : {0, 1}) {
        // The second coordinate grows with the world's y on both slopes: from eave to ridge on
        // slope 0, from ridge to eave on slope 1. Hence 0 and s change places.
        const Vector3 alero = PuntoEnVertiente(n, v, 3.0, v == 0 ? 0.0 : s);
        const Vector3 cumbrera = PuntoEnVertiente(n, v, 3.0, v == 0 ? s : 0.0);
        EXPECT_NEAR(alero[1], v == 0 ? 0.0 : n.ancho, 1e-12);
        EXPECT_NEAR(alero[2], n.AlturaAlero(), 1e-12);
        EXPECT_NEAR(cumbrera[1], n.ancho / 2.0, 1e-12);
        EXPECT_NEAR(cumbrera[2], n.alto, 1e-12);
        // SobreVertiente must undo PuntoEnVertiente on either slope.
        const auto atras = SobreVertiente(n, v, PuntoEnVertiente(n, v, 4.5, 2.25));
        EXPECT_NEAR(atras[0], 4.5, 1e-12);
        EXPECT_NEAR(atras[1], 2.25, 1e-12);
    }
}

struct CasoCuerpo {
    const char* nombre;
    CObstaculo obstaculo;
    double volumen; // expected, of the tessellated body
    // The foot has no triangles of its own: a box has two for each of its four sides and two on
    // top, 10 in all.
    int triangulos;
};

// On a slope, x and y are measured along the roof, and (10, 4) keeps the small box of the table
// well inside it. The change comes last, so a case may override anything set here.
CObstaculo Hecho(TipoObstaculo tipo, ApoyoObstaculo apoyo, void (*cambiar)(CObstaculo&)) {
    CObstaculo o = DeTipo(tipo);
    o.apoyo = apoyo;
    o.x = 10.0;
    o.y = 4.0;
    cambiar(o);
    return o;
}

// Area of the regular polygon of kSegmentosObstaculo sides inscribed in a circle of radius r.
double AreaPoligono(double r) {
    // One triangle from the centre per side, each r² · sin(2π/n) / 2; with four sides this gives
    // 2r², the inscribed square. The true circle's area would miss the tolerance of the volumes.
    return 0.5 * kSegmentosObstaculo * r * r * std::sin(2.0 * kPi / kSegmentosObstaculo);
}

class CuerpoCerrado : public testing::TestWithParam<CasoCuerpo> {};

// The volume depends on the loose edges, since Volumen closes the foot with them, so a stray
// opening spoils both checks.
TEST_P(CuerpoCerrado, CierraSuVolumenConLasNormalesFuera) {
    const CasoCuerpo& c = GetParam();
    const CMalla m = MallaObstaculo(c.obstaculo, NaveDePrueba());
    EXPECT_EQ(m.numCaras(), c.triangulos);
    EXPECT_TRUE(ObstaculoCerrado(c.obstaculo));
    // Only the foot is open, and the body encloses a positive volume: its faces look out.
    for (const auto& [arista, n] : AristasSueltas(m)) {
        EXPECT_EQ(n, 1);
    }
    // The tolerance grows with the volume, so that large and small bodies are held to the same
    // relative precision.
    EXPECT_NEAR(Volumen(m), c.volumen, 1e-9 * c.volumen);
    // Colours and normals run parallel to the faces, one of each per triangle.
    for (std::size_t k = 0; k < m.caras.size(); ++k) {
        EXPECT_EQ(m.colorCara[k], kColorObstaculo);
        EXPECT_NEAR(Modulo(m.normales[k]), 1.0, 1e-12);
    }
}

const double kTan15 = std::tan(GradosARadianes(15.0));
const double kCos15 = std::cos(GradosARadianes(15.0));

INSTANTIATE_TEST_SUITE_P(
    GeometriaObstaculo, CuerpoCerrado,
    testing::Values(
        // 2 × 1 × 3 on the ground, turned: the volume does not turn.
        CasoCuerpo{"CajaEnElSuelo",
                   Hecho(TipoObstaculo::Caja, ApoyoObstaculo::Suelo,
                         [](CObstaculo& o) {
                             o.largo = 2.0;
                             o.ancho = 1.0;
                             o.alto = 3.0;
                             o.rotacion = 30.0;
                         }),
                   6.0, 10},
        // On the right slope, unturned: a plumb prism over a 2 × 1 m rectangle of the roof (1 ·
        // cos 15° m across, seen from above), its level top 3 m over the footprint's highest
        // edge; the roof rises sin 15° over the metre across, so the wedge below that edge adds
        // half of its height times the plan area.
        CasoCuerpo{"CajaEnLaVertiente",
                   Hecho(TipoObstaculo::Caja, ApoyoObstaculo::VertienteDerecha,
                         [](CObstaculo& o) {
                             // Comes to 2 · 0.9659 · (3 + 0.1294), about 6.046 m³, where level
                             // ground would give 6: the plan shrinks by the cosine, but the wedge
                             // more than makes up for it.
                             o.largo = 2.0;
                             o.ancho = 1.0;
                             o.alto = 3.0;
                         }),
                   2.0 * kCos15*(3.0 + 0.5 * kCos15 * kTan15), 10},
        CasoCuerpo{"CilindroEnElSuelo",
                   Hecho(TipoObstaculo::Cilindro, ApoyoObstaculo::Suelo,
                         [](CObstaculo& o) {
                             // With n segments, two triangles for each side and n − 2 for the top
                             // make 3n − 2.
                             o.diametro = 4.0;
                             o.alto = 12.0;
                         }),
                   AreaPoligono(2.0) * 12.0, 3 * kSegmentosObstaculo - 2},
        CasoCuerpo{"ArbolConCopaEnCono",
                   Hecho(TipoObstaculo::Arbol, ApoyoObstaculo::Suelo,
                         [](CObstaculo& o) {
                             o.diametro = 0.4;
                             o.alto = 2.0;
                             // Diameter, then height: a radius of 1.5 m and a third of base times
                             // 6 m. The trunk counts as a cylinder of 3n − 2 triangles and the
                             // crown adds 2n.
                             o.copa = {FormaCopa::Cono, 3.0, 6.0};
                         }),
                   AreaPoligono(0.2) * 2.0 + AreaPoligono(1.5) * 6.0 / 3.0,
                   5 * kSegmentosObstaculo - 2}),
    [](const testing::TestParamInfo<CasoCuerpo>& i) { return i.param.nombre; });

TEST(GeometriaObstaculo, LaCopaElipsoideSeAcercaAlElipsoide) {
    CObstaculo o = DeTipo(TipoObstaculo::Arbol);
    o.alto = 2.0;
    o.diametro = 0.3;
    o.copa = {FormaCopa::Elipsoide, 4.0, 5.0};
    const CMalla m = MallaObstaculo(o, NaveDePrueba());
    double zMax = -1e9, rMax = 0.0;
    for (const Vector3& v : m.vertices) {
        zMax = std::max(zMax, v[2]);
        // Distance from the world's origin, which is the tree's axis only because the obstacle
        // keeps its default position.
        rMax = std::max(rMax, std::hypot(v[0], v[1]));
    }
    // The crown starts where the trunk ends: 2 + 5 = 7 m.
    EXPECT_NEAR(zMax, 7.0, 1e-12);
    EXPECT_NEAR(rMax, 2.0, 1e-12); // the equator is one of the rings
    // The crown's tessellation falls a few per cent short of the ellipsoid's 4/3 π a² c.
    const double elipsoide = 4.0 / 3.0 * kPi * 2.0 * 2.0 * 2.5;
    // The trunk, of radius 0.15 m, is taken off to leave the crown alone, which must fall between
    // about 39.8 and 41.9 m³.
    const double cuerpo = Volumen(m) - AreaPoligono(0.15) * 2.0;
    EXPECT_LT(cuerpo, elipsoide);
    EXPECT_GT(cuerpo, 0.95 * elipsoide);
}

TEST(GeometriaObstaculo, ElPetoVaPorLosBordesElegidosYSigueElHastial) {
    const CNave n = NaveDePrueba();
    CObstaculo o = DeTipo(TipoObstaculo::Peto);
    o.alto = 1.0;
    o.grosor = 0.25;
    const CMalla todo = MallaObstaculo(o, n);
    // Each gable is split at the ridge to follow both slopes, which gives 2 + 2 · 2 = 6 stretches,
    // each with a box's 10 triangles.
    EXPECT_EQ(todo.numCaras(), 6 * 10); // two eaves, two gables of two stretches
    double zMax = -1e9;
    for (const Vector3& v : todo.vertices) {
        zMax = std::max(zMax, v[2]);
    }
    EXPECT_NEAR(zMax, n.alto + 1.0, 1e-12); // over the ridge along the gables
    // The first flag is the eave of slope 0, the one at y = 0.
    o.bordes = {true, false, false, false};
    const CMalla alero = MallaObstaculo(o, n);
    EXPECT_EQ(alero.numCaras(), 10);
    for (const Vector3& v : alero.vertices) {
        // The wall grows inwards from the hall's edge, and its base stays level at the eave's
        // height, although the roof rises under it.
        EXPECT_TRUE(v[1] == 0.0 || v[1] == 0.25);
        EXPECT_TRUE(v[2] == n.AlturaAlero() || v[2] == n.AlturaAlero() + 1.0);
    }
    // Its footprint: the strip of the right slope along the eave, none on the left one.
    const auto huellas = HuellasEnVertiente({o}, n, 0);
    ASSERT_EQ(huellas.size(), 1u);
    double yMax = 0.0;
    for (const auto& q : huellas[0].contorno) {
        yMax = std::max(yMax, q[1]);
    }
    // The thickness is measured level and the footprint along the roof: 0.25 / cos 15° is about
    // 0.259 m.
    EXPECT_NEAR(yMax, 0.25 / kCos15, 1e-12);
    EXPECT_TRUE(HuellasEnVertiente({o}, n, 1).empty());
}

TEST(GeometriaObstaculo, LaHuellaEsElContornoEnLaVertienteConSuHolgura) {
    const CNave n = NaveDePrueba();
    CObstaculo o = DeTipo(TipoObstaculo::Caja);
    o.apoyo = ApoyoObstaculo::VertienteIzquierda;
    o.x = 10.0;
    o.y = 4.0;
    o.largo = 2.0;
    o.ancho = 1.0;
    o.rotacion = 90.0;
    o.holgura = 0.3;
    const auto huellas = HuellasEnVertiente({o, DeTipo(TipoObstaculo::Caja)}, n, 1);
    ASSERT_EQ(huellas.size(), 1u); // the other stands on the ground
    // The clearance travels beside the outline and is not added to it: the bounds below are those
    // of the bare box, though 0.3 m was asked for.
    EXPECT_EQ(huellas[0].holgura, 0.3);
    ASSERT_EQ(huellas[0].contorno.size(), 4u);
    // Only the extremes are compared, so the corners may come in any order.
    double xMin = 1e9, xMax = -1e9, yMin = 1e9, yMax = -1e9;
    for (const auto& q : huellas[0].contorno) {
        xMin = std::min(xMin, q[0]);
        xMax = std::max(xMax, q[0]);
        yMin = std::min(yMin, q[1]);
        yMax = std::max(yMax, q[1]);
    }
    // Turned a quarter: 1 m along the eave, 2 m across, on the roof.
    EXPECT_NEAR(xMin, 9.5, 1e-12);
    EXPECT_NEAR(xMax, 10.5, 1e-12);
    EXPECT_NEAR(yMin, 3.0, 1e-12);
    EXPECT_NEAR(yMax, 5.0, 1e-12);
}

TEST(GeometriaObstaculo, LaMallaPasaASuUnidadYSuEjeYSeColoca) {
    CObstaculo o = DeTipo(TipoObstaculo::Malla);
    EXPECT_EQ(MallaObstaculo(o, NaveDePrueba()).numCaras(), 0); // not loaded: casts nothing
    auto m = std::make_shared<CMalla>();
    // In the file's centimetres. The second vertex becomes (1, 0, 0) m, the quarter turn takes it
    // to (0, 1, 0), and placing it at (5, 6) gives (5, 7, 0).
    m->vertices = {{0, 0, 0}, {100, 0, 0}, {0, 200, 0}, {0, 0, 300}};
    m->caras = {{0, 1, 2}, {0, 1, 3}};
    o.malla = m;
    o.unidad = UnidadMalla::Centimetro;
    o.eje = EjeVerticalMalla::Y;
    o.x = 5.0;
    o.y = 6.0;
    o.rotacion = 90.0;
    EXPECT_FALSE(ObstaculoCerrado(o));
    const CMalla g = MallaObstaculo(o, NaveDePrueba());
    ASSERT_EQ(g.numVertices(), 4);
    // Y up: the file's y (2 m) is the height; its z (3 m) points to −y before the turn, which
    // takes x to y and −y to x.
    const Vector3 esperados[] = {{5, 6, 0}, {5, 7, 0}, {5, 6, 2}, {8, 6, 0}};
    // The vertices must keep the file's order, as they are compared index by index.
    for (int i = 0; i < 4; ++i) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(g.vertices[i][c], esperados[i][c], 1e-12) << i << " " << c;
        }
    }
}

// Accepts a single full path, so a load succeeds only if the folder and the obstacle's file name
// were joined properly first.
Resultado<CMalla> LectorDePrueba(const std::string& ruta) {
    if (ruta != "/proyectos/nave/equipo.obj") {
        return Resultado<CMalla>::Error("no se encuentra " + ruta);
    }
    CMalla m;
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.caras = {{0, 1, 2}};
    return m;
}

TEST(LectorMallas, CargaConElLectorInstaladoYGuardaLasQueNoPuede) {
    std::vector<CObstaculo> lista{DeTipo(TipoObstaculo::Malla), DeTipo(TipoObstaculo::Caja),
                                  DeTipo(TipoObstaculo::Malla)};
    lista[2].fichero = "falta.obj";
    // With no reader installed nothing is loaded, and that is not reported as a failure.
    InstalarLectorMalla(nullptr);
    EXPECT_TRUE(CargarMallasObstaculos(lista, "/proyectos/nave").empty());
    EXPECT_FALSE(lista[0].malla);
    InstalarLectorMalla(&LectorDePrueba);
    const auto fallos = CargarMallasObstaculos(lista, "/proyectos/nave");
    // Taken out before the assertions: a failing ASSERT returns at once and would leave it
    // installed for later tests.
    InstalarLectorMalla(nullptr);
    ASSERT_EQ(fallos.size(), 1u);
    // The index is the place in the whole list, the box included, and not a count of meshes.
    EXPECT_EQ(fallos[0].obstaculo, 2);
    EXPECT_EQ(fallos[0].motivo, "no se encuentra /proyectos/nave/falta.obj");
    ASSERT_TRUE(lista[0].malla);
    EXPECT_EQ(lista[0].malla->numCaras(), 1);
    EXPECT_FALSE(lista[2].malla);
    // An absolute path ignores the folder, and an empty folder leaves a relative path as it is.
    EXPECT_EQ(RutaMalla("/abs/a.obj", "/otra"), "/abs/a.obj");
    EXPECT_EQ(RutaMalla("sub/a.obj", ""), "sub/a.obj");
}

} // namespace
} // namespace modelo
