// The "Hora" dock: sunrise and sunset from the model, the slider, and the animation's timer.
#include "aplicacion/PanelHora.h"

#include "aplicacion/TolveaPanelesDoc.h"
#include "modelo/sol/Lugar.h"
#include "modelo/sol/Sol.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// Minutes of the day run from 0 to 1439; 24:00 is not among them.
constexpr int kMinutosDia = 24 * 60;

// Pads both parts to two digits, so minute 65 gives "01:05".
QString TextoMinuto(int minuto) {
    return QStringLiteral("%1:%2")
        .arg(minuto / 60, 2, 10, QLatin1Char('0'))
        .arg(minuto % 60, 2, 10, QLatin1Char('0'));
}

// Seconds are dropped: 10:15:40 gives 615, the same as 10:15:00.
int MinutoDe(const modelo::FechaHora& hora) {
    return hora.hora * 60 + hora.minuto;
}

// The slider's ends and the note about the day.
struct Jornada {
    // Both ends are inclusive. A day without usable sun is returned as {1, 0}, and the rest of the
    // panel recognises it by `primero` being above `ultimo`.
    int primero;
    int ultimo; // below primero when the sun does not rise
    QString nota;
};

QString NotaConSol(int primero, int ultimo) {
    // The ends can also cross on a day with sun when no whole minute fits between them: 12:00:10
    // to 12:00:50 rounds inwards to 721 and 720.
    return primero <= ultimo ? QStringLiteral("Salida %1, puesta %2")
                                   .arg(TextoMinuto(primero), TextoMinuto(ultimo))
                             : QStringLiteral("El sol apenas asoma este día.");
}

constexpr const char* kNotaDiaPolar = "Sol de medianoche: el sol no se pone este día.";
constexpr const char* kNotaNochePolar = "Noche polar: el sol no sale este día.";

// On solar time, the path of the circular model.
Jornada JornadaHoraSolar(double latitud, const modelo::FechaHora& fecha) {
    const modelo::JornadaSolar j = modelo::CalcularJornadaSolar(latitud, fecha.DiaDelAnio());
    switch (j.tipo) {
    case modelo::JornadaSolar::Tipo::ConOrto: {
        // Rounds inwards so that both ends fall in daylight: sunrise at 5.51 h is minute 330.6 and
        // gives 331, and sunset at 18.49 h is 1109.4 and gives 1109. The clamp turns a sunset at
        // 24 h into 23:59.
        const int primero =
            std::clamp(static_cast<int>(std::ceil(j.salida * 60.0)), 0, kMinutosDia - 1);
        const int ultimo =
            std::clamp(static_cast<int>(std::floor(j.puesta * 60.0)), 0, kMinutosDia - 1);
        return {primero, ultimo, NotaConSol(primero, ultimo)};
    }
    case modelo::JornadaSolar::Tipo::DiaPolar:
        return {0, kMinutosDia - 1, QString::fromUtf8(kNotaDiaPolar)};
    case modelo::JornadaSolar::Tipo::NochePolar:
        break;
    }
    return {1, 0, QString::fromUtf8(kNotaNochePolar)};
}

// On the zone's clock: the first whole minute after sunrise to the last before sunset; a day
// that starts or ends with the sun up runs from midnight or to it.
Jornada JornadaHoraOficial(double latitud, const modelo::FechaHora& fecha,
                           const modelo::Lugar& lugar) {
    const modelo::Resultado<modelo::OrtoOcaso> r = modelo::OrtoYOcaso(latitud, fecha, lugar);
    // A failed computation is treated as a day without sun, with the model's message as the note,
    // so the user reads the reason beside the disabled controls.
    if (!r) {
        return {1, 0, QString::fromStdString(r.Mensaje())};
    }
    if (r->solTodoElDia) {
        return {0, kMinutosDia - 1, QString::fromUtf8(kNotaDiaPolar)};
    }
    if (r->nocheTodoElDia) {
        return {1, 0, QString::fromUtf8(kNotaNochePolar)};
    }
    const auto segundos = [](const modelo::FechaHora& f) {
        return f.hora * 3600 + f.minuto * 60 + f.segundo;
    };
    // Adding 59 makes the integer division round up: 6:30:01 is 23401 s and gives 391, while
    // 6:30:00 exactly stays at 390. Sunset below rounds down by plain division.
    const int primero = r->salida ? (segundos(*r->salida) + 59) / 60 : 0;
    const int ultimo = r->puesta ? segundos(*r->puesta) / 60 : kMinutosDia - 1;
    return {std::min(primero, kMinutosDia - 1), ultimo, NotaConSol(primero, ultimo)};
}

} // namespace

