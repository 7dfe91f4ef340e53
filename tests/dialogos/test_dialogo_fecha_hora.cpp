// "Fecha y hora": its rows, the latitude's range, date and time in and out for any year, digits
// typed into the date and the time, a window shown again that keeps what was typed, and the
// place: its fields in and out, their refusals, the zone search and the clock changes.
#include "dialogos/DialogoFechaHora.h"
#include "dialogos/TecleoPorCifras.h"
#include "tests/comun/AyudasPrueba.h"

#include "Ayudas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QGroupBox>
#include <QLocale>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>

#include <functional>
#include <optional>

// Checks CDialogoFechaHora from the outside: a test sets the dialog's public members, shows it so
// that the fields take their values, changes widgets found by object name, presses OK or Cancel
// and compares the members afterwards. That order matters, because opening the dialog fills the
// fields and an accepted OK writes them back. The _data slots supply the rows, and the metatype
// declarations let those rows carry model types, date sections and functions. What needs named
// time zones depends on NombresHusos having entries, so those rows are left out, skipped or given
// another expected message on a machine without them.
Q_DECLARE_METATYPE(modelo::FechaHora)
Q_DECLARE_METATYPE(QDateTimeEdit::Section)
Q_DECLARE_METATYPE(std::function<void(QDialog&)>)
Q_DECLARE_METATYPE(std::optional<modelo::Lugar>)
Q_DECLARE_METATYPE(modelo::Ocurrencia)
Q_DECLARE_METATYPE(modelo::PerfilHorizonte)

namespace {

modelo::FechaHora Momento(int anio, int mes, int dia, int hora, int minuto, int segundo) {
    return modelo::FechaHora{anio, mes, dia, hora, minuto, segundo};
}

// Finds the zone list by its object name, as the two helpers below do with their widgets. The
// names must match those the dialog gives, since findChild returns null for an unknown one. The
// dialog keeps ownership of what is returned.
QComboBox* Huso(const QWidget& dialogo) {
    return dialogo.findChild<QComboBox*>(QStringLiteral("huso"));
}

QRadioButton* Radio(const QWidget& dialogo, const char* nombre) {
    return dialogo.findChild<QRadioButton*>(QString::fromLatin1(nombre));
}

QCheckBox* SegundaVez(const QWidget& dialogo) {
    return dialogo.findChild<QCheckBox*>(QStringLiteral("segundaVez"));
}

// What the place group holds, as typed.
struct TextosLugar {
    QString longitud;
    QString huso;
    QString elevacion;
    // False means solar time, so a row that gives only the three texts asks for solar time.
    bool oficial = false;
};

void TeclearLugar(CDialogoFechaHora& dialogo, const TextosLugar& t) {
    Edit(dialogo, "longitud")->setText(t.longitud);
    // Sets the text of the editable list without choosing an entry, so a misspelt zone or a fixed
    // offset stays exactly as typed.
    Huso(dialogo)->setEditText(t.huso);
    Edit(dialogo, "elevacion")->setText(t.elevacion);
    // Checking one radio button clears the other, so only the wanted one has to be set.
    Radio(dialogo, t.oficial ? "horaOficial" : "horaSolar")->setChecked(true);
}

// Named zones come from a tz database that the machine may lack. Fixed offsets such as UTC+01:00
// do not depend on it, so their rows run everywhere.
bool HayZonas() {
    return !modelo::NombresHusos().empty();
}

} // namespace

// The macro specialises a Qt template and has to stand at global scope, hence after the unnamed
// namespace is closed.
Q_DECLARE_METATYPE(TextosLugar)

class PruebaDialogoFechaHora : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test and each data row, failed ones included. The default
    // locale belongs to the whole process, so a Spanish default left behind would change the date
    // formats of the tests that follow.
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
    void lugarIdaYVuelta_data();
    void lugarIdaYVuelta();
    void lugarTecleado_data();
    void lugarTecleado();
    void horizonteTecleado_data();
    void horizonteTecleado();
    void horizonteDePvgis();
    void buscarHuso_data();
    void buscarHuso();
    void horarioDeVerano_data();
    void horarioDeVerano();
};

