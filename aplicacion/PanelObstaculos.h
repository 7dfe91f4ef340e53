// CPanelObstaculos: the "Obstáculos" dock: the scenario's obstacles, one row each (name, kind,
// where it stands), and the buttons that add one of a kind, edit, duplicate and remove the one
// selected, each an undoable step of the document. The row selected is the obstacle the view
// outlines.
#pragma once

#include "modelo/edificio/Nave.h"
#include "modelo/entorno/Obstaculo.h"

#include <string>
#include <vector>

#include <QDockWidget>
#include <QString>

class CTolveaPanelesDoc;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;

class CPanelObstaculos : public QDockWidget {
    Q_OBJECT

public:
    // Follows the document's obstacles; the document must outlive the dock.
    explicit CPanelObstaculos(CTolveaPanelesDoc& documento, QWidget* parent = nullptr);

    // The obstacle each new one of a kind starts as, before its dialog: a chimney on the
    // right slope, a parapet on every edge, a tank and a tree beside the hall, the name the
    // kind's with the next free number ("Caja 2").
    static modelo::CObstaculo Nuevo(modelo::TipoObstaculo tipo,
                                    const std::vector<modelo::CObstaculo>& existentes,
                                    const modelo::CNave& nave);
    // Where a row says the obstacle stands: "Suelo", the slope with where it faces
    // ("Vertiente Derecha (sureste, azimut −45°)"), or a parapet's edges.
    static QString Donde(const modelo::CObstaculo& obstaculo, const modelo::CNave& nave);

    // The selected row; -1 for none.
    int seleccionado() const;
    // Selects row `indice` (-1: none), as a click in the view does.
    void Seleccionar(int indice);

    // The buttons' commands. "Añadir": the dialog of a new obstacle of that kind; on "OK" it
    // joins the list, selected. "Editar...": the selected one's dialog. "Duplicar": a copy
    // after it, selected. "Quitar": out of the list. A refusal is told and changes nothing.
    void Anadir(modelo::TipoObstaculo tipo);
    void Editar();
    void Duplicar();
    void Quitar();

signals:
    // The selected row changed: its index, or -1.
    void SeleccionCambiada(int indice);

private:
    // The rows from the document, the selection kept where it still stands (none in another
    // scenario).
    void Actualizar(int cambios);
    void ActualizarBotones();
    void Avisar(const std::string& error);
    // A new obstacle, as the dialog of its kind gave it, into the list, selected; a refusal is
    // told.
    void Incorporar(const modelo::CObstaculo& obstaculo);

    CTolveaPanelesDoc& documento_;
    QTreeWidget* lista_;
    QToolButton* anadir_;
    QMenu* tipos_;
    QPushButton* editar_;
    QPushButton* duplicar_;
    QPushButton* quitar_;
    int ultimo_ = -1; // the selection last told
};
