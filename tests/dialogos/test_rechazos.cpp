// Every way the three editing dialogs refuse "OK", one row each: the message names the field,
// the slope where there is one, and the unit the value is in; the focus goes to that field and
// the dialog stays open. No text of a dialog, nor of a refusal, carries the ordinal sign "º" for
// the degree sign "°".
#include "dialogos/DialogoDefinicionNave.h"
#include "dialogos/DialogoDefinicionPaneles.h"
#include "dialogos/DialogoFechaHora.h"
#include "tests/comun/AyudasPrueba.h"

#include "Ayudas.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimeEdit>

#include <functional>
#include <memory>

namespace {

enum class Dialogo { Nave, Paneles, FechaHora };

using Accion = std::function<void(QWidget&)>;

const QChar kOrdinal(0x00BA); // "º", which is not a degree sign

// A dialog as its command opens it on the default hall, whose slopes carry `filas`; "Fecha y
// hora" at a fixed moment without a place.
std::unique_ptr<CDialogoEdicion> Abrir(Dialogo cual, const FilasDePrueba& filas) {
    const modelo::CNave nave;
    const std::array<modelo::CVertiente, 2> vertientes = VertientesDistribuidas(filas);
    switch (cual) {
    case Dialogo::Nave: {
        auto d = std::make_unique<CDialogoDefinicionNave>();
        CargarDesdeNave(*d, nave, vertientes);
        return d;
    }
    case Dialogo::Paneles: {
        auto d = std::make_unique<CDialogoDefinicionPaneles>();
        CargarDesdePaneles(*d, prueba::Definicion(vertientes[0], vertientes[1]), nave);
        return d;
    }
    case Dialogo::FechaHora:
        break;
    }
    auto d = std::make_unique<CDialogoFechaHora>();
    d->fecha = {2024, 6, 21, 0, 0, 0};
    d->hora = {2024, 6, 21, 15, 0, 0};
    d->latitud = 40.4;
    return d;
}

Accion Escribir(const Textos& textos) {
    return [textos](QWidget& dialogo) { Teclear(dialogo, textos); };
}

// The place group typed, in "Hora oficial" or "Hora solar", at a date and time.
Accion EnElLugar(const QString& longitud, const QString& huso, const QString& elevacion,
                 bool oficial, QDateTime local = QDateTime(QDate(2024, 6, 21), QTime(15, 0, 0))) {
    return [=](QWidget& dialogo) {
        Teclear(dialogo, {{"longitud", longitud}, {"elevacion", elevacion}});
        dialogo.findChild<QComboBox*>(QStringLiteral("huso"))->setEditText(huso);
        dialogo
            .findChild<QRadioButton*>(oficial ? QStringLiteral("horaOficial")
                                              : QStringLiteral("horaSolar"))
            ->setChecked(true);
        dialogo.findChild<QDateEdit*>(QStringLiteral("fecha"))->setDate(local.date());
        dialogo.findChild<QTimeEdit*>(QStringLiteral("hora"))->setTime(local.time());
    };
}

// The unit as it follows a number ("0 m", "100 %", "90°"), or as "en m" where the field has no
// range to quote.
bool DiceLaUnidad(const QString& mensaje, const QString& unidad) {
    const QString u = QRegularExpression::escape(unidad);
    const QString patron = unidad == kGrados ? QStringLiteral("\\d") + u
                                             : QStringLiteral("(\\d|\\ben) ") + u + "(\\W|$)";
    return QRegularExpression(patron).match(mensaje).hasMatch();
}

// Every text the user can read in a dialog that is not typed by the user.
QStringList TextosFijos(const QWidget& dialogo) {
    QStringList textos{dialogo.windowTitle()};
    for (const QWidget* w : dialogo.findChildren<QWidget*>()) {
        textos << w->toolTip();
        if (const auto* rotulo = qobject_cast<const QLabel*>(w)) {
            textos << rotulo->text();
        } else if (const auto* boton = qobject_cast<const QAbstractButton*>(w)) {
            textos << boton->text();
        } else if (const auto* grupo = qobject_cast<const QGroupBox*>(w)) {
            textos << grupo->title();
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
            textos << edit->placeholderText();
        }
    }
    return textos;
}

} // namespace

Q_DECLARE_METATYPE(Dialogo)
Q_DECLARE_METATYPE(Accion)

