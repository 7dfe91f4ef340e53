// The date and time dialog: latitude edit, calendar date picker, time with seconds, and the
// place group with longitude, zone chosen by search, elevation and the kind of clock.
#include "dialogos/DialogoFechaHora.h"

#include "dialogos/TecleoPorCifras.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The locale's short date, but always with four-digit years, since a two-digit year would hide
// the century and any year may be chosen, and two-digit days and months, so that each digit
// typed has its place.
QString FormatoFechaCorta() {
    return CTecleoPorCifras::FormatoDeAnchoFijo(QLocale().dateFormat(QLocale::ShortFormat));
}

QString Texto(const std::string& s) {
    return QString::fromStdString(s);
}

// Why a zone's text is refused. A name that is not in the list gets our words, which say where
// to look; a fixed offset, or a machine without the zone database, the model's.
QString ErrorDeHuso(const std::string& texto, const modelo::Resultado<modelo::HusoHorario>& h) {
    const std::vector<std::string>& nombres = modelo::NombresHusos();
    const bool desfase = texto.starts_with("UTC+") || texto.starts_with("UTC-");
    if (!desfase && !nombres.empty() &&
        !std::binary_search(nombres.begin(), nombres.end(), texto)) {
        return QStringLiteral("«%1» no es un huso de la lista; escriba parte del nombre para "
                              "buscarlo, como «madrid», o un desfase fijo, como UTC+05:30.")
            .arg(Texto(texto));
    }
    return Texto(h.Mensaje());
}

// The fields as the rows name them, and their units, for the refusals.
const DescripcionCampo kCampoLatitud{QStringLiteral("Latitud"), kGrados};
const DescripcionCampo kCampoLongitud{QStringLiteral("Longitud"), kGrados};
const DescripcionCampo kCampoElevacion{QStringLiteral("Elevación"), kMetros};
const QString kCampoHuso = QStringLiteral("Huso horario");
const QString kCampoFecha = QStringLiteral("Fecha");
const QString kCampoHora = QStringLiteral("Hora");

} // namespace

