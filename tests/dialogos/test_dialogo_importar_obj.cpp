// "Importar obstáculo OBJ": a file read into a mesh obstacle with its unit, axis and placement;
// a missing, malformed or impossible file, and bad fields, refused naming the field, the dialog
// open and the obstacle it holds unchanged.
#include "dialogos/DialogoImportarObj.h"

#include "modelo/entorno/GeometriaObstaculo.h"

#include "Ayudas.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A cube of side 100 with no unit of its own: eight vertices, then six four-sided faces whose
// indices count from 1. Each face is wound so that its normal points outward; for example 1 4 3 2
// faces down and 5 6 7 8 faces up.
constexpr const char* kCubo = "v 0 0 0\nv 100 0 0\nv 100 100 0\nv 0 100 0\n"
                              "v 0 0 100\nv 100 0 100\nv 100 100 100\nv 0 100 100\n"
                              "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n";

QComboBox* Lista(const QWidget& dialogo, const char* nombre) {
    return dialogo.findChild<QComboBox*>(QString::fromLatin1(nombre));
}

// Picks the item by its stored data, the enum value, so the tests do not depend on the order of
// the items. A value that no item carries makes findData give -1, which leaves the list with
// nothing chosen.
void Elegir(const QWidget& dialogo, const char* lista, int valor) {
    QComboBox* c = Lista(dialogo, lista);
    c->setCurrentIndex(c->findData(valor));
}

} // namespace

class PruebaDialogoImportarObj : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void importaConSuColocacion();
    void rechazos_data();
    void rechazos();
    void cancelarNoLeeNada();

private:
    // Writes the bytes into the scratch folder and returns the full path to type into the dialog.
    // WriteOnly truncates, so a name used again, such as bueno.obj, starts afresh. The file is
    // closed and flushed when f goes out of scope, before the caller gets to press "OK". A failure
    // to open ends the program, because QVERIFY cannot be used in a function that returns a value.
    QString Escribir(const QString& nombre, const QByteArray& texto) {
        const QString ruta = carpeta_.filePath(nombre);
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly)) {
            qFatal("cannot write %s", qPrintable(ruta));
        }
        f.write(texto);
        return ruta;
    }

    // Shared by all the tests and deleted with its contents when the test object goes. No test may
    // write no.obj here: a row of rechazos_data counts on its absence.
    QTemporaryDir carpeta_;
    modelo::CNave nave_;
};

// Qt Test runs this first and skips the remaining tests if it fails, so they can build paths in
// the folder without checking it again.
void PruebaDialogoImportarObj::initTestCase() {
    QVERIFY(carpeta_.isValid());
}

void PruebaDialogoImportarObj::importaConSuColocacion() {
    const QString ruta = Escribir(QStringLiteral("cubo.obj"), kCubo);
    CDialogoImportarObj dialogo(nave_);
    QCOMPARE(dialogo.windowTitle(), QStringLiteral("Importar obstáculo OBJ"));
    dialogo.show();
    QCOMPARE(Edit(dialogo, QStringLiteral("nombre"))->text(), QStringLiteral("Malla importada"));
    // Decimals are typed with a comma here: "12,5" must come back as 12.5.
    Teclear(dialogo, {{QStringLiteral("nombre"), QStringLiteral("Depósito")},
                      {QStringLiteral("fichero"), ruta},
                      {QStringLiteral("x"), QStringLiteral("12,5")},
                      {QStringLiteral("y"), QStringLiteral("-3")},
                      {QStringLiteral("rotacion"), QStringLiteral("90")}});
    Elegir(dialogo, "unidad", static_cast<int>(modelo::UnidadMalla::Centimetro));
    Elegir(dialogo, "eje", static_cast<int>(modelo::EjeVerticalMalla::Y));
    QCOMPARE(PulsarOk(dialogo), QString());
    QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    const modelo::CObstaculo& o = dialogo.obstaculo();
    QCOMPARE(o.tipo, modelo::TipoObstaculo::Malla);
    QCOMPARE(o.nombre, std::string("Depósito"));
    QCOMPARE(o.fichero, ruta.toStdString());
    QCOMPARE(o.unidad, modelo::UnidadMalla::Centimetro);
    QCOMPARE(o.eje, modelo::EjeVerticalMalla::Y);
    QCOMPARE(o.apoyo, modelo::ApoyoObstaculo::Suelo);
    QCOMPARE(o.x, 12.5);
    QCOMPARE(o.y, -3.0);
    QCOMPARE(o.rotacion, 90.0);
    QVERIFY(o.malla);
    // The file's own numbers: the obstacle applies the unit and the axis.
    QCOMPARE(o.malla->numCaras(), 12);
    // Index 6 is the seventh "v" line. It still reads 100, not 1, and the 12 faces are the six
    // quads cut into two triangles each.
    QCOMPARE(o.malla->vertices[6], (modelo::Vector3{100, 100, 100}));
    // A metre cube once placed: its top a metre up, beside (12.5, −3).
    const modelo::CMalla colocada = modelo::MallaObstaculo(o, nave_);
    // Starting from zero, a cube turned downwards would leave this at 0 and fail the final
    // comparison with 1.0: 100 units in centimetres must rise one metre.
    double alto = 0.0;
    for (const modelo::Vector3& p : colocada.vertices) {
        alto = std::max(alto, p[2]);
        // The cube's side is 1 m, so the bound allows a metre to either side of the position,
        // whichever way the axis change and the 90 degree turn swing the base. The 1e-9 absorbs
        // the rounding of the rotation.
        QVERIFY(std::fabs(p[0] - 12.5) <= 1.0 + 1e-9);
        QVERIFY(std::fabs(p[1] + 3.0) <= 1.0 + 1e-9);
    }
    QCOMPARE(alto, 1.0);
}

