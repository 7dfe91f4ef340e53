// The main window on a display with GL: menus and their keys, toolbar, caption, maximised start,
// About box, and the scenario named on the command line.
#include "aplicacion/Aplicacion.h"
#include "aplicacion/Comandos.h"
#include "aplicacion/Exportaciones.h"
#include "aplicacion/MainFrm.h"
#include "aplicacion/TolveaPanelesDoc.h"
#include "modelo/ficheros/FicheroEscenario.h"
#include "tests/aplicacion/GuardadoLeido.h"
#include "tests/comun/AyudasPrueba.h"
#include "vista/TolveaPanelesView.h"

#include "VigiaModales.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>

namespace {

// Text of every entry of one menu, separators as "-".
QStringList Entradas(const QMenu& menu) {
    QStringList textos;
    for (const QAction* accion : menu.actions()) {
        // A separator's place is checked along with the texts, so moving an entry to another group
        // fails the comparison.
        textos << (accion->isSeparator() ? QStringLiteral("-") : accion->text());
    }
    return textos;
}

// Looks the action up by its object name anywhere below the window, so a change of wording does
// not break the tests. A missing action ends the program instead of giving null, and callers use
// the result unchecked.
QAction* Accion(const QWidget& ventana, const char* nombre) {
    auto* accion = ventana.findChild<QAction*>(QString::fromLatin1(nombre));
    if (accion == nullptr) {
        qFatal("no action %s", nombre);
    }
    return accion;
}

} // namespace

// Each test gets a new window from init and loses it in cleanup, so a scenario changed in one does
// not reach the next. The fixed clock makes the sun and the default scenario the same on every
// run. The tests about files named at start-up drop that window and start another with the path.
class PruebaVentanaPrincipal : public QObject {
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it creates the application. The default surface format has to
    // be in place before the first GL context, or the view would get one of another format.
    static void initMain() {
        QSurfaceFormat::setDefaultFormat(CTolveaPanelesView::FormatoSuperficie());
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menus();
    void teclas_data();
    void teclas();
    void barraHerramientas();
    void iconosDibujados();
    void tituloTrasCadaPintada();
    void maximizada();
    void nuevo();
    void salir();
    void acercaDe();
    void dialogosDeFichero_data();
    void dialogosDeFichero();
    void ficheroEnLineaDeOrdenes();
    void navegarNoEsCambiar();
    void vistasFijas_data();
    void vistasFijas();
    void desdeElSolDeNoche();
    void ficheroIlegibleEnLineaDeOrdenes_data();
    void ficheroIlegibleEnLineaDeOrdenes();
    void exportarImagen();
    void primeraVistaEncuadrada();
    void abrirYGuardarByteAByte_data();
    void abrirYGuardarByteAByte();

private:
    // The test owns the window; reset destroys it along with its view and document, so references
    // to those do not outlive it.
    std::unique_ptr<CMainFrame> marco_;
    // Shared by all the tests, so a file written by one row is still there for the next unless it
    // is removed.
    QTemporaryDir carpeta_;
};

void PruebaVentanaPrincipal::initTestCase() {
    QCoreApplication::setApplicationName(QStringLiteral("TolveaPaneles"));
    QVERIFY(carpeta_.isValid());
}

void PruebaVentanaPrincipal::init() {
    marco_ = IniciarVentanaPrincipal(QString(), prueba::RelojFijo());
    QVERIFY(QTest::qWaitForWindowExposed(marco_.get()));
    // Without a window manager nobody else gives it the keyboard.
    marco_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(marco_.get()));
    // Has to come after the exposure: a QOpenGLWidget makes its context when it is first shown,
    // and is not valid before.
    QVERIFY2(marco_->vista()->isValid(), "the view has no GL context");
}

void PruebaVentanaPrincipal::cleanup() {
    marco_.reset();
}

