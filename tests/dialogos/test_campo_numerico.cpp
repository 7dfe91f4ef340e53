// Reading, showing and checking one numeric field, as every editing dialog does, and the words
// of its refusals.
#include "dialogos/CampoNumerico.h"

#include <QLineEdit>
#include <QTest>

#include <cmath>
#include <limits>
#include <optional>

// Runs LeerNumero, FormatearNumero, ConUnidad, TextoRechazo and the class CampoNumerico against
// tables of texts and values. Qt Test calls the private slots as tests; one whose name ends in
// _data first fills the rows that the slot of the same name then fetches, once per row. A
// CampoNumerico joins a line edit to a double that belongs to the test, so the field tests look at
// that double after a call to tell checking from storing. The slots share no state and can run in
// any order.
class PruebaCampoNumerico : public QObject {
    Q_OBJECT

private slots:
    void leerNumero_data();
    void leerNumero();
    void formatearNumero_data();
    void formatearNumero();
    void idaYVuelta_data();
    void idaYVuelta();
    void error_data();
    void error();
    void conUnidad_data();
    void conUnidad();
    void textoRechazo();
    void cambiado();
    void guardarDejaElValorLeido();
};

void PruebaCampoNumerico::leerNumero_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valido");
    // Compared only in the rows marked as valid; the 0.0 of the refused rows is filler.
    QTest::addColumn<double>("valor");

    QTest::newRow("punto") << "0.5" << true << 0.5;
    QTest::newRow("coma") << "0,5" << true << 0.5;
    QTest::newRow("entero") << "50" << true << 50.0;
    QTest::newRow("negativo") << "-180" << true << -180.0;
    QTest::newRow("signo mas") << "+3,25" << true << 3.25;
    QTest::newRow("blancos alrededor") << "  12,5\t" << true << 12.5;
    QTest::newRow("exponente") << "1e3" << true << 1000.0;
    QTest::newRow("coma sin cero") << ",75" << true << 0.75;
    QTest::newRow("letras") << "abc" << false << 0.0;
    QTest::newRow("vacio") << "" << false << 0.0;
    QTest::newRow("solo blancos") << "   " << false << 0.0;
    QTest::newRow("dos puntos") << "1.2.3" << false << 0.0;
    QTest::newRow("coma y punto") << "1,2.3" << false << 0.0;
    // Neither separator groups thousands: this text is refused rather than read as 1000.5.
    QTest::newRow("miles a la espanola") << "1.000,5" << false << 0.0;
    QTest::newRow("blanco dentro") << "1 5" << false << 0.0;
    QTest::newRow("unidad detras") << "5m" << false << 0.0;
    // Plain conversions to double take "nan" and "inf" as numbers, so the reader has to turn them
    // away itself.
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("inf") << "inf" << false << 0.0;
    QTest::newRow("menos inf") << "-inf" << false << 0.0;
    // The largest double is about 1.8e308, so 1e400 would become infinite.
    QTest::newRow("desborda") << "1e400" << false << 0.0;
}

void PruebaCampoNumerico::leerNumero() {
    QFETCH(QString, texto);
    QFETCH(bool, valido);
    QFETCH(double, valor);

    const std::optional<double> leido = LeerNumero(texto);
    // QCOMPARE leaves the slot when it fails, so the optional is never dereferenced while empty.
    QCOMPARE(leido.has_value(), valido);
    if (valido) {
        QCOMPARE(*leido, valor);
    }
}

void PruebaCampoNumerico::formatearNumero_data() {
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("texto");

    QTest::newRow("fraccion") << 0.75 << "0.75";
    QTest::newRow("entero") << 50.0 << "50";
    QTest::newRow("latitud") << 40.4 << "40.4";
    QTest::newRow("negativo") << -180.0 << "-180";
    QTest::newRow("cero") << 0.0 << "0";
    // Negative zero equals 0.0 but carries a sign that ordinary formatting prints as "-0".
    QTest::newRow("menos cero") << -0.0 << "0";
    QTest::newRow("grande sin exponente") << 1000000.0 << "1000000";
    QTest::newRow("pequeno sin exponente") << 0.0001 << "0.0001";
    QTest::newRow("separacion por defecto") << 1.5 * 0.5 << "0.75";
}

void PruebaCampoNumerico::formatearNumero() {
    QFETCH(double, valor);
    QFETCH(QString, texto);
    QCOMPARE(FormatearNumero(valor), texto);
}

void PruebaCampoNumerico::idaYVuelta_data() {
    QTest::addColumn<double>("valor");

    QTest::newRow("suma inexacta") << 0.1 + 0.2;
    QTest::newRow("tercio") << 1.0 / 3.0;
    QTest::newRow("pi") << 3.141592653589793;
    // In doubles this product is 28.999999999999996, not 29, so it needs a long text to survive
    // the trip.
    QTest::newRow("porcentaje por cien") << 0.29 * 100.0;
    QTest::newRow("minimo normal") << std::numeric_limits<double>::min();
    QTest::newRow("maximo") << std::numeric_limits<double>::max();
    QTest::newRow("negativo") << -123456.789012345;
}

// Whatever is shown reads back as the very same double, so an "OK" without changes changes
// nothing.
void PruebaCampoNumerico::idaYVuelta() {
    QFETCH(double, valor);
    const std::optional<double> leido = LeerNumero(FormatearNumero(valor));
    QVERIFY(leido.has_value());
    QCOMPARE(*leido, valor);
}