void PruebaDialogoImportarObj::rechazos_data() {
    QTest::addColumn<QString>("fichero");  // a name in the scratch folder, or empty
    QTest::addColumn<QByteArray>("texto"); // what it holds; null: it is not written
    QTest::addColumn<QString>("campo");    // the edit that takes the focus
    QTest::addColumn<QString>("mensaje");  // how the warning starts
    QTest::addColumn<QString>("parte");    // and a part of it
    QTest::newRow("sin fichero") << QString() << QByteArray() << "fichero"
                                 << "Fichero: "
                                 << "falta el fichero";
    QTest::newRow("no existe") << "no.obj" << QByteArray() << "fichero"
                               << "Fichero: "
                               << "no existe.";
    QTest::newRow("malformado") << "malo.obj" << QByteArray("v 0 0\nf 1 2 3\n") << "fichero"
                                << "Fichero: "
                                << "línea 1: el vértice no tiene tres coordenadas";
    QTest::newRow("sin caras") << "vacio.obj" << QByteArray("v 0 0 0\n") << "fichero"
                               << "Fichero: "
                               << "ninguna cara";
    QTest::newRow("x no es un número") << "bueno.obj" << QByteArray(kCubo) << "x"
                                       << "Posición X"
                                       << "";
    QTest::newRow("sin nombre") << "bueno.obj" << QByteArray(kCubo) << "nombre"
                                << "Nombre"
                                << "";
}

void PruebaDialogoImportarObj::rechazos() {
    QFETCH(QString, fichero);
    QFETCH(QByteArray, texto);
    QFETCH(QString, campo);
    QFETCH(QString, mensaje);
    QFETCH(QString, parte);
    // An empty name stays an empty path; joined to the folder it would give the folder itself,
    // which is another kind of mistake.
    const QString ruta = fichero.isEmpty() ? QString() : carpeta_.filePath(fichero);
    // Tests for null, not for empty, so that a row could still ask for a file of zero bytes.
    if (!texto.isNull()) {
        Escribir(fichero, texto);
    }
    // With x at 4.0 the starting obstacle differs from Inicial(), so the comparison at the end
    // tells an obstacle left alone from one reset to its defaults.
    modelo::CObstaculo antes = CDialogoImportarObj::Inicial();
    antes.x = 4.0;
    CDialogoImportarObj dialogo(nave_, nullptr, antes);
    dialogo.show();
    Teclear(dialogo, {{QStringLiteral("fichero"), ruta}});
    // The path is typed in every row and then at most one other field is spoilt, so the refusal
    // can only come from the field named in campo.
    if (campo == QStringLiteral("x")) {
        Teclear(dialogo, {{QStringLiteral("x"), QStringLiteral("abc")}});
    }
    if (campo == QStringLiteral("nombre")) {
        Teclear(dialogo, {{QStringLiteral("nombre"), QString()}});
    }
    const QString aviso = PulsarOk(dialogo);
    QVERIFY2(aviso.startsWith(mensaje), qPrintable(aviso));
    QVERIFY2(aviso.contains(parte), qPrintable(aviso));
    QVERIFY(dialogo.isVisible());
    QCOMPARE(dialogo.focusWidget(), Edit(dialogo, campo));
    QCOMPARE(dialogo.obstaculo(), antes);
    // In the bueno.obj rows the file itself is good, so this also shows that a bad field elsewhere
    // keeps the mesh out of the obstacle held.
    QVERIFY(!dialogo.obstaculo().malla);
}

// The file typed is a valid cube, so a dialog that took it on cancelling would be caught by the
// mesh check.
void PruebaDialogoImportarObj::cancelarNoLeeNada() {
    CDialogoImportarObj dialogo(nave_);
    dialogo.show();
    Teclear(dialogo, {{QStringLiteral("fichero"), Escribir(QStringLiteral("c.obj"), kCubo)}});
    dialogo.reject();
    QCOMPARE(dialogo.obstaculo(), CDialogoImportarObj::Inicial());
    QVERIFY(!dialogo.obstaculo().malla);
}

// Supplies main(), which runs the private slots as tests. The .moc include after it is needed
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(PruebaDialogoImportarObj)
#include "test_dialogo_importar_obj.moc"
