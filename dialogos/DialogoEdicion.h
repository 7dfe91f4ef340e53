// CDialogoEdicion: the modal editing dialog the three commands share: numeric fields checked in
// exchange order on "OK", members written only when every field is valid.
#pragma once

#include "dialogos/CampoNumerico.h"

#include <QDialog>

#include <initializer_list>
#include <optional>
#include <vector>

class QGridLayout;
class QLayout;
class QLineEdit;

// The first field that would be refused and why: a line edit, or another field (a time, a
// list) that takes the focus.
struct FalloValidacion {
    QWidget* edit;
    QString mensaje;
};

class CDialogoEdicion : public QDialog {
    Q_OBJECT

public:
    // The first field, in exchange order, that does not parse or lies out of its range; when
    // every field passes, what ValidarConjunto says of the values together.
    std::optional<FalloValidacion> Validar() const;

    // "OK": on a bad field, tells the user, selects the field and stays open with the members
    // untouched; otherwise writes every member and closes.
    void accept() override;

protected:
    CDialogoEdicion(QWidget* parent, const QString& titulo);

    // Ties an edit to its member; call in exchange order. `descripcion` names the field and its
    // unit in every refusal.
    void AgregarCampo(QLineEdit* edit, double& miembro, DescripcionCampo descripcion,
                      std::optional<Rango> rango = std::nullopt);

    // "OK" (the default) and "Cancel", right-aligned in a row. Create them after the fields, so
    // that they close the tab order.
    QLayout* CrearBotones();

    // Values that are not numeric fields: shown on opening, stored on a valid "OK".
    virtual void MostrarOtros() {}
    virtual void GuardarOtros() {}

    // Checks that need several fields (or the model's rules for one), once each field parses
    // and lies in its range; read the fields with ValorDe, the members are not written yet.
    virtual std::optional<FalloValidacion> ValidarConjunto() const { return std::nullopt; }
    // The number an edit holds; only for fields that passed their own check.
    static double ValorDe(const QLineEdit* edit);
    // For a field added with AgregarCampo: its name and unit, and whether the user changed it.
    const DescripcionCampo& DescripcionDe(const QLineEdit* edit) const;
    bool Cambiado(const QLineEdit* edit) const;
    // The first of `candidatos` (in exchange order) the user changed, else `siNinguno`: the
    // field to blame for a refusal that several fields together bring about.
    QLineEdit* PrimeroCambiado(std::initializer_list<QLineEdit*> candidatos,
                               QLineEdit* siNinguno) const;
    // "nombre: razón" for a field added with AgregarCampo, the focus on it.
    FalloValidacion Rechazar(QLineEdit* edit, const QString& razon) const;
    // "con 0.5 m, ": the value a field holds, with its unit, to open a reason with.
    QString ConValorDe(const QLineEdit* edit) const;

    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    const CampoNumerico& CampoDe(const QLineEdit* edit) const;

    std::vector<CampoNumerico> campos_;
    bool abierto_ = false; // shown and not closed since: the fields hold the user's typing
};

// A right-aligned numeric edit in row `fila` of `rejilla`, between its label and its unit.
// `padre` is the widget the grid lays out; the edit joins the tab order when it is created.
QLineEdit* AgregarFilaNumerica(QWidget* padre, QGridLayout* rejilla, int fila,
                               const QString& etiqueta, const QString& unidad,
                               const QString& nombre);
