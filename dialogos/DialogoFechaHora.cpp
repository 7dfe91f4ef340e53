// The date and time dialog: latitude edit, calendar date picker, time with seconds, and the
// place group with longitude, zone chosen by search, elevation and the kind of clock.
#include "dialogos/DialogoFechaHora.h"

#include "dialogos/TecleoPorCifras.h"
#include "modelo/entorno/FicheroHorizonte.h"
#include "modelo/texto/SeisDecimales.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// The locale's short date, but always with four-digit years, since a two-digit year would hide
// the century and any year may be chosen, and two-digit days and months, so that each digit
// typed has its place.
QString FormatoFechaCorta() {
    return CTecleoPorCifras::FormatoDeAnchoFijo(QLocale().dateFormat(QLocale::ShortFormat));
}

// The model's strings are taken as UTF-8, which keeps the accents of its messages.
QString Texto(const std::string& s) {
    return QString::fromStdString(s);
}

// Why a zone's text is refused. A name that is not in the list gets our words, which say where
// to look; a fixed offset, or a machine without the zone database, the model's.
QString ErrorDeHuso(const std::string& texto, const modelo::Resultado<modelo::HusoHorario>& h) {
    const std::vector<std::string>& nombres = modelo::NombresHusos();
    // The prefix is matched in capitals: "UTC+25" counts as an offset and, if refused, gets the
    // model's message, while "utc+5" is looked up as a name.
    const bool desfase = texto.starts_with("UTC+") || texto.starts_with("UTC-");
    // The binary search needs NombresHusos in ascending order. An empty list skips it, since no
    // name could be found there.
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
const QString kCampoHorizonte = QStringLiteral("Horizonte");
const Rango kRangoAzimut{-180.0, 180.0};
const Rango kRangoElevacionHorizonte{0.0, 90.0};

// "Azimut (punto 3 del horizonte)", as the refusals name a cell.
DescripcionCampo CampoDelPunto(int columna, int fila) {
    // Rows count from 0 but are shown from 1: row 2 is "punto 3". The number is the row in the
    // table, blank rows included, so the user can find it.
    return {QStringLiteral("%1 (punto %2 del horizonte)")
                .arg(columna == 0 ? QStringLiteral("Azimut") : QStringLiteral("Elevación"))
                .arg(fila + 1),
            kGrados};
}

} // namespace

