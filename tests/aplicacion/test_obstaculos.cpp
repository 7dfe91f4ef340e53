// The obstacles as the user edits them, without GL: the "Obstáculos" dock lists what the
// scenario holds (name, kind, where, the slopes named with where they face); its buttons add,
// edit, duplicate and remove through the obstacle dialog; every change is one step that undo
// and redo take back and forth exactly; a refused change says why, naming the field, and
// changes nothing.
#include "aplicacion/Aplicacion.h"
#include "aplicacion/MainFrm.h"
#include "aplicacion/PanelObstaculos.h"
#include "aplicacion/TolveaPanelesDoc.h"
#include "modelo/edificio/Orientaciones.h"
#include "modelo/ficheros/FicheroEscenario.h"
#include "tests/aplicacion/Guion.h"
#include "tests/comun/AyudasPrueba.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {

using modelo::CObstaculo;
using modelo::TipoObstaculo;

using Operacion = std::function<void(CTolveaPanelesDoc&)>;

// `tipo` is left as the type's default, which the tests count on being a box: `dondeSigueALaNave`
// expects "Caja" in the row of an obstacle made here. `alto` goes in unchecked, so that a refused
// height such as 0 can be built too.
CObstaculo Caja(const char* nombre, double x, double y, double alto) {
    CObstaculo o;
    o.nombre = nombre;
    o.apoyo = modelo::ApoyoObstaculo::VertienteDerecha;
    o.x = x;
    o.y = y;
    o.largo = 1.0;
    o.ancho = 1.0;
    o.alto = alto;
    o.holgura = 0.5;
    return o;
}

// `apoyo` keeps its default, which the dock lists as "Suelo". The tree has no slope in its row, so
// turning the hall leaves that row as it was.
CObstaculo Arbol() {
    CObstaculo o;
    o.tipo = TipoObstaculo::Arbol;
    o.nombre = "Pino";
    o.x = 20.0;
    o.y = 30.0;
    o.diametro = 0.4;
    o.alto = 3.0;
    o.copa = {modelo::FormaCopa::Cono, 5.0, 7.0};
    return o;
}

// The flags in `bordes` stand for edges by position: with the first and the third set, the dock
// reads "Bordes: alero derecho, hastial x = 0". Changing them here changes the literal rows that
// several tests expect.
CObstaculo Peto() {
    CObstaculo o;
    o.tipo = TipoObstaculo::Peto;
    o.nombre = "Peto";
    o.alto = 1.0;
    o.grosor = 0.25;
    o.bordes = {true, false, true, false};
    return o;
}

// The document's edits return the reason for a refusal, and empty text when the edit went through.
// Comparing the texts, instead of testing for empty, prints the refusal in the test log. A failure
// here leaves this helper and marks the test failed, but the caller carries on.
void Esperar(const std::string& error) {
    QCOMPARE(QString::fromStdString(error), QString());
}

// The obstacle is captured by value because the operation is built in a `_data` function and run
// later by the test, when the locals of that function are gone.
Operacion Anadir(CObstaculo o) {
    return [o](CTolveaPanelesDoc& d) { Esperar(d.AnadirObstaculo(o)); };
}
// `i` is read when the step runs, so it is the position in the list as the steps before it left
// it, not as it was when the row of data was written.
Operacion Cambiar(int i, CObstaculo o) {
    return [i, o](CTolveaPanelesDoc& d) { Esperar(d.CambiarObstaculo(i, o)); };
}
Operacion Duplicar(int i) {
    return [i](CTolveaPanelesDoc& d) { Esperar(d.DuplicarObstaculo(i)); };
}
Operacion Quitar(int i) {
    return [i](CTolveaPanelesDoc& d) { Esperar(d.QuitarObstaculo(i)); };
}

// The file text, the list and everything else the scenario holds; the scene object and the
// arrays' fill count are left out, since putting a state back builds them anew.
struct Estado {
    // What the file would hold. It keeps six decimals, so two states a billionth of a metre apart
    // can give the same text; hence the obstacles are kept as well and compared by value.
    std::string texto;
    std::vector<CObstaculo> obstaculos;
    prueba::InstantaneaEscenario todo;
};

// Both sides of `Comparar` come from here, so the two members blanked below match by construction.
// A test that must know whether the scene was rebuilt has to take `prueba::Instantanea` itself, as
// `rechazadoNoCambiaNada` does.
Estado Tomar(const CTolveaPanelesDoc& d) {
    Estado e{modelo::TextoEscenario(d.escenario()), d.escenario().obstaculos,
             prueba::Instantanea(d.escenario())};
    e.todo.escena = nullptr;
    e.todo.generacion = 0;
    return e;
}

