// The view: GL life cycle, the frame and its caption, mouse navigation, the file and editing
// commands.
#include "vista/TolveaPanelesView.h"

#include "dialogos/DialogoDefinicionNave.h"
#include "dialogos/DialogoDefinicionPaneles.h"
#include "dialogos/DialogoFechaHora.h"
#include "modelo/FicheroEscenario.h"
#include "vista/MensajesDistribucion.h"
#include "vista/SituacionEscenario.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <filesystem>

namespace {

constexpr double kGradosPorPixel = 0.25;
constexpr double kElevacionMaxima = 90.0;
constexpr double kElevacionMinima = 5.0;
// The wheel moves the camera by delta / (kPasoRueda · R), kept within these multiples of R.
constexpr double kPasoRueda = 5.0;
constexpr double kDistanciaMinima = 1.25;
constexpr double kDistanciaMaxima = 10.0;

const QString kFiltroEscenarios = QStringLiteral("Escenarios (*.esc)");

std::filesystem::path RutaLocal(const QString& ruta) {
    return std::filesystem::path(QFile::encodeName(ruta).toStdString());
}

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

void CTolveaPanelesView::MostrarMensaje(QWidget* dueno, const QString& mensaje) {
    QMessageBox caja(QMessageBox::NoIcon, QCoreApplication::applicationName(), mensaje,
                     QMessageBox::Ok, dueno);
    caja.exec();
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

void CTolveaPanelesView::Repintar() {
    situacion_->setText(TextoSituacion(escenario_));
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
    if (renderizadorListo_) {
        renderizador_.DibujarEscena(*escenario_.escena, escenario_.buffers, anchoVentana_,
                                    altoVentana_, defaultFramebufferObject());
        return;
    }
    // A GL too poor for the frame: an empty view rather than stale memory.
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
    // Not from inside the GL set-up or a resize: the box runs its own event loop.
    QTimer::singleShot(0, this, [this, mensaje] { MostrarMensaje(Dueno(), mensaje); });
}

QWidget* CTolveaPanelesView::Dueno() {
    return parentWidget() != nullptr ? this : nullptr;
}

void CTolveaPanelesView::OnArchivoNuevo() {
    if (!PreguntarGuardarCambios()) {
        return;
    }
    escenario_.Nuevo();
    modificado_ = false;
    Repintar();
}

bool CTolveaPanelesView::AbrirFichero(const QString& ruta) {
    if (modelo::AbrirEscenario(escenario_, RutaLocal(ruta)) != modelo::ResultadoFichero::Correcto) {
        MostrarMensaje(Dueno(), QString::fromUtf8(modelo::kMensajeErrorFichero));
        return false;
    }
    modificado_ = false;
    Repintar();
    return true;
}

bool CTolveaPanelesView::GuardarFichero(const QString& ruta) {
    if (modelo::GuardarEscenario(escenario_, RutaLocal(ruta)) !=
        modelo::ResultadoFichero::Correcto) {
        MostrarMensaje(Dueno(), QString::fromUtf8(modelo::kMensajeErrorFichero));
        return false;
    }
    modificado_ = false;
    return true;
}

bool CTolveaPanelesView::PreguntarGuardarCambios() {
    if (!modificado_) {
        return true;
    }
    QMessageBox caja(QMessageBox::Question, QCoreApplication::applicationName(),
                     QStringLiteral("El escenario ha cambiado. ¿Desea guardar los cambios?"),
                     QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, Dueno());
    // Our own words: what Qt calls "Discard" depends on the desktop and its translation.
    caja.button(QMessageBox::Save)->setText(QStringLiteral("&Guardar"));
    caja.button(QMessageBox::Discard)->setText(QStringLiteral("&No guardar"));
    caja.button(QMessageBox::Cancel)->setText(QStringLiteral("&Cancelar"));
    caja.setDefaultButton(QMessageBox::Save);
    caja.setEscapeButton(QMessageBox::Cancel); // also closing the box
    switch (caja.exec()) {
    case QMessageBox::Save:
        return GuardarConDialogo();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void CTolveaPanelesView::OnArchivoAbrir() {
    if (!PreguntarGuardarCambios()) {
        return;
    }
    const QString ruta =
        QFileDialog::getOpenFileName(Dueno(), QString(), QString(), kFiltroEscenarios);
    if (!ruta.isEmpty()) {
        AbrirFichero(ruta);
    }
}

bool CTolveaPanelesView::GuardarConDialogo() {
    // Qt's save dialog asks before replacing an existing file.
    const QString ruta =
        QFileDialog::getSaveFileName(Dueno(), QString(), QString(), kFiltroEscenarios);
    return !ruta.isEmpty() && GuardarFichero(ruta);
}

void CTolveaPanelesView::OnArchivoGuardar() {
    GuardarConDialogo();
}

void CTolveaPanelesView::Cambiado() {
    modificado_ = true;
    Repintar();
}

void CTolveaPanelesView::ConcluirDistribucion(modelo::ResultadoDistribucion resultado,
                                              const std::array<bool, 2>& distribuidas) {
    const QString aplicacion = QCoreApplication::applicationName();
    if (resultado != modelo::ResultadoDistribucion::Correcta) {
        QMessageBox aviso(QMessageBox::Warning, aplicacion, TextoDistribucionRechazada(resultado),
                          QMessageBox::Ok, Dueno());
        aviso.exec();
        return;
    }
    Cambiado();
    const QString vacias = TextoVertientesSinPaneles(escenario_, distribuidas);
    if (!vacias.isEmpty()) {
        QMessageBox informe(QMessageBox::Information, aplicacion, vacias, QMessageBox::Ok, Dueno());
        informe.exec();
    }
}

void CTolveaPanelesView::OnEditarNave() {
    CDialogoDefinicionNave dialogo(Dueno());
    CargarDesdeNave(dialogo, escenario_.nave);
    if (dialogo.exec() != QDialog::Accepted) {
        return;
    }
    modelo::CNave nueva = escenario_.nave;
    GuardarEnNave(dialogo, nueva);
    // The hall lays out again only the slopes that carry panels.
    const std::array<bool, 2> distribuidas{escenario_.vertientes[0].numPaneles != 0,
                                           escenario_.vertientes[1].numPaneles != 0};
    ConcluirDistribucion(escenario_.AplicarNave(nueva), distribuidas);
}

void CTolveaPanelesView::OnEditarPaneles() {
    CDialogoDefinicionPaneles dialogo(Dueno());
    CargarDesdeVertientes(dialogo, escenario_.vertientes[0], escenario_.vertientes[1]);
    if (dialogo.exec() != QDialog::Accepted) {
        return;
    }
    std::array<modelo::CVertiente, 2> nuevas = escenario_.vertientes;
    GuardarEnVertientes(dialogo, nuevas[0], nuevas[1]);
    ConcluirDistribucion(escenario_.AplicarPaneles(nuevas), {true, true});
}

void CTolveaPanelesView::OnEditarFechaHora() {
    CDialogoFechaHora dialogo(Dueno());
    dialogo.latitud = escenario_.latitud;
    dialogo.fecha = escenario_.fecha;
    dialogo.hora = escenario_.hora;
    if (dialogo.exec() != QDialog::Accepted) {
        return;
    }
    escenario_.AplicarFechaHora(dialogo.latitud, dialogo.fecha, dialogo.hora);
    Cambiado();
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
    if (modoRaton_ == kIzquierdo) {
        modelo::CObservador& camara = escenario_.escena->camara;
        camara.azimut += delta.x() * kGradosPorPixel;
        // Up the screen raises the camera; the zenith limit first, then the ground one.
        camara.elevacion -= delta.y() * kGradosPorPixel;
        camara.elevacion = std::min(camara.elevacion, kElevacionMaxima);
        camara.elevacion = std::max(camara.elevacion, kElevacionMinima);
        camara.CalcularPosicion();
    }
    Repintar();
}

void CTolveaPanelesView::wheelEvent(QWheelEvent* evento) {
    const double radio = escenario_.escena->radio;
    if (!(radio > 0.0)) {
        QOpenGLWidget::wheelEvent(evento);
        return;
    }
    // The renderer builds the camera from its angles and distance: no CalcularPosicion here.
    modelo::CObservador& camara = escenario_.escena->camara;
    camara.distancia -= evento->angleDelta().y() / (kPasoRueda * radio);
    camara.distancia = std::max(camara.distancia, kDistanciaMinima * radio);
    camara.distancia = std::min(camara.distancia, kDistanciaMaxima * radio);
    Repintar();
}
