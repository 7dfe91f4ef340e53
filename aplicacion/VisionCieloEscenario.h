// CVisionCieloEscenario: the sky view factors of every panel of the document's scene under its
// horizon, computed on a worker thread whenever the geometry or the horizon changes; a newer
// request stops and replaces the one under way, and only the newest is shown.
#pragma once

#include "modelo/energia/VisionCielo.h"
#include "modelo/entorno/PerfilHorizonte.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class CTolveaPanelesDoc;

class CVisionCieloEscenario : public QObject {
    Q_OBJECT

public:
    // Follows the document's changes from now on; the document must outlive it.
    explicit CVisionCieloEscenario(CTolveaPanelesDoc& documento, QObject* parent = nullptr);
    // Stops the computation under way and waits for the worker.
    ~CVisionCieloEscenario() override;
    CVisionCieloEscenario(const CVisionCieloEscenario&) = delete;
    CVisionCieloEscenario& operator=(const CVisionCieloEscenario&) = delete;

    // Panel `panel`'s factors, in the shading geometry's order; null while those of the scene
    // and horizon as they stand are being computed, or for no such panel.
    const modelo::VisionCielo* FactorDe(int panel) const;
    // Every panel's factors, shared with whoever keeps them; null while computing.
    std::shared_ptr<const std::vector<modelo::VisionCielo>> Factores() const;
    bool Calculando() const { return calculando_; }
    // Waits for the newest request and takes its result in (for tests, and for what needs the
    // factors now).
    void Esperar();
    // The colour mode's values: each panel's sky view factor; NaN for all while computing.
    std::vector<double> ValoresColor() const;

signals:
    // New factors were taken in, or a computation started: FactorDe may read differently.
    void Cambiado();

private:
    struct Peticion;
    struct Resultado;
    struct Compartido;

    void Pedir();
    void AlCambiarDocumento(int cambios);
    void Tomar(const std::shared_ptr<Resultado>& resultado);
    static void Atender(CVisionCieloEscenario* dueno, Compartido& compartido);

    CTolveaPanelesDoc& documento_;
    std::uint64_t id_ = 0; // of the newest request
    bool calculando_ = false;
    std::shared_ptr<Resultado> resultado_; // the newest taken in
    std::shared_ptr<Compartido> compartido_;
    std::thread hilo_;
};