class PruebaRechazos : public QObject {
    Q_OBJECT

private slots:
    void rechazo_data();
    void rechazo();
    void signoDeGrado_data();
    void signoDeGrado();
};

void PruebaRechazos::rechazo_data() {
    QTest::addColumn<Dialogo>("dialogo");
    QTest::addColumn<FilasDePrueba>("filas"); // of both slopes, laid out
    QTest::addColumn<Accion>("teclear");
    QTest::addColumn<bool>("conZonas");     // needs the system's zone database
    QTest::addColumn<QString>("campo");     // object name of the field that takes the focus
    QTest::addColumn<QString>("nombre");    // how the message opens, before ": "
    QTest::addColumn<QString>("vertiente"); // the slope it names as well; empty: none
    QTest::addColumn<QString>("unidad");    // empty: the field has none

    const FilasDePrueba filas;
    const QString derecha = QStringLiteral("Vertiente Derecha");
    const QString izquierda = QStringLiteral("Vertiente Izquierda");
    const auto fila = [](const char* campo, const QString& vertiente) {
        return QString::fromUtf8(campo) + " (" + vertiente + ")";
    };
    const auto nave = [&](const char* caso, const Textos& textos, const QString& campo,
                          const char* nombre, const QString& unidad,
                          const FilasDePrueba& conFilas = FilasDePrueba{},
                          const QString& vertiente = {}) {
        QTest::newRow(caso) << Dialogo::Nave << conFilas << Escribir(textos) << false << campo
                            << QString::fromUtf8(nombre) << vertiente << unidad;
    };
    const auto paneles = [&](const char* caso, const Textos& textos, const QString& campo,
                             const QString& nombre, const QString& unidad,
                             const QString& vertiente = {}) {
        QTest::newRow(caso) << Dialogo::Paneles << filas << Escribir(textos) << false << campo
                            << nombre << vertiente << unidad;
    };
    const auto fecha = [&](const char* caso, const Accion& accion, const QString& campo,
                           const char* nombre, const QString& unidad, bool conZonas = false) {
        QTest::newRow(caso) << Dialogo::FechaHora << filas << accion << conZonas << campo
                            << QString::fromUtf8(nombre) << QString() << unidad;
    };

    // "Dimensiones de la nave": the number and range of each field, the model's rules for a
    // hall, and the layout of the slopes that carry panels.
    nave("alto no es un número", {{"alto", "abc"}}, "alto", "Alto", kMetros);
    nave("ancho vacío", {{"ancho", ""}}, "ancho", "Ancho", kMetros);
    nave("largo con dos puntos", {{"largo", "1.2.3"}}, "largo", "Largo", kMetros);
    nave("orientación fuera de rango", {{"orientacion", "200"}}, "orientacion", "Orientación",
         kGrados);
    nave("orientación no es un número", {{"orientacion", "x"}}, "orientacion", "Orientación",
         kGrados);
    nave("tejado fuera de rango", {{"inclinacionTejado", "-91"}}, "inclinacionTejado",
         "Inclinación tejado", kGrados);
    nave("alto 0", {{"alto", "0"}}, "alto", "Alto", kMetros);
    nave("largo de más de mil kilómetros", {{"largo", "1000001"}}, "largo", "Largo", kMetros);
    nave("tejado vertical", {{"inclinacionTejado", "90"}}, "inclinacionTejado",
         "Inclinación tejado", kGrados);
    nave("alero bajo el suelo", {{"alto", "3"}, {"ancho", "40"}}, "inclinacionTejado",
         "Inclinación tejado", kGrados);
    nave("demasiados paneles en la nave", {{"largo", "100000"}}, "largo", "Largo", kMetros, filas,
         derecha);
    FilasDePrueba juntas;
    juntas.separacionFilas = 0.001;
    nave("demasiadas filas en la nave", {{"largo", "5000"}}, "largo", "Largo", kMetros, juntas,
         derecha);
    FilasDePrueba colgantes;
    colgantes.altoPanel = 3.0;
    colgantes.inclinacion = 0.0;
    colgantes.orientacion = -170.0;
    nave("paneles bajo el suelo al bajar la nave", {{"alto", "1.2"}}, "alto", "Alto", kMetros,
         colgantes, derecha);
    // Rows along the eave whose panels rise over the valley of a butterfly roof.
    FilasDePrueba haciaLaLimahoya;
    haciaLaLimahoya.altoPanel = 3.0;
    haciaLaLimahoya.inclinacion = 10.0;
    haciaLaLimahoya.orientacion = 0.0;
    haciaLaLimahoya.separacionFilas = 4.5;
    nave("paneles que entran en el tejado en mariposa", {{"inclinacionTejado", "-30"}},
         "inclinacionTejado", "Inclinación tejado", kGrados, haciaLaLimahoya, derecha);

    // "Distribución de paneles": each of the eleven fields out of range, the model's rules for
    // a panel, and the layout on the hall.
    paneles("ancho del panel", {{"anchoPanel", "1001"}}, "anchoPanel", "Ancho del panel", kMetros);
    paneles("alto del panel", {{"altoPanel", "-1"}}, "altoPanel", "Alto del panel", kMetros);
    paneles("separación de paneles", {{"separacionPaneles", "1000.5"}}, "separacionPaneles",
            "Separación de paneles", kMetros);
    for (const QString& lado : {derecha, izquierda}) {
        const QString sufijo = lado.section(QLatin1Char(' '), 1);
        const QByteArray caso = (" " + lado).toUtf8();
        paneles(("orientación" + caso).constData(), {{"orientacion" + sufijo, "181"}},
                "orientacion" + sufijo, fila("Orientación de las filas", lado), kGrados);
        paneles(("inclinación" + caso).constData(), {{"inclinacion" + sufijo, "91"}},
                "inclinacion" + sufijo, fila("Inclinación de los paneles", lado), kGrados);
        paneles(("separación" + caso).constData(), {{"separacion" + sufijo, "-1"}},
                "separacion" + sufijo, fila("Separación de filas", lado), kMetros);
        paneles(("inicio" + caso).constData(), {{"inicio" + sufijo, "101"}}, "inicio" + sufijo,
                fila("Inicio", lado), kPorCiento);
    }
    paneles("inicio no es un número", {{"inicioDerecha", "abc"}}, "inicioDerecha",
            fila("Inicio", derecha), kPorCiento);
    paneles("panel sin ancho", {{"anchoPanel", "0"}}, "anchoPanel", "Ancho del panel", kMetros);
    paneles("panel sin alto", {{"altoPanel", "0"}}, "altoPanel", "Alto del panel", kMetros);
    paneles("filas sin separación", {{"separacionDerecha", "0"}}, "separacionDerecha",
            fila("Separación de filas", derecha), kMetros);
    paneles("demasiadas filas", {{"separacionIzquierda", "0.000001"}}, "separacionIzquierda",
            fila("Separación de filas", izquierda), kMetros);
    // The panel is shared: the field goes without a slope, the reason names the one that fails.
    paneles("demasiados paneles", {{"anchoPanel", "0.0002"}, {"separacionPaneles", "0"}},
            "anchoPanel", "Ancho del panel", kMetros, derecha);
    // Flat panels 1 m deep in rows 0.8 m apart: on the separation the user typed.
    paneles("filas planas que se cruzan",
            {{"altoPanel", "1"}, {"inclinacionDerecha", "0"}, {"separacionDerecha", "0.8"}},
            "separacionDerecha", fila("Separación de filas", derecha), kMetros, derecha);
    // The separation left as it was: on the tilt that laid the panels flat.
    paneles("filas planas que se cruzan al bajar la inclinación",
            {{"altoPanel", "1"}, {"inclinacionIzquierda", "0"}}, "inclinacionIzquierda",
            fila("Inclinación de los paneles", izquierda), kGrados, izquierda);
    paneles("paneles bajo el suelo",
            {{"altoPanel", "1000"}, {"inclinacionDerecha", "1"}, {"orientacionDerecha", "-170"}},
            "altoPanel", fila("Alto del panel", derecha), kMetros);

    // "Fecha y hora": the latitude, and the place group in both clocks.
    fecha("latitud fuera de rango", Escribir({{"latitud", "91"}}), "latitud", "Latitud", kGrados);
    fecha("latitud no es un número", Escribir({{"latitud", "abc"}}), "latitud", "Latitud", kGrados);
    fecha("hora oficial sin longitud", EnElLugar("", "UTC+01:00", "", true), "longitud", "Longitud",
          kGrados);
    fecha("longitud fuera de rango", EnElLugar("181", "", "", false), "longitud", "Longitud",
          kGrados);
    fecha("longitud no es un número", EnElLugar("tres", "", "", false), "longitud", "Longitud",
          kGrados);
    fecha("hora oficial sin huso", EnElLugar("-3.7", "", "", true), "huso", "Huso horario", {});
    fecha("huso que no existe", EnElLugar("-3.7", "Europe/Madird", "", false), "huso",
          "Huso horario", {});
    fecha("desfase mal escrito", EnElLugar("-3.7", "UTC+5:3", "", false), "huso", "Huso horario",
          {});
    fecha("desfase fuera de los husos", EnElLugar("-3.7", "UTC+15:00", "", false), "huso",
          "Huso horario", {});
    fecha("elevación no es un número", EnElLugar("-3.7", "", "alta", false), "elevacion",
          "Elevación", kMetros);
    fecha("elevación fuera de rango", EnElLugar("-3.7", "", "12000", false), "elevacion",
          "Elevación", kMetros);
    fecha("hora que el reloj se salta",
          EnElLugar("-3.7", "Europe/Madrid", "", true,
                    QDateTime(QDate(2024, 3, 31), QTime(2, 30, 0))),
          "hora", "Hora", {}, true);
    fecha("fecha fuera de los años del sol",
          EnElLugar("-3.7", "UTC+01:00", "", true, QDateTime(QDate(7000, 6, 21), QTime(12, 0, 0))),
          "fecha", "Fecha", {});
}

