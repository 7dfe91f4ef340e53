// "Módulo y cadenas": a catalogue module chosen fills the datasheet, the scenario's own module
// is offered when the catalogue has it not, "Sin módulo" gives none, and every impossible value
// is refused naming its field, the module left as it came.
#include "dialogos/DialogoModulo.h"

#include "modelo/electrico/CatalogoModulos.h"

#include "Ayudas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

namespace {

// Reads the real catalogue from the data folder, a string literal the build must define as
// TOLVEA_DATOS. A failed read ends the program with the reader's message. The tests use front()
// and the third entry, so the file needs at least three modules.
std::vector<modelo::ModuloFV> Catalogo() {
    auto r = modelo::LeerFicheroCatalogoModulos(std::string(TOLVEA_DATOS) + "/" +
                                                modelo::kNombreCatalogoModulos);
    if (!r) {
        qFatal("%s", r.Mensaje().c_str());
    }
    return r.Valor();
}

QComboBox* Combo(const QWidget& d) {
    return d.findChild<QComboBox*>(QStringLiteral("comboModulo"));
}

} // namespace

class PruebaDialogoModulo : public QObject {
    Q_OBJECT

private slots:
    void eligeDelCatalogo();
    void moduloPropioDelEscenario();
    void sinModulo();
    void rechazos_data();
    void rechazos();
    void cancelarNoCambiaNada();
};

void PruebaDialogoModulo::eligeDelCatalogo() {
    CDialogoModulo d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Módulo y cadenas"));
    d.catalogo = Catalogo();
    d.modulosPorCadena = 12;
    d.show();
    QCOMPARE(Combo(d)->currentIndex(), 0); // "Sin módulo"
    QCOMPARE(Edit(d, QStringLiteral("modulosPorCadena"))->text(), QStringLiteral("12"));
    // A real key press moves from "Sin módulo" to the first module and activates it as a user
    // would, before the test goes on to another one.
    QTest::keyClick(Combo(d), Qt::Key_Down); // the first catalogue module, activated
    // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the user, so
    // the test emits it by hand. Entry 0 is "Sin módulo", so index 3 stands for catalogo[2].
    Combo(d)->setCurrentIndex(3);
    emit Combo(d)->activated(3);
    // This figure comes from the third module in the data file; reordering the catalogue or
    // changing that module breaks the test.
    QCOMPARE(Edit(d, QStringLiteral("pmpp"))->text(), QStringLiteral("370"));
    QCOMPARE(PulsarOk(d), QString());
    QVERIFY(d.modulo.has_value());
    QCOMPARE(*d.modulo, d.catalogo[2]);
    QCOMPARE(d.modulosPorCadena, 12);
    QVERIFY(!d.guardarEnCatalogo);
}

// A module typed by the user, kept in the scenario: offered as the scenario's, and given back
// unchanged on "OK"; an edit of a field makes another module.
void PruebaDialogoModulo::moduloPropioDelEscenario() {
    CDialogoModulo d;
    d.catalogo = Catalogo();
    // A catalogue module with another name and power, so it matches no entry. The power has to
    // stay near vmpp × impp: 301 and the later 299,5 pass, while 350 is refused for the same base
    // module in rechazos.
    modelo::ModuloFV propio = d.catalogo.front();
    propio.nombre = "Mi módulo";
    propio.pmpp = 301;
    d.modulo = propio;
    d.show();
    QCOMPARE(Combo(d)->currentText(), QStringLiteral("Mi módulo (del escenario)"));
    QCOMPARE(PulsarOk(d), QString());
    QCOMPARE(d.modulo, std::optional<modelo::ModuloFV>(propio));

    // Shown again on the module just accepted, so the edit starts from the scenario's own module
    // and not from a catalogue one.
    d.show();
    Teclear(d, {{QStringLiteral("pmpp"), QStringLiteral("299,5")}});
    d.findChild<QCheckBox*>(QStringLiteral("checkGuardar"))->setChecked(true);
    QCOMPARE(PulsarOk(d), QString());
    QCOMPARE(d.modulo->pmpp, 299.5);
    QVERIFY(d.guardarEnCatalogo);
}

