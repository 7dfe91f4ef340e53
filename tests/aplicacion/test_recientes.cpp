// The recent files: the list in the settings across restarts, newest first, eight at most, one
// entry per file; and "Archivo > Recientes" in the window: what it lists, opening an entry, and
// a file that is gone.
#include "aplicacion/Aplicacion.h"
#include "aplicacion/Comandos.h"
#include "aplicacion/FicherosRecientes.h"
#include "aplicacion/MainFrm.h"
#include "aplicacion/TolveaPanelesDoc.h"
#include "modelo/ficheros/FicheroEscenario.h"
#include "tests/comun/AyudasPrueba.h"

#include "VigiaModales.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Checks the recent-file list twice over: as a class that keeps itself in QSettings, and through
// the menu of the main window. initTestCase sends the user's settings to a temporary folder and
// init empties them before each test, so one test's list does not reach the next. A restart is
// played within the process: a list or window goes out of scope, a second one is built, and the
// two can agree only through the settings. The tests that open an entry use real scenario files,
// written by Escenario.
Q_DECLARE_METATYPE(std::vector<QString>)

class PruebaRecientes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void lista_data();
    void lista();
    void enLosAjustesDelPrograma();
    void menuTrasReiniciar();
    void abrirUnReciente();
    void recienteQueYaNoEsta();

private:
    // A scenario file `nombre` in the test's folder, its hall `largo` long.
    QString Escenario(const QString& nombre, double largo = 20.0);
    // The entries of "Archivo > Recientes" of a window, and the menu itself.
    static QMenu* Menu(const CMainFrame& marco);
    static QStringList Entradas(const CMainFrame& marco);

    // Settings and scenarios have a folder each, both deleted from disk when the test object is
    // destroyed.
    QTemporaryDir ajustes_;
    QTemporaryDir ficheros_;
};

void PruebaRecientes::initTestCase() {
    QVERIFY(ajustes_.isValid());
    QVERIFY(ficheros_.isValid());
    // As the program names itself; the settings go to a folder of the test's own.
    QCoreApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    // A default-constructed QSettings takes its file from these two names, so they are set before
    // the first one is made; enLosAjustesDelPrograma looks for the resulting path.
    QCoreApplication::setApplicationName(QStringLiteral("TolveaPaneles"));
    // Only QSettings objects created after this call use the new folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ajustes_.path());
    QVERIFY(InstalarTraduccionesQt(*QCoreApplication::instance()));
}

// Runs before every row of lista too. Without it the menu in menuTrasReiniciar would not start
// disabled.
void PruebaRecientes::init() {
    QSettings().clear();
}

