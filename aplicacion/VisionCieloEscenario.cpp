// The sky view factors of the document's scenario, on a worker of their own.
#include "aplicacion/VisionCieloEscenario.h"

#include "aplicacion/TolveaPanelesDoc.h"
#include "modelo/energia/FactoresVisionCielo.h"

#include <QMetaObject>

#include <algorithm>
#include <limits>

// Computes the sky view factors off the window's thread and hands them back to it. Each relevant
// document change numbers a new request, copies geometry and horizon into it and leaves it in the
// state shared under the mutex. The worker takes it, computes unlocked, and posts the result to
// the object's own thread, where it is accepted only if its number is still the newest. Until then
// the readers give null or NaN, so factors of an earlier scene are not taken for the present one.
struct CVisionCieloEscenario::Peticion {
    std::uint64_t id = 0;
    std::shared_ptr<const modelo::CGeometriaSombreado> geometria;
    modelo::PerfilHorizonte horizonte;
};

struct CVisionCieloEscenario::Resultado {
    std::uint64_t id = 0;
    std::vector<modelo::VisionCielo> factores;
};

// Under `mutex`: at most one request waits, a newer one takes its place and stops the one
// under way through `cancelar`.
struct CVisionCieloEscenario::Compartido {
    std::mutex mutex;
    std::condition_variable cambio;
    std::optional<Peticion> pendiente;
    std::uint64_t ultimo = 0;
    std::shared_ptr<Resultado> hecho; // the newest request's, once computed
    std::atomic<bool> cancelar{false};
    bool salir = false;
};

CVisionCieloEscenario::CVisionCieloEscenario(CTolveaPanelesDoc& documento, QObject* parent)
    : QObject(parent), documento_(documento), compartido_(std::make_shared<Compartido>()) {
    // The worker holds a bare pointer and a reference into this object, which is valid because the
    // destructor joins it before any member goes.
    hilo_ = std::thread(&CVisionCieloEscenario::Atender, this, std::ref(*compartido_));
    connect(&documento_, &CTolveaPanelesDoc::Cambiado, this,
            [this](CTolveaPanelesDoc::Cambios cambios) { AlCambiarDocumento(cambios.toInt()); });
    Pedir();
}

CVisionCieloEscenario::~CVisionCieloEscenario() {
    {
        const std::lock_guard<std::mutex> cerrojo(compartido_->mutex);
        compartido_->salir = true;
        compartido_->pendiente.reset();
        // Asks a computation under way to stop early, so that the join below is short.
        compartido_->cancelar = true;
    }
    compartido_->cambio.notify_all();
    hilo_.join();
}

void CVisionCieloEscenario::Atender(CVisionCieloEscenario* dueno, Compartido& c) {
    // One thread is left to the window and the instant's shading.
    const unsigned nucleos = std::thread::hardware_concurrency();
    // `hardware_concurrency` may return 0 when the count is unknown: 0 or 1 gives one thread, 8
    // gives 7.
    const unsigned hilos = nucleos > 1 ? nucleos - 1 : 1;
    std::unique_lock<std::mutex> cerrojo(c.mutex);
    for (;;) {
        c.cambio.wait(cerrojo, [&] { return c.salir || c.pendiente; });
        if (c.salir) {
            return;
        }
        Peticion peticion = std::move(*c.pendiente);
        c.pendiente.reset();
        // Cleared under the lock, together with taking the request: a `Pedir` that comes later
        // sets it again, and its stop is not lost.
        c.cancelar = false;
        cerrojo.unlock();
        modelo::OpcionesVisionCielo opciones;
        opciones.hilos = hilos;
        opciones.cancelar = &c.cancelar;
        modelo::FactoresVisionCielo f =
            modelo::CalcularFactoresVisionCielo(*peticion.geometria, peticion.horizonte, opciones);
        auto resultado = std::make_shared<Resultado>(Resultado{peticion.id, std::move(f.paneles)});
        peticion.geometria.reset(); // outside the lock: it may be the last of a large scene
        cerrojo.lock();
        // With request 1 under way and request 2 made, `ultimo` is 2: result 1 is dropped even if
        // it finished, and the wait above returns at once for request 2.
        if (c.salir || f.interrumpido || peticion.id != c.ultimo) {
            continue; // replaced: never shown
        }
        c.hecho = resultado;
        c.cambio.notify_all();
        // Queued, so `Tomar` runs later in the owner's thread; a direct call here would lock the
        // mutex this thread already holds.
        QMetaObject::invokeMethod(
            dueno, [dueno, resultado] { dueno->Tomar(resultado); }, Qt::QueuedConnection);
    }
}

