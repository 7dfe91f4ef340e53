// The view: GL life cycle, the frame and its caption, the situation line and the legend and the
// image that holds them, mouse navigation and picking.
#include "vista/TolveaPanelesView.h"

#include "modelo/escenario/SeleccionObstaculos.h"
#include "modelo/geometria/Angulos.h"
#include "modelo/sombreado/Seleccion.h"
#include "modelo/texto/SeisDecimales.h"
#include "vista/CamaraVista.h"
#include "vista/LeyendaColores.h"
#include "vista/SituacionEscenario.h"

#include <QColor>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kGradosPorPixel = 0.25;
constexpr double kElevacionMaxima = 90.0;
constexpr double kElevacionMinima = 5.0;
// Each notch of the wheel (120 units) brings the camera this share of its distance nearer to the
// point under the cursor, or as much farther the other way, whatever the scene's size: down to
// a few of that point's details across the view, out to this many scene radii.
constexpr double kRazonMuesca = 0.9;
constexpr double kUnidadesMuesca = 120.0;
constexpr double kDistanciaMaxima = 10.0;
// How far beyond the arrays' box the objetivo may go, in scene radii.
constexpr double kMargenAlcance = 0.25;
// A left press and release this close (Manhattan pixels) is a click, not a drag.
constexpr int kHolguraClic = 3;

// The scale bar: a round length with its ticks, its measure above it, on a pale ground.
class CBarraEscala : public QWidget {
public:
    using QWidget::QWidget;
    void Mostrar(const vista::BarraEscala& barra) {
        barra_ = barra;
        setVisible(barra.metros > 0.0);
        const QString texto = Texto();
        const int ancho = std::max(qRound(barra.pixeles), fontMetrics().horizontalAdvance(texto));
        resize(ancho + 2 * kMargen, fontMetrics().height() + 10 + 2 * kMargen);
        update();
    }
    QString Texto() const {
        return QLocale().toString(barra_.metros, 'g', 6) + QStringLiteral(" m");
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter pintor(this);
        pintor.fillRect(rect(), QColor(255, 255, 255, 190));
        pintor.setPen(Qt::black);
        const int base = height() - kMargen - 2;
        const int x0 = kMargen;
        const int x1 = kMargen + qRound(barra_.pixeles);
        pintor.drawText(QRect(x0, kMargen, width() - 2 * kMargen, fontMetrics().height()),
                        Qt::AlignLeft | Qt::AlignVCenter, Texto());
        pintor.fillRect(QRect(x0, base - 3, x1 - x0, 4), Qt::black);
        pintor.drawLine(x0, base - 8, x0, base);
        pintor.drawLine(x1, base - 8, x1, base);
    }

private:
    static constexpr int kMargen = 4;
    vista::BarraEscala barra_;
};

} // namespace

QSurfaceFormat CTolveaPanelesView::FormatoSuperficie() {
    QSurfaceFormat formato;
    formato.setRenderableType(QSurfaceFormat::OpenGL);
    formato.setProfile(QSurfaceFormat::CompatibilityProfile);
    formato.setVersion(2, 1);
    formato.setDepthBufferSize(24);
    formato.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    return formato;
}

QString CTolveaPanelesView::ProbarOpenGL() {
    QOffscreenSurface superficie;
    superficie.setFormat(FormatoSuperficie());
    superficie.create();
    if (!superficie.isValid()) {
        return QStringLiteral("Error Obtaining DC");
    }
    QOpenGLContext contexto;
    contexto.setFormat(FormatoSuperficie());
    if (!contexto.create()) {
        return QStringLiteral("Error Creating RC");
    }
    if (!contexto.makeCurrent(&superficie)) {
        return QStringLiteral("Error making RC Current");
    }
    contexto.doneCurrent();
    return {};
}

