// "Modelo de irradiancia": the settings shown as they come and given back on "OK"; the
// parameter's label and default follow the modifier chosen, and it is off without one; a
// monthly albedo in one box; "Cancel" keeps what came in.
#include "dialogos/DialogoModeloIrradiancia.h"

#include "Ayudas.h"

#include <QComboBox>
#include <QTest>

namespace {

QComboBox* Lista(const QWidget& dialogo, const char* nombre) {
    return dialogo.findChild<QComboBox*>(QString::fromLatin1(nombre));
}

// Sets only the current index, which does not emit activated(). The tests therefore count on the
// dialog following the change of index itself.
void Elegir(QComboBox* lista, int valor) {
    lista->setCurrentIndex(lista->findData(valor));
}

// Settings with a modifier, its parameter and twelve monthly albedos, so that a value lost between
// the boxes and the settings shows up in the comparison. Each call builds an equal copy, which
// lets the tests compare against a fresh one.
modelo::AjustesEnergia Propios() {
    modelo::AjustesEnergia a;
    a.transposicion = modelo::ModeloTransposicion::Isotropico;
    a.iam = modelo::ModeloIam::MartinRuiz;
    a.parametroIam = 0.2;
    a.albedo =
        modelo::AlbedoSuelo::Mensual({0.6, 0.5, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.25, 0.6})
            .Valor();
    a.linke = 3.5;
    return a;
}

} // namespace

class PruebaDialogoModeloIrradiancia : public QObject {
    Q_OBJECT

private slots:
    void muestraLoQueViene();
    void elParametroSigueAlModificador();
    void cancelarNoGuarda();
};

void PruebaDialogoModeloIrradiancia::muestraLoQueViene() {
    CDialogoModeloIrradiancia dialogo;
    QCOMPARE(dialogo.windowTitle(), QStringLiteral("Modelo de irradiancia"));
    // Assigned after construction and before show(), so the boxes have to be filled from the
    // settings when the dialog is shown.
    dialogo.ajustes = Propios();
    dialogo.show();
    QCOMPARE(Lista(dialogo, "comboTransposicion")->currentData().toInt(),
             static_cast<int>(modelo::ModeloTransposicion::Isotropico));
    QCOMPARE(Lista(dialogo, "comboIam")->currentData().toInt(),
             static_cast<int>(modelo::ModeloIam::MartinRuiz));
    QCOMPARE(Edit(dialogo, "editParametroIam")->text(), QStringLiteral("0.2"));
    // Months are separated by semicolons because a comma is taken as a decimal mark in this same
    // box, as "0,35" is in the next test.
    QCOMPARE(Edit(dialogo, "editAlbedo")->text(),
             QStringLiteral("0.6; 0.5; 0.2; 0.2; 0.2; 0.2; 0.2; 0.2; 0.2; 0.2; 0.25; 0.6"));
    QCOMPARE(Edit(dialogo, "editLinke")->text(), QStringLiteral("3.5"));
    // "OK" on what came in gives it back.
    QCOMPARE(PulsarOk(dialogo), QString());
    QVERIFY(dialogo.ajustes == Propios());
}

void PruebaDialogoModeloIrradiancia::elParametroSigueAlModificador() {
    CDialogoModeloIrradiancia dialogo;
    dialogo.show();
    // Kept for the whole test: closing with "OK" hides the dialog without destroying its widgets,
    // so the pointer still holds when it is shown again.
    QLineEdit* parametro = Edit(dialogo, "editParametroIam");
    QVERIFY(!parametro->isEnabled()); // none by default
    Elegir(Lista(dialogo, "comboIam"), static_cast<int>(modelo::ModeloIam::Fisico));
    QVERIFY(parametro->isEnabled());
    QCOMPARE(parametro->text(), QStringLiteral("1.526"));
    // The label is found through its buddy, the edit it belongs to, so the check needs no object
    // name for it and would not be satisfied by the same words on another label.
    bool nombrado = false;
    for (const QLabel* l : dialogo.findChildren<QLabel*>()) {
        nombrado = nombrado || (l->buddy() == parametro &&
                                l->text().contains(QStringLiteral("índice de refracción")));
    }
    QVERIFY(nombrado);
    Elegir(Lista(dialogo, "comboIam"), static_cast<int>(modelo::ModeloIam::Ashrae));
    QCOMPARE(parametro->text(), QStringLiteral("0.05"));
    // Typed after the modifier is chosen, since choosing one writes its default into the box:
    // 1.526 gave way to 0.05 above, and an earlier 0,08 would be lost the same way.
    Teclear(dialogo, {{"editParametroIam", "0,08"}, {"editAlbedo", "0,35"}});
    Elegir(Lista(dialogo, "comboTransposicion"),
           static_cast<int>(modelo::ModeloTransposicion::HayDavies));
    QCOMPARE(PulsarOk(dialogo), QString());
    QCOMPARE(dialogo.ajustes.iam, modelo::ModeloIam::Ashrae);
    QCOMPARE(dialogo.ajustes.parametroIam, 0.08);
    // One number in the box means a constant albedo, so month 7 gives the same 0.35 that was
    // typed.
    QVERIFY(!dialogo.ajustes.albedo.EsMensual());
    QCOMPARE(dialogo.ajustes.albedo.DelMes(7), 0.35);
    QCOMPARE(dialogo.ajustes.transposicion, modelo::ModeloTransposicion::HayDavies);
    // Back to none: no parameter, whatever the box held.
    dialogo.show();
    // The dialog reopens on the Ashrae settings just accepted, with 0.08 stored, so the final 0.0
    // proves that the old parameter was cleared.
    Elegir(Lista(dialogo, "comboIam"), static_cast<int>(modelo::ModeloIam::Ninguno));
    QVERIFY(!parametro->isEnabled());
    QCOMPARE(PulsarOk(dialogo), QString());
    QCOMPARE(dialogo.ajustes.parametroIam, 0.0);
}

// Both values typed differ from those of Propios(), so either one leaking into the settings on
// reject() would break the equality.
void PruebaDialogoModeloIrradiancia::cancelarNoGuarda() {
    CDialogoModeloIrradiancia dialogo;
    dialogo.ajustes = Propios();
    dialogo.show();
    Teclear(dialogo, {{"editLinke", "7"}, {"editAlbedo", "0,1"}});
    dialogo.reject();
    QVERIFY(dialogo.ajustes == Propios());
}

QTEST_MAIN(PruebaDialogoModeloIrradiancia)
#include "test_dialogo_modelo_irradiancia.moc"
