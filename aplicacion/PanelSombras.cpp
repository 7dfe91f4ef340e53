// The "Sombras" dock: labels, the period's controls and progress, the heat map, the picked panel.
#include "aplicacion/PanelSombras.h"

#include "aplicacion/ClimaCargado.h"
#include "aplicacion/GraficoMeses.h"
#include "aplicacion/MapaCalor.h"
#include "aplicacion/SombrasEscenario.h"
#include "aplicacion/VisionCieloEscenario.h"
#include "modelo/clima/MuestrasClima.h"
#include "modelo/edificio/Orientaciones.h"
#include "modelo/electrico/ElectricoPeriodo.h"
#include "modelo/escenario/Escenario.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The order is a convention of the dock: 0 is the right slope, 1 the left and 2 the total. The
// loops over `t` use the same number to index the model's slopes, so the two must keep the same
// order.
constexpr const char* kNombresFilas[3] = {"Vertiente Derecha", "Vertiente Izquierda", "Total"};
// Endings of the object names, such as "fraccionDerecha". They stay the same when the visible
// labels change, and must be plain ASCII because they are read as Latin-1.
constexpr const char* kSufijos[3] = {"Derecha", "Izquierda", "Total"};
// Steps of the progress bar, which takes whole numbers, while the calculation tells its progress
// as a fraction.
constexpr int kAvanceMaximo = 1000;

// Describes the period stored with a result, not the one the controls now show. A day with a step
// of 15 reads "Pérdida del día 5/3/2023, paso 15 min".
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

// Just the file's name; the label's tooltip gives the full path.
QString NombreClima(const ClimaCargado& clima) {
    return QString::fromStdString(clima.ruta.filename().string());
}

// The result must have a climate, as the pointer is not checked here; ActualizarPeriodo chooses
// between this and DescribirPeriodo. The name comes from the climate kept in the result, so it
// stays right after another file is chosen.
QString DescribirClima(const ResultadoPeriodo& r) {
    return QStringLiteral("Pérdida con el clima de %1 (%2 horas)")
        .arg(NombreClima(*r.clima))
        .arg(r.perdidas.instantes);
}

// A value label that starts as a dash, the sign used across the dock for "no figure". It has no
// parent until a layout takes it, so the caller must add it to one.
QLabel* Valor(QString nombre) {
    auto* etiqueta = new QLabel(QStringLiteral("—"));
    etiqueta->setObjectName(nombre);
    etiqueta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    etiqueta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return etiqueta;
}

} // namespace

