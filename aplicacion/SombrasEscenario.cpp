// The shading of the document's scenario: the instant on the UI thread, the period on a worker.
#include "aplicacion/SombrasEscenario.h"

#include "aplicacion/TolveaPanelesDoc.h"
#include "modelo/Sol.h"

#include <QMetaObject>

#include <limits>
#include <utility>

struct CSombrasEscenario::Trabajo {
    std::atomic<bool> cancelar{false};
};

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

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

bool CSombrasEscenario::Desactualizado() const {
    if (!resultado_) {
        return false;
    }
    const modelo::CEscenario& e = documento_.escenario();
    return resultado_->generacion != e.buffers.generacion || resultado_->latitud != e.latitud ||
           !MismoPeriodo(resultado_->periodo, e.fecha);
}

void CSombrasEscenario::CalcularPeriodo(modelo::TipoPeriodo tipo, int pasoMinutos) {
    DetenerTrabajo();
    const modelo::CEscenario& e = documento_.escenario();
    auto peticion = std::make_shared<ResultadoPeriodo>();
    peticion->periodo = {tipo, e.fecha.anio, e.fecha.mes, e.fecha.dia, pasoMinutos};
    peticion->latitud = e.latitud;
    peticion->generacion = e.buffers.generacion;

    resultado_.reset();
    desactualizadoAvisado_ = false;
    estado_ = EstadoPeriodo::Calculando;
    avance_ = 0.0;
    trabajo_ = std::make_shared<Trabajo>();
    const int id = ++idTrabajo_;
    // The worker has its own copy of the scene: the document may change meanwhile.
    hilo_ = std::thread([this, id, peticion, trabajo = trabajo_, geometria = geometria_] {
        const std::vector<modelo::MuestraSolar> muestras =
            modelo::MuestrasPeriodo(peticion->periodo, peticion->latitud);
        modelo::OpcionesPerdidas opciones;
        opciones.cancelar = &trabajo->cancelar;
        opciones.progreso = [this, id](std::size_t hechos, std::size_t total) {
            QMetaObject::invokeMethod(
                this, [this, id, hechos, total] { AlAvanzar(id, hechos, total); },
                Qt::QueuedConnection);
        };
        peticion->perdidas = modelo::CalcularPerdidasSombra(geometria, muestras, opciones);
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
    } else {
        estado_ = EstadoPeriodo::Completo;
        resultado_ = std::make_unique<ResultadoPeriodo>(std::move(*resultado));
        desactualizadoAvisado_ = Desactualizado();
    }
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
