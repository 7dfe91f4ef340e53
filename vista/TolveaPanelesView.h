// CTolveaPanelesView: the GL view that draws the shadowed frame of the scenario it is lent, or its
// panels coloured by value, with its compass, turns the mouse into camera moves and panel picks,
// and shows the situation line and the colour legend. It runs no command.
#pragma once

#include "modelo/escenario/Escenario.h"
#include "vista/CamaraVista.h"
#include "vista/ModoColor.h"
#include "vista/Renderizador.h"

#include <QImage>
#include <QOpenGLWidget>
#include <QPoint>
#include <QString>
#include <QSurfaceFormat>

#include <cstdint>
#include <vector>

class CLeyendaColores;
class QLabel;

class CTolveaPanelesView : public QOpenGLWidget {
    Q_OBJECT

public:
    // Drag modes of modoRaton: the left button orbits, the middle one (or Shift + left) pans.
    enum ModoRaton : int { kNinguno = 0, kIzquierdo = 1, kDerecho = 2, kAmbos = 3, kDesplazar = 4 };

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

    // The scenario to draw and whose camera the mouse moves; it must outlive the view. The pan
    // and the selection start afresh.
    void Prestar(modelo::CEscenario* escenario);
    const modelo::CEscenario* escenario() const { return escenario_; }

    // Asks for one frame, with the situation line brought up to date; requests made before it
    // is drawn merge into it.
    void Repintar();

    // Colours the panels by `valores`, in the order of modelo::CGeometriaSombreado's panels (right
    // slope, then left): in FraccionInstante the shaded fraction 0…1, NaN facing away from the
    // sun (or no sun); in PerdidaPeriodo the loss 0…1, NaN where never lit. An empty or wrongly
    // sized vector is no data. Sombras, the default, is the shadowed frame.
    void MostrarColores(vista::ModoColor modo, std::vector<double> valores);
    vista::ModoColor Modo() const { return modo_; }
    const std::vector<double>& Valores() const { return valores_; }

    // The panel outlined in the frame; -1 for none.
    void SeleccionarPanel(int panel);
    int PanelSeleccionado() const { return panelSeleccionado_; }
    // The obstacle of the lent scenario outlined in the frame (its edges and its silhouette,
    // over everything); -1 for none. Kept while the scene is rebuilt, as long as it is there.
    void SeleccionarObstaculo(int obstaculo);
    int ObstaculoSeleccionado() const { return obstaculoSeleccionado_; }

    // The whole scene in view: the pan undone and the camera at the distance where the scene's
    // sphere fits the window, no farther than the wheel goes. Its angles stay.
    void AjustarVista();
    // One of the views of "Ver > Vista": the camera's angles and projection, then the whole
    // scene in view. The orthographic ones orbit, zoom and pan as the perspective does, and show
    // a scale bar in the upper left corner.
    void PonerVista(vista::VistaFija vista);
    bool Ortografica() const { return ortografica_; }
    // The scale bar shown, in the widget's pixels; none (0 m) in perspective.
    vista::BarraEscala Escala() const;
    // The point the camera looks at, scene-centred: the origin until the user pans or zooms
    // towards a point off the line of sight.
    const modelo::Vector3& objetivo() const { return objetivo_; }
    // Where the objetivo may go: over the arrays' box, a quarter of the scene radius beyond it
    // on every horizontal side, from the ground to the box's top.
    vista::Caja Alcance();

    // What the user sees, of the widget's size in device pixels: the frame with its compass,
    // and over it the situation line and the legend as the view shows them.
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
    // An orbit, a zoom, a pan or a framing moved the lent scenario's camera.
    void CamaraMovida();
    // A left click without drag: the panel under it, now selected, or -1 where there is none.
    void PanelPulsado(int panel);
    // The same click: the obstacle under it, now selected, or -1 where there is none. An
    // obstacle in front of a panel is picked, the panel not; PanelPulsado then says -1.
    void ObstaculoPulsado(int obstaculo);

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

    // The situation line in the lower left corner, the legend in the upper right one.
    void ColocarRotulos();
    int NumPaneles() const;
    // What lies under a point of the widget: the panel, or the obstacle in front of it; -1
    // for none.
    struct Elegido {
        int panel = -1;
        int obstaculo = -1;
    };
    Elegido ElegidoEn(const QPointF& punto) const;
    // The selected obstacle's edges, for the arrays as they stand.
    const std::vector<modelo::Arista>* ContornoObstaculo();
    void Desplazar(const QPoint& delta);
    // The overlays the view shows, painted over `imagen` where they stand.
    void PintarRotulos(QImage& imagen) const;

    QLabel* situacion_;        // owned by the view, as its child
    CLeyendaColores* leyenda_; // likewise
    QWidget* escala_;          // likewise: the scale bar of the orthographic views
    bool ortografica_ = false;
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
    // Where the left button went down, and whether it has dragged since: a click picks.
    QPoint puntoPulsado_;
    bool arrastrado_ = false;

    vista::ModoColor modo_ = vista::ModoColor::Sombras;
    std::vector<double> valores_;
    int panelSeleccionado_ = -1;
    int obstaculoSeleccionado_ = -1;
    // Its edges, and the fill of the arrays they were taken for.
    std::vector<modelo::Arista> aristasObstaculo_;
    const modelo::CBuffersRender* buffersAristas_ = nullptr;
    std::uint64_t generacionAristas_ = 0;
    int obstaculoAristas_ = -1;
    modelo::Vector3 objetivo_{0.0, 0.0, 0.0};
    // The arrays' box, and the fill of the arrays it was measured on.
    vista::Caja caja_;
    const modelo::CBuffersRender* buffersCaja_ = nullptr;
    std::uint64_t generacionCaja_ = 0;
};
