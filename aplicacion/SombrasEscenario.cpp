// The shading of the document's scenario: the instant on the UI thread, the period on a worker.
#include "aplicacion/SombrasEscenario.h"

#include "aplicacion/ClimaCargado.h"
#include "aplicacion/TolveaPanelesDoc.h"
#include "modelo/clima/MuestrasClima.h"
#include "modelo/sol/Lugar.h"
#include "modelo/sol/Sol.h"

#include <QMetaObject>

#include <limits>
#include <utility>

struct CSombrasEscenario::Trabajo {
    std::atomic<bool> cancelar{false};
};

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Where a period's suns stand: the scenario's place, or with a weather file and no place the
// file's own, as on the command line.
modelo::CondicionesSpa CondicionesDelPeriodo(const modelo::CEscenario& e,
                                             const ClimaCargado* clima) {
    return modelo::CondicionesDeLugar(
        e.latitud, clima ? modelo::LugarConClima(e.lugar, clima->datos) : e.lugar);
}

// Whether the period's result still fits the scenario's moment: a day needs its date, a year
// only its year; the time of day never matters.
bool MismoPeriodo(const modelo::PeriodoSimulacion& p, const modelo::FechaHora& fecha) {
    if (p.anio != fecha.anio) {
        return false;
    }
    return p.tipo != modelo::TipoPeriodo::Dia || (p.mes == fecha.mes && p.dia == fecha.dia);
}

} // namespace

CSombrasEscenario::CSombrasEscenario(CTolveaPanelesDoc& documento, QObject* parent)
    : QObject(parent), documento_(documento),
      geometria_(documento.escenario().GeometriaSombreado()) {
    connect(&documento_, &CTolveaPanelesDoc::Cambiado, this,
            [this](CTolveaPanelesDoc::Cambios cambios) { AlCambiarDocumento(cambios.toInt()); });
    CalcularInstante();
}

CSombrasEscenario::~CSombrasEscenario() {
    DetenerTrabajo();
}

void CSombrasEscenario::AlCambiarDocumento(int cambios) {
    if ((cambios & CTolveaPanelesDoc::kEscena) != 0) {
        geometria_ = documento_.escenario().GeometriaSombreado();
        emit GeometriaCambiada();
    }
    if ((cambios & (CTolveaPanelesDoc::kEscena | CTolveaPanelesDoc::kSol)) != 0) {
        CalcularInstante();
    }
    // Once the new scene is in place, so that nobody reads the new panels against the old.
    if ((cambios & CTolveaPanelesDoc::kOtroEscenario) != 0) {
        OlvidarPeriodo();
    }
    // Said once when the result goes stale, and again if it comes back to fit.
    if (resultado_ && Desactualizado() != desactualizadoAvisado_) {
        desactualizadoAvisado_ = !desactualizadoAvisado_;
        emit PeriodoCambiado();
    }
}

void CSombrasEscenario::CalcularInstante() {
    const modelo::CObservador& sol = documento_.escenario().sol;
    motor_.Calcular(geometria_, modelo::DireccionHaciaSol(sol.azimut, sol.elevacion), sombras_);
    fracciones_ = modelo::FraccionesSombreadas(geometria_, sombras_);
    emit InstanteCambiado();
}

modelo::PanelEnTejado CSombrasEscenario::UbicarPanel(int panel) const {
    return modelo::UbicarPanel(documento_.escenario().vertientes, geometria_, panel);
}

void CSombrasEscenario::OlvidarPeriodo() {
    DetenerTrabajo();
    resultado_.reset();
    anterior_.reset();
    desactualizadoAvisado_ = false;
    estado_ = EstadoPeriodo::SinCalcular;
    avance_ = 0.0;
    emit PeriodoCambiado();
}

bool CSombrasEscenario::Desactualizado() const {
    return resultado_ && Desactualizado(*resultado_);
}

bool CSombrasEscenario::Desactualizado(const ResultadoPeriodo& r) const {
    const modelo::CEscenario& e = documento_.escenario();
    if (r.generacion != e.buffers.generacion || r.latitud != e.latitud || r.clima != clima_) {
        return true;
    }
    if (!clima_) {
        return !MismoPeriodo(r.periodo, e.fecha);
    }
    // The file's hours are the period: the date does not matter, the place does.
    const modelo::CondicionesSpa ahora = CondicionesDelPeriodo(e, clima_.get());
    return ahora.longitud != r.longitud || ahora.elevacion != r.elevacion;
}

std::string CSombrasEscenario::ElegirClima(const std::filesystem::path& ruta) {
    modelo::Resultado<modelo::DatosClima> leido = modelo::AbrirClima(ruta);
    if (!leido) {
        return leido.Mensaje();
    }
    clima_ = std::make_shared<const ClimaCargado>(ClimaCargado{ruta, std::move(leido).Valor()});
    AvisarDesactualizado();
    emit PeriodoCambiado();
    return {};
}

void CSombrasEscenario::QuitarClima() {
    if (!clima_) {
        return;
    }
    clima_.reset();
    AvisarDesactualizado();
    emit PeriodoCambiado();
}

bool CSombrasEscenario::ClimaAlejado() const {
    if (!clima_) {
        return false;
    }
    const modelo::CEscenario& e = documento_.escenario();
    return modelo::LugarAlejado(clima_->datos, e.latitud,
                                modelo::LugarConClima(e.lugar, clima_->datos).longitud);
}

void CSombrasEscenario::AvisarDesactualizado() {
    if (resultado_) {
        desactualizadoAvisado_ = Desactualizado();
    }
}

