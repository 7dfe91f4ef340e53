// CExportaciones: "Exportar imagen..." (the view's frame as PNG) and "Exportar sombras..." (the
// same CSV files as "--sombras" for the scenario and the analysed period).
#pragma once

#include "modelo/escenario/Escenario.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class CSombrasEscenario;
class CTolveaPanelesDoc;
class CTolveaPanelesView;
class QImage;
class QWidget;

// The image encoded as PNG in memory, then written through the safe writer; false when either
// fails (an empty image included).
bool EscribirPng(const QImage& imagen, const QString& ruta);

// Each file "--sombras" would write, with its text. With a complete result that still describes
// the scenario: the per-panel loss at `ruta` and the month × hour table beside it (as with
// "--periodo", and with the irradiation lost as with "--clima" when a weather file weighed it);
// otherwise the shading at the scenario's own sun at `ruta` (as without options).
std::vector<std::pair<std::filesystem::path, std::string>>
FicherosSombras(const modelo::CEscenario& escenario, const CSombrasEscenario& sombras,
                const std::filesystem::path& ruta);

class CExportaciones : public QObject {
    Q_OBJECT

public:
    // `vista` may be null (no GL): then there is no image to export.
    CExportaciones(const CTolveaPanelesDoc& documento, const CSombrasEscenario& sombras,
                   CTolveaPanelesView* vista, QWidget* ventana);

    // Without a dialog; the user is told of a failure, and of success on the status line.
    bool ExportarImagen(const QString& ruta);
    bool ExportarSombras(const QString& ruta);

public slots:
    // Each asks for the file first; cancelling does nothing.
    void OnExportarImagen();
    void OnExportarSombras();

private:
    void Informar(const QString& texto);

    const CTolveaPanelesDoc& documento_;
    const CSombrasEscenario& sombras_;
    CTolveaPanelesView* vista_;
    QWidget* ventana_;
};