void PruebaDialogoFechaHora::controles() {
    CDialogoFechaHora dialogo;
    QCOMPARE(dialogo.windowTitle(), QStringLiteral("Fecha y hora"));
    // The latitude of a fresh dialog. The refused rows of latitud() count on it as the value that
    // stays.
    QCOMPARE(dialogo.latitud, 40.0);
    // The dialog is not shown yet: OrdenTabulacion asks whether a widget would be visible along
    // with the dialog. It does not ask whether it is enabled, so segundaVez is listed although a
    // dialog without a place disables it.
    QCOMPARE(
        OrdenTabulacion(dialogo),
        QStringList({"latitud", "fecha", "hora", "longitud", "huso", "textoHuso", "elevacion",
                     "horaSolar", "horaOficial", "segundaVez", "horizonte", "agregarPuntoHorizonte",
                     "quitarPuntoHorizonte", "leerHorizonte", "ok", "cancel"}));
    // The default button is the one that Enter presses.
    QVERIFY(dialogo.findChild<QPushButton*>("ok")->isDefault());

    QLineEdit* latitud = Edit(dialogo, "latitud");
    // Fila gives the label in the grid cell left of the field and the unit in the cell right of
    // it, so this fixes both the words and their place on the row.
    QCOMPARE(Fila(dialogo, latitud),
             std::make_pair(QStringLiteral("Latitud"), QStringLiteral("°")));
    QVERIFY(latitud->alignment() & Qt::AlignLeft);

    auto* fecha = dialogo.findChild<QDateEdit*>("fecha");
    QCOMPARE(Fila(dialogo, fecha).first, QStringLiteral("Fecha"));
    QVERIFY(fecha->calendarPopup());

    auto* hora = dialogo.findChild<QTimeEdit*>("hora");
    QCOMPARE(Fila(dialogo, hora).first, QStringLiteral("Hora"));
    QCOMPARE(hora->displayedSections(), QDateTimeEdit::HourSection | QDateTimeEdit::MinuteSection |
                                            QDateTimeEdit::SecondSection);

    // Looked up by type alone, so a second group box added to the dialog could be the one found
    // here.
    auto* grupo = dialogo.findChild<QGroupBox*>();
    QVERIFY(grupo != nullptr);
    QCOMPARE(grupo->title(), QStringLiteral("Lugar"));
    QCOMPARE(Fila(dialogo, Edit(dialogo, "longitud")),
             std::make_pair(QStringLiteral("Longitud"), QStringLiteral("°")));
    QCOMPARE(Fila(dialogo, Huso(dialogo)).first, QStringLiteral("Huso horario"));
    QVERIFY(Huso(dialogo)->isEditable());
    QCOMPARE(Fila(dialogo, Edit(dialogo, "elevacion")),
             std::make_pair(QStringLiteral("Elevación"), QStringLiteral("m")));
    QCOMPARE(Radio(dialogo, "horaSolar")->text(), QStringLiteral("Hora solar"));
    QCOMPARE(Radio(dialogo, "horaOficial")->text(), QStringLiteral("Hora oficial"));
    QCOMPARE(SegundaVez(dialogo)->text(), QStringLiteral("Segunda vez (hora repetida)"));
}

void PruebaDialogoFechaHora::latitud_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<double>("valor");

    // Numbers out of range and letters get the same message.
    const QString fuera = QStringLiteral("Latitud: introduzca un número entre -90° y 90°.");
    QTest::newRow("polo") << "90"
                          << "" << 90.0;
    QTest::newRow("ecuador") << "0"
                             << "" << 0.0;
    QTest::newRow("coma") << "40,4"
                          << "" << 40.4;
    // The 40.0 here is the dialog's initial latitude, not something read from the text: a refusal
    // leaves the member as it was.
    QTest::newRow("90.5") << "90.5" << fuera << 40.0;
    QTest::newRow("91") << "91" << fuera << 40.0;
    QTest::newRow("sur") << "-10"
                         << "" << -10.0;
    QTest::newRow("sur -45") << "-45"
                             << "" << -45.0;
    QTest::newRow("polo sur") << "-90"
                              << "" << -90.0;
    QTest::newRow("-90.5") << "-90.5" << fuera << 40.0;
    QTest::newRow("letras") << "abc" << fuera << 40.0;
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
    // Keyboard focus belongs to the active window, so the test waits for it before asking where a
    // refusal puts the focus.
    QVERIFY(QTest::qWaitForWindowActive(&dialogo));
    QCOMPARE(Edit(dialogo, "latitud")->text(), QStringLiteral("40"));
    // A refused latitude must not let a new date or time through either.
    dialogo.findChild<QDateEdit*>("fecha")->setDate(QDate(2025, 1, 2));
    dialogo.findChild<QTimeEdit*>("hora")->setTime(QTime(9, 10, 11));
    Edit(dialogo, "latitud")->setText(texto);

    // The click does not return while a warning is open. The timer in PulsarOk closes the warning
    // from within its event loop and keeps the text, so an empty result means that no warning came
    // up.
    QCOMPARE(PulsarOk(dialogo), mensaje);
    QCOMPARE(dialogo.latitud, valor);
    if (mensaje.isEmpty()) {
        QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    } else {
        QVERIFY(dialogo.isVisible());
        // Both were changed in their fields before OK, so equality here shows that the dialog
        // checks the latitude before it stores anything.
        QCOMPARE(dialogo.fecha, fecha);
        QCOMPARE(dialogo.hora, hora);
        QCOMPARE(dialogo.focusWidget(), Edit(dialogo, "latitud"));
        // The refused text stays in the field, selected whole, so that the next key typed replaces
        // it.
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
    // QDateTimeEdit starts with a minimum of 14 September 1752 and would move an earlier date up
    // to it, so year 1 passes only if the dialog lowers that limit.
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
    // The whole structure is compared: the date member must also keep its own time of day, and
    // below it the time member its own date. In the first row that is 07:08:09 in one and 15:00:30
    // in the other.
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
    // Each member changes only in the part its field edits. The date becomes 21 June 1900 and
    // keeps 10:20:30; the time becomes 15:00:30 and keeps 6 May 2023.
    QCOMPARE(dialogo.fecha, Momento(1900, 6, 21, 10, 20, 30));
    QCOMPARE(dialogo.hora, Momento(2023, 5, 6, 15, 0, 30));
    // The seconds count in the decimal hour: 30 / 3600 adds about 0.0083 to 15.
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
    // Set before the dialog is built, because widgets take the default locale when they are
    // created.
    QLocale::setDefault(idioma);

    for (const int anio : {1900, 2000, 2100}) {
        CDialogoFechaHora dialogo;
        dialogo.fecha = Momento(anio, 6, 21, 0, 0, 0);
        dialogo.show();
        const QString texto = dialogo.findChild<QDateEdit*>("fecha")->text();
        // Looks for the four digits anywhere in the text, since the order of the parts and their
        // separators change with the locale.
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
        // The key goes to the line edit the user would be typing in and has to reach the dialog
        // from there.
        QTest::keyClick(Edit(dialogo, "latitud"), Qt::Key_Escape);
    } else {
        QTest::mouseClick(dialogo.findChild<QPushButton*>("cancel"), Qt::LeftButton);
    }
    QCOMPARE(dialogo.result(), int(QDialog::Rejected));
    // All three fields held new values, so any write on the way out would show in one of these
    // comparisons.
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
    // The expected date with the starting time of day unchanged; the next helper does the reverse
    // with the date of 15 March.
    const auto fecha = [](int a, int m, int d) {
        return QDateTime(QDate(a, m, d), QTime(8, 45, 10));
    };
    const auto hora = [](int h, int m, int s) {
        return QDateTime(QDate(2024, 3, 15), QTime(h, m, s));
    };
    using S = QDateTimeEdit::Section;
    // Eight digits fill the sections in the order shown, two for the day, two for the month and
    // four for the year: 21, 06, 2026.
    QTest::newRow("fecha entera desde el día")
        << "fecha" << S::DaySection << marzo << QStringList{"21062026"} << fecha(2026, 6, 21);
    // The cursor stands on the year, yet the first digit goes to the day: typing begins at the
    // first section wherever the cursor was.
    QTest::newRow("fecha entera desde el año")
        << "fecha" << S::YearSection << marzo << QStringList{"21062026"} << fecha(2026, 6, 21);
    // Two digits settle the day only; March and 2024 remain from the starting date.
    QTest::newRow("sólo el día") << "fecha" << S::YearSection << marzo << QStringList{"07"}
                                 << fecha(2024, 3, 7);
    QTest::newRow("día y mes") << "fecha" << S::MonthSection << marzo << QStringList{"2512"}
                               << fecha(2024, 12, 25);
    // 31 in February on the way to 31 March.
    QTest::newRow("día que el mes de partida no tiene")
        << "fecha" << S::DaySection << fecha(2024, 2, 10) << QStringList{"3103"}
        << fecha(2024, 3, 31);
    // February 2023 has 28 days, so the typed 31 ends as 28 instead of spilling over into March.
    QTest::newRow("día imposible, el último del mes")
        << "fecha" << S::DaySection << marzo << QStringList{"31022023"} << fecha(2023, 2, 28);
    // The year takes its four digits with leading zeros, so 0001 is year 1 and not 2001.
    QTest::newRow("año 1") << "fecha" << S::DaySection << marzo << QStringList{"01010001"}
                           << fecha(1, 1, 1);
    // The arrow ends the run, so "01" is taken as a new day and not as more digits of the year: 21
    // June 2026 becomes 1 June.
    QTest::newRow("tras una flecha se empieza de nuevo")
        << "fecha" << S::DaySection << marzo << QStringList{"21062026", "01"} << fecha(2026, 6, 1);
    // The ninth and tenth digits come after a full date and start again at the day, with the same
    // result as the arrow above.
    QTest::newRow("pasada la última cifra se empieza de nuevo")
        << "fecha" << S::DaySection << marzo << QStringList{"2106202601"} << fecha(2026, 6, 1);
    QTest::newRow("hora entera desde la hora")
        << "hora" << S::HourSection << marzo << QStringList{"153000"} << hora(15, 30, 0);
    QTest::newRow("hora entera desde los segundos")
        << "hora" << S::SecondSection << marzo << QStringList{"153000"} << hora(15, 30, 0);
    // Four digits set hours and minutes; the seconds keep the 10 they started with.
    QTest::newRow("hora y minutos")
        << "hora" << S::SecondSection << marzo << QStringList{"0930"} << hora(9, 30, 10);
    // 75 is brought down to 59, the largest minute, and carries nothing into the hour.
    QTest::newRow("minutos fuera de rango")
        << "hora" << S::HourSection << marzo << QStringList{"1075"} << hora(10, 59, 10);
}

