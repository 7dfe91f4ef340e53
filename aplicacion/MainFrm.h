// CMainFrame: the main window with its menu, keys and toolbar around the view.
#pragma once

#include <QMainWindow>

#include <memory>

class CTolveaPanelesView;
class QToolBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    // Menu, keys and toolbar route every scenario command to the view; the window is set to
    // open maximised.
    // Where no GL context can be had the view is kept out of the window, the user is told why
    // and the commands still work on the scenario.
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    CTolveaPanelesView* vista() const { return vista_; }
    QToolBar* barraHerramientas() const { return barra_; }

public slots:
    // "&Acerca de Vuzuzoz 1.0".
    void OnAcercaDe();

protected:
    // Closing the window, also through "&Salir", first offers to save a changed scenario.
    void closeEvent(QCloseEvent* evento) override;

private:
    std::unique_ptr<CTolveaPanelesView> vistaFueraDeVentana_; // only without GL
    CTolveaPanelesView* vista_;
    QToolBar* barra_;
};
