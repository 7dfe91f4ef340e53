// "Dimensiones de la nave": its rows, fill-in, read-back, refusals in member order, cancel.
#include "dialogos/DialogoDefinicionNave.h"

#include "Ayudas.h"
#include "modelo/edificio/Nave.h"

#include <QTest>

namespace {

// Members as a building the user might have: each shows differently.
void Poner(CDialogoDefinicionNave& dialogo) {
    // With these values the eaves stand at 5 - 5.25 * tan 12° = 3.884 m, well above the ground, so
    // the starting hall passes the roof rule and a refusal comes from the text a test types over
    // it.
    dialogo.alto = 5.0;
    dialogo.ancho = 10.5;
    dialogo.largo = 20.0;
    dialogo.orientacion = -45.25;
    dialogo.inclinacionTejado = 12.0;
}

// The literals repeat those in Poner() and must change together with them. Exact == is right here:
// an untouched member still holds the very same double, so one member written during a refusal or
// a cancel is enough to make this false.
bool SinCambios(const CDialogoDefinicionNave& dialogo) {
    return dialogo.alto == 5.0 && dialogo.ancho == 10.5 && dialogo.largo == 20.0 &&
           dialogo.orientacion == -45.25 && dialogo.inclinacionTejado == 12.0;
}

} // namespace

// QTest runs the private slots in this order and calls a slot once for each row of the "_data"
// slot that shares its name. Every test builds its own dialog, so no row depends on what an
// earlier one typed.
class PruebaDialogoNave : public QObject {
    Q_OBJECT

private slots:
    void rotulos_data();
    void rotulos();
    void ordenTabulacion();
    void muestraLosMiembros();
    void okGuarda_data();
    void okGuarda();
    void introEsOk();
    void rechazo_data();
    void rechazo();
    void distribucionRechazada_data();
    void distribucionRechazada();
    void cancelarNoGuarda_data();
    void cancelarNoGuarda();
    void idaYVueltaConLaNave();
};

// The first column is the object name by which Edit() finds the box, and the later tables use the
// same names as keys for the text to type. The row tag is free: "inclinacion" looks up
// "inclinacionTejado".
void PruebaDialogoNave::rotulos_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("etiqueta");
    QTest::addColumn<QString>("unidad");

    QTest::newRow("largo") << "largo"
                           << "Largo"
                           << "m";
    QTest::newRow("ancho") << "ancho"
                           << "Ancho"
                           << "m";
    QTest::newRow("alto") << "alto"
                          << "Alto"
                          << "m";
    QTest::newRow("orientacion") << "orientacion"
                                 << "Orientación"
                                 << "°";
    QTest::newRow("inclinacion") << "inclinacionTejado"
                                 << "Inclinación tejado"
                                 << "°";
}

void PruebaDialogoNave::rotulos() {
    QFETCH(QString, nombre);
    QFETCH(QString, etiqueta);
    QFETCH(QString, unidad);

    // The dialog is const and is not shown, so the title, labels, units and alignment have to be
    // in place once the constructor returns.
    const CDialogoDefinicionNave dialogo;
    QCOMPARE(dialogo.windowTitle(), QStringLiteral("Dimensiones de la nave"));
    QLineEdit* edit = Edit(dialogo, nombre);
    QCOMPARE(Fila(dialogo, edit), std::make_pair(etiqueta, unidad));
    // Testing the bit instead of the whole value leaves the vertical alignment flags out of the
    // comparison.
    QVERIFY(edit->alignment() & Qt::AlignRight);
}

void PruebaDialogoNave::ordenTabulacion() {
    CDialogoDefinicionNave dialogo;
    // Tab follows the rows on screen, with "largo" first, while validation goes alto, ancho,
    // largo; the two orders are separate, and changing one must not drag the other along.
    QCOMPARE(OrdenTabulacion(dialogo), QStringList({"largo", "ancho", "alto", "orientacion",
                                                    "inclinacionTejado", "ok", "cancel"}));
    auto* ok = dialogo.findChild<QPushButton*>(QStringLiteral("ok"));
    auto* cancelar = dialogo.findChild<QPushButton*>(QStringLiteral("cancel"));
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    // The default button is the one QDialog clicks when Enter is pressed in a line edit, which
    // introEsOk() relies on.
    QVERIFY(ok->isDefault());
    QCOMPARE(cancelar->text(), QStringLiteral("Cancel"));
}

