// The shading of the document's scenario: the instant on a worker of its own, the period on others.
#include "aplicacion/SombrasEscenario.h"

#include "aplicacion/ClimaCargado.h"
#include "aplicacion/TolveaPanelesDoc.h"
#include "modelo/clima/MuestrasClima.h"
#include "modelo/electrico/ElectricoPeriodo.h"
#include "modelo/energia/FactoresVisionCielo.h"
#include "modelo/energia/MuestrasEnergia.h"
#include "modelo/sol/Lugar.h"
#include "modelo/sol/Sol.h"

#include <QMetaObject>

#include <limits>
#include <utility>

struct CSombrasEscenario::Trabajo {
    std::atomic<bool> cancelar{false};
};

// One sun on one scene, asked for and computed.
struct CSombrasEscenario::ResultadoInstante {
    std::uint64_t id = 0;
    std::shared_ptr<const modelo::CGeometriaSombreado> geometria;
    modelo::CObservador sol;
    modelo::PerfilHorizonte horizonte;
    std::vector<modelo::SombraPanel> sombras;
    std::array<std::optional<double>, 3> fracciones;
};

// What the window and the instant's worker share, under `mutex`. At most one request waits: a
// newer one takes its place, and a result is handed back only while it is of the newest.
struct CSombrasEscenario::Instantes {
    std::mutex mutex;
    std::condition_variable cambio;
    std::optional<ResultadoInstante> pendiente; // asked for, not yet taken by the worker
    std::uint64_t ultimo = 0;                   // id of the newest request
    std::shared_ptr<ResultadoInstante> hecho;   // the newest request's result, once computed
    std::function<void(PasoInstante)> vigia;
    bool salir = false;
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
      geometria_(std::make_shared<const modelo::CGeometriaSombreado>(
          documento.escenario().GeometriaSombreado())),
      geometriaSombras_(geometria_), instantes_(std::make_shared<Instantes>()) {
    hiloInstante_ = std::thread(&CSombrasEscenario::AtenderInstantes, this, std::ref(*instantes_));
    connect(&documento_, &CTolveaPanelesDoc::Cambiado, this,
            [this](CTolveaPanelesDoc::Cambios cambios) { AlCambiarDocumento(cambios.toInt()); });
    CalcularInstante();
}

CSombrasEscenario::~CSombrasEscenario() {
    DetenerTrabajo();
    // A sun under way is finished (the engine cannot stop within one), then nothing more: the
    // worker hands nothing back once told to leave, and a reply already queued dies with us.
    {
        const std::lock_guard<std::mutex> cerrojo(instantes_->mutex);
        instantes_->salir = true;
        instantes_->pendiente.reset();
    }
    instantes_->cambio.notify_all();
    hiloInstante_.join();
}

void CSombrasEscenario::AtenderInstantes(CSombrasEscenario* dueno, Instantes& instantes) {
    modelo::CSombreado motor; // its working memory kept from one sun to the next
    std::unique_lock<std::mutex> cerrojo(instantes.mutex);
    for (;;) {
        instantes.cambio.wait(cerrojo, [&] { return instantes.salir || instantes.pendiente; });
        if (instantes.salir) {
            return;
        }
        auto resultado = std::make_shared<ResultadoInstante>(std::move(*instantes.pendiente));
        instantes.pendiente.reset();
        const std::function<void(PasoInstante)> vigia = instantes.vigia;
        cerrojo.unlock();
        if (vigia) {
            vigia(PasoInstante::Empieza);
        }
        const modelo::CGeometriaSombreado& geometria = *resultado->geometria;
        motor.Calcular(geometria,
                       modelo::DireccionHaciaSol(resultado->sol.azimut, resultado->sol.elevacion),
                       resultado->sombras);
        modelo::SinSolTrasHorizonte(resultado->horizonte, resultado->sol.azimut,
                                    resultado->sol.elevacion, resultado->sombras);
        resultado->fracciones = modelo::FraccionesSombreadas(geometria, resultado->sombras);
        cerrojo.lock();
        // A newer sun came meanwhile: this one is dropped, never shown; freed outside the lock,
        // since it may hold the last reference to a large scene.
        if (instantes.salir || resultado->id != instantes.ultimo) {
            cerrojo.unlock();
            resultado.reset();
            cerrojo.lock();
            continue;
        }
        instantes.hecho = resultado;
        instantes.cambio.notify_all();
        QMetaObject::invokeMethod(
            dueno, [dueno, resultado] { dueno->AlTerminarInstante(resultado); },
            Qt::QueuedConnection);
        if (vigia) {
            cerrojo.unlock();
            vigia(PasoInstante::Entregado);
            cerrojo.lock();
        }
    }
}

void CSombrasEscenario::AlCambiarDocumento(int cambios) {
    if ((cambios & CTolveaPanelesDoc::kEscena) != 0) {
        geometria_ = std::make_shared<const modelo::CGeometriaSombreado>(
            documento_.escenario().GeometriaSombreado());
        emit GeometriaCambiada();
    }
    if ((cambios & (CTolveaPanelesDoc::kEscena | CTolveaPanelesDoc::kSol |
                    CTolveaPanelesDoc::kHorizonte)) != 0) {
        CalcularInstante();
    }
    // The module's name and strings are shown even without a result.
    if ((cambios & CTolveaPanelesDoc::kModulo) != 0) {
        emit PeriodoCambiado();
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
    ResultadoInstante peticion;
    peticion.id = ++idInstante_;
    peticion.geometria = geometria_;
    peticion.sol = documento_.escenario().sol;
    peticion.horizonte = documento_.escenario().horizonte;
    {
        const std::lock_guard<std::mutex> cerrojo(instantes_->mutex);
        instantes_->ultimo = peticion.id;
        instantes_->pendiente = std::move(peticion); // an older one not yet taken goes
        instantes_->hecho.reset();
    }
    instantes_->cambio.notify_all();
    const bool antes = calculandoInstante_;
    calculandoInstante_ = true;
    if (!antes) {
        emit CalculoInstanteCambiado();
    }
}

void CSombrasEscenario::AlTerminarInstante(const std::shared_ptr<ResultadoInstante>& resultado) {
    // Taken in already (EsperarInstante), or replaced by a request made since it was handed back.
    if (!calculandoInstante_ || resultado->id != idInstante_) {
        return;
    }
    {
        const std::lock_guard<std::mutex> cerrojo(instantes_->mutex);
        instantes_->hecho.reset();
    }
    geometriaSombras_ = resultado->geometria;
    solSombras_ = resultado->sol;
    horizonteSombras_ = resultado->horizonte;
    sombras_ = std::move(resultado->sombras);
    fracciones_ = resultado->fracciones;
    calculandoInstante_ = false;
    emit CalculoInstanteCambiado();
    emit InstanteCambiado();
}

void CSombrasEscenario::EsperarInstante() {
    if (!calculandoInstante_) {
        return;
    }
    std::shared_ptr<ResultadoInstante> resultado;
    {
        std::unique_lock<std::mutex> cerrojo(instantes_->mutex);
        // The newest request is never dropped: it ends as `hecho`.
        instantes_->cambio.wait(cerrojo, [&] {
            return instantes_->hecho && instantes_->hecho->id == instantes_->ultimo;
        });
        resultado = instantes_->hecho;
    }
    AlTerminarInstante(resultado);
}

std::vector<modelo::SombraPanel> CSombrasEscenario::SombrasAlSol() const {
    const modelo::CObservador& sol = documento_.escenario().sol;
    const modelo::PerfilHorizonte& horizonte = documento_.escenario().horizonte;
    if (geometriaSombras_ == geometria_ && solSombras_.azimut == sol.azimut &&
        solSombras_.elevacion == sol.elevacion && horizonteSombras_ == horizonte &&
        !calculandoInstante_) {
        return sombras_;
    }
    modelo::CSombreado motor;
    std::vector<modelo::SombraPanel> sombras;
    motor.Calcular(*geometria_, modelo::DireccionHaciaSol(sol.azimut, sol.elevacion), sombras);
    modelo::SinSolTrasHorizonte(horizonte, sol.azimut, sol.elevacion, sombras);
    return sombras;
}

void CSombrasEscenario::PonerVigiaInstante(std::function<void(PasoInstante)> vigia) {
    const std::lock_guard<std::mutex> cerrojo(instantes_->mutex);
    instantes_->vigia = std::move(vigia);
}

const modelo::SombraPanel* CSombrasEscenario::SombraDe(int panel) const {
    if (geometriaSombras_ != geometria_ || panel < 0 ||
        panel >= static_cast<int>(sombras_.size())) {
        return nullptr;
    }
    return &sombras_[panel];
}

modelo::PanelEnTejado CSombrasEscenario::UbicarPanel(int panel) const {
    return modelo::UbicarPanel(documento_.escenario().vertientes, *geometria_, panel);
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

namespace {

// Factors not yet known (being computed again) make no result stale: a new scene or horizon
// already does.
bool MismaVision(const std::shared_ptr<const std::vector<modelo::VisionCielo>>& usada,
                 const std::shared_ptr<const std::vector<modelo::VisionCielo>>& actual) {
    return !actual || usada == actual || (usada && *usada == *actual);
}

} // namespace

bool CSombrasEscenario::Desactualizado(const ResultadoPeriodo& r) const {
    const modelo::CEscenario& e = documento_.escenario();
    if (r.generacion != e.buffers.generacion || r.latitud != e.latitud || r.clima != clima_ ||
        r.horizonte != e.horizonte || r.ajustes != e.energia || !MismaVision(r.vision, vision_)) {
        return true;
    }
    if (r.modulo != e.modulo || (e.modulo && r.modulosPorCadena != e.modulosPorCadena)) {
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
    peticion->horizonte = e.horizonte;
    peticion->clima = clima_;
    const modelo::CondicionesSpa lugar = CondicionesDelPeriodo(e, clima_.get());
    peticion->longitud = lugar.longitud;
    peticion->elevacion = lugar.elevacion;
    peticion->ajustes = e.energia;
    peticion->vision = vision_;
    peticion->modulo = e.modulo;
    peticion->modulosPorCadena = e.modulosPorCadena;
    const bool conElectrico =
        e.modulo && modelo::ErrorDeElectrico(*e.modulo, e.modulosPorCadena, {}).empty();

    // A computation stopped here had already put the result before it aside.
    if (resultado_) {
        anterior_ = std::move(resultado_);
    }
    desactualizadoAvisado_ = false;
    estado_ = EstadoPeriodo::Calculando;
    avance_ = 0.0;
    trabajo_ = std::make_shared<Trabajo>();
    const int id = ++idTrabajo_;
    // The worker shares the scene as it is now, which nothing changes: the document may build
    // another one meanwhile.
    hilo_ = std::thread([this, id, peticion, lugar, conElectrico, vertientes = e.vertientes,
                         trabajo = trabajo_, geometria = geometria_] {
        const std::vector<modelo::MuestraSolar> muestras =
            peticion->clima ? modelo::MuestrasClima(peticion->clima->datos, lugar)
                            : modelo::MuestrasPeriodo(peticion->periodo, peticion->latitud);
        // The bar in equal parts: the beam's loss, the light on the planes, and with a module
        // the DC energy.
        const std::size_t partes = conElectrico ? 3 : 2;
        const auto progreso = [this, id, partes](int parte) {
            return [this, id, parte, partes](std::size_t hechos, std::size_t total) {
                const std::size_t todas = partes * total;
                const std::size_t hechas = static_cast<std::size_t>(parte) * total + hechos;
                QMetaObject::invokeMethod(
                    this, [this, id, hechas, todas] { AlAvanzar(id, hechas, todas); },
                    Qt::QueuedConnection);
            };
        };
        modelo::OpcionesPerdidas opciones;
        opciones.cancelar = &trabajo->cancelar;
        opciones.horizonte = &peticion->horizonte;
        opciones.progreso = progreso(0);
        peticion->perdidas = modelo::CalcularPerdidasSombra(*geometria, muestras, opciones);
        if (peticion->clima) {
            peticion->irradiacion = std::make_shared<const modelo::IrradiacionPerdida>(
                modelo::CalcularIrradiacionPerdida(peticion->perdidas, *geometria,
                                                   modelo::kHorasPorRegistroClima));
        }
        if (peticion->perdidas.interrumpido) {
            QMetaObject::invokeMethod(
                this, [this, id, peticion] { AlTerminar(id, peticion); }, Qt::QueuedConnection);
            return;
        }
        const std::vector<modelo::MuestraEnergia> cielo =
            peticion->clima
                ? modelo::MuestrasEnergiaClima(peticion->clima->datos, lugar)
                : modelo::MuestrasCieloClaro(muestras, peticion->ajustes.linke, lugar.elevacion);
        modelo::OpcionesIrradiacion luz = modelo::OpcionesDeAjustes(peticion->ajustes);
        // Factors still being computed in the background are computed here, as they will
        // come: the result does not go stale when they arrive.
        if (!peticion->vision) {
            modelo::OpcionesVisionCielo domo;
            domo.cancelar = &trabajo->cancelar;
            peticion->vision = std::make_shared<const std::vector<modelo::VisionCielo>>(
                modelo::CalcularFactoresVisionCielo(*geometria, peticion->horizonte, domo).paneles);
        }
        if (!trabajo->cancelar) {
            luz.vision = *peticion->vision;
        }
        luz.horizonte = peticion->horizonte;
        luz.horasPorInstante =
            peticion->clima ? modelo::kHorasPorRegistroClima : peticion->periodo.pasoMinutos / 60.0;
        luz.calculo.cancelar = &trabajo->cancelar;
        luz.calculo.progreso = progreso(1);
        peticion->energia = std::make_shared<const modelo::IrradiacionPeriodo>(
            modelo::CalcularIrradiacionPeriodo(*geometria, cielo, luz));
        if (conElectrico && !peticion->energia->interrumpido) {
            // The module's light is the planes' light as the irradiation took it.
            modelo::OpcionesElectrico electrico;
            electrico.luz = luz;
            electrico.luz.calculo.progreso = progreso(2);
            const std::vector<modelo::AireInstante> aire =
                peticion->clima ? modelo::AireDeClima(peticion->clima->datos)
                                : std::vector<modelo::AireInstante>{};
            auto r = std::make_shared<modelo::ElectricoPeriodo>(modelo::CalcularElectricoPeriodo(
                *geometria, vertientes, *peticion->modulo, peticion->modulosPorCadena, cielo, aire,
                electrico));
            if (r->interrumpido) {
                peticion->perdidas.interrumpido = true;
            } else {
                peticion->electrico = std::move(r);
            }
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
    const bool cancelado = resultado->perdidas.interrumpido || !resultado->energia ||
                           resultado->energia->interrumpido || trabajo_->cancelar;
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
           static_cast<int>(resultado_->perdidas.paneles.size()) == geometria_->NumPaneles();
}

std::optional<double> CSombrasEscenario::PerdidaPanel(int panel) const {
    if (!ResultadoDeEstaEscena() || panel < 0 || panel >= geometria_->NumPaneles()) {
        return std::nullopt;
    }
    return resultado_->perdidas.paneles[panel].Perdida();
}

const modelo::Irradiacion* CSombrasEscenario::IrradiacionPanel(int panel) const {
    if (!ResultadoDeEstaEscena() || !resultado_->irradiacion || panel < 0 ||
        panel >= geometria_->NumPaneles()) {
        return nullptr;
    }
    return &resultado_->irradiacion->paneles[panel];
}

const modelo::IrradiacionSuperficie* CSombrasEscenario::EnergiaPanel(int panel) const {
    if (!ResultadoDeEstaEscena() || !resultado_->energia || panel < 0 ||
        panel >= geometria_->NumPaneles() ||
        panel >= static_cast<int>(resultado_->energia->paneles.size())) {
        return nullptr;
    }
    return &resultado_->energia->paneles[static_cast<std::size_t>(panel)];
}

void CSombrasEscenario::PonerVisionCielo(
    std::shared_ptr<const std::vector<modelo::VisionCielo>> vision) {
    vision_ = std::move(vision);
    AvisarDesactualizado();
    emit PeriodoCambiado();
}

const modelo::CEscenario& CSombrasEscenario::Escenario() const {
    return documento_.escenario();
}

const modelo::ElectricoPeriodo* CSombrasEscenario::Electrico() const {
    if (!ResultadoDeEstaEscena() || !resultado_->electrico) {
        return nullptr;
    }
    const modelo::CEscenario& e = documento_.escenario();
    if (resultado_->modulo != e.modulo || resultado_->modulosPorCadena != e.modulosPorCadena) {
        return nullptr;
    }
    return resultado_->electrico.get();
}

std::optional<int> CSombrasEscenario::CadenaDe(int panel) const {
    const modelo::CEscenario& e = documento_.escenario();
    if (panel < 0 || panel >= geometria_->NumPaneles() ||
        !modelo::ModulosPorCadenaValidos(e.modulosPorCadena)) {
        return std::nullopt;
    }
    if (cadenas_.modulosPorCadena != e.modulosPorCadena ||
        generacionCadenas_ != e.buffers.generacion) {
        cadenas_ = modelo::FormarCadenas(e.vertientes, e.modulosPorCadena);
        generacionCadenas_ = e.buffers.generacion;
        cadenaDe_.assign(static_cast<std::size_t>(geometria_->NumPaneles()), -1);
        for (std::size_t c = 0; c < cadenas_.cadenas.size(); ++c) {
            for (const int m : cadenas_.cadenas[c].modulos) {
                if (m >= 0 && static_cast<std::size_t>(m) < cadenaDe_.size()) {
                    cadenaDe_[static_cast<std::size_t>(m)] = static_cast<int>(c);
                }
            }
        }
    }
    const int c = static_cast<std::size_t>(panel) < cadenaDe_.size() ? cadenaDe_[panel] : -1;
    return c >= 0 ? std::optional<int>(c) : std::nullopt;
}

std::optional<double> CSombrasEscenario::PerdidaElectricaPanel(int panel) const {
    const modelo::ElectricoPeriodo* r = Electrico();
    if (r == nullptr || panel < 0 ||
        static_cast<std::size_t>(panel) >= r->energia.Modulos().size()) {
        return std::nullopt;
    }
    const modelo::EnergiaModulo& m = r->energia.Modulos()[static_cast<std::size_t>(panel)];
    if (!(m.mppSinSombra > 0.0)) {
        return std::nullopt;
    }
    return std::clamp((r->luzMediaModulos[static_cast<std::size_t>(panel)] - m.enCadena) /
                          m.mppSinSombra,
                      0.0, 1.0);
}

std::vector<double> CSombrasEscenario::ValoresColor(vista::ModoColor modo) const {
    std::vector<double> valores(static_cast<std::size_t>(geometria_->NumPaneles()), kNaN);
    if (modo == vista::ModoColor::IrradiacionPeriodo) {
        for (int k = 0; k < static_cast<int>(valores.size()); ++k) {
            const modelo::IrradiacionSuperficie* e = EnergiaPanel(k);
            // A panel without area brings no light and no value.
            if (e != nullptr && e->kwhM2.sinSombra.Total() > 0.0) {
                valores[k] = -e->kwhM2.conSombra.Total();
            }
        }
        return valores;
    }
    if (modo == vista::ModoColor::Cadenas) {
        // Eight colours along the scale in turn: neighbouring strings never share one.
        for (int k = 0; k < static_cast<int>(valores.size()); ++k) {
            if (const std::optional<int> c = CadenaDe(k)) {
                valores[k] = static_cast<double>(*c % 8) / 7.0;
            }
        }
        return valores;
    }
    if (modo == vista::ModoColor::PerdidaElectrica) {
        for (int k = 0; k < static_cast<int>(valores.size()); ++k) {
            valores[k] = PerdidaElectricaPanel(k).value_or(kNaN);
        }
        return valores;
    }
    if (modo == vista::ModoColor::PerdidaPeriodo) {
        for (int k = 0; k < static_cast<int>(valores.size()); ++k) {
            valores[k] = PerdidaPanel(k).value_or(kNaN);
        }
        return valores;
    }
    // The last sun's while a newer one is computed; nothing while the last is of another scene.
    if (geometriaSombras_ != geometria_ || sombras_.size() != valores.size()) {
        return valores;
    }
    for (std::size_t k = 0; k < valores.size(); ++k) {
        if (sombras_[k].estado == modelo::EstadoPanel::Iluminado) {
            valores[k] = sombras_[k].fraccion;
        }
    }
    return valores;
}
