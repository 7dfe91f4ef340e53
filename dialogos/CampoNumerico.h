// CampoNumerico: one numeric edit of a dialog tied to its member, with the reading, showing and
// range check the three editing dialogs share, and the wording of every refusal of a field.
#pragma once

#include <QString>

#include <optional>

class QLineEdit;

// The unit symbols the dialogs show beside their fields and name in their messages; one degree
// sign, U+00B0, in every dialog.
inline const QString kMetros = QStringLiteral("m");
inline const QString kGrados = QStringLiteral("\u00B0");
inline const QString kPorCiento = QStringLiteral("%");

// Inclusive at both ends.
struct Rango {
    double minimo;
    double maximo;
};

// How messages name a field: with its slope where it has one ("Inicio (Vertiente Derecha)"),
// and the symbol of its unit ("m", "°", "%"; empty for none).
struct DescripcionCampo {
    QString nombre;
    QString unidad;
};

// The number typed, if it is one: blanks around it are allowed and both "." and "," are taken
// as the decimal point, since users type Spanish decimals. Not-a-number and infinities are
// refused: no member of the model can use them.
std::optional<double> LeerNumero(const QString& texto);

// The shortest text that reads back as the same double ("0.75", "50", not "0.750000").
QString FormatearNumero(double valor);

// A value with its unit as Spanish writes it: "0.5 m", "50 %", but "45°".
QString ConUnidad(double valor, const QString& unidad);

// Every refusal of a field reads "nombre: razón", the reason starting in lower case.
QString TextoRechazo(const QString& nombre, const QString& razon);

// Empty when `texto` is a number within `rango`, otherwise what to tell the user, naming the
// field and its unit.
QString ErrorDeNumero(const QString& texto, const DescripcionCampo& campo,
                      std::optional<Rango> rango = std::nullopt);

class CampoNumerico {
public:
    CampoNumerico(QLineEdit* edit, double& miembro, DescripcionCampo descripcion,
                  std::optional<Rango> rango = std::nullopt);

    QLineEdit* Edit() const { return edit_; }
    const DescripcionCampo& Descripcion() const { return descripcion_; }
    // Member to edit.
    void Mostrar() const;
    // Empty when the text is a number within range, otherwise what to tell the user.
    QString Error() const;
    // The text reads as a number other than the member's: the user changed it.
    bool Cambiado() const;
    // Edit to member; only after Error() came back empty.
    void Guardar() const;

private:
    QLineEdit* edit_;
    double* miembro_;
    DescripcionCampo descripcion_;
    std::optional<Rango> rango_;
};
