// The "Sombras" dock: labels, the period's controls and progress, the heat map, the picked panel.
#include "aplicacion/PanelSombras.h"

#include "aplicacion/MapaCalor.h"
#include "aplicacion/SombrasEscenario.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr const char* kNombresFilas[3] = {"Vertiente Derecha", "Vertiente Izquierda", "Total"};
constexpr const char* kSufijos[3] = {"Derecha", "Izquierda", "Total"};
constexpr int kAvanceMaximo = 1000;

QString DescribirPeriodo(const modelo::PeriodoSimulacion& p) {
    const QLocale local;
    QString que;
    switch (p.tipo) {
    case modelo::TipoPeriodo::Dia:
        que = QStringLiteral("del día %1")
                  .arg(local.toString(QDate(p.anio, p.mes, p.dia), QStringLiteral("d/M/yyyy")));
        break;
    case modelo::TipoPeriodo::Anio:
        que = QStringLiteral("del año %1").arg(p.anio);
        break;
    case modelo::TipoPeriodo::AnioDia15:
        que = QStringLiteral("del año %1, día 15 de cada mes").arg(p.anio);
        break;
    }
    return QStringLiteral("Pérdida %1, paso %2 min").arg(que).arg(p.pasoMinutos);
}

QLabel* Valor(QString nombre) {
    auto* etiqueta = new QLabel(QStringLiteral("—"));
    etiqueta->setObjectName(nombre);
    etiqueta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    etiqueta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return etiqueta;
}

} // namespace

CPanelSombras::CPanelSombras(CSombrasEscenario& sombras, QWidget* parent)
    : QDockWidget(QStringLiteral("Sombras"), parent), sombras_(sombras), notaSol_(new QLabel),
      tipoPeriodo_(new QComboBox), paso_(new QSpinBox),
      calcular_(new QPushButton(QStringLiteral("Calcular"))),
      cancelar_(new QPushButton(QStringLiteral("Cancelar"))), avance_(new QProgressBar),
      estado_(new QLabel), mapa_(new CMapaCalor), datosPanel_(new QLabel) {
    setObjectName(QStringLiteral("panelSombras"));
    auto* ahora = new QGroupBox(QStringLiteral("Parte sombreada ahora"));
    auto* formaAhora = new QFormLayout(ahora);
    auto* periodo = new QGroupBox(QStringLiteral("Pérdida por sombras en un periodo"));
    auto* formaPeriodo = new QFormLayout(periodo);
    for (int t = 0; t < 3; ++t) {
        fracciones_[t] = Valor(QStringLiteral("fraccion%1").arg(QLatin1String(kSufijos[t])));
        formaAhora->addRow(QString::fromUtf8(kNombresFilas[t]), fracciones_[t]);
    }
    notaSol_->setObjectName(QStringLiteral("notaSol"));
    notaSol_->setWordWrap(true);
    formaAhora->addRow(notaSol_);

    tipoPeriodo_->setObjectName(QStringLiteral("tipoPeriodo"));
    tipoPeriodo_->addItem(QStringLiteral("Día"), static_cast<int>(modelo::TipoPeriodo::Dia));
    tipoPeriodo_->addItem(QStringLiteral("Año"), static_cast<int>(modelo::TipoPeriodo::Anio));
    tipoPeriodo_->addItem(QStringLiteral("Año, día 15 de cada mes"),
                          static_cast<int>(modelo::TipoPeriodo::AnioDia15));
    paso_->setObjectName(QStringLiteral("pasoMinutos"));
    paso_->setRange(1, modelo::kPasoMaximoMinutos);
    paso_->setValue(15);
    paso_->setSuffix(QStringLiteral(" min"));
    calcular_->setObjectName(QStringLiteral("calcular"));
    cancelar_->setObjectName(QStringLiteral("cancelar"));
    avance_->setObjectName(QStringLiteral("avance"));
    avance_->setRange(0, kAvanceMaximo);
    estado_->setObjectName(QStringLiteral("estadoPeriodo"));
    estado_->setWordWrap(true);
    auto* botones = new QHBoxLayout;
    botones->addWidget(calcular_);
    botones->addWidget(cancelar_);
    formaPeriodo->addRow(QStringLiteral("Periodo"), tipoPeriodo_);
    formaPeriodo->addRow(QStringLiteral("Paso"), paso_);
    formaPeriodo->addRow(botones);
    formaPeriodo->addRow(avance_);
    formaPeriodo->addRow(estado_);
    for (int t = 0; t < 3; ++t) {
        perdidas_[t] = Valor(QStringLiteral("perdida%1").arg(QLatin1String(kSufijos[t])));
        formaPeriodo->addRow(QString::fromUtf8(kNombresFilas[t]), perdidas_[t]);
    }
    formaPeriodo->addRow(mapa_);

    auto* seleccion = new QGroupBox(QStringLiteral("Panel seleccionado"));
    auto* capaSeleccion = new QVBoxLayout(seleccion);
    datosPanel_->setObjectName(QStringLiteral("datosPanel"));
    datosPanel_->setWordWrap(true);
    capaSeleccion->addWidget(datosPanel_);

    auto* contenido = new QWidget;
    auto* capa = new QVBoxLayout(contenido);
    capa->addWidget(ahora);
    capa->addWidget(periodo);
    capa->addWidget(seleccion);
    capa->addStretch(1);
    auto* desplazable = new QScrollArea;
    desplazable->setWidgetResizable(true);
    desplazable->setWidget(contenido);
    setWidget(desplazable);

    connect(calcular_, &QPushButton::clicked, this, &CPanelSombras::Calcular);
    connect(cancelar_, &QPushButton::clicked, &sombras_, &CSombrasEscenario::CancelarPeriodo);
    connect(&sombras_, &CSombrasEscenario::InstanteCambiado, this,
            &CPanelSombras::ActualizarInstante);
    connect(&sombras_, &CSombrasEscenario::PeriodoCambiado, this,
            &CPanelSombras::ActualizarPeriodo);
    connect(&sombras_, &CSombrasEscenario::GeometriaCambiada, this, [this] { MostrarPanel(-1); });
    ActualizarInstante();
    ActualizarPeriodo();
}

