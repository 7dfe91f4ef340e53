// "Separación sin sombra...": the window's defaults by hemisphere, the search on the fields of
// "Paneles" filling the slope's separation, cancel and a field that is no number leaving it.
#include "dialogos/DialogoDefinicionPaneles.h"
#include "dialogos/DialogoSeparacionSinSombra.h"

#include "Ayudas.h"
#include "dialogos/CampoNumerico.h"
#include "modelo/escenario/DefinicionPaneles.h"
#include "modelo/sombreado/SeparacionSinSombra.h"

#include <QDateEdit>
#include <QLabel>
#include <QTest>
#include <QTimeEdit>

#include <functional>

namespace {

// A flat roof turned so that rows at 0° face due south, one-metre panels tilted 30°.
modelo::CNave Nave() {
    modelo::CNave nave;
    nave.largo = 8.0;
    nave.ancho = 12.0;
    nave.inclinacionTejado = 0.0;
    nave.orientacion = 90.0;
    return nave;
}

// Both slopes get the same rows. The four values are tilt, orientation, separation and start, so
// 3.0 is the separation that a test finds in the field before the helper changes it.
modelo::DefinicionPaneles Paneles() {
    modelo::DefinicionPaneles d{1.0, 1.0, 0.1, {}};
    for (modelo::FilasVertiente& f : d.filas) {
        f = {30.0, 0.0, 3.0, 0.5};
    }
    return d;
}

// Clicks `boton` of `dialogo` and, in the helper it opens, does `enElAyudante`.
void ConElAyudante(QWidget& dialogo, const QString& boton,
                   const std::function<void(CDialogoSeparacionSinSombra&)>& enElAyudante) {
    bool visto = false;
    // Queued before the click because the helper is modal: the click does not return until it
    // closes, so only a timer firing inside its event loop can reach it.
    QTimer::singleShot(0, [&] {
        auto* ayudante =
            qobject_cast<CDialogoSeparacionSinSombra*>(QApplication::activeModalWidget());
        // QVERIFY returns from the lambda alone, not from the test. `visto` then stays false and
        // the check after the click fails as well.
        QVERIFY(ayudante != nullptr);
        visto = true;
        enElAyudante(*ayudante);
        // An action that leaves the helper open would keep its modal loop running and hang the
        // test.
        if (ayudante->isVisible()) {
            ayudante->reject();
        }
    });
    QTest::mouseClick(dialogo.findChild<QPushButton*>(boton), Qt::LeftButton);
    QVERIFY(visto);
}

} // namespace

class PruebaSeparacionSinSombra : public QObject {
    Q_OBJECT

private slots:
    void ventanaPorDefectoSegunElHemisferio_data();
    void ventanaPorDefectoSegunElHemisferio();
    void aplicarLlenaLaSeparacion();
    void cancelarNoLaCambia();
    void unCampoQueNoEsNumeroSeNombra();
};

void PruebaSeparacionSinSombra::ventanaPorDefectoSegunElHemisferio_data() {
    QTest::addColumn<double>("latitud");
    QTest::addColumn<QDate>("fecha");
    // Each row is the winter solstice of its hemisphere, when the noon sun is lowest: December for
    // a positive latitude, June for a negative one.
    QTest::newRow("norte") << 40.4 << QDate(2009, 12, 21);
    QTest::newRow("sur") << -33.9 << QDate(2009, 6, 21);
}

void PruebaSeparacionSinSombra::ventanaPorDefectoSegunElHemisferio() {
    QFETCH(double, latitud);
    QFETCH(QDate, fecha);
    CDialogoSeparacionSinSombra d(Nave(), {modelo::CVertiente{}, modelo::CVertiente{}}, 0, latitud,
                                  2009);
    QCOMPARE(d.findChild<QDateEdit*>("fecha")->date(), fecha);
    QCOMPARE(d.findChild<QTimeEdit*>("desde")->time(), QTime(10, 0));
    QCOMPARE(d.findChild<QTimeEdit*>("hasta")->time(), QTime(14, 0));
    // Nothing has been calculated yet, so there is no separation to hand over.
    QVERIFY(!d.findChild<QPushButton*>("aplicar")->isEnabled());
    QVERIFY(!d.Separacion());
}

