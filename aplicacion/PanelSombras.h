// CPanelSombras: the "Sombras" dock: the shaded part of each slope now (the last sun's, saying so
// while a newer one is computed), the loss over a period computed on demand with its progress,
// the month × hour table, and the panel picked in the view.
#pragma once

#include "modelo/edificio/Nave.h"

#include <QDockWidget>
#include <QString>

#include <optional>

class CGraficoMeses;
class CMapaCalor;
namespace modelo {
struct Irradiacion;
struct IrradiacionSuperficie;
struct PanelEnTejado;
} // namespace modelo
class CSombrasEscenario;
class CVisionCieloEscenario;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

class CPanelSombras : public QDockWidget {
    Q_OBJECT

public:
    // Shows what `sombras` knows and follows it; `sombras` must outlive the dock.
    explicit CPanelSombras(CSombrasEscenario& sombras, QWidget* parent = nullptr);

    // How every fraction and loss is written: "12,34 %", or "—" when there is none.
    static QString Porcentaje(std::optional<double> valor);

    // The sky view factors the picked panel shows, and follows; null for none.
    void PonerVisionCielo(const CVisionCieloEscenario* vision);

    // The panel whose numbers are shown, in the shading geometry's order; -1 for none.
    void MostrarPanel(int panel);
    int panel() const { return panel_; }

    // The weather file for the period, as "Elegir clima..." takes it once chosen: a file that
    // cannot be read is explained and changes nothing; one of another place is warned about
    // and used. True when the file is in use.
    bool ElegirClima(const QString& ruta);
    // "Quitar": the clear sky again.
    void QuitarClima();

    // The slopes named with where they face on `nave`, "Vertiente Derecha (este, azimut −90°)",
    // in every row and in the picked panel; the default hall's until told.
    void NombrarVertientes(const modelo::CNave& nave);

    // How a panel is named: "Vertiente Derecha (este, azimut −90°), fila 12, número 3 en la
    // fila (índice 46)", its index in the slope's layout (the CSV's indice) last; "Vertiente
    // Derecha (este, azimut −90°), panel 46" where no row is known.
    static QString NombrarPanel(const modelo::PanelEnTejado& panel, const modelo::CNave& nave);

    // How a lost beam irradiation is written: "1,23 kWh/m², 4,56 kWh", or "—" without one.
    static QString Irradiacion(const modelo::Irradiacion* valor);
    // How an energy is written: "12,34 kWh", or "—" without one.
    static QString Kwh(std::optional<double> valor);

    // A slope's or the total's irradiation on the plane over the period, as its row shows it:
    // without and with shading in kWh/m² and kWh, then the beam, diffuse and reflected parts,
    // each without and with shading (kWh/m²) and the loss shading takes (%, kWh); "—" without.
    static QString Energia(const modelo::IrradiacionSuperficie* valor);
    // A panel's: "5,12 kWh/m² sin sombras, 4,01 con ellas; pérdida 21,68 %".
    static QString EnergiaPanel(const modelo::IrradiacionSuperficie* valor);

private:
    void ActualizarInstante();
    // "Calculando…" while the numbers of "now" are of an earlier sun or scene.
    void ActualizarCalculoInstante();
    void ActualizarPeriodo();
    void ActualizarPanel();
    // The DC energy of the module and strings, from the same period's result.
    void ActualizarElectrico();
    void Calcular();
    void ActualizarClima();
    void PedirClima();

    CSombrasEscenario& sombras_;
    QLabel* fracciones_[3];
    QLabel* notaSol_;
    QLabel* estadoInstante_;
    QComboBox* tipoPeriodo_;
    QSpinBox* paso_;
    QPushButton* calcular_;
    QPushButton* cancelar_;
    QProgressBar* avance_;
    QLabel* estado_;
    QLabel* clima_;
    QPushButton* elegirClima_;
    QPushButton* quitarClima_;
    QLabel* perdidas_[3];
    QLabel* irradiaciones_[3];
    CMapaCalor* mapa_;
    QLabel* visionEnergia_;
    QLabel* energias_[3];
    CGraficoMeses* graficoMeses_;
    QLabel* datosPanel_;
    QLabel* electrico_;
    int panel_ = -1;
    modelo::CNave nave_;
    const CVisionCieloEscenario* vision_ = nullptr;
};