void PruebaDialogoNave::muestraLosMiembros() {
    CDialogoDefinicionNave dialogo;
    // The members are plain doubles and cannot tell the dialog they changed, so the boxes must be
    // filled after this point and not in the constructor.
    Poner(dialogo);
    dialogo.show();
    // Whole numbers show no decimals, fractions use a point, and the unit stays out of the box.
    QCOMPARE(Edit(dialogo, "alto")->text(), QStringLiteral("5"));
    QCOMPARE(Edit(dialogo, "ancho")->text(), QStringLiteral("10.5"));
    QCOMPARE(Edit(dialogo, "largo")->text(), QStringLiteral("20"));
    QCOMPARE(Edit(dialogo, "orientacion")->text(), QStringLiteral("-45.25"));
    QCOMPARE(Edit(dialogo, "inclinacionTejado")->text(), QStringLiteral("12"));
}

// Each row gives the text to type over the values of Poner(), then all five members expected after
// "OK", so a box that was not typed in is checked for its old value too.
void PruebaDialogoNave::okGuarda_data() {
    QTest::addColumn<Textos>("textos");
    QTest::addColumn<double>("alto");
    QTest::addColumn<double>("ancho");
    QTest::addColumn<double>("largo");
    QTest::addColumn<double>("orientacion");
    QTest::addColumn<double>("inclinacion");

    // Nothing is typed, so the text the dialog itself wrote must read back to the same numbers,
    // the negative fraction -45.25 included.
    QTest::newRow("sin cambios") << Textos{} << 5.0 << 10.5 << 20.0 << -45.25 << 12.0;
    // A comma is taken as the decimal sign just like a point: "5,5" gives 5.5.
    QTest::newRow("decimales con coma") << Textos{{"alto", "5,5"}, {"inclinacionTejado", "12,75"}}
                                        << 5.5 << 10.5 << 20.0 << -45.25 << 12.75;
    // Lengths have no narrow range of their own, and exponents are read: "1e4" is 10000. The eaves
    // still clear the ground, at 0.001 - 0.0005 * tan 12° = 0.00089 m.
    QTest::newRow("longitudes sin rango")
        << Textos{{"alto", "0.001"}, {"ancho", "0,001"}, {"largo", "1e4"}} << 0.001 << 0.001
        << 10000.0 << -45.25 << 12.0;
    // Half the width times the slope is 5.25 * tan 12° = 1.1159 m, so a height of 1.117 m leaves
    // the eaves about 1 mm up, which is enough.
    QTest::newRow("alero justo sobre el suelo")
        << Textos{{"alto", "1.117"}, {"inclinacionTejado", "12"}} << 1.117 << 10.5 << 20.0 << -45.25
        << 12.0;
    QTest::newRow("limites bajos incluidos")
        << Textos{{"orientacion", "-180"}, {"inclinacionTejado", "0"}} << 5.0 << 10.5 << 20.0
        << -180.0 << 0.0;
    // A butterfly roof, as the file and the shading take it.
    QTest::newRow("tejado en mariposa")
        << Textos{{"inclinacionTejado", "-12"}} << 5.0 << 10.5 << 20.0 << -45.25 << -12.0;
    // At 89° the roof drops 5.25 * tan 89° = 300.77 m from ridge to eaves, so the height has to go
    // up to 301 for the row to pass. The blanks around 180 are ignored.
    QTest::newRow("limites altos incluidos")
        << Textos{{"orientacion", " 180 "}, {"inclinacionTejado", "89"}, {"alto", "301"}} << 301.0
        << 10.5 << 20.0 << 180.0 << 89.0;
}