// The dock calculates nothing itself. Its buttons ask sombras_ for work, the signals of sombras_
// call the Actualizar methods, and these read everything again from sombras_ and rewrite the
// labels. `sombras` is kept by reference and must outlive the dock.
CPanelSombras::CPanelSombras(CSombrasEscenario& sombras, QWidget* parent)
    : QDockWidget(QStringLiteral("Sombras"), parent), sombras_(sombras), notaSol_(new QLabel),
      estadoInstante_(new QLabel(QStringLiteral("Calculando…"))), tipoPeriodo_(new QComboBox),
      paso_(new QSpinBox), calcular_(new QPushButton(QStringLiteral("Calcular"))),
      cancelar_(new QPushButton(QStringLiteral("Cancelar"))), avance_(new QProgressBar),
      estado_(new QLabel), clima_(new QLabel),
      elegirClima_(new QPushButton(QStringLiteral("Elegir clima..."))),
      quitarClima_(new QPushButton(QStringLiteral("Quitar"))), mapa_(new CMapaCalor),
      visionEnergia_(new QLabel), graficoMeses_(new CGraficoMeses), datosPanel_(new QLabel),
      electrico_(new QLabel) {
    setObjectName(QStringLiteral("panelSombras"));
    auto* ahora = new QGroupBox(QStringLiteral("Parte sombreada ahora"));
    auto* formaAhora = new QFormLayout(ahora);
    auto* periodo = new QGroupBox(QStringLiteral("Pérdida por sombras en un periodo"));
    auto* formaPeriodo = new QFormLayout(periodo);
    // A slope's name with its direction is long: its value goes below it rather than out of
    // the dock's sight.
    formaAhora->setRowWrapPolicy(QFormLayout::WrapLongRows);
    formaPeriodo->setRowWrapPolicy(QFormLayout::WrapLongRows);
    for (int t = 0; t < 3; ++t) {
        fracciones_[t] = Valor(QStringLiteral("fraccion%1").arg(QLatin1String(kSufijos[t])));
        // The first two names are provisional: NombrarVertientes replaces them with the slope's
        // name and direction. "Total" stays as it is.
        formaAhora->addRow(QString::fromUtf8(kNombresFilas[t]), fracciones_[t]);
    }
    notaSol_->setObjectName(QStringLiteral("notaSol"));
    notaSol_->setWordWrap(true);
    formaAhora->addRow(notaSol_);
    // The label was built holding "Calculando…", so the size hint taken next is that of a line
    // with text. It must be taken before ActualizarCalculoInstante, which may empty the label.
    estadoInstante_->setObjectName(QStringLiteral("estadoInstante"));
    // Its line kept while it says nothing: the dock does not jump at every move of the slider.
    estadoInstante_->setMinimumHeight(estadoInstante_->sizeHint().height());
    formaAhora->addRow(estadoInstante_);

    tipoPeriodo_->setObjectName(QStringLiteral("tipoPeriodo"));
    // Each entry carries its enum value as data, and Calcular reads that and not the position, so
    // the entries can be reordered or reworded freely.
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
    clima_->setObjectName(QStringLiteral("clima"));
    clima_->setWordWrap(true);
    elegirClima_->setObjectName(QStringLiteral("elegirClima"));
    elegirClima_->setToolTip(QStringLiteral("Un fichero EPW, TMY3 o PVGIS horario: su radiación "
                                            "directa pesa en lugar del cielo despejado"));
    quitarClima_->setObjectName(QStringLiteral("quitarClima"));
    auto* botonesClima = new QHBoxLayout;
    botonesClima->addWidget(elegirClima_);
    botonesClima->addWidget(quitarClima_);
    formaPeriodo->addRow(clima_);
    formaPeriodo->addRow(botonesClima);
    formaPeriodo->addRow(QStringLiteral("Periodo"), tipoPeriodo_);
    formaPeriodo->addRow(QStringLiteral("Paso"), paso_);
    formaPeriodo->addRow(botones);
    formaPeriodo->addRow(avance_);
    formaPeriodo->addRow(estado_);
    for (int t = 0; t < 3; ++t) {
        perdidas_[t] = Valor(QStringLiteral("perdida%1").arg(QLatin1String(kSufijos[t])));
        formaPeriodo->addRow(QString::fromUtf8(kNombresFilas[t]), perdidas_[t]);
    }
    for (int t = 0; t < 3; ++t) {
        irradiaciones_[t] = Valor(QStringLiteral("irradiacion%1").arg(QLatin1String(kSufijos[t])));
        formaPeriodo->addRow(
            QStringLiteral("Directa perdida, %1").arg(QString::fromUtf8(kNombresFilas[t])),
            irradiaciones_[t]);
    }
    formaPeriodo->addRow(mapa_);

    // The light on the panels' planes over the same period and sky.
    auto* energia = new QGroupBox(QStringLiteral("Irradiación en el plano de los paneles"));
    energia->setObjectName(QStringLiteral("grupoEnergia"));
    auto* formaEnergia = new QFormLayout(energia);
    // The energy values run to six lines each, so the labels go above them in every row and the
    // text gets the dock's full width.
    formaEnergia->setRowWrapPolicy(QFormLayout::WrapAllRows);
    visionEnergia_->setObjectName(QStringLiteral("visionEnergia"));
    visionEnergia_->setWordWrap(true);
    formaEnergia->addRow(visionEnergia_);
    for (int t = 0; t < 3; ++t) {
        energias_[t] = Valor(QStringLiteral("energia%1").arg(QLatin1String(kSufijos[t])));
        // Valor aligns to the right, which suits a single figure; these hold several lines of text
        // and read better from the left.
        energias_[t]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        energias_[t]->setWordWrap(true);
        formaEnergia->addRow(QString::fromUtf8(kNombresFilas[t]), energias_[t]);
    }
    formaEnergia->addRow(QStringLiteral("Por mes (kWh de todos los paneles)"), graficoMeses_);
    auto* continua = new QGroupBox(QStringLiteral("Energía en continua"));
    auto* capaContinua = new QVBoxLayout(continua);
    electrico_->setObjectName(QStringLiteral("energiaContinua"));
    electrico_->setWordWrap(true);
    electrico_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    capaContinua->addWidget(electrico_);

    auto* seleccion = new QGroupBox(QStringLiteral("Panel seleccionado"));
    auto* capaSeleccion = new QVBoxLayout(seleccion);
    datosPanel_->setObjectName(QStringLiteral("datosPanel"));
    datosPanel_->setWordWrap(true);
    capaSeleccion->addWidget(datosPanel_);

    auto* contenido = new QWidget;
    auto* capa = new QVBoxLayout(contenido);
    capa->addWidget(ahora);
    capa->addWidget(periodo);
    capa->addWidget(energia);
    capa->addWidget(continua);
    capa->addWidget(seleccion);
    capa->addStretch(1);
    // The groups together can be taller than the window, so they scroll. With a resizable widget
    // the content follows the dock's width, which the word-wrapped labels need.
    auto* desplazable = new QScrollArea;
    desplazable->setWidgetResizable(true);
    desplazable->setWidget(contenido);
    setWidget(desplazable);

    connect(calcular_, &QPushButton::clicked, this, &CPanelSombras::Calcular);
    // Goes straight to sombras_; the dock's own state changes only when PeriodoCambiado comes
    // back.
    connect(cancelar_, &QPushButton::clicked, &sombras_, &CSombrasEscenario::CancelarPeriodo);
    connect(elegirClima_, &QPushButton::clicked, this, &CPanelSombras::PedirClima);
    connect(quitarClima_, &QPushButton::clicked, this, &CPanelSombras::QuitarClima);
    connect(&sombras_, &CSombrasEscenario::InstanteCambiado, this,
            &CPanelSombras::ActualizarInstante);
    connect(&sombras_, &CSombrasEscenario::CalculoInstanteCambiado, this,
            &CPanelSombras::ActualizarCalculoInstante);
    connect(&sombras_, &CSombrasEscenario::PeriodoCambiado, this,
            &CPanelSombras::ActualizarPeriodo);
    // Once the roof is rebuilt, the same index can be a different panel or none, so the selection
    // is dropped and not carried over.
    connect(&sombras_, &CSombrasEscenario::GeometriaCambiada, this, [this] { MostrarPanel(-1); });
    // The signals tell only of changes from now on, so the present state is read once by hand. The
    // labels exist and are in their layouts by now, which these calls need.
    ActualizarInstante();
    ActualizarCalculoInstante();
    ActualizarPeriodo();
    NombrarVertientes(nave_);
}

