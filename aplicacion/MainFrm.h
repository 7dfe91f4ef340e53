// CMainFrame: the main window: menu, keys and toolbar bound to the commands, and the view bound
// to the document.
#pragma once

#include "vista/ModoColor.h"

#include <QMainWindow>

class CComandos;
class CExportaciones;
class CPanelHora;
class CPanelSombras;
class CSombrasEscenario;
class CTolveaPanelesDoc;
class CTolveaPanelesView;
class QActionGroup;
class QToolBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    // Menu, keys and toolbar route every scenario command to the commands; the window is set
    // to open maximised. Where no GL context can be had there is no view: the user is told why
    // and every command still works on the document.
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    CTolveaPanelesDoc* documento() const { return documento_; }
    CComandos* comandos() const { return comandos_; }
    // Null without GL.
    CTolveaPanelesView* vista() const { return vista_; }
    QToolBar* barraHerramientas() const { return barra_; }
    CSombrasEscenario* sombras() const { return sombras_; }
    CPanelHora* panelHora() const { return panelHora_; }
    CPanelSombras* panelSombras() const { return panelSombras_; }
    CExportaciones* exportaciones() const { return exportaciones_; }

    // What the panels' colours show ("Ver" menu and its toolbar toggle).
    vista::ModoColor modoColor() const { return modoColor_; }
    void PonerModoColor(vista::ModoColor modo);

public slots:
    // "&Acerca de Vuzuzoz 1.0".
    void OnAcercaDe();

protected:
    // Closing the window, also through "&Salir", first offers to save a changed scenario.
    void closeEvent(QCloseEvent* evento) override;

private:
    // The "Ver" menu, its toolbar and the two docks.
    void CrearVer(QMenu* ver);
    // The view's colours from the shading as it stands.
    void ActualizarColores();
    // The view's pick: outlined there, its numbers in the "Sombras" dock.
    void SeleccionarPanel(int panel);

    CTolveaPanelesDoc* documento_; // children of the window
    CComandos* comandos_;
    CSombrasEscenario* sombras_;
    CTolveaPanelesView* vista_ = nullptr;
    QToolBar* barra_;
    CPanelHora* panelHora_ = nullptr;
    CPanelSombras* panelSombras_ = nullptr;
    CExportaciones* exportaciones_ = nullptr;
    QActionGroup* modos_ = nullptr;
    QAction* mapaColor_ = nullptr;
    vista::ModoColor modoColor_ = vista::ModoColor::Sombras;
};
