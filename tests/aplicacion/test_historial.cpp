// Undo and redo of the document's edits without any window or GL: each step puts back exactly
// the scenario it left (its file text and everything it holds), time moves in a row are one
// step, and the modified flag follows the saved state.
#include "aplicacion/TolveaPanelesDoc.h"
#include "modelo/ficheros/FicheroEscenario.h"

#include "tests/comun/AyudasPrueba.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace {

using Operacion = std::function<void(CTolveaPanelesDoc&)>;
// The operations that make one undo step (more than one when they merge).
using Paso = std::vector<Operacion>;

const auto kCorrecta = modelo::ResultadoDistribucion::Correcta;

Operacion Nave(double largo, double inclinacion) {
    return [=](CTolveaPanelesDoc& d) {
        modelo::CNave n = d.escenario().nave;
        n.largo = largo;
        n.inclinacionTejado = inclinacion;
        QCOMPARE(d.AplicarNave(n), kCorrecta);
    };
}

Operacion Paneles(double separacionDerecha, double anchoPanel) {
    return [=](CTolveaPanelesDoc& d) {
        modelo::DefinicionPaneles p = d.escenario().Paneles();
        p.filas[0].separacionFilas = separacionDerecha;
        p.anchoPanel = anchoPanel;
        QCOMPARE(d.AplicarPaneles(p), kCorrecta);
    };
}

Operacion Momento(double latitud, int mes, int dia, int hora, int minuto) {
    return [=](CTolveaPanelesDoc& d) {
        d.AplicarFechaHora(latitud, {2024, mes, dia, 0, 0, 0}, {2024, 1, 1, hora, minuto, 0});
    };
}

Operacion Irradiancia(modelo::ModeloTransposicion transposicion, double albedo, double linke) {
    return [=](CTolveaPanelesDoc& d) {
        modelo::AjustesEnergia a = d.escenario().energia;
        a.transposicion = transposicion;
        a.albedo = modelo::AlbedoSuelo::Anual(albedo).Valor();
        a.linke = linke;
        QCOMPARE(d.AplicarAjustesEnergia(a), std::string());
    };
}

// A 60-cell module as the catalogue has it, with another peak power and name when asked.
modelo::ModuloFV Generico(double pmpp = 300.0) {
    modelo::ModuloFV m;
    m.nombre = pmpp == 300.0 ? "Genérico 60 células 300 W" : "Otro";
    m.pmpp = pmpp, m.vmpp = 32.6, m.impp = pmpp / 32.6, m.voc = 39.8, m.isc = 9.75;
    m.coefPmpp = -0.39, m.coefVoc = -0.3, m.coefIsc = 0.05;
    m.celulasSerie = 60, m.columnas = 6, m.filas = 10, m.diodos = 3;
    m.largo = 1.65, m.ancho = 0.992;
    return m;
}

Operacion Modulo(std::optional<modelo::ModuloFV> modulo, int porCadena) {
    return [=](CTolveaPanelesDoc& d) { QCOMPARE(d.AplicarModulo(modulo, porCadena), ""); };
}

// The file text and everything else the scenario holds; the scene object and the fill count of
// the render arrays are left out, since putting a state back builds them anew.
struct Estado {
    std::string texto;
    prueba::InstantaneaEscenario todo;
};

Estado Tomar(const CTolveaPanelesDoc& d) {
    Estado e{modelo::TextoEscenario(d.escenario()), prueba::Instantanea(d.escenario())};
    e.todo.escena = nullptr;
    e.todo.generacion = 0;
    return e;
}

void Comparar(const Estado& esperado, const Estado& obtenido) {
    QCOMPARE(QString::fromStdString(obtenido.texto), QString::fromStdString(esperado.texto));
    QCOMPARE(prueba::DiferenciaEscenario(esperado.todo, obtenido.todo), std::string());
}

} // namespace

Q_DECLARE_METATYPE(std::vector<Paso>)

class PruebaHistorial : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(carpeta_.isValid()); }
    void idaYVuelta_data();
    void idaYVuelta();
    void trasAbrirVuelveAlSolDelFichero();
    void rechazadaNoEsUnPaso();
    void irradianciaRechazadaOIgualNoEsUnPaso();
    void nuevoYAbrirVacianElHistorial();
    void modificadoSigueAlGuardado();

