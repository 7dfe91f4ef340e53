// "Fecha y hora": its rows, the latitude's range, date and time in and out for any year.
#include "dialogos/DialogoFechaHora.h"

#include "Ayudas.h"

#include <QDateEdit>
#include <QLocale>
#include <QTest>
#include <QTimeEdit>

Q_DECLARE_METATYPE(modelo::FechaHora)

namespace {

modelo::FechaHora Momento(int anio, int mes, int dia, int hora, int minuto, int segundo) {
    return modelo::FechaHora{anio, mes, dia, hora, minuto, segundo};
}

} // namespace

class PruebaDialogoFechaHora : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::system()); }
    void controles();
    void latitud_data();
    void latitud();
    void idaYVuelta_data();
    void idaYVuelta();
    void okLeeLoElegido();
    void anioEnteroEnLaFechaCorta_data();
    void anioEnteroEnLaFechaCorta();
    void cancelarNoGuarda_data();
    void cancelarNoGuarda();
};

void PruebaDialogoFechaHora::controles() {
    CDialogoFechaHora dialogo;
    QCOMPARE(dialogo.windowTitle(), QStringLiteral("Fecha y hora"));
    QCOMPARE(dialogo.latitud, 40.0);
    QCOMPARE(OrdenTabulacion(dialogo), QStringList({"latitud", "fecha", "hora", "ok", "cancel"}));
    QVERIFY(dialogo.findChild<QPushButton*>("ok")->isDefault());

    QLineEdit* latitud = Edit(dialogo, "latitud");
    QCOMPARE(Fila(dialogo, latitud).first, QStringLiteral("Latitud"));
    QVERIFY(latitud->alignment() & Qt::AlignLeft);

    auto* fecha = dialogo.findChild<QDateEdit*>("fecha");
    QCOMPARE(Fila(dialogo, fecha).first, QStringLiteral("Fecha"));
    QVERIFY(fecha->calendarPopup());

    auto* hora = dialogo.findChild<QTimeEdit*>("hora");
    QCOMPARE(Fila(dialogo, hora).first, QStringLiteral("Hora"));
    QCOMPARE(hora->displayedSections(), QDateTimeEdit::HourSection | QDateTimeEdit::MinuteSection |
                                            QDateTimeEdit::SecondSection);
}

void PruebaDialogoFechaHora::latitud_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<double>("valor");

    const QString fuera = QStringLiteral("Introduzca un número entre 0 y 90.");
    QTest::newRow("polo") << "90"
                          << "" << 90.0;
    QTest::newRow("ecuador") << "0"
                             << "" << 0.0;
    QTest::newRow("coma") << "40,4"
                          << "" << 40.4;
    QTest::newRow("90.5") << "90.5" << fuera << 40.0;
    QTest::newRow("sur") << "-10" << fuera << 40.0;
    QTest::newRow("letras") << "abc"
                            << "Introduzca un número." << 40.0;
}

void PruebaDialogoFechaHora::latitud() {
    QFETCH(QString, texto);
    QFETCH(QString, mensaje);
    QFETCH(double, valor);

    const modelo::FechaHora fecha = Momento(2024, 6, 21, 8, 0, 0);
    const modelo::FechaHora hora = Momento(2024, 6, 21, 15, 0, 0);
    CDialogoFechaHora dialogo;
    dialogo.fecha = fecha;
    dialogo.hora = hora;
    dialogo.show();
    dialogo.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialogo));
    QCOMPARE(Edit(dialogo, "latitud")->text(), QStringLiteral("40"));
    // A refused latitude must not let a new date or time through either.
    dialogo.findChild<QDateEdit*>("fecha")->setDate(QDate(2025, 1, 2));
    dialogo.findChild<QTimeEdit*>("hora")->setTime(QTime(9, 10, 11));
    Edit(dialogo, "latitud")->setText(texto);

    QCOMPARE(PulsarOk(dialogo), mensaje);
    QCOMPARE(dialogo.latitud, valor);
    if (mensaje.isEmpty()) {
        QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    } else {
        QVERIFY(dialogo.isVisible());
        QCOMPARE(dialogo.fecha, fecha);
        QCOMPARE(dialogo.hora, hora);
        QCOMPARE(dialogo.focusWidget(), Edit(dialogo, "latitud"));
        QCOMPARE(Edit(dialogo, "latitud")->selectedText(), texto);
    }
}

