// The obstacle dialog: each kind shows the fields it uses and no other; what is typed comes
// back in the obstacle, at the six decimals the file keeps; every refusal names the field (with
// the obstacle, as the model names it) and the unit, puts the focus on it, keeps the dialog open
// and leaves the obstacle as it was given.
#include "dialogos/DialogoObstaculo.h"

#include "modelo/edificio/Orientaciones.h"
#include "tests/comun/AyudasPrueba.h"

#include "Ayudas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QTest>

#include <functional>

namespace {

using modelo::CObstaculo;
using modelo::TipoObstaculo;

// Gives an obstacle whose name, support and position are valid, so each refusal comes from what a
// test does next. "Chimenea" is the name the messages show in brackets, and VertienteDerecha is
// entry 1 of the support list.
CObstaculo DeTipo(TipoObstaculo tipo) {
    CObstaculo o;
    o.tipo = tipo;
    o.nombre = "Chimenea";
    o.apoyo = modelo::ApoyoObstaculo::VertienteDerecha;
    o.x = 10.0;
    o.y = 3.0;
    // Only a mesh gets a file name; its shape comes from there and not from size fields.
    if (tipo == TipoObstaculo::Malla) {
        o.fichero = "silo.obj";
    }
    return o;
}

// The line edits Tab visits, in order.
QStringList Edits(QWidget& dialogo) {
    QStringList nombres;
    for (const QString& n : OrdenTabulacion(dialogo)) {
        // Looking up the name as a QLineEdit gives null for combo boxes, check boxes and buttons,
        // which drops them and keeps the Tab order of the rest.
        if (dialogo.findChild<QLineEdit*>(n) != nullptr) {
            nombres << n;
        }
    }
    return nombres;
}

using Accion = std::function<void(QWidget&)>;

// The texts are captured by copy: the row stores the action and runs it after the data slot has
// returned, when a reference to the argument would be dangling.
Accion Escribir(const Textos& textos) {
    return [textos](QWidget& dialogo) { Teclear(dialogo, textos); };
}

// Clears every check box in the dialog. In the parapet dialog that leaves no edge chosen, a state
// that typing into line edits cannot produce.
Accion SinBordes() {
    return [](QWidget& dialogo) {
        for (QCheckBox* c : dialogo.findChildren<QCheckBox*>()) {
            c->setChecked(false);
        }
    };
}

} // namespace

// QTest keeps column values in Qt's meta-type system, so types of our own are declared to it
// before addColumn() and QFETCH use them. The macro specialises a Qt template and therefore stands
// outside the unnamed namespace.
Q_DECLARE_METATYPE(TipoObstaculo)
Q_DECLARE_METATYPE(Accion)

class PruebaDialogoObstaculo : public QObject {
    Q_OBJECT

private slots:
    void camposDeCadaTipo_data();
    void camposDeCadaTipo();
    void loTecleadoVuelveEnElObstaculo();
    void elPetoYElArbol();
    void rechazos_data();
    void rechazos();
    void holguraSoloEnVertienteOPeto();
};

void PruebaDialogoObstaculo::camposDeCadaTipo_data() {
    QTest::addColumn<TipoObstaculo>("tipo");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<bool>("conApoyo");

    // The boxes shared by the kinds that are placed by hand; each row adds its own after them, and
    // since lists are compared in order, the Tab order is checked as well.
    const QStringList situado{"nombre", "posicionX", "posicionY", "rotacion"};
    QTest::newRow("Caja") << TipoObstaculo::Caja
                          << situado + QStringList{"largo", "ancho", "alto", "holgura"} << true;
    QTest::newRow("Cilindro") << TipoObstaculo::Cilindro
                              << situado + QStringList{"diametro", "alto", "holgura"} << true;
    QTest::newRow("Árbol") << TipoObstaculo::Arbol
                           << situado + QStringList{"diametro", "alto", "diametroCopa", "altoCopa",
                                                    "holgura"}
                           << true;
    // The hall places a parapet: no position, no rotation, no support.
    QTest::newRow("Peto") << TipoObstaculo::Peto
                          << QStringList{"nombre", "alto", "grosor", "holgura"} << false;
    // A mesh keeps its own sizes: it is only placed.
    QTest::newRow("Malla") << TipoObstaculo::Malla << situado + QStringList{"holgura"} << true;
}

