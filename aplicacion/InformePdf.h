// CInformePdf: "Archivo > Informe PDF...": the report of the scenario as the window holds it (the
// view's picture, the shading at the scenario's sun, the period last computed in "Sombras"),
// drawn with a progress dialog that can cancel it, and written safely.
#pragma once

#include "informe/Informe.h"

#include <QObject>
#include <QString>

class CSombrasEscenario;
class CTolveaPanelesDoc;
class CTolveaPanelesView;
class QWidget;

class CInformePdf : public QObject {
    Q_OBJECT

public:
    // `vista` may be null (no GL): then the report says it has no 3-D view.
    CInformePdf(const CTolveaPanelesDoc& documento, const CSombrasEscenario& sombras,
                CTolveaPanelesView* vista, QWidget* ventana);

    // What the report is made of now; `periodo` receives the period's result when it still
    // describes the scenario, and the data point at it.
    informe::DatosInforme Datos(informe::PeriodoInforme& periodo) const;

    // Without a file dialog. False when cancelled or not written; a failure is told to the user,
    // a success on the status line.
    bool Escribir(const QString& ruta);

public slots:
    // Asks for the file first; cancelling does nothing.
    void OnInformePdf();

private:
    void Informar(const QString& texto);

    const CTolveaPanelesDoc& documento_;
    const CSombrasEscenario& sombras_;
    CTolveaPanelesView* vista_;
    QWidget* ventana_;
};