CTolveaPanelesView::CTolveaPanelesView(QWidget* parent)
    : QOpenGLWidget(parent), situacion_(new QLabel(this)), leyenda_(new CLeyendaColores(this)),
      escala_(new CBarraEscala(this)) {
    escala_->setObjectName(QStringLiteral("barraEscala"));
    escala_->hide();
    // Smooth edges come from the renderer, as in "--render": the widget's own framebuffer is
    // plain, so that no GL is refused for lack of samples and none are drawn twice.
    setFormat(FormatoSuperficie());
    // Every frame covers the whole view: nothing underneath needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // ultimoPunto follows the mouse also between drags.
    setMouseTracking(true);
    situacion_->setObjectName(QStringLiteral("situacion"));
    situacion_->setStyleSheet(QStringLiteral(
        "QLabel { background: rgba(0, 0, 0, 150); color: white; padding: 4px 8px; }"));
    // The mouse goes on orbiting the camera over it.
    situacion_->setAttribute(Qt::WA_TransparentForMouseEvents);
    Repintar();
}

void CTolveaPanelesView::Prestar(modelo::CEscenario* escenario) {
    escenario_ = escenario;
    objetivo_ = {0.0, 0.0, 0.0};
    panelSeleccionado_ = -1;
    obstaculoSeleccionado_ = -1;
    obstaculoAristas_ = -1;
    Repintar();
}

void CTolveaPanelesView::MostrarColores(vista::ModoColor modo, std::vector<double> valores) {
    modo_ = modo;
    valores_ = std::move(valores);
    Repintar();
}

void CTolveaPanelesView::SeleccionarPanel(int panel) {
    panelSeleccionado_ = panel >= 0 ? panel : -1;
    Repintar();
}

void CTolveaPanelesView::SeleccionarObstaculo(int obstaculo) {
    obstaculoSeleccionado_ = obstaculo >= 0 ? obstaculo : -1;
    Repintar();
}

const std::vector<modelo::Arista>* CTolveaPanelesView::ContornoObstaculo() {
    if (escenario_ == nullptr || obstaculoSeleccionado_ < 0 ||
        obstaculoSeleccionado_ >= static_cast<int>(escenario_->obstaculos.size())) {
        return nullptr;
    }
    const modelo::CBuffersRender& buffers = escenario_->buffers;
    if (obstaculoAristas_ != obstaculoSeleccionado_ || buffersAristas_ != &buffers ||
        generacionAristas_ != buffers.generacion) {
        aristasObstaculo_ =
            modelo::AristasDe(modelo::TriangulosObstaculo(*escenario_, obstaculoSeleccionado_));
        obstaculoAristas_ = obstaculoSeleccionado_;
        buffersAristas_ = &buffers;
        generacionAristas_ = buffers.generacion;
    }
    return &aristasObstaculo_;
}

int CTolveaPanelesView::NumPaneles() const {
    return escenario_ != nullptr
               ? escenario_->vertientes[0].numPaneles + escenario_->vertientes[1].numPaneles
               : 0;
}

void CTolveaPanelesView::AjustarVista() {
    objetivo_ = {0.0, 0.0, 0.0};
    const double radio = escenario_ != nullptr ? escenario_->buffers.radio : 0.0;
    if (radio > 0.0) {
        // Before the first resize the widget's own size is the better guess.
        const double aspecto = height() > 0 ? static_cast<double>(width()) / height() : aspecto_;
        // As the file holds it, and never 0, which a file may not hold.
        escenario_->camara.distancia =
            std::max(0.000001,
                     modelo::RedondearComoFichero(std::min(
                         vista::DistanciaParaEncuadrar(radio, aspecto), kDistanciaMaxima * radio)));
        emit CamaraMovida();
    }
    Repintar();
}

vista::Caja CTolveaPanelesView::Alcance() {
    if (escenario_ == nullptr) {
        return {};
    }
    const modelo::CBuffersRender& buffers = escenario_->buffers;
    if (buffersCaja_ != &buffers || generacionCaja_ != buffers.generacion) {
        caja_ = vista::CajaDeBuffers(buffers);
        buffersCaja_ = &buffers;
        generacionCaja_ = buffers.generacion;
    }
    vista::Caja alcance = caja_;
    const double margen = kMargenAlcance * buffers.radio;
    for (int k = 0; k < 2; ++k) {
        alcance.minima[k] -= margen;
        alcance.maxima[k] += margen;
    }
    alcance.minima[2] = std::min(alcance.minima[2], -buffers.centro[2]);
    return alcance;
}

QImage CTolveaPanelesView::CapturarImagen() {
    QImage imagen = grabFramebuffer();
    if (!imagen.isNull()) {
        PintarRotulos(imagen);
    }
    return imagen;
}