// Goes from the readable to the broad: the file text first, since a difference there shows itself
// in the log, then the obstacles, then the whole snapshot, whose difference is reported as text.
// The first mismatch ends the comparison, but not the test that called it.
void Comparar(const Estado& esperado, const Estado& obtenido) {
    QCOMPARE(QString::fromStdString(obtenido.texto), QString::fromStdString(esperado.texto));
    QCOMPARE(obtenido.obstaculos.size(), esperado.obstaculos.size());
    QVERIFY(obtenido.obstaculos == esperado.obstaculos);
    QCOMPARE(prueba::DiferenciaEscenario(esperado.todo, obtenido.todo), std::string());
}

// The dock's rows, "name | kind | where".
QStringList Filas(const CMainFrame& marco) {
    // The list is found by its object name, which the dock has to keep for the tests to reach it.
    // Reading the widget, and not the document, is what shows that the dock followed a change.
    auto* lista =
        marco.panelObstaculos()->findChild<QTreeWidget*>(QStringLiteral("listaObstaculos"));
    QStringList filas;
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* f = lista->topLevelItem(i);
        filas << f->text(0) + QStringLiteral(" | ") + f->text(1) + QStringLiteral(" | ") +
                     f->text(2);
    }
    return filas;
}

// What the rows should say of `obstaculos` on `nave`.
QStringList FilasDe(const std::vector<CObstaculo>& obstaculos, const modelo::CNave& nave) {
    // The words come from the same functions of the program that name kinds and places, so this
    // checks which rows there are and in what order, not the wording. The wording is held by the
    // literal rows in the other tests.
    QStringList filas;
    for (const CObstaculo& o : obstaculos) {
        filas << QString::fromStdString(o.nombre) + QStringLiteral(" | ") +
                     QString::fromUtf8(modelo::NombreTipoObstaculo(o.tipo)) +
                     QStringLiteral(" | ") + CPanelObstaculos::Donde(o, nave);
    }
    return filas;
}

// The button is clicked with the mouse, not by calling a slot, so a disabled button does nothing,
// as it would for the user. A wrong object name fails with that name as the message.
void Pulsar(QWidget& dialogo, const char* boton) {
    auto* pulsador = dialogo.findChild<QPushButton*>(QString::fromLatin1(boton));
    QVERIFY2(pulsador != nullptr, boton);
    QTest::mouseClick(pulsador, Qt::LeftButton);
}

// Types over the edits named, then "ok" or "cancel".
Paso Teclear(QMap<QString, QString> textos, const char* boton = "ok") {
    // Nothing is typed yet: the step returned runs when its dialog is up. The texts are copied
    // into it, while `boton` stays a bare pointer, so it must be a string literal or outlive the
    // step. The map is walked in key order, so "alto" is filled before "nombre" however the call
    // lists them.
    return [textos, boton](QWidget& dialogo) {
        for (auto it = textos.cbegin(); it != textos.cend(); ++it) {
            auto* edit = dialogo.findChild<QLineEdit*>(it.key());
            QVERIFY2(edit != nullptr, qPrintable(it.key()));
            edit->selectAll();
            // Typing replaces the selected text, but typing an empty string sends no key and would
            // leave the old value in place. The explicit Delete is what empties the field, as the
            // empty name in `rechazoEnElDialogo` needs.
            if (it.value().isEmpty()) {
                QTest::keyClick(edit, Qt::Key_Delete);
            }
            QTest::keyClicks(edit, it.value());
        }
        Pulsar(dialogo, boton);
    };
}

// For the steps where a message box is expected. If another window turns up, the check fails with
// that window's title, which tells where the script and the program parted.
Paso Aceptar() {
    return [](QWidget& ventana) {
        auto* caja = qobject_cast<QMessageBox*>(&ventana);
        QVERIFY2(caja != nullptr, qPrintable(ventana.windowTitle()));
        QTest::mouseClick(caja->button(QMessageBox::Ok), Qt::LeftButton);
    };
}

} // namespace

// Lets a column of test data hold the list of operations. It stands outside the anonymous
// namespace because the macro specialises a template of Qt's, and before the class because
// `addColumn` and `QFETCH` need it.
Q_DECLARE_METATYPE(std::vector<Operacion>)

class PruebaObstaculos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void idaYVuelta_data();
    void idaYVuelta();
    void rechazadoNoCambiaNada_data();
    void rechazadoNoCambiaNada();
    void igualNoEsUnPaso();
    void botonesDelPanel();
    void mallaDesdeUnFichero();
    void cancelarNoCambiaNada();
    void rechazoEnElDialogo();
    void dondeSigueALaNave();
    void nuevoVaciaLaLista();
    void duplicadoConNombreLargo();
    void listaTrasAbrir();
    void teclasDeLaLista();
    void ficheroDelPrograma();