// Takes a fraction, not a percentage: 0.1234 gives 12.34 with the locale's decimal separator. An
// empty value gives a dash, which keeps "not known" apart from a true zero.
QString CPanelSombras::Porcentaje(std::optional<double> valor) {
    if (!valor) {
        return QStringLiteral("—");
    }
    return QLocale().toString(100.0 * *valor, 'f', 2) + QStringLiteral(" %");
}

void CPanelSombras::NombrarVertientes(const modelo::CNave& nave) {
    // Kept because ActualizarPanel names the selected panel's slope with it. The constructor
    // passes nave_ itself, so the argument may be this same object.
    nave_ = nave;
    // Just the two slopes: the third row of each group is the total, which has no direction.
    for (int t = 0; t < 2; ++t) {
        const QString nombre = QString::fromStdString(modelo::NombreVertiente(nave, t));
        const auto rotular = [](QLabel* valor, const QString& texto) {
            // The cast is unchecked: each value must sit directly in the form layout of its parent
            // widget. Moving one into a nested box with another kind of layout would break this.
            auto* forma = static_cast<QFormLayout*>(valor->parentWidget()->layout());
            // A row whose label is missing or is not a QLabel is left alone.
            if (auto* rotulo = qobject_cast<QLabel*>(forma->labelForField(valor))) {
                rotulo->setText(texto);
            }
        };
        rotular(fracciones_[t], nombre);
        rotular(perdidas_[t], nombre);
        rotular(irradiaciones_[t], QStringLiteral("Directa perdida, %1").arg(nombre));
        rotular(energias_[t], nombre);
    }
    ActualizarPanel();
}

// A panel with a place on the roof is named by row and number, with its index in brackets. One
// without a place has only the index to go by.
QString CPanelSombras::NombrarPanel(const modelo::PanelEnTejado& panel, const modelo::CNave& nave) {
    const QString vertiente =
        QString::fromStdString(modelo::NombreVertiente(nave, panel.vertiente));
    if (!panel.puesto) {
        return QStringLiteral("%1, panel %2").arg(vertiente).arg(panel.indice);
    }
    return QStringLiteral("%1, fila %2, número %3 en la fila (índice %4)")
        .arg(vertiente)
        .arg(panel.puesto->fila)
        .arg(panel.puesto->numero)
        .arg(panel.indice);
}

