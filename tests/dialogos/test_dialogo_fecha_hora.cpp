// "Fecha y hora": its rows, the latitude's range, date and time in and out for any year, digits
// typed into the date and the time, and a window shown again that keeps what was typed.
#include "dialogos/DialogoFechaHora.h"
#include "dialogos/TecleoPorCifras.h"

#include "Ayudas.h"

#include <QDateEdit>
#include <QLocale>
#include <QShowEvent>
#include <QTest>
#include <QTimeEdit>

#include <functional>

Q_DECLARE_METATYPE(modelo::FechaHora)
Q_DECLARE_METATYPE(QDateTimeEdit::Section)
Q_DECLARE_METATYPE(std::function<void(QDialog&)>)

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
    void cifrasEnOrden_data();
    void cifrasEnOrden();
    void formatoDeAnchoFijo_data();
    void formatoDeAnchoFijo();
    void mostradaOtraVez_data();
    void mostradaOtraVez();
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

void PruebaDialogoFechaHora::cifrasEnOrden_data() {
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QDateTimeEdit::Section>("seccion"); // where the cursor stands first
    QTest::addColumn<QDateTime>("antes");
    QTest::addColumn<QStringList>("tecleos"); // key runs, a Left arrow between two
    QTest::addColumn<QDateTime>("despues");

    const QDateTime marzo(QDate(2024, 3, 15), QTime(8, 45, 10));
    const auto fecha = [](int a, int m, int d) {
        return QDateTime(QDate(a, m, d), QTime(8, 45, 10));
    };
    const auto hora = [](int h, int m, int s) {
        return QDateTime(QDate(2024, 3, 15), QTime(h, m, s));
    };
    using S = QDateTimeEdit::Section;
    QTest::newRow("fecha entera desde el día")
        << "fecha" << S::DaySection << marzo << QStringList{"21062026"} << fecha(2026, 6, 21);
    QTest::newRow("fecha entera desde el año")
        << "fecha" << S::YearSection << marzo << QStringList{"21062026"} << fecha(2026, 6, 21);
    QTest::newRow("sólo el día") << "fecha" << S::YearSection << marzo << QStringList{"07"}
                                 << fecha(2024, 3, 7);
    QTest::newRow("día y mes") << "fecha" << S::MonthSection << marzo << QStringList{"2512"}
                               << fecha(2024, 12, 25);
    // 31 in February on the way to 31 March.
    QTest::newRow("día que el mes de partida no tiene")
        << "fecha" << S::DaySection << fecha(2024, 2, 10) << QStringList{"3103"}
        << fecha(2024, 3, 31);
    QTest::newRow("día imposible, el último del mes")
        << "fecha" << S::DaySection << marzo << QStringList{"31022023"} << fecha(2023, 2, 28);
    QTest::newRow("año 1") << "fecha" << S::DaySection << marzo << QStringList{"01010001"}
                           << fecha(1, 1, 1);
    QTest::newRow("tras una flecha se empieza de nuevo")
        << "fecha" << S::DaySection << marzo << QStringList{"21062026", "01"} << fecha(2026, 6, 1);
    QTest::newRow("pasada la última cifra se empieza de nuevo")
        << "fecha" << S::DaySection << marzo << QStringList{"2106202601"} << fecha(2026, 6, 1);
    QTest::newRow("hora entera desde la hora")
        << "hora" << S::HourSection << marzo << QStringList{"153000"} << hora(15, 30, 0);
    QTest::newRow("hora entera desde los segundos")
        << "hora" << S::SecondSection << marzo << QStringList{"153000"} << hora(15, 30, 0);
    QTest::newRow("hora y minutos")
        << "hora" << S::SecondSection << marzo << QStringList{"0930"} << hora(9, 30, 10);
    QTest::newRow("minutos fuera de rango")
        << "hora" << S::HourSection << marzo << QStringList{"1075"} << hora(10, 59, 10);
}