private:
    CTolveaPanelesDoc& Documento() { return *marco_->documento(); }
    CPanelObstaculos& Panel() { return *marco_->panelObstaculos(); }
    // Runs a dock command with its modal windows answered by `pasos`; what each said.
    QStringList Ejecutar(const std::function<void()>& orden, std::vector<Paso> pasos);
    // Undo and redo go through the window's actions and not straight to the history, so their
    // wiring is tested too. Triggering a disabled action does nothing, and the comparison of
    // states that follows would then fail.
    void Deshacer() { marco_->findChild<QAction*>(QStringLiteral("accionDeshacer"))->trigger(); }
    void Rehacer() { marco_->findChild<QAction*>(QStringLiteral("accionRehacer"))->trigger(); }

    // Made anew by `init` and destroyed by `cleanup` around each test and each row of data, so no
    // document, history or selection passes from one to the next.
    std::unique_ptr<CMainFrame> marco_;
};

void PruebaObstaculos::initTestCase() {
    QCoreApplication::setApplicationName(QStringLiteral("TolveaPaneles"));
}

// The order matters: the script that answers the notice exists before the window does, the notice
// is waited for and seen gone, and only then is the window activated, since a modal window still
// open would keep the keyboard from it.
void PruebaObstaculos::init() {
    // The window says once that there is no GL, and goes on without a view.
    Guion sinOpenGL({Aceptar()});
    marco_ = IniciarVentanaPrincipal(QString(), prueba::RelojFijo());
    QVERIFY(QTest::qWaitForWindowExposed(marco_.get()));
    // The notice may come up after the window has been returned, so the event loop is run until
    // the script has answered it. The next line waits for the box itself to go.
    QTRY_VERIFY(sinOpenGL.Terminado());
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    marco_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(marco_.get()));
}

void PruebaObstaculos::cleanup() {
    marco_.reset();
}

void PruebaObstaculos::mallaDesdeUnFichero() {
    // A tetrahedron in centimetres, imported beside the hall as one undoable step.
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    const QString ruta = carpeta.filePath(QStringLiteral("silo.obj"));
    QFile fichero(ruta);
    QVERIFY(fichero.open(QIODevice::WriteOnly));
    // Vertices are numbered from 1 in this format. The four triangles close the solid: each edge
    // is shared by two faces that run it in opposite directions, such as 1-3 in the first face and
    // 3-1 in the third. The legs of 100 are one metre once read as centimetres.
    fichero.write("v 0 0 0\nv 100 0 0\nv 0 100 0\nv 0 0 100\n"
                  "f 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\n");
    // Closed before the import so that what was written is flushed to disk and the program reads
    // the whole file.
    fichero.close();
    auto* anadir = Panel().findChild<QToolButton*>(QStringLiteral("anadirObstaculo"));
    QAction* malla = anadir->menu()->actions().constLast();
    QCOMPARE(Ejecutar([malla] { malla->trigger(); }, {[&ruta](QWidget& dialogo) {
                          auto* unidad = dialogo.findChild<QComboBox*>(QStringLiteral("unidad"));
                          QVERIFY(unidad != nullptr);
                          // `findText` gives -1 when the unit is not offered, and setting that
                          // index leaves nothing chosen. The check that follows turns that into a
                          // failure instead of an import in some other unit.
                          unidad->setCurrentIndex(
                              unidad->findText(QStringLiteral("Centímetros (cm)")));
                          QVERIFY(unidad->currentIndex() >= 0);
                          // `Teclear` gives back a step, which is run here at once on the same
                          // dialog, after the unit has been chosen; it also presses "ok".
                          Teclear({{"nombre", "Silo"}, {"fichero", ruta}})(dialogo);
                      }}),
             QStringList({"Importar obstáculo OBJ"}));
    QCOMPARE(Documento().escenario().obstaculos.size(), std::size_t{1});
    const modelo::CObstaculo& silo = Documento().escenario().obstaculos[0];
    QCOMPARE(silo.nombre, std::string("Silo"));
    QCOMPARE(silo.tipo, modelo::TipoObstaculo::Malla);
    QVERIFY(silo.malla != nullptr);
    QCOMPARE(Filas(*marco_).size(), 1);
    Deshacer();
    QVERIFY(Documento().escenario().obstaculos.empty());
}

// The script has to be in place before the order runs, since the order opens modal windows that
// wait for an answer. The result lists the windows in the order seen, by title for a dialog and by
// text for a message. If fewer came than there were steps, a last entry says so, and the caller's
// comparison fails.
QStringList PruebaObstaculos::Ejecutar(const std::function<void()>& orden,
                                       std::vector<Paso> pasos) {
    Guion guion(std::move(pasos));
    orden();
    if (!guion.Terminado()) {
        guion.vistos << QStringLiteral("(faltan ventanas)");
    }
    return guion.vistos;
}

