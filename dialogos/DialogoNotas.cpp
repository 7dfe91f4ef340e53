// The notes dialog: one box of text, checked against the scenario's limit on "OK".
#include "dialogos/DialogoNotas.h"

#include "modelo/escenario/NotasEscenario.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

// The box is filled from `notas` on opening, and its text is read straight back and remembered.
// That remembered text, not `notas`, decides whether anything was edited. Both the check and the
// write on "OK" ask Editadas first, so notes left alone are neither checked nor rewritten.
CDialogoNotas::CDialogoNotas(QWidget* parent) : CDialogoEdicion(parent, QStringLiteral("Notas")) {
    editNotas_ = new QPlainTextEdit(this);
    editNotas_->setObjectName(QStringLiteral("editNotas"));
    // Tab goes on to "OK", as in the other dialogs; Enter starts a new line.
    editNotas_->setTabChangesFocus(true);
    editNotas_->setMinimumSize(editNotas_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 60,
                               editNotas_->fontMetrics().lineSpacing() * 12);
    auto* rotulo = new QLabel(QStringLiteral("&Notas del escenario:"), this);
    rotulo->setBuddy(editNotas_);

    auto* columna = new QVBoxLayout(this);
    columna->addWidget(rotulo);
    columna->addWidget(editNotas_, 1);
    columna->addLayout(CrearBotones());
}

void CDialogoNotas::MostrarOtros() {
    editNotas_->setPlainText(QString::fromStdString(notas));
    // Read back rather than copied from `notas`, because the box changes line ends: "a\r\nb" comes
    // back as "a\nb" and would count as an edit.
    mostradas_ = editNotas_->toPlainText();
    editNotas_->setFocus(Qt::OtherFocusReason);
}

void CDialogoNotas::GuardarOtros() {
    if (Editadas()) {
        notas = editNotas_->toPlainText().toStdString();
    }
}

bool CDialogoNotas::Editadas() const {
    return editNotas_->toPlainText() != mostradas_;
}

std::optional<FalloValidacion> CDialogoNotas::ValidarConjunto() const {
    // Notes that came in already too long do not block "OK" unless they are touched.
    if (!Editadas()) {
        return std::nullopt;
    }
    const std::string error = modelo::ErrorDeNotas(editNotas_->toPlainText().toStdString());
    if (error.empty()) {
        return std::nullopt;
    }
    QString mensaje = QString::fromStdString(error);
    // Index 0 exists, since an empty error returned above.
    mensaje[0] = mensaje[0].toUpper();
    return FalloValidacion{editNotas_, mensaje};
}
