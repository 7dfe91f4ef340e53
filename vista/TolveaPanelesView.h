// CTolveaPanelesView: the GL view that owns the scenario, draws its shadowed frame, turns the
// mouse into camera moves and runs the file and editing commands.
#pragma once

#include "modelo/Escenario.h"
#include "vista/Renderizador.h"

#include <QOpenGLWidget>
#include <QPoint>
#include <QString>
#include <QSurfaceFormat>

#include <array>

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
    // The program's message box: the application's name as caption, one OK button.
    static void MostrarMensaje(QWidget* dueno, const QString& mensaje);

    // Builds the default scenario; the GL comes later, with the window.
    explicit CTolveaPanelesView(QWidget* parent = nullptr);
    ~CTolveaPanelesView() override;

    // Commands change the scenario here and then call Repintar.
    modelo::CEscenario& escenario() { return escenario_; }
    const modelo::CEscenario& escenario() const { return escenario_; }

    // Asks for one frame, with the situation line brought up to date; requests made before it
    // is drawn merge into it.
    void Repintar();

    // Reads a ".esc" file into the scenario and repaints; on any failure tells the user
    // "Error en el fichero" and leaves the scenario as it was.
    bool AbrirFichero(const QString& ruta);
    // Writes the scenario to a ".esc" file; on failure tells the user as AbrirFichero does.
    bool GuardarFichero(const QString& ruta);

    // Whether the scenario changed since it was created, opened or saved: an accepted "Nave",
    // "Paneles" or "Fecha y hora" changes it. Orbiting and zooming do not: they are looking at
    // the model, not changing it (a save still stores the camera as it stands).
    bool Modificado() const { return modificado_; }
    // Before an action that would drop a changed scenario: asks whether to save it first.
    // True when the action may go on: nothing to save, "No guardar", or saved; false on
    // "Cancelar" and when the save did not happen.
    bool PreguntarGuardarCambios();

    double aspecto() const { return aspecto_; }
    int anchoVentana() const { return anchoVentana_; }
    int altoVentana() const { return altoVentana_; }
    QPoint ultimoPunto() const { return ultimoPunto_; }
    int modoRaton() const { return modoRaton_; }

public slots:
    // "&Nuevo": the default scenario again, at the present moment.
    void OnArchivoNuevo();
    // "&Abrir..." and "&Guardar": a file dialog for "Escenarios (*.esc)", then AbrirFichero or
    // GuardarFichero. Saving over an existing file asks first.
    void OnArchivoAbrir();
    void OnArchivoGuardar();
    // "Nave", "Paneles", "Fecha y hora": each dialog filled from the scenario; on "OK" the
    // change is applied keeping camera and sun, on "Cancel" nothing happens. A layout the model
    // refuses is explained and changes nothing.
    void OnEditarNave();
    void OnEditarPaneles();
    void OnEditarFechaHora();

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
    // Owner of the boxes and file dialogs: the view when it is in a window.
    QWidget* Dueno();
    // "&Guardar" with its dialog; true when the scenario was written.
    bool GuardarConDialogo();
    // After an accepted edit: marks the change and repaints.
    void Cambiado();
    // After a layout of the slopes marked in `distribuidas`: a refusal is explained and changed
    // nothing; otherwise the change stands and any of those slopes left bare is named.
    void ConcluirDistribucion(modelo::ResultadoDistribucion resultado,
                              const std::array<bool, 2>& distribuidas);

    // The situation line, in the lower left corner over the frame.
    void ColocarSituacion();

    QLabel* situacion_; // owned by the view, as its child
    double aspecto_ = 1.0;
    int anchoVentana_ = 0;
    int altoVentana_ = 0;
    modelo::CEscenario escenario_;
    vista::CRenderizador renderizador_;
    bool renderizadorListo_ = false; // Inicializar succeeded in the current context
    bool avisoGLDado_ = false;
    QPoint ultimoPunto_;
    int modoRaton_ = kNinguno;
    bool modificado_ = false;
};