void PruebaDialogoModulo::sinModulo() {
    CDialogoModulo d;
    d.catalogo = Catalogo();
    d.modulo = d.catalogo.front();
    d.show();
    // The module equals the first catalogue entry, so it is selected there, one place after "Sin
    // módulo", and not offered as the scenario's.
    QCOMPARE(Combo(d)->currentIndex(), 1);
    Combo(d)->setCurrentIndex(0);
    emit Combo(d)->activated(0);
    // With no module the datasheet is switched off, and "OK" must then go through without asking
    // for its values.
    QVERIFY(!Edit(d, QStringLiteral("pmpp"))->isEnabled());
    QCOMPARE(PulsarOk(d), QString());
    QVERIFY(!d.modulo.has_value());
}

// Each row spoils one field of a valid module. Where the expected text has « », the number is
// acceptable alone but clashes with another value: 350 is not vmpp × impp, and 45 is above voc.
// The "60,5" and "2,5" rows must be read as decimals and refused for not being whole, not for
// being unreadable.
void PruebaDialogoModulo::rechazos_data() {
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("dice");
    QTest::newRow("pmpp no es un número") << "pmpp"
                                          << "3o0"
                                          << "Pmpp";
    QTest::newRow("pmpp negativo") << "pmpp"
                                   << "-300"
                                   << "Pmpp";
    QTest::newRow("pmpp no es vmpp por impp") << "pmpp"
                                              << "350"
                                              << "«pmpp»";
    QTest::newRow("vmpp por encima de voc") << "vmpp"
                                            << "45"
                                            << "«vmpp»";
    QTest::newRow("células no enteras") << "celulas_serie"
                                        << "60,5"
                                        << "entero";
    QTest::newRow("diodos que no dividen") << "diodos"
                                           << "4"
                                           << "«diodos»";
    QTest::newRow("coeficiente de voc positivo") << "coef_voc"
                                                 << "0,3"
                                                 << "Coef. de Voc";
    QTest::newRow("largo de más") << "largo"
                                  << "6"
                                  << "Largo";
    QTest::newRow("cadenas de cero") << "modulosPorCadena"
                                     << "0"
                                     << "Módulos por cadena";
    QTest::newRow("cadenas no enteras") << "modulosPorCadena"
                                        << "2,5"
                                        << "entero";
}

// Refused naming the field (and its unit where it has one), the focus on it, nothing written.
void PruebaDialogoModulo::rechazos() {
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(QString, dice);
    CDialogoModulo d;
    d.catalogo = Catalogo();
    // Module and string length both start out valid, so the only thing to refuse is the field the
    // row types over.
    d.modulo = d.catalogo.front();
    d.modulosPorCadena = 20;
    d.show();
    // campo is the object name of the edit, used here to type into it and below to check that it
    // has the focus.
    Teclear(d, {{campo, texto}});
    const QString aviso = PulsarOk(d);
    QVERIFY2(aviso.contains(dice), qPrintable(aviso));
    QVERIFY(d.isVisible());
    QCOMPARE(d.focusWidget(), Edit(d, campo));
    QCOMPARE(*d.modulo, d.catalogo.front());
    QCOMPARE(d.modulosPorCadena, 20);
}

// Changes both things the dialog can give back, the module through the list and the string length
// by typing, so that reject() has something to discard: the module must stay empty and the length
// 7.
void PruebaDialogoModulo::cancelarNoCambiaNada() {
    CDialogoModulo d;
    d.catalogo = Catalogo();
    d.modulosPorCadena = 7;
    d.show();
    // Choosing and activating go together here as well, so the datasheet is really filled before
    // the cancel.
    Combo(d)->setCurrentIndex(2);
    emit Combo(d)->activated(2);
    Teclear(d, {{QStringLiteral("modulosPorCadena"), QStringLiteral("30")}});
    d.reject();
    QVERIFY(!d.modulo.has_value());
    QCOMPARE(d.modulosPorCadena, 7);
}

QTEST_MAIN(PruebaDialogoModulo)
#include "test_dialogo_modulo.moc"