void PruebaDialogoFechaHora::idaYVuelta_data() {
    QTest::addColumn<modelo::FechaHora>("fecha");
    QTest::addColumn<modelo::FechaHora>("hora");
    QTest::addColumn<QString>("textoHora");

    QTest::newRow("solsticio con segundos")
        << Momento(2024, 6, 21, 7, 8, 9) << Momento(2024, 6, 21, 15, 0, 30) << "15:00:30";
    QTest::newRow("1900") << Momento(1900, 3, 1, 0, 0, 0) << Momento(1900, 3, 1, 12, 0, 0)
                          << "12:00:00";
    QTest::newRow("2100") << Momento(2100, 12, 31, 1, 2, 3) << Momento(2100, 12, 31, 23, 59, 59)
                          << "23:59:59";
    QTest::newRow("anio 1") << Momento(1, 1, 1, 0, 0, 0) << Momento(1, 1, 1, 0, 0, 0) << "00:00:00";
    QTest::newRow("anio 9999") << Momento(9999, 12, 31, 0, 0, 0) << Momento(9999, 12, 31, 6, 0, 0)
                               << "06:00:00";
    // Each member keeps the part the dialog does not edit, even when the two disagree.
    QTest::newRow("partes distintas")
        << Momento(2038, 1, 20, 22, 0, 0) << Momento(1969, 12, 31, 3, 14, 7) << "03:14:07";
}

void PruebaDialogoFechaHora::idaYVuelta() {
    QFETCH(modelo::FechaHora, fecha);
    QFETCH(modelo::FechaHora, hora);
    QFETCH(QString, textoHora);

    CDialogoFechaHora dialogo;
    dialogo.fecha = fecha;
    dialogo.hora = hora;
    dialogo.show();
    QCOMPARE(dialogo.findChild<QDateEdit*>("fecha")->date(),
             QDate(fecha.anio, fecha.mes, fecha.dia));
    QCOMPARE(dialogo.findChild<QTimeEdit*>("hora")->text(), textoHora);
    QCOMPARE(PulsarOk(dialogo), QString());
    QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    QCOMPARE(dialogo.fecha, fecha);
    QCOMPARE(dialogo.hora, hora);
}

void PruebaDialogoFechaHora::okLeeLoElegido() {
    CDialogoFechaHora dialogo;
    dialogo.fecha = Momento(2024, 1, 1, 10, 20, 30);
    dialogo.hora = Momento(2023, 5, 6, 0, 0, 0);
    dialogo.show();
    dialogo.findChild<QDateEdit*>("fecha")->setDate(QDate(1900, 6, 21));
    dialogo.findChild<QTimeEdit*>("hora")->setTime(QTime(15, 0, 30));
    Edit(dialogo, "latitud")->setText(QStringLiteral("40.4"));
    QCOMPARE(PulsarOk(dialogo), QString());
    QCOMPARE(dialogo.fecha, Momento(1900, 6, 21, 10, 20, 30));
    QCOMPARE(dialogo.hora, Momento(2023, 5, 6, 15, 0, 30));
    QCOMPARE(dialogo.hora.HoraDecimal(), 15.0 + 30.0 / 3600.0);
    QCOMPARE(dialogo.latitud, 40.4);
}

void PruebaDialogoFechaHora::anioEnteroEnLaFechaCorta_data() {
    QTest::addColumn<QLocale>("idioma");
    QTest::newRow("espanol") << QLocale(QLocale::Spanish, QLocale::Spain);
    QTest::newRow("ingles") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("c") << QLocale::c();
}

// Short date formats often carry two-digit years; 1900 and 2000 must not look the same.
void PruebaDialogoFechaHora::anioEnteroEnLaFechaCorta() {
    QFETCH(QLocale, idioma);
    QLocale::setDefault(idioma);

    for (const int anio : {1900, 2000, 2100}) {
        CDialogoFechaHora dialogo;
        dialogo.fecha = Momento(anio, 6, 21, 0, 0, 0);
        dialogo.show();
        const QString texto = dialogo.findChild<QDateEdit*>("fecha")->text();
        QVERIFY2(texto.contains(QString::number(anio)), qPrintable(texto));
    }
}

void PruebaDialogoFechaHora::cancelarNoGuarda_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("boton Cancel") << false;
    QTest::newRow("tecla Escape") << true;
}

void PruebaDialogoFechaHora::cancelarNoGuarda() {
    QFETCH(bool, escape);

    const modelo::FechaHora fecha = Momento(2024, 6, 21, 0, 0, 0);
    const modelo::FechaHora hora = Momento(2024, 6, 21, 15, 0, 0);
    CDialogoFechaHora dialogo;
    dialogo.fecha = fecha;
    dialogo.hora = hora;
    dialogo.latitud = 40.4;
    dialogo.show();
    dialogo.findChild<QDateEdit*>("fecha")->setDate(QDate(2100, 1, 1));
    dialogo.findChild<QTimeEdit*>("hora")->setTime(QTime(3, 4, 5));
    Edit(dialogo, "latitud")->setText(QStringLiteral("10"));
    if (escape) {
        QTest::keyClick(Edit(dialogo, "latitud"), Qt::Key_Escape);
    } else {
        QTest::mouseClick(dialogo.findChild<QPushButton*>("cancel"), Qt::LeftButton);
    }
    QCOMPARE(dialogo.result(), int(QDialog::Rejected));
    QCOMPARE(dialogo.fecha, fecha);
    QCOMPARE(dialogo.hora, hora);
    QCOMPARE(dialogo.latitud, 40.4);
}

QTEST_MAIN(PruebaDialogoFechaHora)
#include "test_dialogo_fecha_hora.moc"
