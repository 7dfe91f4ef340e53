// The undo steps of the edits: what each edit changes of the scenario, taken before and
// after it, and the step that puts one or the other back.
#pragma once

#include "modelo/escenario/Escenario.h"

#include <QString>
#include <QUndoCommand>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// What "Nave" and "Paneles" change: the hall and its slopes, laid out. Putting it back rebuilds
// the scene and its arrays; camera and sun stay where they are, as after the edit itself.
struct EstadoGeometria {
    modelo::CNave nave;
    std::array<modelo::CVertiente, 2> vertientes;

    static EstadoGeometria De(const modelo::CEscenario& escenario);
    void PonerEn(modelo::CEscenario& escenario) const;
};

// What "Fecha y hora" changes: place and moment, whether the scenario has one, and the sun's
// angles as they stood (after "&Abrir..." they are the file's, not computed from the moment).
struct EstadoSol {
    double latitud = 0.0;
    modelo::MomentoEscenario momento; // the fallback when tieneMomento is false
    bool tieneMomento = true;
    double azimut = 0.0;
    double elevacion = 0.0;

    static EstadoSol De(const modelo::CEscenario& escenario);
    void PonerEn(modelo::CEscenario& escenario) const;
    // Only the time of day differs: a move of the time, as a slider drag makes many of.
    bool SoloCambiaLaHora(const EstadoSol& otro) const;

    friend bool operator==(const EstadoSol&, const EstadoSol&) = default;
};

// What "Notas" changes: the notes alone; nothing is rebuilt.
struct EstadoNotas {
    std::string notas;

    static EstadoNotas De(const modelo::CEscenario& escenario) { return {escenario.notas}; }
    void PonerEn(modelo::CEscenario& escenario) const { escenario.notas = notas; }
};

// What "Horizonte" changes: the far horizon alone; nothing is rebuilt.
struct EstadoHorizonte {
    modelo::PerfilHorizonte horizonte;

    static EstadoHorizonte De(const modelo::CEscenario& escenario) { return {escenario.horizonte}; }
    void PonerEn(modelo::CEscenario& escenario) const { escenario.horizonte = horizonte; }
};

// What the obstacle edits change: the list, and the slopes, whose layouts keep clear of what
// stands on them. Putting it back rebuilds the scene and its arrays, as for the hall.
struct EstadoObstaculos {
    std::vector<modelo::CObstaculo> obstaculos;
    std::array<modelo::CVertiente, 2> vertientes;

    static EstadoObstaculos De(const modelo::CEscenario& escenario);
    void PonerEn(modelo::CEscenario& escenario) const;
};

// What "Modelo de irradiancia..." changes: the light model's settings alone; only the period's
// irradiation hangs on them.
struct EstadoEnergia {
    modelo::AjustesEnergia energia;

    static EstadoEnergia De(const modelo::CEscenario& escenario) { return {escenario.energia}; }
    void PonerEn(modelo::CEscenario& escenario) const { escenario.energia = energia; }
};

// What "Módulo y cadenas..." changes: the module and the modules per string; nothing is rebuilt.
struct EstadoModulo {
    std::optional<modelo::ModuloFV> modulo;
    int modulosPorCadena = 0;

    static EstadoModulo De(const modelo::CEscenario& escenario) {
        return {escenario.modulo, escenario.modulosPorCadena};
    }
    void PonerEn(modelo::CEscenario& escenario) const {
        escenario.modulo = modulo;
        escenario.modulosPorCadena = modulosPorCadena;
    }
};

// Merges the time moves that follow one another into one step.
inline constexpr int kIdMoverHora = 1;

// One accepted edit on the undo stack. It is pushed after the edit was made, so the first redo,
// which QUndoStack::push runs, does nothing; `poner` puts a state into the document and tells
// its observers.
template <class Estado> class CEdicion : public QUndoCommand {
public:
    using Poner = std::function<void(const Estado&)>;

    CEdicion(const QString& texto, Estado antes, Estado despues, Poner poner, int id = -1)
        : QUndoCommand(texto), antes_(std::move(antes)), despues_(std::move(despues)),
          poner_(std::move(poner)), id_(id) {}

    void undo() override { poner_(antes_); }
    void redo() override {
        if (hecha_) {
            poner_(despues_);
        }
        hecha_ = true;
    }
    int id() const override { return id_; }
    // QUndoStack merges only steps of the same id, which only time moves have.
    bool mergeWith(const QUndoCommand* otra) override {
        const auto* siguiente = dynamic_cast<const CEdicion*>(otra);
        if (siguiente == nullptr) {
            return false;
        }
        despues_ = siguiente->despues_;
        return true;
    }

private:
    Estado antes_;
    Estado despues_;
    Poner poner_;
    int id_;
    bool hecha_ = false;
};