void CVisionCieloEscenario::AlCambiarDocumento(int cambios) {
    // The mask is 1 | 64 = 65: a horizon change (64) passes, a camera move (4) or a sun move (2)
    // gives 0 and asks for nothing.
    if ((cambios & (CTolveaPanelesDoc::kEscena | CTolveaPanelesDoc::kHorizonte)) != 0) {
        Pedir();
    }
}

void CVisionCieloEscenario::Pedir() {
    Peticion peticion;
    peticion.id = ++id_;
    // The request owns its geometry object, so the worker doesn't read the document while it is
    // edited.
    peticion.geometria = std::make_shared<const modelo::CGeometriaSombreado>(
        documento_.escenario().GeometriaSombreado());
    peticion.horizonte = documento_.escenario().horizonte;
    {
        const std::lock_guard<std::mutex> cerrojo(compartido_->mutex);
        compartido_->ultimo = peticion.id;
        compartido_->pendiente = std::move(peticion);
        compartido_->hecho.reset();
        compartido_->cancelar = true; // the one under way, if any, is of no use now
    }
    compartido_->cambio.notify_all();
    calculando_ = true;
    emit Cambiado();
}

void CVisionCieloEscenario::Tomar(const std::shared_ptr<Resultado>& resultado) {
    // After `Esperar` the worker's queued call still arrives; `calculando_` is false by then and
    // it ends here, without a second signal.
    if (!calculando_ || resultado->id != id_) {
        return; // taken in already (Esperar), or replaced since
    }
    {
        const std::lock_guard<std::mutex> cerrojo(compartido_->mutex);
        compartido_->hecho.reset();
    }
    resultado_ = resultado;
    calculando_ = false;
    emit Cambiado();
}

void CVisionCieloEscenario::Esperar() {
    if (!calculando_) {
        return;
    }
    std::shared_ptr<Resultado> resultado;
    {
        std::unique_lock<std::mutex> cerrojo(compartido_->mutex);
        // The same condition variable serves the worker and this wait, hence `notify_all` on both
        // sides.
        compartido_->cambio.wait(cerrojo, [&] {
            return compartido_->hecho && compartido_->hecho->id == compartido_->ultimo;
        });
        resultado = compartido_->hecho;
    }
    // Called with the mutex released, since `Tomar` locks it itself.
    Tomar(resultado);
}

const modelo::VisionCielo* CVisionCieloEscenario::FactorDe(int panel) const {
    if (calculando_ || !resultado_ || panel < 0 ||
        panel >= static_cast<int>(resultado_->factores.size())) {
        return nullptr;
    }
    return &resultado_->factores[static_cast<std::size_t>(panel)];
}

std::shared_ptr<const std::vector<modelo::VisionCielo>> CVisionCieloEscenario::Factores() const {
    if (calculando_ || !resultado_) {
        return nullptr;
    }
    // Points at the vector but shares ownership of the whole `Resultado`, so a caller's copy
    // outlives the next result taken in.
    return {resultado_, &resultado_->factores};
}

std::vector<double> CVisionCieloEscenario::ValoresColor() const {
    const modelo::CEscenario& e = documento_.escenario();
    std::vector<double> valores(
        static_cast<std::size_t>(e.vertientes[0].numPaneles + e.vertientes[1].numPaneles),
        std::numeric_limits<double>::quiet_NaN());
    // A count that differs from the two slopes' panels leaves every value NaN.
    if (!calculando_ && resultado_ && resultado_->factores.size() == valores.size()) {
        for (std::size_t k = 0; k < valores.size(); ++k) {
            valores[k] = resultado_->factores[k].cielo;
        }
    }
    return valores;
}