void CTolveaPanelesView::PintarRotulos(QImage& imagen) const {
    // The overlays are widgets over the GL: the same ones, painted where the user sees them.
    imagen.setDevicePixelRatio(devicePixelRatioF());
    QPainter pintor(&imagen);
    for (QWidget* rotulo :
         {static_cast<QWidget*>(situacion_), static_cast<QWidget*>(leyenda_), escala_}) {
        if (!rotulo->isHidden()) {
            // Without a window background: on the screen the frame shows through.
            rotulo->render(&pintor, rotulo->pos(), QRegion(), QWidget::DrawChildren);
        }
    }
}

void CTolveaPanelesView::Repintar() {
    situacion_->setVisible(escenario_ != nullptr);
    if (escenario_ != nullptr) {
        situacion_->setText(TextoSituacion(*escenario_));
    }
    const bool conValores = static_cast<int>(valores_.size()) == NumPaneles() && NumPaneles() > 0;
    leyenda_->Mostrar(escenario_ != nullptr ? modo_ : vista::ModoColor::Sombras, conValores,
                      vista::RangoDeValores(valores_));
    static_cast<CBarraEscala*>(escala_)->Mostrar(Escala());
    ColocarRotulos();
    update();
}

void CTolveaPanelesView::ColocarRotulos() {
    constexpr int kMargen = 8;
    situacion_->adjustSize();
    situacion_->move(kMargen, height() - situacion_->height() - kMargen);
    leyenda_->move(width() - leyenda_->width() - kMargen, kMargen);
    escala_->move(kMargen, kMargen);
}

vista::BarraEscala CTolveaPanelesView::Escala() const {
    if (!ortografica_ || escenario_ == nullptr) {
        return {};
    }
    // No longer than a quarter of the view.
    return vista::BarraDeEscala(escenario_->camara.distancia, height(), width() / 4.0);
}

void CTolveaPanelesView::PonerVista(vista::VistaFija vista) {
    if (escenario_ == nullptr) {
        return;
    }
    const vista::AngulosVista angulos = vista::AngulosDeVista(
        vista, escenario_->nave, escenario_->sol.azimut, escenario_->sol.elevacion);
    escenario_->camara.azimut = angulos.azimut;
    escenario_->camara.elevacion = angulos.elevacion;
    ortografica_ = angulos.ortografica;
    AjustarVista();
    emit CamaraMovida();
}

CTolveaPanelesView::~CTolveaPanelesView() {
    LiberarGL();
    // The base destroys the context after this object is gone: nothing may call back then.
    if (QOpenGLContext* c = context()) {
        disconnect(c, nullptr, this, nullptr);
    }
}

void CTolveaPanelesView::initializeGL() {
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &CTolveaPanelesView::LiberarGL,
            Qt::UniqueConnection);
    std::string error;
    renderizadorListo_ = renderizador_.Inicializar(error);
    if (!renderizadorListo_) {
        AvisarFalloGL(QString::fromStdString(error));
    }
}

void CTolveaPanelesView::LiberarGL() {
    if (!renderizadorListo_) {
        return;
    }
    makeCurrent();
    renderizador_.Liberar();
    doneCurrent();
    renderizadorListo_ = false;
}

void CTolveaPanelesView::resizeGL(int ancho, int alto) {
    if (ancho <= 0 || alto <= 0) {
        return; // a minimised window: keep the last size
    }
    const qreal escala = devicePixelRatioF();
    anchoVentana_ = qRound(ancho * escala);
    altoVentana_ = qRound(alto * escala);
    context()->functions()->glViewport(0, 0, anchoVentana_, altoVentana_);
    aspecto_ = static_cast<double>(anchoVentana_) / static_cast<double>(altoVentana_);
    Repintar();
}

