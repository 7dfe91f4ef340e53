// CMainFrame: the main window: menu, keys and toolbar bound to the commands, and the view bound
// to the document.
#pragma once

#include "modelo/sol/FechaHora.h"
#include "vista/CamaraVista.h"
#include "vista/ModoColor.h"

#include <QMainWindow>

class CComandos;
class CExportaciones;
class CInformePdf;
class CPanelHora;
class CPanelObstaculos;
class CPanelSombras;
class CSombrasEscenario;
class CTolveaPanelesDoc;
class CTolveaPanelesView;
class CVisionCieloEscenario;
class QActionGroup;
class QToolBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    // Menu, keys and toolbar route every scenario command to the commands; the window is set
    // to open maximised. Where no GL context can be had there is no view: the user is told why
    // and every command still works on the document. `reloj` gives the document its present
    // moment. The first view frames the default scenario, as "&Nuevo" does; an opened file
    // keeps its own camera.
    explicit CMainFrame(modelo::Reloj reloj, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CTolveaPanelesDoc* documento() const { return documento_; }
    CComandos* comandos() const { return comandos_; }
    // Null without GL.
    CTolveaPanelesView* vista() const { return vista_; }
    QToolBar* barraHerramientas() const { return barra_; }
    CSombrasEscenario* sombras() const { return sombras_; }
    CVisionCieloEscenario* visionCielo() const { return visionCielo_; }
    CPanelHora* panelHora() const { return panelHora_; }
    CPanelSombras* panelSombras() const { return panelSombras_; }
    CPanelObstaculos* panelObstaculos() const { return panelObstaculos_; }
    CExportaciones* exportaciones() const { return exportaciones_; }
    CInformePdf* informePdf() const { return informePdf_; }

    // What the panels' colours show ("Ver" menu and its toolbar toggle).
    vista::ModoColor modoColor() const { return modoColor_; }
    void PonerModoColor(vista::ModoColor modo);
    // "Ver > Vista": one of the fixed views, or the perspective orbit again. From the sun only
    // while it is up; otherwise the user is told why.
    void PonerVista(vista::VistaFija vista);

public slots:
    // "&Acerca de Vuzuzoz 1.0".
    void OnAcercaDe();

protected:
    // Closing the window, also through "&Salir", first offers to save a changed scenario.
    void closeEvent(QCloseEvent* evento) override;
    // The view's first size frames the scenario the window started with.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The "Ver" menu, its toolbar and the docks.
    void CrearVer(QMenu* ver);
    // "Ver > Vista" and its keys, Ctrl+0 to Ctrl+6.
    void CrearVistas(QMenu* vistas);
    // The view's colours from the shading as it stands.
    void ActualizarColores();
    // The view's pick: outlined there, its numbers in the "Sombras" dock.
    void SeleccionarPanel(int panel);

    CTolveaPanelesDoc* documento_; // children of the window
    CComandos* comandos_;
    CSombrasEscenario* sombras_;
    CVisionCieloEscenario* visionCielo_;
    CTolveaPanelesView* vista_ = nullptr;
    QToolBar* barra_;
    CPanelHora* panelHora_ = nullptr;
    CPanelSombras* panelSombras_ = nullptr;
    CPanelObstaculos* panelObstaculos_ = nullptr;
    CExportaciones* exportaciones_ = nullptr;
    CInformePdf* informePdf_ = nullptr;
    QActionGroup* modos_ = nullptr;
    QAction* mapaColor_ = nullptr;
    vista::ModoColor modoColor_ = vista::ModoColor::Sombras;
    // Until the view first has a size, or a file brings its own camera.
    bool encuadrePendiente_ = true;
};
