// "Exportar DXF..." and "Exportar OBJ..." of the window: the same bytes as "--dxf" and "--obj",
// and a destination that cannot be written refused with its reason, nothing left behind, the
// scenario, its history and its modified flag as they were.
#include "aplicacion/Aplicacion.h"
#include "aplicacion/Exportaciones.h"
#include "aplicacion/MainFrm.h"
#include "aplicacion/TolveaPanelesDoc.h"
#include "modelo/ficheros/EscenaObj.h"
#include "modelo/ficheros/PlantaDxf.h"
#include "tests/comun/AyudasPrueba.h"

#include "VigiaModales.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Runs the window's DXF and OBJ exports on a main frame started without GL and compares the files
// byte for byte with the text the model functions give for the same scenario. Every test gets a
// new window and an empty scratch folder from init and cleanup, and the "dxf" column picks the
// exporter. The export tests note the modified flag and the history count before the call and
// compare them after it. The list of boxes seen by the modal watcher tells a quiet success from a
// reported failure.
class PruebaExportaciones : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void accionesSinOpengl();
    void exportar_data();
    void exportar();
    void destinoImposible_data();
    void destinoImposible();

private:
    CTolveaPanelesDoc& Doc() const { return *marco_->documento(); }
    // Opens without text mode, so line endings are compared as written. A file that cannot be
    // opened reads as empty and fails against any non-empty expected text.
    QByteArray Leer(const QString& ruta) const {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<CMainFrame> marco_;
    std::unique_ptr<VigiaModales> vigia_;
    QTemporaryDir carpeta_;
};

void PruebaExportaciones::initTestCase() {
    QCoreApplication::setApplicationName(QStringLiteral("TolveaPaneles"));
    QVERIFY(carpeta_.isValid());
}

void PruebaExportaciones::init() {
    // The watcher has to exist before the window, because starting without GL already raises a
    // box. That box is awaited and then cleared, or the later checks on the list would count it.
    vigia_ = std::make_unique<VigiaModales>();
    marco_ = IniciarVentanaPrincipal(QString(), prueba::RelojFijo());
    QTRY_COMPARE(vigia_->vistos, QStringList({"Error Creating RC"})); // no GL here
    vigia_->vistos.clear();
    QCOMPARE(Doc().AplicarPaneles(Doc().escenario().Paneles()),
             modelo::ResultadoDistribucion::Correcta);
}

void PruebaExportaciones::cleanup() {
    // Explicit resets make the window go before the watcher; plain member destruction would take
    // them in the opposite order.
    marco_.reset();
    vigia_.reset();
    // This removes the folder itself, so it is made again at the same path. Otherwise planta.dxf
    // from the first row would turn up in the listing the OBJ row expects.
    QDir(carpeta_.path()).removeRecursively();
    QDir().mkpath(carpeta_.path());
}

// Neither needs a picture: both stay enabled without GL.
void PruebaExportaciones::accionesSinOpengl() {
    for (const char* nombre : {"accionExportarDxf", "accionExportarObj"}) {
        QAction* accion = marco_->findChild<QAction*>(QString::fromLatin1(nombre));
        QVERIFY2(accion != nullptr, nombre);
        QVERIFY(accion->isEnabled());
    }
}

void PruebaExportaciones::exportar_data() {
    QTest::addColumn<bool>("dxf");
    QTest::newRow("dxf") << true;
    QTest::newRow("obj") << false;
}