// Null means there is no result to show and gives a dash. The figure per square metre comes first,
// then the energy of the surface as a whole.
QString CPanelSombras::Irradiacion(const modelo::Irradiacion* valor) {
    if (valor == nullptr) {
        return QStringLiteral("—");
    }
    const QLocale local;
    return QStringLiteral("%1 kWh/m², %2 kWh")
        .arg(local.toString(valor->kwhM2, 'f', 2), local.toString(valor->kwh, 'f', 2));
}

// Builds six lines: the totals without shade, with shade and lost, then one line for each part of
// the light. A null pointer gives a dash.
QString CPanelSombras::Energia(const modelo::IrradiacionSuperficie* valor) {
    if (valor == nullptr) {
        return QStringLiteral("—");
    }
    const QLocale local;
    const auto n = [&local](double x) { return local.toString(x, 'f', 2); };
    const modelo::BalanceIrradiacion& m2 = valor->kwhM2;
    const modelo::BalanceIrradiacion& kwh = valor->kwh;
    // One call to arg with several strings replaces the placeholders together, so text inserted
    // for one is not searched for the next.
    QString texto = QStringLiteral("Sin sombras: %1 kWh/m², %2 kWh\nCon sombras: %3 kWh/m², %4 kWh"
                                   "\nPérdida: %5 %, %6 kWh")
                        .arg(n(m2.sinSombra.Total()), n(kwh.sinSombra.Total()),
                             n(m2.conSombra.Total()), n(kwh.conSombra.Total()),
                             n(100.0 * kwh.PerdidaRelativaTotal()), n(kwh.Perdida().Total()));
    // The percentages and the loss come from the energy in kWh, while the before and after figures
    // of each part are per square metre. A relative loss of 0.1 is shown as 10.00 %.
    const modelo::PartesIrradiacion relativa = kwh.PerdidaRelativa();
    const modelo::PartesIrradiacion perdida = kwh.Perdida();
    const struct {
        const char* nombre;
        double sin, con, relativa, kwh;
    } partes[] = {
        {"Directa", m2.sinSombra.directa, m2.conSombra.directa, relativa.directa, perdida.directa},
        {"Difusa", m2.sinSombra.difusa, m2.conSombra.difusa, relativa.difusa, perdida.difusa},
        {"Reflejada", m2.sinSombra.reflejada, m2.conSombra.reflejada, relativa.reflejada,
         perdida.reflejada},
    };
    // The names are UTF-8 literals, decoded here; the figures were copied into the table and are
    // used in the order of the placeholders.
    for (const auto& p : partes) {
        texto += QStringLiteral("\n%1: %2 → %3 kWh/m²; pérdida %4 %, %5 kWh")
                     .arg(QString::fromUtf8(p.nombre), n(p.sin), n(p.con), n(100.0 * p.relativa),
                          n(p.kwh));
    }
    return texto;
}

// The one-line form for the selected panel. Here the loss is worked out from the figures per
// square metre, the same ones the line shows.
QString CPanelSombras::EnergiaPanel(const modelo::IrradiacionSuperficie* valor) {
    if (valor == nullptr) {
        return QStringLiteral("—");
    }
    const QLocale local;
    return QStringLiteral("%1 kWh/m² sin sombras, %2 con ellas; pérdida %3 %")
        .arg(local.toString(valor->kwhM2.sinSombra.Total(), 'f', 2),
             local.toString(valor->kwhM2.conSombra.Total(), 'f', 2),
             local.toString(100.0 * valor->kwhM2.PerdidaRelativaTotal(), 'f', 2));
}

void CPanelSombras::PedirClima() {
    const ClimaCargado* actual = sombras_.clima();
    // Opens in the folder of the climate in use, or in the home folder when there is none.
    const QString carpeta =
        actual ? QString::fromStdString(actual->ruta.parent_path().string()) : QDir::homePath();
    const QString ruta = QFileDialog::getOpenFileName(
        this, QStringLiteral("Elegir clima"), carpeta,
        QStringLiteral("Ficheros de clima (*.epw *.csv);;Todos los ficheros (*)"));
    // Cancelling the dialog gives an empty path and leaves the present climate in use.
    if (!ruta.isEmpty()) {
        ElegirClima(ruta);
    }
}