// Whole lists are compared, so an entry added, reworded or moved in any of these menus has to be
// changed here too.
void PruebaVentanaPrincipal::menus() {
    QList<QMenu*> menus;
    QStringList titulos;
    for (QAction* entrada : marco_->menuBar()->actions()) {
        menus << entrada->menu();
        titulos << entrada->menu()->title();
    }
    QCOMPARE(titulos, QStringList({"&Archivo", "&Editar", "&Ver", "?"}));
    // What follows the tab is part of the text. Open and save also answer to Ctrl+O and Ctrl+S, as
    // teclas_data shows, but the menu names just one key for each.
    QCOMPARE(Entradas(*menus[0]),
             QStringList({"&Nuevo\tCtrl+N", "&Abrir...\tCtrl+A", "&Guardar\tCtrl+G",
                          "Guardar &como...\tCtrl+Mayús+S", "-", "&Recientes", "-",
                          "Exportar &imagen...", "Exportar &sombras...", "Exportar &DXF...",
                          "Exportar &OBJ...", "Informe &PDF...", "-", "&Salir"}));
    QCOMPARE(Entradas(*menus[1]),
             QStringList({"&Deshacer", "&Rehacer", "-", "Nave", "Paneles", "Fecha y hora",
                          "&Notas...", "Modelo de &irradiancia...", "&Módulo y cadenas...",
                          "&Obstáculos..."}));
    QCOMPARE(Entradas(*menus[2]),
             QStringList({"Sombras", "Fracción sombreada", "Pérdida en el periodo",
                          "Irradiación en el periodo", "Factor de visión del cielo", "Cadenas",
                          "Pérdida eléctrica", "-", "Ajustar vista", "&Vista", "-",
                          "Panel «Hora»", "Panel «Sombras»", "Panel «Obstáculos»"}));
    QCOMPARE(Entradas(*menus[2]->findChild<QMenu*>(QStringLiteral("menuVista"))),
             QStringList({"&Perspectiva", "-", "P&lanta", "Fachada &derecha", "Fachada &izquierda",
                          "Hastial i&nicial", "Hastial &final", "Desde el &sol"}));
    QCOMPARE(Entradas(*menus[3]), QStringList({"&Acerca de Vuzuzoz 1.0"}));
    // With a view, its picture can be exported and framed.
    QVERIFY(Accion(*marco_, "accionExportarImagen")->isEnabled());
    QVERIFY(Accion(*marco_, "accionAjustarVista")->isEnabled());
    // The status line names the file, and carries no message while nothing happens; the
    // caption keeps the program's name.
    QVERIFY(marco_->statusBar()->currentMessage().isEmpty());
    // The label is found by its object name; the status bar's own message is separate and was
    // checked to be empty above.
    auto* fichero = marco_->statusBar()->findChild<QLabel*>(QStringLiteral("ficheroActual"));
    QVERIFY(fichero != nullptr);
    QCOMPARE(fichero->text(), QStringLiteral("Sin título"));
}

// Six keys for four actions: opening and saving have two keys each.
void PruebaVentanaPrincipal::teclas_data() {
    QTest::addColumn<QKeySequence>("tecla");
    QTest::addColumn<QString>("accion");

    QTest::newRow("Ctrl+N") << QKeySequence(Qt::CTRL | Qt::Key_N) << "accionNuevo";
    QTest::newRow("Ctrl+A") << QKeySequence(Qt::CTRL | Qt::Key_A) << "accionAbrir";
    QTest::newRow("Ctrl+O") << QKeySequence(Qt::CTRL | Qt::Key_O) << "accionAbrir";
    QTest::newRow("Ctrl+G") << QKeySequence(Qt::CTRL | Qt::Key_G) << "accionGuardar";
    QTest::newRow("Ctrl+S") << QKeySequence(Qt::CTRL | Qt::Key_S) << "accionGuardar";
    QTest::newRow("Ctrl+Mayús+S") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)
                                  << "accionGuardarComo";
}