void PruebaDialogoObstaculo::camposDeCadaTipo() {
    QFETCH(TipoObstaculo, tipo);
    QFETCH(QStringList, edits);
    QFETCH(bool, conApoyo);
    CDialogoObstaculo dialogo(DeTipo(tipo), modelo::CNave{});
    dialogo.show();
    // Comparing the full list catches a field too many as well as one missing.
    QCOMPARE(Edits(dialogo), edits);
    // The support list must not exist at all for a parapet; a hidden or disabled one would still
    // be found and fail this.
    QCOMPARE(dialogo.findChild<QComboBox*>(QStringLiteral("apoyo")) != nullptr, conApoyo);
    QCOMPARE(
        dialogo.windowTitle(),
        QStringLiteral("Obstáculo: %1").arg(QString::fromUtf8(modelo::NombreTipoObstaculo(tipo))));
    // Each row's label is the name the model's refusals give the field.
    QCOMPARE(Fila(dialogo, Edit(dialogo, QStringLiteral("holgura"))),
             std::make_pair(QStringLiteral("Holgura"), QStringLiteral("m")));
    QCOMPARE(Edit(dialogo, QStringLiteral("nombre"))->text(), QStringLiteral("Chimenea"));
}

void PruebaDialogoObstaculo::loTecleadoVuelveEnElObstaculo() {
    const modelo::CNave nave;
    CDialogoObstaculo dialogo(DeTipo(TipoObstaculo::Caja), nave);
    dialogo.show();
    auto* apoyo = dialogo.findChild<QComboBox*>(QStringLiteral("apoyo"));
    // The slopes are named with where they face, as the other windows name them.
    QCOMPARE(apoyo->itemText(1), QString::fromStdString(modelo::NombreVertiente(nave, 0)));
    // The list holds "Suelo" at 0 and the slopes after it, so slope n of the model is entry n + 1.
    // The same shift links the chosen entry to the support saved.
    QCOMPARE(apoyo->itemText(2), QString::fromStdString(modelo::NombreVertiente(nave, 1)));
    // DeTipo() puts the obstacle on VertienteDerecha, so entry 1 has to be selected before anyone
    // touches the list.
    QCOMPARE(apoyo->currentIndex(), 1);
    // Moving it to the ground changes the support along with the typed fields, so the result shows
    // that the list is read back too.
    apoyo->setCurrentIndex(0);
    Teclear(dialogo, {{"nombre", "Climatizadora Ñ"},
                      {"posicionX", "12,5"},
                      {"posicionY", "-4.25"},
                      {"rotacion", "30"},
                      {"largo", "2.0000004"},
                      {"ancho", "1.5"},
                      {"alto", "3"},
                      {"holgura", "0"}});
    QCOMPARE(PulsarOk(dialogo), QString());
    QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    const CObstaculo& o = dialogo.obstaculo();
    QCOMPARE(QString::fromStdString(o.nombre), QStringLiteral("Climatizadora Ñ"));
    QCOMPARE(o.apoyo, modelo::ApoyoObstaculo::Suelo);
    QCOMPARE(o.x, 12.5);
    QCOMPARE(o.y, -4.25);
    QCOMPARE(o.rotacion, 30.0);
    // "2.0000004" rounds to 2.000000. QCOMPARE's tolerance for doubles is far smaller than that
    // difference, so the unrounded number would fail here.
    QCOMPARE(o.largo, 2.0); // at the file's six decimals
    QCOMPARE(o.ancho, 1.5);
    QCOMPARE(o.alto, 3.0);
    QCOMPARE(o.tipo, TipoObstaculo::Caja);
}

