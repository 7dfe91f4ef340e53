// CDialogoNotas: "Notas", the scenario's free text in a box of many lines.
#pragma once

#include "dialogos/DialogoEdicion.h"

#include <QString>

#include <string>

class QPlainTextEdit;

class CDialogoNotas : public CDialogoEdicion {
    Q_OBJECT

public:
    explicit CDialogoNotas(QWidget* parent = nullptr);

    // UTF-8. Written on "OK" only when the box reads otherwise than on opening, so that an "OK"
    // on notes left alone gives back exactly what came in, whatever the box makes of it.
    std::string notas;

protected:
    void MostrarOtros() override;
    void GuardarOtros() override;
    // Notes longer than a scenario keeps (NotasEscenario.h).
    std::optional<FalloValidacion> ValidarConjunto() const override;

private:
    bool Editadas() const;

    QPlainTextEdit* editNotas_;
    QString mostradas_; // the box's text on opening
};