// Each row is a list of steps run from a new scenario, with or without panels already laid out.
// The indices count on the steps before: "quitar el del medio" adds three obstacles and then
// removes index 1, the parapet.
void PruebaObstaculos::idaYVuelta_data() {
    QTest::addColumn<std::vector<Operacion>>("pasos");
    QTest::addColumn<bool>("conPaneles"); // both slopes laid out first

    const CObstaculo chimenea = Caja("Chimenea", 25.0, 3.0, 1.5);
    QTest::newRow("añadir") << std::vector<Operacion>{Anadir(chimenea)} << false;
    QTest::newRow("añadir sobre paneles") << std::vector<Operacion>{Anadir(chimenea)} << true;
    QTest::newRow("añadir de cada tipo")
        << std::vector<Operacion>{Anadir(chimenea), Anadir(Peto()), Anadir(Arbol())} << true;
    QTest::newRow("editar") << std::vector<Operacion>{Anadir(chimenea),
                                                      Cambiar(0, Caja("Chimenea", 10.0, 4.0, 3.0))}
                            << true;
    QTest::newRow("duplicar y editar la copia")
        << std::vector<Operacion>{Anadir(chimenea), Anadir(Arbol()), Duplicar(0),
                                  Cambiar(1, Caja("Otra", 40.0, 2.0, 1.0))}
        << false;
    QTest::newRow("quitar el del medio")
        << std::vector<Operacion>{Anadir(chimenea), Anadir(Peto()), Anadir(Arbol()), Quitar(1)}
        << true;
    QTest::newRow("quitar el último")
        << std::vector<Operacion>{Anadir(chimenea), Quitar(0)} << true;
}

void PruebaObstaculos::idaYVuelta() {
    QFETCH(std::vector<Operacion>, pasos);
    QFETCH(bool, conPaneles);
    CTolveaPanelesDoc& d = Documento();
    if (conPaneles) {
        QCOMPARE(d.AplicarPaneles(d.escenario().Paneles()),
                 modelo::ResultadoDistribucion::Correcta);
        // Laying out the panels is preparation, not one of the steps under test. Emptying the
        // history keeps it out of the count below and makes this the unmodified state that undoing
        // must come back to.
        d.historial().clear();
    }
    // `estados[0]` is the state before any step and `estados[i]` the one after `i` steps, so three
    // steps give four states. `filas` runs in parallel with it.
    std::vector<Estado> estados{Tomar(d)};
    std::vector<QStringList> filas{Filas(*marco_)};
    for (const Operacion& paso : pasos) {
        paso(d);
        estados.push_back(Tomar(d));
        filas.push_back(Filas(*marco_));
        // The dock lists what the scenario holds, as it holds it.
        QCOMPARE(filas.back(), FilasDe(d.escenario().obstaculos, d.escenario().nave));
    }
    QCOMPARE(d.historial().count(), static_cast<int>(pasos.size()));
    QVERIFY(d.Modificado());
    // The decrement sits in the condition because the index is unsigned. With three steps, `i`
    // takes 2, 1 and 0: the first undo must give back `estados[2]`, the last one `estados[0]`.
    for (std::size_t i = pasos.size(); i-- > 0;) {
        Deshacer();
        Comparar(estados[i], Tomar(d));
        QCOMPARE(Filas(*marco_), filas[i]);
    }
    QVERIFY(!d.Modificado());
    // Forward again from the start: the redo number `i` must land on `estados[i]`, so one step
    // redone slightly differently is caught at that step and not just at the end.
    for (std::size_t i = 1; i <= pasos.size(); ++i) {
        Rehacer();
        Comparar(estados[i], Tomar(d));
        QCOMPARE(Filas(*marco_), filas[i]);
    }
}

// The message is compared whole, so a change in the program's wording has to be made here too. It
// names the field and, in brackets, the obstacle; the row without a name has no brackets.
void PruebaObstaculos::rechazadoNoCambiaNada_data() {
    QTest::addColumn<CObstaculo>("malo");
    QTest::addColumn<bool>("editando"); // as an edit of the one obstacle, not as a new one
    QTest::addColumn<QString>("mensaje");

    CObstaculo sinAlto = Caja("Chimenea", 25.0, 3.0, 0.0);
    QTest::newRow("alto 0") << sinAlto << false
                            << "Alto (Chimenea): debe ser mayor que 0 m; con los seis decimales "
                               "que se guardan, 0.000001 m como poco.";
    QTest::newRow("alto 0 al editar") << sinAlto << true
                                      << "Alto (Chimenea): debe ser mayor que 0 m; con los seis "
                                         "decimales que se guardan, 0.000001 m como poco.";
    CObstaculo sinNombre = Arbol();
    sinNombre.nombre.clear();
    QTest::newRow("sin nombre") << sinNombre << true << "Nombre: no puede estar vacío.";
    CObstaculo petoSinBordes = Peto();
    petoSinBordes.bordes = {false, false, false, false};
    QTest::newRow("peto sin bordes")
        << petoSinBordes << false << "Bordes (Peto): el peto debe ir al menos por un borde.";
    CObstaculo holguraNegativa = Caja("Chimenea", 25.0, 3.0, 1.0);
    holguraNegativa.holgura = -0.1;
    QTest::newRow("holgura negativa")
        << holguraNegativa << true << "Holgura (Chimenea): no puede ser negativa: 0 m como poco.";
}

