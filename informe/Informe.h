// The PDF report of a scenario: what it is made from, its list of sections, and its writing
// through the safe writer. Both the window and "--informe" build a DatosInforme and call these.
#pragma once

#include "modelo/clima/MuestrasClima.h"
#include "modelo/electrico/ElectricoPeriodo.h"
#include "modelo/energia/IrradiacionPeriodo.h"
#include "modelo/entorno/PerfilHorizonte.h"
#include "modelo/escenario/AjustesEnergia.h"
#include "modelo/escenario/Escenario.h"
#include "modelo/sol/FechaHora.h"
#include "modelo/sol/PeriodoSimulacion.h"
#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/PerdidasSombra.h"
#include "modelo/sombreado/SombraPanel.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace informe {

class CPaginador;

// Where the weather of a period came from, when a file gave it.
struct ClimaInforme {
    std::string nombre; // the file's name, without its folder
    double latitud = 0.0;
    double longitud = 0.0;
    std::optional<double> elevacion;
};

// A period's loss and what it was computed over.
struct PeriodoInforme {
    modelo::PeriodoSimulacion periodo;
    modelo::PerdidasSombra perdidas;
    std::optional<ClimaInforme> clima;                     // none: the clear sky
    std::optional<modelo::IrradiacionPerdida> irradiacion; // with a weather file
    // The light on the panels' planes over the same instants, and the settings it used.
    std::optional<modelo::IrradiacionPeriodo> energia;
    modelo::AjustesEnergia ajustes;
    // The DC energy of the scenario's module and strings; null without a module.
    std::shared_ptr<const modelo::ElectricoPeriodo> electrico;
};

// Why a report has no period's loss in it.
enum class FaltaPeriodo {
    Ninguna,        // `periodo` holds it
    SinCalcular,    // none was computed
    Desactualizado, // the one computed describes another scene, latitude or date
};

struct DatosInforme {
    const modelo::CEscenario* escenario = nullptr;
    const modelo::CGeometriaSombreado* geometria = nullptr; // of the scenario's scene
    std::vector<modelo::SombraPanel> sombras;               // at the scenario's sun
    const PeriodoInforme* periodo = nullptr;                // null: see falta
    FaltaPeriodo falta = FaltaPeriodo::SinCalcular;
    // The 3-D view as the screen shows it; null, and why, when none could be drawn.
    QImage vista;
    QString faltaVista;
    QString fichero;         // the scenario's file name; empty: not saved
    modelo::FechaHora fecha; // of the report, from the program's clock
    int panelElegido = -1;   // the sun-path diagram's panel; -1: the roof's central one
};

// One section: its heading and what it draws. A feature adds its section to the list.
struct SeccionInforme {
    QString titulo;
    std::function<void(CPaginador&, const DatosInforme&)> dibujar;
    bool paginaPropia = false; // starts on a new page
};

// The sections in their order.
const std::vector<SeccionInforme>& SeccionesInforme();

struct PdfInforme {
    QByteArray bytes; // the whole file; empty when stopped
    int paginas = 0;
    bool detenido = false;
};

// Called between sections, and every few hundred panels of a plan, with the sections done and
// their number; false stops the report.
using AvanceInforme = std::function<bool(int hechos, int total)>;

// The report, A4, in Spanish, drawn in memory. The document's creation date is the report's.
PdfInforme GenerarInformePdf(const DatosInforme& datos, const AvanceInforme& avance = {});

// The bytes through the safe writer: all or nothing. Empty, or the message for the user.
std::string EscribirInforme(const std::filesystem::path& ruta, const QByteArray& bytes);

// The name and version the report is signed with: "TolveaPaneles 1.0".
QString ProgramaYVersion();

} // namespace informe