void PruebaExportaciones::exportar() {
    QFETCH(bool, dxf);
    const bool modificado = Doc().Modificado();
    const int pasos = Doc().historial().count();
    const QString ruta = carpeta_.filePath(dxf ? "planta.dxf" : "escena.obj");
    QVERIFY(dxf ? marco_->exportaciones()->ExportarDxf(ruta)
                : marco_->exportaciones()->ExportarObj(ruta));
    QVERIFY(vigia_->vistos.isEmpty());
    QVERIFY(marco_->statusBar()->currentMessage().contains(ruta));
    const modelo::CEscenario& e = Doc().escenario();
    if (dxf) {
        QCOMPARE(Leer(ruta), QByteArray::fromStdString(*modelo::TextoPlantaDxf(e)));
        QCOMPARE(QDir(carpeta_.path()).entryList(QDir::Files), QStringList({"planta.dxf"}));
    } else {
        // The OBJ names its materials file by bare name, derived from its own: escena.obj goes
        // with escena.mtl in the same folder.
        QCOMPARE(Leer(ruta), QByteArray::fromStdString(modelo::TextoEscenaObj(e, "escena.mtl")));
        QCOMPARE(Leer(carpeta_.filePath("escena.mtl")),
                 QByteArray::fromStdString(modelo::TextoMaterialesObj(e)));
        // The listing comes sorted by name, hence the .mtl first.
        QCOMPARE(QDir(carpeta_.path()).entryList(QDir::Files),
                 QStringList({"escena.mtl", "escena.obj"}));
    }
    QCOMPARE(Doc().Modificado(), modificado);
    QCOMPARE(Doc().historial().count(), pasos);
}

void PruebaExportaciones::destinoImposible_data() {
    QTest::addColumn<bool>("dxf");
    QTest::addColumn<QString>("destino"); // inside the scratch folder
    QTest::addColumn<bool>("carpeta");    // the destination is made a folder first
    QTest::newRow("dxf en una carpeta que no existe") << true << "no/planta.dxf" << false;
    QTest::newRow("dxf sobre una carpeta") << true << "planta.dxf" << true;
    QTest::newRow("obj en una carpeta que no existe") << false << "no/escena.obj" << false;
    QTest::newRow("obj sobre una carpeta") << false << "escena.obj" << true;
    // The materials cannot be written: the OBJ is not written alone.
    QTest::newRow("obj con sus materiales sobre una carpeta") << false << "escena.obj" << false;
}

void PruebaExportaciones::destinoImposible() {
    QFETCH(bool, dxf);
    QFETCH(QString, destino);
    QFETCH(bool, carpeta);
    const QString ruta = carpeta_.filePath(destino);
    if (carpeta) {
        QVERIFY(QDir().mkpath(ruta));
    }
    // True for the last row only: "no/escena.obj" has a slash and the other OBJ row sets carpeta.
    // A folder named escena.mtl then blocks the materials while escena.obj itself stays free.
    if (!dxf && !carpeta && !destino.contains('/')) {
        QVERIFY(QDir().mkpath(carpeta_.filePath("escena.mtl")));
    }
    // Taken after the blocking folders are made, so they belong to the expected listing.
    const QStringList antes =
        QDir(carpeta_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const prueba::InstantaneaEscenario escenario = prueba::Instantanea(Doc().escenario());
    const bool modificado = Doc().Modificado();
    const int pasos = Doc().historial().count();

    QString motivo;
    // The watcher's list is compared with the main message; the reason is in the informative text,
    // which has to be read while the box exists.
    vigia_->inspeccionar = [&](QDialog& d) {
        if (auto* caja = qobject_cast<QMessageBox*>(&d)) {
            motivo = caja->informativeText();
        }
    };
    QVERIFY(!(dxf ? marco_->exportaciones()->ExportarDxf(ruta)
                  : marco_->exportaciones()->ExportarObj(ruta)));
    // The message names the requested path even when it is the .mtl that cannot be written.
    QCOMPARE(vigia_->vistos,
             QStringList({QStringLiteral("No se puede escribir el fichero «%1».").arg(ruta)}));
    QVERIFY2(!motivo.isEmpty(), "the box gives the reason");
    // Folders are listed too, so creating the absent "no" folder would also fail here.
    QCOMPARE(QDir(carpeta_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), antes);
    QCOMPARE(prueba::DiferenciaEscenario(escenario, prueba::Instantanea(Doc().escenario())),
             std::string());
    QCOMPARE(Doc().Modificado(), modificado);
    QCOMPARE(Doc().historial().count(), pasos);
}

QTEST_MAIN(PruebaExportaciones)
#include "test_exportaciones.moc"