void CSombrasEscenario::CalcularPeriodo(modelo::TipoPeriodo tipo, int pasoMinutos) {
    DetenerTrabajo();
    const modelo::CEscenario& e = documento_.escenario();
    auto peticion = std::make_shared<ResultadoPeriodo>();
    peticion->periodo = {tipo, e.fecha.anio, e.fecha.mes, e.fecha.dia, pasoMinutos};
    peticion->latitud = e.latitud;
    peticion->generacion = e.buffers.generacion;
    peticion->clima = clima_;
    const modelo::CondicionesSpa lugar = CondicionesDelPeriodo(e, clima_.get());
    peticion->longitud = lugar.longitud;
    peticion->elevacion = lugar.elevacion;

    // A computation stopped here had already put the result before it aside.
    if (resultado_) {
        anterior_ = std::move(resultado_);
    }
    desactualizadoAvisado_ = false;
    estado_ = EstadoPeriodo::Calculando;
    avance_ = 0.0;
    trabajo_ = std::make_shared<Trabajo>();
    const int id = ++idTrabajo_;
    // The worker has its own copy of the scene: the document may change meanwhile.
    hilo_ = std::thread([this, id, peticion, lugar, trabajo = trabajo_, geometria = geometria_] {
        const std::vector<modelo::MuestraSolar> muestras =
            peticion->clima ? modelo::MuestrasClima(peticion->clima->datos, lugar)
                            : modelo::MuestrasPeriodo(peticion->periodo, peticion->latitud);
        modelo::OpcionesPerdidas opciones;
        opciones.cancelar = &trabajo->cancelar;
        opciones.progreso = [this, id](std::size_t hechos, std::size_t total) {
            QMetaObject::invokeMethod(
                this, [this, id, hechos, total] { AlAvanzar(id, hechos, total); },
                Qt::QueuedConnection);
        };
        peticion->perdidas = modelo::CalcularPerdidasSombra(geometria, muestras, opciones);
        if (peticion->clima) {
            peticion->irradiacion = std::make_shared<const modelo::IrradiacionPerdida>(
                modelo::CalcularIrradiacionPerdida(peticion->perdidas, geometria,
                                                   modelo::kHorasPorRegistroClima));
        }
        QMetaObject::invokeMethod(
            this, [this, id, peticion] { AlTerminar(id, peticion); }, Qt::QueuedConnection);
    });
    emit PeriodoCambiado();
}

void CSombrasEscenario::CancelarPeriodo() {
    if (trabajo_) {
        trabajo_->cancelar = true;
    }
}

void CSombrasEscenario::DetenerTrabajo() {
    CancelarPeriodo();
    if (hilo_.joinable()) {
        hilo_.join();
    }
    trabajo_.reset();
}

void CSombrasEscenario::AlAvanzar(int id, std::size_t hechos, std::size_t total) {
    if (id != idTrabajo_ || estado_ != EstadoPeriodo::Calculando) {
        return;
    }
    avance_ = total > 0 ? static_cast<double>(hechos) / static_cast<double>(total) : 1.0;
    emit PeriodoCambiado();
}

void CSombrasEscenario::AlTerminar(int id, std::shared_ptr<ResultadoPeriodo> resultado) {
    if (id != idTrabajo_ || !trabajo_) {
        return;
    }
    // A cancel that came too late to stop the threads still cancels: the user asked for it.
    const bool cancelado = resultado->perdidas.interrumpido || trabajo_->cancelar;
    hilo_.join(); // it has nothing left to do but return
    trabajo_.reset();
    avance_ = cancelado ? 0.0 : 1.0;
    if (cancelado) {
        estado_ = EstadoPeriodo::Cancelado;
        // Nothing partial is kept; what was there before is, while it still fits.
        if (anterior_ && !Desactualizado(*anterior_)) {
            resultado_ = std::move(anterior_);
        }
    } else {
        estado_ = EstadoPeriodo::Completo;
        resultado_ = std::make_unique<ResultadoPeriodo>(std::move(*resultado));
    }
    anterior_.reset();
    desactualizadoAvisado_ = Desactualizado();
    emit PeriodoCambiado();
}

bool CSombrasEscenario::ResultadoDeEstaEscena() const {
    return resultado_ && resultado_->generacion == documento_.escenario().buffers.generacion &&
           resultado_->perdidas.paneles.size() == sombras_.size();
}

std::optional<double> CSombrasEscenario::PerdidaPanel(int panel) const {
    if (!ResultadoDeEstaEscena() || panel < 0 || panel >= geometria_.NumPaneles()) {
        return std::nullopt;
    }
    return resultado_->perdidas.paneles[panel].Perdida();
}

const modelo::Irradiacion* CSombrasEscenario::IrradiacionPanel(int panel) const {
    if (!ResultadoDeEstaEscena() || !resultado_->irradiacion || panel < 0 ||
        panel >= geometria_.NumPaneles()) {
        return nullptr;
    }
    return &resultado_->irradiacion->paneles[panel];
}

std::vector<double> CSombrasEscenario::ValoresColor(vista::ModoColor modo) const {
    std::vector<double> valores(sombras_.size(), kNaN);
    if (modo == vista::ModoColor::PerdidaPeriodo) {
        for (int k = 0; k < static_cast<int>(valores.size()); ++k) {
            valores[k] = PerdidaPanel(k).value_or(kNaN);
        }
        return valores;
    }
    for (std::size_t k = 0; k < valores.size(); ++k) {
        if (sombras_[k].estado == modelo::EstadoPanel::Iluminado) {
            valores[k] = sombras_[k].fraccion;
        }
    }
    return valores;
}