// Loads a climate without asking for the path, so it can be called from elsewhere than PedirClima.
// Returns false only when sombras_ refuses the file, after telling why.
bool CPanelSombras::ElegirClima(const QString& ruta) {
    const std::string error = sombras_.ElegirClima(QDir::toNativeSeparators(ruta).toStdString());
    const QString nombre = QFileInfo(ruta).fileName();
    const QString aplicacion = QCoreApplication::applicationName();
    if (!error.empty()) {
        QMessageBox aviso(QMessageBox::Warning, aplicacion,
                          QStringLiteral("No se puede usar el fichero de clima %1.").arg(nombre),
                          QMessageBox::Ok, this);
        aviso.setInformativeText(QString::fromStdString(error));
        aviso.exec();
        // Leaves before the check below, which reads the climate through clima() and so needs one
        // that has been loaded.
        return false;
    }
    // A distant climate is warned of but still used, so the answer remains true.
    if (sombras_.ClimaAlejado()) {
        const modelo::DatosClima& d = sombras_.clima()->datos;
        const QLocale local;
        QMessageBox aviso(
            QMessageBox::Warning, aplicacion,
            QStringLiteral("El fichero de clima %1 es de otro lugar (latitud %2, longitud %3), a "
                           "más de 1° del escenario. Se usará igualmente.")
                .arg(nombre, local.toString(d.latitud, 'f', 2), local.toString(d.longitud, 'f', 2)),
            QMessageBox::Ok, this);
        aviso.exec();
    }
    return true;
}

void CPanelSombras::QuitarClima() {
    // The labels are not touched here: they follow when PeriodoCambiado reaches ActualizarPeriodo,
    // which calls ActualizarClima.
    sombras_.QuitarClima();
}

// Shows the climate chosen now, which can differ from the one behind the result on display; that
// one is named in estado_.
void CPanelSombras::ActualizarClima() {
    const ClimaCargado* clima = sombras_.clima();
    clima_->setText(clima ? QStringLiteral("Clima: %1").arg(NombreClima(*clima))
                          : QStringLiteral("Clima: (cielo despejado)"));
    clima_->setToolTip(clima ? QString::fromStdString(clima->ruta.string()) : QString());
    // There is something to remove only while a file is loaded.
    quitarClima_->setEnabled(clima != nullptr);
    // The file's hours are the period.
    tipoPeriodo_->setEnabled(clima == nullptr);
    paso_->setEnabled(clima == nullptr);
}

void CPanelSombras::Calcular() {
    // Passes just the kind of period and the step. The day or year is not among the arguments, so
    // it has to come from sombras_. With a climate loaded the two controls are disabled, yet their
    // values are passed all the same.
    sombras_.CalcularPeriodo(static_cast<modelo::TipoPeriodo>(tipoPeriodo_->currentData().toInt()),
                             paso_->value());
}

// Refreshes the three shaded fractions and the note on the sun, then the selected panel, whose
// text includes its shade at this instant.
void CPanelSombras::ActualizarInstante() {
    for (int t = 0; t < 3; ++t) {
        fracciones_[t]->setText(Porcentaje(sombras_.fracciones()[t]));
    }
    // The sun is below the horizon for all the panels at once, so the first one is enough to tell.
    // The test for an empty list must come before front().
    const bool sinSol = !sombras_.sombras().empty() &&
                        sombras_.sombras().front().estado == modelo::EstadoPanel::SinSol;
    notaSol_->setText(
        sombras_.geometria().NumPaneles() == 0 ? QStringLiteral("El tejado no tiene paneles.")
        : sinSol ? QStringLiteral("El sol está bajo el horizonte: no hay luz directa.")
                 : QString());
    // Hidden when empty, so that the note does not leave a blank line in the form.
    notaSol_->setVisible(!notaSol_->text().isEmpty());
    ActualizarPanel();
}

void CPanelSombras::ActualizarCalculoInstante() {
    estadoInstante_->setText(sombras_.CalculandoInstante() ? QStringLiteral("Calculando…")
                                                           : QString());
    // The selected panel carries its own "(calculando…)" mark, which has to appear and go together
    // with this one.
    ActualizarPanel();
}

