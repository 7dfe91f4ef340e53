// The shared numeric field: reading with either decimal separator, showing without noise.
#include "dialogos/CampoNumerico.h"

#include <QLineEdit>
#include <QLocale>

#include <cassert>
#include <cmath>

std::optional<double> LeerNumero(const QString& texto) {
    QString limpio = texto.trimmed();
    limpio.replace(QLatin1Char(','), QLatin1Char('.'));
    // The C locale with no group separators: "1.000,5" must not pass as anything.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool correcto = false;
    const double valor = c.toDouble(limpio, &correcto);
    if (!correcto || !std::isfinite(valor)) {
        return std::nullopt;
    }
    return valor;
}

QString ErrorDeNumero(const QString& texto, std::optional<Rango> rango) {
    const std::optional<double> valor = LeerNumero(texto);
    if (!valor) {
        return QStringLiteral("Introduzca un número.");
    }
    if (rango && (*valor < rango->minimo || *valor > rango->maximo)) {
        return QStringLiteral("Introduzca un número entre %1 y %2.")
            .arg(FormatearNumero(rango->minimo), FormatearNumero(rango->maximo));
    }
    return {};
}

QString FormatearNumero(double valor) {
    // -0 reads back equal to 0 and would only puzzle the user.
    return QString::number(valor == 0.0 ? 0.0 : valor, 'f', QLocale::FloatingPointShortest);
}

CampoNumerico::CampoNumerico(QLineEdit* edit, double& miembro, std::optional<Rango> rango)
    : edit_(edit), miembro_(&miembro), rango_(rango) {
    assert(edit_ != nullptr && "CampoNumerico: the field needs its edit");
}

void CampoNumerico::Mostrar() const {
    edit_->setText(FormatearNumero(*miembro_));
}

QString CampoNumerico::Error() const {
    return ErrorDeNumero(edit_->text(), rango_);
}

void CampoNumerico::Guardar() const {
    const std::optional<double> valor = LeerNumero(edit_->text());
    assert(valor && "CampoNumerico::Guardar: the field was not validated");
    *miembro_ = valor.value_or(*miembro_);
}
