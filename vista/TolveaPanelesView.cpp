// The view: GL life cycle, the frame and its caption, the situation line, mouse navigation.
#include "vista/TolveaPanelesView.h"

#include "vista/SituacionEscenario.h"

#include <QLabel>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace {

constexpr double kGradosPorPixel = 0.25;
constexpr double kElevacionMaxima = 90.0;
constexpr double kElevacionMinima = 5.0;
// The wheel moves the camera by delta / (kPasoRueda · R), kept within these multiples of R.
constexpr double kPasoRueda = 5.0;
constexpr double kDistanciaMinima = 1.25;
constexpr double kDistanciaMaxima = 10.0;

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
    : QOpenGLWidget(parent), situacion_(new QLabel(this)) {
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
    Repintar();
}

void CTolveaPanelesView::Repintar() {
    situacion_->setVisible(escenario_ != nullptr);
    if (escenario_ != nullptr) {
        situacion_->setText(TextoSituacion(*escenario_));
    }
    ColocarSituacion();
    update();
}

void CTolveaPanelesView::ColocarSituacion() {
    constexpr int kMargen = 8;
    situacion_->adjustSize();
    situacion_->move(kMargen, height() - situacion_->height() - kMargen);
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
        matrices_ =
            renderizador_.DibujarEscena(escenario_->buffers, escenario_->camara, escenario_->sol,
                                        anchoVentana_, altoVentana_, defaultFramebufferObject());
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
    ColocarSituacion();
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
    if (boton != Qt::LeftButton && boton != Qt::RightButton) {
        QOpenGLWidget::mousePressEvent(evento);
        return;
    }
    grabMouse();
    if (boton == Qt::LeftButton) {
        modoRaton_ = modoRaton_ == kDerecho ? kAmbos : kIzquierdo;
    } else {
        modoRaton_ = modoRaton_ == kIzquierdo ? kAmbos : kDerecho;
    }
    ultimoPunto_ = evento->position().toPoint();
    Repintar();
}

void CTolveaPanelesView::mouseReleaseEvent(QMouseEvent* evento) {
    const Qt::MouseButton boton = evento->button();
    if (boton != Qt::LeftButton && boton != Qt::RightButton) {
        QOpenGLWidget::mouseReleaseEvent(evento);
        return;
    }
    // Either button ends the drag, even with the other still held.
    releaseMouse();
    modoRaton_ = kNinguno;
    Repintar();
}

void CTolveaPanelesView::mouseMoveEvent(QMouseEvent* evento) {
    const QPoint p = evento->position().toPoint();
    const QPoint delta = p - ultimoPunto_;
    ultimoPunto_ = p;
    if (mouseGrabber() != this) {
        QOpenGLWidget::mouseMoveEvent(evento);
        return;
    }
    if (modoRaton_ == kIzquierdo && escenario_ != nullptr) {
        modelo::CObservador& camara = escenario_->camara;
        camara.azimut += delta.x() * kGradosPorPixel;
        // Up the screen raises the camera; the zenith limit first, then the ground one.
        camara.elevacion -= delta.y() * kGradosPorPixel;
        camara.elevacion = std::min(camara.elevacion, kElevacionMaxima);
        camara.elevacion = std::max(camara.elevacion, kElevacionMinima);
        emit CamaraMovida();
    }
    Repintar();
}

void CTolveaPanelesView::wheelEvent(QWheelEvent* evento) {
    const double radio = escenario_ != nullptr ? escenario_->buffers.radio : 0.0;
    if (!(radio > 0.0)) {
        QOpenGLWidget::wheelEvent(evento);
        return;
    }
    modelo::CObservador& camara = escenario_->camara;
    camara.distancia -= evento->angleDelta().y() / (kPasoRueda * radio);
    camara.distancia = std::max(camara.distancia, kDistanciaMinima * radio);
    camara.distancia = std::min(camara.distancia, kDistanciaMaxima * radio);
    emit CamaraMovida();
    Repintar();
}

void CTolveaPanelesView::MostrarColores(vista::ModoColor modo, std::vector<double> valores) {
    modo_ = modo;
    valoresColor_ = std::move(valores);
    Repintar();
}

void CTolveaPanelesView::SeleccionarPanel(int panel) {
    panelSeleccionado_ = panel;
    Repintar();
}

void CTolveaPanelesView::AjustarVista() {
    Repintar();
}

QImage CTolveaPanelesView::CapturarImagen() {
    return grabFramebuffer();
}