void PruebaDialogoNave::okGuarda() {
    QFETCH(Textos, textos);
    QFETCH(double, alto);
    QFETCH(double, ancho);
    QFETCH(double, largo);
    QFETCH(double, orientacion);
    QFETCH(double, inclinacion);

    CDialogoDefinicionNave dialogo;
    Poner(dialogo);
    dialogo.show();
    Teclear(dialogo, textos);
    // PulsarOk() hands back the text of the refusal, so an empty string means "OK" was accepted.
    QCOMPARE(PulsarOk(dialogo), QString());
    QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    QVERIFY(!dialogo.isVisible());
    // QCOMPARE allows doubles a tiny relative difference; an expected 0.0, as in the row for the
    // low limits, therefore has to be met exactly.
    QCOMPARE(dialogo.alto, alto);
    QCOMPARE(dialogo.ancho, ancho);
    QCOMPARE(dialogo.largo, largo);
    QCOMPARE(dialogo.orientacion, orientacion);
    QCOMPARE(dialogo.inclinacionTejado, inclinacion);
}

void PruebaDialogoNave::introEsOk() {
    CDialogoDefinicionNave dialogo;
    Poner(dialogo);
    dialogo.show();
    Edit(dialogo, "largo")->setText(QStringLiteral("40"));
    // The key goes to the line edit and not to the button, so this covers the way from the box
    // through the default button to saving.
    QTest::keyClick(Edit(dialogo, "largo"), Qt::Key_Return);
    QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    QCOMPARE(dialogo.largo, 40.0);
}

