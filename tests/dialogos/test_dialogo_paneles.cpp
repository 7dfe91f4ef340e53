// "Distribución de paneles": groups and rows, the slopes in and out (start ×100 and ÷100), the
// refusals in member order, the layouts the hall cannot take, cancel.
#include "dialogos/DialogoDefinicionPaneles.h"
#include "modelo/escenario/Escenario.h"

#include "Ayudas.h"
#include "modelo/edificio/Vertiente.h"
#include "tests/comun/AyudasPrueba.h"

#include <QGroupBox>
#include <QLabel>
#include <QTest>

namespace {

// Two slopes that differ in every value the dialog carries.
struct Vertientes {
    modelo::CVertiente derecha;
    modelo::CVertiente izquierda;

    Vertientes() {
        izquierda.orientacion = 60.0;
        izquierda.inclinacion = 30.0;
        izquierda.separacionFilas = 2.5;
        izquierda.inicio = 0.25;
        izquierda.anchoPanel = 2.0;
        izquierda.altoPanel = 1.25;
        izquierda.separacionPaneles = 0.1;
    }

    // As "Paneles" offers them: through the scenario, which takes the panel from the right slope.
    modelo::DefinicionPaneles Paneles() const {
        modelo::CEscenario escenario(prueba::kMomentoPrueba, prueba::kMomentoPrueba);
        escenario.vertientes = {derecha, izquierda};
        return escenario.Paneles();
    }
};

// The members the dialog holds for Vertientes(), to see that a refusal leaves them all.
bool SinCambios(const CDialogoDefinicionPaneles& d) {
    return d.altoPanel == 0.5 && d.anchoPanel == 1.0 && d.separacionPaneles == 0.2 &&
           d.inclinacionDerecha == 45.0 && d.orientacionDerecha == 90.0 &&
           d.separacionDerecha == 0.75 && d.inicioDerecha == 50.0 &&
           d.inclinacionIzquierda == 30.0 && d.orientacionIzquierda == 60.0 &&
           d.separacionIzquierda == 2.5 && d.inicioIzquierda == 25.0;
}

// A member by the name of its edit.
double Miembro(const CDialogoDefinicionPaneles& d, const QString& nombre) {
    const QMap<QString, double> miembros{
        {"altoPanel", d.altoPanel},
        {"anchoPanel", d.anchoPanel},
        {"separacionPaneles", d.separacionPaneles},
        {"inclinacionDerecha", d.inclinacionDerecha},
        {"orientacionDerecha", d.orientacionDerecha},
        {"separacionDerecha", d.separacionDerecha},
        {"inicioDerecha", d.inicioDerecha},
        {"inclinacionIzquierda", d.inclinacionIzquierda},
        {"orientacionIzquierda", d.orientacionIzquierda},
        {"separacionIzquierda", d.separacionIzquierda},
        {"inicioIzquierda", d.inicioIzquierda},
    };
    if (!miembros.contains(nombre)) {
        qFatal("no member named %s", qPrintable(nombre));
    }
    return miembros.value(nombre);
}

} // namespace

class PruebaDialogoPaneles : public QObject {
    Q_OBJECT

private slots:
    void rotulos_data();
    void rotulos();
    void grupos();
    void vertientesPorDondeMiran_data();
    void vertientesPorDondeMiran();
    void ordenTabulacion();
    void muestraLasVertientes_data();
    void muestraLasVertientes();
    void okGuardaLosPaneles();
    void okAdmite_data();
    void okAdmite();
    void rechazo_data();
    void rechazo();
    void cancelarNoGuarda_data();
    void cancelarNoGuarda();
};

void PruebaDialogoPaneles::rotulos_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<QString>("etiqueta");
    QTest::addColumn<QString>("unidad");

    QTest::newRow("anchoPanel") << "anchoPanel"
                                << "Panel"
                                << "Ancho"
                                << "m";
    QTest::newRow("altoPanel") << "altoPanel"
                               << "Panel"
                               << "Alto"
                               << "m";
    QTest::newRow("separacionPaneles") << "separacionPaneles"
                                       << "Panel"
                                       << "Separacion"
                                       << "m";
    // The seed's caption, and where the slope faces on the default hall beside it.
    for (const QString lado : {"Derecha", "Izquierda"}) {
        const QString grupo = "Vertiente " + lado +
                              (lado == "Derecha" ? QStringLiteral(" (este, azimut −90°)")
                                                 : QStringLiteral(" (oeste, azimut 90°)"));
        const QByteArray fila = lado.toUtf8();
        QTest::newRow(("orientacion" + fila).constData())
            << "orientacion" + lado << grupo << "Orientacion"
            << "°";
        QTest::newRow(("inclinacion" + fila).constData())
            << "inclinacion" + lado << grupo << "Inclinación"
            << "°";
        QTest::newRow(("separacion" + fila).constData())
            << "separacion" + lado << grupo << "Separacion"
            << "m";
        QTest::newRow(("inicio" + fila).constData()) << "inicio" + lado << grupo << "Inicio"
                                                     << "%";
    }
}