void PruebaRechazos::rechazo() {
    QFETCH(Dialogo, dialogo);
    QFETCH(FilasDePrueba, filas);
    QFETCH(Accion, teclear);
    QFETCH(bool, conZonas);
    QFETCH(QString, campo);
    QFETCH(QString, nombre);
    QFETCH(QString, vertiente);
    QFETCH(QString, unidad);
    if (conZonas && modelo::NombresHusos().empty()) {
        QSKIP("no tz database on this machine");
    }

    const std::unique_ptr<CDialogoEdicion> d = Abrir(dialogo, filas);
    d->show();
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    teclear(*d);

    const QString mensaje = PulsarOk(*d);
    QVERIFY2(mensaje.startsWith(nombre + QStringLiteral(": ")), qPrintable(mensaje));
    QVERIFY2(vertiente.isEmpty() || mensaje.contains(vertiente), qPrintable(mensaje));
    QVERIFY2(unidad.isEmpty() || DiceLaUnidad(mensaje, unidad), qPrintable(mensaje));
    QVERIFY2(!mensaje.contains(kOrdinal), qPrintable(mensaje));
    QVERIFY(d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Rejected));
    QWidget* foco = d->focusWidget();
    QVERIFY(foco != nullptr);
    QCOMPARE(foco->objectName(), campo);
}