private:
    QTemporaryDir carpeta_;
};

void PruebaHistorial::idaYVuelta_data() {
    QTest::addColumn<std::vector<Paso>>("pasos");
    QTest::addColumn<bool>("conPaneles"); // both slopes laid out before the first step

    QTest::newRow("Nave") << std::vector<Paso>{{Nave(31.0, 15.0)}} << true;
    QTest::newRow("Nave sin paneles") << std::vector<Paso>{{Nave(31.0, 15.0)}} << false;
    QTest::newRow("Paneles") << std::vector<Paso>{{Paneles(1.25, 0.8)}} << false;
    QTest::newRow("Fecha y hora") << std::vector<Paso>{{Momento(10.0, 6, 21, 9, 0)}} << false;
    QTest::newRow("Módulo y cadenas") << std::vector<Paso>{{Modulo(Generico(), 12)},
                                                           {Modulo(Generico(301.0), 12)},
                                                           {Modulo(Generico(301.0), 7)},
                                                           {Modulo(std::nullopt, 7)}}
                                      << true;
    QTest::newRow("Módulo, Paneles, Módulo") << std::vector<Paso>{{Modulo(Generico(), 20)},
                                                                  {Paneles(1.25, 0.8)},
                                                                  {Modulo(Generico(), 9)}}
                                             << true;
    QTest::newRow("Paneles, Nave, Fecha y hora, Paneles")
        << std::vector<Paso>{{Paneles(1.25, 0.8)},
                             {Nave(44.0, 20.0)},
                             {Momento(60.0, 12, 21, 12, 0)},
                             {Paneles(0.9, 1.1)}}
        << false;
    // A slider drag: one step however many moves it makes. The first step sets the day, which
    // the default scenario takes from the clock.
    QTest::newRow("horas seguidas")
        << std::vector<Paso>{{Momento(40.4, 6, 21, 8, 0)},
                             {Momento(40.4, 6, 21, 9, 0), Momento(40.4, 6, 21, 9, 30),
                              Momento(40.4, 6, 21, 10, 15)}}
        << true;
    // Moves of the time around other edits stay apart from them.
    QTest::newRow("horas, Paneles, horas")
        << std::vector<Paso>{{Momento(40.4, 3, 1, 7, 0)},
                             {Momento(40.4, 3, 1, 8, 0), Momento(40.4, 3, 1, 9, 0)},
                             {Paneles(1.0, 1.0)},
                             {Momento(40.4, 3, 1, 16, 0), Momento(40.4, 3, 1, 17, 0)}}
        << false;
    // The light model's settings: their line in the file comes and goes with them.
    QTest::newRow("Modelo de irradiancia")
        << std::vector<Paso>{{Irradiancia(modelo::ModeloTransposicion::Isotropico, 0.3, 4.0)}}
        << false;
    QTest::newRow("Modelo de irradiancia, Paneles, Modelo de irradiancia")
        << std::vector<Paso>{{Irradiancia(modelo::ModeloTransposicion::HayDavies, 0.25, 3.0)},
                             {Paneles(1.1, 0.9)},
                             {Irradiancia(modelo::ModeloTransposicion::Perez, 0.2, 2.0)}}
        << true;
    QTest::newRow("otra latitud no se junta")
        << std::vector<Paso>{{Momento(40.4, 6, 21, 9, 0)}, {Momento(20.0, 6, 21, 9, 0)}} << false;
    QTest::newRow("otro día no se junta")
        << std::vector<Paso>{{Momento(40.4, 6, 21, 9, 0)}, {Momento(40.4, 6, 22, 9, 0)}} << false;
}