// Gives the absolute path, which abrirUnReciente compares with the document's own path. The scene
// and buffers are rebuilt after the length changes, so the scenario is consistent when saved.
QString PruebaRecientes::Escenario(const QString& nombre, double largo) {
    modelo::CEscenario e(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
    e.nave.largo = largo;
    e.ReconstruirEscena();
    e.RellenarBuffers();
    const QString ruta = QDir(ficheros_.path()).absoluteFilePath(nombre);
    if (modelo::GuardarEscenario(e, QFile::encodeName(ruta).toStdString()) !=
        modelo::ResultadoFichero::Correcto) {
        // QVERIFY expands to a plain return and does not compile in a function with a result, so a
        // failure here ends the program.
        qFatal("cannot write %s", qPrintable(ruta));
    }
    return ruta;
}

QMenu* PruebaRecientes::Menu(const CMainFrame& marco) {
    auto* menu = marco.findChild<QMenu*>(QStringLiteral("menuRecientes"));
    if (menu == nullptr) {
        qFatal("no recent-file menu");
    }
    return menu;
}

QStringList PruebaRecientes::Entradas(const CMainFrame& marco) {
    QStringList textos;
    for (const QAction* a : Menu(marco)->actions()) {
        textos << a->text();
    }
    return textos;
}

void PruebaRecientes::lista_data() {
    QTest::addColumn<std::vector<QString>>("anadidos"); // names, in the order they are added
    QTest::addColumn<QStringList>("esperada");          // names, newest first

    QTest::newRow("uno") << std::vector<QString>{"a.esc"} << QStringList{"a.esc"};
    QTest::newRow("el último primero") << std::vector<QString>{"a.esc", "b.esc", "c.esc"}
                                       << QStringList{"c.esc", "b.esc", "a.esc"};
    // Adding a, b, a gives a, b: the second a moves the entry up and leaves no copy below.
    QTest::newRow("otra vez el mismo sube")
        << std::vector<QString>{"a.esc", "b.esc", "a.esc"} << QStringList{"a.esc", "b.esc"};
    // All three spellings clean to the same absolute path, so they make one entry.
    QTest::newRow("el mismo por otro camino")
        << std::vector<QString>{"a.esc", "sub/../a.esc", "./a.esc"} << QStringList{"a.esc"};
    // Ten are added and the two oldest, 1 and 2, fall off the end.
    QTest::newRow("ocho como mucho")
        << std::vector<QString>{"1.esc", "2.esc", "3.esc", "4.esc", "5.esc",
                                "6.esc", "7.esc", "8.esc", "9.esc", "10.esc"}
        << QStringList{"10.esc", "9.esc", "8.esc", "7.esc", "6.esc", "5.esc", "4.esc", "3.esc"};
}

void PruebaRecientes::lista() {
    QFETCH(std::vector<QString>, anadidos);
    QFETCH(QStringList, esperada);

    // The folder makes "sub/../a.esc" a path that resolves on disk. The .esc files themselves are
    // not created: the list takes names without asking whether they exist.
    QVERIFY(QDir(ficheros_.path()).mkpath(QStringLiteral("sub")));
    const QDir carpeta(ficheros_.path());
    {
        // The inner scope destroys this list before the second one reads the settings.
        CFicherosRecientes recientes;
        for (const QString& nombre : anadidos) {
            recientes.Anadir(carpeta.filePath(nombre));
        }
    }
    QStringList esperadas;
    for (const QString& nombre : esperada) {
        // The expected paths are absolute and clean, so the comparison also fixes the form in
        // which the list hands them out.
        esperadas << QDir::cleanPath(carpeta.absoluteFilePath(nombre));
    }
    // A new run reads what the last one left.
    const CFicherosRecientes otraVez;
    QCOMPARE(otraVez.Lista(), esperadas);
}

void PruebaRecientes::enLosAjustesDelPrograma() {
    CFicherosRecientes recientes;
    recientes.Anadir(Escenario(QStringLiteral("ajustes.esc")));
    // The list is still alive here, so the entry has to be on disk once Anadir returns, not when
    // the destructor runs.
    QVERIFY(QFile::exists(ajustes_.filePath(
        QStringLiteral("Local AppWizard-Generated Applications/TolveaPaneles.conf"))));
    // A list edited by hand is taken without its empty and repeated entries.
    QSettings().setValue(QStringLiteral("Recientes/ficheros"),
                         QStringList{"/x/a.esc", "", "/x/a.esc", "/x/b.esc"});
    // The first of the two equal entries keeps its place. Neither path exists, and both stay: only
    // opening an entry finds out that its file is gone.
    QCOMPARE(CFicherosRecientes().Lista(), QStringList({"/x/a.esc", "/x/b.esc"}));
}

void PruebaRecientes::menuTrasReiniciar() {
    const QString uno = Escenario(QStringLiteral("uno.esc"));
    const QString dos = Escenario(QStringLiteral("dos & tres.esc"));
    {
        VigiaModales vigia; // the window says once that there is no GL
        const std::unique_ptr<CMainFrame> marco =
            IniciarVentanaPrincipal(QString(), prueba::RelojFijo());
        // With the settings empty there is nothing to list, and the whole submenu is greyed.
        QVERIFY(!Menu(*marco)->menuAction()->isEnabled());
        QVERIFY(marco->comandos()->AbrirFichero(uno));
        QVERIFY(marco->comandos()->GuardarFichero(dos));
        // Saving counts as use just as opening does, so the file saved last comes first. The "&"
        // of its name is doubled, or Qt would take it for an access key like the one before the
        // number.
        QCOMPARE(Entradas(*marco), QStringList({"&1 dos && tres.esc", "&2 uno.esc"}));
        QVERIFY(Menu(*marco)->menuAction()->isEnabled());
    }
    VigiaModales vigia;
    const std::unique_ptr<CMainFrame> marco =
        IniciarVentanaPrincipal(QString(), prueba::RelojFijo());
    QCOMPARE(Entradas(*marco), QStringList({"&1 dos && tres.esc", "&2 uno.esc"}));
    // The entry's text has only the file's name; the tooltip tells apart files of equal name in
    // different folders.
    QCOMPARE(Menu(*marco)->actions().at(1)->toolTip(), QDir::toNativeSeparators(uno));
}

void PruebaRecientes::abrirUnReciente() {
    const QString largo31 = Escenario(QStringLiteral("largo 31.esc"), 31.0);
    // The temporary list is gone by the end of the statement, so the window finds the entry in the
    // settings.
    CFicherosRecientes().Anadir(largo31);
    VigiaModales vigia;
    const std::unique_ptr<CMainFrame> marco =
        IniciarVentanaPrincipal(QString(), prueba::RelojFijo());
    // The warning about GL is waited for first. The count of 1 at the end then shows that opening
    // the file raised no message of its own.
    QTRY_VERIFY(vigia.vistos.size() == 1); // no GL here
    Menu(*marco)->actions().at(0)->trigger();
    // 31 is not the length of a new scenario, so the value can only have come from the file.
    QCOMPARE(marco->documento()->escenario().nave.largo, 31.0);
    QCOMPARE(marco->documento()->Ruta(), largo31);
    QCOMPARE(vigia.vistos.size(), 1); // nothing to say
}

void PruebaRecientes::recienteQueYaNoEsta() {
    const QString queda = Escenario(QStringLiteral("queda.esc"));
    const QString borrado = Escenario(QStringLiteral("borrado.esc"));
    {
        CFicherosRecientes recientes;
        recientes.Anadir(queda);
        recientes.Anadir(borrado);
    }
    // Deleted after it was listed and before the window starts.
    QVERIFY(QFile::remove(borrado));
    VigiaModales vigia;
    const std::unique_ptr<CMainFrame> marco =
        IniciarVentanaPrincipal(QString(), prueba::RelojFijo());
    QTRY_VERIFY(vigia.vistos.size() == 1);
    const double largo = marco->documento()->escenario().nave.largo;
    QCOMPARE(Entradas(*marco), QStringList({"&1 borrado.esc", "&2 queda.esc"}));
    Menu(*marco)->actions().at(0)->trigger();
    QCOMPARE(vigia.vistos.size(), 2);
    QCOMPARE(vigia.vistos.at(1), QStringLiteral("El fichero «borrado.esc» ya no existe; se quita "
                                                "de la lista de ficheros recientes."));
    QCOMPARE(marco->documento()->escenario().nave.largo, largo);
    QVERIFY(marco->documento()->Ruta().isEmpty());
    // The entry that stays moves from number 2 to number 1.
    QCOMPARE(Entradas(*marco), QStringList({"&1 queda.esc"}));
    // A fresh list reads the settings, which shows that the entry was taken out there and not just
    // in the menu.
    QCOMPARE(CFicherosRecientes().Lista(), QStringList({queda}));
}

QTEST_MAIN(PruebaRecientes)
#include "test_recientes.moc"