void PruebaCampoNumerico::error_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("unidad");
    // When false, the field gets no range and the two limits of the row are ignored.
    QTest::addColumn<bool>("conRango");
    QTest::addColumn<double>("minimo");
    QTest::addColumn<double>("maximo");
    QTest::addColumn<QString>("mensaje");

    // Degrees on both ends, other units once at the end, and a field without a range still says
    // its unit.
    const QString orientacion = QStringLiteral("Campo: introduzca un número entre -180° y 180°.");
    // An empty message means that the text is accepted; without a range a negative number passes.
    QTest::newRow("sin rango, negativo") << "-5" << kMetros << false << 0.0 << 0.0 << "";
    QTest::newRow("sin rango, letras")
        << "abc" << kMetros << false << 0.0 << 0.0 << "Campo: introduzca un número, en m.";
    QTest::newRow("sin rango ni unidad")
        << "abc" << QString() << false << 0.0 << 0.0 << "Campo: introduzca un número.";
    QTest::newRow("minimo incluido") << "-180" << kGrados << true << -180.0 << 180.0 << "";
    QTest::newRow("maximo incluido") << "180,0" << kGrados << true << -180.0 << 180.0 << "";
    QTest::newRow("bajo el minimo") << "-200" << kGrados << true << -180.0 << 180.0 << orientacion;
    // Just past the limit: the check has no tolerance, and the limits themselves are accepted by
    // the two "incluido" rows.
    QTest::newRow("sobre el maximo")
        << "180.0000001" << kGrados << true << -180.0 << 180.0 << orientacion;
    // An empty text gets the same words as a number out of range, as the message says what to type
    // and not what went wrong.
    QTest::newRow("con rango, vacio") << "" << kGrados << true << -180.0 << 180.0 << orientacion;
    // The limits are written with a point even when the user typed a comma.
    QTest::newRow("limites con decimales")
        << "0,4" << kMetros << true << 0.5 << 1000.0
        << QStringLiteral("Campo: introduzca un número entre 0.5 y 1000 m.");
    QTest::newRow("porcentaje") << "150" << kPorCiento << true << 0.0 << 100.0
                                << QStringLiteral("Campo: introduzca un número entre 0 y 100 %.");
}

void PruebaCampoNumerico::error() {
    QFETCH(QString, texto);
    QFETCH(QString, unidad);
    QFETCH(bool, conRango);
    QFETCH(double, minimo);
    QFETCH(double, maximo);
    QFETCH(QString, mensaje);

    QLineEdit edit(texto);
    // No row types 7, so any write by Error() would show; checking must leave the member alone
    // whether the text passes or not.
    double miembro = 7.0;
    // The conditional names the optional type because a Rango and nullopt have no common type of
    // their own.
    const CampoNumerico campo(&edit, miembro, {QStringLiteral("Campo"), unidad},
                              conRango ? std::optional<Rango>(Rango{minimo, maximo})
                                       : std::nullopt);
    QCOMPARE(campo.Error(), mensaje);
    QCOMPARE(miembro, 7.0);
}

void PruebaCampoNumerico::conUnidad_data() {
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("unidad");
    QTest::addColumn<QString>("texto");

    QTest::newRow("metros con espacio") << 0.5 << kMetros << "0.5 m";
    QTest::newRow("porcentaje con espacio") << 50.0 << kPorCiento << "50 %";
    // The degree sign follows the number directly, while metres and per cent take a space.
    QTest::newRow("grados pegados") << -45.25 << kGrados << "-45.25°";
    QTest::newRow("sin unidad") << 3.0 << QString() << "3";
}

void PruebaCampoNumerico::conUnidad() {
    QFETCH(double, valor);
    QFETCH(QString, unidad);
    QFETCH(QString, texto);
    QCOMPARE(ConUnidad(valor, unidad), texto);
}

// The reason follows the field's name in lower case, whatever case the model wrote it in.
void PruebaCampoNumerico::textoRechazo() {
    // Only the first letter is lowered, and the final stop stays as the model wrote it.
    QCOMPARE(TextoRechazo(QStringLiteral("Hora"), QStringLiteral("La hora no existe.")),
             QStringLiteral("Hora: la hora no existe."));
    QCOMPARE(TextoRechazo(QStringLiteral("Alto"), QStringLiteral("debe ser mayor que 0 m.")),
             QStringLiteral("Alto: debe ser mayor que 0 m."));
}

void PruebaCampoNumerico::cambiado() {
    QLineEdit edit;
    double miembro = 0.1 + 0.2;
    const CampoNumerico campo(&edit, miembro, {QStringLiteral("Campo"), kMetros});
    campo.Mostrar();
    QVERIFY(!campo.Cambiado()); // what is shown reads back as the member
    // The member is 0.30000000000000004, so 0.3 differs from it only in the last digits and still
    // counts as a change.
    edit.setText(QStringLiteral("0,3"));
    QVERIFY(campo.Cambiado());
    edit.setText(QStringLiteral("abc"));
    QVERIFY(!campo.Cambiado()); // not a number: no change to blame
}

void PruebaCampoNumerico::guardarDejaElValorLeido() {
    QLineEdit edit;
    double miembro = 0.75;
    const CampoNumerico campo(&edit, miembro, {QStringLiteral("Campo"), kMetros});
    campo.Mostrar();
    QCOMPARE(edit.text(), QStringLiteral("0.75"));
    edit.setText(QStringLiteral(" 2,5 "));
    // Guardar reads the text as LeerNumero does, blanks and comma included, and writes it through
    // the reference: " 2,5 " makes the member 2.5.
    campo.Guardar();
    QCOMPARE(miembro, 2.5);
}

// Line edits need a QApplication, which this main creates; the moc output is included below
// because the Q_OBJECT class lives in a .cpp.
QTEST_MAIN(PruebaCampoNumerico)
#include "test_campo_numerico.moc"