// Covers the two kinds with inputs that are not line edits: the check boxes for the edges of a
// parapet and the list of crown shapes of a tree.
void PruebaDialogoObstaculo::elPetoYElArbol() {
    CDialogoObstaculo peto(DeTipo(TipoObstaculo::Peto), modelo::CNave{});
    peto.show();
    for (QCheckBox* c : peto.findChildren<QCheckBox*>()) {
        QVERIFY(c->isChecked()); // the default parapet runs round the roof
    }
    peto.findChild<QCheckBox*>(QStringLiteral("aleroIzquierdo"))->setChecked(false);
    peto.findChild<QCheckBox*>(QStringLiteral("hastialFinal"))->setChecked(false);
    Teclear(peto, {{"alto", "1.2"}, {"grosor", "0.3"}});
    QCOMPARE(PulsarOk(peto), QString());
    // The two boxes cleared above are the second and fourth flags; the other two stay set, so a
    // box tied to the wrong flag would show up.
    QCOMPARE(peto.obstaculo().bordes, (modelo::BordesPeto{true, false, true, false}));
    QCOMPARE(peto.obstaculo().alto, 1.2);
    QCOMPARE(peto.obstaculo().grosor, 0.3);

    CDialogoObstaculo arbol(DeTipo(TipoObstaculo::Arbol), modelo::CNave{});
    arbol.show();
    auto* forma = arbol.findChild<QComboBox*>(QStringLiteral("formaCopa"));
    QCOMPARE(forma->currentText(), QStringLiteral("Elipsoide"));
    // The shape is chosen by its text and not by position, so reordering the list does not break
    // the test. If "Cono" were gone, findText() would give -1 and the crown compared below would
    // not match.
    forma->setCurrentIndex(forma->findText(QStringLiteral("Cono")));
    Teclear(arbol, {{"diametro", "0.5"}, {"alto", "2"}, {"diametroCopa", "6"}, {"altoCopa", "9"}});
    QCOMPARE(PulsarOk(arbol), QString());
    // Crown and trunk get four different sizes, so any two fields swapped on the way back would be
    // noticed.
    QCOMPARE(arbol.obstaculo().copa, (modelo::CopaArbol{modelo::FormaCopa::Cono, 6.0, 9.0}));
    QCOMPARE(arbol.obstaculo().diametro, 0.5);
    QCOMPARE(arbol.obstaculo().alto, 2.0);
}

// The messages come in two forms. A text that is not a number is refused with the label alone, as
// in "Largo: ..."; a number that breaks a rule of the model carries the obstacle's name too, as in
// "Alto (Chimenea): ...".
void PruebaDialogoObstaculo::rechazos_data() {
    QTest::addColumn<TipoObstaculo>("tipo");
    QTest::addColumn<Accion>("accion");
    QTest::addColumn<QString>("campo"); // object name of the widget that takes the focus
    QTest::addColumn<QString>("mensaje");

    // The message has no name in brackets, since the name is the very thing that is missing.
    QTest::newRow("nombre vacío") << TipoObstaculo::Caja << Escribir({{"nombre", ""}}) << "nombre"
                                  << "Nombre: no puede estar vacío.";
    QTest::newRow("largo no numérico")
        << TipoObstaculo::Caja << Escribir({{"largo", "dos"}}) << "largo"
        << "Largo: introduzca un número, en m.";
    QTest::newRow("alto cero")
        << TipoObstaculo::Caja << Escribir({{"alto", "0"}}) << "alto"
        << "Alto (Chimenea): debe ser mayor que 0 m; con los seis decimales que se guardan, "
           "0.000001 m como poco.";
    // Below a micrometre the value the file would keep is 0.
    QTest::newRow("ancho bajo los seis decimales")
        << TipoObstaculo::Caja << Escribir({{"ancho", "0.0000004"}}) << "ancho"
        << "Ancho (Chimenea): debe ser mayor que 0 m; con los seis decimales que se guardan, "
           "0.000001 m como poco.";
    // Rotation may go one full turn either way, so 400 is too much while a negative angle such as
    // -90 would fit.
    QTest::newRow("rotación de más de una vuelta")
        << TipoObstaculo::Cilindro << Escribir({{"rotacion", "400"}}) << "rotacion"
        << "Rotación (Chimenea): debe estar entre -360° y 360°.";
    // "2e6" is read as 2000000, so it passes as a number and fails on the limit of 1000000 m.
    QTest::newRow("posición lejana")
        << TipoObstaculo::Cilindro << Escribir({{"posicionY", "2e6"}}) << "posicionY"
        << "Posición Y (Chimenea): debe estar entre -1000000 m y 1000000 m.";
    QTest::newRow("diámetro negativo")
        << TipoObstaculo::Cilindro << Escribir({{"diametro", "-1"}}) << "diametro"
        << "Diámetro (Chimenea): debe ser mayor que 0 m; con los seis decimales que se "
           "guardan, 0.000001 m como poco.";
    QTest::newRow("copa sin alto")
        << TipoObstaculo::Arbol << Escribir({{"altoCopa", "0"}}) << "altoCopa"
        << "Alto de la copa (Chimenea): debe ser mayor que 0 m; con los seis decimales que se "
           "guardan, 0.000001 m como poco.";
    // The message says "Pino", the name just typed, and not the "Chimenea" the dialog was opened
    // with: the rules run on the new values even though none of them is saved.
    QTest::newRow("el nombre nuevo nombra el campo")
        << TipoObstaculo::Arbol << Escribir({{"nombre", "Pino"}, {"diametroCopa", "-3"}})
        << "diametroCopa"
        << "Diámetro de la copa (Pino): debe ser mayor que 0 m; con los seis decimales que se "
           "guardan, 0.000001 m como poco.";
    // Zero is allowed here, unlike for the sizes, so only a value below it is refused.
    QTest::newRow("holgura negativa")
        << TipoObstaculo::Caja << Escribir({{"holgura", "-0.5"}}) << "holgura"
        << "Holgura (Chimenea): no puede ser negativa: 0 m como poco.";
    // No single box is at fault when all are clear, so the focus goes to "aleroDerecho".
    QTest::newRow("peto sin bordes") << TipoObstaculo::Peto << SinBordes() << "aleroDerecho"
                                     << "Bordes (Chimenea): el peto debe ir al menos por un borde.";
    QTest::newRow("grosor del peto")
        << TipoObstaculo::Peto << Escribir({{"grosor", "0"}}) << "grosor"
        << "Grosor (Chimenea): debe ser mayor que 0 m; con los seis decimales que se guardan, "
           "0.000001 m como poco.";
}