// Builds the widgets from top to bottom, as the order of creation is also the tab order, with the
// buttons last. No value is loaded here; MostrarOtros does that on opening. The signals are
// connected at the end, once every widget that ActualizarSegundaVez reads exists.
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
    // Qt's own minimum for a date edit is in 1752, so the range is widened explicitly. It is wider
    // than what the sun calculation may accept; ValidarConjunto refuses the rest.
    editFecha_->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
    editFecha_->setAlignment(Qt::AlignRight);

    editHora_ = new QTimeEdit(this);
    editHora_->setObjectName(QStringLiteral("hora"));
    editHora_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    editHora_->setAlignment(Qt::AlignRight);
    new CTecleoPorCifras(editFecha_);
    new CTecleoPorCifras(editHora_);

    // Puts label and field in columns 0 and 1, leaving column 2 free for a unit. The buddy lets
    // the label pass the focus to its field.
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
    // lineEdit() is null until the combo is editable, so this precedes the lines that use it.
    huso_->setEditable(true);
    // Without this, Enter would add the typed text to the list, and so to the completer, which
    // shares the combo's model.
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

    // The two radio buttons share the group as parent, which makes them exclusive: checking one
    // unchecks the other.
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

    // ActualizarSegundaVez enables it only while the typed hour is a repeated one.
    segundaVez_ = new QCheckBox(QStringLiteral("Segunda vez (hora repetida)"), grupo);
    segundaVez_->setObjectName(QStringLiteral("segundaVez"));
    segundaVez_->setToolTip(QStringLiteral("Al retrasar el reloj en otoño esta hora se vive dos "
                                           "veces; sin marcar, la primera"));
    rejillaLugar->addWidget(segundaVez_, 4, 0, 1, 3);

    // The far horizon: azimuth (0 south, 90 west) and elevation, a point a row.
    auto* rotuloHorizonte = new QLabel(kCampoHorizonte, grupo);
    rejillaLugar->addWidget(rotuloHorizonte, 5, 0, 1, 3);
    // Column 0 is the azimuth and column 1 the elevation; CampoDelPunto, MostrarHorizonte and
    // LeerHorizonte rely on that order.
    horizonte_ = new QTableWidget(0, 2, grupo);
    horizonte_->setObjectName(QStringLiteral("horizonte"));
    horizonte_->setHorizontalHeaderLabels(
        {QStringLiteral("Azimut (°)"), QStringLiteral("Elevación (°)")});
    horizonte_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    horizonte_->setToolTip(QStringLiteral("El horizonte lejano: azimut de −180° a 180° (0 al "
                                          "sur, 90 al oeste, −90 al este) y su elevación, de 0° "
                                          "a 90°; sin filas, plano"));
    horizonte_->setMinimumHeight(120);
    rotuloHorizonte->setBuddy(horizonte_);
    rejillaLugar->addWidget(horizonte_, 6, 0, 1, 3);
    agregarPunto_ = new QPushButton(QStringLiteral("Añadir punto"), grupo);
    agregarPunto_->setObjectName(QStringLiteral("agregarPuntoHorizonte"));
    quitarPunto_ = new QPushButton(QStringLiteral("Quitar punto"), grupo);
    quitarPunto_->setObjectName(QStringLiteral("quitarPuntoHorizonte"));
    leerHorizonte_ = new QPushButton(QStringLiteral("Leer de PVGIS..."), grupo);
    leerHorizonte_->setObjectName(QStringLiteral("leerHorizonte"));
    leerHorizonte_->setToolTip(
        QStringLiteral("Lee el CSV de la herramienta de horizonte de PVGIS en la tabla"));
    auto* botonesHorizonte = new QHBoxLayout;
    botonesHorizonte->addWidget(agregarPunto_);
    botonesHorizonte->addWidget(quitarPunto_);
    botonesHorizonte->addWidget(leerHorizonte_);
    botonesHorizonte->addStretch();
    rejillaLugar->addLayout(botonesHorizonte, 7, 0, 1, 3);
    connect(agregarPunto_, &QPushButton::clicked, this, [this] {
        const int fila = horizonte_->rowCount();
        horizonte_->insertRow(fila);
        // insertRow leaves the cells without items, and editItem below needs one to open the
        // editor on.
        horizonte_->setItem(fila, 0, new QTableWidgetItem);
        horizonte_->setItem(fila, 1, new QTableWidgetItem);
        horizonte_->setCurrentCell(fila, 0);
        horizonte_->editItem(horizonte_->item(fila, 0));
    });
    connect(quitarPunto_, &QPushButton::clicked, this, [this] {
        const int fila = horizonte_->currentRow();
        // currentRow is -1 when no cell is current, as in an empty table.
        if (fila >= 0) {
            horizonte_->removeRow(fila);
        }
    });
    connect(leerHorizonte_, &QPushButton::clicked, this, [this] {
        const QString ruta = QFileDialog::getOpenFileName(
            this, QStringLiteral("Leer horizonte de PVGIS"), QString(),
            QStringLiteral("Horizonte de PVGIS (*.csv *.txt);;Todos los ficheros (*)"));
        // The path comes back empty when the user cancels the file dialog.
        if (ruta.isEmpty()) {
            return;
        }
        if (const QString error = LeerFicheroHorizonte(ruta); !error.isEmpty()) {
            QMessageBox::warning(this, windowTitle(), error);
        }
    });
    raiz->addWidget(grupo);
    raiz->addLayout(CrearBotones());

    // Only the latitude is a registered field, as it is always required. Longitude and elevation
    // may be blank, so LeerLugar checks them itself. The latitude is therefore the first thing
    // Validar looks at, and the base class helpers that look up a field by its edit work here for
    // the latitude alone.
    AgregarCampo(editLatitud_, latitud, kCampoLatitud, Rango{-90.0, 90.0});

    connect(editFecha_, &QDateEdit::dateChanged, this, &CDialogoFechaHora::ActualizarSegundaVez);
    connect(editHora_, &QTimeEdit::timeChanged, this, &CDialogoFechaHora::ActualizarSegundaVez);
    connect(huso_, &QComboBox::editTextChanged, this, &CDialogoFechaHora::ActualizarSegundaVez);
    // One button's signal is enough: choosing solar time unchecks this one, which also emits
    // toggled.
    connect(horaOficial_, &QRadioButton::toggled, this, &CDialogoFechaHora::ActualizarSegundaVez);
}