// Each row has the text to type, the box that must be blamed and the complete message. Rows with
// several bad fields fix the order: first each field is read and held to its range, in member
// order, then the model's rules run on the numbers.
void PruebaDialogoNave::rechazo_data() {
    QTest::addColumn<Textos>("textos");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("mensaje");

    const QString orientacion =
        QStringLiteral("Orientación: introduzca un número entre -180° y 180°.");
    const auto noNumero = [](const char* campo) {
        return QString::fromUtf8(campo) + QStringLiteral(": introduzca un número, en m.");
    };
    QTest::newRow("orientacion 200")
        << Textos{{"orientacion", "200"}} << "orientacion" << orientacion;
    // A butterfly roof down to, not including, -90°; the range of the field is the model's.
    QTest::newRow("inclinacion -91")
        << Textos{{"inclinacionTejado", "-91"}} << "inclinacionTejado"
        << QStringLiteral("Inclinación tejado: introduzca un número entre -90° y 90°.");
    // -90 lies inside the field's closed range, so it gets past the first check and is stopped by
    // the model's stricter rule, with another message than -91.
    QTest::newRow("inclinacion -90")
        << Textos{{"inclinacionTejado", "-90"}} << "inclinacionTejado"
        << QStringLiteral("Inclinación tejado: debe estar entre -90° y 90°, sin llegar a "
                          "ninguno de los dos.");
    QTest::newRow("largo abc") << Textos{{"largo", "abc"}} << "largo" << noNumero("Largo");
    QTest::newRow("alto vacio") << Textos{{"alto", ""}} << "alto" << noNumero("Alto");
    QTest::newRow("ancho nan") << Textos{{"ancho", "nan"}} << "ancho" << noNumero("Ancho");
    // Member order, not the order of the rows: "Ancho" is checked before "Largo" above it.
    QTest::newRow("ancho antes que largo")
        << Textos{{"largo", "abc"}, {"ancho", "1.2.3"}} << "ancho" << noNumero("Ancho");
    // All three texts are bad; "largo" is blamed because the lengths come before the angles in
    // member order.
    QTest::newRow("longitud antes que angulo")
        << Textos{{"orientacion", "-200"}, {"inclinacionTejado", "95"}, {"largo", "x"}} << "largo"
        << noNumero("Largo");
    QTest::newRow("orientacion antes que inclinacion")
        << Textos{{"inclinacionTejado", "95"}, {"orientacion", "-200"}} << "orientacion"
        << orientacion;

    // Numbers in range that no hall can have: the model's rule, once every field is in range.
    const QString sinTamano =
        QStringLiteral(": debe ser mayor que 0 m; con los seis decimales que se guardan, "
                       "0.000001 m como poco.");
    QTest::newRow("alto 0") << Textos{{"alto", "0"}} << "alto"
                            << "Alto" + sinTamano;
    QTest::newRow("alto negativo") << Textos{{"alto", "-3"}} << "alto"
                                   << "Alto" + sinTamano;
    QTest::newRow("ancho -10") << Textos{{"ancho", "-10"}} << "ancho"
                               << "Ancho" + sinTamano;
    QTest::newRow("largo -5") << Textos{{"largo", "-5"}} << "largo"
                              << "Largo" + sinTamano;
    QTest::newRow("largo 0") << Textos{{"largo", "0"}} << "largo"
                             << "Largo" + sinTamano;
    // 0.0000004 is above zero as typed, but rounds to 0.000000 at six decimals, so it is refused
    // just like a plain 0.
    QTest::newRow("largo que se redondea a 0") << Textos{{"largo", "0.0000004"}} << "largo"
                                               << "Largo" + sinTamano;
    QTest::newRow("largo de mil kilometros y uno") << Textos{{"largo", "1000001"}} << "largo"
                                                   << "Largo: no puede pasar de 1000000 m.";
    QTest::newRow("tejado a 90")
        << Textos{{"inclinacionTejado", "90"}} << "inclinacionTejado"
        << QStringLiteral("Inclinación tejado: debe estar entre -90° y 90°, sin llegar a ninguno "
                          "de los dos.");
    // "alto" is the height of the ridge, and the eaves lie half the width times the slope below
    // it: 20 * tan 12° = 4.25113, and 3 - 4.25113 = -1.25113 m. The angle is the field blamed,
    // though height and width were typed too.
    QTest::newRow("cumbrera mas baja que el tejado")
        << Textos{{"alto", "3"}, {"ancho", "40"}, {"inclinacionTejado", "12"}}
        << "inclinacionTejado"
        << QStringLiteral("Inclinación tejado: con 12° y un ancho de 40 m el alero quedaría a "
                          "-1.25113 m, a ras del suelo o bajo él; el alto debe ser mayor que "
                          "4.25113 m.");
    // Here the drop is 1 * tan 45° = 1 m, which puts the eaves at exactly 0: touching the ground
    // is already refused.
    QTest::newRow("alero a ras del suelo")
        << Textos{{"alto", "1"}, {"ancho", "2"}, {"inclinacionTejado", "45"}} << "inclinacionTejado"
        << QStringLiteral("Inclinación tejado: con 45° y un ancho de 2 m el alero quedaría a "
                          "0 m, a ras del suelo o bajo él; el alto debe ser mayor que 1 m.");
    QTest::newRow("longitud antes que tejado")
        << Textos{{"inclinacionTejado", "90"}, {"largo", "0"}} << "largo"
        << "Largo" + sinTamano;
    // "0" is a number, so "largo" passes the first check and would fail only under the model's
    // rules; 200° already fails its range, so the orientation is blamed although it comes later in
    // member order.
    QTest::newRow("rango antes que longitud")
        << Textos{{"largo", "0"}, {"orientacion", "200"}} << "orientacion" << orientacion;
}

void PruebaDialogoNave::rechazo() {
    QFETCH(Textos, textos);
    QFETCH(QString, campo);
    QFETCH(QString, mensaje);

    CDialogoDefinicionNave dialogo;
    Poner(dialogo);
    dialogo.show();
    dialogo.activateWindow();
    // The focus is compared further down, and on some platforms it settles only once the window is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(&dialogo));
    Teclear(dialogo, textos);
    // A valid field typed before the bad one must not slip through either.
    Edit(dialogo, "alto")->setText(textos.value("alto", "7"));

    // Validar() is called by itself first, to check which box it points at; PulsarOk() then has to
    // show the message for that same failure.
    const std::optional<FalloValidacion> fallo = dialogo.Validar();
    QVERIFY(fallo.has_value());
    QCOMPARE(fallo->edit, Edit(dialogo, campo));
    QCOMPARE(PulsarOk(dialogo), mensaje);

    QVERIFY(dialogo.isVisible());
    // Rejected is 0, also the result of a dialog that has not finished, so together with
    // isVisible() this says that "OK" did not close it.
    QCOMPARE(dialogo.result(), int(QDialog::Rejected));
    QVERIFY(SinCambios(dialogo));
    QLineEdit* edit = Edit(dialogo, campo);
    QCOMPARE(dialogo.focusWidget(), edit);
    // The whole bad text is selected, so the next key typed replaces it.
    QCOMPARE(edit->selectedText(), edit->text());
}