void PruebaDialogoFechaHora::cifrasEnOrden() {
    QFETCH(QString, campo);
    QFETCH(QDateTimeEdit::Section, seccion);
    QFETCH(QDateTime, antes);
    QFETCH(QStringList, tecleos);
    QFETCH(QDateTime, despues);
    // The typed digits are in day, month, year order, which is the order of the Spanish date
    // format; another default locale could show the month first.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));

    CDialogoFechaHora dialogo;
    const QDate dia = antes.date();
    const QTime momento = antes.time();
    dialogo.fecha = Momento(dia.year(), dia.month(), dia.day(), 0, 0, 0);
    // The date given here is of no interest: the time field edits only hours, minutes and seconds,
    // so any valid day will do.
    dialogo.hora = Momento(2000, 1, 1, momento.hour(), momento.minute(), momento.second());
    dialogo.show();
    dialogo.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialogo));
    // QDateEdit and QTimeEdit both derive from QDateTimeEdit, so a single lookup serves either
    // field.
    auto* edit = dialogo.findChild<QDateTimeEdit*>(campo);
    QVERIFY(edit != nullptr);
    edit->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(edit->hasFocus());
    // Has to follow the focus: a date edit that receives it through Tab selects its first section,
    // which would undo the section the row asks for.
    edit->setCurrentSection(seccion);
    for (qsizetype i = 0; i < tecleos.size(); ++i) {
        // The arrow is pressed between two runs, not before the first, which must start from the
        // section just set.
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
    // The field typed into must give the new value and the other member must keep the one it
    // started with, so digits meant for the date cannot leak into the time or the other way round.
    QCOMPARE(QDate(dialogo.fecha.anio, dialogo.fecha.mes, dialogo.fecha.dia),
             campo == QLatin1String("fecha") ? despues.date() : dia);
    QCOMPARE(QTime(dialogo.hora.hora, dialogo.hora.minuto, dialogo.hora.segundo),
             campo == QLatin1String("hora") ? despues.time() : momento);
}