QString CPanelSombras::Porcentaje(std::optional<double> valor) {
    if (!valor) {
        return QStringLiteral("—");
    }
    return QLocale().toString(100.0 * *valor, 'f', 2) + QStringLiteral(" %");
}

void CPanelSombras::Calcular() {
    sombras_.CalcularPeriodo(static_cast<modelo::TipoPeriodo>(tipoPeriodo_->currentData().toInt()),
                             paso_->value());
}

void CPanelSombras::ActualizarInstante() {
    for (int t = 0; t < 3; ++t) {
        fracciones_[t]->setText(Porcentaje(sombras_.fracciones()[t]));
    }
    const bool sinSol = !sombras_.sombras().empty() &&
                        sombras_.sombras().front().estado == modelo::EstadoPanel::SinSol;
    notaSol_->setText(
        sombras_.geometria().NumPaneles() == 0 ? QStringLiteral("El tejado no tiene paneles.")
        : sinSol ? QStringLiteral("El sol está bajo el horizonte: no hay luz directa.")
                 : QString());
    notaSol_->setVisible(!notaSol_->text().isEmpty());
    ActualizarPanel();
}

void CPanelSombras::ActualizarPeriodo() {
    using Estado = CSombrasEscenario::EstadoPeriodo;
    const Estado estado = sombras_.estadoPeriodo();
    const bool calculando = estado == Estado::Calculando;
    calcular_->setEnabled(!calculando);
    cancelar_->setEnabled(calculando);
    avance_->setValue(static_cast<int>(sombras_.avance() * kAvanceMaximo + 0.5));
    const ResultadoPeriodo* r = sombras_.resultado();
    switch (estado) {
    case Estado::SinCalcular:
        estado_->setText(QStringLiteral("Sin calcular."));
        break;
    case Estado::Calculando:
        estado_->setText(QStringLiteral("Calculando…"));
        break;
    case Estado::Cancelado:
        estado_->setText(QStringLiteral("Cancelado: sin resultado."));
        break;
    case Estado::Completo:
        estado_->setText(
            DescribirPeriodo(r->periodo) +
            (sombras_.Desactualizado()
                 ? QStringLiteral(" (desactualizado: el escenario ha cambiado desde el cálculo)")
                 : QString()));
        break;
    }
    const std::optional<double> vacio;
    perdidas_[0]->setText(Porcentaje(r ? r->perdidas.vertientes[0].Perdida() : vacio));
    perdidas_[1]->setText(Porcentaje(r ? r->perdidas.vertientes[1].Perdida() : vacio));
    perdidas_[2]->setText(Porcentaje(r ? r->perdidas.total.Perdida() : vacio));
    if (r != nullptr) {
        CMapaCalor::Tabla tabla{};
        for (int m = 0; m < modelo::kMesesTabla; ++m) {
            for (int h = 0; h < modelo::kHorasTabla; ++h) {
                tabla[m][h] = r->perdidas.tabla[m][h].Perdida();
            }
        }
        mapa_->MostrarTabla(tabla);
    } else {
        mapa_->Vaciar();
    }
    ActualizarPanel();
}

void CPanelSombras::MostrarPanel(int panel) {
    panel_ = panel >= 0 && panel < sombras_.geometria().NumPaneles() ? panel : -1;
    ActualizarPanel();
}

void CPanelSombras::ActualizarPanel() {
    if (panel_ < 0 || panel_ >= sombras_.geometria().NumPaneles()) {
        datosPanel_->setText(QStringLiteral("Ninguno. Pulse un panel en la vista."));
        return;
    }
    const modelo::CGeometriaSombreado& g = sombras_.geometria();
    const modelo::SombraPanel& s = sombras_.sombras()[panel_];
    const std::optional<double> perdida = sombras_.PerdidaPanel(panel_);
    QString ahora = Porcentaje(s.fraccion);
    if (s.estado == modelo::EstadoPanel::DeEspaldas) {
        ahora += QStringLiteral(" (de espaldas al sol)");
    } else if (s.estado == modelo::EstadoPanel::SinSol) {
        ahora += QStringLiteral(" (sin sol)");
    }
    datosPanel_->setText(QStringLiteral("%1, panel %2\nEn sombra ahora: %3\nPérdida en el "
                                        "periodo: %4")
                             .arg(QString::fromUtf8(kNombresFilas[g.VertienteDe(panel_)]))
                             .arg(g.IndiceEnVertiente(panel_))
                             .arg(ahora, Porcentaje(perdida)));
}