CPanelHora::CPanelHora(CTolveaPanelesDoc& documento, QWidget* parent)
    : QDockWidget(QStringLiteral("Hora"), parent), documento_(documento), fecha_(new QLabel),
      deslizador_(new QSlider(Qt::Horizontal)), hora_(new QLabel), reproducir_(new QToolButton),
      velocidad_(new QComboBox), nota_(new QLabel) {
    // QMainWindow saves and restores docks by object name, so changing this one would lose the
    // dock's stored position.
    setObjectName(QStringLiteral("panelHora"));
    fecha_->setObjectName(QStringLiteral("fecha"));
    deslizador_->setObjectName(QStringLiteral("deslizadorHora"));
    hora_->setObjectName(QStringLiteral("hora"));
    reproducir_->setObjectName(QStringLiteral("reproducir"));
    velocidad_->setObjectName(QStringLiteral("velocidad"));
    nota_->setObjectName(QStringLiteral("notaJornada"));
    reloj_.setObjectName(QStringLiteral("relojReproduccion"));

    deslizador_->setSingleStep(1);
    deslizador_->setPageStep(60);
    deslizador_->setMinimumWidth(240);
    // Room for the widest usual text, so the slider does not change size as the digits change.
    hora_->setMinimumWidth(hora_->fontMetrics().horizontalAdvance(QStringLiteral("00:00 ")));
    reproducir_->setCheckable(true);
    reproducir_->setText(QStringLiteral("Reproducir"));
    reproducir_->setToolTip(QStringLiteral("Recorre el día"));
    for (const int minutos : kVelocidades) {
        // The minutes travel as the item's data, which Avanzar reads back; the text is only for
        // display.
        velocidad_->addItem(QStringLiteral("%1 min por paso").arg(minutos), minutos);
    }
    // Starts on the second speed, so kVelocidades needs at least two entries.
    velocidad_->setCurrentIndex(1);
    velocidad_->setToolTip(QStringLiteral("Velocidad de la reproducción"));
    // A long note wraps inside the dock rather than widening the window past the screen.
    nota_->setWordWrap(true);

    // The widgets were created without a parent: the layout hands them to `contenido`, and
    // setWidget hands that to the dock, which then deletes them all.
    auto* contenido = new QWidget;
    auto* fila = new QHBoxLayout(contenido);
    fila->addWidget(fecha_);
    fila->addWidget(deslizador_, 1);
    fila->addWidget(hora_);
    fila->addWidget(reproducir_);
    fila->addWidget(velocidad_);
    fila->addWidget(nota_, 1);
    setWidget(contenido);

    reloj_.setInterval(kIntervaloMs);
    connect(&reloj_, &QTimer::timeout, this, &CPanelHora::Avanzar);
    connect(reproducir_, &QToolButton::toggled, this, &CPanelHora::Reproducir);
    // While dragging too: the sun and the shading follow the slider live.
    connect(deslizador_, &QSlider::valueChanged, this, [this](int minuto) {
        // Sincronizar moves the slider too. Without this check, a scenario set at 3:00 with
        // sunrise at 6:00 would have its time rewritten just by being shown.
        if (!sincronizando_) {
            IrAMinuto(minuto);
        }
    });
    connect(&documento_, &CTolveaPanelesDoc::Cambiado, this, &CPanelHora::Sincronizar);
    // Fills the panel for the first time, without waiting for a change in the document.
    Sincronizar();
}