void PruebaDialogoFechaHora::formatoDeAnchoFijo_data() {
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("fijo");
    // Day and month grow to two digits and the year to four, so that each section takes a known
    // number of typed digits.
    QTest::newRow("español") << "d/M/yy"
                             << "dd/MM/yyyy";
    QTest::newRow("inglés") << "M/d/yy"
                            << "MM/dd/yyyy";
    QTest::newRow("ya fijo") << "dd.MM.yyyy"
                             << "dd.MM.yyyy";
    // Three letters stand for a month's name, which has no fixed number of digits, so MMM is left
    // alone.
    QTest::newRow("mes con nombre") << "d MMM yyyy"
                                    << "dd MMM yyyy";
    // The d inside the quotes is literal text and must not be doubled with the day outside them.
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

    // Restoring a minimised window may show it again without the dialog having been closed, so
    // what was typed has to survive.
    QTest::newRow("restaurada tras minimizarla") << Accion([](QDialog& d) {
        d.showMinimized();
        d.showNormal();
    }) << false;
    // The event arrives while the dialog is still open, so being shown is not by itself a reason
    // to fill the fields.
    QTest::newRow("un segundo showEvent") << Accion([](QDialog& d) {
        QShowEvent otra;
        QCoreApplication::sendEvent(&d, &otra);
    }) << false;
    // Rejecting ends the session. The new opening starts from the members, which the typed values
    // never reached.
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
    // The typed latitude and date both differ from the members, so the text found after the action
    // tells whether the fields were filled again.
    Edit(dialogo, "latitud")->setText(QStringLiteral("12,5"));
    dialogo.findChild<QDateEdit*>("fecha")->setDate(QDate(2030, 1, 2));
    accion(dialogo);
    QCOMPARE(Edit(dialogo, "latitud")->text(),
             rellena ? QStringLiteral("40.4") : QStringLiteral("12,5"));
    QCOMPARE(dialogo.findChild<QDateEdit*>("fecha")->date(),
             rellena ? QDate(2024, 6, 21) : QDate(2030, 1, 2));
}

void PruebaDialogoFechaHora::lugarIdaYVuelta_data() {
    QTest::addColumn<std::optional<modelo::Lugar>>("lugar");
    QTest::addColumn<modelo::Ocurrencia>("ocurrencia");
    QTest::addColumn<QString>("longitud");
    QTest::addColumn<QString>("huso");
    QTest::addColumn<QString>("elevacion");
    QTest::addColumn<bool>("oficial");

    using modelo::ModoHora;
    using modelo::Ocurrencia;
    // Without a place the three texts are empty and the solar button is the checked one.
    QTest::newRow("sin lugar") << std::optional<modelo::Lugar>() << Ocurrencia::Primera << ""
                               << ""
                               << "" << false;
    QTest::newRow("desfase fijo, hora solar, sin elevación")
        << std::optional(prueba::LugarDe(-105.1786, "UTC-07:00", std::nullopt, ModoHora::Solar))
        << Ocurrencia::Primera << "-105.1786"
        << "UTC-07:00"
        << "" << false;
    QTest::newRow("media hora, hora oficial, con elevación")
        << std::optional(prueba::LugarDe(77.209, "UTC+05:30", 216.5, ModoHora::Oficial))
        << Ocurrencia::Primera << "77.209"
        << "UTC+05:30"
        << "216.5" << true;
    // Without the tz database these two zones cannot be read, so their rows are not added and the
    // fixed offsets still run.
    if (HayZonas()) {
        QTest::newRow("Madrid, hora oficial, segunda vez")
            << std::optional(prueba::LugarDe(-3.7038, "Europe/Madrid", 657.0, ModoHora::Oficial))
            << Ocurrencia::Segunda << "-3.7038"
            << "Europe/Madrid"
            << "657" << true;
        // A negative elevation is a valid value, as inhabited land can lie below sea level.
        QTest::newRow("Sídney bajo el nivel del mar")
            << std::optional(prueba::LugarDe(151.2093, "Australia/Sydney", -3.0, ModoHora::Oficial))
            << Ocurrencia::Primera << "151.2093"
            << "Australia/Sydney"
            << "-3" << true;
    }
}

// The fields show the members, and OK without touching them gives the same members back.
void PruebaDialogoFechaHora::lugarIdaYVuelta() {
    QFETCH(std::optional<modelo::Lugar>, lugar);
    QFETCH(modelo::Ocurrencia, ocurrencia);
    QFETCH(QString, longitud);
    QFETCH(QString, huso);
    QFETCH(QString, elevacion);
    QFETCH(bool, oficial);

    CDialogoFechaHora dialogo;
    // The autumn repeat at Madrid, so that a second occurrence can stand.
    dialogo.fecha = Momento(2024, 10, 27, 0, 0, 0);
    // Madrid turns its clocks back from 03:00 to 02:00 that night, so 02:30 happens twice.
    dialogo.hora = Momento(2024, 10, 27, 2, 30, 0);
    dialogo.latitud = 40.4;
    dialogo.lugar = lugar;
    dialogo.ocurrencia = ocurrencia;
    dialogo.show();
    QCOMPARE(Edit(dialogo, "longitud")->text(), longitud);
    QCOMPARE(Huso(dialogo)->currentText(), huso);
    QCOMPARE(Edit(dialogo, "elevacion")->text(), elevacion);
    QCOMPARE(Radio(dialogo, "horaOficial")->isChecked(), oficial);
    QCOMPARE(Radio(dialogo, "horaSolar")->isChecked(), !oficial);
    // The box mirrors the occurrence member, and the last comparison of the test checks that OK
    // reads it back.
    QCOMPARE(SegundaVez(dialogo)->isChecked(), ocurrencia == modelo::Ocurrencia::Segunda);
    QCOMPARE(PulsarOk(dialogo), QString());
    QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    QVERIFY(dialogo.lugar == lugar);
    QCOMPARE(dialogo.ocurrencia, ocurrencia);
}