void PruebaDialogoPaneles::rotulos() {
    QFETCH(QString, nombre);
    QFETCH(QString, grupo);
    QFETCH(QString, etiqueta);
    QFETCH(QString, unidad);

    const CDialogoDefinicionPaneles dialogo;
    QLineEdit* edit = Edit(dialogo, nombre);
    auto* caja = qobject_cast<QGroupBox*>(edit->parentWidget());
    QVERIFY(caja != nullptr);
    QCOMPARE(caja->title(), grupo);
    QCOMPARE(Fila(dialogo, edit), std::make_pair(etiqueta, unidad));
    QVERIFY(edit->alignment() & Qt::AlignRight);
}

void PruebaDialogoPaneles::grupos() {
    const CDialogoDefinicionPaneles dialogo;
    QCOMPARE(dialogo.windowTitle(), QStringLiteral("Distribución de paneles"));
    const auto padre = [&](const char* nombre) {
        auto* caja = qobject_cast<QGroupBox*>(Edit(dialogo, nombre)->parentWidget());
        return qobject_cast<QGroupBox*>(caja->parentWidget());
    };
    QCOMPARE(padre("inicioDerecha")->title(), QStringLiteral("Distribución"));
    QCOMPARE(padre("inicioIzquierda")->title(), QStringLiteral("Distribución"));
    QCOMPARE(padre("anchoPanel"), nullptr);
}

void PruebaDialogoPaneles::vertientesPorDondeMiran_data() {
    QTest::addColumn<double>("orientacionNave");
    QTest::addColumn<QString>("orientacion");
    QTest::addColumn<QString>("inclinacion");
    QTest::addColumn<QString>("derecha");
    QTest::addColumn<QString>("paneles");

    // The default rows tilt their panels along the ridge; the east roof turns them a little.
    QTest::newRow("nave por defecto")
        << 0.0 << "90"
        << "45" << QStringLiteral("Vertiente Derecha (este, azimut −90°)")
        << QStringLiteral("Paneles: sur, azimut −11.7°");
    QTest::newRow("nave a 45°") << 45.0 << "90"
                                << "45"
                                << QStringLiteral("Vertiente Derecha (sureste, azimut −45°)")
                                << QStringLiteral("Paneles: suroeste, azimut 33.3°");
    QTest::newRow("filas al alero")
        << 0.0 << "0"
        << "30" << QStringLiteral("Vertiente Derecha (este, azimut −90°)")
        << QStringLiteral("Paneles: este, azimut −90°");
    QTest::newRow("sin número") << 0.0 << ""
                                << "30" << QStringLiteral("Vertiente Derecha (este, azimut −90°)")
                                << QStringLiteral("Paneles: —");
}

// Each group says where its slope faces on the hall, and its panels as the fields stand.
void PruebaDialogoPaneles::vertientesPorDondeMiran() {
    QFETCH(double, orientacionNave);
    QFETCH(QString, orientacion);
    QFETCH(QString, inclinacion);
    QFETCH(QString, derecha);
    QFETCH(QString, paneles);

    CDialogoDefinicionPaneles dialogo;
    modelo::CNave nave;
    nave.orientacion = orientacionNave;
    dialogo.FijarNave(nave);
    Edit(dialogo, "orientacionDerecha")->setText(orientacion);
    Edit(dialogo, "inclinacionDerecha")->setText(inclinacion);
    auto* caja = qobject_cast<QGroupBox*>(Edit(dialogo, "orientacionDerecha")->parentWidget());
    QCOMPARE(caja->title(), derecha);
    QCOMPARE(dialogo.findChild<QLabel*>("azimutPanelesDerecha")->text(), paneles);
}

