// CExportaciones: "Exportar imagen..." (the view as it shows, overlays included, as PNG),
// "Exportar sombras..." (the same CSV files as "--sombras" for the scenario and the analysed
// period), "Exportar DXF..." and "Exportar OBJ..." (the files of "--dxf" and "--obj").
#pragma once

#include "modelo/escenario/Escenario.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <optional>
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

// What "Exportar sombras..." writes: the shading at the scenario's own sun, or the loss over the
// period last computed.
enum class SombrasExportadas { Instante, Periodo };

// Whether the period can be exported: a complete result that still describes the scenario.
bool PeriodoExportable(const CSombrasEscenario& sombras);

// Each file "--sombras" would write, with its text. The period, when asked for and exportable:
// the per-panel loss at `ruta` and the month × hour table beside it (as with "--periodo", and
// with the irradiation lost as with "--clima" when a weather file weighed it), and beside them
// the irradiation on the planes and its months ("-energia", "-energia-meses"); with the module's
// DC energy, its columns at the end and the per-string table beside, "-cadenas"); otherwise the
// shading at the scenario's own sun at `ruta` (as without options).
std::vector<std::pair<std::filesystem::path, std::string>>
FicherosSombras(const modelo::CEscenario& escenario, const CSombrasEscenario& sombras,
                const std::filesystem::path& ruta,
                SombrasExportadas que = SombrasExportadas::Periodo);

class CExportaciones : public QObject {
    Q_OBJECT

public:
    // `vista` may be null (no GL): then there is no image to export.
    CExportaciones(const CTolveaPanelesDoc& documento, const CSombrasEscenario& sombras,
                   CTolveaPanelesView* vista, QWidget* ventana);

    // Without a dialog; the user is told of a failure, and of success on the status line. The
    // image is the view's own capture: the frame, its compass, the situation line and the legend.
    bool ExportarImagen(const QString& ruta);
    bool ExportarSombras(const QString& ruta, SombrasExportadas que = SombrasExportadas::Periodo);
    // The roof plan, and the scene with its ".mtl" beside it, all or nothing; the scenario is
    // only read.
    bool ExportarDxf(const QString& ruta);
    bool ExportarObj(const QString& ruta);

    // With both to choose from, asks whether the instant or the period; with the instant alone,
    // that without asking. Nothing when the question is cancelled.
    std::optional<SombrasExportadas> ElegirSombras();

public slots:
    // Each asks for the file first (the shading, what to export before that); cancelling
    // does nothing.
    void OnExportarImagen();
    void OnExportarSombras();
    void OnExportarDxf();
    void OnExportarObj();

private:
    void Informar(const QString& texto);
    // A failed write: the file and the model's reason.
    void Fallo(const QString& ruta, const std::string& motivo);

    const CTolveaPanelesDoc& documento_;
    const CSombrasEscenario& sombras_;
    CTolveaPanelesView* vista_;
    QWidget* ventana_;
};