void PruebaDialogoFechaHora::lugarTecleado_data() {
    QTest::addColumn<TextosLugar>("textos");
    QTest::addColumn<QString>("mensaje"); // empty: accepted
    QTest::addColumn<QString>("foco");    // the field that takes the focus on a refusal
    QTest::addColumn<std::optional<modelo::Lugar>>("lugar");

    using modelo::ModoHora;
    // In an accepted row this means that the dialog ends without a place. In the refused rows it
    // is filler, as those are compared with the place held before.
    const std::optional<modelo::Lugar> ninguno;
    const QString rango = QStringLiteral("Longitud: introduzca un número entre -180° y 180°.");
    // Builds the expected warning from the model's own error text, so these rows do not repeat
    // words that belong to the model.
    const auto delModelo = [](const std::string& mensaje) {
        return TextoRechazo(QStringLiteral("Huso horario"), QString::fromStdString(mensaje));
    };
    // All empty in solar time is accepted and removes the place the dialog had, rather than being
    // taken as three missing values.
    QTest::newRow("nada en hora solar: sin lugar") << TextosLugar{} << ""
                                                   << "" << ninguno;
    QTest::newRow("blancos: sin lugar") << TextosLugar{" ", "  ", " "} << ""
                                        << "" << ninguno;
    // In solar time the longitude is enough: the empty zone becomes UTC+00:00, and the comma is
    // read as a decimal point.
    QTest::newRow("sólo longitud en hora solar")
        << TextosLugar{"-3,7", "", ""} << ""
        << "" << std::optional(prueba::LugarDe(-3.7, "UTC+00:00", std::nullopt, ModoHora::Solar));
    // An empty elevation stays unknown (nullopt) and does not turn into 0, which would be a real
    // height.
    QTest::newRow("elevación vacía")
        << TextosLugar{"10", "UTC+01:00", "", true} << ""
        << "" << std::optional(prueba::LugarDe(10, "UTC+01:00", std::nullopt, ModoHora::Oficial));
    QTest::newRow("elevación con número")
        << TextosLugar{"10", "UTC+01:00", "650", true} << ""
        << "" << std::optional(prueba::LugarDe(10, "UTC+01:00", 650.0, ModoHora::Oficial));
    // The zone is stored in its full form: "UTC-7" with blanks around it becomes "UTC-07:00".
    QTest::newRow("desfase entre blancos")
        << TextosLugar{"-105.1786", "  UTC-7 ", "", true} << ""
        << ""
        << std::optional(prueba::LugarDe(-105.1786, "UTC-07:00", std::nullopt, ModoHora::Oficial));
    // Both values stand on their limit and are accepted: -180° is in the longitude's range and
    // UTC-12:00 is the lowest offset.
    QTest::newRow("longitud límite")
        << TextosLugar{"-180", "UTC-12:00", "", true} << ""
        << "" << std::optional(prueba::LugarDe(-180, "UTC-12:00", std::nullopt, ModoHora::Oficial));
    QTest::newRow("longitud 181") << TextosLugar{"181", "UTC+01:00", "", true} << rango
                                  << "longitud" << ninguno;
    QTest::newRow("longitud con letras")
        << TextosLugar{"tres", "", ""} << rango << "longitud" << ninguno;
    // Official time needs both the longitude and the zone. With the two of them empty, only the
    // longitude, the first in the group, is reported.
    QTest::newRow("hora oficial sin nada")
        << TextosLugar{"", "", "", true}
        << "Longitud: introduzca la del lugar, entre -180° y 180° (positiva al este)."
        << "longitud" << ninguno;
    QTest::newRow("hora oficial sin huso")
        << TextosLugar{"-3.7", "", "", true}
        << "Huso horario: elija el del lugar, como Europe/Madrid, o escriba un desfase fijo, como "
           "UTC+05:30."
        << "huso" << ninguno;
    // The wording depends on the machine. With a list of zones the dialog explains how to search
    // it; without one the error of HusoHorario::Leer is shown after the field's name.
    QTest::newRow("huso mal escrito")
        << TextosLugar{"-3.7", "Europe/Madird", "", true}
        << (HayZonas() ? QStringLiteral("Huso horario: «Europe/Madird» no es un huso de la lista; "
                                        "escriba parte del nombre para buscarlo, como «madrid», o "
                                        "un desfase fijo, como UTC+05:30.")
                       : delModelo(modelo::HusoHorario::Leer("Europe/Madird").Mensaje()))
        << "huso" << ninguno;
    // This row and the next leave solar time selected, so a zone that is filled in must be valid
    // even there.
    QTest::newRow("desfase fuera de los husos")
        << TextosLugar{"-3.7", "UTC+15:00", ""}
        << QStringLiteral("Huso horario: desfase horario fuera de UTC-12:00 a UTC+14:00: "
                          "\"UTC+15:00\".")
        << "huso" << ninguno;
    QTest::newRow("desfase mal escrito")
        << TextosLugar{"-3.7", "UTC+5:3", ""}
        << QStringLiteral("Huso horario: desfase horario mal escrito: \"UTC+5:3\" (se espera, por "
                          "ejemplo, UTC+05:30).")
        << "huso" << ninguno;
    // The limits come from the model's constants, so the expected text follows them if they
    // change.
    const QString elevacion = QStringLiteral("Elevación: introduzca un número entre %1 y %2 m.")
                                  .arg(modelo::kElevacionMinimaLugar)
                                  .arg(modelo::kElevacionMaximaLugar);
    QTest::newRow("elevación con letras")
        << TextosLugar{"-3.7", "UTC+01:00", "alta"} << elevacion << "elevacion" << ninguno;
    QTest::newRow("elevación de avión")
        << TextosLugar{"-3.7", "UTC+01:00", "12000"} << elevacion << "elevacion" << ninguno;
}

