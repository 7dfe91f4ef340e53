// The shared editing dialog: fill on opening, validate and store on "OK", buttons and rows.
#include "dialogos/DialogoEdicion.h"

#include <QAbstractSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>
#include <cassert>
#include <utility>

// Runs a modal form over numeric fields and any other values a derived dialog adds. The derived
// class registers each edit with its member, and the first show of an opening copies members into
// widgets. From then on the widgets hold the working values, and the members stay as they were
// until "OK". accept() validates everything first and only then stores, so a refusal or a cancel
// leaves no half-written state. Derived classes extend the cycle through MostrarOtros,
// ValidarConjunto and GuardarOtros.
CDialogoEdicion::CDialogoEdicion(QWidget* parent, const QString& titulo) : QDialog(parent) {
    setWindowTitle(titulo);
}

void CDialogoEdicion::AgregarCampo(QLineEdit* edit, double& miembro, DescripcionCampo descripcion,
                                   std::optional<Rango> rango) {
    campos_.emplace_back(edit, miembro, std::move(descripcion), rango);
}

// Stops at the first refusal, so the user hears of one field at a time. ValidarConjunto is reached
// only once every registered field has passed, which is what lets it use ValorDe.
std::optional<FalloValidacion> CDialogoEdicion::Validar() const {
    for (const CampoNumerico& campo : campos_) {
        QString mensaje = campo.Error();
        if (!mensaje.isEmpty()) {
            return FalloValidacion{campo.Edit(), std::move(mensaje)};
        }
    }
    return ValidarConjunto();
}

// Text that does not parse reads as 0, which cannot be told from a typed 0; hence the need to
// validate first.
double CDialogoEdicion::ValorDe(const QLineEdit* edit) {
    return LeerNumero(edit->text()).value_or(0.0);
}

// Finds the field by the edit's address. Asking for an edit that was never registered breaks the
// precondition, in DescripcionDe, Cambiado, Rechazar and ConValorDe alike.
const CampoNumerico& CDialogoEdicion::CampoDe(const QLineEdit* edit) const {
    const auto campo = std::find_if(campos_.begin(), campos_.end(),
                                    [edit](const CampoNumerico& c) { return c.Edit() == edit; });
    assert(campo != campos_.end() && "CDialogoEdicion::CampoDe: the edit is not a field");
    return *campo;
}

const DescripcionCampo& CDialogoEdicion::DescripcionDe(const QLineEdit* edit) const {
    return CampoDe(edit).Descripcion();
}

bool CDialogoEdicion::Cambiado(const QLineEdit* edit) const {
    return CampoDe(edit).Cambiado();
}

QLineEdit* CDialogoEdicion::PrimeroCambiado(std::initializer_list<QLineEdit*> candidatos,
                                            QLineEdit* siNinguno) const {
    for (QLineEdit* edit : candidatos) {
        if (Cambiado(edit)) {
            return edit;
        }
    }
    return siNinguno;
}

FalloValidacion CDialogoEdicion::Rechazar(QLineEdit* edit, const QString& razon) const {
    return FalloValidacion{edit, TextoRechazo(DescripcionDe(edit).nombre, razon)};
}

QString CDialogoEdicion::ConValorDe(const QLineEdit* edit) const {
    return QStringLiteral("con %1, ").arg(ConUnidad(ValorDe(edit), DescripcionDe(edit).unidad));
}

void CDialogoEdicion::accept() {
    if (const std::optional<FalloValidacion> fallo = Validar()) {
        QMessageBox::warning(this, windowTitle(), fallo->mensaje);
        fallo->edit->setFocus(Qt::OtherFocusReason);
        // Date and time edits are spin boxes, not line edits, so they need their own cast. Another
        // widget, such as a table, just takes the focus.
        if (auto* edit = qobject_cast<QLineEdit*>(fallo->edit)) {
            edit->selectAll();
        } else if (auto* caja = qobject_cast<QAbstractSpinBox*>(fallo->edit)) {
            caja->selectAll();
        }
        return;
    }
    for (const CampoNumerico& campo : campos_) {
        campo.Guardar();
    }
    // Must come before QDialog::accept, which ends the modal loop: the caller may read the members
    // as soon as it returns.
    GuardarOtros();
    QDialog::accept();
}

QLayout* CDialogoEdicion::CrearBotones() {
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* cancelar = new QPushButton(QStringLiteral("Cancel"), this);
    cancelar->setObjectName(QStringLiteral("cancel"));
    connect(ok, &QPushButton::clicked, this, &CDialogoEdicion::accept);
    connect(cancelar, &QPushButton::clicked, this, &CDialogoEdicion::reject);

    auto* fila = new QHBoxLayout;
    fila->addStretch();
    fila->addWidget(ok);
    fila->addWidget(cancelar);
    return fila;
}

void CDialogoEdicion::showEvent(QShowEvent* evento) {
    // Only the first show of each opening fills the fields: a window the system shows again
    // (restored after minimising) keeps what the user typed.
    if (!abierto_) {
        abierto_ = true;
        for (const CampoNumerico& campo : campos_) {
            campo.Mostrar();
        }
        // Runs after the numeric fields are filled, so an override can read their edits.
        MostrarOtros();
    }
    QDialog::showEvent(evento);
}

void CDialogoEdicion::hideEvent(QHideEvent* evento) {
    // Closed by the program (OK, Cancel, done): the next opening fills the fields again.
    // Minimising is the system's doing and leaves the opening as it was.
    if (!evento->spontaneous()) {
        abierto_ = false;
    }
    QDialog::hideEvent(evento);
}

QLineEdit* AgregarFilaNumerica(QWidget* padre, QGridLayout* rejilla, int fila,
                               const QString& etiqueta, const QString& unidad,
                               const QString& nombre) {
    auto* rotulo = new QLabel(etiqueta, padre);
    auto* edit = new QLineEdit(padre);
    edit->setObjectName(nombre);
    edit->setAlignment(Qt::AlignRight);
    // Room for a value such as "-180.25" with the frame, however narrow the group.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 10);
    rotulo->setBuddy(edit);
    rejilla->addWidget(rotulo, fila, 0);
    rejilla->addWidget(edit, fila, 1);
    rejilla->addWidget(new QLabel(unidad, padre), fila, 2);
    return edit;
}
