// The setbacks and obstacle lines of the ".esc" file: what they hold, their refusals naming the
// line, the mesh's path and the reader's hook, and files that come back byte for byte.
#include "modelo/entorno/LectorMallas.h"
#include "modelo/ficheros/FicheroEscenario.h"
#include "modelo/ficheros/LineasObstaculos.h"
#include "tests/comun/AyudasPrueba.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace modelo {
namespace {

namespace fs = std::filesystem;

// A fixture with one or more obstacles of each kind is read, inspected and written back, and
// another test builds the same scenario by hand and expects the same bytes, so the reader and the
// writer are each held to one file. Malformed lines are put at a known place after the fixture's
// first thirteen lines, and the report must give the line and the exact reason while the scenario
// stays as it was. Mesh files depend on a reader installed for the whole process: the ConLector
// tests install one and remove it, and the others run without it.
fs::path Fixture(const char* nombre) {
    return fs::path(TOLVEA_FICHEROS_PRUEBA) / nombre;
}

std::string Contenido(const fs::path& ruta) {
    // Binary mode keeps the line ends as they are stored, which the byte for byte comparisons
    // need. A file that cannot be opened gives an empty string.
    std::ifstream f(ruta, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The fixture's first lines: the default hall, its right slope full, no moment, no notes.
std::string Cabecera() {
    const std::string t = Contenido(Fixture("programa_con_obstaculos.esc"));
    std::size_t fin = 0;
    for (int linea = 0; linea < 13; ++linea) {
        fin = t.find('\n', fin) + 1;
    }
    return t.substr(0, fin);
}

TEST(LineasObstaculos, ElFicheroDelProgramaVuelveByteAByte) {
    const std::string texto = Contenido(Fixture("programa_con_obstaculos.esc"));
    ASSERT_FALSE(texto.empty());
    // Opened over a scenario that had other obstacles and setbacks: nothing of them stays.
    CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    CObstaculo otro;
    otro.nombre = "Otro";
    ASSERT_EQ(e.AplicarObstaculos({otro, otro}), ResultadoDistribucion::Correcta);
    ASSERT_EQ(e.AplicarRetranqueos({Retranqueos{1, 1, 1, 1}, Retranqueos{2, 2, 2, 2}}),
              ResultadoDistribucion::Correcta);
    const InformeFichero informe = LeerEscenario(e, texto);
    ASSERT_EQ(informe, ResultadoFichero::Correcto) << informe.motivo;
    EXPECT_EQ(informe.aviso, "");
    EXPECT_EQ(TextoEscenario(e), texto);

    // This has to stop the test on failure, because the lines below index the list up to 5.
    ASSERT_EQ(e.obstaculos.size(), 6u);
    const TipoObstaculo tipos[] = {TipoObstaculo::Caja,     TipoObstaculo::Peto,
                                   TipoObstaculo::Cilindro, TipoObstaculo::Arbol,
                                   TipoObstaculo::Arbol,    TipoObstaculo::Malla};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(e.obstaculos[i].tipo, tipos[i]) << i;
    }
    const CObstaculo& chimenea = e.obstaculos[0];
    EXPECT_EQ(chimenea.nombre, "Chimenea «norte» \\ 2");
    EXPECT_EQ(chimenea.apoyo, ApoyoObstaculo::VertienteDerecha);
    // Comparing doubles exactly works here because the file's six decimals hold these values
    // whole, and reading them gives the same double as the literal.
    EXPECT_EQ(chimenea.x, 6.5);
    EXPECT_EQ(chimenea.holgura, 0.4);
    EXPECT_EQ(e.obstaculos[1].bordes, (BordesPeto{true, false, true, true}));
    EXPECT_EQ(e.obstaculos[4].copa.forma, FormaCopa::Cono);
    const CObstaculo& equipo = e.obstaculos[5];
    EXPECT_EQ(equipo.fichero, "mallas/climatizador.obj");
    EXPECT_EQ(equipo.unidad, UnidadMalla::Milimetro);
    EXPECT_EQ(equipo.eje, EjeVerticalMalla::Y);
    EXPECT_FALSE(equipo.malla); // no reader installed: kept, casting nothing
    EXPECT_EQ(e.vertientes[0].retranqueos, (Retranqueos{0.5, 0.3, 1.0, 0.0}));
    EXPECT_EQ(e.vertientes[1].retranqueos, Retranqueos{});
    // The layout keeps clear of them: the scene has the panels left and a body per obstacle.
    EXPECT_GT(e.vertientes[0].omitidos.porRetranqueo, 0);
    EXPECT_GT(e.vertientes[0].omitidos.porObstaculo, 0);
    // The mesh counts as an obstacle of the scene even though it has no triangles, hence six and
    // not five.
    EXPECT_EQ(e.escena->numObstaculos(), 6);
}

TEST(LineasObstaculos, SinLineasNoQuedaNingunObstaculo) {
    CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    // This first read gives the scenario obstacles, setbacks and omitted panels; without it the
    // second would have nothing to clear.
    ASSERT_EQ(LeerEscenario(e, Contenido(Fixture("programa_con_obstaculos.esc"))),
              ResultadoFichero::Correcto);
    ASSERT_EQ(LeerEscenario(e, Contenido(Fixture("paneles.esc"))), ResultadoFichero::Correcto);
    EXPECT_TRUE(e.obstaculos.empty());
    EXPECT_EQ(e.vertientes[0].retranqueos, Retranqueos{});
    // The omitted counts are results of the layout, so they must go back to zero together with the
    // obstacles and setbacks that caused them.
    EXPECT_EQ(e.vertientes[0].omitidos, PanelesOmitidos{});
    EXPECT_EQ(e.escena->numObstaculos(), 0);
}

struct CasoLineaMala {
    const char* nombre;
    const char* linea; // the 16th line of the file, after the notes and the setbacks
    const char* motivo;
};

class LineaMala : public testing::TestWithParam<CasoLineaMala> {};

TEST_P(LineaMala, SeRechazaTodoElFicheroNombrandoLaLinea) {
    const CasoLineaMala& c = GetParam();
    CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    CObstaculo previo;
    // An obstacle of its own lets the snapshot show whether a refused file has emptied or replaced
    // the list.
    previo.nombre = "Previo";
    ASSERT_EQ(e.AplicarObstaculos({previo}), ResultadoDistribucion::Correcta);
    const auto antes = prueba::Instantanea(e);
    const std::string texto = Cabecera() + "Notas\tx\nRetranqueos\t0\t0\t0\t0\t0\t0\t0\t0\n" +
                              c.linea + "\nObstaculo\tCaja\tBien\t0\tSuelo\t0\t0\t0\t1\t1\t1";
    const InformeFichero informe = LeerEscenario(e, texto);
    EXPECT_EQ(informe, ResultadoFichero::FormatoIncorrecto);
    EXPECT_EQ(informe.linea, 16);
    // The whole message is compared, not a part of it, so a change of wording in the reader has to
    // be made in the cases too.
    EXPECT_EQ(informe.motivo, c.motivo);
    EXPECT_EQ(prueba::DiferenciaEscenario(antes, prueba::Instantanea(e)), "");
}

// The cases cover two stages. A value that cannot be parsed is named by its field, as in «1,5» for
// the x, where the decimal comma is refused. A value that parses but cannot be is reported as
// «valor imposible» with the obstacle's name in brackets, as with a height of -1. A box ends with
// its height, so a line one value short is told that the height is what it lacks. The repeated
// setbacks line is on 16 and is refused by pointing to the one on 15.
INSTANTIATE_TEST_SUITE_P(
    LineasObstaculos, LineaMala,
    testing::Values(
        CasoLineaMala{"TipoDesconocido", "Obstaculo\tPiramide\tP\t0",
                      "el tipo: «Piramide» no es ninguno de «Caja», «Peto», «Cilindro», «Arbol» "
                      "o «Malla»."},
        CasoLineaMala{"FaltaUnValor", "Obstaculo\tCaja\tC\t0\tSuelo\t1\t2\t0\t1\t1",
                      "falta el alto."},
        CasoLineaMala{"SobraUnValor", "Obstaculo\tCilindro\tS\t0\tSuelo\t1\t2\t0\t1\t1\t9",
                      "sobran valores al final: «9»."},
        CasoLineaMala{"NumeroMalo", "Obstaculo\tCaja\tC\t0\tSuelo\t1,5\t2\t0\t1\t1\t1",
                      "la x: «1,5» no es un número válido."},
        CasoLineaMala{"NoFinito", "Obstaculo\tCaja\tC\t0\tSuelo\t1\tnan\t0\t1\t1\t1",
                      "la y: «nan» no es un número válido: es infinito o NaN."},
        CasoLineaMala{"ApoyoDesconocido", "Obstaculo\tCaja\tC\t0\tTejado\t1\t2\t0\t1\t1\t1",
                      "el apoyo: «Tejado» no es ninguno de «Suelo», «VertienteDerecha» o "
                      "«VertienteIzquierda»."},
        CasoLineaMala{"BordesMalos", "Obstaculo\tPeto\tP\t0\t1\t0.2\t10x1",
                      "los bordes: «10x1» deben ser cuatro cifras 0 o 1 (alero derecho, alero "
                      "izquierdo, hastial x = 0, hastial x = largo)."},
        CasoLineaMala{"PetoSinBordes", "Obstaculo\tPeto\tP\t0\t1\t0.2\t0000",
                      "valor imposible. Bordes (P): el peto debe ir al menos por un borde."},
        CasoLineaMala{"AltoImposible", "Obstaculo\tCaja\tC\t0\tSuelo\t1\t2\t0\t1\t1\t-1",
                      "valor imposible. Alto (C): debe ser mayor que 0 m; con los seis decimales "
                      "que se guardan, 0.000001 m como poco."},
        CasoLineaMala{"NombreVacio", "Obstaculo\tCaja\t\t0\tSuelo\t1\t2\t0\t1\t1\t1",
                      "valor imposible. Nombre: no puede estar vacío."},
        CasoLineaMala{"CopaDesconocida",
                      "Obstaculo\tArbol\tA\t0\tSuelo\t1\t2\t0\t0.3\t2\tEsfera\t3\t3",
                      "la forma de la copa: «Esfera» no es ninguno de «Elipsoide» o «Cono»."},
        CasoLineaMala{"UnidadDesconocida",
                      "Obstaculo\tMalla\tM\t0\tSuelo\t1\t2\t0\tpulgadas\tZ\ta.obj",
                      "la unidad: «pulgadas» no es ninguno de «m», «cm» o «mm»."},
        CasoLineaMala{"MallaSinFichero", "Obstaculo\tMalla\tM\t0\tSuelo\t1\t2\t0\tm\tZ",
                      "falta el fichero de la malla."},
        CasoLineaMala{"RetranqueosDosVeces", "Retranqueos\t0\t0\t0\t0\t0\t0\t0\t0",
                      "la línea «Retranqueos» ya estaba en la línea 15; solo puede haber una."}),
    [](const testing::TestParamInfo<CasoLineaMala>& i) { return i.param.nombre; });

TEST(LineasObstaculos, RetranqueosMalosNombranElValor) {
    struct Caso {
        const char* valor;
        const char* motivo;
    };
    // There are eight values, four for the right slope and then four for the left. Within a slope
    // the second is the ridge, the third the gable at x = 0 and the fourth the gable at x = largo.
    // So the x in third place is the right slope's gable, the -1 in sixth place (4 + 2) is the
    // left slope's ridge, and seven values leave the left slope's last gable missing. A ninth
    // value is refused even when it is 0.
    for (const Caso c :
         {Caso{"0\t0\t0\t0\t0\t0\t0", "falta el retranqueo del hastial x = largo (Vertiente "
                                      "Izquierda)."},
          Caso{"0\t0\tx\t0\t0\t0\t0\t0",
               "el retranqueo del hastial x = 0 (Vertiente Derecha): «x» no es un número válido."},
          Caso{"0\t0\t0\t0\t0\t-1\t0\t0", "valor imposible. Retranqueo de la cumbrera (Vertiente "
                                          "Izquierda): no puede ser negativa: 0 m como poco."},
          Caso{"0\t0\t0\t0\t0\t0\t0\t0\t0", "sobran valores al final: «0»."}}) {
        const auto r = LeerValorRetranqueos(c.valor);
        ASSERT_FALSE(r) << c.valor;
        EXPECT_EQ(r.Mensaje(), c.motivo);
    }
}

// A path under the folder loses the folder, and a «.» step or a final slash does not get in the
// way. A path outside it stays absolute instead of climbing with «..», and one that is already
// relative is left alone.
TEST(LineasObstaculos, LaRutaDeLaMallaSeGuardaRelativaBajoLaCarpeta) {
    EXPECT_EQ(RutaParaFichero("/obra/nave/mallas/a.obj", "/obra/nave"), "mallas/a.obj");
    EXPECT_EQ(RutaParaFichero("/obra/nave/./b.obj", "/obra/nave/"), "b.obj");
    EXPECT_EQ(RutaParaFichero("/otra/c.obj", "/obra/nave"), "/otra/c.obj");
    EXPECT_EQ(RutaParaFichero("relativa/d.obj", "/obra/nave"), "relativa/d.obj");
}

// A reader installed for one test, taken away at its end.
class ConLector : public testing::Test {
protected:
    // The folder's name carries the process id and the test's name, so tests running at the same
    // time in separate processes do not share files. It is removed first in case an earlier run
    // with the same id left it behind, and the reader goes in before the test's body opens a
    // scenario.
    void SetUp() override {
        carpeta_ = fs::temp_directory_path() /
                   ("tolvea_obstaculos_" + std::to_string(::getpid()) + "_" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(carpeta_);
        fs::create_directories(carpeta_ / "mallas");
        InstalarLectorMalla(&Triangulo);
    }
    // The installed reader outlives the fixture object, so it must be taken out here: the tests
    // that expect a mesh without triangles count on there being none.
    void TearDown() override {
        InstalarLectorMalla(nullptr);
        fs::remove_all(carpeta_);
    }

    // One triangle for any file that exists.
    static Resultado<CMalla> Triangulo(const std::string& ruta) {
        // The system looks up a relative path from the working directory of the process, not from
        // the scenario's folder. The mesh in the temporary folder is therefore found only if the
        // path arrives here already joined to the folder of the .esc file.
        if (!fs::exists(ruta)) {
            // Just the file name goes into the message: the folder changes with the process id,
            // and the test of the warning compares the full text.
            return Resultado<CMalla>::Error("no existe «" + fs::path(ruta).filename().string() +
                                            "».");
        }
        CMalla m;
        // The vertices are in the mesh's own units. The fixture's mesh is in
        // UnidadMalla::Milimetro, so 1000 makes a side of one metre.
        m.vertices = {{0, 0, 0}, {1000, 0, 0}, {0, 0, 1000}};
        m.caras = {{0, 1, 2}};
        return m;
    }

    fs::path carpeta_;
};

TEST_F(ConLector, AbrirCargaLaMallaJuntoAlFicheroYGuardarLaDejaIgual) {
    // The content does not matter, since Triangulo looks only at whether the file exists. The
    // temporary stream closes at the end of the statement, so the file is complete before the
    // scenario is opened.
    std::ofstream(carpeta_ / "mallas" / "climatizador.obj") << "v 0 0 0\n";
    const fs::path esc = carpeta_ / "nave.esc";
    const std::string texto = Contenido(Fixture("programa_con_obstaculos.esc"));
    std::ofstream(esc, std::ios::binary) << texto;
    CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    const InformeFichero informe = AbrirEscenario(e, esc);
    ASSERT_EQ(informe, ResultadoFichero::Correcto) << informe.motivo;
    EXPECT_EQ(informe.aviso, "");
    ASSERT_TRUE(e.obstaculos[5].malla);
    EXPECT_EQ(e.obstaculos[5].malla->numCaras(), 1);
    // Loaded, it casts: two triangles, one for each side.
    const CGeometriaSombreado g = e.GeometriaSombreado();
    EXPECT_EQ(g.obstaculos.size() % 2, 0u);
    ASSERT_EQ(GuardarEscenario(e, esc), ResultadoFichero::Correcto);
    EXPECT_EQ(Contenido(esc), texto);
    // Given an absolute path under the folder, it is saved relative to it.
    std::vector<CObstaculo> lista = e.obstaculos;
    // The file name is now absolute, yet the bytes saved below must equal the original text, which
    // has mallas/climatizador.obj: the writer has to take the folder of the .esc file off the
    // path.
    lista[5].fichero = (carpeta_ / "mallas" / "climatizador.obj").string();
    ASSERT_EQ(e.AplicarObstaculos(lista), ResultadoDistribucion::Correcta);
    ASSERT_EQ(GuardarEscenario(e, esc), ResultadoFichero::Correcto);
    EXPECT_EQ(Contenido(esc), texto);
}

TEST_F(ConLector, UnaMallaQueNoSeLeeSeConservaYSeAvisa) {
    const fs::path esc = carpeta_ / "nave.esc";
    const std::string texto = Contenido(Fixture("programa_con_obstaculos.esc"));
    std::ofstream(esc, std::ios::binary) << texto;
    CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    // No mesh file was created in the folder, so the reader returns its error. That does not
    // refuse the scenario: the result is still Correcto, and the trouble is told in aviso, apart
    // from motivo.
    const InformeFichero informe = AbrirEscenario(e, esc);
    ASSERT_EQ(informe, ResultadoFichero::Correcto) << informe.motivo;
    EXPECT_EQ(informe.aviso, "La malla de «Climatizador» no se ha podido leer: no existe "
                             "«climatizador.obj». El obstáculo se conserva sin triángulos y se "
                             "guarda como estaba.");
    EXPECT_FALSE(e.obstaculos[5].malla);
    // Saving after a failed mesh read must not lose the obstacle or its path, or opening and
    // saving a scenario on a machine without the mesh would damage the file.
    ASSERT_EQ(GuardarEscenario(e, esc), ResultadoFichero::Correcto);
    EXPECT_EQ(Contenido(esc), texto);
}

// The fixture is what the program writes for a scenario built here: the default hall, its
// right slope full with setbacks, notes, and one obstacle of each kind.
TEST(LineasObstaculos, ElProgramaEscribeElFixture) {
    CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    DefinicionPaneles d = e.Paneles();
    ASSERT_EQ(e.AplicarPaneles(d), ResultadoDistribucion::Correcta);
    // This is a real tab inside the notes; the file must hold it escaped, since a raw one would
    // break the rule that the notes are a single value.
    e.notas = "Cubierta\tnorte";
    std::vector<CObstaculo> lista;
    CObstaculo chimenea;
    chimenea.nombre = "Chimenea «norte» \\ 2";
    chimenea.apoyo = ApoyoObstaculo::VertienteDerecha;
    chimenea.x = 6.5;
    chimenea.y = 2.0;
    chimenea.rotacion = 15.0;
    chimenea.largo = 0.8;
    chimenea.ancho = 0.6;
    chimenea.alto = 1.2;
    chimenea.holgura = 0.4;
    lista.push_back(chimenea);
    CObstaculo peto;
    peto.nombre = "Peto";
    peto.tipo = TipoObstaculo::Peto;
    peto.alto = 0.5;
    peto.grosor = 0.25;
    peto.bordes = {true, false, true, true};
    peto.holgura = 0.2;
    lista.push_back(peto);
    CObstaculo silo;
    silo.nombre = "Silo";
    silo.tipo = TipoObstaculo::Cilindro;
    silo.x = -6.0;
    silo.y = 5.0;
    silo.diametro = 4.0;
    silo.alto = 11.5;
    lista.push_back(silo);
    CObstaculo pino;
    pino.nombre = "Encina";
    pino.tipo = TipoObstaculo::Arbol;
    pino.x = 10.0;
    pino.y = 16.0;
    pino.diametro = 0.5;
    pino.alto = 2.5;
    pino.copa = {FormaCopa::Elipsoide, 6.0, 5.0};
    lista.push_back(pino);
    // Copied from the other tree, so y, the trunk's measures and the type are the same; a change
    // to pino above also changes this line of the fixture.
    CObstaculo cipres = pino;
    cipres.nombre = "Ciprés";
    cipres.x = 14.0;
    cipres.copa = {FormaCopa::Cono, 2.0, 8.0};
    lista.push_back(cipres);
    CObstaculo equipo;
    equipo.nombre = "Climatizador";
    equipo.tipo = TipoObstaculo::Malla;
    // On the ground beside the hall: loaded or not, it takes no panel, so the counts written do
    // not depend on the mesh reader.
    equipo.x = 25.0;
    equipo.y = -3.0;
    equipo.rotacion = -90.0;
    equipo.fichero = "mallas/climatizador.obj";
    equipo.unidad = UnidadMalla::Milimetro;
    equipo.eje = EjeVerticalMalla::Y;
    lista.push_back(equipo);
    ASSERT_EQ(e.AplicarObstaculos(lista), ResultadoDistribucion::Correcta);
    // The first entry is the right slope's and becomes vertientes[0]; the second, the left
    // slope's, has no setbacks but must still be given.
    ASSERT_EQ(e.AplicarRetranqueos({Retranqueos{0.5, 0.3, 1.0, 0.0}, Retranqueos{}}),
              ResultadoDistribucion::Correcta);
    e.tieneMomento = false; // lines 12 and 13 empty

    EXPECT_EQ(TextoEscenario(e), Contenido(Fixture("programa_con_obstaculos.esc")));
    // Setting the variable, even to an empty value, writes the text out so that it can become the
    // new fixture after a wanted change of format. It works when the comparison above has failed,
    // because EXPECT_EQ does not end the test.
    if (std::getenv("TOLVEA_VOLCAR")) {
        std::ofstream("/tmp/programa_con_obstaculos.esc", std::ios::binary) << TextoEscenario(e);
    }
}

} // namespace
} // namespace modelo
