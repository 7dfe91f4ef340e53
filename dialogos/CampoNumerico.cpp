// The shared numeric field: reading with either decimal separator, showing without noise, and
// the refusals that name the field and its unit.
#include "dialogos/CampoNumerico.h"

#include <QLineEdit>
#include <QLocale>

#include <cassert>
#include <cmath>
#include <utility>

// Both separators become a point before parsing, so "1,5" gives 1.5 and "1.000,5" becomes
// "1.000.5", which does not parse. Empty text is refused as well.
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

QString FormatearNumero(double valor) {
    // -0 reads back equal to 0 and would only puzzle the user.
    return QString::number(valor == 0.0 ? 0.0 : valor, 'f', QLocale::FloatingPointShortest);
}

QString ConUnidad(double valor, const QString& unidad) {
    if (unidad.isEmpty()) {
        return FormatearNumero(valor);
    }
    return FormatearNumero(valor) + (unidad == kGrados ? QString() : QStringLiteral(" ")) + unidad;
}

QString TextoRechazo(const QString& nombre, const QString& razon) {
    QString frase = razon;
    // Indexing the first character needs a non-empty string; an empty reason leaves just the name
    // and the colon.
    if (!frase.isEmpty()) {
        frase[0] = frase[0].toLower();
    }
    return nombre + QStringLiteral(": ") + frase;
}

// Unreadable and out-of-range text get the same message. With 0 to 1000 m, both "abc" and "1200"
// give "introduzca un número entre 0 y 1000 m.", while "1000" passes.
QString ErrorDeNumero(const QString& texto, const DescripcionCampo& campo,
                      std::optional<Rango> rango) {
    const std::optional<double> valor = LeerNumero(texto);
    if (valor && (!rango || (*valor >= rango->minimo && *valor <= rango->maximo))) {
        return {};
    }
    if (rango) {
        // Degrees on both ends ("entre -90° y 90°"), other units once at the end.
        const QString desde = campo.unidad == kGrados ? ConUnidad(rango->minimo, campo.unidad)
                                                      : FormatearNumero(rango->minimo);
        return TextoRechazo(campo.nombre, QStringLiteral("introduzca un número entre %1 y %2.")
                                              .arg(desde, ConUnidad(rango->maximo, campo.unidad)));
    }
    if (campo.unidad.isEmpty()) {
        return TextoRechazo(campo.nombre, QStringLiteral("introduzca un número."));
    }
    return TextoRechazo(campo.nombre,
                        QStringLiteral("introduzca un número, en %1.").arg(campo.unidad));
}

// Keeps the address of the member and does not own the edit: both must outlive the field.
CampoNumerico::CampoNumerico(QLineEdit* edit, double& miembro, DescripcionCampo descripcion,
                             std::optional<Rango> rango)
    : edit_(edit), miembro_(&miembro), descripcion_(std::move(descripcion)), rango_(rango) {
    assert(edit_ != nullptr && "CampoNumerico: the field needs its edit");
    assert(!descripcion_.nombre.isEmpty() && "CampoNumerico: messages name the field");
}

void CampoNumerico::Mostrar() const {
    edit_->setText(FormatearNumero(*miembro_));
}

QString CampoNumerico::Error() const {
    return ErrorDeNumero(edit_->text(), descripcion_, rango_);
}

// Compares numbers, not text: "0,50" over a member of 0.5 is no change. Text that does not read as
// a number also counts as unchanged, so Error() has to catch it.
bool CampoNumerico::Cambiado() const {
    const std::optional<double> valor = LeerNumero(edit_->text());
    return valor && *valor != *miembro_;
}

// Checks readability only, by assertion, and never the range. Where assertions are compiled out,
// unreadable text leaves the member as it was.
void CampoNumerico::Guardar() const {
    const std::optional<double> valor = LeerNumero(edit_->text());
    assert(valor && "CampoNumerico::Guardar: the field was not validated");
    *miembro_ = valor.value_or(*miembro_);
}
