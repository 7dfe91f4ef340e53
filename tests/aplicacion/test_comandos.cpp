// The editing and file commands driven as a user drives them, through their actions and their
// modal windows: OK, Cancel and Escape, refusals, bare slopes, open and save, and the question
// before a changed scenario is dropped; the place and its clock in "Fecha y hora", a reopened
// file's moment kept, and a file without one. No GL: the window holds no view here.
#include "aplicacion/Aplicacion.h"
#include "aplicacion/Comandos.h"
#include "aplicacion/MainFrm.h"
#include "aplicacion/PanelHora.h"
#include "aplicacion/TolveaPanelesDoc.h"
#include "modelo/ficheros/FicheroEscenario.h"
#include "modelo/sol/Lugar.h"
#include "tests/aplicacion/GuardadoLeido.h"
#include "tests/aplicacion/Guion.h"
#include "tests/comun/AyudasPrueba.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Texts to type, by edit object name.
using Textos = QMap<QString, QString>;

// Finds the button by its object name, not by its text, at any depth inside the dialog. QVERIFY2
// returns from this helper alone: a missing button is recorded as a failure, nothing is clicked
// and the calling step goes on.
void Pulsar(QWidget& dialogo, const char* boton) {
    auto* pulsador = dialogo.findChild<QPushButton*>(QString::fromLatin1(boton));
    QVERIFY2(pulsador != nullptr, boton);
    QTest::mouseClick(pulsador, Qt::LeftButton);
}

// Types each text over its edit's contents, then closes the dialog with "ok" or "cancel", or
// with Escape when `boton` is empty.
Paso Teclear(Textos textos, const char* boton = "ok") {
    // The texts are copied into the step, but `boton` is kept as a bare pointer, so its characters
    // must outlive the run of the step. A literal does; a converted QString has to be held in a
    // variable by the caller.
    return [textos, boton](QWidget& dialogo) {
        // QMap goes through its keys in alphabetical order, not in the order written: of "largo"
        // and "inclinacionTejado" the second is typed first.
        for (auto it = textos.cbegin(); it != textos.cend(); ++it) {
            auto* edit = dialogo.findChild<QLineEdit*>(it.key());
            QVERIFY2(edit != nullptr, qPrintable(it.key()));
            // With everything selected the first key replaces the old contents. An empty text
            // types no key, so it leaves the field as it was instead of clearing it.
            edit->selectAll();
            QTest::keyClicks(edit, it.value());
        }
        // No text at all and "ok" is how the tests accept a dialog as it comes: `Teclear({})`
        // skips the loop and goes straight to the button.
        if (*boton == '\0') {
            QTest::keyClick(&dialogo, Qt::Key_Escape);
        } else {
            Pulsar(dialogo, boton);
        }
    };
}

// Sets the date and time through their editors and leaves the latitude, a plain text field, to
// Teclear, which also presses "ok". The latitude is a text so that a test can choose between
// "40.4" and "40,4".
Paso Momento(const QString& latitud, QDate fecha, QTime hora) {
    return [=](QWidget& dialogo) {
        dialogo.findChild<QDateEdit*>(QStringLiteral("fecha"))->setDate(fecha);
        dialogo.findChild<QTimeEdit*>(QStringLiteral("hora"))->setTime(hora);
        Teclear({{"latitud", latitud}})(dialogo);
    };
}

// Writes `texto` at the end of the notes box as the user types, then "ok", "cancel" or, when
// `boton` is empty, Escape.
Paso TeclearNotas(const QString& texto, const char* boton = "ok") {
    // As in Teclear, `boton` is a pointer and not a copy, so it has to stay valid until the step
    // has run.
    return [texto, boton](QWidget& dialogo) {
        auto* caja = dialogo.findChild<QPlainTextEdit*>(QStringLiteral("editNotas"));
        QVERIFY(caja != nullptr);
        // Typing goes after whatever notes are already there. An empty `texto` therefore accepts
        // the notes unchanged, which the test of the notes uses.
        caja->moveCursor(QTextCursor::End);
        // "Cubierta\nPortería: ñ" gives two pieces with one Return between them. An empty text
        // gives a single empty piece, so no key is sent.
        const QStringList lineas = texto.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lineas.size(); ++i) {
            if (i > 0) {
                QTest::keyClick(caja, Qt::Key_Return);
            }
            for (const QChar c : lineas[i]) {
                // Only ASCII characters are sent as keys: in "Portería" the "í" is 0xED, not below
                // 0x80, and takes the other branch.
                if (c.unicode() < 0x80) {
                    QTest::keyClick(caja, c.toLatin1());
                } else {
                    caja->insertPlainText(c); // as an input method would: no key for it
                }
            }
        }
        if (*boton == '\0') {
            // Escape is sent to the text box, where a user's caret would be, so it has to pass
            // through the box to reach the dialog.
            QTest::keyClick(caja, Qt::Key_Escape);
        } else {
            Pulsar(dialogo, boton);
        }
    };
}

// Answers a message box by clicking one of its standard buttons. When another kind of window comes
// instead, the failure carries that window's title and nothing is clicked.
Paso Responder(QMessageBox::StandardButton boton) {
    return [boton](QWidget& ventana) {
        auto* caja = qobject_cast<QMessageBox*>(&ventana);
        QVERIFY2(caja != nullptr, qPrintable(ventana.windowTitle()));
        QTest::mouseClick(caja->button(boton), Qt::LeftButton);
    };
}

// The file dialog takes `ruta` as if typed, or is cancelled when `ruta` is empty.
Paso Fichero(const QString& ruta) {
    // The path is copied into the step, so the caller's string may be a temporary.
    return [ruta](QWidget& ventana) {
        auto* dialogo = qobject_cast<QFileDialog*>(&ventana);
        QVERIFY2(dialogo != nullptr, qPrintable(ventana.windowTitle()));
        if (ruta.isEmpty()) {
            dialogo->reject();
            return;
        }
        // Typed as the user would: selectFile() ignores a name that does not exist yet.
        auto* nombre = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // "fileNameEdit" is the name of the edit in Qt's own file dialog. A dialog of the desktop
        // has no such child, so these tests need the Qt one.
        QVERIFY(nombre != nullptr);
        nombre->setText(ruta);
        // accept() is protected in QFileDialog and public in QDialog, hence the cast. The call is
        // virtual, so the file dialog's own version still runs, with its question before a file is
        // replaced.
        static_cast<QDialog*>(dialogo)->accept(); // as the dialog's own button does
    };
}

// What the user modelled, the viewpoints, and whether the scene or its arrays were replaced.
using Instantanea = prueba::InstantaneaEscenario;

// The snapshot is a value of its own. Escenario() returns a reference to the live scenario, so a
// state to compare with later has to be taken with this before the command runs.
Instantanea Tomar(const modelo::CEscenario& e) {
    return prueba::Instantanea(e);
}

void CompararIguales(const Instantanea& antes, const Instantanea& despues) {
    // The difference comes as a text that is empty when there is none, so a failed comparison
    // prints what differs and not just that something does.
    QCOMPARE(prueba::DiferenciaEscenario(antes, despues), std::string());
    // Compared apart from the contents: equal values in a scene that was built again would still
    // count as a change here.
    QCOMPARE(despues.escena, antes.escena);
}

// Drops the mark of the shortcut letter, so "&Guardar" and "Guardar" compare equal. The text is
// taken by value because remove() changes it in place.
QString SinAtajo(QString texto) {
    return texto.remove(QLatin1Char('&'));
}

// A moment as a file keeps it.
struct MomentoGuardado {
    // In degrees, negative in the southern hemisphere, as in the row with -33.87.
    double latitud;
    // Date and time together. The test hands this one value over twice, once as the date and once
    // as the time.
    modelo::FechaHora momento;
    // Empty for a scenario that has no place.
    std::optional<modelo::Lugar> lugar;
    // Which of the two passes of a repeated clock hour is meant. Rows whose hour comes once carry
    // Primera.
    modelo::Ocurrencia ocurrencia;
};

// Compared whole with the text of the box, so the wording here and in the program must change
// together.
const QString kPregunta = QStringLiteral("El escenario ha cambiado. ¿Desea guardar los cambios?");

} // namespace

// Needed to put these types in the data columns and fetch them again. The macro has to stand
// outside any namespace and after the types, and before the first addColumn or QFETCH that uses
// them.
Q_DECLARE_METATYPE(Textos)
Q_DECLARE_METATYPE(MomentoGuardado)

class PruebaComandos : public QObject {
    Q_OBJECT

private slots:
    // Called once by Qt Test before the first test. When a check in it fails, no test is run.
    void initTestCase();
    // Called before each test and, for a test with data, before each of its rows, so a row never
    // starts from the scenario left by another.
    void init();
    // Called after each test or row, also when it failed.
    void cleanup();

    // The slots from here on are run as tests in this order, except those ending in "_data", which
    // fill the table of rows for the slot of the same name.
    void panelesEnEscenarioNuevo();
    void naveConservaVistas();
    void fechaHoraMueveSoloElSol();
    void fechaHoraConLugar();
    void sinLugarSigueSinLugar();
    void horizonteConElMomentoEsUnPaso();
    void reabiertoConservaElSol_data();
    void reabiertoConservaElSol();
    void sinAceptarNadaCambia_data();
    void sinAceptarNadaCambia();
    void fechaHoraSinCambiosNoEsUnPaso_data();
    void fechaHoraSinCambiosNoEsUnPaso();
    void ficheroSinMomento();
    void distribucionRechazada_data();
    void distribucionRechazada();
    void vertienteSinPaneles_data();
    void vertienteSinPaneles();
    void guardarYAbrir();
    void guardarSobreExistente_data();
    void guardarSobreExistente();
    void abrirFicheroMalo();
    void guardarAnadeExtension_data();
    void guardarAnadeExtension();
    void guardarEmpiezaEnElFicheroActual();
    void guardarSinPreguntar_data();
    void guardarSinPreguntar();
    void guardarRapidoQueFalla();
    void deshacerYRehacer_data();
    void deshacerYRehacer();
    void lineaDeEstado();
    void preguntaAntesDePerder_data();
    void preguntaAntesDePerder();
    void alcanzables_data();
    void alcanzables();
    void notas();
    void modeloIrradiancia();
    void moduloYCadenas();

private:
    // The live scenario, read only: tests change it through the commands. The two that turn the
    // camera, as an orbit would, borrow it from the document instead.
    const modelo::CEscenario& Escenario() const { return marco_->documento()->escenario(); }
    // Whether the document counts changes as unsaved, the state that decides if the question comes
    // before a scenario is dropped.
    bool Modificado() const { return marco_->documento()->Modificado(); }
    QAction* Accion(const char* nombre) const;
    // Runs the action with the modal windows answered by `pasos`; what they showed.
    QStringList Ejecutar(const char* accion, std::vector<Paso> pasos);
    // "Paneles" accepted as it comes: the default rows on both slopes.
    void ColocarPaneles();
    // A scenario file unlike the default one, its hall 31 m long.
    QString FicheroPreparado();