void PruebaDialogoObstaculo::rechazos() {
    QFETCH(TipoObstaculo, tipo);
    QFETCH(Accion, accion);
    QFETCH(QString, campo);
    QFETCH(QString, mensaje);
    // Kept apart from the dialog, so there is an untouched obstacle to compare with at the end.
    const CObstaculo dado = DeTipo(tipo);
    CDialogoObstaculo dialogo(dado, modelo::CNave{});
    dialogo.show();
    dialogo.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialogo));
    accion(dialogo);
    QCOMPARE(PulsarOk(dialogo), mensaje);
    QVERIFY(dialogo.isVisible());
    QCOMPARE(dialogo.result(), int(QDialog::Rejected));
    QWidget* foco = dialogo.focusWidget();
    // QVERIFY leaves the test when it fails, so the null pointer is not used on the next line.
    QVERIFY(foco != nullptr);
    // The focus is compared by object name because the widget can be a check box as well as a line
    // edit.
    QCOMPARE(foco->objectName(), campo);
    // The whole obstacle is compared, so a valid change typed next to the bad one, such as the
    // name "Pino", must not have been kept either.
    QVERIFY(dialogo.obstaculo() == dado);
}

void PruebaDialogoObstaculo::holguraSoloEnVertienteOPeto() {
    CDialogoObstaculo caja(DeTipo(TipoObstaculo::Caja), modelo::CNave{});
    caja.show();
    // The pointer is used again after each change of support, so the dialog has to enable and
    // disable this same box and not build a new one.
    QLineEdit* holgura = Edit(caja, QStringLiteral("holgura"));
    QVERIFY(holgura->isEnabled());
    caja.findChild<QComboBox*>(QStringLiteral("apoyo"))->setCurrentIndex(0); // "Suelo"
    QVERIFY(!holgura->isEnabled());
    // Entry 2 is the other slope: the clearance belongs to both slopes, not just to the one the
    // obstacle started on.
    caja.findChild<QComboBox*>(QStringLiteral("apoyo"))->setCurrentIndex(2);
    QVERIFY(holgura->isEnabled());

    CObstaculo enSuelo = DeTipo(TipoObstaculo::Peto);
    // A parapet has no support list, so the value stored in "apoyo" must not decide: even with
    // Suelo its clearance stays open for editing.
    enSuelo.apoyo = modelo::ApoyoObstaculo::Suelo;
    CDialogoObstaculo peto(enSuelo, modelo::CNave{});
    peto.show();
    QVERIFY(Edit(peto, QStringLiteral("holgura"))->isEnabled());
}

QTEST_MAIN(PruebaDialogoObstaculo)
#include "test_dialogo_obstaculo.moc"
