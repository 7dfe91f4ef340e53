// CSombrasEscenario: the exact shading of the document's scenario at its sun, kept up to date on a
// worker thread (the newest sun replacing any older one), and the loss over a period, computed on
// worker threads while the window goes on.
#pragma once

#include "modelo/energia/IrradiacionPeriodo.h"
#include "modelo/energia/VisionCielo.h"
#include "modelo/entorno/PerfilHorizonte.h"
#include "modelo/escenario/AjustesEnergia.h"
#include "modelo/electrico/Cadenas.h"
#include "modelo/electrico/ModuloFV.h"
#include "modelo/geometria/Observador.h"
#include "modelo/sol/PeriodoSimulacion.h"
#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/PerdidasSombra.h"
#include "modelo/sombreado/Seleccion.h"
#include "modelo/sombreado/Sombreado.h"
#include "vista/ModoColor.h"

#include <QObject>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class CTolveaPanelesDoc;
namespace modelo {
class CEscenario;
} // namespace modelo

// Only declared here: the weather headers cannot go through the meta-object compiler first.
struct ClimaCargado;
namespace modelo {
struct Irradiacion;
struct IrradiacionPerdida;
struct ElectricoPeriodo;
} // namespace modelo

// A complete loss computation and what it was computed for.
struct ResultadoPeriodo {
    modelo::PeriodoSimulacion periodo; // its date is the scenario's date when it started
    double latitud = 0.0;
    std::uint64_t generacion = 0;      // of the render arrays: the scene it saw
    modelo::PerfilHorizonte horizonte; // the sun behind it gave no beam
    // With a weather file: the file, the place the sun was taken at, and the beam lost.
    std::shared_ptr<const ClimaCargado> clima;
    double longitud = 0.0;  // degrees, east positive
    double elevacion = 0.0; // metres
    std::shared_ptr<const modelo::IrradiacionPerdida> irradiacion;
    modelo::PerdidasSombra perdidas;
    // The light on the panels' planes over the same instants and sky, with the settings and
    // the sky view factors it was computed with.
    modelo::AjustesEnergia ajustes;
    std::shared_ptr<const std::vector<modelo::VisionCielo>> vision;
    std::shared_ptr<const modelo::IrradiacionPeriodo> energia;
    // The DC energy of the scenario's module and strings over the same instants; null without
    // a module. The module and strings it was computed for.
    std::shared_ptr<const modelo::ElectricoPeriodo> electrico;
    std::optional<modelo::ModuloFV> modulo;
    int modulosPorCadena = 0;
};

class CSombrasEscenario : public QObject {
    Q_OBJECT

public:
    enum class EstadoPeriodo {
        SinCalcular,
        Calculando,
        Completo,  // resultado() holds it
        Cancelado, // stopped: resultado() is the earlier result if it still fitted, else null
    };

    // Follows the document's changes from now on; the document must outlive it.
    explicit CSombrasEscenario(CTolveaPanelesDoc& documento, QObject* parent = nullptr);
    // Stops a computation under way and waits for its threads.
    ~CSombrasEscenario() override;
    CSombrasEscenario(const CSombrasEscenario&) = delete;
    CSombrasEscenario& operator=(const CSombrasEscenario&) = delete;

