// The "Hora" dock: sunrise and sunset from the model, the slider, and the animation's timer.
#include "aplicacion/PanelHora.h"

#include "aplicacion/TolveaPanelesDoc.h"
#include "modelo/Sol.h"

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

constexpr int kMinutosDia = 24 * 60;

QString TextoMinuto(int minuto) {
    return QStringLiteral("%1:%2")
        .arg(minuto / 60, 2, 10, QLatin1Char('0'))
        .arg(minuto % 60, 2, 10, QLatin1Char('0'));
}

int MinutoDe(const modelo::FechaHora& hora) {
    return hora.hora * 60 + hora.minuto;
}

} // namespace

CPanelHora::CPanelHora(CTolveaPanelesDoc& documento, QWidget* parent)
    : QDockWidget(QStringLiteral("Hora"), parent), documento_(documento), fecha_(new QLabel),
      deslizador_(new QSlider(Qt::Horizontal)), hora_(new QLabel), reproducir_(new QToolButton),
      velocidad_(new QComboBox), nota_(new QLabel) {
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
    hora_->setMinimumWidth(hora_->fontMetrics().horizontalAdvance(QStringLiteral("00:00 ")));
    reproducir_->setCheckable(true);
    reproducir_->setText(QStringLiteral("Reproducir"));
    reproducir_->setToolTip(QStringLiteral("Recorre el día"));
    for (const int minutos : kVelocidades) {
        velocidad_->addItem(QStringLiteral("%1 min por paso").arg(minutos), minutos);
    }
    velocidad_->setCurrentIndex(1);
    velocidad_->setToolTip(QStringLiteral("Velocidad de la reproducción"));

    auto* contenido = new QWidget;
    auto* fila = new QHBoxLayout(contenido);
    fila->addWidget(fecha_);
    fila->addWidget(deslizador_, 1);
    fila->addWidget(hora_);
    fila->addWidget(reproducir_);
    fila->addWidget(velocidad_);
    fila->addWidget(nota_);
    setWidget(contenido);

    reloj_.setInterval(kIntervaloMs);
    connect(&reloj_, &QTimer::timeout, this, &CPanelHora::Avanzar);
    connect(reproducir_, &QToolButton::toggled, this, &CPanelHora::Reproducir);
    // While dragging too: the sun and the shading follow the slider live.
    connect(deslizador_, &QSlider::valueChanged, this, [this](int minuto) {
        if (!sincronizando_) {
            IrAMinuto(minuto);
        }
    });
    connect(&documento_, &CTolveaPanelesDoc::Cambiado, this, &CPanelHora::Sincronizar);
    Sincronizar();
}

void CPanelHora::Sincronizar() {
    const modelo::CEscenario& e = documento_.escenario();
    const modelo::JornadaSolar j = modelo::CalcularJornadaSolar(e.latitud, e.fecha.DiaDelAnio());
    const QLocale local;
    switch (j.tipo) {
    case modelo::JornadaSolar::Tipo::ConOrto:
        primero_ = std::clamp(static_cast<int>(std::ceil(j.salida * 60.0)), 0, kMinutosDia - 1);
        ultimo_ = std::clamp(static_cast<int>(std::floor(j.puesta * 60.0)), 0, kMinutosDia - 1);
        nota_->setText(primero_ <= ultimo_ ? QStringLiteral("Salida %1, puesta %2")
                                                 .arg(TextoMinuto(primero_), TextoMinuto(ultimo_))
                                           : QStringLiteral("El sol apenas asoma este día."));
        break;
    case modelo::JornadaSolar::Tipo::DiaPolar:
        primero_ = 0;
        ultimo_ = kMinutosDia - 1;
        nota_->setText(QStringLiteral("Sol de medianoche: el sol no se pone este día."));
        break;
    case modelo::JornadaSolar::Tipo::NochePolar:
        primero_ = 1;
        ultimo_ = 0;
        nota_->setText(QStringLiteral("Noche polar: el sol no sale este día."));
        break;
    }
    const bool conSol = primero_ <= ultimo_;
    if (!conSol) {
        Reproducir(false);
    }
    sincronizando_ = true;
    deslizador_->setEnabled(conSol);
    reproducir_->setEnabled(conSol);
    deslizador_->setRange(conSol ? primero_ : 0, conSol ? ultimo_ : 0);
    deslizador_->setValue(
        std::clamp(MinutoDe(e.hora), deslizador_->minimum(), deslizador_->maximum()));
    sincronizando_ = false;
    hora_->setText(TextoMinuto(MinutoDe(e.hora)));
    const QDate dia(e.fecha.anio, e.fecha.mes, e.fecha.dia);
    fecha_->setText(QStringLiteral("%1, latitud %2°")
                        .arg(local.toString(dia, QStringLiteral("d 'de' MMMM 'de' yyyy")),
                             local.toString(e.latitud, 'f', 2)));
}

void CPanelHora::IrAMinuto(int minuto) {
    if (primero_ > ultimo_) {
        return;
    }
    minuto = std::clamp(minuto, primero_, ultimo_);
    const modelo::CEscenario& e = documento_.escenario();
    modelo::FechaHora hora = e.hora;
    hora.hora = minuto / 60;
    hora.minuto = minuto % 60;
    hora.segundo = 0;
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
    const QSignalBlocker bloqueo(reproducir_);
    reproducir_->setChecked(reloj_.isActive());
    reproducir_->setText(reloj_.isActive() ? QStringLiteral("Pausa")
                                           : QStringLiteral("Reproducir"));
}

void CPanelHora::Avanzar() {
    const int actual = std::clamp(MinutoDe(documento_.escenario().hora), primero_, ultimo_);
    const int siguiente = actual + velocidad_->currentData().toInt();
    IrAMinuto(siguiente);
    if (siguiente >= ultimo_) {
        Reproducir(false); // sunset: the day is over
    }
}