// Fills the widgets from the members. Without a place, its fields are left blank and the clock is
// solar, the very state that LeerLugar reads back as no place, so opening and pressing "OK" does
// not invent one.
void CDialogoFechaHora::MostrarOtros() {
    editFecha_->setDate(QDate(fecha.anio, fecha.mes, fecha.dia));
    editHora_->setTime(QTime(hora.hora, hora.minuto, hora.segundo));
    editLongitud_->setText(lugar ? FormatearNumero(lugar->longitud) : QString());
    // Clears the list's selection left from an earlier opening. The text set next is what counts,
    // since a fixed offset such as UTC+05:30 need not be in the list.
    huso_->setCurrentIndex(-1);
    huso_->setEditText(lugar ? Texto(lugar->huso.Texto()) : QString());
    // An unset elevation shows as blank, not as 0, so that the difference survives a round trip
    // through the dialog.
    editElevacion_->setText(lugar && lugar->elevacion ? FormatearNumero(*lugar->elevacion)
                                                      : QString());
    const bool oficial = lugar && lugar->modo == modelo::ModoHora::Oficial;
    (oficial ? horaOficial_ : horaSolar_)->setChecked(true);
    segundaVez_->setChecked(ocurrencia == modelo::Ocurrencia::Segunda);
    // Called explicitly because the signals fire only on a change: if the widgets already held
    // these values, the check box would not be refreshed.
    ActualizarSegundaVez();
    MostrarHorizonte(horizonte);
}

// Replaces the whole table, both on opening and after reading a file; points typed before are
// lost.
void CDialogoFechaHora::MostrarHorizonte(const modelo::PerfilHorizonte& perfil) {
    horizonte_->setRowCount(0);
    for (const modelo::PuntoHorizonte& p : perfil.Puntos()) {
        const int fila = horizonte_->rowCount();
        horizonte_->insertRow(fila);
        horizonte_->setItem(fila, 0, new QTableWidgetItem(FormatearNumero(p.azimut)));
        horizonte_->setItem(fila, 1, new QTableWidgetItem(FormatearNumero(p.elevacion)));
    }
}

// Returns the error to show, or an empty string on success. The table changes only if the file was
// read, and the member `horizonte` waits for "OK" as with typed points. encodeName gives the path
// in the encoding the file system expects.
QString CDialogoFechaHora::LeerFicheroHorizonte(const QString& ruta) {
    const modelo::Resultado<modelo::PerfilHorizonte> leido =
        modelo::AbrirHorizonte(QFile::encodeName(ruta).toStdString());
    if (!leido) {
        return Texto(leido.Mensaje());
    }
    MostrarHorizonte(*leido);
    return {};
}

// Turns the table into a profile, or into the first refusal going row by row and azimuth before
// elevation. Every refusal carries the table as its widget, so the message has to name the cell.
// Both ValidarConjunto and GuardarOtros call it, so what is stored comes from the same reading
// that was checked.
CDialogoFechaHora::LecturaHorizonte CDialogoFechaHora::LeerHorizonte() const {
    std::vector<modelo::PuntoHorizonte> puntos;
    const auto fallo = [this](QString mensaje) {
        return LecturaHorizonte{{}, FalloValidacion{horizonte_, std::move(mensaje)}};
    };
    for (int fila = 0; fila < horizonte_->rowCount(); ++fila) {
        std::array<QString, 2> textos;
        for (int columna = 0; columna < 2; ++columna) {
            // A cell that was never given an item returns null; it counts as blank.
            const QTableWidgetItem* celda = horizonte_->item(fila, columna);
            textos[static_cast<std::size_t>(columna)] =
                celda != nullptr ? celda->text().trimmed() : QString();
        }
        if (textos[0].isEmpty() && textos[1].isEmpty()) {
            continue; // a row added and left empty
        }
        std::array<double, 2> valores{};
        for (int columna = 0; columna < 2; ++columna) {
            const DescripcionCampo campo = CampoDelPunto(columna, fila);
            const Rango rango = columna == 0 ? kRangoAzimut : kRangoElevacionHorizonte;
            const QString& texto = textos[static_cast<std::size_t>(columna)];
            // Only half-filled rows get here: with "10" as azimuth and no elevation in the first
            // row, the refusal names "Elevación (punto 1 del horizonte)".
            if (texto.isEmpty()) {
                return fallo(TextoRechazo(campo.nombre, QStringLiteral("falta el valor.")));
            }
            if (QString error = ErrorDeNumero(texto, campo, rango); !error.isEmpty()) {
                return fallo(std::move(error));
            }
            // Rounded before the profile is created, so that the model judges the same values that
            // will be kept.
            valores[static_cast<std::size_t>(columna)] =
                modelo::RedondearComoFichero(LeerNumero(texto).value_or(0.0));
        }
        puntos.push_back({valores[0], valores[1]});
    }
    // The points have passed one by one; this applies the model's rules to the set. Its refusal
    // names the horizon as a whole, not a cell.
    modelo::Resultado<modelo::PerfilHorizonte> perfil = modelo::PerfilHorizonte::Crear(puntos);
    if (!perfil) {
        return fallo(TextoRechazo(kCampoHorizonte, Texto(perfil.Mensaje())));
    }
    return {std::move(perfil).Valor(), std::nullopt};
}