void PruebaDialogoFechaHora::lugarTecleado() {
    QFETCH(TextosLugar, textos);
    QFETCH(QString, mensaje);
    QFETCH(QString, foco);
    QFETCH(std::optional<modelo::Lugar>, lugar);

    // Different from the place any row expects, so the test can tell a place that was replaced or
    // removed from one that a refusal left untouched.
    const std::optional<modelo::Lugar> antes =
        prueba::LugarDe(1.0, "UTC+02:00", 5.0, modelo::ModoHora::Solar);
    CDialogoFechaHora dialogo;
    dialogo.fecha = Momento(2024, 6, 21, 0, 0, 0);
    dialogo.hora = Momento(2024, 6, 21, 12, 0, 0);
    dialogo.lugar = antes;
    dialogo.show();
    dialogo.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialogo));
    TeclearLugar(dialogo, textos);
    QCOMPARE(PulsarOk(dialogo), mensaje);
    if (mensaje.isEmpty()) {
        QCOMPARE(dialogo.result(), int(QDialog::Accepted));
        QVERIFY(dialogo.lugar == lugar);
        return;
    }
    QVERIFY(dialogo.isVisible());
    // Even the parts that were valid, such as the longitude when only the zone is wrong, must not
    // have been stored.
    QVERIFY(dialogo.lugar == antes);
    QWidget* enfocado = dialogo.focusWidget();
    QVERIFY(enfocado != nullptr);
    // The zone's text is its list's.
    const QString nombre = enfocado == Huso(dialogo)->lineEdit() ? Huso(dialogo)->objectName()
                                                                 : enfocado->objectName();
    QCOMPARE(nombre, foco);
}

void PruebaDialogoFechaHora::buscarHuso_data() {
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("encontrado");
    QTest::newRow("ciudad en minúsculas") << "madrid"
                                          << "Europe/Madrid";
    QTest::newRow("mayúsculas en medio") << "KOLKATA"
                                         << "Asia/Kolkata";
    // Zone names join their words with underscores, so the underscore is part of the search text.
    QTest::newRow("parte del nombre") << "_york"
                                      << "America/New_York";
}

// Any part of a zone's name, in any case, finds it.
void PruebaDialogoFechaHora::buscarHuso() {
    QFETCH(QString, tecleado);
    QFETCH(QString, encontrado);
    if (!HayZonas()) {
        QSKIP("no tz database on this machine");
    }
    CDialogoFechaHora dialogo;
    dialogo.show();
    QComboBox* huso = Huso(dialogo);
    // One entry for each zone name of the model, with none added or dropped by the dialog.
    QCOMPARE(huso->count(), static_cast<int>(modelo::NombresHusos().size()));
    QCompleter* busqueda = huso->completer();
    QVERIFY(busqueda != nullptr);
    // Completers match the start of an entry unless told otherwise, and then "madrid" would not
    // find "Europe/Madrid".
    QCOMPARE(busqueda->filterMode(), Qt::MatchContains);
    // Sets the search text directly on the completer, so the matches can be read without opening
    // its popup.
    busqueda->setCompletionPrefix(tecleado);
    QStringList hallados;
    for (int i = 0; i < busqueda->completionCount(); ++i) {
        // currentCompletion() gives the match of the current row, so the row has to be moved
        // before each reading.
        busqueda->setCurrentRow(i);
        hallados << busqueda->currentCompletion();
    }
    QVERIFY2(hallados.contains(encontrado), qPrintable(hallados.join(u',')));
    // Finding the expected zone is not enough, as an unfiltered list would hold it too: each match
    // must contain the typed text.
    for (const QString& h : hallados) {
        QVERIFY2(h.contains(tecleado, Qt::CaseInsensitive), qPrintable(h));
    }
}

