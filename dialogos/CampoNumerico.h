// CampoNumerico: one numeric edit of a dialog tied to its member, with the reading, showing and
// range check the three editing dialogs share.
#pragma once

#include <QString>

#include <optional>

class QLineEdit;

// Inclusive at both ends.
struct Rango {
    double minimo;
    double maximo;
};

// The number typed, if it is one: blanks around it are allowed and both "." and "," are taken
// as the decimal point, since users type Spanish decimals. Not-a-number and infinities are
// refused: no member of the model can use them.
std::optional<double> LeerNumero(const QString& texto);

// Empty when `texto` is a number within `rango`, otherwise what to tell the user.
QString ErrorDeNumero(const QString& texto, std::optional<Rango> rango = std::nullopt);

// The shortest text that reads back as the same double ("0.75", "50", not "0.750000").
QString FormatearNumero(double valor);

class CampoNumerico {
public:
    CampoNumerico(QLineEdit* edit, double& miembro, std::optional<Rango> rango = std::nullopt);

    QLineEdit* Edit() const { return edit_; }
    // Member to edit.
    void Mostrar() const;
    // Empty when the text is a number within range, otherwise what to tell the user.
    QString Error() const;
    // Edit to member; only after Error() came back empty.
    void Guardar() const;

private:
    QLineEdit* edit_;
    double* miembro_;
    std::optional<Rango> rango_;
};