void PruebaDialogoNave::distribucionRechazada_data() {
    QTest::addColumn<FilasDePrueba>("filas");
    QTest::addColumn<Textos>("textos");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("mensaje"); // empty: accepted

    const FilasDePrueba porDefecto;
    const QString muchos = QStringLiteral(
        "la Vertiente Derecha llevaría más de 500000 paneles; revise las medidas y las "
        "separaciones.");
    QTest::newRow("nave tan larga que no caben los paneles")
        << porDefecto << Textos{{"largo", "100000"}} << "largo"
        << "Largo: con 100000 m, " + muchos;
    // The field the user changed is the one blamed, not the first that could be.
    QTest::newRow("nave tan ancha que no caben los paneles")
        << porDefecto << Textos{{"ancho", "50000"}, {"alto", "6000"}} << "ancho"
        << "Ancho: con 50000 m, " + muchos;
    // The length that fails in the first row is accepted here, since there are no panels to lay
    // out.
    QTest::newRow("sin paneles no hay distribución que rechazar")
        << FilasDePrueba{false} << Textos{{"largo", "100000"}} << ""
        << "";
    FilasDePrueba juntas;
    // With a row every 0.001 m, 5000 m would take some 5000000 rows, so the limit on rows is met
    // with a far shorter hall than in the first row.
    juntas.separacionFilas = 0.001;
    QTest::newRow("filas muy juntas en una nave larga")
        << juntas << Textos{{"largo", "5000"}} << "largo"
        << "Largo: con 5000 m, la Vertiente Derecha tendría más de 4000000 filas; aumente la "
           "separación de filas.";

    // Tall panels lying flat and turned down the roof hang over the eaves.
    FilasDePrueba colgantes;
    colgantes.altoPanel = 3.0;
    colgantes.inclinacion = 0.0;
    colgantes.orientacion = -170.0;
    const QString bajo = QStringLiteral(
        "en la Vertiente Derecha los paneles colgarían del alero hasta %1 m bajo el suelo; "
        "reduzca el alto del panel, cambie su inclinación u orientación o eleve la nave.");
    // The eaves are still at 1.2 - 5 * tan 12° = 0.137 m, so the roof rule is content; it is the
    // panels, reaching 0.476 m under the ground, that cause the refusal.
    QTest::newRow("nave más baja: los paneles tocan el suelo")
        << colgantes << Textos{{"alto", "1.2"}} << "alto"
        << "Alto: con 1.2 m, " + bajo.arg("0.476088");
    // The height stays at 5 m, and the steeper roof alone lowers the eaves to 5 - 5 * tan 35° =
    // 1.499 m, from where the panels still reach below the ground.
    QTest::newRow("tejado más inclinado: los paneles tocan el suelo")
        << colgantes << Textos{{"inclinacionTejado", "35"}} << "inclinacionTejado"
        << "Inclinación tejado: con 35°, " + bajo.arg("0.18662");
    // Only the length changes, so the eaves stay at 5 - 5 * tan 12° = 3.937 m and the overhanging
    // panels clear the ground.
    QTest::newRow("los mismos paneles sobre la nave de siempre")
        << colgantes << Textos{{"largo", "40"}} << ""
        << "";
}