void PruebaDialogoPaneles::ordenTabulacion() {
    CDialogoDefinicionPaneles dialogo;
    QCOMPARE(OrdenTabulacion(dialogo),
             QStringList({"anchoPanel", "altoPanel", "separacionPaneles", "orientacionDerecha",
                          "inclinacionDerecha", "separacionDerecha", "inicioDerecha",
                          "separacionSinSombraDerecha", "orientacionIzquierda",
                          "inclinacionIzquierda", "separacionIzquierda", "inicioIzquierda",
                          "separacionSinSombraIzquierda", "ok", "cancel"}));
    QVERIFY(dialogo.findChild<QPushButton*>("ok")->isDefault());
}

void PruebaDialogoPaneles::muestraLasVertientes_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("texto");

    // The panel comes from the right slope even though the left one has its own.
    QTest::newRow("anchoPanel") << "anchoPanel"
                                << "1";
    QTest::newRow("altoPanel") << "altoPanel"
                               << "0.5";
    QTest::newRow("separacionPaneles") << "separacionPaneles"
                                       << "0.2";
    QTest::newRow("orientacionDerecha") << "orientacionDerecha"
                                        << "90";
    QTest::newRow("inclinacionDerecha") << "inclinacionDerecha"
                                        << "45";
    QTest::newRow("separacionDerecha") << "separacionDerecha"
                                       << "0.75";
    QTest::newRow("inicio por defecto al 50") << "inicioDerecha"
                                              << "50";
    QTest::newRow("orientacionIzquierda") << "orientacionIzquierda"
                                          << "60";
    QTest::newRow("inclinacionIzquierda") << "inclinacionIzquierda"
                                          << "30";
    QTest::newRow("separacionIzquierda") << "separacionIzquierda"
                                         << "2.5";
    QTest::newRow("inicioIzquierda") << "inicioIzquierda"
                                     << "25";
}

void PruebaDialogoPaneles::muestraLasVertientes() {
    QFETCH(QString, nombre);
    QFETCH(QString, texto);

    const Vertientes vertientes;
    CDialogoDefinicionPaneles dialogo;
    CargarDesdePaneles(dialogo, vertientes.Paneles(), modelo::CNave{});
    dialogo.show();
    QCOMPARE(Edit(dialogo, nombre)->text(), texto);
}

void PruebaDialogoPaneles::okGuardaLosPaneles() {
    Vertientes vertientes;
    CDialogoDefinicionPaneles dialogo;
    CargarDesdePaneles(dialogo, vertientes.Paneles(), modelo::CNave{});
    dialogo.show();
    Teclear(dialogo, {{"inicioDerecha", "25"}, {"inicioIzquierda", "0,5"}, {"altoPanel", "0,6"}});
    QCOMPARE(PulsarOk(dialogo), QString());
    QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    modelo::DefinicionPaneles paneles = vertientes.Paneles();
    GuardarEnPaneles(dialogo, paneles);

    const modelo::FilasVertiente& d = paneles.filas[0];
    const modelo::FilasVertiente& i = paneles.filas[1];
    QCOMPARE(d.inicio, 0.25);
    QCOMPARE(i.inicio, 0.005);
    // The one panel the dialog showed, with its new height.
    QCOMPARE(paneles.altoPanel, 0.6);
    QCOMPARE(paneles.anchoPanel, 1.0);
    QCOMPARE(paneles.separacionPaneles, 0.2);
    QCOMPARE(d.orientacion, 90.0);
    QCOMPARE(d.inclinacion, 45.0);
    QCOMPARE(d.separacionFilas, 0.75);
    QCOMPARE(i.orientacion, 60.0);
    QCOMPARE(i.inclinacion, 30.0);
    QCOMPARE(i.separacionFilas, 2.5);
}

void PruebaDialogoPaneles::okAdmite_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("valor");

    QTest::newRow("coma decimal") << "altoPanel"
                                  << "0,5" << 0.5;
    QTest::newRow("panel de ancho minimo") << "anchoPanel"
                                           << "0.000001" << 0.000001;
    QTest::newRow("paneles sin separacion") << "separacionPaneles"
                                            << "0" << 0.0;
    QTest::newRow("separacion maxima") << "separacionPaneles"
                                       << "1000" << 1000.0;
    QTest::newRow("inclinacion 90") << "inclinacionDerecha"
                                    << "90" << 90.0;
    QTest::newRow("orientacion -180") << "orientacionIzquierda"
                                      << "-180" << -180.0;
    QTest::newRow("orientacion 180") << "orientacionDerecha"
                                     << "180" << 180.0;
    QTest::newRow("inicio 100") << "inicioIzquierda"
                                << "100" << 100.0;
    QTest::newRow("inicio 0") << "inicioDerecha"
                              << "0" << 0.0;
}

