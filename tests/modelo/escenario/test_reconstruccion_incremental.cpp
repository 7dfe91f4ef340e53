// Moving, adding and removing obstacles patches the layout, the scene and the render arrays in
// place: after every step of a table of edits they are, byte for byte, what a rebuild from
// nothing gives.
#include "modelo/edificio/BuffersRender.h"
#include "modelo/edificio/Escena.h"
#include "modelo/entorno/GeometriaObstaculo.h"
#include "modelo/escenario/Escenario.h"
#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace modelo {
namespace {

// Stricter than ==, which takes 0.0 and -0.0 as equal, and it also accepts two NaNs with the same
// bits. Empty vectors are settled first, because their data() may be null and memcmp needs valid
// pointers even for zero bytes.
template <class T> bool MismosBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// The same for fixed arrays: N is part of the type, so the sizes agree already and sizeof covers
// all the elements.
template <class T, std::size_t N>
bool MismosBytes(const std::array<T, N>& a, const std::array<T, N>& b) {
    return std::memcmp(a.data(), b.data(), sizeof(a)) == 0;
}

// What a rebuild from nothing makes of the scenario's hall, slopes and obstacles: slopes with
// its values but no layout kept, laid out as AplicarObstaculos lays them out.
struct Completa {
    // Filled in the order of the members: the scene is built from the slopes, and the arrays from
    // the scene with its obstacles.
    std::array<CVertiente, 2> vertientes;
    std::unique_ptr<CEscena> escena;
    CBuffersRender buffers;
};

Completa DesdeNada(const CEscenario& e) {
    Completa c;
    for (int i = 0; i < 2; ++i) {
        const CVertiente& v = e.vertientes[static_cast<std::size_t>(i)];
        CVertiente& nueva = c.vertientes[static_cast<std::size_t>(i)];
        // Only the values that a layout starts from are copied, one by one. Copying the whole
        // slope would carry the patched positions into the expected result, and the comparison
        // could then agree with itself.
        nueva.orientacion = v.orientacion;
        nueva.inclinacion = v.inclinacion;
        nueva.anchoPanel = v.anchoPanel;
        nueva.altoPanel = v.altoPanel;
        nueva.separacionPaneles = v.separacionPaneles;
        nueva.separacionFilas = v.separacionFilas;
        nueva.inicio = v.inicio;
        nueva.retranqueos = v.retranqueos;
        // A slope with neither panels nor omitted ones has no layout to reproduce and stays empty.
        // One that the obstacles have emptied has omitted panels, so it is laid out and its counts
        // are compared.
        if (v.numPaneles > 0 || v.omitidos.Total() > 0) {
            nueva.CalcularDistribucion(e.nave.largo, e.nave.LongitudVertiente(), i,
                                       HuellasEnVertiente(e.obstaculos, e.nave, i));
        }
    }
    // The hall and the slopes come first and the obstacles are added in list order, since the
    // bodies, the meshes and the triangle ranges are compared index by index.
    c.escena = std::make_unique<CEscena>(e.nave, c.vertientes);
    for (const CObstaculo& o : e.obstaculos) {
        c.escena->AnadirObstaculo(MallaObstaculo(o, e.nave), ObstaculoCerrado(o));
    }
    c.buffers.RellenarBuffers(*c.escena);
    return c;
}

// Builds the expected state from e's own hall, slopes and obstacles, so it tells whether e is
// consistent with itself, not whether the list is the one the test meant to apply. The step's name
// goes with each failure, as many steps share these checks.
void ExpectComoDesdeNada(const CEscenario& e, const std::string& paso) {
    SCOPED_TRACE(paso);
    const Completa c = DesdeNada(e);
    for (std::size_t i = 0; i < 2; ++i) {
        const CVertiente& a = e.vertientes[i];
        const CVertiente& b = c.vertientes[i];
        EXPECT_EQ(a.numPaneles, b.numPaneles) << "slope " << i;
        EXPECT_EQ(a.numFilas, b.numFilas) << "slope " << i;
        EXPECT_EQ(a.omitidos, b.omitidos) << "slope " << i;
        EXPECT_EQ(a.inicioFilas, b.inicioFilas) << "slope " << i;
        EXPECT_TRUE(MismosBytes(a.posicionX, b.posicionX)) << "slope " << i;
        EXPECT_TRUE(MismosBytes(a.posicionY, b.posicionY)) << "slope " << i;
    }
    const CEscena& s = *e.escena;
    const CEscena& r = *c.escena;
    // These two stop the helper on a difference, because the loop below uses one index on both
    // scenes.
    ASSERT_EQ(s.numCuerpos(), r.numCuerpos());
    ASSERT_EQ(s.numMallas(), r.numMallas());
    EXPECT_EQ(s.mallaCuerpo, r.mallaCuerpo);
    EXPECT_EQ(s.padreCuerpo, r.padreCuerpo);
    EXPECT_EQ(s.obstaculoCerrado, r.obstaculoCerrado);
    EXPECT_TRUE(MismosBytes(s.colores, r.colores));
    for (int i = 0; i < s.numCuerpos(); ++i) {
        EXPECT_TRUE(
            MismosBytes(s.transformaciones[i].traslacion, r.transformaciones[i].traslacion));
        EXPECT_TRUE(MismosBytes(s.transformaciones[i].rotacion, r.transformaciones[i].rotacion));
        const CMalla& ms = s.mallas[i];
        const CMalla& mr = r.mallas[i];
        EXPECT_TRUE(MismosBytes(ms.vertices, mr.vertices)) << "mesh " << i;
        EXPECT_TRUE(MismosBytes(ms.caras, mr.caras)) << "mesh " << i;
        EXPECT_TRUE(MismosBytes(ms.normales, mr.normales)) << "mesh " << i;
        EXPECT_TRUE(MismosBytes(ms.colorCara, mr.colorCara)) << "mesh " << i;
    }
    const CBuffersRender& b = e.buffers;
    const CBuffersRender& br = c.buffers;
    EXPECT_TRUE(MismosBytes(b.bufferVertices, br.bufferVertices));
    EXPECT_TRUE(MismosBytes(b.bufferNormales, br.bufferNormales));
    EXPECT_TRUE(MismosBytes(b.bufferColores, br.bufferColores));
    EXPECT_TRUE(MismosBytes(b.bufferIndices, br.bufferIndices));
    EXPECT_TRUE(MismosBytes(b.centro, br.centro));
    // The radius is compared by its bytes too, so a difference in the last bit counts. A radius or
    // centre updated by another order of sums than the rebuild's could show such a difference.
    EXPECT_EQ(std::memcmp(&b.radio, &br.radio, sizeof(double)), 0);
    EXPECT_EQ(b.trianguloObstaculo, br.trianguloObstaculo);
}

// A hall with panels on both slopes, its rows as `orientacion` says, the hall turned by `giro`.
struct Montaje {
    const char* nombre;
    double orientacion;
    double giro;
};

// Both slopes get the same row orientation, and the hall is turned before the panels are laid out.
// The results are checked with EXPECT, as the function has a value to return.
CEscenario Nave(const Montaje& m) {
    CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    CNave nave;
    nave.largo = 40.0;
    nave.ancho = 16.0;
    nave.alto = 7.0;
    nave.orientacion = m.giro;
    EXPECT_EQ(e.AplicarNave(nave), ResultadoDistribucion::Correcta);
    DefinicionPaneles d = e.Paneles();
    for (auto& f : d.filas) {
        f.orientacion = m.orientacion;
    }
    EXPECT_EQ(e.AplicarPaneles(d), ResultadoDistribucion::Correcta);
    return e;
}

// A parapet all round and six boxes on each slope, some turned, with clearance.
std::vector<CObstaculo> Obstaculos(const CNave& nave) {
    // The order of this list is relied on by the edits: 0 is the parapet, 1 to 6 are the boxes of
    // the right slope and 7 to 12 those of the left.
    std::vector<CObstaculo> lista;
    CObstaculo peto;
    peto.nombre = "Peto";
    peto.tipo = TipoObstaculo::Peto;
    peto.alto = 0.6;
    peto.grosor = 0.3;
    peto.holgura = 0.3;
    lista.push_back(peto);
    const double s = nave.LongitudVertiente();
    for (int v = 0; v < 2; ++v) {
        for (int k = 0; k < 6; ++k) {
            CObstaculo caja;
            caja.nombre = "Equipo";
            caja.apoyo =
                v == 0 ? ApoyoObstaculo::VertienteDerecha : ApoyoObstaculo::VertienteIzquierda;
            // The centre of the k-th sixth of the length: for a hall of 40 m, 3.33, 10, 16.67,
            // 23.33, 30 and 36.67.
            caja.x = nave.largo * (k + 0.5) / 6.0;
            // Alternates between one third and two thirds of the slope, so neighbouring boxes do
            // not stand in the same line across it.
            caja.y = s * (k % 2 == 0 ? 1.0 / 3.0 : 2.0 / 3.0);
            caja.largo = 1.2;
            caja.ancho = 1.2;
            caja.alto = 1.5;
            // From 0 to 75 degrees in steps of 15, which makes the first box of each slope the
            // only one square to it.
            caja.rotacion = 15.0 * k;
            caja.holgura = 0.5;
            lista.push_back(caja);
        }
    }
    return lista;
}

// One edit of the list, as the obstacle commands make them.
struct Edicion {
    // The name labels the step in failures; the function changes the list in place and gets the
    // hall for positions that depend on its length.
    const char* nombre;
    std::function<void(std::vector<CObstaculo>&, const CNave&)> editar;
};

const std::vector<Edicion>& Ediciones() {
    // Each entry acts on the list the previous ones left, so the indices hold only in this order.
    // The list has 13 obstacles, 14 with the cylinder and 15 with the duplicate, which goes in at
    // 2 and pushes the original to 3, the one then moved. Removing a box and then the parapet
    // brings it back to 13, each time shifting all that follows. Adding or reordering entries
    // changes what the later indices mean.
    static const std::vector<Edicion> tabla{
        {"CajaALoLargo", [](auto& l, const CNave&) { l[3].x += 1.0; }},
        {"CajaDeVuelta", [](auto& l, const CNave&) { l[3].x -= 1.0; }},
        {"CajaAlAlero", [](auto& l, const CNave&) { l[3].y = 0.9; }},
        {"CajaATraves", [](auto& l, const CNave&) { l[3].y += 2.7; }},
        {"CajaAlFinDeUnaFila", [](auto& l, const CNave&) { l[2].x = 0.7; }},
        {"CajaAlOtroHastial", [](auto& l, const CNave& n) { l[2].x = n.largo - 0.4; }},
        {"CajaGiradaYMayor",
         [](auto& l, const CNave&) {
             // Turn, length and clearance change together, so the panels freed and those newly
             // covered belong to the same edit.
             l[4].rotacion = 33.0;
             l[4].largo = 3.0;
             l[4].holgura = 1.1;
         }},
        {"CajaFueraDelTejado", [](auto& l, const CNave&) { l[5].apoyo = ApoyoObstaculo::Suelo; }},
        {"CajaALaOtraVertiente",
         [](auto& l, const CNave&) { l[6].apoyo = ApoyoObstaculo::VertienteIzquierda; }},
        {"PetoMasHolgura", [](auto& l, const CNave&) { l[0].holgura = 0.9; }},
        {"PetoSinUnHastial", [](auto& l, const CNave&) { l[0].bordes.hastialOrigen = false; }},
        {"CilindroAnadido",
         [](auto& l, const CNave& n) {
             // Appended at the end, so the obstacles before it keep their places while the panels,
             // which close the arrays, have to move along.
             CObstaculo c;
             c.nombre = "Chimenea";
             c.tipo = TipoObstaculo::Cilindro;
             c.apoyo = ApoyoObstaculo::VertienteDerecha;
             c.x = n.largo / 2.0;
             c.y = 3.0;
             c.diametro = 0.8;
             c.alto = 2.0;
             c.holgura = 0.4;
             l.push_back(c);
         }},
        {"CajaDuplicada", [](auto& l, const CNave&) { l.insert(l.begin() + 2, l[2]); }},
        {"DuplicadaMovida", [](auto& l, const CNave&) { l[3].y += 0.5; }},
        {"CajaQuitada", [](auto& l, const CNave&) { l.erase(l.begin() + 1); }},
        {"DosCambiados", [](auto& l, const CNave&) { std::swap(l[1], l[7]); }},
        {"NadaCambia", [](auto&, const CNave&) {}},
        {"PetoQuitado", [](auto& l, const CNave&) { l.erase(l.begin()); }},
        {"TodosQuitados", [](auto& l, const CNave&) { l.clear(); }},
        {"TodosDeNuevo", [](auto& l, const CNave& n) { l = Obstaculos(n); }},
    };
    return tabla;
}

class Incremental : public testing::TestWithParam<Montaje> {};

// Each edit from the state the last left, as a user makes them one after another.
TEST_P(Incremental, CadaEdicionComoDesdeNada) {
    CEscenario e = Nave(GetParam());
    std::vector<CObstaculo> lista = Obstaculos(e.nave);
    ASSERT_EQ(e.AplicarObstaculos(lista), ResultadoDistribucion::Correcta);
    ExpectComoDesdeNada(e, "Inicial");
    // Makes sure the obstacles do take panels from the right slope; otherwise the edits might
    // leave the layout alone and test only the meshes.
    ASSERT_GT(e.vertientes[0].omitidos.porObstaculo, 0);
    for (const Edicion& ed : Ediciones()) {
        // The edit is made on the test's own list, so the scenario still holds the previous one
        // when the new list is applied.
        ed.editar(lista, e.nave);
        ASSERT_EQ(e.AplicarObstaculos(lista), ResultadoDistribucion::Correcta) << ed.nombre;
        ExpectComoDesdeNada(e, ed.nombre);
    }
}

// Undo puts the obstacles and the layouts back and rebuilds; the next move patches from there.
TEST_P(Incremental, DeshacerYMoverOtraVez) {
    CEscenario e = Nave(GetParam());
    std::vector<CObstaculo> lista = Obstaculos(e.nave);
    ASSERT_EQ(e.AplicarObstaculos(lista), ResultadoDistribucion::Correcta);
    // Both the list and the slopes are kept, since the layouts are put back as they were and not
    // computed again.
    const std::vector<CObstaculo> antes = e.obstaculos;
    const std::array<CVertiente, 2> vertientesAntes = e.vertientes;
    lista[3].x += 2.0;
    // Index 8 is the second box of the left slope, so this one step moves a box on the right,
    // shortens the list and shifts the boxes after it.
    lista.erase(lista.begin() + 8);
    ASSERT_EQ(e.AplicarObstaculos(lista), ResultadoDistribucion::Correcta);
    ExpectComoDesdeNada(e, "Movida");
    // As the undo step does it.
    e.obstaculos = antes;
    e.vertientes = vertientesAntes;
    // The scene comes first, because the arrays are filled from it.
    e.ReconstruirEscena();
    e.RellenarBuffers();
    ExpectComoDesdeNada(e, "Deshecha");
    std::vector<CObstaculo> otra = antes;
    // Starts from the restored list, not the edited one: the box goes from 23.33 to 21.83 in x,
    // and anything still remembered from before the undo would show here.
    otra[4].x -= 1.5;
    ASSERT_EQ(e.AplicarObstaculos(otra), ResultadoDistribucion::Correcta);
    ExpectComoDesdeNada(e, "MovidaTrasDeshacer");
    // Redo: the state after the first move comes back.
    ASSERT_EQ(e.AplicarObstaculos(lista), ResultadoDistribucion::Correcta);
    ExpectComoDesdeNada(e, "Rehecha");
    // A scene rebuilt whose arrays were not filled again lends them nothing.
    e.ReconstruirEscena();
    lista[3].x -= 2.0;
    ASSERT_EQ(e.AplicarObstaculos(lista), ResultadoDistribucion::Correcta);
    ExpectComoDesdeNada(e, "TrasEscenaSinRellenar");
}

// The list edited in place, with nothing rebuilt, then applied: the scene's meshes are those of
// what it was built from, not of what the list holds now.
TEST_P(Incremental, ListaEditadaSinReconstruir) {
    CEscenario e = Nave(GetParam());
    ASSERT_EQ(e.AplicarObstaculos(Obstaculos(e.nave)), ResultadoDistribucion::Correcta);
    // Writes straight into the scenario's list. When that same list is then applied, old and new
    // are equal, so a patch that looked for changes by comparing them would leave the box and the
    // parapet with their earlier meshes.
    e.obstaculos[3].x += 1.0;
    e.obstaculos[0].alto = 1.2;
    ASSERT_EQ(e.AplicarObstaculos(e.obstaculos), ResultadoDistribucion::Correcta);
    ExpectComoDesdeNada(e, "EditadaEnSuSitio");
    // The same with a slope's panels made shorter in place: its mesh is made anew.
    e.vertientes[0].altoPanel = 0.4;
    // Moves the box back along with the panel change, so the obstacle's mesh and the slope's own
    // are both out of date when the list is applied.
    e.obstaculos[3].x -= 1.0;
    ASSERT_EQ(e.AplicarObstaculos(e.obstaculos), ResultadoDistribucion::Correcta);
    ExpectComoDesdeNada(e, "PanelesEditadosEnSuSitio");
}

// Setbacks and a refused obstacle go through the same patching, or change nothing.
TEST_P(Incremental, RetranqueosYRechazos) {
    CEscenario e = Nave(GetParam());
    std::vector<CObstaculo> lista = Obstaculos(e.nave);
    ASSERT_EQ(e.AplicarObstaculos(lista), ResultadoDistribucion::Correcta);
    std::array<Retranqueos, 2> r{};
    // A different edge on each slope, so a setback applied to the wrong slope or edge would not go
    // unnoticed by the layout comparison.
    r[0].alero = 1.0;
    r[1].hastialFinal = 2.5;
    ASSERT_EQ(e.AplicarRetranqueos(r), ResultadoDistribucion::Correcta);
    ExpectComoDesdeNada(e, "Retranqueos");
    lista[2].x += 0.8;
    ASSERT_EQ(e.AplicarObstaculos(lista), ResultadoDistribucion::Correcta);
    ExpectComoDesdeNada(e, "MovidaConRetranqueos");
    // Spoils a copy, so that lista stays valid for the last move. After the refusal the scenario
    // must still match a rebuild of what it holds.
    std::vector<CObstaculo> mala = lista;
    mala[3].largo = -1.0;
    EXPECT_EQ(e.AplicarObstaculos(mala), ResultadoDistribucion::ValorImposible);
    ExpectComoDesdeNada(e, "Rechazada");
    // Back to no setbacks with the obstacles in place: the panels return except where an obstacle
    // still keeps them out.
    r = {};
    ASSERT_EQ(e.AplicarRetranqueos(r), ResultadoDistribucion::Correcta);
    ExpectComoDesdeNada(e, "SinRetranqueos");
    // Returns the box from 10.8 to 10, its place in the initial list, and so checks a patch made
    // after setbacks were both set and cleared.
    lista[2].x -= 0.8;
    ASSERT_EQ(e.AplicarObstaculos(lista), ResultadoDistribucion::Correcta);
    ExpectComoDesdeNada(e, "DeVuelta");
}

// The rows run at right angles, at zero, obliquely and at a negative angle, and three of the halls
// are turned, so that the patched numbers are not just round ones along the axes.
INSTANTIATE_TEST_SUITE_P(Reconstruccion, Incremental,
                         testing::Values(Montaje{"FilasAtraves", 90.0, 0.0},
                                         Montaje{"FilasAlLargo", 0.0, 20.0},
                                         Montaje{"FilasOblicuas", 30.0, -65.0},
                                         Montaje{"FilasInvertidas", -120.0, 140.0}),
                         [](const testing::TestParamInfo<Montaje>& info) {
                             return info.param.nombre;
                         });

} // namespace
} // namespace modelo