    // The scene as the shading sees it: built with the scene, at once.
    const modelo::CGeometriaSombreado& geometria() const { return *geometria_; }
    // Each panel's shading at solSombras(), the sun last computed: while a newer sun or scene is
    // computed (CalculandoInstante) they stay those of the one before, possibly of another
    // scene (then their count need not be the geometry's: see SombraDe).
    const std::vector<modelo::SombraPanel>& sombras() const { return sombras_; }
    const modelo::CObservador& solSombras() const { return solSombras_; }
    // The shading of panel `panel` of the geometry as it stands; null when the last result is of
    // another scene, or there is no such panel.
    const modelo::SombraPanel* SombraDe(int panel) const;
    // Where panel `panel` of the geometry stands on the roof: slope, index, row and place.
    modelo::PanelEnTejado UbicarPanel(int panel) const;
    // Shaded part of the panel area: right slope, left slope, both; of the last result.
    const std::array<std::optional<double>, 3>& fracciones() const { return fracciones_; }
    // The shading of the scenario's sun and scene is still being computed.
    bool CalculandoInstante() const { return calculandoInstante_; }
    // Waits for the computation under way, if any, and takes its result in, so that sombras()
    // describe the scenario's sun. For what must have the exact shading now (and for tests).
    void EsperarInstante();
    // The exact shading of the scenario's sun and scene: the last result when it is of them,
    // otherwise computed here and now, on the calling thread.
    std::vector<modelo::SombraPanel> SombrasAlSol() const;
    // Where the instant's worker stands, for a watcher that a test puts there to hold it or to
    // know it got so far: about to compute a sun, or having handed its result back.
    enum class PasoInstante { Empieza, Entregado };
    // Called on the worker's thread, outside any lock; empty: none.
    void PonerVigiaInstante(std::function<void(PasoInstante)> vigia);

    // Starts the loss over a period of the scenario's date and latitude, with the given step,
    // stopping any computation under way. With a weather file the period is the file's hours
    // instead, weighted by its beam, the sun at the scenario's place. The last result is put
    // aside meanwhile: it comes back if the computation is cancelled and it still fits.
    void CalcularPeriodo(modelo::TipoPeriodo tipo, int pasoMinutos);

    // Reads a weather file for the next computations; on a refusal, the reader's message and
    // the file in use stays. Empty when read.
    std::string ElegirClima(const std::filesystem::path& ruta);
    // Back to the clear sky.
    void QuitarClima();
    // The file in use, or null for the clear sky.
    const ClimaCargado* clima() const { return clima_.get(); }
    // The file's place lies more than 1° from the scenario's latitude and the place's longitude
    // (0 without a place).
    bool ClimaAlejado() const;
    // The beam irradiation lost by a panel in the last result, with a weather file; as
    // PerdidaPanel, null otherwise.
    const modelo::Irradiacion* IrradiacionPanel(int panel) const;
    // The irradiation on the plane of a panel in the last result; null as for PerdidaPanel.
    const modelo::IrradiacionSuperficie* EnergiaPanel(int panel) const;
    // The sky view factors the next computations shade the diffuse with, one per panel of the
    // geometry in its order; null, or of another count: each panel sees the open sky, and the
    // result says so (visionAbierta). A result computed with other factors is stale.
    void PonerVisionCielo(std::shared_ptr<const std::vector<modelo::VisionCielo>> vision);
    // Asks the computation under way to stop; it ends as Cancelado, whatever it had done, with
    // the result from before it if that still describes the scenario.
    void CancelarPeriodo();
    EstadoPeriodo estadoPeriodo() const { return estado_; }
    // Part done of the computation under way, 0 to 1.
    double avance() const { return avance_; }
    // The last complete result, or null; none while a computation runs, and none after "Nuevo"
    // or "Abrir", which also stop a computation under way.
    const ResultadoPeriodo* resultado() const { return resultado_.get(); }
    // The result no longer describes the scenario: another scene, horizon, latitude or date of
    // its period; with a weather file, another file or place instead of the date; other settings
    // of the light model or sky view factors.
    bool Desactualizado() const;

    // A panel's loss in the last result; nothing without one, where no direct light reached the
    // panel, or when the result was computed for another scene, whose panels these are not.
    std::optional<double> PerdidaPanel(int panel) const;

    // What the view's colour mode shows, per panel in the geometry's order; NaN where no direct
    // light falls (turned away, the sun down, or never in the period; no result at all). The
    // irradiation over the period is the shaded kWh/m² with its sign turned, so that the scale's
    // lit end, its minimum, is the most light.
    std::vector<double> ValoresColor(vista::ModoColor modo) const;

