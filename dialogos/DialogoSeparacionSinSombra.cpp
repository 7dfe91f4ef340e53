// The window of the row spacing helper, its search and its result.
#include "dialogos/DialogoSeparacionSinSombra.h"

#include "dialogos/CampoNumerico.h"

#include "modelo/edificio/Orientaciones.h"
#include "modelo/sombreado/SeparacionSinSombra.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

// Finds the row spacing that keeps one slope free of shade during a window the user sets, and
// holds it until the dialog closes. Calcular turns the fields into a window, gets the sun
// positions for it, searches the spacing with them and writes the outcome in the result label. The
// spacing and the "Aplicar" button go together: both are cleared when a field changes or a new
// search starts, and both are set only when a search succeeds. The caller reads Separacion() after
// the dialog is accepted.
CDialogoSeparacionSinSombra::CDialogoSeparacionSinSombra(
    const modelo::CNave& nave, const std::array<modelo::CVertiente, 2>& vertientes, int vertiente,
    double latitud, int anio, QWidget* parent)
    : QDialog(parent), nave_(nave), vertientes_(vertientes), vertiente_(vertiente),
      latitud_(latitud) {
    setWindowTitle(QStringLiteral("Separación sin sombra"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(
        new QLabel(QString::fromStdString(modelo::NombreVertiente(nave, vertiente)), this));
    auto* formulario = new QFormLayout;
    raiz->addLayout(formulario);

    const modelo::FechaHora solsticio = modelo::SolsticioDeInvierno(latitud, anio);
    fecha_ = new QDateEdit(QDate(solsticio.anio, solsticio.mes, solsticio.dia), this);
    fecha_->setObjectName(QStringLiteral("fecha"));
    fecha_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    formulario->addRow(QStringLiteral("Fecha"), fecha_);

    porHoras_ = new QRadioButton(QStringLiteral("Horas (hora solar)"), this);
    porHoras_->setObjectName(QStringLiteral("porHoras"));
    // The two radio buttons have the same parent, so Qt keeps them exclusive: checking one
    // unchecks the other.
    porHoras_->setChecked(true);
    desde_ = new QTimeEdit(QTime(10, 0), this);
    desde_->setObjectName(QStringLiteral("desde"));
    hasta_ = new QTimeEdit(QTime(14, 0), this);
    hasta_->setObjectName(QStringLiteral("hasta"));
    for (QTimeEdit* t : {desde_, hasta_}) {
        t->setDisplayFormat(QStringLiteral("HH:mm"));
    }
    auto* horas = new QHBoxLayout;
    horas->addWidget(desde_);
    horas->addWidget(new QLabel(QStringLiteral("a"), this));
    horas->addWidget(hasta_);
    formulario->addRow(porHoras_, horas);

    porElevacion_ = new QRadioButton(QStringLiteral("Elevación mínima del sol"), this);
    porElevacion_->setObjectName(QStringLiteral("porElevacion"));
    elevacion_ = new QLineEdit(QStringLiteral("15"), this);
    elevacion_->setObjectName(QStringLiteral("elevacionMinima"));
    auto* elevacion = new QHBoxLayout;
    elevacion->addWidget(elevacion_);
    elevacion->addWidget(new QLabel(QStringLiteral("°"), this));
    formulario->addRow(porElevacion_, elevacion);

    resultado_ = new QLabel(this);
    resultado_->setObjectName(QStringLiteral("resultado"));
    resultado_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    raiz->addWidget(resultado_);

    auto* botones = new QDialogButtonBox(this);
    // A button with the action role emits neither accepted nor rejected, so the dialog stays open
    // to show the result. "Aplicar" has the accept role and closes it.
    auto* calcular = botones->addButton(QStringLiteral("Calcular"), QDialogButtonBox::ActionRole);
    calcular->setObjectName(QStringLiteral("calcular"));
    aplicar_ = botones->addButton(QStringLiteral("Aplicar"), QDialogButtonBox::AcceptRole);
    aplicar_->setObjectName(QStringLiteral("aplicar"));
    aplicar_->setEnabled(false);
    botones->addButton(QDialogButtonBox::Cancel);
    raiz->addWidget(botones);
    connect(calcular, &QPushButton::clicked, this, &CDialogoSeparacionSinSombra::Calcular);
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A changed window makes the separation found stale.
    const auto olvidar = [this] {
        // Without this, "Aplicar" could close with a spacing worked out for other values than
        // those on screen.
        separacion_.reset();
        aplicar_->setEnabled(false);
    };
    connect(fecha_, &QDateEdit::dateChanged, this, olvidar);
    connect(desde_, &QTimeEdit::timeChanged, this, olvidar);
    connect(hasta_, &QTimeEdit::timeChanged, this, olvidar);
    // One button is enough: as the two are exclusive, this one toggles whichever way the choice
    // changes.
    connect(porHoras_, &QRadioButton::toggled, this, olvidar);
    connect(elevacion_, &QLineEdit::textChanged, this, olvidar);
}

// Clears the last result before anything can fail, so each early return leaves no spacing and
// "Aplicar" disabled, with the reason in the label.
void CDialogoSeparacionSinSombra::Calcular() {
    separacion_.reset();
    aplicar_->setEnabled(false);
    modelo::VentanaSinSombra ventana;
    const QDate dia = fecha_->date();
    ventana.fecha = modelo::FechaHora{dia.year(), dia.month(), dia.day(), 0, 0, 0};
    // Only the members of the chosen criterion are filled; the others keep their defaults.
    if (porElevacion_->isChecked()) {
        const std::optional<double> grados = LeerNumero(elevacion_->text());
        if (!grados) {
            resultado_->setText(QStringLiteral("Elevación mínima: escriba un número de grados."));
            return;
        }
        ventana.elevacionMinima = *grados;
    } else {
        // Milliseconds since midnight become decimal hours: 10:30 is 37,800,000 ms, which gives
        // 10.5.
        ventana.desde = desde_->time().msecsSinceStartOfDay() / 3'600'000.0;
        ventana.hasta = hasta_->time().msecsSinceStartOfDay() / 3'600'000.0;
    }
    // A window that yields no suns stops here, before the search, with the model's own message.
    const auto soles = modelo::SolesDeVentana(latitud_, ventana);
    if (!soles) {
        resultado_->setText(QString::fromStdString(soles.Mensaje()));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto r = modelo::SeparacionSinSombra(nave_, vertientes_, vertiente_, *soles);
    // Restored before the result is looked at. Override cursors stack, so a return between the two
    // calls would leave the wait cursor on the whole application.
    QApplication::restoreOverrideCursor();
    if (!r) {
        resultado_->setText(QString::fromStdString(r.Mensaje()));
        return;
    }
    QString texto = QStringLiteral("Separación sin sombra: %1 m\n").arg(r->separacion, 0, 'f', 3);
    // This note and the next are independent, and both can appear for one result.
    if (r->unaSolaFila) {
        texto += QStringLiteral("Sólo cabe una fila sin sombra en la vertiente.\n");
    }
    if (r->enElMinimo) {
        texto += QStringLiteral("Sin sombra ya con las filas juntas (la huella del panel).\n");
    }
    texto += QStringLiteral("Fórmula en suelo plano: %1 m (sol de azimut %2°, elevación %3°)\n")
                 .arg(r->formulaPlana, 0, 'f', 3)
                 .arg(r->solPeor.azimut, 0, 'f', 1)
                 .arg(r->solPeor.elevacion, 0, 'f', 1);
    texto += QStringLiteral("Ocupación del suelo (GCR): %1\n").arg(r->ocupacion, 0, 'f', 3);
    texto += QStringLiteral("Paneles: %1 en %2 filas").arg(r->numPaneles).arg(r->numFilas);
    resultado_->setText(texto);
    // Keeps the number as the search gave it, not the text rounded to three decimals.
    separacion_ = r->separacion;
    aplicar_->setEnabled(true);
}