// Reached from accept() only after Validar has found no fault, so the failures of LeerLugar and
// LeerHorizonte are not looked at again. Called before that, a bad place would be stored as no
// place.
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
    horizonte = LeerHorizonte().horizonte;
}

// Reads the widgets, not `fecha` and `hora`, which keep the old moment until "OK".
modelo::FechaHora CDialogoFechaHora::MomentoTecleado() const {
    const QDate dia = editFecha_->date();
    const QTime momento = editHora_->time();
    return {dia.year(), dia.month(), dia.day(), momento.hour(), momento.minute(), momento.second()};
}

// A tick on a disabled box counts as the first time. The tick itself is kept: pass from a repeated
// hour to an ordinary one and back, and the second time is chosen again.
modelo::Ocurrencia CDialogoFechaHora::OcurrenciaElegida() const {
    return segundaVez_->isEnabled() && segundaVez_->isChecked() ? modelo::Ocurrencia::Segunda
                                                                : modelo::Ocurrencia::Primera;
}

// Gives a place, no place, or a refusal with the widget to blame. The checks go in the order of
// the rows: longitude, zone, elevation, and then the model's rule for the place as a whole. With
// solar time, longitude -3.7 and the rest blank, the result is a place without elevation whose
// zone is the default of Lugar.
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
    // Anything else filled in, or the legal time, makes the longitude compulsory: solar time with
    // just "Europe/Madrid" as zone is refused here.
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
    // A zone that is typed must be valid even with solar time, which does not use it.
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
        // Left unset when the field is blank; a typed 0 is stored as 0.
        leido.elevacion = LeerNumero(elevacion);
    }
    // Runs last because it needs the place complete. The refusal goes to the longitude, the one
    // field that is certain to be filled at this point.
    if (const std::string error = modelo::ErrorDeLugar(leido); !error.empty()) {
        return fallo(editLongitud_, TextoRechazo(kCampoLongitud.nombre, Texto(error)));
    }
    return {leido, std::nullopt};
}

// Goes from place to horizon to hour to date. The order matters: the hour can be judged only with
// a valid zone, and the sun only with a valid place and hour. Each step can then blame a single
// widget.
std::optional<FalloValidacion> CDialogoFechaHora::ValidarConjunto() const {
    const LecturaLugar leido = LeerLugar();
    if (leido.fallo) {
        return leido.fallo;
    }
    if (LecturaHorizonte h = LeerHorizonte(); h.fallo) {
        return h.fallo;
    }
    const modelo::FechaHora momento = MomentoTecleado();
    if (leido.lugar && leido.lugar->modo == modelo::ModoHora::Oficial) {
        // A refusal by the zone's conversion concerns the hour. Caught here, it is not put down to
        // the date by the sun calculation below.
        const auto utc = leido.lugar->huso.AUtc(momento, OcurrenciaElegida());
        if (!utc) {
            return FalloValidacion{editHora_, TextoRechazo(kCampoHora, Texto(utc.Mensaje()))};
        }
    }
    // What remains is the date: the precise sun covers a span of years.
    const auto sol =
        modelo::SolDelMomento(ValorDe(editLatitud_), momento, leido.lugar, OcurrenciaElegida());
    // Only success or failure matters here; the computed sun is not kept.
    if (!sol) {
        return FalloValidacion{editFecha_, TextoRechazo(kCampoFecha, Texto(sol.Mensaje()))};
    }
    return std::nullopt;
}

// Runs at every change of date, hour, zone text or kind of clock. A zone half typed, such as
// "Europe/Ma", does not read as a zone and simply disables the box, with no message. In
// Europe/Madrid, 02:30 on the autumn night when the clock goes back is repeated and enables it;
// 12:00 on the same day does not.
void CDialogoFechaHora::ActualizarSegundaVez() {
    bool repetida = false;
    if (horaOficial_->isChecked()) {
        const auto h = modelo::HusoHorario::Leer(huso_->currentText().trimmed().toStdString());
        repetida = h && h->Clasificar(MomentoTecleado()) == modelo::TipoHoraLocal::Repetida;
    }
    // Changes only whether the box is enabled, never its tick; OcurrenciaElegida combines the two.
    segundaVez_->setEnabled(repetida);
}
