// CTolveaPanelesDoc without any window or GL: what each operation changes, what it tells its
// observers, and the modified flag and file path it leaves.
#include "aplicacion/TolveaPanelesDoc.h"

#include "tests/comun/AyudasPrueba.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using Cambios = CTolveaPanelesDoc::Cambios;
Q_DECLARE_METATYPE(std::function<bool(CTolveaPanelesDoc&)>)

namespace {

using Operacion = std::function<bool(CTolveaPanelesDoc&)>; // true when it was accepted

modelo::CNave NaveDe(double largo) {
    modelo::CNave n;
    n.largo = largo;
    return n;
}

} // namespace

class PruebaDocumento : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(carpeta_.isValid()); }
    void nuevoDocumento();
    void operaciones_data();
    void operaciones();
    void guardarYAbrir();
    void abrirMaloNoCambiaNada();

private:
    QTemporaryDir carpeta_;
};

void PruebaDocumento::nuevoDocumento() {
    CTolveaPanelesDoc documento;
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
    const auto correcta = modelo::ResultadoDistribucion::Correcta;
    QTest::newRow("Nave") << Operacion([=](D& d) { return d.AplicarNave(NaveDe(30)) == correcta; })
                          << true << int(D::kEscena) << true;
    QTest::newRow("Nave rechazada") << Operacion([=](D& d) {
        modelo::CNave n;
        n.ancho = -10.0;
        return d.AplicarNave(n) == correcta;
    }) << false << 0 << false;
    QTest::newRow("Paneles") << Operacion([=](D& d) {
        return d.AplicarPaneles(d.escenario().Paneles()) == correcta;
    }) << true << int(D::kEscena)
                             << true;
    QTest::newRow("Paneles rechazados") << Operacion([=](D& d) {
        modelo::DefinicionPaneles p = d.escenario().Paneles();
        p.filas[1].separacionFilas = 0.0;
        return d.AplicarPaneles(p) == correcta;
    }) << false << 0 << false;
    QTest::newRow("Fecha y hora") << Operacion([](D& d) {
        d.AplicarFechaHora(10.0, {2020, 6, 21, 0, 0, 0}, {2020, 1, 1, 9, 0, 0});
        return true;
    }) << true << int(D::kSol) << true;
    QTest::newRow("Nuevo") << Operacion([](D& d) {
        d.Nuevo();
        return true;
    }) << true << int(D::kEscena | D::kSol | D::kCamara | D::kOtroEscenario)
                           << false;
}

void PruebaDocumento::operaciones() {
    QFETCH(Operacion, operacion);
    QFETCH(bool, aceptada);
    QFETCH(int, cambios);
    QFETCH(bool, modificado);

    // A saved scenario with panels on both slopes, so that "Nave" lays them out again.
    CTolveaPanelesDoc documento;
    QCOMPARE(documento.AplicarPaneles(documento.escenario().Paneles()),
             modelo::ResultadoDistribucion::Correcta);
    QCOMPARE(documento.Guardar(carpeta_.filePath(QStringLiteral("paneles.esc"))),
             modelo::ResultadoFichero::Correcto);
    const prueba::InstantaneaEscenario antes = prueba::Instantanea(documento.escenario());
    QSignalSpy oidos(&documento, &CTolveaPanelesDoc::Cambiado);
    QCOMPARE(operacion(documento), aceptada);
    QCOMPARE(documento.Modificado(), modificado);
    if (cambios == 0) {
        QCOMPARE(oidos.count(), 0);
        QCOMPARE(prueba::DiferenciaEscenario(antes, prueba::Instantanea(documento.escenario())),
                 std::string());
    } else {
        QCOMPARE(oidos.count(), 1);
        QCOMPARE(int(oidos[0][0].value<Cambios>()), cambios);
    }
}

void PruebaDocumento::guardarYAbrir() {
    CTolveaPanelesDoc documento;
    QCOMPARE(documento.AplicarNave(NaveDe(31.0)), modelo::ResultadoDistribucion::Correcta);
    QVERIFY(documento.Modificado());
    const QString ruta = carpeta_.filePath(QStringLiteral("nave ñ.esc"));
    QCOMPARE(documento.Guardar(ruta), modelo::ResultadoFichero::Correcto);
    QVERIFY(!documento.Modificado());
    QCOMPARE(documento.Ruta(), ruta);

    CTolveaPanelesDoc otro;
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
    fichero.write("5\t10\tveinte\n");
    fichero.close();

    CTolveaPanelesDoc documento;
    QCOMPARE(documento.AplicarNave(NaveDe(44.0)), modelo::ResultadoDistribucion::Correcta);
    const prueba::InstantaneaEscenario antes = prueba::Instantanea(documento.escenario());
    QSignalSpy oidos(&documento, &CTolveaPanelesDoc::Cambiado);
    for (const QString& r : {ruta, carpeta_.filePath(QStringLiteral("no existe.esc"))}) {
        QVERIFY(documento.Abrir(r) != modelo::ResultadoFichero::Correcto);
    }
    QCOMPARE(oidos.count(), 0);
    QVERIFY(documento.Modificado());
    QVERIFY(documento.Ruta().isEmpty());
    QCOMPARE(prueba::DiferenciaEscenario(antes, prueba::Instantanea(documento.escenario())),
             std::string());
}

QTEST_MAIN(PruebaDocumento)
#include "test_documento.moc"