void PruebaSeparacionSinSombra::aplicarLlenaLaSeparacion() {
    CDialogoDefinicionPaneles paneles;
    CargarDesdePaneles(paneles, Paneles(), Nave());
    // The same latitude and year go to SolesDeVentana below; if they differed, the two separations
    // would not agree.
    paneles.FijarSol(40.4, 2009);
    paneles.show();
    // The other slope's text, to prove that the right-hand button fills only the right-hand field.
    const QString antesIzquierda = Edit(paneles, "separacionIzquierda")->text();
    QString resultado;
    ConElAyudante(paneles, "separacionSinSombraDerecha", [&](CDialogoSeparacionSinSombra& a) {
        QTest::mouseClick(a.findChild<QPushButton*>("calcular"), Qt::LeftButton);
        // Copied out while the helper is open, before "aplicar" is clicked.
        resultado = a.findChild<QLabel*>("resultado")->text();
        QVERIFY(a.findChild<QPushButton*>("aplicar")->isEnabled());
        QTest::mouseClick(a.findChild<QPushButton*>("aplicar"), Qt::LeftButton);
    });
    // The model's answer for the same slope and window.
    modelo::CVertiente filas;
    // These repeat by hand the values of Paneles(); a change there must be made here too.
    filas.altoPanel = filas.anchoPanel = 1.0;
    filas.separacionPaneles = 0.1;
    filas.inclinacion = 30.0;
    filas.orientacion = 0.0;
    filas.inicio = 0.5;
    // 21 December from 10 to 14 is the window the helper proposes for a northern latitude, which
    // the test leaves untouched.
    const auto soles = modelo::SolesDeVentana(40.4, {{2009, 12, 21, 0, 0, 0}, 10.0, 14.0, {}});
    QVERIFY(soles.Correcto());
    // Slope 0 is the right one, the slope whose button was clicked.
    const auto r = modelo::SeparacionSinSombra(Nave(), {filas, filas}, 0, *soles);
    QVERIFY(r.Correcto());
    QVERIFY2(resultado.contains(
                 QStringLiteral("Separación sin sombra: %1 m").arg(r->separacion, 0, 'f', 3)),
             qPrintable(resultado));
    QVERIFY(resultado.contains(QStringLiteral("Ocupación del suelo (GCR)")));
    QCOMPARE(Edit(paneles, "separacionDerecha")->text(), FormatearNumero(r->separacion));
    QCOMPARE(Edit(paneles, "separacionIzquierda")->text(), antesIzquierda);
    // Taken only with "OK" of "Paneles".
    QCOMPARE(paneles.separacionDerecha, 3.0);
    QCOMPARE(PulsarOk(paneles), QString());
    // The value has gone through the field's text and back, and must still be equal within
    // QCOMPARE's tolerance for doubles.
    QCOMPARE(paneles.separacionDerecha, r->separacion);
}

// Cancels after calculating, when a result is ready and could wrongly be filled in.
void PruebaSeparacionSinSombra::cancelarNoLaCambia() {
    CDialogoDefinicionPaneles paneles;
    CargarDesdePaneles(paneles, Paneles(), Nave());
    paneles.show();
    const QString antes = Edit(paneles, "separacionIzquierda")->text();
    ConElAyudante(paneles, "separacionSinSombraIzquierda", [&](CDialogoSeparacionSinSombra& a) {
        QTest::mouseClick(a.findChild<QPushButton*>("calcular"), Qt::LeftButton);
        a.reject();
    });
    QCOMPARE(Edit(paneles, "separacionIzquierda")->text(), antes);
}

void PruebaSeparacionSinSombra::unCampoQueNoEsNumeroSeNombra() {
    CDialogoDefinicionPaneles paneles;
    CargarDesdePaneles(paneles, Paneles(), Nave());
    paneles.show();
    Edit(paneles, "inclinacionDerecha")->setText("treinta");
    const QString antes = Edit(paneles, "separacionDerecha")->text();
    QString aviso;
    // ConElAyudante does not serve here: it demands the helper, while this click must open a
    // message box instead. If no box appears, `aviso` stays empty and the check on it fails.
    QTimer::singleShot(0, [&] {
        if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            aviso = caja->text();
            caja->button(QMessageBox::Ok)->click();
        }
    });
    QTest::mouseClick(paneles.findChild<QPushButton*>("separacionSinSombraDerecha"),
                      Qt::LeftButton);
    QVERIFY2(aviso.contains(QStringLiteral("Inclinación")), qPrintable(aviso));
    QCOMPARE(Edit(paneles, "separacionDerecha")->text(), antes);
}

QTEST_MAIN(PruebaSeparacionSinSombra)
#include "test_separacion_sin_sombra.moc"