// Rewrites everything that hangs on the period. The state decides the buttons and the message,
// while the figures depend only on whether there is a result, so those of an earlier calculation
// stay in view after a cancellation.
void CPanelSombras::ActualizarPeriodo() {
    using Estado = CSombrasEscenario::EstadoPeriodo;
    const Estado estado = sombras_.estadoPeriodo();
    const bool calculando = estado == Estado::Calculando;
    calcular_->setEnabled(!calculando);
    cancelar_->setEnabled(calculando);
    // Adding 0.5 rounds to the nearest step instead of cutting down: 0.4567 * 1000 + 0.5 = 457.2,
    // shown as 457.
    avance_->setValue(static_cast<int>(sombras_.avance() * kAvanceMaximo + 0.5));
    const ResultadoPeriodo* r = sombras_.resultado();
    const auto describir = [this](const ResultadoPeriodo& resultado) {
        // Whether a climate was used is asked of the result itself and not of the current choice,
        // so the text matches the figures even if the choice has changed since.
        return (resultado.clima ? DescribirClima(resultado) : DescribirPeriodo(resultado.periodo)) +
               (sombras_.Desactualizado()
                    ? QStringLiteral(" (desactualizado: el escenario ha cambiado desde el cálculo)")
                    : QString());
    };
    switch (estado) {
    case Estado::SinCalcular:
        estado_->setText(QStringLiteral("Sin calcular."));
        break;
    case Estado::Calculando:
        estado_->setText(QStringLiteral("Calculando…"));
        break;
    case Estado::Cancelado:
        // Cancelling may leave an earlier result in place or none at all, and the message says
        // which.
        estado_->setText(r == nullptr ? QStringLiteral("Cancelado: sin resultado.")
                                      : QStringLiteral("Cancelado; sigue el resultado anterior. ") +
                                            describir(*r));
        break;
    case Estado::Completo:
        // Relies on Completo coming with a result: `r` is not checked in this branch.
        estado_->setText(describir(*r));
        break;
    }
    // Stands for the loss when there is no result; Porcentaje turns it into a dash.
    const std::optional<double> vacio;
    perdidas_[0]->setText(Porcentaje(r ? r->perdidas.vertientes[0].Perdida() : vacio));
    perdidas_[1]->setText(Porcentaje(r ? r->perdidas.vertientes[1].Perdida() : vacio));
    perdidas_[2]->setText(Porcentaje(r ? r->perdidas.total.Perdida() : vacio));
    // A result may come without irradiation, so there are two steps to null; both end as dashes in
    // Irradiacion.
    const modelo::IrradiacionPerdida* irradiacion = r ? r->irradiacion.get() : nullptr;
    for (int t = 0; t < 3; ++t) {
        irradiaciones_[t]->setText(Irradiacion(irradiacion == nullptr ? nullptr
                                               : t < 2                ? &irradiacion->vertientes[t]
                                                                      : &irradiacion->total));
    }
    // Optional in the result, like the irradiation: without it the labels show dashes, the note
    // tells how to get it and the monthly chart is emptied.
    const modelo::IrradiacionPeriodo* energia = r ? r->energia.get() : nullptr;
    for (int t = 0; t < 3; ++t) {
        energias_[t]->setText(Energia(energia == nullptr ? nullptr
                                      : t < 2            ? &energia->vertientes[t]
                                                         : &energia->total));
    }
    // Three cases: no energy yet, diffuse light shaded as under an open sky, or diffuse light
    // shaded with each panel's own sky view factor.
    visionEnergia_->setText(
        energia == nullptr ? QStringLiteral("Se calcula con la pérdida, con el modelo de "
                                            "«Editar > Modelo de irradiancia...».")
        : energia->visionAbierta
            ? QStringLiteral("Sin factores de visión del cielo: la difusa se sombrea como si "
                             "cada panel viera todo el cielo ante su plano (cielo abierto).")
            : QStringLiteral("La difusa se sombrea con el factor de visión del cielo de cada "
                             "panel."));
    if (energia != nullptr) {
        graficoMeses_->MostrarMeses(energia->meses);
    } else {
        graficoMeses_->Vaciar();
    }
    // Called from here alone, so a change of climate shows in the dock once PeriodoCambiado is
    // emitted.
    ActualizarClima();
    if (r != nullptr) {
        // One cell for each month and hour of the day, holding the loss as a fraction. The map
        // gets a finished table, so it does not need to know the type of the result.
        CMapaCalor::Tabla tabla{};
        for (int m = 0; m < modelo::kMesesTabla; ++m) {
            for (int h = 0; h < modelo::kHorasTabla; ++h) {
                tabla[m][h] = r->perdidas.tabla[m][h].Perdida();
            }
        }
        mapa_->MostrarTabla(tabla);
    } else {
        // Without a result the map is emptied, so that old colours are not taken for current ones.
        mapa_->Vaciar();
    }
    ActualizarElectrico();
    ActualizarPanel();
}