void PruebaDialogoPaneles::okAdmite() {
    QFETCH(QString, nombre);
    QFETCH(QString, texto);
    QFETCH(double, valor);

    const Vertientes vertientes;
    CDialogoDefinicionPaneles dialogo;
    CargarDesdePaneles(dialogo, vertientes.Paneles(), modelo::CNave{});
    dialogo.show();
    Edit(dialogo, nombre)->setText(texto);
    QCOMPARE(PulsarOk(dialogo), QString());
    QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    QCOMPARE(Miembro(dialogo, nombre), valor);
}

void PruebaDialogoPaneles::rechazo_data() {
    QTest::addColumn<Textos>("textos");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("mensaje");

    // Each field named as the model names it: the panel's without a slope, the rows' with theirs.
    const QString metros = QStringLiteral(": introduzca un número entre 0 y 1000 m.");
    const QString angulo = QStringLiteral(
        "Inclinación de los paneles (Vertiente Derecha): introduzca un número entre 0° y 90°.");
    const QString porcentaje =
        QStringLiteral("Inicio (Vertiente Izquierda): introduzca un número entre 0 y 100 %.");

    QTest::newRow("inclinacion 95")
        << Textos{{"inclinacionDerecha", "95"}} << "inclinacionDerecha" << angulo;
    QTest::newRow("orientacion -200")
        << Textos{{"orientacionIzquierda", "-200"}} << "orientacionIzquierda"
        << QStringLiteral("Orientación de las filas (Vertiente Izquierda): introduzca un número "
                          "entre -180° y 180°.");
    QTest::newRow("separacion -1") << Textos{{"separacionDerecha", "-1"}} << "separacionDerecha"
                                   << "Separación de filas (Vertiente Derecha)" + metros;
    QTest::newRow("inicio 150") << Textos{{"inicioIzquierda", "150"}} << "inicioIzquierda"
                                << porcentaje;
    QTest::newRow("ancho abc") << Textos{{"anchoPanel", "abc"}} << "anchoPanel"
                               << "Ancho del panel" + metros;
    QTest::newRow("panel de 1000,5")
        << Textos{{"separacionPaneles", "1000,5"}} << "separacionPaneles"
        << "Separación de paneles" + metros;
    // Several bad fields: the first in member order is reported, not the first in the tab order.
    QTest::newRow("todos a la vez") << Textos{{"anchoPanel", "abc"},
                                              {"inclinacionDerecha", "95"},
                                              {"orientacionDerecha", "-200"},
                                              {"separacionDerecha", "-1"},
                                              {"inicioDerecha", "150"}}
                                    << "anchoPanel"
                                    << "Ancho del panel" + metros;
    QTest::newRow("alto antes que ancho")
        << Textos{{"anchoPanel", "abc"}, {"altoPanel", "-1"}} << "altoPanel"
        << "Alto del panel" + metros;
    QTest::newRow("inclinacion antes que orientacion")
        << Textos{{"orientacionDerecha", "-200"}, {"inclinacionDerecha", "95"}}
        << "inclinacionDerecha" << angulo;
    QTest::newRow("vertiente izquierda antes que inicio derecho")
        << Textos{{"inicioDerecha", "150"}, {"separacionIzquierda", "-1"}} << "separacionIzquierda"
        << "Separación de filas (Vertiente Izquierda)" + metros;
    QTest::newRow("inicio antes que separacion de paneles")
        << Textos{{"separacionPaneles", "abc"}, {"inicioIzquierda", "150"}} << "inicioIzquierda"
        << porcentaje;

    // Within their ranges, but no panel can have them; checked once every field is in range.
    const QString sinTamano = QStringLiteral(
        ": debe ser mayor que 0 m; con los seis decimales que se guardan, 0.000001 m como poco.");
    QTest::newRow("panel de ancho 0") << Textos{{"anchoPanel", "0"}} << "anchoPanel"
                                      << "Ancho del panel" + sinTamano;
    QTest::newRow("panel de alto 0") << Textos{{"altoPanel", "0"}} << "altoPanel"
                                     << "Alto del panel" + sinTamano;
    QTest::newRow("ancho que se redondea a 0") << Textos{{"anchoPanel", "4e-7"}} << "anchoPanel"
                                               << "Ancho del panel" + sinTamano;
    QTest::newRow("alto antes que ancho en 0")
        << Textos{{"anchoPanel", "0"}, {"altoPanel", "0"}} << "altoPanel"
        << "Alto del panel" + sinTamano;
    QTest::newRow("rango antes que tamano")
        << Textos{{"anchoPanel", "0"}, {"inicioDerecha", "150"}} << "inicioDerecha"
        << QStringLiteral("Inicio (Vertiente Derecha): introduzca un número entre 0 y 100 %.");

    // Valid one by one, but the default hall cannot take the layout: refused before closing,
    // on the slope that cannot be laid out.
    QTest::newRow("filas sin separacion")
        << Textos{{"separacionIzquierda", "0"}} << "separacionIzquierda"
        << QStringLiteral("Separación de filas (Vertiente Izquierda): debe ser mayor que 0 m.");
    QTest::newRow("filas demasiado juntas")
        << Textos{{"separacionDerecha", "0.000001"}} << "separacionDerecha"
        << QStringLiteral("Separación de filas (Vertiente Derecha): con 0.000001 m, la Vertiente "
                          "Derecha tendría más de 4000000 filas; aumente la separación de filas.");
    // Of the fields the count depends on, the one the user changed first in member order.
    QTest::newRow("paneles diminutos")
        << Textos{{"anchoPanel", "0.0002"}, {"separacionPaneles", "0"}} << "anchoPanel"
        << QStringLiteral("Ancho del panel: con 0.0002 m, la Vertiente Derecha llevaría más de "
                          "500000 paneles; revise las medidas y las separaciones.");
    QTest::newRow("paneles que cuelgan bajo el suelo")
        << Textos{{"altoPanel", "1000"},
                  {"inclinacionDerecha", "1"},
                  {"orientacionDerecha", "-170"}}
        << "altoPanel"
        << QStringLiteral("Alto del panel (Vertiente Derecha): los paneles colgarían del alero "
                          "hasta 183.713 m bajo el suelo; reduzca el alto del panel, cambie su "
                          "inclinación u orientación o eleve la nave.");
}