void PruebaDialogoFechaHora::cifrasEnOrden() {
    QFETCH(QString, campo);
    QFETCH(QDateTimeEdit::Section, seccion);
    QFETCH(QDateTime, antes);
    QFETCH(QStringList, tecleos);
    QFETCH(QDateTime, despues);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));

    CDialogoFechaHora dialogo;
    const QDate dia = antes.date();
    const QTime momento = antes.time();
    dialogo.fecha = Momento(dia.year(), dia.month(), dia.day(), 0, 0, 0);
    dialogo.hora = Momento(2000, 1, 1, momento.hour(), momento.minute(), momento.second());
    dialogo.show();
    dialogo.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialogo));
    auto* edit = dialogo.findChild<QDateTimeEdit*>(campo);
    QVERIFY(edit != nullptr);
    edit->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(edit->hasFocus());
    edit->setCurrentSection(seccion);
    for (qsizetype i = 0; i < tecleos.size(); ++i) {
        if (i > 0) {
            QTest::keyClick(edit, Qt::Key_Left);
        }
        QTest::keyClicks(edit, tecleos[i]);
    }
    if (campo == QLatin1String("fecha")) {
        QCOMPARE(edit->date(), despues.date());
    } else {
        QCOMPARE(edit->time(), despues.time());
    }
    QCOMPARE(PulsarOk(dialogo), QString());
    QCOMPARE(QDate(dialogo.fecha.anio, dialogo.fecha.mes, dialogo.fecha.dia),
             campo == QLatin1String("fecha") ? despues.date() : dia);
    QCOMPARE(QTime(dialogo.hora.hora, dialogo.hora.minuto, dialogo.hora.segundo),
             campo == QLatin1String("hora") ? despues.time() : momento);
}

void PruebaDialogoFechaHora::formatoDeAnchoFijo_data() {
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("fijo");
    QTest::newRow("español") << "d/M/yy"
                             << "dd/MM/yyyy";
    QTest::newRow("inglés") << "M/d/yy"
                            << "MM/dd/yyyy";
    QTest::newRow("ya fijo") << "dd.MM.yyyy"
                             << "dd.MM.yyyy";
    QTest::newRow("mes con nombre") << "d MMM yyyy"
                                    << "dd MMM yyyy";
    QTest::newRow("texto entre comillas") << "d 'de' M"
                                          << "dd 'de' MM";
    QTest::newRow("hora") << "H:m:s"
                          << "HH:mm:ss";
}

void PruebaDialogoFechaHora::formatoDeAnchoFijo() {
    QFETCH(QString, formato);
    QFETCH(QString, fijo);
    QCOMPARE(CTecleoPorCifras::FormatoDeAnchoFijo(formato), fijo);
}

void PruebaDialogoFechaHora::mostradaOtraVez_data() {
    using Accion = std::function<void(QDialog&)>;
    QTest::addColumn<Accion>("accion");
    QTest::addColumn<bool>("rellena"); // the fields show the members again

    QTest::newRow("restaurada tras minimizarla") << Accion([](QDialog& d) {
        d.showMinimized();
        d.showNormal();
    }) << false;
    QTest::newRow("un segundo showEvent") << Accion([](QDialog& d) {
        QShowEvent otra;
        QCoreApplication::sendEvent(&d, &otra);
    }) << false;
    QTest::newRow("cerrada y abierta de nuevo") << Accion([](QDialog& d) {
        d.reject();
        d.show();
    }) << true;
}

void PruebaDialogoFechaHora::mostradaOtraVez() {
    QFETCH(std::function<void(QDialog&)>, accion);
    QFETCH(bool, rellena);

    CDialogoFechaHora dialogo;
    dialogo.fecha = Momento(2024, 6, 21, 0, 0, 0);
    dialogo.latitud = 40.4;
    dialogo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
    Edit(dialogo, "latitud")->setText(QStringLiteral("12,5"));
    dialogo.findChild<QDateEdit*>("fecha")->setDate(QDate(2030, 1, 2));
    accion(dialogo);
    QCOMPARE(Edit(dialogo, "latitud")->text(),
             rellena ? QStringLiteral("40.4") : QStringLiteral("12,5"));
    QCOMPARE(dialogo.findChild<QDateEdit*>("fecha")->date(),
             rellena ? QDate(2024, 6, 21) : QDate(2030, 1, 2));
}

QTEST_MAIN(PruebaDialogoFechaHora)
#include "test_dialogo_fecha_hora.moc"