// Sets where the selected panel's sky view factor is read from; null leaves that line out. The
// object is not owned, and the old one must still exist when it is replaced, since disconnect uses
// it.
void CPanelSombras::PonerVisionCielo(const CVisionCieloEscenario* vision) {
    if (vision_ != nullptr) {
        // Undone before the new connection, so passing the same object twice does not refresh the
        // panel twice for each change.
        disconnect(vision_, nullptr, this, nullptr);
    }
    vision_ = vision;
    if (vision_ != nullptr) {
        connect(vision_, &CVisionCieloEscenario::Cambiado, this, &CPanelSombras::ActualizarPanel);
    }
    ActualizarPanel();
}

// Also called with plain doubles, which convert to a filled optional; only an empty one gives a
// dash.
QString CPanelSombras::Kwh(std::optional<double> valor) {
    if (!valor) {
        return QStringLiteral("—");
    }
    return QLocale().toString(*valor, 'f', 2) + QStringLiteral(" kWh");
}

// Works in three stages: without a module it says how to choose one, without a calculated period
// it names the module and the string length, and with both it adds the figures of each slope and
// of the total.
void CPanelSombras::ActualizarElectrico() {
    const modelo::CEscenario& e = sombras_.Escenario();
    if (!e.modulo) {
        electrico_->setText(QStringLiteral("Sin módulo: elija uno en Editar > Módulo y cadenas... "
                                           "para ver la energía en continua."));
        return;
    }
    const QLocale local;
    QString texto = QStringLiteral("Módulo «%1», cadenas de %2 módulos.")
                        .arg(QString::fromStdString(e.modulo->nombre))
                        .arg(e.modulosPorCadena);
    const modelo::ElectricoPeriodo* r = sombras_.Electrico();
    // The module alone is not enough: the electrical result exists only once a period has been
    // calculated.
    if (r == nullptr) {
        texto += QStringLiteral("\nCalcule un periodo para ver su energía.");
        electrico_->setText(texto);
        return;
    }
    texto += QStringLiteral("\n%1 módulos, %2 kWp; %3 cadenas")
                 .arg(r->energia.Modulos().size())
                 .arg(local.toString(r->kwp, 'f', 2))
                 .arg(r->cadenas.cadenas.size());
    // Panels that do not fill a complete string form a shorter one. The remark is left out when
    // there are none.
    if (r->cadenas.cadenasCortas > 0) {
        texto += QStringLiteral(" (%1 más cortas: el resto de una vertiente)")
                     .arg(r->cadenas.cadenasCortas);
    }
    texto += QLatin1Char('.');
    // The same 0, 1, 2 order as in the rest of the dock, with the total taken from its own
    // methods. The energies and the losses come from two different objects and must be read for
    // the same `t`.
    for (int t = 0; t < 3; ++t) {
        const modelo::EnergiaCadenas& en =
            t < 2 ? r->energia.Vertientes()[static_cast<std::size_t>(t)] : r->energia.Total();
        const modelo::PerdidasDc p = t < 2 ? r->PerdidasVertiente(t) : r->PerdidasTotal();
        const double kwhKwp =
            t < 2 ? r->energia.KwhPorKwpVertiente(t) : r->energia.KwhPorKwpTotal();
        // For each row: the energy with and without shade, the yield per kWp, the losses split
        // into irradiance and electrical (and the latter into within and between modules), and
        // last the loss by the string estimate. The nine values are passed in the order of their
        // placeholders.
        texto += QStringLiteral("\n\n%1: %2 con sombra, %3 sin sombra (%4 kWh/kWp)."
                                "\nPérdida de irradiancia %5; pérdida eléctrica %6 (en los "
                                "módulos %7, entre módulos %8).\nEstimación por cadenas: "
                                "pérdida %9.")
                     .arg(QString::fromUtf8(kNombresFilas[t]), Kwh(en.conSombra), Kwh(en.sinSombra),
                          local.toString(kwhKwp, 'f', 1), Kwh(p.irradiancia), Kwh(p.electrica),
                          Kwh(p.enModulos), Kwh(p.entreModulos), Kwh(en.PerdidaPorCadenas()));
    }
    electrico_->setText(texto);
}

// Selects a panel by its index; anything out of range counts as none. With 40 panels, 0 to 39 are
// accepted, while 40 and -5 both become -1.
void CPanelSombras::MostrarPanel(int panel) {
    panel_ = panel >= 0 && panel < sombras_.geometria().NumPaneles() ? panel : -1;
    ActualizarPanel();
}

