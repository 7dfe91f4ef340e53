// CMainFrame: the main window: menu, keys and toolbar bound to the commands, and the view bound
// to the document.
#pragma once

#include <QMainWindow>

class CComandos;
class CTolveaPanelesDoc;
class CTolveaPanelesView;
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

public slots:
    // "&Acerca de Vuzuzoz 1.0".
    void OnAcercaDe();

protected:
    // Closing the window, also through "&Salir", first offers to save a changed scenario.
    void closeEvent(QCloseEvent* evento) override;

private:
    CTolveaPanelesDoc* documento_; // children of the window
    CComandos* comandos_;
    CTolveaPanelesView* vista_ = nullptr;
    QToolBar* barra_;
};