void PruebaVentanaPrincipal::teclas() {
    QFETCH(QKeySequence, tecla);
    QFETCH(QString, accion);

    // The actions no key here belongs to are watched as well, so a key that sets off a wrong one
    // is noticed.
    const QStringList nombres = {"accionNuevo",      "accionAbrir",   "accionGuardar",
                                 "accionNave",       "accionPaneles", "accionFechaHora",
                                 "accionGuardarComo"};
    // QSignalSpy is a QObject and cannot be copied, so the vector holds pointers. Their order is
    // that of the names, which the last loop relies on.
    std::vector<std::unique_ptr<QSignalSpy>> espias;
    for (const QString& nombre : nombres) {
        espias.push_back(
            std::make_unique<QSignalSpy>(Accion(*marco_, qPrintable(nombre)), &QAction::triggered));
    }
    // Must exist before the key is sent: a modal dialog would otherwise hold the test inside
    // keySequence.
    VigiaModales vigia; // the file dialogs of Abrir and Guardar
    QTest::keySequence(marco_.get(), tecla);
    for (qsizetype i = 0; i < nombres.size(); ++i) {
        // For "Ctrl+S", accionGuardar must have fired once and the other six not at all. A key
        // claimed by two actions would fail too, since Qt then triggers neither.
        QCOMPARE(espias[i]->count(), nombres[i] == accion ? 1 : 0);
    }
}

void PruebaVentanaPrincipal::barraHerramientas() {
    QToolBar* barra = marco_->barraHerramientas();
    QCOMPARE(marco_->toolBarArea(barra), Qt::TopToolBarArea);
    QVERIFY(barra->isMovable());
    QCOMPARE(barra->allowedAreas(), Qt::AllToolBarAreas);
    QCOMPARE(barra->iconSize(), QSize(32, 32));

    QStringList consejos;
    QStringList ayudas;
    for (QAction* accion : barra->actions()) {
        QVERIFY(!accion->isSeparator());
        consejos << accion->toolTip();
        ayudas << accion->statusTip();
        // The cast gives null if the action is shown by something other than an ordinary tool
        // button.
        const auto* boton = qobject_cast<QToolButton*>(barra->widgetForAction(accion));
        QVERIFY(boton != nullptr);
        // The button's size is checked apart from the bar's, since what the user sees is the
        // button.
        QCOMPARE(boton->iconSize(), QSize(32, 32));
        QCOMPARE(boton->toolTip(), accion->toolTip());
    }
    QCOMPARE(consejos,
             QStringList({"Nuevo", "Abrir", "Guardar", "Nave", "Paneles", "Fecha y hora"}));
    QCOMPARE(ayudas, QStringList({"Crea un nuevo documento", "Abre un documento ya existente",
                                  "Guarda el documento activo", "Edita las dimensiones de la Nave",
                                  "Calcula la distribucion de Paneles",
                                  "Establece la fecha y hora de la simulación"}));
}

void PruebaVentanaPrincipal::iconosDibujados() {
    // Six pictures, none blank, no two alike.
    QList<QImage> imagenes;
    for (QAction* accion : marco_->barraHerramientas()->actions()) {
        // The ratio of 1.0 keeps the picture at 32 by 32 pixels on a high-density screen as well.
        const QImage imagen = accion->icon().pixmap(QSize(32, 32), 1.0).toImage();
        QCOMPARE(imagen.size(), QSize(32, 32));
        int opacos = 0;
        for (int y = 0; y < imagen.height(); ++y) {
            for (int x = 0; x < imagen.width(); ++x) {
                // Counts the pixels that are more than half opaque. More than 100 of the 1024 are
                // needed, about a tenth, which a blank or nearly blank icon does not reach.
                opacos += qAlpha(imagen.pixel(x, y)) > 128 ? 1 : 0;
            }
        }
        QVERIFY2(opacos > 100, qPrintable(accion->toolTip()));
        // Each picture is compared with those before it, so six pictures make 15 pairs, each
        // looked at once.
        for (const QImage& otra : imagenes) {
            QVERIFY(imagen != otra);
        }
        imagenes << imagen;
    }
}

void PruebaVentanaPrincipal::tituloTrasCadaPintada() {
    QTRY_COMPARE(marco_->windowTitle(), QStringLiteral("Vuzuzoz 1.0"));
    // A false caption is put in so that the check below can pass only if the repaint writes the
    // right one again.
    marco_->setWindowTitle(QStringLiteral("otro"));
    marco_->vista()->Repintar();
    // Tried repeatedly, because the painting may come later from the event loop.
    QTRY_COMPARE(marco_->windowTitle(), QStringLiteral("Vuzuzoz 1.0"));
}