void PruebaDialogoPaneles::rechazo() {
    QFETCH(Textos, textos);
    QFETCH(QString, campo);
    QFETCH(QString, mensaje);

    const Vertientes vertientes;
    CDialogoDefinicionPaneles dialogo;
    CargarDesdePaneles(dialogo, vertientes.Paneles(), modelo::CNave{});
    dialogo.show();
    dialogo.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialogo));
    Teclear(dialogo, textos);

    QCOMPARE(PulsarOk(dialogo), mensaje);
    QVERIFY(dialogo.isVisible());
    QCOMPARE(dialogo.result(), int(QDialog::Rejected));
    QVERIFY(SinCambios(dialogo));
    QLineEdit* edit = Edit(dialogo, campo);
    QCOMPARE(dialogo.focusWidget(), edit);
    QCOMPARE(edit->selectedText(), edit->text());
}

void PruebaDialogoPaneles::cancelarNoGuarda_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("boton Cancel") << false;
    QTest::newRow("tecla Escape") << true;
}

void PruebaDialogoPaneles::cancelarNoGuarda() {
    QFETCH(bool, escape);

    const Vertientes vertientes;
    CDialogoDefinicionPaneles dialogo;
    CargarDesdePaneles(dialogo, vertientes.Paneles(), modelo::CNave{});
    dialogo.show();
    Teclear(dialogo, {{"altoPanel", "2"}, {"inicioDerecha", "10"}, {"inicioIzquierda", "abc"}});
    if (escape) {
        QTest::keyClick(Edit(dialogo, "inicioDerecha"), Qt::Key_Escape);
    } else {
        QTest::mouseClick(dialogo.findChild<QPushButton*>("cancel"), Qt::LeftButton);
    }
    QVERIFY(!dialogo.isVisible());
    QCOMPARE(dialogo.result(), int(QDialog::Rejected));
    QVERIFY(SinCambios(dialogo));
}

QTEST_MAIN(PruebaDialogoPaneles)
#include "test_dialogo_paneles.moc"