void PruebaDialogoFechaHora::horarioDeVerano_data() {
    QTest::addColumn<QString>("huso");
    QTest::addColumn<bool>("oficial");
    QTest::addColumn<QDateTime>("local");
    QTest::addColumn<bool>("marcarSegunda");
    QTest::addColumn<bool>("rechazada");    // the time is in the spring gap
    QTest::addColumn<bool>("puedeSegunda"); // the choice is offered
    QTest::addColumn<modelo::Ocurrencia>("ocurrencia");

    using modelo::Ocurrencia;
    // Madrid's clocks jump from 02:00 to 03:00 on that day, so 02:30 does not exist in official
    // time.
    const QDateTime primavera(QDate(2024, 3, 31), QTime(2, 30, 0));
    // 02:30 comes first in summer time, at UTC+02:00, and an hour later again in winter time, at
    // UTC+01:00.
    const QDateTime otono(QDate(2024, 10, 27), QTime(2, 30, 0));
    QTest::newRow("Madrid, hueco de primavera")
        << "Europe/Madrid" << true << primavera << false << true << false << Ocurrencia::Primera;
    QTest::newRow("Madrid, repetida, la primera")
        << "Europe/Madrid" << true << otono << false << false << true << Ocurrencia::Primera;
    QTest::newRow("Madrid, repetida, la segunda")
        << "Europe/Madrid" << true << otono << true << false << true << Ocurrencia::Segunda;
    // The second occurrence is marked for a time that comes once, so it has to be ignored and the
    // result is the first.
    QTest::newRow("Madrid, verano corriente")
        << "Europe/Madrid" << true << QDateTime(QDate(2024, 7, 1), QTime(2, 30, 0)) << true << false
        << false << Ocurrencia::Primera;
    // New York changes on another day than Madrid, so the gap must come from the chosen zone's
    // rules.
    QTest::newRow("Nueva York, hueco de primavera")
        << "America/New_York" << true << QDateTime(QDate(2024, 3, 10), QTime(2, 15, 0)) << false
        << true << false << Ocurrencia::Primera;
    // The same date and time that the first row refuses is accepted here, because solar time has
    // no clock changes.
    QTest::newRow("hora solar no tiene hueco")
        << "Europe/Madrid" << false << primavera << false << false << false << Ocurrencia::Primera;
    QTest::newRow("hora solar no repite")
        << "Europe/Madrid" << false << otono << true << false << false << Ocurrencia::Primera;
    // An offset from UTC has no summer time, so even in official time no hour repeats.
    QTest::newRow("desfase fijo no repite")
        << "UTC+01:00" << true << otono << true << false << false << Ocurrencia::Primera;
}

void PruebaDialogoFechaHora::horarioDeVerano() {
    QFETCH(QString, huso);
    QFETCH(bool, oficial);
    QFETCH(QDateTime, local);
    QFETCH(bool, marcarSegunda);
    QFETCH(bool, rechazada);
    QFETCH(bool, puedeSegunda);
    QFETCH(modelo::Ocurrencia, ocurrencia);
    if (!huso.startsWith(QLatin1String("UTC")) && !HayZonas()) {
        QSKIP("no tz database on this machine");
    }

    CDialogoFechaHora dialogo;
    dialogo.fecha = Momento(2024, 6, 21, 0, 0, 0);
    dialogo.hora = Momento(2024, 6, 21, 12, 0, 0);
    dialogo.show();
    dialogo.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialogo));
    QVERIFY(!SegundaVez(dialogo)->isEnabled()); // no place: nothing repeats
    // The longitude is the same for all rows, New York included: the gap and the repeat depend on
    // the zone and the kind of time alone.
    TeclearLugar(dialogo, {QStringLiteral("-3.7"), huso, QString(), oficial});
    dialogo.findChild<QDateEdit*>("fecha")->setDate(local.date());
    dialogo.findChild<QTimeEdit*>("hora")->setTime(local.time());
    // Asked before OK is pressed: the box has to follow the zone, the kind of time, the date and
    // the time as they change.
    QCOMPARE(SegundaVez(dialogo)->isEnabled(), puedeSegunda);
    // setChecked also works on a disabled box, which is how the rows that do not repeat get a mark
    // the dialog must disregard.
    SegundaVez(dialogo)->setChecked(marcarSegunda);

    const modelo::FechaHora tecleado{local.date().year(), local.date().month(),  local.date().day(),
                                     local.time().hour(), local.time().minute(), 0};
    const QString aviso = PulsarOk(dialogo);
    if (rechazada) {
        // The same conversion to UTC that fails for this time supplies the expected words, so the
        // test checks that the model's reason reaches the user under the field's name.
        const auto zona = modelo::HusoHorario::Leer(huso.toStdString());
        QCOMPARE(aviso, TextoRechazo(QStringLiteral("Hora"),
                                     QString::fromStdString(zona->AUtc(tecleado).Mensaje())));
        QVERIFY(!aviso.isEmpty());
        QVERIFY(dialogo.isVisible());
        QCOMPARE(dialogo.focusWidget(), dialogo.findChild<QTimeEdit*>("hora"));
        // The place typed was valid, but a refused time holds it back as well.
        QVERIFY(dialogo.lugar == std::nullopt);
        return;
    }
    QCOMPARE(aviso, QString());
    QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    QVERIFY(dialogo.lugar.has_value());
    QCOMPARE(dialogo.lugar->modo, oficial ? modelo::ModoHora::Oficial : modelo::ModoHora::Solar);
    QCOMPARE(dialogo.ocurrencia, ocurrencia);
    // MomentoDe takes the day from the date member and the time of day from the time member. Both
    // started on 21 June, so the typed values must have reached each of them.
    QCOMPARE(modelo::MomentoDe(dialogo.fecha, dialogo.hora), tecleado);
}

using FilasHorizonte = QList<QPair<QString, QString>>;

