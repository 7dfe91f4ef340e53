// CTolveaPanelesDoc without any window or GL: what each operation changes, what it tells its
// observers, and the modified flag and file path it leaves; files opened and saved unchanged,
// with and without a moment, byte for byte.
#include "aplicacion/TolveaPanelesDoc.h"

#include "tests/comun/AyudasPrueba.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using Cambios = CTolveaPanelesDoc::Cambios;
// Qt Test keeps each column's value in a QVariant, so the function type has to be a registered
// metatype. The macro must stand at global scope and before the first addColumn or QFETCH that
// uses the type.
Q_DECLARE_METATYPE(std::function<bool(CTolveaPanelesDoc&)>)

namespace {

using Operacion = std::function<bool(CTolveaPanelesDoc&)>; // true when it was accepted

// Only the length is set. The other fields keep their defaults, so the result depends on this one
// value.
modelo::CNave NaveDe(double largo) {
    modelo::CNave n;
    n.largo = largo;
    return n;
}

// The folder macro is a string literal, joined to the slash at compile time.
QString Fixture(const char* nombre) {
    return QStringLiteral(TOLVEA_FICHEROS_PRUEBA "/") + QString::fromLatin1(nombre);
}

// A file that cannot be opened reads as empty, so callers check the results of Abrir and Guardar
// on both paths before comparing. Without the Text flag, line endings come through untranslated.
QByteArray Bytes(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A place and a moment unlike any fixture's, for the scenario before the file.
std::string PonerMomentoDeMadrid(CTolveaPanelesDoc& d) {
    // The answer is an error text, and an empty one means the moment was accepted. The day and the
    // time of day go in as two separate values.
    return d.AplicarMomento(
        40.4, {2027, 6, 21, 0, 0, 0}, {2027, 1, 1, 10, 0, 0},
        prueba::LugarDe(-3.70379, "Europe/Madrid", 650.0, modelo::ModoHora::Oficial),
        modelo::Ocurrencia::Primera);
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot whose name ends in _data fills the
// table first, and its partner then runs once for each row.
class PruebaDocumento : public QObject {
    Q_OBJECT

private slots:
    // A failure here makes Qt Test skip the remaining tests, so none of them writes to a folder
    // that was not created.
    void initTestCase() { QVERIFY(carpeta_.isValid()); }
    void nuevoDocumento();
    void operaciones_data();
    void operaciones();
    void guardarYAbrir();
    void abrirMaloNoCambiaNada();
    void abrirYGuardarByteAByte_data();
    void abrirYGuardarByteAByte();
    void deshacerHastaSinMomento();
    void deshacerLasNotas();

private:
    // One folder serves the whole run, so files stay from test to test and from row to row. A test
    // must write a file itself before relying on its contents.
    QTemporaryDir carpeta_;
};

void PruebaDocumento::nuevoDocumento() {
    // The fixed clock keeps the new scenario from depending on the day the test is run.
    CTolveaPanelesDoc documento(prueba::RelojFijo());
    QVERIFY(!documento.Modificado());
    QVERIFY(documento.Ruta().isEmpty());
    QCOMPARE(documento.escenario().nave.largo, 20.0);
}

void PruebaDocumento::operaciones_data() {
    QTest::addColumn<Operacion>("operacion");
    QTest::addColumn<bool>("aceptada");
    QTest::addColumn<int>("cambios"); // what the observers hear; 0: nothing
    QTest::addColumn<bool>("modificado");

    using D = CTolveaPanelesDoc;
    // The lambdas run after this function has returned, so they capture by value; a reference to a
    // local would dangle.
    const auto correcta = modelo::ResultadoDistribucion::Correcta;
    QTest::newRow("Nave") << Operacion([=](D& d) { return d.AplicarNave(NaveDe(30)) == correcta; })
                          << true << int(D::kEscena) << true;
    QTest::newRow("Nave rechazada") << Operacion([=](D& d) {
        modelo::CNave n;
        n.ancho = -10.0;
        return d.AplicarNave(n) == correcta;
    }) << false << 0 << false;
    // Applying the panels already in place still counts as a change: it is heard and marks the
    // document modified, unlike the moment and the notes applied unchanged below.
    QTest::newRow("Paneles") << Operacion([=](D& d) {
        return d.AplicarPaneles(d.escenario().Paneles()) == correcta;
    }) << true << int(D::kEscena)
                             << true;
    // The definition is copied and only its second row is spoiled, so one bad row is enough for
    // the whole set to be refused.
    QTest::newRow("Paneles rechazados") << Operacion([=](D& d) {
        modelo::DefinicionPaneles p = d.escenario().Paneles();
        p.filas[1].separacionFilas = 0.0;
        return d.AplicarPaneles(p) == correcta;
    }) << false << 0 << false;
    QTest::newRow("Fecha y hora") << Operacion([](D& d) {
        d.AplicarFechaHora(10.0, {2020, 6, 21, 0, 0, 0}, {2020, 1, 1, 9, 0, 0});
        return true;
    }) << true << int(D::kSol) << true;
    // Accepted as it stands: no step, nothing heard, nothing to save.
    QTest::newRow("Fecha y hora sin cambios") << Operacion([](D& d) {
        const modelo::CEscenario& e = d.escenario();
        return d.AplicarMomento(e.latitud, e.fecha, e.hora, e.lugar, e.ocurrencia).empty();
    }) << true << 0 << false;
    QTest::newRow("Notas") << Operacion([](D& d) {
        return d.AplicarNotas("Revisar la cubierta.\nAcceso por el norte.").empty();
    }) << true << int(D::kNotas)
                           << true;
    // "OK" on the notes as they are.
    QTest::newRow("Notas sin cambios")
        << Operacion([](D& d) { return d.AplicarNotas(d.escenario().notas).empty(); }) << true << 0
        << false;
    // The literal is in two pieces because a hex escape takes every hex digit that follows, and
    // the "a" would be read as part of it. In UTF-8, byte 0xED needs continuation bytes after it
    // and "a" is not one, so the text is invalid.
    QTest::newRow("Notas que no son UTF-8") << Operacion([](D& d) {
        return d
            .AplicarNotas("porter\xed"
                          "a")
            .empty();
    }) << false << 0 << false;
    // One byte over the limit, the shortest length that must be refused.
    QTest::newRow("Notas demasiado largas") << Operacion([](D& d) {
        return d.AplicarNotas(std::string(modelo::kMaximoBytesNotas + 1, 'x')).empty();
    }) << false << 0 << false;
    // A new scenario is framed; an opened one keeps its camera.
    QTest::newRow("Nuevo") << Operacion([](D& d) {
        d.Nuevo();
        return true;
    }) << true << int(D::kEscena | D::kSol | D::kCamara | D::kEncuadrar | D::kOtroEscenario)
                           << false;
    // Only the path is fixed here. The file is written by operaciones() at the start of each row,
    // before the operation opens it.
    const QString guardado = carpeta_.filePath(QStringLiteral("paneles.esc"));
    QTest::newRow("Abrir") << Operacion([guardado](D& d) {
        return d.Abrir(guardado) == modelo::ResultadoFichero::Correcto;
    }) << true << int(D::kEscena | D::kSol | D::kCamara | D::kOtroEscenario)
                           << false;
}

void PruebaDocumento::operaciones() {
    QFETCH(Operacion, operacion);
    QFETCH(bool, aceptada);
    QFETCH(int, cambios);
    QFETCH(bool, modificado);

    // A saved scenario with panels on both slopes, so that "Nave" lays them out again.
    CTolveaPanelesDoc documento(prueba::RelojFijo());
    // This setup also adds to the history, which is why the step count is noted below instead of
    // being taken as zero.
    QCOMPARE(documento.AplicarPaneles(documento.escenario().Paneles()),
             modelo::ResultadoDistribucion::Correcta);
    // Saving clears the modified flag, so a row that expects it set can only get it from its own
    // operation.
    QCOMPARE(documento.Guardar(carpeta_.filePath(QStringLiteral("paneles.esc"))),
             modelo::ResultadoFichero::Correcto);
    const prueba::InstantaneaEscenario antes = prueba::Instantanea(documento.escenario());
    const int pasos = documento.historial().count();
    // Created after the setup, so the signals of the setup are not counted.
    QSignalSpy oidos(&documento, &CTolveaPanelesDoc::Cambiado);
    QCOMPARE(operacion(documento), aceptada);
    QCOMPARE(documento.Modificado(), modificado);
    // Silence alone would not prove that nothing happened. The snapshot shows a change made
    // without a signal, and the step count an undo step left by a refused or empty operation.
    if (cambios == 0) {
        QCOMPARE(oidos.count(), 0);
        QCOMPARE(prueba::DiferenciaEscenario(antes, prueba::Instantanea(documento.escenario())),
                 std::string());
        QCOMPARE(documento.historial().count(), pasos);
    } else {
        // One operation must give one signal with all its flags together. "Abrir", for example, is
        // heard once with four flags, not four times.
        QCOMPARE(oidos.count(), 1);
        QCOMPARE(int(oidos[0][0].value<Cambios>()), cambios);
    }
}

void PruebaDocumento::guardarYAbrir() {
    CTolveaPanelesDoc documento(prueba::RelojFijo());
    // 31 differs from the default length of 20, so the second document can only have it from the
    // file.
    QCOMPARE(documento.AplicarNave(NaveDe(31.0)), modelo::ResultadoDistribucion::Correcta);
    QVERIFY(documento.Modificado());
    // The space and the ñ also check that the path survives saving and opening.
    const QString ruta = carpeta_.filePath(QStringLiteral("nave ñ.esc"));
    QCOMPARE(documento.Guardar(ruta), modelo::ResultadoFichero::Correcto);
    QVERIFY(!documento.Modificado());
    QCOMPARE(documento.Ruta(), ruta);

    CTolveaPanelesDoc otro(prueba::RelojFijo());
    QSignalSpy oidos(&otro, &CTolveaPanelesDoc::Cambiado);
    QCOMPARE(otro.Abrir(ruta), modelo::ResultadoFichero::Correcto);
    QCOMPARE(otro.escenario().nave.largo, 31.0);
    QCOMPARE(otro.Ruta(), ruta);
    QVERIFY(!otro.Modificado());
    QCOMPARE(oidos.count(), 1);
}

void PruebaDocumento::abrirMaloNoCambiaNada() {
    const QString ruta = carpeta_.filePath(QStringLiteral("malo.esc"));
    QFile fichero(ruta);
    QVERIFY(fichero.open(QIODevice::WriteOnly));
    // The third field is a word where the first two are numbers. The file is closed before the
    // document reads it, so the bytes are on disk.
    fichero.write("5\t10\tveinte\n");
    fichero.close();

    CTolveaPanelesDoc documento(prueba::RelojFijo());
    // This leaves an unsaved edit, which the failed openings must neither lose nor mark as saved.
    QCOMPARE(documento.AplicarNave(NaveDe(44.0)), modelo::ResultadoDistribucion::Correcta);
    const prueba::InstantaneaEscenario antes = prueba::Instantanea(documento.escenario());
    QSignalSpy oidos(&documento, &CTolveaPanelesDoc::Cambiado);
    // Two ways to fail: a file that exists but cannot be understood, and one that is not there.
    // Neither path may become the document's own.
    for (const QString& r : {ruta, carpeta_.filePath(QStringLiteral("no existe.esc"))}) {
        QVERIFY(documento.Abrir(r) != modelo::ResultadoFichero::Correcto);
    }
    QCOMPARE(oidos.count(), 0);
    QVERIFY(documento.Modificado());
    QVERIFY(documento.Ruta().isEmpty());
    QCOMPARE(prueba::DiferenciaEscenario(antes, prueba::Instantanea(documento.escenario())),
             std::string());
}

void PruebaDocumento::abrirYGuardarByteAByte_data() {
    QTest::addColumn<QString>("fichero");
    // Whether the file itself carries a moment, which is what tieneMomento must say after opening.
    QTest::addColumn<bool>("conMomento");
    QTest::newRow("del programa, once líneas") << "por_defecto.esc" << false;
    QTest::newRow("del programa, con paneles") << "paneles.esc" << false;
    QTest::newRow("del programa, con momento") << "programa_con_momento.esc" << true;
    QTest::newRow("del programa, con lugar") << "programa_con_lugar.esc" << true;
    QTest::newRow("a mano, once líneas") << "a_mano_once_lineas.esc" << false;
    QTest::newRow("a mano, con lugar") << "a_mano_con_lugar.esc" << true;
    QTest::newRow("del programa, notas sin momento") << "programa_con_notas.esc" << false;
    QTest::newRow("del programa, momento y notas") << "programa_con_momento_y_notas.esc" << true;
    QTest::newRow("a mano, lugar y notas") << "a_mano_con_lugar_y_notas.esc" << true;
    QTest::newRow("del programa, notas y horizonte") << "programa_con_horizonte.esc" << true;
    QTest::newRow("del programa, horizonte sin momento")
        << "programa_con_horizonte_sin_momento.esc" << false;
}

// After a scenario with a place and a moment of its own, as a user would come to the file.
void PruebaDocumento::abrirYGuardarByteAByte() {
    QFETCH(QString, fichero);
    QFETCH(bool, conMomento);
    // Far from the 2027 moment set next, so the check on the fallback day can tell the clock's
    // value from one left over.
    const modelo::FechaHora reloj{2025, 11, 3, 8, 20, 0};
    CTolveaPanelesDoc documento(prueba::RelojFijo(reloj));
    QCOMPARE(PonerMomentoDeMadrid(documento), std::string());
    const QString ruta = Fixture(qPrintable(fichero));
    QCOMPARE(documento.Abrir(ruta), modelo::ResultadoFichero::Correcto);
    const modelo::CEscenario& e = documento.escenario();
    QCOMPARE(e.tieneMomento, conMomento);
    if (!conMomento) {
        // Nothing of Madrid: no place, and the day to fall back on is the clock's.
        QVERIFY(!e.lugar);
        QCOMPARE(modelo::MomentoDe(e.fecha, e.hora), reloj);
    }
    // The copy keeps the file's name but goes to the temporary folder, so the fixture is not
    // overwritten.
    const QString copia = carpeta_.filePath(QFileInfo(ruta).fileName());
    QCOMPARE(documento.Guardar(copia), modelo::ResultadoFichero::Correcto);
    QCOMPARE(Bytes(copia), Bytes(ruta));
}

// A moment set on a file without one is one step; undone, the file's sun and no moment are back,
// and the file is saved as it was.
void PruebaDocumento::deshacerHastaSinMomento() {
    CTolveaPanelesDoc documento(prueba::RelojFijo());
    QCOMPARE(PonerMomentoDeMadrid(documento), std::string());
    const QString ruta = Fixture("a_mano_once_lineas.esc");
    QCOMPARE(documento.Abrir(ruta), modelo::ResultadoFichero::Correcto);
    // A reference, so each later read sees the document as it then is; the snapshot below keeps
    // the state as opened.
    const modelo::CEscenario& e = documento.escenario();
    const prueba::InstantaneaEscenario abierto = prueba::Instantanea(e);
    // Two changes of time in a row merge into one step. The count of 1 also shows that the moment
    // applied before opening left no step behind.
    QVERIFY(documento.AplicarFechaHora(e.latitud, e.fecha, {2024, 6, 21, 12, 0, 0}));
    QVERIFY(documento.AplicarFechaHora(e.latitud, e.fecha, {2024, 6, 21, 12, 5, 0}));
    QVERIFY(e.tieneMomento);
    QVERIFY(documento.Modificado());
    QCOMPARE(documento.historial().count(), 1);

    documento.historial().undo();
    QVERIFY(!e.tieneMomento);
    QVERIFY(!documento.Modificado());
    QCOMPARE(prueba::DiferenciaEscenario(abierto, prueba::Instantanea(e)), std::string());
    const QString copia = carpeta_.filePath(QStringLiteral("deshecho.esc"));
    QCOMPARE(documento.Guardar(copia), modelo::ResultadoFichero::Correcto);
    QCOMPARE(Bytes(copia), Bytes(ruta));

    documento.historial().redo();
    QVERIFY(e.tieneMomento);
    // The merged step holds the last value, 12:05, not the 12:00 of the first call.
    QCOMPARE(e.hora.minuto, 5);
}

// Each edit of the notes is a step of its own; undone back to the file's, nothing is to save and
// the file comes back byte for byte; "&Nuevo" leaves no notes.
void PruebaDocumento::deshacerLasNotas() {
    CTolveaPanelesDoc documento(prueba::RelojFijo());
    const QString ruta = Fixture("programa_con_notas.esc");
    QCOMPARE(documento.Abrir(ruta), modelo::ResultadoFichero::Correcto);
    const modelo::CEscenario& e = documento.escenario();
    const std::string delFichero = e.notas;
    // Without notes in the file, getting them back by undoing would prove nothing.
    QVERIFY(!delFichero.empty());
    const prueba::InstantaneaEscenario abierto = prueba::Instantanea(e);

    QCOMPARE(documento.AplicarNotas("primeras"), std::string());
    QCOMPARE(documento.AplicarNotas(""), std::string());
    // Unlike the changes of time, edits of the notes do not merge.
    QCOMPARE(documento.historial().count(), 2);
    QCOMPARE(documento.historial().undoText(), QStringLiteral("Notas"));
    QVERIFY(documento.Modificado());
    QCOMPARE(e.notas, std::string());

    // Created after the edits, so it hears only the two undos.
    QSignalSpy oidos(&documento, &CTolveaPanelesDoc::Cambiado);
    documento.historial().undo();
    QCOMPARE(e.notas, std::string("primeras"));
    QVERIFY(documento.Modificado());
    documento.historial().undo();
    QCOMPARE(e.notas, delFichero);
    QVERIFY(!documento.Modificado());
    QCOMPARE(oidos.count(), 2);
    // Undoing notes reports the notes alone, with no scene or sun flag.
    QCOMPARE(int(oidos[1][0].value<Cambios>()), int(CTolveaPanelesDoc::kNotas));
    QCOMPARE(prueba::DiferenciaEscenario(abierto, prueba::Instantanea(e)), std::string());
    const QString copia = carpeta_.filePath(QStringLiteral("notas deshechas.esc"));
    QCOMPARE(documento.Guardar(copia), modelo::ResultadoFichero::Correcto);
    QCOMPARE(Bytes(copia), Bytes(ruta));

    // The copy was saved at the undone state, so redoing moves away from the saved point and the
    // document is modified again.
    documento.historial().redo();
    QCOMPARE(e.notas, std::string("primeras"));
    QVERIFY(documento.Modificado());

    // Called while the notes hold "primeras", so there is something to clear.
    documento.Nuevo();
    QCOMPARE(e.notas, std::string());
}

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it
// for the test to link.
QTEST_MAIN(PruebaDocumento)
#include "test_documento.moc"