void PruebaObstaculos::rechazadoNoCambiaNada() {
    QFETCH(CObstaculo, malo);
    QFETCH(bool, editando);
    QFETCH(QString, mensaje);
    CTolveaPanelesDoc& d = Documento();
    QCOMPARE(d.AplicarPaneles(d.escenario().Paneles()), modelo::ResultadoDistribucion::Correcta);
    Esperar(d.AnadirObstaculo(Caja("Chimenea", 25.0, 3.0, 1.5)));
    const int pasos = d.historial().count();
    const QString sinGuardar = QStringLiteral("Sin título");
    const Estado antes = Tomar(d);
    // Taken beside `antes` because `Tomar` blanks the scene and the fill count, and these are what
    // show below that a refusal did not rebuild the same content.
    const prueba::InstantaneaEscenario exacta = prueba::Instantanea(d.escenario());
    const QStringList filas = Filas(*marco_);

    const std::string error = editando ? d.CambiarObstaculo(0, malo) : d.AnadirObstaculo(malo);
    QCOMPARE(QString::fromStdString(error), mensaje);
    Comparar(antes, Tomar(d));
    // Not even rebuilt: the same scene and the same fill of the arrays.
    QCOMPARE(prueba::Instantanea(d.escenario()).escena, exacta.escena);
    QCOMPARE(d.escenario().buffers.generacion, exacta.generacion);
    QCOMPARE(d.historial().count(), pasos);
    QCOMPARE(Filas(*marco_), filas);
}

// Writing back the same obstacle is accepted without error, yet adds no step, leaves the document
// unmodified and does not fill the arrays again. The one step in the history is the first
// addition.
void PruebaObstaculos::igualNoEsUnPaso() {
    CTolveaPanelesDoc& d = Documento();
    const CObstaculo chimenea = Caja("Chimenea", 25.0, 3.0, 1.5);
    Esperar(d.AnadirObstaculo(chimenea));
    d.historial().setClean();
    const std::uint64_t generacion = d.escenario().buffers.generacion;
    Esperar(d.CambiarObstaculo(0, chimenea));
    // A value the file keeps the same is the same value.
    CObstaculo casi = chimenea;
    // 25.000000001 is written with six decimals as 25.000000, the same as 25, so the edit must
    // count as no change.
    casi.x += 1e-9;
    Esperar(d.CambiarObstaculo(0, casi));
    QCOMPARE(d.historial().count(), 1);
    QVERIFY(!d.Modificado());
    QCOMPARE(d.escenario().buffers.generacion, generacion);
}