void PruebaVentanaPrincipal::maximizada() {
    QVERIFY(marco_->isMaximized());
}

void PruebaVentanaPrincipal::nuevo() {
    // The reference is kept across the command: the new scenario has to be written into the same
    // object, which the view also points to, as the last check confirms.
    modelo::CEscenario& escenario = marco_->documento()->escenarioPrestado();
    // The three values differ from the defaults of 20, 40.4 and -45, so each check below shows a
    // real reset.
    escenario.nave.largo = 35.0;
    escenario.latitud = -12.0;
    escenario.camara.azimut = 100.0;
    Accion(*marco_, "accionNuevo")->trigger();
    QCOMPARE(escenario.nave.largo, 20.0);
    QCOMPARE(escenario.latitud, 40.4);
    QCOMPARE(escenario.camara.azimut, -45.0);
    // The view draws what the document holds.
    QCOMPARE(marco_->vista()->escenario(), &escenario);
}

void PruebaVentanaPrincipal::salir() {
    Accion(*marco_, "accionSalir")->trigger();
    QTRY_VERIFY(!marco_->isVisible());
}

void PruebaVentanaPrincipal::acercaDe() {
    VigiaModales vigia;
    QStringList textos;
    QString boton;
    QSize dibujo;
    // Called while the box is open, so everything wanted from it is copied out here; the widgets
    // are not to be used afterwards.
    vigia.inspeccionar = [&](QDialog& dialogo) {
        for (const QLabel* rotulo : dialogo.findChildren<QLabel*>()) {
            // A label with a pixmap is the drawing and gives its size; the others give their text.
            if (rotulo->pixmap().isNull()) {
                textos << rotulo->text();
            } else {
                dibujo = rotulo->pixmap().size();
            }
        }
        const auto* aceptar = dialogo.findChild<QPushButton*>();
        // Stays empty if the button is not the default one, so the single comparison with
        // "Aceptar" checks its text and that Enter presses it.
        boton = aceptar->isDefault() ? aceptar->text() : QString();
    };
    Accion(*marco_, "accionAcercaDe")->trigger();
    QCOMPARE(vigia.vistos, QStringList({"Acerca de Vuzuzoz 1.0"}));
    QVERIFY(textos.contains(QStringLiteral("Vuzuzoz Versión 1.0")));
    QCOMPARE(textos.size(), 2);
    QCOMPARE(boton, QStringLiteral("Aceptar"));
    QCOMPARE(dibujo, QSize(128, 128));
}

void PruebaVentanaPrincipal::dialogosDeFichero_data() {
    QTest::addColumn<QString>("accion");
    QTest::newRow("Abrir") << "accionAbrir";
    QTest::newRow("Guardar") << "accionGuardar";
    QTest::newRow("Guardar como") << "accionGuardarComo";
}

// The new document has no path yet, so "Guardar" has to ask for one and shows a file dialog like
// "Guardar como".
void PruebaVentanaPrincipal::dialogosDeFichero() {
    QFETCH(QString, accion);
    VigiaModales vigia;
    QStringList filtros;
    vigia.inspeccionar = [&](QDialog& dialogo) {
        // Any other kind of dialog leaves the filters empty and fails the comparison below.
        if (const auto* ficheros = qobject_cast<QFileDialog*>(&dialogo)) {
            filtros = ficheros->nameFilters();
        }
    };
    const double largo = marco_->documento()->escenario().nave.largo;
    Accion(*marco_, qPrintable(accion))->trigger();
    QCOMPARE(vigia.vistos.size(), 1);
    QCOMPARE(filtros, QStringList({"Escenarios (*.esc)"}));
    // Cancelled: nothing happened.
    QCOMPARE(marco_->documento()->escenario().nave.largo, largo);
}