CDialogoFechaHora::CDialogoFechaHora(QWidget* parent)
    : CDialogoEdicion(parent, QStringLiteral("Fecha y hora")) {
    auto* raiz = new QVBoxLayout(this);
    auto* rejilla = new QGridLayout;
    raiz->addLayout(rejilla);

    editLatitud_ = new QLineEdit(this);
    editLatitud_->setObjectName(QStringLiteral("latitud"));
    editLatitud_->setAlignment(Qt::AlignLeft);
    editLatitud_->setToolTip(QStringLiteral("Grados, positiva al norte del ecuador"));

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

    const auto fila = [this](QGridLayout* en, int numero, const QString& texto, QWidget* campo) {
        auto* rotulo = new QLabel(texto, this);
        rotulo->setBuddy(campo);
        en->addWidget(rotulo, numero, 0);
        en->addWidget(campo, numero, 1);
    };
    fila(rejilla, 0, kCampoLatitud.nombre, editLatitud_);
    rejilla->addWidget(new QLabel(kCampoLatitud.unidad, this), 0, 2);
    fila(rejilla, 1, kCampoFecha, editFecha_);
    fila(rejilla, 2, kCampoHora, editHora_);

    auto* grupo = new QGroupBox(QStringLiteral("Lugar"), this);
    auto* rejillaLugar = new QGridLayout(grupo);
    editLongitud_ = AgregarFilaNumerica(grupo, rejillaLugar, 0, kCampoLongitud.nombre,
                                        kCampoLongitud.unidad, QStringLiteral("longitud"));
    editLongitud_->setToolTip(QStringLiteral("Grados, positiva al este de Greenwich"));

    huso_ = new QComboBox(grupo);
    huso_->setObjectName(QStringLiteral("huso"));
    huso_->setEditable(true);
    huso_->setInsertPolicy(QComboBox::NoInsert);
    huso_->lineEdit()->setObjectName(QStringLiteral("textoHuso"));
    for (const std::string& nombre : modelo::NombresHusos()) {
        huso_->addItem(Texto(nombre));
    }
    huso_->lineEdit()->setPlaceholderText(QStringLiteral("Europe/Madrid o UTC+05:30"));
    huso_->setToolTip(QStringLiteral("Un huso de la lista (escriba parte del nombre para "
                                     "buscarlo) o un desfase fijo como UTC+05:30"));
    // Any part of the name finds it: "madrid", "york", "kolkata".
    auto* busqueda = new QCompleter(huso_->model(), huso_);
    busqueda->setFilterMode(Qt::MatchContains);
    busqueda->setCaseSensitivity(Qt::CaseInsensitive);
    busqueda->setCompletionMode(QCompleter::PopupCompletion);
    huso_->setCompleter(busqueda);
    fila(rejillaLugar, 1, kCampoHuso, huso_);

    editElevacion_ = AgregarFilaNumerica(grupo, rejillaLugar, 2, kCampoElevacion.nombre,
                                         kCampoElevacion.unidad, QStringLiteral("elevacion"));
    editElevacion_->setToolTip(QStringLiteral("Vacía: al nivel del mar"));

    horaSolar_ = new QRadioButton(QString::fromUtf8(modelo::kTextoHoraSolar), grupo);
    horaSolar_->setObjectName(QStringLiteral("horaSolar"));
    horaSolar_->setToolTip(QStringLiteral("La hora es la solar: a las 12:00 el sol culmina"));
    horaOficial_ = new QRadioButton(QString::fromUtf8(modelo::kTextoHoraOficial), grupo);
    horaOficial_->setObjectName(QStringLiteral("horaOficial"));
    horaOficial_->setToolTip(
        QStringLiteral("La hora es la legal del huso, con el horario de verano"));
    auto* modos = new QHBoxLayout;
    modos->addWidget(horaSolar_);
    modos->addWidget(horaOficial_);
    modos->addStretch();
    rejillaLugar->addLayout(modos, 3, 0, 1, 3);

    segundaVez_ = new QCheckBox(QStringLiteral("Segunda vez (hora repetida)"), grupo);
    segundaVez_->setObjectName(QStringLiteral("segundaVez"));
    segundaVez_->setToolTip(QStringLiteral("Al retrasar el reloj en otoño esta hora se vive dos "
                                           "veces; sin marcar, la primera"));
    rejillaLugar->addWidget(segundaVez_, 4, 0, 1, 3);
    raiz->addWidget(grupo);
    raiz->addLayout(CrearBotones());

    AgregarCampo(editLatitud_, latitud, kCampoLatitud, Rango{-90.0, 90.0});

    connect(editFecha_, &QDateEdit::dateChanged, this, &CDialogoFechaHora::ActualizarSegundaVez);
    connect(editHora_, &QTimeEdit::timeChanged, this, &CDialogoFechaHora::ActualizarSegundaVez);
    connect(huso_, &QComboBox::editTextChanged, this, &CDialogoFechaHora::ActualizarSegundaVez);
    connect(horaOficial_, &QRadioButton::toggled, this, &CDialogoFechaHora::ActualizarSegundaVez);
}

void CDialogoFechaHora::MostrarOtros() {
    editFecha_->setDate(QDate(fecha.anio, fecha.mes, fecha.dia));
    editHora_->setTime(QTime(hora.hora, hora.minuto, hora.segundo));
    editLongitud_->setText(lugar ? FormatearNumero(lugar->longitud) : QString());
    huso_->setCurrentIndex(-1);
    huso_->setEditText(lugar ? Texto(lugar->huso.Texto()) : QString());
    editElevacion_->setText(lugar && lugar->elevacion ? FormatearNumero(*lugar->elevacion)
                                                      : QString());
    const bool oficial = lugar && lugar->modo == modelo::ModoHora::Oficial;
    (oficial ? horaOficial_ : horaSolar_)->setChecked(true);
    segundaVez_->setChecked(ocurrencia == modelo::Ocurrencia::Segunda);
    ActualizarSegundaVez();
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
    lugar = LeerLugar().lugar;
    ocurrencia = OcurrenciaElegida();
}

modelo::FechaHora CDialogoFechaHora::MomentoTecleado() const {
    const QDate dia = editFecha_->date();
    const QTime momento = editHora_->time();
    return {dia.year(), dia.month(), dia.day(), momento.hour(), momento.minute(), momento.second()};
}

modelo::Ocurrencia CDialogoFechaHora::OcurrenciaElegida() const {
    return segundaVez_->isEnabled() && segundaVez_->isChecked() ? modelo::Ocurrencia::Segunda
                                                                : modelo::Ocurrencia::Primera;
}