void PruebaRechazos::signoDeGrado_data() {
    QTest::addColumn<Dialogo>("dialogo");
    QTest::addColumn<QStringList>("angulos"); // fields in degrees

    QTest::newRow("Nave") << Dialogo::Nave << QStringList{"orientacion", "inclinacionTejado"};
    QTest::newRow("Paneles") << Dialogo::Paneles
                             << QStringList{"orientacionDerecha", "inclinacionDerecha",
                                            "orientacionIzquierda", "inclinacionIzquierda"};
    QTest::newRow("Fecha y hora") << Dialogo::FechaHora << QStringList{"latitud", "longitud"};
}

// Every angle shows U+00B0 beside it, and no text of the dialog holds the ordinal sign.
void PruebaRechazos::signoDeGrado() {
    QFETCH(Dialogo, dialogo);
    QFETCH(QStringList, angulos);

    const std::unique_ptr<CDialogoEdicion> d = Abrir(dialogo, FilasDePrueba{});
    for (const QString& angulo : angulos) {
        QCOMPARE(Fila(*d, Edit(*d, angulo)).second, QString(QChar(0x00B0)));
    }
    for (const QString& texto : TextosFijos(*d)) {
        QVERIFY2(!texto.contains(kOrdinal), qPrintable(texto));
    }
}

QTEST_MAIN(PruebaRechazos)
#include "test_rechazos.moc"