void CTolveaPanelesView::paintGL() {
    if (renderizadorListo_ && escenario_ != nullptr) {
        vista::OpcionesFotograma opciones;
        opciones.objetivo = objetivo_;
        opciones.modo = modo_;
        opciones.valores = &valores_;
        opciones.numPaneles = NumPaneles();
        opciones.panelSeleccionado = panelSeleccionado_;
        opciones.contorno = ContornoObstaculo();
        opciones.ortografica = ortografica_;
        opciones.bordesSuaves = true;
        matrices_ = renderizador_.DibujarEscena(escenario_->buffers, escenario_->camara,
                                                escenario_->sol, anchoVentana_, altoVentana_,
                                                defaultFramebufferObject(), opciones);
        return;
    }
    // Nothing to draw, or a GL too poor for the frame: an empty view rather than stale memory.
    QOpenGLFunctions* gl = context()->functions();
    gl->glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void CTolveaPanelesView::paintEvent(QPaintEvent* evento) {
    QOpenGLWidget::paintEvent(evento);
    // Also without a GL: the caption is the program's from the first paint on.
    window()->setWindowTitle(QStringLiteral("Vuzuzoz 1.0"));
}

void CTolveaPanelesView::resizeEvent(QResizeEvent* evento) {
    QOpenGLWidget::resizeEvent(evento);
    ColocarRotulos();
    // The base sets the GL up on the first non-empty size; it says nothing when that fails.
    if (!size().isEmpty() && !isValid() && !avisoGLDado_) {
        ComprobarContexto();
    }
}

void CTolveaPanelesView::ComprobarContexto() {
    const QOpenGLContext* c = context();
    if (c == nullptr) {
        AvisarFalloGL(QStringLiteral("Error Obtaining DC"));
    } else if (!c->isValid()) {
        AvisarFalloGL(QStringLiteral("Error Creating RC"));
    } else if (QOpenGLContext::currentContext() != c) {
        AvisarFalloGL(QStringLiteral("Error making RC Current"));
    }
}

void CTolveaPanelesView::AvisarFalloGL(const QString& mensaje) {
    if (avisoGLDado_) {
        return;
    }
    avisoGLDado_ = true;
    // Not from inside the GL set-up or a resize: whoever shows it may run an event loop.
    QTimer::singleShot(0, this, [this, mensaje] { emit FalloGL(mensaje); });
}

void CTolveaPanelesView::mousePressEvent(QMouseEvent* evento) {
    const Qt::MouseButton boton = evento->button();
    if (boton != Qt::LeftButton && boton != Qt::RightButton && boton != Qt::MiddleButton) {
        QOpenGLWidget::mousePressEvent(evento);
        return;
    }
    grabMouse();
    const bool conMayusculas = evento->modifiers().testFlag(Qt::ShiftModifier);
    if (boton == Qt::MiddleButton || (boton == Qt::LeftButton && conMayusculas)) {
        modoRaton_ = kDesplazar;
    } else if (boton == Qt::LeftButton) {
        modoRaton_ = modoRaton_ == kDerecho ? kAmbos : kIzquierdo;
    } else {
        modoRaton_ = modoRaton_ == kIzquierdo ? kAmbos : kDerecho;
    }
    ultimoPunto_ = evento->position().toPoint();
    puntoPulsado_ = ultimoPunto_;
    arrastrado_ = false;
    Repintar();
}

void CTolveaPanelesView::mouseReleaseEvent(QMouseEvent* evento) {
    const Qt::MouseButton boton = evento->button();
    if (boton != Qt::LeftButton && boton != Qt::RightButton && boton != Qt::MiddleButton) {
        QOpenGLWidget::mouseReleaseEvent(evento);
        return;
    }
    const bool clic =
        boton == Qt::LeftButton && modoRaton_ == kIzquierdo && !arrastrado_ &&
        (evento->position().toPoint() - puntoPulsado_).manhattanLength() <= kHolguraClic;
    // Any button ends the drag, even with another still held.
    releaseMouse();
    modoRaton_ = kNinguno;
    if (clic && escenario_ != nullptr) {
        const Elegido elegido = ElegidoEn(evento->position());
        panelSeleccionado_ = elegido.panel;
        obstaculoSeleccionado_ = elegido.obstaculo;
        emit PanelPulsado(panelSeleccionado_);
        emit ObstaculoPulsado(obstaculoSeleccionado_);
    }
    Repintar();
}

CTolveaPanelesView::Elegido CTolveaPanelesView::ElegidoEn(const QPointF& punto) const {
    if (escenario_ == nullptr || width() <= 0 || height() <= 0) {
        return {};
    }
    // Through the middle of the pixel under the mouse, with the frame's own camera.
    const vista::Rayo rayo =
        vista::RayoPorPunto(vista::EjesDe(escenario_->camara, objetivo_, ortografica_),
                            punto.x() + 0.5, punto.y() + 0.5, width(), height());
    const modelo::ObstaculoTocado obstaculo =
        modelo::PrimerObstaculo(*escenario_, rayo.origen, rayo.direccion);
    if (obstaculo.obstaculo >= 0 &&
        modelo::ObstaculoDelante(
            obstaculo,
            modelo::PrimerTriangulo(escenario_->buffers, rayo.origen, rayo.direccion).distancia)) {
        return {-1, obstaculo.obstaculo};
    }
    return {modelo::PanelTocado(escenario_->GeometriaSombreado(), rayo.origen, rayo.direccion), -1};
}

void CTolveaPanelesView::mouseMoveEvent(QMouseEvent* evento) {
    const QPoint p = evento->position().toPoint();
    const QPoint delta = p - ultimoPunto_;
    ultimoPunto_ = p;
    if (mouseGrabber() != this) {
        QOpenGLWidget::mouseMoveEvent(evento);
        return;
    }
    arrastrado_ = arrastrado_ || (p - puntoPulsado_).manhattanLength() > kHolguraClic;
    if (modoRaton_ == kIzquierdo && escenario_ != nullptr) {
        modelo::CObservador& camara = escenario_->camara;
        camara.azimut += delta.x() * kGradosPorPixel;
        // Up the screen raises the camera; the zenith limit first, then the ground one.
        camara.elevacion -= delta.y() * kGradosPorPixel;
        camara.elevacion = std::min(camara.elevacion, kElevacionMaxima);
        camara.elevacion = std::max(camara.elevacion, kElevacionMinima);
        emit CamaraMovida();
    } else if (modoRaton_ == kDesplazar && escenario_ != nullptr) {
        Desplazar(delta);
        emit CamaraMovida();
    }
    Repintar();
}

void CTolveaPanelesView::Desplazar(const QPoint& delta) {
    // The ground follows the mouse at the depth of the point looked at, over the whole scene
    // and no farther, so that the scene never leaves the view altogether.
    // Orthographic, in the screen's plane: a façade pans up and down too.
    const modelo::Vector3 nuevo =
        ortografica_
            ? vista::DesplazarEnPantalla(vista::EjesDe(escenario_->camara, objetivo_, true),
                                         delta.x(), delta.y(), height())
            : vista::DesplazarObjetivo(escenario_->camara, objetivo_, delta.x(), delta.y(),
                                       height());
    objetivo_ = vista::LimitarA(Alcance(), nuevo);
}

void CTolveaPanelesView::wheelEvent(QWheelEvent* evento) {
    const double radio = escenario_ != nullptr ? escenario_->buffers.radio : 0.0;
    if (!(radio > 0.0) || width() <= 0 || height() <= 0) {
        QOpenGLWidget::wheelEvent(evento);
        return;
    }
    modelo::CObservador& camara = escenario_->camara;
    // Towards what lies under the middle of the pixel under the mouse, as a click would pick.
    const QPointF p = evento->position();
    const vista::EjesCamara ejes = vista::EjesDe(camara, objetivo_, ortografica_);
    const vista::Rayo rayo = vista::RayoPorPunto(ejes, p.x() + 0.5, p.y() + 0.5, width(), height());
    const modelo::CVertiente& vertiente = escenario_->vertientes[0];
    const vista::PuntoBajoRayo bajo =
        vista::PuntoBajo(rayo, ejes, escenario_->buffers, NumPaneles(),
                         std::max(vertiente.anchoPanel, vertiente.altoPanel));
    const double aspecto = static_cast<double>(width()) / height();
    vista::AcercarHacia(camara, objetivo_, bajo.punto,
                        std::pow(kRazonMuesca, evento->angleDelta().y() / kUnidadesMuesca),
                        vista::DistanciaMinimaA(bajo.tamano, aspecto), kDistanciaMaxima * radio,
                        ortografica_);
    objetivo_ = vista::LimitarA(Alcance(), objetivo_);
    emit CamaraMovida();
    Repintar();
}