void PruebaVentanaPrincipal::ficheroEnLineaDeOrdenes() {
    modelo::CEscenario guardado(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    // 32.5 and -33.25 are far from the defaults of 20 and 40.4, so finding them later proves the
    // file was read.
    guardado.nave.largo = 32.5;
    guardado.latitud = -33.25;
    guardado.ReconstruirEscena();
    guardado.RellenarBuffers();
    guardado.AjustarDistancias();
    // Set after the distances are adjusted, as the last word on the camera before the file is
    // written.
    guardado.camara.azimut = 12.0;
    const QString ruta = carpeta_.filePath(QStringLiteral("nave larga.esc"));
    QCOMPARE(modelo::GuardarEscenario(guardado, ruta.toStdString()),
             modelo::ResultadoFichero::Correcto);

    // The window from init goes first, so only the one started with the path is there to be
    // judged.
    marco_.reset();
    VigiaModales vigia;
    marco_ = IniciarVentanaPrincipal(ruta, prueba::RelojFijo());
    QVERIFY(vigia.vistos.isEmpty());
    const modelo::CEscenario& leido = marco_->documento()->escenario();
    QCOMPARE(leido.nave.largo, 32.5);
    QCOMPARE(leido.latitud, -33.25);
    // The camera saved in the file wins over the one a new scenario starts with, which is at -45.
    QCOMPARE(leido.camara.azimut, 12.0);
    QVERIFY(marco_->isMaximized());
}

void PruebaVentanaPrincipal::ficheroIlegibleEnLineaDeOrdenes_data() {
    QTest::addColumn<QByteArray>("contenido"); // empty: the file does not exist
    QTest::newRow("no existe") << QByteArray();
    QTest::newRow("texto") << QByteArray("esto no es un escenario\n");
    // Breaks off within the second line, after valid numbers: what was read up to there must not
    // end up in the scenario.
    QTest::newRow("cortado") << QByteArray("5.0\t10.0\t20.0\n12.0\t");
}

void PruebaVentanaPrincipal::ficheroIlegibleEnLineaDeOrdenes() {
    QFETCH(QByteArray, contenido);
    const QString ruta = carpeta_.filePath(QStringLiteral("malo.esc"));
    // The three rows share one name, so a file left by an earlier row or run has to go before the
    // case where it does not exist.
    QFile::remove(ruta);
    if (!contenido.isEmpty()) {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the window reads it.
        std::ofstream(ruta.toStdString(), std::ios::binary) << contenido.toStdString();
    }

    marco_.reset();
    VigiaModales vigia;
    marco_ = IniciarVentanaPrincipal(ruta, prueba::RelojFijo());
    QCOMPARE(vigia.vistos, QStringList({"Error en el fichero"}));
    // After the message the window holds the default scenario, with no panels and the usual
    // camera, and remains usable.
    const modelo::CEscenario& escenario = marco_->documento()->escenario();
    QCOMPARE(escenario.nave.largo, 20.0);
    QCOMPARE(escenario.latitud, 40.4);
    QCOMPARE(escenario.vertientes[0].numPaneles, 0);
    QCOMPARE(escenario.camara.azimut, -45.0);
    QVERIFY(marco_->isVisible());
}

// Orbiting and zooming look at the scenario: the camera moves, nothing asks to be saved.
void PruebaVentanaPrincipal::navegarNoEsCambiar() {
    CTolveaPanelesView* vista = marco_->vista();
    const modelo::CEscenario& escenario = marco_->documento()->escenario();
    const double azimut = escenario.camara.azimut;
    const double distancia = escenario.camara.distancia;
    // A drag of 80 by 40 pixels with the left button orbits the camera.
    QTest::mousePress(vista, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(vista, QPoint(180, 140));
    QTest::mouseRelease(vista, Qt::LeftButton, {}, QPoint(180, 140));
    // Built by hand, with an angle of 120, which is one notch of an ordinary wheel turned away
    // from the user.
    QWheelEvent rueda(QPointF(100, 100), vista->mapToGlobal(QPointF(100, 100)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Delivered at once, without the event queue, so the camera can be read on the next line.
    QApplication::sendEvent(vista, &rueda);
    QVERIFY(escenario.camara.azimut != azimut);
    QVERIFY(escenario.camara.distancia < distancia);
    QVERIFY(!marco_->documento()->Modificado());
    VigiaModales vigia;
    // Closing with changes pending would bring up a question; that none was seen is the second
    // proof that looking around changes nothing.
    marco_->close();
    QVERIFY(vigia.vistos.isEmpty());
    QVERIFY(!marco_->isVisible());
}

void PruebaVentanaPrincipal::vistasFijas_data() {
    QTest::addColumn<QKeySequence>("tecla");
    QTest::addColumn<double>("azimut");
    QTest::addColumn<double>("elevacion");
    QTest::addColumn<bool>("ortografica");

    // The default hall lies along +x (south): its right side faces east, −90°. NaN: the sun's.
    const double delSol = std::numeric_limits<double>::quiet_NaN();
    // From straight above, an elevation of 90°, the azimuth still settles which way is up on the
    // screen.
    QTest::newRow("Ctrl+1 planta") << QKeySequence(Qt::CTRL | Qt::Key_1) << 0.0 << 90.0 << true;
    QTest::newRow("Ctrl+2 fachada derecha")
        << QKeySequence(Qt::CTRL | Qt::Key_2) << -90.0 << 0.0 << true;
    QTest::newRow("Ctrl+3 fachada izquierda")
        << QKeySequence(Qt::CTRL | Qt::Key_3) << 90.0 << 0.0 << true;
    QTest::newRow("Ctrl+4 hastial inicial")
        << QKeySequence(Qt::CTRL | Qt::Key_4) << 180.0 << 0.0 << true;
    QTest::newRow("Ctrl+5 hastial final")
        << QKeySequence(Qt::CTRL | Qt::Key_5) << 0.0 << 0.0 << true;
    QTest::newRow("Ctrl+6 desde el sol")
        << QKeySequence(Qt::CTRL | Qt::Key_6) << delSol << delSol << true;
    // The way back from the fixed views: the default angles and the perspective projection.
    QTest::newRow("Ctrl+0 perspectiva")
        << QKeySequence(Qt::CTRL | Qt::Key_0) << -45.0 << 45.0 << false;
}

// Each view by its key: the camera's angles and projection, the whole scene framed, the scale
// bar only without perspective; the wheel and the pan work there too, and nothing is to save.
void PruebaVentanaPrincipal::vistasFijas() {
    QFETCH(QKeySequence, tecla);
    QFETCH(double, azimut);
    QFETCH(double, elevacion);
    QFETCH(bool, ortografica);

    CTolveaPanelesView* vista = marco_->vista();
    const modelo::CEscenario& e = marco_->documento()->escenario();
    // The table is filled before init makes the window, so the sun's angles cannot be in it and
    // are taken from the scenario here.
    if (std::isnan(azimut)) {
        azimut = e.sol.azimut;
        elevacion = e.sol.elevacion;
    }
    // Somewhere else first: orbited and panned.
    QTest::mousePress(vista, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(vista, QPoint(160, 130));
    QTest::mouseRelease(vista, Qt::LeftButton, {}, QPoint(160, 130));
    // The middle button moves the target away from the origin. Without this the later check that
    // it is back at the origin would prove nothing.
    QTest::mousePress(vista, Qt::MiddleButton, {}, QPoint(100, 100));
    QTest::mouseMove(vista, QPoint(130, 110));
    QTest::mouseRelease(vista, Qt::MiddleButton, {}, QPoint(130, 110));
    QTest::keySequence(marco_.get(), tecla);
    QCOMPARE(vista->Ortografica(), ortografica);
    QCOMPARE(e.camara.azimut, azimut);
    QCOMPARE(e.camara.elevacion, elevacion);
    QCOMPARE(vista->objetivo(), (modelo::Vector3{0.0, 0.0, 0.0}));
    auto* barra = vista->findChild<QWidget*>(QStringLiteral("barraEscala"));
    QVERIFY(barra != nullptr);
    // The bar exists in all the views and is merely hidden in perspective, where a pixel has no
    // single length in metres.
    QCOMPARE(barra->isVisible(), ortografica);
    QCOMPARE(vista->Escala().metros > 0.0, ortografica);

    // The wheel brings the camera nearer, and the bar follows the scale.
    const double distancia = e.camara.distancia;
    const double metros = vista->Escala().metros;
    for (int muesca = 0; muesca < 8; ++muesca) {
        QWheelEvent rueda(QPointF(200, 150), vista->mapToGlobal(QPointF(200, 150)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vista, &rueda);
    }
    QVERIFY(e.camara.distancia < distancia);
    if (ortografica) {
        // Without perspective, moving the camera does not by itself enlarge the picture. The
        // projection has to follow the distance, and fewer metres in the scale show that it does.
        QVERIFY(vista->Escala().metros < metros);
        // A drag with the middle button pans, also on a façade.
        const modelo::Vector3 antes = vista->objetivo();
        QTest::mousePress(vista, Qt::MiddleButton, {}, QPoint(200, 150));
        QTest::mouseMove(vista, QPoint(220, 120));
        QTest::mouseRelease(vista, Qt::MiddleButton, {}, QPoint(220, 120));
        // Compared with the target just before this drag, since the one made earlier was undone by
        // the fixed view.
        QVERIFY(vista->objetivo() != antes);
    }
    QVERIFY(!marco_->documento()->Modificado());
}

// At night there is no sun to look from: the user is told, the camera stays.
void PruebaVentanaPrincipal::desdeElSolDeNoche() {
    marco_->documento()->AplicarFechaHora(40.4, {2024, 6, 21, 0, 0, 0}, {2024, 6, 21, 1, 0, 0});
    const modelo::CEscenario& e = marco_->documento()->escenario();
    // Makes sure of the night the test depends on; with the sun up the command would move the
    // camera.
    QVERIFY(e.sol.elevacion < 0.0);
    const double azimut = e.camara.azimut;
    VigiaModales vigia;
    Accion(*marco_, "accionVistaDesdeElSol")->trigger();
    // The whole list is compared, so the message must come exactly once.
    QCOMPARE(vigia.vistos, QStringList{QStringLiteral(
                               "El sol está bajo el horizonte: no hay vista desde el sol.")});
    QCOMPARE(e.camara.azimut, azimut);
    QVERIFY(!marco_->vista()->Ortografica());
}

// The view as PNG, at the view's size on the screen and as the screen shows it: its situation
// line and compass included.
void PruebaVentanaPrincipal::exportarImagen() {
    CTolveaPanelesView* vista = marco_->vista();
    const QString ruta = carpeta_.filePath(QStringLiteral("vista.png"));
    // An image left from before could otherwise pass for the one exported now.
    QFile::remove(ruta);
    QVERIFY(marco_->exportaciones()->ExportarImagen(ruta));
    // Both pictures are brought to the same format without transparency, so their pixels can be
    // compared directly.
    const QImage imagen = QImage(ruta).convertToFormat(QImage::Format_RGB32);
    // The image is measured in device pixels: a view of 800 by 600 at a ratio of 2 gives 1600 by
    // 1200.
    QCOMPARE(imagen.size(), vista->size() * vista->devicePixelRatio());
    QVERIFY(!marco_->documento()->Modificado());
    // grabWindow counts from the corner of the window it is given, so the view's corner is needed
    // in the window's coordinates.
    const QPoint esquina = vista->mapTo(marco_.get(), QPoint(0, 0));
    // Grabs the screen anew at each call and counts the pixels that differ from the file, or gives
    // -1 if the sizes do not match, before any pixel is read out of range.
    const auto distintos = [&] {
        const QImage pantalla = marco_->screen()
                                    ->grabWindow(marco_->winId(), esquina.x(), esquina.y(),
                                                 vista->width(), vista->height())
                                    .toImage()
                                    .convertToFormat(QImage::Format_RGB32);
        if (pantalla.size() != imagen.size()) {
            return -1;
        }
        int n = 0;
        for (int y = 0; y < imagen.height(); ++y) {
            for (int x = 0; x < imagen.width(); ++x) {
                const QColor p(imagen.pixel(x, y));
                const QColor q(pantalla.pixel(x, y));
                // The largest difference among the three channels counts, and up to 2 levels pass
                // as rounding: 200 against 202 is equal, 200 against 203 is one differing pixel.
                n += std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                               std::abs(p.blue() - q.blue())}) > 2;
            }
        }
        return n;
    };
    // Repeated until it is zero or time runs out, because the screen may still show an earlier
    // frame.
    QTRY_COMPARE(distintos(), 0);
}

// The first view frames the default scenario, as "&Nuevo" and "Ajustar vista" do.
void PruebaVentanaPrincipal::primeraVistaEncuadrada() {
    modelo::CEscenario& escenario = marco_->documento()->escenarioPrestado();
    const double primera = escenario.camara.distancia;
    QVERIFY(primera != 3.0 * escenario.buffers.radio); // the model's own start, not framed
    // Framing a view that is already framed must leave the distance as it was.
    marco_->vista()->AjustarVista();
    QCOMPARE(escenario.camara.distancia, primera);
    // Twice the distance is plainly not framed, so the new document has to work it out again.
    escenario.camara.distancia = 2.0 * primera;
    Accion(*marco_, "accionNuevo")->trigger();
    QCOMPARE(escenario.camara.distancia, primera);
    // Framing moves the camera but is not a change to save.
    QVERIFY(!marco_->documento()->Modificado());
}

void PruebaVentanaPrincipal::abrirYGuardarByteAByte_data() {
    QTest::addColumn<QString>("fichero");
    QTest::newRow("del programa, once líneas") << "por_defecto.esc";
    QTest::newRow("del programa, con momento") << "programa_con_momento.esc";
    QTest::newRow("a mano, once líneas") << "a_mano_once_lineas.esc";
    QTest::newRow("a mano, con lugar") << "a_mano_con_lugar.esc";
}

// The file's camera and sun are data: opened at start-up or through the command, after another
// scenario and a zoom, and saved unchanged, the file comes back byte for byte.
void PruebaVentanaPrincipal::abrirYGuardarByteAByte() {
    QFETCH(QString, fichero);
    // The macro comes from the build as a string literal and is joined to the slash at compile
    // time.
    const QString ruta = QStringLiteral(TOLVEA_FICHEROS_PRUEBA "/") + fichero;
    QFile original(ruta);
    QVERIFY(original.open(QIODevice::ReadOnly));
    // Read before the window opens the file, so the comparison is with what was on disk at the
    // start.
    const QByteArray bytes = original.readAll();
    // Saves through the window and gives back the bytes written. It reaches the window through the
    // member at each call, so it works with the one started below, not the one from init.
    const auto guardado = [this](const QString& nombre) {
        return GuardadoLeido(*marco_->comandos(), carpeta_.filePath(nombre));
    };

    marco_.reset();
    VigiaModales vigia;
    marco_ = IniciarVentanaPrincipal(ruta, prueba::RelojFijo());
    QVERIFY(QTest::qWaitForWindowExposed(marco_.get()));
    QVERIFY(vigia.vistos.isEmpty());
    // Saved straight after start-up: framing the first view must not have touched the camera that
    // came from the file.
    QCOMPARE(guardado(QStringLiteral("al_empezar.esc")), bytes);

    // Another scenario, with a place and a moment, seen from nearer; then the file again.
    QCOMPARE(marco_->documento()->AplicarMomento(
                 40.4, {2027, 6, 21, 0, 0, 0}, {2027, 1, 1, 10, 0, 0},
                 prueba::LugarDe(-3.70379, "Europe/Madrid", 650.0, modelo::ModoHora::Oficial),
                 modelo::Ocurrencia::Primera),
             std::string());
    // Two notches in one event. The place, the moment and the nearer camera are what could be left
    // over in the next save if opening did not replace them all.
    QWheelEvent rueda(QPointF(100, 100), marco_->vista()->mapToGlobal(QPointF(100, 100)), QPoint(),
                      QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(marco_->vista(), &rueda);
    QVERIFY(marco_->comandos()->AbrirFichero(ruta));
    // A second name is used, so the bytes cannot be those of the first save.
    QCOMPARE(guardado(QStringLiteral("abierto.esc")), bytes);
    QVERIFY(vigia.vistos.isEmpty());
}

QTEST_MAIN(PruebaVentanaPrincipal)
#include "test_ventana_principal.moc"