void PruebaObstaculos::botonesDelPanel() {
    CPanelObstaculos& panel = Panel();
    auto* editar = panel.findChild<QPushButton*>(QStringLiteral("editarObstaculo"));
    auto* duplicar = panel.findChild<QPushButton*>(QStringLiteral("duplicarObstaculo"));
    auto* quitar = panel.findChild<QPushButton*>(QStringLiteral("quitarObstaculo"));
    auto* anadir = panel.findChild<QToolButton*>(QStringLiteral("anadirObstaculo"));
    // With an empty list nothing is selected, and the three buttons that act on a row are off.
    // They come on further down, once the added box is selected.
    QVERIFY(!editar->isEnabled() && !duplicar->isEnabled() && !quitar->isEnabled());
    // "Añadir" offers the four kinds the user can draw up, and a mesh from a file.
    QStringList tipos;
    for (const QAction* a : anadir->menu()->actions()) {
        tipos << a->text();
    }
    QCOMPARE(tipos, QStringList({"Caja", "Peto", "Cilindro", "Árbol", "Malla importada (OBJ)..."}));

    QAction* caja = anadir->menu()->actions().constFirst();
    QCOMPARE(
        Ejecutar([caja] { caja->trigger(); }, {Teclear({{"nombre", "Chimenea"}, {"alto", "2.5"}})}),
        QStringList({"Obstáculo: Caja"}));
    const modelo::CNave nave;
    QCOMPARE(Filas(*marco_),
             QStringList({"Chimenea | Caja | " +
                          QString::fromStdString(modelo::NombreVertiente(nave, 0))}));
    // The obstacle just added is left selected, and the edit below relies on it: it clicks the
    // button without selecting a row first.
    QCOMPARE(panel.seleccionado(), 0);
    QVERIFY(editar->isEnabled() && duplicar->isEnabled() && quitar->isEnabled());
    QCOMPARE(Documento().escenario().obstaculos[0].alto, 2.5);
    auto* deshacer = marco_->findChild<QAction*>(QStringLiteral("accionDeshacer"));
    QCOMPARE(deshacer->text(), QStringLiteral("&Deshacer Añadir obstáculo"));

    QCOMPARE(Ejecutar([editar] { QTest::mouseClick(editar, Qt::LeftButton); },
                      {Teclear({{"posicionX", "7"}})}),
             QStringList({"Obstáculo: Caja"}));
    QCOMPARE(Documento().escenario().obstaculos[0].x, 7.0);
    QCOMPARE(deshacer->text(), QStringLiteral("&Deshacer Obstáculo"));

    // Duplicating opens no dialog, so the click needs no script around it. The copy becomes the
    // selected row.
    QTest::mouseClick(duplicar, Qt::LeftButton);
    QCOMPARE(Filas(*marco_).size(), 2);
    QCOMPARE(Documento().escenario().obstaculos[1].nombre, std::string("Chimenea (copia)"));
    QCOMPARE(panel.seleccionado(), 1);

    // The selection is moved back to the original so that the removal takes index 0. What stays is
    // the copy, told apart by its name.
    panel.Seleccionar(0);
    QTest::mouseClick(quitar, Qt::LeftButton);
    QCOMPARE(Documento().escenario().obstaculos.size(), std::size_t{1});
    QCOMPARE(Documento().escenario().obstaculos[0].nombre, std::string("Chimenea (copia)"));
    QCOMPARE(deshacer->text(), QStringLiteral("&Deshacer Quitar obstáculo"));
    Deshacer();
    QCOMPARE(Documento().escenario().obstaculos.size(), std::size_t{2});
    QCOMPARE(Documento().escenario().obstaculos[0].nombre, std::string("Chimenea"));

    // Each kind comes with its own name and numbering.
    QAction* arbol = anadir->menu()->actions().at(3);
    // The dialog is accepted as it opens, so the name is the one the program proposes. It ends in
    // 1 although two boxes are already there: the number does not count obstacles of other kinds.
    QCOMPARE(Ejecutar([arbol] { arbol->trigger(); }, {Teclear({})}),
             QStringList({"Obstáculo: Árbol"}));
    QCOMPARE(Documento().escenario().obstaculos.back().nombre, std::string("Árbol 1"));
    QCOMPARE(Filas(*marco_).back(), QStringLiteral("Árbol 1 | Árbol | Suelo"));
}

void PruebaObstaculos::cancelarNoCambiaNada() {
    Esperar(Documento().AnadirObstaculo(Caja("Chimenea", 25.0, 3.0, 1.5)));
    Documento().historial().setClean();
    const Estado antes = Tomar(Documento());
    QAction* caja = Panel()
                        .findChild<QToolButton*>(QStringLiteral("anadirObstaculo"))
                        ->menu()
                        ->actions()
                        .constFirst();
    // A height is typed before cancelling, both here on a new box and below on the existing one,
    // so that it is the cancel that drops the value and not a lack of changes.
    QCOMPARE(Ejecutar([caja] { caja->trigger(); }, {Teclear({{"alto", "4"}}, "cancel")}),
             QStringList({"Obstáculo: Caja"}));
    Panel().Seleccionar(0);
    QCOMPARE(Ejecutar([this] { Panel().Editar(); }, {Teclear({{"alto", "4"}}, "cancel")}),
             QStringList({"Obstáculo: Caja"}));
    Comparar(antes, Tomar(Documento()));
    QCOMPARE(Documento().historial().count(), 1);
    QVERIFY(!Documento().Modificado());
}

void PruebaObstaculos::rechazoEnElDialogo() {
    Esperar(Documento().AnadirObstaculo(Caja("Chimenea", 25.0, 3.0, 1.5)));
    const Estado antes = Tomar(Documento());
    Panel().Seleccionar(0);
    // The refusal names the field and its unit; the dialog stays with what was typed, and a
    // right value then goes through.
    QCOMPARE(Ejecutar([this] { Panel().Editar(); },
                      {Teclear({{"ancho", "-2"}}), Aceptar(), Teclear({{"ancho", "2"}})}),
             QStringList({"Obstáculo: Caja",
                          "Ancho (Chimenea): debe ser mayor que 0 m; con los seis decimales que "
                          "se guardan, 0.000001 m como poco.",
                          "Obstáculo: Caja"}));
    QCOMPARE(Documento().escenario().obstaculos[0].ancho, 2.0);
    // The addition and the accepted edit. The refused attempt in between left no step, which is
    // why a single undo is enough to come back to `antes`.
    QCOMPARE(Documento().historial().count(), 2);
    Deshacer();
    Comparar(antes, Tomar(Documento()));
    // Refused and cancelled: nothing changes.
    QCOMPARE(Ejecutar([this] { Panel().Editar(); },
                      {Teclear({{"nombre", ""}}), Aceptar(), Teclear({}, "cancel")}),
             QStringList({"Obstáculo: Caja", "Nombre: no puede estar vacío.", "Obstáculo: Caja"}));
    Comparar(antes, Tomar(Documento()));
}

