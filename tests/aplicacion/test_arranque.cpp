// Start-up pieces that need no window: the command line and Qt's Spanish texts.
#include "aplicacion/Aplicacion.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

class PruebaArranque : public QObject {
    Q_OBJECT

private slots:
    void argumentos_data();
    void argumentos();
    void textosDeQtEnEspanol();
};

void PruebaArranque::argumentos_data() {
    QTest::addColumn<QStringList>("linea");
    QTest::addColumn<QString>("fichero");
    QTest::addColumn<bool>("error");

    QTest::newRow("nada") << QStringList{"tolveapaneles"} << "" << false;
    QTest::newRow("un escenario") << QStringList{"tolveapaneles", "/tmp/a b.esc"} << "/tmp/a b.esc"
                                  << false;
    QTest::newRow("dos escenarios") << QStringList{"tolveapaneles", "a.esc", "b.esc"} << "" << true;
    QTest::newRow("opción desconocida") << QStringList{"tolveapaneles", "--rapido"} << "" << true;
}

void PruebaArranque::argumentos() {
    QFETCH(QStringList, linea);
    QFETCH(QString, fichero);
    QFETCH(bool, error);

    const ArgumentosEscritorio leidos = LeerArgumentos(linea);
    QCOMPARE(leidos.error.isEmpty(), !error);
    if (!error) {
        QCOMPARE(leidos.fichero, fichero);
    }
}

void PruebaArranque::textosDeQtEnEspanol() {
    QVERIFY(InstalarTraduccionesQt(*QCoreApplication::instance()));
    const QDialogButtonBox botones(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                   QDialogButtonBox::Save);
    QCOMPARE(botones.button(QDialogButtonBox::Ok)->text(), QStringLiteral("Aceptar"));
    QCOMPARE(botones.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
    QCOMPARE(botones.button(QDialogButtonBox::Save)->text(), QStringLiteral("Guardar"));
}

QTEST_MAIN(PruebaArranque)
#include "test_arranque.moc"
