// Start-up pieces that need no window: Qt's Spanish texts.
#include "aplicacion/Aplicacion.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

// Checks that Qt's own widgets speak Spanish: the single test installs the translations on the
// running application, then builds a standard button box and compares its labels.
class PruebaArranque : public QObject {
    Q_OBJECT

private slots:
    void textosDeQtEnEspanol();
};

void PruebaArranque::textosDeQtEnEspanol() {
    // Must come before the box, which asks for its button texts as it creates them.
    QVERIFY(InstalarTraduccionesQt(*QCoreApplication::instance()));
    const QDialogButtonBox botones(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                   QDialogButtonBox::Save);
    QCOMPARE(botones.button(QDialogButtonBox::Ok)->text(), QStringLiteral("Aceptar"));
    QCOMPARE(botones.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
    QCOMPARE(botones.button(QDialogButtonBox::Save)->text(), QStringLiteral("Guardar"));
}

QTEST_MAIN(PruebaArranque)
#include "test_arranque.moc"
