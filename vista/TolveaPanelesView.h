// CTolveaPanelesView: the GL view that draws the shadowed frame of the scenario it is lent, turns
// the mouse into camera moves and shows the situation line. It runs no command.
#pragma once

#include "modelo/Escenario.h"
#include "vista/ModoColor.h"
#include "vista/Renderizador.h"

#include <QImage>
#include <QOpenGLWidget>
#include <QPoint>
#include <QString>
#include <QSurfaceFormat>

#include <vector>

class QLabel;

class CTolveaPanelesView : public QOpenGLWidget {
    Q_OBJECT

public:
    // Drag modes of modoRaton.
    enum ModoRaton : int { kNinguno = 0, kIzquierdo = 1, kDerecho = 2, kAmbos = 3 };

    // The frame uses the fixed-function pipeline: a compatibility context of at least 2.1,
    // 24-bit depth, double-buffered. The program also makes it the default format, so that
    // the window's own composition context shares with it.
    static QSurfaceFormat FormatoSuperficie();
    // Whether a context of that format can be had here: empty, or the message for the user.
    // A window must not hold the view where it cannot: Qt then fails as soon as it paints.
    static QString ProbarOpenGL();

    // The GL comes later, with the window; until a scenario is lent the view is black.
    explicit CTolveaPanelesView(QWidget* parent = nullptr);
    ~CTolveaPanelesView() override;

    // The scenario to draw and whose camera the mouse moves; it must outlive the view.
    void Prestar(modelo::CEscenario* escenario);
    const modelo::CEscenario* escenario() const { return escenario_; }

    // Asks for one frame, with the situation line brought up to date; requests made before it
    // is drawn merge into it.
    void Repintar();

    // Per panel, in the shading geometry's order; NaN: facing away or never lit.
    void MostrarColores(vista::ModoColor modo, std::vector<double> valores);
    vista::ModoColor Modo() const { return modo_; }
    // -1: none.
    void SeleccionarPanel(int panel);
    int PanelSeleccionado() const { return panelSeleccionado_; }
    // Frames the whole scene.
    void AjustarVista();
    // The current frame at the widget's size.
    QImage CapturarImagen();

    // The matrices of the last frame drawn.
    const vista::MatricesFotograma& matrices() const { return matrices_; }

    double aspecto() const { return aspecto_; }
    int anchoVentana() const { return anchoVentana_; }
    int altoVentana() const { return altoVentana_; }
    QPoint ultimoPunto() const { return ultimoPunto_; }
    int modoRaton() const { return modoRaton_; }

signals:
    // The GL set-up failed: what to tell the user, once.
    void FalloGL(const QString& mensaje);
    // An orbit or a zoom moved the lent scenario's camera.
    void CamaraMovida();
    // A click on a panel; -1 when it hits none.
    void PanelPulsado(int panel);

protected:
    void initializeGL() override;
    void resizeGL(int ancho, int alto) override;
    void paintGL() override;
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;

private:
    void LiberarGL();
    // What went wrong with the GL set-up, for the user, once.
    void AvisarFalloGL(const QString& mensaje);
    void ComprobarContexto();

    // The situation line, in the lower left corner over the frame.
    void ColocarSituacion();

    QLabel* situacion_; // owned by the view, as its child
    double aspecto_ = 1.0;
    int anchoVentana_ = 0;
    int altoVentana_ = 0;
    modelo::CEscenario* escenario_ = nullptr;
    vista::CRenderizador renderizador_;
    vista::MatricesFotograma matrices_;
    bool renderizadorListo_ = false; // Inicializar succeeded in the current context
    bool avisoGLDado_ = false;
    QPoint ultimoPunto_;
    int modoRaton_ = kNinguno;
    vista::ModoColor modo_ = vista::ModoColor::Sombras;
    std::vector<double> valoresColor_;
    int panelSeleccionado_ = -1;
};