void PruebaHistorial::idaYVuelta() {
    QFETCH(std::vector<Paso>, pasos);
    QFETCH(bool, conPaneles);

    CTolveaPanelesDoc d(prueba::RelojFijo());
    if (conPaneles) {
        QCOMPARE(d.AplicarPaneles(d.escenario().Paneles()), kCorrecta);
        d.historial().clear();
    }
    std::vector<Estado> estados{Tomar(d)};
    for (const Paso& paso : pasos) {
        for (const Operacion& operacion : paso) {
            operacion(d);
        }
        estados.push_back(Tomar(d));
    }
    QCOMPARE(d.historial().count(), int(pasos.size()));

    QSignalSpy oidos(&d, &CTolveaPanelesDoc::Cambiado);
    for (std::size_t i = pasos.size(); i-- > 0;) {
        QVERIFY(d.historial().canUndo());
        d.historial().undo();
        Comparar(estados[i], Tomar(d));
    }
    QVERIFY(!d.historial().canUndo());
    QVERIFY(!d.Modificado());
    for (std::size_t i = 1; i < estados.size(); ++i) {
        QVERIFY(d.historial().canRedo());
        d.historial().redo();
        Comparar(estados[i], Tomar(d));
    }
    QVERIFY(!d.historial().canRedo());
    QVERIFY(d.Modificado());
    // The view hears of every step.
    QCOMPARE(oidos.count(), int(2 * pasos.size()));
}

// Settings the model refuses change nothing and say the field; the same settings, or values
// that the file's six decimals make the same, are no step.
void PruebaHistorial::irradianciaRechazadaOIgualNoEsUnPaso() {
    CTolveaPanelesDoc d(prueba::RelojFijo());
    QSignalSpy oidos(&d, &CTolveaPanelesDoc::Cambiado);
    modelo::AjustesEnergia a;
    a.linke = 12.0;
    QVERIFY(QString::fromStdString(d.AplicarAjustesEnergia(a))
                .startsWith(QStringLiteral("Turbidez de Linke: ")));
    a = {};
    a.iam = modelo::ModeloIam::Fisico;
    a.parametroIam = 0.5;
    QVERIFY(QString::fromStdString(d.AplicarAjustesEnergia(a))
                .startsWith(QStringLiteral("Parámetro del modificador: ")));
    QCOMPARE(d.AplicarAjustesEnergia(modelo::AjustesEnergia{}), std::string());
    a = {};
    a.linke = 3.0000001;
    QCOMPARE(d.AplicarAjustesEnergia(a), std::string());
    QCOMPARE(d.historial().count(), 0);
    QVERIFY(!d.Modificado());
    QCOMPARE(oidos.count(), 0);
    QVERIFY(d.escenario().energia == modelo::AjustesEnergia{});
    a.linke = 3.5;
    QCOMPARE(d.AplicarAjustesEnergia(a), std::string());
    QCOMPARE(d.historial().count(), 1);
    QCOMPARE(oidos.count(), 1);
    QCOMPARE(oidos.front().front().value<CTolveaPanelesDoc::Cambios>(),
             CTolveaPanelesDoc::Cambios(CTolveaPanelesDoc::kEnergia));
}