    // Owns the main window, which gives access to the document and the commands. Made in init()
    // and destroyed in cleanup(), so it is null between tests.
    std::unique_ptr<CMainFrame> marco_;
    // One folder for the whole run, deleted with the test object. Files stay in it from one test
    // or row to the next, so a test that needs a path to be free removes the file first.
    QTemporaryDir carpeta_;
};

void PruebaComandos::initTestCase() {
    QCoreApplication::setApplicationName(QStringLiteral("TolveaPaneles"));
    // Later tests expect Spanish from Qt's own windows, such as "ya existe" in the question before
    // a file is replaced.
    QVERIFY(InstalarTraduccionesQt(*QCoreApplication::instance()));
    // The tests that save would have nowhere to write without it, so the run stops here.
    QVERIFY(carpeta_.isValid());
}

void PruebaComandos::init() {
    // The window says once that there is no GL, and goes on without a view.
    Guion sinOpenGL({Responder(QMessageBox::Ok)});
    // An empty path starts a new scenario, and the fixed clock gives it the same moment on
    // whatever day the tests are run. The script above has to exist already, because the box about
    // GL comes up during or just after the start.
    marco_ = IniciarVentanaPrincipal(QString(), prueba::RelojFijo());
    QVERIFY(QTest::qWaitForWindowExposed(marco_.get()));
    // Retried while events are processed, since the box may come once the window is already shown.
    QTRY_VERIFY(sinOpenGL.Terminado());
    // Exactly one window and this one: a second message at the start would fail every test here.
    QCOMPARE(sinOpenGL.vistos, QStringList({"Error Creating RC"}));
    QVERIFY(marco_->vista() == nullptr);
    // While a modal window is open the main window takes no keys or clicks, so the tests wait
    // until it has gone.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    // Without a window manager nobody else gives it the keyboard.
    marco_->activateWindow();
    // Shortcuts work only in the active window; the tests that send keys depend on this.
    QVERIFY(QTest::qWaitForWindowActive(marco_.get()));
}

void PruebaComandos::cleanup() {
    // The window is deleted, not closed, so no close event is sent and a changed scenario brings
    // up no question.
    marco_.reset();
}

// Looks the action up by object name. The pointer belongs to the window and holds until cleanup().
QAction* PruebaComandos::Accion(const char* nombre) const {
    auto* accion = marco_->findChild<QAction*>(QString::fromLatin1(nombre));
    if (accion == nullptr) {
        // Stops the whole run. QVERIFY cannot be used in a function that returns a value, and a
        // null action would crash the caller anyway.
        qFatal("no action %s", nombre);
    }
    return accion;
}

QStringList PruebaComandos::Ejecutar(const char* accion, std::vector<Paso> pasos) {
    // The script must be in place first: trigger() does not return while a modal window is open,
    // so nothing after it could answer one.
    Guion guion(std::move(pasos));
    Accion(accion)->trigger();
    // Steps left over mean that fewer windows came than expected. The added mark makes the
    // caller's comparison of the list fail and shows the reason in its message.
    if (!guion.Terminado()) {
        guion.vistos << QStringLiteral("(faltan ventanas)");
    }
    return guion.vistos;
}

// Leaves the scenario changed and one step in the history, which the tests that call it count on.
void PruebaComandos::ColocarPaneles() {
    QCOMPARE(Ejecutar("accionPaneles", {Teclear({})}), QStringList({"Distribución de paneles"}));
    // The slope is 20 × 5.11 m. Rows every 0.75 m, the first at 50 % of that (0.375 m), are 27
    // within 20 m; panels of 1 m plus 0.2 m fit 4 times in 5.11 m; 27 × 4 = 108.
    QCOMPARE(Escenario().vertientes[0].numPaneles, 108);
}