void PruebaObstaculos::dondeSigueALaNave() {
    CTolveaPanelesDoc& d = Documento();
    CObstaculo izquierda = Caja("Lucernario", 10.0, 2.0, 0.5);
    // The left slope is index 1 for `NombreVertiente`, and the right one index 0, as the expected
    // rows show.
    izquierda.apoyo = modelo::ApoyoObstaculo::VertienteIzquierda;
    Esperar(d.AnadirObstaculo(izquierda));
    Esperar(d.AnadirObstaculo(Arbol()));
    Esperar(d.AnadirObstaculo(Peto()));
    modelo::CNave girada = d.escenario().nave;
    girada.orientacion = 45.0;
    // Only the hall changes here, no obstacle is touched; the dock still has to write its rows
    // again, because the name of a slope depends on the hall's orientation.
    QCOMPARE(d.AplicarNave(girada), modelo::ResultadoDistribucion::Correcta);
    // The slope is named with where it faces on the turned hall.
    QCOMPARE(
        Filas(*marco_),
        QStringList(
            {"Lucernario | Caja | " + QString::fromStdString(modelo::NombreVertiente(girada, 1)),
             "Pino | Árbol | Suelo", "Peto | Peto | Bordes: alero derecho, hastial x = 0"}));
    // The comparison above takes its text from `NombreVertiente` itself and would hold even if
    // that name left out the direction. This looks for the word in the row.
    QVERIFY(Filas(*marco_)[0].contains(QStringLiteral("azimut")));
}

void PruebaObstaculos::nuevoVaciaLaLista() {
    Esperar(Documento().AnadirObstaculo(Arbol()));
    Panel().Seleccionar(0);
    QCOMPARE(Panel().seleccionado(), 0);
    Documento().historial().setClean(); // "Nuevo" asks nothing
    marco_->findChild<QAction*>(QStringLiteral("accionNuevo"))->trigger();
    QVERIFY(Filas(*marco_).isEmpty());
    // -1 means no row selected. Index 0 was selected before, and it would point at nothing in the
    // emptied list.
    QCOMPARE(Panel().seleccionado(), -1);
}

void PruebaObstaculos::duplicadoConNombreLargo() {
    // A name with no room for " (copia)" stays as it is: the copy is still made.
    CObstaculo largo = Arbol();
    // Three bytes are left under the limit and the suffix " (copia)" takes eight. The limit is in
    // bytes, and with a plain 'a' one character is one byte.
    largo.nombre = std::string(modelo::kMaximoBytesNombreObstaculo - 3, 'a');
    Esperar(Documento().AnadirObstaculo(largo));
    Esperar(Documento().DuplicarObstaculo(0));
    QCOMPARE(Documento().escenario().obstaculos.size(), std::size_t{2});
    QVERIFY(Documento().escenario().obstaculos[1] == largo);
}

void PruebaObstaculos::listaTrasAbrir() {
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    const QString ruta = carpeta.filePath(QStringLiteral("con obstáculos.esc"));
    CTolveaPanelesDoc& d = Documento();
    CObstaculo izquierda = Caja("Lucernario", 10.0, 2.0, 0.5);
    izquierda.apoyo = modelo::ApoyoObstaculo::VertienteIzquierda;
    for (const CObstaculo& o : {izquierda, Arbol(), Peto()}) {
        Esperar(d.AnadirObstaculo(o));
    }
    const QStringList filas = Filas(*marco_);
    QCOMPARE(d.Guardar(ruta), modelo::ResultadoFichero::Correcto);
    // The list is emptied between saving and opening, so the rows compared afterwards can only
    // come from the file.
    d.Nuevo();
    QVERIFY(Filas(*marco_).isEmpty());
    QCOMPARE(d.Abrir(ruta), modelo::ResultadoFichero::Correcto);
    // What the file holds, as it held it, and no step to undo.
    QCOMPARE(Filas(*marco_), filas);
    QCOMPARE(Panel().seleccionado(), -1);
    QCOMPARE(d.historial().count(), 0);
    // Its obstacles are edited as any other.
    Panel().Seleccionar(1);
    QCOMPARE(Ejecutar([this] { Panel().Editar(); }, {Teclear({{"alto", "4"}})}),
             QStringList({"Obstáculo: Árbol"}));
    QCOMPARE(d.escenario().obstaculos[1].alto, 4.0);
    QVERIFY(d.Modificado());
}

