// The date and time dialog: latitude edit, calendar date picker, time with seconds.
#include "dialogos/DialogoFechaHora.h"

#include "dialogos/TecleoPorCifras.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// The locale's short date, but always with four-digit years, since a two-digit year would hide
// the century and any year may be chosen, and two-digit days and months, so that each digit
// typed has its place.
QString FormatoFechaCorta() {
    return CTecleoPorCifras::FormatoDeAnchoFijo(QLocale().dateFormat(QLocale::ShortFormat));
}

} // namespace

CDialogoFechaHora::CDialogoFechaHora(QWidget* parent)
    : CDialogoEdicion(parent, QStringLiteral("Fecha y hora")) {
    auto* raiz = new QVBoxLayout(this);
    auto* rejilla = new QGridLayout;
    raiz->addLayout(rejilla);

    auto* editLatitud = new QLineEdit(this);
    editLatitud->setObjectName(QStringLiteral("latitud"));
    editLatitud->setAlignment(Qt::AlignLeft);

    editFecha_ = new QDateEdit(this);
    editFecha_->setObjectName(QStringLiteral("fecha"));
    editFecha_->setCalendarPopup(true);
    editFecha_->setDisplayFormat(FormatoFechaCorta());
    editFecha_->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
    editFecha_->setAlignment(Qt::AlignRight);

    editHora_ = new QTimeEdit(this);
    editHora_->setObjectName(QStringLiteral("hora"));
    editHora_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    editHora_->setAlignment(Qt::AlignRight);
    new CTecleoPorCifras(editFecha_);
    new CTecleoPorCifras(editHora_);

    const auto fila = [&](int numero, const QString& texto, QWidget* campo) {
        auto* rotulo = new QLabel(texto, this);
        rotulo->setBuddy(campo);
        rejilla->addWidget(rotulo, numero, 0);
        rejilla->addWidget(campo, numero, 1);
    };
    fila(0, QStringLiteral("Latitud"), editLatitud);
    fila(1, QStringLiteral("Fecha"), editFecha_);
    fila(2, QStringLiteral("Hora"), editHora_);
    raiz->addLayout(CrearBotones());

    // Southern latitudes are not modelled.
    AgregarCampo(editLatitud, latitud, Rango{0.0, 90.0});
}

void CDialogoFechaHora::MostrarOtros() {
    editFecha_->setDate(QDate(fecha.anio, fecha.mes, fecha.dia));
    editHora_->setTime(QTime(hora.hora, hora.minuto, hora.segundo));
}

void CDialogoFechaHora::GuardarOtros() {
    const QDate dia = editFecha_->date();
    fecha.anio = dia.year();
    fecha.mes = dia.month();
    fecha.dia = dia.day();
    const QTime momento = editHora_->time();
    hora.hora = momento.hour();
    hora.minuto = momento.minute();
    hora.segundo = momento.second();
}
