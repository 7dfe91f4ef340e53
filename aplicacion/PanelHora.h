// CPanelHora: the "Hora" dock: a slider over the scenario's day from sunrise to sunset, in
// minutes, play and pause to run through the day, and the date and latitude it stands for. A
// scenario without a moment (a file that keeps none) is said so, with the day its fallback gives
// the slider: moving it sets the moment.
#pragma once

#include <QDockWidget>
#include <QTimer>

class CTolveaPanelesDoc;
class QComboBox;
class QLabel;
class QSlider;
class QToolButton;

class CPanelHora : public QDockWidget {
    Q_OBJECT

public:
    // Minutes of the day added at each step of the animation, as the speed menu offers them.
    static constexpr int kVelocidades[] = {1, 5, 15, 60};
    static constexpr int kIntervaloMs = 100; // between steps
    // What the dock says of a scenario without a moment of its own.
    static constexpr const char* kSinMomento = "El fichero no guarda fecha ni hora";

    // Follows the document's date, latitude and time; the document must outlive it.
    CPanelHora(CTolveaPanelesDoc& documento, QWidget* parent = nullptr);

    // The slider's range: first and last whole minute of the day with the sun up. Empty
    // (primero > ultimo) when the sun does not rise.
    int primerMinuto() const { return primero_; }
    int ultimoMinuto() const { return ultimo_; }

    // The scenario's time set to `minuto` of its day, as "Fecha y hora" would: only the sun
    // moves, and the scenario counts as changed. Clamped to the slider's range.
    void IrAMinuto(int minuto);
    void Reproducir(bool enMarcha);
    bool Reproduciendo() const { return reloj_.isActive(); }

private:
    // Range, slider, labels and buttons from the document as it stands now.
    void Sincronizar();
    void Avanzar();

    CTolveaPanelesDoc& documento_;
    QLabel* fecha_;
    QSlider* deslizador_;
    QLabel* hora_;
    QToolButton* reproducir_;
    QComboBox* velocidad_;
    QLabel* nota_;
    QTimer reloj_;
    int primero_ = 0;
    int ultimo_ = 0;
    bool sincronizando_ = false;
};