void PruebaObstaculos::teclasDeLaLista() {
    Esperar(Documento().AnadirObstaculo(Arbol()));
    Esperar(Documento().AnadirObstaculo(Peto()));
    auto* lista = Panel().findChild<QTreeWidget*>(QStringLiteral("listaObstaculos"));
    Panel().show();
    Panel().raise();
    // Key presses are meant for a visible list that has the focus, so the dock is shown and
    // raised, and its appearance waited for, before the focus is set.
    QTRY_VERIFY(lista->isVisible());
    lista->setFocus();
    Panel().Seleccionar(0);
    // Enter edits the row, Delete removes it.
    QCOMPARE(Ejecutar([lista] { QTest::keyClick(lista, Qt::Key_Return); },
                      {Teclear({{"altoCopa", "8"}})}),
             QStringList({"Obstáculo: Árbol"}));
    QCOMPARE(Documento().escenario().obstaculos[0].copa.alto, 8.0);
    // The window again active once the dialog is gone, as the window manager would make it.
    marco_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(marco_.get()));
    lista->setFocus();
    // Removing asks nothing, so the key is sent without a script. The tree goes and the parapet
    // moves up to be the one row left.
    QTest::keyClick(lista, Qt::Key_Delete);
    QCOMPARE(Filas(*marco_), QStringList({"Peto | Peto | Bordes: alero derecho, hastial x = 0"}));
}

// A file the program wrote with every kind: the dock lists it as it stands; each edit of the
// dock, undone, gives the same bytes back.
void PruebaObstaculos::ficheroDelPrograma() {
    const QString fixture = QStringLiteral(TOLVEA_FICHEROS_PRUEBA "/programa_con_obstaculos.esc");
    QFile original(fixture);
    QVERIFY(original.open(QIODevice::ReadOnly));
    // The raw bytes are kept from before the program opens the file; the text written at the end
    // is compared with them, so order, spacing and number format count too.
    const QByteArray bytes = original.readAll();
    QCOMPARE(Documento().Abrir(fixture), modelo::ResultadoFichero::Correcto);
    const modelo::CNave& nave = Documento().escenario().nave;
    const QString derecha = QString::fromStdString(modelo::NombreVertiente(nave, 0));
    QCOMPARE(Filas(*marco_),
             QStringList({"Chimenea «norte» \\ 2 | Caja | " + derecha,
                          "Peto | Peto | Bordes: alero derecho, hastial x = 0, hastial x = largo",
                          "Silo | Cilindro | Suelo", "Encina | Árbol | Suelo",
                          "Ciprés | Árbol | Suelo", "Climatizador | Malla | Suelo"}));

    // The edits run one after another on the same document, without undoing in between. The
    // indices therefore refer to the list as the edit before left it, not to the rows checked
    // above.
    const std::vector<std::function<void()>> ediciones{
        [this] {
            Panel().Seleccionar(0);
            QCOMPARE(Ejecutar([this] { Panel().Editar(); },
                              {Teclear({{"posicionX", "9"}, {"holgura", "1"}})}),
                     QStringList({"Obstáculo: Caja"}));
        },
        [this] {
            Panel().Seleccionar(1);
            Panel().Duplicar();
        },
        [this] {
            Panel().Seleccionar(3);
            Panel().Quitar();
        },
        [this] {
            QAction* cilindro = Panel()
                                    .findChild<QToolButton*>(QStringLiteral("anadirObstaculo"))
                                    ->menu()
                                    ->actions()
                                    .at(2);
            QCOMPARE(Ejecutar([cilindro] { cilindro->trigger(); }, {Teclear({})}),
                     QStringList({"Obstáculo: Cilindro"}));
        },
    };
    // One step per edit, whatever it touches. Without this, an edit that did nothing would go
    // unnoticed, since the undoing below would still end at the original text.
    for (const auto& editar : ediciones) {
        const int pasos = Documento().historial().count();
        editar();
        QCOMPARE(Documento().historial().count(), pasos + 1);
    }
    while (Documento().historial().canUndo()) {
        Deshacer();
    }
    QVERIFY(!Documento().Modificado());
    // The mesh's file is named from the scenario's folder, as it came.
    const std::filesystem::path carpeta =
        QFile::encodeName(QFileInfo(fixture).absolutePath()).toStdString();
    // The folder is passed so that the mesh's path is written relative to it, as in the file;
    // otherwise the text would not match byte for byte.
    QCOMPARE(QString::fromStdString(modelo::TextoEscenario(Documento().escenario(), carpeta)),
             QString::fromUtf8(bytes));
}

// Makes the application object and runs the slots. The generated file included after it is needed
// because a class with `Q_OBJECT` is defined in this source file and not in a header.
QTEST_MAIN(PruebaObstaculos)
#include "test_obstaculos.moc"