CDialogoFechaHora::LecturaLugar CDialogoFechaHora::LeerLugar() const {
    const QString longitud = editLongitud_->text().trimmed();
    const QString huso = huso_->currentText().trimmed();
    const QString elevacion = editElevacion_->text().trimmed();
    const bool oficial = horaOficial_->isChecked();
    if (!oficial && longitud.isEmpty() && huso.isEmpty() && elevacion.isEmpty()) {
        return {}; // solar time of no place in particular
    }
    const auto fallo = [](QWidget* campo, QString mensaje) {
        return LecturaLugar{std::nullopt, FalloValidacion{campo, std::move(mensaje)}};
    };
    const Rango rangoLongitud{-180.0, 180.0};
    if (longitud.isEmpty()) {
        return fallo(editLongitud_,
                     TextoRechazo(kCampoLongitud.nombre,
                                  QStringLiteral("introduzca la del lugar, entre %1 y %2 "
                                                 "(positiva al este).")
                                      .arg(ConUnidad(rangoLongitud.minimo, kGrados),
                                           ConUnidad(rangoLongitud.maximo, kGrados))));
    }
    if (QString error = ErrorDeNumero(longitud, kCampoLongitud, rangoLongitud); !error.isEmpty()) {
        return fallo(editLongitud_, std::move(error));
    }
    modelo::Lugar leido;
    leido.longitud = LeerNumero(longitud).value_or(0.0);
    leido.modo = oficial ? modelo::ModoHora::Oficial : modelo::ModoHora::Solar;
    if (!huso.isEmpty()) {
        const std::string nombre = huso.toStdString();
        const modelo::Resultado<modelo::HusoHorario> h = modelo::HusoHorario::Leer(nombre);
        if (!h) {
            return fallo(huso_->lineEdit(), TextoRechazo(kCampoHuso, ErrorDeHuso(nombre, h)));
        }
        leido.huso = *h;
    } else if (oficial) {
        // Solar time does not read the zone; the legal time is the zone's.
        return fallo(huso_->lineEdit(),
                     TextoRechazo(kCampoHuso, QStringLiteral("elija el del lugar, como "
                                                             "Europe/Madrid, o escriba un desfase "
                                                             "fijo, como UTC+05:30.")));
    }
    if (!elevacion.isEmpty()) {
        if (QString error =
                ErrorDeNumero(elevacion, kCampoElevacion,
                              Rango{modelo::kElevacionMinimaLugar, modelo::kElevacionMaximaLugar});
            !error.isEmpty()) {
            return fallo(editElevacion_, std::move(error));
        }
        leido.elevacion = LeerNumero(elevacion);
    }
    if (const std::string error = modelo::ErrorDeLugar(leido); !error.empty()) {
        return fallo(editLongitud_, TextoRechazo(kCampoLongitud.nombre, Texto(error)));
    }
    return {leido, std::nullopt};
}

std::optional<FalloValidacion> CDialogoFechaHora::ValidarConjunto() const {
    const LecturaLugar leido = LeerLugar();
    if (leido.fallo) {
        return leido.fallo;
    }
    const modelo::FechaHora momento = MomentoTecleado();
    if (leido.lugar && leido.lugar->modo == modelo::ModoHora::Oficial) {
        const auto utc = leido.lugar->huso.AUtc(momento, OcurrenciaElegida());
        if (!utc) {
            return FalloValidacion{editHora_, TextoRechazo(kCampoHora, Texto(utc.Mensaje()))};
        }
    }
    // What remains is the date: the precise sun covers a span of years.
    const auto sol =
        modelo::SolDelMomento(ValorDe(editLatitud_), momento, leido.lugar, OcurrenciaElegida());
    if (!sol) {
        return FalloValidacion{editFecha_, TextoRechazo(kCampoFecha, Texto(sol.Mensaje()))};
    }
    return std::nullopt;
}

void CDialogoFechaHora::ActualizarSegundaVez() {
    bool repetida = false;
    if (horaOficial_->isChecked()) {
        const auto h = modelo::HusoHorario::Leer(huso_->currentText().trimmed().toStdString());
        repetida = h && h->Clasificar(MomentoTecleado()) == modelo::TipoHoraLocal::Repetida;
    }
    segundaVez_->setEnabled(repetida);
}