// A hall on which the slopes that carry panels cannot be laid out again is refused before the
// dialog closes, naming the slope; the slopes without panels are not laid out.
void PruebaDialogoNave::distribucionRechazada() {
    QFETCH(FilasDePrueba, filas);
    QFETCH(Textos, textos);
    QFETCH(QString, campo);
    QFETCH(QString, mensaje);

    const modelo::CNave nave;
    CDialogoDefinicionNave dialogo;
    // Besides the five dimensions the dialog receives the slopes with their panels, which it needs
    // to try the layout before it accepts.
    CargarDesdeNave(dialogo, nave, VertientesDistribuidas(filas));
    dialogo.show();
    dialogo.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialogo));
    Teclear(dialogo, textos);

    QCOMPARE(PulsarOk(dialogo), mensaje);
    // Accepted rows end here: their dialog has closed and "campo" is empty, so the checks below do
    // not apply to them.
    if (mensaje.isEmpty()) {
        QCOMPARE(dialogo.result(), int(QDialog::Accepted));
        return;
    }
    QVERIFY(dialogo.isVisible());
    // The typed length or height must not reach the members when the layout fails, although it was
    // valid as a number.
    QCOMPARE(dialogo.largo, nave.largo);
    QCOMPARE(dialogo.alto, nave.alto);
    QCOMPARE(dialogo.focusWidget(), Edit(dialogo, campo));
}

void PruebaDialogoNave::cancelarNoGuarda_data() {
    QTest::addColumn<QString>("modo");
    QTest::newRow("boton Cancel") << "cancel";
    QTest::newRow("tecla Escape") << "escape";
    QTest::newRow("cerrar la ventana") << "cerrar";
}

void PruebaDialogoNave::cancelarNoGuarda() {
    QFETCH(QString, modo);

    CDialogoDefinicionNave dialogo;
    Poner(dialogo);
    dialogo.show();
    // All three texts are valid, so "OK" would have saved them; unchanged members can only be due
    // to the way the dialog was left.
    Teclear(dialogo, {{"alto", "8"}, {"largo", "40"}, {"orientacion", "30"}});
    if (modo == "cancel") {
        QTest::mouseClick(dialogo.findChild<QPushButton*>("cancel"), Qt::LeftButton);
    } else if (modo == "escape") {
        // The line edit does not use Escape and passes it up to the dialog, which rejects.
        QTest::keyClick(Edit(dialogo, "largo"), Qt::Key_Escape);
    } else {
        // Closing a visible QDialog also goes through reject(), so it must give the same result as
        // the button.
        dialogo.close();
    }
    QVERIFY(!dialogo.isVisible());
    QCOMPARE(dialogo.result(), int(QDialog::Rejected));
    QVERIFY(SinCambios(dialogo));
}

void PruebaDialogoNave::idaYVueltaConLaNave() {
    modelo::CNave nave;
    CDialogoDefinicionNave dialogo;
    // An empty list of slopes means that only the dimensions are checked in this test.
    CargarDesdeNave(dialogo, nave, {});
    dialogo.show();
    QCOMPARE(Edit(dialogo, "alto")->text(), QStringLiteral("5"));
    QCOMPARE(Edit(dialogo, "inclinacionTejado")->text(), QStringLiteral("12"));
    Teclear(dialogo, {{"largo", "40"}, {"orientacion", "30,5"}});
    QCOMPARE(PulsarOk(dialogo), QString());
    // "OK" updates the members of the dialog; this separate call is what carries them to the hall,
    // so it has to come after an accepted "OK".
    GuardarEnNave(dialogo, nave);
    QCOMPARE(nave.alto, 5.0);
    QCOMPARE(nave.ancho, 10.0);
    QCOMPARE(nave.largo, 40.0);
    QCOMPARE(nave.orientacion, 30.5);
    QCOMPARE(nave.inclinacionTejado, 12.0);
}

// QTEST_MAIN creates the application object that widgets need before any of them is built. The moc
// include below is required because the class with Q_OBJECT is declared in a .cpp.
QTEST_MAIN(PruebaDialogoNave)
#include "test_dialogo_nave.moc"