    // The last result's DC energy when it is of this scene and of the scenario's module and
    // strings; null otherwise.
    const modelo::ElectricoPeriodo* Electrico() const;
    // The document's scenario, as the shading follows it.
    const modelo::CEscenario& Escenario() const;
    // The string of panel `panel` (from 0) as the scenario's strings are formed now; nothing
    // without panels there.
    std::optional<int> CadenaDe(int panel) const;
    // A module's electrical loss over the period, the part of its unshaded energy lost beyond
    // the light (bypass groups and mismatch), 0 to 1; nothing without a fitting result.
    std::optional<double> PerdidaElectricaPanel(int panel) const;

signals:
    // The scene was rebuilt: panel indices mean other panels now.
    void GeometriaCambiada();
    // New fractions at the instant (after the sun or the scene changed), of solSombras().
    void InstanteCambiado();
    // CalculandoInstante() may read differently.
    void CalculoInstanteCambiado();
    // The computation started, advanced, ended, or its result went stale; or the weather file
    // changed.
    void PeriodoCambiado();

private:
    struct Trabajo;
    struct Instantes;
    struct ResultadoInstante;

    // The result was computed for the scene as it stands.
    bool ResultadoDeEstaEscena() const;
    bool Desactualizado(const ResultadoPeriodo& r) const;
    void AlCambiarDocumento(int cambios);
    // Another scenario: no result, nothing under way.
    void OlvidarPeriodo();
    // After the weather file changed: whether the last result still fits is known anew.
    void AvisarDesactualizado();
    // Asks the worker for the shading of the scenario's sun on the scene as it stands.
    void CalcularInstante();
    void AlTerminarInstante(const std::shared_ptr<ResultadoInstante>& resultado);
    // The worker's loop: takes the newest request, computes it, hands it back unless replaced.
    static void AtenderInstantes(CSombrasEscenario* dueno, Instantes& instantes);
    void DetenerTrabajo();
    void AlAvanzar(int id, std::size_t hechos, std::size_t total);
    void AlTerminar(int id, std::shared_ptr<ResultadoPeriodo> resultado);

    CTolveaPanelesDoc& documento_;
    // Immutable once built, shared with the workers that compute on it.
    std::shared_ptr<const modelo::CGeometriaSombreado> geometria_;
    // The last result taken in, and the scene and sun it is of.
    std::shared_ptr<const modelo::CGeometriaSombreado> geometriaSombras_;
    modelo::CObservador solSombras_;
    modelo::PerfilHorizonte horizonteSombras_;
    std::vector<modelo::SombraPanel> sombras_;
    std::array<std::optional<double>, 3> fracciones_;
    bool calculandoInstante_ = false;
    std::uint64_t idInstante_ = 0; // of the newest request; replies of older ones are ignored
    std::shared_ptr<Instantes> instantes_; // shared with the instant's worker
    std::thread hiloInstante_;

    EstadoPeriodo estado_ = EstadoPeriodo::SinCalcular;
    double avance_ = 0.0;
    std::unique_ptr<ResultadoPeriodo> resultado_;
    std::unique_ptr<ResultadoPeriodo> anterior_; // put aside while a computation runs
    std::shared_ptr<const ClimaCargado> clima_;
    std::shared_ptr<const std::vector<modelo::VisionCielo>> vision_;
    bool desactualizadoAvisado_ = false;
    std::shared_ptr<Trabajo> trabajo_;
    std::thread hilo_;
    // The strings as the scenario forms them, for the colours and the pick.
    mutable modelo::ReparticionCadenas cadenas_;
    mutable std::uint64_t generacionCadenas_ = 0;
    mutable std::vector<int> cadenaDe_;
    int idTrabajo_ = 0; // replies of earlier computations are ignored
};