void PruebaDialogoFechaHora::horizonteTecleado_data() {
    QTest::addColumn<FilasHorizonte>("filas");
    QTest::addColumn<QString>("mensaje"); // empty: accepted
    QTest::addColumn<modelo::PerfilHorizonte>("horizonte");
    // Takes the profile out of the result without asking whether there is one, so the points given
    // here must be valid and in growing order of azimuth.
    const auto perfil = [](std::vector<modelo::PuntoHorizonte> p) {
        return modelo::PerfilHorizonte::Crear(std::move(p)).Valor();
    };
    QTest::newRow("sin filas: plano") << FilasHorizonte{} << "" << modelo::PerfilHorizonte{};
    // A row whose two cells are empty or blank counts as no row, so a line added and never filled
    // does not prevent OK.
    QTest::newRow("filas vacías: plano")
        << FilasHorizonte{{"", " "}} << "" << modelo::PerfilHorizonte{};
    // The blank row in the middle is passed over and the points on either side of it make the
    // profile.
    QTest::newRow("dos puntos con coma")
        << FilasHorizonte{{"-90", "2,5"}, {"", ""}, {"45.25", "10"}} << ""
        << perfil({{-90.0, 2.5}, {45.25, 10.0}});
    // A half-filled row is an error, not a point at elevation 0. Points are counted from 1, so the
    // second row is point 2.
    QTest::newRow("falta la elevación")
        << FilasHorizonte{{"0", "1"}, {"10", ""}}
        << "Elevación (punto 2 del horizonte): falta el valor." << modelo::PerfilHorizonte{};
    QTest::newRow("azimut fuera")
        << FilasHorizonte{{"200", "1"}}
        << "Azimut (punto 1 del horizonte): introduzca un número entre -180° y 180°."
        << modelo::PerfilHorizonte{};
    QTest::newRow("elevación con letras")
        << FilasHorizonte{{"0", "alto"}}
        << "Elevación (punto 1 del horizonte): introduzca un número entre 0° y 90°."
        << modelo::PerfilHorizonte{};
    // Each cell is fine by itself, and only the order fails, so the message names the horizon and
    // the point and no column.
    QTest::newRow("azimuts que no crecen")
        << FilasHorizonte{{"10", "1"}, {"5", "1"}}
        << "Horizonte: el punto 2 del horizonte no sigue al anterior: los azimuts deben crecer."
        << modelo::PerfilHorizonte{};
}

// The table's rows read into the horizon, or refused naming the point and its column; a
// refusal leaves the horizon as it was, and the focus on the table.
void PruebaDialogoFechaHora::horizonteTecleado() {
    QFETCH(FilasHorizonte, filas);
    QFETCH(QString, mensaje);
    QFETCH(modelo::PerfilHorizonte, horizonte);
    CDialogoFechaHora dialogo;
    dialogo.fecha = Momento(2024, 6, 21, 0, 0, 0);
    dialogo.hora = Momento(2024, 6, 21, 12, 0, 0);
    const modelo::PerfilHorizonte antes = modelo::PerfilHorizonte::Crear({{3.0, 3.0}}).Valor();
    dialogo.horizonte = antes;
    dialogo.show();
    dialogo.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialogo));
    auto* tabla = dialogo.findChild<QTableWidget*>(QStringLiteral("horizonte"));
    QVERIFY(tabla != nullptr);
    // The one point of the earlier horizon shows as one row: the table is filled from the member
    // when the dialog opens.
    QCOMPARE(tabla->rowCount(), 1);
    QCOMPARE(tabla->item(0, 0)->text(), QStringLiteral("3"));
    // Removes the row of the earlier horizon, so that OK reads only what this test types.
    tabla->setRowCount(0);
    for (const auto& [azimut, elevacion] : filas) {
        QTest::mouseClick(dialogo.findChild<QPushButton*>(QStringLiteral("agregarPuntoHorizonte")),
                          Qt::LeftButton);
        const int fila = tabla->rowCount() - 1;
        // The add button must create the items of both cells along with the row, since item() is
        // null for a cell that has none.
        tabla->item(fila, 0)->setText(azimut);
        tabla->item(fila, 1)->setText(elevacion);
    }
    QCOMPARE(PulsarOk(dialogo), mensaje);
    if (mensaje.isEmpty()) {
        QCOMPARE(dialogo.result(), int(QDialog::Accepted));
        QVERIFY(dialogo.horizonte == horizonte);
        return;
    }
    QVERIFY(dialogo.isVisible());
    QVERIFY(dialogo.horizonte == antes);
    // QCOMPARE wants the same type on both sides, hence the table seen as a plain widget.
    QCOMPARE(dialogo.focusWidget(), static_cast<QWidget*>(tabla));
}

// A PVGIS file fills the table; a bad one is explained with its line and changes nothing.
void PruebaDialogoFechaHora::horizonteDePvgis() {
    CDialogoFechaHora dialogo;
    dialogo.show();
    auto* tabla = dialogo.findChild<QTableWidget*>(QStringLiteral("horizonte"));
    // The macro must expand to a string literal, because QStringLiteral accepts nothing else.
    const QString carpeta = QStringLiteral(TOLVEA_FICHEROS_MODELO);
    QCOMPARE(dialogo.LeerFicheroHorizonte(carpeta + "/horizonte_pvgis.csv"), QString());
    QCOMPARE(tabla->rowCount(), 48);
    // With 48 points spread evenly over 360° the step is 7.5°, so counting from -180° row 24
    // stands at -180 + 24 · 7.5 = 0.
    QCOMPARE(tabla->item(24, 0)->text(), QStringLiteral("0"));
    QCOMPARE(tabla->item(24, 1)->text(), QStringLiteral("5.5"));
    const QString error = dialogo.LeerFicheroHorizonte(carpeta + "/basura.esc");
    QVERIFY2(error.contains(QStringLiteral("Línea 1: ")), qPrintable(error));
    // The bad file must not empty the table or leave it half filled: the rows of the good one are
    // still there.
    QCOMPARE(tabla->rowCount(), 48);
    // A file that could not be read leaves no error pending, so OK accepts the rows that remain
    // and the horizon gets all 48 points.
    QCOMPARE(PulsarOk(dialogo), QString());
    QCOMPARE(dialogo.horizonte.Puntos().size(), std::size_t{48});
}

QTEST_MAIN(PruebaDialogoFechaHora)
#include "test_dialogo_fecha_hora.moc"