void CPanelHora::Sincronizar() {
    const modelo::CEscenario& e = documento_.escenario();
    const bool oficial = e.lugar && e.lugar->modo == modelo::ModoHora::Oficial;
    const Jornada j = oficial ? JornadaHoraOficial(e.latitud, e.fecha, *e.lugar)
                              : JornadaHoraSolar(e.latitud, e.fecha);
    const QLocale local;
    primero_ = j.primero;
    ultimo_ = j.ultimo;
    const bool conSol = primero_ <= ultimo_;
    // Stops a running animation when the new day has no range to run through. It comes after the
    // ends are updated because Reproducir reads them.
    if (!conSol) {
        Reproducir(false);
    }
    // Raised before setRange, since narrowing the range can already move the value and emit
    // valueChanged.
    sincronizando_ = true;
    deslizador_->setEnabled(conSol);
    reproducir_->setEnabled(conSol);
    deslizador_->setRange(conSol ? primero_ : 0, conSol ? ultimo_ : 0);
    // The handle stops at the nearest end when the scenario's time is outside daylight, while the
    // label further down still shows the real time.
    deslizador_->setValue(
        std::clamp(MinutoDe(e.hora), deslizador_->minimum(), deslizador_->maximum()));
    sincronizando_ = false;
    const QDate dia(e.fecha.anio, e.fecha.mes, e.fecha.dia);
    const QString textoDia = local.toString(dia, QStringLiteral("d 'de' MMMM 'de' yyyy"));
    const QString latitud = local.toString(e.latitud, 'f', 2);
    if (!e.tieneMomento) {
        // Said plainly: the day below is only where a move of the slider would put the time.
        fecha_->setText(QString::fromUtf8(kSinMomento) +
                        QStringLiteral("; latitud %1°").arg(latitud));
        hora_->setText(QStringLiteral("--:--"));
        nota_->setText(QStringLiteral("El sol es el del fichero; la hora que elija será del %1. %2")
                           .arg(textoDia, j.nota));
        return;
    }
    nota_->setText(j.nota);
    hora_->setText(TextoMinuto(MinutoDe(e.hora)));
    QString texto = QStringLiteral("%1, latitud %2°").arg(textoDia, latitud);
    if (oficial) {
        texto += QStringLiteral(", hora oficial de %1")
                     .arg(QString::fromStdString(e.lugar->huso.Texto()));
    }
    fecha_->setText(texto);
}

void CPanelHora::IrAMinuto(int minuto) {
    // Besides having nowhere to go, std::clamp is undefined when its lower bound is above the
    // upper one.
    if (primero_ > ultimo_) {
        return;
    }
    minuto = std::clamp(minuto, primero_, ultimo_);
    const modelo::CEscenario& e = documento_.escenario();
    modelo::FechaHora hora = e.hora;
    hora.hora = minuto / 60;
    hora.minuto = minuto % 60;
    hora.segundo = 0;
    // An unchanged time is not applied to the document again. Seconds count here, so going from
    // 10:15:40 to minute 615 does apply 10:15:00.
    if (hora == e.hora) {
        return;
    }
    documento_.AplicarFechaHora(e.latitud, e.fecha, hora);
}

void CPanelHora::Reproducir(bool enMarcha) {
    if (enMarcha && primero_ <= ultimo_) {
        // From the start again once the day has been run through.
        if (MinutoDe(documento_.escenario().hora) >= ultimo_) {
            IrAMinuto(primero_);
        }
        reloj_.start();
    } else {
        reloj_.stop();
    }
    // The button is set from the timer's actual state, so a start that was refused springs back.
    // Without the blocker, setChecked would emit toggled and enter this method again.
    const QSignalBlocker bloqueo(reproducir_);
    reproducir_->setChecked(reloj_.isActive());
    reproducir_->setText(reloj_.isActive() ? QStringLiteral("Pausa")
                                           : QStringLiteral("Reproducir"));
}

void CPanelHora::Avanzar() {
    // The clamp relies on the timer running only while the day has a range. From a time before
    // sunrise, the first step is counted from sunrise.
    const int actual = std::clamp(MinutoDe(documento_.escenario().hora), primero_, ultimo_);
    const int siguiente = actual + velocidad_->currentData().toInt();
    IrAMinuto(siguiente);
    // Tests the unclamped target: from minute 1105 with sunset at 1109 and steps of 15, the target
    // is 1120, IrAMinuto stops at 1109 and the animation ends there.
    if (siguiente >= ultimo_) {
        Reproducir(false); // sunset: the day is over
    }
}
