// "Notas": the text in and out, "OK" on untouched notes giving back exactly what came in, "Cancel"
// and Escape keeping them, Enter a new line rather than "OK", and notes too long refused.
#include "dialogos/DialogoNotas.h"

#include "modelo/escenario/NotasEscenario.h"

#include "Ayudas.h"

#include <QPlainTextEdit>
#include <QTest>

namespace {

QPlainTextEdit* Caja(const QWidget& dialogo) {
    return dialogo.findChild<QPlainTextEdit*>(QStringLiteral("editNotas"));
}

} // namespace

class PruebaDialogoNotas : public QObject {
    Q_OBJECT

private slots:
    void muestraYGuardaLoTecleado();
    void okSinTocarDevuelveLoMismo_data();
    void okSinTocarDevuelveLoMismo();
    void cancelarNoGuarda_data();
    void cancelarNoGuarda();
    void demasiadoLargasSeRechazan();
    void ordenDeTabulacion();
};

void PruebaDialogoNotas::muestraYGuardaLoTecleado() {
    CDialogoNotas dialogo;
    QCOMPARE(dialogo.windowTitle(), QStringLiteral("Notas"));
    dialogo.notas = "Cubierta de fibrocemento.\nPortería: ñandú €";
    dialogo.show();
    QCOMPARE(Caja(dialogo)->toPlainText(),
             QStringLiteral("Cubierta de fibrocemento.\nPortería: ñandú €"));
    Caja(dialogo)->moveCursor(QTextCursor::End);
    QTest::keyClick(Caja(dialogo), Qt::Key_Return);
    QVERIFY(dialogo.isVisible()); // Enter is a new line, not "OK"
    QTest::keyClicks(Caja(dialogo), QStringLiteral("Sur"));
    QCOMPARE(PulsarOk(dialogo), QString());
    QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    QCOMPARE(dialogo.notas, std::string("Cubierta de fibrocemento.\nPortería: ñandú €\nSur"));
}

void PruebaDialogoNotas::okSinTocarDevuelveLoMismo_data() {
    QTest::addColumn<QByteArray>("notas");
    QTest::newRow("vacías") << QByteArray();
    QTest::newRow("CR LF y tabuladores") << QByteArray("una\r\ndos\tb\\c\r");
    QTest::newRow("separador de párrafo") << QByteArray("a\xe2\x80\xa9"
                                                        "b");
}

// Whatever the box makes of them, notes left alone come back byte for byte.
void PruebaDialogoNotas::okSinTocarDevuelveLoMismo() {
    QFETCH(QByteArray, notas);
    CDialogoNotas dialogo;
    dialogo.notas = notas.toStdString();
    dialogo.show();
    QCOMPARE(PulsarOk(dialogo), QString());
    QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    QCOMPARE(QByteArray::fromStdString(dialogo.notas), notas);
}

void PruebaDialogoNotas::cancelarNoGuarda_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("boton Cancel") << false;
    QTest::newRow("tecla Escape") << true;
}

void PruebaDialogoNotas::cancelarNoGuarda() {
    QFETCH(bool, escape);
    CDialogoNotas dialogo;
    dialogo.notas = "las de antes";
    dialogo.show();
    Caja(dialogo)->setPlainText(QStringLiteral("otras"));
    if (escape) {
        QTest::keyClick(Caja(dialogo), Qt::Key_Escape);
    } else {
        QTest::mouseClick(dialogo.findChild<QPushButton*>("cancel"), Qt::LeftButton);
    }
    QCOMPARE(dialogo.result(), int(QDialog::Rejected));
    QCOMPARE(dialogo.notas, std::string("las de antes"));
}

void PruebaDialogoNotas::demasiadoLargasSeRechazan() {
    CDialogoNotas dialogo;
    dialogo.notas = "cortas";
    dialogo.show();
    Caja(dialogo)->setPlainText(QString(int(modelo::kMaximoBytesNotas) + 1, QLatin1Char('x')));
    const QString aviso = PulsarOk(dialogo);
    QVERIFY2(aviso.contains(QStringLiteral("caben como mucho")), qPrintable(aviso));
    QVERIFY(dialogo.isVisible());
    QCOMPARE(dialogo.notas, std::string("cortas"));
    // At the limit they are taken.
    Caja(dialogo)->setPlainText(QString(int(modelo::kMaximoBytesNotas), QLatin1Char('x')));
    QCOMPARE(PulsarOk(dialogo), QString());
    QCOMPARE(dialogo.notas.size(), modelo::kMaximoBytesNotas);
}

void PruebaDialogoNotas::ordenDeTabulacion() {
    CDialogoNotas dialogo;
    dialogo.show();
    QCOMPARE(
        OrdenTabulacion(dialogo),
        (QStringList{QStringLiteral("editNotas"), QStringLiteral("ok"), QStringLiteral("cancel")}));
    // Tab leaves the box for "OK" instead of writing a tab into the notes.
    Caja(dialogo)->setFocus();
    QTest::keyClick(Caja(dialogo), Qt::Key_Tab);
    QCOMPARE(Caja(dialogo)->toPlainText(), QString());
}

QTEST_MAIN(PruebaDialogoNotas)
#include "test_dialogo_notas.moc"