QString PruebaComandos::FicheroPreparado() {
    // Built apart from the window's scenario, which this leaves untouched.
    modelo::CEscenario otro(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    // The default hall is 20 m long, so the length tells afterwards whether this file was really
    // opened.
    otro.nave.largo = 31.0;
    otro.latitud = 12.5;
    // The fields were set directly and not through a command, so what is derived from them is
    // brought up to date here, in this order, before saving.
    otro.ReconstruirEscena();
    otro.RellenarBuffers();
    otro.AjustarDistancias();
    const QString ruta = carpeta_.filePath(QStringLiteral("preparado.esc"));
    // Written again over the old file at each call. A failure ends the run, as the rows that open
    // the file could not tell anything without it.
    if (modelo::GuardarEscenario(otro, ruta.toStdString()) != modelo::ResultadoFichero::Correcto) {
        qFatal("cannot write %s", qPrintable(ruta));
    }
    return ruta;
}

void PruebaComandos::panelesEnEscenarioNuevo() {
    const Instantanea antes = Tomar(Escenario());
    QVERIFY(!Modificado());
    // Created just before the command, so it counts the signals of that command alone.
    QSignalSpy cambios(marco_->documento(), &CTolveaPanelesDoc::Cambiado);
    QCOMPARE(Ejecutar("accionPaneles", {Teclear({})}), QStringList({"Distribución de paneles"}));
    const Instantanea despues = Tomar(Escenario());
    QCOMPARE(Escenario().vertientes[0].numPaneles, 108);
    QCOMPARE(Escenario().vertientes[1].numPaneles, 108);
    // Laying out panels must not move the viewpoints, though the scene is built anew.
    QVERIFY(despues.camara == antes.camara);
    QVERIFY(despues.sol == antes.sol);
    QVERIFY(despues.generacion != antes.generacion);
    QVERIFY(Modificado());
    // The observers hear of the new scene, which the view redraws.
    QCOMPARE(cambios.count(), 1);
    // The signal's argument is a set of flags. It must hold the scene and nothing else, so an
    // extra flag fails as well.
    QCOMPARE(cambios[0][0].value<CTolveaPanelesDoc::Cambios>(),
             CTolveaPanelesDoc::Cambios(CTolveaPanelesDoc::kEscena));
}

void PruebaComandos::naveConservaVistas() {
    ColocarPaneles();
    const Instantanea antes = Tomar(Escenario());
    // The comma in "20,5" is taken as the decimal sign. At 40 m long, rows every 0.75 m from 0.375
    // m are 53 instead of 27, which is why more than 108 panels are expected below.
    QCOMPARE(Ejecutar("accionNave", {Teclear({{"largo", "40"}, {"inclinacionTejado", "20,5"}})}),
             QStringList({"Dimensiones de la nave"}));
    const modelo::CEscenario& e = Escenario();
    QCOMPARE(e.nave.largo, 40.0);
    QCOMPARE(e.nave.inclinacionTejado, 20.5);
    // Both slopes carried panels: laid out again for the longer, steeper roof.
    QVERIFY(e.vertientes[0].numPaneles > 108);
    // Both slopes have the same size and the same default spacing, so their counts must agree.
    QCOMPARE(e.vertientes[1].numPaneles, e.vertientes[0].numPaneles);
    // The camera and the sun where they were, at their old distances.
    const Instantanea despues = Tomar(e);
    QVERIFY(despues.camara == antes.camara);
    QVERIFY(despues.sol == antes.sol);
    QVERIFY(despues.generacion != antes.generacion);
    QVERIFY(e.buffers.radio > 0.0);
}

void PruebaComandos::fechaHoraMueveSoloElSol() {
    const Instantanea antes = Tomar(Escenario());
    // No place has been given, so 15:00 is solar time: three hours past noon, an hour angle of
    // 45°.
    QCOMPARE(Ejecutar("accionFechaHora",
                      {Momento(QStringLiteral("40.4"), QDate(2023, 6, 21), QTime(15, 0, 0))}),
             QStringList({"Fecha y hora"}));
    const modelo::CEscenario& e = Escenario();
    // Azimuth counts from south, positive to the west. With a declination of about 23.45° at
    // latitude 40.4°, the sine of the elevation is 0.258 + 0.494 = 0.752, hence 48.758°. Rounding
    // to three decimals lets the values be compared exactly.
    QCOMPARE(std::round(e.sol.azimut * 1000.0) / 1000.0, 79.743);
    QCOMPARE(std::round(e.sol.elevacion * 1000.0) / 1000.0, 48.758);
    QCOMPARE(e.latitud, 40.4);
    QCOMPARE(e.fecha.mes, 6);
    QCOMPARE(e.fecha.dia, 21);
    QCOMPARE(e.hora.hora, 15);
    // The sun moved at its old distance.
    QCOMPARE(e.sol.distancia, antes.sol[2]);
    // Nothing else was touched: no rebuild, no refill, the camera as it was.
    const Instantanea despues = Tomar(e);
    QVERIFY(despues.valores == antes.valores);
    QVERIFY(despues.camara == antes.camara);
    QCOMPARE(despues.escena, antes.escena);
    // An unchanged number here means that the arrays were not filled again, which equal contents
    // alone would not show.
    QCOMPARE(despues.generacion, antes.generacion);
    QVERIFY(despues.posiciones == antes.posiciones);
    QVERIFY(Modificado());
}

void PruebaComandos::fechaHoraConLugar() {
    // The names of the zones come from the system. Without them "Europe/Madrid" means nothing, so
    // the test is skipped and not failed.
    if (modelo::NombresHusos().empty()) {
        QSKIP("no tz database on this machine");
    }
    const Paso madrid = [](QWidget& dialogo) {
        dialogo.findChild<QDateEdit*>(QStringLiteral("fecha"))->setDate(QDate(2024, 7, 1));
        dialogo.findChild<QTimeEdit*>(QStringLiteral("hora"))->setTime(QTime(15, 0, 0));
        dialogo.findChild<QComboBox*>(QStringLiteral("huso"))
            ->setEditText(QStringLiteral("Europe/Madrid"));
        // Makes the time typed clock time of the zone instead of solar time.
        dialogo.findChild<QRadioButton*>(QStringLiteral("horaOficial"))->setChecked(true);
        // West is negative: Madrid lies at -3.7°. The fields of this dialog are typed with decimal
        // commas, and the values compared below are plain numbers.
        Teclear({{"latitud", "40,4"}, {"longitud", "-3,7"}, {"elevacion", "657"}})(dialogo);
    };
    QCOMPARE(Ejecutar("accionFechaHora", {madrid}), QStringList({"Fecha y hora"}));
    const modelo::CEscenario& e = Escenario();
    const modelo::Lugar esperado =
        prueba::LugarDe(-3.7, "Europe/Madrid", 657.0, modelo::ModoHora::Oficial);
    QVERIFY(e.lugar == esperado);
    QCOMPARE(e.hora.hora, 15);
    // The expected sun is computed from the same moment and place by the model itself, so the test
    // checks that the dialog passes them on unaltered; the range further down checks the result on
    // its own.
    const auto sol = modelo::SolDelMomento(40.4, modelo::FechaHora{2024, 7, 1, 15, 0, 0}, esperado);
    // The result is optional, so it is checked before it is read.
    QVERIFY(sol);
    QCOMPARE(e.sol.azimut, sol->azimut);
    QCOMPARE(e.sol.elevacion, sol->elevacion);
    // 15:00 of summer time is about 12:45 of solar time at Madrid: the sun not far past south.
    QVERIFY(e.sol.azimut > 0.0 && e.sol.azimut < 30.0);
    QVERIFY(Modificado());
}

// "Fecha y hora" with another time and a horizon typed: one step of the history, undone whole;
// the horizon alone is a step too.
void PruebaComandos::horizonteConElMomentoEsUnPaso() {
    // The step copies the initializer_list but not its elements, which live until the end of the
    // statement that wrote them. Each use below runs the step within that same statement; a step
    // kept for later would read dead memory.
    const auto conHorizonte = [](std::initializer_list<std::pair<const char*, const char*>> filas,
                                 int hora) {
        return Paso([filas, hora](QWidget& dialogo) {
            dialogo.findChild<QTimeEdit*>(QStringLiteral("hora"))->setTime(QTime(hora, 0, 0));
            auto* tabla = dialogo.findChild<QTableWidget*>(QStringLiteral("horizonte"));
            // Removes the rows the dialog was opened with, so that the ones written here replace
            // the horizon instead of adding to it.
            tabla->setRowCount(0);
            for (const auto& [azimut, elevacion] : filas) {
                const int fila = tabla->rowCount();
                // The row has to exist before its cells are set. The table takes ownership of the
                // items.
                tabla->insertRow(fila);
                tabla->setItem(fila, 0, new QTableWidgetItem(QString::fromUtf8(azimut)));
                tabla->setItem(fila, 1, new QTableWidgetItem(QString::fromUtf8(elevacion)));
            }
            Teclear({})(dialogo);
        });
    };
    QUndoStack& historial = marco_->documento()->historial();
    // Steps are counted from this number, so the test does not depend on how long the history is
    // at the start.
    const int pasos = historial.count();
    // A copy, not a reference, so it still holds the old hour after the command.
    const modelo::FechaHora hora = Escenario().hora;
    QCOMPARE(Ejecutar("accionFechaHora", {conHorizonte({{"-90", "5"}, {"90", "8,5"}}, 7)}),
             QStringList({"Fecha y hora"}));
    QCOMPARE(Escenario().horizonte.Puntos().size(), std::size_t{2});
    // Point 1 is the second row typed, where "8,5" has been read as 8.5.
    QCOMPARE(Escenario().horizonte.Puntos()[1].elevacion, 8.5);
    QCOMPARE(Escenario().hora.hora, 7);
    QCOMPARE(historial.count(), pasos + 1);
    QVERIFY(Modificado());
    historial.undo();
    // One undo must bring back both the flat horizon and the old hour. If they were two steps, one
    // of them would still be changed here.
    QVERIFY(Escenario().horizonte.Plano());
    QCOMPARE(Escenario().hora.hora, hora.hora);
    QVERIFY(!Modificado());
    // Redone so that the next command starts from two points, the number its undo must return to.
    historial.redo();
    QCOMPARE(Escenario().horizonte.Puntos().size(), std::size_t{2});
    // The horizon alone, at the time it has.
    QCOMPARE(Ejecutar("accionFechaHora", {conHorizonte({{"0", "3"}}, 7)}),
             QStringList({"Fecha y hora"}));
    QCOMPARE(historial.count(), pasos + 2);
    QCOMPARE(Escenario().horizonte.Puntos().size(), std::size_t{1});
    historial.undo();
    QCOMPARE(Escenario().horizonte.Puntos().size(), std::size_t{2});
}

void PruebaComandos::sinLugarSigueSinLugar() {
    const Instantanea antes = Tomar(Escenario());
    QVERIFY(!Escenario().lugar);
    // Accepting the dialog with its place fields empty must not be taken as a place at 0° of
    // longitude.
    QCOMPARE(Ejecutar("accionFechaHora", {Teclear({})}), QStringList({"Fecha y hora"}));
    QVERIFY(!Escenario().lugar);
    QVERIFY(Tomar(Escenario()).sol == antes.sol);
}

void PruebaComandos::reabiertoConservaElSol_data() {
    QTest::addColumn<MomentoGuardado>("guardado");
    QTest::addColumn<Textos>("textos"); // what the fields show
    QTest::addColumn<bool>("oficial");  // "Hora oficial" selected
    QTest::addColumn<bool>("segunda");  // the second occurrence, offered and ticked

    using modelo::ModoHora;
    using modelo::Ocurrencia;
    // With no place the three fields of the place are empty and the solar hour is selected.
    QTest::newRow("sin lugar")
        << MomentoGuardado{12.5, {2019, 3, 4, 7, 8, 9}, {}, Ocurrencia::Primera}
        << Textos{{"latitud", "12.5"}, {"longitud", ""}, {"elevacion", ""}, {"textoHuso", ""}}
        << false << false;
    // A fixed offset needs no zone database, so this row runs on any machine.
    QTest::newRow("hemisferio sur, desfase fijo, hora oficial")
        << MomentoGuardado{-33.87,
                           {2023, 6, 21, 10, 15, 30},
                           prueba::LugarDe(151.21, "UTC+10:00", 58.0, ModoHora::Oficial),
                           Ocurrencia::Primera}
        << Textos{{"latitud", "-33.87"},
                  {"longitud", "151.21"},
                  {"elevacion", "58"},
                  {"textoHuso", "UTC+10:00"}}
        << true << false;
    // Having a place does not imply clock time: the mode is kept by itself. The elevation is
    // absent and its field must be empty, not 0.
    QTest::newRow("hora solar con lugar")
        << MomentoGuardado{40.4,
                           {2022, 12, 1, 9, 0, 0},
                           prueba::LugarDe(-3.7, "UTC+01:00", std::nullopt, ModoHora::Solar),
                           Ocurrencia::Primera}
        << Textos{{"latitud", "40.4"},
                  {"longitud", "-3.7"},
                  {"elevacion", ""},
                  {"textoHuso", "UTC+01:00"}}
        << false << false;
    // The last row needs the rules of a real zone and is left out where they are not installed.
    if (!modelo::NombresHusos().empty()) {
        // On 27 October 2024 the clocks in Madrid go back from 3:00 to 2:00, so 2:30 comes twice,
        // at 0:30 and at 1:30 UTC. The box for the second time must be enabled and ticked.
        QTest::newRow("hora repetida, la segunda vez")
            << MomentoGuardado{40.4,
                               {2024, 10, 27, 2, 30, 0},
                               prueba::LugarDe(-3.7, "Europe/Madrid", 657.0, ModoHora::Oficial),
                               Ocurrencia::Segunda}
            << Textos{{"latitud", "40.4"},
                      {"longitud", "-3.7"},
                      {"elevacion", "657"},
                      {"textoHuso", "Europe/Madrid"}}
            << true << true;
    }
}

// A saved scenario reopened shows its own moment and place, and OK without change leaves the
// sun exactly where the file put it.
void PruebaComandos::reabiertoConservaElSol() {
    QFETCH(MomentoGuardado, guardado);
    QFETCH(Textos, textos);
    QFETCH(bool, oficial);
    QFETCH(bool, segunda);

    modelo::CEscenario otro(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    // Returns the reason for a refusal, so an empty text means that the moment was taken.
    QCOMPARE(otro.AplicarMomento(guardado.latitud, guardado.momento, guardado.momento,
                                 guardado.lugar, guardado.ocurrencia),
             std::string());
    const QString ruta = carpeta_.filePath(QStringLiteral("momento.esc"));
    QCOMPARE(modelo::GuardarEscenario(otro, ruta.toStdString()).tipo,
             modelo::ResultadoFichero::Correcto);
    // Opened through the command object, without the file dialog, which other tests cover.
    QVERIFY(marco_->comandos()->AbrirFichero(ruta));
    // Taken after the file was opened: the sun of the file is what the dialog must leave in place.
    const Instantanea antes = Tomar(Escenario());
    QVERIFY(!Modificado());

    // Differences are collected and compared after the dialog has closed. A failing QVERIFY inside
    // the step would leave it before "ok" is pressed.
    QStringList distintos;
    const Paso mirar = [&](QWidget& dialogo) {
        const modelo::FechaHora& m = guardado.momento;
        if (dialogo.findChild<QDateEdit*>(QStringLiteral("fecha"))->date() !=
            QDate(m.anio, m.mes, m.dia)) {
            distintos << QStringLiteral("fecha");
        }
        if (dialogo.findChild<QTimeEdit*>(QStringLiteral("hora"))->time() !=
            QTime(m.hora, m.minuto, m.segundo)) {
            distintos << QStringLiteral("hora");
        }
        for (auto it = textos.cbegin(); it != textos.cend(); ++it) {
            const QString texto = dialogo.findChild<QLineEdit*>(it.key())->text();
            if (texto != it.value()) {
                distintos << it.key() + QStringLiteral(": ") + texto;
            }
        }
        if (dialogo.findChild<QRadioButton*>(QStringLiteral("horaOficial"))->isChecked() !=
            oficial) {
            distintos << QStringLiteral("horaOficial");
        }
        const auto* segundaVez = dialogo.findChild<QCheckBox*>(QStringLiteral("segundaVez"));
        // A tick in a disabled box does not count, so a row with `segunda` false passes whether
        // the choice is not offered or just not ticked.
        if ((segundaVez->isEnabled() && segundaVez->isChecked()) != segunda) {
            distintos << QStringLiteral("segundaVez");
        }
        Pulsar(dialogo, "ok");
    };
    QCOMPARE(Ejecutar("accionFechaHora", {mirar}), QStringList({"Fecha y hora"}));
    QCOMPARE(distintos, QStringList());
    const Instantanea despues = Tomar(Escenario());
    // Compared without any tolerance: a sun computed again to nearly the same angles would fail.
    QVERIFY(despues.sol == antes.sol);
    QCOMPARE(Escenario().latitud, guardado.latitud);
    QVERIFY(Escenario().lugar == guardado.lugar);
    QCOMPARE(Escenario().ocurrencia, guardado.ocurrencia);
}

void PruebaComandos::sinAceptarNadaCambia_data() {
    QTest::addColumn<QString>("accion");
    QTest::addColumn<Textos>("textos");
    QTest::addColumn<QString>("boton"); // empty: Escape

    // Each text is valid and differs from the default, so pressing "ok" would have changed the
    // scenario; only the way out differs between the rows.
    const Textos nave{{"largo", "40"}, {"orientacion", "30"}};
    const Textos paneles{{"anchoPanel", "2"}, {"separacionDerecha", "3"}};
    const Textos fecha{{"latitud", "10"}};
    QTest::newRow("Nave Cancel") << "accionNave" << nave << "cancel";
    QTest::newRow("Nave Escape") << "accionNave" << nave << "";
    QTest::newRow("Paneles Cancel") << "accionPaneles" << paneles << "cancel";
    QTest::newRow("Paneles Escape") << "accionPaneles" << paneles << "";
    QTest::newRow("Fecha y hora Cancel") << "accionFechaHora" << fecha << "cancel";
    QTest::newRow("Fecha y hora Escape") << "accionFechaHora" << fecha << "";
}

void PruebaComandos::sinAceptarNadaCambia() {
    QFETCH(QString, accion);
    QFETCH(Textos, textos);
    QFETCH(QString, boton);

    ColocarPaneles(); // with panels, so that a layout would show
    const Instantanea antes = Tomar(Escenario());
    // Keeps the bytes alive while the step runs, since Teclear stores only the pointer. An empty
    // name becomes an empty C string, which means Escape.
    const QByteArray nombreBoton = boton.toLatin1();
    QSignalSpy cambios(marco_->documento(), &CTolveaPanelesDoc::Cambiado);
    const QStringList vistos =
        Ejecutar(qPrintable(accion), {Teclear(textos, nombreBoton.constData())});
    // One window: giving up must not bring a further question.
    QCOMPARE(vistos.size(), 1);
    CompararIguales(antes, Tomar(Escenario()));
    // Observers must hear nothing either, otherwise the view would redraw for no reason.
    QCOMPARE(cambios.count(), 0);
}

void PruebaComandos::fechaHoraSinCambiosNoEsUnPaso_data() {
    QTest::addColumn<QString>("fichero"); // empty: the scenario of the start
    QTest::newRow("escenario nuevo") << QString();
    QTest::newRow("fichero con momento") << "programa_con_momento.esc";
    // A repeated hour could be read back as its first pass and so move the sun by an hour.
    QTest::newRow("fichero con hora oficial repetida") << "a_mano_con_lugar.esc";
    QTest::newRow("fichero sin momento") << "a_mano_once_lineas.esc";
}

// "Fecha y hora" accepted with nothing changed: no step to undo, nothing to save, the sun exactly
// where it was (a file's too), and a scenario without a moment still without one.
void PruebaComandos::fechaHoraSinCambiosNoEsUnPaso() {
    QFETCH(QString, fichero);
    if (!fichero.isEmpty()) {
        // The macro is a string literal set by the build, joined with the slash while compiling.
        // The files are read from there and never written.
        QVERIFY(
            marco_->comandos()->AbrirFichero(QStringLiteral(TOLVEA_FICHEROS_PRUEBA "/") + fichero));
    }
    const Instantanea antes = Tomar(Escenario());
    QSignalSpy cambios(marco_->documento(), &CTolveaPanelesDoc::Cambiado);
    QCOMPARE(Ejecutar("accionFechaHora", {Teclear({})}), QStringList({"Fecha y hora"}));
    CompararIguales(antes, Tomar(Escenario()));
    QCOMPARE(cambios.count(), 0);
    QVERIFY(!Modificado());
    // A disabled "Deshacer" shows that the history is empty, which holds because a new or newly
    // opened scenario starts without steps.
    QVERIFY(!Accion("accionDeshacer")->isEnabled());
}

// An eleven-line file opened after a scenario with a place and a moment of its own takes
// neither: the dock says the file keeps no date and time, a save writes it as it was, and the
// slider sets a moment, which an undo takes away again.
void PruebaComandos::ficheroSinMomento() {
    if (modelo::NombresHusos().empty()) {
        QSKIP("no tz database on this machine");
    }
    const Paso madrid = [](QWidget& dialogo) {
        dialogo.findChild<QDateEdit*>(QStringLiteral("fecha"))->setDate(QDate(2027, 6, 21));
        dialogo.findChild<QTimeEdit*>(QStringLiteral("hora"))->setTime(QTime(10, 0, 0));
        dialogo.findChild<QComboBox*>(QStringLiteral("huso"))
            ->setEditText(QStringLiteral("Europe/Madrid"));
        dialogo.findChild<QRadioButton*>(QStringLiteral("horaOficial"))->setChecked(true);
        Teclear({{"latitud", "40,4"}, {"longitud", "-3,7"}})(dialogo);
    };
    QCOMPARE(Ejecutar("accionFechaHora", {madrid}), QStringList({"Fecha y hora"}));
    QVERIFY(Escenario().lugar);
    // "Nuevo" drops the first place. The dialog is then accepted again, so that the file is opened
    // over a changed scenario with a place, and the question must come before the file dialog.
    QCOMPARE(Ejecutar("accionNuevo", {Responder(QMessageBox::Discard)}), QStringList{kPregunta});
    QCOMPARE(Ejecutar("accionFechaHora", {madrid}), QStringList({"Fecha y hora"}));

    const QString ruta = QStringLiteral(TOLVEA_FICHEROS_PRUEBA "/a_mano_once_lineas.esc");
    QFile original(ruta);
    QVERIFY(original.open(QIODevice::ReadOnly));
    // The bytes as they are on disk, the measure for the saves below.
    const QByteArray bytes = original.readAll();
    // Saves the present scenario under the given name and returns the bytes of that file, so that
    // a save can be compared with the original.
    const auto guardado = [this](const QString& nombre) {
        return GuardadoLeido(*marco_->comandos(), carpeta_.filePath(nombre));
    };
    const QStringList vistos =
        Ejecutar("accionAbrir", {Responder(QMessageBox::Discard), Fichero(ruta)});
    QCOMPARE(vistos.size(), 2);
    QCOMPARE(vistos.front(), kPregunta);
    const modelo::CEscenario& e = Escenario();
    QVERIFY(!e.tieneMomento);
    QVERIFY(!e.lugar);
    // The angles are the file's own and are kept, since there is no moment from which to compute
    // them.
    QCOMPARE(e.sol.azimut, 10.0);
    QCOMPARE(e.sol.elevacion, 50.0);
    // The day it falls back on is the clock's, not Madrid's.
    QCOMPARE(modelo::MomentoDe(e.fecha, e.hora), prueba::kMomentoPrueba);
    CPanelHora* panel = marco_->panelHora();
    // Reads the label at each call, so it gives the text after the latest change.
    const auto texto = [panel](const char* nombre) {
        return panel->findChild<QLabel*>(QString::fromLatin1(nombre))->text();
    };
    QVERIFY2(texto("fecha").startsWith(QStringLiteral("El fichero no guarda fecha ni hora")),
             qPrintable(texto("fecha")));
    QCOMPARE(texto("hora"), QStringLiteral("--:--"));
    // Byte for byte: neither a moment nor a place may be added by opening and saving.
    QCOMPARE(guardado(QStringLiteral("igual.esc")), bytes);

    // Minutes counted from midnight: 720 is 12:00.
    panel->IrAMinuto(12 * 60);
    QVERIFY(e.tieneMomento);
    QVERIFY(Modificado());
    QCOMPARE(texto("hora"), QStringLiteral("12:00"));
    QVERIFY(!texto("fecha").startsWith(QStringLiteral("El fichero no guarda")));
    // The day is the one it fell back on, that of the test clock. The moment is written as one
    // more line, the date and the time with a tab between them.
    QVERIFY(guardado(QStringLiteral("con_momento.esc")).endsWith("\n2024-06-21\t12:00:00\n"));

    Accion("accionDeshacer")->trigger();
    QVERIFY(!e.tieneMomento);
    // The undo must bring back the angles of the file too, not just clear the moment.
    QCOMPARE(e.sol.azimut, 10.0);
    QVERIFY(texto("fecha").startsWith(QStringLiteral("El fichero no guarda fecha ni hora")));
    // The extra line is gone again, so the scenario is saved exactly as it was read.
    QCOMPARE(guardado(QStringLiteral("deshecho.esc")), bytes);
}

void PruebaComandos::distribucionRechazada_data() {
    QTest::addColumn<QString>("accion");
    QTest::addColumn<Textos>("textos");
    QTest::addColumn<bool>("conPaneles"); // laid out before the command
    QTest::addColumn<QString>("campo");   // where the focus goes
    QTest::addColumn<QString>("mensaje");

    // Each field passes its own check; the layout the hall cannot take is refused by the dialog
    // itself, naming the field and the slope, and the dialog stays open with what was typed.
    const QString muchos = QStringLiteral(
        "la Vertiente Derecha llevaría más de 500000 paneles; revise las medidas y las "
        "separaciones.");
    // The length of a slope grows as 1/cos of its pitch, about 57296 at 89.999°. Even one metre of
    // half width would then hold some 47000 panels a row, and 27 rows pass the limit of 500000.
    QTest::newRow("tejado casi vertical")
        << "accionNave" << Textos{{"inclinacionTejado", "89.999"}, {"alto", "300000"}} << true
        << "inclinacionTejado"
        << "Inclinación tejado: con 89.999°, " + muchos;
    // Rows 0 m apart would never reach the end of the hall. The fault is on the left slope, so
    // that is the one the message has to name. "Paneles" lays out by itself, so none are needed
    // beforehand.
    QTest::newRow("filas sin separación")
        << "accionPaneles" << Textos{{"separacionIzquierda", "0"}} << false << "separacionIzquierda"
        << QStringLiteral("Separación de filas (Vertiente Izquierda): debe ser mayor que 0 m.");
    // The number of panels is no obstacle here; the refusal comes from where they would hang. The
    // field named is the panel's height, though three were typed.
    QTest::newRow("paneles que cuelgan bajo el suelo")
        << "accionPaneles"
        << Textos{{"altoPanel", "1000"},
                  {"inclinacionDerecha", "1"},
                  {"orientacionDerecha", "-170"}}
        << true << "altoPanel"
        << QStringLiteral("Alto del panel (Vertiente Derecha): los paneles colgarían del alero "
                          "hasta 183.713 m bajo el suelo; reduzca el alto del panel, cambie su "
                          "inclinación u orientación o eleve la nave.");
    // Half of 1000000 m is more than 400000 panels of 1.2 m in a single row, so 27 rows go far
    // beyond the limit.
    QTest::newRow("nave de un kilómetro de ancho")
        << "accionNave" << Textos{{"ancho", "1000000"}, {"alto", "200000"}} << true << "ancho"
        << "Ancho: con 1000000 m, " + muchos;
}

void PruebaComandos::distribucionRechazada() {
    QFETCH(QString, accion);
    QFETCH(Textos, textos);
    QFETCH(bool, conPaneles);
    QFETCH(QString, campo);
    QFETCH(QString, mensaje);

    // "Nave" lays out only the slopes that carry panels, so its rows need some for a layout to be
    // tried at all.
    if (conPaneles) {
        ColocarPaneles();
    }
    // True when panels were placed and false otherwise; the refusal has to leave whichever it was.
    const bool modificado = Modificado();
    const Instantanea antes = Tomar(Escenario());
    QMessageBox::Icon icono = QMessageBox::NoIcon;
    // Notes the icon before it answers, as the box is gone afterwards. The script keeps the texts
    // but not the icon.
    const Paso aviso = [&icono](QWidget& caja) {
        icono = qobject_cast<QMessageBox*>(&caja)->icon();
        Responder(QMessageBox::Ok)(caja);
    };
    // Back in the dialog: what was typed is still there, the focus on the field; give up.
    QString enfocado;
    Textos quedan;
    const Paso mirarYCancelar = [&](QWidget& dialogo) {
        // Asks the dialog which of its children has the focus, which also works when the dialog is
        // not the active window.
        if (QWidget* foco = dialogo.focusWidget()) {
            enfocado = foco->objectName();
        }
        for (auto it = textos.cbegin(); it != textos.cend(); ++it) {
            quedan[it.key()] = dialogo.findChild<QLineEdit*>(it.key())->text();
        }
        Pulsar(dialogo, "cancel");
    };
    // Three windows are expected: the dialog, the warning and the same dialog again. The
    // references held by the steps stay valid because Ejecutar runs them before it returns.
    const QStringList vistos =
        Ejecutar(qPrintable(accion), {Teclear(textos), aviso, mirarYCancelar});
    QCOMPARE(vistos.size(), 3);
    QCOMPARE(vistos[1], mensaje);
    QCOMPARE(icono, QMessageBox::Warning);
    QCOMPARE(vistos[2], vistos[0]);
    QCOMPARE(enfocado, campo);
    // The texts must be just as typed, not put in another form or set back to the values of the
    // scenario.
    QCOMPARE(quedan, textos);
    CompararIguales(antes, Tomar(Escenario()));
    QCOMPARE(Modificado(), modificado);
}

void PruebaComandos::vertienteSinPaneles_data() {
    QTest::addColumn<QString>("accion");
    QTest::addColumn<Textos>("textos");
    QTest::addColumn<bool>("conPaneles");
    QTest::addColumn<QStringList>("informe"); // its lines; empty: no box
    QTest::addColumn<int>("derecha");         // panels afterwards
    QTest::addColumn<int>("izquierda");

    const QString lejos = QStringLiteral(
        "%1: sin paneles, porque en sus 20 × 5.11 m no cabe ningún panel de 1 m más 0.2 m de "
        "separación en filas separadas 1000 m que empiezan al 100 % de esa separación.");
    // Rows 1000 m apart starting at 100 % put the first one at 1000 m, far beyond the 20 m of the
    // slope. The left slope keeps its defaults and so its 108 panels.
    QTest::newRow("primera fila fuera, derecha")
        << "accionPaneles" << Textos{{"separacionDerecha", "1000"}, {"inicioDerecha", "100"}}
        << false << QStringList{lejos.arg("Vertiente Derecha")} << 0 << 108;
    QTest::newRow("primera fila fuera, ambas")
        << "accionPaneles"
        << Textos{{"separacionDerecha", "1000"},
                  {"inicioDerecha", "100"},
                  {"separacionIzquierda", "1000"},
                  {"inicioIzquierda", "100"}}
        << false << QStringList{lejos.arg("Vertiente Derecha"), lejos.arg("Vertiente Izquierda")}
        << 0 << 0;
    // Across the slope 25 + 0.2 = 25.2 m are needed and there are 5.11 m. The width is common to
    // both slopes, so both are reported, the right one first.
    QTest::newRow("panel más ancho que la nave")
        << "accionPaneles" << Textos{{"anchoPanel", "25"}} << false
        << QStringList{QStringLiteral("Vertiente Derecha: sin paneles, porque en sus 20 × 5.11 m "
                                      "no cabe ningún panel de 25 m más 0.2 m de separación en "
                                      "filas separadas 0.75 m que empiezan al 50 % de esa "
                                      "separación."),
                       QStringLiteral("Vertiente Izquierda: sin paneles, porque en sus 20 × 5.11 "
                                      "m no cabe ningún panel de 25 m más 0.2 m de separación en "
                                      "filas separadas 0.75 m que empiezan al 50 % de esa "
                                      "separación.")}
        << 0 << 0;
    // A length of 0 is refused by the dialog; 0.3 m leaves the first row beyond the gable.
    const QString corta = QStringLiteral(
        "%1: sin paneles, porque en sus 0.3 × 5.11 m no cabe ningún panel de 1 m más 0.2 m de "
        "separación en filas separadas 0.75 m que empiezan al 50 % de esa separación.");
    // The first row would be at 50 % of 0.75 m, that is 0.375 m, beyond the 0.3 m of the hall.
    QTest::newRow("nave de largo 0,3 con paneles")
        << "accionNave" << Textos{{"largo", "0.3"}} << true
        << QStringList{corta.arg("Vertiente Derecha"), corta.arg("Vertiente Izquierda")} << 0 << 0;
    // Slopes without panels are not laid out by "Nave": nothing to tell.
    QTest::newRow("nave de largo 0,3 sin paneles")
        << "accionNave" << Textos{{"largo", "0.3"}} << false << QStringList{} << 0 << 0;
}

void PruebaComandos::vertienteSinPaneles() {
    QFETCH(QString, accion);
    QFETCH(Textos, textos);
    QFETCH(bool, conPaneles);
    QFETCH(QStringList, informe);
    QFETCH(int, derecha);
    QFETCH(int, izquierda);

    if (conPaneles) {
        ColocarPaneles();
    }
    const Instantanea antes = Tomar(Escenario());
    QMessageBox::Icon icono = QMessageBox::NoIcon;
    std::vector<Paso> pasos{Teclear(textos)};
    // The second step is added only when a report is due. Without it, a report that should not
    // come would show up as an extra window in the count below.
    if (!informe.isEmpty()) {
        pasos.push_back([&icono](QWidget& caja) {
            icono = qobject_cast<QMessageBox*>(&caja)->icon();
            Responder(QMessageBox::Ok)(caja);
        });
    }
    const QStringList vistos = Ejecutar(qPrintable(accion), std::move(pasos));
    QCOMPARE(vistos.size(), informe.isEmpty() ? 1 : 2);
    if (!informe.isEmpty()) {
        // A single box tells about both slopes, one line each.
        QCOMPARE(vistos[1], informe.join(QLatin1Char('\n')));
        QCOMPARE(icono, QMessageBox::Information);
    }
    // The change stands.
    QCOMPARE(Escenario().vertientes[0].numPaneles, derecha);
    QCOMPARE(Escenario().vertientes[1].numPaneles, izquierda);
    // A slope left without panels is not a refusal: the measures typed are kept.
    QVERIFY(Tomar(Escenario()).valores != antes.valores);
    QVERIFY(Modificado());
}

void PruebaComandos::guardarYAbrir() {
    ColocarPaneles();
    // As an orbit of the view moves it.
    marco_->documento()->escenarioPrestado().camara.azimut = 30.0;
    const QString ruta = carpeta_.filePath(QStringLiteral("con paneles.esc"));
    // The folder is shared, and a file left there would bring up the question before replacing it
    // and a second window.
    QFile::remove(ruta);
    QCOMPARE(Ejecutar("accionGuardar", {Fichero(ruta)}).size(), 1);
    QVERIFY(QFile::exists(ruta));
    QVERIFY(!Modificado());

    // Saved: "&Nuevo" asks nothing.
    QCOMPARE(Ejecutar("accionNuevo", {}), QStringList());
    QCOMPARE(Escenario().vertientes[0].numPaneles, 0);
    // The camera is back at its starting azimuth, so the 30.0 read below can come only from the
    // file.
    QCOMPARE(Escenario().camara.azimut, -45.0);

    QCOMPARE(Ejecutar("accionAbrir", {Fichero(ruta)}).size(), 1);
    QCOMPARE(Escenario().vertientes[0].numPaneles, 108);
    QCOMPARE(Escenario().vertientes[1].numPaneles, 108);
    QCOMPARE(Escenario().camara.azimut, 30.0);
    QVERIFY(!Modificado());
}

void PruebaComandos::guardarSobreExistente_data() {
    QTest::addColumn<bool>("reemplazar");
    QTest::newRow("Sí") << true;
    QTest::newRow("No") << false;
}

void PruebaComandos::guardarSobreExistente() {
    QFETCH(bool, reemplazar);
    const QString ruta = carpeta_.filePath(QStringLiteral("existente.esc"));
    {
        // The inner block closes the file, and so writes it out, before the command meets it.
        QFile viejo(ruta);
        QVERIFY(viejo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        viejo.write("viejo");
    }
    ColocarPaneles();
    std::vector<Paso> pasos{Fichero(ruta),
                            Responder(reemplazar ? QMessageBox::Yes : QMessageBox::No)};
    if (!reemplazar) {
        pasos.push_back(Fichero(QString())); // back in the file dialog: give up
    }
    const QStringList vistos = Ejecutar("accionGuardar", std::move(pasos));
    QVERIFY2(vistos.size() == (reemplazar ? 2 : 3), qPrintable(vistos.join(" | ")));
    QVERIFY2(vistos[1].contains(QStringLiteral("ya existe")), qPrintable(vistos[1]));

    QFile fichero(ruta);
    QVERIFY(fichero.open(QIODevice::ReadOnly));
    const QByteArray contenido = fichero.readAll();
    if (reemplazar) {
        // The file must hold exactly the text that the model gives for the scenario, with nothing
        // left of the old contents.
        QCOMPARE(contenido, QByteArray::fromStdString(modelo::TextoEscenario(Escenario())));
    } else {
        QCOMPARE(contenido, QByteArray("viejo"));
    }
    // Giving up leaves the changes unsaved, and so still guarded by the question.
    QCOMPARE(Modificado(), !reemplazar);
}

void PruebaComandos::abrirFicheroMalo() {
    ColocarPaneles();
    const QString ruta = carpeta_.filePath(QStringLiteral("malo.esc"));
    {
        QFile malo(ruta);
        QVERIFY(malo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Two good numbers and a word: the first line fails at its third value, after part of it
        // has been read.
        malo.write("5\t10\tveinte\n");
    }
    const Instantanea antes = Tomar(Escenario());
    QString motivo;
    const Paso error = [&motivo](QWidget& caja) {
        // The list of windows holds the main text of a box. The reason is in its second text, so
        // the step reads it before closing the box.
        motivo = qobject_cast<QMessageBox*>(&caja)->informativeText();
        Responder(QMessageBox::Ok)(caja);
    };
    // "Discard" is answered before the file has proved unreadable, so the old scenario has to
    // survive until the new one is known to be good.
    const QStringList vistos =
        Ejecutar("accionAbrir", {Responder(QMessageBox::Discard), Fichero(ruta), error});
    QCOMPARE(vistos.size(), 3);
    QCOMPARE(vistos[2], QStringLiteral("Error en el fichero"));
    // Below it, which file and why: the third value of line 1 is no number.
    QVERIFY2(motivo.contains(QStringLiteral("malo.esc")), qPrintable(motivo));
    QVERIFY2(motivo.contains(QStringLiteral("línea 1")), qPrintable(motivo));
    QVERIFY2(motivo.contains(QStringLiteral("veinte")), qPrintable(motivo));
    CompararIguales(antes, Tomar(Escenario()));
    // Nothing was opened: the changes are still unsaved.
    QVERIFY(Modificado());
}

void PruebaComandos::guardarAnadeExtension_data() {
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("escrito");
    QTest::addColumn<bool>("existia"); // the file written was there before: asked first

    QTest::newRow("sin extensión") << "prueba"
                                   << "prueba.esc" << false;
    QTest::newRow("con .esc") << "prueba.esc"
                              << "prueba.esc" << false;
    // An extension typed by the user is respected: ".esc" is not added after it.
    QTest::newRow("con otra extensión") << "prueba.txt"
                                        << "prueba.txt" << false;
    // The ending has to be added before the check for an existing file. Otherwise "prueba" would
    // seem free and "prueba.esc" would be replaced without asking.
    QTest::newRow("sin extensión sobre uno que existe") << "prueba"
                                                        << "prueba.esc" << true;
}

void PruebaComandos::guardarAnadeExtension() {
    QFETCH(QString, tecleado);
    QFETCH(QString, escrito);
    QFETCH(bool, existia);

    // A folder for each row, so that its list of files shows precisely what this save wrote.
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    if (existia) {
        QFile viejo(carpeta.filePath(escrito));
        QVERIFY(viejo.open(QIODevice::WriteOnly));
        viejo.write("viejo");
    }
    ColocarPaneles();
    std::vector<Paso> pasos{Fichero(carpeta.filePath(tecleado))};
    if (existia) {
        pasos.push_back(Responder(QMessageBox::Yes));
    }
    const QStringList vistos = Ejecutar("accionGuardar", std::move(pasos));
    // "(inesperada)" stands for a window that no step was waiting for.
    QVERIFY2(!vistos.contains(QStringLiteral("(inesperada)")), qPrintable(vistos.join(" | ")));
    if (existia) {
        // value(1) gives an empty text when there was no second window, so the check fails with a
        // message instead of reading past the end.
        QVERIFY2(vistos.value(1).contains(escrito), qPrintable(vistos.value(1)));
    }
    // One file and no more: nothing may remain under the name without its extension.
    QCOMPARE(QDir(carpeta.path()).entryList(QDir::Files), QStringList{escrito});
    QFile fichero(carpeta.filePath(escrito));
    QVERIFY(fichero.open(QIODevice::ReadOnly));
    QCOMPARE(fichero.readAll(), QByteArray::fromStdString(modelo::TextoEscenario(Escenario())));
    // The document remembers the name as written, so the next save goes to the same file.
    QCOMPARE(marco_->documento()->Ruta(), carpeta.filePath(escrito));
    QVERIFY(!Modificado());
}

void PruebaComandos::guardarEmpiezaEnElFicheroActual() {
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    const QString ruta = carpeta.filePath(QStringLiteral("actual.esc"));
    QCOMPARE(Ejecutar("accionGuardar", {Fichero(ruta)}).size(), 1);
    // Changed after the first save, so the file on disk is out of date and the second save has
    // something to prove.
    ColocarPaneles();

    // Enter on the dialog as it comes: the same file, after the question.
    QString enCarpeta, nombre;
    const Paso aceptarTalCual = [&](QWidget& ventana) {
        auto* dialogo = qobject_cast<QFileDialog*>(&ventana);
        QVERIFY(dialogo != nullptr);
        // Folder and name are read before accept(), while the dialog still shows what it opened
        // with.
        enCarpeta = dialogo->directory().absolutePath();
        nombre = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        static_cast<QDialog*>(dialogo)->accept();
    };
    // "&Guardar" would write without asking now: the dialog is "Guardar como..."'s.
    const QStringList vistos =
        Ejecutar("accionGuardarComo", {aceptarTalCual, Responder(QMessageBox::Yes)});
    QCOMPARE(vistos.size(), 2);
    QCOMPARE(enCarpeta, QDir(carpeta.path()).absolutePath());
    QCOMPARE(nombre, QStringLiteral("actual.esc"));
    QVERIFY(!Modificado());
    modelo::CEscenario leido(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    QCOMPARE(modelo::AbrirEscenario(leido, ruta.toStdString()), modelo::ResultadoFichero::Correcto);
    // The first save had no panels, so finding 108 shows that the file was really written again.
    QCOMPARE(leido.vertientes[0].numPaneles, 108);
}

void PruebaComandos::guardarSinPreguntar_data() {
    QTest::addColumn<QString>("via"); // "menú", "Ctrl+S", "Ctrl+G" or "pregunta"
    QTest::newRow("menú") << "menú";
    QTest::newRow("Ctrl+S") << "Ctrl+S";
    QTest::newRow("Ctrl+G") << "Ctrl+G";
    QTest::newRow("Guardar al preguntar") << "pregunta";
}

// A scenario with a file of its own is written there at once, by every way "&Guardar" is
// reached; only an untitled one asks for a name.
void PruebaComandos::guardarSinPreguntar() {
    QFETCH(QString, via);
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    const QString ruta = carpeta.filePath(QStringLiteral("rapido.esc"));
    ColocarPaneles();
    QCOMPARE(Ejecutar("accionGuardar", {Fichero(ruta)}).size(), 1);
    const std::string antes = modelo::TextoEscenario(Escenario());
    marco_->documento()->escenarioPrestado().camara.azimut = 12.5; // an orbit: nothing to undo
    // The turn of the camera is no step, so a command is run as well to leave the scenario changed
    // beyond doubt.
    QCOMPARE(Ejecutar("accionFechaHora",
                      {Momento(QStringLiteral("20"), QDate(2023, 12, 21), QTime(11, 0, 0))}),
             QStringList({"Fecha y hora"}));
    QVERIFY(Modificado());
    // Taken before saving: "Nuevo" is about to replace the scenario, and the file is compared with
    // this text at the end.
    const std::string despues = modelo::TextoEscenario(Escenario());
    QVERIFY(despues != antes);

    if (via == "pregunta") {
        // "&Nuevo" asks; its "Guardar" writes the file it has, and "&Nuevo" goes on.
        QCOMPARE(Ejecutar("accionNuevo", {Responder(QMessageBox::Save)}), QStringList{kPregunta});
        // No panels: the save was followed by the new scenario without a second request.
        QCOMPARE(Escenario().vertientes[0].numPaneles, 0);
    } else {
        // A script without steps still notes the windows that come up, which is how the absence of
        // a file dialog is checked.
        Guion guion;
        if (via == "menú") {
            Accion("accionGuardar")->trigger();
        } else {
            marco_->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(marco_.get()));
            // The name of the row is itself the key sequence, read from its text.
            QTest::keySequence(marco_.get(), QKeySequence(via));
        }
        // The command has returned: a dialog would have come and gone meanwhile.
        QCOMPARE(guion.vistos, QStringList());
        QVERIFY(!Modificado());
        QCOMPARE(marco_->documento()->Ruta(), ruta);
    }
    QFile fichero(ruta);
    QVERIFY(fichero.open(QIODevice::ReadOnly));
    QCOMPARE(fichero.readAll(), QByteArray::fromStdString(despues));
    // No second file beside the first, such as a copy under another name.
    QCOMPARE(QDir(carpeta.path()).entryList(QDir::Files), QStringList{"rapido.esc"});
}

// The current file can no longer be written: the user is told, and the changes stay unsaved.
void PruebaComandos::guardarRapidoQueFalla() {
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    const QString subcarpeta = carpeta.filePath(QStringLiteral("se va"));
    QVERIFY(QDir().mkpath(subcarpeta));
    const QString ruta = subcarpeta + QStringLiteral("/escenario.esc");
    QCOMPARE(Ejecutar("accionGuardar", {Fichero(ruta)}).size(), 1);
    ColocarPaneles();
    // With its folder gone the path can no longer be created, so the write fails without relying
    // on file permissions.
    QVERIFY(QDir(subcarpeta).removeRecursively());
    // The error box is the only window: a failed save does not turn into "Guardar como...".
    const QStringList vistos = Ejecutar("accionGuardar", {Responder(QMessageBox::Ok)});
    QCOMPARE(vistos, QStringList{QStringLiteral("Error en el fichero")});
    QVERIFY(Modificado());
    QVERIFY(!QFile::exists(ruta));
}

void PruebaComandos::deshacerYRehacer_data() {
    QTest::addColumn<QString>("via"); // "tecla" or "menú"
    QTest::newRow("Ctrl+Z y Ctrl+Y") << "tecla";
    QTest::newRow("menú Editar") << "menú";
}

void PruebaComandos::deshacerYRehacer() {
    QFETCH(QString, via);
    QAction* deshacer = Accion("accionDeshacer");
    QAction* rehacer = Accion("accionRehacer");
    QVERIFY(!deshacer->isEnabled());
    QVERIFY(!rehacer->isEnabled());

    // The saved text stands for the whole state, so one comparison tells whether an undo brought
    // everything back.
    const std::string nuevo = modelo::TextoEscenario(Escenario());
    ColocarPaneles();
    const std::string conPaneles = modelo::TextoEscenario(Escenario());
    QCOMPARE(Ejecutar("accionFechaHora",
                      {Momento(QStringLiteral("20"), QDate(2023, 12, 21), QTime(11, 0, 0))}),
             QStringList({"Fecha y hora"}));
    const std::string conFecha = modelo::TextoEscenario(Escenario());
    QVERIFY(deshacer->isEnabled());
    // The menu entry names the step it would take back, the latest one.
    QCOMPARE(deshacer->text(), QStringLiteral("&Deshacer Fecha y hora"));

    // The keys test that the shortcut reaches the action, the other way runs the action directly.
    // The window is activated each time because a closed dialog may have taken the keyboard.
    const auto pulsar = [&](QAction* accion, const QKeySequence& tecla) {
        if (via == QLatin1String("tecla")) {
            marco_->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(marco_.get()));
            QTest::keySequence(marco_.get(), tecla);
        } else {
            accion->trigger();
        }
    };
    const QKeySequence ctrlZ(Qt::CTRL | Qt::Key_Z), ctrlY(Qt::CTRL | Qt::Key_Y);
    // The steps come off in reverse: first the date, which leaves the panels, then the panels,
    // which leaves the new scenario.
    pulsar(deshacer, ctrlZ);
    QCOMPARE(modelo::TextoEscenario(Escenario()), conPaneles);
    QVERIFY(rehacer->isEnabled());
    pulsar(deshacer, ctrlZ);
    QCOMPARE(modelo::TextoEscenario(Escenario()), nuevo);
    QCOMPARE(Escenario().vertientes[0].numPaneles, 0);
    QVERIFY(!deshacer->isEnabled());
    // Back at the state the document started with, so there is nothing to save although the
    // history holds two steps to redo.
    QVERIFY(!Modificado());
    // Two redos for two steps; after them nothing is left to redo.
    pulsar(rehacer, ctrlY);
    pulsar(rehacer, ctrlY);
    QCOMPARE(modelo::TextoEscenario(Escenario()), conFecha);
    QCOMPARE(Escenario().vertientes[0].numPaneles, 108);
    QVERIFY(!rehacer->isEnabled());
    QVERIFY(Modificado());
    // "&Nuevo" starts a history of its own.
    QCOMPARE(Ejecutar("accionNuevo", {Responder(QMessageBox::Discard)}), QStringList{kPregunta});
    // The old steps belong to a scenario that is gone and must not be applied to the new one.
    QVERIFY(!deshacer->isEnabled());
}

void PruebaComandos::lineaDeEstado() {
    auto* linea = marco_->findChild<QLabel*>(QStringLiteral("ficheroActual"));
    QVERIFY(linea != nullptr);
    QCOMPARE(linea->text(), QStringLiteral("Sin título"));
    ColocarPaneles();
    QCOMPARE(linea->text(), QStringLiteral("Sin título (modificado)"));
    const QString ruta = carpeta_.filePath(QStringLiteral("estado.esc"));
    QFile::remove(ruta);
    QCOMPARE(Ejecutar("accionGuardar", {Fichero(ruta)}).size(), 1);
    QCOMPARE(linea->text(), QStringLiteral("estado.esc"));
    // The undo moves away from the state that was saved, so it counts as a change even though it
    // takes one back.
    Accion("accionDeshacer")->trigger();
    QCOMPARE(linea->text(), QStringLiteral("estado.esc (modificado)"));
    // The window title stays as it was; the name of the file shows in the status line alone.
    QCOMPARE(marco_->windowTitle(), QStringLiteral("Sin título - TolveaPaneles"));
}

void PruebaComandos::preguntaAntesDePerder_data() {
    QTest::addColumn<QString>("accion"); // empty: closing the window
    QTest::addColumn<QString>("respuesta");
    QTest::addColumn<bool>("sigue");    // the pending action went on
    QTest::addColumn<bool>("guardado"); // the scenario was written first

    // Three ways to lose a scenario by five answers make 15 rows.
    for (const char* accion : {"accionNuevo", "accionAbrir", ""}) {
        const QString nombre = *accion == '\0' ? QStringLiteral("cerrar") : QString(accion);
        QTest::addRow("%s, guardar", qPrintable(nombre)) << accion << "guardar" << true << true;
        // "Guardar" is chosen but its file dialog is then cancelled. Nothing was saved, so the
        // pending action must stop as it does for "cancelar".
        QTest::addRow("%s, guardar cancelado", qPrintable(nombre))
            << accion << "guardar cancelado" << false << false;
        QTest::addRow("%s, no guardar", qPrintable(nombre))
            << accion << "no guardar" << true << false;
        QTest::addRow("%s, cancelar", qPrintable(nombre)) << accion << "cancelar" << false << false;
        QTest::addRow("%s, Escape", qPrintable(nombre)) << accion << "Escape" << false << false;
    }
}

void PruebaComandos::preguntaAntesDePerder() {
    QFETCH(QString, accion);
    QFETCH(QString, respuesta);
    QFETCH(bool, sigue);
    QFETCH(bool, guardado);

    const QString preparado = FicheroPreparado();
    const QString destino = carpeta_.filePath(QStringLiteral("guardado.esc"));
    // Earlier rows may have written it. Its presence is a result here, and it would also bring up
    // the question before replacing it.
    QFile::remove(destino);
    ColocarPaneles();

    QStringList botones;
    QString titulo;
    std::vector<Paso> pasos{[&](QWidget& ventana) {
        auto& caja = *qobject_cast<QMessageBox*>(&ventana);
        titulo = caja.windowTitle();
        for (QAbstractButton* boton : caja.buttons()) {
            // Collected before the answer, as the box is destroyed once it is closed.
            botones << SinAtajo(boton->text());
        }
        if (respuesta == "Escape") {
            QTest::keyClick(&caja, Qt::Key_Escape);
        } else {
            // Both "guardar" and "guardar cancelado" fall through to Save; they differ in the file
            // dialog that follows.
            Responder(respuesta == "cancelar"     ? QMessageBox::Cancel
                      : respuesta == "no guardar" ? QMessageBox::Discard
                                                  : QMessageBox::Save)(caja);
        }
    }};
    // Matches the two answers that save but not "no guardar", which has "guardar" at its end.
    if (respuesta.startsWith(QStringLiteral("guardar"))) {
        // An untitled scenario asks for a name; the empty path cancels that dialog.
        pasos.push_back(Fichero(guardado ? destino : QString()));
    }
    // The file to open is asked for only once the old scenario has been dealt with, so this step
    // has to come last.
    if (sigue && accion == "accionAbrir") {
        pasos.push_back(Fichero(preparado));
    }

    // Used directly and not through Ejecutar because closing the window has no action to trigger.
    Guion guion(std::move(pasos));
    if (accion.isEmpty()) {
        marco_->close();
    } else {
        Accion(qPrintable(accion))->trigger();
    }
    QVERIFY(guion.Terminado());
    QCOMPARE(guion.vistos.value(0), kPregunta);
    QVERIFY(!guion.vistos.contains(QStringLiteral("(inesperada)")));
    QCOMPARE(titulo, QStringLiteral("TolveaPaneles"));
    // The order of the buttons depends on the platform's style, so they are compared sorted.
    botones.sort();
    QCOMPARE(botones, QStringList({"Cancelar", "Guardar", "No guardar"}));

    QCOMPARE(QFile::exists(destino), guardado);
    if (guardado) {
        modelo::CEscenario leido(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
        QCOMPARE(modelo::AbrirEscenario(leido, destino.toStdString()),
                 modelo::ResultadoFichero::Correcto);
        QCOMPARE(leido.vertientes[0].numPaneles, 108);
    }
    const modelo::CEscenario& e = Escenario();
    // The action was stopped: the window, the panels and the mark of unsaved changes must all
    // remain.
    if (!sigue) {
        QVERIFY(marco_->isVisible());
        QCOMPARE(e.vertientes[0].numPaneles, 108);
        QVERIFY(Modificado());
        return;
    }
    if (accion.isEmpty()) {
        // A closed window is only hidden; it is destroyed in cleanup(), so the references used
        // here are still good.
        QVERIFY(!marco_->isVisible());
    } else {
        // 31 m is the length in the prepared file and 20 m the default, which tells opening from
        // starting anew.
        QCOMPARE(e.nave.largo, accion == "accionAbrir" ? 31.0 : 20.0);
        QCOMPARE(e.vertientes[0].numPaneles, 0);
        QVERIFY(!Modificado());
    }
}

void PruebaComandos::alcanzables_data() {
    QTest::addColumn<QString>("accion");
    QTest::addColumn<QString>("via"); // "menú", "barra" or "tecla"
    QTest::addColumn<QKeySequence>("tecla");
    QTest::addColumn<QString>("ventana"); // the first modal window it brings up

    const struct {
        const char* accion;
        const char* ventana;
        std::vector<QKeySequence> teclas;
        // Commands missing from the toolbar set this to false and get no row for it.
        bool enBarra = true;
    } ordenes[] = {
        {"accionNuevo", "pregunta", {QKeySequence(Qt::CTRL | Qt::Key_N)}},
        {"accionAbrir",
         "pregunta",
         {QKeySequence(Qt::CTRL | Qt::Key_O), QKeySequence(Qt::CTRL | Qt::Key_A)}},
        {"accionGuardar",
         "fichero",
         {QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::CTRL | Qt::Key_G)}},
        {"accionGuardarComo", "fichero", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, false},
        {"accionNave", "Dimensiones de la nave", {}},
        {"accionPaneles", "Distribución de paneles", {}},
        {"accionFechaHora", "Fecha y hora", {}},
        {"accionNotas", "Notas", {}, false},
        {"accionModulo", "Módulo y cadenas", {}, false},
    };
    // One row by the menu, one by the toolbar where the command is there, and one for each key: 9
    // + 6 + 6 = 21 rows.
    for (const auto& orden : ordenes) {
        QTest::addRow("%s menú", orden.accion)
            << orden.accion << "menú" << QKeySequence() << orden.ventana;
        if (orden.enBarra) {
            QTest::addRow("%s barra", orden.accion)
                << orden.accion << "barra" << QKeySequence() << orden.ventana;
        }
        for (const QKeySequence& tecla : orden.teclas) {
            QTest::addRow("%s %s", orden.accion, qPrintable(tecla.toString()))
                << orden.accion << "tecla" << tecla << orden.ventana;
        }
    }
}

void PruebaComandos::alcanzables() {
    QFETCH(QString, accion);
    QFETCH(QString, via);
    QFETCH(QKeySequence, tecla);
    QFETCH(QString, ventana);

    ColocarPaneles(); // a changed scenario: "&Nuevo" and "&Abrir..." ask first
    // The keys reach only the active window, which the closed dialog may have left unset.
    marco_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(marco_.get()));
    QAction* orden = Accion(qPrintable(accion));
    QString vista;
    Guion guion({[&vista](QWidget& w) {
        // QFileDialog and QMessageBox are both dialogs, so they are told apart first and the
        // window title is left for the rest.
        if (qobject_cast<QFileDialog*>(&w) != nullptr) {
            vista = QStringLiteral("fichero");
        } else if (auto* caja = qobject_cast<QMessageBox*>(&w)) {
            // Another box, an error for instance, is recorded with its text, which then appears in
            // the failed comparison.
            vista = caja->text() == kPregunta ? QStringLiteral("pregunta") : caja->text();
            QTest::keyClick(caja, Qt::Key_Escape);
            return;
        } else {
            vista = w.windowTitle();
        }
        // Refuses whatever came up, so that no command is carried out.
        qobject_cast<QDialog*>(&w)->reject();
    }});
    if (via == "tecla") {
        QTest::keySequence(marco_.get(), tecla);
    } else if (via == "barra") {
        // The button that the toolbar made for the action is clicked, not the action itself.
        QTest::mouseClick(marco_->barraHerramientas()->widgetForAction(orden), Qt::LeftButton);
    } else {
        QMenu* menu = nullptr;
        for (QAction* entrada : marco_->menuBar()->actions()) {
            // Looks for the menu that contains the action, so the row fails when the command is in
            // none.
            if (entrada->menu() != nullptr && entrada->menu()->actions().contains(orden)) {
                menu = entrada->menu();
            }
        }
        QVERIFY(menu != nullptr);
        // popup() returns at once, whereas exec() would wait for the menu to close and the click
        // could never be sent.
        menu->popup(marco_->mapToGlobal(QPoint(20, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(orden).center());
    }
    QTRY_COMPARE(vista, ventana);
    QVERIFY(guion.Terminado());
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    // The 108 panels are still there: no row may have replaced the scenario.
    QCOMPARE(Escenario().vertientes[0].numPaneles, 108);
}

// "Editar > Módulo y cadenas...": a catalogue module chosen with its strings is one step that
// "Deshacer" takes back; "Guardar en mis módulos" writes the user's catalogue; "Cancel" changes
// nothing; the module is saved and read back with the scenario.
void PruebaComandos::moduloYCadenas() {
    // Sends the user's data folder to the temporary one, so the catalogue written here does not
    // touch that of whoever runs the tests.
    qputenv("XDG_DATA_HOME", carpeta_.path().toLocal8Bit());
    const auto elegir = [](int indice, const QString& porCadena, bool guardar, const char* boton) {
        return [=](QWidget& dialogo) {
            auto* combo = dialogo.findChild<QComboBox*>(QStringLiteral("comboModulo"));
            QVERIFY(combo != nullptr);
            combo->setCurrentIndex(indice);
            // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(),
            // so it is emitted by hand to make the dialog react.
            emit combo->activated(indice);
            dialogo.findChild<QCheckBox*>(QStringLiteral("checkGuardar"))->setChecked(guardar);
            // Typed after the choice, as a user would, so the number in the field is the one given
            // here.
            Teclear({{"modulosPorCadena", porCadena}}, boton)(dialogo);
        };
    };
    QCOMPARE(Ejecutar("accionModulo", {elegir(2, QStringLiteral("12"), true, "ok")}),
             QStringList({"Módulo y cadenas"}));
    // The module is optional; checked before it is read.
    QVERIFY(Escenario().modulo.has_value());
    QCOMPARE(Escenario().modulo->nombre, std::string("Genérico 72 células 400 W"));
    QCOMPARE(Escenario().modulosPorCadena, 12);
    QVERIFY(Modificado());
    QCOMPARE(Accion("accionDeshacer")->text(), QStringLiteral("&Deshacer Módulo y cadenas"));
    QFile propios(carpeta_.filePath(QStringLiteral("tolveapaneles/modulos.txt")));
    QVERIFY(propios.open(QIODevice::ReadOnly));
    // The catalogue starts with the module just stored, under the name it has in the list.
    QVERIFY(propios.readAll().startsWith("nombre=Genérico 72 células 400 W; pmpp=400;"));

    const int pasos = marco_->documento()->historial().count();
    QCOMPARE(Ejecutar("accionModulo", {elegir(0, QStringLiteral("3"), false, "cancel")}),
             QStringList({"Módulo y cadenas"}));
    // No step was added, though another module was chosen before "Cancel".
    QCOMPARE(marco_->documento()->historial().count(), pasos);
    QCOMPARE(Escenario().modulosPorCadena, 12);

    const QString ruta = carpeta_.filePath(QStringLiteral("con módulo.esc"));
    QVERIFY(marco_->comandos()->GuardarFichero(ruta));
    Accion("accionDeshacer")->trigger();
    // One undo removes the module, so the name read further down can come only from the file.
    QVERIFY(!Escenario().modulo.has_value());
    QVERIFY(marco_->comandos()->AbrirFichero(ruta));
    QCOMPARE(Escenario().modulo->nombre, std::string("Genérico 72 células 400 W"));
    QCOMPARE(Escenario().modulosPorCadena, 12);
    // Put back so that nothing run later writes into this folder.
    qunsetenv("XDG_DATA_HOME");
}

// "Editar > Notas...": the notes typed are a step that "Deshacer Notas" takes back; "OK" on them
// as they are and "Cancel" change nothing; they are saved and read back with the scenario.
void PruebaComandos::notas() {
    QAction* orden = Accion("accionNotas");
    QCOMPARE(orden->text(), QStringLiteral("&Notas..."));
    // The second menu of the bar, "Editar".
    QVERIFY(marco_->menuBar()->actions()[1]->menu()->actions().contains(orden));
    QVERIFY(!marco_->barraHerramientas()->actions().contains(orden));
    QAction* deshacer = Accion("accionDeshacer");

    // Takes both branches of TeclearNotas: a Return between the lines, and "í" and "ñ", which have
    // no key.
    QCOMPARE(Ejecutar("accionNotas", {TeclearNotas(QStringLiteral("Cubierta\nPortería: ñ"))}),
             QStringList({"Notas"}));
    QCOMPARE(Escenario().notas, std::string("Cubierta\nPortería: ñ"));
    QVERIFY(Modificado());
    QCOMPARE(deshacer->text(), QStringLiteral("&Deshacer Notas"));

    const int pasos = marco_->documento()->historial().count();
    // Accepts the notes as they are. The line break and accents must come back from the box
    // unaltered, or this would count as a change and add a step.
    QCOMPARE(Ejecutar("accionNotas", {TeclearNotas(QString())}), QStringList({"Notas"}));
    QCOMPARE(Ejecutar("accionNotas", {TeclearNotas(QStringLiteral("otra"), "cancel")}),
             QStringList({"Notas"}));
    QCOMPARE(Ejecutar("accionNotas", {TeclearNotas(QStringLiteral("otra"), "")}),
             QStringList({"Notas"}));
    QCOMPARE(marco_->documento()->historial().count(), pasos);
    QCOMPARE(Escenario().notas, std::string("Cubierta\nPortería: ñ"));

    const QString ruta = carpeta_.filePath(QStringLiteral("con notas.esc"));
    QVERIFY(marco_->comandos()->GuardarFichero(ruta));
    QVERIFY(!Modificado());
    // Undone after saving: the notes are empty again and differ from the file, so what is read
    // back below comes from disk.
    deshacer->trigger();
    QCOMPARE(Escenario().notas, std::string());
    QVERIFY(Modificado());
    QCOMPARE(Ejecutar("accionNuevo", {Responder(QMessageBox::Discard)}), QStringList{kPregunta});
    QVERIFY(marco_->comandos()->AbrirFichero(ruta));
    QCOMPARE(Escenario().notas, std::string("Cubierta\nPortería: ñ"));
}

// The light model's dialog: each list and field shown as the scenario has them, and set back on
// "OK".
Paso ModeloIrradiancia(int transposicion, int iam, Textos textos, const char* boton = "ok") {
    // All is copied except the characters of `boton`, which must outlast the step; the callers
    // pass literals.
    return [=](QWidget& dialogo) {
        auto* lista = dialogo.findChild<QComboBox*>(QStringLiteral("comboTransposicion"));
        auto* modificador = dialogo.findChild<QComboBox*>(QStringLiteral("comboIam"));
        QVERIFY(lista != nullptr && modificador != nullptr);
        // Finds the entry by the value stored with it and not by its position, so the order of the
        // list may change. A value that is not there gives -1 and leaves nothing selected.
        lista->setCurrentIndex(lista->findData(transposicion));
        // Must come before the typing: choosing another modifier puts its default in the parameter
        // box and would overwrite the number typed.
        modificador->setCurrentIndex(modificador->findData(iam));
        Teclear(textos, boton)(dialogo);
    };
}

// "Editar > Modelo de irradiancia...": a change is one step "Deshacer Modelo de irradiancia"
// takes back; "OK" on the same settings and "Cancel" are none; a value the model refuses is
// named, the dialog stays open and nothing changes; the settings go to the file and back.
void PruebaComandos::modeloIrradiancia() {
    using modelo::ModeloIam;
    using modelo::ModeloTransposicion;
    QAction* orden = Accion("accionModeloIrradiancia");
    QCOMPARE(orden->text(), QStringLiteral("Modelo de &irradiancia..."));
    QVERIFY(marco_->menuBar()->actions()[1]->menu()->actions().contains(orden));
    QVERIFY(!marco_->barraHerramientas()->actions().contains(orden));
    // The entries of the lists carry the models as integers, so the values are converted before
    // they are looked up.
    const auto hay = static_cast<int>(ModeloTransposicion::HayDavies);
    const auto ashrae = static_cast<int>(ModeloIam::Ashrae);

    // The parameter box shows the new modifier's default; the one typed replaces it.
    QCOMPARE(Ejecutar("accionModeloIrradiancia",
                      {ModeloIrradiancia(hay, ashrae,
                                         {{"editParametroIam", "0,07"},
                                          {"editAlbedo", "0,6; 0,6; 0,2; 0,2; 0,2; 0,2; 0,2; 0,2; "
                                                         "0,2; 0,2; 0,2; 0,5"},
                                          {"editLinke", "4.5"}})}),
             QStringList({"Modelo de irradiancia"}));
    // A copy, kept to compare with after the refused changes and after opening the file.
    const modelo::AjustesEnergia puestos = Escenario().energia;
    QCOMPARE(puestos.transposicion, ModeloTransposicion::HayDavies);
    QCOMPARE(puestos.iam, ModeloIam::Ashrae);
    QCOMPARE(puestos.parametroIam, 0.07);
    // Twelve numbers make a monthly albedo. They are separated by semicolons because the comma is
    // the decimal sign. Months count from 1: the first number, 0.6, is January's and the last,
    // 0.5, December's.
    QVERIFY(puestos.albedo.EsMensual());
    QCOMPARE(puestos.albedo.DelMes(1), 0.6);
    QCOMPARE(puestos.albedo.DelMes(12), 0.5);
    QCOMPARE(puestos.linke, 4.5);
    QVERIFY(Modificado());
    QAction* deshacer = Accion("accionDeshacer");
    QCOMPARE(deshacer->text(), QStringLiteral("&Deshacer Modelo de irradiancia"));

    const int pasos = marco_->documento()->historial().count();
    // The same entries are selected again, which Qt does not report as a change, so the parameter
    // stays at 0.07 and there is nothing to record.
    QCOMPARE(Ejecutar("accionModeloIrradiancia", {ModeloIrradiancia(hay, ashrae, {})}),
             QStringList({"Modelo de irradiancia"}));
    QCOMPARE(Ejecutar("accionModeloIrradiancia",
                      {ModeloIrradiancia(static_cast<int>(ModeloTransposicion::Isotropico), ashrae,
                                         {}, "cancel")}),
             QStringList({"Modelo de irradiancia"}));
    // What is typed and the exact message that must answer it.
    struct Rechazo {
        Textos textos;
        const char* mensaje;
    };
    // Each entry has one bad field: 12 is above 10, 1.5 above 1, two albedos are neither one nor
    // twelve, 1.2 is above 1, and "nieve" is no number. Numbers typed with a comma come back with
    // a point in the message.
    const Rechazo rechazos[] = {
        {{{"editLinke", "12"}}, "Turbidez de Linke: introduzca un número entre 1 y 10."},
        {{{"editParametroIam", "1,5"}},
         "Parámetro del modificador: el coeficiente b0 del modificador de incidencia (1.5) debe "
         "estar entre 0 y 1."},
        {{{"editAlbedo", "0,2; 0,3"}},
         "Albedo: se da un albedo para todo el año o doce, uno por mes; hay 2."},
        {{{"editAlbedo", "1,2"}}, "Albedo: el albedo debe ser un número de 0 a 1."},
        {{{"editAlbedo", "nieve"}}, "Albedo: introduzca un número."},
    };
    for (const Rechazo& r : rechazos) {
        const QStringList vistos =
            Ejecutar("accionModeloIrradiancia",
                     {ModeloIrradiancia(hay, ashrae, r.textos), Responder(QMessageBox::Ok),
                      [](QWidget& dialogo) { Pulsar(dialogo, "cancel"); }});
        QCOMPARE(vistos, QStringList({"Modelo de irradiancia", QString::fromUtf8(r.mensaje),
                                      "Modelo de irradiancia"}));
    }
    // Covers everything since the count was taken: the unchanged "ok", the cancelled change and
    // the five refusals.
    QCOMPARE(marco_->documento()->historial().count(), pasos);
    QVERIFY(Escenario().energia == puestos);

    const QString ruta = carpeta_.filePath(QStringLiteral("con modelo.esc"));
    QVERIFY(marco_->comandos()->GuardarFichero(ruta));
    deshacer->trigger();
    // Equal to settings built by default, the ones the scenario had before its only change.
    QVERIFY(Escenario().energia == modelo::AjustesEnergia{});
    QVERIFY(Modificado());
    Accion("accionRehacer")->trigger();
    QVERIFY(Escenario().energia == puestos);
    // The redo returns to the very step that was saved, so the document is clean again and "Nuevo"
    // below asks nothing.
    QVERIFY(!Modificado());
    QCOMPARE(Ejecutar("accionNuevo", {}), QStringList());
    // The new scenario does not inherit the settings of the old one, so those compared at the end
    // come from the file.
    QVERIFY(Escenario().energia == modelo::AjustesEnergia{});
    QVERIFY(marco_->comandos()->AbrirFichero(ruta));
    QVERIFY(Escenario().energia == puestos);
}

// Creates the QApplication before the test object, which the widgets need. The include after it
// brings in the code moc generates for a class declared in a .cpp file.
QTEST_MAIN(PruebaComandos)
#include "test_comandos.moc"
