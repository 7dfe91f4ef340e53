// The program where no GL can be had (the offscreen platform here): it says so once and goes on
// as a window whose commands still work.
#include "aplicacion/Aplicacion.h"
#include "aplicacion/Comandos.h"
#include "aplicacion/MainFrm.h"
#include "aplicacion/TolveaPanelesDoc.h"
#include "modelo/ficheros/FicheroEscenario.h"
#include "tests/comun/AyudasPrueba.h"
#include "vista/TolveaPanelesView.h"

#include "VigiaModales.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Starts the main window on a platform that cannot give a GL context, which initTestCase makes
// sure of first. Each test puts a VigiaModales in place before the window, waits for the one
// warning, and then checks what is left: a visible window without a view, or commands that act on
// the document.
class PruebaSinOpenGL : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void avisaYSigue();
    void ordenesSinOpenGL();
};

void PruebaSinOpenGL::initTestCase() {
    QCoreApplication::setApplicationName(QStringLiteral("TolveaPaneles"));
    // An empty text means GL works. The tests would then prove nothing, so the run stops here.
    QVERIFY2(!CTolveaPanelesView::ProbarOpenGL().isEmpty(),
             "this platform has GL: the test cannot show anything here");
}

void PruebaSinOpenGL::avisaYSigue() {
    VigiaModales vigia;
    QString titulo;
    vigia.inspeccionar = [&titulo](QDialog& caja) { titulo = caja.windowTitle(); };
    const std::unique_ptr<CMainFrame> marco =
        IniciarVentanaPrincipal(QString(), prueba::RelojFijo());
    QTRY_COMPARE(vigia.vistos, QStringList({"Error Creating RC"}));
    QCOMPARE(titulo, QStringLiteral("TolveaPaneles"));

    // Still a window, with no view, repainting and resizing without a second message.
    QVERIFY(marco->isVisible());
    QVERIFY(marco->vista() == nullptr);
    marco->resize(700, 500);
    marco->update();
    // Lets the event loop handle the resize and the repaint, where a second message would come up.
    QTest::qWait(100);
    QVERIFY(marco->isVisible());
    QCOMPARE(vigia.vistos.size(), 1);
}

void PruebaSinOpenGL::ordenesSinOpenGL() {
    VigiaModales vigia;
    const std::unique_ptr<CMainFrame> marco =
        IniciarVentanaPrincipal(QString(), prueba::RelojFijo());
    QTRY_COMPARE(vigia.vistos.size(), 1);
    // The reference is used to the end of the test, so new and opened scenarios must be put into
    // this same object.
    modelo::CEscenario& escenario = marco->documento()->escenarioPrestado();

    // "&Nuevo" from its key.
    marco->activateWindow();
    // A shortcut reaches only the active window.
    QVERIFY(QTest::qWaitForWindowActive(marco.get()));
    escenario.nave.largo = 44.0;
    QTest::keyClick(marco.get(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(escenario.nave.largo, 20.0);

    // A scenario is opened and saved as with GL.
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("e.esc"));
    modelo::CEscenario otro(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    otro.latitud = 10.0;
    QCOMPARE(modelo::GuardarEscenario(otro, ruta.toStdString()),
             modelo::ResultadoFichero::Correcto);
    QVERIFY(marco->comandos()->AbrirFichero(ruta));
    QCOMPARE(escenario.latitud, 10.0);
    QVERIFY(marco->comandos()->GuardarFichero(carpeta.filePath(QStringLiteral("copia.esc"))));
    // A missing file gives false and a message, and the latitude of 10 from the earlier opening
    // must survive it.
    QVERIFY(!marco->comandos()->AbrirFichero(carpeta.filePath(QStringLiteral("no.esc"))));
    QCOMPARE(vigia.vistos.last(), QStringLiteral("Error en el fichero"));
    QCOMPARE(escenario.latitud, 10.0);
}

QTEST_MAIN(PruebaSinOpenGL)
#include "test_sin_opengl.moc"