void PruebaHistorial::trasAbrirVuelveAlSolDelFichero() {
    // A file whose sun was never computed from the document's moment.
    modelo::CEscenario otro(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    otro.sol.azimut = 12.5;
    otro.sol.elevacion = 33.25;
    otro.latitud = 7.0;
    const QString ruta = carpeta_.filePath(QStringLiteral("sol propio.esc"));
    QCOMPARE(modelo::GuardarEscenario(otro, ruta.toStdString()),
             modelo::ResultadoFichero::Correcto);

    CTolveaPanelesDoc d(prueba::RelojFijo());
    QCOMPARE(d.Abrir(ruta), modelo::ResultadoFichero::Correcto);
    const Estado abierto = Tomar(d);
    Momento(50.0, 6, 21, 15, 0)(d);
    QVERIFY(d.escenario().sol.azimut != 12.5);
    d.historial().undo();
    Comparar(abierto, Tomar(d));
    QCOMPARE(d.escenario().sol.azimut, 12.5);
    QVERIFY(!d.Modificado());
}

void PruebaHistorial::rechazadaNoEsUnPaso() {
    CTolveaPanelesDoc d(prueba::RelojFijo());
    Paneles(1.0, 1.0)(d);
    modelo::DefinicionPaneles p = d.escenario().Paneles();
    p.filas[1].separacionFilas = 0.0;
    QVERIFY(d.AplicarPaneles(p) != kCorrecta);
    modelo::CNave n = d.escenario().nave;
    n.ancho = -1.0;
    QVERIFY(d.AplicarNave(n) != kCorrecta);
    // A module the model refuses, strings out of range and the same module again are no step.
    modelo::ModuloFV malo = Generico();
    malo.diodos = 4;
    QVERIFY(d.AplicarModulo(malo, 20).find("diodos") != std::string::npos);
    QVERIFY(!d.AplicarModulo(Generico(), 0).empty());
    QVERIFY(!d.AplicarModulo(std::nullopt, 1001).empty());
    QCOMPARE(d.AplicarModulo(std::nullopt, modelo::kModulosPorCadenaPorDefecto), "");
    QVERIFY(!d.escenario().modulo.has_value());
    QCOMPARE(d.historial().count(), 1);
    QCOMPARE(d.historial().undoText(), QStringLiteral("Paneles"));
}

void PruebaHistorial::nuevoYAbrirVacianElHistorial() {
    const QString ruta = carpeta_.filePath(QStringLiteral("vaciar.esc"));
    CTolveaPanelesDoc d(prueba::RelojFijo());
    Nave(25.0, 12.0)(d);
    QCOMPARE(d.Guardar(ruta), modelo::ResultadoFichero::Correcto);
    QVERIFY(d.historial().canUndo()); // saving keeps the history
    Momento(30.0, 1, 1, 12, 0)(d);
    QCOMPARE(d.Abrir(ruta), modelo::ResultadoFichero::Correcto);
    QCOMPARE(d.historial().count(), 0);
    QVERIFY(!d.Modificado());
    Paneles(1.0, 1.0)(d);
    d.Nuevo();
    QCOMPARE(d.historial().count(), 0);
    QVERIFY(!d.Modificado());
    // A file that cannot be read leaves the history alone.
    Paneles(1.0, 1.0)(d);
    QVERIFY(d.Abrir(carpeta_.filePath(QStringLiteral("no existe.esc"))) !=
            modelo::ResultadoFichero::Correcto);
    QCOMPARE(d.historial().count(), 1);
    QVERIFY(d.Modificado());
}

void PruebaHistorial::modificadoSigueAlGuardado() {
    const QString ruta = carpeta_.filePath(QStringLiteral("limpio.esc"));
    CTolveaPanelesDoc d(prueba::RelojFijo());
    QSignalSpy fichero(&d, &CTolveaPanelesDoc::FicheroCambiado);
    Nave(25.0, 12.0)(d);
    QVERIFY(d.Modificado());
    QVERIFY(!fichero.isEmpty());
    QCOMPARE(d.Guardar(ruta), modelo::ResultadoFichero::Correcto);
    const Estado guardado = Tomar(d);
    QVERIFY(!d.Modificado());
    Paneles(1.0, 1.0)(d);
    QVERIFY(d.Modificado());
    d.historial().undo(); // back to what the file holds
    QVERIFY(!d.Modificado());
    Comparar(guardado, Tomar(d));
    d.historial().undo(); // before the save
    QVERIFY(d.Modificado());
    d.historial().redo();
    QVERIFY(!d.Modificado());
    fichero.clear();
    d.historial().redo();
    QVERIFY(d.Modificado());
    QCOMPARE(fichero.count(), 1);
    // A time move after a save does not merge into the step before it: undoing it gives the
    // saved scenario back.
    Momento(40.4, 6, 21, 8, 0)(d);
    Momento(40.4, 6, 21, 8, 30)(d);
    QCOMPARE(d.Guardar(ruta), modelo::ResultadoFichero::Correcto);
    const Estado otraVez = Tomar(d);
    Momento(40.4, 6, 21, 9, 0)(d);
    Momento(40.4, 6, 21, 10, 0)(d);
    d.historial().undo();
    QVERIFY(!d.Modificado());
    Comparar(otraVez, Tomar(d));
}

QTEST_MAIN(PruebaHistorial)
#include "test_historial.moc"