// Writes the selected panel's text from scratch. The instant, the period, the sky view and the
// slope names all end here, so it must cope with any of them not being ready.
void CPanelSombras::ActualizarPanel() {
    // Checked again although MostrarPanel already did: the geometry may have shrunk since, before
    // its signal clears the selection.
    if (panel_ < 0 || panel_ >= sombras_.geometria().NumPaneles()) {
        datosPanel_->setText(QStringLiteral("Ninguno. Pulse un panel en la vista."));
        return;
    }
    // The last sun's while a newer one is computed; nothing yet on a scene just rebuilt.
    const modelo::SombraPanel* s = sombras_.SombraDe(panel_);
    // Empty when the period has no figure for this panel, and shown as a dash.
    const std::optional<double> perdida = sombras_.PerdidaPanel(panel_);
    QString ahora = Porcentaje(s != nullptr ? std::optional<double>(s->fraccion) : std::nullopt);
    // Says why the panel gets no direct light when the cause is not an obstacle: its back is to
    // the sun, or there is no sun.
    if (s != nullptr && s->estado == modelo::EstadoPanel::DeEspaldas) {
        ahora += QStringLiteral(" (de espaldas al sol)");
    } else if (s != nullptr && s->estado == modelo::EstadoPanel::SinSol) {
        ahora += QStringLiteral(" (sin sol)");
    }
    // Added after the old figure and not in its place, so the text does not flicker between a
    // number and nothing while the slider moves.
    if (sombras_.CalculandoInstante()) {
        ahora += QStringLiteral(" (calculando…)");
    }
    // The sky it sees hangs on the geometry alone: between the instant and the period.
    QString cielo;
    if (vision_ != nullptr) {
        // Null while the factor of this panel is not available; Cambiado calls this method again
        // when that changes.
        const modelo::VisionCielo* v = vision_->FactorDe(panel_);
        const QLocale local;
        cielo = v != nullptr ? QStringLiteral("\nFactor de visión del cielo: %1 (banda del "
                                              "horizonte: %2)")
                                   .arg(local.toString(v->cielo, 'f', 3),
                                        local.toString(v->bandaHorizonte, 'f', 3))
                             : QStringLiteral("\nFactor de visión del cielo: calculando…");
    }
    // `cielo` brings its own leading line break, so when it is empty no blank line is left. The
    // values hold percent signs of their own, as in "12,34 %", and a single call to arg keeps them
    // from being read as placeholders.
    QString texto = QStringLiteral("%1\nEn sombra ahora: %2%3\nPérdida en el periodo: %4")
                        .arg(NombrarPanel(sombras_.UbicarPanel(panel_), nave_), ahora, cielo,
                             Porcentaje(perdida));
    // The direct loss and the irradiation below get a line only if the period has them; unlike the
    // loss above, they are left out and not shown as dashes.
    if (const modelo::Irradiacion* irradiacion = sombras_.IrradiacionPanel(panel_)) {
        texto += QStringLiteral("\nDirecta perdida: %1").arg(Irradiacion(irradiacion));
    }
    if (const modelo::IrradiacionSuperficie* energia = sombras_.EnergiaPanel(panel_)) {
        texto += QStringLiteral("\nIrradiación en el periodo: %1").arg(EnergiaPanel(energia));
    }
    // Strings and electrical losses mean nothing without a module, so the lines below are left out
    // together.
    if (sombras_.Escenario().modulo) {
        if (const std::optional<int> cadena = sombras_.CadenaDe(panel_)) {
            // Strings are counted from 0 in the model and from 1 for the user: string 0 reads
            // "Cadena 1". The model's number is the one that indexes the results below.
            texto += QStringLiteral("\nCadena %1").arg(*cadena + 1);
            // The string of a panel may be known before a period is calculated; then only its
            // number is shown, without energies.
            if (const modelo::ElectricoPeriodo* r = sombras_.Electrico()) {
                const modelo::PerdidasDc p = r->PerdidasCadena(*cadena);
                const modelo::EnergiaCadenas& en =
                    r->energia.Cadenas()[static_cast<std::size_t>(*cadena)];
                texto += QStringLiteral(": %1 con sombra de %2; pérdida eléctrica %3")
                             .arg(Kwh(en.conSombra), Kwh(en.sinSombra), Kwh(p.electrica));
            }
        }
        // Shown whenever there is a module, even for a panel in no string; without a figure it
        // reads as a dash.
        texto += QStringLiteral("\nPérdida eléctrica del módulo: %1")
                     .arg(Porcentaje(sombras_.PerdidaElectricaPanel(panel_)));
    }
    datosPanel_->setText(texto);
}
